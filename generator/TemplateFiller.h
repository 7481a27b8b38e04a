#ifndef MIRVALO_GENERATOR_TEMPLATEFILLER_H
#define MIRVALO_GENERATOR_TEMPLATEFILLER_H

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/regex.h>
#include <wx/string.h>

class BitmapChangeEvent;
class BitmapShape;
class ButtonShape;
class PictureNames;
class Project;
class Screen;
class ScreenChangeEvent;
class TextShape;
class wxSFRectShape;
class wxSFShapeBase;

// Replaces the placeholders of a template text ("{{ project.name }}": a key between double
// braces, white space allowed inside, case ignored) with values of the project, a screen, a
// shape or an event. Names, texts and font faces are escaped for the syntax of the template
// being filled, so that a page shows exactly their characters; picture names are
// percent-encoded, so that a reference loads the file whatever its name; numbers, colours,
// words and the filled fragments go in as they are.
class TemplateFiller
{
public:
    // The kind of text being filled, which decides how values are escaped.
    enum Syntax
    {
        Markup,     // HTML: text content and quoted attribute values
        StyleSheet, // CSS
        Script      // JavaScript string literals
    };

    // The placeholder keys, in the order of the patterns.
    enum Key
    {
        ProjectName,
        ProjectScreenHeight,
        ProjectScreenWidth,
        ScreenId,
        ScreenName,
        ScreenBackgroundColor,
        ScreenDiagramManager,
        ShapeFragment,
        ShapeId,
        ShapeTop,
        ShapeLeft,
        ShapeWidth,
        ShapeHeight,
        ShapePath,
        ShapeFontSize,
        ShapeFontFace,
        ShapeFontStyle,
        ShapeFontWeight,
        ShapeFontUnderlined,
        ShapeFontColor,
        ShapeText,
        EventNewScreenId,
        EventNewPath,
        EventOldPath,
        KeyCount
    };

    // The key text of each placeholder, e.g. "project.name".
    static const char* const KeyNames[KeyCount];

    // `project` must outlive the filler.
    explicit TemplateFiller(Project* project);
    TemplateFiller(const TemplateFiller&) = delete;
    TemplateFiller& operator=(const TemplateFiller&) = delete;

    void FillProject(wxString& text) const;
    void FillScreen(wxString& text, Screen* screen) const;
    // The bare "shape" key receives `fragment`; with a null fragment it stays in the text.
    void FillShape(wxString& text, wxSFShapeBase* shape, const wxString* fragment = nullptr) const;
    void FillSize(wxString& text, wxSFRectShape* shape) const;
    void FillBitmapPath(wxString& text, BitmapShape* shape) const;
    // The tables hold three style words, three weight words and two decoration words.
    void FillText(wxString& text, TextShape* shape, const wxString* styleNames,
                  const wxString* weightNames, const wxString* decorationNames) const;
    void FillButton(wxString& text, ButtonShape* shape, const wxString* styleNames,
                    const wxString* weightNames, const wxString* decorationNames) const;
    void FillScreenChangeEvent(wxString& text, ScreenChangeEvent* event) const;
    void FillBitmapChangeEvent(wxString& text, BitmapChangeEvent* event) const;
    void FillShapes(wxString& text, const wxString& shapes) const;

    // With picture names set, picture placeholders name the files under which the generator
    // copies the pictures; without, they name the pictures' own file names.
    void SetPictureNames(PictureNames* names) { m_pictureNames = names; }

    // The syntax of the templates filled from now on; Markup at first.
    void SetSyntax(Syntax syntax) { m_syntax = syntax; }
    Syntax GetSyntax() const { return m_syntax; }

    // Replaces every placeholder of `key` in `text` with `value`, taken literally.
    void Replace(wxString& text, Key key, const wxString& value) const;
    // The same with `value` escaped for the syntax.
    void ReplaceText(wxString& text, Key key, const wxString& value) const;

    // The text forms of the values.
    static int TruncateCoordinate(double value);
    static wxString FormatNumber(int value);
    static wxString FormatColour(const wxColour& colour);
    static const wxString& StyleWord(wxFontStyle style, const wxString* styleNames);
    static const wxString& WeightWord(int numericWeight, const wxString* weightNames);
    static const wxString& DecorationWord(bool underlined, const wxString* decorationNames);
    // `path` resolved against BitmapShape::BaseDirectory.
    static wxString NormalisePicturePath(const wxString& path);

private:
    void FillFont(wxString& text, const wxFont& font, const wxColour& colour,
                  const wxString& content, const wxString* styleNames,
                  const wxString* weightNames, const wxString* decorationNames) const;
    wxString PictureName(const wxString& normalisedPath) const;

    wxRegEx m_patterns[KeyCount];
    Project* m_project;
    PictureNames* m_pictureNames = nullptr;
    Syntax m_syntax = Markup;
};

#endif

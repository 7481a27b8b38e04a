#ifndef MIRVALO_GENERATOR_TEMPLATEFILLER_H
#define MIRVALO_GENERATOR_TEMPLATEFILLER_H

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

#include <map>
#include <vector>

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

    // The values of one or more fills, in the order in which the fills replace their keys.
    // A value is either held here or a string that the caller keeps alive and unchanged while
    // these values are used.
    class Values
    {
    public:
        Values() = default;
        Values(const Values&) = delete;
        Values& operator=(const Values&) = delete;

        void Add(Key key, wxString value);
        void AddRef(Key key, const wxString& value);
        // The values of `other`, referenced: it must outlive these values, unchanged.
        void Append(const Values& other);

        size_t GetCount() const { return m_entries.size(); }
        Key GetKey(size_t index) const { return m_entries[index].key; }
        const wxString& GetValue(size_t index) const;

    private:
        void Reserve();

        struct Entry
        {
            Key key;
            // The value when it is referenced; else null, and the value is m_held[held].
            const wxString* value;
            size_t held;
        };
        std::vector<Entry> m_entries;
        std::vector<wxString> m_held;
    };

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
    void SetPictureNames(PictureNames* names);

    // The syntax of the templates filled from now on; Markup at first.
    void SetSyntax(Syntax syntax) { m_syntax = syntax; }
    Syntax GetSyntax() const { return m_syntax; }

    // The values that the fills above replace, appended to `values` in the same order.
    void AddProject(Values& values) const;
    void AddScreen(Values& values, Screen* screen) const;
    void AddShape(Values& values, wxSFShapeBase* shape, const wxString* fragment = nullptr) const;
    void AddSize(Values& values, wxSFRectShape* shape) const;
    void AddBitmapPath(Values& values, BitmapShape* shape) const;
    void AddText(Values& values, TextShape* shape, const wxString* styleNames,
                 const wxString* weightNames, const wxString* decorationNames) const;
    void AddButton(Values& values, ButtonShape* shape, const wxString* styleNames,
                   const wxString* weightNames, const wxString* decorationNames) const;
    void AddScreenChangeEvent(Values& values, ScreenChangeEvent* event) const;
    void AddBitmapChangeEvent(Values& values, BitmapChangeEvent* event) const;

    // `text` with the placeholders of every key of `values` replaced, with the result of
    // replacing the keys one after another in their order: a value completing the text around
    // it into a placeholder of a key that comes after its own is replaced by that key, and a
    // value is never searched for its own key or one before it. One scan of the text gives it,
    // unless such a completion may happen; then the keys are replaced one by one.
    wxString Filled(const wxString& text, const Values& values) const;
    void Apply(wxString& text, const Values& values) const { text = Filled(text, values); }

    // Replaces every placeholder of `key` in `text` with `value`, taken literally.
    void Replace(wxString& text, Key key, const wxString& value) const;
    // The same with `value` escaped for the syntax.
    void ReplaceText(wxString& text, Key key, const wxString& value) const;
    // `value` escaped for the syntax.
    wxString Escaped(const wxString& value) const;

    // The path of the picture stored as `path`, resolved against BitmapShape::BaseDirectory;
    // empty for an empty path.
    const wxString& PictureSource(const wxString& path) const;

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
    // Fills `text` with the values that `add` gives for `args`.
    template <class... Params, class... Args>
    void FillWith(wxString& text, void (TemplateFiller::*add)(Values&, Params...) const,
                  Args&&... args) const;
    void AddFont(Values& values, const wxFont& font, const wxColour& colour,
                 const wxString& content, const wxString* styleNames, const wxString* weightNames,
                 const wxString* decorationNames) const;
    wxString PictureName(const wxString& normalisedPath) const;
    // The reference to the picture stored as `path`: encoded, under its output name.
    const wxString& PictureReference(const wxString& path) const;
    // The cached results of picture paths, forgotten when the base directory changes.
    void CheckPictureCaches() const;

    Project* m_project;
    PictureNames* m_pictureNames = nullptr;
    Syntax m_syntax = Markup;
    // Every picture path is resolved, named and encoded once per filler.
    mutable wxString m_cachedBaseDirectory;
    mutable std::map<wxString, wxString> m_pictureSources;
    mutable std::map<wxString, wxString> m_pictureReferences;
    mutable std::map<wxString, wxString> m_storedPictureNames;
};

#endif

#ifndef MIRVALO_GENERATOR_HTMLGENERATOR_H
#define MIRVALO_GENERATOR_HTMLGENERATOR_H

#include "generator/PictureNames.h"
#include "generator/TemplateFiller.h"

#include <wx/filename.h>
#include <wx/string.h>

#include <set>

class BitmapShape;
class ButtonShape;
class Project;
class Screen;
class TextShape;
class wxSFShapeBase;

// Turns a project into linked HTML pages in "html" under the project directory: for every
// screen a page ("index.html" for the index screen, else "<id>.html"), "<id>.css" and
// "<id>.js", filled from the template set "generator_html" beside the executable, with the
// pictures and the script library copied beside them. Built for one command and destroyed
// after it; the project must outlive it.
class HtmlGenerator
{
public:
    // The executable's full path, set by every generator; the template set lies beside it.
    static wxString ExecutablePath;
    // The CSS words for font style, weight and text decoration.
    static const wxString FontStyleNames[3];
    static const wxString FontWeightNames[3];
    static const wxString TextDecorationNames[2];

    // Prepares the html folder, reads the templates and copies the script library; IsOk
    // tells whether all of it succeeded.
    explicit HtmlGenerator(Project* project);
    // The same with the template set beside `executablePath` instead of the running program.
    HtmlGenerator(Project* project, const wxString& executablePath);
    HtmlGenerator(const HtmlGenerator&) = delete;
    HtmlGenerator& operator=(const HtmlGenerator&) = delete;

    bool IsOk() const { return m_ok; }

    // Writes every screen in project order; stops at the first that fails. Writes nothing
    // when the preparation failed.
    bool Generate();
    // Writes one screen's page, style sheet and script.
    bool GenerateScreen(Screen* screen);

    // Full native path of index.html in the html folder, and its file URL.
    wxString GetIndexPath();
    wxString GetIndexUrl();
    // The file URL of a native absolute path, every character that a URL cannot hold as it is
    // percent-encoded as UTF-8.
    static wxString FileUrl(const wxString& path);

    wxString GenerateBitmapHtml(BitmapShape* shape, Screen* screen);
    wxString GenerateTextHtml(TextShape* shape, Screen* screen);
    wxString GenerateButtonHtml(ButtonShape* shape, Screen* screen);
    wxString GenerateBitmapCss(BitmapShape* shape, Screen* screen);
    wxString GenerateTextCss(TextShape* shape, Screen* screen);
    wxString GenerateButtonCss(ButtonShape* shape, Screen* screen);

    // A shape's page fragment as its event shows it: inside a link for a screen change,
    // replaced by the swapping picture for a bitmap change, else unchanged.
    wxString WrapEventHtml(wxSFShapeBase* shape, Screen* screen, const wxString& fragment);
    wxString& AppendBitmapChangeCss(wxSFShapeBase* shape, Screen* screen, wxString& css);
    void AppendBitmapChangeJs(wxSFShapeBase* shape, Screen* screen, wxString& js);

private:
    // The template set, in the order of TemplateFiles.
    enum Template
    {
        PageHtml,
        BitmapHtml,
        TextHtml,
        ScreenChangeHtml,
        BitmapChangeHtml,
        ButtonHtml,
        PageCss,
        BitmapCss,
        TextCss,
        BitmapChangeCss,
        ButtonCss,
        BitmapChangeJs,
        TemplateCount
    };

    void Prepare();
    // The output path of `name`.`ext` in the html folder.
    wxString OutputPath(const wxString& name, const wxString& ext);
    // Copies the picture stored as `path` into the html folder under its output name.
    void CopyPicture(const wxString& path);
    void FillShapeText(wxString& text, wxSFShapeBase* shape, Screen* screen) const;

    TemplateFiller m_filler;
    bool m_ok = true;
    wxFileName m_output;
    wxString m_templates[TemplateCount];
    Project* m_project;
    PictureNames m_pictureNames;
    // Sources already copied by this generator: a picture shown by many shapes is copied once.
    std::set<wxString> m_copiedPictures;
    wxString m_lineEnd;
};

#endif

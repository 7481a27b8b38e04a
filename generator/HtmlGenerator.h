#ifndef MIRVALO_GENERATOR_HTMLGENERATOR_H
#define MIRVALO_GENERATOR_HTMLGENERATOR_H

#include "generator/PictureNames.h"
#include "generator/TemplateFiller.h"

#include <wx/filename.h>
#include <wx/string.h>

#include <set>

class BitmapShape;
class ButtonShape;
class ExportRecord;
class FileTransaction;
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

    // Finds the html folder and reads the template set; IsOk tells whether every template
    // and the script library could be read.
    explicit HtmlGenerator(Project* project);
    // The same with the template set beside `executablePath` instead of the running program.
    HtmlGenerator(Project* project, const wxString& executablePath);
    HtmlGenerator(const HtmlGenerator&) = delete;
    HtmlGenerator& operator=(const HtmlGenerator&) = delete;

    bool IsOk() const { return m_ok; }

    // Writes the pages, style sheets and scripts of every screen, the pictures they show and
    // the script library, all or nothing: a failure leaves the html folder as it was (and
    // removes it when the run made it). Afterwards the folder holds nothing of an earlier run
    // that this one did not write again, but keeps every file that no run wrote and every
    // picture the project shows; a picture is copied under another name rather than over one
    // of those. Fails without writing when the preparation failed, when a picture cannot be
    // read, when the project has no index screen and when a screen change of a page leads to
    // a screen that the project does not have. True once the pages are in place, also when a
    // file of an earlier run could not be removed (GetLeftoverError tells which).
    bool Generate();
    // Writes one screen's page, style sheet and script and copies its pictures.
    bool GenerateScreen(Screen* screen);
    // What made the preparation or the last generation fail, e.g. "/p/html/3.html: No space
    // left on device" or "the project has no index screen".
    const wxString& GetError() const { return m_error; }
    // After a generation that succeeded: the file of an earlier run that could not be removed
    // and why, e.g. "/p/html/3.css: Operation not permitted"; empty when none stayed. The
    // folder's record keeps it, so that a later run removes it.
    const wxString& GetLeftoverError() const { return m_leftoverError; }
    // Whether a screen of the project is its index screen, whose page is index.html.
    bool HasIndexScreen() const;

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

    // The project's and a screen's values in each syntax, made once for all the fragments of
    // the screen.
    struct ScreenValues
    {
        Screen* screen = nullptr;
        TemplateFiller::Values project[3];
        TemplateFiller::Values screenOnly[3];
    };

    void Prepare();
    void BuildScreenValues(ScreenValues& values, Screen* screen);
    // The values of `screen`: those of the screen being generated, or else made in `scratch`.
    const ScreenValues& ValuesOf(Screen* screen, ScreenValues& scratch);
    // The template filled with the project's and the screen's values, then `shape`'s.
    wxString FillShapeTemplate(Template index, TemplateFiller::Syntax syntax, wxSFShapeBase* shape,
                               Screen* screen, TemplateFiller::Values& shapeValues);
    // An event's template filled with `shape`'s values (and `fragment` for the bare "shape"
    // key), the screen's, then `eventValues`.
    wxString FillEventTemplate(Template index, TemplateFiller::Syntax syntax, wxSFShapeBase* shape,
                               Screen* screen, const wxString* fragment,
                               const TemplateFiller::Values& eventValues);
    // The output path of `name`.`ext` in the html folder.
    wxString OutputPath(const wxString& name, const wxString& ext);
    // The page's name without extension: "index" for the index screen, else its id.
    wxString PageName(Screen* screen) const;
    // Copies the picture stored as `path` into the html folder under its output name.
    void CopyPicture(const wxString& path);
    // Writes `text` to `path` through the run's transaction.
    bool AddOutput(const wxString& path, const wxString& text);
    // Generate's work once the folder is there.
    bool WriteSite();
    // Gives the pictures their names before any is used: those of the project that lie in the
    // folder keep theirs, and no copy takes the name of a page or of a file the folder keeps.
    void NamePictures(const ExportRecord& record);
    // What makes a page of the project link to a page that no run writes: a screen change to
    // a screen that is not in the project; empty when there is none.
    wxString BrokenScreenChange() const;
    // Records the first failure of the run.
    void Fail(const wxString& error);

    TemplateFiller m_filler;
    bool m_ok = true;
    wxString m_error;
    wxString m_leftoverError;
    wxFileName m_output;
    wxString m_templates[TemplateCount];
    wxString m_libraryPath;
    Project* m_project;
    PictureNames m_pictureNames;
    bool m_picturesNamed = false;
    // Sources already copied by this generator: a picture shown by many shapes is copied once.
    std::set<wxString> m_copiedPictures;
    // The files of the running generation, written all at once at its end; null outside one.
    FileTransaction* m_files = nullptr;
    // Names of the files the running generation writes.
    std::set<wxString> m_written;
    wxString m_lineEnd;
    // The values of the screen that GenerateScreen generates; null outside it.
    const ScreenValues* m_screenValues = nullptr;
};

#endif

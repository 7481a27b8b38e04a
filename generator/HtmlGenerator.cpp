#include "generator/HtmlGenerator.h"

#include "generator/Escaping.h"
#include "model/BitmapChangeEvent.h"
#include "model/BitmapShape.h"
#include "model/ButtonShape.h"
#include "model/CommonShapeData.h"
#include "model/FileTransaction.h"
#include "model/FileUtils.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "model/ScreenChangeEvent.h"
#include "model/TextShape.h"
#include "shapelib/wxSFDiagramManager.h"

#include <wx/dir.h>
#include <wx/log.h>
#include <wx/regex.h>
#include <wx/stdpaths.h>
#include <wx/textbuf.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

wxString HtmlGenerator::ExecutablePath;
const wxString HtmlGenerator::FontStyleNames[3] = {"normal", "italic", "oblique"};
const wxString HtmlGenerator::FontWeightNames[3] = {"normal", "lighter", "bold"};
const wxString HtmlGenerator::TextDecorationNames[2] = {"none", "underline"};

namespace
{
struct TemplateFile
{
    const char* folder; // empty: the template set folder itself
    const char* name;
    const char* ext;
};

// Indexed by HtmlGenerator's Template.
const TemplateFile TemplateFiles[] = {
    {"", "template", "html"},
    {"shapes", "bitmap", "html"},
    {"shapes", "text", "html"},
    {"events", "screen_change", "html"},
    {"events", "bitmap_change", "html"},
    {"shapes", "button", "html"},
    {"", "template", "css"},
    {"shapes", "bitmap", "css"},
    {"shapes", "text", "css"},
    {"events", "bitmap_change", "css"},
    {"shapes", "button", "css"},
    {"events", "bitmap_change", "js"},
};

// The object as a T when it is one (wxDynamicCast would first cast it to T unchecked).
template <class T>
T* KindOf(xsSerializable* object)
{
    return object && object->IsKindOf(CLASSINFO(T)) ? static_cast<T*>(object) : nullptr;
}

template <class T>
T* ExactlyOf(xsSerializable* object)
{
    return object && object->GetClassInfo() == CLASSINFO(T) ? static_cast<T*>(object) : nullptr;
}

// "path: reason" for the failure that `code` (an errno value) stands for.
wxString SystemError(const wxString& path, int code)
{
    return path + ": " + wxString(std::strerror(code));
}
}

HtmlGenerator::HtmlGenerator(Project* project)
    : HtmlGenerator(project, wxStandardPaths::Get().GetExecutablePath())
{
}

HtmlGenerator::HtmlGenerator(Project* project, const wxString& executablePath)
    : m_filler(project)
    , m_project(project)
{
    ExecutablePath = executablePath;
    m_filler.SetPictureNames(&m_pictureNames);
    m_lineEnd = wxTextBuffer::GetEOL(wxTextBuffer::typeDefault);
    Prepare();
}

void HtmlGenerator::Prepare()
{
    m_output.SetPath(m_project->GetDirectory());
    m_output.AppendDir("html");
    if (!m_output.DirExists()) {
        wxLogNull quiet;
        errno = 0;
        if (!m_output.Mkdir(0777, 0))
            m_folderError = SystemError(m_output.GetPath(), errno ? errno : EACCES);
    }

    wxFileName templateSet(ExecutablePath);
    templateSet.AppendDir("generator_html");
    for (int index = 0; index < TemplateCount; ++index) {
        const TemplateFile& file = TemplateFiles[index];
        wxFileName path(templateSet.GetPath(), file.name, file.ext);
        if (*file.folder)
            path.AppendDir(file.folder);
        if (!ReadTextFile(&m_templates[index], path.GetFullPath()) && m_ok) {
            m_ok = false;
            m_error = path.GetFullPath();
        }
    }

    // Copied with the pages, so that a failed run leaves the folder as it was.
    m_libraryPath = wxFileName(templateSet.GetPath(), "jquery.min", "js").GetFullPath();
    if (!wxFileName::IsFileReadable(m_libraryPath) && m_ok) {
        m_ok = false;
        m_error = m_libraryPath;
    }
}

bool HtmlGenerator::HasIndexScreen() const
{
    for (xsSerializable* child : m_project->GetChildrenList()) {
        Screen* screen = KindOf<Screen>(child);
        if (screen && screen->GetScreenId() == m_project->GetIndexScreenId())
            return true;
    }
    return false;
}

bool HtmlGenerator::Generate()
{
    if (!m_ok)
        return false;
    m_error.clear();

    // Pictures never take the name of a page of this run.
    std::set<wxString> pages = {"jquery.min.js"};
    for (xsSerializable* child : m_project->GetChildrenList()) {
        if (Screen* screen = KindOf<Screen>(child)) {
            const wxString id = TemplateFiller::FormatNumber(screen->GetScreenId());
            pages.insert(PageName(screen) + ".html");
            pages.insert(id + ".css");
            pages.insert(id + ".js");
        }
    }
    for (const wxString& page : pages)
        m_pictureNames.Reserve(page);

    if (!HasIndexScreen()) {
        // Without a start page the site cannot be entered; what the folder holds of screens
        // that are gone must not be offered either. Pages of the screens kept stay as they
        // were.
        RemoveStalePages(pages);
        m_error = "the project has no index screen";
        return false;
    }
    if (!m_folderError.empty()) {
        m_error = m_folderError;
        return false;
    }

    FileTransaction files;
    m_files = &files;
    m_written.clear();
    bool generated = files.AddCopy(OutputPath("jquery.min", "js"), m_libraryPath);
    if (generated) {
        m_written.insert("jquery.min.js");
    }
    else {
        Fail(files.GetError());
    }
    for (xsSerializable* child : m_project->GetChildrenList()) {
        Screen* screen = KindOf<Screen>(child);
        if (generated && screen)
            generated = GenerateScreen(screen);
    }
    m_files = nullptr;
    if (!generated)
        return false;
    if (!files.Commit()) {
        Fail(files.GetError());
        return false;
    }
    return RemoveStalePages(m_written);
}

bool HtmlGenerator::GenerateScreen(Screen* screen)
{
    if (!screen)
        return false;
    // Outside Generate, the screen's files are written by themselves.
    std::unique_ptr<FileTransaction> own;
    if (!m_files) {
        m_error.clear();
        own = std::make_unique<FileTransaction>();
        m_files = own.get();
    }

    m_filler.SetSyntax(TemplateFiller::Markup);
    wxString page = m_templates[PageHtml];
    m_filler.FillProject(page);
    m_filler.FillScreen(page, screen);
    m_filler.SetSyntax(TemplateFiller::StyleSheet);
    wxString style = m_templates[PageCss];
    m_filler.FillProject(style);
    m_filler.FillScreen(style, screen);

    wxString pageFragments;
    wxString styleFragments;
    wxString script;
    if (wxSFDiagramManager* manager = screen->GetDiagramManager()) {
        // Only top-level shapes: a shape inside another is part of it on the canvas and has no
        // place of its own on the page.
        for (xsSerializable* child : manager->GetRootItem()->GetChildrenList()) {
            if (BitmapShape* bitmap = ExactlyOf<BitmapShape>(child)) {
                pageFragments << GenerateBitmapHtml(bitmap, screen) << m_lineEnd;
                styleFragments << GenerateBitmapCss(bitmap, screen) << m_lineEnd;
                AppendBitmapChangeJs(bitmap, screen, script);
            }
            else if (TextShape* text = ExactlyOf<TextShape>(child)) {
                pageFragments << GenerateTextHtml(text, screen) << m_lineEnd;
                styleFragments << GenerateTextCss(text, screen) << m_lineEnd;
            }
            else if (ButtonShape* button = ExactlyOf<ButtonShape>(child)) {
                pageFragments << GenerateButtonHtml(button, screen) << m_lineEnd;
                styleFragments << GenerateButtonCss(button, screen) << m_lineEnd;
            }
        }
    }
    m_filler.FillShapes(page, pageFragments);
    m_filler.FillShapes(style, styleFragments);

    // A picture that could not be copied fails the screen.
    const wxString id = TemplateFiller::FormatNumber(screen->GetScreenId());
    bool written = m_error.empty() && AddOutput(OutputPath(PageName(screen), "html"), page) &&
                   AddOutput(OutputPath(id, "css"), style) && AddOutput(OutputPath(id, "js"), script);
    if (own) {
        m_files = nullptr;
        if (written && !own->Commit()) {
            Fail(own->GetError());
            written = false;
        }
    }
    return written;
}

bool HtmlGenerator::AddOutput(const wxString& path, const wxString& text)
{
    if (!m_files->Add(path, text)) {
        Fail(m_files->GetError());
        return false;
    }
    m_written.insert(wxFileName(path).GetFullName());
    return true;
}

wxString HtmlGenerator::PageName(Screen* screen) const
{
    return screen->GetScreenId() == m_project->GetIndexScreenId()
               ? wxString("index")
               : TemplateFiller::FormatNumber(screen->GetScreenId());
}

wxString HtmlGenerator::GetIndexPath()
{
    return OutputPath("index", "html");
}

wxString HtmlGenerator::GetIndexUrl()
{
    // A URL names a file from the root; a project directory given relative is taken from here.
    wxFileName index(GetIndexPath());
    index.MakeAbsolute();
    return FileUrl(index.GetFullPath());
}

wxString HtmlGenerator::FileUrl(const wxString& path)
{
    wxString native = path;
#ifdef __WINDOWS__
    native.Replace("\\", "/");
    if (!native.StartsWith("/"))
        native.Prepend("/");
#endif
    return "file://" + PercentEncode(native, "/:");
}

wxString HtmlGenerator::GenerateBitmapHtml(BitmapShape* shape, Screen* screen)
{
    m_filler.SetSyntax(TemplateFiller::Markup);
    wxString html = m_templates[BitmapHtml];
    FillShapeText(html, shape, screen);
    m_filler.FillBitmapPath(html, shape);
    CopyPicture(shape->GetBitmapPath());
    return WrapEventHtml(shape, screen, html);
}

wxString HtmlGenerator::GenerateTextHtml(TextShape* shape, Screen* screen)
{
    m_filler.SetSyntax(TemplateFiller::Markup);
    wxString html = m_templates[TextHtml];
    FillShapeText(html, shape, screen);
    m_filler.FillText(html, shape, FontStyleNames, FontWeightNames, TextDecorationNames);
    return WrapEventHtml(shape, screen, html);
}

wxString HtmlGenerator::GenerateButtonHtml(ButtonShape* shape, Screen* screen)
{
    m_filler.SetSyntax(TemplateFiller::Markup);
    wxString html = m_templates[ButtonHtml];
    FillShapeText(html, shape, screen);
    m_filler.FillButton(html, shape, FontStyleNames, FontWeightNames, TextDecorationNames);
    return WrapEventHtml(shape, screen, html);
}

wxString HtmlGenerator::GenerateBitmapCss(BitmapShape* shape, Screen* screen)
{
    m_filler.SetSyntax(TemplateFiller::StyleSheet);
    wxString css = m_templates[BitmapCss];
    FillShapeText(css, shape, screen);
    m_filler.FillBitmapPath(css, shape);
    return AppendBitmapChangeCss(shape, screen, css);
}

wxString HtmlGenerator::GenerateTextCss(TextShape* shape, Screen* screen)
{
    m_filler.SetSyntax(TemplateFiller::StyleSheet);
    wxString css = m_templates[TextCss];
    FillShapeText(css, shape, screen);
    m_filler.FillText(css, shape, FontStyleNames, FontWeightNames, TextDecorationNames);
    return css;
}

wxString HtmlGenerator::GenerateButtonCss(ButtonShape* shape, Screen* screen)
{
    m_filler.SetSyntax(TemplateFiller::StyleSheet);
    wxString css = m_templates[ButtonCss];
    FillShapeText(css, shape, screen);
    m_filler.FillButton(css, shape, FontStyleNames, FontWeightNames, TextDecorationNames);
    return css;
}

wxString HtmlGenerator::WrapEventHtml(wxSFShapeBase* shape, Screen* screen,
                                      const wxString& fragment)
{
    m_filler.SetSyntax(TemplateFiller::Markup);
    xsSerializable* event = CommonShapeData::EventOf(shape);
    if (ScreenChangeEvent* change = ExactlyOf<ScreenChangeEvent>(event)) {
        wxString html = m_templates[ScreenChangeHtml];
        m_filler.FillShape(html, shape, &fragment);
        m_filler.FillScreen(html, screen);
        m_filler.FillScreenChangeEvent(html, change);
        return html;
    }
    if (BitmapChangeEvent* change = ExactlyOf<BitmapChangeEvent>(event)) {
        CopyPicture(change->GetNewBitmapPath());
        // The page starts with the old picture, which need not be the shape's current one.
        CopyPicture(change->GetOldBitmapPath());
        wxString html = m_templates[BitmapChangeHtml];
        m_filler.FillShape(html, shape);
        m_filler.FillScreen(html, screen);
        m_filler.FillBitmapChangeEvent(html, change);
        return html;
    }
    return fragment;
}

wxString& HtmlGenerator::AppendBitmapChangeCss(wxSFShapeBase* shape, Screen* screen, wxString& css)
{
    if (ExactlyOf<BitmapChangeEvent>(CommonShapeData::EventOf(shape))) {
        m_filler.SetSyntax(TemplateFiller::StyleSheet);
        wxString change = m_templates[BitmapChangeCss];
        m_filler.FillShape(change, shape);
        m_filler.FillScreen(change, screen);
        if (wxSFRectShape* rect = KindOf<wxSFRectShape>(shape))
            m_filler.FillSize(change, rect);
        css << change << m_lineEnd;
    }
    return css;
}

void HtmlGenerator::AppendBitmapChangeJs(wxSFShapeBase* shape, Screen* screen, wxString& js)
{
    if (ExactlyOf<BitmapChangeEvent>(CommonShapeData::EventOf(shape))) {
        m_filler.SetSyntax(TemplateFiller::Script);
        wxString change = m_templates[BitmapChangeJs];
        m_filler.FillShape(change, shape);
        m_filler.FillScreen(change, screen);
        js << change << m_lineEnd;
    }
}

wxString HtmlGenerator::OutputPath(const wxString& name, const wxString& ext)
{
    m_output.SetName(name);
    m_output.SetExt(ext);
    return m_output.GetFullPath();
}

void HtmlGenerator::CopyPicture(const wxString& path)
{
    const wxString source = TemplateFiller::NormalisePicturePath(path);
    if (source.empty() || !m_copiedPictures.insert(source).second)
        return;
    const wxString target = OutputPath(m_pictureNames.GetName(source), wxString());
    // A picture kept in the html folder itself is already in place.
    if (wxFileName(source).SameAs(wxFileName(target)))
        return;
    if (!m_files || !m_error.empty())
        return;
    if (m_files->AddCopy(target, source))
        m_written.insert(wxFileName(target).GetFullName());
    else
        Fail(m_files->GetError());
}

bool HtmlGenerator::RemoveStalePages(const std::set<wxString>& written)
{
    // The names this generator gives pages, style sheets and scripts.
    static const wxRegEx pageName("^(index\\.html|-?[0-9]+\\.(html|css|js))$", wxRE_ADVANCED);
    const wxString folder = m_output.GetPath();
    if (!wxFileName::DirExists(folder))
        return true;
    std::vector<wxString> stale;
    {
        wxLogNull quiet;
        wxDir dir(folder);
        if (!dir.IsOpened())
            return true;
        wxString name;
        for (bool more = dir.GetFirst(&name, wxString(), wxDIR_FILES); more;
             more = dir.GetNext(&name)) {
            if (pageName.Matches(name) && written.count(name) == 0)
                stale.push_back(name);
        }
    }
    bool removed = true;
    for (const wxString& name : stale) {
        const wxString path = OutputPath(name, wxString());
        if (std::remove(path.fn_str()) != 0 && removed) {
            Fail(SystemError(path, errno));
            removed = false;
        }
    }
    return removed;
}

void HtmlGenerator::Fail(const wxString& error)
{
    if (m_error.empty())
        m_error = error;
}

void HtmlGenerator::FillShapeText(wxString& text, wxSFShapeBase* shape, Screen* screen) const
{
    m_filler.FillProject(text);
    m_filler.FillScreen(text, screen);
    m_filler.FillShape(text, shape);
    if (wxSFRectShape* rect = KindOf<wxSFRectShape>(shape))
        m_filler.FillSize(text, rect);
}

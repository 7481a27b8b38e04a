#include "generator/HtmlGenerator.h"

#include "model/BitmapChangeEvent.h"
#include "model/BitmapShape.h"
#include "model/ButtonShape.h"
#include "model/FileUtils.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "model/ScreenChangeEvent.h"
#include "model/TextShape.h"
#include "shapelib/wxSFDiagramManager.h"

#include <wx/filefn.h>
#include <wx/stdpaths.h>
#include <wx/textbuf.h>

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

// The event a drawn shape carries: the first child of its first child.
xsSerializable* EventOf(wxSFShapeBase* shape)
{
    xsSerializable* data = shape->GetFirstChild();
    return data ? data->GetFirstChild() : nullptr;
}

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
    if (!m_output.DirExists() && !m_output.Mkdir(0777, 0))
        m_ok = false;

    wxFileName templateSet(ExecutablePath);
    templateSet.AppendDir("generator_html");
    for (int index = 0; index < TemplateCount; ++index) {
        const TemplateFile& file = TemplateFiles[index];
        wxFileName path(templateSet.GetPath(), file.name, file.ext);
        if (*file.folder)
            path.AppendDir(file.folder);
        if (!ReadTextFile(&m_templates[index], path.GetFullPath()))
            m_ok = false;
    }

    const wxFileName library(templateSet.GetPath(), "jquery.min", "js");
    if (!wxCopyFile(library.GetFullPath(), OutputPath("jquery.min", "js"), true))
        m_ok = false;
}

bool HtmlGenerator::Generate()
{
    if (!m_ok)
        return false;
    for (xsSerializable* child : m_project->GetChildrenList()) {
        Screen* screen = KindOf<Screen>(child);
        if (screen && !GenerateScreen(screen))
            return false;
    }
    return true;
}

bool HtmlGenerator::GenerateScreen(Screen* screen)
{
    if (!screen)
        return false;

    wxString page = m_templates[PageHtml];
    m_filler.FillProject(page);
    m_filler.FillScreen(page, screen);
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

    const wxString id = TemplateFiller::FormatNumber(screen->GetScreenId());
    const wxString pageName =
        screen->GetScreenId() == m_project->GetIndexScreenId() ? wxString("index") : id;
    bool written = WriteTextFile(page, OutputPath(pageName, "html"));
    written = WriteTextFile(style, OutputPath(id, "css")) && written;
    written = WriteTextFile(script, OutputPath(id, "js")) && written;
    return written;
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
    wxString url = "file://";
    const wxScopedCharBuffer bytes = native.utf8_str();
    for (size_t i = 0; i < bytes.length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                           c == '~' || c == '/' || c == ':';
        if (plain)
            url += static_cast<char>(c);
        else
            url += wxString::Format("%%%02X", c);
    }
    return url;
}

wxString HtmlGenerator::GenerateBitmapHtml(BitmapShape* shape, Screen* screen)
{
    wxString html = m_templates[BitmapHtml];
    FillShapeText(html, shape, screen);
    m_filler.FillBitmapPath(html, shape);
    CopyPicture(shape->GetBitmapPath());
    return WrapEventHtml(shape, screen, html);
}

wxString HtmlGenerator::GenerateTextHtml(TextShape* shape, Screen* screen)
{
    wxString html = m_templates[TextHtml];
    FillShapeText(html, shape, screen);
    m_filler.FillText(html, shape, FontStyleNames, FontWeightNames, TextDecorationNames);
    return WrapEventHtml(shape, screen, html);
}

wxString HtmlGenerator::GenerateButtonHtml(ButtonShape* shape, Screen* screen)
{
    wxString html = m_templates[ButtonHtml];
    FillShapeText(html, shape, screen);
    m_filler.FillButton(html, shape, FontStyleNames, FontWeightNames, TextDecorationNames);
    return WrapEventHtml(shape, screen, html);
}

wxString HtmlGenerator::GenerateBitmapCss(BitmapShape* shape, Screen* screen)
{
    wxString css = m_templates[BitmapCss];
    FillShapeText(css, shape, screen);
    m_filler.FillBitmapPath(css, shape);
    return AppendBitmapChangeCss(shape, screen, css);
}

wxString HtmlGenerator::GenerateTextCss(TextShape* shape, Screen* screen)
{
    wxString css = m_templates[TextCss];
    FillShapeText(css, shape, screen);
    m_filler.FillText(css, shape, FontStyleNames, FontWeightNames, TextDecorationNames);
    return css;
}

wxString HtmlGenerator::GenerateButtonCss(ButtonShape* shape, Screen* screen)
{
    wxString css = m_templates[ButtonCss];
    FillShapeText(css, shape, screen);
    m_filler.FillButton(css, shape, FontStyleNames, FontWeightNames, TextDecorationNames);
    return css;
}

wxString HtmlGenerator::WrapEventHtml(wxSFShapeBase* shape, Screen* screen,
                                      const wxString& fragment)
{
    xsSerializable* event = EventOf(shape);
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
    if (ExactlyOf<BitmapChangeEvent>(EventOf(shape))) {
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
    if (ExactlyOf<BitmapChangeEvent>(EventOf(shape))) {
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
    wxCopyFile(source, target, true);
}

void HtmlGenerator::FillShapeText(wxString& text, wxSFShapeBase* shape, Screen* screen) const
{
    m_filler.FillProject(text);
    m_filler.FillScreen(text, screen);
    m_filler.FillShape(text, shape);
    if (wxSFRectShape* rect = KindOf<wxSFRectShape>(shape))
        m_filler.FillSize(text, rect);
}

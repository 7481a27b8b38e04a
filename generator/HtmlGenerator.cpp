/*
 * Builds a static site from a project in the "html" folder under the project directory: for each
 * screen a page ("index" for the index screen, otherwise the screen id) with its CSS and JS files,
 * plus the jQuery library and copies of the pictures the pages show. The constructor reads every
 * template once in Prepare. Generate checks that the site can be entered and that every screen
 * link has a target, makes the folder when it is missing, and lets WriteSite stage all files in
 * one FileTransaction with the ExportRecord added last, commit them, and only then remove stale
 * files of the last export. GenerateScreen also runs alone with a transaction of its own. The
 * first error is kept in m_error by Fail, and a failed stale removal goes to m_leftoverError
 * without failing the run.
 */
#include "generator/HtmlGenerator.h"

#include "generator/Escaping.h"
#include "generator/ExportRecord.h"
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

#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/textbuf.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

// Static and set by every constructor, so the generator made last decides where all of them look
// for templates.
wxString HtmlGenerator::ExecutablePath;
// These names are handed to AddText and AddButton for the font's style, weight and decoration.
const wxString HtmlGenerator::FontStyleNames[3] = {"normal", "italic", "oblique"};
const wxString HtmlGenerator::FontWeightNames[3] = {"normal", "lighter", "bold"};
const wxString HtmlGenerator::TextDecorationNames[2] = {"none", "underline"};

namespace
{
// Where one template lies, relative to the template set folder.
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

// Unlike KindOf, this refuses subclasses: a shape of a class derived from BitmapShape, TextShape
// or ButtonShape is neither written nor checked.
template <class T>
T* ExactlyOf(xsSerializable* object)
{
    return object && object->GetClassInfo() == CLASSINFO(T) ? static_cast<T*>(object) : nullptr;
}

// The UTF-8 bytes of `text` into `bytes`, much faster than the toolkit's conversion for the
// large pages of a project; false when the text holds a value that is no character, which is
// left to the toolkit.
bool EncodeUtf8(const wxString& text, std::string& bytes)
{
    // The characters are read straight from the wide buffer; with a 2-byte wchar_t they are UTF-16
    // units, hence the pairing of surrogates below.
    const wchar_t* chars = text.wx_str();
    const size_t length = text.length();
    bytes.clear();
    bytes.reserve(length + length / 8);
    for (size_t i = 0; i < length; ++i) {
        unsigned long code = static_cast<unsigned long>(chars[i]);
        if (code < 0x80) {
            bytes += static_cast<char>(code);
            continue;
        }
        // A high and a low surrogate make one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600.
        if (sizeof(wchar_t) == 2 && code >= 0xD800 && code < 0xDC00 && i + 1 < length &&
            chars[i + 1] >= 0xDC00 && chars[i + 1] < 0xE000) {
            const unsigned long low = static_cast<unsigned long>(chars[++i]);
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        } else if ((code >= 0xD800 && code < 0xE000) || code > 0x10FFFF) {
            return false;
        }
        // Below 0x800 two bytes are written, below 0x10000 three, otherwise four; U+00E9 gives
        // 0xC3 (0xC0 | 3) and then 0xA9 (0x80 | 0x29) from the last line.
        if (code < 0x800) {
            bytes += static_cast<char>(0xC0 | (code >> 6));
        } else {
            if (code < 0x10000) {
                bytes += static_cast<char>(0xE0 | (code >> 12));
            } else {
                bytes += static_cast<char>(0xF0 | (code >> 18));
                bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            }
            bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        }
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    }
    return true;
}

// "path: reason" for the failure that `code` (an errno value) stands for.
wxString SystemError(const wxString& path, int code)
{
    return path + ": " + wxString(std::strerror(code));
}
}

// Templates are looked for beside the running program.
HtmlGenerator::HtmlGenerator(Project* project)
    : HtmlGenerator(project, wxStandardPaths::Get().GetExecutablePath())
{
}

HtmlGenerator::HtmlGenerator(Project* project, const wxString& executablePath)
    : m_filler(project), m_project(project)
{
    ExecutablePath = executablePath;
    // The filler is given the address of m_pictureNames, so the names NamePictures adds later are
    // in the object it already holds.
    m_filler.SetPictureNames(&m_pictureNames);
    // The platform's line end, placed after each fragment.
    m_lineEnd = wxTextBuffer::GetEOL(wxTextBuffer::typeDefault);
    Prepare();
}

// m_ok drops at the first failure and m_error keeps that path; the later checks test m_ok, so the
// first path is never overwritten.
void HtmlGenerator::Prepare()
{
    // The folder is made by the generation that writes into it, so that one that fails leaves
    // no trace.
    m_output.SetPath(m_project->GetDirectory());
    m_output.AppendDir("html");

    // ExecutablePath names a file, so GetPath is its folder; AppendDir adds "generator_html" to
    // that folder.
    wxFileName templateSet(ExecutablePath);
    templateSet.AppendDir("generator_html");
    for (int index = 0; index < TemplateCount; ++index) {
        const TemplateFile& file = TemplateFiles[index];
        // For example {"shapes", "bitmap", "html"} gives <program
        // folder>/generator_html/shapes/bitmap.html.
        wxFileName path(templateSet.GetPath(), file.name, file.ext);
        if (*file.folder)
            path.AppendDir(file.folder);
        // Every template is still read after a failure; only the first failed path is reported.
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
    // The return comes before m_error is cleared, so the template path from Prepare stays
    // readable.
    if (!m_ok)
        return false;
    m_error.clear();
    m_leftoverError.clear();
    // Without a start page the site cannot be entered: the folder stays as it is.
    if (!HasIndexScreen()) {
        m_error = "the project has no index screen";
        return false;
    }
    // The result is empty when every screen change of a written shape has its target.
    m_error = BrokenScreenChange();
    if (!m_error.empty())
        return false;
    const wxString folder = m_output.GetPath();
    // Only a folder made by this run is emptied and removed on failure; one that existed is left
    // to the record.
    const bool made = !wxFileName::DirExists(folder);
    if (made) {
        wxLogNull quiet;
        // errno is reset so that an old value is not reported, and EACCES stands in when Mkdir
        // leaves it at zero.
        errno = 0;
        // With flags 0 only the last folder is made, so the project directory must exist already.
        if (!wxFileName::Mkdir(folder, 0777, 0)) {
            m_error = SystemError(folder, errno ? errno : EACCES);
            return false;
        }
    }
    const bool generated = WriteSite();
    if (!generated && made) {
        // A commit cut off among its renames put some files in place: all that the folder
        // holds is this run's.
        ExportRecord::RemoveWritten(folder, m_written);
        wxLogNull quiet;
        // Rmdir with no flags removes an empty folder only, so the folder stays when anything is
        // left in it.
        wxFileName::Rmdir(folder);
    }
    return generated;
}

bool HtmlGenerator::WriteSite()
{
    // The record is read before anything is staged, so it sees the folder as the last export left
    // it.
    ExportRecord record(m_output.GetPath(), m_project);
    // Names are given once per generator, so a second Generate keeps the names of the first.
    NamePictures(record);
    FileTransaction files;
    m_files = &files;
    m_written.clear();
    // The library is staged first; if it fails, every screen is skipped.
    bool generated = files.AddCopy(OutputPath("jquery.min", "js"), m_libraryPath);
    if (generated) {
        m_written.insert("jquery.min.js");
    } else {
        Fail(files.GetError());
    }
    for (xsSerializable* child : m_project->GetChildrenList()) {
        Screen* screen = KindOf<Screen>(child);
        // Once a screen fails, the remaining screens are not generated.
        if (generated && screen)
            generated = GenerateScreen(screen);
    }
    m_files = nullptr;
    // The record is added only when every page and picture was staged.
    if (generated && !record.AddTo(files, m_written)) {
        Fail(files.GetError());
        generated = false;
    }
    if (!generated)
        return false;
    // Nothing reaches the folder before this commit.
    if (!files.Commit()) {
        Fail(files.GetError());
        return false;
    }
    // The pages are in place whatever stays of the earlier run.
    if (!record.RemoveStale(m_written))
        m_leftoverError = record.GetError();
    return true;
}

wxString HtmlGenerator::BrokenScreenChange() const
{
    // The ids of all screens, the targets a change may name.
    std::set<int> screens;
    for (xsSerializable* child : m_project->GetChildrenList()) {
        if (Screen* screen = KindOf<Screen>(child))
            screens.insert(screen->GetScreenId());
    }
    // The shapes that GenerateScreen writes, and the events that WrapEventHtml turns into links.
    for (xsSerializable* child : m_project->GetChildrenList()) {
        Screen* screen = KindOf<Screen>(child);
        wxSFDiagramManager* manager = screen ? screen->GetDiagramManager() : nullptr;
        if (!manager)
            continue;
        // Only top-level shapes, the same ones GenerateScreen writes.
        for (xsSerializable* item : manager->GetRootItem()->GetChildrenList()) {
            if (!ExactlyOf<BitmapShape>(item) && !ExactlyOf<TextShape>(item) &&
                !ExactlyOf<ButtonShape>(item))
                continue;
            auto* shape = static_cast<wxSFShapeBase*>(item);
            const ScreenChangeEvent* change =
                ExactlyOf<ScreenChangeEvent>(CommonShapeData::EventOf(shape));
            // A shape without a screen change, or whose target is in the project, passes.
            if (!change || screens.count(change->GetNewScreenId()) != 0)
                continue;
            const CommonShapeData* data = CommonShapeData::Of(shape);
            // The shape is named by its name, or else by its id, e.g. the shape "Next" of screen
            // "Home" changes to screen 7, which is not in the project.
            const wxString name = data && !data->GetName().empty()
                                      ? "the shape \"" + data->GetName() + "\""
                                      : wxString::Format("the shape %ld", shape->GetId());
            const wxString where = name + " of screen \"" + screen->GetName() + "\"";
            if (change->GetNewScreenId() == ScreenChangeEvent::NoScreen)
                return where + " changes to a screen that is not chosen yet";
            return where + wxString::Format(" changes to screen %d, which is not in the project",
                                            change->GetNewScreenId());
        }
    }
    return wxString();
}

void HtmlGenerator::NamePictures(const ExportRecord& record)
{
    // The names stay fixed for the generator's life, so a picture keeps one name across runs.
    if (m_picturesNamed)
        return;
    m_picturesNamed = true;
    // A picture that the project keeps in the folder is in place under its own name; copies
    // take neither that name nor one of the pages of this run or of a file the user keeps.
    for (const wxString& picture : record.GetPictures())
        m_pictureNames.Keep(picture);
    // A non-index screen 3 reserves "3.html", "3.css" and "3.js"; the index screen reserves
    // "index.html" with its id's CSS and JS.
    m_pictureNames.Reserve("jquery.min.js");
    m_pictureNames.Reserve(ExportRecord::FileName);
    for (xsSerializable* child : m_project->GetChildrenList()) {
        if (Screen* screen = KindOf<Screen>(child)) {
            const wxString id = TemplateFiller::FormatNumber(screen->GetScreenId());
            m_pictureNames.Reserve(PageName(screen) + ".html");
            m_pictureNames.Reserve(id + ".css");
            m_pictureNames.Reserve(id + ".js");
        }
    }
    // The user's files and folders are reserved too, so a copy never overwrites them.
    for (const wxString& name : record.GetOtherNames())
        m_pictureNames.Reserve(name);
}

bool HtmlGenerator::GenerateScreen(Screen* screen)
{
    if (!screen)
        return false;
    // Outside Generate, the screen's files are written by themselves.
    std::unique_ptr<FileTransaction> own;
    // When called alone, earlier errors are cleared, names are given from a record read now (if
    // not given yet), and the commit happens at the end of this call.
    if (!m_files) {
        m_error.clear();
        NamePictures(ExportRecord(m_output.GetPath(), m_project));
        own = std::make_unique<FileTransaction>();
        m_files = own.get();
    }

    ScreenValues values;
    // The values of the project and screen are built once here; m_screenValues lets ValuesOf hand
    // them to every shape of this screen.
    BuildScreenValues(values, screen);
    m_screenValues = &values;
    wxString pageFragments;
    wxString styleFragments;
    wxString script;
    if (wxSFDiagramManager* manager = screen->GetDiagramManager()) {
        // Only top-level shapes: a shape inside another is part of it on the canvas and has no
        // place of its own on the page.
        for (xsSerializable* child : manager->GetRootItem()->GetChildrenList()) {
            // The exact class decides the kind; shapes of other classes add nothing.
            if (BitmapShape* bitmap = ExactlyOf<BitmapShape>(child)) {
                pageFragments << GenerateBitmapHtml(bitmap, screen) << m_lineEnd;
                styleFragments << GenerateBitmapCss(bitmap, screen) << m_lineEnd;
                // Script comes only from bitmap change events, so the JS file of a screen without
                // any is empty but still written.
                AppendBitmapChangeJs(bitmap, screen, script);
            } else if (TextShape* text = ExactlyOf<TextShape>(child)) {
                pageFragments << GenerateTextHtml(text, screen) << m_lineEnd;
                styleFragments << GenerateTextCss(text, screen) << m_lineEnd;
            } else if (ButtonShape* button = ExactlyOf<ButtonShape>(child)) {
                pageFragments << GenerateButtonHtml(button, screen) << m_lineEnd;
                styleFragments << GenerateButtonCss(button, screen) << m_lineEnd;
            }
        }
    }
    // Reset because `values` is local and goes out of scope at the return.
    m_screenValues = nullptr;

    // The fragments go in last, so that what they hold is not searched again.
    TemplateFiller::Values pageValues;
    pageValues.Append(values.project[TemplateFiller::Markup]);
    pageValues.Append(values.screenOnly[TemplateFiller::Markup]);
    pageValues.AddRef(TemplateFiller::ScreenDiagramManager, pageFragments);
    const wxString page = m_filler.Filled(m_templates[PageHtml], pageValues);
    TemplateFiller::Values styleValues;
    styleValues.Append(values.project[TemplateFiller::StyleSheet]);
    styleValues.Append(values.screenOnly[TemplateFiller::StyleSheet]);
    styleValues.AddRef(TemplateFiller::ScreenDiagramManager, styleFragments);
    const wxString style = m_filler.Filled(m_templates[PageCss], styleValues);

    // A picture that could not be copied fails the screen.
    const wxString id = TemplateFiller::FormatNumber(screen->GetScreenId());
    // For example screen 4 gives 4.html, 4.css and 4.js, and the index screen gives index.html
    // beside its id's CSS and JS.
    bool written = m_error.empty() && AddOutput(OutputPath(PageName(screen), "html"), page) &&
                   AddOutput(OutputPath(id, "css"), style) &&
                   AddOutput(OutputPath(id, "js"), script);
    // In Generate the transaction belongs to WriteSite, which commits it; here the screen's own
    // transaction is committed.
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
    std::string bytes;
    // The fast encoding hands bytes over; for text it cannot encode, the wxString itself is handed
    // to the transaction.
    const bool added = EncodeUtf8(text, bytes) ? m_files->Add(path, bytes.data(), bytes.size())
                                               : m_files->Add(path, text);
    if (!added) {
        Fail(m_files->GetError());
        return false;
    }
    // The bare file name goes into m_written, from which the record and stale removal work.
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

void HtmlGenerator::BuildScreenValues(ScreenValues& values, Screen* screen)
{
    values.screen = screen;
    // One set of values is built per syntax, each set for the templates of its kind.
    for (TemplateFiller::Syntax syntax :
         {TemplateFiller::Markup, TemplateFiller::StyleSheet, TemplateFiller::Script}) {
        m_filler.SetSyntax(syntax);
        m_filler.AddProject(values.project[syntax]);
        m_filler.AddScreen(values.screenOnly[syntax], screen);
    }
}

// The reference returned may be `scratch`, so the caller's scratch must live as long as it uses
// the result.
const HtmlGenerator::ScreenValues& HtmlGenerator::ValuesOf(Screen* screen, ScreenValues& scratch)
{
    if (m_screenValues && m_screenValues->screen == screen)
        return *m_screenValues;
    BuildScreenValues(scratch, screen);
    return scratch;
}

// The values are appended in order: project, screen, shape, the size for rectangles, and last the
// caller's values.
wxString HtmlGenerator::FillShapeTemplate(Template index, TemplateFiller::Syntax syntax,
                                          wxSFShapeBase* shape, Screen* screen,
                                          TemplateFiller::Values& values)
{
    ScreenValues scratch;
    const ScreenValues& screenValues = ValuesOf(screen, scratch);
    m_filler.SetSyntax(syntax);
    TemplateFiller::Values all;
    all.Append(screenValues.project[syntax]);
    all.Append(screenValues.screenOnly[syntax]);
    m_filler.AddShape(all, shape);
    if (wxSFRectShape* rect = KindOf<wxSFRectShape>(shape))
        m_filler.AddSize(all, rect);
    all.Append(values);
    return m_filler.Filled(m_templates[index], all);
}

wxString HtmlGenerator::GenerateBitmapHtml(BitmapShape* shape, Screen* screen)
{
    TemplateFiller::Values values;
    m_filler.AddBitmapPath(values, shape);
    const wxString html =
        FillShapeTemplate(BitmapHtml, TemplateFiller::Markup, shape, screen, values);
    // A failed copy is recorded through Fail, and GenerateScreen then writes none of the screen's
    // files.
    CopyPicture(shape->GetBitmapPath());
    return WrapEventHtml(shape, screen, html);
}

wxString HtmlGenerator::GenerateTextHtml(TextShape* shape, Screen* screen)
{
    // The caller's values are built before FillShapeTemplate sets the syntax, so it is set here
    // first.
    m_filler.SetSyntax(TemplateFiller::Markup);
    TemplateFiller::Values values;
    m_filler.AddText(values, shape, FontStyleNames, FontWeightNames, TextDecorationNames);
    return WrapEventHtml(
        shape, screen, FillShapeTemplate(TextHtml, TemplateFiller::Markup, shape, screen, values));
}

wxString HtmlGenerator::GenerateButtonHtml(ButtonShape* shape, Screen* screen)
{
    m_filler.SetSyntax(TemplateFiller::Markup);
    TemplateFiller::Values values;
    m_filler.AddButton(values, shape, FontStyleNames, FontWeightNames, TextDecorationNames);
    return WrapEventHtml(
        shape, screen,
        FillShapeTemplate(ButtonHtml, TemplateFiller::Markup, shape, screen, values));
}

wxString HtmlGenerator::GenerateBitmapCss(BitmapShape* shape, Screen* screen)
{
    TemplateFiller::Values values;
    m_filler.AddBitmapPath(values, shape);
    wxString css = FillShapeTemplate(BitmapCss, TemplateFiller::StyleSheet, shape, screen, values);
    return AppendBitmapChangeCss(shape, screen, css);
}

wxString HtmlGenerator::GenerateTextCss(TextShape* shape, Screen* screen)
{
    m_filler.SetSyntax(TemplateFiller::StyleSheet);
    TemplateFiller::Values values;
    m_filler.AddText(values, shape, FontStyleNames, FontWeightNames, TextDecorationNames);
    return FillShapeTemplate(TextCss, TemplateFiller::StyleSheet, shape, screen, values);
}

wxString HtmlGenerator::GenerateButtonCss(ButtonShape* shape, Screen* screen)
{
    m_filler.SetSyntax(TemplateFiller::StyleSheet);
    TemplateFiller::Values values;
    m_filler.AddButton(values, shape, FontStyleNames, FontWeightNames, TextDecorationNames);
    return FillShapeTemplate(ButtonCss, TemplateFiller::StyleSheet, shape, screen, values);
}

// Event templates get the screen's values and the shape's, but not the project's; `fragment` is
// the shape's own HTML when the event wraps it.
wxString HtmlGenerator::FillEventTemplate(Template index, TemplateFiller::Syntax syntax,
                                          wxSFShapeBase* shape, Screen* screen,
                                          const wxString* fragment,
                                          const TemplateFiller::Values& values)
{
    ScreenValues scratch;
    const ScreenValues& screenValues = ValuesOf(screen, scratch);
    m_filler.SetSyntax(syntax);
    TemplateFiller::Values all;
    m_filler.AddShape(all, shape, fragment);
    all.Append(screenValues.screenOnly[syntax]);
    all.Append(values);
    return m_filler.Filled(m_templates[index], all);
}

wxString HtmlGenerator::WrapEventHtml(wxSFShapeBase* shape, Screen* screen,
                                      const wxString& fragment)
{
    m_filler.SetSyntax(TemplateFiller::Markup);
    xsSerializable* event = CommonShapeData::EventOf(shape);
    if (ScreenChangeEvent* change = ExactlyOf<ScreenChangeEvent>(event)) {
        TemplateFiller::Values values;
        m_filler.AddScreenChangeEvent(values, change);
        return FillEventTemplate(ScreenChangeHtml, TemplateFiller::Markup, shape, screen, &fragment,
                                 values);
    }
    if (BitmapChangeEvent* change = ExactlyOf<BitmapChangeEvent>(event)) {
        // Both pictures are copied, so the page can swap between them.
        CopyPicture(change->GetNewBitmapPath());
        // The page starts with the old picture, which need not be the shape's current one.
        CopyPicture(change->GetOldBitmapPath());
        TemplateFiller::Values values;
        m_filler.AddBitmapChangeEvent(values, change);
        return FillEventTemplate(BitmapChangeHtml, TemplateFiller::Markup, shape, screen, nullptr,
                                 values);
    }
    // A shape with no event, or with an event of another class, keeps its fragment unchanged.
    return fragment;
}

wxString& HtmlGenerator::AppendBitmapChangeCss(wxSFShapeBase* shape, Screen* screen, wxString& css)
{
    // Extra CSS is added only for a bitmap change, sized like the shape when it is a rectangle.
    if (ExactlyOf<BitmapChangeEvent>(CommonShapeData::EventOf(shape))) {
        TemplateFiller::Values values;
        if (wxSFRectShape* rect = KindOf<wxSFRectShape>(shape))
            m_filler.AddSize(values, rect);
        css << FillEventTemplate(BitmapChangeCss, TemplateFiller::StyleSheet, shape, screen,
                                 nullptr, values)
            << m_lineEnd;
    }
    return css;
}

void HtmlGenerator::AppendBitmapChangeJs(wxSFShapeBase* shape, Screen* screen, wxString& js)
{
    if (ExactlyOf<BitmapChangeEvent>(CommonShapeData::EventOf(shape))) {
        const TemplateFiller::Values none;
        js << FillEventTemplate(BitmapChangeJs, TemplateFiller::Script, shape, screen, nullptr,
                                none)
           << m_lineEnd;
    }
}

wxString HtmlGenerator::OutputPath(const wxString& name, const wxString& ext)
{
    // Each call overwrites the name and extension of m_output; an empty extension leaves the name
    // as given, as picture names carry their own.
    m_output.SetName(name);
    m_output.SetExt(ext);
    return m_output.GetFullPath();
}

void HtmlGenerator::CopyPicture(const wxString& path)
{
    const wxString& source = m_filler.PictureSource(path);
    // An empty source, or one already in m_copiedPictures, is not copied again.
    if (source.empty() || !m_copiedPictures.insert(source).second)
        return;
    const wxString target = OutputPath(m_pictureNames.GetName(source), wxString());
    // A picture kept in the html folder itself is already in place.
    if (wxFileName(source).SameAs(wxFileName(target)))
        return;
    // Without a transaction, or after the first error, no copy is staged.
    if (!m_files || !m_error.empty())
        return;
    if (m_files->AddCopy(target, source))
        m_written.insert(wxFileName(target).GetFullName());
    else
        Fail(m_files->GetError());
}

void HtmlGenerator::Fail(const wxString& error)
{
    // Only the first error is kept; later ones follow from it.
    if (m_error.empty())
        m_error = error;
}

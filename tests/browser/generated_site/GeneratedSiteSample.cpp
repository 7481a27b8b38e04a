// Generates the pages of the sample project for the browser test and describes what the
// browser should find on them.
//
// Usage: generated_site_sample <work directory>
// Copies the project of tests/data/demo into a folder of the work directory whose
// name holds characters a URL must encode, gives its pictures names that a URL and an
// attribute must encode and its texts markup, quotes and a line break, opens it, generates its
// pages from the template set beside this program, and writes <work directory>/site.json: the
// start page's URL, the project's name and, for every screen, its page, name, size, background
// and the top-level shapes with their boxes, texts and events, all taken from the model.

#include "generator/HtmlGenerator.h"
#include "generator/TemplateFiller.h"
#include "model/BitmapChangeEvent.h"
#include "model/BitmapShape.h"
#include "model/ButtonShape.h"
#include "model/CommonShapeData.h"
#include "model/FileHandler.h"
#include "model/FileUtils.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "model/ScreenChangeEvent.h"
#include "model/TextShape.h"
#include "shapelib/wxSFDiagramManager.h"
#include "tests/support/TempDir.h"

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <clocale>
#include <cstdio>

namespace
{
// The status main returns. It is 2 for a wrong argument count, and otherwise Run's result.
int ExitCode = 1;

wxString Quote(const wxString& text)
{
    wxString quoted = "\"";
    for (wxUniChar c : text) {
        if (c == '"' || c == '\\')
            quoted << '\\' << c;
        else if (c < 0x20)
            quoted << wxString::Format("\\u%04x", static_cast<unsigned>(c.GetValue()));
        else
            quoted << c;
    }
    return quoted << "\"";
}

template <class T>
T* KindOf(xsSerializable* object)
{
    // Also accepts subclasses of T; a null object gives null.
    return object && object->IsKindOf(CLASSINFO(T)) ? static_cast<T*>(object) : nullptr;
}

wxString Number(double value)
{
    // Uses the generator's own rounding and formatting of coordinates, so the boxes in site.json
    // can be compared with the page's numbers.
    return TemplateFiller::FormatNumber(TemplateFiller::TruncateCoordinate(value));
}

// Replaces `from` in the file, which must hold it.
bool Rewrite(const wxString& path, const wxString& from, const wxString& to)
{
    wxString text;
    // Fails when the file cannot be read or holds no occurrence of `from`; Replace changes every
    // occurrence.
    if (!ReadTextFile(&text, path) || text.Replace(from, to) == 0)
        return false;
    return WriteTextFile(text, path);
}

// Pictures named with characters that a URL or an attribute gives a meaning, and texts with
// markup, quotes, an ampersand that stands for itself and a line break.
bool MakeNamesAwkward(const wxString& project)
{
    // The logo's name holds # and %. The pressed picture's name holds ?, = and a ü given as UTF-8
    // bytes. The third name holds both kinds of quote.
    const wxString logo = wxString::FromUTF8("img/lo#go 100%.png");
    const wxString pressed = wxString::FromUTF8("img/pressed?x=\xc3\xbc.png");
    const wxString quoted = "img/say \"hi\" 'x'.png";
    // The literal is split because a hex escape would otherwise swallow the following hex digit
    // 'b'.
    const wxString overview = project + wxString::FromUTF8("/\xc3\x9c"
                                                           "bersicht-1.screen");
    const wxString menu = project + "/Menu_page-2.screen";
    // The screen files hold property elements in this form, so the pattern must match them byte
    // for byte; values are inserted as given.
    const wxString property = "<property name=\"%s\" type=\"string\">%s</property>";
    auto path = [&property](const char* name, const wxString& value) {
        return wxString::Format(property, name, value);
    };
    // Both copies of logo_pressed.png are made before it is removed, and && stops at the first
    // failing step. The text rewrites insert already-escaped XML: &#10; becomes a line break and
    // &amp;amp; reads back as the literal text "&amp;".
    return wxCopyFile(project + "/img/logo.png", project + "/" + logo) &&
           wxCopyFile(project + "/img/logo_pressed.png", project + "/" + pressed) &&
           wxCopyFile(project + "/img/logo_pressed.png", project + "/" + quoted) &&
           wxRemoveFile(project + "/img/logo.png") &&
           wxRemoveFile(project + "/img/logo_pressed.png") &&
           Rewrite(overview, path("path", "img/logo.png"), path("path", logo)) &&
           Rewrite(overview, path("old-bitmap-path", "img/logo.png"),
                   path("old-bitmap-path", logo)) &&
           Rewrite(overview, path("new-bitmap-path", "img/logo_pressed.png"),
                   path("new-bitmap-path", pressed)) &&
           Rewrite(menu, path("path", "img/logo_pressed.png"),
                   path("path", "img/say \"hi\" 'x'.png")) &&
           Rewrite(overview, "&gt; end</property>",
                   "&gt; end&#10;&lt;more&gt; {{screen.name}} &amp;amp;</property>") &&
           Rewrite(overview, ">Go to menu<", ">Go &amp;amp; literal &lt;&gt;<") &&
           Rewrite(project + "/Demo.Mirvalo", ">Demo<", ">Demo &lt;b&gt; &amp; \"x\"<");
}

wxString PageName(Project* project, int screenId)
{
    // The index screen's page is index.html; any other screen's page is named by its id, e.g. id 2
    // gives "2.html".
    return screenId == project->GetIndexScreenId() ? wxString("index.html")
                                                   : wxString::Format("%i.html", screenId);
}

wxString DescribeShape(Project* project, wxSFRectShape* shape, const char* kind)
{
    // The box is absolute, the size is the shape's rectangle, and both go through Number.
    const wxRealPoint position = shape->GetAbsolutePosition();
    const wxRealPoint size = shape->GetRectSize();
    wxString json =
        wxString::Format("{\"id\": \"shape%ld\", \"kind\": \"%s\"", shape->GetId(), kind);
    json << ", \"left\": " << Number(position.x) << ", \"top\": " << Number(position.y)
         << ", \"width\": " << Number(size.x) << ", \"height\": " << Number(size.y);
    if (TextShape* text = KindOf<TextShape>(shape))
        json << ", \"text\": " << Quote(text->GetText());
    if (ButtonShape* button = KindOf<ButtonShape>(shape))
        json << ", \"text\": " << Quote(button->GetText());

    // The shape's first child is taken as its data object, and the data object's first child as
    // its event.
    xsSerializable* data = shape->GetFirstChild();
    if (CommonShapeData* common = KindOf<CommonShapeData>(data))
        json << ", \"name\": " << Quote(common->GetName());
    xsSerializable* event = data ? data->GetFirstChild() : nullptr;
    // The classes are compared exactly, so a class derived from either event type is not
    // described.
    if (event && event->GetClassInfo() == CLASSINFO(ScreenChangeEvent)) {
        const int target = static_cast<ScreenChangeEvent*>(event)->GetNewScreenId();
        json << ", \"screenChange\": " << Quote(PageName(project, target));
    } else if (event && event->GetClassInfo() == CLASSINFO(BitmapChangeEvent)) {
        auto* change = static_cast<BitmapChangeEvent*>(event);
        // Only the pictures' file names are written, without their folders.
        json << ", \"bitmapChange\": {\"old\": "
             << Quote(wxFileName(change->GetOldBitmapPath()).GetFullName())
             << ", \"new\": " << Quote(wxFileName(change->GetNewBitmapPath()).GetFullName()) << "}";
    }
    return json << "}";
}

int Run(const wxString& work)
{
    const wxString project = work + wxString::FromUTF8("/Demo project #1 Übersicht");
    // Leftovers of an earlier run are removed, so the copy starts from an empty folder.
    if (wxFileName::DirExists(project))
        wxFileName::Rmdir(project, wxPATH_RMDIR_RECURSIVE);
    if (!CopyTree(wxString(MIRVALO_TEST_DATA_DIR) + "/demo", project)) {
        fprintf(stderr, "cannot copy the sample project into %s\n",
                (const char*)project.utf8_str());
        return 1;
    }
    if (!MakeNamesAwkward(project)) {
        fprintf(stderr, "cannot rename the sample's pictures and texts\n");
        return 1;
    }

    FileHandler files;
    Project* loaded = files.LoadProject(project + "/Demo.Mirvalo");
    if (!loaded) {
        fprintf(stderr, "cannot open the sample project\n");
        return 1;
    }
    HtmlGenerator generator(loaded);
    // IsOk is checked first, and Generate runs only when it holds; either failure reports
    // GetError.
    if (!generator.IsOk() || !generator.Generate()) {
        fprintf(stderr, "generating the pages failed: %s\n",
                (const char*)generator.GetError().utf8_str());
        return 1;
    }

    wxString json = "{\n";
    json << "  \"indexUrl\": " << Quote(generator.GetIndexUrl()) << ",\n";
    json << "  \"htmlDirectory\": " << Quote(wxFileName(generator.GetIndexPath()).GetPath())
         << ",\n";
    json << "  \"name\": " << Quote(loaded->GetName()) << ",\n";
    json << "  \"width\": " << loaded->GetScreenWidth() << ",\n";
    json << "  \"height\": " << loaded->GetScreenHeight() << ",\n";
    json << "  \"screens\": [";
    bool firstScreen = true;
    // Only Screen children are described, in project order; firstScreen decides whether a comma
    // comes first.
    for (xsSerializable* child : loaded->GetChildrenList()) {
        Screen* screen = KindOf<Screen>(child);
        if (!screen)
            continue;
        const wxColour& background = screen->GetBackgroundColour();
        json << (firstScreen ? "\n" : ",\n")
             << "    {\"page\": " << Quote(PageName(loaded, screen->GetScreenId()))
             << ", \"name\": " << Quote(screen->GetName())
             << wxString::Format(", \"background\": \"rgb(%d, %d, %d)\"", background.Red(),
                                 background.Green(), background.Blue())
             << ", \"shapes\": [";
        firstScreen = false;
        bool firstShape = true;
        // Only the diagram root's direct children are listed. The classes are matched exactly, and
        // any other kind of item is skipped.
        for (xsSerializable* item : screen->GetDiagramManager()->GetRootItem()->GetChildrenList()) {
            wxString shape;
            if (item->GetClassInfo() == CLASSINFO(BitmapShape))
                shape = DescribeShape(loaded, static_cast<wxSFRectShape*>(item), "bitmap");
            else if (item->GetClassInfo() == CLASSINFO(TextShape))
                shape = DescribeShape(loaded, static_cast<wxSFRectShape*>(item), "text");
            else if (item->GetClassInfo() == CLASSINFO(ButtonShape))
                shape = DescribeShape(loaded, static_cast<wxSFRectShape*>(item), "button");
            else
                continue;
            json << (firstShape ? "\n" : ",\n") << "      " << shape;
            firstShape = false;
        }
        json << "\n    ]}";
    }
    json << "\n  ]\n}\n";

    if (!WriteTextFile(json, work + "/site.json")) {
        fprintf(stderr, "cannot write site.json\n");
        return 1;
    }
    // The path of the written file goes to standard output.
    printf("%s\n", (const char*)(work + "/site.json").utf8_str());
    return 0;
}

// All work runs in OnInit, which always returns false, so no main loop starts and wxEntry returns.
class SampleApp : public wxApp
{
public:
    bool OnInit() override
    {
        if (argc != 2) {
            fprintf(stderr, "usage: generated_site_sample <work directory>\n");
            ExitCode = 2;
            return false;
        }
        // File names are in the environment's encoding: the sample's screen files and its
        // folder are not ASCII.
        setlocale(LC_CTYPE, "");
        wxLog::SetActiveTarget(new wxLogStderr);
        wxInitAllImageHandlers();
        BitmapShape::BaseDirectory = wxGetCwd();
        ExitCode = Run(argv[1]);
        return false;
    }
};
}

int main(int argc, char** argv)
{
    // The instance must exist before wxEntry, which creates the application from it and calls
    // OnInit.
    wxApp::SetInstance(new SampleApp);
    wxEntry(argc, argv);
    return ExitCode;
}

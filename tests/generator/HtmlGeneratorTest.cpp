/*
 * Checks HtmlGenerator against one-line test templates that print what filled them, so every
 * expected line can be built from screen and shape ids. The tests cover which files land in the
 * project's html folder, how copied pictures are named apart, and that a later run removes what
 * earlier runs wrote and nothing else. They also check that a failed run leaves either no folder
 * or the earlier export byte for byte, and how paths become file URLs. The fixture builds a
 * project named "Demo" in a scratch folder that already holds two pictures. Failure cases run
 * Generate under helpers that lower the file size limit, make the folder read-only, or cut the
 * commit short.
 */
#include "generator/ExportRecord.h"
#include "generator/HtmlGenerator.h"
#include "tests/generator/GeneratorTestSupport.h"
#include "tests/support/CommitCutOff.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ReadOnlyAfterCommit.h"
#include "tests/support/ReadOnlyFolder.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{
// Every template file the generator needs besides the script library.
// EachMissingTemplateFailsThePreparation leaves out each one in turn, and the other tests copy the
// full set.
const wxString TemplateNames[] = {
    "template.html",
    "template.css",
    "shapes/bitmap.html",
    "shapes/text.html",
    "shapes/button.html",
    "shapes/bitmap.css",
    "shapes/text.css",
    "shapes/button.css",
    "events/screen_change.html",
    "events/bitmap_change.html",
    "events/bitmap_change.css",
    "events/bitmap_change.js",
};

// Shape ids in the same decimal form as the generator writes them into template output.
wxString Id(xsSerializable* object)
{
    return wxString::Format("%ld", object->GetId());
}

// The file names of a space-separated list, sorted as ListFiles gives them.
wxString Sorted(const wxString& names)
{
    std::vector<wxString> words;
    wxStringTokenizer tokens(names, " ");
    while (tokens.HasMoreTokens())
        words.push_back(tokens.GetNextToken());
    // Uses the same ordering as ListFiles, so an expected list may be written in any order; for
    // example, "pressed.png 7.css" becomes "7.css pressed.png".
    std::sort(words.begin(), words.end());
    wxString list;
    for (const wxString& word : words)
        list << (list.empty() ? "" : " ") << word;
    return list;
}

// Screen ids, which name each screen's .html, .css and .js files.
wxString Id(Screen* screen)
{
    return wxString::Format("%i", screen->GetScreenId());
}

// A project in a temporary directory, generated from the one-line test templates.
class HtmlGeneratorTest : public ::testing::Test
{
protected:
    // The two pictures exist before any test adds a shape that shows them.
    HtmlGeneratorTest() : m_project("Demo", m_dir.GetPath(), 272, 480)
    {
        WriteFile(m_dir.Path("img/logo.png"), "logo");
        WriteFile(m_dir.Path("img/pressed.png"), "pressed");
    }

    wxString Html(const wxString& name) const { return m_dir.Path("html/" + name); }
    wxString Output(const wxString& name) const { return ReadFile(Html(name)); }

    // Declared before m_project, so the folder exists when the constructor's initializer builds
    // the project inside it.
    ScratchDir m_dir{"project"};
    Project m_project;
};

TEST_F(HtmlGeneratorTest, WritesPageStyleSheetAndScriptOfEveryScreen)
{
    // No SetIndexScreenId is called. The expectations below take the first screen added as the
    // index screen and show a screen with an empty name as "Screen 1".
    Screen* index = m_project.AddScreen(wxString());
    index->SetBackgroundColour(wxColour(30, 144, 255));
    Screen* menu = m_project.AddScreen("Menu & more");

    BitmapShape* logo = AddBitmap(index, 10, 20, "img/logo.png");
    AddBitmapChange(logo, "img/pressed.png");
    TextShape* title = AddText(index, 100.9, 20.2, "Fish & Chips <b>");
    AddScreenChange(title, menu->GetScreenId());
    ButtonShape* button = AddButton(index, 100, 100, "Back\\");
    AddScreenChange(button, index->GetScreenId());
    BitmapShape* still = AddBitmap(menu, 0, 0, "img/logo.png");

    HtmlGenerator generator(&m_project, TestTemplateExecutable());
    ASSERT_TRUE(generator.IsOk());
    ASSERT_TRUE(generator.Generate());

    // The index screen has no i.html because its page is index.html. The menu screen gets all
    // three of its files.
    const wxString i = Id(index), m = Id(menu);
    EXPECT_EQ(ListFiles(m_dir.Path("html")),
              Sorted(wxString::Format("%s.css %s.js %s.css %s.html %s.js %s index.html "
                                      "jquery.min.js logo.png pressed.png",
                                      i, i, m, m, m, ExportRecord::FileName)));
    EXPECT_EQ(Output("jquery.min.js"), "// script library");
    EXPECT_EQ(Output("logo.png"), "logo");
    EXPECT_EQ(Output("pressed.png"), "pressed");

    // A bitmap-change shape shows the swapping picture instead of its own fragment; links name
    // the target's page, "index" for the index screen.
    EXPECT_EQ(Output("index.html"), "page " + i +
                                        " Demo Screen 1\n"
                                        "swap " +
                                        Id(logo) +
                                        " logo.png>pressed.png {{shape}}\n"
                                        "<a " +
                                        m + ".html>text " + Id(title) +
                                        " Fish &amp; Chips &lt;b&gt;</a>\n"
                                        "<a index.html>button " +
                                        Id(button) +
                                        " Back\\</a>\n"
                                        "end");
    // The background (30, 144, 255) prints in hex as #1E90FF, and the text's position 100.9,20.2
    // comes out as 100,20. The text line is built from the font the shape actually has, so the
    // check does not depend on the default font.
    EXPECT_EQ(Output(i + ".css"), "css " + i +
                                      " #1E90FF 480x272\n"
                                      "#b" +
                                      Id(logo) + " 10,20 64x32 logo.png#s" + Id(logo) +
                                      " 64x32\n\n"
                                      "#t" +
                                      Id(title) + " 100,20 " + title->GetFont().GetFaceName() +
                                      wxString::Format(" %i normal normal none #000000\n",
                                                       title->GetFont().GetPointSize()) +
                                      "#u" + Id(button) +
                                      " 100x50 \n"
                                      "end");
    // Only the index screen has a bitmap change, so only its script names a shape. The menu's
    // script is still written, empty.
    EXPECT_EQ(Output(i + ".js"), "js " + Id(logo) + " " + i + "\n");

    // The screen name "Menu & more" is HTML-escaped to "&amp;" just as the title's text is, while
    // the button's backslash passes through unchanged.
    EXPECT_EQ(Output(m + ".html"), "page " + m + " Demo Menu &amp; more\nbitmap " + Id(still) +
                                       " logo.png 0,0 64x32\nend");
    EXPECT_EQ(Output(m + ".js"), "");

    // The index page's path is the html folder's index.html.
    EXPECT_EQ(generator.GetIndexPath(), Html("index.html"));
}

// Pages are UTF-8 whatever characters the project's texts hold, one to four bytes each.
TEST_F(HtmlGeneratorTest, PagesAreWrittenAsUtf8)
{
    // Written as raw bytes, so the check below compares the file's bytes with these exact bytes
    // and does not go through a string conversion.
    const char* const name =
        "A\x7f\xc3\x9c\xdf\xbf\xe0\xa0\x80\xe6\x97\xa5\xef\xbf\xbd\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf";
    // Made the index screen explicitly, so that its name shows up in index.html.
    m_project.SetIndexScreenId(m_project.AddScreen(wxString::FromUTF8(name))->GetScreenId());
    HtmlGenerator generator(&m_project, TestTemplateExecutable());
    ASSERT_TRUE(generator.Generate()) << generator.GetError().utf8_str().data();

    wxFile file(Html("index.html"));
    // Read as bytes rather than through ReadFile, so no UTF-8 decoding stands between the file and
    // the check.
    std::string bytes(static_cast<size_t>(file.Length()), '\0');
    ASSERT_EQ(file.Read(&bytes[0], bytes.size()), static_cast<ssize_t>(bytes.size()));
    // The template's first line ends with " Demo " and the screen name, and the page's last line
    // is "end".
    EXPECT_NE(bytes.find(std::string(" Demo ") + name + "\nend"), std::string::npos) << bytes;
}

TEST_F(HtmlGeneratorTest, OnlyTopLevelShapesOfTheThreeKindsAreGenerated)
{
    Screen* screen = m_project.AddScreen(wxString());
    BitmapShape* parent = AddBitmap(screen, 10, 10, "img/logo.png");
    TextShape* nested = AddText(screen, 2, 2, "nested", parent);
    // A plain rectangle, which is none of the three generated kinds.
    screen->GetDiagramManager()->AddShape(new wxSFRectShape(), nullptr, wxPoint(5, 5), sfINITIALIZE,
                                          sfDONT_SAVE_STATE);
    // A shape without its data child, as only a foreign file holds it: shown without event.
    TextShape* bare = new TextShape();
    bare->SetText("bare");
    screen->GetDiagramManager()->AddShape(bare, nullptr, wxPoint(0, 0), sfINITIALIZE,
                                          sfDONT_SAVE_STATE);

    HtmlGenerator generator(&m_project, TestTemplateExecutable());
    ASSERT_TRUE(generator.Generate());
    const wxString page = Output("index.html");
    // Only the top-level bitmap and the bare text appear: the nested text and the rectangle are
    // skipped, and the bare text gets no event.
    EXPECT_EQ(page, "page " + Id(screen) +
                        " Demo Screen 1\n"
                        "bitmap " +
                        Id(parent) +
                        " logo.png 10,10 64x32\n"
                        "text " +
                        Id(bare) +
                        " bare\n"
                        "end");
    // The style sheet's line count stays at three only if the skipped shapes add no style lines.
    EXPECT_EQ(Output(Id(screen) + ".css").Freq('\n'), 3u);
    EXPECT_EQ(page.Find("nested"), wxNOT_FOUND) << Id(nested);
}

TEST_F(HtmlGeneratorTest, PicturesOfOneNameInDifferentFoldersKeepApart)
{
    WriteFile(m_dir.Path("other/logo.png"), "other logo");
    Screen* screen = m_project.AddScreen(wxString());
    BitmapShape* first = AddBitmap(screen, 0, 0, "img/logo.png");
    BitmapShape* second = AddBitmap(screen, 0, 0, "other/logo.png");
    // This path leads to the same file as "img/logo.png", so it shares logo.png. The different
    // file "other/logo.png" is copied as logo-2.png, and the swap uses both names.
    BitmapShape* again = AddBitmap(screen, 0, 0, "img/../img/logo.png");
    AddBitmapChange(again, "other/logo.png");

    HtmlGenerator generator(&m_project, TestTemplateExecutable());
    ASSERT_TRUE(generator.Generate());
    EXPECT_EQ(Output("index.html"), "page " + Id(screen) +
                                        " Demo Screen 1\n"
                                        "bitmap " +
                                        Id(first) +
                                        " logo.png 0,0 64x32\n"
                                        "bitmap " +
                                        Id(second) +
                                        " logo-2.png 0,0 64x32\n"
                                        "swap " +
                                        Id(again) +
                                        " logo.png>logo-2.png {{shape}}\n"
                                        "end");
    EXPECT_EQ(Output("logo.png"), "logo");
    EXPECT_EQ(Output("logo-2.png"), "other logo");
}

TEST_F(HtmlGeneratorTest, OldPictureOfAnEventIsCopiedToo)
{
    WriteFile(m_dir.Path("img/current.png"), "current");
    Screen* screen = m_project.AddScreen(wxString());
    BitmapShape* shape = AddBitmap(screen, 0, 0, "img/logo.png");
    AddBitmapChange(shape, "img/pressed.png");
    // The user picked another picture after the event was made.
    shape->CreateFromFile("img/current.png");

    HtmlGenerator generator(&m_project, TestTemplateExecutable());
    ASSERT_TRUE(generator.Generate());
    // Both the shape's current picture and the event's old and new pictures are copied.
    EXPECT_EQ(ListFiles(m_dir.Path("html")),
              Sorted(Id(screen) + ".css " + Id(screen) + ".js " + ExportRecord::FileName +
                     " current.png index.html jquery.min.js logo.png pressed.png"));
}

// The folder offers the pages of the screens there are, under their current names, and the
// pictures they show; of what an earlier run wrote nothing else stays, and whatever no run
// wrote stays, even under a name that this generator could give.
TEST_F(HtmlGeneratorTest, GeneratingAgainRemovesThePagesOfScreensThatAreGone)
{
    Screen* first = m_project.AddScreen(wxString());
    Screen* second = m_project.AddScreen(wxString());
    Screen* third = m_project.AddScreen(wxString());
    AddBitmap(first, 0, 0, "img/logo.png");
    AddBitmap(second, 0, 0, "img/pressed.png");
    // The first run writes pressed.png, which the second run must remove once no screen shows it.
    ASSERT_TRUE(HtmlGenerator(&m_project, TestTemplateExecutable()).Generate());
    ASSERT_TRUE(FileExists(Html("pressed.png")));
    // Files that no run wrote, one of them named like a page, must survive the second run.
    WriteFile(Html("notes.txt"), "mine");
    WriteFile(Html("12a.html"), "mine too");
    // Named as pages of screens that this project does not have.
    const wxString page = wxString::Format("%d.html", third->GetScreenId() + 100);
    const wxString style = wxString::Format("%d.css", third->GetScreenId() + 101);
    WriteFile(Html(page), "my page");
    WriteFile(Html(style), "my style");
    WriteFile(Html("-3.js"), "my script");

    // Changed content of the source picture must replace the earlier copy.
    WriteFile(m_dir.Path("img/logo.png"), "new logo");
    first->SetName("Renamed");
    // Removing the second screen takes away its pages and the only use of pressed.png.
    m_project.RemoveChild(second);
    // The third screen becomes the start page: its page of the earlier run is a stale name.
    m_project.SetIndexScreenId(third->GetScreenId());
    HtmlGenerator generator(&m_project, TestTemplateExecutable());
    ASSERT_TRUE(generator.Generate()) << generator.GetError().utf8_str().data();

    const wxString a = Id(first), c = Id(third);
    // The first screen is no longer the index screen, so it gets its own .html. The third screen,
    // now the index screen, has only .css and .js, since its earlier page name is gone.
    // pressed.png is removed, and every file no run wrote is kept.
    EXPECT_EQ(ListFiles(m_dir.Path("html")),
              Sorted(wxString::Format("%s.css %s.html %s.js %s.css %s.js %s %s %s -3.js 12a.html "
                                      "index.html jquery.min.js logo.png notes.txt",
                                      a, a, a, c, c, ExportRecord::FileName, page, style)));
    EXPECT_TRUE(Output(a + ".html").StartsWith("page " + a + " Demo Renamed\n"));
    EXPECT_TRUE(Output("index.html").StartsWith("page " + c + " "));
    EXPECT_EQ(Output("logo.png"), "new logo");
    EXPECT_EQ(Output(page), "my page");
    EXPECT_EQ(Output(style), "my style");
    EXPECT_EQ(Output("-3.js"), "my script");
}

// A record edited by hand names nothing outside the folder, and a file in it that no run wrote
// is no longer the generator's.
TEST_F(HtmlGeneratorTest, ARecordRemovesNothingOutsideTheFolder)
{
    m_project.AddScreen(wxString());
    ASSERT_TRUE(HtmlGenerator(&m_project, TestTemplateExecutable()).Generate());
    WriteFile(m_dir.Path("Demo.Mirvalo"), "project");
    WriteFile(m_dir.Path("img/notes.txt"), "notes");
    WriteFile(Html("sub/page.html"), "kept");
    const wxString record = Html(ExportRecord::FileName);
    // Appends hand-made entries that point outside the folder, at the folder itself, at a file no
    // run wrote and at a directory.
    WriteFile(record, ReadFile(record) + "../Demo.Mirvalo\n..\n.\nsub/page.html\n" +
                          "..\\/img/notes.txt\nsub\n");

    HtmlGenerator generator(&m_project, TestTemplateExecutable());
    ASSERT_TRUE(generator.Generate()) << generator.GetError().utf8_str().data();
    EXPECT_EQ(ReadFile(m_dir.Path("Demo.Mirvalo")), "project");
    EXPECT_EQ(ReadFile(m_dir.Path("img/notes.txt")), "notes");
    EXPECT_EQ(ReadFile(Html("sub/page.html")), "kept");
    // The rewritten record has dropped every entry that contained "..".
    EXPECT_EQ(ReadFile(record).Find(".."), wxNOT_FOUND);
}

// A picture that the project keeps in the html folder, and any file there that no run wrote,
// is never overwritten by the copy of another picture of that name: the copy is named apart,
// in this run and in the next, and the project's own picture is not removed when no page
// shows it any more.
TEST_F(HtmlGeneratorTest, CopiesNeverOverwriteThePicturesOfTheFolder)
{
    WriteFile(Html("logo.png"), "logo kept in html");
    WriteFile(Html("pressed.png"), "the user's own file");
    WriteFile(Html("inner.png"), "shown only inside another shape");
    WriteFile(m_dir.Path("img/inner.png"), "inner elsewhere");
    Screen* screen = m_project.AddScreen(wxString());
    BitmapShape* outside = AddBitmap(screen, 0, 0, "img/logo.png");
    // A picture already inside the html folder is shown under its own name, so the copy of
    // img/logo.png becomes logo-2.png.
    BitmapShape* kept = AddBitmap(screen, 0, 0, "html/logo.png");
    BitmapShape* swapping = AddBitmap(screen, 0, 0, "img/inner.png");
    AddBitmapChange(swapping, "img/pressed.png");
    // This nested bitmap is not generated, yet html/inner.png still keeps its name: the copy of
    // img/inner.png becomes inner-2.png.
    AddBitmap(screen, 0, 0, "html/inner.png", kept);

    const wxString expected = "page " + Id(screen) + " Demo Screen 1\n" + "bitmap " + Id(outside) +
                              " logo-2.png 0,0 64x32\n" + "bitmap " + Id(kept) +
                              " logo.png 0,0 64x32\n" + "swap " + Id(swapping) +
                              " inner-2.png>pressed-2.png {{shape}}\n" + "end";
    // The second run must give the same names to its own earlier copies and must not take over the
    // folder's files.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        HtmlGenerator generator(&m_project, TestTemplateExecutable());
        ASSERT_TRUE(generator.Generate()) << generator.GetError().utf8_str().data();
        EXPECT_EQ(Output("index.html"), expected);
        EXPECT_EQ(Output("logo.png"), "logo kept in html");
        EXPECT_EQ(Output("logo-2.png"), "logo");
        EXPECT_EQ(Output("pressed.png"), "the user's own file");
        EXPECT_EQ(Output("pressed-2.png"), "pressed");
        EXPECT_EQ(Output("inner.png"), "shown only inside another shape");
        EXPECT_EQ(Output("inner-2.png"), "inner elsewhere");
    }

    // The page no longer shows the picture kept in the folder, nor the copies.
    screen->GetDiagramManager()->RemoveShape(swapping, false);
    screen->GetDiagramManager()->RemoveShape(outside, false);
    ASSERT_TRUE(HtmlGenerator(&m_project, TestTemplateExecutable()).Generate());
    EXPECT_EQ(Output("logo.png"), "logo kept in html");
    EXPECT_EQ(Output("inner.png"), "shown only inside another shape");
    EXPECT_EQ(Output("pressed.png"), "the user's own file");
    EXPECT_FALSE(FileExists(Html("logo-2.png")));
    EXPECT_FALSE(FileExists(Html("pressed-2.png")));
    EXPECT_FALSE(FileExists(Html("inner-2.png")));
}

TEST_F(HtmlGeneratorTest, EachMissingTemplateFailsThePreparation)
{
    m_project.AddScreen(wxString());
    // The test template set lives in generator_html beside the test template executable.
    const wxString source = wxFileName(TestTemplateExecutable()).GetPath() + "/generator_html/";
    for (const wxString& missing : TemplateNames) {
        ScratchDir install("bin");
        for (const wxString& name : TemplateNames) {
            if (name != missing)
                WriteFile(install.Path("generator_html/" + name), ReadFile(source + name));
        }
        // The script library is present, so only the missing template can cause the failure.
        WriteFile(install.Path("generator_html/jquery.min.js"), "// library " + missing);

        // The generator looks for generator_html beside the path it is given, here inside the
        // scratch install folder.
        HtmlGenerator generator(&m_project, install.Path("mirvalo"));
        EXPECT_FALSE(generator.IsOk()) << missing;
        // The error is the full path of the file that is missing, and nothing is written to the
        // html folder.
        EXPECT_EQ(generator.GetError(), install.Path("generator_html/" + missing));
        EXPECT_FALSE(generator.Generate()) << missing;
        EXPECT_EQ(ListFiles(m_dir.Path("html")), "") << missing;
    }
}

TEST_F(HtmlGeneratorTest, MissingScriptLibraryFailsThePreparation)
{
    ScratchDir install("bin");
    const wxString source = wxFileName(TestTemplateExecutable()).GetPath() + "/generator_html/";
    for (const wxString& name : TemplateNames)
        WriteFile(install.Path("generator_html/" + name), ReadFile(source + name));
    m_project.AddScreen(wxString());

    HtmlGenerator generator(&m_project, install.Path("mirvalo"));
    EXPECT_FALSE(generator.IsOk());
    EXPECT_EQ(generator.GetError(), install.Path("generator_html/jquery.min.js"));
    EXPECT_FALSE(generator.Generate());
    EXPECT_EQ(ListFiles(m_dir.Path("html")), "");
}

// A folder that cannot be made is no fault of the template set: the generation fails and
// says which folder and why.
TEST_F(HtmlGeneratorTest, HtmlFolderThatCannotBeMade)
{
    // The project folder does not exist. The generator does not make the missing parents, so
    // "does" must still be absent afterwards.
    Project missingDirectory("Demo", m_dir.Path("does/not/exist"), 272, 480);
    missingDirectory.AddScreen(wxString());
    HtmlGenerator generator(&missingDirectory, TestTemplateExecutable());
    EXPECT_TRUE(generator.IsOk());
    EXPECT_FALSE(generator.Generate());
    EXPECT_EQ(generator.GetError(),
              m_dir.Path("does/not/exist/html") + ": No such file or directory");
    EXPECT_FALSE(wxFileName::DirExists(m_dir.Path("does")));

    // A file where the folder should be.
    WriteFile(m_dir.Path("html"), "not a folder");
    m_project.AddScreen(wxString());
    HtmlGenerator blocked(&m_project, TestTemplateExecutable());
    EXPECT_TRUE(blocked.IsOk());
    EXPECT_FALSE(blocked.Generate());
    EXPECT_EQ(blocked.GetError(), m_dir.Path("html") + ": File exists");
    EXPECT_EQ(ReadFile(m_dir.Path("html")), "not a folder");
}

// A first export that fails leaves no html folder behind, also when it fails in the middle of
// its writes or of its renames.
TEST_F(HtmlGeneratorTest, AFailedFirstExportLeavesNoFolder)
{
    enum Fault
    {
        NoIndexScreen,
        MissingPicture,
        FullDisk,
        CutOffCommit
    };
    const struct
    {
        Fault fault;
        const char* name;
        const char* error;
    } cases[] = {
        {NoIndexScreen, "no index screen", "the project has no index screen"},
        {MissingPicture, "missing picture", "img/missing.png: No such file or directory"},
        {FullDisk, "full disk", ": File too large"},
        {CutOffCommit, "commit cut off after its first rename", ": No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir("project");
        Project project("Demo", dir.GetPath(), 272, 480);
        Screen* screen = project.AddScreen(wxString());
        // A 4000-character text makes a page larger than the 1000-byte limit used for the
        // full-disk case, so that write stops partway.
        AddText(screen, 0, 0, wxString('x', 4000));
        if (c.fault == MissingPicture)
            AddBitmap(screen, 0, 0, "img/missing.png");
        else if (c.fault == NoIndexScreen)
            project.SetIndexScreenId(screen->GetScreenId() + 1);
        HtmlGenerator generator(&project, TestTemplateExecutable());
        ASSERT_TRUE(generator.IsOk());
        std::unique_ptr<CommitCutOff> cut;
        if (c.fault == CutOffCommit)
            cut = std::make_unique<CommitCutOff>(dir.Path("html"), 1);
        std::string result;
        // 1 << 20 is 1048576 bytes, a limit only the full-disk case reaches. The outcome and the
        // error travel back as one string, "0" or "1" followed by the error text.
        ASSERT_TRUE(RunWithFileSizeLimit(
            c.fault == FullDisk ? 1000 : 1 << 20,
            [&generator] {
                const std::string outcome = generator.Generate() ? "1" : "0";
                return outcome + generator.GetError().utf8_string();
            },
            &result));
        EXPECT_EQ(result[0], '0');
        const wxString error = wxString::FromUTF8(result.substr(1));
        EXPECT_TRUE(error.EndsWith(c.error)) << error;
        // The project folder is left empty: no html folder and no temporary files.
        EXPECT_EQ(ListFiles(dir.GetPath()), "");
    }
}

// A page never links to a page that no export writes: a screen change of a generated shape
// to a screen that was deleted since, or to none, fails the export before it writes anything,
// naming the shape, its screen and the target. A shape inside another is not generated, so
// its event does not count.
TEST_F(HtmlGeneratorTest, AScreenChangeToAScreenThatIsNotThereFailsBeforeWriting)
{
    Screen* index = m_project.AddScreen(wxString());
    Screen* menu = m_project.AddScreen("Menu");
    Screen* gone = m_project.AddScreen(wxString());
    // A text nested in a bitmap, with no target chosen. It is not generated, so its event must not
    // fail the export.
    TextShape* inner = AddText(menu, 0, 0, "inner", AddBitmap(menu, 0, 0, "img/logo.png"));
    AddScreenChange(inner, ScreenChangeEvent::NoScreen);
    TextShape* link = AddText(menu, 0, 0, "to the start");
    ScreenChangeEvent* change = AddScreenChange(link, index->GetScreenId());
    const int goneId = gone->GetScreenId();
    // After this removal, goneId names no screen in the project.
    m_project.RemoveChild(gone);
    const wxString html = m_dir.Path("html");

    const struct
    {
        const char* name;
        int target;
        bool earlierExport;
        wxString error;
    } cases[] = {
        {"deleted screen, first export", goneId, false,
         wxString::Format("the shape \"Text shape\" of screen \"Menu\" changes to screen %d, "
                          "which is not in the project",
                          goneId)},
        {"deleted screen, after an export", goneId, true,
         wxString::Format("the shape \"Text shape\" of screen \"Menu\" changes to screen %d, "
                          "which is not in the project",
                          goneId)},
        {"no screen chosen", ScreenChangeEvent::NoScreen, true,
         "the shape \"Text shape\" of screen \"Menu\" changes to a screen that is not chosen "
         "yet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A valid target is set first, so that the earlier export for this case can succeed.
        change->SetNewScreenId(index->GetScreenId());
        // Each case starts without an html folder, or with a fresh export when earlierExport is
        // set.
        if (wxFileName::DirExists(html))
            wxFileName::Rmdir(html, wxPATH_RMDIR_RECURSIVE);
        if (c.earlierExport) {
            ASSERT_TRUE(HtmlGenerator(&m_project, TestTemplateExecutable()).Generate());
        }
        const wxString before = ListFiles(html);
        const wxString page = c.earlierExport ? Output(Id(menu) + ".html") : wxString();

        change->SetNewScreenId(c.target);
        HtmlGenerator generator(&m_project, TestTemplateExecutable());
        ASSERT_TRUE(generator.IsOk());
        EXPECT_FALSE(generator.Generate());
        EXPECT_EQ(generator.GetError(), c.error);
        // The folder's listing and the menu page from the earlier export stay as they were.
        EXPECT_EQ(ListFiles(html), before);
        EXPECT_EQ(wxFileName::DirExists(html), c.earlierExport);
        if (c.earlierExport) {
            EXPECT_EQ(Output(Id(menu) + ".html"), page);
        }
        // The failing export leaves the event's target as the user set it.
        EXPECT_EQ(change->GetNewScreenId(), c.target) << "the event is the user's";
    }
}

// The pages are in place when only the removal of an earlier run's file fails: the generation
// succeeds and says which file stayed and why, and the record keeps it, so that the next run
// removes it. A file removed is no longer the generator's: one of the user's under that name
// later stays.
TEST_F(HtmlGeneratorTest, AFileOfAnEarlierRunThatCannotBeRemovedIsLeftToTheNext)
{
    Screen* index = m_project.AddScreen(wxString());
    Screen* gone = m_project.AddScreen(wxString());
    AddBitmap(index, 0, 0, "img/logo.png");
    ASSERT_TRUE(HtmlGenerator(&m_project, TestTemplateExecutable()).Generate());
    const wxString g = Id(gone);
    ASSERT_TRUE(FileExists(Html(g + ".css")));
    m_project.RemoveChild(gone);
    index->SetName("Renamed");
    {
        // Generate must succeed with an empty error, while GetLeftoverError names a file of the
        // removed screen and gives the system's reason.
        ReadOnlyAfterCommit readOnly(m_dir.Path("html"));
        HtmlGenerator generator(&m_project, TestTemplateExecutable());
        ASSERT_TRUE(generator.Generate()) << generator.GetError().utf8_str().data();
        ASSERT_TRUE(readOnly.IsOk());
        EXPECT_EQ(generator.GetError(), "");
        const wxString leftover = generator.GetLeftoverError();
        EXPECT_TRUE(leftover.StartsWith(Html(g + "."))) << leftover;
        EXPECT_TRUE(leftover.EndsWith(": Permission denied")) << leftover;
    }
    EXPECT_TRUE(Output("index.html").StartsWith("page " + Id(index) + " Demo Renamed\n"));
    const wxString record = Output(ExportRecord::FileName);
    // Each of the removed screen's files stays in the record, each on a line of its own, so the
    // next run tries to remove it again.
    for (const char* ext : {"css", "html", "js"})
        EXPECT_NE(record.Find("\n" + g + "." + ext + "\n"), wxNOT_FOUND) << ext << record;

    // This run removes the leftovers and reports no leftover error.
    HtmlGenerator next(&m_project, TestTemplateExecutable());
    ASSERT_TRUE(next.Generate()) << next.GetError().utf8_str().data();
    EXPECT_EQ(next.GetLeftoverError(), "");
    const wxString i = Id(index);
    EXPECT_EQ(ListFiles(m_dir.Path("html")),
              Sorted(wxString::Format("%s.css %s.js %s index.html jquery.min.js logo.png", i, i,
                                      ExportRecord::FileName)));

    // Once removed, the name no longer belongs to the generator, so a user's file written under it
    // stays.
    WriteFile(Html(g + ".css"), "mine");
    ASSERT_TRUE(HtmlGenerator(&m_project, TestTemplateExecutable()).Generate());
    EXPECT_EQ(Output(g + ".css"), "mine");
}

// Every file of the folder with its content, temporaries included.
std::map<wxString, wxString> Snapshot(const wxString& folder)
{
    // Keyed by file name, so two snapshots compare as whole maps, and a temporary file left behind
    // shows up as an extra key.
    std::map<wxString, wxString> files;
    wxStringTokenizer names(ListFiles(folder), " ");
    while (names.HasMoreTokens()) {
        const wxString name = names.GetNextToken();
        files[name] = ReadFile(folder + "/" + name);
    }
    return files;
}

// The files as text, one "name: content" line each, for readable failures.
std::string Listing(const std::map<wxString, wxString>& files)
{
    std::string text;
    for (const auto& file : files)
        text += (file.first + ": " + file.second.Left(60) + "\n").utf8_string();
    return text;
}

// The ways an export fails: what it says, what Generate gives and what the html folder holds
// afterwards, which is the earlier export, whole, the pages of a screen that is gone
// included. Nothing is half-written and no temporary is left.
TEST(HtmlGeneratorFailureTest, FailedExportsSayWhyAndLeaveTheEarlierOneWhole)
{
    enum Fault
    {
        MissingPicture,
        ReadOnlyFolder_,
        FullDisk,
        NoIndexScreen
    };
    const struct
    {
        Fault fault;
        const char* name;
    } cases[] = {
        {MissingPicture, "missing picture"},
        {ReadOnlyFolder_, "read-only html folder"},
        {FullDisk, "full disk"},
        {NoIndexScreen, "no index screen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir("project");
        WriteFile(dir.Path("img/logo.png"), "logo");
        Project project("Demo", dir.GetPath(), 272, 480);
        Screen* index = project.AddScreen(wxString());
        Screen* menu = project.AddScreen(wxString());
        Screen* gone = project.AddScreen(wxString());
        AddBitmap(index, 0, 0, "img/logo.png");
        AddScreenChange(AddText(menu, 0, 0, "to the start"), index->GetScreenId());
        ASSERT_TRUE(HtmlGenerator(&project, TestTemplateExecutable()).Generate());
        const wxString html = dir.Path("html");
        // The earlier export, which every failing run must leave exactly as it is, including the
        // removed screen's pages.
        std::map<wxString, wxString> expected = Snapshot(html);

        // What the second export would change.
        index->SetName("Renamed");
        // Makes the second run's menu page larger than the 1000-byte limit of the full-disk case.
        AddText(menu, 0, 0, wxString('x', 4000));
        const int goneNumber = gone->GetScreenId();
        project.RemoveChild(gone);

        HtmlGenerator generator(&project, TestTemplateExecutable());
        ASSERT_TRUE(generator.IsOk());
        bool generated = true;
        wxString error;
        switch (c.fault) {
        case MissingPicture:
            // Added after the generator is built, which already passed IsOk, so the failure comes
            // from Generate itself.
            AddBitmap(menu, 0, 0, "img/missing.png");
            generated = generator.Generate();
            error = generator.GetError();
            EXPECT_EQ(error, dir.Path("img/missing.png") + ": No such file or directory");
            break;
        case ReadOnlyFolder_: {
            ReadOnlyFolder readOnly(html);
            ASSERT_TRUE(readOnly.IsOk());
            generated = generator.Generate();
            error = generator.GetError();
            EXPECT_TRUE(error.StartsWith(html + "/")) << error;
            EXPECT_TRUE(error.EndsWith(": Permission denied")) << error;
            break;
        }
        case FullDisk: {
            std::string result;
            ASSERT_TRUE(RunWithFileSizeLimit(
                1000,
                [&generator] {
                    const std::string outcome = generator.Generate() ? "1" : "0";
                    return outcome + generator.GetError().utf8_string();
                },
                &result));
            generated = result[0] == '1';
            error = wxString::FromUTF8(result.substr(1));
            EXPECT_TRUE(error.StartsWith(html + "/")) << error;
            EXPECT_TRUE(error.EndsWith(": File too large")) << error;
            break;
        }
        case NoIndexScreen:
            // The index screen becomes the removed screen's id, which no screen in the project
            // has.
            project.SetIndexScreenId(goneNumber);
            generated = generator.Generate();
            error = generator.GetError();
            EXPECT_EQ(error, "the project has no index screen");
            break;
        }
        EXPECT_FALSE(generated);
        // The shortened listing gives a readable difference, and the full map comparison below
        // catches changes past the first 60 characters.
        EXPECT_EQ(Listing(Snapshot(html)), Listing(expected));
        EXPECT_TRUE(Snapshot(html) == expected) << "a file's content changed";
    }
}

TEST(HtmlGeneratorUrlTest, FileUrlEncodesWhatAUrlCannotHold)
{
    const struct
    {
        const char* path;
        const char* url;
    } cases[] = {
        {"/home/user/html/index.html", "file:///home/user/html/index.html"},
        {"/my projects/html/index.html", "file:///my%20projects/html/index.html"},
        {"/a#1/b%20c/d?e/index.html", "file:///a%231/b%2520c/d%3Fe/index.html"},
        {"/Übersicht/日本/index.html", "file:///%C3%9Cbersicht/%E6%97%A5%E6%9C%AC/index.html"},
        {"/a&b;c+d=e'f/index.html", "file:///a%26b%3Bc%2Bd%3De%27f/index.html"},
    };
    // Characters a URL cannot hold become %XX escapes, and non-ASCII characters become the escapes
    // of their UTF-8 bytes. A "%" already in the path is escaped as well, so "b%20c" turns into
    // "b%2520c".
    for (const auto& c : cases)
        EXPECT_EQ(HtmlGenerator::FileUrl(wxString::FromUTF8(c.path)), c.url) << c.path;
}

TEST(HtmlGeneratorUrlTest, IndexUrlOfADirectoryWithBlanks)
{
    ScratchDir dir("my project #2");
    Project project("Demo", dir.GetPath(), 272, 480);
    HtmlGenerator generator(&project, TestTemplateExecutable());
    const wxString url = generator.GetIndexUrl();
    // The blanks become %20 and the "#" becomes %23.
    EXPECT_TRUE(url.EndsWith("/my%20project%20%232/html/index.html")) << url;
    EXPECT_TRUE(url.StartsWith("file:///")) << url;
}

// The template set installed beside this binary is complete and fills a page that reaches its
// style sheet, script and link targets.
TEST(InstalledTemplateSetTest, GeneratesALinkedSite)
{
    ScratchDir dir("project");
    WriteFile(dir.Path("logo.png"), "logo");
    WriteFile(dir.Path("pressed.png"), "pressed");
    Project project("Demo", dir.GetPath(), 272, 480);
    Screen* index = project.AddScreen(wxString());
    Screen* menu = project.AddScreen(wxString());
    AddScreenChange(AddText(index, 5, 5, "to menu"), menu->GetScreenId());
    AddBitmapChange(AddBitmap(index, 0, 0, "logo.png"), "pressed.png");

    // No template executable is given, so the set installed beside this binary is used.
    HtmlGenerator generator(&project);
    ASSERT_TRUE(generator.IsOk());
    ASSERT_TRUE(generator.Generate());
    const wxString page = ReadFile(dir.Path("html/index.html"));
    EXPECT_NE(page.Find("href=\"" + Id(index) + ".css\""), wxNOT_FOUND) << page;
    EXPECT_NE(page.Find("src=\"" + Id(index) + ".js\""), wxNOT_FOUND) << page;
    EXPECT_NE(page.Find("src=\"jquery.min.js\""), wxNOT_FOUND) << page;
    EXPECT_NE(page.Find("href=\"" + Id(menu) + ".html\""), wxNOT_FOUND) << page;
    EXPECT_NE(page.Find("data-new=\"pressed.png\""), wxNOT_FOUND) << page;
    // Every placeholder has been filled, both in the page and in its style sheet.
    EXPECT_EQ(page.Find("{{"), wxNOT_FOUND) << page;
    EXPECT_EQ(ReadFile(dir.Path("html/" + Id(index) + ".css")).Find("{{"), wxNOT_FOUND);
    // The generator's executable path is the running test binary's own path.
    EXPECT_EQ(HtmlGenerator::ExecutablePath, wxStandardPaths::Get().GetExecutablePath());
}
}

/*
 * Tests the file handler that stores a project as one project file plus one screen file per
 * screen. It covers round trips of built and reference projects, unchanged resaves, and the order
 * in which a save writes and renames its files. It also covers failed saves that must leave the
 * folder as it was, files the reader refuses, links and leftover temporaries, and the journal that
 * lets an open finish or discard a save that was cut off or is still running elsewhere.
 * Screen::IdCounter is global and sets the screen ids that file names carry, so each test resets
 * it.
 */
#include "model/BitmapChangeEvent.h"
#include "model/BitmapShape.h"
#include "model/ButtonShape.h"
#include "model/CommonShapeData.h"
#include "model/FileHandler.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "model/ScreenChangeEvent.h"
#include "model/TextShape.h"
#include "shapelib/wxSFDiagramManager.h"

#include "ModelTestUtils.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/ShapeDataOf.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/xml/xml.h>

#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Two screens whose identifications, 9 and 3, are out of order, for the test that the counter
// follows the largest one loaded.
const char* const ScreenOnlyProject = R"(<?xml version="1.0" encoding="UTF-8"?>
<Mirvalo owner="" version="0.1">
  <object type="Project">
    <property name="id" type="long">1</property>
    <property name="project-name" type="string">P</property>
    <property name="screen-height" type="int">10</property>
    <property name="screen-width" type="int">20</property>
    <property name="index-screen-id" type="int">9</property>
    <object type="Screen">
      <property name="id" type="long">2</property>
      <property name="identification" type="int">9</property>
      <property name="name" type="string">S</property>
    </object>
    <object type="Screen">
      <property name="id" type="long">3</property>
      <property name="identification" type="int">3</property>
      <property name="name" type="string">T</property>
    </object>
  </object>
</Mirvalo>
)";

// A screen file of an empty diagram: the chart root with no objects.
const char* const EmptyChart = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<chart owner=\"wxShapeFramework\" version=\"1.0\"/>\n";

// What the user sees of a diagram: per shape its class, place, size, content, name and event.
wxString Summarize(xsSerializable* parent, int depth = 0)
{
    // Walks the tree depth first, two spaces of indent per level, one line per shape.
    wxString out;
    for (SerializableList::compatibility_iterator node = parent->GetFirstChildNode(); node;
         node = node->GetNext()) {
        wxSFShapeBase* shape = dynamic_cast<wxSFShapeBase*>(node->GetData());
        // Shape data objects get no line of their own; they show up as the name and event of their
        // shape below, and children that are not shapes are left out.
        if (!shape || dynamic_cast<CommonShapeData*>(shape)) {
            continue;
        }
        out << wxString(' ', 2 * depth) << shape->GetClassInfo()->GetClassName();
        out << wxString::Format(" (%g,%g)", shape->GetRelativePosition().x,
                                shape->GetRelativePosition().y);
        if (wxSFRectShape* rect = dynamic_cast<wxSFRectShape*>(shape)) {
            out << wxString::Format(" %gx%g", rect->GetRectSize().x, rect->GetRectSize().y);
        }
        if (BitmapShape* bitmap = dynamic_cast<BitmapShape*>(shape)) {
            out << " path=" << bitmap->GetBitmapPath()
                << (bitmap->IsPictureLoaded() ? " loaded" : " missing");
        }
        if (TextShape* text = dynamic_cast<TextShape*>(shape)) {
            out << " text=" << text->GetText()
                << " font=" << xsFontPropIO::ToString(text->GetFont())
                << " colour=" << xsColourPropIO::ToString(text->GetTextColour());
        }
        if (ButtonShape* button = dynamic_cast<ButtonShape*>(shape)) {
            out << " text=" << button->GetText()
                << " font=" << xsFontPropIO::ToString(button->GetFont())
                << " colour=" << xsColourPropIO::ToString(button->GetColour());
        }
        if (CommonShapeData* data = ShapeDataOf(shape)) {
            out << " name=" << data->GetName();
            // Only the data's first child is looked at, so at most one event is listed per shape.
            if (ScreenChangeEvent* event =
                    dynamic_cast<ScreenChangeEvent*>(data->GetFirstChild())) {
                out << " -> screen " << event->GetNewScreenId();
            }
            if (BitmapChangeEvent* event =
                    dynamic_cast<BitmapChangeEvent*>(data->GetFirstChild())) {
                out << " -> picture " << event->GetOldBitmapPath() << " => "
                    << event->GetNewBitmapPath();
            }
        }
        // Children follow their parent one level deeper, as the nested caption under the logo
        // shows.
        out << "\n" << Summarize(shape, depth + 1);
    }
    return out;
}

Screen* ScreenAt(Project* project, size_t index)
{
    // Screens are the project's children in order, and the cast takes every child at that index to
    // be a Screen.
    return static_cast<Screen*>(project->GetChildrenList().Item(index)->GetData());
}

template <class T>
T* Add(wxSFDiagramManager* manager, T* shape, xsSerializable* parent, int x, int y,
       const wxString& name)
{
    // A null parent puts the shape on the top level; no undo state is saved, and the name rides in
    // a CommonShapeData child, which Summarize reads back.
    manager->AddShape(shape, parent, wxPoint(x, y), sfINITIALIZE, sfDONT_SAVE_STATE);
    shape->AddChild(new CommonShapeData(name));
    return shape;
}

// The alignment a 64-bit build of the original writes holds the next member in its high half;
// only the low 32 bits are the alignment, and alignment 0 is not written at all.
void NormalizeAlignments(wxXmlNode* node)
{
    for (wxXmlNode* child = node->GetChildren(); child;) {
        // The next sibling is taken first because the child may be removed and deleted below.
        wxXmlNode* next = child->GetNext();
        const wxString name = child->GetAttribute("name");
        if (child->GetName() == "property" && (name == "halign" || name == "valign")) {
            long long value = 0;
            child->GetNodeContent().ToLongLong(&value);
            // For example, a stored 4294967298 keeps its low 32 bits, 2, and a stored 0 leaves 0.
            const int alignment =
                static_cast<int>(static_cast<unsigned long long>(value) & 0xffffffffu);
            if (alignment == 0) {
                node->RemoveChild(child);
                // RemoveChild only unlinks the node, so it is deleted here.
                delete child;
            } else {
                // A property's value is its text child, so that child's content is replaced, not
                // the element's.
                child->GetChildren()->SetContent(wxString::Format("%d", alignment));
            }
        } else {
            // Alignments are looked for at every depth, since shapes nest inside other objects.
            NormalizeAlignments(child);
        }
        child = next;
    }
}

// First difference between two element trees (names, attributes in order, texts), or empty.
wxString CompareElements(const wxXmlNode* expected, const wxXmlNode* actual, const wxString& path)
{
    // The step names the element with its name and type attributes run together, for example
    // "/object[TextShape]/property[textstring]", so a reported difference can be found in the
    // file.
    const wxString here = path + "/" + expected->GetName() + "[" + expected->GetAttribute("name") +
                          expected->GetAttribute("type") + "]";
    if (expected->GetType() != actual->GetType() || expected->GetName() != actual->GetName()) {
        return here + ": found " + actual->GetName();
    }
    if (expected->GetType() == wxXML_TEXT_NODE) {
        return expected->GetContent() == actual->GetContent()
                   ? wxString()
                   : here + ": text " + expected->GetContent() + " != " + actual->GetContent();
    }
    const wxXmlAttribute* a = expected->GetAttributes();
    const wxXmlAttribute* b = actual->GetAttributes();
    // Attributes are compared pairwise in order, so the same attributes in another order count as
    // a difference.
    for (; a && b; a = a->GetNext(), b = b->GetNext()) {
        if (a->GetName() != b->GetName() || a->GetValue() != b->GetValue()) {
            return here + ": attribute " + a->GetName() + "=" + a->GetValue() +
                   " != " + b->GetName() + "=" + b->GetValue();
        }
    }
    // One element having more attributes than the other counts as a difference too.
    if (a || b) {
        return here + ": attribute count";
    }
    const wxXmlNode* x = expected->GetChildren();
    const wxXmlNode* y = actual->GetChildren();
    // Children are walked in lockstep, and the first difference found below ends the comparison.
    for (; x && y; x = x->GetNext(), y = y->GetNext()) {
        const wxString difference = CompareElements(x, y, here);
        if (!difference.empty()) {
            return difference;
        }
    }
    if (x) {
        return here + ": missing " + x->GetName() + " " + x->GetAttribute("name");
    }
    if (y) {
        return here + ": extra " + y->GetName() + " " + y->GetAttribute("name");
    }
    return wxString();
}

// "Demo" with the screens "Screen 1" (1), "Menu page" (4) and "Big" (5), whose file is many
// times larger than the others.
Project* BuildSaveProject(const wxString& directory)
{
    Project* project = new Project("Demo", directory, 272, 480);
    // An unnamed screen gets id 1 and the default name, as Screen_1-1.screen shows.
    project->AddScreen(wxEmptyString);
    // Setting the counter to 3 makes the next two screens 4 and 5, so the ids skip and the file
    // names are Menu_page-4.screen and Big-5.screen.
    Screen::IdCounter = 3;
    project->AddScreen("Menu page");
    Screen* big = project->AddScreen("Big");
    // Forty named text shapes make Big's file more than twice the size of the empty screens, which
    // the full-disk case depends on.
    for (int i = 0; i < 40; ++i) {
        Add(big->GetDiagramManager(), new TextShape(), nullptr, i, i,
            wxString::Format("Text %d", i));
    }
    return project;
}

// What an open of the project file gives: the project with its screens, and every screen's
// shapes; empty, with *error, when it fails.
wxString DescribeLoad(const wxString& projectFile, wxString* error)
{
    // A fresh handler for each open, so nothing from an earlier load is carried over.
    FileHandler reader;
    Project* project = reader.LoadProject(projectFile);
    if (!project) {
        *error = reader.GetError();
        return wxString();
    }
    wxString out = DescribeTree(project);
    for (size_t i = 0; i < project->GetChildrenList().GetCount(); ++i) {
        Screen* screen = ScreenAt(project, i);
        // Each screen is listed under its file name, so a screen that loads from the wrong file
        // shows up as a difference.
        out << screen->GetFileName() << ":\n"
            << Summarize(screen->GetDiagramManager()->GetRootItem());
    }
    return out;
}

// The hidden temporaries and journals in a folder.
std::vector<std::string> HiddenNames(const wxString& folder)
{
    std::vector<std::string> hidden;
    for (const std::string& name : FolderNames(folder)) {
        // Names starting with a dot are the save's temporaries and its journal.
        if (name[0] == '.') {
            hidden.push_back(name);
        }
    }
    return hidden;
}

// Saves in a child process that is killed at the step of the save's commit.
bool SaveKilledAt(size_t step, FileHandler& handler)
{
    // Steps count the commit's renames: step 0 ends the child before the journal goes into place,
    // step 1 just after it.
    return RunKilledAtCommitStep(step, [&]() { handler.SaveProject(); });
}

class FileHandlerTest : public ::testing::Test
{
protected:
    TempDir m_dir;

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.IsOk());
        // Screens get the ids 1, 2, 3 in every test, and the expected file names rely on that.
        Screen::IdCounter = 0;
    }

    // A project with every kind of shape and event, a nested shape, names beyond ASCII and
    // markup, a picture inside and one outside the project directory.
    Project* BuildProject(const wxString& directory)
    {
        EXPECT_TRUE(wxMkdir(directory));
        EXPECT_TRUE(wxMkdir(directory + "/img"));
        EXPECT_TRUE(WritePicture(directory + "/img/logo.png", 64, 32));
        EXPECT_TRUE(WritePicture(directory + "/img/pressed.png", 64, 32));
        EXPECT_TRUE(WritePicture(m_dir.Path("shared.png"), 16, 16));

        // The literal is split because a hex escape would also swallow a following 'e', 'b' or
        // 'c'.
        Project* project = new Project(wxString::FromUTF8("Gr\xC3\xB6\xC3\x9F"
                                                          "e"),
                                       directory, 272, 480);
        Screen* overview = project->AddScreen(wxEmptyString);
        overview->SetName(wxString::FromUTF8("\xC3\x9C"
                                             "bersicht"));
        overview->SetBackgroundColour(wxColour(30, 144, 255));
        Screen* menu = project->AddScreen("Menu page");
        // The third screen stays unnamed and is saved under its default name, as
        // Screen_3-3.screen.
        project->AddScreen(wxEmptyString);

        wxSFDiagramManager* manager = overview->GetDiagramManager();
        BitmapShape* logo = Add(manager, new BitmapShape(), nullptr, 10, 20, "Logo");
        logo->CreateFromFile("img/logo.png");
        // Lets a text shape nest inside the logo, giving the nested caption.
        logo->AcceptChild("TextShape");
        BitmapChangeEvent* swap = new BitmapChangeEvent(logo->GetBitmapPath());
        swap->SetNewBitmapPath(directory + "/img/pressed.png");
        // The swap's new picture is given as an absolute path and then made relative to
        // BitmapShape::BaseDirectory.
        swap->MakeNewPathRelative(BitmapShape::BaseDirectory);
        ShapeDataOf(logo)->AddChild(swap);
        TextShape* caption = Add(manager, new TextShape(), logo, 4, 8, "Nested caption");
        caption->SetText("Caption");

        TextShape* title = Add(manager, new TextShape(), nullptr, 100, 20, "Title & <name> \"x\"");
        // Name and text carry XML markup characters, quotes, a carriage return, a line feed and a
        // tab, all of which must come back unchanged.
        title->SetText("Fish & Chips <b>\r\n\t'apos' > end");
        title->SetFont(wxFont(14, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
        title->SetTextColour(wxColour(200, 30, 30));
        ScreenChangeEvent* toMenu = new ScreenChangeEvent();
        toMenu->SetNewScreenId(menu->GetScreenId());
        ShapeDataOf(title)->AddChild(toMenu);

        ButtonShape* button = Add(manager, new ButtonShape(), nullptr, 100, 100,
                                  wxString::FromUTF8("Zur\xC3\xBC"
                                                     "ck \xE2\x9C\x93"));
        button->SetRectSize(120, 40);
        button->SetText("Go to menu");
        button->SetFont(wxFont(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_NORMAL));
        button->SetColour(wxColour(0, 0, 128));
        button->SetControlOffset(3);
        // An event with no target screen set, which must survive the round trip as it is.
        ShapeDataOf(button)->AddChild(new ScreenChangeEvent());

        wxSFDiagramManager* menuManager = menu->GetDiagramManager();
        BitmapShape* shared = Add(menuManager, new BitmapShape(), nullptr, 0, 0, "Shared");
        // A picture outside the project directory, which the summary below expects back as a path
        // through "..".
        shared->CreateFromFile(m_dir.Path("shared.png"));
        shared->SetRectSize(32, 32);
        // A bitmap shape with no picture, listed as "path= missing".
        Add(menuManager, new BitmapShape(), nullptr, 50, 50, "No picture");
        TextShape* empty = Add(menuManager, new TextShape(), nullptr, 10, 80, "Empty");
        empty->SetText(wxEmptyString);
        // Faces of another machine, which this one lacks.
        empty->SetFont(xsFontPropIO::FromString("Mirvalo Lost Face 12"));
        ButtonShape* back = Add(menuManager, new ButtonShape(), nullptr, 300, 200, "Back");
        back->SetText("Back");
        back->SetFont(xsFontPropIO::FromString("Mirvalo Lost Face Italic 9"));
        back->SetColour(*wxWHITE);
        return project;
    }
};
}

TEST_F(FileHandlerTest, SavedProjectLoadsBackObjectByObject)
{
    FileHandler handler;
    Project* project = BuildProject(m_dir.Path("project"));
    handler.SetProject(project);
    ASSERT_TRUE(handler.SaveProject());
    // A successful save clears the project's modified flag.
    EXPECT_FALSE(project->IsModified());

    // The project file is the project name plus the project extension; screen files are the screen
    // name with spaces turned to underscores, then the id, as in Menu_page-2.screen.
    const wxString projectFile = m_dir.Path(wxString::FromUTF8("project/Gr\xC3\xB6\xC3\x9F"
                                                               "e.Mirvalo"));
    EXPECT_TRUE(wxFileExists(projectFile));
    EXPECT_TRUE(wxFileExists(m_dir.Path(wxString::FromUTF8("project/\xC3\x9C"
                                                           "bersicht-1.screen"))));
    EXPECT_TRUE(wxFileExists(m_dir.Path("project/Menu_page-2.screen")));
    EXPECT_TRUE(wxFileExists(m_dir.Path("project/Screen_3-3.screen")));

    // Trees taken from the saving side, to compare object by object with the loaded ones.
    const wxString projectTree = DescribeTree(handler.GetRootItem());
    wxArrayString screenTrees;
    for (size_t i = 0; i < 3; ++i) {
        screenTrees.Add(DescribeTree(ScreenAt(project, i)->GetDiagramManager()->GetRootItem()));
    }

    FileHandler reader;
    // The counter is reset so that only the ids loaded can bring it to 3.
    Screen::IdCounter = 0;
    Project* loaded = reader.LoadProject(projectFile);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetDirectory(), m_dir.Path("project"));
    // Loading also sets the global base directory for pictures to the project folder.
    EXPECT_EQ(BitmapShape::BaseDirectory, m_dir.Path("project"));
    EXPECT_EQ(Screen::IdCounter, 3);
    EXPECT_EQ(DescribeTree(reader.GetRootItem()), projectTree);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(DescribeTree(ScreenAt(loaded, i)->GetDiagramManager()->GetRootItem()),
                  screenTrees[i])
            << "screen " << i;
    }

    const wxString sep = wxFileName::GetPathSeparator();
    // Shapes with no set size keep 100 x 50, and colours are written as red, green, blue, alpha.
    EXPECT_EQ(Summarize(ScreenAt(loaded, 1)->GetDiagramManager()->GetRootItem()).utf8_string(),
              ("BitmapShape (0,0) 32x32 path=.." + sep +
               "shared.png loaded name=Shared\n"
               "BitmapShape (50,50) 100x50 path= missing name=No picture\n"
               "TextShape (10,80) 100x50 text= font=Mirvalo Lost Face 12 colour=0,0,0,255 "
               "name=Empty\n"
               "ButtonShape (300,200) 100x50 text=Back font=Mirvalo Lost Face Italic 9 "
               "colour=255,255,255,255 name=Back\n")
                  .utf8_string());

    // Saved again unchanged, every file comes out the same.
    TempDir again;
    const std::string first = m_dir.ReadFile(m_dir.Path("project/Menu_page-2.screen"));
    loaded->SetDirectory(again.GetPath());
    // The loaded project is saved into another folder with no changes made.
    ASSERT_TRUE(reader.SaveProject());
    EXPECT_EQ(again.ReadFile(again.Path("Menu_page-2.screen")), first);
    // The project file comes out the same in both folders, so the folder itself is not written
    // into it.
    EXPECT_EQ(again.ReadFile(again.Path(wxString::FromUTF8("Gr\xC3\xB6\xC3\x9F"
                                                           "e.Mirvalo"))),
              m_dir.ReadFile(projectFile));
}

TEST_F(FileHandlerTest, ReferenceProjectLoadsIntoItsTree)
{
    // A copy keeps the reference data unchanged and checks that stored relative paths resolve
    // against wherever the files lie.
    const wxString copy = m_dir.Path("elsewhere");
    ASSERT_TRUE(CopyTree(TestDataPath("demo"), copy));

    FileHandler handler;
    Project* project = handler.LoadProject(copy + "/Demo.Mirvalo");
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->GetName(), "Demo");
    EXPECT_EQ(project->GetScreenWidth(), 480);
    EXPECT_EQ(project->GetScreenHeight(), 272);
    EXPECT_EQ(project->GetIndexScreenId(), 1);
    EXPECT_EQ(project->GetDirectory(), copy);
    // The counter follows the largest loaded id, 3.
    EXPECT_EQ(Screen::IdCounter, 3);
    ASSERT_EQ(project->GetChildrenList().GetCount(), 3u);

    const struct
    {
        int id;
        wxString name;
        wxColour colour;
        wxString shapes;
    } expected[] = {
        {1,
         wxString::FromUTF8("\xC3\x9C"
                            "bersicht"),
         wxColour(30, 144, 255),
         "BitmapShape (10,20) 64x32 path=img/logo.png loaded name=Logo -> picture img/logo.png => "
         "img/logo_pressed.png\n"
         "  TextShape (4,8) 40x14 text=Caption font=Sans 12 colour=0,0,0,255 name=Nested caption\n"
         "TextShape (100,20) 220x20 text=Fish & Chips <b> \"quoted\" 'apos' > end font=Sans Bold "
         "14 colour=200,30,30,255 "
         "name=Title & <name> \"x\" -> screen 2\n"
         "ButtonShape (100,100) 100x50 text=Go to menu font=Sans 9 colour=0,0,128,255 name=Button "
         "shape -> screen 3\n"},
        {2, "Menu page", wxColour(0, 0, 0),
         "BitmapShape (0,0) 128x64 path=img/logo_pressed.png loaded name=Bitmap shape -> screen "
         "1\n" +
             wxString::FromUTF8("TextShape (10,80) 150x16 text=Zur\xC3\xBC"
                                "ck zur \xC3\x9C"
                                "bersicht font=Sans 12 colour=0,0,0,255 name=Text shape\n") +
             "ButtonShape (300,200) 100x50 text=Back font=Sans Italic 12 colour=255,255,255,255 "
             "name=Button shape\n"},
        {3, "Screen 3", wxColour(0, 0, 0), ""},
    };
    for (size_t i = 0; i < 3; ++i) {
        Screen* screen = ScreenAt(project, i);
        EXPECT_EQ(screen->GetScreenId(), expected[i].id);
        EXPECT_EQ(screen->GetName(), expected[i].name);
        EXPECT_EQ(screen->GetBackgroundColour(), expected[i].colour);
        ASSERT_NE(screen->GetDiagramManager(), nullptr);
        EXPECT_EQ(Summarize(screen->GetDiagramManager()->GetRootItem()), expected[i].shapes);
    }
}

TEST_F(FileHandlerTest, ReferenceProjectSavesBackElementByElement)
{
    const wxString copy = m_dir.Path("project");
    ASSERT_TRUE(CopyTree(TestDataPath("demo"), copy));
    FileHandler handler;
    ASSERT_NE(handler.LoadProject(copy + "/Demo.Mirvalo"), nullptr);
    ASSERT_TRUE(handler.SaveProject());

    const char* const files[] = {"Demo.Mirvalo", "\u00DCbersicht-1.screen", "Menu_page-2.screen",
                                 "Screen_3-3.screen"};
    for (const char* file : files) {
        const wxString name = wxString::FromUTF8(file);
        SCOPED_TRACE(name);
        wxXmlDocument original;
        wxXmlDocument saved;
        ASSERT_TRUE(original.Load(TestDataPath("demo/" + name)));
        ASSERT_TRUE(saved.Load(copy + "/" + name));
        // Only the reference side is normalized; the saved files must already hold alignments in
        // that form.
        NormalizeAlignments(original.GetRoot());
        EXPECT_EQ(CompareElements(original.GetRoot(), saved.GetRoot(), wxEmptyString), "");
    }
}

// A save writes every file before it puts any into place, then its journal, then the screens
// and the project file last.
TEST_F(FileHandlerTest, EveryFileIsWrittenBeforeAnyGoesIntoPlace)
{
    FileHandler handler;
    handler.SetProject(BuildSaveProject(m_dir.GetPath()));
    // The first save creates the files, so the watched second save replaces files that already
    // exist.
    ASSERT_TRUE(handler.SaveProject()) << handler.GetError();

    // IN_CLOSE_WRITE marks a file closed after writing and IN_MOVED_TO a rename into the folder,
    // carrying the new name.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, m_dir.GetPath().fn_str(), IN_CLOSE_WRITE | IN_MOVED_TO), 0);
    ASSERT_TRUE(handler.SaveProject()) << handler.GetError();
    std::vector<std::string> events;
    // Aligned so the records read from the buffer can be used as inotify_event.
    alignas(inotify_event) char buffer[16 * 1024];
    // Nonblocking, the read fails once the queue is empty, which ends the loop; the save has
    // finished, so all of its events are queued by then.
    for (ssize_t n; (n = read(watch, buffer, sizeof(buffer))) > 0;) {
        for (char* p = buffer; p < buffer + n;) {
            const inotify_event* event = reinterpret_cast<const inotify_event*>(p);
            const std::string name = event->len ? event->name : "";
            events.push_back((event->mask & IN_MOVED_TO) ? name : "written");
            // Each record is its header plus len bytes of name.
            p += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    // Five writes, one for each of four files and one for the journal, then the journal's rename,
    // the three screens in order, and the project file last.
    const std::vector<std::string> expected = {"written",           "written",
                                               "written",           "written",
                                               "written",           ".Demo.Mirvalo.journal",
                                               "Screen_1-1.screen", "Menu_page-4.screen",
                                               "Big-5.screen",      "Demo.Mirvalo"};
    EXPECT_EQ(events, expected);
}

// Whatever stops a save, every file stays as it was, no temporary is left, the changes stay
// unsaved, and the error names the file that failed and why. Once the cause is gone, the
// save goes through.
TEST_F(FileHandlerTest, AFailedSaveChangesNoFileAndSaysWhichFileFailedAndWhy)
{
    enum class Cause
    {
        FolderInPlace,
        ReadOnlyScreen,
        ReadOnlyProject,
        FullDisk
    };
    const struct
    {
        const char* what;
        Cause cause;
        const char* file;
        const char* reason;
    } cases[] = {
        {"a folder where a screen file goes", Cause::FolderInPlace, "Menu_page-4.screen",
         "Is a directory"},
        {"a screen file without write permission", Cause::ReadOnlyScreen, "Menu_page-4.screen",
         "Permission denied"},
        {"a project file without write permission", Cause::ReadOnlyProject, "Demo.Mirvalo",
         "Permission denied"},
        {"the disk fills at the third screen", Cause::FullDisk, "Big-5.screen", "File too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Screen::IdCounter = 0;
        FileHandler handler;
        Project* project = BuildSaveProject(dir.GetPath());
        handler.SetProject(project);
        // A first save puts the files in place, so the failed save has old files to keep.
        ASSERT_TRUE(handler.SaveProject()) << handler.GetError();
        // Changes in every file.
        for (size_t i = 0; i < 3; ++i) {
            ScreenAt(project, i)->SetBackgroundColour(*wxRED);
            wxSFDiagramManager* manager = ScreenAt(project, i)->GetDiagramManager();
            Add(manager, new TextShape(), nullptr, 1, 1, "Added");
            manager->SetModified(true);
        }
        project->SetModified(true);

        std::unique_ptr<ReadOnlyFolder> readOnly;
        std::string error;
        bool saved = true;
        switch (c.cause) {
        case Cause::FolderInPlace:
            ASSERT_TRUE(wxRemoveFile(dir.Path("Menu_page-4.screen")));
            // The screen file becomes a folder holding a file, so it cannot simply be replaced as
            // an empty folder.
            ASSERT_TRUE(dir.WriteFile("Menu_page-4.screen/inside", "x"));
            break;
        case Cause::ReadOnlyScreen:
        case Cause::ReadOnlyProject:
            readOnly = std::make_unique<ReadOnlyFolder>(dir.Path(c.file));
            ASSERT_TRUE(readOnly->IsOk());
            break;
        case Cause::FullDisk: break;
        }
        const auto before = FolderEntries(dir.GetPath());
        if (c.cause == Cause::FullDisk) {
            // A limit that the first two screens stay below and the third does not.
            const size_t big = dir.ReadFile(dir.Path("Big-5.screen")).size();
            ASSERT_LT(2 * dir.ReadFile(dir.Path("Menu_page-4.screen")).size(), big);
            // The save runs under the limit and hands back "saved" or its error text, which
            // becomes the error checked below.
            ASSERT_TRUE(RunWithFileSizeLimit(
                big / 2,
                [&handler]() {
                    return handler.SaveProject() ? std::string("saved")
                                                 : std::string(handler.GetError().utf8_str());
                },
                &error));
            saved = false;
        } else {
            saved = handler.SaveProject();
            error = handler.GetError().utf8_string();
        }
        EXPECT_FALSE(saved);
        // The error is the full path of the failing file, a colon and the system's reason.
        EXPECT_EQ(error, (dir.Path(c.file) + ": " + c.reason).utf8_string());
        // The same entries as before the save: no file changed and no temporary left.
        EXPECT_EQ(FolderEntries(dir.GetPath()), before);
        EXPECT_TRUE(project->IsModified());
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(ScreenAt(project, i)->GetDiagramManager()->IsModified()) << i;
        }
        if (c.cause == Cause::ReadOnlyScreen || c.cause == Cause::ReadOnlyProject) {
            // The read-only file still has no write bits, so the failed save did not change its
            // mode.
            EXPECT_EQ(ModeOf(dir.Path(c.file)) & 0222, 0u);
        }

        readOnly.reset();
        if (c.cause == Cause::FolderInPlace) {
            ASSERT_TRUE(wxFileName::Rmdir(dir.Path("Menu_page-4.screen"), wxPATH_RMDIR_RECURSIVE));
        } else if (c.cause != Cause::FullDisk) {
            // Write permission is given back to the file so the next save can go through.
            ASSERT_EQ(chmod(dir.Path(c.file).fn_str(), 0644), 0);
        }
        ASSERT_TRUE(handler.SaveProject()) << handler.GetError();
        EXPECT_TRUE(handler.GetError().empty());
        EXPECT_FALSE(project->IsModified());
        const auto after = FolderEntries(dir.GetPath());
        const std::vector<std::string> files = {"Big-5.screen", "Demo.Mirvalo",
                                                "Menu_page-4.screen", "Screen_1-1.screen"};
        EXPECT_EQ(FolderNames(dir.GetPath()), files);
        for (const std::string& file : files) {
            // Every file differs from its state before, so the successful save rewrote all four.
            EXPECT_NE(after.at(file), before.at(file)) << file << " is new";
        }
        EXPECT_NE(after.at("Big-5.screen").find("Added"), std::string::npos);
    }
}

// A save never writes a screen file that the open would refuse: one nested deeper than a file
// may be, or larger than it may be, fails naming the screen and the limit, and leaves every
// file as it was; at the limits the save goes through and the project opens again.
TEST_F(FileHandlerTest, ASaveThatAnOpenWouldRefuseFailsAndLeavesTheFiles)
{
    // A chain of text shapes, each inside the one before: the data of the deepest one holds
    // the deepest elements, three levels below its shape's nesting.
    const auto nest = [](wxSFDiagramManager* manager, int depth) {
        // Shapes nest one inside another, depth times.
        xsSerializable* parent = nullptr;
        for (int i = 0; i < depth; ++i) {
            TextShape* shape = Add(manager, new TextShape(), parent, 1, 1, "Deep");
            shape->AcceptChild("TextShape");
            parent = shape;
        }
    };
    // Flat shapes, many of them, to make one large file.
    const auto many = [](wxSFDiagramManager* manager, int count) {
        for (int i = 0; i < count; ++i) {
            Add(manager, new BitmapShape(), nullptr, i, i, wxString::Format("Bitmap %d", i));
        }
    };
    const struct
    {
        const char* what;
        std::function<void(wxSFDiagramManager*, int)> build;
        int count;
        // Where set, the size a file may have is the screen file's size plus this (a
        // screen of the real limit's size takes long to build).
        bool atSize;
        // -1 puts the limit one byte below the file's size, 0 exactly at it; a file at the limit
        // is read.
        int sizeMargin;
        const char* reason;
    } cases[] = {
        {"shapes nested one level deeper than a file holds", nest, 998, false, 0,
         "The file would nest its elements 1001 deep, and a file nested deeper than 1000 levels "
         "cannot be read again"},
        {"shapes nested as deep as a file holds", nest, 997, false, 0, nullptr},
        {"many shapes, a byte over the size a file may have", many, 300, true, -1,
         "The file would take %.1f KiB, and a file larger than %.1f KiB cannot be read again"},
        {"many shapes, just the size a file may have", many, 300, true, 0, nullptr},
    };
    // The global limit is kept to be put back after each case.
    const size_t maxInputSize = wxXmlSerializer::GetMaxInputSize();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Kept in memory, so building and saving hundreds of shapes stays fast.
        const TempDir dir(TempDir::inMemory);
        Screen::IdCounter = 0;
        FileHandler handler;
        Project* project = BuildSaveProject(dir.GetPath());
        handler.SetProject(project);
        ASSERT_TRUE(handler.SaveProject()) << handler.GetError();
        const auto before = FolderEntries(dir.GetPath());

        wxSFDiagramManager* manager = ScreenAt(project, 2)->GetDiagramManager();
        c.build(manager, c.count);
        manager->SetModified(true);
        // The shape tree before the save, to compare with what the load gives.
        const wxString shapes = DescribeTree(manager->GetRootItem());
        wxString reason = c.reason ? c.reason : "";
        if (c.atSize) {
            std::string text;
            ASSERT_TRUE(manager->SerializeToBuffer(text));
            // The flag is set again after the measuring serialization, so the screen still counts
            // as changed when saved.
            manager->SetModified(true);
            const size_t limit = text.size() + c.sizeMargin;
            // Sizes shown with a decimal.
            ASSERT_NE(text.size() % 1024, 0u);
            ASSERT_NE(limit % 1024, 0u);
            // Both sizes are shown in KiB with one decimal, for example 3584 bytes as 3.5.
            reason = wxString::Format(reason, text.size() / 1024.0, limit / 1024.0);
            wxXmlSerializer::SetMaxInputSize(limit);
        }
        const bool saved = handler.SaveProject();
        const wxString error = handler.GetError();
        FileHandler reader;
        Project* loaded =
            saved ? reader.LoadProject(FileHandler::GetProjectFilePath(*project)) : nullptr;
        // The limit is put back before any assertion can end the case early.
        wxXmlSerializer::SetMaxInputSize(maxInputSize);

        if (!c.reason) {
            EXPECT_TRUE(saved) << error;
            ASSERT_NE(loaded, nullptr) << reader.GetError();
            EXPECT_EQ(DescribeTree(ScreenAt(loaded, 2)->GetDiagramManager()->GetRootItem()),
                      shapes);
            EXPECT_FALSE(manager->IsModified());
            continue;
        }
        EXPECT_FALSE(saved);
        // The error names the screen file and the screen, gives the reason with its numbers, and
        // says the files on disk are unchanged.
        EXPECT_EQ(error.utf8_string(),
                  (dir.Path("Big-5.screen") + ": The screen \"Big\" cannot be saved. " + reason +
                   "; the files on disk are unchanged")
                      .utf8_string());
        EXPECT_EQ(FolderEntries(dir.GetPath()), before);
        EXPECT_TRUE(manager->IsModified());
        EXPECT_TRUE(project->IsModified());
    }
}

// Links stay links, and the files they lead to are written with their modes; hidden
// temporaries that a killed save left go with the next save, whichever file they were for.
TEST_F(FileHandlerTest, SaveWritesThroughLinksAndRemovesWhatAKilledSaveLeft)
{
    ASSERT_TRUE(wxFileName::Mkdir(m_dir.Path("project")));
    ASSERT_TRUE(wxFileName::Mkdir(m_dir.Path("store")));
    FileHandler handler;
    Project* project = BuildSaveProject(m_dir.Path("project"));
    handler.SetProject(project);
    ASSERT_TRUE(m_dir.WriteFile("store/Demo.Mirvalo", "old"));
    // The link's target has mode 0600, which the save must keep.
    ASSERT_EQ(chmod(m_dir.Path("store/Demo.Mirvalo").fn_str(), 0600), 0);
    // The project file is a relative link into store; the menu screen is an absolute link to a
    // file that does not exist yet, which the save must create through the link.
    ASSERT_EQ(symlink("../store/Demo.Mirvalo", m_dir.Path("project/Demo.Mirvalo").fn_str()), 0);
    ASSERT_EQ(symlink(m_dir.Path("store/menu.xml").fn_str(),
                      m_dir.Path("project/Menu_page-4.screen").fn_str()),
              0);

    // A process id that no process has now.
    long gone = 4194000;
    // Signal 0 only probes: success or EPERM means a process has that id, so the search goes on
    // until neither holds.
    while (kill(static_cast<pid_t>(gone), 0) == 0 || errno == EPERM) {
        ++gone;
    }
    // Beside the files that were being written: a linked file's temporary lies beside the
    // file the link leads to.
    ASSERT_TRUE(
        m_dir.WriteFile("project/.Screen_1-1.screen." + std::to_string(gone) + ".1.tmp", "<chart"));
    ASSERT_TRUE(m_dir.WriteFile("store/.Demo.Mirvalo." + std::to_string(gone) + ".2.tmp", "<Mirv"));
    // A temporary of a project file this save does not write, which must still go.
    ASSERT_TRUE(
        m_dir.WriteFile("project/.Other.Mirvalo." + std::to_string(gone) + ".1.tmp", "left"));
    ASSERT_TRUE(m_dir.WriteFile("project/.hidden", "kept"));
    // Named as a temporary, but of no file that a save writes.
    const std::string notes = ".notes.txt." + std::to_string(gone) + ".7.tmp";
    ASSERT_TRUE(m_dir.WriteFile("project/" + notes, "notes"));

    ASSERT_TRUE(handler.SaveProject()) << handler.GetError();
    EXPECT_TRUE(IsLink(m_dir.Path("project/Demo.Mirvalo")));
    EXPECT_TRUE(IsLink(m_dir.Path("project/Menu_page-4.screen")));
    EXPECT_NE(m_dir.ReadFile(m_dir.Path("store/Demo.Mirvalo")).find("<Mirvalo"), std::string::npos);
    EXPECT_NE(m_dir.ReadFile(m_dir.Path("store/menu.xml")).find("<chart"), std::string::npos);
    EXPECT_EQ(ModeOf(m_dir.Path("store/Demo.Mirvalo")), 0600u);
    // What stays in the folder: the plain hidden file, the notes temporary and the four files; the
    // leftover temporaries are gone.
    const std::vector<std::string> names = {
        ".hidden",          notes, "Big-5.screen", "Demo.Mirvalo", "Menu_page-4.screen",
        "Screen_1-1.screen"};
    EXPECT_EQ(FolderNames(m_dir.Path("project")), names);
    const std::vector<std::string> stored = {"Demo.Mirvalo", "menu.xml"};
    EXPECT_EQ(FolderNames(m_dir.Path("store")), stored);

    FileHandler reader;
    // The project opens through its link.
    EXPECT_NE(reader.LoadProject(m_dir.Path("project/Demo.Mirvalo")), nullptr) << reader.GetError();
}

TEST_F(FileHandlerTest, FindsTheFilesOfAProjectInAFolder)
{
    // A project file wins over screen files, a screen file is found when there is no project file,
    // and backups and temporaries are not taken for either.
    const struct
    {
        const char* what;
        std::vector<const char*> files;
        const char* found;
    } cases[] = {
        {"an empty folder", {}, ""},
        {"other files and folders",
         {"notes.txt", "html/index.html", "Demo.Mirvalo.bak", ".Demo.Mirvalo.1.1.tmp"},
         ""},
        {"a project file", {"notes.txt", "Demo.Mirvalo"}, "Demo.Mirvalo"},
        {"screen files only", {"Menu-2.screen", "notes.txt"}, "Menu-2.screen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        for (const char* file : c.files) {
            ASSERT_TRUE(dir.WriteFile(file, "x"));
        }
        EXPECT_EQ(FileHandler::FindProjectFile(dir.GetPath()), c.found);
    }
    // A missing folder gives an empty name rather than failing.
    EXPECT_EQ(FileHandler::FindProjectFile(m_dir.Path("missing")), "");
}

TEST_F(FileHandlerTest, NamesWithSeparatorsKeepTheFilesInTheProjectDirectory)
{
    ASSERT_TRUE(wxMkdir(m_dir.Path("project")));
    // Slashes in the project name and the screen name must not lead out of the project directory.
    Project* project = new Project("../evil/name", m_dir.Path("project"), 10, 10);
    project->AddScreen("../../up");
    FileHandler handler;
    handler.SetProject(project);
    ASSERT_TRUE(handler.SaveProject());

    wxArrayString written;
    wxDir::GetAllFiles(m_dir.GetPath(), &written);
    written.Sort();
    // Only two files in the whole temp directory, so nothing was written above the project folder.
    ASSERT_EQ(written.size(), 2u);
    // Each slash became an underscore, so "../../up" is saved as ".._.._up-1.screen" inside the
    // project folder.
    EXPECT_EQ(written[0], m_dir.Path("project/.._.._up-1.screen"));
    EXPECT_EQ(written[1], m_dir.Path("project/.._evil_name.Mirvalo"));

    FileHandler reader;
    Project* loaded = reader.LoadProject(written[1]);
    ASSERT_NE(loaded, nullptr);
    // The stored name keeps its slashes; only the file name changes them.
    EXPECT_EQ(loaded->GetName(), "../evil/name");
}

TEST_F(FileHandlerTest, CounterFollowsTheLargestLoadedIdentification)
{
    ASSERT_TRUE(m_dir.WriteFile("P.Mirvalo", ScreenOnlyProject));
    ASSERT_TRUE(m_dir.WriteFile("S-9.screen", EmptyChart));
    ASSERT_TRUE(m_dir.WriteFile("T-3.screen", EmptyChart));
    // The counter starts above every loaded id, yet a load sets it to the largest id loaded, 9,
    // not the larger of the two.
    Screen::IdCounter = 40;
    FileHandler handler;
    Project* project = handler.LoadProject(m_dir.Path("P.Mirvalo"));
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(Screen::IdCounter, 9);
    EXPECT_EQ(ScreenAt(project, 0)->GetScreenId(), 9);
    EXPECT_EQ(ScreenAt(project, 1)->GetScreenId(), 3);
    // A screen added after the load gets the next id, 10.
    EXPECT_EQ(project->AddScreen("New")->GetScreenId(), 10);

    // A project without screens: only its own file, and the counter starts again.
    TempDir empty;
    FileHandler emptyHandler;
    emptyHandler.SetProject(new Project("Empty", empty.GetPath(), 10, 10));
    ASSERT_TRUE(emptyHandler.SaveProject());
    wxArrayString written;
    wxDir::GetAllFiles(empty.GetPath(), &written);
    EXPECT_EQ(written.size(), 1u);
    FileHandler emptyReader;
    ASSERT_NE(emptyReader.LoadProject(empty.Path("Empty.Mirvalo")), nullptr);
    // A load without screens leaves the counter at 0.
    EXPECT_EQ(Screen::IdCounter, 0);
}

TEST_F(FileHandlerTest, BadInputMakesTheLoadFail)
{
    // One screen S with id 1, so its file is S-1.screen.
    const std::string projectOnly = R"(<?xml version="1.0" encoding="UTF-8"?>
<Mirvalo owner="" version="0.1">
  <object type="Project">
    <property name="project-name" type="string">P</property>
    <object type="Screen">
      <property name="identification" type="int">1</property>
      <property name="name" type="string">S</property>
    </object>
  </object>
</Mirvalo>
)";
    // A project file whose project holds `objects`, and the object of a screen.
    const auto projectWith = [](const std::string& objects) {
        return "<Mirvalo owner=\"\" version=\"0.1\"><object type=\"Project\">"
               "<property name=\"project-name\" type=\"string\">P</property>" +
               objects + "</object></Mirvalo>";
    };
    const auto screen = [](const char* name, int id) {
        return std::string("<object type=\"Screen\"><property name=\"identification\" "
                           "type=\"int\">") +
               std::to_string(id) + "</property><property name=\"name\" type=\"string\">" + name +
               "</property></object>";
    };
    const struct
    {
        const char* what;
        std::string project; // empty: no project file at all
        const char* screen;  // null: no screen file
        const char* error;   // the file that failed, and why
    } cases[] = {
        {"no project file", "", EmptyChart, "P.Mirvalo: No such file or directory"},
        {"a picture renamed", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), EmptyChart,
         "P.Mirvalo: Not a Mirvalo project file"},
        {"empty project file", " ", EmptyChart, "P.Mirvalo: Not a Mirvalo project file"},
        {"malformed project file", "<Mirvalo owner=\"\" version=\"0.1\">\n\n<object", EmptyChart,
         "P.Mirvalo: Malformed XML at line 3"},
        {"project file with a document type declaration",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE Mirvalo>\n<Mirvalo owner=\"\" version=\"0.1\"/>",
         EmptyChart,
         "P.Mirvalo: The file holds a document type declaration, which these files never have"},
        {"project file of another version", R"(<Mirvalo owner="" version="9"/>)", EmptyChart,
         "P.Mirvalo: Not a Mirvalo project file"},
        {"project file without objects", R"(<Mirvalo owner="" version="0.1"/>)", EmptyChart,
         "P.Mirvalo: Holds no project"},
        {"first object is no project",
         R"(<Mirvalo owner="" version="0.1"><object type="Screen"><property name="identification" type="int">1</property></object></Mirvalo>)",
         EmptyChart, "P.Mirvalo: Holds no project"},
        {"unknown class in the project file",
         R"(<Mirvalo owner="" version="0.1"><object type="Project"><object type="Unknown"/></object></Mirvalo>)",
         EmptyChart, "P.Mirvalo: Holds an object of a class the reader does not know: \"Unknown\""},
        {"two screens with one screen file", projectWith(screen("S", 1) + screen("S", 1)),
         EmptyChart, "P.Mirvalo: The screens \"S\" and \"S\" both have the screen file S-1.screen"},
        {"a text shape in the place of a screen",
         projectWith("<object type=\"TextShape\"/>" + screen("S", 1)), EmptyChart,
         "P.Mirvalo: Holds an object of class \"TextShape\" where a screen belongs"},
        {"missing screen file", projectOnly, nullptr, "S-1.screen: No such file or directory"},
        {"empty screen file", projectOnly, "", "S-1.screen: Not a screen file"},
        {"malformed screen file", projectOnly,
         "<chart owner=\"wxShapeFramework\" version=\"1.0\"><object",
         "S-1.screen: Malformed XML at line 1"},
        {"screen file of another kind", projectOnly, "<Mirvalo owner=\"\" version=\"0.1\"/>",
         "S-1.screen: Not a screen file"},
        {"screen file with a document type declaration", projectOnly,
         "<!DOCTYPE chart>\n<chart owner=\"wxShapeFramework\" version=\"1.0\"/>",
         "S-1.screen: The file holds a document type declaration, which these files never have"},
        {"loose properties where the diagram's own object belongs", projectOnly,
         "<chart owner=\"wxShapeFramework\" version=\"1.0\"><chart_properties><property "
         "name=\"id\" type=\"long\">-1</property></chart_properties></chart>",
         "S-1.screen: The chart_properties element holds a property element where an object "
         "belongs"},
        {"unknown class in the screen file", projectOnly,
         "<chart owner=\"wxShapeFramework\" version=\"1.0\"><object type=\"NoSuchShape\"/></chart>",
         "S-1.screen: Holds an object of a class the reader does not know: \"NoSuchShape\""},
        {"project object in the screen file", projectOnly,
         "<chart owner=\"wxShapeFramework\" version=\"1.0\"><object type=\"Project\"/></chart>",
         "S-1.screen: Holds an object of a class the reader does not know: \"Project\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        if (!c.project.empty()) {
            ASSERT_TRUE(dir.WriteFile("P.Mirvalo", c.project));
        }
        if (c.screen) {
            ASSERT_TRUE(dir.WriteFile("S-1.screen", c.screen));
        }
        FileHandler handler;
        EXPECT_EQ(handler.LoadProject(dir.Path("P.Mirvalo")), nullptr);
        // The error is the full path of the failing file followed by the reason.
        EXPECT_EQ(handler.GetError().utf8_string(), dir.Path(c.error).utf8_string());
        // The handler is cleared and used again, to show that a failed load leaves nothing behind
        // that would spoil the next one.
        handler.RemoveAll();

        // The same handler still opens a good project afterwards.
        ASSERT_TRUE(dir.WriteFile("S-1.screen", EmptyChart));
        ASSERT_TRUE(dir.WriteFile("P.Mirvalo", projectOnly));
        EXPECT_NE(handler.LoadProject(dir.Path("P.Mirvalo")), nullptr);
        // A successful load clears the previous error.
        EXPECT_TRUE(handler.GetError().empty());
    }

    // A folder in place of the file.
    TempDir dir;
    ASSERT_TRUE(wxFileName::Mkdir(dir.Path("Folder.Mirvalo")));
    FileHandler handler;
    EXPECT_EQ(handler.LoadProject(dir.Path("Folder.Mirvalo")), nullptr);
    EXPECT_EQ(handler.GetError(), dir.Path("Folder.Mirvalo: Is a directory"));
}

// However a save is cut off among its renames, by a kill or a power cut, the next open gives
// the whole old project (before the journal is in place) or the whole new one, never new
// screens with the old project file.
TEST_F(FileHandlerTest, ASaveCutOffAmongItsRenamesOpensAsTheWholeOldOrNewProject)
{
    // Fifty-seven saves of 52 files: in memory, their flushes take no time.
    const TempDir memory(TempDir::inMemory);
    const wxString folder = memory.Path("project");
    const wxString pristine = memory.Path("old");
    ASSERT_TRUE(wxMkdir(folder));
    FileHandler handler;
    Project* project = new Project("Fifty", folder, 272, 480);
    handler.SetProject(project);
    // With the counter reset, the screens get the ids 1 to 50.
    for (int i = 1; i <= 50; ++i) {
        Screen* screen = project->AddScreen(wxString::Format("Screen %d", i));
        Add(screen->GetDiagramManager(), new TextShape(), nullptr, i, i, "Old")->SetText("old");
    }
    TextShape* jump =
        Add(ScreenAt(project, 0)->GetDiagramManager(), new TextShape(), nullptr, 0, 0, "Jump");
    ScreenChangeEvent* event = new ScreenChangeEvent();
    // The jump leads to screen 50, the last one.
    event->SetNewScreenId(50);
    ShapeDataOf(jump)->AddChild(event);
    ASSERT_TRUE(handler.SaveProject()) << handler.GetError();
    const wxString file = FileHandler::GetProjectFilePath(*project);
    wxString error;
    const wxString oldProject = DescribeLoad(file, &error);
    ASSERT_FALSE(oldProject.empty()) << error;
    // A pristine copy from which the folder is restored before each cut-off save.
    ASSERT_TRUE(CopyTree(folder, pristine));

    // Every file changes; a screen is renamed and one added, which the jump now leads to.
    for (size_t i = 0; i < 50; ++i) {
        Add(ScreenAt(project, i)->GetDiagramManager(), new TextShape(), nullptr, 5, 5, "New");
    }
    ScreenAt(project, 25)->SetName("Renamed");
    // Renaming screen 26 changes its file name, and the added screen gets id 51, which the jump
    // now leads to.
    event->SetNewScreenId(project->AddScreen("Added")->GetScreenId());
    const auto restore = [&]() {
        return wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE) && CopyTree(pristine, folder);
    };

    // The journal's rename, then 51 screens and the project file.
    const size_t steps = 1 + 51 + 1;
    // After each kill the folder is moved, as a disk is mounted elsewhere, and opened there.
    // At some kills it is copied first: the copy opens whole, and the folder it was copied
    // from stays as the kill left it.
    ASSERT_TRUE(wxMkdir(memory.Path("moved")));
    const wxString moved = memory.Path("moved/project");
    const wxString copy = memory.Path("copy");
    const wxString name = wxFileName(file).GetFullName();
    // With 53 steps these are 0, 1, 2, 26, 52 and 53.
    const std::vector<size_t> copiedSteps = {0, 1, 2, steps / 2, steps - 1, steps};
    std::vector<wxString> opened;
    std::vector<wxString> copies;
    for (size_t step = 0; step <= steps; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(restore());
        ASSERT_TRUE(SaveKilledAt(step, handler));
        // The folder is moved before the open, so the journal is of no use if it holds absolute
        // paths.
        ASSERT_EQ(rename(folder.fn_str(), moved.fn_str()), 0);
        if (std::find(copiedSteps.begin(), copiedSteps.end(), step) != copiedSteps.end()) {
            ASSERT_TRUE(CopyTree(moved, copy));
            const auto left = FolderEntries(moved);
            copies.push_back(DescribeLoad(copy + "/" + name, &error));
            ASSERT_FALSE(copies.back().empty()) << error;
            // Opening the copy leaves the folder it was copied from untouched.
            EXPECT_EQ(FolderEntries(moved), left);
            // From step 1 on, the open finishes the save and removes the temporaries; at step 0
            // there is no journal, so the old project opens and its temporaries stay.
            EXPECT_EQ(HiddenNames(copy).empty(), step > 0);
            ASSERT_TRUE(wxFileName::Rmdir(copy, wxPATH_RMDIR_RECURSIVE));
        }
        opened.push_back(DescribeLoad(moved + "/" + name, &error));
        ASSERT_FALSE(opened.back().empty()) << error;
        // The open finished the save and removed what it left.
        EXPECT_EQ(HiddenNames(moved).empty(), step > 0);
        ASSERT_EQ(rename(moved.fn_str(), folder.fn_str()), 0);
    }

    // Power cuts: some renames reached the disk, in no order, or the journal did not whole.
    ASSERT_TRUE(restore());
    ASSERT_TRUE(SaveKilledAt(1, handler));
    size_t count = 0;
    for (const std::string& name : HiddenNames(folder)) {
        // end is the dot before the process id: from ".Screen_1-1.screen.1234.5.tmp" the three
        // searches pass ".tmp", ".5" and ".1234", and substr(1, end - 1) gives
        // "Screen_1-1.screen".
        const size_t end = name.rfind('.', name.rfind('.', name.rfind('.') - 1) - 1);
        // Every third temporary that is not the journal is renamed onto its file, as if only those
        // renames reached the disk.
        if (name.find(".journal") == std::string::npos && ++count % 3 == 0) {
            ASSERT_TRUE(wxRenameFile(folder + "/" + name, folder + "/" + name.substr(1, end - 1)));
        }
    }
    // More than 50 temporaries, so the save had written a temporary for nearly every file.
    ASSERT_GT(count, 50u);
    // The disk is then mounted elsewhere.
    ASSERT_EQ(rename(folder.fn_str(), moved.fn_str()), 0);
    const wxString someRenamed = DescribeLoad(moved + "/" + name, &error);
    EXPECT_TRUE(HiddenNames(moved).empty());
    ASSERT_EQ(rename(moved.fn_str(), folder.fn_str()), 0);
    ASSERT_TRUE(restore());
    ASSERT_TRUE(SaveKilledAt(1, handler));
    const wxString journal = folder + "/.Fifty.Mirvalo.journal";
    ASSERT_TRUE(wxFileExists(journal));
    // A journal cut short, as if not all of it reached the disk.
    ASSERT_EQ(truncate(journal.fn_str(), 100), 0);
    const wxString tornJournal = DescribeLoad(file, &error);
    // The open removes the temporaries of the discarded save too.
    EXPECT_TRUE(HiddenNames(folder).empty());

    // A save killed before its journal went into place leaves temporaries, also of the added
    // and the renamed screen; the next save removes them all.
    ASSERT_TRUE(restore());
    ASSERT_TRUE(SaveKilledAt(0, handler));
    ASSERT_GT(HiddenNames(folder).size(), 50u);
    // A save killed before its journal went into place is removed by the next complete save.
    ASSERT_TRUE(handler.SaveProject()) << handler.GetError();
    EXPECT_TRUE(HiddenNames(folder).empty());
    const wxString newProject = DescribeLoad(file, &error);
    ASSERT_FALSE(newProject.empty()) << error;
    // New and old must differ, or the comparisons below could not tell them apart.
    ASSERT_NE(newProject, oldProject);

    EXPECT_EQ(opened[0], oldProject);
    for (size_t step = 1; step < opened.size(); ++step) {
        // Every cut after the journal went into place opens as the new project.
        EXPECT_EQ(opened[step], newProject) << "killed at step " << step;
    }
    EXPECT_EQ(someRenamed, newProject);
    EXPECT_EQ(tornJournal, oldProject);
    for (size_t i = 0; i < copies.size(); ++i) {
        EXPECT_EQ(copies[i], copiedSteps[i] == 0 ? oldProject : newProject)
            << "killed at step " << copiedSteps[i];
    }
}

// A save that cannot be finished is told, and the project is not opened as a mix.
TEST_F(FileHandlerTest, AnOpenRefusesASaveThatCannotBeFinished)
{
    FileHandler handler;
    Project* project = BuildSaveProject(m_dir.GetPath());
    handler.SetProject(project);
    ASSERT_TRUE(handler.SaveProject()) << handler.GetError();
    ScreenAt(project, 1)->SetName("Menu");
    // The save is killed after the journal is in place, with the renamed screen's file not yet in
    // place.
    ASSERT_TRUE(SaveKilledAt(2, handler));
    // Something else puts a folder where the renamed screen goes.
    ASSERT_TRUE(m_dir.WriteFile("Menu-4.screen/inside", "x"));
    const auto before = FolderEntries(m_dir.GetPath());
    FileHandler reader;
    EXPECT_EQ(reader.LoadProject(m_dir.Path("Demo.Mirvalo")), nullptr);
    EXPECT_EQ(reader.GetError(),
              m_dir.Path(".Demo.Mirvalo.journal") +
                  ": The save that this journal records was cut off and cannot be finished: "
                  "Menu-4.screen is a folder. The files may be a mix of two saves; to open them "
                  "as they are, move the journal out of the folder.");
    // The refused open leaves every entry as it found it.
    EXPECT_EQ(FolderEntries(m_dir.GetPath()), before);
    // With the folder gone, the open can finish the save and shows the new name.
    ASSERT_TRUE(wxFileName::Rmdir(m_dir.Path("Menu-4.screen"), wxPATH_RMDIR_RECURSIVE));
    FileHandler again;
    Project* loaded = again.LoadProject(m_dir.Path("Demo.Mirvalo"));
    ASSERT_NE(loaded, nullptr) << again.GetError();
    EXPECT_EQ(ScreenAt(loaded, 1)->GetName(), "Menu");
}

// An open while another editor is in the middle of a save waits for it: a save that ends
// meanwhile opens as the whole new project, one that does not (its process stopped) is
// refused, naming the process, and changes nothing.
TEST_F(FileHandlerTest, AnOpenWaitsForASaveThatAnotherProcessIsMaking)
{
    FileHandler handler;
    Project* project = BuildSaveProject(m_dir.GetPath());
    handler.SetProject(project);
    ASSERT_TRUE(handler.SaveProject()) << handler.GetError();
    ScreenAt(project, 1)->SetName("Menu");
    const pid_t saver = fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
        // The child stops itself after two renames, leaving its journal in place halfway through
        // the save.
        FileTransaction::RenameHook = [](size_t renamesDone) {
            if (renamesDone == 2) {
                raise(SIGSTOP);
            }
        };
        // _exit leaves the child without running the parent's exit handlers or the test
        // framework's teardown.
        _exit(handler.SaveProject() ? 0 : 1);
    }
    // A saver that a failed check leaves behind is ended.
    struct Reaper
    {
        pid_t pid;
        ~Reaper()
        {
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }
    } reaper{saver};
    int status = 0;
    // WUNTRACED makes waitpid return when the child stops, not only when it ends.
    ASSERT_EQ(waitpid(saver, &status, WUNTRACED), saver);
    ASSERT_TRUE(WIFSTOPPED(status));
    const auto before = FolderEntries(m_dir.GetPath());

    const int wait = FileTransaction::WriterWaitMilliseconds;
    // A short wait so the refused open returns quickly; the usual wait is put back afterwards.
    FileTransaction::WriterWaitMilliseconds = 100;
    FileHandler stopped;
    EXPECT_EQ(stopped.LoadProject(m_dir.Path("Demo.Mirvalo")), nullptr);
    EXPECT_EQ(stopped.GetError(),
              m_dir.Path(".Demo.Mirvalo.journal") + ": Another process (" + std::to_string(saver) +
                  ") is saving this project; try again once that save is done.");
    EXPECT_EQ(FolderEntries(m_dir.GetPath()), before);
    FileTransaction::WriterWaitMilliseconds = wait;

    // The save goes on while the open waits.
    std::thread resume([saver]() { kill(saver, SIGCONT); });
    FileHandler reader;
    Project* loaded = reader.LoadProject(m_dir.Path("Demo.Mirvalo"));
    resume.join();
    ASSERT_NE(loaded, nullptr) << reader.GetError();
    EXPECT_EQ(ScreenAt(loaded, 1)->GetName(), "Menu");
    ASSERT_EQ(waitpid(saver, &status, 0), saver);
    // The child has been waited for, so the reaper is disarmed.
    reaper.pid = 0;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The finished save leaves no temporaries or journal behind.
    EXPECT_TRUE(HiddenNames(m_dir.GetPath()).empty());
}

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
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/xml/xml.h>

namespace
{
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

const char* const EmptyChart = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<chart owner=\"wxShapeFramework\" version=\"1.0\"/>\n";

CommonShapeData* DataOf(xsSerializable* shape)
{
    return dynamic_cast<CommonShapeData*>(shape->GetFirstChild());
}

// What the user sees of a diagram: per shape its class, place, size, content, name and event.
wxString Summarize(xsSerializable* parent, int depth = 0)
{
    wxString out;
    for (SerializableList::compatibility_iterator node = parent->GetFirstChildNode(); node;
         node = node->GetNext()) {
        wxSFShapeBase* shape = dynamic_cast<wxSFShapeBase*>(node->GetData());
        if (!shape || dynamic_cast<CommonShapeData*>(shape)) {
            continue;
        }
        out << wxString(' ', 2 * depth) << shape->GetClassInfo()->GetClassName();
        out << wxString::Format(" (%g,%g)", shape->GetRelativePosition().x, shape->GetRelativePosition().y);
        if (wxSFRectShape* rect = dynamic_cast<wxSFRectShape*>(shape)) {
            out << wxString::Format(" %gx%g", rect->GetRectSize().x, rect->GetRectSize().y);
        }
        if (BitmapShape* bitmap = dynamic_cast<BitmapShape*>(shape)) {
            out << " path=" << bitmap->GetBitmapPath() << (bitmap->IsPictureLoaded() ? " loaded" : " missing");
        }
        if (TextShape* text = dynamic_cast<TextShape*>(shape)) {
            out << " text=" << text->GetText() << " font=" << xsFontPropIO::ToString(text->GetFont())
                << " colour=" << xsColourPropIO::ToString(text->GetTextColour());
        }
        if (ButtonShape* button = dynamic_cast<ButtonShape*>(shape)) {
            out << " text=" << button->GetText() << " font=" << xsFontPropIO::ToString(button->GetFont())
                << " colour=" << xsColourPropIO::ToString(button->GetColour());
        }
        if (CommonShapeData* data = DataOf(shape)) {
            out << " name=" << data->GetName();
            if (ScreenChangeEvent* event = dynamic_cast<ScreenChangeEvent*>(data->GetFirstChild())) {
                out << " -> screen " << event->GetNewScreenId();
            }
            if (BitmapChangeEvent* event = dynamic_cast<BitmapChangeEvent*>(data->GetFirstChild())) {
                out << " -> picture " << event->GetOldBitmapPath() << " => " << event->GetNewBitmapPath();
            }
        }
        out << "\n" << Summarize(shape, depth + 1);
    }
    return out;
}

Screen* ScreenAt(Project* project, size_t index)
{
    return static_cast<Screen*>(project->GetChildrenList().Item(index)->GetData());
}

template <class T>
T* Add(wxSFDiagramManager* manager, T* shape, xsSerializable* parent, int x, int y, const wxString& name)
{
    manager->AddShape(shape, parent, wxPoint(x, y), sfINITIALIZE, sfDONT_SAVE_STATE);
    shape->AddChild(new CommonShapeData(name));
    return shape;
}

bool CopyDirectory(const wxString& from, const wxString& to)
{
    if (!wxMkdir(to)) {
        return false;
    }
    wxDir dir(from);
    wxString name;
    for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name)) {
        const wxString source = from + "/" + name;
        const bool copied = wxDirExists(source) ? CopyDirectory(source, to + "/" + name)
                                                : wxCopyFile(source, to + "/" + name);
        if (!copied) {
            return false;
        }
    }
    return true;
}

// The alignment a 64-bit build of the original writes holds the next member in its high half;
// only the low 32 bits are the alignment, and alignment 0 is not written at all.
void NormalizeAlignments(wxXmlNode* node)
{
    for (wxXmlNode* child = node->GetChildren(); child;) {
        wxXmlNode* next = child->GetNext();
        const wxString name = child->GetAttribute("name");
        if (child->GetName() == "property" && (name == "halign" || name == "valign")) {
            long long value = 0;
            child->GetNodeContent().ToLongLong(&value);
            const int alignment = static_cast<int>(static_cast<unsigned long long>(value) & 0xffffffffu);
            if (alignment == 0) {
                node->RemoveChild(child);
                delete child;
            } else {
                child->GetChildren()->SetContent(wxString::Format("%d", alignment));
            }
        } else {
            NormalizeAlignments(child);
        }
        child = next;
    }
}

// First difference between two element trees (names, attributes in order, texts), or empty.
wxString CompareElements(const wxXmlNode* expected, const wxXmlNode* actual, const wxString& path)
{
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
    for (; a && b; a = a->GetNext(), b = b->GetNext()) {
        if (a->GetName() != b->GetName() || a->GetValue() != b->GetValue()) {
            return here + ": attribute " + a->GetName() + "=" + a->GetValue() + " != " + b->GetName() + "=" + b->GetValue();
        }
    }
    if (a || b) {
        return here + ": attribute count";
    }
    const wxXmlNode* x = expected->GetChildren();
    const wxXmlNode* y = actual->GetChildren();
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

class FileHandlerTest : public ::testing::Test
{
protected:
    TempDir m_dir;

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.IsOk());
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

        Project* project = new Project(wxString::FromUTF8("Gr\xC3\xB6\xC3\x9F" "e"), directory, 272, 480);
        Screen* overview = project->AddScreen(wxEmptyString);
        overview->SetName(wxString::FromUTF8("\xC3\x9C" "bersicht"));
        overview->SetBackgroundColour(wxColour(30, 144, 255));
        Screen* menu = project->AddScreen("Menu page");
        project->AddScreen(wxEmptyString);

        wxSFDiagramManager* manager = overview->GetDiagramManager();
        BitmapShape* logo = Add(manager, new BitmapShape(), nullptr, 10, 20, "Logo");
        logo->CreateFromFile("img/logo.png");
        logo->AcceptChild("TextShape");
        BitmapChangeEvent* swap = new BitmapChangeEvent(logo->GetBitmapPath());
        swap->SetNewBitmapPath(directory + "/img/pressed.png");
        swap->MakeNewPathRelative(BitmapShape::BaseDirectory);
        DataOf(logo)->AddChild(swap);
        TextShape* caption = Add(manager, new TextShape(), logo, 4, 8, "Nested caption");
        caption->SetText("Caption");

        TextShape* title = Add(manager, new TextShape(), nullptr, 100, 20, "Title & <name> \"x\"");
        title->SetText("Fish & Chips <b>\r\n\t'apos' > end");
        title->SetFont(wxFont(14, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
        title->SetTextColour(wxColour(200, 30, 30));
        ScreenChangeEvent* toMenu = new ScreenChangeEvent();
        toMenu->SetNewScreenId(menu->GetScreenId());
        DataOf(title)->AddChild(toMenu);

        ButtonShape* button = Add(manager, new ButtonShape(), nullptr, 100, 100, wxString::FromUTF8("Zur\xC3\xBC" "ck \xE2\x9C\x93"));
        button->SetRectSize(120, 40);
        button->SetText("Go to menu");
        button->SetFont(wxFont(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_NORMAL));
        button->SetColour(wxColour(0, 0, 128));
        button->SetControlOffset(3);
        DataOf(button)->AddChild(new ScreenChangeEvent());

        wxSFDiagramManager* menuManager = menu->GetDiagramManager();
        BitmapShape* shared = Add(menuManager, new BitmapShape(), nullptr, 0, 0, "Shared");
        shared->CreateFromFile(m_dir.Path("shared.png"));
        shared->SetRectSize(32, 32);
        Add(menuManager, new BitmapShape(), nullptr, 50, 50, "No picture");
        Add(menuManager, new TextShape(), nullptr, 10, 80, "Empty")->SetText(wxEmptyString);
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
    EXPECT_FALSE(project->IsModified());

    const wxString projectFile = m_dir.Path(wxString::FromUTF8("project/Gr\xC3\xB6\xC3\x9F" "e.Mirvalo"));
    EXPECT_TRUE(wxFileExists(projectFile));
    EXPECT_TRUE(wxFileExists(m_dir.Path(wxString::FromUTF8("project/\xC3\x9C" "bersicht-1.screen"))));
    EXPECT_TRUE(wxFileExists(m_dir.Path("project/Menu_page-2.screen")));
    EXPECT_TRUE(wxFileExists(m_dir.Path("project/Screen_3-3.screen")));

    const wxString projectTree = DescribeTree(handler.GetRootItem());
    wxArrayString screenTrees;
    for (size_t i = 0; i < 3; ++i) {
        screenTrees.Add(DescribeTree(ScreenAt(project, i)->GetDiagramManager()->GetRootItem()));
    }

    FileHandler reader;
    Screen::IdCounter = 0;
    Project* loaded = reader.LoadProject(projectFile);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetDirectory(), m_dir.Path("project"));
    EXPECT_EQ(BitmapShape::BaseDirectory, m_dir.Path("project"));
    EXPECT_EQ(Screen::IdCounter, 3);
    EXPECT_EQ(DescribeTree(reader.GetRootItem()), projectTree);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(DescribeTree(ScreenAt(loaded, i)->GetDiagramManager()->GetRootItem()), screenTrees[i])
            << "screen " << i;
    }

    const wxString sep = wxFileName::GetPathSeparator();
    EXPECT_EQ(Summarize(ScreenAt(loaded, 1)->GetDiagramManager()->GetRootItem()),
              "BitmapShape (0,0) 32x32 path=.." + sep + "shared.png loaded name=Shared\n"
              "BitmapShape (50,50) 100x50 path= missing name=No picture\n"
              "TextShape (10,80) 100x50 text= font=" + xsFontPropIO::ToString(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL)) +
              " colour=0,0,0,255 name=Empty\n");

    // Saved again unchanged, every file comes out the same.
    TempDir again;
    const std::string first = m_dir.ReadFile(m_dir.Path("project/Menu_page-2.screen"));
    loaded->SetDirectory(again.GetPath());
    ASSERT_TRUE(reader.SaveProject());
    EXPECT_EQ(again.ReadFile(again.Path("Menu_page-2.screen")), first);
    EXPECT_EQ(again.ReadFile(again.Path(wxString::FromUTF8("Gr\xC3\xB6\xC3\x9F" "e.Mirvalo"))),
              m_dir.ReadFile(projectFile));
}

TEST_F(FileHandlerTest, ReferenceProjectLoadsIntoItsTree)
{
    const wxString copy = m_dir.Path("elsewhere");
    ASSERT_TRUE(CopyDirectory(TestDataPath("model/small"), copy));

    FileHandler handler;
    Project* project = handler.LoadProject(copy + "/Demo.Mirvalo");
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->GetName(), "Demo");
    EXPECT_EQ(project->GetScreenWidth(), 480);
    EXPECT_EQ(project->GetScreenHeight(), 272);
    EXPECT_EQ(project->GetIndexScreenId(), 1);
    EXPECT_EQ(project->GetDirectory(), copy);
    EXPECT_EQ(Screen::IdCounter, 3);
    ASSERT_EQ(project->GetChildrenList().GetCount(), 3u);

    const struct
    {
        int id;
        wxString name;
        wxColour colour;
        wxString shapes;
    } expected[] = {
        {1, wxString::FromUTF8("\xC3\x9C" "bersicht"), wxColour(30, 144, 255),
         "BitmapShape (10,20) 64x32 path=img/logo.png loaded name=Logo -> picture img/logo.png => img/logo_pressed.png\n"
         "  TextShape (4,8) 40x14 text=Caption font=Sans 12 colour=0,0,0,255 name=Nested caption\n"
         "TextShape (100,20) 220x20 text=Fish & Chips <b> \"quoted\" 'apos' > end font=Sans Bold 14 colour=200,30,30,255 "
         "name=Title & <name> \"x\" -> screen 2\n"
         "ButtonShape (100,100) 100x50 text=Go to menu font=Sans 9 colour=0,0,128,255 name=Button shape -> screen 3\n"},
        {2, "Menu page", wxColour(0, 0, 0),
         "BitmapShape (0,0) 128x64 path=img/logo_pressed.png loaded name=Bitmap shape -> screen 1\n" +
             wxString::FromUTF8("TextShape (10,80) 150x16 text=Zur\xC3\xBC" "ck zur \xC3\x9C" "bersicht font=Sans 12 colour=0,0,0,255 name=Text shape\n") +
             "ButtonShape (300,200) 100x50 text=Back font=Sans Italic 12 colour=255,255,255,255 name=Button shape\n"},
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
    ASSERT_TRUE(CopyDirectory(TestDataPath("model/small"), copy));
    FileHandler handler;
    ASSERT_NE(handler.LoadProject(copy + "/Demo.Mirvalo"), nullptr);
    ASSERT_TRUE(handler.SaveProject());

    const char* const files[] = {"Demo.Mirvalo", "\xC3\x9C" "bersicht-1.screen", "Menu_page-2.screen",
                                 "Screen_3-3.screen"};
    for (const char* file : files) {
        const wxString name = wxString::FromUTF8(file);
        SCOPED_TRACE(name);
        wxXmlDocument original;
        wxXmlDocument saved;
        ASSERT_TRUE(original.Load(TestDataPath("model/small/" + name)));
        ASSERT_TRUE(saved.Load(copy + "/" + name));
        NormalizeAlignments(original.GetRoot());
        EXPECT_EQ(CompareElements(original.GetRoot(), saved.GetRoot(), wxEmptyString), "");
    }
}

TEST_F(FileHandlerTest, SaveWritesScreensFirstAndStopsAtTheFirstFailure)
{
    Project* project = new Project("Demo", m_dir.GetPath(), 272, 480);
    Screen* first = project->AddScreen(wxEmptyString);
    Screen::IdCounter = 3;
    Screen* menu = project->AddScreen("Menu page");
    FileHandler handler;
    handler.SetProject(project);
    first->GetDiagramManager()->SetModified(true);
    menu->GetDiagramManager()->SetModified(true);

    // The menu's file cannot be written: a folder stands in its place.
    ASSERT_TRUE(wxMkdir(m_dir.Path("Menu_page-4.screen")));
    ASSERT_TRUE(m_dir.WriteFile("Demo.Mirvalo", "earlier"));
    EXPECT_FALSE(handler.SaveProject());
    EXPECT_TRUE(wxFileExists(m_dir.Path("Screen_1-1.screen")));
    EXPECT_FALSE(first->GetDiagramManager()->IsModified());
    EXPECT_TRUE(menu->GetDiagramManager()->IsModified());
    EXPECT_EQ(m_dir.ReadFile(m_dir.Path("Demo.Mirvalo")), "earlier");
    EXPECT_TRUE(project->IsModified());

    ASSERT_TRUE(wxRmdir(m_dir.Path("Menu_page-4.screen")));
    EXPECT_TRUE(handler.SaveProject());
    EXPECT_TRUE(wxFileExists(m_dir.Path("Menu_page-4.screen")));
    EXPECT_NE(m_dir.ReadFile(m_dir.Path("Demo.Mirvalo")), "earlier");
    EXPECT_FALSE(project->IsModified());
    wxArrayString written;
    wxDir::GetAllFiles(m_dir.GetPath(), &written);
    EXPECT_EQ(written.size(), 3u) << "no temporary file stays behind";
}

TEST_F(FileHandlerTest, AProjectFileThatCannotBeWrittenLeavesTheProjectUnsaved)
{
    Project* project = new Project("Demo", m_dir.GetPath(), 272, 480);
    Screen* screen = project->AddScreen(wxEmptyString);
    FileHandler handler;
    handler.SetProject(project);
    screen->GetDiagramManager()->SetModified(true);

    // Every screen file is written; only the project file fails (a folder stands in its place).
    ASSERT_TRUE(wxMkdir(m_dir.Path("Demo.Mirvalo")));
    EXPECT_FALSE(handler.SaveProject());
    EXPECT_TRUE(wxFileExists(m_dir.Path(screen->GetFileName() + ".screen")));
    EXPECT_FALSE(screen->GetDiagramManager()->IsModified());
    EXPECT_TRUE(project->IsModified()) << "the open project still differs from its file";
}

TEST_F(FileHandlerTest, NamesWithSeparatorsKeepTheFilesInTheProjectDirectory)
{
    ASSERT_TRUE(wxMkdir(m_dir.Path("project")));
    Project* project = new Project("../evil/name", m_dir.Path("project"), 10, 10);
    project->AddScreen("../../up");
    FileHandler handler;
    handler.SetProject(project);
    ASSERT_TRUE(handler.SaveProject());

    wxArrayString written;
    wxDir::GetAllFiles(m_dir.GetPath(), &written);
    written.Sort();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0], m_dir.Path("project/.._.._up-1.screen"));
    EXPECT_EQ(written[1], m_dir.Path("project/.._evil_name.Mirvalo"));

    FileHandler reader;
    Project* loaded = reader.LoadProject(written[1]);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetName(), "../evil/name");
}

TEST_F(FileHandlerTest, CounterFollowsTheLargestLoadedIdentification)
{
    ASSERT_TRUE(m_dir.WriteFile("P.Mirvalo", ScreenOnlyProject));
    ASSERT_TRUE(m_dir.WriteFile("S-9.screen", EmptyChart));
    ASSERT_TRUE(m_dir.WriteFile("T-3.screen", EmptyChart));
    Screen::IdCounter = 40;
    FileHandler handler;
    Project* project = handler.LoadProject(m_dir.Path("P.Mirvalo"));
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(Screen::IdCounter, 9);
    EXPECT_EQ(ScreenAt(project, 0)->GetScreenId(), 9);
    EXPECT_EQ(ScreenAt(project, 1)->GetScreenId(), 3);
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
    EXPECT_EQ(Screen::IdCounter, 0);
}

TEST_F(FileHandlerTest, BadInputMakesTheLoadFail)
{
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
    const struct
    {
        const char* what;
        std::string project; // empty: no project file at all
        const char* screen;  // null: no screen file
    } cases[] = {
        {"no project file", "", EmptyChart},
        {"malformed project file", "<Mirvalo owner=\"\" version=\"0.1\"><object", EmptyChart},
        {"project file of another version", R"(<Mirvalo owner="" version="9"/>)", EmptyChart},
        {"project file without objects", R"(<Mirvalo owner="" version="0.1"/>)", EmptyChart},
        {"first object is no project",
         R"(<Mirvalo owner="" version="0.1"><object type="Screen"><property name="identification" type="int">1</property></object></Mirvalo>)",
         EmptyChart},
        {"unknown class in the project file",
         R"(<Mirvalo owner="" version="0.1"><object type="Project"><object type="Unknown"/></object></Mirvalo>)",
         EmptyChart},
        {"missing screen file", projectOnly, nullptr},
        {"empty screen file", projectOnly, ""},
        {"malformed screen file", projectOnly, "<chart owner=\"wxShapeFramework\" version=\"1.0\"><object"},
        {"screen file of another kind", projectOnly, "<Mirvalo owner=\"\" version=\"0.1\"/>"},
        {"unknown class in the screen file", projectOnly,
         "<chart owner=\"wxShapeFramework\" version=\"1.0\"><object type=\"NoSuchShape\"/></chart>"},
        {"project object in the screen file", projectOnly,
         "<chart owner=\"wxShapeFramework\" version=\"1.0\"><object type=\"Project\"/></chart>"},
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
        handler.RemoveAll();

        // The same handler still opens a good project afterwards.
        ASSERT_TRUE(dir.WriteFile("S-1.screen", EmptyChart));
        ASSERT_TRUE(dir.WriteFile("P.Mirvalo", projectOnly));
        EXPECT_NE(handler.LoadProject(dir.Path("P.Mirvalo")), nullptr);
    }
}

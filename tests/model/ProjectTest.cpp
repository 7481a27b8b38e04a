/*
 * Tests how a project hands out screens and their identifications, names their files, reports
 * changes and owns each screen's diagram. Screen::IdCounter is a process-wide counter that new
 * screens advance in any project, so the fixture resets it and tests set it directly to reach the
 * cases they need. CountedManager reports its own deletion through an int owned by the test, which
 * shows whether a screen deletes a diagram and how often.
 */
#include "model/BitmapShape.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "shapelib/wxSFDiagramManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace
{
class ProjectTest : public ::testing::Test
{
protected:
    // With the counter at 0, the first screen made gets identification 1.
    void SetUp() override { Screen::IdCounter = 0; }
};

// A diagram that counts its deletions, so that a test sees which one went and how often.
class CountedManager : public wxSFDiagramManager
{
public:
    // Holds only a reference, so the counted int has to outlive the manager.
    explicit CountedManager(int& deletions) : m_deletions(deletions) {}
    ~CountedManager() override { ++m_deletions; }

private:
    int& m_deletions;
};
}

TEST_F(ProjectTest, ScreensAddedWithoutNameAreNumberedAndTheFirstIsTheIndex)
{
    Project project("Demo", "/tmp/demo", 272, 480);
    EXPECT_EQ(project.GetScreenHeight(), 272);
    EXPECT_EQ(project.GetScreenWidth(), 480);
    // The constructor also sets the process-wide base folder for bitmaps to the project's path.
    EXPECT_EQ(BitmapShape::BaseDirectory, "/tmp/demo");
    EXPECT_EQ(project.GetIndexScreenId(), 0) << "no screen yet";

    Screen* first = project.AddScreen(wxEmptyString);
    EXPECT_EQ(first->GetName(), "Screen 1");
    EXPECT_EQ(first->GetScreenId(), 1);
    EXPECT_EQ(first->GetBackgroundColour(), wxColour(0, 0, 0, 255));
    ASSERT_NE(first->GetDiagramManager(), nullptr);
    EXPECT_EQ(project.GetIndexScreenId(), 1);
    EXPECT_TRUE(project.IsModified());

    Screen* second = project.AddScreen(wxEmptyString);
    Screen* third = project.AddScreen(wxEmptyString);
    EXPECT_EQ(second->GetName(), "Screen 2");
    EXPECT_EQ(project.GetIndexScreenId(), 1);

    // The number follows the count, so it can repeat a name after a deletion.
    project.RemoveChild(second);
    // Two screens remain, so the new one is named Screen 3 like the third, while its
    // identification is 4 because identifications are not reused after a removal.
    EXPECT_EQ(project.AddScreen(wxEmptyString)->GetName(), "Screen 3");
    EXPECT_EQ(third->GetName(), "Screen 3");
    EXPECT_EQ(Screen::IdCounter, 4);
}

TEST_F(ProjectTest, NamedScreenLeavesTheIndexAndTheCounterRunsAcrossProjects)
{
    {
        Project first("First", "/tmp/first", 10, 10);
        first.AddScreen("Menu");
        EXPECT_EQ(first.GetIndexScreenId(), 0);
        Screen::IdCounter = 9; // as after loading a project whose largest id is 9
    }
    Project second("Second", "/tmp/second", 10, 10);
    Screen* screen = second.AddScreen(wxEmptyString);
    // The counter outlived the first project, so the next identification is 10, and an unnamed
    // screen becomes the index whatever its identification.
    EXPECT_EQ(screen->GetScreenId(), 10);
    EXPECT_EQ(second.GetIndexScreenId(), 10);
}

TEST_F(ProjectTest, ScreenFileNames)
{
    struct Case
    {
        const char* name;
        int id;
        const char* fileName;
    };
    // A file name is the name with unsafe characters replaced by underscores, then a hyphen and
    // the identification: Main menu with 12 gives Main_menu-12, and an empty name leaves only -5.
    const Case cases[] = {
        {"Screen 1", 1, "Screen_1-1"},
        {"Main menu", 12, "Main_menu-12"},
        {"two  spaces", 3, "two__spaces-3"},
        {"v1.2", 4, "v1.2-4"},
        {"", 5, "-5"},
        // Separators and reserved characters would leave the project directory or fail.
        {"../up", 6, ".._up-6"},
        {"a/b\\c", 7, "a_b_c-7"},
        {"Q: \"why?\" <x>|*", 8, "Q___why____x___-8"},
    };
    for (const Case& c : cases) {
        // The constructor takes the counter's next value, so setting it to id - 1 gives the screen
        // that identification.
        Screen::IdCounter = c.id - 1;
        Screen screen(c.name, nullptr, *wxBLACK);
        EXPECT_EQ(screen.GetFileName(), c.fileName) << c.name;
    }
    Screen::IdCounter = 0;
    Screen umlaut(wxString::FromUTF8("\xC3\x9C"
                                     "bersicht"),
                  nullptr, *wxBLACK);
    EXPECT_EQ(umlaut.GetFileName(), wxString::FromUTF8("\xC3\x9C"
                                                       "bersicht-1"));
}

TEST_F(ProjectTest, ModifiedByItsOwnFlagOrAnyScreensDiagram)
{
    Project project("Demo", "/tmp/demo", 272, 480);
    Screen* first = project.AddScreen(wxEmptyString);
    Screen* second = project.AddScreen(wxEmptyString);
    // AddScreen left every flag set, so all three are cleared before each source is tried alone.
    first->GetDiagramManager()->SetModified(false);
    second->GetDiagramManager()->SetModified(false);
    project.SetModified(false);
    EXPECT_FALSE(project.IsModified());

    second->GetDiagramManager()->SetModified(true);
    EXPECT_TRUE(project.IsModified());
    second->GetDiagramManager()->SetModified(false);

    project.SetModified(true);
    EXPECT_TRUE(project.IsModified());
}

TEST_F(ProjectTest, DefaultConstructedValuesAreDefined)
{
    Project project;
    EXPECT_EQ(project.GetScreenHeight(), 0);
    EXPECT_EQ(project.GetScreenWidth(), 0);
    EXPECT_EQ(project.GetIndexScreenId(), 0);
    EXPECT_TRUE(project.IsModified());

    Screen screen;
    EXPECT_EQ(screen.GetScreenId(), 1) << "the reader's screens take ids too";
    EXPECT_EQ(screen.GetDiagramManager(), nullptr);
    screen.ReloadShapes(); // without a diagram: nothing to do
}

TEST_F(ProjectTest, NewIdentificationsNeverOverflowNorRepeatAScreen)
{
    struct Case
    {
        const char* what;
        int counter;
        std::vector<int> screens; // identifications the project holds
        int expected;             // of the new screen; 0: none is left
    };
    // The new identification is one above the largest of the counter and the held identifications,
    // but at least 1: counter 2 with screens 7 and 3 gives 8, and counter -5 gives 1. When that
    // would pass INT_MAX, an empty project starts again at 1 and any other gets none.
    const Case cases[] = {
        {"the last one", INT_MAX - 1, {}, INT_MAX},
        {"above a screen the counter is below", 2, {7, 3}, 8},
        {"a negative counter", -5, {}, 1},
        {"negative screens", 0, {-4, INT_MIN}, 1},
        {"an empty project starts again", INT_MAX, {}, 1},
        {"none left", INT_MAX, {1, 2}, 0},
        {"none left above a screen", 4, {INT_MAX}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Project project("P", "/tmp/p", 10, 10);
        for (int id : c.screens) {
            Screen* screen = project.AddScreen("S");
            ASSERT_NE(screen, nullptr);
            // Overwrites the identification through its stored text, bypassing the counter, which
            // the next line sets afterwards because each AddScreen advanced it.
            screen->GetProperty("identification")->FromString(wxString::Format("%d", id));
        }
        Screen::IdCounter = c.counter;
        // Cleared so that a failed AddScreen can be shown to leave the project unmodified.
        project.SetModified(false);
        Screen* added = project.AddScreen(wxEmptyString);
        if (c.expected == 0) {
            EXPECT_EQ(added, nullptr);
            EXPECT_EQ(project.GetChildrenList().GetCount(), c.screens.size());
            EXPECT_FALSE(project.IsModified());
            continue;
        }
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->GetScreenId(), c.expected);
        EXPECT_EQ(Screen::IdCounter, c.expected);
    }
}

TEST_F(ProjectTest, ScreenMadeByTheReaderWhenNoIdentificationIsLeft)
{
    Screen::IdCounter = INT_MAX;
    Screen screen;
    // With no identification left, a screen made by the reader gets 0 and leaves the counter at
    // INT_MAX.
    EXPECT_EQ(screen.GetScreenId(), 0);
    EXPECT_EQ(Screen::IdCounter, INT_MAX);
}

TEST_F(ProjectTest, ReplacedDiagramIsDeletedOnceAndTheHeldOneWithTheScreen)
{
    int first = 0;
    int second = 0;
    {
        CountedManager* held = new CountedManager(first);
        Screen screen(wxT("Start"), held, *wxWHITE);

        // Handing a screen the diagram it already holds must not delete it, or the screen would go
        // on holding a deleted diagram.
        screen.SetDiagramManager(held);
        EXPECT_EQ(first, 0) << "giving the screen its own diagram again keeps it";
        EXPECT_EQ(screen.GetDiagramManager(), held);

        CountedManager* replacement = new CountedManager(second);
        screen.SetDiagramManager(replacement);
        EXPECT_EQ(first, 1) << "the replaced diagram is deleted";
        EXPECT_EQ(second, 0);
        EXPECT_EQ(screen.GetDiagramManager(), replacement);
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1) << "the screen deletes the diagram it holds";

    int third = 0;
    Screen screen(wxT("Start"), new CountedManager(third), *wxWHITE);
    screen.SetDiagramManager(nullptr);
    EXPECT_EQ(third, 1) << "taking the diagram away deletes it";
    EXPECT_EQ(screen.GetDiagramManager(), nullptr);
}

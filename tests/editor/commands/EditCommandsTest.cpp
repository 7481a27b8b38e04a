#include "model/CommonShapeData.h"
#include "shapelib/wxSFDiagramManager.h"
#include "tests/editor/commands/CommandFixture.h"

#include <gtest/gtest.h>

#include <wx/clipbrd.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
const char* const HistoryItems[] = {"Undo", "Redo", "Cut", "Copy", "Paste"};
const char* const SelectionItems[] = {"Select All", "Align Left", "Align Right", "Align Top",
                                      "Align Bottom"};

// The enabled state of every edit item and of the two history tools after an update.
struct EditState
{
    bool undo, redo, cut, copy, paste, selectAll; // selectAll: also the four align items
    bool undoTool, redoTool;
};

std::ostream& operator<<(std::ostream& out, const EditState& s)
{
    return out << "undo " << s.undo << " redo " << s.redo << " cut " << s.cut << " copy " << s.copy
               << " paste " << s.paste << " select/align " << s.selectAll << " tools " << s.undoTool
               << s.redoTool;
}

bool operator==(const EditState& a, const EditState& b)
{
    return a.undo == b.undo && a.redo == b.redo && a.cut == b.cut && a.copy == b.copy &&
           a.paste == b.paste && a.selectAll == b.selectAll && a.undoTool == b.undoTool &&
           a.redoTool == b.redoTool;
}

void EmptyClipboard()
{
    if (wxTheClipboard->Open()) {
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }
}
} // namespace

// The clipboard is the display's: these tests take it in turn with the others that use it.
class EditCommandClipboardTest : public CommandTest
{
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        EmptyClipboard();
    }

    EditState State() const
    {
        Settle();
        bool selectAll = ItemEnabled("Edit", "Select All");
        for (const char* item : SelectionItems)
            EXPECT_EQ(ItemEnabled("Edit", item), selectAll) << item << " follows Select All";
        return {ItemEnabled("Edit", "Undo"),          ItemEnabled("Edit", "Redo"),
                ItemEnabled("Edit", "Cut"),           ItemEnabled("Edit", "Copy"),
                ItemEnabled("Edit", "Paste"),         selectAll,
                ToolEnabled(MainFrame::ID_UNDO_TOOL), ToolEnabled(MainFrame::ID_REDO_TOOL)};
    }

    std::vector<wxSFShapeBase*> TopShapes(Screen* screen) const
    {
        std::vector<wxSFShapeBase*> shapes;
        for (xsSerializable* item : screen->GetDiagramManager()->GetRootItem()->GetChildrenList())
            if (auto* shape = dynamic_cast<wxSFShapeBase*>(item))
                shapes.push_back(shape);
        return shapes;
    }

    // The screen item's children name exactly the diagram's top-level shapes, one each.
    ::testing::AssertionResult TreeMatchesDiagram(Screen* screen, wxTreeItemId screenItem) const
    {
        TreeCtrl* tree = m_frame->GetTreeCtrl();
        std::vector<wxSFShapeBase*> shapes = TopShapes(screen);
        size_t items = 0;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree->GetFirstChild(screenItem, cookie); item.IsOk();
             item = tree->GetNextChild(screenItem, cookie), ++items) {
            auto found = std::find(shapes.begin(), shapes.end(), DataOf(item)->GetShape());
            if (found == shapes.end())
                return ::testing::AssertionFailure()
                       << "item \"" << tree->GetItemText(item) << "\" names no top-level shape";
            shapes.erase(found);
        }
        if (!shapes.empty())
            return ::testing::AssertionFailure() << shapes.size() << " shapes without an item";
        return ::testing::AssertionSuccess() << items << " items";
    }
};

// Without a selected page the history items keep whatever state they had and the commands do
// nothing; the history tools, "Select All" and the align items are off.
TEST_F(EditCommandClipboardTest, WithoutAPageTheCommandsDoNothingAndTheItemsKeepTheirState)
{
    for (const bool withProject : {false, true}) {
        SCOPED_TRACE(withProject ? "project open, its pages closed" : "no project");
        m_frame = AppFrame();
        std::unique_ptr<OpenedDemo> demo;
        if (withProject) {
            demo = std::make_unique<OpenedDemo>(m_frame);
            m_frame->CloseScreenPage(SelectedPage());
            ASSERT_EQ(NotebookOf(m_frame)->GetPageCount(), 0u);
        }
        for (const bool before : {true, false}) {
            for (const char* item : HistoryItems)
                SetItemEnabled("Edit", item, before);
            EXPECT_EQ(State(),
                      (EditState{before, before, before, before, before, false, false, false}));
        }

        // Every edit command with every item on: nothing changes, nothing is asked.
        for (const char* item : HistoryItems)
            SetItemEnabled("Edit", item, true);
        ModalDialogScript dialogs;
        for (const char* item : HistoryItems)
            EXPECT_TRUE(Choose(m_frame, "Edit", item)) << item;
        for (const char* item : SelectionItems)
            EXPECT_TRUE(Choose(m_frame, "Edit", item)) << item;
        EXPECT_TRUE(UseTool(MainFrame::ID_UNDO_TOOL));
        EXPECT_TRUE(UseTool(MainFrame::ID_REDO_TOOL));
        if (withProject) {
            EXPECT_EQ(TopShapes(ScreenAt(m_frame->GetProject(), 0)).size(), 3u);
            EXPECT_FALSE(m_frame->GetProject()->IsModified());
        }
        DiscardAppFrame();
    }
}

// The update rules follow the selected canvas through a session of edit commands, each given
// through its menu item, and each command does what it says on that canvas and its tree.
TEST_F(EditCommandClipboardTest, ItemsFollowTheSelectedCanvasThroughTheEditCommands)
{
    OpenedDemo demo(m_frame);
    Screen* screen = ScreenAt(m_frame->GetProject(), 0);
    WorkPanel* page = SelectedPage();
    ASSERT_TRUE(page && page->GetScreen() == screen);
    ScreenCanvas* canvas = page->GetCanvas();
    ASSERT_EQ(TopShapes(screen).size(), 3u);

    auto selected = [&] {
        ShapeList shapes;
        canvas->GetSelectedShapes(shapes);
        return shapes.GetCount();
    };
    struct Step
    {
        const char* command; // nullptr: the page as opened
        EditState state;
        size_t shapes;   // top-level shapes afterwards
        size_t selected; // shapes selected afterwards
    };
    // Columns: undo, redo, cut, copy, paste, select all + align; the undo and redo tools.
    const std::vector<Step> steps = {
        {nullptr, {false, false, false, false, false, true, false, false}, 3, 0},
        {"Select All", {false, false, true, true, false, true, false, false}, 3, 3},
        {"Copy", {false, false, true, true, true, true, false, false}, 3, 3},
        {"Paste", {true, false, true, true, true, true, true, false}, 6, 3},
        {"Undo", {false, true, false, false, true, true, false, true}, 3, 0},
        {"Redo", {true, false, false, false, true, true, true, false}, 6, 0},
        {"Select All", {true, false, true, true, true, true, true, false}, 6, 6},
        {"Cut", {true, false, false, false, true, true, true, false}, 0, 0},
        {"Undo", {true, true, false, false, true, true, true, true}, 6, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command ? step.command : "as opened");
        if (step.command) {
            ModalDialogScript dialogs;
            EXPECT_TRUE(Choose(m_frame, "Edit", step.command));
            PumpEvents();
        }
        EXPECT_EQ(State(), step.state);
        EXPECT_EQ(canvas->CanUndo(), step.state.undo);
        EXPECT_EQ(TopShapes(screen).size(), step.shapes);
        EXPECT_EQ(selected(), step.selected);
    }

    // A second page selected: the rules follow it, not the first page's history.
    m_frame->OpenScreenPage(ScreenAt(m_frame->GetProject(), 1), ScreenItems().at(1));
    EXPECT_EQ(State(), (EditState{false, false, false, false, true, true, false, false}));
}

// The demo's picture holds a nested text: pasting it and stepping through the history must
// still leave one tree item per top-level shape, none naming a shape that has gone.
TEST_F(EditCommandClipboardTest, PasteUndoRedoAndCutKeepTheTreeInStep)
{
    OpenedDemo demo(m_frame);
    Screen* screen = ScreenAt(m_frame->GetProject(), 0);
    const wxTreeItemId screenItem = ScreenItems().at(0);
    ASSERT_TRUE(TreeMatchesDiagram(screen, screenItem));
    ModalDialogScript dialogs;
    for (const char* command :
         {"Select All", "Copy", "Paste", "Undo", "Redo", "Select All", "Cut", "Undo"}) {
        SCOPED_TRACE(command);
        EXPECT_TRUE(Choose(m_frame, "Edit", command));
        PumpEvents();
        EXPECT_TRUE(TreeMatchesDiagram(screen, screenItem));
    }
}

TEST_F(EditCommandClipboardTest, HistoryToolsStepTheSelectedCanvas)
{
    OpenedDemo demo(m_frame);
    Screen* screen = ScreenAt(m_frame->GetProject(), 0);
    ModalDialogScript dialogs;
    EXPECT_TRUE(Choose(m_frame, "Edit", "Select All"));
    EXPECT_TRUE(Choose(m_frame, "Edit", "Cut"));
    ASSERT_TRUE(TopShapes(screen).empty());
    EXPECT_TRUE(UseTool(MainFrame::ID_UNDO_TOOL));
    EXPECT_EQ(TopShapes(screen).size(), 3u);
    EXPECT_TRUE(UseTool(MainFrame::ID_REDO_TOOL));
    EXPECT_TRUE(TopShapes(screen).empty());
}

// The four align items line the selected shapes up on the selection's outer edges.
TEST_F(EditCommandClipboardTest, AlignItemsLineUpTheSelectedShapes)
{
    OpenedDemo demo(m_frame);
    Screen* screen = ScreenAt(m_frame->GetProject(), 0);
    ModalDialogScript dialogs;
    EXPECT_TRUE(Choose(m_frame, "Edit", "Select All"));
    const auto shapes = TopShapes(screen);
    ASSERT_EQ(shapes.size(), 3u);

    struct Case
    {
        const char* item;
        std::function<double(const wxRect&)> edge;
        bool largest;
    };
    const std::vector<Case> cases = {
        {"Align Left", [](const wxRect& r) { return double(r.GetLeft()); }, false},
        {"Align Right", [](const wxRect& r) { return double(r.GetRight()); }, true},
        {"Align Top", [](const wxRect& r) { return double(r.GetTop()); }, false},
        {"Align Bottom", [](const wxRect& r) { return double(r.GetBottom()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        double outer = c.edge(shapes[0]->GetBoundingBox());
        for (wxSFShapeBase* shape : shapes)
            outer = c.largest ? std::max(outer, c.edge(shape->GetBoundingBox()))
                              : std::min(outer, c.edge(shape->GetBoundingBox()));
        EXPECT_TRUE(Choose(m_frame, "Edit", c.item));
        for (wxSFShapeBase* shape : shapes)
            EXPECT_LE(std::abs(c.edge(shape->GetBoundingBox()) - outer), 1.0);
    }
    Settle();
    EXPECT_TRUE(ItemEnabled("Edit", "Undo")) << "each alignment is a step of the history";
}

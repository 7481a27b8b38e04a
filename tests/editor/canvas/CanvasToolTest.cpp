/*
 * Tests the canvas tools that add a shape with a click: the bitmap, text and button tools, and the
 * design mode they return to. Each test picks a tool with SetToolMode, queues the answers to any
 * modal question on a ModalDialogScript, clicks through the fixture, and then checks the shapes,
 * tree items, property grid and undo history. VerifyAllUsed fails when a queued answer was never
 * asked for, so every test queues exactly the questions its clicks raise. All tests run on the
 * same demo screen and compare against values taken before the click rather than fixed counts.
 */
#include "tests/editor/canvas/CanvasFixture.h"

#include "editor/grid/PropgridSelection.h"

#include <wx/button.h>

namespace
{
// One row per tool: a name for the trace, the mode given to SetToolMode, the class the new shape
// must have, and the name both the shape and its tree item must carry.
struct ToolCase
{
    const char* name;
    int mode;
    wxClassInfo* type;
    const char* label;
};

const ToolCase ToolCases[] = {
    {"bitmap", MainFrame::TOOL_BITMAP, wxCLASSINFO(BitmapShape), "Bitmap shape"},
    {"text", MainFrame::TOOL_TEXT, wxCLASSINFO(TextShape), "Text shape"},
    {"button", MainFrame::TOOL_BUTTON, wxCLASSINFO(ButtonShape), "Button shape"},
};
}

class CanvasToolTest : public CanvasTest
{
protected:
    // Queues the answer that confirms the tool's question, if it asks one.
    void Confirm(ModalDialogScript& dialogs, int mode, const wxString& text = "Hello")
    {
        // The button tool asks nothing, so no answer is queued for it; an unused answer would make
        // VerifyAllUsed fail.
        if (mode == MainFrame::TOOL_BITMAP)
            dialogs.ExpectFile(m_demo->Folder() + "/img/logo.png");
        else if (mode == MainFrame::TOOL_TEXT)
            dialogs.ExpectTextEntry(text);
    }
};

TEST_F(CanvasToolTest, EachToolMakesANamedShapeWithItsTreeItemAndOneUndoStep)
{
    // All rows run in one fixture, so each row measures against counts taken just before it, after
    // the shapes of earlier rows.
    for (const ToolCase& tool : ToolCases) {
        SCOPED_TRACE(tool.name);

        const auto shapesBefore = TopShapes();
        const auto labelsBefore = ItemLabels();
        const wxTreeItemId selectedBefore = Tree()->GetSelection();
        // The history state count checks that one tool click adds exactly one undo step.
        const size_t statesBefore = Canvas()->GetHistoryManager().GetStateCount();

        m_frame->SetToolMode(tool.mode);
        ModalDialogScript dialogs;
        Confirm(dialogs, tool.mode);
        Click(At(300, 200));
        EXPECT_TRUE(dialogs.VerifyAllUsed());

        const auto shapes = TopShapes();
        ASSERT_EQ(shapes.size(), shapesBefore.size() + 1);
        // The new shape is expected last among the top-level shapes.
        wxSFShapeBase* added = shapes.back();
        EXPECT_EQ(added->GetClassInfo(), tool.type);
        EXPECT_EQ(NameOf(added), tool.label);
        EXPECT_EQ(added->GetAbsolutePosition(), wxRealPoint(300, 200));

        const auto items = ShapeItems();
        ASSERT_EQ(items.size(), labelsBefore.size() + 1);
        EXPECT_EQ(items.back().first, tool.label);
        EXPECT_EQ(items.back().second, added);
        // Adding a shape must leave the tree selection where it was.
        EXPECT_EQ(Tree()->GetSelection(), selectedBefore) << "the tree selection moved";

        // Without Ctrl held, a tool is used once and the frame falls back to design mode.
        EXPECT_EQ(m_frame->GetToolMode(), MainFrame::TOOL_DESIGN);
        EXPECT_EQ(Canvas()->GetHistoryManager().GetStateCount(), statesBefore + 1);

        // One undo takes the shape and its item away; redo brings it back with a new item.
        Canvas()->UndoChange();
        EXPECT_EQ(TopShapes().size(), shapesBefore.size());
        // Counts of this label are compared rather than list sizes, so items of the demo that
        // share the label do not break the check.
        EXPECT_EQ(LabelCount(tool.label), LabelCount(tool.label, labelsBefore));
        EXPECT_TRUE(TreeMatchesDiagram());
        EXPECT_EQ(GridSelection().GetKind(), PropgridSelection::NOTHING);
        Canvas()->RedoChange();
        ASSERT_EQ(TopShapes().size(), shapesBefore.size() + 1);
        EXPECT_EQ(NameOf(TopShapes().back()), tool.label);
        EXPECT_EQ(LabelCount(tool.label), LabelCount(tool.label, labelsBefore) + 1);
        EXPECT_TRUE(TreeMatchesDiagram());
    }
    // The zoom is never changed here, so native buttons are expected, including the one the button
    // row added.
    EXPECT_TRUE(NativeButtons(true));
}

TEST_F(CanvasToolTest, ToolsAskTheirQuestionsWithTheirOwnTexts)
{
    ModalDialogScript dialogs;
    m_frame->SetToolMode(MainFrame::TOOL_BITMAP);
    dialogs.ExpectFile(m_demo->Folder() + "/img/logo.png");
    Click(At(20, 100));
    m_frame->SetToolMode(MainFrame::TOOL_TEXT);
    dialogs.ExpectTextEntry("x");
    Click(At(20, 200));
    ASSERT_TRUE(dialogs.VerifyAllUsed());
    // One record per question, kept in the order the questions were asked.
    ASSERT_EQ(dialogs.GetRecords().size(), 2u);

    const ModalDialogRecord& file = dialogs.GetRecords()[0];
    EXPECT_EQ(file.message, "Load bitmap image...");
    EXPECT_EQ(file.wildcard, PropgridSelection::ImageWildcard);
    // The file question must open an existing file only.
    EXPECT_TRUE(file.style & wxFD_OPEN);
    EXPECT_TRUE(file.style & wxFD_FILE_MUST_EXIST);
    const ModalDialogRecord& text = dialogs.GetRecords()[1];
    EXPECT_EQ(text.className, "wxTextEntryDialog");
    EXPECT_EQ(text.caption, "Enter text");
}

TEST_F(CanvasToolTest, CancelledQuestionChangesNothingAndKeepsTheTool)
{
    struct Case
    {
        const char* name;
        int mode;
    };
    for (const Case& c :
         {Case{"bitmap", MainFrame::TOOL_BITMAP}, Case{"text", MainFrame::TOOL_TEXT}}) {
        SCOPED_TRACE(c.name);
        const auto shapes = TopShapes();
        const auto labels = ItemLabels();
        const bool couldUndo = Canvas()->CanUndo();
        const size_t states = Canvas()->GetHistoryManager().GetStateCount();

        m_frame->SetToolMode(c.mode);
        {
            ModalDialogScript dialogs;
            if (c.mode == MainFrame::TOOL_BITMAP)
                dialogs.ExpectFile(m_demo->Folder() + "/img/logo.png", wxID_CANCEL);
            else
                dialogs.ExpectTextEntry("typed", wxID_CANCEL);
            Click(At(300, 200));
            EXPECT_TRUE(dialogs.VerifyAllUsed());
        }
        // Whole lists are compared, so a replaced or reordered shape is caught as well as an added
        // one.
        EXPECT_EQ(TopShapes(), shapes);
        EXPECT_EQ(ItemLabels(), labels);
        EXPECT_EQ(Canvas()->CanUndo(), couldUndo);
        EXPECT_EQ(Canvas()->GetHistoryManager().GetStateCount(), states);
        // The tool stays picked after a cancel, which is why the next click below asks its
        // question again.
        EXPECT_EQ(m_frame->GetToolMode(), c.mode);

        // The next click asks again.
        ModalDialogScript again;
        if (c.mode == MainFrame::TOOL_BITMAP)
            again.ExpectFile(m_demo->Folder() + "/img/logo.png");
        else
            again.ExpectTextEntry("typed");
        Click(At(300, 200));
        EXPECT_TRUE(again.VerifyAllUsed());
        EXPECT_EQ(TopShapes().size(), shapes.size() + 1);
    }
}

TEST_F(CanvasToolTest, EmptyTextMakesATextShapeWithEmptyText)
{
    m_frame->SetToolMode(MainFrame::TOOL_TEXT);
    ModalDialogScript dialogs;
    // An empty answer is accepted, not taken as a cancel.
    dialogs.ExpectTextEntry("");
    Click(At(100, 100));
    ASSERT_TRUE(dialogs.VerifyAllUsed());
    auto* text = dynamic_cast<TextShape*>(TopShapes().back());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetText(), "");
    EXPECT_EQ(NameOf(text), "Text shape");
    EXPECT_EQ(ItemLabels().back(), "Text shape");
}

TEST_F(CanvasToolTest, BitmapToolStoresThePathRelativeToTheBaseDirectoryAlsoForAnUnreadablePicture)
{
    TempDir files;
    // The file has a picture's extension but text for its contents, so it cannot be read as an
    // image.
    ASSERT_TRUE(files.WriteFile("broken.png", "this is not a picture"));
    struct Case
    {
        const char* name;
        wxString path;
        bool readable;
    };
    const Case cases[] = {
        {"picture", m_demo->Folder() + "/img/logo.png", true},
        {"unreadable", files.Path("broken.png"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_frame->SetToolMode(MainFrame::TOOL_BITMAP);
        ModalDialogScript dialogs;
        dialogs.ExpectFile(c.path);
        Click(At(200, 150));
        ASSERT_TRUE(dialogs.VerifyAllUsed());

        auto* bitmap = dynamic_cast<BitmapShape*>(TopShapes().back());
        ASSERT_TRUE(bitmap);
        wxFileName expected(c.path);
        // The expected path is made relative the same way, so the check holds for any base
        // directory and for the unreadable file too.
        expected.MakeRelativeTo(BitmapShape::BaseDirectory);
        EXPECT_EQ(bitmap->GetBitmapPath(), expected.GetFullPath());
        EXPECT_EQ(NameOf(bitmap), "Bitmap shape");
        EXPECT_EQ(ItemLabels().back(), "Bitmap shape");
        // The picture's size is only checked where the file can be read.
        if (c.readable) {
            EXPECT_EQ(bitmap->GetRectSize(), wxRealPoint(64, 32));
        }
    }
}

// At 100 % the new shape hosts the native button it takes its look from; at any other zoom it
// has the same text, font and colour, drawn hatched like every other button there, and gets
// its native button when the zoom comes back to 100 %.
TEST_F(CanvasToolTest, ButtonToolGivesANativeButtonsLookAndTheButtonItselfAtFullSizeOnly)
{
    // Each round sets its zoom, adds a button, then returns to 100 %, so the next round starts
    // from full size again.
    for (int percent : {100, 150, 200}) {
        SCOPED_TRACE(percent);
        Zoom(percent);
        m_frame->SetToolMode(MainFrame::TOOL_BUTTON);
        Click(At(250, 150));
        auto* shape = dynamic_cast<ButtonShape*>(TopShapes().back());
        ASSERT_TRUE(shape);
        EXPECT_EQ(NameOf(shape), "Button shape");
        EXPECT_EQ(shape->GetText(), "Button");
        EXPECT_EQ(shape->GetProcessEvents(),
                  ControlShape::KeyToCanvas | ControlShape::MouseToCanvas);
        EXPECT_EQ(shape->GetControlOffset(), 0);
        EXPECT_TRUE(shape->GetAcceptedChildren().IsEmpty());
        // Native buttons are expected only at 100 %; at 150 and 200 % every button is drawn
        // instead.
        EXPECT_TRUE(NativeButtons(percent == 100));
        if (percent != 100) {
            // Drawn without its native button, the shape uses the same fill style as its
            // modification fill, which is the hatching.
            EXPECT_EQ(shape->GetFill().GetStyle(), shape->GetModificationFill().GetStyle());
        }
        const wxFont font = shape->GetFont();
        const wxColour colour = shape->GetColour();

        // Coming back to 100 % must give the shape its native button, a child of the canvas.
        Zoom(100);
        auto* button = dynamic_cast<wxButton*>(shape->GetControl());
        ASSERT_TRUE(button);
        EXPECT_EQ(button->GetParent(), Canvas());
        EXPECT_EQ(button->GetLabel(), "Button");
        EXPECT_EQ(button->GetSize(), wxSize(100, 50));
        // With the native button shown, the shape's own fill is transparent, so only the native
        // button is seen.
        EXPECT_EQ(shape->GetFill().GetStyle(), wxBRUSHSTYLE_TRANSPARENT);
        // The look taken at the zoom is the native button's own.
        EXPECT_EQ(font, button->GetFont());
        EXPECT_EQ(colour, button->GetForegroundColour());
        EXPECT_EQ(shape->GetFont(), font);
        EXPECT_EQ(shape->GetColour(), colour);
    }
}

TEST_F(CanvasToolTest, CtrlKeepsTheTool)
{
    m_frame->SetToolMode(MainFrame::TOOL_TEXT);
    ModalDialogScript dialogs;
    // Two answers are queued in order, one for each of the two clicks.
    dialogs.ExpectTextEntry("one").ExpectTextEntry("two");
    const size_t before = TopShapes().size();
    // The second argument holds Ctrl for this click, so the tool is kept; the next click without
    // it returns to design mode.
    Click(At(100, 100), true);
    EXPECT_EQ(m_frame->GetToolMode(), MainFrame::TOOL_TEXT);
    Click(At(100, 150), false);
    EXPECT_EQ(m_frame->GetToolMode(), MainFrame::TOOL_DESIGN);
    EXPECT_TRUE(dialogs.VerifyAllUsed());
    EXPECT_EQ(TopShapes().size(), before + 2);
}

TEST_F(CanvasToolTest, ToolClickOnAShapeAddsATopLevelShapeAndLeavesTheOtherAlone)
{
    wxSFShapeBase* logo = ShapeNamed("Logo");
    ASSERT_TRUE(logo);
    const wxRealPoint position = logo->GetAbsolutePosition();
    // The cast relies on the demo's Logo shape being a rectangle shape.
    const wxRealPoint size = static_cast<wxSFRectShape*>(logo)->GetRectSize();
    const size_t children = logo->GetChildrenList().GetCount();
    ASSERT_FALSE(logo->IsSelected());

    m_frame->SetToolMode(MainFrame::TOOL_TEXT);
    ModalDialogScript dialogs;
    dialogs.ExpectTextEntry("on top");
    // Five pixels inside the logo's top left, so the click lands on the logo rather than on empty
    // canvas.
    Click(At(position.x + 5, position.y + 5));
    ASSERT_TRUE(dialogs.VerifyAllUsed());

    wxSFShapeBase* added = TopShapes().back();
    // The new shape's parent is the diagram root, not the logo it was drawn on.
    EXPECT_EQ(added->GetParent(), Manager()->GetRootItem());
    EXPECT_EQ(NameOf(added), "Text shape");
    EXPECT_FALSE(logo->IsSelected());
    EXPECT_EQ(logo->GetAbsolutePosition(), position);
    EXPECT_EQ(static_cast<wxSFRectShape*>(logo)->GetRectSize(), size);
    EXPECT_EQ(logo->GetChildrenList().GetCount(), children);
}

TEST_F(CanvasToolTest, DesignClickSelectsTheShapesTreeItemAndShowsItInTheGrid)
{
    wxSFShapeBase* logo = ShapeNamed("Logo");
    ASSERT_TRUE(logo);
    // No tool is picked, so the click is a design-mode click that selects the shape under it.
    Click(At(logo->GetAbsolutePosition().x + 5, logo->GetAbsolutePosition().y + 5));
    EXPECT_TRUE(logo->IsSelected());
    // The item is searched for under the screen's own tree item.
    const wxTreeItemId item = Tree()->FindShapeItem(logo, m_screenItem);
    ASSERT_TRUE(item.IsOk());
    EXPECT_EQ(Tree()->GetSelection(), item);
    EXPECT_EQ(GridSelection().GetShape(), logo);
}

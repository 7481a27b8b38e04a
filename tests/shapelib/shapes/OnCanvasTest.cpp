// Shapes on a canvas: text measured there, hover tracking and the shape events.

#include "shapelib/wxSFDiagramManager.h"
#include "shapelib/wxSFRectShape.h"
#include "shapelib/wxSFShapeCanvas.h"
#include "shapelib/wxSFTextShape.h"
#include "tests/support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <memory>
#include <vector>

namespace
{
// Puts a 400 × 300 canvas bound to m_manager into a shown frame and pumps events, so shapes added
// in a test can measure text with the canvas's DC.
class CanvasFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame =
            new wxFrame(nullptr, wxID_ANY, wxT("shapes"), wxDefaultPosition, wxSize(400, 300));
        m_canvas =
            new wxSFShapeCanvas(&m_manager, m_frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
        m_frame->Show();
        PumpEvents();
    }

    void TearDown() override
    {
        // The canvas is detached from m_manager before its frame goes, because m_manager is a
        // fixture member destroyed only after TearDown.
        m_canvas->SetDiagramManager(nullptr);
        // Destroy only schedules the frame's deletion; pumping events lets the frame and the
        // canvas inside it go while the fixture still exists.
        m_frame->Destroy();
        PumpEvents();
    }

    // Width is the line's measured extent, but height is the DC's character height, the per-line
    // height the expected text sizes are built from.
    wxSize Extent(const wxString& line, const wxFont& font)
    {
        wxClientDC dc(m_canvas);
        dc.SetFont(font);
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(line, &w, &h);
        return wxSize(w, dc.GetCharHeight());
    }

    wxSFDiagramManager m_manager;
    wxFrame* m_frame = nullptr;
    wxSFShapeCanvas* m_canvas = nullptr;
};

// Records the shape events that reach the canvas.
class EventLog : public wxEvtHandler
{
public:
    // Binds to the canvas on construction and unbinds in the destructor, so a log must not outlive
    // its canvas; each test keeps its log inside the canvas's lifetime.
    explicit EventLog(wxSFShapeCanvas* canvas) : m_canvas(canvas)
    {
        for (const auto& type : MouseTypes())
            m_canvas->Bind(type, &EventLog::OnMouse, this);
        m_canvas->Bind(wxEVT_SF_SHAPE_HANDLE_END, &EventLog::OnHandle, this);
    }
    ~EventLog() override
    {
        for (const auto& type : MouseTypes())
            m_canvas->Unbind(type, &EventLog::OnMouse, this);
        m_canvas->Unbind(wxEVT_SF_SHAPE_HANDLE_END, &EventLog::OnHandle, this);
    }

    // One recorded event: its type, the shape and id it carries, and the mouse position, or the
    // handle's position for handle events.
    struct Entry
    {
        wxEventType type;
        wxSFShapeBase* shape;
        int id;
        wxPoint pos;
    };
    std::vector<Entry> entries;

private:
    // One list serves both Bind and Unbind, which keeps the two in step for all six drag and hover
    // types.
    static std::vector<wxEventTypeTag<wxSFShapeMouseEvent>> MouseTypes()
    {
        return {wxEVT_SF_SHAPE_DRAG_BEGIN,  wxEVT_SF_SHAPE_DRAG,       wxEVT_SF_SHAPE_DRAG_END,
                wxEVT_SF_SHAPE_MOUSE_ENTER, wxEVT_SF_SHAPE_MOUSE_OVER, wxEVT_SF_SHAPE_MOUSE_LEAVE};
    }
    void OnMouse(wxSFShapeMouseEvent& event)
    {
        entries.push_back(
            {event.GetEventType(), event.GetShape(), event.GetId(), event.GetMousePosition()});
    }
    void OnHandle(wxSFShapeHandleEvent& event)
    {
        entries.push_back({event.GetEventType(), event.GetShape(), event.GetId(),
                           event.GetHandle().GetPosition()});
    }

    wxSFShapeCanvas* m_canvas;
};
}

TEST_F(CanvasFixture, TextIsMeasuredOnTheCanvas)
{
    auto* text = static_cast<wxSFTextShape*>(
        m_manager.AddShape(new wxSFTextShape(), nullptr, wxPoint(10, 10), sfINITIALIZE));
    ASSERT_NE(nullptr, text);

    text->SetText(wxT("Hello"));
    // hello is the expected box of a single line in the shape's current font.
    const wxSize hello = Extent(wxT("Hello"), text->GetFont());
    EXPECT_EQ(wxRealPoint(hello.x, hello.y), text->GetRectSize());

    // Lines are split at \n and \r alike; a CR-LF pair gives an empty line between.
    text->SetText(wxT("a\nlongest line\r\nc"));
    const wxSize longest = Extent(wxT("longest line"), text->GetFont());
    // The text splits into "a", "longest line", an empty line between \r and \n, and "c": four
    // lines, as wide as the longest.
    EXPECT_EQ(wxRealPoint(longest.x, 4 * longest.y), text->GetRectSize());

    text->SetText(wxEmptyString);
    // Empty text keeps one line's height and a width of 1, not 0.
    EXPECT_EQ(wxRealPoint(1, hello.y), text->GetRectSize());

    text->SetText(wxT("Hello"));
    text->SetFont(wxFont(wxFontInfo(30).Family(wxFONTFAMILY_SWISS)));
    // A 30-point font must come out more than twice as large in both directions as hello, which
    // was measured in the default font.
    EXPECT_GT(text->GetRectSize().x, hello.x * 2);
    EXPECT_GT(text->GetRectSize().y, hello.y * 2);
}

TEST_F(CanvasFixture, HugeTextIsMeasuredAndDrawnWithoutStalling)
{
    auto* text = static_cast<wxSFTextShape*>(
        m_manager.AddShape(new wxSFTextShape(), nullptr, wxPoint(0, 0), sfINITIALIZE));
    // One line of 1 MiB must measure wider than 10000 pixels, and 100000 lines of "line" taller
    // than 100000, i.e. more than one pixel per line.
    text->SetText(wxString(1024 * 1024, 'x'));
    EXPECT_GT(text->GetRectSize().x, 10000);
    wxString lines;
    for (int i = 0; i < 100000; ++i)
        lines += wxT("line\n");
    text->SetText(lines);
    EXPECT_GT(text->GetRectSize().y, 100000);

    // Drawing both texts into a 200 × 200 bitmap has no check of its own; the test passes if it
    // finishes.
    wxBitmap bitmap(200, 200, 24);
    wxMemoryDC dc(bitmap);
    text->Draw(dc);
    text->SetText(wxString(1024 * 1024, 'x'));
    text->Draw(dc);
    dc.SelectObject(wxNullBitmap);
}

TEST_F(CanvasFixture, DragSendsEventsOnlyForShapesThatEmitThem)
{
    auto* rect = static_cast<wxSFRectShape*>(
        m_manager.AddShape(new wxSFRectShape(), nullptr, wxPoint(10, 10), sfINITIALIZE));
    ASSERT_NE(nullptr, rect);

    for (bool emits : {false, true}) {
        SCOPED_TRACE(emits ? "emits" : "silent");
        if (emits)
            rect->AddStyle(wxSFShapeBase::sfsEMIT_EVENTS);
        // MoveTo puts the rect, moved by the previous pass's drag, back at 10,10; the style added
        // in the second pass stays set.
        rect->MoveTo(10, 10);
        // A fresh log each pass, bound after the reset, so only this drag's events count.
        EventLog log(m_canvas);
        rect->DoBeginDrag(wxPoint(20, 20));
        rect->DoDragging(wxPoint(25, 30));
        rect->DoEndDrag(wxPoint(25, 30));
        // The drag from 20,20 to 25,30 moves the rect by 5,10, from 10,10 to 15,20, whether or not
        // it emits events.
        EXPECT_EQ(wxRealPoint(15, 20), rect->GetAbsolutePosition());
        if (!emits) {
            EXPECT_TRUE(log.entries.empty());
            continue;
        }
        ASSERT_EQ(3u, log.entries.size());
        EXPECT_EQ(wxEVT_SF_SHAPE_DRAG_BEGIN, log.entries[0].type);
        EXPECT_EQ(wxEVT_SF_SHAPE_DRAG, log.entries[1].type);
        EXPECT_EQ(wxEVT_SF_SHAPE_DRAG_END, log.entries[2].type);
        EXPECT_EQ(rect, log.entries[2].shape);
        EXPECT_EQ(rect->GetId(), log.entries[2].id);
        EXPECT_EQ(wxPoint(25, 30), log.entries[2].pos);

        log.entries.clear();
        rect->Select(true);
        wxSFShapeHandle* handle = rect->GetHandle(wxSFShapeHandle::hndRIGHT);
        // The rect now sits at 15,20 and 114,45 is taken as a point on its right handle; a drag
        // begun and ended without motion still sends exactly one HANDLE_END.
        handle->DoBeginDrag(wxPoint(114, 45));
        handle->DoEndDrag(wxPoint(114, 45));
        ASSERT_EQ(1u, log.entries.size());
        EXPECT_EQ(wxEVT_SF_SHAPE_HANDLE_END, log.entries[0].type);
    }
}

TEST_F(CanvasFixture, HoverFollowsTheShapeUnderTheCursor)
{
    auto* lower = static_cast<wxSFRectShape*>(
        m_manager.AddShape(new wxSFRectShape(), nullptr, wxPoint(10, 10), sfINITIALIZE));
    auto* upper = static_cast<wxSFRectShape*>(
        m_manager.AddShape(new wxSFRectShape(), nullptr, wxPoint(60, 30), sfINITIALIZE));
    upper->AddStyle(wxSFShapeBase::sfsEMIT_EVENTS);
    EventLog log(m_canvas);

    // The canvas's record of the shape under the cursor is updated before the shapes see the move,
    // because hovering depends on which shape it found.
    auto moveTo = [&](const wxPoint& pos) {
        m_canvas->UpdateShapeUnderCursorCache(pos);
        lower->DoMouseMove(pos);
        upper->DoMouseMove(pos);
    };

    moveTo(wxPoint(70, 40)); // over both: the upper one is hovered
    EXPECT_TRUE(upper->IsMouseOver());
    EXPECT_FALSE(lower->IsMouseOver());
    // 71,41 is still on upper, so this move gives its MOUSE_OVER.
    moveTo(wxPoint(71, 41));
    // 20,20 lies only on lower, so upper is left and lower becomes hovered.
    moveTo(wxPoint(20, 20));
    EXPECT_FALSE(upper->IsMouseOver());
    EXPECT_TRUE(lower->IsMouseOver());

    // Only upper emits events, so the three entries are its enter, over and leave; lower's hover
    // sends none.
    ASSERT_EQ(3u, log.entries.size());
    EXPECT_EQ(wxEVT_SF_SHAPE_MOUSE_ENTER, log.entries[0].type);
    EXPECT_EQ(wxEVT_SF_SHAPE_MOUSE_OVER, log.entries[1].type);
    EXPECT_EQ(wxEVT_SF_SHAPE_MOUSE_LEAVE, log.entries[2].type);

    // Without hovering on the canvas nothing is hovered.
    m_canvas->RemoveStyle(wxSFShapeCanvas::sfsHOVERING);
    moveTo(wxPoint(21, 21));
    EXPECT_FALSE(lower->IsMouseOver());
}

TEST_F(CanvasFixture, TextHandlesScaleTheFontAndKeepTheOppositeEdge)
{
    auto* text = static_cast<wxSFTextShape*>(
        m_manager.AddShape(new wxSFTextShape(), nullptr, wxPoint(100, 50), sfINITIALIZE));
    text->SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS)));
    text->SetText(wxT("Resize me"));
    text->Select(true);

    const wxRect before = text->GetBoundingBox();
    wxSFShapeHandle* right = text->GetHandle(wxSFShapeHandle::hndRIGHT);
    const wxPoint edge(before.GetRight(), before.y + before.height / 2);
    // Dragging the right handle from the middle of the right edge to x + 2 × width doubles the
    // width, so the font goes from 10 to 20 while the left edge stays put.
    right->DoBeginDrag(edge);
    right->DoDragging(wxPoint(before.x + 2 * before.width, edge.y));
    right->DoEndDrag(wxPoint(before.x + 2 * before.width, edge.y));
    EXPECT_EQ(20, text->GetFont().GetPointSize());
    EXPECT_EQ(before.x, text->GetBoundingBox().x);
    EXPECT_GT(text->GetBoundingBox().width, before.width * 3 / 2);

    const wxRect wide = text->GetBoundingBox();
    wxSFShapeHandle* left = text->GetHandle(wxSFShapeHandle::hndLEFT);
    const wxPoint leftEdge(wide.x, wide.y + wide.height / 2);
    // Dragging the left handle from the left edge to the middle halves the width, so the font goes
    // back from 20 to 10 while the right edge stays within a pixel.
    left->DoBeginDrag(leftEdge);
    left->DoDragging(wxPoint(wide.x + wide.width / 2, leftEdge.y));
    left->DoEndDrag(wxPoint(wide.x + wide.width / 2, leftEdge.y));
    EXPECT_EQ(10, text->GetFont().GetPointSize());
    EXPECT_NEAR(wide.x + wide.width, text->GetBoundingBox().x + text->GetBoundingBox().width, 1);

    // Corner handles leave text alone.
    const wxRect now = text->GetBoundingBox();
    wxSFShapeHandle* corner = text->GetHandle(wxSFShapeHandle::hndRIGHTBOTTOM);
    corner->DoBeginDrag(wxPoint(now.GetRight(), now.GetBottom()));
    corner->DoDragging(wxPoint(now.GetRight() + 50, now.GetBottom() + 50));
    corner->DoEndDrag(wxPoint(now.GetRight() + 50, now.GetBottom() + 50));
    // The corner drag of 50,50 must leave the box exactly as it was.
    EXPECT_EQ(now, text->GetBoundingBox());
}

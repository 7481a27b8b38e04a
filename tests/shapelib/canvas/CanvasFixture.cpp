#include "CanvasFixture.h"

#include "tests/support/EventPump.h"

void CanvasTest::SetUp()
{
    m_frame = new wxFrame(nullptr, wxID_ANY, wxT("canvas"), wxPoint(0, 0), wxSize(460, 360));
    m_manager = new wxSFDiagramManager();
    m_canvas = new RecordingCanvas(m_manager, m_frame);
    // The canvas fills the frame: make that 400 x 300.
    m_frame->SetClientSize(400, 300);
    m_frame->Show();
    PumpEvents();
    m_canvas->ResetRecords();
}

void CanvasTest::TearDown()
{
    delete m_frame;
    delete m_manager;
}

wxSFRectShape* CanvasTest::AddRect(double x, double y, double w, double h)
{
    auto* shape = new wxSFRectShape(wxRealPoint(0, 0), wxRealPoint(w, h), m_manager);
    wxSFShapeBase* added = m_manager->AddShape(shape, nullptr, wxPoint(int(x), int(y)),
                                               sfINITIALIZE, sfDONT_SAVE_STATE);
    EXPECT_NE(added, nullptr);
    shape->MoveTo(x, y);
    return shape;
}

void CanvasTest::Mouse(wxEventType type, const wxPoint& pos, int mods, bool leftDown)
{
    wxMouseEvent event(type);
    event.SetEventObject(m_canvas);
    event.SetPosition(pos);
    event.SetControlDown((mods & modCtrl) != 0);
    event.SetShiftDown((mods & modShift) != 0);
    event.SetLeftDown(leftDown || type == wxEVT_LEFT_DOWN);
    m_canvas->GetEventHandler()->ProcessEvent(event);
}

void CanvasTest::Click(const wxPoint& pos, int mods)
{
    Mouse(wxEVT_MOTION, pos, mods);
    Mouse(wxEVT_LEFT_DOWN, pos, mods);
    Mouse(wxEVT_LEFT_UP, pos, mods);
}

void CanvasTest::Drag(const wxPoint& from, const wxPoint& to, int steps, int mods)
{
    Mouse(wxEVT_MOTION, from, mods);
    Mouse(wxEVT_LEFT_DOWN, from, mods);
    for (int i = 1; i <= steps; ++i) {
        const wxPoint p(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
        Mouse(wxEVT_MOTION, p, mods, true);
    }
    Mouse(wxEVT_LEFT_UP, to, mods);
}

void CanvasTest::Key(int keyCode)
{
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.SetEventObject(m_canvas);
    event.m_keyCode = keyCode;
    m_canvas->GetEventHandler()->ProcessEvent(event);
}

std::vector<wxSFShapeBase*> SelectedShapes(wxSFShapeCanvas* canvas)
{
    ShapeList list;
    canvas->GetSelectedShapes(list);
    return std::vector<wxSFShapeBase*>(list.begin(), list.end());
}

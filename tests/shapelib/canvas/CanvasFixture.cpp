/*
 * Builds the shared fixture: a shown frame holding one RecordingCanvas on a fresh diagram manager.
 * Thin helpers add rects and send synthetic mouse and key input through the canvas's event
 * handler. Records are reset after the startup events are pumped, so tests see only their own
 * repaints.
 */
#include "CanvasFixture.h"

#include "tests/support/EventPump.h"
#include "tests/support/SyntheticInput.h"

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
    // Deleting the frame destroys the child canvas first, and the manager goes after it.
    delete m_frame;
    delete m_manager;
}

wxSFRectShape* CanvasTest::AddRect(double x, double y, double w, double h)
{
    // AddShape only takes integer points, so MoveTo then sets the exact double position.
    auto* shape = new wxSFRectShape(wxRealPoint(0, 0), wxRealPoint(w, h), m_manager);
    wxSFShapeBase* added = m_manager->AddShape(shape, nullptr, wxPoint(int(x), int(y)),
                                               sfINITIALIZE, sfDONT_SAVE_STATE);
    // A failed add is reported, but the shape is still returned.
    EXPECT_NE(added, nullptr);
    shape->MoveTo(x, y);
    return shape;
}

void CanvasTest::Mouse(wxEventType type, const wxPoint& pos, int mods, bool leftDown)
{
    SendMouse(m_canvas, type, pos, mods, leftDown);
}

// The pointer comes over the place first, as it does before a real press.
void CanvasTest::Click(const wxPoint& pos, int mods)
{
    SendMouse(m_canvas, wxEVT_MOTION, pos, mods);
    SendClick(m_canvas, pos, mods);
}

void CanvasTest::Drag(const wxPoint& from, const wxPoint& to, int steps, int mods)
{
    SendMouse(m_canvas, wxEVT_MOTION, from, mods);
    SendDrag(m_canvas, from, to, steps, mods);
}

void CanvasTest::Key(int keyCode)
{
    SendKey(m_canvas, keyCode);
}

std::vector<wxSFShapeBase*> SelectedShapes(wxSFShapeCanvas* canvas)
{
    ShapeList list;
    canvas->GetSelectedShapes(list);
    return std::vector<wxSFShapeBase*>(list.begin(), list.end());
}

/*
 * Builds a gtest fixture with a frame, a panel and a shape canvas of 480 x 272 pixels bound to the
 * fixture's own diagram manager, pumping events so the windows exist before each test. Helpers add
 * shapes without saving undo state, zoom a shape between its two scale notifications, and send a
 * left click through a control's handler chain. EventCounter binds to one window for its lifetime,
 * counts one event type and keeps the last mouse position.
 */
#pragma once

#include "shapelib/wxSFDiagramManager.h"
#include "shapelib/wxSFShapeCanvas.h"

#include "tests/support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>

// Counts the events of one type that reach a window, and where the last one pointed.
class EventCounter : public wxEvtHandler
{
public:
    EventCounter(wxWindow* window, wxEventType type) : m_window(window), m_type(type)
    {
        // The destructor unbinds the same window, type and handler, so a counter must not outlive
        // the window it watches.
        m_window->Bind(m_type, &EventCounter::OnEvent, this);
    }
    ~EventCounter() override { m_window->Unbind(m_type, &EventCounter::OnEvent, this); }

    int count = 0;
    wxPoint position;

private:
    wxWindow* m_window;
    wxEventType m_type;

    void OnEvent(wxEvent& event)
    {
        ++count;
        if (wxMouseEvent* mouse = dynamic_cast<wxMouseEvent*>(&event)) {
            position = mouse->GetPosition();
        }
        // Skipping lets the window's own handlers run too, so counting changes nothing the canvas
        // does.
        event.Skip();
    }
};

// A shown canvas of 480 x 272 pixels over a diagram of its own.
class CanvasFixture : public ::testing::Test
{
protected:
    wxFrame* m_frame = nullptr;
    wxSFShapeCanvas* m_canvas = nullptr;
    wxSFDiagramManager m_manager;

    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "canvas", wxDefaultPosition, wxSize(640, 480));
        wxPanel* panel = new wxPanel(m_frame);
        m_canvas =
            new wxSFShapeCanvas(&m_manager, panel, wxID_ANY, wxPoint(0, 0), wxSize(480, 272));
        m_frame->Show();
        PumpEvents();
    }

    void TearDown() override
    {
        // The manager is a member that lives past TearDown, so it is detached from the canvas that
        // destroying the frame removes.
        m_manager.SetShapeCanvas(nullptr);
        m_frame->Destroy();
        // Destroying a top-level window is deferred, so events are pumped to finish the deletion
        // before the next test.
        PumpEvents();
    }

    template <class T>
    T* AddShape(T* shape, int x, int y)
    {
        m_manager.AddShape(shape, nullptr, wxPoint(x, y), sfINITIALIZE, sfDONT_SAVE_STATE);
        return shape;
    }

    // Zooms as the work panel does: every control shape hears of it before and after.
    template <class T>
    void Zoom(T* shape, double scale)
    {
        shape->OnScaleChanging();
        m_canvas->SetScale(scale);
        shape->OnScaleChanged(scale);
    }

    void Click(wxWindow* control, int x, int y, bool* handled = nullptr)
    {
        wxMouseEvent click(wxEVT_LEFT_DOWN);
        click.SetPosition(wxPoint(x, y));
        click.SetEventObject(control);
        click.SetId(control->GetId());
        // ProcessEvent reports whether a handler took the click; pending events are then drained
        // so anything posted on the way has arrived before the caller checks.
        const bool result = control->GetEventHandler()->ProcessEvent(click);
        if (handled) {
            *handled = result;
        }
        wxTheApp->ProcessPendingEvents();
    }
};

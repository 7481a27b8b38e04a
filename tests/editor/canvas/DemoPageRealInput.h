#ifndef MIRVALO_TESTS_EDITOR_CANVAS_DEMOPAGEREALINPUT_H
#define MIRVALO_TESTS_EDITOR_CANVAS_DEMOPAGEREALINPUT_H

#include "editor/canvas/ScreenCanvas.h"
#include "editor/canvas/WorkPanel.h"
#include "tests/editor/AppFrame.h"

#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include <memory>

// The demo's first screen at 100 %, on the screen, for tests that drive it with the real
// pointer and keys.
class DemoPageRealInput : public AppFrameTest
{
protected:
    void SetUp() override
    {
        m_demo = std::make_unique<OpenedDemo>(m_frame);
        // Wide enough for the page to show the whole screen at 100 % beside the side panes.
        m_frame->SetSize(1000, 700);
        ASSERT_TRUE(ShowOnScreen(m_frame));
        wxAuiNotebook* notebook = NotebookOf(m_frame);
        ASSERT_TRUE(notebook);
        m_page = dynamic_cast<WorkPanel*>(notebook->GetPage(notebook->GetSelection()));
        ASSERT_TRUE(m_page);
        m_canvas = m_page->GetCanvas();
        ASSERT_EQ(m_canvas->GetScale(), 1.0);
    }

    void MoveTo(const wxPoint& client)
    {
        m_input.MouseMove(m_canvas->ClientToScreen(client));
        PumpFor(60);
    }

    // Press where the pointer stands (at `from`, a point of the canvas), six small steps,
    // release: as a hand drags.
    void DragFromHere(const wxPoint& from, const wxPoint& by)
    {
        m_input.MouseDown();
        PumpFor(80);
        for (int step = 1; step <= 6; ++step)
            MoveTo(from + wxPoint(by.x * step / 6, by.y * step / 6));
        m_input.MouseUp();
        PumpFor(300);
    }

    // A point of the canvas off every shape.
    wxPoint Away() const { return wxPoint(m_canvas->GetSize().x - 5, m_canvas->GetSize().y - 5); }

    static wxPoint Centre(wxSFShapeBase* shape)
    {
        const wxRect box = shape->GetBoundingBox();
        return box.GetPosition() + box.GetSize() / 2;
    }

    // A point of the shape itself, away from the nested shapes in its middle (the demo's
    // picture holds a caption).
    static wxPoint OwnPoint(wxSFShapeBase* shape)
    {
        const wxRect box = shape->GetBoundingBox();
        return wxPoint(box.GetRight() - 4, box.GetTop() + 3);
    }

    MainFrame* m_frame = AppFrame();
    std::unique_ptr<OpenedDemo> m_demo;
    WorkPanel* m_page = nullptr;
    ScreenCanvas* m_canvas = nullptr;
    wxUIActionSimulator m_input;
};

#endif

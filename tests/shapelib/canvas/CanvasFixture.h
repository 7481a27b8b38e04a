#pragma once

#include "shapelib/wxSFDiagramManager.h"
#include "shapelib/wxSFRectShape.h"
#include "shapelib/wxSFShapeCanvas.h"
#include "tests/support/SyntheticInput.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <vector>

// A canvas that records what it was asked to repaint and what a paste handed over.
class RecordingCanvas : public wxSFShapeCanvas
{
public:
    RecordingCanvas(wxSFDiagramManager* manager, wxWindow* parent)
        : wxSFShapeCanvas(manager, parent, wxID_ANY, wxDefaultPosition, wxSize(400, 300))
    {
    }

    void Refresh(bool erase = true, const wxRect* rect = nullptr) override
    {
        if (rect)
            refreshed.push_back(*rect);
        else
            fullRefreshes++;
        wxSFShapeCanvas::Refresh(erase, rect);
    }

    void OnPaste(const ShapeList& pasted) override
    {
        lastPasted.clear();
        for (wxSFShapeBase* shape : pasted)
            lastPasted.push_back(shape);
        wxSFShapeCanvas::OnPaste(pasted);
    }

    void ResetRecords()
    {
        refreshed.clear();
        fullRefreshes = 0;
    }

    std::vector<wxRect> refreshed;
    int fullRefreshes = 0;
    std::vector<wxSFShapeBase*> lastPasted;
};

// A shown frame holding one 400 x 300 canvas on its own manager.
class CanvasTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A rect shape added at top level at the logical position.
    wxSFRectShape* AddRect(double x, double y, double w = 100, double h = 50);

    // Synthetic input delivered through the canvas's event handler, as wx delivers it.
    enum Mods
    {
        modNone = inputNone,
        modCtrl = inputCtrl,
        modShift = inputShift
    };
    void Mouse(wxEventType type, const wxPoint& pos, int mods = modNone, bool leftDown = false);
    void Click(const wxPoint& pos, int mods = modNone);
    void Drag(const wxPoint& from, const wxPoint& to, int steps = 4, int mods = modNone);
    void Key(int keyCode);

    wxFrame* m_frame = nullptr;
    wxSFDiagramManager* m_manager = nullptr;
    RecordingCanvas* m_canvas = nullptr;
};

std::vector<wxSFShapeBase*> SelectedShapes(wxSFShapeCanvas* canvas);

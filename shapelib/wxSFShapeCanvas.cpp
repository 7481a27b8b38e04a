#include "shapelib/wxSFShapeCanvas.h"

#include "shapelib/wxSFCanvasHistory.h"
#include "shapelib/wxSFDiagramManager.h"
#include "shapelib/wxSFMultiSelRect.h"
#include "shapelib/wxSFShapeBase.h"

#include <vector>

bool wxSFShapeCanvas::m_enableGC = false;

wxIMPLEMENT_DYNAMIC_CLASS(wxSFShapeCanvas, wxScrolledWindow);

namespace
{
// The manager's breadth-first order (each level's shapes, then each child's subtree), in
// which later entries lie above earlier ones; without building wx lists on every move.
void CollectBFS(xsSerializable* item, std::vector<wxSFShapeBase*>& out)
{
    for (SerializableList::compatibility_iterator node = item->GetFirstChildNode(); node;
         node = node->GetNext()) {
        if (wxSFShapeBase* shape = dynamic_cast<wxSFShapeBase*>(node->GetData()))
            out.push_back(shape);
    }
    for (SerializableList::compatibility_iterator node = item->GetFirstChildNode(); node;
         node = node->GetNext())
        CollectBFS(node->GetData(), out);
}
}

wxSFShapeCanvas::wxSFShapeCanvas()
{
    Init();
}

wxSFShapeCanvas::wxSFShapeCanvas(wxSFDiagramManager* manager, wxWindow* parent, wxWindowID id,
                                 const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, pos, size, style);
    SetDiagramManager(manager);
    SaveCanvasState();
}

wxSFShapeCanvas::~wxSFShapeCanvas()
{
    if (m_bound) {
        Unbind(wxEVT_PAINT, &wxSFShapeCanvas::HandlePaint, this);
        Unbind(wxEVT_ERASE_BACKGROUND, &wxSFShapeCanvas::HandleEraseBackground, this);
        Unbind(wxEVT_LEFT_DOWN, &wxSFShapeCanvas::HandleLeftDown, this);
        Unbind(wxEVT_LEFT_UP, &wxSFShapeCanvas::HandleLeftUp, this);
        Unbind(wxEVT_RIGHT_DOWN, &wxSFShapeCanvas::HandleRightDown, this);
        Unbind(wxEVT_RIGHT_UP, &wxSFShapeCanvas::HandleRightUp, this);
        Unbind(wxEVT_LEFT_DCLICK, &wxSFShapeCanvas::HandleLeftDoubleClick, this);
        Unbind(wxEVT_RIGHT_DCLICK, &wxSFShapeCanvas::HandleRightDoubleClick, this);
        Unbind(wxEVT_MOTION, &wxSFShapeCanvas::HandleMouseMove, this);
        Unbind(wxEVT_MOUSEWHEEL, &wxSFShapeCanvas::HandleMouseWheel, this);
        Unbind(wxEVT_ENTER_WINDOW, &wxSFShapeCanvas::HandleEnterWindow, this);
        Unbind(wxEVT_KEY_DOWN, &wxSFShapeCanvas::HandleKeyDown, this);
    }
    ClearTemporaries();
    if (m_manager && m_manager->GetShapeCanvas() == this)
        m_manager->SetShapeCanvas(nullptr);
    m_manager = nullptr;
    // The box was never registered with a manager; it must not unregister from one.
    m_multiEdit->SetParentManager(nullptr);
    delete m_multiEdit;
}

void wxSFShapeCanvas::Init()
{
    m_backgroundColour = wxColour(240, 240, 240);
    m_gradientFrom = wxColour(240, 240, 240);
    m_gradientTo = wxColour(200, 200, 255);
    m_hoverColour = wxColour(120, 120, 255);
    m_gridSize = wxSize(10, 10);
    m_gridColour = wxColour(200, 200, 200);
    m_shadowOffset = wxRealPoint(4, 4);
    m_shadowFill = wxBrush(wxColour(150, 150, 150, 128), wxBRUSHSTYLE_SOLID);
    m_history.reset(new wxSFCanvasHistory(this));
    m_multiEdit = new wxSFMultiSelRect();
}

bool wxSFShapeCanvas::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                             const wxSize& size, long style, const wxString& name)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Read before the window is made: a scrolled window given neither scroll style takes both.
    const bool scrollsX = (style & wxHSCROLL) != 0;
    const bool scrollsY = (style & wxVSCROLL) != 0;
    m_scrolls = scrollsX || scrollsY;
    if (!wxScrolledWindow::Create(parent, id, pos, size, style, name))
        return false;

    // Arrow keys move the selection; they must not scroll the view as well.
    DisableKeyboardScrolling();
    // Without scroll bars the view never scrolls, so that child windows laid over shapes
    // stay where the shapes are, and the wheel scrolls the window around the canvas.
    SetScrollRate(scrollsX ? 5 : 0, scrollsY ? 5 : 0);
    if (!m_scrolls)
        ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
    SetCanFocus(true);
    m_workingMode = modeREADY;

    if (!m_bound) {
        Bind(wxEVT_PAINT, &wxSFShapeCanvas::HandlePaint, this);
        Bind(wxEVT_ERASE_BACKGROUND, &wxSFShapeCanvas::HandleEraseBackground, this);
        Bind(wxEVT_LEFT_DOWN, &wxSFShapeCanvas::HandleLeftDown, this);
        Bind(wxEVT_LEFT_UP, &wxSFShapeCanvas::HandleLeftUp, this);
        Bind(wxEVT_RIGHT_DOWN, &wxSFShapeCanvas::HandleRightDown, this);
        Bind(wxEVT_RIGHT_UP, &wxSFShapeCanvas::HandleRightUp, this);
        Bind(wxEVT_LEFT_DCLICK, &wxSFShapeCanvas::HandleLeftDoubleClick, this);
        Bind(wxEVT_RIGHT_DCLICK, &wxSFShapeCanvas::HandleRightDoubleClick, this);
        Bind(wxEVT_MOTION, &wxSFShapeCanvas::HandleMouseMove, this);
        Bind(wxEVT_MOUSEWHEEL, &wxSFShapeCanvas::HandleMouseWheel, this);
        Bind(wxEVT_ENTER_WINDOW, &wxSFShapeCanvas::HandleEnterWindow, this);
        Bind(wxEVT_KEY_DOWN, &wxSFShapeCanvas::HandleKeyDown, this);
        m_bound = true;
    }
    return true;
}

void wxSFShapeCanvas::SetDiagramManager(wxSFDiagramManager* manager)
{
    ClearTemporaries();
    HideMultiselectionBox();
    if (m_manager != manager) {
        if (m_manager && m_manager->GetShapeCanvas() == this)
            m_manager->SetShapeCanvas(nullptr);
        // States of another diagram must never be restored into this one.
        m_history->Clear();
    }
    m_manager = manager;
    m_multiEdit->SetParentManager(manager);
    if (m_manager)
        m_manager->SetShapeCanvas(this);
    m_workingMode = modeREADY;
}

void wxSFShapeCanvas::GetAllShapes(std::vector<wxSFShapeBase*>& shapes) const
{
    shapes.clear();
    if (m_manager && m_manager->GetRootItem())
        CollectBFS(m_manager->GetRootItem(), shapes);
}

#include "editor/canvas/ScreenCanvas.h"

#include "editor/frame/MainApp.h"
#include "editor/canvas/KeptButtons.h"
#include "editor/frame/MainFrame.h"
#include "editor/grid/Propgrid.h"
#include "editor/grid/PropgridSelection.h"
#include "editor/canvas/ScreenImageDrawer.h"
#include "editor/tree/TreeCtrl.h"
#include "editor/tree/TreeItem.h"
#include "model/BitmapShape.h"
#include "model/ButtonShape.h"
#include "model/CommonShapeData.h"
#include "model/ControlShape.h"
#include "model/DragEndPosition.h"
#include "model/FileTransaction.h"
#include "model/Screen.h"
#include "model/TextShape.h"
#include "shapelib/SFEvents.h"
#include "shapelib/wxSFCanvasHistory.h"
#include "shapelib/wxSFDiagramManager.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/textdlg.h>

#include <vector>

namespace
{
void GetButtonShapes(wxSFDiagramManager* manager, ShapeList& buttons)
{
    buttons.Clear();
    if (manager)
        manager->GetShapes(wxCLASSINFO(ButtonShape), buttons, xsSerializable::searchBFS);
}

// Lets the shape's native control go and destroys it; the shape lives on without one.
void DropControl(ControlShape* shape)
{
    wxWindow* control = shape->GetControl();
    if (!control)
        return;
    shape->SetControl(nullptr, true);
    control->Destroy();
}
}

ScreenCanvas::ScreenCanvas(WorkPanel* panel, wxTreeItemId screenItem, Screen* screen,
                           Project* project, wxSFDiagramManager* manager, wxWindow* parent,
                           wxWindowID id, const wxPoint& pos, const wxSize& size)
    // The manager is attached below, once the canvas it had so far is known.
    : wxSFShapeCanvas(nullptr, parent, id, pos, size, wxBORDER_STATIC),
      m_mainFrame(dynamic_cast<MainFrame*>(wxGetApp().GetTopWindow())), m_workPanel(panel),
      m_screenItem(screenItem), m_screen(screen), m_project(project), m_lastClickedShape(nullptr),
      m_changingTree(0)
{
    // A second canvas over the same diagram (a page outside the notebook) takes the manager
    // over for its lifetime and hands it back when it goes; the native buttons can live on
    // one canvas only.
    if (manager) {
        m_previousCanvas = manager->GetShapeCanvas();
        ShapeList buttons;
        GetButtonShapes(manager, buttons);
        for (wxSFShapeBase* shape : buttons)
            DropControl(static_cast<ControlShape*>(shape));
    }
    SetDiagramManager(manager);
    SetScale(1.0);

    if (manager)
        Screen::AcceptScreenShapes(*manager);

    GetHistoryManager().SetMode(wxSFCanvasHistory::histUSE_SERIALIZATION);
    SaveCanvasState();
    if (m_screen && manager) {
        // Pictures read again at the canvas's scale and new native buttons change nothing
        // the user made: a page opened again leaves the project as it was.
        const bool modified = manager->IsModified();
        m_screen->ReloadShapes();
        manager->SetModified(modified);
    } else if (m_screen) {
        m_screen->ReloadShapes();
    }

    Bind(wxEVT_SF_SHAPE_DRAG_END, &ScreenCanvas::OnShapeDragEnd, this);
}

ScreenCanvas::~ScreenCanvas()
{
    Unbind(wxEVT_SF_SHAPE_DRAG_END, &ScreenCanvas::OnShapeDragEnd, this);

    wxSFDiagramManager* manager = GetDiagramManager();
    const bool attached = manager && manager->GetShapeCanvas() == this;

    // Only the buttons on this canvas: while another canvas holds the diagram, the buttons
    // are that canvas's.
    ShapeList buttons;
    GetButtonShapes(manager, buttons);
    for (wxSFShapeBase* shape : buttons) {
        auto* button = static_cast<ControlShape*>(shape);
        if (button->GetControl() && button->GetControl()->GetParent() == this)
            DropControl(button);
    }
    SetDiagramManager(nullptr);

    if (attached && m_previousCanvas && m_previousCanvas->GetDiagramManager() == manager)
        GiveBackManager(manager);
}

void ScreenCanvas::GiveBackManager(wxSFDiagramManager* manager)
{
    wxSFShapeCanvas* canvas = m_previousCanvas;
    manager->SetShapeCanvas(canvas);
    // The pictures were read again at this canvas's scale; the same scale set again on the
    // other canvas fits them back to its own.
    canvas->SetScale(canvas->GetScale());

    ShapeList buttons;
    GetButtonShapes(manager, buttons);
    for (wxSFShapeBase* shape : buttons)
        static_cast<ControlShape*>(shape)->FollowCanvasScale();
    canvas->Refresh(false);
}

void ScreenCanvas::UpdateControlLooks()
{
    if (ControlShape::ShowsControls(this))
        return;
    // Shapes made by a restore or a paste while zoomed: drawn with their modification fill
    // instead of a native control, as after a zoom.
    ShapeList controls;
    if (m_manager)
        m_manager->GetShapes(wxCLASSINFO(ControlShape), controls, xsSerializable::searchBFS);
    for (wxSFShapeBase* shape : controls)
        static_cast<ControlShape*>(shape)->OnScaleChanging();
}

TreeCtrl* ScreenCanvas::GetTree() const
{
    return m_mainFrame && m_screenItem.IsOk() ? m_mainFrame->GetTreeCtrl() : nullptr;
}

Propgrid* ScreenCanvas::GetGrid() const
{
    return m_mainFrame ? m_mainFrame->GetPropgrid() : nullptr;
}

wxSFShapeBase* ScreenCanvas::LastClickedShape()
{
    if (m_lastClickedShape && !(m_manager && m_manager->Contains(m_lastClickedShape)))
        m_lastClickedShape = nullptr;
    return m_lastClickedShape;
}

void ScreenCanvas::ForgetRemovedShapes()
{
    LastClickedShape();
    if (Propgrid* grid = GetGrid()) {
        PropgridSelection& selection = grid->GetPropgridSelection();
        wxSFShapeBase* shown = selection.GetShape();
        if (shown && selection.GetScreen() == m_screen &&
            !(m_manager && m_manager->Contains(shown)))
            grid->Clear();
    }
}

void ScreenCanvas::RestoreItemsOfKeptShapes(const ShapeList& selection)
{
    // The items went first so that no tree selection can reach a removed shape; shapes the
    // library kept after all get theirs back.
    const wxRecursionGuard change(m_changingTree);
    for (wxSFShapeBase* shape : selection) {
        if (m_manager && m_manager->Contains(shape)) {
            if (TreeCtrl* tree = GetTree())
                tree->SyncScreenItems(m_screenItem, m_screen);
            return;
        }
    }
}

void ScreenCanvas::UndoChange()
{
    // At the oldest state nothing is rebuilt, and nothing must be reloaded either.
    if (!CanUndo())
        return;
    KeptButtons buttons;
    buttons.Keep(m_manager);
    Undo();
    AfterRestore(buttons);
}

void ScreenCanvas::RedoChange()
{
    if (!CanRedo())
        return;
    KeptButtons buttons;
    buttons.Keep(m_manager);
    Redo();
    AfterRestore(buttons);
}

void ScreenCanvas::AfterRestore(KeptButtons& buttons)
{
    // Every shape object is new now.
    m_lastClickedShape = nullptr;
    const wxRecursionGuard change(m_changingTree);
    if (TreeCtrl* tree = GetTree())
        tree->SyncScreenItems(m_screenItem, m_screen);
    if (Propgrid* grid = GetGrid())
        grid->Clear();
    // The grid shows what the tree selects: with the grid emptied, no shape item of this
    // screen stays selected either.
    if (TreeCtrl* tree = GetTree()) {
        const wxTreeItemId selected = tree->GetSelection();
        if (selected.IsOk() && selected != m_screenItem &&
            tree->GetItemParent(selected) == m_screenItem)
            tree->Unselect();
    }
    // Pictures first, then the native buttons, as when the page was opened; the whole
    // canvas is repainted below.
    if (m_screen)
        m_screen->ReloadPictures();
    buttons.GiveBack(m_manager, ControlShape::ShowsControls(this));
    UpdateControlLooks();
    Refresh(false);
}

void ScreenCanvas::Align(HALIGN halign, VALIGN valign)
{
    AlignSelected(halign, valign);
    ShowChangeInGrid();
}

void ScreenCanvas::CutSelected()
{
    ShapeList selection;
    GetSelectedShapes(selection);
    RemoveSelectedFromTree();
    Cut();
    RestoreItemsOfKeptShapes(selection);
    ForgetRemovedShapes();
}

bool ScreenCanvas::SaveImage(const wxString& path, wxBitmapType type)
{
    wxMemoryBuffer data;
    if (!EncodeImage(type, data))
        return false;
    FileTransaction file;
    return file.Add(path, data.GetData(), data.GetDataLen()) && file.Commit();
}

bool ScreenCanvas::EncodeImage(wxBitmapType type, wxMemoryBuffer& data)
{
    const ScreenImageDrawer drawer(m_manager, GetCanvasColour(), GetSize(), GetScale(), this);
    return drawer.Encode(type, data);
}

void ScreenCanvas::OnLeftDown(wxMouseEvent& event)
{
    const int mode = m_mainFrame ? m_mainFrame->GetToolMode() : MainFrame::TOOL_DESIGN;
    wxSFShapeBase* added = nullptr;
    switch (mode) {
    case MainFrame::TOOL_BITMAP: added = AddBitmapShape(event); break;
    case MainFrame::TOOL_TEXT: added = AddTextShape(event); break;
    case MainFrame::TOOL_BUTTON: added = AddButtonShape(event); break;
    default: {
        wxSFShapeCanvas::OnLeftDown(event);
        if (wxSFShapeBase* shape = GetShapeUnderCursor(searchBOTH))
            SelectShapeInTree(shape);
        return;
    }
    }
    if (!added)
        return;

    SaveCanvasState();
    if (!event.ControlDown())
        m_mainFrame->SetToolMode(MainFrame::TOOL_DESIGN);
    added->Refresh(false);
}

wxSFShapeBase* ScreenCanvas::AddToolShape(wxClassInfo* type, const wxPoint& pos)
{
    if (!m_manager || !m_manager->IsShapeAccepted(type->GetClassName()))
        return nullptr;
    auto* shape = dynamic_cast<wxSFShapeBase*>(type->CreateObject());
    if (!shape)
        return nullptr;
    // Always at top level: a click on a shape that takes children must not nest the new one.
    return m_manager->AddShape(shape, nullptr, pos, sfINITIALIZE, false, nullptr);
}

void ScreenCanvas::FinishToolShape(wxSFShapeBase* shape, const wxString& name)
{
    shape->AddChild(new CommonShapeData(name));
    if (TreeCtrl* tree = GetTree())
        tree->AppendItem(m_screenItem, name, -1, -1, new TreeItem(shape, m_screen));
}

wxSFShapeBase* ScreenCanvas::AddBitmapShape(wxMouseEvent& event)
{
    wxFileDialog dialog(m_mainFrame, wxT("Load bitmap image..."), wxGetCwd(), wxEmptyString,
                        PropgridSelection::ImageWildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return nullptr;

    auto* shape =
        static_cast<BitmapShape*>(AddToolShape(wxCLASSINFO(BitmapShape), event.GetPosition()));
    if (!shape)
        return nullptr;
    wxFileName file;
    file.Assign(dialog.GetPath());
    file.MakeRelativeTo(BitmapShape::BaseDirectory);
    // A picture that cannot be read still leaves the shape with its path.
    shape->CreateFromFile(file.GetFullPath(wxPATH_NATIVE), wxBITMAP_TYPE_ANY);
    FinishToolShape(shape, wxT("Bitmap shape"));
    return shape;
}

wxSFShapeBase* ScreenCanvas::AddTextShape(wxMouseEvent& event)
{
    wxTextEntryDialog dialog(this, wxEmptyString, wxT("Enter text"), wxEmptyString,
                             wxOK | wxCANCEL | wxCENTRE);
    if (dialog.ShowModal() != wxID_OK)
        return nullptr;

    auto* shape =
        static_cast<TextShape*>(AddToolShape(wxCLASSINFO(TextShape), event.GetPosition()));
    if (!shape)
        return nullptr;
    shape->SetText(dialog.GetValue());
    FinishToolShape(shape, wxT("Text shape"));
    return shape;
}

wxSFShapeBase* ScreenCanvas::AddButtonShape(wxMouseEvent& event)
{
    auto* shape =
        static_cast<ButtonShape*>(AddToolShape(wxCLASSINFO(ButtonShape), event.GetPosition()));
    if (!shape)
        return nullptr;

    auto* button =
        new wxButton(this, wxID_ANY, wxT("Button"), wxDefaultPosition, wxSize(100, 50), 0);
    button->SetMinSize(wxDefaultSize);
    button->SetMaxSize(wxDefaultSize);
    shape->SetText(button->GetLabelText());
    shape->SetFont(button->GetFont());
    shape->SetColour(button->GetForegroundColour());
    shape->ClearAcceptedChilds();
    shape->SetControlOffset(0);
    shape->SetControl(button, false);
    shape->SetProcessEvents(ControlShape::KeyToCanvas | ControlShape::MouseToCanvas);
    // On a zoomed page the new button is drawn as every other one there, without its native
    // button, which the zoom back to 100 % makes again from the text, font and colour the
    // shape took above.
    shape->FollowCanvasScale();
    FinishToolShape(shape, wxT("Button shape"));
    return shape;
}

void ScreenCanvas::SelectOnly(wxSFShapeBase* shape)
{
    if (m_changingTree || !m_manager || (shape && !m_manager->Contains(shape)))
        return;
    DeselectAll();
    if (shape) {
        shape->Select(true);
        m_lastClickedShape = shape;
    }
    Refresh(false);
}

void ScreenCanvas::SelectShapeInTree(wxSFShapeBase* shape)
{
    const wxRecursionGuard change(m_changingTree);
    if (TreeCtrl* tree = GetTree()) {
        const wxTreeItemId item = tree->FindShapeItem(shape, m_screenItem);
        if (item.IsOk())
            tree->SelectAndShow(item);
    }
    m_lastClickedShape = shape;
}

void ScreenCanvas::RemoveSelectedFromTree()
{
    TreeCtrl* tree = GetTree();
    if (!tree)
        return;
    // The tree moves its selection off a deleted item: the selection to delete stays.
    const wxRecursionGuard change(m_changingTree);
    ShapeList selection;
    GetSelectedShapes(selection);
    for (wxSFShapeBase* shape : selection) {
        const wxTreeItemId item = tree->FindShapeItem(shape, m_screenItem);
        if (item.IsOk())
            tree->Delete(item);
    }
}

void ScreenCanvas::ShowLastClickedInGrid()
{
    wxSFShapeBase* shape = LastClickedShape();
    Propgrid* grid = GetGrid();
    if (!shape || !grid)
        return;
    TreeCtrl* tree = GetTree();
    const wxTreeItemId item = tree ? tree->FindShapeItem(shape, m_screenItem) : wxTreeItemId();
    grid->ShowShape(shape, item, m_screen, m_workPanel);
}

void ScreenCanvas::ShowChangeInGrid()
{
    Propgrid* grid = GetGrid();
    if (!grid || !m_manager)
        return;
    const PropgridSelection& shown = grid->GetPropgridSelection();
    // Compared only: the shown shape may have left the diagram.
    if (shown.GetShape() && shown.GetScreen() == m_screen && m_manager->Contains(shown.GetShape()))
        grid->ShowShapeGeometry();
}

void ScreenCanvas::OnLeftUp(wxMouseEvent& event)
{
    const bool dragged = GetMode() == modeSHAPEMOVE;
    wxSFShapeCanvas::OnLeftUp(event);
    // The end of a drag may have put the dragged shapes into another shape or taken them out
    // of one: the tree lists the top-level shapes only.
    if (dragged) {
        const wxRecursionGuard change(m_changingTree);
        if (TreeCtrl* tree = GetTree())
            tree->SyncScreenItems(m_screenItem, m_screen);
    }
    // A move or a resize ends here; a button keeps itself inside the screen only now.
    ShowChangeInGrid();
}

void ScreenCanvas::OnShapeDragEnd(wxSFShapeMouseEvent& event)
{
    wxSFShapeBase* shape = event.GetShape();
    if (!shape || !m_manager || !m_manager->Contains(shape))
        return;

    wxRealPoint position;
    if (DragEndPosition(*this, *shape, position)) {
        shape->MoveTo(position.x, position.y);
        shape->Refresh(false);
    }
    ShowLastClickedInGrid();
}

void ScreenCanvas::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // shapelib's canvas deletes on both keys, and only when no drag is under way.
    const bool deletes = (key == WXK_DELETE || key == WXK_NUMPAD_DELETE) && GetMode() == modeREADY;
    ShapeList selection;
    if (deletes) {
        GetSelectedShapes(selection);
        RemoveSelectedFromTree();
    }
    wxSFShapeCanvas::OnKeyDown(event);
    // The arrow keys move the selected shapes.
    ShowChangeInGrid();
    if (deletes) {
        RestoreItemsOfKeptShapes(selection);
        ForgetRemovedShapes();
    }
}

void ScreenCanvas::OnRightDown(wxMouseEvent& event)
{
    wxMenu menu;
    wxMenuItem* cut = menu.Append(wxID_CUT, wxT("Cut"));
    wxMenuItem* copy = menu.Append(wxID_COPY, wxT("Copy"));
    wxMenuItem* paste = menu.Append(wxID_PASTE, wxT("Paste"));
    menu.AppendSeparator();
    wxMenuItem* remove = menu.Append(wxID_DELETE, wxT("Delete"));
    menu.AppendSeparator();
    wxMenuItem* left = menu.Append(wxID_ANY, wxT("Align Left"));
    wxMenuItem* right = menu.Append(wxID_ANY, wxT("Align Right"));
    wxMenuItem* top = menu.Append(wxID_ANY, wxT("Align Top"));
    wxMenuItem* bottom = menu.Append(wxID_ANY, wxT("Align Bottom"));

    // Bound only while the menu is open, so that no other command of these ids reaches
    // the canvas.
    Bind(wxEVT_MENU, &ScreenCanvas::OnMenuAlignLeft, this, left->GetId());
    Bind(wxEVT_MENU, &ScreenCanvas::OnMenuAlignRight, this, right->GetId());
    Bind(wxEVT_MENU, &ScreenCanvas::OnMenuAlignTop, this, top->GetId());
    Bind(wxEVT_MENU, &ScreenCanvas::OnMenuAlignBottom, this, bottom->GetId());
    Bind(wxEVT_MENU, &ScreenCanvas::OnMenuCut, this, wxID_CUT);
    Bind(wxEVT_MENU, &ScreenCanvas::OnMenuCopy, this, wxID_COPY);
    Bind(wxEVT_MENU, &ScreenCanvas::OnMenuPaste, this, wxID_PASTE);
    Bind(wxEVT_MENU, &ScreenCanvas::OnMenuDelete, this, wxID_DELETE);

    if (wxSFShapeBase* shape = GetShapeUnderCursor(searchBOTH))
        shape->Select(true);

    copy->Enable(CanCopy());
    paste->Enable(CanPaste());
    cut->Enable(CanCut());
    remove->Enable(CanCut());
    ShapeList selection;
    GetSelectedShapes(selection);
    const bool align = !selection.IsEmpty();
    left->Enable(align);
    right->Enable(align);
    top->Enable(align);
    bottom->Enable(align);

    PopupMenu(&menu, event.GetPosition());

    Unbind(wxEVT_MENU, &ScreenCanvas::OnMenuAlignLeft, this, left->GetId());
    Unbind(wxEVT_MENU, &ScreenCanvas::OnMenuAlignRight, this, right->GetId());
    Unbind(wxEVT_MENU, &ScreenCanvas::OnMenuAlignTop, this, top->GetId());
    Unbind(wxEVT_MENU, &ScreenCanvas::OnMenuAlignBottom, this, bottom->GetId());
    Unbind(wxEVT_MENU, &ScreenCanvas::OnMenuCut, this, wxID_CUT);
    Unbind(wxEVT_MENU, &ScreenCanvas::OnMenuCopy, this, wxID_COPY);
    Unbind(wxEVT_MENU, &ScreenCanvas::OnMenuPaste, this, wxID_PASTE);
    Unbind(wxEVT_MENU, &ScreenCanvas::OnMenuDelete, this, wxID_DELETE);

    wxSFShapeCanvas::OnRightDown(event);
}

void ScreenCanvas::OnPaste(const ShapeList& pasted)
{
    for (wxSFShapeBase* shape : pasted) {
        wxClassInfo* type = shape->GetClassInfo();
        if (type == wxCLASSINFO(BitmapShape)) {
            auto* bitmap = static_cast<BitmapShape*>(shape);
            bitmap->ReloadBitmap(bitmap->GetBitmapPath());
        } else if (type == wxCLASSINFO(ButtonShape)) {
            static_cast<ButtonShape*>(shape)->FollowCanvasScale();
        }
        // The pasted list holds the nested shapes too; the tree lists top-level shapes only.
        if (!m_manager || shape->GetParent() != m_manager->GetRootItem())
            continue;
        xsSerializable* data = shape->GetFirstChild();
        TreeCtrl* tree = GetTree();
        if (tree && data && data->GetClassInfo() == wxCLASSINFO(CommonShapeData)) {
            tree->AppendItem(m_screenItem, static_cast<CommonShapeData*>(data)->GetName(), -1, -1,
                             new TreeItem(shape, m_screen));
        }
    }
    wxSFShapeCanvas::OnPaste(pasted);
}

wxSFShapeBase* ScreenCanvas::GetShapeOfChildWindow(const wxMouseEvent& event)
{
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!window || window == this || !m_manager)
        return nullptr;
    ShapeList controls;
    m_manager->GetShapes(wxCLASSINFO(ControlShape), controls, xsSerializable::searchBFS);
    for (wxSFShapeBase* shape : controls)
        if (static_cast<ControlShape*>(shape)->GetControl() == window)
            return shape;
    return nullptr;
}

void ScreenCanvas::OnMenuCut(wxCommandEvent&)
{
    CutSelected();
}

void ScreenCanvas::OnMenuCopy(wxCommandEvent&)
{
    Copy();
}

void ScreenCanvas::OnMenuPaste(wxCommandEvent&)
{
    Paste();
}

void ScreenCanvas::OnMenuDelete(wxCommandEvent&)
{
    if (!m_manager)
        return;
    ShapeList selection;
    GetSelectedShapes(selection);
    RemoveSelectedFromTree();
    m_manager->RemoveShapes(selection);
    HideMultiselectionBox();
    SaveCanvasState();
    ForgetRemovedShapes();
    Refresh(false);
}

void ScreenCanvas::OnMenuAlignLeft(wxCommandEvent&)
{
    Align(halignLEFT, valignNONE);
}

void ScreenCanvas::OnMenuAlignRight(wxCommandEvent&)
{
    Align(halignRIGHT, valignNONE);
}

void ScreenCanvas::OnMenuAlignTop(wxCommandEvent&)
{
    Align(halignNONE, valignTOP);
}

void ScreenCanvas::OnMenuAlignBottom(wxCommandEvent&)
{
    Align(halignNONE, valignBOTTOM);
}

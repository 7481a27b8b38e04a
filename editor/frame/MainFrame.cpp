#include "editor/frame/MainFrame.h"

#include "editor/frame/MessageBox.h"
#include "editor/grid/Propgrid.h"
#include "editor/frame/ToolPictures.h"
#include "editor/tree/TreeCtrl.h"
#include "editor/tree/TreeItem.h"
#include "editor/canvas/WorkPanel.h"
#include "model/FileHandler.h"
#include "model/Project.h"
#include "model/Screen.h"

#include <wx/accel.h>
#include <wx/artprov.h>
#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/textentry.h>

#include <memory>

namespace
{
wxBitmap ToolbarArt(const wxArtID& id)
{
    return wxArtProvider::GetBitmap(id, wxART_TOOLBAR, wxDefaultSize);
}

// The width of the "Properties" and "Screens" panes at first: the grid's labels and values
// read whole in it.
const int SidePaneWidth = 280;
// The share of the window's width a side dock may take at first; the docking manager's own
// third is too narrow for the side panes in a window of the default size.
const double DockShare = 0.4;

// The docking manager gives a pane's window the pane's minimum size when it lays it out.
wxAuiPaneInfo SidePane(const wxString& caption, const wxSize& minSize)
{
    return wxAuiPaneInfo()
        .Right()
        .Dock()
        .Caption(caption)
        .CloseButton(false)
        .Resizable(true)
        .FloatingSize(wxDefaultSize)
        .MinSize(minSize);
}

wxAuiPaneInfo ToolBarPane()
{
    return wxAuiPaneInfo()
        .Top()
        .Dock()
        .CaptionVisible(false)
        .CloseButton(false)
        .Resizable(true)
        .Layer(10)
        .FloatingSize(wxDefaultSize)
        .ToolbarPane();
}

// Every picture format wxWidgets reads, registered once: a second registration only logs.
void InitImageHandlers()
{
    for (wxBitmapType type :
         {wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_TIFF, wxBITMAP_TYPE_GIF,
          wxBITMAP_TYPE_PNM, wxBITMAP_TYPE_PCX, wxBITMAP_TYPE_IFF, wxBITMAP_TYPE_ICO,
          wxBITMAP_TYPE_CUR, wxBITMAP_TYPE_ANI, wxBITMAP_TYPE_TGA, wxBITMAP_TYPE_XPM}) {
        if (!wxImage::FindHandler(type)) {
            wxInitAllImageHandlers();
            return;
        }
    }
}

bool Matches(const wxAcceleratorEntry& accel, const wxKeyEvent& key)
{
    int modifiers = wxMOD_NONE;
    if (accel.GetFlags() & wxACCEL_CTRL)
        modifiers |= wxMOD_CONTROL;
    if (accel.GetFlags() & wxACCEL_ALT)
        modifiers |= wxMOD_ALT;
    if (accel.GetFlags() & wxACCEL_SHIFT)
        modifiers |= wxMOD_SHIFT;
    return accel.IsOk() && key.GetModifiers() == modifiers &&
           wxToupper(key.GetKeyCode()) == wxToupper(accel.GetKeyCode());
}

// The enabled menu item whose accelerator the key is, or null.
wxMenuItem* AcceleratedItem(const wxMenu* menu, const wxKeyEvent& key)
{
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (wxMenu* sub = item->GetSubMenu()) {
            if (wxMenuItem* found = AcceleratedItem(sub, key))
                return found;
            continue;
        }
        const std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        if (accel && Matches(*accel, key))
            return item->IsEnabled() ? item : nullptr;
    }
    return nullptr;
}

// Keys that a text field being edited keeps for itself: its own undo, redo, clipboard and
// selection.
bool IsTextEditingKey(const wxKeyEvent& key)
{
    if (key.GetModifiers() != wxMOD_CONTROL)
        return false;
    switch (key.GetKeyCode()) {
    case 'Z':
    case 'Y':
    case 'X':
    case 'C':
    case 'V':
    case 'A': return true;
    default: return false;
    }
}

void EditText(wxTextEntry& field, int key)
{
    switch (key) {
    case 'Z':
        if (field.CanUndo())
            field.Undo();
        break;
    case 'Y':
        if (field.CanRedo())
            field.Redo();
        break;
    case 'X':
        if (field.CanCut())
            field.Cut();
        break;
    case 'C':
        if (field.CanCopy())
            field.Copy();
        break;
    case 'V':
        if (field.CanPaste())
            field.Paste();
        break;
    case 'A': field.SelectAll(); break;
    default: break;
    }
}
}

MainFrame::MainFrame(wxWindow* parent)
    : MainFrameBase(parent, wxID_ANY, _("Mirvalo"), wxDefaultPosition, wxSize(800, 600),
                    wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL),
      m_propgrid(nullptr), m_treeCtrl(nullptr), m_mainToolBar(nullptr), m_toolsToolBar(nullptr),
      m_project(nullptr), m_toolMode(TOOL_DESIGN), m_fileHandler(new FileHandler),
      m_closingProject(0)
{
#ifdef __WXGTK__
    // The toolkit's first show of a window, when held back until the window manager tells
    // the size of its frame, lays the window out at a width of 2 pixels first, narrower than
    // the menu bar can be (a Gtk-CRITICAL at every start under a window manager). Shown
    // straight away, the window is laid out at its own size.
    m_deferShow = false;
#endif
    InitImageHandlers();

    // The tree's constructor takes the frame's grid: the grid comes first.
    m_propgrid = new Propgrid(this, wxSize(SidePaneWidth, -1));
    m_propgrid->SetMinSize(wxSize(100, -1));
    m_auiManager.AddPane(m_propgrid, SidePane(_("Properties"), m_propgrid->GetMinSize()));

    m_treeCtrl = new TreeCtrl(this, wxSize(SidePaneWidth, -1));
    m_treeCtrl->SetMinSize(wxSize(100, -1));
    m_auiManager.AddPane(m_treeCtrl, SidePane(_("Screens"), m_treeCtrl->GetMinSize()));

    m_mainToolBar = NewToolBar();
    m_mainToolBar->AddTool(ID_OPEN_TOOL, _("Open"), ToolbarArt(wxART_FILE_OPEN), wxNullBitmap,
                           wxITEM_NORMAL, _("Open"), wxEmptyString, nullptr);
    m_mainToolBar->AddTool(ID_SAVE_TOOL, _("Save"), ToolbarArt(wxART_FILE_SAVE), wxNullBitmap,
                           wxITEM_NORMAL, _("Save"), wxEmptyString, nullptr);
    m_mainToolBar->AddSeparator();
    m_mainToolBar->AddTool(ID_UNDO_TOOL, _("Undo"), ToolbarArt(wxART_UNDO), wxNullBitmap,
                           wxITEM_NORMAL, _("Undo"), wxEmptyString, nullptr);
    m_mainToolBar->AddTool(ID_REDO_TOOL, _("Redo"), ToolbarArt(wxART_REDO), wxNullBitmap,
                           wxITEM_NORMAL, _("Redo"), wxEmptyString, nullptr);
    m_mainToolBar->AddSeparator();
    m_mainToolBar->AddTool(ID_ADD_SCREEN_TOOL, _("Add screen"), ToolbarArt(wxART_ADD_BOOKMARK),
                           wxNullBitmap, wxITEM_NORMAL, _("Add screen"), wxEmptyString, nullptr);
    m_mainToolBar->Realize();
    m_auiManager.AddPane(m_mainToolBar, ToolBarPane());

    m_toolsToolBar = NewToolBar();
    m_toolsToolBar->AddTool(ID_DESIGN_TOOL, _("Design"), wxBitmap(DesignToolXpm), wxNullBitmap,
                            wxITEM_RADIO, _("Design tool"), wxEmptyString, nullptr);
    m_toolsToolBar->AddTool(ID_BITMAP_TOOL, _("Bitmap"), wxBitmap(BitmapToolXpm), wxNullBitmap,
                            wxITEM_RADIO, _("Bitmap tool"), wxEmptyString, nullptr);
    m_toolsToolBar->AddTool(ID_TEXT_TOOL, _("Text"), wxBitmap(TextToolXpm), wxNullBitmap,
                            wxITEM_RADIO, _("Text tool"), wxEmptyString, nullptr);
    m_toolsToolBar->AddTool(ID_BUTTON_TOOL, _("Button"), wxBitmap(ButtonToolXpm), wxNullBitmap,
                            wxITEM_RADIO, _("Button tool"), wxEmptyString, nullptr);
    m_toolsToolBar->Realize();
    m_auiManager.AddPane(m_toolsToolBar, ToolBarPane().Left());

    double widthShare = 0;
    double heightShare = 0;
    m_auiManager.GetDockSizeConstraint(&widthShare, &heightShare);
    m_auiManager.SetDockSizeConstraint(DockShare, heightShare);
    m_auiManager.Update();
    Centre(wxBOTH);

    Bind(wxEVT_CHAR_HOOK, &MainFrame::OnCharHook, this);
    m_notebook->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &MainFrame::OnPageChanged, this);
    m_mainToolBar->Bind(wxEVT_UPDATE_UI, &MainFrame::OnUpdateMainToolbar, this);
    m_toolsToolBar->Bind(wxEVT_UPDATE_UI, &MainFrame::OnUpdateToolMode, this);
    for (int id = ID_DESIGN_TOOL; id <= ID_BUTTON_TOOL; ++id) {
        Bind(wxEVT_MENU, &MainFrame::OnToolMode, this, id);
    }
    // The main toolbar's tools share the handlers of their menu items.
    Bind(wxEVT_MENU, &MainFrame::OnOpen, this, ID_OPEN_TOOL);
    Bind(wxEVT_MENU, &MainFrame::OnSave, this, ID_SAVE_TOOL);
    Bind(wxEVT_MENU, &MainFrame::OnUndo, this, ID_UNDO_TOOL);
    Bind(wxEVT_MENU, &MainFrame::OnRedo, this, ID_REDO_TOOL);
    Bind(wxEVT_MENU, &MainFrame::OnAddScreen, this, ID_ADD_SCREEN_TOOL);
}

MainFrame::~MainFrame()
{
    Unbind(wxEVT_MENU, &MainFrame::OnAddScreen, this, ID_ADD_SCREEN_TOOL);
    Unbind(wxEVT_MENU, &MainFrame::OnRedo, this, ID_REDO_TOOL);
    Unbind(wxEVT_MENU, &MainFrame::OnUndo, this, ID_UNDO_TOOL);
    Unbind(wxEVT_MENU, &MainFrame::OnSave, this, ID_SAVE_TOOL);
    Unbind(wxEVT_MENU, &MainFrame::OnOpen, this, ID_OPEN_TOOL);
    for (int id = ID_DESIGN_TOOL; id <= ID_BUTTON_TOOL; ++id) {
        Unbind(wxEVT_MENU, &MainFrame::OnToolMode, this, id);
    }
    m_toolsToolBar->Unbind(wxEVT_UPDATE_UI, &MainFrame::OnUpdateToolMode, this);
    m_mainToolBar->Unbind(wxEVT_UPDATE_UI, &MainFrame::OnUpdateMainToolbar, this);
    m_notebook->Unbind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &MainFrame::OnPageChanged, this);
    Unbind(wxEVT_CHAR_HOOK, &MainFrame::OnCharHook, this);

    // Destroyed without CloseApplication (wxWidgets deletes the windows left at exit): the
    // pages must go while their screens and tree items still exist.
    if (m_fileHandler) {
        CloseProject();
        m_fileHandler.reset();
    }
}

wxAuiToolBar* MainFrame::NewToolBar()
{
    return new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxAUI_TB_DEFAULT_STYLE);
}

void MainFrame::EnableProjectItems()
{
    m_saveItem->Enable(true);
    m_addScreenItem->Enable(true);
    m_generateHtmlItem->Enable(true);
    m_generateImagesItem->Enable(true);
    m_simulateItem->Enable(true);
}

void MainFrame::DisableProjectItems()
{
    m_saveItem->Enable(false);
    m_addScreenItem->Enable(false);
    m_generateHtmlItem->Enable(false);
    m_generateImagesItem->Enable(false);
    m_simulateItem->Enable(false);
}

void MainFrame::CloseProject()
{
    // Pages first: a page clears its tree item's link as it goes.
    const wxRecursionGuard closing(m_closingProject);
    m_notebook->DeleteAllPages();
    m_treeCtrl->DeleteAllItems();
    m_propgrid->Clear();
    m_fileHandler->RemoveAll();
    m_project = nullptr;
}

wxWindow* MainFrame::OpenScreenPage(Screen* screen, wxTreeItemId item)
{
    if (m_closingProject || !screen) {
        return nullptr;
    }
    TreeItem* data = item.IsOk() ? static_cast<TreeItem*>(m_treeCtrl->GetItemData(item)) : nullptr;
    if (data && data->GetPanel()) {
        WorkPanel* page = data->GetPanel();
        const int index = m_notebook->GetPageIndex(page);
        if (index != wxNOT_FOUND && index != m_notebook->GetSelection()) {
            m_notebook->SetSelection(index);
        }
        return page;
    }

    WorkPanel* page = new WorkPanel(item, screen, m_project, m_notebook, wxID_ANY,
                                    wxDefaultPosition, wxDefaultSize);
    if (data) {
        data->SetPanel(page);
    }
    m_notebook->AddPage(page, screen->GetName(), true, wxNullBitmap);
    return page;
}

WorkPanel* MainFrame::GetSelectedPage() const
{
    const int index = m_notebook->GetSelection();
    return index == wxNOT_FOUND ? nullptr : dynamic_cast<WorkPanel*>(m_notebook->GetPage(index));
}

void MainFrame::OnPageChanged(wxAuiNotebookEvent& event)
{
    event.Skip();
    if (!m_closingProject && m_project && !IsBeingDeleted()) {
        m_treeCtrl->FollowPage(GetSelectedPage());
    }
}

void MainFrame::RenameScreenPage(wxWindow* page, const wxString& text)
{
    const int index = page ? m_notebook->GetPageIndex(page) : wxNOT_FOUND;
    if (index != wxNOT_FOUND) {
        m_notebook->SetPageText(index, text);
    }
}

void MainFrame::CloseScreenPage(wxWindow* page)
{
    const int index = page ? m_notebook->GetPageIndex(page) : wxNOT_FOUND;
    if (index != wxNOT_FOUND) {
        m_notebook->DeletePage(index);
    }
}

bool MainFrame::SaveProjectOrReport()
{
    if (!m_project || m_fileHandler->SaveProject()) {
        return true;
    }
    ShowMessage(this, wxT("The project could not be saved.\n") + m_fileHandler->GetError(),
                wxT("Project is not saved"));
    return false;
}

bool MainFrame::SaveChangesIfWanted()
{
    if (!m_project || !m_project->IsModified()) {
        return true;
    }
    switch (
        AskYesNoCancel(this, wxT("Do you want to save project?"), wxT("Project is not saved"))) {
    case wxID_YES: return SaveProjectOrReport();
    case wxID_NO: return true;
    default: return false;
    }
}

bool MainFrame::CloseApplication(bool canStay)
{
    if (!m_fileHandler) {
        // Already closed; the frame is waiting to be deleted.
        return true;
    }

    if (!SaveChangesIfWanted() && canStay) {
        return false;
    }

    CloseProject();
    m_fileHandler.reset();
    Destroy();
    return true;
}

void MainFrame::OnCloseFrame(wxCloseEvent& event)
{
    if (!CloseApplication(event.CanVeto())) {
        event.Veto();
    }
}

void MainFrame::OnExit(wxCommandEvent&)
{
    CloseApplication();
}

void MainFrame::OnIdle(wxIdleEvent&)
{
    wxString title = wxT("Mirvalo");
    if (m_project) {
        title += wxT(" - ");
        if (m_project->IsModified()) {
            title += wxT("*");
        }
        title += m_project->GetName();
    }
    SetTitle(title);
}

void MainFrame::OnCharHook(wxKeyEvent& event)
{
    // The toolkit gives a key to the focused window first and to the menus only when that
    // window leaves it; the property grid and a shape's native control take such keys. The
    // frame sees every key before them here.
    wxMenuBar* menuBar = GetMenuBar();
    if (!menuBar) {
        event.Skip();
        return;
    }
    if (auto* field = dynamic_cast<wxTextEntry*>(wxWindow::FindFocus())) {
        if (IsTextEditingKey(event)) {
            // Given to the field here: a key that the toolkit's field has no use for (its undo)
            // would otherwise go on to the menus.
            EditText(*field, event.GetKeyCode());
            return;
        }
    }
    // The items' states as their update handlers see them now, not as at the last idle time.
    UpdateWindowUI();
    for (size_t i = 0; i < menuBar->GetMenuCount(); ++i) {
        if (wxMenuItem* item = AcceleratedItem(menuBar->GetMenu(i), event)) {
            wxCommandEvent command(wxEVT_MENU, item->GetId());
            command.SetEventObject(this);
            ProcessWindowEvent(command);
            return;
        }
    }
    event.Skip();
}

void MainFrame::OnToolMode(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id >= ID_DESIGN_TOOL && id <= ID_BUTTON_TOOL) {
        m_toolMode = id - TOOL_ID_OFFSET;
    }
}

void MainFrame::OnUpdateToolMode(wxUpdateUIEvent& event)
{
    const int id = event.GetId();
    if (id >= ID_DESIGN_TOOL && id <= ID_BUTTON_TOOL) {
        event.Check(m_toolMode == id - TOOL_ID_OFFSET);
    }
}

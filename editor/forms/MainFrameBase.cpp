// Generated form class of the main window: builds, binds and unbinds; MainFrame holds the behaviour.
#include "editor/forms/MainFrameBase.h"

// Builds the menus, the notebook as the AUI manager's centre pane, and every event binding. Items
// that start disabled are switched on later, either by an update-UI handler bound here or through
// their member pointer.
MainFrameBase::MainFrameBase(wxWindow* parent, wxWindowID id, const wxString& title,
                             const wxPoint& pos, const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style, wxASCII_STR(wxFrameNameStr))
{
    // Default hints set no minimum or maximum size, so the frame can be resized freely.
    this->SetSizeHints(wxDefaultSize, wxDefaultSize);
    // The manager must know its frame before the notebook can be added to it as a pane further
    // down.
    m_auiManager.SetManagedWindow(this);
    m_auiManager.SetFlags(wxAUI_MGR_DEFAULT);

    m_menuBar = new wxMenuBar(0);

    m_fileMenu = new wxMenu();
    // Each item takes a fresh id from wxID_ANY, so every handler is bound later by the item's
    // GetId(). The text after the tab is the accelerator, which the menu bar turns into a keyboard
    // shortcut.
    wxMenuItem* openItem = new wxMenuItem(
        m_fileMenu, wxID_ANY, _("Open") + wxT('\t') + wxT("Ctrl+O"), wxEmptyString, wxITEM_NORMAL);
    openItem->SetBitmap(wxArtProvider::GetBitmap(wxART_FILE_OPEN, wxART_MENU));
    m_fileMenu->Append(openItem);

    m_saveItem = new wxMenuItem(m_fileMenu, wxID_ANY, _("Save") + wxT('\t') + wxT("Ctrl+S"),
                                wxEmptyString, wxITEM_NORMAL);
    m_saveItem->SetBitmap(wxArtProvider::GetBitmap(wxART_FILE_SAVE, wxART_MENU));
    m_fileMenu->Append(m_saveItem);
    // Save starts disabled and gets no update-UI handler here, so it stays off until something
    // enables it through m_saveItem.
    m_saveItem->Enable(false);

    m_fileMenu->AppendSeparator();

    wxMenuItem* exitItem = new wxMenuItem(
        m_fileMenu, wxID_ANY, _("Exit") + wxT('\t') + wxT("Alt+X"), wxEmptyString, wxITEM_NORMAL);
    exitItem->SetBitmap(wxArtProvider::GetBitmap(wxART_QUIT, wxART_MENU));
    m_fileMenu->Append(exitItem);

    m_menuBar->Append(m_fileMenu, _("File"));

    m_editMenu = new wxMenu();
    wxMenuItem* undoItem = new wxMenuItem(
        m_editMenu, wxID_ANY, _("Undo") + wxT('\t') + wxT("Ctrl+Z"), wxEmptyString, wxITEM_NORMAL);
    undoItem->SetBitmap(wxArtProvider::GetBitmap(wxART_UNDO, wxART_MENU));
    m_editMenu->Append(undoItem);
    // Undo and Redo start disabled. Their update-UI handlers, bound below, set their state
    // whenever update-UI events are sent.
    undoItem->Enable(false);

    wxMenuItem* redoItem = new wxMenuItem(
        m_editMenu, wxID_ANY, _("Redo") + wxT('\t') + wxT("Ctrl+Y"), wxEmptyString, wxITEM_NORMAL);
    redoItem->SetBitmap(wxArtProvider::GetBitmap(wxART_REDO, wxART_MENU));
    m_editMenu->Append(redoItem);
    redoItem->Enable(false);

    m_editMenu->AppendSeparator();

    // Cut, Copy and Paste keep member pointers and also get update-UI handlers of their own.
    m_cutItem = new wxMenuItem(m_editMenu, wxID_ANY, _("Cut") + wxT('\t') + wxT("Ctrl+X"),
                               wxEmptyString, wxITEM_NORMAL);
    m_cutItem->SetBitmap(wxArtProvider::GetBitmap(wxART_CUT, wxART_MENU));
    m_editMenu->Append(m_cutItem);
    m_cutItem->Enable(false);

    m_copyItem = new wxMenuItem(m_editMenu, wxID_ANY, _("Copy") + wxT('\t') + wxT("Ctrl+C"),
                                wxEmptyString, wxITEM_NORMAL);
    m_copyItem->SetBitmap(wxArtProvider::GetBitmap(wxART_COPY, wxART_MENU));
    m_editMenu->Append(m_copyItem);
    m_copyItem->Enable(false);

    m_pasteItem = new wxMenuItem(m_editMenu, wxID_ANY, _("Paste") + wxT('\t') + wxT("Ctrl+V"),
                                 wxEmptyString, wxITEM_NORMAL);
    m_pasteItem->SetBitmap(wxArtProvider::GetBitmap(wxART_PASTE, wxART_MENU));
    m_editMenu->Append(m_pasteItem);
    m_pasteItem->Enable(false);

    m_editMenu->AppendSeparator();

    wxMenuItem* selectAllItem =
        new wxMenuItem(m_editMenu, wxID_ANY, _("Select All") + wxT('\t') + wxT("Ctrl+A"),
                       wxEmptyString, wxITEM_NORMAL);
    // wxNullBitmap leaves Select All without an icon, unlike the items around it.
    selectAllItem->SetBitmap(wxNullBitmap);
    m_editMenu->Append(selectAllItem);
    selectAllItem->Enable(false);

    m_editMenu->AppendSeparator();

    // The four align items have no accelerators and share one update-UI handler, OnUpdateAlign,
    // which receives each item's own id.
    wxMenuItem* alignLeftItem =
        new wxMenuItem(m_editMenu, wxID_ANY, _("Align Left"), wxEmptyString, wxITEM_NORMAL);
    m_editMenu->Append(alignLeftItem);
    alignLeftItem->Enable(false);

    wxMenuItem* alignRightItem =
        new wxMenuItem(m_editMenu, wxID_ANY, _("Align Right"), wxEmptyString, wxITEM_NORMAL);
    m_editMenu->Append(alignRightItem);
    alignRightItem->Enable(false);

    wxMenuItem* alignTopItem =
        new wxMenuItem(m_editMenu, wxID_ANY, _("Align Top"), wxEmptyString, wxITEM_NORMAL);
    m_editMenu->Append(alignTopItem);
    alignTopItem->Enable(false);

    wxMenuItem* alignBottomItem =
        new wxMenuItem(m_editMenu, wxID_ANY, _("Align Bottom"), wxEmptyString, wxITEM_NORMAL);
    m_editMenu->Append(alignBottomItem);
    alignBottomItem->Enable(false);

    m_menuBar->Append(m_editMenu, _("Edit"));

    m_projectMenu = new wxMenu();
    wxMenuItem* newProjectItem =
        new wxMenuItem(m_projectMenu, wxID_ANY, _("New Project") + wxT('\t') + wxT("Ctrl+N"),
                       wxEmptyString, wxITEM_NORMAL);
    newProjectItem->SetBitmap(wxArtProvider::GetBitmap(wxART_NEW, wxART_MENU));
    m_projectMenu->Append(newProjectItem);

    // Add Screen, the two Generate items and Simulate start disabled and get no update-UI handler
    // here. Their members are what code can use to enable them.
    m_addScreenItem =
        new wxMenuItem(m_projectMenu, wxID_ANY, _("Add Screen") + wxT('\t') + wxT("Ctrl+T"),
                       wxEmptyString, wxITEM_NORMAL);
    m_addScreenItem->SetBitmap(wxArtProvider::GetBitmap(wxART_ADD_BOOKMARK, wxART_MENU));
    m_projectMenu->Append(m_addScreenItem);
    m_addScreenItem->Enable(false);

    m_menuBar->Append(m_projectMenu, _("Project"));

    m_generateMenu = new wxMenu();
    m_generateHtmlItem =
        new wxMenuItem(m_generateMenu, wxID_ANY, _("Generate HTML") + wxT('\t') + wxT("Ctrl+G"),
                       wxEmptyString, wxITEM_NORMAL);
    m_generateHtmlItem->SetBitmap(wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_MENU));
    m_generateMenu->Append(m_generateHtmlItem);
    m_generateHtmlItem->Enable(false);

    m_generateImagesItem = new wxMenuItem(m_generateMenu, wxID_ANY, _("Generate Images"),
                                          wxEmptyString, wxITEM_NORMAL);
    m_generateMenu->Append(m_generateImagesItem);
    m_generateImagesItem->Enable(false);

    m_menuBar->Append(m_generateMenu, _("Generate"));

    m_simulationMenu = new wxMenu();
    m_simulateItem =
        new wxMenuItem(m_simulationMenu, wxID_ANY, _("Simulate") + wxT('\t') + wxT("Alt+S"),
                       wxEmptyString, wxITEM_NORMAL);
    m_simulateItem->SetBitmap(wxArtProvider::GetBitmap(wxART_EXECUTABLE_FILE, wxART_MENU));
    m_simulationMenu->Append(m_simulateItem);
    m_simulateItem->Enable(false);

    m_menuBar->Append(m_simulationMenu, _("Simulation"));

    m_helpMenu = new wxMenu();
    wxMenuItem* aboutItem =
        new wxMenuItem(m_helpMenu, wxID_ANY, _("About"), wxEmptyString, wxITEM_NORMAL);
    aboutItem->SetBitmap(wxArtProvider::GetBitmap(wxART_TIP, wxART_MENU));
    m_helpMenu->Append(aboutItem);

    m_menuBar->Append(m_helpMenu, _("Help"));

    this->SetMenuBar(m_menuBar);

    // The notebook that holds the screen pages is the one pane added here. As the centre pane, it
    // fills the frame's client area.
    m_notebook = new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxAUI_NB_DEFAULT_STYLE | wxBORDER_NONE);
    m_auiManager.AddPane(m_notebook, wxAuiPaneInfo().CentrePane());

    // Update applies the added pane to the frame's layout. Centring follows, so it uses the
    // laid-out frame.
    m_auiManager.Update();
    this->Centre(wxBOTH);

    // Each menu binding names the item's id, so a menu event with any other id does not reach that
    // handler. Menu events from the menu bar are delivered to the frame, which is why they are
    // bound on this.
    this->Bind(wxEVT_CLOSE_WINDOW, &MainFrameBase::OnCloseFrame, this);
    this->Bind(wxEVT_IDLE, &MainFrameBase::OnIdle, this);
    this->Bind(wxEVT_MENU, &MainFrameBase::OnOpen, this, openItem->GetId());
    this->Bind(wxEVT_MENU, &MainFrameBase::OnSave, this, m_saveItem->GetId());
    this->Bind(wxEVT_MENU, &MainFrameBase::OnExit, this, exitItem->GetId());
    this->Bind(wxEVT_MENU, &MainFrameBase::OnUndo, this, undoItem->GetId());
    // Update-UI events also carry the item's id, so each state handler is reached only for the
    // item it was bound with.
    this->Bind(wxEVT_UPDATE_UI, &MainFrameBase::OnUpdateUndo, this, undoItem->GetId());
    this->Bind(wxEVT_MENU, &MainFrameBase::OnRedo, this, redoItem->GetId());
    this->Bind(wxEVT_UPDATE_UI, &MainFrameBase::OnUpdateRedo, this, redoItem->GetId());
    this->Bind(wxEVT_MENU, &MainFrameBase::OnCut, this, m_cutItem->GetId());
    this->Bind(wxEVT_UPDATE_UI, &MainFrameBase::OnUpdateCut, this, m_cutItem->GetId());
    this->Bind(wxEVT_MENU, &MainFrameBase::OnCopy, this, m_copyItem->GetId());
    this->Bind(wxEVT_UPDATE_UI, &MainFrameBase::OnUpdateCopy, this, m_copyItem->GetId());
    this->Bind(wxEVT_MENU, &MainFrameBase::OnPaste, this, m_pasteItem->GetId());
    this->Bind(wxEVT_UPDATE_UI, &MainFrameBase::OnUpdatePaste, this, m_pasteItem->GetId());
    this->Bind(wxEVT_MENU, &MainFrameBase::OnSelectAll, this, selectAllItem->GetId());
    this->Bind(wxEVT_UPDATE_UI, &MainFrameBase::OnUpdateSelectAll, this, selectAllItem->GetId());
    this->Bind(wxEVT_MENU, &MainFrameBase::OnAlignLeft, this, alignLeftItem->GetId());
    this->Bind(wxEVT_UPDATE_UI, &MainFrameBase::OnUpdateAlign, this, alignLeftItem->GetId());
    this->Bind(wxEVT_MENU, &MainFrameBase::OnAlignRight, this, alignRightItem->GetId());
    this->Bind(wxEVT_UPDATE_UI, &MainFrameBase::OnUpdateAlign, this, alignRightItem->GetId());
    this->Bind(wxEVT_MENU, &MainFrameBase::OnAlignTop, this, alignTopItem->GetId());
    this->Bind(wxEVT_UPDATE_UI, &MainFrameBase::OnUpdateAlign, this, alignTopItem->GetId());
    this->Bind(wxEVT_MENU, &MainFrameBase::OnAlignBottom, this, alignBottomItem->GetId());
    this->Bind(wxEVT_UPDATE_UI, &MainFrameBase::OnUpdateAlign, this, alignBottomItem->GetId());
    this->Bind(wxEVT_MENU, &MainFrameBase::OnNewProject, this, newProjectItem->GetId());
    this->Bind(wxEVT_MENU, &MainFrameBase::OnAddScreen, this, m_addScreenItem->GetId());
    this->Bind(wxEVT_MENU, &MainFrameBase::OnGenerateHtml, this, m_generateHtmlItem->GetId());
    this->Bind(wxEVT_MENU, &MainFrameBase::OnGenerateImages, this, m_generateImagesItem->GetId());
    this->Bind(wxEVT_MENU, &MainFrameBase::OnSimulate, this, m_simulateItem->GetId());
    this->Bind(wxEVT_MENU, &MainFrameBase::OnAbout, this, aboutItem->GetId());
    // Page close is bound on the notebook, the window that sends it, so the handler receives it
    // while the tab is closing and can veto it before the page goes.
    m_notebook->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &MainFrameBase::OnNotebookPageClose, this);
}

// Removes each binding made in the constructor with the same event type, handler and id, then
// releases the AUI manager. An Unbind whose id differed from its Bind's would find nothing and
// leave the binding in place.
MainFrameBase::~MainFrameBase()
{
    // The items without a member are found again by their place in their menu.
    const int openId = m_fileMenu->FindItemByPosition(0)->GetId();
    // Positions count separators. In File, Open is 0, Save 1, the separator 2 and Exit 3.
    const int exitId = m_fileMenu->FindItemByPosition(3)->GetId();
    const int undoId = m_editMenu->FindItemByPosition(0)->GetId();
    const int redoId = m_editMenu->FindItemByPosition(1)->GetId();
    // In Edit the separators sit at 2, 6 and 8, so Select All is at 7 and the align items at 9 to
    // 12. Adding, removing or moving any item or separator in the constructor shifts these
    // positions, and they must change with it.
    const int selectAllId = m_editMenu->FindItemByPosition(7)->GetId();
    const int alignLeftId = m_editMenu->FindItemByPosition(9)->GetId();
    const int alignRightId = m_editMenu->FindItemByPosition(10)->GetId();
    const int alignTopId = m_editMenu->FindItemByPosition(11)->GetId();
    const int alignBottomId = m_editMenu->FindItemByPosition(12)->GetId();
    // New Project and About are the first items of their menus; Add Screen has a member, so its
    // position is not needed.
    const int newProjectId = m_projectMenu->FindItemByPosition(0)->GetId();
    const int aboutId = m_helpMenu->FindItemByPosition(0)->GetId();

    // Close and idle were bound without an id, and they are unbound the same way.
    this->Unbind(wxEVT_CLOSE_WINDOW, &MainFrameBase::OnCloseFrame, this);
    this->Unbind(wxEVT_IDLE, &MainFrameBase::OnIdle, this);
    this->Unbind(wxEVT_MENU, &MainFrameBase::OnOpen, this, openId);
    // Items with a member use that member's id, exactly as the constructor did.
    this->Unbind(wxEVT_MENU, &MainFrameBase::OnSave, this, m_saveItem->GetId());
    this->Unbind(wxEVT_MENU, &MainFrameBase::OnExit, this, exitId);
    this->Unbind(wxEVT_MENU, &MainFrameBase::OnUndo, this, undoId);
    this->Unbind(wxEVT_UPDATE_UI, &MainFrameBase::OnUpdateUndo, this, undoId);
    this->Unbind(wxEVT_MENU, &MainFrameBase::OnRedo, this, redoId);
    this->Unbind(wxEVT_UPDATE_UI, &MainFrameBase::OnUpdateRedo, this, redoId);
    this->Unbind(wxEVT_MENU, &MainFrameBase::OnCut, this, m_cutItem->GetId());
    this->Unbind(wxEVT_UPDATE_UI, &MainFrameBase::OnUpdateCut, this, m_cutItem->GetId());
    this->Unbind(wxEVT_MENU, &MainFrameBase::OnCopy, this, m_copyItem->GetId());
    this->Unbind(wxEVT_UPDATE_UI, &MainFrameBase::OnUpdateCopy, this, m_copyItem->GetId());
    this->Unbind(wxEVT_MENU, &MainFrameBase::OnPaste, this, m_pasteItem->GetId());
    this->Unbind(wxEVT_UPDATE_UI, &MainFrameBase::OnUpdatePaste, this, m_pasteItem->GetId());
    this->Unbind(wxEVT_MENU, &MainFrameBase::OnSelectAll, this, selectAllId);
    this->Unbind(wxEVT_UPDATE_UI, &MainFrameBase::OnUpdateSelectAll, this, selectAllId);
    this->Unbind(wxEVT_MENU, &MainFrameBase::OnAlignLeft, this, alignLeftId);
    this->Unbind(wxEVT_UPDATE_UI, &MainFrameBase::OnUpdateAlign, this, alignLeftId);
    this->Unbind(wxEVT_MENU, &MainFrameBase::OnAlignRight, this, alignRightId);
    this->Unbind(wxEVT_UPDATE_UI, &MainFrameBase::OnUpdateAlign, this, alignRightId);
    this->Unbind(wxEVT_MENU, &MainFrameBase::OnAlignTop, this, alignTopId);
    this->Unbind(wxEVT_UPDATE_UI, &MainFrameBase::OnUpdateAlign, this, alignTopId);
    this->Unbind(wxEVT_MENU, &MainFrameBase::OnAlignBottom, this, alignBottomId);
    this->Unbind(wxEVT_UPDATE_UI, &MainFrameBase::OnUpdateAlign, this, alignBottomId);
    this->Unbind(wxEVT_MENU, &MainFrameBase::OnNewProject, this, newProjectId);
    this->Unbind(wxEVT_MENU, &MainFrameBase::OnAddScreen, this, m_addScreenItem->GetId());
    this->Unbind(wxEVT_MENU, &MainFrameBase::OnGenerateHtml, this, m_generateHtmlItem->GetId());
    this->Unbind(wxEVT_MENU, &MainFrameBase::OnGenerateImages, this, m_generateImagesItem->GetId());
    this->Unbind(wxEVT_MENU, &MainFrameBase::OnSimulate, this, m_simulateItem->GetId());
    this->Unbind(wxEVT_MENU, &MainFrameBase::OnAbout, this, aboutId);
    // The notebook is a child of the frame, and children are destroyed only after this destructor,
    // so it still exists and its binding can be removed on it.
    m_notebook->Unbind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &MainFrameBase::OnNotebookPageClose, this);

    // UnInit detaches the manager from the frame. wxAUI requires this before the managed window is
    // destroyed, so it comes last, after every binding is gone.
    m_auiManager.UnInit();
}

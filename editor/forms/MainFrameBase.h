// Generated form class of the main window: builds, binds and unbinds; MainFrame holds the behaviour.
#ifndef MIRVALO_EDITOR_FORMS_MAINFRAMEBASE_H
#define MIRVALO_EDITOR_FORMS_MAINFRAMEBASE_H

#include <wx/artprov.h>
#include <wx/aui/aui.h>
#include <wx/aui/auibook.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/menu.h>

// The menus and menu items are protected so MainFrame can reach them, and MainFrame's
// EnableProjectItems and DisableProjectItems switch the save, add-screen, both generate and
// simulate items together as a set.
class MainFrameBase : public wxFrame
{
protected:
    wxMenuBar* m_menuBar;
    wxMenu* m_fileMenu;
    wxMenuItem* m_saveItem;
    wxMenu* m_editMenu;
    wxMenuItem* m_cutItem;
    wxMenuItem* m_copyItem;
    wxMenuItem* m_pasteItem;
    wxMenu* m_projectMenu;
    wxMenuItem* m_addScreenItem;
    wxMenu* m_generateMenu;
    wxMenuItem* m_generateHtmlItem;
    wxMenuItem* m_generateImagesItem;
    wxMenu* m_simulationMenu;
    wxMenuItem* m_simulateItem;
    wxMenu* m_helpMenu;
    // The notebook holds one page per open screen. MainFrame binds its page-changed event and
    // empties it in CloseProject before clearing the tree.
    wxAuiNotebook* m_notebook;
    // The manager is held by value, not by pointer. MainFrame adds the property grid, the screen
    // tree and both toolbars to it as panes, widens the side dock share and then calls Update so
    // the panes are laid out.
    wxAuiManager m_auiManager;

    // Every default handler only calls Skip, so an event that a subclass does not override goes on
    // to wxWidgets' next handler and default processing. For the close event, that means the frame
    // closes with no veto. MainFrame overrides this handler so it can veto the close or destroy
    // the frame itself.
    virtual void OnCloseFrame(wxCloseEvent& event) { event.Skip(); }
    virtual void OnIdle(wxIdleEvent& event) { event.Skip(); }
    virtual void OnOpen(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSave(wxCommandEvent& event) { event.Skip(); }
    virtual void OnExit(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUndo(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUpdateUndo(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void OnRedo(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUpdateRedo(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void OnCut(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUpdateCut(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void OnCopy(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUpdateCopy(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void OnPaste(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUpdatePaste(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void OnSelectAll(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUpdateSelectAll(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void OnAlignLeft(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUpdateAlign(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void OnAlignRight(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAlignTop(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAlignBottom(wxCommandEvent& event) { event.Skip(); }
    virtual void OnNewProject(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAddScreen(wxCommandEvent& event) { event.Skip(); }
    virtual void OnGenerateHtml(wxCommandEvent& event) { event.Skip(); }
    virtual void OnGenerateImages(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSimulate(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAbout(wxCommandEvent& event) { event.Skip(); }
    virtual void OnNotebookPageClose(wxAuiNotebookEvent& event) { event.Skip(); }

public:
    // MainFrame calls this with a null parent, an 800 by 600 size and wxDEFAULT_FRAME_STYLE |
    // wxTAB_TRAVERSAL.
    MainFrameBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                  const wxSize& size, long style);
    // MainFrame's destructor runs before this one, so it unbinds its handlers and closes the
    // project while the notebook and toolbars are still alive.
    ~MainFrameBase() override;
};

#endif

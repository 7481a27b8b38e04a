#ifndef MIRVALO_EDITOR_MAINFRAME_H
#define MIRVALO_EDITOR_MAINFRAME_H

#include "editor/forms/MainFrameBase.h"

#include <wx/recguard.h>
#include <wx/treebase.h>

#include <memory>

class FileHandler;
class Project;
class Propgrid;
class Screen;
class ScreenCanvas;
class TreeCtrl;
class WorkPanel;
class wxAuiNotebookEvent;
class wxAuiToolBar;

// The editor's main window: the "Properties" and "Screens" panes, the main and tools
// toolbars, one notebook page per open screen, and the open project with its file handler.
class MainFrame : public MainFrameBase
{
public:
    // The drawing tool of a left click on a canvas; the tools toolbar's radio tools have the
    // ids mode + TOOL_ID_OFFSET.
    enum ToolMode
    {
        TOOL_DESIGN = 0,
        TOOL_BITMAP = 1,
        TOOL_TEXT = 2,
        TOOL_BUTTON = 3
    };

    // Fixed ids of the toolbar tools; the menu items' ids, which wxWidgets assigns, differ.
    enum ToolId
    {
        ID_OPEN_TOOL = 0,
        ID_SAVE_TOOL = 1,
        ID_UNDO_TOOL = 2,
        ID_REDO_TOOL = 3,
        ID_ADD_SCREEN_TOOL = 4,
        ID_DESIGN_TOOL = 5,
        ID_BITMAP_TOOL = 6,
        ID_TEXT_TOOL = 7,
        ID_BUTTON_TOOL = 8,
        TOOL_ID_OFFSET = ID_DESIGN_TOOL
    };

    // Must be the application's first top-level window (see MainApp::OnInit).
    explicit MainFrame(wxWindow* parent);
    ~MainFrame() override;

    // The open project, or null.
    Project* GetProject() const { return m_project; }
    Propgrid* GetPropgrid() const { return m_propgrid; }
    TreeCtrl* GetTreeCtrl() const { return m_treeCtrl; }
    int GetToolMode() const { return m_toolMode; }
    void SetToolMode(int mode) { m_toolMode = mode; }

    // The five menu items that need a project: "Save", "Add Screen", "Generate HTML",
    // "Generate Images", "Simulate".
    void EnableProjectItems();
    void DisableProjectItems();

    // Closes every page, empties the tree and the grid and deletes the open project, without
    // asking or saving.
    void CloseProject();

    // The screen's page, made and added as the selected page when it has none, else selected;
    // `item` is the screen's tree item. Null while the project is being closed.
    wxWindow* OpenScreenPage(Screen* screen, wxTreeItemId item);
    // The selected notebook page, or null when no page is open.
    WorkPanel* GetSelectedPage() const;
    void RenameScreenPage(wxWindow* page, const wxString& text);
    // Nothing happens unless `page` (null allowed) is a page of the notebook.
    void CloseScreenPage(wxWindow* page);

    // Asks whether to save unsaved changes, closes the project and destroys the frame. When
    // the user cancels, or the save the user asked for fails (the user is told why), the frame
    // stays open with the project if `canStay`: false. True when the frame is going.
    bool CloseApplication(bool canStay = true);

protected:
    void OnCloseFrame(wxCloseEvent& event) override;
    void OnIdle(wxIdleEvent& event) override;
    void OnOpen(wxCommandEvent& event) override;
    void OnExit(wxCommandEvent& event) override;

    // The commands of the menus and the main toolbar (MainFrameCommands.cpp).
    void OnSave(wxCommandEvent& event) override;
    void OnUndo(wxCommandEvent& event) override;
    void OnUpdateUndo(wxUpdateUIEvent& event) override;
    void OnRedo(wxCommandEvent& event) override;
    void OnUpdateRedo(wxUpdateUIEvent& event) override;
    void OnCut(wxCommandEvent& event) override;
    void OnUpdateCut(wxUpdateUIEvent& event) override;
    void OnCopy(wxCommandEvent& event) override;
    void OnUpdateCopy(wxUpdateUIEvent& event) override;
    void OnPaste(wxCommandEvent& event) override;
    void OnUpdatePaste(wxUpdateUIEvent& event) override;
    void OnSelectAll(wxCommandEvent& event) override;
    void OnUpdateSelectAll(wxUpdateUIEvent& event) override;
    void OnAlignLeft(wxCommandEvent& event) override;
    void OnUpdateAlign(wxUpdateUIEvent& event) override;
    void OnAlignRight(wxCommandEvent& event) override;
    void OnAlignTop(wxCommandEvent& event) override;
    void OnAlignBottom(wxCommandEvent& event) override;
    void OnNewProject(wxCommandEvent& event) override;
    void OnAddScreen(wxCommandEvent& event) override;
    void OnGenerateHtml(wxCommandEvent& event) override;
    void OnGenerateImages(wxCommandEvent& event) override;
    void OnSimulate(wxCommandEvent& event) override;
    void OnAbout(wxCommandEvent& event) override;

private:
    // The canvas of the selected notebook page, or null.
    ScreenCanvas* GetSelectedCanvas() const;
    // Saves the open project; a failure is told to the user. False when the save failed.
    bool SaveProjectOrReport();
    // Before the open project goes: asks whether to save unsaved changes and saves when told
    // to. False when the project must stay: the user cancelled, or the save the user asked
    // for failed (the user has been told why).
    bool SaveChangesIfWanted();

    // The menus' accelerators, whichever window of the frame has the focus.
    void OnCharHook(wxKeyEvent& event);
    // Whichever way another page became the selected one (its tab, the keyboard, a page
    // opened or closed), the tree and the grid show what is selected on it.
    void OnPageChanged(wxAuiNotebookEvent& event);
    void OnToolMode(wxCommandEvent& event);
    void OnUpdateToolMode(wxUpdateUIEvent& event);
    void OnUpdateMainToolbar(wxUpdateUIEvent& event);

    wxAuiToolBar* NewToolBar();

    Propgrid* m_propgrid;
    TreeCtrl* m_treeCtrl;
    wxAuiToolBar* m_mainToolBar;
    wxAuiToolBar* m_toolsToolBar;
    // Not owned: the project is the file handler's, which deletes it in CloseProject.
    Project* m_project;
    int m_toolMode;
    std::unique_ptr<FileHandler> m_fileHandler;
    // Non-zero while CloseProject deletes the pages: the pages the notebook selects meanwhile
    // are going too, and no page may be opened.
    wxRecursionGuardFlag m_closingProject;
};

#endif

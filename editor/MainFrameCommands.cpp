// The main frame's commands: the menu items and the main toolbar's tools.
#include "editor/MainFrame.h"

void MainFrame::OnSave(wxCommandEvent&) {}
void MainFrame::OnUndo(wxCommandEvent&) {}
// The update handlers leave the event untouched, so their menu items and tools keep the enabled
// state they already have.
void MainFrame::OnUpdateUndo(wxUpdateUIEvent&) {}
void MainFrame::OnRedo(wxCommandEvent&) {}
void MainFrame::OnUpdateRedo(wxUpdateUIEvent&) {}
void MainFrame::OnCut(wxCommandEvent&) {}
void MainFrame::OnUpdateCut(wxUpdateUIEvent&) {}
void MainFrame::OnCopy(wxCommandEvent&) {}
void MainFrame::OnUpdateCopy(wxUpdateUIEvent&) {}
void MainFrame::OnPaste(wxCommandEvent&) {}
void MainFrame::OnUpdatePaste(wxUpdateUIEvent&) {}
void MainFrame::OnSelectAll(wxCommandEvent&) {}
void MainFrame::OnUpdateSelectAll(wxUpdateUIEvent&) {}
void MainFrame::OnAlignLeft(wxCommandEvent&) {}
// OnUpdateAlign is the one update handler for the align commands; there is none for each of left,
// right, top and bottom.
void MainFrame::OnUpdateAlign(wxUpdateUIEvent&) {}
void MainFrame::OnAlignRight(wxCommandEvent&) {}
void MainFrame::OnAlignTop(wxCommandEvent&) {}
void MainFrame::OnAlignBottom(wxCommandEvent&) {}
void MainFrame::OnNewProject(wxCommandEvent&) {}
void MainFrame::OnAddScreen(wxCommandEvent&) {}
void MainFrame::OnGenerateHtml(wxCommandEvent&) {}
void MainFrame::OnGenerateImages(wxCommandEvent&) {}
void MainFrame::OnSimulate(wxCommandEvent&) {}
void MainFrame::OnAbout(wxCommandEvent&) {}

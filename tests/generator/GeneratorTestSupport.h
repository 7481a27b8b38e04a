#ifndef MIRVALO_TESTS_GENERATOR_GENERATORTESTSUPPORT_H
#define MIRVALO_TESTS_GENERATOR_GENERATORTESTSUPPORT_H

#include "model/BitmapChangeEvent.h"
#include "model/BitmapShape.h"
#include "model/ButtonShape.h"
#include "model/CommonShapeData.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "model/ScreenChangeEvent.h"
#include "model/TextShape.h"
#include "shapelib/wxSFDiagramManager.h"
#include "tests/support/TempDir.h"

#include <wx/string.h>

// A folder named `leaf` in a fresh temporary directory, so that a test chooses the last part
// of the path (blanks and other characters a URL must encode).
class ScratchDir
{
public:
    explicit ScratchDir(const wxString& leaf = "work");

    const wxString& GetPath() const { return m_path; }
    // Full path of `relative` (with "/" between its parts) inside the folder.
    wxString Path(const wxString& relative) const;

private:
    TempDir m_temp;
    wxString m_path;
};

// Whole-file helpers for the checks.
wxString ReadFile(const wxString& path);
void WriteFile(const wxString& path, const wxString& text);
bool FileExists(const wxString& path);
// Names of the files in a directory, sorted, joined by " ".
wxString ListFiles(const wxString& directory);

// Shapes as the canvas makes them: top level (or inside `parent`), with their CommonShapeData.
BitmapShape* AddBitmap(Screen* screen, double x, double y, const wxString& picture,
                       wxSFShapeBase* parent = nullptr);
TextShape* AddText(Screen* screen, double x, double y, const wxString& text,
                   wxSFShapeBase* parent = nullptr);
ButtonShape* AddButton(Screen* screen, double x, double y, const wxString& text);
ScreenChangeEvent* AddScreenChange(wxSFShapeBase* shape, int target);
BitmapChangeEvent* AddBitmapChange(BitmapShape* shape, const wxString& newPicture);

// The templates of tests/data/generator/templates: one line each, naming what filled them.
wxString TestTemplateExecutable();

#endif

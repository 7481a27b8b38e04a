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

#include <wx/string.h>

#include <memory>

// A fresh directory under the system's temporary folder, removed with everything in it.
class TempDir
{
public:
    explicit TempDir(const wxString& leaf = wxString());
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const wxString& GetPath() const { return m_path; }
    // Full path of `relative` (with "/" between its parts) inside the directory.
    wxString Path(const wxString& relative) const;

private:
    wxString m_root;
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

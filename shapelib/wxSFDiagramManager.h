#ifndef SHAPELIB_WXSFDIAGRAMMANAGER_H
#define SHAPELIB_WXSFDIAGRAMMANAGER_H

#include <wx/stream.h>

#include "shapelib/wxSFDefs.h"
#include "shapelib/wxSFShapeBase.h"
#include "shapelib/wxXmlSerializer.h"

class wxSFShapeCanvas;

// Holds the shapes of one diagram, decides which classes it accepts, writes and reads the
// diagram as a "chart" document and keeps the diagram's modified flag.
class wxSFDiagramManager : public wxXmlSerializer
{
public:
    enum SEARCHMODE
    {
        searchSELECTED = 0,
        searchUNSELECTED,
        searchBOTH
    };

    wxSFDiagramManager();
    wxSFDiagramManager(const wxSFDiagramManager& obj);
    ~wxSFDiagramManager() override;

    wxString GetVersion() const { return m_version; }

    // Adds a new shape of the class at a device position of the canvas (its centre when no
    // position is given): into the topmost shape there that accepts it, else at top level.
    wxSFShapeBase* AddShape(wxClassInfo* shapeInfo, bool saveState = true,
                            wxSF::ERRCODE* err = nullptr);
    wxSFShapeBase* AddShape(wxClassInfo* shapeInfo, const wxPoint& pos, bool saveState = true,
                            wxSF::ERRCODE* err = nullptr);
    // Takes ownership of the shape: it is added under parent (null: top level) or deleted when
    // not accepted. pos is a device position on the canvas (logical without a canvas).
    wxSFShapeBase* AddShape(wxSFShapeBase* shape, xsSerializable* parent, const wxPoint& pos,
                            bool initialize, bool saveState = true, wxSF::ERRCODE* err = nullptr);

    // Deletes the shape with its children and marks the diagram modified.
    void RemoveShape(wxSFShapeBase* shape, bool refresh = true);
    void RemoveShapes(const ShapeList& selection);
    // Removes every shape. The modified flag and the canvas history are left alone.
    void Clear();

    // Both forms clear the modified flag.
    bool SerializeToXml(const wxString& file, bool withroot = false) override;
    bool SerializeToXml(wxOutputStream& outstream, bool withroot = false) override;
    // A document whose root is not "chart", or that holds an object of an unknown class or
    // of a class the diagram does not accept, is refused: false, and the diagram is as it
    // was before. Loaded shapes get fresh ids. Nothing is shown to the user; the reason is in
    // GetErrMessage(). The file form also clears the modified flag and, with a canvas,
    // restarts its history; the stream form (paste, undo) leaves the flag set by the
    // additions.
    bool DeserializeFromXml(const wxString& file) override;
    bool DeserializeFromXml(wxInputStream& instream) override;
    // Checks every object below node first (class known and accepted), then loads them
    // under parent with fresh ids; on failure nothing of it stays.
    bool DeserializeObjects(xsSerializable* parent, wxXmlNode* node) override;

    // Acceptance of shape classes ("All" accepts every class). Both lists start as [All].
    void AcceptShape(const wxString& type);
    bool IsShapeAccepted(const wxString& type) const;
    void ClearAcceptedShapes() { m_acceptedShapes.Clear(); }
    wxArrayString& GetAcceptedShapes() { return m_acceptedShapes; }
    void AcceptTopShape(const wxString& type);
    bool IsTopShapeAccepted(const wxString& type) const;
    void ClearAcceptedTopShapes() { m_acceptedTopShapes.Clear(); }
    wxArrayString& GetAcceptedTopShapes() { return m_acceptedTopShapes; }

    // Queries; positions are logical.
    // Appends all shapes of the class (null: any) below the root to the list.
    void GetShapes(wxClassInfo* shapeInfo, ShapeList& shapes,
                   xsSerializable::SEARCHMODE mode = xsSerializable::searchBFS);
    // The zorder-th (1 = topmost) visible, active shape at the point, or null.
    wxSFShapeBase* GetShapeAtPosition(const wxPoint& pos, int zorder = 1,
                                      SEARCHMODE mode = searchBOTH);
    // Clear the list first.
    void GetShapesAtPosition(const wxPoint& pos, ShapeList& shapes);
    void GetShapesInside(const wxRect& rct, ShapeList& shapes);
    wxSFShapeBase* FindShape(long id);
    bool IsEmpty() const;
    bool HasChildren(wxSFShapeBase* parent);
    void UpdateAll();
    void MoveShapesFromNegatives();

    void SetShapeCanvas(wxSFShapeCanvas* canvas) { m_shapeCanvas = canvas; }
    wxSFShapeCanvas* GetShapeCanvas() const { return m_shapeCanvas; }

    bool IsModified() const { return m_modified; }
    void SetModified(bool state) { m_modified = state; }

protected:
    wxArrayString m_acceptedShapes;
    wxArrayString m_acceptedTopShapes;
    wxSFShapeCanvas* m_shapeCanvas = nullptr;
    bool m_modified = false;
    wxString m_version;

private:
    // RemoveShape without the canvas's repaint and box; false when the shape is not here.
    bool RemoveOneShape(wxSFShapeBase* shape);
    bool CheckObjects(wxXmlNode* node, bool topLevel);
    bool LoadObjects(xsSerializable* parent, wxXmlNode* node);

    wxDECLARE_DYNAMIC_CLASS(wxSFDiagramManager);
};

#endif

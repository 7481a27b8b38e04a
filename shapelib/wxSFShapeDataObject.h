#ifndef SHAPELIB_WXSFSHAPEDATAOBJECT_H
#define SHAPELIB_WXSFSHAPEDATAOBJECT_H

#include <wx/dataobj.h>

// Clipboard and drag payload: the copied shapes as UTF-8 XML under a bare <chart> root.
class wxSFShapeDataObject : public wxDataObjectSimple
{
public:
    // The format that diagram payloads are offered under ("ShapeFrameWorkDataFormat1_0").
    static wxDataFormat GetShapeFormat();

    wxSFShapeDataObject();
    explicit wxSFShapeDataObject(const wxString& xml);
    ~wxSFShapeDataObject() override;

    const wxCharBuffer& GetXml() const { return m_data; }
    wxString GetXmlText() const;

    size_t GetDataSize() const override;
    bool GetDataHere(void* buf) const override;
    bool SetData(size_t len, const void* buf) override;

private:
    wxCharBuffer m_data;

    wxDECLARE_NO_COPY_CLASS(wxSFShapeDataObject);
};

#endif

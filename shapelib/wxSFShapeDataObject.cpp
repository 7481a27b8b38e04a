/*
 * Carries copied shapes between clipboard or drag source and target as UTF-8 XML bytes, offered
 * under one fixed custom format. The text is stored encoded in m_data. Export goes through
 * GetDataSize and then GetDataHere, import goes through SetData, and GetXmlText decodes the stored
 * bytes.
 */
#include "shapelib/wxSFShapeDataObject.h"

#include <cstring>

wxDataFormat wxSFShapeDataObject::GetShapeFormat()
{
    static const wxDataFormat format(wxT("ShapeFrameWorkDataFormat1_0"));
    return format;
}

// The default payload is an XML document with an empty chart root.
wxSFShapeDataObject::wxSFShapeDataObject()
    : wxDataObjectSimple(GetShapeFormat()),
      m_data("<?xml version=\"1.0\" encoding=\"utf-8\"?><chart />")
{
}

wxSFShapeDataObject::wxSFShapeDataObject(const wxString& xml)
    : wxDataObjectSimple(GetShapeFormat()), m_data(xml.utf8_str())
{
}

wxSFShapeDataObject::~wxSFShapeDataObject() = default;

wxString wxSFShapeDataObject::GetXmlText() const
{
    return wxString::FromUTF8(m_data.data(), m_data.length());
}

size_t wxSFShapeDataObject::GetDataSize() const
{
    return m_data.length();
}

bool wxSFShapeDataObject::GetDataHere(void* buf) const
{
    if (!buf)
        return false;
    // With no data nothing is copied, yet the call still succeeds.
    if (m_data.length())
        std::memcpy(buf, m_data.data(), m_data.length());
    return true;
}

bool wxSFShapeDataObject::SetData(size_t len, const void* buf)
{
    if (!buf && len)
        return false;
    // Some ports hand over a trailing NUL with the bytes; the XML text stops before it.
    const char* bytes = static_cast<const char*>(buf);
    // For example, "<chart/>" followed by two NULs with len 10 is cut back to 8 bytes.
    while (len && bytes[len - 1] == '\0')
        --len;
    wxCharBuffer data(len);
    if (len)
        std::memcpy(data.data(), bytes, len);
    m_data = data;
    return true;
}

#include "tests/support/Screenshot.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/window.h>

bool SaveScreenshot(const wxString& path, const wxRect& area)
{
    wxScreenDC screen;
    const wxRect whole(wxPoint(0, 0), screen.GetSize());
    const wxRect part = (area.IsEmpty() ? whole : area).Intersect(whole);
    if (part.IsEmpty())
        return false;

    wxBitmap bitmap(part.width, part.height, 24);
    {
        wxMemoryDC memory(bitmap);
        if (!memory.Blit(0, 0, part.width, part.height, &screen, part.x, part.y))
            return false;
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    return bitmap.ConvertToImage().SaveFile(path, wxBITMAP_TYPE_PNG);
}

bool SaveScreenshot(const wxString& path, const wxWindow& window)
{
    return SaveScreenshot(path, window.GetScreenRect());
}

// The canvas's painting: the areas invalidated and refreshed, and the drawing of the
// background, the shapes and the foreground.
#include "shapelib/wxSFShapeCanvas.h"

#include "shapelib/wxSFDiagramManager.h"
#include "shapelib/wxSFMultiSelRect.h"
#include "shapelib/wxSFShapeBase.h"
#include "shapelib/wxSFShapeHandle.h"

#include <wx/dcbuffer.h>
#include <wx/dcgraph.h>

#include <algorithm>
#include <vector>

namespace
{
// Extra room around a repainted area: handles stand 4 units out of a shape's box, and
// antialiased edges reach a device pixel further.
const int sfREFRESH_MARGIN = 5;
const int sfREFRESH_DEVICE_MARGIN = 2;

// Every shape of the tree under item, parents before their children (drawing order).
void CollectDFS(xsSerializable* item, std::vector<wxSFShapeBase*>& out)
{
    for (SerializableList::compatibility_iterator node = item->GetFirstChildNode(); node;
         node = node->GetNext()) {
        xsSerializable* child = node->GetData();
        // Only xsSerializable children that are wxSFShapeBase objects are collected, but every
        // child's subtree is walked. Shapes nested under a non-shape item are still found.
        if (wxSFShapeBase* shape = dynamic_cast<wxSFShapeBase*>(child))
            out.push_back(shape);
        // The recursion into a child's subtree happens right after that child is pushed. So a
        // parent always comes before its descendants, and siblings keep their list order. Later
        // entries are drawn over earlier ones.
        CollectDFS(child, out);
    }
}
}

// ----- repainting -----

void wxSFShapeCanvas::InvalidateRect(const wxRect& rct)
{
    // An empty rect is ignored, so it can never start or widen the pending area at a meaningless
    // spot.
    if (rct.IsEmpty())
        return;
    if (m_hasInvalidated) {
        // Pending damage is kept as one bounding rectangle. For example, (0,0,10,10) followed by
        // (50,50,10,10) becomes (0,0,60,60), so the space between them is repainted too.
        m_invalidated.Union(rct);
    } else {
        // The pending state is marked by m_hasInvalidated, not by the rect's value, so the first
        // rect overwrites whatever stale area is left from the last refresh.
        m_invalidated = rct;
        m_hasInvalidated = true;
    }
}

void wxSFShapeCanvas::InvalidateVisibleRect()
{
    // GetClientRect is in device units; DP2LP turns it into the logical units that InvalidateRect
    // collects and RefreshCanvas converts back.
    InvalidateRect(DP2LP(GetClientRect()));
}

void wxSFShapeCanvas::InvalidateShape(wxSFShapeBase* shape)
{
    wxRect box = shape->GetBoundingBox();
    shape->GetCompleteBoundingBox(box);
    InvalidateRect(box);
}

void wxSFShapeCanvas::RefreshInvalidatedRect()
{
    if (!m_hasInvalidated)
        return;
    // The flag is cleared before the refresh, so invalidations made afterwards start a new area
    // instead of growing this one. m_invalidated keeps its old value until the next InvalidateRect
    // replaces it.
    m_hasInvalidated = false;
    // Passes false so the background is not erased: HandlePaint repaints it and
    // HandleEraseBackground does nothing.
    RefreshCanvas(false, m_invalidated);
}

void wxSFShapeCanvas::RefreshCanvas(bool erase, const wxRect& rct)
{
    wxRect lrct = rct;
    // The logical margin covers handles and antialiasing. For example, (10,10,20,20) becomes
    // (5,5,30,30) before conversion.
    lrct.Inflate(sfREFRESH_MARGIN);
    // The device margin is added after LP2DP, so it stays in device pixels at every canvas scale.
    // RefreshRect only queues the area; HandlePaint draws it later.
    RefreshRect(LP2DP(lrct).Inflate(sfREFRESH_DEVICE_MARGIN), erase);
}

// ----- drawing -----

void wxSFShapeCanvas::HandlePaint(wxPaintEvent& WXUNUSED(event))
{
    wxAutoBufferedPaintDC paintDC(this);
    // DoPrepareDC sets the scroll offset as the DC's device origin, and the gc branch copies that
    // origin onto its own wrapper DC.
    DoPrepareDC(paintDC);
    // When m_enableGC is set, drawing goes through a wxGCDC built on the buffered DC. The scale
    // and origin are set on that wrapper directly.
    if (m_enableGC) {
        wxGCDC gdc(paintDC);
        gdc.SetUserScale(m_scale, m_scale);
        gdc.SetDeviceOrigin(paintDC.GetDeviceOrigin().x, paintDC.GetDeviceOrigin().y);
        // sfFROM_PAINT tells each drawing step that this DC is already scaled, so ScaleGuard
        // leaves it alone. It also restricts the grid and shapes to the update region.
        DrawBackground(gdc, sfFROM_PAINT);
        DrawContent(gdc, sfFROM_PAINT);
        DrawForeground(gdc, sfFROM_PAINT);
    } else {
        paintDC.SetUserScale(m_scale, m_scale);
        DrawBackground(paintDC, sfFROM_PAINT);
        DrawContent(paintDC, sfFROM_PAINT);
        DrawForeground(paintDC, sfFROM_PAINT);
    }
}

// Left empty because HandlePaint fills the whole background itself.
void wxSFShapeCanvas::HandleEraseBackground(wxEraseEvent& WXUNUSED(event))
{
}

wxRect wxSFShapeCanvas::GetLogicalUpdateRect() const
{
    // The paint event's update box is in device units. It is converted to logical units and
    // widened by the same margin RefreshCanvas added, so shapes whose handles reach into the area
    // still count. It only means something during a paint.
    return DP2LP(GetUpdateRegion().GetBox()).Inflate(sfREFRESH_MARGIN);
}

void wxSFShapeCanvas::DrawBackground(wxDC& dc, bool fromPaint)
{
    ScaleGuard guard(dc, fromPaint, m_scale);

    const wxSize virt = GetVirtualSize();
    const wxSize client = GetClientSize();
    // The larger of the virtual and client sizes is divided by the scale, plus one grid cell so a
    // line just past the edge still shows. For example, virtual 800x600, client 1000x500, scale 2
    // and grid 10x10 give (510,310).
    const wxSize area(static_cast<int>(std::max(virt.x, client.x) / m_scale) + m_gridSize.x,
                      static_cast<int>(std::max(virt.y, client.y) / m_scale) + m_gridSize.y);

    if (ContainsStyle(sfsGRADIENT_BACKGROUND)) {
        dc.GradientFillLinear(wxRect(wxPoint(0, 0), area), m_gradientFrom, m_gradientTo, wxSOUTH);
    } else {
        dc.SetBackground(wxBrush(m_backgroundColour));
        dc.Clear();
    }

    // The grid is drawn only if line spacing exceeds 3 device pixels. For example, grid 10,
    // multiplier 1 and scale 0.25 give 2.5, so no grid is drawn. Requiring x > 0 also keeps the
    // loop step from being zero.
    if (ContainsStyle(sfsGRID_SHOW) && m_gridSize.x > 0 &&
        m_gridSize.x * m_gridLineMult * m_scale > 3) {
        // Only the x grid size sets the line spacing, for vertical and horizontal lines alike.
        const int step = m_gridSize.x * std::max(1, m_gridLineMult);
        wxRect rct(wxPoint(0, 0), area);
        if (fromPaint)
            rct.Intersect(GetLogicalUpdateRect());
        dc.SetPen(wxPen(m_gridColour, 1, static_cast<wxPenStyle>(m_gridStyle)));
        // The start is rounded down to a multiple of step, so lines stay on the grid whatever the
        // update rect is. For example, left 37 with step 20 starts at 20. The +1 on the end point
        // reaches the rect's last pixel.
        for (int x = rct.GetLeft() / step * step; x <= rct.GetRight(); x += step)
            dc.DrawLine(x, rct.GetTop(), x, rct.GetBottom() + 1);
        for (int y = rct.GetTop() / step * step; y <= rct.GetBottom(); y += step)
            dc.DrawLine(rct.GetLeft(), y, rct.GetRight() + 1, y);
        dc.SetPen(wxNullPen);
    }
}

void wxSFShapeCanvas::DrawContent(wxDC& dc, bool fromPaint)
{
    if (!m_manager)
        return;
    ScaleGuard guard(dc, fromPaint, m_scale);

    xsSerializable* root = m_manager->GetRootItem();
    if (!root)
        return;

    // During a paint, shapes are drawn one by one from a flat depth-first list, each without
    // children, and only if they touch the update rect. The drag box and multi-edit frame are
    // drawn after the shapes.
    if (fromPaint) {
        // Only what the damaged area touches; children are drawn by their own entries.
        const wxRect updRct = GetLogicalUpdateRect();
        std::vector<wxSFShapeBase*> shapes;
        CollectDFS(root, shapes);
        for (wxSFShapeBase* shape : shapes) {
            if (shape->Intersects(updRct))
                shape->Draw(dc, sfWITHOUTCHILDREN);
        }

        if (m_selectionBoxVisible) {
            // The drag-selection box has a dotted gray outline and a gray fill with alpha 32,
            // drawn above the shapes.
            dc.SetPen(wxPen(wxColour(100, 100, 100), 1, wxPENSTYLE_DOT));
            dc.SetBrush(wxBrush(wxColour(100, 100, 100, 32)));
            dc.DrawRectangle(m_selectionBox);
            dc.SetPen(wxNullPen);
            dc.SetBrush(wxNullBrush);
        }
        if (m_multiEdit->IsVisible())
            m_multiEdit->Draw(dc);
    } else {
        // Off-paint drawing has no update-region filter: each top-level shape is drawn with its
        // children, and the drag box and multi-edit frame are left out.
        for (SerializableList::compatibility_iterator node = root->GetFirstChildNode(); node;
             node = node->GetNext()) {
            if (wxSFShapeBase* shape = dynamic_cast<wxSFShapeBase*>(node->GetData()))
                shape->Draw(dc, sfWITHCHILDREN);
        }
    }
}

// Empty hook, called last in each paint, after the content.
void wxSFShapeCanvas::DrawForeground(wxDC& WXUNUSED(dc), bool WXUNUSED(fromPaint))
{
}

wxSFShapeCanvas::ScaleGuard::ScaleGuard(wxDC& dc, bool fromPaint, double scale) : m_dc(dc)
{
    // A paint DC is already scaled and scrolled; any other DC gets the canvas scale so an
    // image of the canvas's pixel size shows what the window shows.
    m_active = !fromPaint;
    // For a DC not from a paint, the caller's scale is saved and replaced by the canvas scale. The
    // destructor puts it back, so the caller's DC is unchanged afterwards.
    if (m_active) {
        dc.GetUserScale(&m_sx, &m_sy);
        dc.SetUserScale(scale, scale);
    }
}

wxSFShapeCanvas::ScaleGuard::~ScaleGuard()
{
    if (m_active)
        m_dc.SetUserScale(m_sx, m_sy);
}

/*
 * Fills the "Properties" pane for a screen or a shape and hands each committed edit to the
 * selection object, which applies it to the model and the views. ShowScreen and ShowShape remove
 * the rows and record the selection before appending rows named by GridProperty, so the recorded
 * kind decides which rows a shape gets. The child row of "Events" depends on the shape's event
 * kind. It is added here, or by the selection when the kind changes. Once rows exist, FitLabels
 * places the splitter and shrinks any label that still does not fit.
 */
#include "editor/grid/Propgrid.h"

#include "editor/grid/GridColourProperty.h"
#include "editor/grid/GridFontProperty.h"
#include "editor/grid/GridPropertyNames.h"
#include "editor/grid/PictureFileProperty.h"
#include "editor/frame/MainApp.h"
#include "editor/frame/MainFrame.h"
#include "editor/frame/MessageBox.h"
#include "generator/TemplateFiller.h"
#include "model/BitmapShape.h"
#include "model/ButtonShape.h"
#include "model/CommonShapeData.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "model/ShapeEventType.h"
#include "model/TextShape.h"

#include <wx/dcclient.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/props.h>

namespace
{
// The smallest label font, in points, and the steps by which a long label's font shrinks.
const double SmallestLabelFont = 6.0;
const double LabelFontStep = 0.5;

// The label of an event kind in the "Events" choice; false for a kind without one.
bool EventLabel(int kind, wxString& label)
{
    switch (kind) {
    // None has an empty label, so having no event shows as a blank choice.
    case ShapeEventType::None: label = wxEmptyString; return true;
    case ShapeEventType::ScreenChange: label = wxT("Screen change"); return true;
    case ShapeEventType::BitmapChange: label = wxT("Bitmap change"); return true;
    // AppendEventsProperty leaves a kind without a label out of the choice.
    default: return false;
    }
}
}

Propgrid::Propgrid(wxWindow* parent, const wxSize& size)
    : wxPropertyGrid(parent, wxID_ANY, wxDefaultPosition, size, 0)
{
    // Inside the frame's constructor: the application's first top-level window is the frame.
    m_mainFrame = static_cast<MainFrame*>(wxGetApp().GetTopWindow());
    // A value that fails validation is told (DoShowPropertyError) and not taken: the row
    // shows the value it keeps again, rather than wxWidgets' own message box.
    SetValidationFailureBehavior(wxPG_VFB_SHOW_MESSAGE);
    // Unbound again in the destructor.
    Bind(wxEVT_PG_CHANGED, &Propgrid::OnPropertyChanged, this);
}

Propgrid::~Propgrid()
{
    Unbind(wxEVT_PG_CHANGED, &Propgrid::OnPropertyChanged, this);
}

void Propgrid::DoShowPropertyError(wxPGProperty*, const wxString& message)
{
    // The message box belongs to the main frame when it is known, and otherwise to the grid
    // itself.
    ShowMessage(m_mainFrame ? static_cast<wxWindow*>(m_mainFrame) : this, message,
                wxT("Properties"));
}

void Propgrid::DoHidePropertyError(wxPGProperty*)
{
    // The message box is gone once it is answered.
}

void Propgrid::Clear()
{
    wxPropertyGrid::Clear();
    // The base Clear removes only the rows; once the selection is forgotten its kind is NOTHING,
    // and OnPropertyChanged routes no edit to a handler.
    m_selection.Clear();
}

void Propgrid::ShowScreen(Screen* screen, wxTreeItemId item, WorkPanel* panel)
{
    // Only the base Clear: the selection is replaced on the next line.
    wxPropertyGrid::Clear();
    // Recorded even for a null screen; screen edits then return early because there is no screen.
    m_selection.SetScreen(screen, item, panel);
    if (!screen) {
        return;
    }

    const Project* project = m_mainFrame ? m_mainFrame->GetProject() : nullptr;
    // Without a frame or a project no screen counts as the index, so the row starts false.
    const bool isIndex = project && screen->GetScreenId() == project->GetIndexScreenId();
    Append(new wxStringProperty(GridProperty::Name, GridProperty::Name, screen->GetName()));
    Append(new GridColourProperty(GridProperty::BackgroundColour, GridProperty::BackgroundColour,
                                  screen->GetBackgroundColour()));
    Append(new wxBoolProperty(GridProperty::IndexScreen, GridProperty::IndexScreen, isIndex));
    // Fitted once every row exists, because the splitter must reach as far right as the longest
    // label needs.
    FitLabels();
}

void Propgrid::FitLabels()
{
    // The labels keep their whole width ("Position X" and "Position Y" both read "Position"
    // when cut); the values have the rest of the pane.
    SetSplitterLeft(true);
    for (wxPropertyGridIterator it = GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it) {
        FitLabel(*it);
    }
}

void Propgrid::FitLabel(wxPGProperty* property)
{
    // wxPropertyGrid keeps a minimum width for the value column, so in a narrow pane the
    // label column cannot widen to the longest labels ("Background color" in a pane of 150
    // pixels). Such a label gets a font just small enough to be read whole; the others
    // keep the grid's font. The label starts after the margin and the indent of its depth.
    if (!property) {
        return;
    }
    // Example: a top-level row has depth 1 and so adds no subgroup margin; a child of "Events" has
    // depth 2 and adds one m_subgroup_extramargin.
    const int indent = GetMarginWidth() +
                       static_cast<int>(property->GetDepth() - 1) * m_subgroup_extramargin +
                       wxPG_XBEFORETEXT;
    // A room that is small or negative drives the loop below down to the smallest font.
    const int room = GetSplitterPosition() - indent - wxPG_XBEFORETEXT;
    wxClientDC dc(this);
    wxFont font = GetFont();
    dc.SetFont(font);
    // Each pass measures with the font set in the DC, so the loop stops at the first size that
    // fits or at the smallest allowed.
    while (dc.GetTextExtent(property->GetLabel()).x > room &&
           font.GetFractionalPointSize() - LabelFontStep >= SmallestLabelFont) {
        font.SetFractionalPointSize(font.GetFractionalPointSize() - LabelFontStep);
        dc.SetFont(font);
    }
    // A label fitted before the splitter found its place may have to grow back.
    const wxFont& shown = static_cast<const wxPGProperty*>(property)->GetCell(0).GetFont();
    // A font is set when it was shrunk, or when a font set earlier on the cell differs. A label
    // that fits with the grid's font and has no font of its own is left as it is.
    if (font != GetFont() || (shown.IsOk() && shown != font)) {
        property->GetCell(0).SetFont(font);
    }
}

void Propgrid::ShowShape(wxSFShapeBase* shape, wxTreeItemId item, Screen* screen, WorkPanel* panel)
{
    wxPropertyGrid::Clear();
    // SetShape derives the kind from the shape's class; the switch below reads that kind, so this
    // call must come first.
    m_selection.SetShape(shape, item, screen, panel);
    if (!shape) {
        return;
    }

    const CommonShapeData* data = CommonShapeData::Of(shape);
    const wxRealPoint position = shape->GetAbsolutePosition();
    Append(new wxStringProperty(GridProperty::Name, GridProperty::Name,
                                data ? data->GetName() : wxString()));
    Append(new wxIntProperty(GridProperty::PositionX, GridProperty::PositionX,
                             TemplateFiller::TruncateCoordinate(position.x)));
    Append(new wxIntProperty(GridProperty::PositionY, GridProperty::PositionY,
                             TemplateFiller::TruncateCoordinate(position.y)));

    // Bitmap shapes get only their size; text and button shapes get text, font and colour before
    // their size; other shapes get neither.
    switch (m_selection.GetKind()) {
    case PropgridSelection::BITMAP_SHAPE: AppendSizeProperties(shape); break;
    case PropgridSelection::TEXT_SHAPE:
    case PropgridSelection::BUTTON_SHAPE:
        AppendTextProperties(shape);
        AppendSizeProperties(shape);
        break;
    default: break;
    }

    // The events row goes last, so its child row ends the list.
    AppendEventsProperty(shape);
    FitLabels();
    Refresh(true, nullptr);
}

void Propgrid::ShowShapeGeometry()
{
    wxSFShapeBase* shape = m_selection.GetShape();
    if (!shape) {
        return;
    }
    const wxRealPoint position = shape->GetAbsolutePosition();
    ShowCoordinate(GridProperty::PositionX, position.x);
    ShowCoordinate(GridProperty::PositionY, position.y);
    // Width and Height rows exist only for rectangle shapes; when they are not shown,
    // ShowCoordinate finds no row and does nothing.
    if (auto* rect = dynamic_cast<wxSFRectShape*>(shape)) {
        const wxRealPoint size = rect->GetRectSize();
        ShowCoordinate(GridProperty::Width, size.x);
        ShowCoordinate(GridProperty::Height, size.y);
    }
}

void Propgrid::ShowCoordinate(const wxChar* name, double value)
{
    wxPGProperty* property = GetPropertyByName(name);
    const long shown = TemplateFiller::TruncateCoordinate(value);
    // Set only when the truncated value differs, so a move that keeps the shown integer leaves the
    // row untouched.
    if (property && property->GetValue().GetLong() != shown) {
        property->SetValue(wxVariant(shown));
    }
}

void Propgrid::AppendScreensProperty(wxPGProperty* events)
{
    // Fitted at once, because this row is also added when the event kind changes, after FitLabels
    // has run.
    FitLabel(AppendIn(events, m_selection.CreateScreensProperty()));
}

void Propgrid::AppendNewBitmapProperty(wxPGProperty* events)
{
    FitLabel(AppendIn(events, m_selection.CreateNewBitmapProperty()));
}

void Propgrid::AppendEventTargetProperty(int kind, wxPGProperty* events)
{
    // No events row, as for a shape with no allowed kinds, means no target row.
    if (!events) {
        return;
    }
    // None, or any kind other than these two, adds no child.
    if (kind == ShapeEventType::ScreenChange) {
        AppendScreensProperty(events);
    } else if (kind == ShapeEventType::BitmapChange) {
        AppendNewBitmapProperty(events);
    }
}

void Propgrid::AppendSizeProperties(wxSFShapeBase* shape)
{
    auto* rect = dynamic_cast<wxSFRectShape*>(shape);
    if (!rect) {
        return;
    }
    const wxRealPoint size = rect->GetRectSize();
    Append(new wxIntProperty(GridProperty::Width, GridProperty::Width,
                             TemplateFiller::TruncateCoordinate(size.x)));
    Append(new wxIntProperty(GridProperty::Height, GridProperty::Height,
                             TemplateFiller::TruncateCoordinate(size.y)));
}

void Propgrid::AppendTextProperties(wxSFShapeBase* shape)
{
    wxString text;
    wxFont font;
    wxColour colour;
    // A shape whose class does not match the recorded kind adds no text rows.
    if (m_selection.GetKind() == PropgridSelection::TEXT_SHAPE) {
        auto* textShape = dynamic_cast<wxSFTextShape*>(shape);
        if (!textShape) {
            return;
        }
        text = textShape->GetText();
        font = textShape->GetFont();
        colour = textShape->GetTextColour();
    } else if (m_selection.GetKind() == PropgridSelection::BUTTON_SHAPE) {
        auto* button = dynamic_cast<ButtonShape*>(shape);
        if (!button) {
            return;
        }
        text = button->GetText();
        font = button->GetFont();
        colour = button->GetColour();
    } else {
        return;
    }

    Append(new wxStringProperty(GridProperty::Text, GridProperty::Text, text));
    Append(new GridFontProperty(GridProperty::Font, GridProperty::Font, font));
    Append(new GridColourProperty(GridProperty::FontColour, GridProperty::FontColour, colour));
}

void Propgrid::AppendEventsProperty(wxSFShapeBase* shape)
{
    const wxArrayInt allowed = GetAllowedEvents(shape);
    wxArrayString labels;
    wxArrayInt values;
    for (int kind : allowed) {
        wxString label;
        // Only kinds that have a label enter the choice; labels and values stay paired by index.
        if (EventLabel(kind, label)) {
            labels.Add(label);
            values.Add(kind);
        }
    }

    const CommonShapeData* data = CommonShapeData::Of(shape);
    const int kind = data ? data->GetEventType() : ShapeEventType::None;

    wxPGProperty* events = nullptr;
    // A shape with no allowed kinds gets no events row, and events stays null.
    if (!values.IsEmpty()) {
        events = Append(
            new wxEnumProperty(GridProperty::Events, GridProperty::Events, labels, values, kind));
    }
    AppendEventTargetProperty(kind, events);
}

wxArrayInt Propgrid::GetAllowedEvents(wxSFShapeBase* shape)
{
    wxArrayInt allowed;
    if (!shape) {
        return allowed;
    }

    const int* table = nullptr;
    int count = 0;
    const wxClassInfo* info = shape->GetClassInfo();
    // Compared by exact class info: any class whose info is not one of these three gets no kinds.
    if (info == wxCLASSINFO(BitmapShape)) {
        table = BitmapShape::EventTypes;
        count = BitmapShape::EventTypeCount;
    } else if (info == wxCLASSINFO(TextShape)) {
        table = TextShape::EventTypes;
        count = TextShape::EventTypeCount;
    } else if (info == wxCLASSINFO(ButtonShape)) {
        table = ButtonShape::EventTypes;
        count = ButtonShape::EventTypeCount;
    }
    // Copied into an array so callers can search it with Index.
    for (int i = 0; i < count; ++i) {
        allowed.Add(table[i]);
    }
    return allowed;
}

void Propgrid::OnPropertyChanged(wxPropertyGridEvent& event)
{
    wxPGProperty* property = event.GetProperty();
    // A change that leaves the row without a value is not applied.
    if (!property || property->GetValue().IsNull()) {
        return;
    }

    switch (m_selection.GetKind()) {
    case PropgridSelection::SCREEN: m_selection.OnScreenPropertyChanged(event); break;
    case PropgridSelection::OTHER_SHAPE:
    case PropgridSelection::BITMAP_SHAPE:
    case PropgridSelection::TEXT_SHAPE:
    case PropgridSelection::BUTTON_SHAPE: m_selection.OnShapePropertyChanged(event); break;
    default: break;
    }

    // Any change that gets past the check above marks the project modified.
    if (Project* project = m_mainFrame ? m_mainFrame->GetProject() : nullptr) {
        project->SetModified(true);
    }
}

/*
 * Holds what the property grid shows, a screen or a shape with its tree item and open page, and
 * turns each committed edit into changes of the model and of the views that show it. The grid
 * calls SetScreen or SetShape before it fills its rows, and Clear when it is emptied; the kind
 * they record picks the handler an edit takes. A shape edit is dispatched by the row's full name,
 * and the size, text and new-bitmap handlers each check that name themselves. The child rows of
 * "Events" are built here, and the event-kind handler replaces the shape's single event together
 * with its row.
 */
#include "editor/grid/PropgridSelection.h"

#include "editor/grid/GridPropertyNames.h"
#include "editor/frame/MainApp.h"
#include "editor/frame/MainFrame.h"
#include "editor/grid/PictureFileProperty.h"
#include "editor/grid/Propgrid.h"
#include "editor/canvas/ScreenCanvas.h"
#include "editor/tree/TreeCtrl.h"
#include "editor/canvas/WorkPanel.h"
#include "generator/TemplateFiller.h"
#include "model/BitmapChangeEvent.h"
#include "model/BitmapShape.h"
#include "model/ButtonShape.h"
#include "model/CommonShapeData.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "model/ScreenChangeEvent.h"
#include "model/ShapeEventType.h"
#include "model/TextShape.h"

#include <wx/filename.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/props.h>

// Pairs of a description and its patterns, separated by bars as wxWidgets file dialogs read them;
// the first pair takes every listed picture type, and the last takes any file.
const char* const PropgridSelection::ImageWildcard =
    "Image files|*.bmp;*.gif;*.png;*.jpg;*.jpeg;*.pcx;*.tif;*.tiff|BMP files (*.bmp)|*.bmp|"
    "GIF files (*.gif)|*.gif|PNG files (*.png)|*.png|JPEG files (*.jpg, *.jpeg)|*.jpg;*.jpeg|"
    "PCX files (*.pcx)|*.pcx|TIFF files (*.tiff;*.tif)|*.tiff;*.tif|Any file (*.*)|*";

namespace
{
// The event of the shape, when it is of the class asked for.
template <class Event>
Event* EventOf(wxSFShapeBase* shape)
{
    // Null when the shape has no event or its event is of another class.
    return dynamic_cast<Event*>(CommonShapeData::EventOf(shape));
}

// The colour properties hold a wxColour; a system-colour value is read for its colour too.
wxColour ColourOf(const wxVariant& value)
{
    // The variant's type name tells a colour property value apart from a plain wxColour.
    if (value.GetType() == wxT("wxColourPropertyValue")) {
        wxColourPropertyValue colourValue;
        colourValue << value;
        return colourValue.m_colour;
    }
    wxColour colour;
    colour << value;
    return colour;
}

wxFont FontOf(const wxVariant& value)
{
    wxFont font;
    font << value;
    return font;
}
}

PropgridSelection::PropgridSelection()
    : m_mainFrame(static_cast<MainFrame*>(wxGetApp().GetTopWindow())), m_kind(NOTHING),
      m_panel(nullptr), m_screen(nullptr), m_shape(nullptr)
{
}

PropgridSelection::~PropgridSelection() = default;

void PropgridSelection::Clear()
{
    m_kind = NOTHING;
    m_panel = nullptr;
    m_screen = nullptr;
    m_shape = nullptr;
    // An empty id fails IsOk, so name edits then leave the tree alone.
    m_item = wxTreeItemId();
}

void PropgridSelection::SetScreen(Screen* screen, wxTreeItemId item, WorkPanel* panel)
{
    m_kind = SCREEN;
    // The shape is dropped, so shape handlers find nothing to apply while a screen is shown.
    m_shape = nullptr;
    m_screen = screen;
    m_item = item;
    m_panel = panel;
}

void PropgridSelection::SetShape(wxSFShapeBase* shape, wxTreeItemId item, Screen* screen,
                                 WorkPanel* panel)
{
    m_shape = shape;
    m_item = item;
    m_screen = screen;
    m_panel = panel;

    // Matched by exact class info; a null shape, or any other info, becomes OTHER_SHAPE, and its
    // edits then stop at the null check.
    const wxClassInfo* info = shape ? shape->GetClassInfo() : nullptr;
    if (info == wxCLASSINFO(BitmapShape)) {
        m_kind = BITMAP_SHAPE;
    } else if (info == wxCLASSINFO(TextShape)) {
        m_kind = TEXT_SHAPE;
    } else if (info == wxCLASSINFO(ButtonShape)) {
        m_kind = BUTTON_SHAPE;
    } else {
        m_kind = OTHER_SHAPE;
    }
}

void PropgridSelection::ForgetPanel(WorkPanel* panel)
{
    // Keyed by the page: a page made only for an image export must not cut the open page's link.
    if (m_panel == panel)
        m_panel = nullptr;
}

wxEnumProperty* PropgridSelection::CreateScreensProperty()
{
    wxArrayString labels;
    wxArrayInt values;
    if (Project* project = m_mainFrame ? m_mainFrame->GetProject() : nullptr) {
        // Each Screen child of the project becomes a choice, labelled by its name and valued by
        // its id, in child order; without a project the list is empty.
        for (SerializableList::compatibility_iterator node = project->GetFirstChildNode(); node;
             node = node->GetNext()) {
            if (auto* screen = dynamic_cast<Screen*>(node->GetData())) {
                labels.Add(screen->GetName());
                values.Add(screen->GetScreenId());
            }
        }
    }

    const ScreenChangeEvent* event = EventOf<ScreenChangeEvent>(m_shape);
    const int target = event ? event->GetNewScreenId() : ScreenChangeEvent::NoScreen;
    return new wxEnumProperty(GridProperty::Screens, GridProperty::Screens, labels, values, target);
}

PictureFileProperty* PropgridSelection::CreateNewBitmapProperty()
{
    wxString path;
    const CommonShapeData* data = CommonShapeData::Of(m_shape);
    // A path is read only when the shape's kind is BitmapChange and its event really is a
    // BitmapChangeEvent.
    if (data && data->GetEventType() == ShapeEventType::BitmapChange) {
        if (const auto* event = EventOf<BitmapChangeEvent>(m_shape)) {
            path = event->GetNewBitmapPath();
        }
    }

    wxFileName name(path, wxPATH_NATIVE);
    // The event keeps its path relative to BitmapShape::BaseDirectory, and OnNewBitmapChanged
    // makes it relative again; normalizing gives the absolute path that the file row and its
    // thumbnail use.
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE,
                   BitmapShape::BaseDirectory, wxPATH_NATIVE);

    auto* property = new PictureFileProperty(GridProperty::NewBitmap, GridProperty::NewBitmap,
                                             name.GetFullPath());
    property->SetAttribute(wxPG_FILE_WILDCARD, wxVariant(wxString(ImageWildcard), wxEmptyString));
    return property;
}

void PropgridSelection::OnScreenPropertyChanged(wxPropertyGridEvent& event)
{
    wxPGProperty* property = event.GetProperty();
    // No screen recorded, as after Clear or while a shape is shown, leaves nothing to apply.
    if (!property || !m_screen) {
        return;
    }

    const wxString name = property->GetName();
    const wxVariant value = property->GetValue();
    if (name == GridProperty::Name) {
        // The name goes to the screen, then to its tree item and its page's tab, each of those
        // only when it is known.
        const wxString text = value.GetString();
        m_screen->SetName(text);
        if (m_item.IsOk()) {
            m_mainFrame->GetTreeCtrl()->SetItemText(m_item, text);
        }
        if (m_panel) {
            m_mainFrame->RenameScreenPage(m_panel, text);
        }
    } else if (name == GridProperty::BackgroundColour) {
        const wxColour colour = ColourOf(value);
        m_screen->SetBackgroundColour(colour);
        if (m_panel) {
            m_panel->SetCanvasColour(colour);
        }
    } else if (name == GridProperty::IndexScreen) {
        // Another screen becomes the index by being set true; false leaves the index as it is.
        Project* project = m_mainFrame->GetProject();
        if (value.GetBool() && project) {
            project->SetIndexScreenId(m_screen->GetScreenId());
        }
    }
}

void PropgridSelection::OnShapePropertyChanged(wxPropertyGridEvent& event)
{
    wxPGProperty* property = event.GetProperty();
    if (!property || !m_shape) {
        return;
    }

    const wxString name = property->GetName();
    const wxVariant value = property->GetValue();
    if (name == GridProperty::Name) {
        if (CommonShapeData* data = CommonShapeData::Of(m_shape)) {
            const wxString text = value.GetString();
            data->SetName(text);
            if (m_item.IsOk()) {
                m_mainFrame->GetTreeCtrl()->SetItemText(m_item, text);
            }
        }
    } else if (name == GridProperty::PositionX) {
        // Each axis moves alone; the other keeps the shape's current absolute position.
        m_shape->MoveTo(static_cast<double>(value.GetLong()), m_shape->GetAbsolutePosition().y);
    } else if (name == GridProperty::PositionY) {
        m_shape->MoveTo(m_shape->GetAbsolutePosition().x, static_cast<double>(value.GetLong()));
    } else if (name == GridProperty::Events) {
        OnEventTypeChanged(property);
    } else if (name == wxString(GridProperty::Events) + wxT(".") + GridProperty::Screens) {
        OnTargetScreenChanged(property);
    } else if (m_kind == BITMAP_SHAPE) {
        OnSizeChanged(property);
        OnNewBitmapChanged(property);
    } else if (m_kind == TEXT_SHAPE || m_kind == BUTTON_SHAPE) {
        OnTextPropertyChanged(property);
        OnSizeChanged(property);
        OnNewBitmapChanged(property);
    }

    // Without an open page, no canvas is refreshed and no undo step is saved.
    if (m_panel) {
        m_shape->Refresh(false);
        // The page's canvas may not be made yet while the page is being built.
        if (ScreenCanvas* canvas = m_panel->GetCanvas()) {
            canvas->Refresh(true, nullptr);
            // Each applied edit is one step of the page's history: undo takes back this edit
            // and nothing before it. A refused value is shown back as it was and is no step.
            if (property->GetValue() == value) {
                // Example: entering 0 for Width makes OnSizeChanged put back the kept size, so the
                // row no longer equals the entered 0 and no step is saved.
                canvas->SaveCanvasState();
            }
        }
    }
}

void PropgridSelection::OnSizeChanged(wxPGProperty* property)
{
    auto* rect = dynamic_cast<wxSFRectShape*>(m_shape);
    if (!property || !rect) {
        return;
    }

    const wxString name = property->GetName();
    const bool width = name == GridProperty::Width;
    // Other rows return here, which lets OnShapePropertyChanged call this for every remaining row.
    if (!width && name != GridProperty::Height) {
        return;
    }

    // The entered size becomes a scale factor of the current one: a size below 1 would
    // collapse the shape, after which no factor could bring it back. Such a value is refused
    // and the grid shows the size the shape keeps.
    const wxRealPoint size = rect->GetRectSize();
    const double current = width ? size.x : size.y;
    const long entered = property->GetValue().GetLong();
    if (entered < 1 || !(current > 0.0)) {
        // The kept size goes back into the row, and OnShapePropertyChanged sees the changed value
        // as a refused edit.
        property->SetValue(
            wxVariant(static_cast<long>(TemplateFiller::TruncateCoordinate(current))));
        return;
    }

    // Example: a width of 80 with 120 entered gives a factor of 1.5, so Scale stretches the width
    // by half and keeps the height at factor 1.
    const double factor = static_cast<double>(entered) / current;
    if (width) {
        rect->Scale(factor, 1.0, true);
    } else {
        rect->Scale(1.0, factor, true);
    }
}

void PropgridSelection::OnEventTypeChanged(wxPGProperty* property)
{
    CommonShapeData* data = CommonShapeData::Of(m_shape);
    if (!property || !data) {
        return;
    }

    const int kind = static_cast<int>(property->GetValue().GetLong());
    Propgrid* grid = m_mainFrame->GetPropgrid();
    // A kind the shape's class may not carry is ignored, and the shape keeps its event.
    if (grid->GetAllowedEvents(m_shape).Index(kind) == wxNOT_FOUND) {
        return;
    }

    // The shape keeps one event at most: the previous one and its child property go first.
    data->RemoveChildren();
    property->DeleteChildren();

    // Each event is added before its row, because the row creators read the shape's event for
    // their first value; None only removes the old event.
    if (kind == ShapeEventType::ScreenChange) {
        data->AddChild(new ScreenChangeEvent());
        grid->AppendScreensProperty(property);
    } else if (kind == ShapeEventType::BitmapChange) {
        if (auto* bitmap = dynamic_cast<wxSFBitmapShape*>(m_shape)) {
            // The new event starts from the shape's own bitmap path, so the new row first shows
            // the current picture.
            data->AddChild(new BitmapChangeEvent(bitmap->GetBitmapPath()));
            grid->AppendNewBitmapProperty(property);
        }
    }
    grid->Refresh(true, nullptr);
}

void PropgridSelection::OnTargetScreenChanged(wxPGProperty* property)
{
    if (ScreenChangeEvent* event = EventOf<ScreenChangeEvent>(m_shape)) {
        // The choice's values are the screen ids that CreateScreensProperty gave it.
        event->SetNewScreenId(static_cast<int>(property->GetValue().GetLong()));
    }
}

void PropgridSelection::OnTextPropertyChanged(wxPGProperty* property)
{
    if (!property) {
        return;
    }

    const wxString name = property->GetName();
    const wxVariant value = property->GetValue();
    if (m_kind == TEXT_SHAPE) {
        auto* text = dynamic_cast<wxSFTextShape*>(m_shape);
        if (!text) {
            return;
        }
        if (name == GridProperty::Text) {
            text->SetText(value.GetString());
        } else if (name == GridProperty::Font) {
            text->SetFont(FontOf(value));
        } else if (name == GridProperty::FontColour) {
            text->SetTextColour(ColourOf(value));
        }
        // A text's box takes the size of its text: the grid shows the new one at once.
        if (Propgrid* grid = m_mainFrame ? m_mainFrame->GetPropgrid() : nullptr) {
            grid->ShowShapeGeometry();
        }
    } else if (m_kind == BUTTON_SHAPE) {
        auto* button = dynamic_cast<ButtonShape*>(m_shape);
        if (!button) {
            return;
        }
        if (name == GridProperty::Text) {
            button->SetText(value.GetString());
        } else if (name == GridProperty::Font) {
            button->SetFont(FontOf(value));
        } else if (name == GridProperty::FontColour) {
            button->SetColour(ColourOf(value));
        }
    }
}

void PropgridSelection::OnNewBitmapChanged(wxPGProperty* property)
{
    // Only the Events.NewBitmap row applies; the size and text rows passed in by
    // OnShapePropertyChanged return here.
    if (!property || property->GetName() !=
                         wxString(GridProperty::Events) + wxT(".") + GridProperty::NewBitmap) {
        return;
    }
    if (BitmapChangeEvent* event = EventOf<BitmapChangeEvent>(m_shape)) {
        event->SetNewBitmapPath(property->GetValue().GetString());
        // Stored relative again, the inverse of the normalizing in CreateNewBitmapProperty.
        event->MakeNewPathRelative(BitmapShape::BaseDirectory);
    }
}

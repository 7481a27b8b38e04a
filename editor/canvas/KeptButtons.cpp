#include "editor/canvas/KeptButtons.h"

#include "model/ButtonShape.h"
#include "shapelib/wxSFDiagramManager.h"

#include <wx/button.h>

#include <map>
#include <tuple>

namespace
{
// Fonts compared without the toolkit's measuring of their pixel size, which wxFont's own
// comparison does.
bool SameFont(const wxFont& a, const wxFont& b)
{
    if (!a.IsOk() || !b.IsOk())
        return !a.IsOk() && !b.IsOk();
    return a.IsSameAs(b) ||
           (a.GetNativeFontInfoDesc() == b.GetNativeFontInfoDesc() &&
            a.GetUnderlined() == b.GetUnderlined() && a.GetStrikethrough() == b.GetStrikethrough());
}

void ButtonShapesOf(wxSFDiagramManager* manager, ShapeList& shapes)
{
    if (manager)
        manager->GetShapes(wxCLASSINFO(ButtonShape), shapes, xsSerializable::searchBFS);
}
}

KeptButtons::~KeptButtons()
{
    DestroyLeftOver();
}

void KeptButtons::Keep(wxSFDiagramManager* manager)
{
    ShapeList shapes;
    ButtonShapesOf(manager, shapes);
    for (wxSFShapeBase* shape : shapes) {
        auto* buttonShape = static_cast<ButtonShape*>(shape);
        auto* button = dynamic_cast<wxButton*>(buttonShape->GetControl());
        if (!button)
            continue;
        buttonShape->SetControl(nullptr, false);
        m_buttons.push_back({buttonShape->GetId(),
                             Look{buttonShape->GetBoundingBox(), buttonShape->GetText()},
                             buttonShape->GetFont(), buttonShape->GetColour(), button});
    }
}

void KeptButtons::GiveBack(wxSFDiagramManager* manager, bool native)
{
    ShapeList list;
    ButtonShapesOf(manager, list);
    std::vector<ButtonShape*> shapes;
    for (wxSFShapeBase* shape : list) {
        auto* buttonShape = static_cast<ButtonShape*>(shape);
        if (native)
            shapes.push_back(buttonShape);
        else
            buttonShape->OnScaleChanging();
    }

    // A restore numbers the shapes anew, so a shape that came or went before others shifts
    // their ids: a rebuilt shape takes the button that already shows what it shows, else the
    // one of its id, else any kept button; the look is set anew whichever it takes.
    std::vector<bool> taken(m_buttons.size(), false);
    const size_t none = m_buttons.size();
    std::vector<size_t> given(shapes.size(), none);
    std::multimap<Look, size_t> byLook;
    std::multimap<long, size_t> byId;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        byLook.emplace(m_buttons[i].look, i);
        byId.emplace(m_buttons[i].id, i);
    }
    const auto take = [&](auto& index, const auto& key, size_t shape) {
        for (auto [it, end] = index.equal_range(key); it != end; ++it) {
            if (!taken[it->second]) {
                taken[it->second] = true;
                given[shape] = it->second;
                return;
            }
        }
    };
    for (size_t i = 0; i < shapes.size(); ++i)
        take(byLook, Look{shapes[i]->GetBoundingBox(), shapes[i]->GetText()}, i);
    for (size_t i = 0; i < shapes.size(); ++i)
        if (given[i] == none)
            take(byId, shapes[i]->GetId(), i);
    size_t spare = 0;
    for (size_t i = 0; i < shapes.size(); ++i) {
        while (given[i] == none && spare < m_buttons.size()) {
            if (!taken[spare]) {
                taken[spare] = true;
                given[i] = spare;
            }
            ++spare;
        }
    }

    Defaults defaults;
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (given[i] != none)
            Adopt(shapes[i], m_buttons[given[i]], defaults);
        else
            shapes[i]->CreateControl();
    }
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (taken[i])
            m_buttons[i].button = nullptr;
    DestroyLeftOver();
}

void KeptButtons::Adopt(ButtonShape* shape, const Kept& kept, Defaults& defaults)
{
    wxButton* button = kept.button;
    // The button shows what its old shape held (a button shape holds what its button uses),
    // so only what the rebuilt shape holds otherwise goes to the toolkit, which is slow to
    // ask for a font.
    if (kept.look.text != shape->GetText())
        button->SetLabelText(shape->GetText());
    if (!SameFont(kept.font, shape->GetFont())) {
        button->SetFont(shape->GetFont());
        // An unset font becomes the button's own, as with a new button; every button has
        // the same.
        if (!shape->GetFont().IsOk()) {
            if (!defaults.font.IsOk())
                defaults.font = button->GetFont();
            shape->SetFont(defaults.font);
        }
    }
    if (kept.colour != shape->GetColour()) {
        button->SetForegroundColour(shape->GetColour());
        if (!shape->GetColour().IsOk()) {
            if (!defaults.colour.IsOk())
                defaults.colour = button->GetForegroundColour();
            shape->SetColour(defaults.colour);
        }
    }
    // Hidden while the pointer was over the old shape; the rebuilt one is not hovered.
    if (!button->IsShown())
        button->Show();
    // The model holds what the button shows already: attached without reading it back.
    static_cast<ControlShape*>(shape)->SetControl(button, false);
}

void KeptButtons::DestroyLeftOver()
{
    for (const Kept& kept : m_buttons)
        if (kept.button)
            kept.button->Destroy();
    m_buttons.clear();
}

bool KeptButtons::Look::operator<(const Look& other) const
{
    return std::tie(box.x, box.y, box.width, box.height, text) <
           std::tie(other.box.x, other.box.y, other.box.width, other.box.height, other.text);
}

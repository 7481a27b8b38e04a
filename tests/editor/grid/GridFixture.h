#ifndef MIRVALO_TESTS_EDITOR_GRID_GRIDFIXTURE_H
#define MIRVALO_TESTS_EDITOR_GRID_GRIDFIXTURE_H

#include "editor/grid/Propgrid.h"
#include "editor/tree/TreeCtrl.h"
#include "editor/tree/TreeItem.h"
#include "editor/canvas/WorkPanel.h"
#include "model/CommonShapeData.h"
#include "shapelib/wxSFDiagramManager.h"
#include "tests/editor/AppFrame.h"
#include "tests/support/ShapeDataOf.h"

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/propgrid/property.h>
#include <wx/textentry.h>
#include <wx/uiaction.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// One row of the grid: the property's full name ("Events.Screens" for a child) and its value
// as the grid writes it.
struct GridRow
{
    std::string name;
    std::string value;

    bool operator==(const GridRow& other) const
    {
        return name == other.name && value == other.value;
    }
};

inline std::ostream& operator<<(std::ostream& out, const GridRow& row)
{
    return out << row.name << "=" << row.value;
}

// Values of the colour and font properties, as the grid's editors commit them.
inline wxVariant ColourVariant(const wxColour& colour)
{
    wxVariant value;
    value << colour;
    return value;
}

inline wxVariant FontVariant(const wxFont& font)
{
    wxVariant value;
    value << font;
    return value;
}

inline std::string Utf8(const wxString& text)
{
    return text.utf8_string();
}

// The demo project opened in the application's frame, with the grid, the tree and the pages
// as the program made them.
class GridTest : public AppFrameTest
{
public:
    void SetUp() override
    {
        m_frame = AppFrame();
        m_demo = std::make_unique<OpenedDemo>(m_frame);
        m_project = m_frame->GetProject();
        m_grid = m_frame->GetPropgrid();
        m_tree = m_frame->GetTreeCtrl();
        ASSERT_TRUE(m_project);
    }

    void TearDown() override
    {
        m_demo.reset();
        AppFrameTest::TearDown();
    }

    // Starts again from the demo as the frame opens it.
    void Reopen()
    {
        m_demo.reset();
        DiscardAppFrame();
        SetUp();
    }

    Screen* ScreenNo(size_t n) { return ScreenAt(m_project, n); }

    TreeItem* DataOf(wxTreeItemId item)
    {
        return item.IsOk() ? static_cast<TreeItem*>(m_tree->GetItemData(item)) : nullptr;
    }

    wxTreeItemId ScreenItem(Screen* screen) { return ScreenItemOf(m_frame, screen); }

    wxTreeItemId ShapeItem(Screen* screen, wxSFShapeBase* shape)
    {
        const wxTreeItemId screenItem = ScreenItem(screen);
        if (!screenItem.IsOk())
            return wxTreeItemId();
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = m_tree->GetFirstChild(screenItem, cookie); item.IsOk();
             item = m_tree->GetNextChild(screenItem, cookie)) {
            TreeItem* data = DataOf(item);
            if (data && data->GetShape() == shape)
                return item;
        }
        return wxTreeItemId();
    }

    // The screen's open page, opened when asked for.
    WorkPanel* PageOf(Screen* screen, bool open)
    {
        const wxTreeItemId item = ScreenItem(screen);
        TreeItem* data = DataOf(item);
        if (open && (!data || !data->GetPanel()))
            m_frame->OpenScreenPage(screen, item);
        return data ? data->GetPanel() : nullptr;
    }

    void ShowScreen(Screen* screen, bool withPage)
    {
        WorkPanel* page = PageOf(screen, withPage);
        m_grid->ShowScreen(screen, ScreenItem(screen), withPage ? page : nullptr);
    }

    void ShowShape(Screen* screen, wxSFShapeBase* shape, bool withPage)
    {
        WorkPanel* page = PageOf(screen, withPage);
        m_grid->ShowShape(shape, ShapeItem(screen, shape), screen, withPage ? page : nullptr);
    }

    // The first top-level shape of the screen of exactly this class.
    template <class Shape>
    Shape* FirstShape(Screen* screen)
    {
        SerializableList shapes;
        screen->GetDiagramManager()->GetRootItem()->GetChildren(wxCLASSINFO(wxSFShapeBase), shapes);
        for (auto node = shapes.GetFirst(); node; node = node->GetNext())
            if (node->GetData()->GetClassInfo() == wxCLASSINFO(Shape))
                return static_cast<Shape*>(node->GetData());
        return nullptr;
    }

    // A new top-level shape of the screen, with the data every drawn shape has as first child
    // unless `withData` is false.
    template <class Shape>
    Shape* AddShape(Screen* screen, const wxRealPoint& position, bool withData = true)
    {
        auto* shape = new Shape();
        if (!screen->GetDiagramManager()->AddShape(shape, nullptr, wxPoint(0, 0), true, false)) {
            ADD_FAILURE() << "the diagram refused the shape";
            return nullptr;
        }
        shape->SetRelativePosition(position);
        if (withData)
            shape->AddChild(new CommonShapeData(wxT("added")));
        return shape;
    }

    std::vector<GridRow> Rows()
    {
        std::vector<GridRow> rows;
        AddRows(m_grid->GetRoot(), rows);
        return rows;
    }

    std::vector<std::string> RowNames()
    {
        std::vector<std::string> names;
        for (const GridRow& row : Rows())
            names.push_back(row.name);
        return names;
    }

    // The labels of an enumeration property's choices, in order.
    std::vector<std::string> ChoiceLabels(const wxString& name)
    {
        std::vector<std::string> labels;
        if (wxPGProperty* property = m_grid->GetPropertyByName(name))
            for (unsigned i = 0; i < property->GetChoices().GetCount(); ++i)
                labels.push_back(Utf8(property->GetChoices().GetLabel(i)));
        return labels;
    }

    std::vector<int> ChoiceValues(const wxString& name)
    {
        std::vector<int> values;
        if (wxPGProperty* property = m_grid->GetPropertyByName(name))
            for (unsigned i = 0; i < property->GetChoices().GetCount(); ++i)
                values.push_back(property->GetChoices().GetValue(i));
        return values;
    }

    // Commits a value as the user does: the grid sends wxEVT_PG_CHANGED, then the event loop
    // runs (wxWidgets deletes the properties removed in the handler only afterwards).
    bool Commit(const wxString& name, const wxVariant& value)
    {
        wxPGProperty* property = m_grid->GetPropertyByName(name);
        EXPECT_TRUE(property) << "no property " << name;
        const bool changed = property && m_grid->ChangePropertyValue(property, value);
        PumpEvents();
        return changed;
    }

    // The project as just saved: its own flag and every screen's diagram unmodified.
    void MarkSaved()
    {
        for (size_t n = 0; Screen* screen = ScreenNo(n); ++n)
            screen->GetDiagramManager()->SetModified(false);
        m_project->SetModified(false);
        ASSERT_FALSE(m_project->IsModified());
    }

    wxString TabText(WorkPanel* page)
    {
        wxAuiNotebook* notebook = NotebookOf(m_frame);
        const int index = notebook && page ? notebook->GetPageIndex(page) : wxNOT_FOUND;
        return index == wxNOT_FOUND ? wxString() : notebook->GetPageText(index);
    }

    MainFrame* m_frame = nullptr;
    std::unique_ptr<OpenedDemo> m_demo;
    Project* m_project = nullptr;
    Propgrid* m_grid = nullptr;
    TreeCtrl* m_tree = nullptr;

private:
    static void AddRows(wxPGProperty* parent, std::vector<GridRow>& rows)
    {
        for (unsigned i = 0; i < parent->GetChildCount(); ++i) {
            wxPGProperty* property = parent->Item(i);
            rows.push_back({Utf8(property->GetName()), Utf8(property->GetValueAsString())});
            // The font's own parts are wxWidgets' editor, not rows of ours.
            if (!property->HasFlag(wxPG_PROP_AGGREGATE))
                AddRows(property, rows);
        }
    }
};

// The grid on the screen, driven by the real pointer and keyboard.
class GridRealInputTest : public GridTest
{
public:
    void SetUp() override
    {
        GridTest::SetUp();
        ASSERT_TRUE(ShowOnScreen(m_frame));
    }

protected:
    void MoveTo(wxWindow* window, const wxPoint& client)
    {
        m_input.MouseMove(window->ClientToScreen(client));
        PumpFor(60);
    }

    // A click on the middle of the row's value (a colour row's text lies right of its
    // swatch), then the whole value typed anew and Enter.
    void Type(const wxString& property, const wxString& text)
    {
        wxPGProperty* row = m_grid->GetPropertyByName(property);
        ASSERT_TRUE(row) << property;
        const wxRect rect = m_grid->GetPropertyRect(row, row);
        const int splitter = m_grid->GetSplitterPosition();
        const int value = (m_grid->GetClientSize().x - splitter) / 2;
        const wxPoint at = m_grid->CalcScrolledPosition(rect.GetPosition()) +
                           wxPoint(splitter + value, rect.height / 2);
        MoveTo(m_grid, at);
        m_input.MouseClick();
        ASSERT_TRUE(PumpUntil(
            [] { return dynamic_cast<wxTextEntry*>(wxWindow::FindFocus()) != nullptr; }, 2000));
        PumpFor(100);
        m_input.Char('A', wxMOD_CONTROL);
        PumpFor(100);
        // The old value goes also when nothing is typed.
        m_input.Char(WXK_DELETE);
        PumpFor(100);
        m_input.Text(text.utf8_str());
        PumpFor(100);
        m_input.Char(WXK_RETURN);
        PumpFor(300);
    }

    wxUIActionSimulator m_input;
};

#endif

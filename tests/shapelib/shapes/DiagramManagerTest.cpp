// The diagram manager: adding under the acceptance rules, removing, queries and the
// modified flag.

#include "shapelib/wxSFBitmapShape.h"
#include "shapelib/wxSFDiagramManager.h"
#include "shapelib/wxSFRectShape.h"
#include "shapelib/wxSFTextShape.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
// Adds a rectangle at (x, y) under parent, with null meaning top level, and tags it with name
// through its accepted-children list.
wxSFRectShape* AddRect(wxSFDiagramManager& manager, xsSerializable* parent, const wxString& name,
                       int x = 0, int y = 0)
{
    auto* rect = static_cast<wxSFRectShape*>(
        manager.AddShape(new wxSFRectShape(), parent, wxPoint(x, y), sfINITIALIZE));
    rect->AcceptChild(name); // used as a label below
    return rect;
}

// A shape with no accepted children, such as a text shape, prints as Text, and any other prints
// its first accepted name; names are joined with spaces.
wxString Labels(const ShapeList& shapes)
{
    wxString out;
    for (wxSFShapeBase* shape : shapes) {
        const wxArrayString& labels = shape->GetAcceptedChildren();
        out += (out.empty() ? wxT("") : wxT(" ")) + (labels.empty() ? wxT("Text") : labels[0]);
    }
    return out;
}

// Counts destructions, to see that refused shapes are deleted.
class CountedRect : public wxSFRectShape
{
public:
    // m_deleted points at a counter owned by the test, so a destruction stays visible after the
    // shape is gone.
    explicit CountedRect(int* deleted) : m_deleted(deleted) {}
    ~CountedRect() override { ++*m_deleted; }

private:
    int* m_deleted;
};
}

TEST(DiagramManager, GetShapesOrders)
{
    wxSFDiagramManager manager;
    wxSFRectShape* a = AddRect(manager, nullptr, wxT("A"));
    wxSFRectShape* a1 = AddRect(manager, a, wxT("A1"));
    AddRect(manager, a1, wxT("A1a"));
    AddRect(manager, a, wxT("A2"));
    wxSFRectShape* b = AddRect(manager, nullptr, wxT("B"));
    AddRect(manager, b, wxT("B1"));
    // The text shape goes under B after B1, so it comes last in both orders.
    manager.AddShape(new wxSFTextShape(), b, wxPoint(0, 0), sfINITIALIZE);

    ShapeList bfs, dfs, texts, all;
    manager.GetShapes(CLASSINFO(wxSFRectShape), bfs, xsSerializable::searchBFS);
    manager.GetShapes(CLASSINFO(wxSFRectShape), dfs, xsSerializable::searchDFS);
    // Text shapes are rectangles too.
    EXPECT_EQ(wxT("A B A1 A2 A1a B1 Text"), Labels(bfs));
    EXPECT_EQ(wxT("A A1 A2 A1a B B1 Text"), Labels(dfs));

    manager.GetShapes(CLASSINFO(wxSFTextShape), texts);
    EXPECT_EQ(1u, texts.GetCount());
    // The list is appended to, not cleared.
    manager.GetShapes(CLASSINFO(wxSFTextShape), texts);
    EXPECT_EQ(2u, texts.GetCount());
    // A null class matches everything: six rectangles plus the text shape make 7.
    manager.GetShapes(nullptr, all);
    EXPECT_EQ(7u, all.GetCount());
}

TEST(DiagramManager, AcceptanceRules)
{
    wxSFDiagramManager manager;
    // A fresh manager accepts any class name until its list is cleared.
    EXPECT_TRUE(manager.IsShapeAccepted(wxT("Anything")));
    manager.ClearAcceptedShapes();
    manager.AcceptShape(wxT("wxSFRectShape"));
    // Accepting the same name twice keeps a single entry.
    manager.AcceptShape(wxT("wxSFRectShape"));
    EXPECT_EQ(1u, manager.GetAcceptedShapes().GetCount());
    manager.ClearAcceptedTopShapes();
    manager.AcceptTopShape(wxT("wxSFRectShape"));

    wxSF::ERRCODE err = wxSF::errOK;
    // Text shapes are not in the accepted list, so adding by class info fails with
    // errNOT_ACCEPTED, and so does a null class info.
    EXPECT_EQ(nullptr, manager.AddShape(CLASSINFO(wxSFTextShape), wxPoint(0, 0), false, &err));
    EXPECT_EQ(wxSF::errNOT_ACCEPTED, err);
    EXPECT_EQ(nullptr, manager.AddShape(nullptr, wxPoint(0, 0), false, &err));
    EXPECT_EQ(wxSF::errNOT_ACCEPTED, err);
    // A null shape object is reported as invalid input instead of as not accepted.
    EXPECT_EQ(nullptr, manager.AddShape(static_cast<wxSFShapeBase*>(nullptr), nullptr,
                                        wxPoint(0, 0), sfINITIALIZE, false, &err));
    EXPECT_EQ(wxSF::errINVALID_INPUT, err);

    int deleted = 0;
    wxSFShapeBase* top = manager.AddShape(new CountedRect(&deleted), nullptr, wxPoint(0, 0),
                                          sfINITIALIZE, false, &err);
    ASSERT_NE(nullptr, top);
    EXPECT_EQ(wxSF::errOK, err);
    // An accepted rectangle comes with its eight handles.
    EXPECT_EQ(8u, top->GetHandles().GetCount());

    // Accepted inside a shape but not at top level.
    manager.AcceptShape(wxT("wxSFTextShape"));
    EXPECT_NE(nullptr, manager.AddShape(new wxSFTextShape(), top, wxPoint(0, 0), sfINITIALIZE));
    // Text is now accepted in general but not as a top shape, so it is refused at top level.
    wxSFShapeBase* refused =
        manager.AddShape(new wxSFTextShape(), nullptr, wxPoint(0, 0), sfINITIALIZE, false, &err);
    EXPECT_EQ(nullptr, refused);
    EXPECT_EQ(wxSF::errNOT_ACCEPTED, err);

    // With the accepted list empty, a refused shape object is deleted by the manager, which the
    // counter shows; the earlier CountedRect is still in the diagram.
    manager.ClearAcceptedShapes();
    EXPECT_EQ(nullptr, manager.AddShape(new CountedRect(&deleted), nullptr, wxPoint(0, 0),
                                        sfINITIALIZE, false, &err));
    EXPECT_EQ(1, deleted);
}

TEST(DiagramManager, AddByClassGoesIntoAnAcceptingShapeUnderThePoint)
{
    wxSFDiagramManager manager;
    wxSFRectShape* host = AddRect(manager, nullptr, wxT("host"), 100, 100);
    // Shapes accept no children until told.
    wxSFShapeBase* beside = manager.AddShape(CLASSINFO(wxSFRectShape), wxPoint(120, 120), false);
    ASSERT_NE(nullptr, beside);
    EXPECT_EQ(nullptr, beside->GetParentShape());
    EXPECT_EQ(wxRealPoint(120, 120), beside->GetAbsolutePosition());

    host->AcceptChild(wxT("wxSFTextShape"));
    manager.RemoveShape(beside);
    wxSFShapeBase* inside = manager.AddShape(CLASSINFO(wxSFTextShape), wxPoint(130, 110), false);
    ASSERT_NE(nullptr, inside);
    EXPECT_EQ(host, inside->GetParentShape());
    // The position becomes relative to host: (130, 110) minus (100, 100) gives (30, 10).
    EXPECT_EQ(wxRealPoint(30, 10), inside->GetRelativePosition());
}

TEST(DiagramManager, ShapeAtPositionPrefersTheTopmost)
{
    wxSFDiagramManager manager;
    wxSFRectShape* bottom = AddRect(manager, nullptr, wxT("bottom"), 0, 0);
    wxSFRectShape* child = AddRect(manager, bottom, wxT("child"), 10, 10);
    wxSFRectShape* top = AddRect(manager, nullptr, wxT("top"), 50, 20);

    // Later in breadth-first order is higher: the nested child lies over the later top shape.
    EXPECT_EQ(child, manager.GetShapeAtPosition(wxPoint(60, 30)));
    // The second argument picks the n-th shape under the point from the top: child for 1, top for
    // 2, bottom for 3 and nothing for 4.
    EXPECT_EQ(top, manager.GetShapeAtPosition(wxPoint(60, 30), 2));
    EXPECT_EQ(bottom, manager.GetShapeAtPosition(wxPoint(60, 30), 3));
    EXPECT_EQ(nullptr, manager.GetShapeAtPosition(wxPoint(60, 30), 4));
    EXPECT_EQ(bottom, manager.GetShapeAtPosition(wxPoint(2, 2)));

    // Selecting child lets the selection filter either skip it or require it.
    child->Select(true);
    EXPECT_EQ(top,
              manager.GetShapeAtPosition(wxPoint(60, 30), 1, wxSFDiagramManager::searchUNSELECTED));
    EXPECT_EQ(child,
              manager.GetShapeAtPosition(wxPoint(60, 30), 1, wxSFDiagramManager::searchSELECTED));
    // Hidden and inactive shapes are not found, which leaves bottom as the only hit.
    child->Show(false);
    top->Activate(false);
    EXPECT_EQ(bottom, manager.GetShapeAtPosition(wxPoint(60, 30)));

    ShapeList at, inside;
    // While child is hidden and top is inactive, only bottom is under the point.
    manager.GetShapesAtPosition(wxPoint(60, 30), at);
    EXPECT_EQ(1u, at.GetCount());
    top->Activate(true);
    manager.GetShapesInside(wxRect(140, 60, 20, 20), inside);
    EXPECT_EQ(1u, inside.GetCount()); // only "top" reaches there (50..150, 20..70)
}

TEST(DiagramManager, RemovingDeletesTheSubtreeAndClearKeepsTheFlag)
{
    wxSFDiagramManager manager;
    wxSFRectShape* parent = AddRect(manager, nullptr, wxT("p"));
    wxSFRectShape* child = AddRect(manager, parent, wxT("c"));
    AddRect(manager, child, wxT("g"));
    wxSFRectShape* other = AddRect(manager, nullptr, wxT("o"));
    const long childId = child->GetId();

    ShapeList both;
    both.Append(parent);
    both.Append(child); // removed with its parent before its turn comes
    // Removing a shape takes its whole subtree, so child and its g go with p and only o stays at
    // top level.
    manager.RemoveShapes(both);
    EXPECT_EQ(nullptr, manager.FindShape(childId));
    EXPECT_EQ(1u, manager.GetRootItem()->GetChildrenList().GetCount());
    EXPECT_EQ(other, manager.FindShape(other->GetId()));
    EXPECT_EQ(nullptr, manager.FindShape(-1));

    manager.SetModified(false);
    // Clear empties the diagram without setting the modified flag.
    manager.Clear();
    EXPECT_TRUE(manager.IsEmpty());
    EXPECT_FALSE(manager.IsModified());
}

TEST(DiagramManager, ModifiedFlagTransitions)
{
    TempDir dir;
    const wxString file = dir.Path(wxT("diagram.screen"));
    wxSFDiagramManager manager;
    wxSFRectShape* rect = nullptr;

    struct Step
    {
        const char* what;
        std::function<void()> action;
        bool modified;
    };
    // The steps run in order on one manager and the flag is checked after each, so every expected
    // value builds on the steps before it.
    const std::vector<Step> steps = {
        {"new", [] {}, false},
        {"add",
         [&] {
             rect = static_cast<wxSFRectShape*>(
                 manager.AddShape(new wxSFRectShape(), nullptr, wxPoint(1, 1), sfINITIALIZE));
         },
         true},
        {"save to file", [&] { ASSERT_TRUE(manager.SerializeToXml(file)); }, false},
        {"move to", [&] { rect->MoveTo(5, 5); }, true},
        {"save to stream",
         [&] {
             std::string xml;
             ASSERT_TRUE(manager.SerializeToBuffer(xml));
         },
         false},
        {"move by", [&] { rect->MoveBy(1, 0); }, true},
        {"save", [&] { manager.SetModified(false); }, false},
        {"scale by one", [&] { rect->Scale(1, 1); }, false},
        {"scale", [&] { rect->Scale(2, 1); }, true},
        {"read file", [&] { ASSERT_TRUE(manager.DeserializeFromXml(file)); }, false},
        {"failed read", [&] { EXPECT_FALSE(manager.DeserializeFromString(wxT("<chart><x"))); },
         false},
        {"end of a resize",
         [&] {
             // rect is selected, then one of its handles is dragged from (0, 0) back to (0, 0);
             // the end of the drag marks the diagram modified even though nothing moved.
             rect->Select(true);
             wxSFShapeHandle* handle = rect->GetHandle(wxSFShapeHandle::hndRIGHT);
             handle->DoBeginDrag(wxPoint(0, 0));
             handle->DoEndDrag(wxPoint(0, 0));
         },
         true},
        {"save again", [&] { manager.SetModified(false); }, false},
        {"clear", [&] { manager.Clear(); }, false},
        {"failed save",
         [&] { EXPECT_FALSE(manager.SerializeToXml(dir.Path(wxT("no/such/dir/x.screen")))); },
         false},
        {"add again", [&] { rect = AddRect(manager, nullptr, wxT("r")); }, true},
        {"failed save keeps it",
         [&] { EXPECT_FALSE(manager.SerializeToXml(dir.Path(wxT("no/such/dir/x.screen")))); },
         true},
        {"remove",
         [&] {
             // The flag is cleared first so that the removal alone is seen to set it.
             manager.SetModified(false);
             manager.RemoveShape(rect);
         },
         true},
    };
    for (const Step& step : steps) {
        step.action();
        EXPECT_EQ(step.modified, manager.IsModified()) << step.what;
    }
}

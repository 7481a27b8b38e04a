/*
 * Tests for the serializable object tree and its serializer: search orders, child and sibling
 * accessors, id allocation and reuse, cloning, deletion and the per-object property table. Most
 * tests build the same six-node tree through Tree and compare item lists by their names through
 * Names. Nodes are added one at a time under the serializer, so their ids follow the order of
 * creation. The property tests serialize objects with SerializeObject and compare the keys each
 * one writes through WrittenKeys. They check that changing one object's properties leaves other
 * objects of the same class and later ones untouched, also when the properties are registered
 * through a remembered AddPropertiesOnce step.
 */
#include "tests/shapelib/serializer/TestObjects.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
// Joins the m_sName of each item with single spaces, so an empty list gives an empty string; the
// static_cast relies on every item being an xsTestNode.
std::string Names(const SerializableList& list)
{
    std::string out;
    for (xsSerializable* item : list) {
        // The separator goes only between names, so the result has no leading or trailing space to
        // trip the exact string comparisons.
        if (!out.empty())
            out += ' ';
        out += static_cast<xsTestNode*>(item)->m_sName.ToStdString();
    }
    return out;
}

// Creates a named node, hands it to parent through AddChild and returns what AddChild returns,
// cast back to the node type so callers can read its name and id.
xsTestNode* Node(xsSerializable* parent, const char* name)
{
    return static_cast<xsTestNode*>(parent->AddChild(new xsTestNode(name)));
}

// A(A1(A1a), A2), B(B1) under the serializer's root.
struct Tree
{
    wxXmlSerializer serializer;
    xsTestNode *a, *a1, *a1a, *a2, *b, *b1;
    // With lowest-free ids handed out in creation order, the nodes get A=1, A1=2, A1a=3, A2=4,
    // B=5, B1=6; the id test relies on this for A, A1, A1a and B1.
    Tree()
    {
        xsSerializable* root = serializer.GetRootItem();
        a = Node(root, "A");
        a1 = Node(a, "A1");
        a1a = Node(a1, "A1a");
        a2 = Node(a, "A2");
        b = Node(root, "B");
        b1 = Node(b, "B1");
    }
};
} // namespace

TEST(xsSerializableTest, SearchOrders)
{
    Tree t;
    SerializableList bfs, dfs, direct;
    // A null class filter matches every class; the root item itself never appears in the results.
    t.serializer.GetItems(nullptr, bfs, xsSerializable::searchBFS);
    t.serializer.GetItems(nullptr, dfs, xsSerializable::searchDFS);
    t.serializer.GetRootItem()->GetChildren(nullptr, direct);
    // In this breadth-first order all of a node's direct children are listed before any
    // grandchildren of the first one: A B from the root, then A's A1 A2, then A1's A1a, then B's
    // B1.
    EXPECT_EQ(Names(bfs), "A B A1 A2 A1a B1");
    // The depth-first order lists a child, then all of its own children together, then descends:
    // A, then A1 A2, then A1a, before moving on to B and B1.
    EXPECT_EQ(Names(dfs), "A A1 A2 A1a B B1");
    EXPECT_EQ(Names(direct), "A B");

    // The list is appended to, and the class filter applies at every level.
    t.a->GetChildrenRecursively(wxCLASSINFO(xsTestNode), bfs);
    // The three names from A's subtree are appended after the six that bfs already held.
    EXPECT_EQ(Names(bfs), "A B A1 A2 A1a B1 A1 A2 A1a");
    SerializableList none;
    // No node is an xsTestAllTypes, so the class filter yields nothing and Contains by class is
    // false, while xsTestNode is found.
    t.serializer.GetItems(wxCLASSINFO(xsTestAllTypes), none);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_FALSE(t.serializer.Contains(wxCLASSINFO(xsTestAllTypes)));
    EXPECT_TRUE(t.serializer.Contains(wxCLASSINFO(xsTestNode)));
}

TEST(xsSerializableTest, ChildAccessors)
{
    Tree t;
    EXPECT_EQ(t.a->GetFirstChild(), t.a1);
    EXPECT_EQ(t.a->GetLastChild(), t.a2);
    // An explicit null filter behaves like the default and accepts any class.
    EXPECT_EQ(t.a->GetFirstChild(nullptr), t.a1);
    EXPECT_EQ(t.a->GetFirstChild(wxCLASSINFO(xsTestAllTypes)), nullptr);
    EXPECT_EQ(t.a1->GetSibbling(), t.a2);
    EXPECT_EQ(t.a2->GetSibbling(), nullptr);
    // A standalone node with no parent has no sibling to return.
    EXPECT_EQ(xsTestNode().GetSibbling(), nullptr);
    // xsRECURSIVE finds A1a two levels below the root, while xsNORECURSIVE checks only the root's
    // direct children, so the same id gives null.
    EXPECT_EQ(t.serializer.GetRootItem()->GetChild(t.a1a->GetId(), xsRECURSIVE), t.a1a);
    EXPECT_EQ(t.serializer.GetRootItem()->GetChild(t.a1a->GetId(), xsNORECURSIVE), nullptr);
    EXPECT_EQ(t.a1a->GetParent(), t.a1);
    // Even a node two levels down reports the serializer as its manager, and the root item counts
    // as contained.
    EXPECT_EQ(t.a1a->GetParentManager(), &t.serializer);
    EXPECT_TRUE(t.serializer.Contains(t.a1a));
    EXPECT_TRUE(t.serializer.Contains(t.serializer.GetRootItem()));
}

TEST(xsSerializableTest, IdsAreTheLowestFreeOnesAndFollowTheTree)
{
    Tree t;
    // The root keeps id -1, and the nodes added under it are numbered from 1.
    EXPECT_EQ(t.serializer.GetRootItem()->GetId(), -1);
    EXPECT_EQ(t.a->GetId(), 1);
    EXPECT_EQ(t.a1->GetId(), 2);
    EXPECT_EQ(t.a1a->GetId(), 3);
    EXPECT_EQ(t.b1->GetId(), 6);
    EXPECT_EQ(t.serializer.GetItem(3), t.a1a);

    // Removing a subtree frees its ids, and they are handed out again lowest first.
    t.serializer.RemoveItem(t.a1);
    // Removing A1 frees both its own id 2 and its child A1a's id 3.
    EXPECT_FALSE(t.serializer.IsIdUsed(2));
    EXPECT_FALSE(t.serializer.IsIdUsed(3));
    EXPECT_EQ(t.serializer.GetItem(3), nullptr);
    // C and D reuse the freed 2 and 3; with 1 to 6 all taken again, E gets the next free id, 7.
    EXPECT_EQ(Node(t.b, "C")->GetId(), 2);
    EXPECT_EQ(Node(t.b, "D")->GetId(), 3);
    EXPECT_EQ(Node(t.b, "E")->GetId(), 7);

    // Moving inside the serializer keeps ids; a subtree built outside gets ids on joining.
    t.b1->Reparent(t.a2);
    EXPECT_EQ(t.b1->GetId(), 6);
    EXPECT_EQ(t.b1->GetParent(), t.a2);
    // X and its child Y are built with no manager, so neither has an id yet.
    auto* outside = new xsTestNode("X");
    Node(outside, "Y");
    EXPECT_EQ(outside->GetId(), -1);
    // Joining under A gives ids to the whole subtree, lowest free first: 8 for X, then 9 for Y.
    t.serializer.AddItem(t.a->GetId(), outside);
    EXPECT_EQ(outside->GetId(), 8);
    EXPECT_EQ(outside->GetFirstChild()->GetId(), 9);
    // GetIDCount counts the objects registered under an id; 8 is held by X alone.
    EXPECT_EQ(t.serializer.GetIDCount(8), 1);

    // An object taken out of the tree no longer answers for its id.
    outside->Reparent(nullptr);
    EXPECT_EQ(t.serializer.GetItem(8), nullptr);
    // Reparent(nullptr) also clears the manager, which leaves the test to delete X together with
    // Y.
    EXPECT_EQ(outside->GetParentManager(), nullptr);
    delete outside;

    // A second object given an id that is in use does not unregister the first on deletion.
    auto* twin = Node(t.b, "twin");
    // SetId with A's id registers twin as a second holder of 1: GetItem then returns twin, and the
    // count becomes 2.
    twin->SetId(t.a->GetId());
    EXPECT_EQ(t.serializer.GetItem(t.a->GetId()), twin);
    EXPECT_EQ(t.serializer.GetIDCount(t.a->GetId()), 2);

    // RemoveAll empties both the tree and the id registry, so GetNewId starts again at 1.
    t.serializer.RemoveAll();
    EXPECT_FALSE(t.serializer.GetRootItem()->HasChildren());
    EXPECT_FALSE(t.serializer.IsIdUsed(1));
    EXPECT_EQ(t.serializer.GetNewId(), 1);
}

TEST(xsSerializableTest, CloningCopiesSerializedChildrenAndHonoursTheFlag)
{
    Tree t;
    // A2 stops being serialized, so it must be left out of A's copy while A1 and A1a are copied.
    t.a2->EnableSerialization(false);
    auto* copy = static_cast<xsTestNode*>(t.a->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_sName, "A");
    // The copy keeps the original's id but is detached, with no parent and no manager.
    EXPECT_EQ(copy->GetId(), t.a->GetId());
    EXPECT_EQ(copy->GetParent(), nullptr);
    EXPECT_EQ(copy->GetParentManager(), nullptr);
    SerializableList all;
    copy->GetChildrenRecursively(nullptr, all);
    EXPECT_EQ(Names(all), "A1 A1a");
    // The copy holds its own properties, over its own members.
    ASSERT_NE(copy->GetProperty("name"), nullptr);
    EXPECT_EQ(copy->GetProperty("name")->m_pSourceVariable, &copy->m_sName);
    delete copy;

    // With cloning disabled, Clone returns null instead of a copy.
    t.a->EnableCloning(false);
    EXPECT_FALSE(t.a->IsCloningEnabled());
    EXPECT_EQ(t.a->Clone(), nullptr);
    // A child that refuses to be cloned is left out of its parent's copy.
    t.b1->EnableCloning(false);
    // B's only child is B1, which refuses cloning, so the copy of B has no children.
    auto* b = static_cast<xsSerializable*>(t.b->Clone());
    EXPECT_FALSE(b->HasChildren());
    delete b;

    // Copy-constructing the serializer copies its tree: the item under B's id has B's class but is
    // a different object.
    wxXmlSerializer copyOfAll(t.serializer);
    EXPECT_EQ(copyOfAll.GetItem(t.b->GetId())->GetClassInfo(), wxCLASSINFO(xsTestNode));
    EXPECT_NE(copyOfAll.GetItem(t.b->GetId()), t.b);
    t.serializer.EnableCloning(false);
    EXPECT_EQ(t.serializer.Clone(), nullptr);
}

TEST(xsSerializableTest, DeletingAChildDirectlyUnlinksIt)
{
    Tree t;
    // A1 is deleted directly, without RemoveItem, yet it leaves A's children and both its id 2 and
    // A1a's id 3 are unregistered.
    delete t.a1;
    SerializableList all;
    t.serializer.GetItems(nullptr, all);
    EXPECT_EQ(Names(all), "A B A2 B1");
    EXPECT_EQ(t.serializer.GetItem(2), nullptr);
    EXPECT_EQ(t.serializer.GetItem(3), nullptr);
}

TEST(xsSerializableTest, Properties)
{
    xsTestNode node("n");
    EXPECT_EQ(node.GetProperties().GetCount(), 2u); // id, name
    // The first registration of a key wins.
    wxString other;
    // The key name is already bound to m_sName, so this second property is not added and the count
    // stays at 2.
    node.AddProperty(new xsProperty(&other, "string", "name", ""));
    EXPECT_EQ(node.GetProperties().GetCount(), 2u);
    EXPECT_EQ(node.GetProperty("name")->m_pSourceVariable, &node.m_sName);
    EXPECT_EQ(node.GetProperty("name")->ToString(), "n");
    EXPECT_EQ(node.GetProperty("id")->m_sDataType, "long");
    EXPECT_EQ(node.GetProperty("nothing"), nullptr);

    EXPECT_TRUE(node.IsPropertySerialized("name"));
    node.EnablePropertySerialization("name", false);
    EXPECT_FALSE(node.IsPropertySerialized("name"));
    // An unknown key reports false instead of failing.
    EXPECT_FALSE(node.IsPropertySerialized("nothing"));

    // Removing name leaves the id property in place.
    node.RemoveProperty(node.GetProperty("name"));
    EXPECT_EQ(node.GetProperty("name"), nullptr);
    EXPECT_NE(node.GetProperty("id"), nullptr);
}

namespace
{
// The keys of the properties obj writes, in order.
std::string WrittenKeys(xsSerializable& obj)
{
    // With a null parent, SerializeObject builds a new element that this function owns, with one
    // child per written property; the key of each is read from its name attribute.
    std::unique_ptr<wxXmlNode> node(obj.SerializeObject(nullptr));
    std::string out;
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (!out.empty())
            out += ' ';
        out += child->GetAttribute("name").ToStdString();
    }
    return out;
}
} // namespace

// Objects of one class describe their properties together: what one of them changes about
// its properties must stay its own, whether or not its property objects were asked for.
TEST(xsSerializableTest, PropertyChangesStayWithTheirObject)
{
    wxString outside = "kept";
    struct Case
    {
        const char* what;
        std::function<void(xsTestNode&)> change;
        const char* written;
    };
    // Each case changes one node and lists the keys it must then write; an untouched node writes
    // id and name.
    const Case cases[] = {
        {"serialization turned off by key",
         [](xsTestNode& n) { n.EnablePropertySerialization("name", false); }, "id"},
        {"serialization turned off on the property",
         [](xsTestNode& n) { n.GetProperty("name")->m_fSerialize = false; }, "id"},
        {"turned off and on again",
         [](xsTestNode& n) {
             n.EnablePropertySerialization("name", false);
             n.EnablePropertySerialization("name", true);
         },
         "id name"},
        {"property added",
         [&](xsTestNode& n) { n.AddProperty(new xsProperty(&outside, "string", "outside", "")); },
         "id name outside"},
        {"property added after the properties were asked for",
         [&](xsTestNode& n) {
             // The property collection is asked for before the addition, and the added property
             // must still reach this node's output.
             n.GetProperties();
             n.AddProperty(new xsProperty(&outside, "string", "outside", ""));
         },
         "id name outside"},
        {"property removed", [](xsTestNode& n) { n.RemoveProperty(n.GetProperty("name")); }, "id"},
    };
    for (const Case& c : cases) {
        // other exists next to the changed node and later is made after the change, so both must
        // still write only id and name.
        xsTestNode changed("a"), other("b");
        c.change(changed);
        EXPECT_EQ(WrittenKeys(changed), c.written) << c.what;
        EXPECT_EQ(WrittenKeys(other), "id name") << c.what;
        xsTestNode later("c");
        EXPECT_EQ(WrittenKeys(later), "id name") << c.what;
        EXPECT_TRUE(later.IsPropertySerialized("name")) << c.what;
        // Whether name still counts as serialized must agree with whether it was written.
        EXPECT_EQ(changed.IsPropertySerialized("name"),
                  std::string(c.written).find("name") != std::string::npos)
            << c.what;
    }
}

// A property over a variable outside the object is read and written there, and the
// property objects handed out stay the same while the object gains properties.
TEST(xsSerializableTest, PropertiesOverOutsideVariablesAndLastingPropertyObjects)
{
    wxString outside = "before";
    xsTestNode node("n");
    // The name property's pointer is kept to check that it outlives the addition of another
    // property.
    xsProperty* name = node.GetProperty("name");
    node.AddProperty(new xsProperty(&outside, "string", "outside", ""));
    EXPECT_EQ(node.GetProperty("name"), name);
    ASSERT_NE(node.GetProperty("outside"), nullptr);
    EXPECT_EQ(node.GetProperty("outside")->m_pSourceVariable, &outside);

    xsTestNode fresh("f");
    // fresh gets its own outside property over the same variable, so reading node's XML into fresh
    // writes back through that variable.
    fresh.AddProperty(new xsProperty(&outside, "string", "outside", ""));
    std::unique_ptr<wxXmlNode> xml(node.SerializeObject(nullptr));
    // Both targets are changed after serializing, so the values seen afterwards can only come from
    // the XML.
    outside = "changed";
    fresh.m_sName = "";
    ASSERT_TRUE(fresh.DeserializeObject(xml.get()));
    EXPECT_EQ(outside, "before");
    EXPECT_EQ(fresh.m_sName, "n");
}

namespace
{
// Registers its two properties through one remembered step, like a constructor.
class xsTestOnce : public xsSerializable
{
public:
    void Register()
    {
        // step is static, so it is shared by every xsTestOnce object and every call of Register.
        static xsPropertyTable::Step step;
        // Whatever AddPropertiesOnce keeps in step, the test below requires every object to end up
        // with first and second bound to its own members.
        AddPropertiesOnce(step, [this] {
            AddProperty(new xsProperty(&m_first, "string", "first", ""));
            AddProperty(new xsProperty(&m_second, "int", "second", "0"));
        });
    }
    wxString m_first = "one";
    int m_second = 2;
};
} // namespace

// A remembered run of registrations gives every object its own properties, whatever the
// object held before it.
TEST(xsSerializableTest, RegistrationsDoneOnceServeEveryObject)
{
    wxString extra;
    struct Case
    {
        const char* what;
        std::function<void(xsTestOnce&)> before;
        const char* written;
    };
    const Case cases[] = {
        {"nothing before", [](xsTestOnce&) {}, "id first second"},
        {"a property before",
         [&](xsTestOnce& o) { o.AddProperty(new xsProperty(&extra, "string", "extra", "")); },
         "id extra first second"},
        {"property objects asked for before", [](xsTestOnce& o) { o.GetProperties(); },
         "id first second"},
    };
    // The second round runs after step has already served objects of every case.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            xsTestOnce object;
            extra = "x";
            c.before(object);
            object.Register();
            // A property added before Register is written between id and the registered ones, in
            // the order in which they were added.
            EXPECT_EQ(WrittenKeys(object), c.written) << c.what << ", round " << round;
            ASSERT_NE(object.GetProperty("second"), nullptr) << c.what;
            EXPECT_EQ(object.GetProperty("second")->m_pSourceVariable, &object.m_second) << c.what;
        }
    }
}

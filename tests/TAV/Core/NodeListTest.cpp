/*
 * Checks a linked list whose nodes are members of the objects they link, so that linking allocates
 * nothing and an object's death takes it out of its list. Small items with a name and a node are
 * put into lists, and the order is read back as joined names, forwards and backwards. The tests
 * cover priority order, lookup, changes during a walk, moving whole lists, the end of a list and
 * wrong linking.
 */
#include "TAV/Core/NodeList.h"

#include "Support/AssertionCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using TestSupport::ExpectAssertions;

struct Item {
    explicit Item(std::string sName, int32_t nPriority = 0) : m_sName(std::move(sName)), m_Node(nPriority) {}
    virtual ~Item() = default;

    std::string m_sName;
    // Dies with the item and unlinks itself then, so an item may be destroyed while it is in a
    // list.
    TPriorityNode m_Node;
};

// The node sits in a base class with a virtual table in front of it.
struct LabelledItem : Item {
    using Item::Item;
    int m_nExtra = 0;
};

using ItemIterator = TNodeList::TIterator<Item, &Item::m_Node>;
using ItemReverseIterator = TNodeList::TReverseIterator<Item, &Item::m_Node>;

std::string Names(TNodeList& list)
{
    std::string sNames;
    // The iterator starts before the first node, so Next must be called before the first Get.
    for (ItemIterator it(list); it.Next();)
        sNames += (sNames.empty() ? "" : ",") + it.Get()->m_sName;
    return sNames;
}

std::string NamesBackwards(TNodeList& list)
{
    std::string sNames;
    for (ItemReverseIterator it(list); it.Next();)
        sNames += (sNames.empty() ? "" : ",") + it.Get()->m_sName;
    return sNames;
}

TEST(NodeList, InsertByPriorityKeepsDescendingOrderNewestFirst)
{
    struct Case {
        std::vector<std::pair<const char*, int32_t>> inserts;
        const char* pExpected;
    };
    // A new node goes before those of equal priority: B, inserted after 5 with the same priority,
    // gives "9,B,5". INT32_MIN is the exception, as such nodes go to the very back in the order
    // they came, so a and b stay "a,b" behind c.
    const Case cases[] = {
        {{{"5", 5}, {"9", 9}, {"B", 5}}, "9,B,5"},
        {{{"last", INT32_MIN}, {"3", 3}}, "3,last"},
        {{{"first", 0x7FFFFFFF}, {"3", 3}, {"near", 0x7FFFFFFE}}, "first,near,3"},
        {{{"a", 0x7FFFFFFF}, {"b", 0x7FFFFFFF}}, "b,a"},
        {{{"a", INT32_MIN}, {"b", INT32_MIN}, {"c", INT32_MIN + 1}}, "c,a,b"},
        {{{"3", 3}, {"max", 0x7FFFFFFF}, {"min", INT32_MIN}, {"7", 7}, {"-2", -2}, {"0", 0}}, "max,7,3,0,-2,min"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pExpected);
        std::vector<std::unique_ptr<Item>> items;
        TNodeList list;
        for (const auto& [pName, nPriority] : test.inserts) {
            items.push_back(std::make_unique<Item>(pName, nPriority));
            list.InsertByPriority(&items.back()->m_Node);
        }
        EXPECT_EQ(test.pExpected, Names(list));
        items.clear(); // the items die first: their nodes unlink themselves
        EXPECT_TRUE(list.IsEmpty());
    }
}

TEST(NodeList, CountsAndFindsNodes)
{
    Item a("a"), b("b"), c("c");
    TNodeList list;
    TNodeList other;
    EXPECT_TRUE(list.IsEmpty());
    // An empty list's first node is its end marker, not nullptr.
    EXPECT_EQ(list.GetEnd(), list.GetFirst());
    list.PushBack(&b.m_Node);
    list.PushFront(&a.m_Node);
    other.PushBack(&c.m_Node);
    EXPECT_EQ(2, list.GetCount());
    EXPECT_EQ(&a.m_Node, list.GetFirst());
    // Positions count from 1, which leaves 0 for a node that is not in this list, another list's
    // end included.
    EXPECT_EQ(1, list.IndexOf(&a.m_Node));
    EXPECT_EQ(2, list.IndexOf(&b.m_Node));
    EXPECT_EQ(0, list.IndexOf(&c.m_Node));
    EXPECT_EQ(0, list.IndexOf(other.GetEnd()));
}

TEST(NodeList, WalkersTolerateTheCurrentObjectLeaving)
{
    std::vector<std::unique_ptr<LabelledItem>> items;
    TNodeList list;
    for (const char* pName : {"a", "b", "c", "d"}) {
        items.push_back(std::make_unique<LabelledItem>(pName));
        list.PushBack(&items.back()->m_Node);
    }

    std::string sVisited;
    for (TNodeList::TIterator<LabelledItem, &LabelledItem::m_Node> it(list); it.Next();) {
        sVisited += it.Get()->m_sName;
        // The walk must still reach c and d, so it cannot depend on the links of the current node
        // after handing it out.
        if (it.Get()->m_sName == "b")
            it.Get()->m_Node.Unlink();
    }
    EXPECT_EQ("abcd", sVisited);
    EXPECT_EQ("a,c,d", Names(list));

    sVisited.clear();
    for (ItemReverseIterator it(list); it.Next();) {
        sVisited += it.Get()->m_sName;
        // Index 2 is c. Its node is freed here, so neither this loop body nor the iterator may
        // touch it again; b was already unlinked above, hence "dca".
        if (it.Get()->m_sName == "c")
            items[2].reset(); // the object dies during the walk
    }
    EXPECT_EQ("dca", sVisited);
    EXPECT_EQ("d,a", NamesBackwards(list));
}

TEST(NodeList, MovesAllNodesToTheFrontOrBackOfAnotherList)
{
    Item a("a"), b("b"), x("x"), y("y");
    TNodeList from;
    TNodeList to;
    to.PushBack(&x.m_Node);
    from.PushBack(&a.m_Node);
    from.PushBack(&b.m_Node);

    // The moved nodes keep their order among themselves: a and b come before x as "a,b,x", not
    // "b,a,x".
    from.MoveAllToFront(to);
    EXPECT_TRUE(from.IsEmpty());
    EXPECT_EQ("a,b,x", Names(to));

    to.MoveAllToBack(from);
    from.PushBack(&y.m_Node);
    to.MoveAllToBack(from); // an empty list moves nothing
    EXPECT_EQ("a,b,x,y", Names(from));
    EXPECT_EQ("y,x,b,a", NamesBackwards(from));
    // Moving a list onto itself must leave it as it was and lose no node.
    from.MoveAllToFront(from);
    EXPECT_EQ("a,b,x,y", Names(from));
}

TEST(NodeList, ClearingOrDestroyingTheListUnlinksEveryNode)
{
    Item a("a"), b("b");
    {
        TNodeList list;
        list.PushBack(&a.m_Node);
        list.PushBack(&b.m_Node);
        list.Clear();
        EXPECT_FALSE(a.m_Node.IsLinked());
        EXPECT_EQ(0, list.GetCount());
        // Linked again so that this time the list's destructor has a node to release.
        list.PushBack(&a.m_Node);
    }
    EXPECT_FALSE(a.m_Node.IsLinked());
    // A link left here would point into the list that has just gone out of scope.
    EXPECT_EQ(nullptr, a.m_Node.Prev);
}

TEST(Node, LinkErrorsAssertAndChangeNothing)
{
    Item a("a"), b("b"), loose("loose"), stranger("stranger");
    TNodeList list;
    list.PushBack(&a.m_Node);
    list.PushBack(&b.m_Node);

    // From here on failed checks are collected, and the counts below run over the whole test.
    ExpectAssertions expected;
    list.PushFront(&b.m_Node); // already linked
    EXPECT_EQ("Prev==NULL && Next==NULL", expected.Expressions());
    EXPECT_EQ("a,b", Names(list));

    stranger.m_Node.InsertAfter(&loose.m_Node); // next to a node in no list
    // The neighbour must itself be in a list, or there would be nothing to link into.
    EXPECT_TRUE(expected.Saw("pNode->Prev != NULL || pNode->Next != NULL"));
    EXPECT_FALSE(stranger.m_Node.IsLinked());

    loose.m_Node.Unlink();
    EXPECT_TRUE(expected.Saw("IsLinked()"));
    // Unlike Unlink, this form accepts a loose node, so the count stays at 3.
    loose.m_Node.UnlinkIfLinked();
    EXPECT_EQ(3u, expected.Count());

    // b is still linked and may not be inserted a second time; moving a node within a list takes
    // an Unlink first, as the next lines do.
    b.m_Node.InsertBefore(&a.m_Node);
    EXPECT_EQ(4u, expected.Count());
    b.m_Node.Unlink();
    b.m_Node.InsertBefore(&a.m_Node);
    EXPECT_EQ("b,a", Names(list));
}

} // namespace

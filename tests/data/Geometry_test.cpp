/*
 * Checks two small value types and a pointer list. MapRect must order its corners on construction
 * and on Set, copy corners unchanged on assignment, and count edge points as inside; MapPoint must
 * keep its coordinates. The bwPtrList tests follow the links, count, head and tail through
 * AddTail, RemoveHead and RemoveAll, including refills of different sizes. They also check that
 * the list never frees the items it holds.
 */
#include <gtest/gtest.h>

#include "MapGeometry.h"
#include "PtrList.h"

namespace {

// ---- MapRect ----

TEST(MapRectTest, ConstructionOrdersTheCorners) {
    // Each case gives two opposite corners in any order, followed by the expected ordered ones.
    // For example, (10,20) and (5,30) become x0 5, y0 20, x1 10, y1 30, because each axis is
    // sorted on its own.
    struct {
        double xa, ya, xb, yb;
        double x0, y0, x1, y1;
    } cases[] = {
        {10, 20, 5, 30, 5, 20, 10, 30},
        {1, 1, 1, 1, 1, 1, 1, 1},
        {5, 30, 10, 20, 5, 20, 10, 30},
        {10, 30, 5, 20, 5, 20, 10, 30},
        {-1.5, 2.5, -3.5, -4.5, -3.5, -4.5, -1.5, 2.5},
    };
    for (const auto& c : cases) {
        MapRect r(c.xa, c.ya, c.xb, c.yb);
        EXPECT_EQ(r.x0, c.x0);
        EXPECT_EQ(r.y0, c.y0);
        EXPECT_EQ(r.x1, c.x1);
        EXPECT_EQ(r.y1, c.y1);
        // Set on a used rectangle gives the same.
        MapRect again(100, 100, 200, 200);
        again.Set(c.xa, c.ya, c.xb, c.yb);
        EXPECT_EQ(again.x0, c.x0);
        EXPECT_EQ(again.y1, c.y1);
    }
}

TEST(MapRectTest, AssignmentCopiesCornersWithoutReordering) {
    // The corners are set by hand so that y0 exceeds y1, which construction would never produce.
    // Assignment must keep them exactly as they are.
    MapRect topFirst;
    topFirst.x0 = 1;
    topFirst.y0 = 9;
    topFirst.x1 = 4;
    topFirst.y1 = 2;
    MapRect copy(0, 0, 0, 0);
    copy = topFirst;
    EXPECT_EQ(copy.x0, 1);
    EXPECT_EQ(copy.y0, 9);
    EXPECT_EQ(copy.x1, 4);
    EXPECT_EQ(copy.y1, 2);
}

TEST(MapRectTest, ContainsCountsEdgesAsInside) {
    const MapRect r(116.3, 39.8, 116.5, 40.0);
    // e moves a point just across an edge, so each FALSE case sits barely outside.
    const double e = 0.000001;
    struct {
        double x, y;
        BOOL inside;
    } cases[] = {
        {116.4, 39.9, TRUE},
        {116.3, 39.9, TRUE},  {116.5, 39.9, TRUE},  {116.4, 39.8, TRUE},  {116.4, 40.0, TRUE},
        {116.3, 39.8, TRUE},  {116.5, 40.0, TRUE},  {116.3, 40.0, TRUE},  {116.5, 39.8, TRUE},
        {116.3 - e, 39.9, FALSE}, {116.5 + e, 39.9, FALSE},
        {116.4, 39.8 - e, FALSE}, {116.4, 40.0 + e, FALSE},
        {116.3 - e, 39.8 - e, FALSE},
    };
    for (const auto& c : cases) EXPECT_EQ(r.Contains(c.x, c.y), c.inside) << c.x << "," << c.y;

    // A rectangle of zero size contains its single point and nothing else.
    const MapRect point(1, 1, 1, 1);
    EXPECT_TRUE(point.Contains(1, 1));
    EXPECT_FALSE(point.Contains(1, 1 + e));
}

TEST(MapPointTest, KeepsItsCoordinates) {
    MapPoint p(116.25, -39.5);
    EXPECT_EQ(p.x, 116.25);
    EXPECT_EQ(p.y, -39.5);
}

// ---- bwPtrList ----

TEST(PtrListTest, AddTailLinksNodesInOrder) {
    int a = 1, b = 2;
    bwPtrList list;
    bwPtrListNode* first = list.AddTail(&a);
    bwPtrListNode* second = list.AddTail(nullptr);  // null is an item like any other
    bwPtrListNode* third = list.AddTail(&b);
    EXPECT_EQ(list.count, 3u);
    EXPECT_EQ(list.head, first);
    EXPECT_EQ(list.tail, third);
    EXPECT_EQ(first->prev, nullptr);
    EXPECT_EQ(first->next, second);
    EXPECT_EQ(second->prev, first);
    EXPECT_EQ(second->next, third);
    EXPECT_EQ(third->prev, second);
    EXPECT_EQ(third->next, nullptr);

    std::vector<void*> walked;
    // Walking next from head visits the items in insertion order, including the null one.
    for (bwPtrListNode* n = list.head; n; n = n->next) walked.push_back(n->item);
    EXPECT_EQ(walked, (std::vector<void*>{&a, nullptr, &b}));
}

TEST(PtrListTest, RemoveHeadReturnsItemsFirstInFirstOut) {
    int a = 1, b = 2;
    bwPtrList list;
    // RemoveHead on an empty list returns null and leaves count at 0. A stored null item returns
    // the same value, so only count tells the two apart.
    EXPECT_EQ(list.RemoveHead(), nullptr);
    EXPECT_EQ(list.count, 0u);

    list.AddTail(&a);
    bwPtrListNode* nodeB = list.AddTail(&b);
    EXPECT_EQ(list.RemoveHead(), &a);
    EXPECT_EQ(list.head, nodeB);
    EXPECT_EQ(list.tail, nodeB);
    EXPECT_EQ(nodeB->prev, nullptr);
    EXPECT_EQ(list.count, 1u);

    EXPECT_EQ(list.RemoveHead(), &b);
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.tail, nullptr);
    EXPECT_EQ(list.count, 0u);

    // An emptied list takes new items as a fresh one does.
    bwPtrListNode* again = list.AddTail(&a);
    EXPECT_EQ(list.head, again);
    EXPECT_EQ(list.tail, again);
    EXPECT_EQ(again->prev, nullptr);
}

// Removed nodes are reused: a refilled list must be linked as a fresh one,
// whether it takes fewer or more items than it held before.
TEST(PtrListTest, RefillAfterRemovalLinksLikeAFreshList) {
    int items[6] = {0, 1, 2, 3, 4, 5};
    bwPtrList list;
    // Round sizes shrink, grow past the largest so far, drop to zero and grow again, so each
    // refill mixes reused nodes with new ones.
    for (int round : {4, 2, 6, 0, 3}) {
        for (int i = 0; i < round; i++) list.AddTail(&items[i]);
        ASSERT_EQ(list.count, static_cast<uint32_t>(round));
        std::vector<void*> forward, backward;
        for (bwPtrListNode* n = list.head; n; n = n->next) forward.push_back(n->item);
        // Walking prev from tail and inserting at the front must give the forward order, which
        // checks the back links.
        for (bwPtrListNode* n = list.tail; n; n = n->prev) backward.insert(backward.begin(), n->item);
        std::vector<void*> expected;
        for (int i = 0; i < round; i++) expected.push_back(&items[i]);
        EXPECT_EQ(forward, expected);
        EXPECT_EQ(backward, expected);
        // The one odd round, 3, removes its head first, so RemoveAll also runs on a list whose
        // head has moved. Round 0 runs RemoveAll on an empty list.
        if (round % 2) {
            list.RemoveHead();
            list.RemoveAll();
        } else {
            list.RemoveAll();
        }
        EXPECT_EQ(list.head, nullptr);
        EXPECT_EQ(list.tail, nullptr);
    }
}

TEST(PtrListTest, RemoveAllFreesNodesButNotItems) {
    // Heap items: the sanitizer reports it if the list deletes one of them.
    int* items[3] = {new int(10), new int(20), new int(30)};
    bwPtrList list;
    list.RemoveAll();
    EXPECT_EQ(list.count, 0u);
    for (int* item : items) list.AddTail(item);
    list.RemoveAll();
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.tail, nullptr);
    EXPECT_EQ(list.count, 0u);
    // The items still read 10, 20 and 30, so RemoveAll did not delete them.
    EXPECT_EQ(*items[0] + *items[1] + *items[2], 60);

    // The destructor empties a filled list as well.
    {
        bwPtrList scoped;
        for (int* item : items) scoped.AddTail(item);
    }
    // The test owns the items and frees them only after both lists are gone.
    for (int* item : items) delete item;
}

}  // namespace

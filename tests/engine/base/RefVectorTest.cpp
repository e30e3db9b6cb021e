/*
 * Checks that a vector of counted objects takes one reference per filled slot and gives it back
 * when the slot is emptied, and that a point array tolerates indexes past its end. The fixture
 * holds its own reference to three objects throughout, so a count of 1 means no vector refers to
 * that object. Tear-down releases those and expects no object left alive, so a test must not leave
 * any reference behind.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/PointArray.h"
#include "engine/base/RefVector.h"

#include <gtest/gtest.h>

namespace {

struct Item : eng::Ref {
    static int alive;
    Item() { ++alive; }
    ~Item() override { --alive; }
};
int Item::alive = 0;

class RefVectorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        a = new Item();
        b = new Item();
        c = new Item();
    }
    void TearDown() override {
        for (Item* item : {a, b, c}) item->release();
        EXPECT_EQ(Item::alive, 0);
    }
    Item* a = nullptr;
    Item* b = nullptr;
    Item* c = nullptr;
};

TEST_F(RefVectorTest, InsertRetainsAndEraseReleases) {
    eng::RefVector<Item> v;
    v.pushBack(a);
    v.pushBack(b);
    v.insert(0, c);
    // A null is ignored, not stored: the size stays 3, with the order c, a, b.
    v.pushBack(nullptr);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0], c);
    EXPECT_EQ(v.indexOf(b), 2);
    EXPECT_EQ(a->referenceCount(), 2u);

    v.erase(0);
    EXPECT_EQ(c->referenceCount(), 1u);
    EXPECT_TRUE(v.eraseObject(a));
    // A failed search must not release anything; a stays at 1, the fixture's own reference.
    EXPECT_FALSE(v.eraseObject(a));
    EXPECT_EQ(a->referenceCount(), 1u);

    // Only b is left, at index 0. Replacing it releases b and retains c.
    v.replace(0, c);
    EXPECT_EQ(b->referenceCount(), 1u);
    EXPECT_EQ(c->referenceCount(), 2u);
    v.clear();
    EXPECT_EQ(c->referenceCount(), 1u);
}

TEST_F(RefVectorTest, CopiesRetainAgainAndDestructionReleases) {
    {
        eng::RefVector<Item> v;
        v.pushBack(a);
        // An object may fill two slots and is counted for each: 1 + 2 = 3. The copy adds two more,
        // and the move hands those over without changing the 5.
        v.pushBack(a);
        EXPECT_EQ(a->referenceCount(), 3u);
        {
            eng::RefVector<Item> copy = v;
            EXPECT_EQ(a->referenceCount(), 5u);
            eng::RefVector<Item> moved = std::move(copy);
            EXPECT_EQ(a->referenceCount(), 5u);
            moved = v;  // assign over a vector holding the same objects
            EXPECT_EQ(a->referenceCount(), 5u);
        }
        EXPECT_EQ(a->referenceCount(), 3u);
        // With true as the second argument both slots go, not just the first match.
        EXPECT_TRUE(v.eraseObject(a, true));
        EXPECT_TRUE(v.empty());
    }
    EXPECT_EQ(a->referenceCount(), 1u);
}

TEST_F(RefVectorTest, KeepsAnAutoreleasedObjectPastTheDrain) {
    eng::RefVector<Item> v;
    {
        eng::AutoreleasePool::Scope scope;
        auto* item = new Item();
        // Leaves the creating reference to the pool. The count is 2 once v holds the item, and the
        // end of the scope takes it down to 1.
        item->autorelease();
        v.pushBack(item);
    }
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v.front()->referenceCount(), 1u);
    // The fixture's three items and this one.
    EXPECT_EQ(Item::alive, 4);
    v.clear();
    EXPECT_EQ(Item::alive, 3);
}

// A class may hold a RefVector of its own type (a node's children); releasing the root frees the
// whole tree.
struct TreeNode : eng::Ref {
    static int alive;
    TreeNode() { ++alive; }
    ~TreeNode() override { --alive; }
    eng::RefVector<TreeNode> children;
};
int TreeNode::alive = 0;

TEST(RefVectorOfOwnType, ReleasingTheRootFreesTheTree) {
    auto* root = new TreeNode();
    for (int i = 0; i < 3; ++i) {
        auto* child = new TreeNode();
        root->children.pushBack(child);
        // The parent's vector keeps the child alive from here on. Without giving back the creating
        // reference, the child would outlive the root.
        child->release();
        auto* grandChild = new TreeNode();
        child->children.pushBack(grandChild);
        grandChild->release();
    }
    // One root, three children and three grandchildren.
    EXPECT_EQ(TreeNode::alive, 7);
    root->release();
    EXPECT_EQ(TreeNode::alive, 0);
}

TEST(PointArray, AppendsReplacesAndReservesTheDefaultCapacity) {
    eng::AutoreleasePool::Scope scope;
    eng::PointArray* path = eng::PointArray::create();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->count(), 0u);
    EXPECT_GE(path->capacity(), 32u);
    EXPECT_GE(eng::PointArray::create(100)->capacity(), 100u);

    path->append({1, 2});
    path->append({3, 4});
    path->replace(1, {5, 6});
    // Index 9 is past the two stored points, so this changes nothing and does not grow the array.
    // Reading past the end below answers a default point.
    path->replace(9, {7, 8});
    EXPECT_EQ(path->count(), 2u);
    EXPECT_EQ(path->pointAt(0), eng::Vec2(1, 2));
    EXPECT_EQ(path->pointAt(1), eng::Vec2(5, 6));
    EXPECT_EQ(path->pointAt(2), eng::Vec2());
}

}  // namespace

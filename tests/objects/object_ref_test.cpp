#include "ObjectFixtures.h"

namespace {

TEST_F(ObjectTest, TargetDeletedByTheUpdatePassReadsAsNoneInTheSamePass) {
    // The target comes first in the list and is deleted in the pass; the
    // follower after it reads its reference in that same pass.
    Probe* target = new Probe(enemyList, "T", nullptr);
    target->life = 0;
    target->state = StateDying;
    std::vector<GameObject*> seen;
    Probe* follower = new Probe(enemyList, "F", nullptr, 5, [&](Probe& self) { seen.push_back(self.target.get()); });
    follower->target = target;
    ASSERT_EQ(follower->target.get(), target);

    updateList(enemyList);
    ASSERT_EQ(count(enemyList), 1);
    EXPECT_EQ(seen, std::vector<GameObject*>{nullptr});
    EXPECT_FALSE(follower->target);
}

TEST_F(ObjectTest, ReferencesFromOtherListsAndCopiesAreClearedByClearList) {
    Probe* target = new Probe(playerList, "ship", nullptr, KindPlayerShip1);
    Probe* a = new Probe(enemyShotList, "a", nullptr);
    Probe* b = new Probe(backEffectList, "b", nullptr);
    a->target = target;
    b->target = a->target;  // a copy is a reference of its own
    ObjectRef loose(target);
    ObjectRef copied = loose;
    clearList(playerList);
    EXPECT_EQ(a->target.get(), nullptr);
    EXPECT_EQ(b->target.get(), nullptr);
    EXPECT_EQ(loose.get(), nullptr);
    EXPECT_EQ(copied.get(), nullptr);
}

TEST_F(ObjectTest, HolderDeletedFirstLeavesTheOtherReferencesIntact) {
    Probe* target = new Probe(enemyList, "T", nullptr);
    std::vector<Probe*> holders;
    for (int i = 0; i < 4; ++i) {
        holders.push_back(new Probe(frontEffectList, "H", nullptr));
        holders.back()->target = target;
    }
    // Delete the second and the last holder (a middle and an end of the
    // target's chain), then the target: the other two are cleared.
    holders[1]->life = holders[3]->life = 0;
    holders[1]->state = holders[3]->state = StateDying;
    updateList(frontEffectList);
    ASSERT_EQ(count(frontEffectList), 2);
    EXPECT_EQ(holders[0]->target.get(), target);
    EXPECT_EQ(holders[2]->target.get(), target);
    clearList(enemyList);
    EXPECT_EQ(holders[0]->target.get(), nullptr);
    EXPECT_EQ(holders[2]->target.get(), nullptr);
}

TEST_F(ObjectTest, RetargetSelfReferenceAndReset) {
    Probe* a = new Probe(enemyList, "a", nullptr);
    Probe* b = new Probe(enemyList, "b", nullptr);
    Probe* c = new Probe(enemyList, "c", nullptr);
    c->target = a;
    c->target = b;  // moves to b's chain: deleting a leaves it alone
    a->target = a;  // an object may follow itself
    a->life = 0, a->state = StateDying;
    updateList(enemyList);
    EXPECT_EQ(c->target.get(), b);
    EXPECT_TRUE(c->target == b);
    c->target.reset();
    EXPECT_FALSE(c->target);
    c->target = b;
    c->target = c->target;  // self-assignment keeps it
    EXPECT_EQ(c->target.get(), b);
    clearList(enemyList);
}

}  // namespace

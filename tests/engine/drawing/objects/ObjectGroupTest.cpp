// Groups: their box taken from the members, moving and flipping the members with the group, the
// factories, deletion and reordering at any depth, control groups, copies and the group stream
// with its guards against outside bytes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/foundation/LittleEndian.h"
#include "tests/support/ReadErrorExpectation.h"
#include "tests/support/drawing/ObjectStream.h"

namespace tsr {
namespace {

// Builds groups in memory, edits them through the group and checks that boxes, flips and parent
// links of the members follow. Boxes are read into one comparable value, so a single expectation
// covers all four coordinates. The later tests send groups through the object stream: first a
// round trip, then bytes laid out by hand to give codes, counts and depths that a read has to
// refuse.
struct GroupBox {
    double x1, y1, x2, y2;
    bool operator==(const GroupBox&) const = default;
};

// GoogleTest finds this operator by argument lookup and prints the coordinates when a comparison
// fails; without it the message would show raw bytes.
std::ostream& operator<<(std::ostream& out, const GroupBox& b) {
    return out << "(" << b.x1 << ", " << b.y1 << ")-(" << b.x2 << ", " << b.y2 << ")";
}

// The extent comes back with the smaller corner first, whichever way the object was drawn, so a
// test that cares about direction has to read the flips as well.
GroupBox groupMemberBox(const TessaryObjectBase* object) {
    GroupBox b{};
    object->GetExtent(&b.x1, &b.y1, &b.x2, &b.y2);
    return b;
}

// The group of the examples: at (0, 0), members (1, 1)-(2, 3) and (4, 0)-(5, 2).
Ref<TessaryObjectGroup> twoMemberGroup() {
    auto group = make<TessaryObjectGroup>(nullptr, false);
    // With its position at the origin the group measures 5 by 3, from (0, 0) to the farthest
    // member edges, although no member touches x = 0.
    group->SetPosition_(0, 0);
    group->NewRectangle(1, 1, 2, 3);
    group->NewEllipse(4, 0, 5, 2);
    return group;
}

TEST(ObjectGroupTest, AnEmptyGroupHasNoSizeAndTheShortestStream) {
    auto group = make<TessaryObjectGroup>(nullptr, false);
    // Both start at -1 so that the zeros below must have been written by GetSize.
    double width = -1, height = -1;
    group->GetSize(&width, &height);
    EXPECT_EQ(0, width);
    EXPECT_EQ(0, height);
    // 11 bytes of base fields, 4 for the member count and 1 for the control flag.
    EXPECT_EQ(16u, group->GetLength());
}

TEST(ObjectGroupTest, MovingAndFlippingTheGroupMovesItsMembers) {
    struct Case {
        const char* what;
        std::function<void(TessaryObjectGroup*)> edit;
        GroupBox first, second;
        bool flipX, flipY;
    };
    // Moving the end or the position shifts just that corner of each member by the same distance,
    // without scaling. The end goes from (5, 3) to (6, 5), so each member's far corner moves by
    // (1, 2). The position goes to (1, -1), so the near corners move and the far ones stay. A flip
    // mirrors within the group's box: across, x becomes 5 - x, and 1 to 2 turns into 3 to 4.
    const Case cases[] = {
        {"unchanged", [](TessaryObjectGroup*) {}, {1, 1, 2, 3}, {4, 0, 5, 2}, false, false},
        {"end moved", [](TessaryObjectGroup* g) { g->SetEnd_(6, 5); }, {1, 1, 3, 5}, {4, 0, 6, 4}, false, false},
        {"position moved",
         [](TessaryObjectGroup* g) { g->SetPosition_(1, -1); },
         {2, 0, 2, 3},
         {5, -1, 5, 2},
         false,
         false},
        {"flipped across", [](TessaryObjectGroup* g) { g->SetFlipX_(true); }, {3, 1, 4, 3}, {0, 0, 1, 2}, true, false},
        {"flipped with the flag it has",
         [](TessaryObjectGroup* g) { g->SetFlipX_(false); },
         {1, 1, 2, 3},
         {4, 0, 5, 2},
         false,
         false},
        {"flipped up", [](TessaryObjectGroup* g) { g->SetFlipY_(true); }, {1, 0, 2, 2}, {4, 1, 5, 3}, false, true},
        // The group's box is (0, 0)-(4, 3) after the first flip, so the second mirrors within it.
        {"flipped across twice",
         [](TessaryObjectGroup* g) {
             // The two flips do not undo each other. The first member goes from 1 to 2 over 5 - x
             // to 3 to 4, then over 4 - x to 0 to 1, because the box lost a unit of width in
             // between.
             g->SetFlipX_(true);
             g->SetFlipX_(false);
         },
         {0, 1, 1, 3},
         {3, 0, 4, 2},
         false,
         false},
    };
    for (const Case& c : cases) {
        // Each case needs its own group, since the edits change the members in place.
        auto group = twoMemberGroup();
        c.edit(group.get());
        const TessaryObjectBase* first = group->GetObjectAtIndex(0);
        const TessaryObjectBase* second = group->GetObjectAtIndex(1);
        EXPECT_EQ(c.first, groupMemberBox(first)) << c.what;
        EXPECT_EQ(c.second, groupMemberBox(second)) << c.what;
        EXPECT_EQ(c.flipX, first->GetFlipX()) << c.what;
        EXPECT_EQ(c.flipX, second->GetFlipX()) << c.what;
        EXPECT_EQ(c.flipY, first->GetFlipY()) << c.what;
    }
    auto group = twoMemberGroup();
    double width = 0, height = 0;
    group->GetSize(&width, &height);
    EXPECT_EQ(5, width);
    EXPECT_EQ(3, height);
    // An index past the last member answers null and does not raise.
    EXPECT_EQ(nullptr, group->GetObjectAtIndex(2));
}

TEST(ObjectGroupTest, FactoriesGiveTheirShapesBoxesAndSetUp) {
    auto group = make<TessaryObjectGroup>(nullptr, false);
    QuilletTriangle* equilateral = group->NewEquilateralTriangle(0, 0, 2);
    // The height follows from the side: 2 * sqrt(3) / 2 = 1.732.
    EXPECT_EQ((GroupBox{0, 0, 2, 1.7320508075688772}), groupMemberBox(equilateral));
    EXPECT_EQ(0.5, equilateral->GetApexRatio());
    // The corners are given as (4, 0) and (0, 3) and come back ordered as (0, 0)-(4, 3). The last
    // argument chooses the side of the apex: true gives ratio 0, at the left edge, and false gives
    // 1.
    QuilletTriangle* apexLeft = group->NewRightAngledTriangle(4, 0, 0, 3, true);
    EXPECT_EQ((GroupBox{0, 0, 4, 3}), groupMemberBox(apexLeft));
    EXPECT_EQ(0, apexLeft->GetApexRatio());
    EXPECT_EQ(1, group->NewRightAngledTriangle(4, 0, 0, 3, false)->GetApexRatio());
    // The last argument is a distance that becomes a share of the width. For the obtuse triangle 1
    // / 4 lies outside the base and turns negative; for the scalene one it lies inside, and the
    // swapped corners make no difference.
    EXPECT_EQ(-0.25, group->NewObtuseTriangle(0, 0, 4, 2, 1)->GetApexRatio());
    EXPECT_EQ(0.25, group->NewScaleneTriangle(4, 2, 0, 0, 1)->GetApexRatio());

    // Drawn from (5, 5) back to (1, 1), the line stores the ordered box and keeps its direction in
    // the two flips.
    TessaryLine* line = group->NewLine(5, 5, 1, 1);
    EXPECT_EQ((GroupBox{1, 1, 5, 5}), groupMemberBox(line));
    EXPECT_TRUE(line->GetFlipX());
    EXPECT_TRUE(line->GetFlipY());
    EXPECT_EQ(0, line->GetConnectorType());
    EXPECT_EQ((GroupBox{1, 2, 4, 5}), groupMemberBox(group->NewSquare(1, 2, 3)));
    EXPECT_EQ((GroupBox{1, 2, 3, 4}), groupMemberBox(group->NewCircle(1, 2, 2)));
    // Pictures and complex shapes take a corner with a width and a height, not two corners: 1 + 3
    // = 4 and 2 + 4 = 6.
    EXPECT_EQ((GroupBox{1, 2, 4, 6}), groupMemberBox(group->NewImage(1, 2, 3, 4)));
    TessaryComplexShape* sun = group->NewComplexShape_(0, 1, 2, 2, String::literal(u"sun").get());
    EXPECT_EQ((GroupBox{0, 1, 2, 3}), groupMemberBox(sun));
    EXPECT_EQ(27, TessaryObjectBase::GetShapeTypeFromObject_(sun));
    TessaryObjectGroup* nested = group->NewGroup();
    EXPECT_FALSE(nested->m_bControlGroup);
    // A new group has no position object until one is set, so code that reads m_pPosition directly
    // must expect null.
    EXPECT_FALSE(nested->m_pPosition);

    for (const auto& member : group->GetSubObjects()) EXPECT_EQ(group.get(), member->m_pParent);
    // Five triangles, the line, the square, the circle, the picture, the sun and the nested group.
    EXPECT_EQ(11u, group->GetSubObjectCount());
}

TEST(ObjectGroupTest, DeletingAndReorderingSearchNestedGroupsButNeverFindAGroup) {
    auto group = make<TessaryObjectGroup>(nullptr, false);
    QuilletRectangle* first = group->NewRectangle(0, 0, 1, 1);
    TessaryObjectGroup* nested = group->NewGroup();
    QuilletEllipse* inner = nested->NewEllipse(0, 0, 1, 1);
    QuilletRectangle* innerLast = nested->NewRectangle(0, 0, 1, 1);
    QuilletEllipse* last = group->NewEllipse(0, 0, 2, 2);
    auto stranger = make<QuilletEllipse>(nullptr);

    // The order goes from first, nested, last to last, first, nested: the others move up to make
    // room.
    EXPECT_TRUE(group->SetObjectIndex(last, 0));
    EXPECT_EQ(last, group->GetObjectAtIndex(0));
    EXPECT_EQ(first, group->GetObjectAtIndex(1));
    // An index past the end is accepted and puts the object last, here at 2.
    EXPECT_TRUE(group->SetObjectIndex(last, 99));
    EXPECT_EQ(last, group->GetObjectAtIndex(2));
    // An object found in a nested group is reordered among its own siblings and is not lifted into
    // the outer group.
    EXPECT_TRUE(group->SetObjectIndex(innerLast, 0));
    EXPECT_EQ(innerLast, nested->GetObjectAtIndex(0));
    EXPECT_FALSE(group->SetObjectIndex(stranger.get(), 0));
    // The search goes into nested groups but does not match them, so a group cannot be moved by
    // this call, nor deleted by the one below.
    EXPECT_FALSE(group->SetObjectIndex(nested, 0));

    // This reference keeps the ellipse alive after the group lets go of it; the reads through
    // keptInner and inner further down depend on it.
    Ref<QuilletEllipse> keptInner(inner);
    EXPECT_TRUE(group->DeleteObject(inner));
    EXPECT_EQ(1u, nested->GetSubObjectCount());
    EXPECT_EQ(nullptr, keptInner->m_pParent);
    EXPECT_FALSE(group->DeleteObject(nested));
    EXPECT_FALSE(group->DeleteObject(stranger.get()));
    // A second deletion finds nothing, because the first already took the ellipse out.
    EXPECT_FALSE(group->DeleteObject(inner));
    EXPECT_EQ(3u, group->GetSubObjectCount());
}

TEST(ObjectGroupTest, TheOnlyMemberOfAControlGroupCountsAsOne) {
    auto slideGroup = make<TessaryObjectGroup>(nullptr, true);
    TessaryObjectGroup* only = slideGroup->NewGroup();
    // The answer depends on the parent: this group counts as a control group while it is the sole
    // member of one.
    EXPECT_TRUE(only->IsControlGroup());
    slideGroup->NewRectangle(0, 0, 1, 1);
    // Adding a sibling changes the answer although nothing was set on the group itself.
    EXPECT_FALSE(only->IsControlGroup());
    EXPECT_TRUE(slideGroup->IsControlGroup());
}

TEST(ObjectGroupTest, CopiesHoldDeepCopiesOfTheMembersOwnedByTheCopy) {
    auto group = twoMemberGroup();
    group->NewGroup()->NewLine(0, 0, 1, 1);
    // The braced list holds a reference to both copies for the whole loop, so the raw pointers
    // taken from them stay valid.
    for (const Ref<TessaryObjectBase>& copied : {group->copy(), group->copyInternal()}) {
        auto* copy = cast<TessaryObjectGroup>(copied.get());
        ASSERT_TRUE(copy);
        ASSERT_EQ(3u, copy->GetSubObjectCount());
        for (uint32_t i = 0; i < 3; ++i) {
            TessaryObjectBase* member = copy->GetObjectAtIndex(i);
            // A different address with an equal box shows that the member was copied and not
            // shared.
            EXPECT_NE(group->GetObjectAtIndex(i), member);
            EXPECT_EQ(copy, member->m_pParent);
            EXPECT_EQ(groupMemberBox(group->GetObjectAtIndex(i)), groupMemberBox(member));
        }
        // The copy has to go further than one level: the nested group must bring its own line
        // along.
        auto* nestedCopy = cast<TessaryObjectGroup>(copy->GetObjectAtIndex(2));
        ASSERT_TRUE(nestedCopy);
        ASSERT_EQ(1u, nestedCopy->GetSubObjectCount());
        EXPECT_TRUE(cast<TessaryLine>(nestedCopy->GetObjectAtIndex(0)));
    }
}

TEST(ObjectGroupTest, AGroupWrittenAndReadBackHasTheSameMembersInOrder) {
    auto group = make<TessaryObjectGroup>(nullptr, true);
    group->NewRectangle(1, 1, 2, 3);
    group->NewLine(0, 0, 4, 1)->SetEndArrowheadStyle_(2);
    group->NewGroup()->NewEllipse(0, 0, 1, 1);
    const std::vector<uint8_t> bytes = tsr::testing::ObjectStreamBytes(group.get());

    bool ok = false;
    auto back = tsr::testing::ObjectReadFromStream<TessaryObjectGroup>(bytes, &ok, false);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(back->m_bControlGroup);
    ASSERT_EQ(3u, back->GetSubObjectCount());
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(TessaryObjectBase::GetShapeTypeFromObject_(group->GetObjectAtIndex(i)),
                  TessaryObjectBase::GetShapeTypeFromObject_(back->GetObjectAtIndex(i)));
        EXPECT_EQ(back.get(), back->GetObjectAtIndex(i)->m_pParent);
    }
    // Writing the result again covers what is not compared one by one, such as the arrowhead style
    // and the ellipse inside the nested group.
    EXPECT_EQ(bytes, tsr::testing::ObjectStreamBytes(back.get()));
}

// An empty group's stream with one member whose code stands at byte 16 and no member stream.
std::vector<uint8_t> groupStreamWithOneCode(uint16_t code) {
    // Counted from zero, the 11 base bytes are followed by the count at offset 11, the code at 15
    // and the control flag at 17. What is not stored below stays zero.
    std::vector<uint8_t> bytes(11 + 4 + 2 + 1, 0);
    LittleEndian::StoreDWord(bytes.data() + 11, 1);
    LittleEndian::StoreWord(bytes.data() + 15, code);
    return bytes;
}

TEST(ObjectGroupTest, StreamsFromOutsideFailWithoutMakingWhatTheyCannotHold) {
    // A code outside 1 to 27 leaves the null marker and fails the read.
    for (uint16_t code : {0, 28, 0xFFFF}) {
        // Starts true, so the read itself has to report the failure.
        bool ok = true;
        auto back = tsr::testing::ObjectReadFromStream<TessaryObjectGroup>(groupStreamWithOneCode(code), &ok, false);
        EXPECT_FALSE(ok) << code;
        // The refused member still takes up its place in the list, so code that walks a group
        // after a failed read meets a null entry.
        ASSERT_EQ(1u, back->GetSubObjectCount()) << code;
        EXPECT_EQ(nullptr, back->GetObjectAtIndex(0)) << code;
    }

    // A count the bytes left cannot hold raises before any member is made.
    std::vector<uint8_t> huge = groupStreamWithOneCode(8);
    LittleEndian::StoreDWord(huge.data() + 11, 0xFFFFFFFF);
    // Read is called directly here so that the raise can be caught and the half-read group looked
    // at afterwards.
    auto refused = make<TessaryObjectGroup>(nullptr, false);
    EXPECT_TRUE(tsr::testing::RaisesReadError([&] {
        MemoryInputStream in(huge.data(), static_cast<uint32_t>(huge.size()));
        refused->Read(&in, nullptr);
    }));
    EXPECT_EQ(0u, refused->GetSubObjectCount());
}

TEST(ObjectGroupTest, GroupsNestedPastTheCapAreRefused) {
    // Each level is a group holding the next: its base fields, a count of 1 and the code 2; the
    // control flags close the levels from the inside out.
    auto nestedStream = [](uint32_t levels) {
        std::vector<uint8_t> bytes;
        // The loop writes the openings of the outer groups, 17 bytes each, from the outside in.
        // One level gives 17 bytes, then 15 for the empty innermost group and 2 closing flags, 34
        // in all.
        for (uint32_t i = 0; i < levels; ++i) {
            bytes.insert(bytes.end(), 11, 0);
            const uint8_t count[] = {1, 0, 0, 0, 2, 0};
            bytes.insert(bytes.end(), count, count + 6);
        }
        bytes.insert(bytes.end(), 11, 0);
        bytes.insert(bytes.end(), 4, 0);  // the innermost group is empty
        // One flag for each outer group and one for the innermost.
        bytes.insert(bytes.end(), levels + 1, 0);
        return bytes;
    };
    bool ok = false;
    // A stream of n levels holds n + 1 groups, counting the outermost. The cap therefore allows
    // exactly kMaxStreamNesting groups, and the second stream, one group deeper, is the first to
    // fail.
    tsr::testing::ObjectReadFromStream<TessaryObjectGroup>(nestedStream(TessaryObjectGroup::kMaxStreamNesting - 1), &ok,
                                                           false);
    EXPECT_TRUE(ok);
    tsr::testing::ObjectReadFromStream<TessaryObjectGroup>(nestedStream(TessaryObjectGroup::kMaxStreamNesting), &ok,
                                                           false);
    EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace tsr

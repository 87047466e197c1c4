// The animation records of a slide's timing tree built byte by byte: which children a node,
// behaviour, condition and target take, the choices by instance, value type, reference type and
// colour model, what is written back (named flag bits only, reserved bytes 0), and the walk.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/formats/ppt/records/PPTAnimationRecords.h"
#include "engine/formats/ppt/records/PPTAnimationValues.h"
#include "engine/formats/ppt/records/PPTSlideTagExtensions.h"
#include "engine/formats/ppt/records/PPTTimeNodeRecords.h"
#include "tests/support/ppt/PPTRecordTesting.h"

using namespace tsr;
using tsr::testing::AppendLE32;
using tsr::testing::ConcatBytes;
using tsr::testing::LE32At;
using tsr::testing::PPTReadErrorReason;
using tsr::testing::PPTRecordBytes;
using tsr::testing::PPTUtf16Bytes;
using tsr::testing::PPTWrittenBytes;
using tsr::testing::PutLE32At;
using tsr::testing::ReadPPTRecordFrom;

namespace {

// Appends each value as four bytes, low byte first. The list holds uint32_t and braces refuse
// narrowing, so a signed variable has to be cast by the caller: uint32_t(-20) goes in as EC FF FF
// FF.
std::vector<uint8_t> animLe32s(std::initializer_list<uint32_t> values) {
    std::vector<uint8_t> bytes;
    for (uint32_t value : values) AppendLE32(bytes, value);
    return bytes;
}

// Bit 3 of the node atom's flags word. Reading looks at the node's type only when this bit is set,
// so a case that wants the type ignored passes other flags, such as 0x10.
constexpr uint32_t kGrouping = 0x08;

// A node atom of the type, flags and duration; restart 2 and fill 1 so that fields show.
std::vector<uint8_t> animNodeAtom(int32_t type, uint32_t flags = kGrouping, int32_t duration = 500) {
    // Eight words: type is the third, duration the seventh, flags the eighth at body offset 28.
    // The first, fifth and sixth are reserved and written back as 0, so they are 0 here; any other
    // value would break the tests that expect the written bytes to equal those read.
    return PPTRecordBytes(0, 0, 0xF127, animLe32s({0, 2, uint32_t(type), 1, 0, 0, uint32_t(duration), flags}));
}

// Wraps ready-made child records in a node container. The children have to start with a node atom,
// and their order matters, because the reader stops taking typed children at the first record it
// does not expect.
std::vector<uint8_t> animNode(const std::vector<uint8_t>& children) { return PPTRecordBytes(0xF, 1, 0xF144, children); }

// The body is the value-type byte and then four value bytes, five in all. The byte is a parameter
// so that a test can let it disagree with the value behind it, as the display type of the property
// list does with 0.
std::vector<uint8_t> animIntVariant(uint16_t instance, int32_t value, uint8_t valueType = 1) {
    std::vector<uint8_t> body = {valueType};
    AppendLE32(body, uint32_t(value));
    return PPTRecordBytes(0, instance, 0xF142, body);
}

std::vector<uint8_t> animStringVariant(uint16_t instance, const std::u16string& text) {
    // The inner {3} is a vector holding one byte of value 3, the string value type, and not three
    // zero bytes. The characters follow it directly, at an odd offset in the body.
    return PPTRecordBytes(0, instance, 0xF142, ConcatBytes({{3}, PPTUtf16Bytes(text)}));
}

// A target container around one five-word atom: element type, reference type, id and two data
// words. The data words 3 and 7 differ from each other and from 0, so losing or swapping them
// would show in a comparison of written bytes.
std::vector<uint8_t> animShapeTarget(uint32_t shapeId, int32_t elementType = 0, int32_t refType = 1) {
    return PPTRecordBytes(
        0xF, 0, 0xF13C,
        PPTRecordBytes(0, 0, 0x2AFB, animLe32s({uint32_t(elementType), uint32_t(refType), shapeId, 3, 7})));
}

// The parts come in the order atom, extra, target; extra is the place for a property list. Flags
// should stay within 0x5, the bits a behaviour atom writes back, where a test compares whole
// records.
std::vector<uint8_t> animBehavior(uint32_t flags = 0x1, const std::vector<uint8_t>& extra = {}) {
    return PPTRecordBytes(
        0xF, 0, 0xF12A,
        ConcatBytes({PPTRecordBytes(0, 0, 0xF133, animLe32s({flags, 1, 0, 0})), extra, animShapeTarget(4)}));
}

// The bytes in after go inside the condition's own body, behind its atom, and count towards its
// length. A record meant for the surrounding node has to be appended outside this call instead.
std::vector<uint8_t> animCondition(uint16_t instance, int32_t triggerObject, const std::vector<uint8_t>& after = {}) {
    return PPTRecordBytes(
        0xF, instance, 0xF125,
        ConcatBytes({PPTRecordBytes(0, 0, 0xF128, animLe32s({uint32_t(triggerObject), 1, 0, 250})), after}));
}

// Reads bytes into a new Record and returns it even if the read failed. Without ok a failed read
// fails the test; a test that expects failure passes ok and checks it itself. The offset at which
// reading stopped goes to end if one is given.
template <class Record>
Ref<Record> animReadRecord(const std::vector<uint8_t>& bytes, bool* ok = nullptr, uint32_t* end = nullptr) {
    auto record = make<Record>();
    const bool read = ReadPPTRecordFrom(record.get(), bytes, end);
    if (ok) *ok = read;
    else EXPECT_TRUE(read);
    return record;
}

// Counts the records a container could not place but holds on to for writing. The list pointer may
// be null, which counts as 0.
size_t animKeptRecords(const PPTRecordBase* record) {
    return record->m_pUnknownPPTRecords ? record->m_pUnknownPPTRecords->size() : 0;
}

}  // namespace

TEST(PPTAnimationRecords, ANodeTakesItsChildrenByItsGroupingTypeAndKeepsWhatItDoesNotExpect) {
    // A complete effect behaviour with atom, type string and common behaviour, so that the cases
    // turn on whether the node accepts it and not on whether it can be read.
    const std::vector<uint8_t> effect = PPTRecordBytes(0xF, 0, 0xF12D,
                                                       ConcatBytes({PPTRecordBytes(0, 0, 0xF136, animLe32s({0x3, 0})),
                                                                    animStringVariant(0, u"fade"), animBehavior()}));
    const std::vector<uint8_t> sequence = PPTRecordBytes(0, 0, 0xF141, animLe32s({1, 1, 1, 0, 0x7}));
    const std::vector<uint8_t> child = animNode(animNodeAtom(4));
    // effect and sequence say whether that member is set after reading; children and kept are the
    // expected counts of child nodes and of records held unplaced.
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
        bool effect, sequence;
        size_t children, kept;
    };
    // An unexpected record also ends the typed reading of what follows it. In the parallel node
    // the sequence atom is not taken, so the valid child behind it is kept as well: children 0,
    // kept 2. In the last case the child node is taken first and only the effect is left over:
    // children 1, kept 1.
    const Case cases[] = {
        {"a behaviour node takes its effect", ConcatBytes({animNodeAtom(3), effect}), true, false, 0, 0},
        // Without the grouping flag the type does not count: the behaviour ends the node.
        {"type 3 without the grouping flag", ConcatBytes({animNodeAtom(3, 0x10), effect}), false, false, 0, 1},
        {"a sequence node's data atom and children", ConcatBytes({animNodeAtom(1), sequence, child, child}), false,
         true, 2, 0},
        {"a sequence atom in a parallel node", ConcatBytes({animNodeAtom(0), sequence, child}), false, false, 0, 2},
        {"a behaviour after the child nodes", ConcatBytes({animNodeAtom(3), child, effect}), false, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = animNode(c.body);
        const Ref<ExtTimeNodeContainer> read = animReadRecord<ExtTimeNodeContainer>(bytes);
        EXPECT_EQ(read->timeEffectBehavior != nullptr, c.effect);
        EXPECT_EQ(read->timeSequenceDataAtom != nullptr, c.sequence);
        EXPECT_EQ(read->rgExtTimeNodeChildren.size(), c.children);
        EXPECT_EQ(animKeptRecords(read.get()), c.kept);
        // Holds for the refused records too: they were the tail of the body and are written after
        // the typed children, so the order of the bytes does not change.
        EXPECT_EQ(PPTWrittenBytes(read.get()), bytes);
    }
    // A node whose header begins exactly at the end of the body belongs to whoever holds the node.
    uint32_t end = 0;
    const std::vector<uint8_t> twoChildren = animNode(ConcatBytes({animNodeAtom(1), sequence, child, child}));
    const Ref<ExtTimeNodeContainer> read =
        animReadRecord<ExtTimeNodeContainer>(ConcatBytes({twoChildren, child}), nullptr, &end);
    // Two and not three: the trailing node is identical to the accepted children, so only the
    // length in the outer header keeps it out.
    EXPECT_EQ(read->rgExtTimeNodeChildren.size(), 2u);
    EXPECT_EQ(end, twoChildren.size());
}

TEST(PPTAnimationRecords, ConditionsBeforeTheEndSyncOneAreListedInFileOrder) {
    // Instances 1, 2 and 2 go to the list, instance 6 to the end-sync member, and the modifier
    // atom after them to a list of its own. The two conditions of instance 2 show that a repeated
    // instance adds an entry and does not replace the earlier one.
    const std::vector<uint8_t> bytes =
        animNode(ConcatBytes({animNodeAtom(1), animCondition(1, 3), animCondition(2, 3), animCondition(2, 2),
                              animCondition(6, 3), PPTRecordBytes(0, 0, 0xF129, animLe32s({1, 0x3F800000}))}));
    const Ref<ExtTimeNodeContainer> read = animReadRecord<ExtTimeNodeContainer>(bytes);
    // ASSERT and not EXPECT, since the lines below index the list and must not run on a shorter
    // one.
    ASSERT_EQ(read->rgTimeConditions.size(), 3u);
    EXPECT_EQ(read->rgTimeConditions[0]->rh_.recInstance, 1);
    EXPECT_EQ(read->rgTimeConditions[2]->conditionAtom->triggerObject, 2);
    ASSERT_NE(read->timeEndSyncTimeCondition, nullptr);
    EXPECT_EQ(read->timeEndSyncTimeCondition->rh_.recInstance, 6);
    ASSERT_EQ(read->rgTimeModifierAtom.size(), 1u);
    // The modifier's value is held as the raw 32-bit word, here the bit pattern of 1.0f, and is
    // not converted to a float.
    EXPECT_EQ(read->rgTimeModifierAtom[0]->value, 0x3F800000u);
    EXPECT_EQ(PPTWrittenBytes(read.get()), bytes);
}

TEST(PPTAnimationRecords, AConditionOnAShapeNamesItsTargetAndOthersLeaveTheNextRecordToTheNode) {
    // Trigger object 1 (a shape) takes the target after it; 2 (the timeline) leaves it to the node,
    // which does not take a target in a sequence node and keeps it.
    const Ref<ExtTimeNodeContainer> onShape = animReadRecord<ExtTimeNodeContainer>(
        animNode(ConcatBytes({animNodeAtom(1), animCondition(1, 1, animShapeTarget(9))})));
    ASSERT_EQ(onShape->rgTimeConditions.size(), 1u);
    ASSERT_NE(onShape->rgTimeConditions[0]->visualElement, nullptr);
    // Two choice records lie between the target's atom and the shape atom that holds the id, so
    // the contained item is unwrapped level by level.
    auto* general = dynamic_cast<VisualShapeGeneralAtom*>(
        dynamic_cast<VariableTypePPTRecord*>(
            dynamic_cast<VariableTypePPTRecord*>(
                onShape->rgTimeConditions[0]->visualElement->visualElementAtom->m_pContainedItem_.get())
                ->m_pContainedItem_.get())
            ->m_pContainedItem_.get());
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->shapeIdRef, 9u);

    // Here the target stands beside the condition, as the node's next child, while above it was
    // inside the condition's body. The condition has to end without it, and the node then counts
    // it as one kept record.
    const std::vector<uint8_t> condition2 = animCondition(1, 2);
    const std::vector<uint8_t> bytes = animNode(ConcatBytes({animNodeAtom(1), condition2, animShapeTarget(9)}));
    const Ref<ExtTimeNodeContainer> onTimeline = animReadRecord<ExtTimeNodeContainer>(bytes);
    ASSERT_EQ(onTimeline->rgTimeConditions.size(), 1u);
    EXPECT_EQ(onTimeline->rgTimeConditions[0]->visualElement, nullptr);
    EXPECT_EQ(animKeptRecords(onTimeline.get()), 1u);
    EXPECT_EQ(PPTWrittenBytes(onTimeline.get()), bytes);
}

TEST(PPTAnimationRecords, PropertyListsChooseTheirRecordsByInstance) {
    // The header's instance picks the class: 20 an effect node type, 9 an effect id, 2 a display
    // type, 13 a Boolean, 16 a time filter. The value-type byte does not decide here, unlike for a
    // plain TimeVariant. The entry of instance 2 has value type 0 in front of a four-byte 7 to
    // show this.
    const std::vector<uint8_t> good = PPTRecordBytes(
        0xF, 0, 0xF13D,
        ConcatBytes({animIntVariant(20, 1), animIntVariant(9, 10), animIntVariant(11, 1), animIntVariant(2, 7, 0),
                     PPTRecordBytes(0, 13, 0xF142, {0, 1}), animStringVariant(16, u"wipe(down)")}));
    const Ref<ExtTimeNodeContainer> read =
        animReadRecord<ExtTimeNodeContainer>(animNode(ConcatBytes({animNodeAtom(1), good})));
    ASSERT_NE(read->timePropertyList, nullptr);
    const auto& variants = read->timePropertyList->rgTimeVariant;
    ASSERT_EQ(variants.size(), 6u);
    EXPECT_EQ(dynamic_cast<TimeEffectNodeType*>(variants[0]->m_pContainedItem_.get())->effectNodeType, 1);
    EXPECT_EQ(dynamic_cast<TimeEffectID*>(variants[1]->m_pContainedItem_.get())->effectID, 10);
    // A display type whose value-type byte says Boolean still holds a 4-byte value and keeps the byte.
    auto* display = dynamic_cast<TimeDisplayType*>(variants[3]->m_pContainedItem_.get());
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->type, 0);
    EXPECT_EQ(display->displayType, 7);
    EXPECT_NE(dynamic_cast<TimeVariantBool*>(variants[4]->m_pContainedItem_.get()), nullptr);
    auto* filter = dynamic_cast<TimeNodeTimeFilter*>(variants[5]->m_pContainedItem_.get());
    ASSERT_NE(filter, nullptr);
    // The characters of "wipe(down)"; the value-type byte in front of them is not counted.
    EXPECT_EQ(filter->m_ulChars, 10u);
    // Includes the mismatched value-type byte of the display type, which must come back as 0 and
    // not be corrected to 1.
    EXPECT_EQ(PPTWrittenBytes(read->timePropertyList.get()), good);

    // An empty list is present and writes its header alone.
    const Ref<ExtTimeNodeContainer> empty = animReadRecord<ExtTimeNodeContainer>(
        animNode(ConcatBytes({animNodeAtom(1), PPTRecordBytes(0xF, 0, 0xF13D, {})})));
    ASSERT_NE(empty->timePropertyList, nullptr);
    EXPECT_TRUE(empty->timePropertyList->rgTimeVariant.empty());
    EXPECT_EQ(PPTWrittenBytes(empty->timePropertyList.get()).size(), 8u);

    // Time-node property 7 and behaviour property 11 are not in their tables: the lists fail, and
    // with them the node and the behaviour.
    bool ok = true;
    animReadRecord<ExtTimeNodeContainer>(
        animNode(ConcatBytes({animNodeAtom(1), PPTRecordBytes(0xF, 0, 0xF13D, animIntVariant(7, 1))})), &ok);
    EXPECT_FALSE(ok);
    // Instance 11 was accepted in the node's list above. A behaviour's list is looked up in a
    // table of its own, so the same number is refused here.
    const std::vector<uint8_t> badBehavior = PPTRecordBytes(0xF, 0, 0xF13D, animStringVariant(11, u"x"));
    animReadRecord<TimeBehaviorContainer>(animBehavior(0, badBehavior), &ok);
    EXPECT_FALSE(ok);
}

TEST(PPTAnimationRecords, AtomsWriteOnlyTheirNamedFlagBitsAndZeroReservedBytes) {
    // flagsAt is an offset in the body, without the 8-byte header; flagsWritten is the whole
    // 32-bit word expected there after writing.
    struct Case {
        const char* what;
        Ref<PPTRecordBase> record;
        std::vector<uint8_t> body;
        uint32_t flagsAt, flagsWritten;
    };
    // The reserved words, at body offsets 0, 16 and 20, get patterns that are easy to spot if they
    // leak into the output. All flag bits are set, and only 0x1B, bits 0, 1, 3 and 4, may come
    // back.
    std::vector<uint8_t> nodeBody = animLe32s({0xAAAAAAAA, 2, 1, 1, 0xBBBBBBBB, 0xCCCCCCCC, 500, 0xFFFFFFFF});
    // In the last word only the lowest byte is a value. It lies in the file as 01 03 02 01 and
    // must be written as 01 00 00 00.
    std::vector<uint8_t> scale = animLe32s({0xFF, 0, 0, 0, 0, 0, 0, 0x01020301});
    // The fourth word, at offset 12, is reserved; the flags follow at offset 16, where 0xFF is cut
    // to 0x7.
    std::vector<uint8_t> sequence = animLe32s({1, 2, 3, 0xDDDDDDDD, 0xFF});
    // This atom has no flags word, so its case uses the flags columns to check the build type 2 at
    // offset 0. The second word is one value byte and three reserved ones: 0x01010101 becomes
    // 0x01.
    std::vector<uint8_t> chart = animLe32s({2, 0x01010101});
    // Each input sets more bits than the atom names, so the mask shows in the result: the
    // behaviour atom turns 0x7 into 0x5 by losing bit 1, and the motion atom turns 0xFF into 0xDF
    // by losing bit 5.
    const Case cases[] = {
        {"node atom", make<TimeNodeAtom>(), nodeBody, 28, 0x1B},
        {"behaviour atom", make<TimeBehaviorAtom>(), animLe32s({0x7, 0, 0, 0}), 0, 0x5},
        {"motion atom", make<TimeMotionBehaviorAtom>(), animLe32s({0xFF, 0, 0, 0, 0, 0, 0, 0}), 0, 0xDF},
        {"scale atom", make<TimeScaleBehaviorAtom>(), scale, 0, 0xF},
        {"sequence atom", make<TimeSequenceDataAtom>(), sequence, 16, 0x7},
        {"iterate atom", make<TimeIterateDataAtom>(), animLe32s({1, 2, 3, 4, 0xFFFF}), 16, 0xF},
        {"animate atom", make<TimeAnimateBehaviorAtom>(), animLe32s({1, 0xFFFFFFFF, 1}), 4, 0x3F},
        {"chart build atom", make<ChartBuildAtom>(), chart, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The type comes from the newly made record, so each class has to set its own recType
        // before anything is read.
        const std::vector<uint8_t> bytes = PPTRecordBytes(0, 0, c.record->rh_.recType, c.body);
        ASSERT_TRUE(ReadPPTRecordFrom(c.record.get(), bytes));
        const std::vector<uint8_t> written = PPTWrittenBytes(c.record.get());
        ASSERT_EQ(written.size(), bytes.size());
        EXPECT_EQ(LE32At(written, 8 + c.flagsAt), c.flagsWritten);
        // Every other byte is as read, except the reserved ones, which are 0.
        std::vector<uint8_t> expected = bytes;
        // Starts from the bytes as read and changes only the words known to differ. A field that a
        // writer drops or moves by mistake therefore still shows up in the full comparison.
        PutLE32At(expected, 8 + c.flagsAt, c.flagsWritten);
        // The node atom's three reserved words, the first, fifth and sixth.
        if (c.record->rh_.recType == 0xF127) {
            PutLE32At(expected, 8, 0);
            PutLE32At(expected, 8 + 16, 0);
            PutLE32At(expected, 8 + 20, 0);
        } else if (c.record->rh_.recType == 0xF139) {
            PutLE32At(expected, 8 + 28, 0x01);
        } else if (c.record->rh_.recType == 0xF141) {
            PutLE32At(expected, 8 + 12, 0);
        } else if (c.record->rh_.recType == 0x2B05) {
            PutLE32At(expected, 8 + 4, 0x01);
        }
        EXPECT_EQ(written, expected);
    }
}

TEST(PPTAnimationRecords, AnAnimateBehaviourReadsItsValuesInAnyOrderAndKeepsUnknownVariants) {
    const std::vector<uint8_t> atom = PPTRecordBytes(0, 0, 0xF134, animLe32s({1, 0x7, 1}));
    // The instance tells the operands apart: 1 is by, 2 from and 3 to. Writing uses that order
    // whatever the order read.
    const std::vector<uint8_t> by = animStringVariant(1, u"b"), from = animStringVariant(2, u"f"),
                               to = animStringVariant(3, u"t");
    const std::vector<uint8_t> unknown = animStringVariant(5, u"u");
    // written holds the variants in the order expected on output, which differs from variants in
    // each case; to is the text that must end up in varTo.
    struct Case {
        const char* what;
        std::vector<uint8_t> variants, written;
        const char16_t* to;
    };
    // With two variants of instance 3 the later one replaces the earlier, and only "2" is written.
    // The variant of instance 5 fits no operand, yet it is not lost: it moves behind the known
    // ones.
    const Case cases[] = {
        {"to, from, by", ConcatBytes({to, from, by}), ConcatBytes({by, from, to}), u"t"},
        {"two values to, the second kept", ConcatBytes({to, animStringVariant(3, u"2")}), animStringVariant(3, u"2"),
         u"2"},
        {"an unknown variant, written after to", ConcatBytes({unknown, to}), ConcatBytes({to, unknown}), u"t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ref<TimeAnimateBehaviorContainer> read = animReadRecord<TimeAnimateBehaviorContainer>(
            PPTRecordBytes(0xF, 0, 0xF12B, ConcatBytes({atom, c.variants, animBehavior()})));
        ASSERT_NE(read->varTo, nullptr);
        // The string is built from pointer and count, so the check covers the count as well and
        // does not depend on a terminator.
        EXPECT_EQ(std::u16string(read->varTo->stringValue, read->varTo->m_ulChars), c.to);
        EXPECT_EQ(read->behavior->behaviorAtom->fAdditivePropertyUsed, true);
        // Stays 0 even in the case with the unknown variant, so that variant is held somewhere
        // other than the general list of unplaced records. Code that looks for leftovers only in
        // that list would miss it.
        EXPECT_EQ(animKeptRecords(read.get()), 0u);
        EXPECT_EQ(PPTWrittenBytes(read.get()),
                  PPTRecordBytes(0xF, 0, 0xF12B, ConcatBytes({atom, c.written, animBehavior()})));
    }
}

TEST(PPTAnimationRecords, AValueListKeepsEachEntrysValueAndFormula) {
    const std::vector<uint8_t> time = PPTRecordBytes(0, 0, 0xF143, animLe32s({0}));
    // Value type 2 is a float; the bytes 00 00 80 3F are 0x3F800000, which is 1.0f.
    const std::vector<uint8_t> value = PPTRecordBytes(0, 0, 0xF142, {2, 0, 0, 0x80, 0x3F});
    const std::vector<uint8_t> formula = animStringVariant(1, u"#ppt_x");
    // A time atom opens each entry, so the eight records make four: value only, formula only,
    // neither, and both. In the second entry the formula directly follows the time, so the first
    // variant cannot simply be taken for the value.
    const std::vector<uint8_t> list =
        PPTRecordBytes(0xF, 0, 0xF13F, ConcatBytes({time, value, time, formula, time, time, value, formula}));
    const Ref<TimeAnimationValueListContainer> read = animReadRecord<TimeAnimationValueListContainer>(list);
    ASSERT_EQ(read->rgTimeAnimValueList.size(), 4u);
    // Indexed by entry, in the order in which the list was built above.
    const bool values[] = {true, false, false, true}, formulas[] = {false, true, false, true};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(read->rgTimeAnimValueList[i]->varValue != nullptr, values[i]) << i;
        EXPECT_EQ(read->rgTimeAnimValueList[i]->varFormula != nullptr, formulas[i]) << i;
    }
    auto* floatValue = dynamic_cast<TimeVariantFloat*>(read->rgTimeAnimValueList[0]->varValue->m_pContainedItem_.get());
    ASSERT_NE(floatValue, nullptr);
    EXPECT_EQ(floatValue->floatValue, 1.0f);
    EXPECT_EQ(PPTWrittenBytes(read.get()), list);
}

TEST(PPTAnimationRecords, TheOtherBehavioursTakeTheirVariantsWhateverTheirHeadersSay) {
    // A motion path of instance 0 is still the path; an effect's type string is the record after
    // its atom, whatever its instance; a set behaviour's value likewise.
    const std::vector<uint8_t> motion =
        PPTRecordBytes(0xF, 0, 0xF12E,
                       ConcatBytes({PPTRecordBytes(0, 0, 0xF137, animLe32s({0x10, 0, 0, 0, 0, 0, 0, 0})),
                                    animStringVariant(0, u"M 0 0 L 1 1"), animBehavior()}));
    const Ref<TimeMotionBehaviorContainer> path = animReadRecord<TimeMotionBehaviorContainer>(motion);
    ASSERT_NE(path->varPath, nullptr);
    EXPECT_EQ(path->varPath->m_ulChars, 11u);
    // Flag word 0x10 has bit 4 alone set, so this also pins the position of the path flag.
    EXPECT_TRUE(path->motionBehaviorAtom->fPathPropertyUsed);
    EXPECT_EQ(PPTWrittenBytes(path.get()), motion);

    // Behaviour flags 0x5 set both bits a behaviour atom writes back, so the second one is covered
    // in a round trip too.
    const std::vector<uint8_t> set = PPTRecordBytes(0xF, 0, 0xF131,
                                                    ConcatBytes({PPTRecordBytes(0, 0, 0xF13A, animLe32s({0x3, 1})),
                                                                 animStringVariant(7, u"visible"), animBehavior(0x5)}));
    const Ref<TimeSetBehaviorContainer> setRead = animReadRecord<TimeSetBehaviorContainer>(set);
    // The seven characters of "visible", not the instance 7 from the variant's header.
    EXPECT_EQ(setRead->varTo->m_ulChars, 7u);
    EXPECT_EQ(PPTWrittenBytes(setRead.get()), set);

    const std::vector<uint8_t> command = PPTRecordBytes(0xF, 0, 0xF132,
                                                        ConcatBytes({PPTRecordBytes(0, 0, 0xF13B, animLe32s({0x3, 2})),
                                                                     animStringVariant(0, u"play"), animBehavior()}));
    const Ref<TimeCommandBehaviorContainer> commandRead = animReadRecord<TimeCommandBehaviorContainer>(command);
    ASSERT_NE(commandRead->varCommand, nullptr);
    EXPECT_EQ(commandRead->commandBehaviorAtom->commandBehaviorType, 2);
    EXPECT_EQ(PPTWrittenBytes(commandRead.get()), command);

    // Five words: flags, by, from, to and direction. The by angle is filled in afterwards.
    std::vector<uint8_t> rotationBody = animLe32s({0xF, 0, 0, 0, 1});
    const float by = -360.0f;
    // Copies the bits of the float into the second word. Passing it through the integer list would
    // convert the number and not keep its bit pattern.
    std::memcpy(rotationBody.data() + 4, &by, 4);
    const std::vector<uint8_t> rotation =
        PPTRecordBytes(0xF, 0, 0xF12F, ConcatBytes({PPTRecordBytes(0, 0, 0xF138, rotationBody), animBehavior()}));
    const Ref<TimeRotationBehaviorContainer> rotationRead = animReadRecord<TimeRotationBehaviorContainer>(rotation);
    // Exact comparison is fine because -360 has an exact float representation.
    EXPECT_EQ(rotationRead->rotationBehaviorAtom->fBy, -360.0f);
    EXPECT_TRUE(rotationRead->rotationBehaviorAtom->fDirectionPropertyUsed);
    EXPECT_EQ(PPTWrittenBytes(rotationRead.get()), rotation);
}

TEST(PPTAnimationRecords, TargetsChooseTheirAtomByTypeReferenceAndElement) {
    // kind names the class expected at the end of the nested choices, and is unused when ok is
    // false.
    struct Case {
        const char* what;
        std::vector<uint8_t> atom;
        bool ok;
        const char* kind;
        std::vector<uint8_t> written;  // empty: as read
    };
    // The last two words, 7 and 9, mean nothing for a sound: they are accepted on reading but
    // written as 0xFFFFFFFF, so this is the one case whose output differs from its input.
    const std::vector<uint8_t> sound = PPTRecordBytes(0, 0, 0x2AFB, animLe32s({3, 2, 12, 7, 9}));
    // The record type is decided first: 0x2B01 is a one-word page atom, 0x2AFB goes on to the
    // reference type. Reference 1 then looks at the element type, where 2 gives the general atom
    // and 5 the chart one; reference 2 gives the sound. Reference type 3 and record type 0x2B02
    // match nothing and fail the container.
    const Case cases[] = {
        {"a shape", PPTRecordBytes(0, 0, 0x2AFB, animLe32s({2, 1, 5, 0, 4})), true, "general", {}},
        {"a chart element", PPTRecordBytes(0, 0, 0x2AFB, animLe32s({5, 1, 5, 1, 2})), true, "chart", {}},
        {"a sound, written without its references", sound, true, "sound",
         PPTRecordBytes(0, 0, 0x2AFB, animLe32s({3, 2, 12, 0xFFFFFFFF, 0xFFFFFFFF}))},
        {"the page", PPTRecordBytes(0, 0, 0x2B01, animLe32s({1})), true, "page", {}},
        {"reference type 3", PPTRecordBytes(0, 0, 0x2AFB, animLe32s({2, 3, 5, 0, 0})), false, "", {}},
        {"an unknown record type", PPTRecordBytes(0, 0, 0x2B02, animLe32s({1})), false, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool ok = false;
        const Ref<ClientVisualElementContainer> read =
            animReadRecord<ClientVisualElementContainer>(PPTRecordBytes(0xF, 0, 0xF13C, c.atom), &ok);
        EXPECT_EQ(ok, c.ok);
        // After a failed read the contained item may not be there, so nothing below is looked at.
        if (!c.ok) continue;
        // The number of nested choices depends on the kind of target, so the loop below unwraps
        // until it reaches something that is not itself a choice.
        MSOfficeRecordBase* held = read->visualElementAtom->m_pContainedItem_.get();
        while (auto* choice = dynamic_cast<VariableTypePPTRecord*>(held)) held = choice->m_pContainedItem_.get();
        // dynamic_cast of a null pointer gives null, so an empty choice ends as "?" and fails the
        // comparison without a crash. Being a std::string, kind is compared by its text and not by
        // address.
        const std::string kind = dynamic_cast<VisualShapeGeneralAtom*>(held)        ? "general"
                                 : dynamic_cast<VisualShapeChartElementAtom*>(held) ? "chart"
                                 : dynamic_cast<VisualSoundAtom*>(held)             ? "sound"
                                 : dynamic_cast<VisualPageAtom*>(held)              ? "page"
                                                                                    : "?";
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(PPTWrittenBytes(read.get()), PPTRecordBytes(0xF, 0, 0xF13C, c.written.empty() ? c.atom : c.written));
    }
}

TEST(PPTAnimationRecords, TimeVariantsChooseTheirTypeByTheValueTypeByte) {
    bool ok = false;
    // Value type 0 is a Boolean with a one-byte value, so the body is only two bytes long.
    const Ref<TimeVariant> boolean = animReadRecord<TimeVariant>(PPTRecordBytes(0, 0, 0xF142, {0, 1}), &ok);
    EXPECT_TRUE(ok);
    ASSERT_NE(dynamic_cast<TimeVariantBool*>(boolean->m_pContainedItem_.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TimeVariantBool*>(boolean->m_pContainedItem_.get())->boolValue, 1);
    // 8 bytes of header, 1 of value type and 1 of value.
    EXPECT_EQ(boolean->GetLength(), 10u);
    const Ref<TimeVariant> integer = animReadRecord<TimeVariant>(animIntVariant(0, -3), &ok);
    EXPECT_EQ(dynamic_cast<TimeVariantInt*>(integer->m_pContainedItem_.get())->intValue, -3);
    // Four value bytes follow the type 4, so the read fails because of the type and not because
    // the body is too short.
    animReadRecord<TimeVariant>(PPTRecordBytes(0, 0, 0xF142, {4, 0, 0, 0, 0}), &ok);
    EXPECT_FALSE(ok);
    // A string's characters must be in the body before they are allocated.
    std::vector<uint8_t> tooLong = PPTRecordBytes(0, 0, 0xF142, {3, 'a', 0});
    // Offset 4 of the header is the record's length. It now claims about 2 GB, or a billion
    // characters, while the body holds a single one.
    PutLE32At(tooLong, 4, 0x7FFFFFFF);
    // Any non-empty reason passes, so the wording of the error can change without touching this
    // test.
    EXPECT_NE(PPTReadErrorReason([&] { animReadRecord<TimeVariant>(tooLong, &ok); }), "");
}

TEST(PPTAnimationRecords, AColourBehaviourWritesAllThreeOperandsAndOnlyItsFlags) {
    // One flags word and then the three operands in the fixed order by, from, to. Each operand has
    // to be four words, its first being the colour model.
    auto atomBytes = [](uint32_t flags, std::vector<uint8_t> by, std::vector<uint8_t> from, std::vector<uint8_t> to) {
        return PPTRecordBytes(0, 0, 0xF135, ConcatBytes({animLe32s({flags}), by, from, to}));
    };
    // Model 1 is HSL. The -20 checks that a change of colour is read as signed, since taken as
    // unsigned it would be 4294967276.
    const std::vector<uint8_t> hslBy = animLe32s({1, 0, uint32_t(-20), 5});
    const std::vector<uint8_t> rgb = animLe32s({0, 255, 128, 0});
    // Model 2 is a scheme index. Only the index 4 has a meaning; the two words after it are filled
    // so that the test can see them written as 0.
    const std::vector<uint8_t> scheme = animLe32s({2, 4, 0x11111111, 0x22222222});
    // Each operand uses a different model, so swapped operands would fail the casts below. Of the
    // flags set here only 0x1F may be written.
    const std::vector<uint8_t> read = atomBytes(0xFFFFFFFF, hslBy, scheme, rgb);
    const std::vector<uint8_t> container = PPTRecordBytes(0xF, 0, 0xF12C, ConcatBytes({read, animBehavior()}));
    const Ref<TimeColorBehaviorContainer> colour = animReadRecord<TimeColorBehaviorContainer>(container);
    auto* hsl = dynamic_cast<HSLColorBy*>(colour->colorBehaviorAtom->colorBy->m_pContainedColor.get());
    ASSERT_NE(hsl, nullptr);
    EXPECT_EQ(hsl->saturation, -20);
    auto* index = dynamic_cast<IndexSchemeColor*>(colour->colorBehaviorAtom->colorFrom->m_pContainedColor.get());
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->index, 4u);
    EXPECT_TRUE(colour->colorBehaviorAtom->flag->fDirectionPropertyUsed);
    // 8 bytes of header, 4 of flags and 3 times 16 for the operands.
    EXPECT_EQ(colour->colorBehaviorAtom->GetLength(), 60u);
    EXPECT_EQ(PPTWrittenBytes(colour.get()),
              PPTRecordBytes(0xF, 0, 0xF12C,
                             ConcatBytes({atomBytes(0x1F, hslBy, animLe32s({2, 4, 0, 0}), rgb), animBehavior()})));

    // Only the target colour marked as used: the atom still holds all three.
    const std::vector<uint8_t> toOnly = atomBytes(0x4, animLe32s({0, 0, 0, 0}), rgb, rgb);
    EXPECT_EQ(PPTWrittenBytes(animReadRecord<TimeColorBehaviorAtom>(toOnly).get()), toOnly);
    // An absolute colour in HSL, as LibreOffice writes the target of an HSL change, reads and
    // writes back; a model no operand has fails the atom.
    const std::vector<uint8_t> hslTo = atomBytes(0x4, rgb, rgb, animLe32s({1, 0, 0, 255}));
    EXPECT_EQ(PPTWrittenBytes(animReadRecord<TimeColorBehaviorAtom>(hslTo).get()), hslTo);
    bool ok = true;
    animReadRecord<TimeColorBehaviorAtom>(atomBytes(0x4, rgb, rgb, animLe32s({3, 0, 0, 0})), &ok);
    EXPECT_FALSE(ok);
}

TEST(PPTAnimationRecords, ABuildListsChartAndDiagramBuildsAreTyped) {
    // Sixteen bytes that both containers begin with. The same atom is used twice, so the two
    // differ only in their own type and in the atom behind it.
    const std::vector<uint8_t> build = PPTRecordBytes(0, 0, 0x2B03, {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0});
    const std::vector<uint8_t> chart =
        PPTRecordBytes(0xF, 0, 0x2B04, ConcatBytes({build, PPTRecordBytes(0, 0, 0x2B05, animLe32s({2, 1}))}));
    // The diagram atom is a single word and signed: FF FF FF FF must read as -1.
    const std::vector<uint8_t> diagram =
        PPTRecordBytes(0xF, 0, 0x2B06, ConcatBytes({build, PPTRecordBytes(0, 0, 0x2B07, animLe32s({uint32_t(-1)}))}));
    const Ref<ChartBuildContainer> chartRead = animReadRecord<ChartBuildContainer>(chart);
    EXPECT_EQ(chartRead->chartBuildAtom->chartBuild, 2);
    EXPECT_EQ(chartRead->chartBuildAtom->fAnimBackground, 1);
    EXPECT_EQ(PPTWrittenBytes(chartRead.get()), chart);
    const Ref<DiagramBuildContainer> diagramRead = animReadRecord<DiagramBuildContainer>(diagram);
    EXPECT_EQ(diagramRead->diagramBuildAtom->diagramBuild, -1);
    EXPECT_EQ(PPTWrittenBytes(diagramRead.get()), diagram);
}

namespace {

// Logs the time nodes the walk opens, by their atom's duration.
class PPTTimeNodeWalkLog : public OfficeBinaryTraverserBase {
public:
    void RecordStart(Object* record) override {
        // Duration serves as the node's name in these trees. The entry is added when a node is
        // opened, so a parent comes before its children. The atom is used without a null check, so
        // each node given to this log needs one.
        if (auto* node = dynamic_cast<ExtTimeNodeContainer*>(record)) log.push_back(node->timeNodeAtom->duration);
        OfficeBinaryTraverserBase::RecordStart(record);
    }
    std::vector<int32_t> log;
};

}  // namespace

TEST(PPTAnimationRecords, TheWalkGoesDepthFirstAndStopsAtBehaviourNodes) {
    // Root 0 holds A (1), which holds B (2, behaviour, holding 3) and F (4); then C (5, behaviour,
    // holding 6) and G (7). Behaviour nodes are handed over but their children are not walked.
    const std::vector<uint8_t> leaf3 = animNode(animNodeAtom(1, kGrouping, 3)),
                               leaf6 = animNode(animNodeAtom(1, kGrouping, 6));
    const std::vector<uint8_t> b = animNode(ConcatBytes({animNodeAtom(3, kGrouping, 2), leaf3}));
    const std::vector<uint8_t> a =
        animNode(ConcatBytes({animNodeAtom(1, kGrouping, 1), b, animNode(animNodeAtom(0, 0, 4))}));
    // Type 3 without the grouping flag. Reading would ignore the type here, but the walk still
    // stops at this node, so it goes by the type alone.
    const std::vector<uint8_t> c = animNode(ConcatBytes({animNodeAtom(3, 0, 5), leaf6}));
    const std::vector<uint8_t> root =
        animNode(ConcatBytes({animNodeAtom(1, kGrouping, 0), a, c, animNode(animNodeAtom(1, 0, 7))}));
    const Ref<ExtTimeNodeContainer> read = animReadRecord<ExtTimeNodeContainer>(root);
    auto walk = make<PPTTimeNodeWalkLog>();
    read->Traverse(walk.get());
    // Nodes 2 and 5 are behaviour nodes and do not appear in the log, and neither do 3 and 6 below
    // them. Node 4 comes before 7 because all of node 1 is finished before the root's next child.
    EXPECT_EQ(walk->log, (std::vector<int32_t>{0, 1, 4, 7}));
}

TEST(PPTAnimationRecords, NodesNestedTooDeepStayInTheirParentsBodyAsRecords) {
    // Built from the inside out: the innermost node has duration 70, and each turn of the loop
    // wraps one more around it. That makes 70 levels, with duration 1 outermost.
    std::vector<uint8_t> tree = animNode(animNodeAtom(1, kGrouping, 70));
    for (int32_t depth = 69; depth >= 1; --depth)
        tree = animNode(ConcatBytes({animNodeAtom(1, kGrouping, depth), tree}));
    const Ref<ExtTimeNodeContainer> read = animReadRecord<ExtTimeNodeContainer>(tree);
    ExtTimeNodeContainer* at = read.get();
    // Starts at 1 because the root itself is the first level.
    int32_t depth = 1;
    while (!at->rgExtTimeNodeChildren.empty()) {
        at = at->rgExtTimeNodeChildren[0].get();
        ++depth;
    }
    EXPECT_EQ(depth, 64);
    // The node at level 64 keeps its child as one raw record, and levels 65 to 70 stay untouched
    // inside that record. This is why the whole tree can still be written back byte for byte.
    EXPECT_EQ(animKeptRecords(at), 1u);
    EXPECT_EQ(PPTWrittenBytes(read.get()), tree);
}

TEST(PPTAnimationRecords, TheSlideExtensionHoldsTheTreeAndKeepsWhatFollowsIt) {
    const std::vector<uint8_t> tree = animNode(ConcatBytes({animNodeAtom(1), animNode(animNodeAtom(4))}));
    // A record of a type unrelated to the tree, placed behind it in the same 0x138B body. It must
    // neither become part of the tree nor get lost.
    const std::vector<uint8_t> after = PPTRecordBytes(0, 0, 0x1234, {1, 2});
    const std::vector<uint8_t> bytes =
        PPTRecordBytes(0xF, 0, 0x138A,
                       ConcatBytes({PPTRecordBytes(0, 0, 0x0FBA, PPTUtf16Bytes(u"___PPT10")),
                                    PPTRecordBytes(0, 0, 0x138B, ConcatBytes({tree, after}))}));
    auto extension = make<PP10SlideBinaryTagExtension>();
    // The stream is made by hand, since reading has to begin in the middle of the bytes.
    tsr::MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    // The extension's own header is the name atom's: read from there.
    stream.SetOffset(8);
    ASSERT_TRUE(extension->ReadFromStream(&stream, nullptr));
    ASSERT_NE(extension->extTimeNodeContainer, nullptr);
    // Only the inner node counts; the record after the tree lies beyond the tree's own length.
    EXPECT_EQ(extension->extTimeNodeContainer->rgExtTimeNodeChildren.size(), 1u);
    const std::vector<uint8_t> written = PPTWrittenBytes(extension.get());
    // Compared from offset 8 on, because the extension writes what it read, from the name atom
    // onwards, without the container header in front of it.
    EXPECT_EQ(written, std::vector<uint8_t>(bytes.begin() + 8, bytes.end()));
}

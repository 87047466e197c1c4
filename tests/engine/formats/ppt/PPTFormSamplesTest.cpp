// The forms of the record generator's tables, through the sample classes of forms.tsv.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/formats/ppt/PPTFormSamples.h"
#include "tests/support/GeneratorCheck.h"
#include "tests/support/ppt/PPTRecordTesting.h"

using namespace tsr;
using tsr::testing::ConcatBytes;
using tsr::testing::LE32Bytes;
using tsr::testing::PPTReadErrorReason;
using tsr::testing::PPTRecordBytes;
using tsr::testing::PPTWrittenBytes;
using tsr::testing::ReadPPTRecordFrom;

namespace {

// A SampleFieldsAtom body up to its optional parts: every field set, the reserved bytes and the
// colour's unused byte not 0.
std::vector<uint8_t> fieldsHead() {
    // Offsets in this body, which the tests index by hand: small 0, signedSmall 1, delta 2 (0xFED4
    // is -300), wide 4, reserved 6 to 8, flags 9 and 10, the point 11, the colour 19, the name's
    // count 23, the label's count 25, then both strings, cbData at 33 with its two bytes, and last
    // the text's count and the text. That makes 43 bytes; a field added in front shifts the
    // indices used below.
    return ConcatBytes({{1, 0xFF, 0xD4, 0xFE, 0xFE, 0xFF, 9, 9, 9, 0xFF, 0xFF},
                        LE32Bytes({7, 0xFFFFFFF8}),
                        {0x10, 0x20, 0x30, 0x40},
                        {2, 0, 3},
                        {'h', 0, 'i', 0},
                        {'a', 'b', 'c'},
                        LE32Bytes({2}),
                        {9, 8},
                        {1, 0},
                        {'z', 0}});
}

// What fieldsHead writes back: the reserved bytes, the colour's unused byte and the flag bits
// nobody names come back as 0.
std::vector<uint8_t> fieldsHeadWritten() {
    std::vector<uint8_t> bytes = fieldsHead();
    // The bytes are cleared, not dropped, so the written body keeps its length and the later
    // offsets stay put.
    bytes[6] = bytes[7] = bytes[8] = 0;
    // Both flag bytes went in as 0xFF. As one little-endian value, 0x80F5 keeps bits 0, 2, 4 to 7
    // and 15: three single flags and the four bits of level, which therefore reads 0xF. Bits 1, 3
    // and 8 to 14 are lost.
    bytes[9] = 0xF5;
    bytes[10] = 0x80;
    bytes[22] = 0;
    return bytes;
}

// Notes the type of each record a traversal enters, so that a test can compare the walk with a
// list. The order counts: the expected lists have the container first, then its children as they
// stand in the body.
class RecordTypesVisited : public OfficeBinaryTraverserBase {
public:
    void RecordStart(Object* record) override {
        // The cast is unchecked, so this class may only be used on a traversal whose objects are
        // all PPT records.
        types.push_back(static_cast<PPTRecordBase*>(record)->rh_.recType);
        OfficeBinaryTraverserBase::RecordStart(record);
    }
    std::vector<uint16_t> types;
};

}  // namespace

TEST(PPTFormSamples, GeneratedClassesMatchTheirTables) {
    // GTEST_SKIP returns from the test, so a machine without the interpreter reports it as
    // skipped, not failed.
    if (!tsr::testing::HavePython3()) GTEST_SKIP() << "no python3";
    const tsr::testing::GeneratorRun run =
        tsr::testing::RunGeneratorCheck(std::string(TSR_SOURCE_DIR) + "/scripts/generate/ppt_records.py");
    EXPECT_EQ(run.status, 0) << run.output;
}

// Each case is read, checked field by field, written and read again. The second reading is
// compared through Match, since the first body holds bits that do not survive the writing.
TEST(PPTFormSamples, FixedFieldsFlagsStructuresCountsAndOptionalTails) {
    // The first optional part takes 12 bytes: a 32-bit value and a rectangle of four 16-bit
    // values, the last being bottom, 4. The second part takes 4 bytes, and 0xFFFFFFFF reads as -1.
    const std::vector<uint8_t> extra = ConcatBytes({LE32Bytes({0xABCD}), {1, 0, 2, 0, 3, 0, 4, 0}});
    const std::vector<uint8_t> more = LE32Bytes({0xFFFFFFFF});
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
        bool fExtra;
        bool fMore;
        std::vector<uint8_t> written;  // the body written back
    };
    // Whether a part is there follows from the bytes left after the text: 16 hold both parts, 12
    // only the first. With 3 left neither flag is set, and those bytes must still come back at the
    // end of the written body.
    const Case cases[] = {
        {"both optional parts", ConcatBytes({fieldsHead(), extra, more}), true, true,
         ConcatBytes({fieldsHeadWritten(), extra, more})},
        {"the first optional part", ConcatBytes({fieldsHead(), extra}), true, false,
         ConcatBytes({fieldsHeadWritten(), extra})},
        {"too little for the first part: kept as bytes", ConcatBytes({fieldsHead(), {1, 2, 3}}), false, false,
         ConcatBytes({fieldsHeadWritten(), {1, 2, 3}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto atom = make<SampleFieldsAtom>();
        const std::vector<uint8_t> bytes = PPTRecordBytes(0, 1, 0x7001, c.body);
        ASSERT_TRUE(ReadPPTRecordFrom(atom.get(), bytes));
        EXPECT_EQ(atom->small, 1);
        EXPECT_EQ(atom->signedSmall, -1);
        EXPECT_EQ(atom->delta, -300);
        EXPECT_EQ(atom->wide, 0xFFFE);
        EXPECT_TRUE(atom->fFirst && atom->fThird && atom->top);
        EXPECT_EQ(atom->level, 0xF);
        EXPECT_EQ(atom->point.y, -8);
        EXPECT_EQ(atom->color.blue, 0x30);
        EXPECT_EQ(atom->name.m_ulChars, 2u);
        EXPECT_EQ(atom->label.m_ulChars, 3u);
        EXPECT_EQ(atom->data, (std::vector<uint8_t>{9, 8}));
        EXPECT_EQ(atom->text, u"z");
        EXPECT_EQ(atom->fExtra, c.fExtra);
        EXPECT_EQ(atom->fMore, c.fMore);
        if (c.fExtra) {
            EXPECT_EQ(atom->extraRect.bottom, 4);
        }
        if (c.fMore) {
            EXPECT_EQ(atom->more, -1);
        }
        const std::vector<uint8_t> written = PPTWrittenBytes(atom.get());
        EXPECT_EQ(written, PPTRecordBytes(0, 1, 0x7001, c.written));
        // GetLength counts the 8-byte header as well, so it is compared with the whole record and
        // not with the body.
        EXPECT_EQ(atom->GetLength(), written.size());
        auto again = make<SampleFieldsAtom>();
        ASSERT_TRUE(ReadPPTRecordFrom(again.get(), written));
        EXPECT_TRUE(again->Match(atom.get()));
    }

    // A new record: its defaults, and the counts taken from what it holds.
    auto fresh = make<SampleFieldsAtom>();
    fresh->data = {5, 6, 7};
    const std::vector<uint8_t> written = PPTWrittenBytes(fresh.get());
    // With nothing of variable length the body has 32 bytes: 11 up to the end of the flags, 8 for
    // the point, 4 for the colour, 3 for the two string counts, 4 for cbData and 2 for the text's
    // count. The data adds 3.
    EXPECT_EQ(written.size(), 8u + 32u + 3u);
    // Indices into the written record are body offsets plus the 8 bytes of the header: signedSmall
    // at 1 is found at 9, the flags at 9 are found at 17.
    EXPECT_EQ(written[9], 0xFE);  // signedSmall -2
    EXPECT_EQ(tsr::testing::LE16At(written, 10), 0xFFF9);  // delta -7
    EXPECT_EQ(tsr::testing::LE16At(written, 12), 3);  // wide
    EXPECT_EQ(tsr::testing::LE16At(written, 17), 0x0004);  // fThird
    EXPECT_EQ(tsr::testing::LE32At(written, 8 + 26), 3u);  // cbData, after the empty name and label

    // Fields compare one by one.
    auto other = make<SampleFieldsAtom>();
    other->data = {5, 6, 7};
    // The bytes are not needed here. Writing takes the counts from the data, and fresh has been
    // written already, so this brings both records to the same state before they are compared.
    PPTWrittenBytes(other.get());
    EXPECT_TRUE(fresh->Match(other.get()));
    other->level = 1;
    EXPECT_FALSE(fresh->Match(other.get()));

    // A count beyond the body raises before anything is allocated for it.
    std::vector<uint8_t> body = fieldsHead();
    // This is the high byte of the name's 16-bit count. 0xFF02 asks for 65282 characters, or
    // 130564 bytes of UTF-16, from a body of 43.
    body[24] = 0xFF;  // lenName 0xFF02
    // A bad count raises instead of making the read return false, so the reason is caught and must
    // name the record's type.
    const std::string reason = PPTReadErrorReason(
        [&] { ReadPPTRecordFrom(make<SampleFieldsAtom>().get(), PPTRecordBytes(0, 1, 0x7001, body)); });
    EXPECT_NE(reason.find("0x7001"), std::string::npos) << reason;
}

TEST(PPTFormSamples, WhatTheBodyHoldsToItsEnd) {
    struct Case {
        const char* what;
        Ref<PPTRecordBase> record;
        uint16_t instance;
        uint16_t type;
        std::vector<uint8_t> body;
        uint32_t keptBytes;
    };
    // Text of two-byte units takes whole units only: {'o', 0, 'k'} gives one unit and leaves 1
    // byte over, and the five bytes of the characters case give two units and 1 byte. An empty
    // body is valid and leaves nothing.
    const Case cases[] = {
        {"UTF-16 text", make<SampleUnicodeRestAtom>(), 0, 0x7002, {'o', 0, 'k', 0}, 0},
        {"UTF-16 text of an odd length", make<SampleUnicodeRestAtom>(), 0, 0x7002, {'o', 0, 'k'}, 1},
        {"8-bit text", make<SampleAnsiRestAtom>(), 2, 0x7003, {'o', 'k', '!'}, 0},
        {"bytes after a field", make<SampleBytesRestAtom>(), 0, 0x7004, {4, 1, 2, 3}, 0},
        {"characters", make<SampleCharsRestAtom>(), 0, 0x7005, {'o', 0, 'k', 0, '?'}, 1},
        {"nothing", make<SampleCharsRestAtom>(), 0, 0x7005, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = PPTRecordBytes(0, c.instance, c.type, c.body);
        ASSERT_TRUE(ReadPPTRecordFrom(c.record.get(), bytes));
        // The pointer is null when no byte was left over, which counts as 0. The comparison with
        // the input below then shows that a leftover byte is written back in its place.
        EXPECT_EQ(c.record->m_pUnknownTrailingBytes ? c.record->m_pUnknownTrailingBytes->size() : 0, c.keptBytes);
        EXPECT_EQ(PPTWrittenBytes(c.record.get()), bytes);
        EXPECT_EQ(c.record->GetLength(), bytes.size());
    }
    auto derived = make<SampleDerivedAtom>();
    // The instance is there before anything is read, so it comes from the class itself. The body
    // then splits as in SampleBytesRestAtom: 4 goes to kind and the rest to data.
    EXPECT_EQ(derived->rh_.recInstance, 5);
    ASSERT_TRUE(ReadPPTRecordFrom(derived.get(), PPTRecordBytes(0, 5, 0x7004, {4, 1, 2})));
    EXPECT_EQ(derived->kind, 4);
    EXPECT_EQ(derived->data, (std::vector<uint8_t>{1, 2}));
}

TEST(PPTFormSamples, ChildrenByPlaceTypeAndInstance) {
    // 32 zero bytes are the smallest complete body of this atom: the counts are 0, so no string or
    // data bytes have to follow.
    const std::vector<uint8_t> fields = PPTRecordBytes(0, 1, 0x7001, std::vector<uint8_t>(32, 0));
    const std::vector<uint8_t> title = PPTRecordBytes(0, 0, 0x7002, {'t', 0});
    const std::vector<uint8_t> note = PPTRecordBytes(0, 2, 0x7003, {'n'});
    // Same type as note but instance 1 where the container wants 2, so the instance alone decides
    // that it is not the note.
    const std::vector<uint8_t> noteOfAnotherInstance = PPTRecordBytes(0, 1, 0x7003, {'n'});
    const std::vector<uint8_t> blob = PPTRecordBytes(0, 0, 0x7004, {1});
    const std::vector<uint8_t> last = PPTRecordBytes(0, 0, 0x7005, {'l', 0});
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
        bool read;
        bool title;
        bool note;
        size_t blobs;
        std::vector<uint16_t> walked;
    };
    // In the third case the refused note is not lost: it stands where the required last child is
    // expected and is taken there, so the read succeeds and 0x7003 is walked. In the fourth case
    // nothing follows the fields, so the last child is missing and the read fails.
    const Case cases[] = {
        {"every child",
         ConcatBytes({fields, title, note, blob, blob, last}),
         true,
         true,
         true,
         2,
         {0x7010, 0x7001, 0x7002, 0x7003, 0x7004, 0x7004, 0x7005}},
        {"only the required children", ConcatBytes({fields, last}), true, false, false, 0, {0x7010, 0x7001, 0x7005}},
        {"an optional child of another instance is not taken",
         ConcatBytes({fields, noteOfAnotherInstance}),
         true,
         false,
         false,
         0,
         {0x7010, 0x7001, 0x7003}},
        {"a required child is missing", fields, false, false, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = PPTRecordBytes(0xF, 0, 0x7010, c.body);
        auto container = make<SampleContainer>();
        // The read's result is itself part of the case, and a refused container is not examined
        // further.
        ASSERT_EQ(ReadPPTRecordFrom(container.get(), bytes), c.read);
        if (!c.read) continue;
        EXPECT_EQ(container->title != nullptr, c.title);
        EXPECT_EQ(container->note != nullptr, c.note);
        EXPECT_EQ(container->blobs.size(), c.blobs);
        EXPECT_EQ(PPTWrittenBytes(container.get()), bytes);
        EXPECT_EQ(container->GetLength(), bytes.size());
        RecordTypesVisited visited;
        container->Traverse(&visited);
        EXPECT_EQ(visited.types, c.walked);
    }

    // A record at the place of a required child is taken whatever its type.
    auto container = make<SampleContainer>();
    const std::vector<uint8_t> other = PPTRecordBytes(0, 0, 0x7006, {'o', 0});
    ASSERT_TRUE(ReadPPTRecordFrom(container.get(), PPTRecordBytes(0xF, 0, 0x7010, ConcatBytes({fields, other}))));
    // The child keeps the type it was read with and is not given the 0x7005 of its class, while
    // its body is still read as that class's text.
    EXPECT_EQ(container->last->rh_.recType, 0x7006);
    EXPECT_EQ(container->last->text, u"o");
}

TEST(PPTFormSamples, CountedChildrenValuesAndChoices) {
    const std::vector<uint8_t> unicode = PPTRecordBytes(0, 0, 0x7002, {'u', 0});
    const std::vector<uint8_t> ansi = PPTRecordBytes(0, 2, 0x7003, {'a'});
    // Two points of two 32-bit values each, so the second point is (3, 4).
    const std::vector<uint8_t> points = LE32Bytes({1, 2, 3, 4});
    // Four bytes a colour, with the unused fourth byte 0, so that the written bytes can equal the
    // input.
    const std::vector<uint8_t> colors = {1, 2, 3, 0, 4, 5, 6, 0};
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
        bool read;
    };
    // The body opens with a 16-bit count of points and an 8-bit count of choices: {2, 0, 2} means
    // two of each. Colours have no count and run to the end, so in the second case 9 bytes give
    // two colours and one byte over, which the round trip must return. A counted choice is
    // required: a wrong type or a missing record fails the whole read.
    const Case cases[] = {
        {"two points, two choices, two colours", ConcatBytes({{2, 0, 2}, points, ansi, unicode, colors}), true},
        {"no points, no choices: colours to the end", ConcatBytes({{0, 0, 0}, colors, {9}}), true},
        {"a choice that takes no record of that type",
         ConcatBytes({{2, 0, 1}, points, PPTRecordBytes(0, 0, 0x7004, {})}), false},
        {"fewer choices than counted", ConcatBytes({{0, 0, 3}, unicode}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = PPTRecordBytes(0xF, 0, 0x7011, c.body);
        auto container = make<SampleCountedContainer>();
        ASSERT_EQ(ReadPPTRecordFrom(container.get(), bytes), c.read);
        if (!c.read) continue;
        EXPECT_EQ(container->colors.size(), 2u);
        EXPECT_EQ(PPTWrittenBytes(container.get()), bytes);
        EXPECT_EQ(container->GetLength(), bytes.size());
    }

    auto container = make<SampleCountedContainer>();
    ASSERT_TRUE(ReadPPTRecordFrom(container.get(),
                                  PPTRecordBytes(0xF, 0, 0x7011, ConcatBytes({{2, 0, 2}, points, ansi, unicode}))));
    EXPECT_EQ(container->points[1]->y, 4);
    ASSERT_EQ(container->choices.size(), 2u);
    // The choices keep the order of the body, and the class of the held record shows which
    // alternative was picked: 0x7003 came first, then 0x7002.
    EXPECT_NE(dynamic_cast<SampleAnsiRestAtom*>(container->choices[0]->m_pContainedItem_.get()), nullptr);
    EXPECT_NE(dynamic_cast<SampleUnicodeRestAtom*>(container->choices[1]->m_pContainedItem_.get()), nullptr);
    // A class that is not walked is visited alone.
    RecordTypesVisited visited;
    container->Traverse(&visited);
    EXPECT_EQ(visited.types, std::vector<uint16_t>{0x7011});

    // A choice by instance, with a class for every other instance; writing takes the header of
    // the record it holds.
    const std::vector<uint8_t> chars = PPTRecordBytes(0, 1, 0x7777, {'c', 0});
    // Instance 3 has no class of its own and falls to the bytes class, which puts 1 in kind and
    // {2, 3} in data.
    const std::vector<uint8_t> bytes = PPTRecordBytes(0, 3, 0x7777, {1, 2, 3});
    auto list = make<SampleListContainer>();
    const std::vector<uint8_t> listBytes = PPTRecordBytes(0xF, 0, 0x7012, ConcatBytes({chars, bytes}));
    ASSERT_TRUE(ReadPPTRecordFrom(list.get(), listBytes));
    ASSERT_EQ(list->items.size(), 2u);
    auto* first = dynamic_cast<SampleCharsRestAtom*>(list->items[0]->m_pContainedItem_.get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, u"c");
    auto* second = dynamic_cast<SampleBytesRestAtom*>(list->items[1]->m_pContainedItem_.get());
    ASSERT_NE(second, nullptr);
    second->data.push_back(4);
    // Only the held record's header is changed here; the header of the choice around it still has
    // the old instance until the list is written.
    second->rh_.recInstance = 9;
    EXPECT_EQ(PPTWrittenBytes(list.get()),
              PPTRecordBytes(0xF, 0, 0x7012, ConcatBytes({chars, PPTRecordBytes(0, 9, 0x7777, {1, 2, 3, 4})})));
    // This holds only after the writing above, which copies the held record's header to the
    // choice.
    EXPECT_EQ(list->items[1]->rh_.recInstance, 9);
    // The list's own header is 8 bytes, the characters record 8 + 2, and the bytes record 8 + 4
    // now that a byte was added.
    EXPECT_EQ(list->GetLength(), 8u + 10u + 12u);
}

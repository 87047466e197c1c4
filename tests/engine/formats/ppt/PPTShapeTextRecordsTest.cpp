// The text of slide-show shapes: the text atoms and their runs, field markers and ranges, the
// extended text property records, and the client text box that reads them with a state of its
// own and turns paragraph runs into model paragraphs; all built byte by byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/officeart/OfficeArtBase.h"
#include "engine/drawing/officeart/OfficeTraverser.h"
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/PPTOfficeArtClientRecords.h"
#include "engine/formats/ppt/PPTTraverser.h"
#include "engine/formats/ppt/records/PPTColorSchemeRecords.h"
#include "engine/formats/ppt/records/PPTShapeRecords.h"
#include "engine/formats/ppt/records/PPTStructures.h"
#include "engine/formats/ppt/records/PPTShapeTextRecords.h"
#include "engine/formats/ppt/records/PPTTextExceptions.h"
#include "engine/formats/ppt/records/PPTTextRecords.h"
#include "engine/formats/ppt/records/PPTTextRuns.h"
#include "engine/formats/ppt/records/PPTTextStyleRecords.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "tests/support/ppt/PPTRecordTesting.h"

using namespace tsr;
using tsr::testing::AppendLE16;
using tsr::testing::AppendLE32;
using tsr::testing::ConcatBytes;
using tsr::testing::PPTReadErrorReason;
using tsr::testing::PPTRecordBytes;
using tsr::testing::PPTWrittenBytes;
using tsr::testing::ReadPPTRecordFrom;

namespace {

// A paragraph run with an empty exception: count, level, a mask of 0.
std::vector<uint8_t> emptyParagraphRunBytes(uint32_t count, uint16_t level = 0) {
    // Ten bytes in all: 4 for the count, 2 for the level, 4 for the mask. With the mask 0 no
    // optional value follows, so the next run starts right after.
    std::vector<uint8_t> bytes;
    AppendLE32(bytes, count);
    AppendLE16(bytes, level);
    AppendLE32(bytes, 0);
    return bytes;
}

// A character or special-information run with an empty exception: count, a mask of 0.
std::vector<uint8_t> emptyCountedRunBytes(uint32_t count) {
    // Eight bytes, two fewer than a paragraph run because there is no level. A reader that takes
    // one kind of run for the other therefore loses its place.
    std::vector<uint8_t> bytes;
    AppendLE32(bytes, count);
    AppendLE32(bytes, 0);
    return bytes;
}

// Builds a style atom whose body is the paragraph runs, then the character runs, then the raw
// bytes of `after`. Nothing in the body marks where one list ends and the next begins, so the
// reader has to find that point from the counts and the length of the text before the atom. Counts
// {3, 3} and {6} give 2 * 10 + 8 = 28 body bytes.
std::vector<uint8_t> styleTextPropBytes(const std::vector<uint32_t>& paragraphCounts,
                                        const std::vector<uint32_t>& characterCounts,
                                        const std::vector<uint8_t>& after = {}) {
    std::vector<uint8_t> body;
    for (uint32_t count : paragraphCounts) body = ConcatBytes({body, emptyParagraphRunBytes(count)});
    for (uint32_t count : characterCounts) body = ConcatBytes({body, emptyCountedRunBytes(count)});
    return PPTRecordBytes(0, 0, 0x0FA1, ConcatBytes({body, after}));
}

// Two body bytes per character, so 5 characters make a body of 10. Both bytes are 'a', which gives
// the code unit 0x6161; the tests that use this look at the length of the text and not at its
// letters.
std::vector<uint8_t> charsAtomBytes(uint32_t characters) {
    return PPTRecordBytes(0, 0, 0x0FA0, std::vector<uint8_t>(2 * characters, 'a'));
}

// One body byte per character, so here the body size is the length of the text itself.
std::vector<uint8_t> bytesAtomBytes(uint32_t characters) {
    return PPTRecordBytes(0, 0, 0x0FA8, std::vector<uint8_t>(characters, 'a'));
}

std::vector<uint8_t> textBoxBytes(const std::vector<uint8_t>& children) {
    return PPTRecordBytes(0xF, 0, 0xF00D, children);
}

// Reads the box from the start of `bytes` and passes on the result of Read. When `end` is given it
// receives the offset at which reading stopped, on failure as well as on success.
bool readTextBox(PPTOfficeArtClientTextbox* box, const std::vector<uint8_t>& bytes, uint32_t* end = nullptr) {
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    const bool ok = box->Read(&stream);
    if (end) *end = stream.GetOffset();
    return ok;
}

std::vector<uint8_t> writtenTextBox(PPTOfficeArtClientTextbox* box) {
    return tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* stream) { return box->Write(stream); });
}

// Gives the record inside a child's wrapper, or null both for an index past the end and for a
// record of another type, so one null check in a test covers both. The box keeps ownership of the
// record.
template <class Record>
Record* textBoxChild(PPTOfficeArtClientTextbox* box, size_t index) {
    if (index >= box->rgChildRec_.size()) return nullptr;
    return dynamic_cast<Record*>(box->rgChildRec_[index]->m_pContainedItem_.get());
}

// The start of a run is not among its stored bytes, which hold count, level and mask. It is worked
// out during the read, so these values show how the reader added up the counts.
std::vector<uint32_t> runStarts(const StyleTextPropAtom* atom) {
    std::vector<uint32_t> starts;
    for (const Ref<TextPFRun>& run : atom->rgTextPFRun) starts.push_back(run->m_ulStart);
    return starts;
}

}  // namespace

// The paragraph list ends once the sum of its counts is greater than the length of the text;
// reaching the length is not enough. For 5 characters, 3 + 3 = 6 ends it, while 3 + 2 = 5 asks for
// another run. What follows in the body is then read as character runs.
TEST(PPTShapeTextRecords, StyleRunsCoverTheTextOfTheAtomReadJustBeforeThem) {
    struct Case {
        const char* what;
        std::vector<uint8_t> text;  // the text atoms before the style atom
        std::vector<uint32_t> paragraphCounts, characterCounts;
        std::vector<uint32_t> starts;  // of the paragraph runs read
        // Expected number of character runs; 0 where the paragraph runs have used up the whole
        // body.
        size_t characterRuns;
    };
    // Three cases need a closer look. In the third, the length is 5 from the later atom, not 10 or
    // 15, or the reader would go on into the character run. With no text atom the length is 0,
    // which a single count of 1 passes. In 32 bits 2 + 0xFFFFFFFF would wrap to 1, less than 5,
    // and the list would not end there.
    const Case cases[] = {
        {"3 and 3 pass 5 characters", charsAtomBytes(5), {3, 3}, {6}, {0, 3}, 1},
        {"3 and 2 do not: a third run", charsAtomBytes(5), {3, 2, 1}, {6}, {0, 3, 5}, 1},
        {"a bytes atom after a characters atom gives the length",
         ConcatBytes({charsAtomBytes(10), bytesAtomBytes(5)}),
         {3, 3},
         {6},
         {0, 3},
         1},
        {"no text atom: one run of each kind", {}, {1}, {1}, {0}, 1},
        {"starts from counts 4, 2 and 1", charsAtomBytes(6), {4, 2, 1}, {7}, {0, 4, 6}, 1},
        {"a count of 2^32 - 1 ends the list, not wraps the sum", charsAtomBytes(5), {2, 0xFFFFFFFF}, {6}, {0, 2}, 1},
        {"a count of 0 does not advance", charsAtomBytes(2), {0, 3}, {3}, {0, 0}, 1},
        {"counts that never pass the length end at the body's end", charsAtomBytes(5), {1, 1}, {}, {0, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes =
            textBoxBytes(ConcatBytes({c.text, styleTextPropBytes(c.paragraphCounts, c.characterCounts)}));
        auto box = make<PPTOfficeArtClientTextbox>();
        ASSERT_TRUE(readTextBox(box.get(), bytes));
        // The style atom was put last in the box, so it is found from the end however many text
        // atoms the case has.
        auto* atom = textBoxChild<StyleTextPropAtom>(box.get(), box->rgChildRec_.size() - 1);
        ASSERT_NE(atom, nullptr);
        EXPECT_EQ(runStarts(atom), c.starts);
        EXPECT_EQ(atom->rgTextCFRun.size(), c.characterRuns);
        // Odd counts such as 0 and 2^32 - 1 must come back as they were stored, since the writer
        // gives the same bytes for them.
        EXPECT_EQ(writtenTextBox(box.get()), bytes);
    }
}

TEST(PPTShapeTextRecords, ARunThatRunsPastTheStyleAtomsBodyIsAReadError) {
    // Five characters and one paragraph run of 1: the next run's count is there, the rest is not.
    std::vector<uint8_t> partial = {9, 0, 0, 0, 0, 0};
    // The count of 1 does not pass 5, so the reader starts a second run. It finds six of the ten
    // bytes, count 9 and level 0, and no mask. This differs from a list that stops exactly at the
    // end of the body, which is accepted.
    const std::vector<uint8_t> bytes =
        textBoxBytes(ConcatBytes({charsAtomBytes(5), styleTextPropBytes({1}, {}, partial)}));
    auto box = make<PPTOfficeArtClientTextbox>();
    // The returned bool is ignored here, because this failure is reported as a read error with a
    // reason.
    EXPECT_NE(PPTReadErrorReason([&] { readTextBox(box.get(), bytes); }), "");
}

TEST(PPTShapeTextRecords, ATextBoxReadsItsChildrenWithAStateOfItsOwn) {
    const std::vector<uint8_t> header = PPTRecordBytes(0, 0, 0x0F9F, {1, 0, 0, 0});
    // One run of count 6 with an empty mask, the same shape as a character run.
    const std::vector<uint8_t> special = PPTRecordBytes(0, 0, 0x0FAA, emptyCountedRunBytes(6));
    const std::vector<uint8_t> first =
        textBoxBytes(ConcatBytes({header, charsAtomBytes(5), styleTextPropBytes({3, 3}, {6}), special}));
    // The second box's style atom has no text atom of its own: it covers no characters, whatever
    // the first box held.
    const std::vector<uint8_t> second = textBoxBytes(ConcatBytes({header, styleTextPropBytes({3}, {3})}));
    const std::vector<uint8_t> both = ConcatBytes({first, second});
    // Both boxes come from one stream, so the first has to stop exactly at its own end for the
    // second to find its header.
    MemoryInputStream stream(both.data(), uint32_t(both.size()));
    auto box1 = make<PPTOfficeArtClientTextbox>();
    auto box2 = make<PPTOfficeArtClientTextbox>();
    ASSERT_TRUE(box1->Read(&stream));
    ASSERT_TRUE(box2->Read(&stream));
    ASSERT_EQ(box1->rgChildRec_.size(), 4u);
    EXPECT_EQ(textBoxChild<TextHeaderAtom>(box1.get(), 0)->textType, 1);
    EXPECT_NE(textBoxChild<TextCharsAtom>(box1.get(), 1), nullptr);
    EXPECT_EQ(textBoxChild<StyleTextPropAtom>(box1.get(), 2)->rgTextPFRun.size(), 2u);
    EXPECT_EQ(textBoxChild<TextSpecialInfoAtom>(box1.get(), 3)->rgSIRun.size(), 1u);
    // The full length counts the box's own 8-byte header as well as its children.
    EXPECT_EQ(box1->GetFullLength(), first.size());
    EXPECT_EQ(textBoxChild<StyleTextPropAtom>(box2.get(), 1)->rgTextPFRun.size(), 1u);

    EXPECT_EQ(writtenTextBox(box1.get()), first);
    auto again = make<PPTOfficeArtClientTextbox>();
    ASSERT_TRUE(readTextBox(again.get(), first));
    // Match compares content and not identity: `again` is a separate object read from the same
    // bytes. The second box holds other children and must not match.
    EXPECT_TRUE(again->Match(box1.get()));
    EXPECT_FALSE(again->Match(box2.get()));
}

// These failures come back as false from Read, unlike the run that is cut short inside a style
// atom, which is reported as a read error.
TEST(PPTShapeTextRecords, ATextBoxFailsOnAChildItDoesNotHoldOrThatRunsPastIt) {
    const std::vector<uint8_t> header = PPTRecordBytes(0, 0, 0x0F9F, {4, 0, 0, 0});
    // Two little-endian 32-bit values, begin 1 and end 4, which are checked at the end of the
    // test.
    const std::vector<uint8_t> range = {1, 0, 0, 0, 4, 0, 0, 0};
    // A child whose header claims 12 bytes inside a box that gives it 4: the next shape's bytes
    // follow and must not be taken.
    std::vector<uint8_t> overrunning = textBoxBytes(ConcatBytes({header, PPTRecordBytes(0, 0, 0x0FD8, {0, 0, 0, 0})}));
    // The offset skips the box header (8) and the whole header atom (8 + 4 = 12), then the first 4
    // bytes of the child's header, which leads to its length field at 24. Only the child's length
    // changes from 4 to 12; the box still states its true size.
    tsr::testing::PutLE32At(overrunning, 8 + 12 + 4, 12);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool ok;
    };
    // The instance decides what a 0x0FDF record is: 1 is accepted here and 2 refused. The 16 zero
    // bytes after the overrunning box would supply the 8 bytes its child lacks, so only a check
    // against the end of the box can fail that case. Three stray bytes cannot hold an 8-byte
    // record header.
    const Case cases[] = {
        {"a record type the box does not list", textBoxBytes(ConcatBytes({header, PPTRecordBytes(0, 0, 0x0FA3, {})})),
         false},
        {"a hyperlink range of instance 2", textBoxBytes(ConcatBytes({header, PPTRecordBytes(0, 2, 0x0FDF, range)})),
         false},
        {"a hyperlink range of instance 1", textBoxBytes(ConcatBytes({header, PPTRecordBytes(0, 1, 0x0FDF, range)})),
         true},
        {"a child header past the box", ConcatBytes({overrunning, std::vector<uint8_t>(16, 0)}), false},
        {"bytes too few for a header", textBoxBytes(ConcatBytes({header, {1, 2, 3}})), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto box = make<PPTOfficeArtClientTextbox>();
        EXPECT_EQ(readTextBox(box.get(), c.bytes), c.ok);
    }
    auto box = make<PPTOfficeArtClientTextbox>();
    // Index 2 is the accepted range of instance 1; a case inserted before it would shift this
    // index.
    ASSERT_TRUE(readTextBox(box.get(), cases[2].bytes));
    // Two layers have to be opened: the child's wrapper holds a TextInteractiveInfoInstance, which
    // in turn holds the concrete atom chosen by the instance number.
    auto* over = dynamic_cast<MouseOverTextInteractiveInfoAtom*>(
        textBoxChild<TextInteractiveInfoInstance>(box.get(), 1)->m_pContainedItem_.get());
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->range.begin, 1);
    EXPECT_EQ(over->range.end, 4);
    EXPECT_EQ(writtenTextBox(box.get()), cases[2].bytes);
}

// Each marker is read through a text box, so the box's choice of record by type is covered
// together with the record's own reading and writing.
TEST(PPTShapeTextRecords, FieldMarkersRoundTripAndDropOnlyTheirUnusedBytes) {
    // 128 bytes are 64 UTF-16 code units. The pattern fills the first five and unit 5 is its
    // terminator.
    std::vector<uint8_t> format(128, 0);
    const char16_t pattern[] = u"dd/MM";
    // Only the low byte of each unit is set. The high byte is already 0, which is right for these
    // ASCII letters.
    for (size_t i = 0; i < 5; ++i) format[2 * i] = uint8_t(pattern[i]);
    // Byte 20 is the low byte of code unit 10, the one looked at below as format[10].
    format[20] = 0x5A;  // after the terminator: kept
    struct Case {
        const char* what;
        // `written` differs from `bytes` only for the date and time marker, whose three bytes
        // after the format index come back as 0.
        std::vector<uint8_t> bytes, written;
    };
    const std::vector<uint8_t> position = {7, 0, 0, 0};
    const Case cases[] = {
        {"slide number", PPTRecordBytes(0, 0, 0x0FD8, position), PPTRecordBytes(0, 0, 0x0FD8, position)},
        {"date and time with unused bytes 1, 2, 3", PPTRecordBytes(0, 0, 0x0FF7, {7, 0, 0, 0, 4, 1, 2, 3}),
         PPTRecordBytes(0, 0, 0x0FF7, {7, 0, 0, 0, 4, 0, 0, 0})},
        {"generic date", PPTRecordBytes(0, 0, 0x0FF8, position), PPTRecordBytes(0, 0, 0x0FF8, position)},
        {"header", PPTRecordBytes(0, 0, 0x0FF9, position), PPTRecordBytes(0, 0, 0x0FF9, position)},
        {"footer", PPTRecordBytes(0, 0, 0x0FFA, position), PPTRecordBytes(0, 0, 0x0FFA, position)},
        {"date and time by format", PPTRecordBytes(0, 0, 0x1015, ConcatBytes({position, format})),
         PPTRecordBytes(0, 0, 0x1015, ConcatBytes({position, format}))},
        {"bookmark", PPTRecordBytes(0, 0, 0x0FA7, {1, 0, 0, 0, 5, 0, 0, 0, 9, 0, 0, 0}),
         PPTRecordBytes(0, 0, 0x0FA7, {1, 0, 0, 0, 5, 0, 0, 0, 9, 0, 0, 0})},
        {"mouse click range", PPTRecordBytes(0, 0, 0x0FDF, {1, 0, 0, 0, 5, 0, 0, 0}),
         PPTRecordBytes(0, 0, 0x0FDF, {1, 0, 0, 0, 5, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto box = make<PPTOfficeArtClientTextbox>();
        ASSERT_TRUE(readTextBox(box.get(), textBoxBytes(c.bytes)));
        ASSERT_EQ(box->rgChildRec_.size(), 1u);
        EXPECT_EQ(writtenTextBox(box.get()), textBoxBytes(c.written));
    }
    auto rtf = make<RTFDateTimeMCAtom>();
    ASSERT_TRUE(ReadPPTRecordFrom(rtf.get(), cases[5].bytes));
    // The string is longer than the visible pattern because the units after the terminator are
    // kept, so only its first five are compared.
    EXPECT_EQ(rtf->format.substr(0, 5), u"dd/MM");
    EXPECT_EQ(rtf->format[10], u'\x5A');

    // A marker that was made and not read starts at position 0 and can be written straight away
    // with a complete header.
    auto slideNumber = make<SlideNumberMCAtom>();
    EXPECT_EQ(slideNumber->position, 0);
    EXPECT_EQ(PPTWrittenBytes(slideNumber.get()), PPTRecordBytes(0, 0, 0x0FD8, {0, 0, 0, 0}));
}

TEST(PPTShapeTextRecords, RunListsEndAtTheirBody) {
    auto master = make<MasterTextPropAtom>();
    std::vector<uint8_t> levels;
    // Each entry is 6 bytes, a 4-byte count and a 2-byte level. The counts are 2, 3 and 4 for
    // levels 0, 1 and 2, so the last entry shows whether the reader kept in step.
    for (uint16_t level = 0; level < 3; ++level) {
        AppendLE32(levels, 2 + level);
        AppendLE16(levels, level);
    }
    ASSERT_TRUE(ReadPPTRecordFrom(master.get(), PPTRecordBytes(0, 0, 0x0FA2, levels)));
    ASSERT_EQ(master->rgMasterTextPropRun.size(), 3u);
    EXPECT_EQ(master->rgMasterTextPropRun[2]->count, 4u);
    EXPECT_EQ(master->rgMasterTextPropRun[2]->indentLevel, 2u);
    // Three entries of 6 bytes and the 8-byte header: 18 + 8 = 26.
    EXPECT_EQ(master->GetLength(), 26u);

    auto special = make<TextSpecialInfoAtom>();
    // An empty body is a valid list without runs, and it is written back as the bare 8-byte
    // header.
    ASSERT_TRUE(ReadPPTRecordFrom(special.get(), PPTRecordBytes(0, 0, 0x0FAA, {})));
    EXPECT_TRUE(special->rgSIRun.empty());
    EXPECT_EQ(PPTWrittenBytes(special.get()).size(), 8u);
    EXPECT_EQ(make<TextSIRun>()->count, 1u);

    // A last entry that would run past the body is a read error in every such list, never a read
    // of the next record's bytes.
    struct Case {
        const char* what;
        Ref<MSOfficeRecordBase> record;
        std::vector<uint8_t> bytes;
    };
    // Two bytes begin one more entry but cannot complete even the 4-byte count that opens a level
    // or a special-information run.
    const std::vector<uint8_t> twoMore = {0, 0};
    // A version-9 entry with empty masks takes 12 bytes, three masks of 4, so the six zeros in its
    // case stop in the middle of the second mask.
    const Case overruns[] = {
        {"master levels", make<MasterTextPropAtom>(), PPTRecordBytes(0, 0, 0x0FA2, ConcatBytes({levels, twoMore}))},
        {"special information", make<TextSpecialInfoAtom>(),
         PPTRecordBytes(0, 0, 0x0FAA, ConcatBytes({emptyCountedRunBytes(1), twoMore}))},
        {"version-9 style entries", make<StyleTextProp9Atom>(), PPTRecordBytes(0, 0, 0x0FAC, {0, 0, 0, 0, 0, 0})},
        {"version-10 style entries", make<StyleTextProp10Atom>(), PPTRecordBytes(0, 0, 0x0FB1, twoMore)},
        {"version-11 style entries", make<StyleTextProp11Atom>(), PPTRecordBytes(0, 0, 0x0FB6, twoMore)},
    };
    for (const Case& c : overruns) {
        SCOPED_TRACE(c.what);
        // The next record's bytes follow, enough for any entry.
        const std::vector<uint8_t> bytes = ConcatBytes({c.bytes, std::vector<uint8_t>(32, 0)});
        EXPECT_NE(PPTReadErrorReason([&] { ReadPPTRecordFrom(c.record.get(), bytes); }), "");
    }
}

TEST(PPTShapeTextRecords, ExtendedTextPropertyRecordsRoundTrip) {
    // An outline entry: header atom (slide 0x100, text type 1), then a style atom with one entry
    // of empty version-9 paragraph and character masks and an empty special-information mask.
    const std::vector<uint8_t> entry = ConcatBytes({PPTRecordBytes(0, 0, 0x0FAF, {0, 1, 0, 0, 1, 0, 0, 0}),
                                                    PPTRecordBytes(0, 0, 0x0FAC, std::vector<uint8_t>(12))});
    // The entries have no header of their own: the container holds four atoms in a row, and the
    // reader has to pair each header atom with the style atom after it.
    const std::vector<uint8_t> outline = PPTRecordBytes(0xF, 0, 0x0FAE, ConcatBytes({entry, entry}));
    auto container = make<OutlineTextProps9Container>();
    ASSERT_TRUE(ReadPPTRecordFrom(container.get(), outline));
    ASSERT_EQ(container->rgOutlineTextProps9Entry.size(), 2u);
    EXPECT_EQ(container->rgOutlineTextProps9Entry[1]->outlineTextHeaderAtom->slideIdRef, 0x100u);
    EXPECT_EQ(container->rgOutlineTextProps9Entry[1]->outlineTextHeaderAtom->txType, 1);
    EXPECT_EQ(container->rgOutlineTextProps9Entry[1]->styleTextProp9Atom->rgStyleTextProp9.size(), 1u);
    EXPECT_EQ(PPTWrittenBytes(container.get()), outline);
    EXPECT_EQ(container->GetLength(), outline.size());

    // A style atom without entries is valid too and round-trips as a header alone.
    auto empty = make<StyleTextProp9Atom>();
    ASSERT_TRUE(ReadPPTRecordFrom(empty.get(), PPTRecordBytes(0, 0, 0x0FAC, {})));
    EXPECT_TRUE(empty->rgStyleTextProp9.empty());
    EXPECT_EQ(PPTWrittenBytes(empty.get()), PPTRecordBytes(0, 0, 0x0FAC, {}));

    // A picture bullet whose unused byte is 0x7F: written back as 0.
    const std::vector<uint8_t> picture = PPTRecordBytes(0, 0, 0xF200, {1, 2, 3, 4});  // kept as its bytes
    auto blips = make<BlipCollection9Container>();
    // The sizes nest: the picture is 8 + 4 = 12 bytes, the atom around it 8 + 2 + 12 = 22, the
    // collection 8 + 22 = 30. The picture is a record with its own header, placed after the type
    // byte 6 and the unused byte.
    const std::vector<uint8_t> collection =
        PPTRecordBytes(0xF, 0, 0x07F8, PPTRecordBytes(0, 0, 0x07F9, ConcatBytes({{6, 0x7F}, picture})));
    ASSERT_TRUE(ReadPPTRecordFrom(blips.get(), collection));
    ASSERT_EQ(blips->rgBlipEntityAtom.size(), 1u);
    EXPECT_EQ(blips->rgBlipEntityAtom[0]->winBlipType, 6);
    EXPECT_EQ(PPTWrittenBytes(blips.get()),
              PPTRecordBytes(0xF, 0, 0x07F8, PPTRecordBytes(0, 0, 0x07F9, ConcatBytes({{6, 0}, picture}))));
    EXPECT_EQ(blips->GetLength(), collection.size());

    // The defaults take the character extension (mask bit 20 and its run id) before the
    // paragraph extension (mask bit 25 and its auto-number flag).
    const std::vector<uint8_t> defaults =
        PPTRecordBytes(0, 0, 0x0FB0, {0, 0, 0x10, 0, 3, 0, 0, 0, 0, 0, 0, 0x02, 1, 0});
    auto textDefaults = make<TextDefaults9Atom>();
    ASSERT_TRUE(ReadPPTRecordFrom(textDefaults.get(), defaults));
    EXPECT_TRUE(textDefaults->cf9->masks.pp10ext);
    EXPECT_EQ(textDefaults->cf9->pp10runid, 3u);
    // Comparing with an optional checks both that the flag was present and that it is 1.
    EXPECT_EQ(textDefaults->pf9->fBulletHasAutoNumber, std::optional<int16_t>(1));
    EXPECT_EQ(PPTWrittenBytes(textDefaults.get()), defaults);
}

TEST(PPTShapeTextRecords, ABytesAtomWalkedOnItsOwnGivesTheShapeBeingBuiltACentredParagraph) {
    auto atom = make<TextBytesAtom>();
    ASSERT_TRUE(ReadPPTRecordFrom(atom.get(), bytesAtomBytes(3)));
    OfficeTraverser drawing(nullptr);
    auto shape = make<QuilletRectangle>(nullptr);
    drawing.m_pCurrentShape = shape.get();
    auto visitor = make<OfficeBinaryTraverserBase>();
    // The atom reaches the shape through the parent of its visitor. `drawing` is a local declared
    // before `visitor`, so it is destroyed after it and the pointer stays valid throughout.
    visitor->m_pParentTraverser = &drawing;
    atom->Traverse(visitor.get());
    Document1* document = shape->GetEmbeddedText(false) ? shape->GetEmbeddedText(false)->GetDocument() : nullptr;
    ASSERT_NE(document, nullptr);
    // Appended after what the shape held (a new shape's default paragraph).
    Section1* section = document->GetSection(0);
    // The new paragraph is the last object of the section, so the shape's default paragraph before
    // it is passed over.
    auto* paragraph = dynamic_cast<Paragraph1*>(section->GetObject(section->GetObjectCount() - 1));
    ASSERT_NE(paragraph, nullptr);
    EXPECT_EQ(paragraph->GetOrCreateParagraphStyle()->GetAlignment_(), ParagraphStyle1::kAlignCenter);
    // The text is in the run added after the paragraph's end marker.
    std::string text;
    // The text is gathered from all runs, skipping those without text, so the check does not
    // depend on the index of the run.
    for (uint32_t i = 0; i < paragraph->GetObjectCount(); ++i)
        if (auto* run = dynamic_cast<TextRun*>(paragraph->GetObject(i)); run && run->GetText())
            text += run->GetText()->toUTF8();
    EXPECT_EQ(text, "aaa");

    // Without a shape being built the walk changes nothing and does not fail.
    atom->Traverse(make<OfficeBinaryTraverserBase>().get());
}

TEST(PPTShapeTextRecords, TextValuesConvertBetweenRecordsAndModel) {
    // Stored values 0 to 3 map to themselves, 4 to 6 all become 3, and values outside that range,
    // here 7 and -1, fall back to 0.
    const std::pair<int32_t, int32_t> alignments[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3},
                                                      {5, 3}, {6, 3}, {7, 0}, {-1, 0}};
    for (auto [stored, model] : alignments)
        EXPECT_EQ(PPTHelper::TextAlignmentFromTextAlignmentEnum(stored), model) << stored;
    // The sign selects the unit. A positive value is a percentage of the second argument, so 50
    // gives half of it, about 0.139. A negative value is an absolute distance in 576ths, so -288
    // gives 288 / 576 = 0.5 and the second argument plays no part.
    EXPECT_DOUBLE_EQ(PPTHelper::ParaSpacingToLogicalUnit(50, 0.2777777777777778), 50 * 0.2777777777777778 / 100);
    EXPECT_DOUBLE_EQ(PPTHelper::ParaSpacingToLogicalUnit(-288, 0.2777777777777778), 0.5);
    EXPECT_DOUBLE_EQ(PPTHelper::ParaSpacingToLogicalUnit(0, 0.2777777777777778), 0);
}

TEST(PPTShapeTextRecords, ColoursComeFromTheRecordOrTheSlideScheme) {
    // The scheme holds just two entries, so index 2 is already past its end.
    auto scheme = make<SlideSchemeColorSchemeAtom>();
    scheme->AddColor(0x10, 0x20, 0x30);
    scheme->AddColor(0xAA, 0xBB, 0xCC);
    struct Case {
        // 0xFE selects the red, green and blue of the record itself; the other values tried here
        // are looked up in the scheme, and a failed lookup gives opaque black.
        uint8_t index;
        bool withScheme;
        // Packed as red, green, blue, alpha from the high byte down, with alpha 0xFF throughout:
        // 0x10, 0x20, 0x30 becomes 0x102030FF.
        uint32_t expected;
    } cases[] = {
        {0xFE, true, 0x123456FF},  // the record's own colour
        {0xFE, false, 0x123456FF},  // needs no scheme
        {0, true, 0x102030FF},     {1, true, 0xAABBCCFF},    {2, true, 0x000000FF},  // past the scheme's entries
        {1, false, 0x000000FF},  // no scheme
        {8, true, 0x000000FF},     {0xFF, true, 0x000000FF},
    };
    for (const Case& c : cases) {
        auto color = make<ColorIndexStruct>();
        // The record's own colour is filled in for all cases, so a lookup that wrongly fell back
        // to it would show 0x123456FF and not black.
        color->red = 0x12, color->green = 0x34, color->blue = 0x56, color->index = c.index;
        EXPECT_EQ(PPTHelper::ColorFromColorIndexStruct(color.get(), c.withScheme ? scheme.get() : nullptr), c.expected)
            << int(c.index) << " " << c.withScheme;
    }
    // A missing colour record gives the same opaque black, even with a scheme at hand.
    EXPECT_EQ(PPTHelper::ColorFromColorIndexStruct(nullptr, scheme.get()), 0x000000FFu);
}

namespace {

// A paragraph run whose exception gives what the case sets.
Ref<TextPFRun> paragraphRun(uint16_t level) {
    // No mask bit is set here. A test that wants a value to count sets both the bit and the value
    // in `pf`.
    auto run = make<TextPFRun>(0);
    run->count = 1;
    run->indentLevel = level;
    return run;
}

// The paragraph and its style are plain pointers to objects made for the document, so the struct
// keeps a reference to the document beside them for as long as they are used.
struct CreatedParagraph {
    Ref<Document1> document;
    Paragraph1* paragraph;
    ParagraphStyle1* style;
};

// Runs CreateParagraph on a fresh document, so what the style holds afterwards comes from the text
// type, the run and the defaults, not from earlier paragraphs.
CreatedParagraph createPPTParagraph(int32_t textType, TextPFRun* run, bool applySpaceBefore) {
    CreatedParagraph created;
    created.document = make<Document1>();
    created.document->SetInternalCallsAllowed(true);
    auto traverser = make<PPTTraverser>(nullptr);
    created.paragraph = PPTOfficeArtClientTextbox::CreateParagraph(textType, created.document.get(), nullptr, run,
                                                                   traverser.get(), applySpaceBefore);
    created.style = created.paragraph->GetOrCreateParagraphStyle();
    return created;
}

}  // namespace

TEST(PPTShapeTextRecords, CreateParagraphTakesTheRunsValuesThenTheTextTypes) {
    auto bulleted = paragraphRun(2);
    bulleted->pf->masks.hasBullet = true;
    bulleted->pf->bulletFlags = make<BulletFlags>();
    bulleted->pf->bulletFlags->fHasBullet = true;
    // The left margin of the same text type at level 0, measured first so that the level's offset
    // can be checked as a difference. The temporary struct, and with it the document, lives until
    // the end of this statement.
    const double styleLeft =
        createPPTParagraph(4, paragraphRun(0).get(), true).style->GetMarginInfo_()->GetLeftMargin_();
    CreatedParagraph created = createPPTParagraph(4, bulleted.get(), true);
    EXPECT_EQ(created.document->GetSection(0)->GetObjectCount(), 1u);
    // Both flags start at the opposite of the expected value, so a getter that wrote nothing would
    // be noticed.
    bool list = false, numbered = true;
    uint32_t level = 0;
    ASSERT_TRUE(created.style->GetList(&list) && created.style->GetNumbered(&numbered) &&
                created.style->GetIndentLevel(&level));
    EXPECT_TRUE(list);
    EXPECT_FALSE(numbered);
    EXPECT_EQ(level, 2u);
    // Level 2 adds 1.0 to the margin that level 0 has.
    EXPECT_DOUBLE_EQ(created.style->GetMarginInfo_()->GetLeftMargin_(), styleLeft + 1.0);

    // A left margin in the run replaces the level's offset.
    bulleted->pf->masks.leftMargin = true;
    // 288 / 576 = 0.5. The run is still at level 2, yet neither the level's 1.0 nor the style's
    // own margin is added.
    bulleted->pf->leftMargin = 288;
    EXPECT_DOUBLE_EQ(createPPTParagraph(4, bulleted.get(), true).style->GetMarginInfo_()->GetLeftMargin_(), 0.5);

    // Without values of the run: body text is bulleted and left, a centred title centred, other
    // text neither.
    struct Default {
        int32_t textType;
        bool list;
        int32_t alignment;
    };
    for (const Default& d : {Default{1, true, 0}, Default{6, false, 1}, Default{4, false, 0}}) {
        CreatedParagraph byType = createPPTParagraph(d.textType, paragraphRun(0).get(), true);
        // Starts as the opposite of the expected value, so the list setting has to be present in
        // the style even where it is false.
        bool typeList = !d.list;
        byType.style->GetList(&typeList);
        EXPECT_EQ(typeList, d.list) << d.textType;
        EXPECT_EQ(byType.style->GetAlignment_(), d.alignment) << d.textType;
    }
    auto distributed = paragraphRun(0);
    distributed->pf->masks.align = true;
    // The run's alignment wins over the centring of text type 6, and it goes through the
    // conversion that turns 4 into 3.
    distributed->pf->textAlignment = 4;
    EXPECT_EQ(createPPTParagraph(6, distributed.get(), true).style->GetAlignment_(), 3);
}

TEST(PPTShapeTextRecords, CreateParagraphSetsLineSpacingAndSpaceAroundFromTheRun) {
    struct Spacing {
        int16_t value;
        bool multiplier;
        double amount;
    };
    // A positive value is a percentage and becomes a multiplier, 120 / 100 = 1.2. A negative one
    // is a fixed height in 576ths of an inch, given in points: 288 / 576 * 72 = 36. Zero counts as
    // a fixed height of 0 points, not as a multiplier.
    for (const Spacing& s : {Spacing{120, true, 1.2}, Spacing{-288, false, 36}, Spacing{0, false, 0}}) {
        SCOPED_TRACE(s.value);
        auto run = paragraphRun(0);
        run->pf->masks.lineSpacing = true;
        run->pf->lineSpacing_ = s.value;
        const CreatedParagraph created = createPPTParagraph(4, run.get(), true);
        LineSpacing* spacing = created.style->GetLineSpacing_();
        ASSERT_NE(spacing, nullptr);
        EXPECT_EQ(spacing->IsMultiplier(), s.multiplier);
        EXPECT_DOUBLE_EQ(s.multiplier ? spacing->GetMultipler() : spacing->GetPointSize(), s.amount);
    }

    auto run = paragraphRun(0);
    run->pf->masks.spaceBefore = true;
    // Space before and space after follow the same sign rule: 50 is a percentage, and -576 below
    // is the distance 576 / 576 = 1.0.
    run->pf->spaceBefore_ = 50;
    run->pf->masks.spaceAfter = true;
    run->pf->spaceAfter_ = -576;
    // The top margin of a paragraph whose run sets nothing, which is what must remain when the
    // space before is not applied.
    const double untouchedTop =
        createPPTParagraph(4, paragraphRun(0).get(), true).style->GetMarginInfo_()->GetTopMargin_();
    CreatedParagraph withBefore = createPPTParagraph(4, run.get(), true);
    EXPECT_DOUBLE_EQ(withBefore.style->GetMarginInfo_()->GetTopMargin_(), 50 * 0.2777777777777778 / 100);
    EXPECT_DOUBLE_EQ(withBefore.style->GetMarginInfo_()->GetBottomMargin_(), 1.0);
    // The flag holds back the space before only; the space after from the same run still arrives.
    CreatedParagraph withoutBefore = createPPTParagraph(4, run.get(), false);
    EXPECT_DOUBLE_EQ(withoutBefore.style->GetMarginInfo_()->GetTopMargin_(), untouchedTop);
    EXPECT_DOUBLE_EQ(withoutBefore.style->GetMarginInfo_()->GetBottomMargin_(), 1.0);

    // Closing the paragraph clears its space after only when asked to; the references empty.
    for (bool clear : {false, true}) {
        // The order false, then true matters, because both rounds work on the same paragraph.
        // Clearing lasts, so the untouched value 1.0 has to be checked first.
        auto paragraphRef = make<ObjectRef>(Ref<Object>(withBefore.paragraph));
        // The paragraph stands in for a run here: the reference only has to hold something, so
        // that its emptying can be seen.
        auto runRef = make<ObjectRef>(Ref<Object>(withBefore.paragraph));
        PPTOfficeArtClientTextbox::ResetParagraph(paragraphRef.get(), runRef.get(), clear);
        EXPECT_DOUBLE_EQ(withBefore.style->GetMarginInfo_()->GetBottomMargin_(), clear ? 0.0 : 1.0);
        EXPECT_TRUE(paragraphRef->RefIsNull());
        EXPECT_TRUE(runRef->RefIsNull());
    }
}

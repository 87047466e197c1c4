// A shape's client records built byte by byte: the anchor, the client data with its atoms, the
// recolouring and the shape's programmable tags with their extensions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/officeart/OfficeTraverser.h"
#include "engine/formats/ppt/PPTOfficeArtClientRecords.h"
#include "engine/formats/ppt/records/PPTBinaryTags.h"
#include "engine/formats/ppt/records/PPTInteractiveRecords.h"
#include "engine/formats/ppt/records/PPTRecolorEntry.h"
#include "engine/formats/ppt/records/PPTShapeRecords.h"
#include "engine/formats/ppt/records/PPTShapeTagExtensions.h"
#include "engine/formats/ppt/records/PPTStructures.h"
#include "engine/formats/ppt/records/PPTTagRecords.h"
#include "tests/support/ppt/PPTRecordTesting.h"

using namespace tsr;
using tsr::testing::ConcatBytes;
using tsr::testing::LE32Bytes;
using tsr::testing::OfficeArtRecordBytes;
using tsr::testing::OfficeArtWrittenBytes;
using tsr::testing::PPTRecordBytes;
using tsr::testing::PPTStringAtomBytes;
using tsr::testing::PPTWrittenBytes;
using tsr::testing::ReadPPTRecordFrom;

namespace {

// Builds a 16-byte record: an 8-byte header, then the position in four bytes, the placement, the
// size and two filler bytes. A position of -1 goes through the unsigned cast and comes out as FF
// FF FF FF. Passing a non-zero `unused` lets a test see whether a write carries the filler over or
// clears it.
std::vector<uint8_t> shapePlaceholderBytes(int32_t position, uint8_t placement, uint8_t size, uint8_t unused = 0) {
    return PPTRecordBytes(0, 0, 0x0BC3,
                          ConcatBytes({LE32Bytes({uint32_t(position)}), {placement, size, unused, unused}}));
}

// The body is a single byte, so the whole record takes 9 bytes. The type is a parameter because
// 0x0BDB and 0x0BDC share this layout but keep different bits.
std::vector<uint8_t> shapeFlagsAtomBytes(uint16_t type, uint8_t flags) { return PPTRecordBytes(0, 0, type, {flags}); }

// The name atom has to come before the 0x138B data record, since it is the name that decides which
// extension class reads the data. `data` holds complete records, headers included.
std::vector<uint8_t> shapeBinaryTagBytes(const std::u16string& name, const std::vector<uint8_t>& data) {
    return PPTRecordBytes(0, 0, 0x138A, ConcatBytes({PPTStringAtomBytes(0, name), PPTRecordBytes(0, 0, 0x138B, data)}));
}

// The two string atoms differ by instance number: 0 marks the name and 1 the value.
std::vector<uint8_t> shapeStringTagBytes() {
    return PPTRecordBytes(0, 0, 0x1389, ConcatBytes({PPTStringAtomBytes(0, u"name"), PPTStringAtomBytes(1, u"v")}));
}

// The header has version 0 here, while a list built in code further down uses 0xF. Tests that
// compare written bytes with these therefore also check that the version read is the version
// written.
std::vector<uint8_t> shapeTagListBytes(const std::vector<uint8_t>& children) {
    return PPTRecordBytes(0, 0, 0x1388, children);
}

// Twelve zero bytes: one empty version-9 entry, or three empty version-10 or version-11 ones, so
// that an extension may take the atom as any of the three.
std::vector<uint8_t> shapeStyleAtomBytes(uint16_t type) { return PPTRecordBytes(0, 0, type, std::vector<uint8_t>(12)); }

std::vector<uint8_t> shapeClientDataBytes(const std::vector<uint8_t>& children) {
    return OfficeArtRecordBytes(0xF, 0, 0xF011, children);
}

// Reads an OfficeArt record from bytes, which it must take whole.
bool readShapeOfficeArtFrom(OfficeArtBase* record, const std::vector<uint8_t>& bytes) {
    // The stream gets a pointer into `bytes`, so the vector must outlive the read; the reference
    // parameter guarantees that for the length of this call.
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    const bool ok = record->Read(&stream);
    if (ok) {
        // A record that stops early could still return true, so the offset is compared as well.
        // The check is not fatal and is skipped after a failed read, where the position has no
        // fixed meaning.
        EXPECT_EQ(stream.GetOffset(), bytes.size());
    }
    return ok;
}

// Three little-endian words make 6 bytes, so (1, 2, 3) becomes 01 00 02 00 03 00. Distinct
// components let a test notice swapped channels.
std::vector<uint8_t> recolorWideColor(uint16_t r, uint16_t g, uint16_t b) {
    std::vector<uint8_t> bytes;
    for (uint16_t v : {r, g, b}) tsr::testing::AppendLE16(bytes, v);
    return bytes;
}

// An entry: the flag word, the replacement colour, its index, an unused byte, then the 34 bytes.
std::vector<uint8_t> recolorEntryBytes(uint16_t flags, const std::vector<uint8_t>& value) {
    std::vector<uint8_t> bytes;
    tsr::testing::AppendLE16(bytes, flags);
    // The sum is 2 + 6 + 2 + 34 = 44 bytes per entry. The 0x77 sits in the unused byte next to
    // index 9, so the expected output, which has 0 there, proves that the byte is cleared and the
    // index is not.
    return ConcatBytes({bytes, recolorWideColor(1, 2, 3), {9, 0x77}, value});
}

// The leading word 0 selects the colour layout. Type and colour fill 8 of the 34 bytes, and the
// other 26 take `unusedFill`; a reader must still step over them to reach the next entry.
std::vector<uint8_t> recolorColorValueBytes(uint8_t unusedFill) {
    std::vector<uint8_t> bytes = ConcatBytes({{0, 0}, recolorWideColor(4, 5, 6)});
    bytes.resize(34, unusedFill);
    return bytes;
}

// The leading word 1 selects the brush layout, which uses the full 34 bytes: 4 for two words, 6
// for a colour, 2 for the hatch, 12 for two more colours, 2 for another word and 8 for the
// pattern. No byte is spare, so a brush value is expected back unchanged.
std::vector<uint8_t> recolorBrushValueBytes() {
    std::vector<uint8_t> bytes = {1, 0, 2, 0};
    bytes = ConcatBytes({bytes,
                         recolorWideColor(7, 8, 9),
                         {3, 0},
                         recolorWideColor(10, 11, 12),
                         recolorWideColor(13, 14, 15),
                         {4, 0},
                         {1, 2, 3, 4, 5, 6, 7, 8}});
    return bytes;
}

// The fixed part is 12 bytes: three words and one wide colour. The counts are written as given and
// are not derived from `rest`, which lets a case claim more entries than the body holds.
std::vector<uint8_t> recolorAtomBytes(uint16_t flags, uint16_t colors, uint16_t fills,
                                      const std::vector<uint8_t>& rest) {
    std::vector<uint8_t> body;
    tsr::testing::AppendLE16(body, flags);
    tsr::testing::AppendLE16(body, colors);
    tsr::testing::AppendLE16(body, fills);
    return PPTRecordBytes(0, 0, 0x0FE7, ConcatBytes({body, recolorWideColor(0x10, 0x20, 0x30), rest}));
}

}  // namespace

TEST(PPTShapeRecords, SmallAtomsKeepTheirNamedBitsAndFields) {
    // `read` and `written` are separate because a save may normalise the input: bits without a
    // name and unused bytes come back as zero.
    struct Case {
        const char* what;
        Ref<PPTRecordBase> record;
        std::vector<uint8_t> read, written;
    };
    const Case cases[] = {
        {"always on top from 0xFF", make<ShapeFlagsAtom>(), shapeFlagsAtomBytes(0x0BDB, 0xFF),
         shapeFlagsAtomBytes(0x0BDB, 0x01)},
        {"photo album picture", make<ShapeFlags10Atom>(), shapeFlagsAtomBytes(0x0BDC, 0x04),
         shapeFlagsAtomBytes(0x0BDC, 0x04)},
        {"tenth-version bits 0 and 1 are not named", make<ShapeFlags10Atom>(), shapeFlagsAtomBytes(0x0BDC, 0x03),
         shapeFlagsAtomBytes(0x0BDC, 0x00)},
        {"external object id", make<ExObjRefAtom>(), PPTRecordBytes(0, 0, 0x0BC1, LE32Bytes({0x01020304})),
         PPTRecordBytes(0, 0, 0x0BC1, LE32Bytes({0x01020304}))},
        {"a placeholder with no position, unused bytes zeroed", make<PlaceholderAtom>(),
         shapePlaceholderBytes(-1, 0x0E, 1, 0xEE), shapePlaceholderBytes(-1, 0x0E, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The assertion ends the whole test at the first case that cannot be read, as the checks
        // below would say nothing about a half-filled record.
        ASSERT_TRUE(ReadPPTRecordFrom(c.record.get(), c.read));
        EXPECT_EQ(PPTWrittenBytes(c.record.get()), c.written);
        // GetLength counts the 8-byte header too: 9 for the flag atoms, 12 for the object id and
        // 16 for the placeholder.
        EXPECT_EQ(c.record->GetLength(), c.written.size());
    }
    auto placeholder = make<PlaceholderAtom>();
    // A new atom starts at 0, not -1, so the -1 seen after the read must have come from the bytes
    // and shows that the field is signed.
    EXPECT_EQ(placeholder->position, 0);
    ASSERT_TRUE(ReadPPTRecordFrom(placeholder.get(), shapePlaceholderBytes(-1, 0x0E, 1)));
    EXPECT_EQ(placeholder->position, -1);
    EXPECT_EQ(placeholder->placementId, 0x0E);
    EXPECT_EQ(placeholder->size, 1);
}

TEST(PPTShapeRecords, PlaceholderGivesTheDrawingObjectItsRole) {
    struct Case {
        uint8_t placement;
        int32_t shapeType;
    };
    // Four placements map to a type of their own. 0x1B, one past 0x1A, and 0xFF have no mapping
    // and are expected to give 0.
    const Case cases[] = {{0x0D, 1}, {0x0E, 2}, {0x0C, 17}, {0x1A, 28}, {0x1B, 0}, {0xFF, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.placement));
        OfficeTraverser drawing(nullptr);
        auto shape = make<QuilletRectangle>(nullptr);
        // 99 is not an expected result, so the cases that expect 0 pass only if the walk really
        // stores 0 and does not just leave the old type in place.
        shape->SetShapeType_(99);
        drawing.m_pCurrentShape = shape.get();
        auto visitor = make<OfficeBinaryTraverserBase>();
        // The atom finds the shape through this chain: visitor, parent traverser, current shape.
        // Both links are set from addresses of locals, which have to live until Traverse returns.
        visitor->m_pParentTraverser = &drawing;
        auto atom = make<PlaceholderAtom>();
        ASSERT_TRUE(ReadPPTRecordFrom(atom.get(), shapePlaceholderBytes(0, c.placement, 0)));
        atom->Traverse(visitor.get());
        EXPECT_EQ(shape->GetShapeType(), c.shapeType);
    }
    // Without a drawing object being built the walk changes nothing and does not fail.
    auto alone = make<OfficeBinaryTraverserBase>();
    make<PlaceholderAtom>()->Traverse(alone.get());
}

TEST(PPTShapeRecords, ClientDataWritesItsChildrenInItsOwnOrderAndUnknownOnesLast) {
    const std::vector<uint8_t> unknownA = PPTRecordBytes(0, 0, 0x7777, {1, 2, 3});
    // This has the record type of the click and hover actions but instance 2, where those use 0
    // and 1. It must therefore land among the unknown records instead of filling either field.
    const std::vector<uint8_t> otherInstance =
        PPTRecordBytes(0xF, 2, 0x0FF2, PPTRecordBytes(0, 0, 0x0FF3, LE32Bytes({1, 2, 3, 4})));
    const std::vector<uint8_t> tags = shapeTagListBytes(shapeStringTagBytes());
    // The order is deliberately not the one used for writing, and the placeholder occurs twice, at
    // positions 5 and 6, with other children between.
    const std::vector<uint8_t> read =
        shapeClientDataBytes(ConcatBytes({shapePlaceholderBytes(5, 0x0D, 0), unknownA, shapeFlagsAtomBytes(0x0BDB, 1),
                                          otherInstance, tags, shapePlaceholderBytes(6, 0x0E, 2)}));
    auto data = make<PPTOfficeArtClientData>();
    ASSERT_TRUE(readShapeOfficeArtFrom(data.get(), read));
    ASSERT_TRUE(data->placeholderAtom && data->shapeFlagsAtom);
    // Of two placeholder atoms the later is kept.
    EXPECT_EQ(data->placeholderAtom->position, 6);
    EXPECT_FALSE(data->mouseClickInteractiveInfo || data->mouseOverInteractiveInfo);
    ASSERT_EQ(data->rgShapeClientRoundtripData.size(), 1u);
    EXPECT_TRUE(dynamic_cast<ShapeProgTagsContainer*>(data->rgShapeClientRoundtripData[0]->m_pContainedItem_.get()));
    // The earlier placeholder is not counted here: the two unknown records are 0x7777 and the
    // instance 2 container. A replaced duplicate is dropped, so the output is 16 bytes shorter
    // than the input.
    ASSERT_EQ(data->m_pUnknownOARecords.size(), 2u);

    // Known children come first in the fixed order, then the tag list, then the unknown records in
    // the order they were read.
    const std::vector<uint8_t> expected = shapeClientDataBytes(ConcatBytes(
        {shapeFlagsAtomBytes(0x0BDB, 1), shapePlaceholderBytes(6, 0x0E, 2), tags, unknownA, otherInstance}));
    EXPECT_EQ(OfficeArtWrittenBytes(data.get()), expected);
    // GetBodyLength leaves out the client data's own 8-byte header, unlike GetLength on the PPT
    // records, hence the addition.
    EXPECT_EQ(data->GetBodyLength() + 8, expected.size());

    auto again = make<PPTOfficeArtClientData>();
    ASSERT_TRUE(readShapeOfficeArtFrom(again.get(), expected));
    EXPECT_TRUE(data->Match(again.get()));
    // The size read was 2. Changing one field of one child must be enough to break the match, so
    // Match has to compare the children's contents and not just which of them are present.
    again->placeholderAtom->size = 1;
    EXPECT_FALSE(data->Match(again.get()));
}

TEST(PPTShapeRecords, ClientDataTakesEveryKindOfChildAndMeasuresWhatItWrites) {
    const std::vector<uint8_t> click =
        PPTRecordBytes(0xF, 0, 0x0FF2, PPTRecordBytes(0, 0, 0x0FF3, LE32Bytes({1, 2, 3, 4})));
    const std::vector<uint8_t> over =
        PPTRecordBytes(0xF, 1, 0x0FF2, PPTRecordBytes(0, 0, 0x0FF3, LE32Bytes({5, 6, 7, 8})));
    // The children are listed in the order the client data writes them, so the output can be
    // compared with the input directly. A new kind of child has to be inserted at its place in
    // that order.
    const std::vector<uint8_t> children =
        ConcatBytes({shapeFlagsAtomBytes(0x0BDB, 1), shapeFlagsAtomBytes(0x0BDC, 4),
                     PPTRecordBytes(0, 0, 0x0BC1, LE32Bytes({3})), click, over, shapePlaceholderBytes(0, 0x0D, 0),
                     recolorAtomBytes(1, 0, 0, {}), PPTRecordBytes(0, 0, 0x041F, LE32Bytes({0x401})),
                     PPTRecordBytes(0, 0, 0x0420, {8}), PPTRecordBytes(0, 0, 0x0BDD, {2}),
                     PPTRecordBytes(0, 0, 0x0426, LE32Bytes({1, 2})), PPTRecordBytes(0, 0, 0x1388, {})});
    auto data = make<PPTOfficeArtClientData>();
    ASSERT_TRUE(readShapeOfficeArtFrom(data.get(), shapeClientDataBytes(children)));
    EXPECT_TRUE(data->shapeFlags10Atom && data->exObjRefAtom && data->mouseClickInteractiveInfo &&
                data->mouseOverInteractiveInfo && data->recolorInfoAtom);
    EXPECT_EQ(data->exObjRefAtom->exObjIdRef, 3u);
    // Of the twelve children seven have fields of their own; the five from 0x041F to the empty tag
    // list 0x1388 go into this array.
    EXPECT_EQ(data->rgShapeClientRoundtripData.size(), 5u);
    EXPECT_TRUE(data->m_pUnknownOARecords.empty());
    EXPECT_EQ(OfficeArtWrittenBytes(data.get()), shapeClientDataBytes(children));

    // A new client data with a tag list built in code measures what it writes too.
    auto fresh = make<PPTOfficeArtClientData>();
    fresh->SetupRecordHeader(0xF, 0, 0xF011);
    // No header is set up on the placeholder, yet the expected bytes hold a complete 0x0BC3
    // record, so the atom has to supply its own type and length.
    fresh->placeholderAtom = make<PlaceholderAtom>();
    auto entry = make<ShapeClientRoundtripDataSubContainerOrAtom>();
    auto list = make<ShapeProgTagsContainer>();
    list->SetupRecordHeader(0xF, 0, 0x1388);
    // The wrapper and the list inside it get the same header. The expected output has that header
    // once, so the wrapper must not add bytes of its own.
    entry->SetupRecordHeader(0xF, 0, 0x1388);
    entry->m_pContainedItem_ = list;
    fresh->rgShapeClientRoundtripData.push_back(entry);
    const std::vector<uint8_t> written = OfficeArtWrittenBytes(fresh.get());
    // The total is 32 bytes: 8 for the client data header, 16 for the placeholder and 8 for the
    // empty list. No length was read from a stream, so it has to come from the children.
    EXPECT_EQ(written.size(), fresh->GetBodyLength() + 8u);
    EXPECT_EQ(written,
              shapeClientDataBytes(ConcatBytes({shapePlaceholderBytes(0, 0, 0), PPTRecordBytes(0xF, 0, 0x1388, {})})));
}

TEST(PPTShapeRecords, ClientDataFailsOnAChildRunningPastItsBody) {
    // The last child claims 8 bytes where the client data holds 4 of them: the shape's next
    // record would be taken for its body.
    std::vector<uint8_t> child = shapePlaceholderBytes(1, 0x0D, 0);
    std::vector<uint8_t> bytes = shapeClientDataBytes(ConcatBytes({shapeFlagsAtomBytes(0x0BDB, 1), child}));
    // Offset 4 is the length field of the record header. The true body is 9 + 16 = 25 bytes and
    // the field now says 21, which leaves the placeholder its header and half of its 8-byte body.
    tsr::testing::PutLE32At(bytes, 4, uint32_t(bytes.size() - 8 - 4));
    bytes.resize(bytes.size() - 4);
    // The record that follows matters: without it the stream itself would run out and the read
    // could fail for that reason. With 12 more bytes available, only a check against the client
    // data's own end catches the overrun.
    bytes = ConcatBytes({bytes, OfficeArtRecordBytes(0, 0, 0xF00D, {0, 0, 0, 0})});
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    EXPECT_FALSE(make<PPTOfficeArtClientData>()->Read(&stream));
    // A client data whose last bytes are too few for a header fails as well.
    std::vector<uint8_t> tail = shapeClientDataBytes(ConcatBytes({shapeFlagsAtomBytes(0x0BDB, 1), {0, 0, 0}}));
    MemoryInputStream tailStream(tail.data(), uint32_t(tail.size()));
    EXPECT_FALSE(make<PPTOfficeArtClientData>()->Read(&tailStream));
}

TEST(PPTShapeRecords, AnchorKeepsTheKindItWasReadWith) {
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
        bool rect;
        int32_t left, top, right, bottom;
    };
    // The stored order is top, left, right, bottom, so 10, -20, 300, 400 gives left -20 and top
    // 10. The 8-byte form has the same order in signed 16-bit words: FF 7F reads as 32767 and 00
    // 80 as -32768. Other lengths give no rectangle but still read successfully.
    const Case cases[] = {
        {"16 bytes", LE32Bytes({10, uint32_t(-20), 300, 400}), true, -20, 10, 300, 400},
        {"8 bytes", {10, 0, 20, 0, 0xFF, 0x7F, 0x00, 0x80}, true, 20, 10, 0x7FFF, -0x8000},
        {"12 bytes, kept as they are", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, false, 0, 0, 0, 0},
        {"an empty body", {}, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> anchor = OfficeArtRecordBytes(0, 0, 0xF010, c.body);
        auto record = make<PPTOfficeArtClientAnchor>();
        ASSERT_TRUE(readShapeOfficeArtFrom(record.get(), anchor));
        // The corners start at 0 for each case, so where GetRect returns false the zero
        // expectations show that it left its outputs alone.
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        EXPECT_EQ(record->clientAnchorData->GetRect(&left, &top, &right, &bottom), c.rect);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(right, c.right);
        EXPECT_EQ(bottom, c.bottom);
        // The body must go back in the width it came in. Widening an 8-byte anchor to 16 bytes
        // would keep the corners but change the file.
        EXPECT_EQ(OfficeArtWrittenBytes(record.get()), anchor);
        auto other = make<PPTOfficeArtClientAnchor>();
        ASSERT_TRUE(readShapeOfficeArtFrom(other.get(), anchor));
        EXPECT_TRUE(record->Match(other.get()));
    }
    // A 16-byte and an 8-byte anchor of the same corners differ.
    auto wide = make<PPTOfficeArtClientAnchor>(), narrow = make<PPTOfficeArtClientAnchor>();
    // Both bodies are zeros, so the corners are equal and the stored form is the one difference
    // Match can see.
    ASSERT_TRUE(readShapeOfficeArtFrom(wide.get(), OfficeArtRecordBytes(0, 0, 0xF010, LE32Bytes({0, 0, 0, 0}))));
    ASSERT_TRUE(readShapeOfficeArtFrom(narrow.get(), OfficeArtRecordBytes(0, 0, 0xF010, std::vector<uint8_t>(8))));
    EXPECT_FALSE(wide->Match(narrow.get()));
}

TEST(PPTShapeRecords, RecolourEntriesAndPadding) {
    const std::vector<uint8_t> colorEntry = recolorEntryBytes(0xFFFF, recolorColorValueBytes(0x55));
    // Of the entry flags 0xFFFF just bit 0 survives. The byte 0x77 and the 26 filler bytes of 0x55
    // turn to zero, while the colours and index 9 stay.
    const std::vector<uint8_t> colorEntryWritten =
        ConcatBytes({{1, 0}, recolorWideColor(1, 2, 3), {9, 0}, recolorColorValueBytes(0)});
    const std::vector<uint8_t> brushEntry = recolorEntryBytes(0, recolorBrushValueBytes());
    const std::vector<uint8_t> brushEntryWritten =
        ConcatBytes({{0, 0}, recolorWideColor(1, 2, 3), {9, 0}, recolorBrushValueBytes()});
    std::vector<uint8_t> oddValue = recolorBrushValueBytes();
    // Layout word 7 is neither 0 for a colour nor 1 for a brush. The rest of the value is left as
    // it was, so a loss of any byte shows up in the comparison.
    oddValue[0] = 7;
    const std::vector<uint8_t> oddEntryWritten = ConcatBytes({{0, 0}, recolorWideColor(1, 2, 3), {9, 0}, oddValue});
    struct Case {
        const char* what;
        std::vector<uint8_t> read, written;
        size_t entries;
    };
    // Atom flags 0xFFFF come back as 0x17, which is bits 0, 1, 2 and 4, the four named flags. In
    // the third case the counts promise five entries, but after one entry of 44 bytes two bytes
    // remain: they become zero padding and the counts 3 and 2 are written unchanged. In the last
    // case the odd entry still takes 44 bytes, so the brush entry starts at body offset 56.
    const Case cases[] = {
        {"a colour and a fill in 100 bytes", recolorAtomBytes(0xFFFF, 1, 1, ConcatBytes({colorEntry, brushEntry})),
         recolorAtomBytes(0x17, 1, 1, ConcatBytes({colorEntryWritten, brushEntryWritten})), 2},
        {"four bytes after the entries are written as zeros",
         recolorAtomBytes(0, 1, 1, ConcatBytes({colorEntry, brushEntry, {9, 9, 9, 9}})),
         recolorAtomBytes(0, 1, 1, ConcatBytes({colorEntryWritten, brushEntryWritten, {0, 0, 0, 0}})), 2},
        {"counts past the body take the entries it holds", recolorAtomBytes(0, 3, 2, ConcatBytes({colorEntry, {1, 2}})),
         recolorAtomBytes(0, 3, 2, ConcatBytes({colorEntryWritten, {0, 0}})), 1},
        {"a value of another layout keeps its bytes, and the next entry is read in place",
         recolorAtomBytes(0, 2, 0, ConcatBytes({recolorEntryBytes(0, oddValue), brushEntry})),
         recolorAtomBytes(0, 2, 0, ConcatBytes({oddEntryWritten, brushEntryWritten})), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto atom = make<RecolorInfoAtom>();
        ASSERT_TRUE(ReadPPTRecordFrom(atom.get(), c.read));
        // This must be fatal: the number of entries comes from the body as well as the counts, and
        // the code after the loop indexes entries 0 and 1 of the first case.
        ASSERT_EQ(atom->rgRecolorEntry.size(), c.entries);
        EXPECT_EQ(atom->GetLength(), c.written.size());
        EXPECT_EQ(PPTWrittenBytes(atom.get()), c.written);
        // Written twice, the same bytes: the padding does not change from one save to the next.
        EXPECT_EQ(PPTWrittenBytes(atom.get()), c.written);
    }
    auto atom = make<RecolorInfoAtom>();
    ASSERT_TRUE(ReadPPTRecordFrom(atom.get(), cases[0].read));
    EXPECT_TRUE(atom->fShouldRecolor && atom->fMissingColors && atom->fMissingFills && atom->fMonoRecolor);
    EXPECT_TRUE(atom->rgRecolorEntry[0]->fDoRecolor);
    // The layout word picks the class inside the wrapper, so the cast doubles as a check of that
    // choice; it gives null for another layout.
    auto* color = dynamic_cast<RecolorEntryColor*>(atom->rgRecolorEntry[0]->colorOrBrush->m_pContainedItem_.get());
    ASSERT_TRUE(color);
    EXPECT_EQ(color->fromColor.blue, 6);
    auto* brush = dynamic_cast<RecolorEntryBrush*>(atom->rgRecolorEntry[1]->colorOrBrush->m_pContainedItem_.get());
    ASSERT_TRUE(brush);
    // The hatch is the word at offset 10 of the value, after two words and the first colour. The
    // background is the third colour, (13, 14, 15), so reading the second one instead would give
    // blue 12.
    EXPECT_EQ(brush->lbHatch, 3);
    EXPECT_EQ(brush->bgColor.blue, 15);
    EXPECT_EQ(brush->pattern, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));

    auto fresh = make<RecolorInfoAtom>();
    // An atom without entries measures 8 + 12 = 20 bytes, header included.
    EXPECT_EQ(fresh->GetLength(), 20u);
    EXPECT_EQ(PPTWrittenBytes(fresh.get()), PPTRecordBytes(0, 0, 0x0FE7, std::vector<uint8_t>(12)));
    // A body shorter than its fixed fields is a read error.
    EXPECT_FALSE(tsr::testing::PPTReadErrorReason([] {
                     ReadPPTRecordFrom(make<RecolorInfoAtom>().get(), PPTRecordBytes(0, 0, 0x0FE7, {}));
                 }).empty());
}

TEST(PPTShapeRecords, TagListKeepsItsChildrenInOrder) {
    // The four children cover the ways a list item can be held: a string tag, a binary tag with a
    // known name, a record of a foreign type and a binary tag whose name has no extension class.
    const std::vector<uint8_t> ninth = shapeBinaryTagBytes(u"___PPT9", shapeStyleAtomBytes(0x0FAC));
    const std::vector<uint8_t> raw = PPTRecordBytes(0, 0, 0x1234, {5, 6, 7});
    const std::vector<uint8_t> twelfth = shapeBinaryTagBytes(u"___PPT12", PPTRecordBytes(0, 0, 0x0424, {1}));
    const std::vector<uint8_t> list = shapeTagListBytes(ConcatBytes({shapeStringTagBytes(), ninth, raw, twelfth}));
    auto tags = make<ShapeProgTagsContainer>();
    ASSERT_TRUE(ReadPPTRecordFrom(tags.get(), list));
    ASSERT_EQ(tags->rgChildRec.size(), 4u);
    EXPECT_TRUE(dynamic_cast<ProgStringTagContainer*>(tags->rgChildRec[0]->m_pContainedItem_.get()));
    auto* binary = dynamic_cast<ShapeProgBinaryTagContainer*>(tags->rgChildRec[1]->m_pContainedItem_.get());
    ASSERT_TRUE(binary);
    EXPECT_TRUE(dynamic_cast<PP9ShapeBinaryTagExtension*>(binary->rec->m_pContainedItem_.get()));
    // A child type the list does not know is kept as a raw record with its header, so it keeps
    // both its bytes and its place between the tags.
    auto* kept = dynamic_cast<PPTBlobRecordBase*>(tags->rgChildRec[2]->m_pContainedItem_.get());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->rh_.recType, 0x1234);
    // The unfamiliar name ___PPT12 still gives a binary tag container; just the part inside falls
    // back to a class that keeps the data, so the list can be written back unchanged.
    auto* unknown = dynamic_cast<ShapeProgBinaryTagContainer*>(tags->rgChildRec[3]->m_pContainedItem_.get());
    ASSERT_TRUE(unknown);
    EXPECT_TRUE(dynamic_cast<UnknownBinaryTag*>(unknown->rec->m_pContainedItem_.get()));
    EXPECT_EQ(PPTWrittenBytes(tags.get()), list);
    EXPECT_EQ(tags->GetLength(), list.size());
}

TEST(PPTShapeRecords, ExtensionsKeepWhatFollowsTheirAtom) {
    const std::vector<uint8_t> extra = PPTRecordBytes(0, 0, 0x2222, {1, 2});
    struct Case {
        const char* what;
        std::u16string name;
        std::vector<uint8_t> data;
        uint16_t atomType;  // 0: none read
        bool read;
    };
    // The tag name selects the extension and the atom's type does not: 0x0FB1 is accepted under
    // ___PPT9 as well as ___PPT10. In the eleventh version an atom that is not the first record is
    // not picked up, yet its bytes are kept. An empty ninth-version tag has no atom to read and
    // fails the whole list.
    const Case cases[] = {
        {"ninth version", u"___PPT9", shapeStyleAtomBytes(0x0FAC), 0x0FAC, true},
        {"ninth version, any type of atom", u"___PPT9", shapeStyleAtomBytes(0x0FB1), 0x0FB1, true},
        {"ninth version, a record after the atom", u"___PPT9", ConcatBytes({shapeStyleAtomBytes(0x0FAC), extra}),
         0x0FAC, true},
        {"tenth version, a record after the atom", u"___PPT10", ConcatBytes({shapeStyleAtomBytes(0x0FB1), extra}),
         0x0FB1, true},
        {"eleventh version, the atom and one more record", u"___PPT11",
         ConcatBytes({shapeStyleAtomBytes(0x0FB6), extra}), 0x0FB6, true},
        {"eleventh version without the atom", u"___PPT11", ConcatBytes({extra, shapeStyleAtomBytes(0x0FB6)}), 0, true},
        {"ninth version without any record fails", u"___PPT9", {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tag list's next child follows the tag: it must be read as a child of the list.
        const std::vector<uint8_t> list =
            shapeTagListBytes(ConcatBytes({shapeBinaryTagBytes(c.name, c.data), shapeStringTagBytes()}));
        auto tags = make<ShapeProgTagsContainer>();
        if (!c.read) {
            EXPECT_FALSE(ReadPPTRecordFrom(tags.get(), list));
            continue;
        }
        ASSERT_TRUE(ReadPPTRecordFrom(tags.get(), list));
        // With a record after the atom the tag data is 20 + 10 = 30 bytes. An extension that
        // stopped after 20, or read on past 30, would upset the string tag behind it and this
        // count.
        ASSERT_EQ(tags->rgChildRec.size(), 2u);
        auto* binary = dynamic_cast<ShapeProgBinaryTagContainer*>(tags->rgChildRec[0]->m_pContainedItem_.get());
        ASSERT_TRUE(binary);
        PPTRecordBase* atom = nullptr;
        // The branches go by extension class, not by whether an atom was found. An
        // eleventh-version extension without its atom therefore leaves `atom` null and does not
        // reach the failure branch. The pointer is borrowed from `tags`, which has to stay alive
        // while it is used.
        if (auto* ninth = dynamic_cast<PP9ShapeBinaryTagExtension*>(binary->rec->m_pContainedItem_.get()))
            atom = ninth->styleTextPropAtom.get();
        else if (auto* tenth = dynamic_cast<PP10ShapeBinaryTagExtension*>(binary->rec->m_pContainedItem_.get()))
            atom = tenth->styleTextPropAtom.get();
        else if (auto* eleventh = dynamic_cast<PP11ShapeBinaryTagExtension*>(binary->rec->m_pContainedItem_.get()))
            atom = eleventh->styleTextPropAtom.get();
        else FAIL() << "not an extension";
        EXPECT_EQ(atom ? atom->rh_.recType : 0, c.atomType);
        // Comparing the whole list proves that records behind the atom are written again, in the
        // same order and with the lengths of the enclosing tag and list still right.
        EXPECT_EQ(PPTWrittenBytes(tags.get()), list);
        EXPECT_EQ(tags->GetLength(), list.size());
    }
}

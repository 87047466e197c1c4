// The slide, master, notes and handout containers and the records only they hold, built byte by
// byte: the order each takes its children in, what it keeps, and what it writes back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/drawing/officeart/OfficeBinaryRecordHeaderBase.h"
#include "engine/formats/ppt/PPTOfficeArtDgContainer.h"
#include "engine/formats/ppt/records/PPTBinaryTags.h"
#include "engine/formats/ppt/records/PPTBuildRecords.h"
#include "engine/formats/ppt/records/PPTColorSchemeRecords.h"
#include "engine/formats/ppt/records/PPTHeadersFootersRecords.h"
#include "engine/formats/ppt/records/PPTRoundTripRecords.h"
#include "engine/formats/ppt/records/PPTSlideChoiceRecords.h"
#include "engine/formats/ppt/records/PPTSlideContainers.h"
#include "engine/formats/ppt/records/PPTSlidePartRecords.h"
#include "engine/formats/ppt/records/PPTSlideShowRecords.h"
#include "engine/formats/ppt/records/PPTSlideTagExtensions.h"
#include "engine/formats/ppt/records/PPTSlideTagRecords.h"
#include "engine/formats/ppt/records/PPTStringAtoms.h"
#include "engine/formats/ppt/records/PPTTextStyleRecords.h"
#include "engine/formats/ppt/records/PPTTimeNodeRecords.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/support/ppt/PPTRecordTesting.h"

using namespace tsr;
using tsr::testing::AppendLE32;
using tsr::testing::ConcatBytes;
using tsr::testing::PPTReadErrorReason;
using tsr::testing::PPTRecordBytes;
using tsr::testing::PPTStringAtomBytes;
using tsr::testing::PPTWrittenBytes;
using tsr::testing::ReadPPTRecordFrom;

namespace {

// The body is 24 bytes: a 4-byte layout value, eight placeholder types, the master's id, a second
// 4-byte id, then flags and an unused field of two bytes each. The flags and the unused field are
// parameters so that a test can set bits the atom is expected to drop, then build the bytes it
// should write instead.
std::vector<uint8_t> slideAtomBytes(uint32_t masterId, uint16_t flags, uint16_t unused = 0) {
    std::vector<uint8_t> body;
    AppendLE32(body, 0x10);
    body.insert(body.end(), {1, 2, 0, 0, 0, 0, 0, 0});
    AppendLE32(body, masterId);
    AppendLE32(body, 0x100);
    body.insert(body.end(), {uint8_t(flags), uint8_t(flags >> 8), uint8_t(unused), uint8_t(unused >> 8)});
    return PPTRecordBytes(2, 0, 0x03EF, body);
}

// A drawing whose OfficeArt record holds its drawing record alone.
std::vector<uint8_t> drawingBytes(uint8_t shapes = 1) {
    // Three records nest here: the slide's drawing container, the OfficeArt container and the
    // drawing record. The shape count is the drawing record's first byte, so drawings built with
    // different counts differ in their bytes, and a test can tell which of two was taken and which
    // was kept.
    return PPTRecordBytes(0xF, 0, 0x040C,
                          PPTRecordBytes(0xF, 0, 0xF002, PPTRecordBytes(0, 1, 0xF008, {shapes, 0, 0, 0, 1, 4, 0, 0})));
}

// Instance 1 is the slide's own scheme and instance 6 a master's alternative one; the tests use
// other instances to see how each container sorts them.
std::vector<uint8_t> schemeBytes(uint16_t instance, uint8_t first = 0xFF) {
    std::vector<uint8_t> body;
    // Each colour differs from the others, so a swapped or dropped one shows: with the default
    // first value the colours start FF 00 00 00, then FE 01 10 00, and end F8 07 70 00. The fourth
    // byte is 0 because that is what the atoms write there.
    for (uint8_t i = 0; i < 8; ++i) body.insert(body.end(), {uint8_t(first - i), i, uint8_t(0x10 * i), 0});
    return PPTRecordBytes(0, instance, 0x07F0, body);
}

// For tests where the type and place of a record matter and its content does not. A type that is
// parsed, such as a text master style, needs a body of its own instead of the default four bytes.
std::vector<uint8_t> atomBytes(uint16_t type, uint16_t instance = 0, const std::vector<uint8_t>& body = {1, 2, 3, 4}) {
    return PPTRecordBytes(0, instance, type, body);
}

std::vector<uint8_t> slideShowInfoBytes() { return PPTRecordBytes(0, 0, 0x03F9, std::vector<uint8_t>(16, 0)); }

// The same container type has two roles in a slide: before the drawing it is the slide-sync
// member, after the scheme it is a round-trip record. One builder serves both, so place alone
// decides between them.
std::vector<uint8_t> slideSyncBytes() {
    return PPTRecordBytes(0xF, 0, 0x3714,
                          ConcatBytes({PPTStringAtomBytes(0, u"s"), PPTRecordBytes(0, 1, 0x0FBA, {'u', 0}),
                                       PPTRecordBytes(0, 0, 0x3715, std::vector<uint8_t>(32, 0))}));
}

// The third byte holds the flags. 0x21 sets bits 0 and 5, and bit 5 is the footer flag, which the
// headers and footers test reads back as true.
std::vector<uint8_t> hfAtomBytes() { return PPTRecordBytes(0, 0, 0x0FDA, {0, 0, 0x21, 0}); }

std::vector<uint8_t> progTagsBytes() {
    return PPTRecordBytes(0xF, 0, 0x1388, PPTRecordBytes(0xF, 0, 0x1389, PPTStringAtomBytes(0, u"k")));
}

// The list of unknown records may be null when a container kept nothing, and that counts as 0
// here.
size_t keptRecords(const PPTRecordBase* record) {
    return record->m_pUnknownPPTRecords ? record->m_pUnknownPPTRecords->size() : 0;
}

// The tag's name atom and data record, the body of a binary tag container.
std::vector<uint8_t> binaryTagBytes(const std::u16string& name, const std::vector<uint8_t>& data) {
    // The name string comes before the data record because a reader picks the class for the data
    // by that name: the same data under another name is read as another extension.
    return PPTRecordBytes(0xF, 0, 0x138A,
                          ConcatBytes({PPTStringAtomBytes(0, name), PPTRecordBytes(0, 0, 0x138B, data)}));
}

// The count is passed in freely and need not match the linked shape atoms that a test puts after
// it. That lets one test claim 0x7FFFFFFF atoms and follow the claim with a single one.
std::vector<uint8_t> linkedSlideBytes(int32_t count) {
    std::vector<uint8_t> body;
    AppendLE32(body, 0x101);
    AppendLE32(body, uint32_t(count));
    return PPTRecordBytes(0, 0, 0x2EE7, body);
}

// The second value is the first plus one, so an atom that swapped its two fields would write
// different bytes.
std::vector<uint8_t> linkedShapeBytes(uint32_t shape) {
    std::vector<uint8_t> body;
    AppendLE32(body, shape);
    AppendLE32(body, shape + 1);
    return PPTRecordBytes(0, 0, 0x2EE6, body);
}

// Every byte is 7, so any four-byte field read from the body comes out as 0x07070707, which is
// what the comment test expects of the index.
std::vector<uint8_t> commentAtomBytes() { return PPTRecordBytes(0, 0, 0x2EE1, std::vector<uint8_t>(28, 7)); }

// The last two of the 16 body bytes are unused. They are written as 0 whatever was read, so a test
// that passes another value must compare with an atom built with 0.
std::vector<uint8_t> buildAtomBytes(uint8_t unused) {
    return PPTRecordBytes(0, 0, 0x2B03, {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 1, 0, unused, unused});
}

// With its 8-byte header this atom takes 24 bytes, as the build atom does. The two together make
// the 48-byte body of a paragraph build without levels.
std::vector<uint8_t> paraBuildAtomBytes() { return PPTRecordBytes(1, 0, 0x2B09, std::vector<uint8_t>(16, 1)); }

// A time node's atom whose restart value is the given one, every other byte 0.
std::vector<uint8_t> timeNodeAtomBytes(uint8_t restart) {
    // The body is 32 bytes and the restart value starts at offset 4. Values below 256 fit in the
    // one byte set here.
    std::vector<uint8_t> body(32, 0);
    body[4] = restart;
    return PPTRecordBytes(0, 0, 0xF127, body);
}

// A level is a pair: a 12-byte level atom, then a time node container. The level number is also
// used as the node's restart value, so two levels differ in both halves.
std::vector<uint8_t> paraBuildLevelBytes(uint8_t level) {
    return ConcatBytes(
        {PPTRecordBytes(0, 0, 0x2B0A, {level, 0, 0, 0}), PPTRecordBytes(0xF, 0, 0xF144, timeNodeAtomBytes(level))});
}

}  // namespace

// Each body is read, checked member by member, written back and read again. The fixed order of the
// children gives a record its meaning, so the same type may be a member, a round-trip record or a
// kept one, depending on where it stands.
TEST(PPTSlideRecords, ASlideTakesItsChildrenInOrderAndKeepsTheRestOfItsBody) {
    const std::vector<uint8_t> atom = slideAtomBytes(0x80000000, 0x0007);
    const std::vector<uint8_t> drawing = drawingBytes();
    const std::vector<uint8_t> scheme = schemeBytes(1);
    const std::vector<uint8_t> theme = atomBytes(0x040E);
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
        // These say which optional children must be present after the read, in the order the
        // container holds them. The atom, drawing and scheme are in every body and have no flag.
        bool info, hf, sync, name, tags;
        size_t roundTrips;
        size_t kept;
    };
    // In the last case record 0x0FF2 is in no table, so it ends the round-trip records. It and the
    // two after it are kept, 3 in all, although 0x040E and 0x040F would have been round-trip
    // records on their own. Keeping them together preserves their order when the slide is written.
    const Case cases[] = {
        {"atom, drawing and scheme alone", ConcatBytes({atom, drawing, scheme}), false, false, false, false, false, 0,
         0},
        {"every child in its place",
         ConcatBytes({atom, slideShowInfoBytes(), PPTRecordBytes(0xF, 0, 0x0FD9, hfAtomBytes()), slideSyncBytes(),
                      drawing, scheme, PPTStringAtomBytes(3, u"Intro"), progTagsBytes(), theme, slideSyncBytes()}),
         true, true, true, true, true, 2, 0},
        {"the slide-sync container after the scheme is a round-trip record",
         ConcatBytes({atom, drawing, scheme, slideSyncBytes()}), false, false, false, false, false, 1, 0},
        {"a name of instance 2 is not the slide's name",
         ConcatBytes({atom, drawing, scheme, PPTStringAtomBytes(2, u"x")}), false, false, false, false, false, 0, 1},
        {"an unlisted record after the tags keeps what follows it",
         ConcatBytes({atom, drawing, scheme, progTagsBytes(), atomBytes(0x0FF2), theme, atomBytes(0x040F)}), false,
         false, false, false, true, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = PPTRecordBytes(0xF, 0, 0x03EE, c.body);
        // What follows the container is none of its children, even a round-trip record.
        const std::vector<uint8_t> stream = ConcatBytes({bytes, theme});
        // The stream ends with a theme record that lies past the container. If the slide read
        // beyond its own length, the end position would be too far and the round-trip count one
        // too high.
        auto slide = make<SlideContainer>();
        uint32_t end = 0;
        ASSERT_TRUE(ReadPPTRecordFrom(slide.get(), stream, &end));
        EXPECT_EQ(end, bytes.size());
        // The highest bit of the id is set, so this also shows that the id is held as an unsigned
        // 32-bit value.
        EXPECT_EQ(slide->slideAtom->masterIdRef, 0x80000000u);
        EXPECT_EQ(slide->slideSchemeColorSchemeAtom->rgSchemeColor.size(), 8u);
        EXPECT_EQ(slide->slideShowSlideInfoAtom != nullptr, c.info);
        EXPECT_EQ(slide->perSlideHFContainer != nullptr, c.hf);
        EXPECT_EQ(slide->rtSlideSyncInfo12 != nullptr, c.sync);
        EXPECT_EQ(slide->slideNameAtom != nullptr, c.name);
        EXPECT_EQ(slide->slideProgTagsContainer != nullptr, c.tags);
        EXPECT_EQ(slide->rgRoundTripSlide.size(), c.roundTrips);
        EXPECT_EQ(keptRecords(slide.get()), c.kept);
        // The bytes come back unchanged because the children already stand in write order and the
        // unused fields were built as 0. The length a container reports must agree with what it
        // writes, since enclosing records depend on it.
        EXPECT_EQ(PPTWrittenBytes(slide.get()), bytes);
        EXPECT_EQ(slide->GetLength(), bytes.size());
        // A second slide read from the same bytes must match the first, so the comparison has to
        // go by content and not by identity.
        auto again = make<SlideContainer>();
        ASSERT_TRUE(ReadPPTRecordFrom(again.get(), bytes));
        EXPECT_TRUE(slide->Match(again.get()));
    }
}

// Unlike a slide, a master accepts its children in mixed order, sorts them into members and lists
// by type and instance, and writes them in one fixed order. The written bytes therefore differ
// from those read.
TEST(PPTSlideRecords, AMainMasterIsWrittenInItsOwnOrderAndKeepsWhatItDoesNotTakeOnce) {
    const std::vector<uint8_t> atom = slideAtomBytes(0, 0);
    const std::vector<uint8_t> drawing = drawingBytes(), otherDrawing = drawingBytes(2);
    // Three schemes of one type are told apart by instance: 1 is the master's own, 6 goes into the
    // list of alternatives, and 2 fits neither and is kept. The alternative starts at 0x80, so its
    // colours cannot be mistaken for those of the master's own scheme.
    const std::vector<uint8_t> scheme = schemeBytes(1), alternative = schemeBytes(6, 0x80), stray = schemeBytes(2);
    // Text master styles of no level, so that each reads as a style.
    const std::vector<uint8_t> title = atomBytes(0x0FA3, 0, {0, 0}), body = atomBytes(0x0FA3, 1, {0, 0}),
                               notes = atomBytes(0x0FA3, 4, {0, 0});
    const std::vector<uint8_t> templateName = PPTStringAtomBytes(2, u"Office"), name = PPTStringAtomBytes(3, u"M");
    const std::vector<uint8_t> mapping = atomBytes(0x040F), original = atomBytes(0x041C);
    // The drawing first and a second drawing; the template name before the text styles.
    const std::vector<uint8_t> read = ConcatBytes({atom, drawing, templateName, mapping, title, scheme, otherDrawing,
                                                   alternative, stray, body, name, original, notes});
    // The members come first, then the round-trip records, then the template name, and the kept
    // records last in the order they were read. The second drawing thus precedes the stray scheme
    // here, as it did in the input.
    const std::vector<uint8_t> written = ConcatBytes({atom, alternative, title, body, notes, drawing, scheme, name,
                                                      mapping, original, templateName, otherDrawing, stray});
    auto master = make<MainMasterContainer>();
    ASSERT_TRUE(ReadPPTRecordFrom(master.get(), PPTRecordBytes(0xF, 0, 0x03F8, read)));
    EXPECT_EQ(master->rgSchemeListElementColorScheme.size(), 1u);
    EXPECT_EQ(master->rgTextMasterStyle.size(), 3u);
    EXPECT_EQ(master->rgRoundTripMainMaster.size(), 2u);
    ASSERT_NE(master->templateNameAtom, nullptr);
    ASSERT_NE(master->slideNameAtom, nullptr);
    // The second drawing and the scheme of instance 2 are kept. A repeated drawing must not
    // replace the first, or the master would lose the drawing it took.
    EXPECT_EQ(keptRecords(master.get()), 2u);
    // Red 0xFF belongs to the scheme of instance 1; the alternative's first red is 0x80. The later
    // scheme has not overwritten the earlier one.
    EXPECT_EQ(master->slideSchemeColorSchemeAtom->rgSchemeColor.at(0)->red, 0xFF);
    // Styles are looked up by record instance, not by place in the list. The notes style is third
    // in the list and is found under 4, while 3, for which no style was read, gives null.
    ASSERT_NE(master->GetTextMasterStyleAtom(4), nullptr);
    EXPECT_EQ(master->GetTextMasterStyleAtom(4)->rh_.recInstance, 4);
    EXPECT_EQ(master->GetTextMasterStyleAtom(3), nullptr);
    EXPECT_EQ(PPTWrittenBytes(master.get()), PPTRecordBytes(0xF, 0, 0x03F8, written));
    // The 8 added to the body is the record's own header.
    EXPECT_EQ(master->GetLength(), 8 + written.size());
}

// A child has to be bounded by its container, not by the stream. Either way of failing counts: a
// read that returns false or one that reports an error.
TEST(PPTSlideRecords, MasterAndNotesChildrenThatRunPastTheBodyFailTheRead) {
    // The scheme's header claims 32 bytes where the body holds 4.
    const std::vector<uint8_t> cut = {0x10, 0x00, 0xF0, 0x07, 32, 0, 0, 0, 1, 2, 3, 4};
    const std::vector<uint8_t> master = PPTRecordBytes(0xF, 0, 0x03F8, ConcatBytes({slideAtomBytes(0, 0), cut}));
    // Notes need an atom of their own type first, with an 8-byte body, before the reader gets to
    // the cut scheme.
    const std::vector<uint8_t> notes =
        PPTRecordBytes(0xF, 0, 0x03F0, ConcatBytes({atomBytes(0x03F1, 0, std::vector<uint8_t>(8, 0)), cut}));
    for (const std::vector<uint8_t>& container : {master, notes}) {
        // A stream that goes on past the container: the child must not read into it.
        const std::vector<uint8_t> bytes = ConcatBytes({container, std::vector<uint8_t>(64, 0)});
        // The record type starts at the third byte, low byte first, so 0xF8 there means the main
        // master's 0x03F8 and 0xF0 the notes container's 0x03F0.
        Ref<PPTRecordBase> record = container[2] == 0xF8 ? Ref<PPTRecordBase>(make<MainMasterContainer>())
                                                         : Ref<PPTRecordBase>(make<NotesContainer>());
        // It starts as true so that a read broken off by an error cannot pass as an ordinary
        // false: in that case the reason has to be non-empty for the check below to hold.
        bool read = true;
        const std::string reason = PPTReadErrorReason([&] { read = ReadPPTRecordFrom(record.get(), bytes); });
        EXPECT_TRUE(!read || !reason.empty());
    }
}

// Notes are less strict than slides about instances: a scheme of instance 6 and a name of instance
// 7 become members here. The children also arrive out of order and are put in write order.
TEST(PPTSlideRecords, NotesTakeNamesAndSchemesOfAnyInstanceAndKeepTheRest) {
    // The first four bytes are the slide's id, 0x101. The flags are all set and the two bytes
    // after them are not 0, so the atom written must differ: 0xFFFF becomes 0x0007 and the 9s
    // become 0.
    const std::vector<uint8_t> atom = atomBytes(0x03F1, 0, {1, 1, 0, 0, 0xFF, 0xFF, 9, 9});
    const std::vector<uint8_t> hf = PPTRecordBytes(0xF, 4, 0x0FD9, hfAtomBytes());
    const std::vector<uint8_t> read = ConcatBytes({atom, atomBytes(0x0427), hf, schemeBytes(6), drawingBytes(),
                                                   PPTStringAtomBytes(7, u"n"), drawingBytes(3), progTagsBytes()});
    auto notes = make<NotesContainer>();
    ASSERT_TRUE(ReadPPTRecordFrom(notes.get(), PPTRecordBytes(0xF, 0, 0x03F0, read)));
    EXPECT_EQ(notes->notesAtom->slideIdRef, 0x101u);
    EXPECT_TRUE(notes->notesAtom->slideFlags.fMasterBackground);
    EXPECT_EQ(notes->slideSchemeColorSchemeAtom->rh_.recInstance, 6);
    ASSERT_NE(notes->slideNameAtom, nullptr);
    EXPECT_NE(notes->slideProgTagsContainer, nullptr);
    EXPECT_EQ(notes->rgNotesRoundTripAtom.size(), 1u);
    // Both are written after the members, in the order read. The first drawing is the member and
    // the later one, built with 3 shapes, is kept.
    EXPECT_EQ(keptRecords(notes.get()), 2u);  // the headers and footers, the second drawing
    const std::vector<uint8_t> written =
        ConcatBytes({atomBytes(0x03F1, 0, {1, 1, 0, 0, 0x07, 0, 0, 0}), drawingBytes(), schemeBytes(6),
                     PPTStringAtomBytes(7, u"n"), progTagsBytes(), atomBytes(0x0427), hf, drawingBytes(3)});
    EXPECT_EQ(PPTWrittenBytes(notes.get()), PPTRecordBytes(0xF, 0, 0x03F0, written));
}

// A handout has no atom of its own in front, so its drawing comes first. Record 0x0FF2 is not in
// its round-trip table, so it is kept after the two atoms that are, and the whole is written back
// unchanged.
TEST(PPTSlideRecords, AHandoutKeepsWhatFollowsItsRoundTripAtoms) {
    const std::vector<uint8_t> bytes =
        PPTRecordBytes(0xF, 0, 0x0FC9,
                       ConcatBytes({drawingBytes(), schemeBytes(1), PPTStringAtomBytes(3, u"h"), atomBytes(0x040F),
                                    atomBytes(0x040E), atomBytes(0x0FF2)}));
    auto handout = make<HandoutContainer>();
    ASSERT_TRUE(ReadPPTRecordFrom(handout.get(), bytes));
    EXPECT_NE(handout->slideNameAtom, nullptr);
    EXPECT_EQ(handout->rgHandoutRoundTripAtom.size(), 2u);
    EXPECT_EQ(keptRecords(handout.get()), 1u);
    EXPECT_EQ(PPTWrittenBytes(handout.get()), bytes);
    EXPECT_EQ(handout->GetLength(), bytes.size());
}

// A choice record looks at the type in the header and makes the matching record, or refuses the
// read. Each table is separate: 0x0427 is taken for notes and refused for a handout.
TEST(PPTSlideRecords, ChoiceRecordsTakeOnlyTheTypesOfTheirTables) {
    struct Case {
        const char* what;
        // A plain function pointer, which the lambdas convert to because they capture nothing.
        // Each case gets a fresh choice of its own class, and all are held by the common base.
        Ref<VariableTypePPTRecord> (*make)();
        std::vector<uint8_t> bytes;
        bool reads;
    };
    const Case cases[] = {
        {"a main master", [] { return Ref<VariableTypePPTRecord>(make<MasterOrSlideContainer>()); },
         PPTRecordBytes(0xF, 0, 0x03F8, ConcatBytes({slideAtomBytes(0, 0), drawingBytes(), schemeBytes(1)})), true},
        {"a title master", [] { return Ref<VariableTypePPTRecord>(make<MasterOrSlideContainer>()); },
         PPTRecordBytes(0xF, 0, 0x03EE, ConcatBytes({slideAtomBytes(0, 0), drawingBytes(), schemeBytes(1)})), true},
        {"a notes container is no master", [] { return Ref<VariableTypePPTRecord>(make<MasterOrSlideContainer>()); },
         PPTRecordBytes(0xF, 0, 0x03F0, {}), false},
        {"a slide's slide-sync container", [] { return Ref<VariableTypePPTRecord>(make<RoundTripSlideRecord>()); },
         slideSyncBytes(), true},
        {"a main master's original id is no slide's",
         [] { return Ref<VariableTypePPTRecord>(make<RoundTripSlideRecord>()); }, atomBytes(0x041C), false},
        {"a notes master's text styles", [] { return Ref<VariableTypePPTRecord>(make<NotesRoundTripAtom>()); },
         atomBytes(0x0427), true},
        {"the handout takes no text styles", [] { return Ref<VariableTypePPTRecord>(make<HandoutRoundTripAtom>()); },
         atomBytes(0x0427), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<VariableTypePPTRecord> choice = c.make();
        // A refusal is an ordinary false here. The write check is left out for those cases, since
        // there is no contained record to write.
        ASSERT_EQ(ReadPPTRecordFrom(choice.get(), c.bytes), c.reads);
        if (c.reads) {
            EXPECT_EQ(PPTWrittenBytes(choice.get()), c.bytes);
        }
    }
}

// The 16 flag bits go in as 0xFFFF and come out as 0x0007, and the unused 0xABCD comes out as 0.
// Reading and writing such an atom is therefore not byte for byte, unlike for atoms built with
// clean values.
TEST(PPTSlideRecords, SlideAtomsKeepTheirThreeFlagsAndWriteZerosElsewhere) {
    auto atom = make<SlideAtom>();
    ASSERT_TRUE(ReadPPTRecordFrom(atom.get(), slideAtomBytes(5, 0xFFFF, 0xABCD)));
    EXPECT_TRUE(atom->slideFlags.fMasterObjects);
    EXPECT_TRUE(atom->slideFlags.fMasterScheme);
    EXPECT_TRUE(atom->slideFlags.fMasterBackground);
    EXPECT_EQ(atom->rgPlaceholderTypes.at(1), 2);
    EXPECT_EQ(PPTWrittenBytes(atom.get()), slideAtomBytes(5, 0x0007, 0));

    // A new slide's atom as the writer fills it.
    auto fresh = make<SlideAtom>();
    // Fields that are not set here must start as 0: the placeholder types, the second id and the
    // unused bytes are expected as zeros. The record version 2 comes from the atom itself.
    fresh->geom = 0x10;
    fresh->masterIdRef = 0x80000001;
    fresh->slideFlags.fMasterObjects = fresh->slideFlags.fMasterScheme = fresh->slideFlags.fMasterBackground = true;
    std::vector<uint8_t> expected = {0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    AppendLE32(expected, 0x80000001);
    expected.insert(expected.end(), {0, 0, 0, 0, 7, 0, 0, 0});
    EXPECT_EQ(PPTWrittenBytes(fresh.get()), PPTRecordBytes(2, 0, 0x03EF, expected));
}

// A scheme is written with exactly eight colours. The loop tries a write before each colour is
// added, so counts 0 to 7 are all refused, and the first write to succeed is the one after the
// loop.
TEST(PPTSlideRecords, ANewSlidesSchemeIsItsEightDefaultColoursAndAShortSchemeCannotBeWritten) {
    // clang-format off
    const uint8_t colours[8][3] = {{0xFF, 0xFF, 0xFF}, {0, 0, 0}, {0xEE, 0xEC, 0xE1}, {0x1F, 0x49, 0x7D},
                                   {0x4F, 0x81, 0xBD}, {0xC0, 0x50, 0x4D}, {0, 0, 0xFF}, {0x80, 0, 0x80}};
    // clang-format on
    auto scheme = make<SlideSchemeColorSchemeAtom>();
    std::vector<uint8_t> body;
    for (const auto& colour : colours) {
        MemoryOutputStream stream;
        EXPECT_FALSE(scheme->WriteToStream(&stream, nullptr));
        scheme->AddColor(colour[0], colour[1], colour[2]);
        body.insert(body.end(), {colour[0], colour[1], colour[2], 0});
    }
    EXPECT_EQ(PPTWrittenBytes(scheme.get()), PPTRecordBytes(0, 1, 0x07F0, body));

    // The unused byte of each colour read is written as 0.
    std::vector<uint8_t> read = schemeBytes(6);
    // Each colour is 4 bytes after the 8-byte header, with the unused byte last: offset 11 for the
    // first colour and 39 for the eighth, the last byte of the record.
    for (size_t i = 0; i < 8; ++i) read[8 + 4 * i + 3] = 0x55;
    auto element = make<SchemeListElementColorSchemeAtom>();
    ASSERT_TRUE(ReadPPTRecordFrom(element.get(), read));
    EXPECT_EQ(PPTWrittenBytes(element.get()), schemeBytes(6));
    // A body of 28 bytes holds seven colours, one too few. The read reports an error instead of
    // leaving a short scheme that could not be written later.
    EXPECT_FALSE(PPTReadErrorReason([] {
                     ReadPPTRecordFrom(make<SlideSchemeColorSchemeAtom>().get(),
                                       PPTRecordBytes(0, 1, 0x07F0, std::vector<uint8_t>(28, 0)));
                 }).empty());
}

// The container takes a date, then a footer, and nothing else as members. The first text that is
// neither ends the members, and everything from there on is kept.
TEST(PPTSlideRecords, PerSlideHeadersAndFootersKeepWhatFollowsTheirTexts) {
    const std::vector<uint8_t> date = PPTStringAtomBytes(0, u"d"), header = PPTStringAtomBytes(1, u"h"),
                               footer = PPTStringAtomBytes(2, u"f");
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
        bool date, footer;
        size_t kept;
    };
    // In the last case the header text is not expected in a slide's container, so the footer
    // behind it is kept too: 2 kept records and a null footer member. Taking the footer out of
    // turn would change the order when written.
    const Case cases[] = {
        {"the atom alone", hfAtomBytes(), false, false, 0},
        {"a footer without a date", ConcatBytes({hfAtomBytes(), footer}), false, true, 0},
        {"a header text is kept", ConcatBytes({hfAtomBytes(), date, header, footer}), true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = PPTRecordBytes(0xF, 0, 0x0FD9, c.body);
        auto container = make<PerSlideHeadersFootersContainer>();
        // The footer added after the container belongs to the stream, not to the slide. In the
        // first case the footer member must stay null in spite of it.
        ASSERT_TRUE(ReadPPTRecordFrom(container.get(), ConcatBytes({bytes, footer})));
        // The flag is read from the atom alone, so it is true even in the case with no footer
        // text. Code that needs the text has to check the member as well.
        EXPECT_TRUE(container->hfAtom->fHasFooter);
        EXPECT_EQ(container->userDateAtom != nullptr, c.date);
        EXPECT_EQ(container->footerAtom != nullptr, c.footer);
        EXPECT_EQ(keptRecords(container.get()), c.kept);
        EXPECT_EQ(PPTWrittenBytes(container.get()), bytes);
    }
}

// The tag's name decides which extension class reads the data, and each class has its own rule for
// records it does not expect.
TEST(PPTSlideRecords, SlideTagsChooseTheSlideExtensionsByName) {
    // Master styles of no level; the ninth version reads a record of another type as one too, so
    // that one needs a body a style can read.
    const std::vector<uint8_t> styles = PPTRecordBytes(0, 1, 0x0FAD, {0, 0});
    const std::vector<uint8_t> defaults = PPTRecordBytes(0, 0, 0x0424, {0x0F});
    // This has the defaults' type, 0x0424, but the two-byte body of a style without levels, so the
    // ninth version can parse it as a style in spite of its type.
    const std::vector<uint8_t> styleShaped = PPTRecordBytes(0, 0, 0x0424, {0, 0});
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
        bool reads;
        size_t tags;
        const char* extension;  // the first tag's record class, by its name
    };
    // The record that is no tag makes the whole read fail, and its tag count and extension are not
    // looked at, as the loop moves on after checking the result.
    const Case cases[] = {
        {"no tags", {}, true, 0, ""},
        {"the ninth version reads every record as a style",
         binaryTagBytes(u"___PPT9", ConcatBytes({styles, styleShaped})), true, 1, "PP9"},
        {"the twelfth version keeps what follows its defaults",
         binaryTagBytes(u"___PPT12", ConcatBytes({defaults, styles})), true, 1, "PP12"},
        {"the eleventh version has no slide extension",
         ConcatBytes(
             {binaryTagBytes(u"___PPT11", styles), PPTRecordBytes(0xF, 0, 0x1389, PPTStringAtomBytes(0, u"a"))}),
         true, 2, "unknown"},
        {"a record that is no tag", atomBytes(0x138B), false, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = PPTRecordBytes(0xF, 0, 0x1388, c.body);
        auto tags = make<SlideProgTagsContainer>();
        ASSERT_EQ(ReadPPTRecordFrom(tags.get(), bytes), c.reads);
        if (!c.reads) continue;
        ASSERT_EQ(tags->rgChildRec.size(), c.tags);
        EXPECT_EQ(PPTWrittenBytes(tags.get()), bytes);
        EXPECT_EQ(tags->GetLength(), bytes.size());
        if (!c.tags) continue;
        // Two choices lie on the way to the extension: the child of the tag list holds the binary
        // tag container, and that container's own choice holds the extension picked by name.
        auto* container = dynamic_cast<SlideProgBinaryTagContainer*>(tags->rgChildRec[0]->m_pContainedItem_.get());
        ASSERT_NE(container, nullptr);
        MSOfficeRecordBase* tag = container->rec->m_pContainedItem_.get();
        const std::string extension = dynamic_cast<PP9SlideBinaryTagExtension*>(tag)    ? "PP9"
                                      : dynamic_cast<PP12SlideBinaryTagExtension*>(tag) ? "PP12"
                                      : dynamic_cast<UnknownBinaryTag*>(tag)            ? "unknown"
                                                                                        : "";
        EXPECT_EQ(extension, c.extension);
        // Two styles were read although the second record has another type, so this version takes
        // every record in its data as a style.
        if (auto* nine = dynamic_cast<PP9SlideBinaryTagExtension*>(tag)) {
            EXPECT_EQ(nine->rgTextMasterStyleAtom.size(), 2u);
        }
        // Only the defaults become a member. The styles after them stay as raw data, which is why
        // the whole tag still writes back the same bytes.
        if (auto* twelve = dynamic_cast<PP12SlideBinaryTagExtension*>(tag)) {
            ASSERT_NE(twelve->roundTripHeaderFooterDefaultsAtom, nullptr);
            EXPECT_TRUE(twelve->roundTripHeaderFooterDefaultsAtom->fIncludeSlideNumber);
            EXPECT_NE(twelve->m_pDataRest, nullptr);
        }
    }
}

// The tenth version's data is a fixed sequence of optional children. What does not come in its
// turn ends the parsing and stays as raw rest, so it is written after the members.
TEST(PPTSlideRecords, TheTenthVersionReadsItsChildrenInOrderAndWritesTheLinkedShapesItHolds) {
    // The time is two 32-bit halves, low half first. They differ, so the check of the high half
    // further down would fail if they were swapped.
    std::vector<uint8_t> time;
    AppendLE32(time, 0x89ABCDEF);
    AppendLE32(time, 0x01D6C0A1);
    const std::vector<uint8_t> timeAtom = PPTRecordBytes(0, 0, 0x2EEB, time);
    const std::vector<uint8_t> hash = atomBytes(0x2B00);
    const std::vector<uint8_t> flags = PPTRecordBytes(0, 0, 0x2EEA, {0xFF, 0xFF, 0xFF, 0xFF});
    const std::vector<uint8_t> comment = PPTRecordBytes(0xF, 0, 0x2EE0, commentAtomBytes());
    const std::vector<uint8_t> linkedShapeLikeBytes = PPTRecordBytes(0, 0, 0x2EE9, std::vector<uint8_t>(8, 2));
    // The linked shapes are taken by count whatever their types; the time after the hash is out of
    // order: it stays in the data and is written last.
    const std::vector<uint8_t> styles10 = PPTRecordBytes(0, 0, 0x0FB2, {0, 0});  // no level
    // The count atom says 2 and two atoms follow it. The second has type 0x2EE9, not 0x2EE6, and
    // is still taken as a linked shape with its own type kept in its header.
    const std::vector<uint8_t> data = ConcatBytes(
        {styles10, comment, linkedSlideBytes(2), linkedShapeBytes(1), linkedShapeLikeBytes, flags, hash, timeAtom});
    const std::vector<uint8_t> bytes = binaryTagBytes(u"___PPT10", data);
    auto container = make<SlideProgBinaryTagContainer>();
    ASSERT_TRUE(ReadPPTRecordFrom(container.get(), bytes));
    auto* ten = dynamic_cast<PP10SlideBinaryTagExtension*>(container->rec->m_pContainedItem_.get());
    ASSERT_NE(ten, nullptr);
    EXPECT_EQ(ten->rgTextMasterStyleAtom.size(), 1u);
    EXPECT_EQ(ten->rgComment10Container.size(), 1u);
    ASSERT_NE(ten->linkedSlideAtom, nullptr);
    ASSERT_EQ(ten->rgLinkedShape10Atom.size(), 2u);
    EXPECT_EQ(ten->rgLinkedShape10Atom[1]->rh_.recType, 0x2EE9);
    ASSERT_NE(ten->slideFlagsAtom, nullptr);
    EXPECT_TRUE(ten->slideFlagsAtom->fPreserveMaster && ten->slideFlagsAtom->fOverrideMasterAnimation);
    // The hash atom was read first and the time comes before it in the sequence, so the time can
    // no longer become a member. A null member here does not mean that the data held no such
    // record.
    EXPECT_EQ(ten->slideTimeAtom, nullptr);
    EXPECT_NE(ten->hashCodeAtom, nullptr);
    EXPECT_NE(ten->m_pDataRest, nullptr);
    // All 32 bits were read as set, but only the two known flags are written, so 0xFFFFFFFF
    // becomes 3.
    const std::vector<uint8_t> threeBits = PPTRecordBytes(0, 0, 0x2EEA, {3, 0, 0, 0});
    EXPECT_EQ(PPTWrittenBytes(container.get()),
              binaryTagBytes(u"___PPT10", ConcatBytes({styles10, comment, linkedSlideBytes(2), linkedShapeBytes(1),
                                                       linkedShapeLikeBytes, threeBits, hash, timeAtom})));

    // The count written is that of the list, not the one that was read: after one shape is removed
    // the atom says 1. Code that edits the list need not update the count atom itself.
    ten->rgLinkedShape10Atom.pop_back();
    EXPECT_EQ(PPTWrittenBytes(container.get()),
              binaryTagBytes(u"___PPT10", ConcatBytes({styles10, comment, linkedSlideBytes(1), linkedShapeBytes(1),
                                                       threeBits, hash, timeAtom})));

    // The time atom in its place reads and writes its 8 bytes.
    auto inOrder = make<SlideProgBinaryTagContainer>();
    const std::vector<uint8_t> timed = binaryTagBytes(u"___PPT10", ConcatBytes({timeAtom, hash}));
    ASSERT_TRUE(ReadPPTRecordFrom(inOrder.get(), timed));
    auto* timedTen = dynamic_cast<PP10SlideBinaryTagExtension*>(inOrder->rec->m_pContainedItem_.get());
    ASSERT_NE(timedTen->slideTimeAtom, nullptr);
    EXPECT_EQ(timedTen->slideTimeAtom->fileTime->dwHighDateTime, 0x01D6C0A1u);
    EXPECT_EQ(PPTWrittenBytes(inOrder.get()), timed);

    // A count larger than the data can hold fails before any atom is made.
    auto huge = make<SlideProgBinaryTagContainer>();
    // The claim is 0x7FFFFFFF atoms where 16 bytes follow. The count has to be checked against the
    // data left before it is used to size or fill a list.
    EXPECT_FALSE(PPTReadErrorReason([&] {
                     ReadPPTRecordFrom(
                         huge.get(),
                         binaryTagBytes(u"___PPT10", ConcatBytes({linkedSlideBytes(0x7FFFFFFF), linkedShapeBytes(1)})));
                 }).empty());
}

// The three texts are all string atoms and differ by instance: 0 is the author, 1 the text and 2
// the initials. Each may be missing, but the comment's atom after them must be there.
TEST(PPTSlideRecords, CommentsTakeTheirTextsByInstanceAndTheAtomWhateverItIs) {
    const std::vector<uint8_t> author = PPTStringAtomBytes(0, u"Ann Author"), text = PPTStringAtomBytes(1, u"Hi"),
                               initials = PPTStringAtomBytes(2, u"AA"), emptyText = PPTRecordBytes(0, 1, 0x0FBA, {});
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
        bool author, text, initials;
        size_t characters;
    };
    // An empty text is not the same as a missing one: the member exists with 0 characters and is
    // written back as a record with an empty body. Dropping it would change the bytes.
    const Case cases[] = {
        {"all three texts", ConcatBytes({author, text, initials, commentAtomBytes()}), true, true, true, 2},
        {"no author", ConcatBytes({text, commentAtomBytes()}), false, true, false, 2},
        {"the atom alone", commentAtomBytes(), false, false, false, 0},
        {"an empty text", ConcatBytes({emptyText, commentAtomBytes()}), false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = PPTRecordBytes(0xF, 0, 0x2EE0, c.body);
        auto comment = make<Comment10Container>();
        ASSERT_TRUE(ReadPPTRecordFrom(comment.get(), bytes));
        EXPECT_EQ(comment->commentAuthorAtom != nullptr, c.author);
        EXPECT_EQ(comment->commentTextAtom != nullptr, c.text);
        EXPECT_EQ(comment->commentAuthorInitialsAtom != nullptr, c.initials);
        if (comment->commentTextAtom) {
            EXPECT_EQ(comment->commentTextAtom->commentText.size(), c.characters);
        }
        EXPECT_EQ(comment->commentAtom->index, 0x07070707);
        EXPECT_EQ(PPTWrittenBytes(comment.get()), bytes);
    }
    // The one record is taken as the author, which leaves nothing for the atom, and the read
    // returns false.
    EXPECT_FALSE(ReadPPTRecordFrom(make<Comment10Container>().get(), PPTRecordBytes(0xF, 0, 0x2EE0, author)));
}

// The length in the container's header decides how many levels there are: levels are read until
// the body ends, and each must be complete.
TEST(PPTSlideRecords, ParagraphBuildsReadTheirLevelsInsideTheirBodies) {
    const std::vector<uint8_t> atoms = ConcatBytes({buildAtomBytes(0), paraBuildAtomBytes()});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool reads;
        size_t levels;
    };
    std::vector<uint8_t> short40 = PPTRecordBytes(0xF, 0, 0x2B08, atoms);
    // The length field is at offset 4 of the header. The two atoms take 24 bytes each, so a length
    // of 40 leaves 16 for the second: its header and half its body. The missing bytes are still in
    // the stream, so it is the container's bound that must stop the read.
    tsr::testing::PutLE32At(short40, 4, 40);
    const Case cases[] = {
        {"recLen 48: no levels", PPTRecordBytes(0xF, 0, 0x2B08, atoms), true, 0},
        {"two levels",
         PPTRecordBytes(0xF, 0, 0x2B08, ConcatBytes({atoms, paraBuildLevelBytes(1), paraBuildLevelBytes(2)})), true, 2},
        {"recLen 40 cuts the second atom", short40, false, 0},
        {"a level without its time node",
         PPTRecordBytes(0xF, 0, 0x2B08, ConcatBytes({atoms, PPTRecordBytes(0, 0, 0x2B0A, {1, 0, 0, 0})})), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto build = make<ParaBuildContainer>();
        bool read = false;
        const std::string reason = PPTReadErrorReason([&] { read = ReadPPTRecordFrom(build.get(), c.bytes); });
        // A read can fail by returning false or by reporting an error, and both count as not read.
        // Starting from false also covers a read that is broken off before it returns.
        EXPECT_EQ(read && reason.empty(), c.reads);
        if (!c.reads) continue;
        EXPECT_EQ(build->rgParaBuildLevel.size(), c.levels);
        EXPECT_EQ(PPTWrittenBytes(build.get()), c.bytes);
        EXPECT_EQ(build->GetLength(), c.bytes.size());
    }
}

// A build list holds choices, each wrapping one build container. The paragraph build goes in with
// unused bytes 0xAA and comes out with zeros, so the list is compared with bytes built for
// writing.
TEST(PPTSlideRecords, BuildListsTakeChartDiagramAndParagraphBuildsOnly) {
    const std::vector<uint8_t> chart = PPTRecordBytes(
        0xF, 0, 0x2B04, ConcatBytes({buildAtomBytes(0), PPTRecordBytes(0, 0, 0x2B05, {1, 0, 0, 0, 0, 0, 0, 0})}));
    const std::vector<uint8_t> para =
        PPTRecordBytes(0xF, 0, 0x2B08, ConcatBytes({buildAtomBytes(0xAA), paraBuildAtomBytes()}));
    const std::vector<uint8_t> paraWritten =
        PPTRecordBytes(0xF, 0, 0x2B08, ConcatBytes({buildAtomBytes(0), paraBuildAtomBytes()}));
    auto list = make<BuildListContainer>();
    ASSERT_TRUE(ReadPPTRecordFrom(list.get(), PPTRecordBytes(0xF, 0, 0x2B02, ConcatBytes({chart, para}))));
    ASSERT_EQ(list->rgChildRec.size(), 2u);
    EXPECT_NE(dynamic_cast<ChartBuildContainer*>(list->rgChildRec[0]->m_pContainedItem_.get()), nullptr);
    EXPECT_NE(dynamic_cast<ParaBuildContainer*>(list->rgChildRec[1]->m_pContainedItem_.get()), nullptr);
    EXPECT_EQ(PPTWrittenBytes(list.get()), PPTRecordBytes(0xF, 0, 0x2B02, ConcatBytes({chart, paraWritten})));

    // Record 0x2B05 belongs inside a chart build and is no build itself, so the list refuses it
    // although a valid chart build follows.
    auto failing = make<BuildListContainer>();
    EXPECT_FALSE(ReadPPTRecordFrom(
        failing.get(), PPTRecordBytes(0xF, 0, 0x2B02, ConcatBytes({PPTRecordBytes(0xF, 0, 0x2B05, {}), chart}))));
    // The list is not emptied when the read fails. A caller has to go by the result and not by the
    // number of children.
    EXPECT_EQ(failing->rgChildRec.size(), 1u);
}

// The eight flags sit on every second bit of the field, so 0xFFFFFFFF is written as 0x5555: bits
// 0, 2, 4 and so on up to 14. The bits between them are dropped.
TEST(PPTSlideRecords, AnimationInformationKeepsItsEightFlagsAndItsSound) {
    auto atomBody = [](uint32_t flags) {
        std::vector<uint8_t> body = {1, 2, 3, 0xFE};
        AppendLE32(body, flags);
        // The body is filled up to its 28 bytes with 0x11 so that lost or shifted fields show, and
        // the last two bytes are set to 0 because the atom writes zeros there.
        body.resize(28, 0x11);
        body[26] = body[27] = 0;
        return PPTRecordBytes(1, 0, 0x0FF1, body);
    };
    struct Case {
        uint32_t flags, written;
        bool automatic, reverse;
    };
    // The value 0x4 sets the automatic flag alone, which ties that flag to bit 2. With all bits
    // set, all the flags checked are true, so the second value serves for the other three.
    const Case cases[] = {{0x4, 0x4, true, false}, {0xFFFFFFFF, 0x5555, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        auto atom = make<AnimationInfoAtom>();
        ASSERT_TRUE(ReadPPTRecordFrom(atom.get(), atomBody(c.flags)));
        EXPECT_EQ(atom->fAutomatic, c.automatic);
        EXPECT_EQ(atom->fReverse, c.reverse);
        EXPECT_EQ(atom->fSound, c.reverse);
        EXPECT_EQ(atom->fAnimateBg, c.reverse);
        EXPECT_EQ(PPTWrittenBytes(atom.get()), atomBody(c.written));
    }
    auto fresh = make<AnimationInfoContainer>();
    // A new container already holds its atom: 8 bytes for the container's header, 8 for the atom's
    // and 28 for the atom's body make 44.
    EXPECT_EQ(fresh->GetLength(), 44u);
    const std::vector<uint8_t> written = PPTWrittenBytes(fresh.get());
    ASSERT_EQ(written.size(), 44u);
    // Past the two headers this is byte 20 of the atom's body, which starts as 0xFE in a new atom
    // and not as 0.
    EXPECT_EQ(written[8 + 8 + 20], 0xFE);

    // A sound after the container is not its own.
    const std::vector<uint8_t> sound = PPTRecordBytes(
        0xF, 0, 0x07E6,
        ConcatBytes({PPTStringAtomBytes(0, u"s"), PPTStringAtomBytes(2, u"1"), PPTRecordBytes(0, 0, 0x07E7, {1, 2})}));
    const std::vector<uint8_t> alone = PPTRecordBytes(0xF, 0, 0x1014, atomBody(0x4));
    auto info = make<AnimationInfoContainer>();
    uint32_t end = 0;
    // The sound starts right where the container ends. The animation must stop at its own length,
    // leave the sound member null and report the end of the container, so that the next reader
    // finds the sound.
    ASSERT_TRUE(ReadPPTRecordFrom(info.get(), ConcatBytes({alone, sound}), &end));
    EXPECT_EQ(end, alone.size());
    EXPECT_EQ(info->animationSound, nullptr);
    const std::vector<uint8_t> withSound = PPTRecordBytes(0xF, 0, 0x1014, ConcatBytes({atomBody(0x4), sound}));
    auto sounding = make<AnimationInfoContainer>();
    ASSERT_TRUE(ReadPPTRecordFrom(sounding.get(), withSound));
    EXPECT_NE(sounding->animationSound, nullptr);
    EXPECT_EQ(PPTWrittenBytes(sounding.get()), withSound);
}

namespace {

// Logs the slide-show records a walk starts, by type, and hands the drawing to an OfficeArt walk
// that logs "art" for each OfficeArt record.
class SlideWalkLog : public OfficeBinaryTraverserBase {
public:
    // The log is borrowed, not owned, and must outlive the walk and any walker made from it.
    explicit SlideWalkLog(std::vector<std::string>* log, bool officeArt = false) : m_log(log), m_officeArt(officeArt) {}
    // The new walker writes to the same log, so drawing entries appear in between the slide's own
    // entries at the point where the drawing is walked.
    Ref<OfficeBinaryTraverserBase> CreateOfficeArtTraverser() override { return make<SlideWalkLog>(m_log, true); }
    // The base class is told of the record first, then the record is logged. A slide-show record
    // gives its type in hexadecimal; another record gives "art" inside a drawing and "?"
    // elsewhere, so a stray one would show up in the comparison.
    void RecordStart(Object* record) override {
        OfficeBinaryTraverserBase::RecordStart(record);
        char type[16];
        if (const auto* ppt = dynamic_cast<const PPTRecordBase*>(record))
            std::snprintf(type, sizeof type, "0x%04X", unsigned(ppt->rh_.recType));
        else std::snprintf(type, sizeof type, "%s", m_officeArt ? "art" : "?");
        // Consecutive "art" entries are folded into one. The test then depends on where the
        // drawing is walked, not on how many OfficeArt records it holds.
        if (m_log->empty() || m_log->back() != "art" || std::string(type) != "art") m_log->push_back(type);
    }

private:
    std::vector<std::string>* m_log;
    bool m_officeArt;
};

}  // namespace

// The walk follows the order in which the members are written and visits wrappers as well as what
// they wrap, so a choice and its contained record log the same type twice.
TEST(PPTSlideRecords, ASlideIsWalkedInWriteOrderAndItsExtensionOnlyToItsTimeNodes) {
    const std::vector<uint8_t> timeNode = PPTRecordBytes(0xF, 1, 0xF144, timeNodeAtomBytes(1));
    // The data holds a hash atom and a time node, one that the walk passes over and one that it
    // reaches, both in the order the tenth version reads them.
    const std::vector<uint8_t> tags =
        PPTRecordBytes(0xF, 0, 0x1388, binaryTagBytes(u"___PPT10", ConcatBytes({atomBytes(0x2B00), timeNode})));
    const std::vector<uint8_t> bytes =
        PPTRecordBytes(0xF, 0, 0x03EE,
                       ConcatBytes({slideAtomBytes(0, 0), slideShowInfoBytes(), drawingBytes(), schemeBytes(1), tags,
                                    atomBytes(0x040E)}));
    auto slide = make<SlideContainer>();
    ASSERT_TRUE(ReadPPTRecordFrom(slide.get(), bytes));
    std::vector<std::string> log;
    auto walk = make<SlideWalkLog>(&log);
    slide->Traverse(walk.get());
    // The tag's choice child, its container, the choice holding the extension and the extension;
    // the hash is not walked. A round-trip choice child and the atom it holds.
    const std::vector<std::string> expected = {"0x03EE", "0x03EF", "0x03F9", "0x040C", "art",    "0x07F0", "0x1388",
                                               "0x138A", "0x138A", "0x0FBA", "0x0FBA", "0xF144", "0x040E", "0x040E"};
    // The two 0x0FBA entries are the extension and the choice around it, which carry the type of
    // the tag's name atom. The time node follows as 0xF144, and no entry appears for the 0xF127
    // atom inside it. A change to the walk order or to a wrapper's header changes this list.
    EXPECT_EQ(log, expected);
}

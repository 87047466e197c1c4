// The document's text information, master text styles, rulers, line-breaking settings and fonts,
// built byte by byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/records/PPTStorageRecords.h"
#include "engine/formats/ppt/records/PPTTextExceptions.h"
#include "engine/formats/ppt/records/PPTTextStyleRecords.h"
#include "tests/support/ppt/PPTRecordTesting.h"

using namespace tsr;
using tsr::testing::AppendLE16;
using tsr::testing::AppendLE32;
using tsr::testing::ConcatBytes;
using tsr::testing::PPTReadErrorReason;
using tsr::testing::PPTRecordBytes;
using tsr::testing::PPTWrittenBytes;
using tsr::testing::ReadPPTRecordFrom;
using tsr::testing::operator+;

namespace {

std::vector<uint8_t> styleWords(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> bytes;
    for (uint32_t word : words) AppendLE16(bytes, word);
    return bytes;
}

std::vector<uint8_t> styleLongs(std::initializer_list<uint32_t> values) {
    std::vector<uint8_t> bytes;
    for (uint32_t value : values) AppendLE32(bytes, value);
    return bytes;
}

// A level's paragraph and character exceptions: an alignment and a size, 12 bytes.
std::vector<uint8_t> styleLevelBytes(uint16_t alignment, uint16_t size) {
    // Each long is a mask, and the word after it is the one value the mask announces: 0x800 an
    // alignment, 0x20000 a size. That makes 4 + 2 + 4 + 2 bytes.
    return ConcatBytes({styleLongs({0x800}), styleWords({alignment}), styleLongs({0x20000}), styleWords({size})});
}

// The count is written as given and not checked against the bytes in levels, so the caller must
// keep the two in step. The text type goes into the record's instance.
std::vector<uint8_t> masterStyleBytes(uint16_t textType, uint16_t cLevels, const std::vector<uint8_t>& levels) {
    return PPTRecordBytes(0, textType, 0x0FA3, ConcatBytes({styleWords({cLevels}), levels}));
}

// Builds a 68-byte body: 32 name units filled up with zeros, then four single bytes. Those four
// stay within the bits that the atom writes back, so the record survives a round trip unchanged.
std::vector<uint8_t> entityAtomBytes(const std::u16string& name, uint16_t instance = 0) {
    std::vector<uint8_t> body;
    for (size_t i = 0; i < 32; ++i) AppendLE16(body, i < name.size() ? name[i] : 0);
    body.insert(body.end(), {1, 1, 0x04, 0x22});
    return PPTRecordBytes(0, instance, 0x0FB7, body);
}

// Reads bytes as a Record with a fresh read/write state, checks that it writes them back and
// measures what it writes.
template <class Record>
Ref<Record> readStyleRecordBack(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& expected = {}) {
    // An empty expected list means that the bytes themselves must come back. Reading must use up
    // all of them, and GetLength is asked after writing, since writing can lower a style atom's
    // count of levels.
    auto record = make<Record>();
    auto helper = make<PPTReadWriteHelper>();
    uint32_t end = 0;
    EXPECT_TRUE(ReadPPTRecordFrom(record.get(), bytes, &end, helper.get()));
    EXPECT_EQ(end, bytes.size());
    // This names the style atom whose levels are being read, and so tells a level whether its
    // number comes first. Left set after the read, it would mislead a later level read with the
    // same state.
    EXPECT_EQ(helper->m_pCurrentTextMasterStyleAtom, nullptr);
    const std::vector<uint8_t> written = PPTWrittenBytes(record.get(), helper.get());
    EXPECT_EQ(written, expected.empty() ? bytes : expected);
    EXPECT_EQ(record->GetLength(), written.size());
    return record;
}

}  // namespace

TEST(PPTTextStyleRecords, ExceptionAtomsHoldOneExceptionInTheirBody) {
    // The paragraph defaults' reserved word is written as 0 whatever was read.
    readStyleRecordBack<TextPFExceptionAtom>(PPTRecordBytes(0, 0, 0x0FA5, styleWords({0xBEEF, 0, 0})),
                                             PPTRecordBytes(0, 0, 0x0FA5, styleWords({0, 0, 0})));
    // An atom without values is 14 bytes: 8 of header, 2 reserved and 4 of mask.
    auto empty = make<TextPFExceptionAtom>();
    EXPECT_EQ(empty->GetLength(), 14u);
    // Setting a value also sets its bit in the mask, here 0x800 and 0x200000, together 0x200800.
    // The direction 0 is written too: its bit makes it present, not its value.
    empty->SetAlign(1);
    empty->SetTextDirection(0);
    EXPECT_EQ(PPTWrittenBytes(empty.get()),
              PPTRecordBytes(0, 0, 0x0FA5, ConcatBytes({styleWords({0}), styleLongs({0x200800}), styleWords({1, 0})})));

    // Mask 0x00030000 announces two values, which follow in the order of their bits: 5 for
    // 0x10000, then the size 18 for 0x20000.
    auto cf = readStyleRecordBack<TextCFExceptionAtom>(
        PPTRecordBytes(0, 0, 0x0FA4, ConcatBytes({styleLongs({0x00030000}), styleWords({5, 18})})));
    EXPECT_EQ(cf->cf->fontSize, 18);
    auto si = readStyleRecordBack<TextSIExceptionAtom>(
        PPTRecordBytes(0, 0, 0x0FA9, ConcatBytes({styleLongs({0x2}), styleWords({0x0409})})));
    EXPECT_EQ(si->textSIException->lid, 0x0409);
    auto ruler = readStyleRecordBack<TextRulerAtom>(
        PPTRecordBytes(0, 0, 0x0FA6, ConcatBytes({styleLongs({0x400}), styleWords({144})})));
    EXPECT_EQ(ruler->textRuler->indent3, 144);

    // An exception cannot read past its atom's body, even where the stream goes on.
    const std::vector<uint8_t> cut = ConcatBytes(
        {PPTRecordBytes(0, 0, 0x0FA4, styleLongs({0x00020000})), PPTRecordBytes(0, 0, 0x0FA4, styleLongs({0}))});
    // The first mask announces a size, but the body ends right after it. The second record's bytes
    // come next, so without the limit the read would take part of its header as the size.
    auto atom = make<TextCFExceptionAtom>();
    EXPECT_NE(PPTReadErrorReason([&] { ReadPPTRecordFrom(atom.get(), cut); }), "");
}

TEST(PPTTextStyleRecords, MasterStyleLevelsCarryTheirNumberFromTextTypeFive) {
    struct Case {
        const char* what;
        std::vector<uint8_t> in;
        size_t levels;
    };
    // The body sizes show the difference: a level of type 0 or 1 takes 12 bytes, one of type 5
    // takes 14, because its number comes before the exceptions.
    const Case cases[] = {
        {"no levels: a two-byte body", masterStyleBytes(0, 0, {}), 0},
        {"body text, two levels without numbers",
         masterStyleBytes(1, 2, styleLevelBytes(1, 20) + styleLevelBytes(2, 18)), 2},
        {"centre body, one level with its number first",
         masterStyleBytes(5, 1, styleWords({3}) + styleLevelBytes(1, 20)), 1},
        {"five levels",
         masterStyleBytes(0, 5,
                          ConcatBytes({styleLevelBytes(0, 44), styleLevelBytes(0, 40), styleLevelBytes(0, 36),
                                       styleLevelBytes(0, 32), styleLevelBytes(0, 28)})),
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto atom = readStyleRecordBack<TextMasterStyleAtom>(c.in);
        EXPECT_EQ(atom->cLevels, c.levels);
        for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(atom->GetTextMasterStyleLevel(i) != nullptr, size_t(i) < c.levels);
        EXPECT_EQ(atom->GetTextMasterStyleLevel(-1), nullptr);
    }
    EXPECT_EQ(make<TextMasterStyleAtom>()->GetLength(), 10u);

    // The number read, 3, is kept in the level but does not choose its place: the level still
    // lands in lstLvl1.
    auto centre = readStyleRecordBack<TextMasterStyleAtom>(cases[2].in);
    EXPECT_EQ(centre->lstLvl1->level, 3);
    EXPECT_EQ(centre->lstLvl1->pf->textAlignment, 1);
    EXPECT_EQ(centre->lstLvl1->cf->fontSize, 20);

    // A level read by itself reads its number while the state names an atom of type 5 or more.
    auto helper = make<PPTReadWriteHelper>();
    // Set by hand, as no atom is reading this level. The atom named has type 5, so the number 2 is
    // taken before the 12 bytes of exceptions, 14 bytes in all.
    helper->m_pCurrentTextMasterStyleAtom = centre.get();
    const std::vector<uint8_t> numbered = styleWords({2}) + styleLevelBytes(0, 12);
    MemoryInputStream stream(numbered.data(), uint32_t(numbered.size()));
    auto level = make<TextMasterStyleLevel>();
    ASSERT_TRUE(level->ReadFromStream(&stream, helper.get()));
    EXPECT_EQ(level->level, 2);
    EXPECT_EQ(stream.GetOffset(), numbered.size());
}

TEST(PPTTextStyleRecords, MasterStyleWritesTheLevelsItHoldsBeforeTheFirstGap) {
    auto atom = readStyleRecordBack<TextMasterStyleAtom>(masterStyleBytes(
        1, 4,
        ConcatBytes({styleLevelBytes(1, 1), styleLevelBytes(2, 2), styleLevelBytes(3, 3), styleLevelBytes(4, 4)})));
    // Opens a gap below the fourth level, which is still held. Writing stops at the gap, so two
    // levels go out, and the count of 4 is brought down to 2 in the atom itself.
    atom->lstLvl3 = nullptr;
    EXPECT_EQ(PPTWrittenBytes(atom.get()), masterStyleBytes(1, 2, styleLevelBytes(1, 1) + styleLevelBytes(2, 2)));
    EXPECT_EQ(atom->cLevels, 2);
    EXPECT_EQ(atom->GetTextMasterStyleLevel(2), nullptr);

    // A level of a centred type built without a number writes its index.
    auto built = make<TextMasterStyleAtom>();
    built->SetupRecordHeader(0, 6, 0x0FA3);
    built->lstLvl1 = make<TextMasterStyleLevel>();
    built->lstLvl2 = make<TextMasterStyleLevel>();
    built->lstLvl2->level = 4;
    // Each level is five words: its number and two empty masks of two words each. The first has no
    // number set and gets its index, 0; the second keeps the 4 it was given rather than its index,
    // 1.
    EXPECT_EQ(PPTWrittenBytes(built.get()),
              masterStyleBytes(6, 2, ConcatBytes({styleWords({0, 0, 0, 0, 0}), styleWords({4, 0, 0, 0, 0})})));
    EXPECT_EQ(built->GetLength(), 8u + 2 + 2 * 10);
}

TEST(PPTTextStyleRecords, LevelsAfterTheFifthAreKeptSoTheCountStaysTrue) {
    std::vector<uint8_t> six;
    // Level n has alignment n and size 10 + n, in 12 bytes. Five levels go into the atom's slots;
    // the sixth stays as 12 bytes in m_furtherLevels and is written back after the fifth, so a
    // count of 6 still holds.
    for (uint16_t n = 0; n < 6; ++n) six = six + styleLevelBytes(n, 10 + n);
    auto atom = readStyleRecordBack<TextMasterStyleAtom>(masterStyleBytes(1, 6, six));
    EXPECT_EQ(atom->m_furtherLevels.size(), 12u);

    // The extension atoms keep their count as read: three levels stay three, six stay six.
    std::vector<uint8_t> nineLevels;
    // Each level is ten bytes: a mask with one bit, the word n it announces and a second, empty
    // mask. The word tells the levels apart: GetLevel(2) below must hold 2.
    for (uint16_t n = 0; n < 6; ++n)
        nineLevels = nineLevels + ConcatBytes({styleLongs({0x02000000}), styleWords({n}), styleLongs({0})});
    const std::vector<uint8_t> firstThree(nineLevels.begin(), nineLevels.begin() + 3 * 10);
    auto three = readStyleRecordBack<TextMasterStyle9Atom>(
        PPTRecordBytes(0, 1, 0x0FAD, ConcatBytes({styleWords({3}), firstThree})));
    EXPECT_EQ(three->cLevels, 3);
    EXPECT_EQ(three->GetLevel(2)->pf9->fBulletHasAutoNumber, 2);
    readStyleRecordBack<TextMasterStyle9Atom>(PPTRecordBytes(0, 1, 0x0FAD, ConcatBytes({styleWords({6}), nineLevels})));
    // Holds both levels for the count of 2, in unequal parts: six bytes for the first, a mask and
    // its value 7, and four for the second, an empty mask.
    const std::vector<uint8_t> tenLevels = ConcatBytes({styleLongs({0x01000000}), styleWords({7}), styleLongs({0})});
    auto ten = readStyleRecordBack<TextMasterStyle10Atom>(
        PPTRecordBytes(0, 0, 0x0FB2, ConcatBytes({styleWords({2}), tenLevels})));
    EXPECT_EQ(ten->GetLevel(0)->cf10->wEAFontRef, 7);

    // A count above five with nothing after the fifth level is written as the five levels it has.
    std::vector<uint8_t> five(nineLevels.begin(), nineLevels.begin() + 5 * 10);
    readStyleRecordBack<TextMasterStyle9Atom>(PPTRecordBytes(0, 0, 0x0FAD, ConcatBytes({styleWords({9}), five})),
                                              PPTRecordBytes(0, 0, 0x0FAD, ConcatBytes({styleWords({5}), five})));
}

TEST(PPTTextStyleRecords, DocumentTextInfoTakesItsChildrenInOrder) {
    const std::vector<uint8_t> kinsoku =
        PPTRecordBytes(0xF, 2, 0x0FC8,
                       ConcatBytes({PPTRecordBytes(0, 3, 0x0FD2, styleLongs({1})),
                                    PPTRecordBytes(0, 0, 0x0FBA, styleWords({'(', '['})),
                                    PPTRecordBytes(0, 1, 0x0FBA, styleWords({')'}))}));
    const std::vector<uint8_t> fonts =
        PPTRecordBytes(0xF, 0, 0x07D5, ConcatBytes({entityAtomBytes(u"Arial"), entityAtomBytes(u"Noto Serif CJK JP", 1)}));
    const std::vector<uint8_t> cf = PPTRecordBytes(0, 0, 0x0FA4, styleLongs({0}));
    const std::vector<uint8_t> pf = PPTRecordBytes(0, 0, 0x0FA5, styleWords({0, 0, 0}));
    const std::vector<uint8_t> ruler = PPTRecordBytes(0, 0, 0x0FAB, styleLongs({0}));
    const std::vector<uint8_t> si = PPTRecordBytes(0, 0, 0x0FA9, styleLongs({0}));
    const std::vector<uint8_t> style = masterStyleBytes(0, 1, styleLevelBytes(1, 18));
    // Two of these come after the master style. They match no child of the container, so they are
    // kept apart and written back at the end.
    const std::vector<uint8_t> unknown = PPTRecordBytes(0, 0, 0x0FB0, {1, 2, 3});

    auto full = readStyleRecordBack<DocumentTextInfoContainer>(
        PPTRecordBytes(0xF, 0, 0x03F2, ConcatBytes({kinsoku, fonts, cf, pf, ruler, si, style, unknown, unknown})));
    ASSERT_NE(full->kinsoku, nullptr);
    EXPECT_EQ(full->kinsoku->kinsokuLeadingAtom->m_characters, u"([");
    ASSERT_EQ(full->fontCollection->rgFontCollectionEntry.size(), 2u);
    EXPECT_EQ(full->fontCollection->rgFontCollectionEntry[1]->fontEntityAtom->GetFaceName(), u"Noto Serif CJK JP");
    EXPECT_EQ(full->textMasterStyleAtom->lstLvl1->cf->fontSize, 18);
    ASSERT_NE(full->m_pUnknownPPTRecords, nullptr);
    EXPECT_EQ(full->m_pUnknownPPTRecords->size(), 2u);

    // The header after the optional children is the special-information atom's whatever its type.
    const std::vector<uint8_t> odd = PPTRecordBytes(0, 0, 0x0FAA, styleLongs({0}));
    auto least = readStyleRecordBack<DocumentTextInfoContainer>(PPTRecordBytes(0xF, 0, 0x03F2, odd + style));
    EXPECT_EQ(least->kinsoku, nullptr);
    EXPECT_EQ(least->fontCollection, nullptr);
    EXPECT_EQ(least->textSIDefaultsAtom->rh_.recType, 0x0FAA);
    EXPECT_EQ(least->m_pUnknownPPTRecords, nullptr);

    // The master style atom cannot be done without.
    auto unfinished = make<DocumentTextInfoContainer>();
    // The body ends after two of the children. Reading then answers false, whereas an exception
    // cut short by its body raises an error.
    EXPECT_FALSE(ReadPPTRecordFrom(unfinished.get(), PPTRecordBytes(0xF, 0, 0x03F2, cf + si)));
    EXPECT_TRUE(full->Match(readStyleRecordBack<DocumentTextInfoContainer>(PPTWrittenBytes(full.get())).get()));
    EXPECT_FALSE(full->Match(least.get()));
}

TEST(PPTTextStyleRecords, KinsokuContainersTellTheirAtomsApart) {
    const std::vector<uint8_t> atom = PPTRecordBytes(0, 3, 0x0FD2, styleLongs({2}));
    struct Case {
        const char* what;
        std::vector<uint8_t> rest;
        bool leading;
        bool following;
    };
    // Instance 0 makes an atom the leading one, while 1 and 7 both make it the following one. A
    // lone atom is therefore not taken as leading merely because it comes first.
    const Case cases[] = {
        {"the atom alone", {}, false, false},
        {"a following atom alone", PPTRecordBytes(0, 1, 0x0FBA, styleWords({'!'})), false, true},
        {"both", PPTRecordBytes(0, 0, 0x0FBA, styleWords({'$'})) + PPTRecordBytes(0, 1, 0x0FBA, styleWords({'!'})),
         true, true},
        {"atoms of any type, told apart by instance",
         PPTRecordBytes(0, 0, 0x1234, {}) + PPTRecordBytes(0, 7, 0x5678, {}), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto container = readStyleRecordBack<KinsokuContainer>(PPTRecordBytes(0xF, 2, 0x0FC8, atom + c.rest));
        EXPECT_EQ(container->kinsokuAtom->level, 2);
        EXPECT_EQ(container->kinsokuLeadingAtom != nullptr, c.leading);
        EXPECT_EQ(container->kinsokuFollowingAtom != nullptr, c.following);
    }

    // Version 9 takes its atoms by type and instance; another record stays a kept one.
    const std::vector<uint8_t> atom9 = PPTRecordBytes(0, 3, 0x0FD2, styleLongs({0xFFFFFF1B}));
    const std::vector<uint8_t> other = PPTRecordBytes(0, 0, 0x0FB0, {1});
    auto nine = readStyleRecordBack<Kinsoku9Container>(
        PPTRecordBytes(0xF, 2, 0x0FC8, atom9 + other),
        PPTRecordBytes(0xF, 2, 0x0FC8, PPTRecordBytes(0, 3, 0x0FD2, styleLongs({0x1B})) + other));
    EXPECT_EQ(nine->kinsokuLeadingAtom, nullptr);
    EXPECT_EQ(nine->kinsokuFollowingAtom, nullptr);
    EXPECT_EQ(nine->kinsoku9Atom->korLevel, 3);
    EXPECT_EQ(nine->kinsoku9Atom->scLevel, 2);
    EXPECT_EQ(nine->kinsoku9Atom->tcLevel, 1);
    EXPECT_EQ(nine->kinsoku9Atom->jpnLevel, 0);
    EXPECT_EQ(nine->m_pUnknownPPTRecords->size(), 1u);

    // An odd last byte of characters is skipped: the record ends where its header says.
    auto odd = readStyleRecordBack<KinsokuLeadingAtom>(PPTRecordBytes(0, 0, 0x0FBA, {'a', 0, 'b', 0, 'c'}),
                                                       PPTRecordBytes(0, 0, 0x0FBA, {'a', 0, 'b', 0}));
    // Five bytes hold two whole characters. The fifth is read past and not kept, so the written
    // body has four.
    EXPECT_EQ(odd->m_dwChars, 2u);
    EXPECT_EQ(odd->m_pUnknownTrailingBytes, nullptr);
}

TEST(PPTTextStyleRecords, FontEntriesStayInsideTheirCollection) {
    const std::vector<uint8_t> data0 = PPTRecordBytes(0, 0, 0x0FB8, {1, 2});
    // 68 bytes is the body size of a font entity atom, which lets this record be read below as the
    // entity that opens the second entry.
    const std::vector<uint8_t> data1 = PPTRecordBytes(0, 1, 0x0FB8, std::vector<uint8_t>(68, 0));
    const std::vector<uint8_t> data2 = PPTRecordBytes(0, 2, 0x0FB8, {3});
    // Within an entry the instances must rise. 0 and 2 fill the first and third places; 1 after 2
    // does not go back to fill the second.
    auto fonts = readStyleRecordBack<FontCollectionContainer>(
        PPTRecordBytes(0xF, 0, 0x07D5, ConcatBytes({entityAtomBytes(u"Symbol"), data0, data2, data1})));
    ASSERT_EQ(fonts->rgFontCollectionEntry.size(), 2u);
    const Ref<FontCollectionEntry>& first = fonts->rgFontCollectionEntry[0];
    EXPECT_NE(first->fontEmbedData1, nullptr);
    EXPECT_EQ(first->fontEmbedData2, nullptr);
    EXPECT_NE(first->fontEmbedData3, nullptr);
    EXPECT_EQ(first->fontEmbedData4, nullptr);
    // The data record of instance 1 after instance 2 begins the next entry.
    EXPECT_EQ(fonts->rgFontCollectionEntry[1]->fontEntityAtom->rh_.recType, 0x0FB8);

    EXPECT_TRUE(readStyleRecordBack<FontCollectionContainer>(PPTRecordBytes(0xF, 0, 0x07D5, {}))
                    ->rgFontCollectionEntry.empty());
    EXPECT_TRUE(readStyleRecordBack<FontCollection10Container>(PPTRecordBytes(0xF, 0, 0x07D6, entityAtomBytes(u"A")))
                    ->rgFontCollectionEntry.size() == 1);

    // An entry that would run past the collection fails rather than take the record after it.
    std::vector<uint8_t> entity = entityAtomBytes(u"Arial");
    const std::vector<uint8_t> overlong =
        ConcatBytes({PPTRecordBytes(0xF, 0, 0x07D5, std::vector<uint8_t>(entity.begin(), entity.begin() + 40)),
                     std::vector<uint8_t>(entity.begin() + 40, entity.end())});
    auto collection = make<FontCollectionContainer>();
    EXPECT_NE(PPTReadErrorReason([&] { ReadPPTRecordFrom(collection.get(), overlong); }), "");
}

TEST(PPTTextStyleRecords, FontEntityAtomsKeepTheirWholeFaceNameAndNamedBits) {
    std::vector<uint8_t> body;
    for (char16_t unit : std::u16string(u"Arial")) AppendLE16(body, unit);
    AppendLE16(body, 0);
    while (body.size() < 64) body.push_back(0x41);  // what follows the terminator is kept too
    body.insert(body.end(), {0x80, 0xFF, 0xFF, 0x22});
    std::vector<uint8_t> expected = body;
    // Of the two bytes given as 0xFF, the first keeps only its lowest bit and the second its low
    // four, so 1 and 0x0F are written.
    expected[65] = 1;
    expected[66] = 0x0F;
    auto atom =
        readStyleRecordBack<FontEntityAtom>(PPTRecordBytes(0, 3, 0x0FB7, body), PPTRecordBytes(0, 3, 0x0FB7, expected));
    EXPECT_EQ(atom->GetFaceName(), u"Arial");
    EXPECT_EQ(atom->lfCharSet, 0x80);
    EXPECT_TRUE(atom->fEmbedSubsetted);
    EXPECT_TRUE(atom->truetypeFontType);
    EXPECT_TRUE(atom->fNoFontSubstitution);
    EXPECT_EQ(atom->lfPitchAndFamily, 0x22);

    // The face name does not take part in matching; the other members do.
    auto renamed = readStyleRecordBack<FontEntityAtom>(PPTRecordBytes(0, 3, 0x0FB7, expected));
    renamed->lfFaceName[0] = u'B';
    EXPECT_TRUE(atom->Match(renamed.get()));
    renamed->lfPitchAndFamily = 0;
    EXPECT_FALSE(atom->Match(renamed.get()));

    // Bit 0, fSubset, is clear and bit 1, fSubsetOptionConfirmed, is set; the bits above are
    // dropped, which leaves 2.
    auto flags = readStyleRecordBack<FontEmbedFlags10Atom>(PPTRecordBytes(0, 0, 0x32C8, styleLongs({0xFFFFFFFE})),
                                                           PPTRecordBytes(0, 0, 0x32C8, styleLongs({2})));
    EXPECT_FALSE(flags->fSubset);
    EXPECT_TRUE(flags->fSubsetOptionConfirmed);
}

TEST(PPTTextStyleRecords, TheReadWriteStateNumbersLiveRecords) {
    auto info = make<PPTInfo>();
    info->init(nullptr);
    auto* helper = dynamic_cast<PPTReadWriteHelper*>(info->m_pReadWriteHelper_.get());
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->m_nextPersistId, 1u);
    // The next id stays one above the highest seen: 7 moves it from 1 to 8, and the later 3 leaves
    // it there. AddNextLiveRecord then gives out 8 and moves it to 9. The list keeps the order of
    // adding, not the order of the ids.
    helper->AddLiveRecord(make<PPTBlobRecordBase>(0, 0, 0x03E8), 7);
    helper->AddLiveRecord(make<PPTBlobRecordBase>(0, 0, 0x03F8), 3);
    EXPECT_EQ(helper->AddNextLiveRecord(make<PPTBlobRecordBase>(0, 0, 0x03EE)), 8u);
    EXPECT_EQ(helper->m_nextPersistId, 9u);
    ASSERT_EQ(helper->m_pLiveRecords.size(), 3u);
    EXPECT_EQ(helper->m_pLiveRecords[1]->m_persistIdRef, 3u);
    // The next position is one past the position reported, but a negative report does not pull it
    // below 0: -5 leaves it at 0, and 4 moves it to 5.
    helper->UpdateNextPlaceholderPosition(-5);
    EXPECT_EQ(helper->GetNextPlaceholderPosition(), 0);
    helper->UpdateNextPlaceholderPosition(4);
    EXPECT_EQ(helper->GetNextPlaceholderPosition(), 5);
}

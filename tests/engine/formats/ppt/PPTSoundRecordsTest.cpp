// The document's sound collection and its sound containers, built byte by byte.
#include <gtest/gtest.h>

#include <vector>

#include "engine/formats/ppt/records/PPTSoundRecords.h"
#include "engine/formats/ppt/records/PPTStringAtoms.h"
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

// Builds a sound container whose strings are told apart by the first argument of
// PPTStringAtomBytes: 0 for the name, 1 for the extension, 2 for the id and 3 for the built-in id.
// Extension and built-in id can be left out, while the data record is present even when dataLength
// is 0.
std::vector<uint8_t> soundBytes(bool extension, bool builtin, uint32_t dataLength) {
    std::vector<std::vector<uint8_t>> parts = {PPTStringAtomBytes(0, u"Ab")};
    if (extension) parts.push_back(PPTStringAtomBytes(1, u".wav"));
    parts.push_back(PPTStringAtomBytes(2, u"7"));
    if (builtin) parts.push_back(PPTStringAtomBytes(3, u"12"));
    parts.push_back(PPTRecordBytes(0, 0, 0x07E7, std::vector<uint8_t>(dataLength, 0x5A)));
    std::vector<uint8_t> body;
    for (const auto& part : parts) body.insert(body.end(), part.begin(), part.end());
    return PPTRecordBytes(0xF, 0, 0x07E6, body);
}

// Puts the atom with the seed 3 before the sounds, which are passed as records already joined. An
// empty argument gives a collection with that atom alone.
std::vector<uint8_t> collectionBytes(const std::vector<uint8_t>& sounds) {
    std::vector<uint8_t> seed;
    AppendLE32(seed, 3);
    return PPTRecordBytes(1, 0, 0x07E4, ConcatBytes({PPTRecordBytes(0, 0, 0x07E5, seed), sounds}));
}

}  // namespace

TEST(PPTSoundRecords, CollectionReadsItsSoundsAndWritesThemBack) {
    struct Case {
        const char* what;
        std::vector<uint8_t> sounds;
        size_t count;
    };
    // The two sounds complement each other: the first has an extension and no built-in id, the
    // second the reverse and a data record of length 0.
    const Case cases[] = {
        {"the atom alone", {}, 0},
        {"two sounds, one with a built-in id", ConcatBytes({soundBytes(true, false, 5), soundBytes(false, true, 0)}),
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = collectionBytes(c.sounds);
        auto collection = make<SoundCollectionContainer>();
        ASSERT_TRUE(ReadPPTRecordFrom(collection.get(), bytes));
        EXPECT_EQ(collection->soundCollectionAtom->soundIdSeed, 3);
        ASSERT_EQ(collection->rgSoundContainer.size(), c.count);
        // Indexing is valid only when the case has sounds; the count was asserted just before, so
        // elements 0 and 1 exist here.
        if (c.count) {
            const SoundContainer* second = collection->rgSoundContainer[1].get();
            // The second sound goes from its name straight to its id, so the reader must leave the
            // extension null and not take the id string for it.
            EXPECT_EQ(second->soundExtensionAtom, nullptr);
            EXPECT_EQ(second->soundIdAtom->soundId, u"7");
            ASSERT_NE(second->builtinIdAtom, nullptr);
            EXPECT_EQ(second->builtinIdAtom->soundBuiltinId, u"12");
            EXPECT_EQ(collection->rgSoundContainer[0]->soundExtensionAtom->soundExtension, u".wav");
        }
        EXPECT_EQ(PPTWrittenBytes(collection.get()), bytes);
    }
}

TEST(PPTSoundRecords, SoundContainerMeasuresWhatItWrites) {
    auto sound = make<SoundContainer>();
    const std::vector<uint8_t> bytes = soundBytes(true, false, 100);
    ASSERT_TRUE(ReadPPTRecordFrom(sound.get(), bytes));
    // Header 8, name 8 + 4, extension 8 + 8, id 8 + 2 and data 8 + 100 add up to 154. Strings take
    // two bytes a character.
    EXPECT_EQ(sound->GetLength(), 154u);
    EXPECT_EQ(sound->soundDataBlob->m_ulDataLength, 100u);
    EXPECT_EQ(PPTWrittenBytes(sound.get()), bytes);
}

TEST(PPTSoundRecords, ExtensionReadsFourCharactersAndKeepsALongerRest) {
    // Five characters of two bytes make a 10-byte body. The first 8 bytes become ".mid", and the
    // "x" must survive outside the string for the written bytes to match.
    const std::vector<uint8_t> ten = PPTRecordBytes(0, 1, 0x0FBA, {'.', 0, 'm', 0, 'i', 0, 'd', 0, 'x', 0});
    auto longer = make<SoundExtensionAtom>();
    ASSERT_TRUE(ReadPPTRecordFrom(longer.get(), ten));
    EXPECT_EQ(longer->soundExtension, u".mid");
    EXPECT_EQ(PPTWrittenBytes(longer.get()), ten);
    EXPECT_EQ(longer->GetLength(), ten.size());

    auto shorter = make<SoundExtensionAtom>();
    // With two characters the body is 4 bytes, half of what the extension needs. The id atom
    // behind it supplies enough bytes to read on, so the test fails if the reader fills up from
    // the next record instead of reporting an error.
    EXPECT_FALSE(PPTReadErrorReason([&] {
                     ReadPPTRecordFrom(shorter.get(), ConcatBytes({PPTRecordBytes(0, 1, 0x0FBA, {'.', 0, 'a', 0}),
                                                                   PPTStringAtomBytes(2, u"9")}));
                 }).empty());
}

TEST(PPTSoundRecords, ASoundWithoutItsDataTakesNothingOutsideItsBody) {
    const std::vector<uint8_t> body = ConcatBytes({PPTStringAtomBytes(0, u"Ab"), PPTStringAtomBytes(2, u"7")});
    // The data record stands after the container, not in it. The container's length covers just
    // the name and the id, so a reader that ignores this limit would pick up the three bytes.
    const std::vector<uint8_t> followed =
        ConcatBytes({PPTRecordBytes(0xF, 0, 0x07E6, body), PPTRecordBytes(0, 0, 0x07E7, {1, 2, 3})});
    auto sound = make<SoundContainer>();
    // Starts as true so that a read broken off by an error leaves it unchanged. The check below
    // then depends on the reason, and a read that succeeds without one fails.
    bool read = true;
    const std::string reason = PPTReadErrorReason([&] { read = ReadPPTRecordFrom(sound.get(), followed); });
    // Either way of refusing is accepted, a false result or a reported error.
    EXPECT_TRUE(!read || !reason.empty());
    // The blob object exists even after the refused read, and its length must still be 0, not the
    // 3 of the record outside.
    EXPECT_EQ(sound->soundDataBlob->m_ulDataLength, 0u);
}

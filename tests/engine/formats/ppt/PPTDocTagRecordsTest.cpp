// The document's programmable tags and its "___PPT9" to "___PPT12" extensions, built byte by byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/ppt/records/PPTBinaryTags.h"
#include "engine/formats/ppt/records/PPTDiffRecords.h"
#include "engine/formats/ppt/records/PPTDocTagExtensions.h"
#include "engine/formats/ppt/records/PPTDocTagRecords.h"
#include "engine/formats/ppt/records/PPTDocumentExt9Records.h"
#include "engine/formats/ppt/records/PPTExObjRecords.h"
#include "engine/formats/ppt/records/PPTRoundTripRecords.h"
#include "engine/formats/ppt/records/PPTStringAtoms.h"
#include "engine/formats/ppt/records/PPTTagRecords.h"
#include "engine/formats/ppt/records/PPTTextStyleRecords.h"
#include "engine/formats/ppt/records/PPTViewRecords.h"
#include "tests/support/ppt/PPTRecordTesting.h"

using namespace tsr;
using tsr::testing::ConcatBytes;
using tsr::testing::PPTRecordBytes;
using tsr::testing::PPTStringAtomBytes;
using tsr::testing::PPTWrittenBytes;
using tsr::testing::ReadPPTRecordFrom;

namespace {

// A binary tag container: the name atom, then the data record holding data.
std::vector<uint8_t> docBinaryTagBytes(const std::u16string& name, const std::vector<uint8_t>& data) {
    // Arguments to PPTRecordBytes run version, instance, type, body, and it puts an 8-byte header
    // before the body. The tag's extension class is chosen by the name atom, so the name must come
    // before the data record.
    return PPTRecordBytes(0xF, 0, 0x138A,
                          ConcatBytes({PPTStringAtomBytes(0, name), PPTRecordBytes(0, 0, 0x138B, data)}));
}

// The tag a binary tag container of those bytes holds, read as the document reads it.
template <class Tag>
Ref<Tag> readDocTag(const std::vector<uint8_t>& bytes, Ref<DocProgBinaryTagContainer>* container = nullptr) {
    // Returns null when the name chose a tag of another class than Tag, so callers assert on the
    // result before using it. The returned Ref has to hold the tag by itself, since the container
    // read here goes out of scope.
    auto read = make<DocProgBinaryTagContainer>();
    EXPECT_TRUE(ReadPPTRecordFrom(read.get(), bytes));
    // The helper demands a byte-exact round trip, so it suits data that is written back as it was
    // read. Tests whose output differs from the input, by order or by cleared bits, read the
    // container themselves.
    EXPECT_EQ(PPTWrittenBytes(read.get()), bytes);
    EXPECT_EQ(read->GetLength(), bytes.size());
    if (container) *container = read;
    return Ref<Tag>(dynamic_cast<Tag*>(read->rec->m_pContainedItem_.get()));
}

// A default-made record written out gives valid input bytes for tests that need the record to be
// present but do not look into it.
std::vector<uint8_t> newRecordBytes(Ref<PPTRecordBase> record) { return PPTWrittenBytes(record.get()); }

// A master style of no levels, told apart by its text type.
std::vector<uint8_t> styleAtomBytes(uint8_t textType) { return PPTRecordBytes(0, textType, 0x0FAD, {0, 0}); }

// Returns the body of the data record, which starts after three headers and the name's text. For
// "___PPT12" the text takes 16 bytes, so the name atom ends at 8 + 8 + 16 = 32 and the data starts
// at 40.
std::vector<uint8_t> tagDataOf(const std::vector<uint8_t>& container) {
    // The container's header, the name atom's (whose length the name gives) and the data header.
    const size_t name = 8 + 8 + container[8 + 4];
    // One byte of the name atom's length is read above, the lowest of four, so this holds for
    // names shorter than 256 bytes. The second 8 skips the header of the data record.
    return std::vector<uint8_t>(container.begin() + name + 8, container.end());
}

}  // namespace

TEST(PPTDocTagRecords, TheTagListChoosesStringAndBinaryTags) {
    // A list that was never read writes a bare header with length 0, and those same bytes must
    // read back as a list without children.
    EXPECT_EQ(PPTWrittenBytes(make<DocProgTagsContainer>().get()), PPTRecordBytes(0xF, 0, 0x1388, {}));
    auto empty = make<DocProgTagsContainer>();
    ASSERT_TRUE(ReadPPTRecordFrom(empty.get(), PPTRecordBytes(0xF, 0, 0x1388, {})));
    EXPECT_TRUE(empty->rgChildRec.empty());

    const std::vector<uint8_t> stringTag = PPTRecordBytes(0xF, 0, 0x1389, PPTStringAtomBytes(0, u"name"));
    struct Named {
        std::u16string name;
        const char* kind;
    };
    // The match on names is exact: "___ppt10" differs from a known name in case alone and still
    // falls to UnknownBinaryTag, as "other" does. Unknown names are no error, for the list must
    // write them back unchanged.
    const Named tags[] = {{u"___PPT9", "9"},   {u"___PPT10", "10"},   {u"___PPT11", "11"},
                          {u"___PPT12", "12"}, {u"___ppt10", "kept"}, {u"other", "kept"}};
    std::vector<uint8_t> body = stringTag;
    // The tags carry an empty data record, so the class chosen can depend on nothing but the name.
    for (const Named& tag : tags) body = ConcatBytes({body, docBinaryTagBytes(tag.name, {})});
    const std::vector<uint8_t> bytes = PPTRecordBytes(0xF, 0, 0x1388, body);
    auto list = make<DocProgTagsContainer>();
    ASSERT_TRUE(ReadPPTRecordFrom(list.get(), bytes));
    // One string tag and the six binary tags of the table.
    ASSERT_EQ(list->rgChildRec.size(), 7u);
    EXPECT_NE(dynamic_cast<ProgStringTagContainer*>(list->rgChildRec[0]->m_pContainedItem_.get()), nullptr);
    for (size_t i = 0; i < std::size(tags); ++i) {
        SCOPED_TRACE(tags[i].kind);
        // Child 0 is the string tag, so the binary tag for table row i sits at i + 1.
        auto* container = dynamic_cast<DocProgBinaryTagContainer*>(list->rgChildRec[i + 1]->m_pContainedItem_.get());
        ASSERT_NE(container, nullptr);
        MSOfficeRecordBase* tag = container->rec->m_pContainedItem_.get();
        // A dynamic_cast of a null pointer gives null, so a container whose choice was never set
        // ends as "none" and fails the comparison instead of crashing.
        const std::string kind = dynamic_cast<PP9DocBinaryTagExtension*>(tag)    ? "9"
                                 : dynamic_cast<PP10DocBinaryTagExtension*>(tag) ? "10"
                                 : dynamic_cast<PP11DocBinaryTagExtension*>(tag) ? "11"
                                 : dynamic_cast<PP12DocBinaryTagExtension*>(tag) ? "12"
                                 : dynamic_cast<UnknownBinaryTag*>(tag)          ? "kept"
                                                                                 : "none";
        EXPECT_EQ(kind, tags[i].kind);
    }
    EXPECT_EQ(PPTWrittenBytes(list.get()), bytes);
    EXPECT_EQ(list->GetLength(), bytes.size());

    // The choice child read alone chooses by the name in its body.
    const std::vector<uint8_t> name = PPTStringAtomBytes(0, u"___PPT11");
    // The choice is driven by hand here: ReadHeader comes first, then SetupContainedItem makes the
    // item. The stream ends after the name atom, with no data record behind it, which shows that
    // the name is enough to choose by.
    auto choice = make<DocProgBinaryTagSubContainerOrAtom>();
    MemoryInputStream stream(name.data(), uint32_t(name.size()));
    ASSERT_TRUE(choice->ReadHeader(&stream, nullptr));
    EXPECT_TRUE(choice->SetupContainedItem(&stream, nullptr));
    EXPECT_NE(dynamic_cast<PP11DocBinaryTagExtension*>(choice->m_pContainedItem_.get()), nullptr);
}

TEST(PPTDocTagRecords, Version9TakesItsRecordsInAnyOrderAndWritesThemInItsOwn) {
    const std::vector<uint8_t> hyperlink = newRecordBytes(make<ExHyperlink9Container>());
    // The two blip collections differ in content, one empty and one holding an entity, so the
    // bytes written tell which of them was kept.
    const std::vector<uint8_t> blipA = PPTRecordBytes(0xF, 0, 0x07F8, {});
    const std::vector<uint8_t> blipB = PPTRecordBytes(
        0xF, 0, 0x07F8, PPTRecordBytes(0, 0, 0x07F9, ConcatBytes({{2, 0}, PPTRecordBytes(0, 0, 0xF200, {2})})));
    // A type the version 9 extension has no member for. It must end up in m_rgOtherDataRecords
    // with its bytes intact.
    const std::vector<uint8_t> unlisted = PPTRecordBytes(0, 0, 0x7777, {3, 3, 3});
    const std::vector<uint8_t> advisor = PPTRecordBytes(0, 0, 0x177A, {1, 0, 0, 0});
    // data is what the tag's data record holds when read, written is what it must hold afterwards,
    // and the three counts are the sizes of the extension's lists.
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        std::vector<uint8_t> written;
        size_t styles;
        size_t hyperlinks;
        size_t others;
    };
    // Records of one kind keep their order among themselves while the kinds are regrouped:
    // hyperlink, style 1, style 2 comes back as style 1, style 2, hyperlink. The advisor atom in
    // the last case has a member of its own, so it does not count among the others.
    const Case cases[] = {
        {"a hyperlink, then two style atoms", ConcatBytes({hyperlink, styleAtomBytes(1), styleAtomBytes(2)}),
         ConcatBytes({styleAtomBytes(1), styleAtomBytes(2), hyperlink}), 2, 1, 0},
        {"two blip collections keep the second", ConcatBytes({blipA, blipB}), blipB, 0, 0, 0},
        {"a record of another type is passed and written after the others",
         ConcatBytes({unlisted, advisor, styleAtomBytes(0)}), ConcatBytes({styleAtomBytes(0), advisor, unlisted}), 1, 0,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = docBinaryTagBytes(u"___PPT9", c.data);
        // readDocTag would not do here, because it expects the written bytes to equal the ones
        // read.
        auto container = make<DocProgBinaryTagContainer>();
        ASSERT_TRUE(ReadPPTRecordFrom(container.get(), bytes));
        auto* extension = dynamic_cast<PP9DocBinaryTagExtension*>(container->rec->m_pContainedItem_.get());
        ASSERT_NE(extension, nullptr);
        EXPECT_EQ(extension->rgTextMasterStyle9.size(), c.styles);
        EXPECT_EQ(extension->rgExternalHyperlink9.size(), c.hyperlinks);
        EXPECT_EQ(extension->m_rgOtherDataRecords.size(), c.others);
        const std::vector<uint8_t> written = PPTWrittenBytes(container.get());
        EXPECT_EQ(written, docBinaryTagBytes(u"___PPT9", c.written));
        // The length is checked against the written bytes, not the input. With two blip
        // collections the output lacks the 8 bytes of the dropped empty one, and a length
        // remembered from the header read would be wrong.
        EXPECT_EQ(container->GetLength(), written.size());
    }
}

TEST(PPTDocTagRecords, Version10TakesItsRecordsInItsOrderAndKeepsWhatItLeaves) {
    const std::vector<uint8_t> fonts = PPTRecordBytes(0xF, 0, 0x07D6, {4});
    // Two little-endian 32-bit values, both 0x00000140, which is the 320 expected of x below.
    const std::vector<uint8_t> grid = PPTRecordBytes(0, 0, 0x040D, {0x40, 1, 0, 0, 0x40, 1, 0, 0});
    const std::vector<uint8_t> copyright = PPTStringAtomBytes(1, u"(c)");
    const std::vector<uint8_t> keywords = PPTStringAtomBytes(2, u"k");
    const std::vector<uint8_t> password = PPTStringAtomBytes(5, u"pw");
    // An empty diff tree is enough to move the reader past the places that come before the diff
    // trees.
    const std::vector<uint8_t> diff = newRecordBytes(make<DiffTree10Container>());

    // The grid spacing before the font collection: the collection is left, and written back after.
    auto gridFirst = readDocTag<PP10DocBinaryTagExtension>(docBinaryTagBytes(u"___PPT10", ConcatBytes({grid, fonts})));
    ASSERT_NE(gridFirst, nullptr);
    ASSERT_NE(gridFirst->gridSpacingAtom, nullptr);
    EXPECT_EQ(gridFirst->gridSpacingAtom->x, 320);
    // The place of the font collection lies before that of the grid spacing, so once the grid is
    // taken the collection can no longer be. The round trip inside readDocTag proves that its
    // bytes are still written after the grid.
    EXPECT_EQ(gridFirst->fontCollectionContainer, nullptr);
    EXPECT_TRUE(gridFirst->rgDiffTree10Container.empty());

    // String atoms of instances 1 and 2 at their places; after the diff trees any instance is the
    // modify password.
    auto strings = readDocTag<PP10DocBinaryTagExtension>(
        docBinaryTagBytes(u"___PPT10", ConcatBytes({fonts, copyright, keywords, diff, password})));
    ASSERT_NE(strings, nullptr);
    EXPECT_NE(strings->fontCollectionContainer, nullptr);
    EXPECT_NE(strings->copyrightAtom, nullptr);
    EXPECT_NE(strings->keywordsAtom, nullptr);
    EXPECT_EQ(strings->rgDiffTree10Container.size(), 1u);
    ASSERT_NE(strings->modifyPasswordAtom, nullptr);
    // Instance 5 is neither of the two checked earlier, and it is kept as read, so the atom writes
    // back under the same header.
    EXPECT_EQ(strings->modifyPasswordAtom->rh_.recInstance, 5);

    // A copyright at the keywords' place is no keyword: with no diff tree before it, the password
    // takes it.
    auto late =
        readDocTag<PP10DocBinaryTagExtension>(docBinaryTagBytes(u"___PPT10", ConcatBytes({keywords, copyright})));
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->copyrightAtom, nullptr);
    EXPECT_NE(late->keywordsAtom, nullptr);
    EXPECT_NE(late->modifyPasswordAtom, nullptr);
}

TEST(PPTDocTagRecords, Versions11And12TakeTheirRecords) {
    // An outline record alone, without the smart tag store, shows that a missing store is skipped
    // and does not shift the record after it.
    const std::vector<uint8_t> outline11 = PPTRecordBytes(0xF, 0, 0x0FB5, {});
    auto v11 = readDocTag<PP11DocBinaryTagExtension>(docBinaryTagBytes(u"___PPT11", outline11));
    ASSERT_NE(v11, nullptr);
    EXPECT_EQ(v11->smartTagStore11, nullptr);
    EXPECT_NE(v11->outlineTextProps, nullptr);

    // An empty data record holds no flags and is written back empty.
    auto empty = readDocTag<PP12DocBinaryTagExtension>(docBinaryTagBytes(u"___PPT12", {}));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->rtDocFlagsAtom, nullptr);
    // rhData is the header of the data record, whose length of 0 is what tells the reader that
    // there is no flags record to read.
    EXPECT_EQ(empty->rhData.recLen, 0u);

    const std::vector<uint8_t> flags = PPTRecordBytes(0, 0, 0x0425, {1});
    const std::vector<uint8_t> styles = PPTRecordBytes(0, 0, 0x0428, {'<', '/', '>'});
    auto v12 = readDocTag<PP12DocBinaryTagExtension>(docBinaryTagBytes(u"___PPT12", ConcatBytes({flags, styles})));
    ASSERT_NE(v12, nullptr);
    ASSERT_NE(v12->rtDocFlagsAtom, nullptr);
    EXPECT_TRUE(v12->rtDocFlagsAtom->fCompressPicturesOnSave);

    // The first record is read as the flags whatever its type: its bits beyond the one named are
    // written as 0.
    const std::vector<uint8_t> other = PPTRecordBytes(0, 0, 0x0424, {0x0B});
    // Read without readDocTag, since clearing the extra bits makes the output differ from the
    // input.
    auto container = make<DocProgBinaryTagContainer>();
    ASSERT_TRUE(ReadPPTRecordFrom(container.get(), docBinaryTagBytes(u"___PPT12", other)));
    // 0x0B is binary 1011: bit 0 is the named flag and stays, bits 1 and 3 are dropped, leaving
    // 0x01. The header keeps the type 0x0424 it was read with.
    EXPECT_EQ(tagDataOf(PPTWrittenBytes(container.get())), PPTRecordBytes(0, 0, 0x0424, {0x01}));
}

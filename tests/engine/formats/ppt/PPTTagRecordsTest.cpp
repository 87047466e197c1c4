// Programmable tags: the string tag, the binary tag kept whole, the extension of a known name and
// the choice of a binary tag's record by its name, built byte by byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/ppt/records/PPTBinaryTags.h"
#include "engine/formats/ppt/records/PPTRecordBases.h"
#include "engine/formats/ppt/records/PPTRoundTripRecords.h"
#include "engine/formats/ppt/records/PPTStringAtoms.h"
#include "engine/formats/ppt/records/PPTTagRecords.h"
#include "engine/foundation/MemoryInputStream.h"
#include "platform/foundation/String.h"
#include "tests/support/ppt/PPTRecordTesting.h"

using namespace tsr;
using tsr::testing::ConcatBytes;
using tsr::testing::PPTReadErrorReason;
using tsr::testing::PPTRecordBytes;
using tsr::testing::PPTStringAtomBytes;
using tsr::testing::PPTWrittenBytes;
using tsr::testing::ReadPPTRecordFrom;

namespace {

std::vector<uint8_t> tagDataBytes(const std::vector<uint8_t>& data) { return PPTRecordBytes(0, 0, 0x138B, data); }

std::u16string textOfTagName(const PrintableUnicodeString& name) {
    std::u16string text;
    for (uint32_t i = 0; i < name.m_ulChars; ++i)
        text += char16_t(name.m_pBytes[2 * i] | name.m_pBytes[2 * i + 1] << 8);
    return text;
}

// An extension as the levels' are: one colour-mapping atom in its data when the data starts with one.
class ColorMappingTagExtension : public BinaryTagExtensionBase {
public:
    bool ReadSecondBody(PPTBodyReader& data) override {
        if (data.Peek(0x040F)) data.Take((mapping = make<RoundTripColorMappingAtom>()).get());
        return true;
    }
    bool WriteSecondBody(BaseBinaryOutputStream* stream, Object* context) override {
        return PPTWriteRecord(mapping.get(), stream, context);
    }
    uint32_t GetLength() override { return BinaryTagExtensionBase::GetLength() + PPTRecordLength(mapping.get()); }

    Ref<RoundTripColorMappingAtom> mapping;
};

const PPTBinaryTagName kColorMappingTagNames[] = {
    {u"___PPT10", &MakePPTBinaryTagExtension<ColorMappingTagExtension>},
};

// Reads the binary tag that fills bytes as a container's body would.
Ref<MSOfficeRecordBase> readTagOf(std::span<const PPTBinaryTagName> names, const std::vector<uint8_t>& bytes,
                                  uint32_t* end = nullptr) {
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    Ref<MSOfficeRecordBase> tag;
    EXPECT_TRUE(PPTReadBinaryTag(names, &stream, nullptr, bytes.size(), &tag));
    if (end) *end = stream.GetOffset();
    return tag;
}

}  // namespace

TEST(PPTTagRecords, StringTagsTakeTheirValueWhenTheBodyHoldsMore) {
    const std::vector<uint8_t> name = PPTStringAtomBytes(0, u"owner");
    const std::vector<uint8_t> value = PPTStringAtomBytes(1, u"Ann");
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
        bool hasValue;
        uint16_t valueType;
        size_t keptRecords;
        size_t keptBytes;
    };
    const Case cases[] = {
        {"a name and a value", ConcatBytes({name, value}), true, 0x0FBA, 0, 0},
        {"a name alone", name, false, 0, 0, 0},
        {"a value of another type is taken all the same", ConcatBytes({name, PPTRecordBytes(0, 7, 0x1234, {'x', 0})}),
         true, 0x1234, 0, 0},
        {"a record after the value stays in the tag", ConcatBytes({name, value, PPTRecordBytes(0, 0, 0x0FBA, {})}),
         true, 0x0FBA, 1, 0},
        {"fewer bytes than a header after the name are kept as bytes", ConcatBytes({name, {1, 2, 3}}), false, 0, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tag is followed by a record of its list, which its reading must leave alone.
        const std::vector<uint8_t> tagBytes = PPTRecordBytes(0xF, 0, 0x1389, c.body);
        const std::vector<uint8_t> bytes = ConcatBytes({tagBytes, PPTRecordBytes(0, 1, 0x0FBA, {'y', 0})});
        auto tag = make<ProgStringTagContainer>();
        uint32_t end = 0;
        ASSERT_TRUE(ReadPPTRecordFrom(tag.get(), bytes, &end));
        EXPECT_EQ(end, tagBytes.size());
        EXPECT_EQ(textOfTagName(tag->tagNameAtom->m_str), u"owner");
        ASSERT_EQ(tag->tagValueAtom != nullptr, c.hasValue);
        if (c.hasValue) {
            EXPECT_EQ(tag->tagValueAtom->rh_.recType, c.valueType);
        }
        EXPECT_EQ(tag->m_pUnknownPPTRecords ? tag->m_pUnknownPPTRecords->size() : 0, c.keptRecords);
        EXPECT_EQ(tag->m_pUnknownTrailingBytes ? tag->m_pUnknownTrailingBytes->size() : 0, c.keptBytes);
        EXPECT_EQ(PPTWrittenBytes(tag.get()), tagBytes);
        EXPECT_EQ(tag->GetLength(), tagBytes.size());
    }
    // The name is required: a tag with an empty body has none and does not read.
    EXPECT_FALSE(ReadPPTRecordFrom(make<ProgStringTagContainer>().get(), PPTRecordBytes(0xF, 0, 0x1389, {})));
}

TEST(PPTTagRecords, EachLevelComparesTheNameWithItsOwnListInItsOrder) {
    struct Case {
        PPTBinaryTagLevel level;
        const char16_t* name;
        int32_t index;
    };
    const Case cases[] = {
        {PPTBinaryTagLevel::Document, u"___PPT12", 0},
        {PPTBinaryTagLevel::Document, u"___PPT11", 1},
        {PPTBinaryTagLevel::Document, u"___PPT10", 2},
        {PPTBinaryTagLevel::Document, u"___PPT9", 3},
        {PPTBinaryTagLevel::Slide, u"___PPT9", 0},
        {PPTBinaryTagLevel::Slide, u"___PPT10", 1},
        {PPTBinaryTagLevel::Slide, u"___PPT11", -1},
        {PPTBinaryTagLevel::Slide, u"___PPT12", 2},
        {PPTBinaryTagLevel::Shape, u"___PPT9", 0},
        {PPTBinaryTagLevel::Shape, u"___PPT10", 1},
        {PPTBinaryTagLevel::Shape, u"___PPT11", 2},
        {PPTBinaryTagLevel::Shape, u"___PPT12", -1},
        // Names are compared with letter case, and whole.
        {PPTBinaryTagLevel::Slide, u"___ppt10", -1},
        {PPTBinaryTagLevel::Slide, u"___PPT10 ", -1},
        {PPTBinaryTagLevel::Shape, u"___PPT1", -1},
        {PPTBinaryTagLevel::Document, u"", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String::literal(c.name)->toUTF8() + " at level " + std::to_string(int(c.level)));
        EXPECT_EQ(PPTBinaryTagNameIndex(PPTBinaryTagNames(c.level), String::literal(c.name).get()), c.index);
    }
}

TEST(PPTTagRecords, ATagOfNoKnownNameIsKeptWholeWhateverItsData) {
    const std::vector<uint8_t> looksLikeARecord = PPTRecordBytes(0xF, 0, 0x1388, {1, 2, 3});
    const std::vector<uint8_t> noRecords = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 7};
    struct Case {
        const char* what;
        std::vector<uint8_t> name;  // the name atom
        std::vector<uint8_t> data;
    };
    const Case cases[] = {
        {"records in its data", PPTStringAtomBytes(0, u"___PPT10 "), looksLikeARecord},
        {"bytes that are no records", PPTStringAtomBytes(0, u"myTag"), noRecords},
        {"no data", PPTStringAtomBytes(0, u"___ppt10"), {}},
        {"a name atom with an odd byte", PPTRecordBytes(0, 0, 0x0FBA, {'a', 0, 'b'}), noRecords},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = ConcatBytes({c.name, tagDataBytes(c.data)});
        for (PPTBinaryTagLevel level :
             {PPTBinaryTagLevel::Document, PPTBinaryTagLevel::Slide, PPTBinaryTagLevel::Shape}) {
            uint32_t end = 0;
            Ref<MSOfficeRecordBase> tag = readTagOf(PPTBinaryTagNames(level), bytes, &end);
            auto* unknown = dynamic_cast<UnknownBinaryTag*>(tag.get());
            ASSERT_NE(unknown, nullptr);
            EXPECT_EQ(end, bytes.size());
            EXPECT_EQ(unknown->GetHeader(), unknown->tagNameAtom->GetHeader());
            EXPECT_EQ(unknown->tagData->m_ulDataLength, c.data.size());
            EXPECT_EQ(PPTWrittenBytes(unknown), bytes);
            EXPECT_EQ(unknown->GetLength(), bytes.size());
        }
    }

    // Only the data's length is recomputed: changed data is written with its new length.
    auto tag = make<UnknownBinaryTag>();
    ASSERT_TRUE(ReadPPTRecordFrom(tag.get(), ConcatBytes({PPTStringAtomBytes(0, u"t"), tagDataBytes({1, 2})})));
    tag->tagData->m_ulDataLength = 1;
    EXPECT_EQ(PPTWrittenBytes(tag.get()), ConcatBytes({PPTStringAtomBytes(0, u"t"), tagDataBytes({1})}));
}

TEST(PPTTagRecords, ATagMustHoldItsDataInsideItsContainer) {
    // A tag kept whole at the slide level, an extension with the sample list.
    const std::vector<uint8_t> name = PPTStringAtomBytes(0, u"___PPT10");
    const std::vector<uint8_t> bytes = ConcatBytes({name, tagDataBytes({1, 2, 3, 4})});
    struct Case {
        const char* what;
        uint64_t limit;  // the container's body ends here
    };
    const Case cases[] = {
        {"the body ends with the name", name.size()},
        {"the body ends inside the data header", name.size() + 4},
        {"the body ends inside the data", bytes.size() - 1},
        {"the body ends inside the name", name.size() - 2},
    };
    for (const std::span<const PPTBinaryTagName> names :
         {PPTBinaryTagNames(PPTBinaryTagLevel::Slide), std::span<const PPTBinaryTagName>(kColorMappingTagNames)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_FALSE(PPTReadErrorReason([&] {
                             MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
                             Ref<MSOfficeRecordBase> tag;
                             PPTReadBinaryTag(names, &stream, nullptr, c.limit, &tag);
                         }).empty());
        }
    }
}

TEST(PPTTagRecords, AnExtensionReadsItsDataAndRecomputesBothLengths) {
    const std::vector<uint8_t> name = PPTStringAtomBytes(0, u"___PPT10");
    const std::vector<uint8_t> mapping = PPTRecordBytes(0, 0, 0x040F, {1, 2, 3});
    const std::vector<uint8_t> after = PPTRecordBytes(0, 0, 0x0FBA, {'z', 0});
    const std::vector<uint8_t> bytes = ConcatBytes({name, tagDataBytes(ConcatBytes({mapping, after, {9}}))});

    uint32_t end = 0;
    Ref<MSOfficeRecordBase> read = readTagOf(kColorMappingTagNames, bytes, &end);
    auto* extension = dynamic_cast<ColorMappingTagExtension*>(read.get());
    ASSERT_NE(extension, nullptr);
    EXPECT_EQ(end, bytes.size());
    EXPECT_EQ(textOfTagName(extension->tagName), u"___PPT10");
    EXPECT_EQ(extension->rhData.recType, 0x138B);
    ASSERT_NE(extension->mapping, nullptr);
    EXPECT_EQ(extension->mapping->colorMapping, std::vector<uint8_t>({1, 2, 3}));
    // What the data holds after the extension's records goes back after them.
    EXPECT_EQ(PPTWrittenBytes(extension), bytes);
    EXPECT_EQ(extension->GetLength(), bytes.size());

    // A longer name and a shorter data record: the name atom's and the data's lengths follow.
    extension->tagName.SetString(String::literal(u"___PPT10x").get());
    extension->mapping->colorMapping = {7};
    const std::vector<uint8_t> edited =
        ConcatBytes({PPTStringAtomBytes(0, u"___PPT10x"),
                     tagDataBytes(ConcatBytes({PPTRecordBytes(0, 0, 0x040F, {7}), after, {9}}))});
    EXPECT_EQ(PPTWrittenBytes(extension), edited);
    EXPECT_EQ(extension->GetLength(), edited.size());

    // An extension made new has an empty name and an empty data header until its maker sets them.
    auto fresh = make<BinaryTagExtensionBase>();
    EXPECT_EQ(PPTWrittenBytes(fresh.get()), ConcatBytes({PPTStringAtomBytes(0, u""), PPTRecordBytes(0, 0, 0, {})}));

    // Another name at the same place is kept whole.
    const std::vector<uint8_t> other = ConcatBytes({PPTStringAtomBytes(0, u"___PPT9"), tagDataBytes(mapping)});
    EXPECT_NE(dynamic_cast<UnknownBinaryTag*>(readTagOf(kColorMappingTagNames, other).get()), nullptr);
}

// A choice child that holds a tag kept whole takes the name atom's header, and its length counts
// the name alone (these children sit in OfficeArt client data, whose length is counted first).
TEST(PPTTagRecords, AChoiceChildHoldingAKeptTagWritesTheNameAtomsLength) {
    const std::vector<uint8_t> bytes =
        ConcatBytes({PPTRecordBytes(0, 0, 0x0FBA, {'t', 0, 'a', 0, 'g'}), tagDataBytes({5, 6, 7})});
    auto tag = make<UnknownBinaryTag>();
    ASSERT_TRUE(ReadPPTRecordFrom(tag.get(), bytes));
    auto choice = make<VariableTypePPTRecord>();
    choice->m_pContainedItem_ = tag;
    EXPECT_EQ(PPTWrittenBytes(choice.get()), bytes);
    EXPECT_EQ(choice->GetLength(), bytes.size());
    EXPECT_EQ(choice->rh_.recLen, 5u);
}

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOC_STD.h"
#include "engine/formats/doc/DocHelper_Styles.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

// Stands for "the style's cbStd" in a written bchUpe.
constexpr uint32_t kBchUpeIsCbStd = 0x10000;

// One style as laid out on file, from its cbStd on; the builder pads as the layout does and
// computes cbStd, adding trailing bytes the reader must skip.
struct StyleSlotFields {
    uint16_t stiWord = 0;
    uint16_t stkWord = 0;
    uint16_t cupxWord = 0;
    uint32_t bchUpe = kBchUpeIsCbStd;
    uint16_t grfstd = 0;
    std::vector<uint8_t> later{};  // the 8 bytes of an 18-byte base, or none
    std::u16string name{};
    std::vector<std::vector<uint8_t>> upxs{};  // each from its cbUPX on
    std::vector<uint8_t> trailing{};
};

void padStyleSlotToEven(std::vector<uint8_t>& bytes) {
    if (bytes.size() % 2) bytes.push_back(0);
}

std::vector<uint8_t> styleSlotBytes(const StyleSlotFields& slot) {
    std::vector<uint8_t> bytes(2, 0);  // cbStd, patched below
    for (uint16_t word : {slot.stiWord, slot.stkWord, slot.cupxWord, uint16_t(0), slot.grfstd})
        tsr::testing::AppendLE16(bytes, word);
    bytes.insert(bytes.end(), slot.later.begin(), slot.later.end());
    padStyleSlotToEven(bytes);
    tsr::testing::AppendLE16(bytes, uint32_t(slot.name.size()));
    for (char16_t unit : slot.name) tsr::testing::AppendLE16(bytes, unit);
    tsr::testing::AppendLE16(bytes, 0);
    for (const std::vector<uint8_t>& upx : slot.upxs) {
        padStyleSlotToEven(bytes);
        bytes.insert(bytes.end(), upx.begin(), upx.end());
    }
    padStyleSlotToEven(bytes);
    bytes.insert(bytes.end(), slot.trailing.begin(), slot.trailing.end());
    const uint16_t cbStd = uint16_t(bytes.size() - 2);
    bytes[0] = uint8_t(cbStd);
    bytes[1] = uint8_t(cbStd >> 8);
    const uint16_t bchUpe = slot.bchUpe == kBchUpeIsCbStd ? cbStd : uint16_t(slot.bchUpe);
    bytes[8] = uint8_t(bchUpe);
    bytes[9] = uint8_t(bchUpe >> 8);
    return bytes;
}

// The header from cbStshi on: the nine words, then whatever the case puts after ftcOther.
std::vector<uint8_t> styleSheetHeaderBytes(uint16_t cbStshi, uint16_t cstd, uint16_t cbBase, uint16_t stiMax,
                                           const std::vector<uint8_t>& tail) {
    std::vector<uint8_t> bytes;
    for (uint16_t word : {cbStshi, cstd, cbBase, uint16_t(1), stiMax, uint16_t(0x5B), uint16_t(2), uint16_t(0),
                          uint16_t(1), uint16_t(2)})
        tsr::testing::AppendLE16(bytes, word);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

std::vector<uint8_t> wordsAndDWords(std::initializer_list<uint16_t> words, std::initializer_list<uint32_t> dwords) {
    std::vector<uint8_t> bytes;
    for (uint16_t word : words) tsr::testing::AppendLE16(bytes, word);
    for (uint32_t dword : dwords) tsr::testing::AppendLE32(bytes, dword);
    return bytes;
}

// A document whose table stream is the bytes, the style sheet recorded at fc over the rest.
struct StyleSheetFixture {
    std::vector<uint8_t> table;
    Ref<DOCDocument> document = make<DOCDocument>();

    explicit StyleSheetFixture(std::vector<uint8_t> bytes, uint32_t fc = 0) : table(std::move(bytes)) {
        document->m_pFIB->fcStshf = fc;
        document->m_pFIB->lcbStshf = uint32_t(table.size()) - fc;
    }
    bool read() {
        MemoryInputStream stream(table.data(), uint32_t(table.size()));
        return DocHelper::ReadStyleSheet(&stream, document.get());
    }
    // The bytes from the recorded fcStshf on, after `before` bytes of another table.
    std::vector<uint8_t> write(uint32_t before = 0) {
        MemoryOutputStream stream;
        stream.Pad(before);
        EXPECT_TRUE(DocHelper::WriteStyleSheet(document.get(), &stream));
        const std::vector<uint8_t> all = tsr::testing::WrittenBytes(stream);
        const FIB* fib = document->m_pFIB.get();
        EXPECT_EQ(fib->fcStshfOrig, fib->fcStshf);
        EXPECT_EQ(fib->lcbStshfOrig, fib->lcbStshf);
        EXPECT_EQ(uint64_t(fib->fcStshf) + fib->lcbStshf, all.size());
        return std::vector<uint8_t>(all.begin() + fib->fcStshf, all.end());
    }
};

const DOC_STD* styleAt(const DOCDocument* document, uint32_t istd) {
    return dynamic_cast<const DOC_STD*>(document->m_pSTDs->objectAtIndex(istd));
}

std::vector<uint8_t> paragraphUPX(uint16_t istd, std::vector<uint8_t> sprms) {
    std::vector<uint8_t> bytes;
    tsr::testing::AppendLE16(bytes, uint32_t(sprms.size() + 2));
    tsr::testing::AppendLE16(bytes, istd);
    bytes.insert(bytes.end(), sprms.begin(), sprms.end());
    return bytes;
}

std::vector<uint8_t> plainUPX(std::vector<uint8_t> sprms) {
    std::vector<uint8_t> bytes;
    tsr::testing::AppendLE16(bytes, uint32_t(sprms.size()));
    bytes.insert(bytes.end(), sprms.begin(), sprms.end());
    return bytes;
}

// sprmPJc80 = 1 (3 bytes, so a paragraph UPX holding it has an odd cbUPX), sprmCFBold = 1.
const std::vector<uint8_t> kCentred = {0x03, 0x24, 0x01};
const std::vector<uint8_t> kBold = {0x35, 0x08, 0x01};

// istdLink 0x00A with fHasOriginalStyle and the spare bits set, rsid, iPriority 0x063 above
// iftcHtml 5; written back without the spare bits and iftcHtml.
const std::vector<uint8_t> kLaterAsRead = {0x0A, 0xF0, 0x44, 0x33, 0x22, 0x11, 0x35, 0x06};
const std::vector<uint8_t> kLaterAsWritten = {0x0A, 0x10, 0x44, 0x33, 0x22, 0x11, 0x30, 0x06};

struct StyleSlotCase {
    const char* name;
    uint16_t cbSTDBaseInFile;
    StyleSlotFields read;
    StyleSlotFields written;
};

// stk in the low four bits of the second word, istdBase above; cupx and istdNext in the third.
const StyleSlotCase kStyleSlotCases[] = {
    {"paragraph style whose odd paragraph exception is followed by a pad byte",
     10,
     {0x0001, 0xFFF1, 0x0012, 0x1234, 0, {}, u"Heading 1", {paragraphUPX(1, kCentred), plainUPX(kBold)}},
     {0x0001, 0xFFF1, 0x0012, kBchUpeIsCbStd, 0, {}, u"Heading 1", {paragraphUPX(1, kCentred), plainUPX(kBold)}}},
    {"fScratch, fHasUpe, fMassCopy and grfstd's reserved bits are dropped; fInvalHeight stays",
     10,
     {0xF041, 0x0002, 0x0001, 7, 0xFFFF, {}, u"Strong", {plainUPX(kBold)}},
     {0x2041, 0x0002, 0x0001, kBchUpeIsCbStd, 0x1FFF, {}, u"Strong", {plainUPX(kBold)}}},
    {"18-byte base: istdLink, fHasOriginalStyle, rsid and iPriority kept, spare and iftcHtml bits dropped",
     18,
     {0x0FFE, 0x0002, 0x0001, 0, 0, kLaterAsRead, u"Linked", {plainUPX(kBold)}},
     {0x0FFE, 0x0002, 0x0001, kBchUpeIsCbStd, 0, kLaterAsWritten, u"Linked", {plainUPX(kBold)}}},
    {"a paragraph style's revision copies (cupx 3) are dropped and cupx says what was written",
     10,
     {0x0FFE, 0x0001, 0x0003, 0, 0, {}, u"Body", {paragraphUPX(0, {}), plainUPX({}), plainUPX(kBold)}},
     {0x0FFE, 0x0001, 0x0002, kBchUpeIsCbStd, 0, {}, u"Body", {paragraphUPX(0, {}), plainUPX({})}}},
    {"a table style has a table, a paragraph and a character exception",
     10,
     {0x0FFE, 0x0003, 0x0003, 0, 0, {}, u"Grid", {plainUPX({}), paragraphUPX(4, kCentred), plainUPX(kBold)}},
     {0x0FFE,
      0x0003,
      0x0003,
      kBchUpeIsCbStd,
      0,
      {},
      u"Grid",
      {plainUPX({}), paragraphUPX(4, kCentred), plainUPX(kBold)}}},
    {"a numbering style has its paragraph exception only",
     10,
     {0x0FFE, 0x0004, 0x0001, 0, 0, {}, u"List", {paragraphUPX(5, kCentred)}},
     {0x0FFE, 0x0004, 0x0001, kBchUpeIsCbStd, 0, {}, u"List", {paragraphUPX(5, kCentred)}}},
    {"a style of kind 0 keeps its base and name; what follows to cbStd is skipped",
     10,
     {0x0FFE, 0x0000, 0x0001, 0, 0, {}, u"Odd", {}, plainUPX(kBold)},
     {0x0FFE, 0x0000, 0x0000, kBchUpeIsCbStd, 0, {}, u"Odd", {}}},
    {"a style of kind 5 likewise",
     10,
     {0x0FFE, 0x0005, 0x0002, 0, 0, {}, u"Five", {}, {0xAA, 0xBB, 0xCC, 0xDD}},
     {0x0FFE, 0x0005, 0x0000, kBchUpeIsCbStd, 0, {}, u"Five", {}}},
    {"an empty name is a count of 0 and the terminator",
     10,
     {0x0FFE, 0x0002, 0x0001, 0, 0, {}, u"", {plainUPX({})}},
     {0x0FFE, 0x0002, 0x0001, kBchUpeIsCbStd, 0, {}, u"", {plainUPX({})}}},
};

TEST(DocStyleSheet, EachKindOfStyleIsWrittenBackInItsLayout) {
    for (const StyleSlotCase& c : kStyleSlotCases) {
        SCOPED_TRACE(c.name);
        StyleSheetFixture fixture(tsr::testing::ConcatBytes(
            {styleSheetHeaderBytes(18, 1, c.cbSTDBaseInFile, 0, {}), styleSlotBytes(c.read)}));
        ASSERT_TRUE(fixture.read());
        ASSERT_EQ(fixture.document->m_pSTDs->count(), 1u);
        const DOC_STD* style = styleAt(fixture.document.get(), 0);
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->m_psName->u16(), c.read.name);
        EXPECT_EQ(style->stdf->stdfPost2000OrNone->stdfPost2000 != nullptr, c.cbSTDBaseInFile == 18);
        const std::vector<uint8_t> written = fixture.write();
        const std::vector<uint8_t> slot(written.begin() + 2 + 22, written.end());
        EXPECT_EQ(slot, styleSlotBytes(c.written));
        const DOC_STD* writtenStyle = styleAt(fixture.document.get(), 0);
        EXPECT_EQ(writtenStyle->stdf->stdfBase->bchUpe, slot.size() - 2);

        StyleSheetFixture again(written);
        ASSERT_TRUE(again.read());
        EXPECT_TRUE(styleAt(again.document.get(), 0)->Match(writtenStyle));
    }
}

TEST(DocStyleSheet, EmptySlotsKeepTheirIndexAndEveryStyleStartsEven) {
    const StyleSlotFields heading{0x0001, 0xFFF1, 0x0012,       0,
                                  0,      {},     u"Heading 1", {paragraphUPX(1, kCentred), plainUPX(kBold)}};
    const StyleSlotFields strong{0x0FFE, 0x0002, 0x0001, 0, 0, {}, u"Strong", {plainUPX(kBold)}, {0x77}};
    // One byte of another table first: the sheet begins at the odd offset 1, its header ends at
    // 21 and the first style is read from 22.
    const std::vector<uint8_t> table = tsr::testing::ConcatBytes({{0xEE},
                                                                  styleSheetHeaderBytes(18, 3, 10, 2, {}),
                                                                  {0x00},
                                                                  styleSlotBytes(heading),
                                                                  {0x00, 0x00},
                                                                  styleSlotBytes(strong)});
    StyleSheetFixture fixture(table, 1);
    ASSERT_TRUE(fixture.read());
    ASSERT_EQ(fixture.document->m_pSTDs->count(), 3u);
    EXPECT_EQ(styleAt(fixture.document.get(), 0)->m_psName->u16(), u"Heading 1");
    EXPECT_EQ(styleAt(fixture.document.get(), 1), nullptr);
    EXPECT_EQ(styleAt(fixture.document.get(), 2)->m_psName->u16(), u"Strong");
    EXPECT_FALSE(fixture.document->m_pSTSHI->m_pGrflsdOrLocked.has_value());

    // Written after three bytes of another table: one pad byte puts the sheet at 4.
    const std::vector<uint8_t> written = fixture.write(3);
    EXPECT_EQ(fixture.document->m_pFIB->fcStshf, 4u);
    // cbStshi 22 + 4 × stiMaxWhenSaved, two zero lock words, ftcBi 0, cbLSD 4.
    EXPECT_EQ(tsr::testing::LE16At(written, 0), 30u);
    EXPECT_EQ(tsr::testing::LE16At(written, 20), 0u);
    EXPECT_EQ(tsr::testing::LE16At(written, 22), 4u);
    EXPECT_EQ(tsr::testing::LE32At(written, 24), 0u);
    EXPECT_EQ(tsr::testing::LE32At(written, 28), 0u);
    uint32_t at = 32;
    for (uint32_t istd = 0; istd < 3; ++istd) {
        SCOPED_TRACE(istd);
        EXPECT_EQ((4 + at) % 2, 0u);
        at += 2 + tsr::testing::LE16At(written, at);
        at += at % 2;
    }
    EXPECT_EQ(tsr::testing::LE16At(written, 32 + 2 + tsr::testing::LE16At(written, 32)), 0u);

    StyleSheetFixture again(written);
    ASSERT_TRUE(again.read());
    EXPECT_TRUE(again.document->m_pSTSHI->Match(fixture.document->m_pSTSHI.get()));
    ASSERT_EQ(again.document->m_pSTDs->count(), 3u);
    EXPECT_EQ(styleAt(again.document.get(), 1), nullptr);
    for (uint32_t istd : {0u, 2u})
        EXPECT_TRUE(styleAt(again.document.get(), istd)->Match(styleAt(fixture.document.get(), istd))) << istd;
}

struct StyleSheetHeaderCase {
    const char* name;
    uint16_t cbStshi;
    uint16_t stiMax;
    std::vector<uint8_t> tail;
    std::optional<std::vector<uint32_t>> locks;
    std::vector<uint8_t> writtenTail;  // after ftcOther
};

const StyleSheetHeaderCase kStyleSheetHeaderCases[] = {
    {"cbStshi 18: no lock array, written with zero locks", 18, 2, {}, std::nullopt, wordsAndDWords({0, 4}, {0, 0})},
    {"ftcBi only: dropped and written as 0", 20, 1, {0x99, 0x00}, std::nullopt, wordsAndDWords({0, 4}, {0})},
    {"lock words counted by stiMaxWhenSaved, whatever cbLSD says", 30, 2, wordsAndDWords({7, 12}, {0x11, 0x22}),
     std::vector<uint32_t>{0x11, 0x22}, wordsAndDWords({0, 4}, {0x11, 0x22})},
    {"both standard groups empty: the counts are not written", 34, 1, wordsAndDWords({0, 4}, {0x11, 0, 0}),
     std::vector<uint32_t>{0x11}, wordsAndDWords({0, 4}, {0x11})},
    {"one positive group: both counts written", 37, 1,
     tsr::testing::ConcatBytes({wordsAndDWords({0, 4}, {0x11, 3}), {0x35, 0x08, 0x01}, wordsAndDWords({}, {0})}),
     std::vector<uint32_t>{0x11},
     tsr::testing::ConcatBytes({wordsAndDWords({0, 4}, {0x11, 3}), {0x35, 0x08, 0x01}, wordsAndDWords({}, {0})})},
    {"a negative count holds no bytes and is written as 0", 36, 1,
     tsr::testing::ConcatBytes({wordsAndDWords({0, 4}, {0x11, 0xFFFFFFFB, 2}), {0x01, 0x02}}),
     std::vector<uint32_t>{0x11}, tsr::testing::ConcatBytes({wordsAndDWords({0, 4}, {0x11, 0, 2}), {0x01, 0x02}})},
};

TEST(DocStyleSheet, HeaderPartsAreKeptAndTheHeaderIsRecomputed) {
    for (const StyleSheetHeaderCase& c : kStyleSheetHeaderCases) {
        SCOPED_TRACE(c.name);
        StyleSheetFixture fixture(styleSheetHeaderBytes(c.cbStshi, 0, 10, c.stiMax, c.tail));
        ASSERT_TRUE(fixture.read());
        const STSHI* header = fixture.document->m_pSTSHI.get();
        EXPECT_EQ(header->m_pGrflsdOrLocked, c.locks);
        EXPECT_EQ(header->istdMaxFixedWhenSaved, 0x5Bu);
        EXPECT_TRUE(header->fStdStylenamesWritten);
        const std::vector<uint8_t> written = fixture.write();
        EXPECT_EQ(written, styleSheetHeaderBytes(uint16_t(18 + c.writtenTail.size()), 0, 10, c.stiMax, c.writtenTail));
    }
}

TEST(DocStyleSheet, AbsentStyleSheetReadsNothingAndWritesAnEmptyHeader) {
    StyleSheetFixture fixture({});
    ASSERT_TRUE(fixture.read());
    EXPECT_EQ(fixture.document->m_pSTDs->count(), 0u);
    // cbStshi 22, the nine fields 0, ftcBi 0 and cbLSD 4.
    EXPECT_EQ(fixture.write(), wordsAndDWords({22, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4}, {}));
}

// Counts from the file that would size an allocation or walk past the header are refused first.
TEST(DocStyleSheet, HostileHeaderCountsAreRefused) {
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"stiMaxWhenSaved far past cbStshi", styleSheetHeaderBytes(30, 0, 10, 0xFFFF, wordsAndDWords({0, 4}, {1, 2}))},
        {"stiMaxWhenSaved one word past cbStshi", styleSheetHeaderBytes(30, 0, 10, 3, wordsAndDWords({0, 4}, {1, 2}))},
        {"a group count past cbStshi", styleSheetHeaderBytes(34, 0, 10, 1, wordsAndDWords({0, 4}, {1, 0x7FFFFFFF, 0}))},
        {"cbStshi past the stream", styleSheetHeaderBytes(0xFFF0, 0, 10, 0, {})},
        {"cbStshi shorter than its nine fields", styleSheetHeaderBytes(10, 0, 10, 0, {})},
        {"cstd past the bytes left", styleSheetHeaderBytes(18, 0xFFFF, 10, 0, {0, 0, 0, 0})},
        {"a style whose name runs past the stream",
         tsr::testing::ConcatBytes(
             {styleSheetHeaderBytes(18, 1, 10, 0, {}), wordsAndDWords({16, 0, 2, 1, 0, 0, 0xFFFF}, {})})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StyleSheetFixture fixture(c.bytes);
        EXPECT_FALSE(fixture.read());
    }
}

TEST(DocStyleSheet, FailedWritesAreReported) {
    StyleSheetFixture fixture(
        tsr::testing::ConcatBytes({styleSheetHeaderBytes(18, 1, 10, 0, {}),
                                   styleSlotBytes({0x0FFE, 0x0002, 0x0001, 0, 0, {}, u"Strong", {plainUPX(kBold)}})}));
    ASSERT_TRUE(fixture.read());
    tsr::testing::FailingOutputStream failing;
    EXPECT_FALSE(DocHelper::WriteStyleSheet(fixture.document.get(), &failing));
    // The exception's write counts: refusing the character exception's modifier fails the style.
    const uint32_t modifierAt = 2 + 10 + 2 + 2 * 6 + 2 + 2;
    tsr::testing::RefusingOneWriteStream refusing(modifierAt);
    EXPECT_FALSE(DocHelper::WriteSTD(&refusing, static_cast<DOC_STD*>(fixture.document->m_pSTDs->objectAtIndex(0))));
}

TEST(DocStyleSheet, LaterFieldsAreComparedOnlyWhenBothStylesHaveThem) {
    Ref<DOC_STD> first = make<DOC_STD>();
    Ref<DOC_STD> second = make<DOC_STD>();
    first->stdf->stdfPost2000OrNone->stdfPost2000 = make<StdfPost2000>();
    first->stdf->stdfPost2000OrNone->stdfPost2000->rsid = 9;
    EXPECT_TRUE(first->Match(second.get()));
    second->stdf->stdfPost2000OrNone->stdfPost2000 = make<StdfPost2000>();
    EXPECT_FALSE(first->Match(second.get()));
    second->stdf->stdfPost2000OrNone->stdfPost2000->rsid = 9;
    EXPECT_TRUE(first->Match(second.get()));
    second->stdf->stdfBase->grfstd->fQFormat = true;
    EXPECT_FALSE(first->Match(second.get()));
    second->stdf->stdfBase->grfstd->fQFormat = false;
    second->m_psName = String::literal(u"Other");
    EXPECT_FALSE(first->Match(second.get()));
}

}  // namespace
}  // namespace tsr

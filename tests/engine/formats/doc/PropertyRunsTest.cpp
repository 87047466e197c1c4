// Character and paragraph runs as stored on their pages (and paragraph runs in plain form), the
// BX entry and LPXCharBuffer9.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/doc/PropertyRuns.h"
#include "engine/formats/doc/SPRM.h"
#include "engine/foundation/MemoryInputStream.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"
#include "tests/support/Hex.h"
#include "tests/support/ReadErrorExpectation.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

constexpr uint16_t kRunsSprmPJc = 0x2461;  // 1-byte operand
constexpr uint16_t kRunsSprmPDxaLeft = 0x840F;  // 2-byte operand

std::vector<uint16_t> runOpCodes(const PX* run) {
    std::vector<uint16_t> opCodes;
    for (const Ref<Object>& sprm : run->m_pSPRMs->objects())
        opCodes.push_back(static_cast<SPRM*>(sprm.get())->m_usOpCode);
    return opCodes;
}

TEST(CHPX, ReadsItsCountedModifiersAndWritesThemBack) {
    struct ChpxCase {
        const char* bytes;
        std::vector<uint16_t> opCodes;
        uint32_t consumed;
    };
    // The count byte does not count itself. In the third row the first modifier ends at byte 3 of
    // 5, so a second is read and runs to 7, which makes 8 bytes consumed; the FF after it stays
    // unread.
    const ChpxCase cases[] = {
        {"00 35 08", {}, 1},
        {"07 35 08 01 0F 84 68 01", {0x0835, kRunsSprmPDxaLeft}, 8},
        // The count ends inside the second modifier: it is read whole and the run ends there.
        {"05 35 08 01 0F 84 68 01 FF", {0x0835, kRunsSprmPDxaLeft}, 8},
    };
    for (const ChpxCase& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::vector<uint8_t> bytes = tsr::testing::HexBytes(c.bytes);
        MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
        Ref<CHPX> run = make<CHPX>(0x800, 0x810);
        ASSERT_TRUE(run->Read(&stream));
        EXPECT_EQ(stream.GetOffset(), c.consumed);
        EXPECT_EQ(runOpCodes(run.get()), c.opCodes);
        EXPECT_EQ(run->GetLength(), 1 + run->GetSPRMsLength());
        const std::vector<uint8_t> written =
            tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return run->Write(s); });
        EXPECT_EQ(written.size(), run->GetLength());
        // The first byte is left out because the overrun row reads a count of 5 but holds 7 bytes
        // of modifiers.
        EXPECT_EQ(std::vector<uint8_t>(written.begin() + 1, written.end()),
                  std::vector<uint8_t>(bytes.begin() + 1, bytes.begin() + c.consumed));
    }
}

TEST(CHPX, RefusedModifiersShortRunsAndWritesThatCannotBeEncoded) {
    // Two failures with different signals: refused content makes Read return false, while a count
    // of 6 with only 5 bytes left runs out of stream in the second modifier and raises a read
    // error.
    const std::vector<uint8_t> refused = tsr::testing::HexBytes("04 08 D6 00 00");
    MemoryInputStream refusedStream(refused.data(), uint32_t(refused.size()));
    EXPECT_FALSE(make<CHPX>(0, 0)->Read(&refusedStream)) << "a table definition of size 0";
    const std::vector<uint8_t> cut = tsr::testing::HexBytes("06 35 08 01 0F 84");
    MemoryInputStream cutStream(cut.data(), uint32_t(cut.size()));
    EXPECT_TRUE(tsr::testing::RaisesReadError([&] { make<CHPX>(0, 0)->Read(&cutStream); }));

    Ref<CHPX> run = make<CHPX>(0, 0);
    run->m_pSPRMs->addObject(SPRM::initWithByte(0x0835, 1));
    for (uint32_t refuseAt : {0u, 1u, 3u}) {
        tsr::testing::RefusingOneWriteStream stream(refuseAt);
        EXPECT_FALSE(run->Write(&stream)) << "the modifiers' writes count too: " << refuseAt;
    }
    // An operand of 250 bytes makes a 253-byte modifier, and with the 3 bytes already there the
    // total is 256, one more than the count byte can hold. Cut to a byte it would be 0 and hide
    // the modifiers from a reader.
    const std::vector<uint8_t> operand(250, 0);
    run->m_pSPRMs->addObject(SPRM::initWithData(0xC60D, operand.data(), uint16_t(operand.size())));
    ASSERT_EQ(run->GetSPRMsLength(), 256u);
    MemoryOutputStream stream;
    EXPECT_FALSE(run->Write(&stream));
    EXPECT_TRUE(tsr::testing::WrittenBytes(stream).empty()) << "no wrapped count";
}

TEST(CHPX, IsSpecialIsCachedAndCopied) {
    Ref<CHPX> off = make<CHPX>(0, 4);
    off->m_pSPRMs->addObject(SPRM::initWithByte(sprmCFSpec, 0));
    EXPECT_FALSE(off->IsSpecial());
    Ref<CHPX> wordSized = make<CHPX>(0, 4);
    wordSized->m_pSPRMs->addObject(SPRM::initWithWord(sprmCFSpec, 1));
    EXPECT_FALSE(wordSized->IsSpecial()) << "only a 1-byte operand counts";

    Ref<CHPX> on = make<CHPX>(0, 4);
    on->m_pSPRMs->addObject(SPRM::initWithByte(sprmCFSpec, 1));
    // -1 means not asked yet. The first IsSpecial call stores its answer, so a later change to the
    // modifiers no longer affects it, and copy() carries the stored answer along.
    EXPECT_EQ(on->m_b3Special, -1);
    EXPECT_TRUE(on->IsSpecial());
    on->Empty();
    EXPECT_TRUE(on->IsSpecial()) << "the first answer stays";
    Ref<PX> copy = on->copy();
    EXPECT_EQ(static_cast<CHPX*>(copy.get())->m_b3Special, 1);
    EXPECT_EQ(copy->m_fcMax, 4u);
}

// In page form a nonzero first byte cb gives a size of 2 * cb - 1, and a zero one is followed by
// cb' with a size of 2 * cb'. In plain form the first byte is the size itself. The size covers the
// 2-byte style index and the modifiers: cb 3 gives 5, which is the index and one 3-byte modifier,
// so 6 bytes are consumed.
struct PapxReadCase {
    const char* name;
    bool plainForm;
    const char* bytes;
    uint16_t istd;
    std::vector<uint16_t> opCodes;
    // Can stop short of the declared size: cb 2 gives size 3, but the single byte after the style
    // index is too short for an opcode and is left unread.
    uint32_t consumed;
};

TEST(PAPX, ReadsThePageAndPlainForms) {
    // clang-format off
    const PapxReadCase cases[] = {
        {"cb 3: size 5",                  false, "03 0A 00 61 24 01 EE",        10, {kRunsSprmPJc}, 6},
        {"cb 0, cb' 3: size 6",           false, "00 03 0A 00 0F 84 68 01 EE",  10, {kRunsSprmPDxaLeft}, 8},
        {"cb 1: too small for an istd",   false, "01 0A 00",                    0,  {}, 1},
        {"cb 0, cb' 0",                   false, "00 00 0A 00",                 0,  {}, 2},
        {"cb 2: one byte left is padding", false, "02 0A 00 61",                10, {}, 3},
        {"table properties are dropped",  false, "06 04 00 6B 64 01 00 00 00 61 24 02 EE", 4, {kRunsSprmPJc}, 12},
        {"plain form: size 5",            true,  "05 0A 00 61 24 01 EE",        10, {kRunsSprmPJc}, 6},
        {"plain form: size 1",            true,  "01 0A 00",                    0,  {}, 1},
    };
    // clang-format on
    for (const PapxReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = tsr::testing::HexBytes(c.bytes);
        MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
        Ref<PAPX> run = make<PAPX>(0x800, 0x820);
        ASSERT_TRUE(run->Read(&stream, nullptr, c.plainForm));
        EXPECT_EQ(run->m_usISTD, c.istd);
        EXPECT_EQ(runOpCodes(run.get()), c.opCodes);
        EXPECT_EQ(stream.GetOffset(), c.consumed);
    }
}

// A huge run keeps its modifiers in the Data stream: a 16-bit count, then the modifiers.
Ref<Data> dataStreamWithGroupAt0x200(const std::string& group) {
    // Filler up to 0x200 keeps the group away from offset 0, so a reader that ignored the offset
    // would not find it.
    std::vector<uint8_t> bytes(0x200, 0xEE);
    const std::vector<uint8_t> tail = tsr::testing::HexBytes(group);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return Data::create(std::move(bytes));
}

std::vector<uint8_t> hugePapxPointingAt(uint32_t offset) {
    // cb 0, cb' 5: the style index, sprmPHugePapx, and a modifier after it that is not read.
    std::vector<uint8_t> bytes = tsr::testing::HexBytes("00 05 07 00 46 66");
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(offset >> shift));
    const std::vector<uint8_t> ignored = tsr::testing::HexBytes("61 24 01 00");
    bytes.insert(bytes.end(), ignored.begin(), ignored.end());
    return bytes;
}

TEST(PAPX, AHugeRunTakesItsModifiersFromTheDataStream) {
    // The count 7 covers 4 + 3 bytes and not itself. The style index, also 7, still comes from the
    // page; only the modifiers are taken from the group.
    const Ref<Data> data = dataStreamWithGroupAt0x200("07 00 0F 84 68 01 61 24 02");
    const std::vector<uint8_t> bytes = hugePapxPointingAt(0x200);
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    Ref<PAPX> run = make<PAPX>(0x800, 0x820);
    ASSERT_TRUE(run->Read(&stream, data.get(), false));
    EXPECT_EQ(run->m_usISTD, 7);
    EXPECT_EQ(runOpCodes(run.get()), (std::vector<uint16_t>{kRunsSprmPDxaLeft, kRunsSprmPJc}));
    EXPECT_EQ(static_cast<SPRM*>(run->m_pSPRMs->objectAtIndex(1))->m_cbParam, 2) << "not the page's 0x2461 01";
}

TEST(PAPX, AHugeRunOutsideTheDataStreamIsAReadError) {
    // The count and the modifiers both have to lie inside the data. At 0x200 a lone 03 is half a
    // count, and a count of 6 has only 3 bytes after it. With 0xFFFFFFFF, adding the 2 count bytes
    // in 32 bits would wrap to 1 and seem to be in range.
    struct HugeCase {
        const char* name;
        Ref<Data> data;
        uint32_t offset;
    };
    const HugeCase cases[] = {
        {"no Data stream", nullptr, 0},
        {"an empty Data stream", Data::create(), 0},
        {"past the end", dataStreamWithGroupAt0x200("03 00 61 24 02"), 0x300},
        {"the count cut by the end", dataStreamWithGroupAt0x200("03"), 0x200},
        {"modifiers past the end", dataStreamWithGroupAt0x200("06 00 61 24 02"), 0x200},
        {"an offset near 4 GB", dataStreamWithGroupAt0x200("03 00 61 24 02"), 0xFFFFFFFF},
    };
    for (const HugeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = hugePapxPointingAt(c.offset);
        MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
        Ref<PAPX> run = make<PAPX>(0, 0);
        EXPECT_TRUE(tsr::testing::RaisesReadError([&] { run->Read(&stream, c.data.get(), false); }));
    }
}

// Builds modifiers that take exactly modifierBytes. An odd number first takes a 3-byte modifier,
// and the rest goes into variable-length ones of at most 200 bytes: 507 is 3 + 200 + 200 + 104.
// Totals that leave 2 bytes over, such as 5 or 402, fail the check at the end, and 1 must not be
// passed, as 3 is subtracted from an odd number.
Ref<PAPX> papxWithModifierBytes(uint32_t modifierBytes, uint16_t istd = 3) {
    Ref<PAPX> run = make<PAPX>(0, 0);
    run->m_usISTD = istd;
    if (modifierBytes % 2) {
        run->m_pSPRMs->addObject(SPRM::initWithByte(kRunsSprmPJc, 1));
        modifierBytes -= 3;
    }
    while (modifierBytes >= 4 && modifierBytes != 5) {
        const uint32_t take = modifierBytes > 200 ? 200 : modifierBytes;
        // Opcode and length byte take the other 3 bytes.
        const std::vector<uint8_t> operand(take - 3, 0x11);
        run->m_pSPRMs->addObject(SPRM::initWithData(0xC60D, operand.data(), uint16_t(operand.size())));
        modifierBytes -= take;
    }
    EXPECT_EQ(modifierBytes, 0u);
    return run;
}

TEST(PAPX, LengthsAndWrittenBytesReadBackInBothForms) {
    // The style index adds 2 bytes, and whether the sum is odd picks the head. With 3 modifier
    // bytes the sum is 5, so cb is 3 and the length 6; with 4 it is 6, so a zero byte and cb' 3
    // make the length 8. Plain form puts one size byte before the sum, hence modifierBytes + 3.
    struct LengthCase {
        uint32_t modifierBytes;
        uint32_t pageLength;
        const char* pageHead;  // size bytes and style index
    };
    const LengthCase cases[] = {
        {0, 4, "00 01 03 00"},
        {3, 6, "03 03 00"},
        {4, 8, "00 03 03 00"},
        {7, 10, "05 03 00"},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.modifierBytes);
        Ref<PAPX> run = papxWithModifierBytes(c.modifierBytes);
        EXPECT_EQ(run->GetLength(false), c.pageLength);
        EXPECT_EQ(run->GetLength(true), c.modifierBytes + 3);
        for (bool plainForm : {false, true}) {
            const std::vector<uint8_t> written =
                tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return run->Write(s, plainForm); });
            // The page form pads to an even length; the padding is whatever follows on the page.
            EXPECT_EQ(written.size() + (plainForm ? 0 : written.size() % 2), run->GetLength(plainForm));
            if (!plainForm) {
                const std::vector<uint8_t> head = tsr::testing::HexBytes(c.pageHead);
                EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.begin() + head.size()), head);
            }
            MemoryInputStream stream(written.data(), uint32_t(written.size()));
            Ref<PAPX> again = make<PAPX>(0, 0);
            ASSERT_TRUE(again->Read(&stream, nullptr, plainForm));
            // The run's range is not among the written bytes, so only the properties can be
            // expected to come back.
            EXPECT_TRUE(again->MatchProperties(run.get()));
        }
    }
}

TEST(PAPX, WriteFailsForSizesItCannotEncodeAndForFailedModifierWrites) {
    // 507 + 2 = 509 is odd, so cb is (509 + 1) / 2 = 255, the largest value its byte can hold.
    Ref<PAPX> fits = papxWithModifierBytes(507);
    EXPECT_EQ(fits->GetLength(false), 510u);
    const std::vector<uint8_t> written =
        tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return fits->Write(s, false); });
    EXPECT_EQ(written[0], 255);

    // 508 gives 510 bytes behind a two-byte head, 512 in all. 509 gives 511 bytes, which would
    // need a cb of 256. Both are refused before a byte is written.
    for (uint32_t modifierBytes : {508u, 509u}) {
        Ref<PAPX> tooLong = papxWithModifierBytes(modifierBytes);
        EXPECT_GE(tooLong->GetLength(false), 512u);
        MemoryOutputStream stream;
        EXPECT_FALSE(tooLong->Write(&stream, false)) << modifierBytes;
        EXPECT_TRUE(tsr::testing::WrittenBytes(stream).empty());
    }
    MemoryOutputStream plain;
    // The plain size is one byte and includes the style index: 253 + 2 = 255 fits, 254 + 2 = 256
    // does not.
    EXPECT_TRUE(papxWithModifierBytes(253)->Write(&plain, true));
    EXPECT_FALSE(papxWithModifierBytes(254)->Write(&plain, true));

    Ref<PAPX> run = papxWithModifierBytes(3);
    for (uint32_t refuseAt : {0u, 1u, 3u}) {
        tsr::testing::RefusingOneWriteStream stream(refuseAt);
        EXPECT_FALSE(run->Write(&stream, false)) << refuseAt;
    }
}

TEST(PAPX, MatchAndCopyIncludeTheStyleIndex) {
    Ref<PAPX> first = papxWithModifierBytes(3, 1);
    Ref<PAPX> second = papxWithModifierBytes(3, 2);
    EXPECT_FALSE(first->MatchProperties(second.get()));
    second->m_usISTD = 1;
    EXPECT_TRUE(first->MatchProperties(second.get()));
    // Holds the same single modifier as first, so the match cannot fail because of the list.
    Ref<CHPX> character = make<CHPX>(0, 0);
    character->m_pSPRMs->addObject(SPRM::initWithByte(kRunsSprmPJc, 1));
    EXPECT_FALSE(first->MatchProperties(character.get())) << "a character run is no paragraph run";

    // Set before copying, so that Match also checks that the range was taken over.
    first->m_fcMin = 0x800;
    Ref<PX> copy = first->copy();
    EXPECT_TRUE(first->Match(copy.get()));
    EXPECT_EQ(static_cast<PAPX*>(copy.get())->m_usISTD, 1);
    EXPECT_NE(copy->m_pSPRMs->objectAtIndex(0), first->m_pSPRMs->objectAtIndex(0)) << "modifiers copied";
}

TEST(BX, ReadsTheOffsetAndSkipsThePhe) {
    const std::vector<uint8_t> bytes = tsr::testing::HexBytes("2A 01 02 03 04 05 06 07 08 09 0A 0B 0C 77");
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    BX bx;
    ASSERT_TRUE(bx.Read(&stream));
    EXPECT_EQ(bx.m_cbPAPXOffset, 0x2A);
    // One offset byte and 12 skipped bytes; the 77 is left for whatever comes next. With only 12
    // bytes in the stream the skip has to raise a read error, though the offset itself was there.
    EXPECT_EQ(stream.GetOffset(), 13u);
    MemoryInputStream shortStream(bytes.data(), 12);
    EXPECT_TRUE(tsr::testing::RaisesReadError([&] { bx.Read(&shortStream); }));
}

TEST(LPXCharBuffer9, HoldsAtMostNineCharacters) {
    Ref<LPXCharBuffer9> abc = LPXCharBuffer9::initWithString(String::create(std::u16string(u"abc")).get());
    // Two count bytes and nine 16-bit characters make 20 bytes whatever the count, with zeros
    // after the text.
    EXPECT_EQ(abc->cch, 3);
    EXPECT_EQ(tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return abc->Write(s); }),
              tsr::testing::HexBytes("03 00 61 00 62 00 63 00 00 00 00 00 00 00 00 00 00 00 00 00"));
    EXPECT_EQ(LPXCharBuffer9::GetLength(), 20u);
    Ref<LPXCharBuffer9> cut = LPXCharBuffer9::initWithString(String::create(std::u16string(u"abcdefghijkl")).get());
    EXPECT_EQ(cut->cch, 9);
    EXPECT_EQ(cut->xcharArray[8], u'i');
    // The tenth slot ends the text with a zero and is not part of the 20 bytes written.
    EXPECT_EQ(cut->xcharArray[9], 0);

    struct ReadCase {
        const char* bytes;
        uint16_t cch;
        const char* writtenBack;
    };
    const ReadCase cases[] = {
        {"02 00 41 00 42 00 43 00 44 00 45 00 46 00 47 00 48 00 49 00", 2,
         "02 00 41 00 42 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"0C 00 41 00 42 00 43 00 44 00 45 00 46 00 47 00 48 00 49 00", 9,
         "09 00 41 00 42 00 43 00 44 00 45 00 46 00 47 00 48 00 49 00"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::vector<uint8_t> bytes = tsr::testing::HexBytes(c.bytes);
        MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
        LPXCharBuffer9 buffer;
        ASSERT_TRUE(buffer.Read(&stream));
        EXPECT_EQ(buffer.cch, c.cch);
        EXPECT_EQ(buffer.xcharArray[9], 0);
        EXPECT_EQ(tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return buffer.Write(s); }),
                  tsr::testing::HexBytes(c.writtenBack));
    }
    // The one counted character is present, but Read wants the full nine characters whatever the
    // count says.
    const std::vector<uint8_t> cutShort = tsr::testing::HexBytes("01 00 41 00");
    MemoryInputStream shortStream(cutShort.data(), uint32_t(cutShort.size()));
    LPXCharBuffer9 buffer;
    EXPECT_TRUE(tsr::testing::RaisesReadError([&] { buffer.Read(&shortStream); }));
}

}  // namespace
}  // namespace tsr

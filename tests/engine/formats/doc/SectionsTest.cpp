#include <gtest/gtest.h>

#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Sections.h"
#include "engine/formats/doc/SPRM.h"
#include "engine/formats/doc/Sections.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

// sprmSBkc (break code, 1-byte operand) and sprmSCcolumns (2-byte operand, columns − 1).
const std::vector<uint8_t> kNewPageBreak = {0x09, 0x30, 0x02};
const std::vector<uint8_t> kTwoColumns = {0x0B, 0x50, 0x01, 0x00};

// A section table of the CPs, one descriptor per fcSepx, with fn, fnMpr and fcMpr as a writer
// might leave them.
std::vector<uint8_t> sectionTableBytes(const std::vector<uint32_t>& cps, const std::vector<uint32_t>& fcSepx) {
    std::vector<uint8_t> bytes;
    for (uint32_t cp : cps) tsr::testing::AppendLE32(bytes, cp);
    for (uint32_t fc : fcSepx) {
        tsr::testing::AppendLE16(bytes, 0x1234);
        tsr::testing::AppendLE32(bytes, fc);
        tsr::testing::AppendLE16(bytes, 0x5678);
        tsr::testing::AppendLE32(bytes, 0x9ABC);
    }
    return bytes;
}

std::vector<uint8_t> sepxBytes(uint16_t cb, const std::vector<uint8_t>& sprms) {
    std::vector<uint8_t> bytes;
    tsr::testing::AppendLE16(bytes, cb);
    bytes.insert(bytes.end(), sprms.begin(), sprms.end());
    return bytes;
}

struct SectionFiles {
    std::vector<uint8_t> table;
    std::vector<uint8_t> word;
    Ref<DOCDocument> document = make<DOCDocument>();

    // The table read at fc over lcb bytes (the stream's rest when lcb is 0 and fc is not).
    bool readTable(uint32_t fc, uint32_t lcb) {
        document->m_pFIB->fcPlcfsed = fc;
        document->m_pFIB->lcbPlcfsed = lcb;
        MemoryInputStream stream(table.data(), uint32_t(table.size()));
        return DocHelper::ReadSectionTable(&stream, document.get());
    }
    bool readInfo() {
        MemoryInputStream stream(word.data(), uint32_t(word.size()));
        return DocHelper::ReadSectionInfo(&stream, document.get());
    }
    // Writes both after some bytes of other structures, the table stream's at 10 and the
    // WordDocument stream's at 100, and keeps what was written.
    bool write() {
        MemoryOutputStream tableOut;
        MemoryOutputStream wordOut;
        tableOut.Pad(10);
        wordOut.Pad(100);
        const bool written = DocHelper::WriteSectionTable(document.get(), &tableOut) &&
                             DocHelper::WriteSectionInfo(document.get(), &wordOut, &tableOut);
        table = tsr::testing::WrittenBytes(tableOut);
        word = tsr::testing::WrittenBytes(wordOut);
        return written;
    }
};

const SEPX* sectionAt(const DOCDocument* document, uint32_t index) {
    return static_cast<const SEPX*>(document->m_pSections->objectAtIndex(index));
}

std::vector<uint8_t> sectionModifierBytes(const SEPX* section) {
    MemoryOutputStream stream;
    EXPECT_TRUE(section->Write(&stream));
    const std::vector<uint8_t> bytes = tsr::testing::WrittenBytes(stream);
    return std::vector<uint8_t>(bytes.begin() + 2, bytes.end());
}

TEST(DocSections, ThreeSectionsAreWrittenOnePerSectorWithTheirDescriptorsPatched) {
    SectionFiles files;
    // The second descriptor has no exception (top bit set); the third's last modifier runs two
    // bytes past its cb.
    files.table = tsr::testing::ConcatBytes({{0xEE, 0xEE}, sectionTableBytes({0, 10, 25, 40}, {4, 0xFFFFFFFF, 20})});
    files.word = tsr::testing::ConcatBytes({{0, 0, 0, 0},
                                            sepxBytes(7, tsr::testing::ConcatBytes({kNewPageBreak, kTwoColumns})),
                                            {0, 0, 0, 0, 0, 0, 0},
                                            sepxBytes(2, kTwoColumns)});
    ASSERT_TRUE(files.readTable(2, uint32_t(files.table.size()) - 2));
    ASSERT_TRUE(files.readInfo());
    const DOCDocument* document = files.document.get();
    ASSERT_EQ(document->m_pSections->count(), 3u);
    const uint32_t ranges[3][2] = {{0, 10}, {10, 25}, {25, 40}};
    const std::vector<uint8_t> modifiers[3] = {
        tsr::testing::ConcatBytes({kNewPageBreak, kTwoColumns}), {}, kTwoColumns};
    for (uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sectionAt(document, i)->m_cpMin_, ranges[i][0]);
        EXPECT_EQ(sectionAt(document, i)->m_cpMax_, ranges[i][1]);
        EXPECT_EQ(sectionModifierBytes(sectionAt(document, i)), modifiers[i]);
    }

    ASSERT_TRUE(files.write());
    EXPECT_EQ(document->m_pFIB->fcPlcfsed, 10u);
    EXPECT_EQ(document->m_pFIB->lcbPlcfsed, 4u * 4 + 12 * 3);
    EXPECT_EQ(files.table.size(), 10u + 4 * 4 + 12 * 3);
    for (uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const uint32_t descriptor = 10 + 16 + 12 * i;
        const uint32_t sector = 512 * (i + 1);
        EXPECT_EQ(tsr::testing::LE16At(files.table, descriptor), 0u);
        EXPECT_EQ(tsr::testing::LE32At(files.table, descriptor + 2), sector);
        EXPECT_EQ(tsr::testing::LE16At(files.table, descriptor + 6), 0u);
        EXPECT_EQ(tsr::testing::LE32At(files.table, descriptor + 8), 0xFFFFFFFFu);
        // The section without an exception gets one of cb 0; the overrun one's cb grows by 2.
        EXPECT_EQ(tsr::testing::LE16At(files.word, sector), modifiers[i].size());
    }
    EXPECT_EQ(files.word.size(), 512u * 3 + 2 + kTwoColumns.size());

    SectionFiles again;
    again.table = files.table;
    again.word = files.word;
    ASSERT_TRUE(again.readTable(10, 4 * 4 + 12 * 3));
    ASSERT_TRUE(again.readInfo());
    ASSERT_EQ(again.document->m_pSections->count(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sectionAt(again.document.get(), i)->m_cpMax_, ranges[i][1]);
        EXPECT_EQ(sectionModifierBytes(sectionAt(again.document.get(), i)), modifiers[i]);
    }
}

// A table that is absent, runs past the stream or is too short for one position leaves no
// sections, even over a table read before.
TEST(DocSections, AbsentOrTruncatedTablesGiveNoSections) {
    const struct {
        const char* name;
        uint32_t fc;
        uint32_t lcb;
    } cases[] = {
        {"lcbPlcfsed 0", 0, 0},
        {"two bytes past the stream", 0, 4 * 3 + 12 * 2 + 2},
        {"a plex far longer than the stream", 0, 0xFFFFFFF0},
        {"the table recorded past the stream", 4000, 16},
        {"shorter than one position", 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SectionFiles files;
        files.table = sectionTableBytes({0, 5, 9}, {0xFFFFFFFF, 0xFFFFFFFF});
        ASSERT_TRUE(files.readTable(0, uint32_t(files.table.size())));
        ASSERT_EQ(files.document->m_pSectionTable->m_pElements->count(), 2u);
        EXPECT_TRUE(files.readTable(c.fc, c.lcb));
        EXPECT_EQ(files.document->m_pSectionTable->m_pElements->count(), 0u);
        EXPECT_EQ(files.document->m_pSectionTable->m_uiElements, 0u);
        EXPECT_TRUE(files.readInfo());
        EXPECT_EQ(files.document->m_pSections->count(), 0u);
        EXPECT_TRUE(files.write());
        EXPECT_EQ(files.document->m_pFIB->lcbPlcfsed, 0u);
        EXPECT_EQ(files.table.size(), 10u);
    }
}

TEST(DocSections, ExceptionsThatRunOutFailAndKeepNothing) {
    const struct {
        const char* name;
        std::vector<uint8_t> word;
    } cases[] = {
        {"cb past the stream", sepxBytes(40, kNewPageBreak)},
        {"a modifier cut short", sepxBytes(4, {0x0B, 0x50, 0x01})},
        {"a position past the stream", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SectionFiles files;
        files.table = sectionTableBytes({0, 5, 9}, {0xFFFFFFFF, 0});
        files.word = c.word;
        ASSERT_TRUE(files.readTable(0, uint32_t(files.table.size())));
        EXPECT_FALSE(files.readInfo());
        EXPECT_EQ(files.document->m_pSections->count(), 0u);
    }
}

TEST(DocSections, FailedWritesStopThePatching) {
    SectionFiles files;
    files.table = sectionTableBytes({0, 5, 9}, {0xFFFFFFFF, 0xFFFFFFFF});
    ASSERT_TRUE(files.readTable(0, uint32_t(files.table.size())));
    ASSERT_TRUE(files.readInfo());
    MemoryOutputStream tableOut;
    ASSERT_TRUE(DocHelper::WriteSectionTable(files.document.get(), &tableOut));
    const std::vector<uint8_t> placeholders = tsr::testing::WrittenBytes(tableOut);
    // The first exception's cb refused: its descriptor was patched before, the second is not.
    tsr::testing::RefusingOneWriteStream word(512);
    word.Pad(100);
    EXPECT_FALSE(DocHelper::WriteSectionInfo(files.document.get(), &word, &tableOut));
    const std::vector<uint8_t> after = tsr::testing::WrittenBytes(tableOut);
    EXPECT_EQ(after.size(), placeholders.size());
    EXPECT_EQ(tsr::testing::LE32At(after, 12 + 2), 512u);
    EXPECT_EQ(tsr::testing::LE32At(after, 12 + 12 + 2), 0u);
    EXPECT_EQ(tsr::testing::WrittenBytes(word).size(), 512u);

    // Modifiers past the 16-bit cb cannot be written.
    SEPX big(0, 1);
    for (int i = 0; i < 0x5556; ++i) big.m_pPRLs->addObject(SPRM::initWithByte(0x3009, 2));
    MemoryOutputStream out;
    EXPECT_FALSE(big.Write(&out));
}

}  // namespace
}  // namespace tsr

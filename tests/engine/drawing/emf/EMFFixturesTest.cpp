// Enhanced metafiles that LibreOffice wrote, read whole: the engine's header kind, record types
// and sizes must be those an independent struct walker lists (the .records files beside the
// fixtures; see their NOTE), and a bitmap record's buffer the bytes the walker cut from it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/drawing/emf/EMFHelper.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/FileInputStream.h"
#include "platform/foundation/String.h"
#include "tests/support/Hex.h"

namespace {

// getline drops the line ends. A path that cannot be opened gives an empty vector rather than an
// error, so the caller has to check how many lines came back.
std::vector<std::string> emfWalkerListing(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string emfRecordLine(const tsr::EMFRecordBase& record) {
    char text[32];
    // Type 0x0E with size 20 becomes "0x0E 20", the walker's own format. Two 32-bit values at
    // their widest take 22 characters with the terminator, well inside the 32.
    std::snprintf(text, sizeof text, "0x%02X %u", record.Type_, record.Size_);
    std::string line = text;
    if (dynamic_cast<const tsr::EMR_COMMENT_EMFPLUSRecord*>(&record)) line += " emf+";
    // The hex runs over header and bits as one block, so BitmapBuffer must hold at least cbBmiSrc
    // + cbBitsSrc bytes.
    if (auto* stretch = dynamic_cast<const tsr::EMR_STRETCHDIBITSRecord*>(&record))
        line += " " + tsr::testing::HexText(stretch->BitmapBuffer.get(), stretch->cbBmiSrc + stretch->cbBitsSrc);
    return line;
}

// The header is dereferenced without a check, so a caller must first know that m_pHeaderRecord is
// set.
std::vector<std::string> emfEngineListing(const tsr::EMFObject& metafile) {
    std::vector<std::string> lines;
    const tsr::EMR_HEADERRecordBase* header = metafile.m_pHeaderRecord.get();
    // The second extension is asked for first, so a header that satisfied both casts would still
    // be listed as ext2.
    const char* kind = dynamic_cast<const tsr::EmfMetafileHeaderExtension2*>(header)   ? "ext2"
                       : dynamic_cast<const tsr::EmfMetafileHeaderExtension1*>(header) ? "ext1"
                                                                                       : "plain";
    // The header gets a line of its own ahead of the records, for example "header 108 ext2" for a
    // Size_ of 108.
    lines.push_back("header " + std::to_string(header->Size_) + " " + kind);
    for (const auto& record : metafile.m_pRecords) lines.push_back(emfRecordLine(*record));
    return lines;
}

// The ErrorOb goes away when this returns, so a test learns of a failed read from the Ref alone
// and asserts it before use.
tsr::Ref<tsr::EMFObject> readEmfFixture(const std::string& name) {
    tsr::ErrorOb error;
    const std::string path = std::string(TSR_FIXTURES_DIR) + "/drawing/emf/" + name + ".emf";
    return tsr::EMFHelper::ReadFromEMFFile(tsr::String::fromUTF8(path).get(), &error);
}

TEST(EMFFixtures, RecordsMatchAnIndependentWalker) {
    for (const char* name : {"shapes", "picture"}) {
        SCOPED_TRACE(name);
        tsr::Ref<tsr::EMFObject> metafile = readEmfFixture(name);
        ASSERT_TRUE(metafile);
        ASSERT_TRUE(metafile->m_pHeaderRecord);
        const std::vector<std::string> expected =
            emfWalkerListing(std::string(TSR_FIXTURES_DIR) + "/drawing/emf/" + name + ".records");
        // A missing or cut-down .records file stops the test here, before it can be mistaken for a
        // difference in the engine's listing.
        ASSERT_GT(expected.size(), 60u);
        EXPECT_EQ(emfEngineListing(*metafile), expected);
        EXPECT_TRUE(dynamic_cast<tsr::EMR_EOFRecord*>(metafile->m_pRecords.back().get()));
        size_t texts = 0;
        for (const auto& record : metafile->m_pRecords)
            if (auto* text = dynamic_cast<tsr::EMR_EXTTEXTOutWRecord*>(record.get())) {
                ++texts;
                const tsr::EmrText& emrText = *text->wEmrText;
                // StringBuffer holds bytes while Chars counts UTF-16 units, hence the cast: the 16
                // characters expected below occupy 32 bytes.
                const std::u16string drawn(reinterpret_cast<const char16_t*>(emrText.StringBuffer.get()),
                                           emrText.Chars);
                EXPECT_EQ(drawn, u"Tessary metafile");
            }
        // Without the count, a metafile whose text record was read as some other type would skip
        // the comparison above and pass.
        EXPECT_EQ(texts, 1u);
    }
}

TEST(EMFFixtures, ThePictureIsAStretchedDIBOfFourByFour) {
    tsr::Ref<tsr::EMFObject> metafile = readEmfFixture("picture");
    ASSERT_TRUE(metafile);
    const tsr::EMR_STRETCHDIBITSRecord* stretch = nullptr;
    // The loop runs to the end, so with several matches the last one would be kept.
    for (const auto& record : metafile->m_pRecords)
        if (auto* found = dynamic_cast<tsr::EMR_STRETCHDIBITSRecord*>(record.get())) stretch = found;
    ASSERT_TRUE(stretch);
    // Forty bytes is a BITMAPINFOHEADER alone, with no colour table between it and the bits.
    EXPECT_EQ(stretch->cbBmiSrc, 40u);
    EXPECT_EQ(stretch->cxSrc, 4);
    EXPECT_EQ(stretch->cySrc, 4);
    // The length the object reports must agree with the size field read from the file.
    EXPECT_EQ(stretch->GetLength(), stretch->Size_);
}

// A stream that is not in memory is read whole first, from its position; the records are the same.
TEST(EMFFixtures, AFileStreamReadsAsTheBytesDo) {
    tsr::Ref<tsr::EMFObject> fromBytes = readEmfFixture("shapes");
    ASSERT_TRUE(fromBytes);
    const std::string path = std::string(TSR_FIXTURES_DIR) + "/drawing/emf/shapes.emf";
    tsr::FileInputStream stream(tsr::String::fromUTF8(path).get());
    tsr::ErrorOb error;
    tsr::Ref<tsr::EMFObject> fromFile = tsr::EMFHelper::ReadFromEMFStream(&stream, &error);
    ASSERT_TRUE(fromFile);
    ASSERT_TRUE(fromFile->m_pHeaderRecord);
    // The listings carry types, sizes, header kind and bitmap bytes, so these are what the two
    // ways of reading are held to; other fields are not compared.
    EXPECT_EQ(emfEngineListing(*fromFile), emfEngineListing(*fromBytes));
    // The records are parsed from a copy, yet the caller's stream must still end up at its end.
    EXPECT_EQ(stream.GetOffset(), stream.GetLength());
}

}  // namespace

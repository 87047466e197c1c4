#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Read.h"
#include "engine/formats/doc/DocHelper_Save.h"
#include "engine/formats/doc/DocPlainText.h"
#include "engine/foundation/ErrorOb.h"
#include "platform/foundation/Data.h"
#include "tests/support/Files.h"

namespace {

// lo_table13.doc's paragraph runs lie on WordDocument pages 6 (FC 2048–2184, 13 runs), 7 (FC
// 2184–2286) and 8. The WordDocument stream is the first stream whose sector starts with the
// file information block's magic, and it is contiguous in this fixture up to page 8.
size_t runPagesWordDocumentOffset(const std::vector<uint8_t>& file) {
    for (size_t offset = 512; offset + 1 < file.size(); offset += 512) {
        if (file[offset] == 0xEC && file[offset + 1] == 0xA5) return offset;
    }
    return 0;
}

uint32_t runPagesReadFc(const std::vector<uint8_t>& file, size_t at) {
    return uint32_t(file[at]) | uint32_t(file[at + 1]) << 8 | uint32_t(file[at + 2]) << 16 |
           uint32_t(file[at + 3]) << 24;
}

void runPagesWriteFc(std::vector<uint8_t>& file, size_t at, uint32_t fc) {
    for (int i = 0; i < 4; ++i) file[at + i] = uint8_t(fc >> (8 * i));
}

struct RunPagesOrderCase {
    const char* what;
    uint32_t page;
    uint32_t fcIndex;
    uint32_t fcBefore;
    uint32_t fcAfter;
};

}  // namespace

// A paragraph page whose runs reach back before the previous page's end, or past the next page's
// start, used to be read; the save then wrote a page whose FCs go down, which no read accepts. The
// read refuses such a file now, and says why.
TEST(DocRunPagesOrderTest, PagesWhoseRunsOverlapAnotherPageAreRefusedWithAReason) {
    const std::vector<uint8_t> original = tsr::testing::ReadFileBytes(tsr::testing::FixturePath("doc/lo_table13.doc"));
    const size_t wordDocument = runPagesWordDocumentOffset(original);
    ASSERT_NE(wordDocument, 0u);

    {
        // The file as LibreOffice wrote it reads, and its save reads again.
        tsr::Ref<tsr::Data> bytes = tsr::Data::create(original);
        tsr::ErrorOb error;
        tsr::Ref<tsr::DOCDocument> document =
            tsr::DocHelper::ReadDOCDocumentFromDOCData(bytes.get(), &error, nullptr, nullptr);
        ASSERT_TRUE(document);
        tsr::ErrorOb saveError;
        tsr::Ref<tsr::MutableData> saved =
            tsr::DocHelper::WriteDOCDocumentToDOCData(document.get(), &saveError, nullptr);
        ASSERT_TRUE(saved);
        tsr::ErrorOb againError;
        tsr::Ref<tsr::DOCDocument> again =
            tsr::DocHelper::ReadDOCDocumentFromDOCData(saved.get(), &againError, nullptr, nullptr);
        ASSERT_TRUE(again);
        EXPECT_EQ(tsr::DocPlainText::MainStoryUTF8(again.get()), tsr::DocPlainText::MainStoryUTF8(document.get()));
    }

    // clang-format off
    const RunPagesOrderCase cases[] = {
        {"page 7 starts before page 6 ends", 7, 0,  2184, 2},
        {"page 7 ends past page 8's start",  7, 13, 2286, 0x08000000},
        {"page 6 ends past page 7's start",  6, 13, 2184, 2190},
    };
    // clang-format on
    for (const RunPagesOrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> file = original;
        const size_t at = wordDocument + size_t(c.page) * 512 + 4 * c.fcIndex;
        ASSERT_EQ(runPagesReadFc(file, at), c.fcBefore);
        runPagesWriteFc(file, at, c.fcAfter);
        tsr::Ref<tsr::Data> bytes = tsr::Data::create(file);
        tsr::ErrorOb error;
        EXPECT_FALSE(tsr::DocHelper::ReadDOCDocumentFromDOCData(bytes.get(), &error, nullptr, nullptr));
        ASSERT_TRUE(error.HasError());
        EXPECT_EQ(error.ErrorString()->toUTF8(), "The character and paragraph runs could not be read.");
    }
}

// A paragraph page whose first run starts past the text's start leaves the first paragraph in no
// run; the look-ups gave it the run after it. A table inserted there split that run at a position
// it does not hold, which left zero-length runs answering for the marks: the cells and the row end
// all took one run's properties, and the save, which drops zero-length runs, gave them another's,
// so the table read back as row ends. The read now gives such text to the run after it.
TEST(DocRunPagesOrderTest, TextBeforeThePagesFirstRunTakesATableThroughTheSave) {
    std::vector<uint8_t> file = tsr::testing::ReadFileBytes(tsr::testing::FixturePath("doc/lo_table13.doc"));
    const size_t wordDocument = runPagesWordDocumentOffset(file);
    ASSERT_NE(wordDocument, 0u);
    const size_t page = wordDocument + 6 * 512;
    ASSERT_EQ(runPagesReadFc(file, page), 2048u);
    runPagesWriteFc(file, page, runPagesReadFc(file, page + 4));

    tsr::Ref<tsr::Data> bytes = tsr::Data::create(file);
    tsr::ErrorOb error;
    tsr::Ref<tsr::DOCDocument> document =
        tsr::DocHelper::ReadDOCDocumentFromDOCData(bytes.get(), &error, nullptr, nullptr);
    ASSERT_TRUE(document);
    const std::string original = tsr::DocPlainText::MainStoryUTF8(document.get());

    document->InsertTable(0, 1, 3, 1);
    const std::string edited = tsr::DocPlainText::MainStoryUTF8(document.get());
    // Three cells, the last one's tab taken back by the row's end.
    EXPECT_EQ(edited, "\t\t\n" + original);

    tsr::ErrorOb saveError;
    tsr::Ref<tsr::MutableData> saved = tsr::DocHelper::WriteDOCDocumentToDOCData(document.get(), &saveError, nullptr);
    ASSERT_TRUE(saved);
    tsr::ErrorOb againError;
    tsr::Ref<tsr::DOCDocument> again =
        tsr::DocHelper::ReadDOCDocumentFromDOCData(saved.get(), &againError, nullptr, nullptr);
    ASSERT_TRUE(again);
    EXPECT_EQ(tsr::DocPlainText::MainStoryUTF8(again.get()), edited);
}

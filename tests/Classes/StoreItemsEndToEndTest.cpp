// Documents other programs wrote (tests/fixtures/store/NOTE), under names whose extensions are in
// upper and mixed case, loaded through document items by type, from their files and handed over as
// in-memory data: what each loaded, saved by the store, must give LibreOffice's export of the
// source (every sheet as CSV, or the text), and each data buffer is left zeroed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/OfficeFileManager.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "app/wordprocessor/light/Document.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/spreadsheet/Workbook.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;

namespace {

const std::string kItemsEndToEndFixtures = std::string(TSR_FIXTURES_DIR) + "/store/";

// The loaded document saved in its own family's format; the saved file's name.
std::string saveLoadedItem(const tsr::testing::TemporaryFolder& folder, ZozuraVerazEzazed* item,
                           const std::string& stem) {
    Object* loaded = item->workbook();
    if (auto* workbook = cast<Workbook>(loaded)) {
        // A binary workbook goes back to its own format: LibreOffice exports a cell's value by the
        // format it reads, and the families differ on some (a boolean is 1 in one, TRUE in the other).
        const bool xls = item->fileType() == FileTypeXLS ||
                         (item->dataType() && item->dataType()->toUTF8() == "com.microsoft.excel.xls");
        const std::string name = stem + (xls ? ".xls" : ".xlsx");
        const bool saved =
            xls ? OfficeFileManager::saveDocumentToXLSFile(workbook, folder.engine(name), nullptr, nullptr)
                : OfficeFileManager::saveDocumentToXLSXFile(workbook, folder.engine(name), nullptr, nullptr);
        return saved ? name : "";
    }
    if (auto* text = cast<Document>(loaded)) {
        const std::string name = stem + ".txt";
        return OfficeFileManager::saveDocumentToTextFile(text, folder.engine(name), nullptr, nullptr) ? name : "";
    }
    if (auto* document = cast<Document1>(loaded)) {
        const bool doc = item->fileType() == FileTypeDOC ||
                         (item->dataType() && item->dataType()->toUTF8() == "com.microsoft.word.doc");
        const std::string name = stem + (doc ? ".doc" : ".docx");
        const bool saved =
            doc ? OfficeFileManager::saveDocumentToDocFile(document, folder.engine(name), nullptr, nullptr)
                : OfficeFileManager::saveDocumentToDocXFile(document, folder.engine(name), nullptr, nullptr);
        return saved ? name : "";
    }
    return "";
}

}  // namespace

TEST(StoreItemsEndToEnd, EachDocumentLoadsByTypeFromItsFileAndAsData) {
    tsr::testing::TemporaryFolder folder;
    struct Row {
        const char* fixture;
        const char* name;
        const char* dataType;  // null: no identifier hands it over
        bool sheets;
    };
    const Row rows[] = {
        {"lo.xls", "Sheets.XLS", "com.microsoft.excel.xls", true},
        {"lo.xlsx", "Book.XlSx", "org.openxmlformats.spreadsheetml.sheet", true},
        {"plain.csv", "table.CSV", nullptr, true},
        {"lo_conversion.doc", "Letter.DOC", "com.microsoft.word.doc", false},
        {"lo_conversion.docx", "Letter.Docx", "org.openxmlformats.wordprocessingml.document", false},
        {"utf8.txt", "notes.TXT", "public.plain-text", false},
        {"utf16.txt", "wide.tXt", "public.plain-text", false},
    };
    std::vector<std::string> sheetPairs, textPairs;
    int index = 0;
    for (const Row& row : rows) {
        const std::string source = folder.native(row.name);
        std::filesystem::copy_file(kItemsEndToEndFixtures + row.fixture, source);
        Ref<ZozuraVerazEzazed> fromFile = make<ZozuraVerazEzazed>();
        fromFile->setSandboxFilename(String::fromUTF8(source).get());
        bool asynchronous = true, requiresPassword = true;
        ASSERT_TRUE(fromFile->load(false, &asynchronous, &requiresPassword)) << row.name;
        EXPECT_FALSE(asynchronous || requiresPassword) << row.name;
        std::vector<Ref<ZozuraVerazEzazed>> loaded{fromFile};
        if (row.dataType) {
            Ref<ZozuraVerazEzazed> fromData = make<ZozuraVerazEzazed>();
            fromData->setDataRef(MutableData::create(tsr::testing::ReadFileBytes(source)));
            fromData->setDataType(String::fromUTF8(row.dataType));
            ASSERT_TRUE(fromData->load(false, &asynchronous, &requiresPassword)) << row.name << " as data";
            const auto& bytes = fromData->dataRef()->vector();
            EXPECT_EQ(bytes.size(), std::filesystem::file_size(source));
            EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; })) << row.name;
            loaded.push_back(fromData);
        }
        for (const Ref<ZozuraVerazEzazed>& item : loaded) {
            const std::string saved = saveLoadedItem(folder, item.get(), "saved-" + std::to_string(index++));
            ASSERT_FALSE(saved.empty()) << row.name;
            (row.sheets ? sheetPairs : textPairs)
                .insert((row.sheets ? sheetPairs : textPairs).end(),
                        {kItemsEndToEndFixtures + row.fixture, folder.native(saved)});
        }
    }
    for (const auto& [kind, pairs] : {std::pair{"sheets", sheetPairs}, std::pair{"text", textPairs}}) {
        std::string arguments = kItemsEndToEndFixtures + "check_exports.py " + kind;
        for (const std::string& path : pairs) arguments += " '" + path + "'";
        const tsr::testing::ToolRun run = tsr::testing::RunPythonChecker(arguments);
        if (run.status == tsr::testing::kToolMissing) GTEST_SKIP() << run.output;
        EXPECT_EQ(run.status, 0) << kind << ": " << run.output;
    }
}

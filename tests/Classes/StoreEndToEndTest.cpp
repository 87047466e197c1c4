// Documents other programs wrote (tests/fixtures/store/NOTE), read through the store's class-level
// read operations and saved through its save operations: LibreOffice's CSV export of every sheet,
// or its text export, of each saved file must equal its export of the file read. Protected files
// ask for their password, refuse a wrong one, open with the right one and are saved protected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/OfficeFileManager.h"
#include "app/wordprocessor/light/Document.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "platform/foundation/Foundation.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;

namespace {

// Reads fixture files through the static operations of OfficeFileManager, saves them into a
// temporary folder and has a Python script compare source and copy. A test gathers its paths in a
// flat list, a source directly followed by its saved file, and hands the list to the script at the
// end. Opening and saving are asserted before that, so they are tested even where the script's
// tool is missing. The password test also tries a file with no password and with a wrong one
// before it opens and saves it.
const std::string kStoreFixtures = std::string(TSR_FIXTURES_DIR) + "/store/";
// The same password is written again as UTF-8 bytes for the script at the end of the last test;
// the two must change together. Its non-ASCII letter makes the encoding matter.
const char16_t kStorePassword[] = u"p\u00e4ss-W0rd";

// Runs check_exports.py over (source, saved) pairs; skips when LibreOffice is missing.
void expectSameExports(const std::string& kind, const std::vector<std::string>& pairs,
                       const std::string& password = "") {
    // Password and paths are put between single quotes so that spaces survive, which means none of
    // them may contain a single quote.
    std::string arguments = kStoreFixtures + "check_exports.py";
    if (!password.empty()) arguments += " --password '" + password + "'";
    arguments += " " + kind;
    for (const std::string& path : pairs) arguments += " '" + path + "'";
    const tsr::testing::ToolRun run = tsr::testing::RunPythonChecker(arguments);
    // The skip returns from this helper only. The calling test carries on, so the second call in
    // the password test still runs.
    if (run.status == tsr::testing::kToolMissing) GTEST_SKIP() << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace

TEST(StoreEndToEnd, WorkbooksSaveAsLibreOfficeReadThem) {
    tsr::testing::TemporaryFolder folder;
    std::vector<std::string> pairs;
    struct Row {
        const char* source;
        const char* saved;
    };
    for (const Row& row : {Row{"lo.xls", "saved-lo.xls"}, Row{"lo.xlsx", "saved-lo.xlsx"}}) {
        // The extension picks both the reader and the writer: "lo.xlsx" ends with ".xlsx",
        // "lo.xls" does not. A workbook is thus saved in the format it came from.
        const bool xlsx = std::string(row.source).ends_with(".xlsx");
        // A fresh error object for each row keeps a code left by one file out of the next file's
        // failure message.
        Ref<ErrorOb> error = make<ErrorOb>();
        const Ref<String> source = String::fromUTF8(kStoreFixtures + row.source);
        const Ref<Workbook> workbook = xlsx ? OfficeFileManager::documentFromXLSXFile(source, error.get(), nullptr)
                                            : OfficeFileManager::documentFromXLSFile(source, error.get(), nullptr);
        ASSERT_NE(workbook, nullptr) << row.source << ": " << error->GetErrorCode();
        const bool saved =
            xlsx ? OfficeFileManager::saveDocumentToXLSXFile(workbook, folder.engine(row.saved), error.get(), nullptr)
                 : OfficeFileManager::saveDocumentToXLSFile(workbook, folder.engine(row.saved), error.get(), nullptr);
        ASSERT_TRUE(saved) << row.source;
        // Source and copy go in together to keep the pairs adjacent. After both rows the list is
        // lo.xls, saved-lo.xls, lo.xlsx, saved-lo.xlsx.
        pairs.insert(pairs.end(), {kStoreFixtures + row.source, folder.native(row.saved)});
    }
    // Comma-separated text from Python, saved as a workbook.
    Ref<String> errorText;
    // The CSV reader reports trouble through a string instead of an error object. The result is
    // saved as xlsx, so here the script compares across two formats.
    const Ref<Workbook> csv =
        OfficeFileManager::documentFromCSVFile(String::fromUTF8(kStoreFixtures + "plain.csv"), &errorText);
    ASSERT_NE(csv, nullptr);
    ASSERT_TRUE(OfficeFileManager::saveDocumentToXLSXFile(csv, folder.engine("saved-plain.xlsx"), nullptr, nullptr));
    pairs.insert(pairs.end(), {kStoreFixtures + "plain.csv", folder.native("saved-plain.xlsx")});
    // One run takes all six paths, three sources and three copies.
    expectSameExports("sheets", pairs);
}

TEST(StoreEndToEnd, DocumentsAndTextSaveAsLibreOfficeReadsThem) {
    tsr::testing::TemporaryFolder folder;
    std::vector<std::string> pairs;
    {
        // The temporary error object lives until the end of the full expression, long enough for
        // the call. Its code is not read, so a failed read shows only as a null document.
        const Ref<Document1> doc = OfficeFileManager::documentFromDocFile(
            String::fromUTF8(kStoreFixtures + "lo_conversion.doc"), make<ErrorOb>().get(), nullptr);
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(OfficeFileManager::saveDocumentToDocFile(doc, folder.engine("saved-doc.doc"), nullptr, nullptr));
        pairs.insert(pairs.end(), {kStoreFixtures + "lo_conversion.doc", folder.native("saved-doc.doc")});
    }
    {
        const Ref<Document1> docx = OfficeFileManager::documentFromDocXFile(
            String::fromUTF8(kStoreFixtures + "lo_conversion.docx"), make<ErrorOb>().get(), nullptr);
        ASSERT_NE(docx, nullptr);
        ASSERT_TRUE(
            OfficeFileManager::saveDocumentToDocXFile(docx, folder.engine("saved-docx.docx"), nullptr, nullptr));
        pairs.insert(pairs.end(), {kStoreFixtures + "lo_conversion.docx", folder.native("saved-docx.docx")});
    }
    // Nothing here tells the reader the encoding: both files go through the same call with null
    // for the remaining arguments.
    for (const char* name : {"utf8.txt", "utf16.txt"}) {
        const Ref<Document> text =
            OfficeFileManager::documentFromTextFile(String::fromUTF8(kStoreFixtures + name), nullptr, nullptr);
        ASSERT_NE(text, nullptr) << name;
        const std::string saved = std::string("saved-") + name;
        ASSERT_TRUE(OfficeFileManager::saveDocumentToTextFile(text, folder.engine(saved), nullptr, nullptr)) << name;
        pairs.insert(pairs.end(), {kStoreFixtures + name, folder.native(saved)});
    }
    expectSameExports("text", pairs);
}

TEST(StoreEndToEnd, ProtectedFilesNeedTheirPasswordAndStayProtected) {
    tsr::testing::TemporaryFolder folder;
    const Ref<String> right = String::create(std::u16string_view(kStorePassword)), wrong = u"wrong"_s;
    // The script takes one kind per run, so workbooks and text documents are gathered apart.
    std::vector<std::string> sheetPairs, textPairs;
    struct Row {
        std::string source;
        const char* saved;
        int kind;  // 0 xls, 1 xlsx, 2 doc
    };
    const Row rows[] = {
        {kStoreFixtures + "lo-protected.xls", "saved-protected.xls", 0},
        {std::string(TSR_FIXTURES_DIR) + "/xlsx/lo-agile-sha512-aes256.xlsx", "saved-protected.xlsx", 1},
        {kStoreFixtures + "lo_conversion-protected.doc", "saved-protected.doc", 2}};
    for (const Row& row : rows) {
        const Ref<String> source = String::fromUTF8(row.source);
        // Returning the common base type lets one set of checks serve all three formats. The
        // lambda holds the row and source by reference and is used only within this pass of the
        // loop.
        auto read = [&](String* password, ErrorOb* error) -> Ref<OfficeDocument> {
            if (row.kind == 2)
                return OfficeFileManager::documentFromDocFile(source, error,
                                                              DocumentUIInfo::infoWithPassword(password));
            Ref<WorkbookUIInfo> info = WorkbookUIInfo::infoWithPassword(password);
            if (row.kind == 1) return OfficeFileManager::documentFromXLSXFile(source, error, info);
            return OfficeFileManager::documentFromXLSFile(source, error, info);
        };
        Ref<ErrorOb> error = make<ErrorOb>();
        // A null password still travels inside an options object, unlike the other tests, which
        // pass no options at all. The read must give no document and the code for a password that
        // is needed.
        EXPECT_EQ(read(nullptr, error.get()), nullptr) << row.source;
        EXPECT_EQ(error->GetErrorCode(), 0x8000) << row.source;
        // The error object is replaced before each attempt, so the code checked next can only come
        // from that attempt.
        error = make<ErrorOb>();
        EXPECT_EQ(read(wrong.get(), error.get()), nullptr) << row.source;
        // A wrong password has its own code, distinct from the one for no password, so a caller
        // can tell asking from asking again.
        EXPECT_EQ(error->GetErrorCode(), 0x8002) << row.source;
        error = make<ErrorOb>();
        const Ref<OfficeDocument> document = read(right.get(), error.get());
        ASSERT_NE(document, nullptr) << row.source << ": " << error->GetErrorCode();
        bool saved = false;
        // The document is held by its base type, so it is cast back to the class its writer takes.
        // The password is given again in new options for the save.
        if (row.kind == 2)
            saved = OfficeFileManager::saveDocumentToDocFile(cast<Document1>(document.get()), folder.engine(row.saved),
                                                             nullptr, DocumentUIInfo::infoWithPassword(right.get()));
        else if (row.kind == 1)
            saved = OfficeFileManager::saveDocumentToXLSXFile(cast<Workbook>(document.get()), folder.engine(row.saved),
                                                              nullptr, WorkbookUIInfo::infoWithPassword(right.get()));
        else
            saved = OfficeFileManager::saveDocumentToXLSFile(cast<Workbook>(document.get()), folder.engine(row.saved),
                                                             nullptr, WorkbookUIInfo::infoWithPassword(right.get()));
        ASSERT_TRUE(saved) << row.source;
        (row.kind == 2 ? textPairs : sheetPairs)
            .insert((row.kind == 2 ? textPairs : sheetPairs).end(), {row.source, folder.native(row.saved)});
    }
    // These are the UTF-8 bytes of the password: U+00E4 becomes c3 a4, and the second escape ends
    // at the "s", which is no hex digit. Two workbook pairs go in this run, one document pair in
    // the next.
    expectSameExports("sheets", sheetPairs, "p\xc3\xa4ss-W0rd");
    expectSameExports("text", textPairs, "p\xc3\xa4ss-W0rd");
}

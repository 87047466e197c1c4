// The application's file and settings store: the shared instance, the abstract base, the file
// manager's rules, the folders, the settings through the store and the per-format read and save
// operations on small documents made here.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Classes/OfficeFileManager.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/iOSFileManager.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/PlainTextFiles.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/formats/ppt/PPTHelper_Write.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationUIInfo.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/foundation/Foundation.h"
#include "platform/store/PlatformUserDefaults.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;

namespace {

// Checks the store from two sides: instance calls on the shared object that store() returns, and
// static calls on OfficeFileManager that read or write a whole document in one format. Tests of
// files and documents build their inputs in a TemporaryFolder and compare the store's answers with
// what is on disk. The settings test works on the test process's own application home instead, so
// it removes its key at the end. Engine strings pass through storeText, which turns a null into
// "<null>" so that a missing result fails a comparison with readable text.
std::string storeText(const String* s) { return s ? s->toUTF8() : "<null>"; }

// Points the application home at a folder for one test, and back afterwards.
class StoreHomeScope {
public:
    // The old value is copied into a std::string before setenv runs, because the pointer getenv
    // returns may not outlive a change to the variable. The null test is needed because a
    // std::string cannot be built from a null pointer.
    explicit StoreHomeScope(const std::string& home)
        : m_old(std::getenv("TESSARY_HOME") ? std::getenv("TESSARY_HOME") : "") {
        ::setenv("TESSARY_HOME", home.c_str(), 1);
    }
    ~StoreHomeScope() { ::setenv("TESSARY_HOME", m_old.c_str(), 1); }

private:
    std::string m_old;
};

OfficeFileManager* store() { return OfficeFileManager::defaultManager(); }

}  // namespace

TEST(OfficeFileManager, TheSharedInstanceIsOneiOSFileManager) {
    OfficeFileManager* first = OfficeFileManager::defaultManager();
    EXPECT_EQ(first, OfficeFileManager::defaultManager());
    // The static type is only the base, so the cast is what shows which concrete class stands
    // behind the shared instance.
    EXPECT_NE(dynamic_cast<iOSFileManager*>(first), nullptr);
}

// Each row of the table is a labelled closure that returns true if the base gave any answer at
// all. One loop then expects false from every row, and the label names the call that broke the
// rule.
TEST(OfficeFileManager, TheAbstractBaseAnswersNothing) {
    tsr::testing::TemporaryFolder folder;
    // The file really exists, so a false from the existence and attribute calls means the base
    // declined to answer, not that the path was wrong.
    folder.write("a.txt", std::string("x"));
    OfficeFileManager base;
    const Ref<String> file = folder.engine("a.txt"), key = u"OfficeFileManagerTest.base"_s;
    Ref<String> errorText = u"kept"_s;
    // Keeps the address of the string, so that the later check notices a replacement even by a
    // string with the same text.
    const String* given = errorText.get();
    // The closures capture the locals by reference and run only in the loop below, while those
    // locals are still alive.
    const std::vector<std::pair<const char*, std::function<bool()>>> answersNothing = {
        {"fileExistsAtPath", [&] { return base.fileExistsAtPath(file); }},
        {"fileExistsAtPathIsDirectory", [&] { return base.fileExistsAtPathIsDirectory(file, nullptr); }},
        {"copyItemAtPathToPathError",
         [&] { return base.copyItemAtPathToPathError(file, folder.engine("b"), nullptr); }},
        {"moveItemAtPathToPathError",
         [&] { return base.moveItemAtPathToPathError(file, folder.engine("b"), nullptr); }},
        {"removeItemAtPathError", [&] { return base.removeItemAtPathError(file, nullptr); }},
        {"contentsOfDirectoryAtPathError",
         [&] { return base.contentsOfDirectoryAtPathError(folder.engine(""), nullptr) != nullptr; }},
        {"createDirectoryAtPathAttributes",
         [&] { return base.createDirectoryAtPathAttributes(folder.engine("d"), nullptr); }},
        {"fileAttributesAtPathTraverseLink",
         [&] { return base.fileAttributesAtPathTraverseLink(file, true) != nullptr; }},
        {"isWritableFileAtPath", [&] { return base.isWritableFileAtPath(file); }},
        {"GetDocumentsFolder", [&] { return base.GetDocumentsFolder() != nullptr; }},
        {"GetTemporaryFolder", [&] { return base.GetTemporaryFolder() != nullptr; }},
        {"settings",
         [&] {
             // The setters run first with values that differ from the empty answers, so a base
             // that stored anything would show it in the getters. The last operand asks the shared
             // store for the same key, which shows that the base did not pass the write on to the
             // real settings.
             base.setIntegerSettingForKey(5, key);
             base.setBoolSettingForKey(true, key);
             base.setObjectForKey(u"v"_s.get(), key);
             base.synchronize();
             return base.getIntegerSetting(key) != 0 || base.getBoolSetting(key) || base.stringForKey(key) ||
                    base.objectForKey(key) || base.dataForKey(key) || store()->objectForKey(key);
         }},
        {"reads",
         [&] {
             // The chain stops at the first reader that returns something. When the row passes,
             // every reader has therefore been called.
             return base.ReadWorkbookFromXLSFile(file, nullptr, nullptr) ||
                    base.WorkbookFromXLSXFile(file, nullptr, nullptr) ||
                    base.WPDocumentFromDocFile(file, nullptr, nullptr) ||
                    base.WPDocument1FromDocXFile(file, nullptr, nullptr) ||
                    base.WPDocumentFromTextFile(file, nullptr, nullptr) ||
                    base.ReadWorkbookFromCSVFile(file, &errorText) ||
                    base.ReadPresentationFromPPTFile(file, nullptr, nullptr) ||
                    base.PresentationFromPPTXFile(file, nullptr, nullptr);
         }},
        {"saves",
         [&] {
             // A real workbook is passed so that the refusal comes from the base and not from a
             // missing document.
             Ref<Workbook> workbook = XLSXReaderWriter::NewWorkbookForXLSX();
             return base.WorkbookToXLSXFile(workbook, folder.engine("s.xlsx"), nullptr, nullptr) ||
                    base.WriteWorkbookToXLSFile(workbook, folder.engine("s.xls"), nullptr, nullptr);
         }},
    };
    for (const auto& [name, call] : answersNothing) EXPECT_FALSE(call()) << name;
    EXPECT_EQ(errorText.get(), given);
    // The exact listing covers several rows at once: the copy, folder creation and saves added
    // nothing, and the move and removal left a.txt in place.
    EXPECT_EQ(tsr::testing::FolderEntries(folder.path().string()), std::vector<std::string>{"a.txt"});
}

// The steps build on one another: the transfers change the folder, and the removal, attribute and
// listing checks rely on what they leave behind. Reordering them changes the expected results.
TEST(OfficeFileManager, FileOperationsKeepThePlatformRules) {
    tsr::testing::TemporaryFolder folder;
    folder.write("a.txt", std::string("12345"));
    folder.write("b.txt", std::string("x"));
    std::filesystem::create_directories(folder.native("sub/deeper"));
    folder.write("sub/deeper/inner.txt", std::string("inner"));
    std::filesystem::create_directory(folder.native("outside"));
    folder.write("outside/kept.txt", std::string("kept"));
    // Puts a link inside the folder that is later copied and removed, so both operations meet
    // something they must not follow.
    std::filesystem::create_directory_symlink(folder.native("outside"), folder.native("sub/link"));
    // A link waiting at a copy's target must not be written through.
    std::filesystem::create_symlink(folder.native("outside/kept.txt"), folder.native("trap.txt"));

    struct Existence {
        const char* name;
        bool exists, folder;
    };
    for (const Existence& c : {Existence{"a.txt", true, false}, Existence{"sub", true, true},
                               Existence{"sub/link", true, true}, Existence{"missing", false, false}}) {
        // Starts as the opposite of the expected answer, so the check passes only if the call
        // wrote the flag. For "sub" it starts false and must become true. For a missing path the
        // flag is not checked.
        bool isFolder = !c.folder;
        EXPECT_EQ(store()->fileExistsAtPathIsDirectory(folder.engine(c.name), &isFolder), c.exists) << c.name;
        if (c.exists) {
            EXPECT_EQ(isFolder, c.folder) << c.name;
        }
        EXPECT_EQ(store()->fileExistsAtPath(folder.engine(c.name)), c.exists) << c.name;
    }

    // Rows run in order on the same folder. "copy a file" creates c.txt, and the next row needs it
    // as the source for d.txt.
    struct Transfer {
        const char* what;
        bool move;
        const char *from, *to;
        bool succeeds;
    };
    // clang-format off
    const Transfer transfers[] = {
        {"copy over a file",         false, "a.txt", "b.txt",    false},
        {"move over a file",         true,  "a.txt", "b.txt",    false},
        {"copy through a link",      false, "a.txt", "trap.txt", false},
        {"copy over a folder",       false, "a.txt", "sub",      false},
        {"copy a file",              false, "a.txt", "c.txt",    true},
        {"move a file",              true,  "c.txt", "d.txt",    true},
        {"copy a folder with a link", false, "sub",  "sub2",     true},
        {"copy a missing file",      false, "none",  "e.txt",    false},
    };
    // clang-format on
    for (const Transfer& t : transfers) {
        // A fresh message for each row, so text from an earlier failure cannot be mistaken for
        // this one's.
        Ref<String> message;
        const bool done =
            t.move ? store()->moveItemAtPathToPathError(folder.engine(t.from), folder.engine(t.to), &message)
                   : store()->copyItemAtPathToPathError(folder.engine(t.from), folder.engine(t.to), &message);
        EXPECT_EQ(done, t.succeeds) << t.what;
        // Checks both directions: a failure must give a message, and a success must leave it null.
        EXPECT_EQ(message == nullptr, t.succeeds) << t.what;
    }
    // The two refused transfers onto b.txt must leave its old contents, not just return false.
    EXPECT_EQ(folder.read("b.txt"), "x");
    EXPECT_EQ(folder.read("outside/kept.txt"), "kept");
    EXPECT_EQ(folder.read("d.txt"), "12345");
    // Together with the contents of d.txt this shows a move: the bytes arrived and the source name
    // is gone.
    EXPECT_FALSE(std::filesystem::exists(folder.native("c.txt")));
    EXPECT_EQ(folder.read("sub2/deeper/inner.txt"), "inner");
    // The folder copy goes deep for real files but recreates the link as a link, rather than
    // copying the folder it points to.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.native("sub2/link")));

    // Removing a folder removes the link inside it, never the link's target.
    EXPECT_TRUE(store()->removeItemAtPathError(folder.engine("sub"), nullptr));
    EXPECT_FALSE(std::filesystem::exists(folder.native("sub")));
    EXPECT_EQ(folder.read("outside/kept.txt"), "kept");
    Ref<String> message;
    // The folder went in the step above, so removing it again is an error with a message, not a
    // silent success.
    EXPECT_FALSE(store()->removeItemAtPathError(folder.engine("sub"), &message));
    EXPECT_NE(message, nullptr);

    // Neither x nor x/y exists yet, so the call has to make the intermediate folders too.
    EXPECT_TRUE(store()->createDirectoryAtPathAttributes(folder.engine("x/y/z"), nullptr));
    EXPECT_TRUE(std::filesystem::is_directory(folder.native("x/y/z")));
    EXPECT_TRUE(store()->isWritableFileAtPath(folder.engine("a.txt")));
    EXPECT_FALSE(store()->isWritableFileAtPath(folder.engine("missing")));

    const Ref<Dictionary> attributes = store()->fileAttributesAtPathTraverseLink(folder.engine("a.txt"), true);
    ASSERT_NE(attributes, nullptr);
    auto* size = cast<Number>(attributes->objectForKey(u"NSFileSize"_s.get()));
    ASSERT_NE(size, nullptr);
    // The size is in bytes: a.txt still holds "12345", which is 5.
    EXPECT_EQ(size->longLongValue(), 5);
    EXPECT_NE(cast<Date>(attributes->objectForKey(u"NSFileModificationDate"_s.get())), nullptr);
    EXPECT_EQ(store()->fileAttributesAtPathTraverseLink(folder.engine("missing"), true), nullptr);

    // The byte 0xff cannot occur in valid UTF-8, so this name has no faithful form as an engine
    // string.
    folder.write(std::string("bad\xff.txt"), std::string());
    const Ref<Array> names = store()->contentsOfDirectoryAtPathError(folder.engine("x"), nullptr);
    ASSERT_NE(names, nullptr);
    // Only y is counted. The z below it is not, so the listing covers one level.
    EXPECT_EQ(names->count(), 1u);
    // One name that cannot be converted must not make the whole listing fail, hence the null check
    // before the names are examined.
    const Ref<Array> top = store()->contentsOfDirectoryAtPathError(String::fromUTF8(folder.path().string()), nullptr);
    ASSERT_NE(top, nullptr);
    // A find result of 0 would mean a name starting with "bad", and no other file here starts that
    // way.
    for (uint32_t i = 0; i < top->count(); ++i)
        EXPECT_NE(storeText(cast<String>(top->objectAtIndex(i))).find("bad"), 0u)
            << "a name that is not UTF-8 is listed";
    EXPECT_EQ(store()->contentsOfDirectoryAtPathError(folder.engine("missing"), &message), nullptr);
}

TEST(OfficeFileManager, FoldersHangOffTheApplicationHome) {
    tsr::testing::TemporaryFolder folder;
    // Declared after the folder, so it is destroyed first and the variable is restored before the
    // folder it points into goes. The shared manager may already exist from an earlier test, so
    // the paths must follow the variable as it stands at the call.
    StoreHomeScope home(folder.native("home"));
    EXPECT_EQ(storeText(store()->GetDocumentsFolder()), folder.native("home/Documents"));
    EXPECT_EQ(storeText(AppHomeFolder()), folder.native("home"));
    // Not the platform's temporary folder, and not created by asking.
    EXPECT_EQ(storeText(store()->GetTemporaryFolder()), folder.native("home/tmp"));
    EXPECT_EQ(storeText(TemporaryFolderPath()), folder.native("home/tmp"));
    // The home itself is absent, which covers both Documents and tmp below it.
    EXPECT_FALSE(std::filesystem::exists(folder.native("home")));
}

TEST(OfficeFileManager, SettingsGoThroughTheStandardStoreToItsFile) {
    const Ref<String> key = u"OfficeFileManagerTest.setting"_s;
    // Reads the key before anything is written, to fix the answers for an absent setting: 0, false
    // and null.
    EXPECT_EQ(store()->getIntegerSetting(key), 0);
    EXPECT_FALSE(store()->getBoolSetting(key));
    EXPECT_EQ(store()->stringForKey(key), nullptr);
    EXPECT_EQ(store()->objectForKey(key), nullptr);
    EXPECT_EQ(store()->dataForKey(key), nullptr);

    store()->setIntegerSettingForKey(-7, key);
    EXPECT_EQ(store()->getIntegerSetting(key), -7);
    // The same stored -7 read as a bool: a number other than zero counts as true.
    EXPECT_TRUE(store()->getBoolSetting(key));
    // The platform's integer is 64 bits; the setting is its low 32, as the platform's int is.
    store()->setObjectForKey(Number::withInt((int64_t{1} << 32) + 5).get(), key);
    // The stored value is 4294967296 + 5 = 4294967301, and its low 32 bits are 5.
    EXPECT_EQ(store()->getIntegerSetting(key), 5);
    store()->setObjectForKey(Data::create("\x01\x02", 2).get(), key);
    ASSERT_NE(store()->dataForKey(key), nullptr);
    EXPECT_EQ(store()->dataForKey(key)->length(), 2u);
    store()->setBoolSettingForKey(true, key);
    // The file is read back by a separate object below, so the value must be written out first.
    store()->synchronize();

    const std::string path = tsr::testing::kTestApplicationHome.path() + "/Library/Preferences/tessary.plist";
    // Confirms that the store's standard file is the one reopened here. Otherwise the next checks
    // could be reading an unrelated file.
    EXPECT_EQ(platformstore::PlatformUserDefaults::standardFilePath(), path);
    platformstore::PlatformUserDefaults reread(path);
    EXPECT_TRUE(reread.boolForKey(key));
    store()->removeObjectForKey(key);
    EXPECT_EQ(store()->objectForKey(key), nullptr);
    // The removal also has to be written out before a new reader can see it.
    store()->synchronize();
    platformstore::PlatformUserDefaults after(path);
    EXPECT_EQ(after.objectForKey(key), nullptr);
}

TEST(OfficeFileManager, SpreadsheetTextReadsLeaveTheErrorTextAlone) {
    tsr::testing::TemporaryFolder folder;
    // The literal is split because a hex escape takes every hex digit that follows: without the
    // break, the "e" of "Grüße" would become part of \x9f.
    folder.write("t.csv", std::string("Name,Amount\nGr\xc3\xbc\xc3\x9f"
                                      "e,42\n"));
    folder.write("t.xml", std::string("<?xml version=\"1.0\"?><Workbook/>"));
    // An existing file and a missing one must give the same result: null, with the caller's string
    // object untouched.
    for (const char* name : {"t.xml", "missing.xml"}) {
        Ref<String> errorText = u"as the caller set it"_s;
        const String* given = errorText.get();
        EXPECT_EQ(OfficeFileManager::documentFromXMLFile(folder.engine(name), &errorText), nullptr) << name;
        EXPECT_EQ(errorText.get(), given) << name;
    }
    Ref<String> errorText;
    const Ref<Workbook> workbook = OfficeFileManager::documentFromCSVFile(folder.engine("t.csv"), &errorText);
    ASSERT_NE(workbook, nullptr);
    // The arguments are column, then row. Row 0 holds the headings, so (0, 1) is "Grüße" and (1,
    // 1) is "42".
    EXPECT_EQ(storeText(workbook->FindWorksheetByIndex(0)->GetCellValue(0, 1)), "Grüße");
    EXPECT_EQ(storeText(workbook->FindWorksheetByIndex(0)->GetCellValue(1, 1)), "42");
    EXPECT_EQ(errorText, nullptr);
    EXPECT_EQ(OfficeFileManager::documentFromCSVFile(folder.engine("missing.csv"), &errorText), nullptr);
    EXPECT_EQ(errorText, nullptr);
}

TEST(OfficeFileManager, WorkbooksAndTextRoundTripThroughEachFormat) {
    tsr::testing::TemporaryFolder folder;
    Ref<Workbook> workbook = XLSXReaderWriter::NewWorkbookForXLSX();
    workbook->FindWorksheetByIndex(0)->SetCellValue(0, 0, u"41.5"_s, nullptr);
    // Greek text away from the first cell checks both the character encoding and the cell's
    // position, column 1 and row 2, in each format.
    workbook->FindWorksheetByIndex(0)->SetCellValue(1, 2, String::fromUTF8("Ελληνικά"), nullptr);
    using Save = bool (*)(Workbook*, const String*, ErrorOb*, WorkbookUIInfo*);
    using Read = Ref<Workbook> (*)(const String*, ErrorOb*, WorkbookUIInfo*);
    // The static functions share one signature for each direction, so both formats run through the
    // same steps from a table.
    const std::vector<std::tuple<const char*, Save, Read>> formats = {
        {"w.xlsx", &OfficeFileManager::saveDocumentToXLSXFile, &OfficeFileManager::documentFromXLSXFile},
        {"w.xls", &OfficeFileManager::saveDocumentToXLSFile, &OfficeFileManager::documentFromXLSFile},
    };
    for (const auto& [name, save, read] : formats) {
        // Set again for each format, because the save before it cleared the flag and the check
        // after this save would otherwise prove nothing.
        workbook->SetDirty();
        Ref<ErrorOb> error = make<ErrorOb>();
        ASSERT_TRUE(save(workbook, folder.engine(name), error.get(), nullptr)) << name;
        EXPECT_FALSE(workbook->IsDirty()) << name;
        const Ref<Workbook> back = read(folder.engine(name), make<ErrorOb>().get(), nullptr);
        ASSERT_NE(back, nullptr) << name;
        EXPECT_EQ(storeText(back->FindWorksheetByIndex(0)->GetCellValue(0, 0)), "41.5") << name;
        EXPECT_EQ(storeText(back->FindWorksheetByIndex(0)->GetCellValue(1, 2)), "Ελληνικά") << name;
    }
    // An auto-save keeps the document dirty.
    workbook->SetDirty();
    // The false argument is what keeps the flag set. The saves in the loop passed no info object
    // and did clear it.
    ASSERT_TRUE(OfficeFileManager::saveDocumentToXLSXFile(workbook, folder.engine("auto.xlsx"), nullptr,
                                                          WorkbookUIInfo::infoWithPasswordCleanOnSave(nullptr, false)));
    EXPECT_TRUE(workbook->IsDirty());

    folder.write("in.txt", std::string("one\ntwo\n"));
    const Ref<Document> text = OfficeFileManager::documentFromTextFile(folder.engine("in.txt"), nullptr, nullptr);
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(OfficeFileManager::saveDocumentToTextFile(text, folder.engine("out.txt"), nullptr, nullptr));
    // Compares the whole file, so the line endings and the final newline must survive as well.
    EXPECT_EQ(folder.read("out.txt"), "one\ntwo\n");
    EXPECT_EQ(OfficeFileManager::documentFromTextFile(folder.engine("missing.txt"), nullptr, nullptr), nullptr);

    const Ref<Document1> document = OfficeFileManager::documentFromDocXFile(
        String::fromUTF8(std::string(TSR_FIXTURES_DIR) + "/store/lo_conversion.docx"), nullptr, nullptr);
    ASSERT_NE(document, nullptr);
    // The one loaded document is saved in both word-processing formats. Reopening checks only that
    // each file is readable, not that its contents match.
    ASSERT_TRUE(OfficeFileManager::saveDocumentToDocXFile(document, folder.engine("d.docx"), nullptr, nullptr));
    EXPECT_NE(OfficeFileManager::documentFromDocXFile(folder.engine("d.docx"), nullptr, nullptr), nullptr);
    ASSERT_TRUE(OfficeFileManager::saveDocumentToDocFile(document, folder.engine("d.doc"), nullptr, nullptr));
    EXPECT_NE(OfficeFileManager::documentFromDocFile(folder.engine("d.doc"), nullptr, nullptr), nullptr);
    // A plain text file given to the binary reader must come back as null rather than as a
    // document.
    EXPECT_EQ(OfficeFileManager::documentFromDocFile(folder.engine("in.txt"), make<ErrorOb>().get(), nullptr), nullptr);
}

// A file that is no slide show opens as nothing. A presentation without slide-show records is not
// saved as a binary slide show, and says so through the error object; a presentation saved as a
// PresentationML package is written.
TEST(OfficeFileManager, PresentationsFailClearlyWhereTheEngineCannotYet) {
    tsr::testing::TemporaryFolder folder;
    // Only the extension says slide show; the contents are plain text.
    folder.write("p.ppt", std::string("not read"));
    Ref<ErrorOb> error = make<ErrorOb>();
    EXPECT_EQ(OfficeFileManager::documentFromPPTFile(folder.engine("p.ppt"), error.get(), nullptr), nullptr);
    Ref<PresentationDocument> presentation = make<PresentationDocument>();
    // A new error object, so a code left by the failed open cannot satisfy the check of the save's
    // code.
    error = make<ErrorOb>();
    EXPECT_FALSE(OfficeFileManager::saveDocumentToPPTFile(presentation, folder.engine("p2.ppt"), error.get(), nullptr));
    EXPECT_EQ(error->GetErrorCode(), PPTHelper::kPPTErrorCannotSave);
    error = make<ErrorOb>();
    // The same presentation that the binary save refused is accepted here, so the refusal belongs
    // to the format and not to the document.
    EXPECT_TRUE(OfficeFileManager::saveDocumentToPPTXFile(presentation, folder.engine("p.pptx"), error.get(), nullptr));
    EXPECT_TRUE(std::filesystem::exists(folder.native("p.pptx")));
    // The refused save must not leave an empty or partial file behind.
    EXPECT_FALSE(std::filesystem::exists(folder.native("p2.ppt")));
}

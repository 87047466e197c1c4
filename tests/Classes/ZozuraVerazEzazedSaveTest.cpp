// The document item's saving: version shifts, a new document, targets that must not be replaced,
// auto-saves, in-memory data, the upload, save-back schemes, version names, revert, rename and
// removal of versions, and the temporary file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Classes/AutoSaveFileHandler.h"
#include "Classes/BuildConfiguration.h"
#include "Classes/OfficeFileManager.h"
#include "Classes/UI/Analytics.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/store/PlatformFileManager.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;

namespace {

const char kSaveOldText[] = "one\ntwo\n";
// What the text writer makes of kSaveOldText: the file as it was, in its own form.
const char kSaveNewText[] = "one\ntwo\n";

// Builds the name a version has beside its document without calling versionedFilename, so a change
// of the naming scheme there shows up here as missing files. Stem notes, version 3 and extension
// txt give ._3_notes.txt; the number isn't padded, so version 10 is ._10_notes.txt.
std::string saveVersionName(const std::string& stem, uint32_t version, const std::string& extension) {
    return "._" + std::to_string(version) + "_" + stem + "." + extension;
}

// A loaded item of folder/name; the file must hold a document of its kind.
Ref<ZozuraVerazEzazed> loadedSaveItem(const tsr::testing::TemporaryFolder& folder, const std::string& name) {
    // The path has to be set before load, since the type, and with it the reader, is worked out
    // from the file name. The name is kept apart from the path: a later setFilename leaves it as
    // given here, which the upload test relies on.
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    item->setFilename(folder.engine(name));
    item->setName(String::fromUTF8(name));
    bool asynchronous = false, password = false;
    EXPECT_TRUE(item->load(true, &asynchronous, &password)) << name;
    return item;
}

// The versions of notes.txt present in the folder, by number, with their contents.
std::map<uint32_t, std::string> textVersions(const tsr::testing::TemporaryFolder& folder) {
    std::map<uint32_t, std::string> versions;
    // Looks two numbers past the ten that the shift test expects on disk, so a version 11 left by
    // a shift that dropped nothing would show up as an extra entry.
    for (uint32_t n = 1; n <= 12; ++n) {
        const std::string name = saveVersionName("notes", n, "txt");
        if (std::filesystem::exists(folder.native(name))) versions[n] = folder.read(name);
    }
    return versions;
}

// Sends analytics events to a headless recorder from its construction to its destruction. It must
// be created before the load or save whose events are counted. Two of these can't be nested,
// because the destructor sets no object at all instead of the one that was there before.
class RecordedSaveAnalytics {
public:
    RecordedSaveAnalytics() : m_analytics(make<HeadlessAnalytics>()) { SetAnalyticsObject(m_analytics); }
    ~RecordedSaveAnalytics() { SetAnalyticsObject(nullptr); }
    const std::vector<HeadlessAnalytics::Event>& events() const { return m_analytics->events(); }

private:
    Ref<HeadlessAnalytics> m_analytics;
};

class UploadRecordingService : public StorageService {
public:
    std::vector<std::string> uploads;
    bool saveFile(const String* path, const String* name, CloudBaseItem*, Object*) override {
        uploads.push_back(path->toUTF8() + "|" + (name ? name->toUTF8() : ""));
        return true;
    }
    int32_t serviceId() override { return 2; }
};

// Gives the permission bits with the set-user, set-group and sticky bits, but without the kind of
// the file. When stat fails the result is 0, which equals neither 0600 nor 0640, so a missing file
// fails the comparison.
mode_t saveFileMode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace

// A case lays down old versions with recognisable texts, saves once and compares every version
// file with the number it should have come from. Tracing {1, 2, 4}: the old document becomes 1,
// version 1 moves to 2, 2 moves to 3, which was free, and 4 stays where it was.
TEST(ZozuraVerazEzazedSave, VersionsShiftUpAndTheOldFileBecomesVersionOne) {
    struct Case {
        const char* what;
        std::vector<uint32_t> before;
        // Version number -> the number of the version (0: the old document) whose content it holds.
        std::map<uint32_t, uint32_t> after;
        // Can be smaller than the number of files in after: with nine or ten versions before the
        // save, ten are on disk afterwards, but fileVersions gives nine.
        size_t listed;
    };
    // clang-format off
    const Case cases[] = {
        {"no versions", {}, {{1, 0}}, 1},
        {"one version", {1}, {{1, 0}, {2, 1}}, 2},
        {"a gap stops the shift", {1, 2, 4}, {{1, 0}, {2, 1}, {3, 2}, {4, 4}}, 4},
        {"nine versions", {1, 2, 3, 4, 5, 6, 7, 8, 9},
         {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 7}, {9, 8}, {10, 9}}, 9},
        {"ten versions drop the oldest", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 7}, {9, 8}, {10, 9}}, 9},
    };
    // clang-format on
    for (const Case& c : cases) {
        tsr::testing::TemporaryFolder folder;
        folder.write("notes.txt", std::string(kSaveOldText));
        for (uint32_t n : c.before) folder.write(saveVersionName("notes", n, "txt"), "version " + std::to_string(n));
        const Ref<ZozuraVerazEzazed> item = loadedSaveItem(folder, "notes.txt");
        ASSERT_TRUE(item->save()) << c.what;
        EXPECT_EQ(folder.read("notes.txt"), kSaveNewText) << c.what;
        // Turns the numbers of the case into contents. Source 0 is the old document; the pair {3,
        // 2} expects ._3_notes.txt to hold the text "version 2", the one written to ._2_notes.txt
        // before the save.
        std::map<uint32_t, std::string> expected;
        for (const auto& [version, source] : c.after)
            expected[version] = source == 0 ? std::string(kSaveOldText) : "version " + std::to_string(source);
        EXPECT_EQ(textVersions(folder), expected) << c.what;
        EXPECT_EQ(item->fileVersions()->count(), c.listed) << c.what;
        // Nothing else is left beside the document.
        for (const std::string& entry : folder.entries())
            EXPECT_TRUE(entry == "notes.txt" || entry.starts_with("._")) << c.what << ": " << entry;
    }
}

// With no file at the target there is nothing to keep as version 1, but versions left under that
// name still move up: 1 becomes 2, 2 becomes 3, and number 1 stays free.
TEST(ZozuraVerazEzazedSave, NewDocumentShiftsVersionsWithoutAddingOne) {
    tsr::testing::TemporaryFolder folder;
    folder.write("source.txt", std::string(kSaveOldText));
    folder.write(saveVersionName("notes", 1, "txt"), std::string("version 1"));
    folder.write(saveVersionName("notes", 2, "txt"), std::string("version 2"));
    const Ref<ZozuraVerazEzazed> item = loadedSaveItem(folder, "source.txt");
    // Save As a name that has no file yet.
    item->setFilename(folder.engine("notes.txt"));
    ASSERT_TRUE(item->save());
    EXPECT_EQ(folder.read("notes.txt"), kSaveNewText);
    EXPECT_EQ(textVersions(folder), (std::map<uint32_t, std::string>{{2, "version 1"}, {3, "version 2"}}));
}

TEST(ZozuraVerazEzazedSave, VersionsAreKeptOnlyWhenTheBuildKeepsThem) {
    tsr::testing::TemporaryFolder folder;
    folder.write("notes.txt", std::string(kSaveOldText));
    // The override holds until the end of the test, so it covers both the load and the save below.
    // With versions off the document is still written, but its old content isn't copied.
    ScopedConfigurationOverride off(ConfigurationValue::FileVersionsEnabled, false);
    ASSERT_TRUE(loadedSaveItem(folder, "notes.txt")->save());
    EXPECT_EQ(folder.read("notes.txt"), kSaveNewText);
    EXPECT_TRUE(textVersions(folder).empty());
}

TEST(ZozuraVerazEzazedSave, TargetsThatMustNotBeReplacedFailTheSave) {
    tsr::testing::TemporaryFolder folder;
    folder.write("notes.txt", std::string(kSaveOldText));
    const Ref<ZozuraVerazEzazed> item = loadedSaveItem(folder, "notes.txt");

    // A folder at the target is neither versioned nor replaced, and what it holds stays.
    std::filesystem::create_directory(folder.native("box.txt"));
    folder.write("box.txt/inside", std::string("kept"));
    EXPECT_FALSE(item->saveWorkbookToFilename(folder.engine("box.txt"), false));
    EXPECT_EQ(folder.read("box.txt/inside"), "kept");
    EXPECT_FALSE(std::filesystem::exists(folder.native(saveVersionName("box", 1, "txt"))));

    // An XML item writes nothing: false, and its file is left as it was.
    folder.write("sheet.xml", std::string("<x/>"));
    const Ref<ZozuraVerazEzazed> xml = make<ZozuraVerazEzazed>();
    xml->setFilename(folder.engine("sheet.xml"));
    // The item is handed a document without loading one, so the false below doesn't come from
    // having nothing to write.
    xml->setWorkbook(item->workbook());
    EXPECT_FALSE(xml->save());
    EXPECT_EQ(folder.read("sheet.xml"), "<x/>");

    // A read-only file (root may write any file, so this part needs an ordinary user).
    if (::geteuid() != 0) {
        folder.write("locked.txt", std::string(kSaveOldText));
        ::chmod(folder.native("locked.txt").c_str(), 0444);
        // The item still holds what it loaded from notes.txt; pointing it at the locked file makes
        // that file the target of an ordinary save.
        item->setFilename(folder.engine("locked.txt"));
        EXPECT_FALSE(item->save());
        EXPECT_EQ(folder.read("locked.txt"), kSaveOldText);
        // A file that can't be replaced must not be versioned either; otherwise repeated failing
        // saves would push the older versions out one by one.
        EXPECT_FALSE(std::filesystem::exists(folder.native(saveVersionName("locked", 1, "txt"))));
        // The new content is left in the temporary file, readable by its owner only.
        const std::string temporary = ZozuraVerazEzazed::temporarySavePath()->toUTF8();
        // The new content goes to the temporary file first, which is why it can still be found
        // there after the target has refused it.
        EXPECT_EQ(tsr::testing::ReadFileText(temporary), kSaveNewText);
        EXPECT_EQ(saveFileMode(temporary), 0600);
    }
}

// A full disk through the store's write seam: with no room at all the save fails and names the
// cause and the folder (not a read-only folder); with room for the new content but not for the
// copy of the old one, the save goes on and says the version was not kept.
TEST(ZozuraVerazEzazedSave, AFullDiskIsNamedAndAVersionNotKeptIsSaid) {
    struct Case {
        const char* what;
        // Called with the path of a write; it returns 0 to let the write go on, or an errno value
        // to make it fail with that error.
        platformstore::WriteFailureHook hook;
        bool saved;
        const char* text;  // what the item says of the save
    };
    // The first hook fails for any path, so even the new content can't be written. The second
    // picks paths with /._0_ in them, version number 0, under which the old document is copied, so
    // the new content gets through. The third fails the write to last_saved.tmp with EIO, whose
    // system text, "Input/output error", ends the message.
    const Case cases[] = {
        {"no room at all", [](const std::string&) { return ENOSPC; }, false,
         "There is no space left in the folder \u201Cbox\u201D. Free some space and save again."},
        {"room for the document but not its old version",
         [](const std::string& path) { return path.find("/._0_") != std::string::npos ? ENOSPC : 0; }, true,
         "The document was saved, but its previous version could not be kept: there is no space left in the "
         "folder \u201Cbox\u201D."},
        {"another failure of the system",
         [](const std::string& path) { return path.ends_with("last_saved.tmp") ? EIO : 0; }, false,
         "The document could not be saved in the folder \u201Cbox\u201D: Input/output error."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tsr::testing::TemporaryFolder root;
        // The folder needs a fixed name because the expected messages quote it. Being a folder of
        // its own inside root, it can also be listed by itself at the end.
        std::filesystem::create_directory(root.native("box"));
        root.write("box/notes.txt", std::string(kSaveOldText));
        const Ref<ZozuraVerazEzazed> item = loadedSaveItem(root, "box/notes.txt");
        // The hook is set after the fixture is written and the item loaded, and taken away
        // straight after the save, so it can't fail the test's own writes. The result waits in a
        // variable until the hook is gone.
        platformstore::setWriteFailureHookForTesting(c.hook);
        const bool saved = item->save();
        platformstore::setWriteFailureHookForTesting(nullptr);
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(root.read("box/notes.txt"), c.saved ? kSaveNewText : kSaveOldText);
        EXPECT_FALSE(item->lastSaveKeptVersion());
        // The item has one text for a save that went through without keeping the old version and
        // another for a save that failed; the outcome decides which of them is read.
        EXPECT_EQ((c.saved ? item->lastSaveLostVersionText() : item->lastSaveFailureText())->toUTF8(), c.text);
        EXPECT_EQ(item->lastSaveLostVersion(), c.saved);
        // No version and no partial copy is left beside the document.
        EXPECT_EQ(tsr::testing::FolderEntries(root.native("box")), std::vector<std::string>{"notes.txt"});
    }
}

// The temporary file has mode 0600, so the save must carry the old bits over to the new content;
// if the temporary file's own mode came through, the group would lose its read permission.
TEST(ZozuraVerazEzazedSave, ReplacedFileKeepsItsPermissionBits) {
    tsr::testing::TemporaryFolder folder;
    folder.write("notes.txt", std::string(kSaveOldText));
    ::chmod(folder.native("notes.txt").c_str(), 0640);
    ASSERT_TRUE(loadedSaveItem(folder, "notes.txt")->save());
    EXPECT_EQ(saveFileMode(folder.native("notes.txt")), 0640);
    EXPECT_EQ(folder.read("notes.txt"), kSaveNewText);
}

TEST(ZozuraVerazEzazedSave, AutoSaveMakesNoVersionAndLeavesTheDocumentDirty) {
    tsr::testing::TemporaryFolder folder;
    platformstore::setDocumentsFolder(folder.native("Documents"));
    std::filesystem::create_directory(folder.native("Documents"));
    Ref<Workbook> workbook = XLSXReaderWriter::NewWorkbookForXLSX();
    workbook->FindWorksheetByIndex(0)->SetCellValue(0, 0, u"first"_s, nullptr);
    ASSERT_TRUE(
        OfficeFileManager::saveDocumentToXLSXFile(workbook, folder.engine("Documents/Budget.xlsx"), nullptr, nullptr));
    // Kept for two comparisons: the auto-save must leave these bytes in the document, and the save
    // must bring them unchanged to ._1_Budget.xlsx.
    const std::vector<uint8_t> old = tsr::testing::ReadFileBytes(folder.native("Documents/Budget.xlsx"));
    const Ref<ZozuraVerazEzazed> item = loadedSaveItem(folder, "Documents/Budget.xlsx");
    // The edit goes to the item's own workbook, not to the one built above, which is a separate
    // object that the item doesn't use.
    auto* loaded = cast<Workbook>(item->workbook());
    ASSERT_NE(loaded, nullptr);
    loaded->FindWorksheetByIndex(0)->SetCellValue(0, 0, u"edited"_s, nullptr);
    loaded->SetDirty();

    const Ref<String> autoSave = AutoSaveFileHandler::GetAutoSaveFilename(item->filename());
    ASSERT_TRUE(item->autosaveWithFilename(autoSave.get()));
    EXPECT_TRUE(loaded->IsDirty());
    EXPECT_EQ(tsr::testing::ReadFileBytes(folder.native("Documents/Budget.xlsx")), old);
    EXPECT_TRUE(item->fileVersions()->empty());
    const Ref<Workbook> copy = OfficeFileManager::documentFromXLSXFile(autoSave.get(), nullptr, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->FindWorksheetByIndex(0)->GetCellValue(0, 0)->toUTF8(), "edited");

    ASSERT_TRUE(item->save());
    EXPECT_FALSE(loaded->IsDirty());
    EXPECT_EQ(tsr::testing::ReadFileBytes(folder.native("Documents/._1_Budget.xlsx")), old);
    platformstore::setDocumentsFolder(std::nullopt);
}

TEST(ZozuraVerazEzazedSave, InMemoryDataIsReplacedByTheWrittenDocument) {
    Ref<Workbook> workbook = XLSXReaderWriter::NewWorkbookForXLSX();
    workbook->FindWorksheetByIndex(0)->SetCellValue(1, 1, u"cell"_s, nullptr);
    // Written once and copied for each case, because loading an item from data fills its buffer
    // with zeros; a shared buffer would leave the second case nothing to read.
    const Ref<Data> source = XLSXReaderWriter::WorkbookToXLSXData(workbook, nullptr, nullptr);
    ASSERT_NE(source, nullptr);
    struct Case {
        const char* saveType;
        bool saved;
    };
    const Case cases[] = {
        {"org.openxmlformats.spreadsheetml.sheet", true},
        {"org.openxmlformats.spreadsheetml.spreadsheet", true},
        {"com.microsoft.excel.xls", true},
        // The comparison counts case, and an identifier of another family gives nothing.
        {"ORG.OPENXMLFORMATS.SPREADSHEETML.SHEET", false},
        {"com.microsoft.word.doc", false},
        {"public.data", false},
    };
    for (const Case& c : cases) {
        RecordedSaveAnalytics analytics;
        const Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
        item->setDataRef(
            MutableData::create(std::vector<uint8_t>(source->bytes(), source->bytes() + source->length())));
        item->setDataType(u"org.openxmlformats.spreadsheetml.sheet"_s);
        ASSERT_TRUE(item->load(true, nullptr, nullptr)) << c.saveType;
        // The data was loaded as a spreadsheet; the type set now chooses what the save writes, so
        // one source serves every case.
        item->setDataType(String::fromUTF8(c.saveType));
        EXPECT_EQ(item->save(), c.saved) << c.saveType;
        // A save that can't write the type leaves an empty buffer, not the zeros that the load had
        // left there at full length.
        EXPECT_EQ(item->dataRef()->length() > 0, c.saved) << c.saveType;
        // The load's event, then the save's.
        ASSERT_EQ(analytics.events().size(), 2u) << c.saveType;
        EXPECT_EQ(analytics.events()[1].action, "Data saved");
        EXPECT_EQ(analytics.events()[1].label, c.saveType);
        if (!c.saved) continue;
        // The buffer reads back as the document; the item's own data is not touched by an auto-save.
        const Ref<ZozuraVerazEzazed> back = make<ZozuraVerazEzazed>();
        // The bytes are copied, since loading back would otherwise zero the buffer of item, which
        // is still compared further down.
        back->setDataRef(MutableData::create(item->dataRef()->mutableVector()));
        back->setDataType(String::fromUTF8(c.saveType));
        ASSERT_TRUE(back->load(true, nullptr, nullptr)) << c.saveType;
        // The load went by the saved type, so for com.microsoft.excel.xls the buffer must really
        // hold that format, although the source was in another.
        EXPECT_EQ(cast<Workbook>(back->workbook())->FindWorksheetByIndex(0)->GetCellValue(1, 1)->toUTF8(), "cell");
        const std::vector<uint8_t> before = item->dataRef()->mutableVector();
        EXPECT_NE(item->autosaveToData(), nullptr);
        EXPECT_EQ(item->dataRef()->mutableVector(), before);
    }
}

TEST(ZozuraVerazEzazedSave, ServiceUploadStartsWhateverTheLocalResult) {
    tsr::testing::TemporaryFolder folder;
    folder.write("notes.txt", std::string(kSaveOldText));
    folder.write("sheet.xml", std::string("<x/>"));
    RecordedSaveAnalytics analytics;
    const Ref<ZozuraVerazEzazed> item = loadedSaveItem(folder, "notes.txt");
    const Ref<UploadRecordingService> service = make<UploadRecordingService>();
    item->setService(service);
    EXPECT_TRUE(item->save());
    // The document in memory is still the text; the changed path alone makes this an XML item,
    // whose save gives false. The service is asked nevertheless.
    item->setFilename(folder.engine("sheet.xml"));
    EXPECT_FALSE(item->save());
    // The part after the bar is notes.txt both times, since setFilename changes the path but not
    // the name given by loadedSaveItem.
    EXPECT_EQ(service->uploads, (std::vector<std::string>{folder.native("notes.txt") + "|notes.txt",
                                                          folder.native("sheet.xml") + "|notes.txt"}));
    ASSERT_GE(analytics.events().size(), 2u);
    const auto& last = analytics.events().back();
    EXPECT_EQ(last.category, "Save");
    EXPECT_EQ(last.action, "File saved to (" + ServiceDisplayName(2)->toUTF8() + ")");
    EXPECT_EQ(analytics.events()[analytics.events().size() - 2].label, "txt");
}

// The scheme decides first: file changes nothing, even for a partner, and the edit-and-return
// scheme gives type 5 whoever the sender is. With https the sender counts: one that begins with
// the partner prefix gives type 4, while org.other.app gives no record, or leaves the earlier one
// in place.
TEST(ZozuraVerazEzazedSave, SaveBackDependsOnTheSchemeFirstThenTheSender) {
    const std::string loopway = EditAndReturnURLScheme()->toUTF8();
    const std::string partner = SaveBackPartnerPrefix()->toUTF8() + "viewer";
    struct Case {
        const char* scheme;
        std::string sender;
        bool hadRecord;
        int32_t type;  // -1: no record
    };
    const Case cases[] = {
        {"file", partner, false, -1},         {"file", partner, true, 0},  // left as it was
        {loopway.c_str(), partner, false, 5}, {loopway.c_str(), "org.other.app", false, 5},
        {"https", partner, false, 4},         {"https", "org.other.app", false, -1},
        {"https", "org.other.app", true, 0},
    };
    for (const Case& c : cases) {
        const Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
        // This earlier record has type 0, which no new record in the table gets, so finding type 0
        // afterwards shows that it wasn't replaced.
        if (c.hadRecord) item->setSaveBack(SaveBackInfo::infoWithUTI(u"earlier"_s));
        item->setupSaveBackIfNecessary(String::fromUTF8(c.sender), String::fromUTF8(c.scheme));
        if (c.type < 0) {
            EXPECT_EQ(item->saveBack(), nullptr) << c.scheme << " " << c.sender;
            continue;
        }
        ASSERT_NE(item->saveBack(), nullptr) << c.scheme << " " << c.sender;
        EXPECT_EQ(item->saveBack()->type(), c.type) << c.scheme << " " << c.sender;
        if (!c.hadRecord) {
            EXPECT_EQ(item->saveBack()->uti()->toUTF8(), c.sender);
        }
    }
}

TEST(ZozuraVerazEzazedVersions, NamesAndNumbers) {
    struct Case {
        const char* path;
        uint32_t version;
        const char* versioned;
    };
    const Case cases[] = {
        {"/docs/Budget.xlsx", 3, "/docs/._3_Budget.xlsx"},
        {"Budget.xlsx", 1, "._1_Budget.xlsx"},
        {"/docs/archive.tar.gz", 10, "/docs/._10_archive.tar.gz"},
        {"/Budget 2013.XLSX", 2, "/._2_Budget 2013.XLSX"},
    };
    for (const Case& c : cases) {
        // The mark goes in front of the last path component and the rest stays as it is: folder,
        // earlier dots and the letter case of the extension. So /docs/archive.tar.gz with version
        // 10 becomes /docs/._10_archive.tar.gz.
        const Ref<String> versioned = ZozuraVerazEzazed::versionedFilename(String::fromUTF8(c.path).get(), c.version);
        EXPECT_EQ(versioned->toUTF8(), c.versioned) << c.path;
        Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
        item->setFilename(versioned);
        EXPECT_EQ(item->sheetVersion(), c.version) << c.path;
    }
    struct Plain {
        const char* path;
        uint32_t number;
    };
    // A number of 0 means that the name is not that of a version: _3_Budget.xlsx lacks the dot in
    // front, ._x_Budget.xlsx the digits. The name ._12 has no second underscore and still gives
    // 12.
    for (const Plain& p : {Plain{"/docs/Budget.xlsx", 0}, Plain{"/docs/_3_Budget.xlsx", 0},
                           Plain{"/docs/._x_Budget.xlsx", 0}, Plain{"/docs/._12", 12}}) {
        Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
        item->setFilename(String::fromUTF8(p.path));
        EXPECT_EQ(item->sheetVersion(), p.number) << p.path;
    }
}

TEST(ZozuraVerazEzazedVersions, ListingRevertRenameAndRemoval) {
    tsr::testing::TemporaryFolder folder;
    folder.write("notes.txt", std::string("current"));
    for (uint32_t n = 1; n <= 3; ++n) folder.write(saveVersionName("notes", n, "txt"), "version " + std::to_string(n));
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    // The item is never loaded; listing, revert, rename and removal work from its path and the
    // files beside it.
    item->setFilename(folder.engine("notes.txt"));
    item->setName(u"notes"_s);

    const Ref<Array> listed = item->fileVersions();
    ASSERT_EQ(listed->count(), 3u);
    auto* first = cast<ZozuraVerazEzazed>(listed->objectAtIndex(0));
    EXPECT_EQ(first->filename()->toUTF8(), folder.native("._1_notes.txt"));
    EXPECT_EQ(first->name()->toUTF8(), folder.native("._1_notes"));
    EXPECT_EQ(first->fileSize(), 9u);
    ASSERT_NE(first->modifiedTime(), nullptr);
    EXPECT_EQ(item->nextVersionNumber(), 4u);

    {
        RecordedSaveAnalytics analytics;
        // There is no version 7, so this must fail and, as the comparison below shows, shift
        // nothing.
        EXPECT_FALSE(item->revertToVersion(7));
        EXPECT_TRUE(item->revertToVersion(2));
        ASSERT_EQ(analytics.events().size(), 2u);
        EXPECT_EQ(analytics.events()[1].action, "Reverted file");
    }
    EXPECT_EQ(folder.read("notes.txt"), "version 2");
    // A revert keeps the current text as version 1 and moves the others up by one. Version 2,
    // whose content was taken, isn't used up but lives on as version 3, so the revert can itself
    // be reverted.
    EXPECT_EQ(textVersions(folder),
              (std::map<uint32_t, std::string>{{1, "current"}, {2, "version 1"}, {3, "version 2"}, {4, "version 3"}}));

    // Renaming replaces versions that the new name already had.
    folder.write("._1_plan.txt", std::string("stale"));
    EXPECT_TRUE(item->renameFileVersions(folder.engine("notes.txt").get(), folder.engine("plan.txt").get()));
    EXPECT_TRUE(textVersions(folder).empty());
    EXPECT_EQ(folder.read("._1_plan.txt"), "current");
    EXPECT_EQ(folder.read("._4_plan.txt"), "version 3");

    // removeFileVersions goes by the item's path, so the path must follow the rename before the
    // versions of plan.txt can be found.
    item->setFilename(folder.engine("plan.txt"));
    EXPECT_TRUE(item->removeFileVersions());
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"notes.txt"});
}

// With a folder at the document's path there is no file to keep. Both calls must fail without
// shifting anything, or version 1 would have become version 2 with nothing in its place.
TEST(ZozuraVerazEzazedVersions, FolderIsNeverCopiedInAsAVersion) {
    tsr::testing::TemporaryFolder folder;
    std::filesystem::create_directory(folder.native("notes.txt"));
    folder.write(saveVersionName("notes", 1, "txt"), std::string("version 1"));
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    item->setFilename(folder.engine("notes.txt"));
    EXPECT_FALSE(item->addFileVersion(item->filename()));
    EXPECT_FALSE(item->revertToVersion(1));
    EXPECT_EQ(textVersions(folder), (std::map<uint32_t, std::string>{{1, "version 1"}}));
    EXPECT_TRUE(std::filesystem::is_directory(folder.native("notes.txt")));
}

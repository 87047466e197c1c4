// The document item: its file and document types from names and data types, the two orderings of
// the file list, loading by type (local files, in-memory data, a storage service and the platform
// document wrapper) with the password out-flag, the usage events, and what unLoad lets go of.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/BuildConfiguration.h"
#include "Classes/UI/Analytics.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "app/wordprocessor/light/Document.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/spreadsheet/Workbook.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;

namespace {

// The cases add their paths to this folder as they stand, so one that begins with ../ reaches a
// sibling of store, as ../ppt/features.ppt does.
const std::string kItemFixtures = std::string(TSR_FIXTURES_DIR) + "/store/";
// The two escapes are the UTF-8 bytes of one letter outside ASCII, so code that took each byte for
// a character would get the password wrong. The second escape ends before the s, which is no
// hexadecimal digit.
const char kItemPassword[] = "p\xc3\xa4ss-W0rd";

// Sets the path and nothing else, so the type tests can use names of files that don't exist.
Ref<ZozuraVerazEzazed> itemForPath(const std::string& path) {
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    item->setFilename(String::fromUTF8(path));
    return item;
}

// Leaves the path unset, because a path wins over data when the type is worked out. Each call
// reads the file into a fresh buffer, which matters since a load fills the buffer with zeros.
Ref<ZozuraVerazEzazed> itemForData(const std::string& path, const char* dataType) {
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    item->setDataRef(MutableData::create(tsr::testing::ReadFileBytes(path)));
    item->setDataType(String::fromUTF8(dataType));
    return item;
}

// Starts a download when told to, naming the local copy to come, and remembers what it was asked.
class RecordingStorageService : public StorageService {
public:
    bool startsDownload = false;
    std::string localCopy;
    int loads = 0;
    std::vector<std::string> unloaded;
    // True means that a download was started, not that the file has arrived. The caller's path is
    // replaced only when localCopy is set. A refused call is counted in loads as well.
    bool loadFile(CloudBaseItem*, Ref<String>* filename) override {
        ++loads;
        if (!startsDownload) return false;
        if (!localCopy.empty()) *filename = String::fromUTF8(localCopy);
        return true;
    }
    // Notes the path and deletes nothing, so a fixture named as the local copy survives unLoad and
    // can be loaded again.
    void unLoadFile(const String* path) override { unloaded.push_back(path ? path->toUTF8() : "(none)"); }
    int32_t serviceId() override { return 3; }
};

// Puts a headless analytics object in place for one test.
class RecordedAnalytics {
public:
    RecordedAnalytics() : m_analytics(make<HeadlessAnalytics>()) { SetAnalyticsObject(m_analytics); }
    // Leaves no analytics object in place for later tests. The recorder itself is also held by
    // this object, so its events can be read until the end of the scope.
    ~RecordedAnalytics() { SetAnalyticsObject(nullptr); }
    const std::vector<HeadlessAnalytics::Event>& events() const { return m_analytics->events(); }

private:
    Ref<HeadlessAnalytics> m_analytics;
};

}  // namespace

// Checks the static lookup and an item with the same path against one table. The paths need not
// exist, since the name alone is used. For archive.tar.XLS the part after the last dot counts,
// whatever its case; the dot in /docs/folder.xls/readme belongs to a folder, so the type is
// unknown.
TEST(ZozuraVerazEzazedTypes, FileNamesGiveFileAndDocumentTypes) {
    struct Case {
        const char* name;
        int32_t fileType;
        int32_t documentType;
    };
    // clang-format off
    const Case cases[] = {
        {"/docs/a.xls", FileTypeXLS, DocumentTypeSpreadsheet},
        {"a.XLSX", FileTypeXLSX, DocumentTypeSpreadsheet},
        {"a.xlsx", FileTypeXLSX, DocumentTypeSpreadsheet},
        {"a.XlSx", FileTypeXLSX, DocumentTypeSpreadsheet},
        {"a.Xml", FileTypeXML, DocumentTypeSpreadsheet},
        {"a.csv", FileTypeCSV, DocumentTypeSpreadsheet},
        {"a.doc", FileTypeDOC, DocumentTypeWordProcessing},
        {"a.DOCX", FileTypeDOCX, DocumentTypeWordProcessing},
        {"a.ppt", FileTypePPT, DocumentTypePresentation},
        {"a.pptx", FileTypePPTX, DocumentTypePresentation},
        {"a.one", FileTypeONE, DocumentTypeNotebook},
        {"a.pdf", FileTypePDF, DocumentTypeUnknown},
        // Text by the platform's type, not by the list of names.
        {"a.txt", FileTypeTXT, DocumentTypeWordProcessing},
        {"notes.TXT", FileTypeTXT, DocumentTypeWordProcessing},
        {"page.html", FileTypeTXT, DocumentTypeWordProcessing},
        {"a.png", FileTypeUnknown, DocumentTypeUnknown},
        {"no-extension", FileTypeUnknown, DocumentTypeUnknown},
        {"ends-in-dot.", FileTypeUnknown, DocumentTypeUnknown},
        // The extension is the last component's: a dotted folder gives none.
        {"/docs/folder.xls/readme", FileTypeUnknown, DocumentTypeUnknown},
        {"archive.tar.XLS", FileTypeXLS, DocumentTypeSpreadsheet},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(ZozuraVerazEzazed::fileTypeFromFilename(String::fromUTF8(c.name).get()), c.fileType) << c.name;
        const Ref<ZozuraVerazEzazed> item = itemForPath(c.name);
        EXPECT_EQ(item->fileType(), c.fileType) << c.name;
        EXPECT_EQ(item->documentType(), c.documentType) << c.name;
    }
}

TEST(ZozuraVerazEzazedTypes, DataTypesGiveFileTypesIgnoringCase) {
    struct Case {
        const char* dataType;
        int32_t fileType;
    };
    const Case cases[] = {
        {"org.openxmlformats.wordprocessingml.document", FileTypeDOCX},
        {"com.microsoft.word.doc", FileTypeDOC},
        {"org.openxmlformats.presentationml.presentation", FileTypePPTX},
        {"com.microsoft.powerpoint.ppt", FileTypePPT},
        {"com.microsoft.excel.xls", FileTypeXLS},
        {"org.openxmlformats.spreadsheetml.spreadsheet", FileTypeXLSX},
        {"org.openxmlformats.spreadsheetml.sheet", FileTypeXLSX},
        {"ORG.OPENXMLFORMATS.SPREADSHEETML.SHEET", FileTypeXLSX},
        {"com.adobe.pdf", FileTypePDF},
        {"public.plain-text", FileTypeTXT},
        // Only the plain-text identifier itself is text.
        {"public.text", FileTypeUnknown},
        {"public.utf8-plain-text", FileTypeUnknown},
        {"", FileTypeUnknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZozuraVerazEzazed::fileTypeFromDataType(String::fromUTF8(c.dataType).get()), c.fileType)
            << c.dataType;
    }
    // A null data type counts as unknown, like the empty one in the table, so the lookup can be
    // made without a test for null.
    EXPECT_EQ(ZozuraVerazEzazed::fileTypeFromDataType(nullptr), FileTypeUnknown);
}

TEST(ZozuraVerazEzazedTypes, NameWinsOverDataAndIsWorkedOutAtEveryCall) {
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    EXPECT_EQ(item->fileType(), FileTypeUnknown);
    EXPECT_EQ(item->documentType(), DocumentTypeUnknown);
    // Three bytes that are no document: fileType goes by the data type set next and doesn't look
    // into the content.
    item->setDataRef(MutableData::create({1, 2, 3}));
    item->setDataType(u"com.microsoft.word.doc"_s);
    EXPECT_EQ(item->fileType(), FileTypeDOC);
    EXPECT_TRUE(item->isDataRef());
    // The data and its type stay set, so the change from DOC to XLSX shows that the path is looked
    // at first.
    item->setFilename(u"/docs/book.xlsx"_s);
    EXPECT_EQ(item->fileType(), FileTypeXLSX);
    // Save As to another kind: the new path's type at once.
    item->setFilename(u"/docs/book.csv"_s);
    EXPECT_EQ(item->fileType(), FileTypeCSV);
    EXPECT_EQ(item->GetFilePath()->toUTF8(), "/docs/book.csv");
}

// The codes are written as numbers, so a type constant given another value would show up here. A
// missing extension is null, while a missing MIME type is an empty string, so callers must test
// the two differently. Code 7 has a MIME type but no extension; 12, -1 and -7 have neither.
TEST(ZozuraVerazEzazedTypes, ExtensionAndMimeTypePerCode) {
    struct Case {
        int32_t fileType;
        const char* extension;  // null: none
        const char* mimeType;
        int32_t documentType;
    };
    // clang-format off
    const Case cases[] = {
        {0,  "xls",  "application/vnd.ms-excel", 1},
        {1,  nullptr, "", 1},
        {2,  nullptr, "", 1},
        {3,  nullptr, "", -1},
        {4,  "doc",  "application/msword", 0},
        {5,  "txt",  "text/plain", 0},
        {6,  "ppt",  "application/vnd.ms-powerpoint", 2},
        {7,  nullptr, "application/pdf", -1},
        {8,  nullptr, "", 3},
        {9,  "docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document", 0},
        {10, "pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation", 2},
        {11, "xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", 1},
        {12, nullptr, "", -1},
        {-1, nullptr, "", -1},
        {-7, nullptr, "", -1},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Ref<String> extension = ZozuraVerazEzazed::fileExtensionFromFileType(c.fileType);
        if (c.extension) {
            ASSERT_NE(extension, nullptr) << c.fileType;
            EXPECT_EQ(extension->toUTF8(), c.extension);
        } else {
            EXPECT_EQ(extension, nullptr) << c.fileType;
        }
        const Ref<String> mime = ZozuraVerazEzazed::mimeTypeFromFileType(c.fileType);
        ASSERT_NE(mime, nullptr) << c.fileType;
        EXPECT_EQ(mime->toUTF8(), c.mimeType);
        EXPECT_EQ(ZozuraVerazEzazed::documentTypeFromFileType(c.fileType), c.documentType) << c.fileType;
    }
}

TEST(ZozuraVerazEzazedOrder, FoldersFirstByNameThenDocumentsBySizeOrTime) {
    struct Entry {
        const char* filename;
        bool folder;
        uint64_t size;
        double time;
    };
    // The size 200 occurs twice, which makes a tie in the order by size. The folder alpha has the
    // latest time, 99, yet that must not count: folders go by name with letter case ignored, since
    // alpha comes before Zeta although a capital Z is lower in ASCII.
    const Entry entries[] = {
        {"/d/b-medium.xls", false, 200, 30}, {"/d/Zeta", true, 0, 0},   {"/d/a-small.doc", false, 100, 10},
        {"/d/c-large.txt", false, 300, 20},  {"/d/alpha", true, 0, 99}, {"/d/d-equal.csv", false, 200, 40},
    };
    std::vector<Ref<ZozuraVerazEzazed>> items;
    for (const Entry& e : entries) {
        Ref<ZozuraVerazEzazed> item = itemForPath(e.filename);
        item->setIsFolder(e.folder);
        item->setFileSize(e.size);
        item->setModifiedTime(Date::withTimeIntervalSinceReferenceDate(e.time));
        items.push_back(item);
    }
    auto order = [&items](bool bySize) {
        std::vector<Ref<ZozuraVerazEzazed>> sorted = items;
        // A stable sort leaves entries that compare equal in the order of the table, so
        // b-medium.xls must stay before d-equal.csv in the order by size. With an unstable sort
        // the expected list would not be certain.
        std::stable_sort(sorted.begin(), sorted.end(), [bySize](const auto& a, const auto& b) {
            return (bySize ? a->compareBySize(b.get()) : a->compareByModifiedTime(b.get())) < 0;
        });
        std::vector<std::string> names;
        for (const auto& item : sorted) names.push_back(item->filename()->toUTF8());
        return names;
    };
    EXPECT_EQ(order(true), (std::vector<std::string>{"/d/alpha", "/d/Zeta", "/d/a-small.doc", "/d/b-medium.xls",
                                                     "/d/d-equal.csv", "/d/c-large.txt"}));
    // Time runs the other way from size: the newest document comes first, 40, 30, 20, 10, while
    // sizes rise 100, 200, 200, 300.
    EXPECT_EQ(order(false), (std::vector<std::string>{"/d/alpha", "/d/Zeta", "/d/d-equal.csv", "/d/b-medium.xls",
                                                      "/d/c-large.txt", "/d/a-small.doc"}));
    // Equal sizes and equal times compare equal, in both directions; a folder against a document
    // goes first either way round.
    EXPECT_EQ(items[0]->compareBySize(items[5].get()), 0);
    // Entry 1 is the folder Zeta and entry 2 the document a-small.doc, so the sign must turn when
    // the two change places.
    EXPECT_EQ(items[1]->compareBySize(items[2].get()), -1);
    EXPECT_EQ(items[2]->compareByModifiedTime(items[1].get()), 1);
    EXPECT_EQ(items[2]->compareByModifiedTime(items[2].get()), 0);
}

TEST(ZozuraVerazEzazedLoad, LocalFilesLoadByType) {
    struct Case {
        const char* path;
        bool loads;
        const char* kind;
    };
    const std::string xlsx = std::string(TSR_FIXTURES_DIR) + "/pptx/lo_deck.pptx";
    const Case cases[] = {
        {"lo.xls", true, "workbook"},
        {"lo.xlsx", true, "workbook"},
        {"plain.csv", true, "workbook"},
        {"lo_conversion.doc", true, "document"},
        {"lo_conversion.docx", true, "document"},
        {"utf8.txt", true, "text"},
        {"../pptx/lo_deck.pptx", true, "presentation"},
        {"../ppt/features.ppt", true, "presentation"},
    };
    RecordedAnalytics analytics;
    for (const Case& c : cases) {
        const Ref<ZozuraVerazEzazed> item = itemForPath(kItemFixtures + c.path);
        // Both flags start as true, so the checks below hold only if load itself writes false to
        // them.
        bool asynchronous = true, requiresPassword = true;
        EXPECT_EQ(item->load(false, &asynchronous, &requiresPassword), c.loads) << c.path;
        EXPECT_FALSE(asynchronous) << c.path;
        EXPECT_FALSE(requiresPassword) << c.path;
        EXPECT_EQ(item->isLoaded(), c.loads) << c.path;
        // The cast gives null for an object of another class, so the first test that succeeds
        // names the kind. An item without a document falls through to the empty string.
        const std::string kind = cast<Workbook>(item->workbook())               ? "workbook"
                                 : cast<Document1>(item->workbook())            ? "document"
                                 : cast<Document>(item->workbook())             ? "text"
                                 : cast<PresentationDocument>(item->workbook()) ? "presentation"
                                                                                : "";
        EXPECT_EQ(kind, c.kind) << c.path;
    }
    // There is one event for each load, in the order of the cases, which is why index 2 belongs to
    // plain.csv. The label is the extension of the file name.
    ASSERT_EQ(analytics.events().size(), std::size(cases));
    EXPECT_EQ(analytics.events()[0].category, "Open");
    EXPECT_EQ(analytics.events()[0].action, "File opened from (Local files)");
    EXPECT_EQ(analytics.events()[0].label, "xls");
    EXPECT_EQ(analytics.events()[2].label, "csv");
    EXPECT_EQ(analytics.events()[0].value, 0);
}

TEST(ZozuraVerazEzazedLoad, KindsWithoutAReaderLoadNothingWithoutThePasswordFlag) {
    tsr::testing::TemporaryFolder folder;
    for (const char* name : {"a.pdf", "a.one", "a.xml", "a.bin", "none"}) {
        // The files exist and hold well-formed XML, so the failure comes from the kind and not
        // from a missing or empty file. The password flag must come back false, since no password
        // would make these kinds load.
        folder.write(name, std::string("<?xml version=\"1.0\"?><a/>"));
        const Ref<ZozuraVerazEzazed> item = itemForPath(folder.native(name));
        bool asynchronous = true, requiresPassword = true;
        EXPECT_FALSE(item->load(false, &asynchronous, &requiresPassword)) << name;
        EXPECT_FALSE(requiresPassword) << name;
        EXPECT_FALSE(asynchronous) << name;
        EXPECT_FALSE(item->isLoaded()) << name;
    }
}

TEST(ZozuraVerazEzazedLoad, AlreadyLoadedReadsNothing) {
    // Nothing can be read from this path, so load can succeed only by finding the document set
    // below. That same object must still be there afterwards, and no event is logged, since
    // nothing was opened.
    const Ref<ZozuraVerazEzazed> item = itemForPath("/nowhere/missing.xlsx");
    const Ref<Workbook> loaded = make<Workbook>();
    item->setWorkbook(loaded);
    RecordedAnalytics analytics;
    bool asynchronous = true, requiresPassword = true;
    EXPECT_TRUE(item->load(false, &asynchronous, &requiresPassword));
    EXPECT_FALSE(asynchronous);
    EXPECT_FALSE(requiresPassword);
    EXPECT_EQ(item->workbook(), loaded.get());
    EXPECT_TRUE(analytics.events().empty());
}

TEST(ZozuraVerazEzazedLoad, ProtectedFilesAskForTheirPassword) {
    struct Case {
        const char* path;
        const char* password;  // null: none
        bool loads;
        bool requiresPassword;
    };
    const char* agile = "../xlsx/lo-agile-sha512-aes256.xlsx";
    const Case cases[] = {
        {agile, nullptr, false, true},
        {agile, "wrong", false, true},
        {agile, kItemPassword, true, false},
        {"lo-protected.xls", nullptr, false, true},
        {"lo-protected.xls", "wrong", false, true},
        {"lo-protected.xls", kItemPassword, true, false},
        {"lo_conversion-protected.doc", nullptr, false, true},
        {"lo_conversion-protected.doc", "wrong", false, true},
        {"lo_conversion-protected.doc", kItemPassword, true, false},
    };
    for (const Case& c : cases) {
        const Ref<ZozuraVerazEzazed> item = itemForPath(kItemFixtures + c.path);
        if (c.password) item->setPassword(String::fromUTF8(c.password));
        // The flags start as false here, so load has to set requiresPassword itself when the
        // password is missing or wrong. Both failures look the same to the caller: false, with the
        // flag set.
        bool asynchronous = false, requiresPassword = false;
        EXPECT_EQ(item->load(false, &asynchronous, &requiresPassword), c.loads) << c.path << " " << !!c.password;
        EXPECT_EQ(requiresPassword, c.requiresPassword) << c.path << " " << !!c.password;
        // A failed read keeps the password for the next try.
        if (c.password && !c.loads) {
            EXPECT_EQ(item->password()->toUTF8(), c.password);
        }
    }
}

TEST(ZozuraVerazEzazedLoad, UnsupportedEncryptionAsksForAPasswordOnlyWithoutEncryptedFileSupport) {
    // The protected workbook's encryption header made to name the CryptoAPI form of RC4, which the
    // workbook reader reports as an encryption it cannot handle.
    std::vector<uint8_t> bytes = tsr::testing::ReadFileBytes(kItemFixtures + "lo-protected.xls");
    const uint8_t filePass[] = {0x2f, 0x00, 0x36, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00};
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(filePass), std::end(filePass));
    // Ends the test when the pattern isn't in the file, as the write below would otherwise go past
    // the end of the buffer. That write changes the ninth byte of the pattern from 0x01 to 0x02.
    ASSERT_NE(at, bytes.end());
    *(at + 8) = 0x02;
    tsr::testing::TemporaryFolder folder;
    folder.write("cryptoapi.xls", bytes);
    // Without a password the reader stops earlier, at "password needed", in either build; given
    // one, it meets the encryption it cannot handle.
    for (const bool supported : {true, false}) {
        ScopedConfigurationOverride encrypted(ConfigurationValue::EncryptedFilesSupported, supported);
        const Ref<ZozuraVerazEzazed> item = itemForPath(folder.native("cryptoapi.xls"));
        bool requiresPassword = false;
        EXPECT_FALSE(item->load(true, nullptr, &requiresPassword));
        EXPECT_TRUE(requiresPassword);
        item->setPassword(String::fromUTF8(kItemPassword));
        // The flag is still true from the first load, so with encrypted files supported it must be
        // cleared here: a password was given, and the failure has another cause. Without that
        // support the same failure asks for a password.
        EXPECT_FALSE(item->load(true, nullptr, &requiresPassword));
        EXPECT_EQ(requiresPassword, !supported) << supported;
    }
    // The same file as data: the data path never maps that code.
    ScopedConfigurationOverride unsupported(ConfigurationValue::EncryptedFilesSupported, false);
    const Ref<ZozuraVerazEzazed> item = itemForData(folder.native("cryptoapi.xls"), "com.microsoft.excel.xls");
    item->setPassword(String::fromUTF8(kItemPassword));
    // Starts as false and must stay so, under the very setting that made the load by path ask for
    // a password.
    bool requiresPassword = false;
    EXPECT_FALSE(item->load(false, nullptr, &requiresPassword));
    EXPECT_FALSE(requiresPassword);
}

TEST(ZozuraVerazEzazedLoad, DataLoadsByTypeAndIsZeroedAfterEveryAttempt) {
    struct Case {
        const char* path;
        const char* dataType;
        bool loads;
    };
    const Case cases[] = {
        {"lo.xlsx", "org.openxmlformats.spreadsheetml.sheet", true},
        {"lo.xlsx", "org.openxmlformats.spreadsheetml.spreadsheet", true},
        {"lo.xls", "com.microsoft.excel.xls", true},
        {"lo_conversion.doc", "com.microsoft.word.doc", true},
        {"lo_conversion.docx", "org.openxmlformats.wordprocessingml.document", true},
        {"utf8.txt", "public.plain-text", true},
        {"../pptx/lo_deck.pptx", "org.openxmlformats.presentationml.presentation", true},
        // The load matches identifiers with their case, unlike fileType.
        {"lo.xlsx", "ORG.OPENXMLFORMATS.SPREADSHEETML.SHEET", false},
        {"lo.xlsx", "com.adobe.pdf", false},
        {"lo.xls", "com.microsoft.word.doc", false},
    };
    RecordedAnalytics analytics;
    for (const Case& c : cases) {
        const Ref<ZozuraVerazEzazed> item = itemForData(kItemFixtures + c.path, c.dataType);
        // Taken before the load, because the buffer is overwritten in place: its length must stay
        // and every byte become 0, whether or not the load worked.
        const size_t length = item->dataRef()->length();
        bool asynchronous = true, requiresPassword = true;
        EXPECT_EQ(item->load(false, &asynchronous, &requiresPassword), c.loads) << c.path << " " << c.dataType;
        EXPECT_FALSE(requiresPassword);
        EXPECT_EQ(item->dataRef()->length(), length);
        EXPECT_TRUE(std::all_of(item->dataRef()->bytes(), item->dataRef()->bytes() + length, [](uint8_t b) {
            return b == 0;
        })) << c.path;
        // A second load of the same item reads only zeros.
        if (!c.loads) {
            // The bytes are gone after the first attempt, so another try with this item can't
            // work; a caller that wants one has to supply the data again.
            EXPECT_FALSE(item->load(false, nullptr, nullptr));
        }
    }
    ASSERT_FALSE(analytics.events().empty());
    EXPECT_EQ(analytics.events()[0].category, "Open");
    EXPECT_EQ(analytics.events()[0].action, "Data opened");
    EXPECT_EQ(analytics.events()[0].label, "org.openxmlformats.spreadsheetml.sheet");

    // Protected data: the flag, which is only ever set by the data read itself.
    const std::string agile = std::string(TSR_FIXTURES_DIR) + "/xlsx/lo-agile-sha512-aes256.xlsx";
    // The cast gives the list one element type; a bare nullptr beside the strings wouldn't
    // compile. The rounds are no password, a wrong one and the right one. Only the last loads, and
    // the flag is the reverse of the result.
    for (const char* password : {static_cast<const char*>(nullptr), "wrong", kItemPassword}) {
        const Ref<ZozuraVerazEzazed> item = itemForData(agile, "org.openxmlformats.spreadsheetml.sheet");
        if (password) item->setPassword(String::fromUTF8(password));
        bool requiresPassword = false;
        const bool right = password && std::string(password) == kItemPassword;
        EXPECT_EQ(item->load(false, nullptr, &requiresPassword), right);
        EXPECT_EQ(requiresPassword, !right);
    }
    const Ref<ZozuraVerazEzazed> plain = itemForData(kItemFixtures + "lo.xlsx", "bogus");
    bool stays = true;
    // Calls the data read directly, without load around it. The type "bogus" matches no reader, so
    // the flag keeps the true it came with, whereas load gave false for unmatched types in the
    // table above.
    EXPECT_FALSE(plain->loadWorkbookFromData(plain->dataRef(), plain->dataType(), nullptr, &stays));
    EXPECT_TRUE(stays);
}

TEST(ZozuraVerazEzazedLoad, AServiceFetchesFirstThenTheDirectLoadReadsTheCopy) {
    const Ref<RecordingStorageService> service = make<RecordingStorageService>();
    const Ref<ZozuraVerazEzazed> item = itemForPath("remote-name.xlsx");
    item->setService(service);
    item->setCookie(make<CloudBaseItem>());

    // A service that starts nothing: true, no document, not asynchronous.
    bool asynchronous = true, requiresPassword = true;
    // True says that the request was handled, not that a document is there, so a caller has to
    // look at isLoaded and the asynchronous flag as well. The path stays as it was, since the
    // service named no copy.
    EXPECT_TRUE(item->load(false, &asynchronous, &requiresPassword));
    EXPECT_FALSE(asynchronous);
    EXPECT_FALSE(item->isLoaded());
    EXPECT_EQ(item->filename()->toUTF8(), "remote-name.xlsx");

    // A download that names its local copy.
    service->startsDownload = true;
    service->localCopy = kItemFixtures + "lo.xlsx";
    EXPECT_TRUE(item->load(false, &asynchronous, &requiresPassword));
    EXPECT_TRUE(asynchronous);
    EXPECT_FALSE(item->isLoaded());
    // The item's path has moved to the local copy, which is where the direct load below reads
    // from.
    EXPECT_EQ(item->filename()->toUTF8(), service->localCopy);

    // Told it has arrived, the editor loads directly, without asking the service again.
    RecordedAnalytics analytics;
    EXPECT_TRUE(item->load(true, &asynchronous, &requiresPassword));
    EXPECT_FALSE(asynchronous);
    EXPECT_TRUE(item->isLoaded());
    // Still two, from the two calls with false: the direct load didn't go through loadFile.
    EXPECT_EQ(service->loads, 2);
    // The recorder was put in place after both requests to the service, so the one event is that
    // of the direct load. It names the service although the bytes came from the local copy.
    ASSERT_EQ(analytics.events().size(), 1u);
    EXPECT_EQ(analytics.events()[0].action, "File opened from (Box)");

    // unLoad removes the local copy and forgets the password; the location stays.
    item->setPassword(u"secret"_s);
    item->setName(u"remote-name"_s);
    // Quietly: the console is for what a person needs to know.
    ::testing::internal::CaptureStderr();
    // The service is given the path so that it can remove its copy, and the item drops its
    // document and password. Service, name, cookie and path remain, which lets the same item load
    // a second time.
    item->unLoad();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(item->isLoaded());
    EXPECT_EQ(item->password(), nullptr);
    EXPECT_EQ(service->unloaded, std::vector<std::string>{service->localCopy});
    EXPECT_EQ(item->service(), service.get());
    EXPECT_EQ(item->name()->toUTF8(), "remote-name");
    EXPECT_NE(item->cookie(), nullptr);
    // And it loads again.
    EXPECT_TRUE(item->load(true, nullptr, nullptr));
    EXPECT_TRUE(item->isLoaded());
}

TEST(ZozuraVerazEzazedLoad, ALoadedItemGoingAwayReleasesItsDocument) {
    // A weak reference doesn't keep the document alive, so it can tell whether something else
    // still does. It stands outside the block in order to outlast the item.
    WeakRef<Object> document;
    const Ref<RecordingStorageService> service = make<RecordingStorageService>();
    {
        const Ref<ZozuraVerazEzazed> item = itemForPath(kItemFixtures + "lo.xlsx");
        item->setService(service);
        ASSERT_TRUE(item->load(true, nullptr, nullptr));
        // The item is held by this block alone and goes away at the closing brace; if the document
        // were still owned elsewhere, lock would give it back afterwards.
        document = item->workbook();
    }
    EXPECT_EQ(document.lock(), nullptr);
    // Destruction unloaded first, so the service's copy went too.
    EXPECT_EQ(service->unloaded.size(), 1u);
}

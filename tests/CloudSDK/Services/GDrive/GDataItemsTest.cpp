// The Google Drive items: MIME types to kinds and extensions, how a record becomes an item, the
// folder tree's insertion, removal and order, identity; error texts; the batch answer read back
// by content id; which addresses a download may go to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/GDrive/GDataHelper.h"
#include "CloudSDK/Services/GDrive/GoogleService.h"
#include "CloudSDK/Services/ServiceDefinitions.h"
#include "platform/foundation/Calendar.h"
#include "platform/net/JSONSerialization.h"
#include "tests/CloudSDK/Services/CloudAccountFixtures.h"

namespace tsr {
namespace {

namespace CR = CloudRirizoReruzu;

Ref<MutableDictionary> gdataRecord(const std::string& json) {
    Ref<Object> parsed = JSONSerialization::JSONObjectWithBytes(json.data(), json.size());
    return Ref<MutableDictionary>(cast<MutableDictionary>(parsed.get()));
}

std::string gdataName(const CloudBaseItem* item) {
    return item && item->itemName() ? item->itemName()->toUTF8() : std::string("(none)");
}

TEST(GDataKinds, MimeTypesGiveKindsExtensionsExportsAndConversion) {
    struct Case {
        const char* mime;
        int32_t kind;
        const char* extension;  // "(none)": none
        const char* exportType;
        bool convertible;
    };
    const std::string pdfExt = CR::GetExtensionFromMimeType(String::fromUTF8("application/pdf").get())
                                   ? CR::GetExtensionFromMimeType(String::fromUTF8("application/pdf").get())->toUTF8()
                                   : "(none)";
    const std::string pngExt = CR::GetExtensionFromMimeType(String::fromUTF8("image/png").get())
                                   ? CR::GetExtensionFromMimeType(String::fromUTF8("image/png").get())->toUTF8()
                                   : "(none)";
    const std::vector<Case> cases = {
        {"application/vnd.google-apps.folder", GDataKindFolder, "", "", false},
        {"application/vnd.google-apps.spreadsheet", GDataKindSpreadsheet, "xlsx", kGDataSpreadsheetML, false},
        {kGDataSpreadsheetML, GDataKindSpreadsheet, "xlsx", "", true},
        {"application/vnd.ms-excel", GDataKindSpreadsheet, "xls", "", true},
        {"APPLICATION/VND.MS-EXCEL", GDataKindSpreadsheet, "xls", "", false},
        {"application/vnd.google-apps.document", GDataKindWordProcessing, "docx", kGDataWordprocessingML, false},
        {kGDataWordprocessingML, GDataKindWordProcessing, "docx", "", true},
        {"application/msword", GDataKindWordProcessing, "doc", "", true},
        {"application/vnd.google-apps.presentation", GDataKindPresentation, "pptx", kGDataPresentationML, false},
        {kGDataPresentationML, GDataKindPresentation, "pptx", "", true},
        {"application/vnd.ms-powerpoint", GDataKindPresentation, "ppt", "", true},
        {"pdf", GDataKindPDF, "pdf", "", false},
        {"application/pdf", GDataKindOther, pdfExt.c_str(), "", false},
        {"image/png", GDataKindOther, pngExt.c_str(), "", false},
        {"application/x-unheard-of", GDataKindOther, "(none)", "", false},
        {"application/vnd.google-apps.drawing", GDataKindOther, "(none)", "", false},
    };
    EXPECT_EQ(pdfExt, "pdf");
    EXPECT_EQ(pngExt, "png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mime);
        const Ref<String> mime = String::fromUTF8(c.mime);
        EXPECT_EQ(GDataKindFromMimeType(mime.get()), c.kind);
        EXPECT_EQ(GDataHelper::ExportMimeType(c.mime), c.exportType);
        EXPECT_EQ(GDataHelper::IsGoogleConvertibleMimeType(c.mime), c.convertible);
        if (c.kind == GDataKindFolder) continue;
        Ref<GDataDocument> document = GDataDocument::init(nullptr);
        document->SetKind(c.kind, mime.get());
        EXPECT_EQ(document->itemExtension() ? document->itemExtension()->toUTF8() : "(none)", c.extension);
        EXPECT_EQ(document->itemMimeType()->toUTF8(), c.mime);
    }
    Ref<GDataDocument> untyped = GDataDocument::init(nullptr);
    untyped->SetKind(GDataKindOther, nullptr);
    EXPECT_EQ(untyped->itemExtension()->toUTF8(), "");
}

TEST(GDataKinds, RecordsBecomeItems) {
    struct Case {
        const char* record;
        bool listing;
        const char* kind;  // "folder" or the extension
        const char* uri;
        uint64_t size;
    };
    const std::vector<Case> cases = {
        {R"({"id":"f1","title":"Plans","mimeType":"application/vnd.google-apps.folder"})", true, "folder", "f1", 0},
        {R"({"id":"d1","title":"Budget","mimeType":"application/vnd.google-apps.spreadsheet","quotaBytesUsed":"0"})",
         true, "xlsx", "d1", 0},
        {R"({"id":"d2","title":"Report","mimeType":"application/msword","quotaBytesUsed":"5120"})", true, "doc", "d2",
         5120},
        // A listing leaves presentations and PDFs without a URI; an upload gives every kind one.
        {R"({"id":"d3","title":"Talk","mimeType":"application/vnd.ms-powerpoint","quotaBytesUsed":17})", true, "ppt",
         "(none)", 17},
        {R"({"id":"d3","title":"Talk","mimeType":"application/vnd.ms-powerpoint"})", false, "ppt", "d3", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        Ref<GDataDocBase> item = GDataItemFromFile(gdataRecord(c.record).get(), nullptr, !c.listing);
        const bool folder = cast<GDataFolder>(item.get()) != nullptr;
        EXPECT_EQ(folder ? std::string("folder") : item->itemExtension()->toUTF8(), c.kind);
        EXPECT_EQ(item->GetURI() ? item->GetURI()->toUTF8() : "(none)", c.uri);
        EXPECT_TRUE(item->GetResourceID());
        EXPECT_EQ(item->fileSize(), c.size);
        EXPECT_TRUE(item->m_pDriveFile);
    }
    calendar::DateFields when;
    when.year = 2014;
    when.month = 3;
    when.day = 9;
    when.hour = 17;
    when.minute = 4;
    when.second = 5;
    const double gmt = calendar::DateFromFields(when, true);
    struct DateCase {
        const char* text;
        double seconds;  // negative: none
    };
    for (const DateCase& c : std::vector<DateCase>{{"2014-03-09T17:04:05.250Z", gmt + 0.25},
                                                   {"2014-03-09T18:04:05+01:00", gmt},
                                                   {"2014-03-09T17:04:05Z", gmt},
                                                   {"2014-03-09 17:04:05Z", -1},
                                                   {"2014-13-09T17:04:05Z", -1},
                                                   {"2014-03-09T17:04:05", -1}}) {
        SCOPED_TRACE(c.text);
        Ref<Date> date = GDataDateFromText(c.text);
        if (c.seconds < 0) {
            EXPECT_FALSE(date);
        } else {
            ASSERT_TRUE(date);
            EXPECT_NEAR(date->timeIntervalSinceReferenceDate(), c.seconds, 1e-6);
        }
    }
    EXPECT_EQ(GDataHelper::RFC3339Text(gmt + 0.5), "2014-03-09T17:04:05.500Z");
}

TEST(GDataTree, InsertionRemovalOrderAndIdentity) {
    Ref<GDataFolder> root = GDataFolder::init(nullptr);
    auto document = [](const char* name, const char* id) {
        Ref<GDataDocument> made = GDataDocument::init(nullptr);
        made->setItemName(String::fromUTF8(name));
        made->SetResourceID(String::fromUTF8(id));
        made->SetURI(String::fromUTF8(id));
        return made;
    };
    auto folder = [](const char* name, const char* id) {
        Ref<GDataFolder> made = GDataFolder::init(nullptr);
        made->setItemName(String::fromUTF8(name));
        made->SetResourceID(String::fromUTF8(id));
        made->SetURI(String::fromUTF8(id));
        return made;
    };
    root->AddItem(document("zeta", "d1"));
    root->AddItem(document("alpha", "d2"));
    Ref<GDataFolder> plans = folder("Plans", "f1");
    root->AddItem(plans);
    root->AddItem(folder("Archive", "f2"));
    Ref<GDataFolder> deep = folder("Deep", "f3");
    plans->AddItem(document("b", "d3"));
    plans->AddItem(deep);
    deep->AddItem(document("a", "d4"));
    auto names = [](GDataFolder* f) {
        std::vector<std::string> seen;
        for (uint32_t i = 0; i < f->entries()->count(); ++i)
            seen.push_back(gdataName(cast<CloudBaseItem>(f->entries()->objectAtIndex(i))));
        return seen;
    };
    // Folders go in before the first document; documents keep their arrival order.
    EXPECT_EQ(names(root.get()), (std::vector<std::string>{"Plans", "Archive", "zeta", "alpha"}));
    root->SortTree();
    EXPECT_EQ(names(root.get()), (std::vector<std::string>{"Archive", "Plans", "alpha", "zeta"}));
    EXPECT_EQ(names(plans.get()), (std::vector<std::string>{"Deep", "b"}));

    // A document is found by file id anywhere below; a folder only as the very object.
    Ref<GDataDocument> byId = document("other name", "d4");
    EXPECT_TRUE(root->RemoveDocument(byId.get()));
    EXPECT_TRUE(names(deep.get()).empty());
    EXPECT_FALSE(root->RemoveDocument(byId.get()));
    Ref<GDataFolder> lookalike = folder("Deep", "f3");
    EXPECT_FALSE(root->RemoveFolder(lookalike.get()));
    EXPECT_TRUE(root->RemoveFolder(deep.get()));
    EXPECT_EQ(names(plans.get()), std::vector<std::string>{"b"});

    EXPECT_TRUE(deep->IsSameAs(lookalike.get()));
    Ref<GDataFolder> other = folder("x", "F3");
    EXPECT_FALSE(deep->IsSameAs(other.get()));  // case-sensitive
    Ref<GDataFolder> noUri = GDataFolder::init(nullptr);
    EXPECT_FALSE(deep->IsSameAs(noUri.get()));
    EXPECT_FALSE(noUri->IsSameAs(deep.get()));
    EXPECT_TRUE(noUri->IsSameAs(GDataFolder::init(nullptr).get()));
    EXPECT_FALSE(noUri->IsSameAs(nullptr));
}

TEST(GDataErrors, CodesBecomeTextsOnceAndMessagesStay) {
    const auto localized = [](const char* key) {
        return CR::LocalizeString(String::fromUTF8(key).get(), nullptr)->toUTF8();
    };
    const auto replaced = [&](const char* key, const std::string& value) {
        return CR::Replace(String::fromUTF8(localized(key)).get(), String::fromUTF8("{0}").get(),
                           String::fromUTF8(value).get(), false)
            ->toUTF8();
    };
    struct Case {
        int32_t code;
        std::string text;
    };
    const std::vector<Case> cases = {
        {404, replaced("Unknown error ({0})", "404")},
        {-1009, replaced("Unknown error ({0})", "-1009")},
        {0x8001, replaced("FAILED_TO_CONNECT_TO_X", "Google Drive")},
        {0x8002, localized("AUTH_FAILED_WRONG_PASSWORD")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Ref<GDataError> error = GDataError::init(c.code);
        EXPECT_EQ(error->ErrorString()->toUTF8(), c.text);
        EXPECT_EQ(error->ErrorString()->toUTF8(), c.text);
        EXPECT_EQ(error->GetErrorCode(), c.code);
    }
    EXPECT_FALSE(GDataError::init(0)->ErrorString());
    Ref<GDataError> told = GDataError::init(500);
    told->SetError(String::fromUTF8("the server said no"));
    told->SetErrorCode(500);
    EXPECT_EQ(told->ErrorString()->toUTF8(), "the server said no");
}

TEST(GDriveBatch, AnswersAreMatchedByContentIdNotByPosition) {
    const std::vector<std::string> ids = {"a", "b", "c", "d"};
    const std::string body = GDriveClient::batchBody({"a", "x/y"});
    EXPECT_EQ(body,
              "--tsr_gdrive_batch\r\nContent-Type: application/http\r\nContent-ID: <item-0>\r\n\r\n"
              "GET /drive/v2/files/a\r\n\r\n"
              "--tsr_gdrive_batch\r\nContent-Type: application/http\r\nContent-ID: <item-1>\r\n\r\n"
              "GET /drive/v2/files/x%2Fy\r\n\r\n--tsr_gdrive_batch--\r\n");
    auto part = [](const std::string& id, const std::string& status, const std::string& json) {
        return "--B\r\nContent-Type: application/http\r\nContent-ID: <response-" + id + ">\r\n\r\nHTTP/1.1 " + status +
               "\r\nContent-Type: application/json\r\n\r\n" + json + "\r\n";
    };
    const std::string answer = part("item-3", "200 OK", R"({"id":"d","title":"D"})") +
                               part("item-1", "404 Not Found", R"({"error":{"code":404}})") +
                               part("item-0", "200 OK", R"({"id":"a","title":"A"})") +
                               part("item-77", "200 OK", R"({"id":"stray","title":"S"})") +
                               part("item-0", "200 OK", R"({"id":"again","title":"A2"})") +
                               part("other-2", "200 OK", R"({"id":"c","title":"C"})") + "--B--\r\n";
    std::vector<Ref<MutableDictionary>> successes;
    size_t failures = 0;
    GDriveClient::readBatchAnswer("multipart/mixed; boundary=\"B\"", reinterpret_cast<const uint8_t*>(answer.data()),
                                  answer.size(), ids, successes, failures);
    std::vector<std::string> got;
    for (const auto& record : successes)
        got.push_back(cast<String>(record->objectForKey(String::fromUTF8("id").get()))->toUTF8());
    // In request order; the stray part, the second answer for item-0 and the one with an id of
    // another form are ignored; b refused and c unanswered count as failures.
    EXPECT_EQ(got, (std::vector<std::string>{"a", "d"}));
    EXPECT_EQ(failures, 2u);

    successes.clear();
    failures = 0;
    GDriveClient::readBatchAnswer("multipart/mixed", reinterpret_cast<const uint8_t*>(answer.data()), answer.size(),
                                  ids, successes, failures);
    EXPECT_TRUE(successes.empty());
    EXPECT_EQ(failures, 4u);
}

TEST(GDriveDownloads, GoOnlyOverHTTPSToTheDownloadHosts) {
    GDriveClient::setHostsForTesting("api.localhost:4443", {".files.example.test", "docs.example.test"});
    struct Case {
        const char* url;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"https://api.localhost:4443/download/x", true},
        {"https://API.localhost:4443/download/x", true},
        {"https://api.localhost:4444/download/x", false},
        {"http://api.localhost:4443/download/x", false},
        {"https://docs.example.test/export?id=1", true},
        {"https://docs.example.test.evil.example/x", false},
        {"https://doc-0s.files.example.test/x", true},
        {"https://files.example.test/x", false},
        {"https://evil.example/x?https://docs.example.test/", false},
        {"https://docs.example.test@evil.example/x", false},
        {"https://evilfiles.example.test/x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(GDriveClient::isDownloadURLAllowed(c.url), c.allowed);
    }
    GDriveClient::setHostsForTesting({}, {});
    EXPECT_TRUE(GDriveClient::isDownloadURLAllowed("https://www.googleapis.com/drive/v2/files/x?alt=media"));
    EXPECT_FALSE(GDriveClient::isDownloadURLAllowed("https://api.localhost:4443/download/x"));
}

TEST(GoogleServiceLocal, TreeQuestionsAndASaveWithNowhereToGo) {
    testing::CloudServicesScope scope;
    Ref<StorageService> account = StorageService::initForNewAccount(GoogleServiceDefinition::sharedManager());
    Ref<GoogleService> service(cast<GoogleService>(account.get()));
    ASSERT_TRUE(service);
    EXPECT_FALSE(service->convertFlag());
    service->setConvertFlag(true);
    EXPECT_TRUE(service->convertFlag());

    Ref<GDataFolder> folder = GDataFolder::init(service.get());
    Ref<GDataDocument> budget = GDataDocument::init(service.get());
    budget->setItemName(String::fromUTF8("Budget"));
    budget->SetKind(GDataKindSpreadsheet, String::fromUTF8(kGDataSpreadsheetML).get());
    Ref<GDataDocument> notes = GDataDocument::init(service.get());
    notes->setItemName(String::fromUTF8("Notes"));
    notes->SetKind(GDataKindOther, nullptr);
    folder->AddItem(budget.get());
    folder->AddItem(notes.get());
    Ref<MutableArray> entries = service->enumerateFiles(folder.get());
    ASSERT_EQ(entries->count(), 2u);
    EXPECT_EQ(notes->itemFileName()->toUTF8(), "Notes");
    EXPECT_EQ(budget->itemFileName()->toUTF8(), "Budget.xlsx");
    EXPECT_EQ(budget->parentFolder(), folder.get());
    for (const char* name : {"Budget.xlsx", "budget.XLSX"})
        EXPECT_TRUE(service->itemExists(String::fromUTF8(name).get(), false, folder.get())) << name;
    EXPECT_FALSE(service->itemExists(String::fromUTF8("Budget.xlsx").get(), true, folder.get()));
    EXPECT_FALSE(service->itemExists(nullptr, false, folder.get()));

    Ref<testing::PairRecorder> recorder = make<testing::PairRecorder>();
    recorder->attach(service.get());
    EXPECT_FALSE(service->saveFile(String::fromUTF8("/tmp/none.xlsx").get(), nullptr, nullptr, nullptr));
    ASSERT_TRUE(recorder->waitForReport(5));
    EXPECT_EQ(recorder->reports.size(), 1u);
    EXPECT_EQ(recorder->reports[0].rfind("error '", 0), 0u);
}

}  // namespace
}  // namespace tsr

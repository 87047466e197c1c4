// SkyDrive items: what a listing's records become, the dates of "updated_time", the order of
// entries and the identity of items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CloudSDK/Services/CloudRirizoReruzu_Dates.h"
#include "CloudSDK/Services/SkyDrive/SkyDriveService.h"
#include "platform/net/JSONSerialization.h"
#include "tests/CloudSDK/Services/CloudAccountFixtures.h"

namespace tsr {
namespace {

namespace CR = CloudRirizoReruzu;

Ref<Dictionary> skyDriveItemsAnswer(const std::string& json) {
    Ref<Object> parsed = JSONSerialization::JSONObjectWithBytes(json.data(), json.size());
    return Ref<Dictionary>(cast<Dictionary>(parsed.get()));
}

std::string skyDriveItemsDescribe(CloudBaseItem* item) {
    auto* base = dynamic_cast<SkyDriveDocBase*>(item);
    std::string text = cast<SkyDriveFolder>(item) ? "folder " : "file ";
    text += item->itemName() ? item->itemName()->toUTF8() : "(none)";
    if (!cast<SkyDriveFolder>(item))
        text += " ext '" + (item->itemExtension() ? item->itemExtension()->toUTF8() : std::string()) + "'";
    text += " id " + (base && base->m_psId ? base->m_psId->toUTF8() : std::string("(none)"));
    if (!cast<SkyDriveFolder>(item)) text += " size " + std::to_string(item->fileSize());
    return text;
}

TEST(SkyDriveItems, ListingRecordsBecomeFoldersAndFilesByTypeInTheServicesOrder) {
    struct Case {
        const char* record;
        const char* expected;  // empty: no item
    } cases[] = {
        {R"({"type":"folder","name":"Work","id":"folder.1"})", "folder Work id folder.1"},
        {R"({"type":"album","name":"Trip","id":"folder.2"})", "folder Trip id folder.2"},
        {R"({"type":"file","name":"Plan.docx","id":"file.3","size":1234})", "file Plan ext 'docx' id file.3 size 1234"},
        {R"({"type":"photo","name":"a.b.jpg","id":"file.4","size":7})", "file a.b ext 'jpg' id file.4 size 7"},
        {R"({"type":"file","name":"README","id":"file.5"})", "file README ext '' id file.5 size 0"},
        {R"({"type":"file","name":"neg.txt","id":"file.6","size":-5})", "file neg ext 'txt' id file.6 size 0"},
        {R"({"type":"notebook","name":"Notes","id":"file.7"})", ""},
        {R"({"type":"audio","name":"x.mp3","id":"file.8"})", ""},
        {R"({"name":"untyped","id":"file.9"})", ""},
        {R"("not a record")", ""},
        {R"({"type":"file","id":"file.10"})", ""},
        {R"({"type":"folder","name":"","id":"folder.11"})", ""},
        {R"({"type":"folder","name":"No id"})", ""},
        {R"({"type":"file","name":"n.txt","id":12})", ""},
    };
    Ref<SkyDriveService> service = make<SkyDriveService>();
    for (const Case& c : cases) {
        Ref<SkyDriveFolder> folder = SkyDriveFolder::initWithService(service.get(), nullptr);
        service->addListedEntries(folder.get(),
                                  skyDriveItemsAnswer(std::string(R"({"data":[)") + c.record + "]}").get());
        if (!*c.expected) {
            EXPECT_EQ(folder->m_pSubEntries->count(), 0u) << c.record;
            continue;
        }
        ASSERT_EQ(folder->m_pSubEntries->count(), 1u) << c.record;
        auto* item = cast<CloudBaseItem>(folder->m_pSubEntries->objectAtIndex(0));
        EXPECT_EQ(skyDriveItemsDescribe(item), c.expected);
        EXPECT_EQ(item->parentFolder(), folder.get());
    }

    // Several records keep the answer's order; enumeration publishes without sorting, and a file
    // without extension is named by its bare name.
    Ref<SkyDriveFolder> root = SkyDriveFolder::initWithService(service.get(), nullptr);
    service->addListedEntries(root.get(), skyDriveItemsAnswer(R"({"data":[{"type":"file","name":"z.txt","id":"file.z"},
            {"type":"folder","name":"b","id":"folder.b"},{"type":"file","name":"README","id":"file.r"}]})")
                                              .get());
    Ref<MutableArray> entries = service->enumerateFiles(root.get());
    ASSERT_EQ(entries->count(), 3u);
    std::vector<std::string> names;
    for (uint32_t i = 0; i < entries->count(); ++i) {
        auto* item = cast<CloudBaseItem>(entries->objectAtIndex(i));
        names.push_back(std::string(item->isFolder() ? "folder " : "file ") + item->itemFullName()->toUTF8() +
                        (item->isFolder() ? "" : " as " + item->itemFileName()->toUTF8()));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"file z.txt as z.txt", "folder b", "file README as README"}));
    EXPECT_TRUE(service->itemExists(u"README"_s, false, root.get()));
    EXPECT_TRUE(service->itemExists(u"Z.TXT"_s, false, root.get()));
    EXPECT_FALSE(service->itemExists(u"b"_s, false, root.get()));
    EXPECT_TRUE(service->itemExists(u"B"_s, true, root.get()));
    EXPECT_FALSE(service->itemExists(nullptr, true, root.get()));

    // Folders first, then names.
    Ref<SortSkyDriveHelper> sorter = make<SortSkyDriveHelper>();
    EXPECT_LT(sorter->Compare(entries->objectAtIndex(1), entries->objectAtIndex(0)), 0);
    EXPECT_GT(sorter->Compare(entries->objectAtIndex(0), entries->objectAtIndex(1)), 0);
    EXPECT_LT(sorter->Compare(entries->objectAtIndex(2), entries->objectAtIndex(0)), 0);

    // Removing goes by the exact id.
    Ref<SkyDriveDocument> other = SkyDriveDocument::initWithService(service.get(), root.get());
    other->m_psId = String::fromUTF8("FILE.Z");
    root->RemoveItem(other.get());
    EXPECT_EQ(root->m_pSubEntries->count(), 3u);
    other->m_psId = String::fromUTF8("file.z");
    root->RemoveItem(other.get());
    EXPECT_EQ(root->m_pSubEntries->count(), 2u);
}

TEST(SkyDriveItems, UpdatedTimeIsReadAsUTCOnlyInItsOneForm) {
    struct Case {
        const char* text;
        int year, month, day, hour, minute, second;  // year 0: no date
    } cases[] = {
        {"2013-05-01T10:20:30+0200", 2013, 5, 1, 10, 20, 30},
        {"2011-04-22T19:18:12+0000", 2011, 4, 22, 19, 18, 12},
        {"1999-12-31T23:59:59-0800", 1999, 12, 31, 23, 59, 59},
        {"2013-05-01T10:20:30Z", 0},
        {"2013-05-01T10:20:30+02:00", 0},
        {"2013-05-01 10:20:30+0200", 0},
        {"2013/05/01T10:20:30+0200", 0},
        {"2013-05-01T10:20:30*0200", 0},
        {"2013-0x-01T10:20:30+0200", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        Ref<Date> date = SkyDriveService::DateFromISO8601String(String::fromUTF8(c.text).get());
        if (!c.year) {
            EXPECT_FALSE(date) << c.text;
            continue;
        }
        ASSERT_TRUE(date) << c.text;
        int32_t year, month, day, hour, minute, second;
        CR::GetDateTimeInfo(date.get(), &year, &month, &day, &hour, &minute, &second, true);
        EXPECT_EQ(std::vector<int>({year, month, day, hour, minute, second}),
                  std::vector<int>({c.year, c.month, c.day, c.hour, c.minute, c.second}))
            << c.text;
    }
    EXPECT_FALSE(SkyDriveService::DateFromISO8601String(nullptr));
}

TEST(SkyDriveItems, IdsCompareWithoutCaseAndGoIntoPathsEncoded) {
    Ref<SkyDriveDocument> a = SkyDriveDocument::initWithService(nullptr, nullptr);
    Ref<SkyDriveDocument> b = SkyDriveDocument::initWithService(nullptr, nullptr);
    EXPECT_FALSE(a->IsSameAs(nullptr));
    EXPECT_TRUE(a->IsSameAs(b.get()));
    b->m_psId = String::fromUTF8("file.AB");
    EXPECT_FALSE(a->IsSameAs(b.get()));
    a->m_psId = String::fromUTF8("FILE.ab");
    EXPECT_TRUE(a->IsSameAs(b.get()));
    EXPECT_EQ(a->GetContentPath()->toUTF8(), "FILE.ab/content");
    Ref<SkyDriveFolder> root = SkyDriveFolder::initWithService(nullptr, nullptr);
    root->m_psId = String::fromUTF8("me/skydrive");
    EXPECT_EQ(root->GetFilesPath()->toUTF8(), "me/skydrive/files");
    root->m_psId = String::fromUTF8("../me/x?y#z");
    EXPECT_EQ(root->GetFilesPath()->toUTF8(), "..%2Fme%2Fx%3Fy%23z/files");
}

// Answers the service cannot act on are errors, never a success with an item it cannot address.
TEST(SkyDriveItems, AnswersWithoutAnIdEndInAnError) {
    Ref<SkyDriveService> service = make<SkyDriveService>();
    Ref<testing::PairRecorder> recorder = make<testing::PairRecorder>();
    recorder->attach(service.get());
    Ref<SkyDriveFolder> folder = SkyDriveFolder::initWithService(service.get(), nullptr);
    Ref<SkyDriveCreateFolderHelper> create = make<SkyDriveCreateFolderHelper>();
    create->m_pDocBase = folder;
    create->m_psFolderName = String::fromUTF8("New");
    Ref<SkyDriveUploadFileHelper> upload = make<SkyDriveUploadFileHelper>();
    upload->m_psFilename = String::fromUTF8("Plan.docx");
    upload->m_pParentFolder = folder.get();
    upload->m_bIsNewFile = true;
    for (Object* state : {static_cast<Object*>(create.get()), static_cast<Object*>(upload.get())}) {
        Ref<SkyDriveOperation> operation = make<SkyDriveOperation>();
        operation->userState = Ref<Object>(state);
        operation->result = skyDriveItemsAnswer(R"({"name":"New","id":""})");
        recorder->reports.clear();
        service->operationSucceeded(operation.get());
        ASSERT_EQ(recorder->reports.size(), 1u);
        EXPECT_EQ(recorder->reports[0].rfind("error '", 0), 0u) << recorder->reports[0];
    }
    EXPECT_EQ(folder->m_pSubEntries->count(), 0u);
    EXPECT_FALSE(upload->m_bFetchingProperties);
}

}  // namespace
}  // namespace tsr

// How Huddle resources become items: titles to names and extensions, the links each kind keeps
// (and those it refuses to follow), the content link's overrides, the modification time; the
// sort order, the lookup by local file name and the identity of items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CloudSDK/Services/CloudRirizoReruzu_Sort.h"
#include "CloudSDK/Services/Huddle/HuddleService.h"
#include "CloudSDK/Services/ServiceDefinitions.h"
#include "platform/foundation/Calendar.h"
#include "platform/net/JSONSerialization.h"
#include "tests/CloudSDK/Services/CloudAccountFixtures.h"

namespace tsr {
namespace {

Ref<Dictionary> huddleResource(const std::string& json) {
    Ref<Object> parsed = JSONSerialization::JSONObjectWithBytes(json.data(), json.size());
    return Ref<Dictionary>(cast<Dictionary>(parsed.get()));
}

std::string text(const String* value) { return value ? value->toUTF8() : std::string("(none)"); }

class HuddleMapping : public ::testing::Test {
protected:
    void SetUp() override {
        HuddleService::setAPIHostForTesting("api.example.test");
        Ref<StorageService> account = StorageService::initForNewAccount(HuddleServiceDefinition::sharedManager());
        service = Ref<HuddleService>(cast<HuddleService>(account.get()));
        ASSERT_TRUE(service);
    }
    void TearDown() override { HuddleService::setAPIHostForTesting({}); }

    testing::CloudServicesScope scope;
    Ref<HuddleService> service;
};

TEST_F(HuddleMapping, DocumentTitlesAndContentLinksGiveNameExtensionAndType) {
    struct Case {
        const char* resource;
        const char* name;
        const char* extension;
        const char* mime;
    };
    const std::vector<Case> cases = {
        {R"({"title":"Budget 2013.xlsx"})", "Budget 2013", "xlsx", "(none)"},
        {R"({"title":"README"})", "README", "", "(none)"},
        {R"({"title":"archive.tar.gz"})", "archive.tar", "gz", "(none)"},
        // The content link's title wins over the resource's.
        {R"({"title":"Old.doc","links":[{"rel":"content","href":"https://api.example.test/c","type":"text/plain",)"
         R"("title":"Notes.txt"}]})",
         "Notes", "txt", "text/plain"},
        {R"({"title":"Old.doc","links":[{"rel":"content","href":"https://api.example.test/c","type":"a/b"}]})", "Old",
         "doc", "a/b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        Ref<HuddleDocument> document = HuddleDocument::initWithService(service.get(), nullptr);
        service->setDocumentProperties(document.get(), huddleResource(c.resource).get());
        EXPECT_EQ(text(document->itemName()), c.name);
        EXPECT_EQ(text(document->itemExtension()), c.extension);
        EXPECT_EQ(text(document->itemMimeType()), c.mime);
    }
}

TEST_F(HuddleMapping, EachKindKeepsItsOwnLinksAndOnlyThoseOnTheAPIHost) {
    const std::string all = R"({"title":"T","links":[)"
                            R"({"rel":"self","href":"https://api.example.test/self"},)"
                            R"({"rel":"create-document","href":"https://api.example.test/cd"},)"
                            R"({"rel":"create-folder","href":"https://api.example.test/cf"},)"
                            R"({"rel":"delete","href":"https://API.example.test/del"},)"
                            R"({"rel":"create-version","href":"https://api.example.test/cv"},)"
                            R"({"rel":"edit","href":"https://api.example.test/edit"},)"
                            R"({"rel":"upload","href":"https://api.example.test/up"},)"
                            R"({"rel":"content","href":"https://api.example.test/content"},)"
                            R"({"rel":"parent","href":"https://api.example.test/parent"}]})";
    Ref<HuddleFolder> folder = HuddleFolder::initWithService(service.get(), nullptr);
    service->setFolderProperties(folder.get(), huddleResource(all).get(), true);
    EXPECT_EQ(text(folder->itemName()), "T");
    EXPECT_EQ(text(folder->m_psId.get()), "https://api.example.test/self");
    EXPECT_EQ(text(folder->m_psCreateDocument.get()), "https://api.example.test/cd");
    EXPECT_EQ(text(folder->m_psCreateFolder.get()), "https://api.example.test/cf");
    EXPECT_EQ(text(folder->m_psDelete.get()), "https://API.example.test/del");

    Ref<HuddleDocument> document = HuddleDocument::initWithService(service.get(), nullptr);
    service->setDocumentProperties(document.get(), huddleResource(all).get());
    EXPECT_EQ(text(document->m_psId.get()), "https://api.example.test/self");
    EXPECT_EQ(text(document->m_psCreateFolder.get()), "(none)");
    EXPECT_EQ(text(document->m_psCreateVersion.get()), "https://api.example.test/cv");
    EXPECT_EQ(text(document->m_psEdit.get()), "https://api.example.test/edit");
    EXPECT_EQ(text(document->m_psUpload.get()), "https://api.example.test/up");
    EXPECT_EQ(text(document->GetContentPath().get()), "https://api.example.test/content");

    // Without a "delete" link the item cannot be deleted; a link elsewhere counts as none.
    struct Case {
        const char* href;
        bool kept;
    };
    const std::vector<Case> hrefs = {
        {"https://api.example.test/x", true},
        {"http://api.example.test/x", false},
        {"https://api.example.test.evil.example/x", false},
        {"https://api.example.test@evil.example/x", false},
        {"https://evil.example/x", false},
        {"ftp://api.example.test/x", false},
    };
    for (const Case& c : hrefs) {
        SCOPED_TRACE(c.href);
        Ref<HuddleFolder> other = HuddleFolder::initWithService(service.get(), nullptr);
        other->m_psDelete = String::fromUTF8("earlier");
        service->setFolderProperties(
            other.get(),
            huddleResource(std::string(R"({"links":[{"rel":"delete","href":")") + c.href + R"("}]})").get(), false);
        EXPECT_EQ(text(other->m_psDelete.get()), c.kept ? c.href : "(none)");
        EXPECT_EQ(text(other->itemName()), "(none)");
    }
    Ref<HuddleFolder> bare = HuddleFolder::initWithService(service.get(), nullptr);
    service->setFolderProperties(bare.get(), huddleResource(R"({"title":"Bare"})").get(), true);
    EXPECT_FALSE(bare->m_psDelete);
    EXPECT_FALSE(service->deleteFolder(bare.get()));
}

TEST_F(HuddleMapping, SizeAndModificationTime) {
    struct Case {
        const char* resource;
        uint64_t size;
        double seconds;  // since 2001-01-01 GMT; negative: no time
    };
    calendar::DateFields when;
    when.year = 2013;
    when.month = 7;
    when.day = 2;
    when.hour = 14;
    when.minute = 5;
    when.second = 9;
    const double gmt = calendar::DateFromFields(when, true);
    const std::vector<Case> cases = {
        {R"({"size":12345,"updated":"Tue, 02 Jul 2013 14:05:09 GMT"})", 12345, gmt},
        {R"({"size":"77","updated":"Tue, 02 Jul 2013 15:05:09 +0100"})", 77, gmt},
        {R"({"size":5000000000,"updated":"Tue, 02 Jul 2013 09:35:09 -0430"})", 5000000000ull, gmt},
        {R"({"updated":"2013-07-02T14:05:09Z"})", 0, -1},
        {R"({"updated":"Tue, 32 Jul 2013 14:05:09 GMT"})", 0, -1},
        {R"({"updated":"Tue, 02 Jux 2013 14:05:09 GMT"})", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        Ref<HuddleDocument> document = HuddleDocument::initWithService(service.get(), nullptr);
        service->setDocumentProperties(document.get(), huddleResource(c.resource).get());
        EXPECT_EQ(document->fileSize(), c.size);
        if (c.seconds < 0) {
            EXPECT_FALSE(document->modifiedTime());
        } else {
            ASSERT_TRUE(document->modifiedTime());
            EXPECT_DOUBLE_EQ(document->modifiedTime()->timeIntervalSinceReferenceDate(), c.seconds);
        }
    }
}

TEST_F(HuddleMapping, SortLookupAndIdentity) {
    Ref<HuddleFolder> folder = HuddleFolder::initWithService(service.get(), nullptr);
    auto add = [&](bool isFolder, const char* name, const char* extension, const char* id) {
        Ref<HuddleDocBase> item =
            isFolder ? Ref<HuddleDocBase>(HuddleFolder::initWithService(service.get(), folder.get()))
                     : Ref<HuddleDocBase>(HuddleDocument::initWithService(service.get(), folder.get()));
        item->setItemName(String::fromUTF8(name));
        if (extension) item->setItemExtension(String::fromUTF8(extension));
        item->m_psId = id ? String::fromUTF8(id) : nullptr;
        folder->m_pSubEntries->addObject(item);
        return item;
    };
    add(false, "zeta", "docx", "https://h/d1");
    add(true, "Report", nullptr, "https://h/f1");
    add(false, "Report", "xlsx", "https://h/d2");
    add(true, "Archive", nullptr, "https://h/f2");
    Ref<SortHuddleHelper> sorter = make<SortHuddleHelper>();
    CloudRirizoReruzu::QuickSortArray(folder->m_pSubEntries.get(), sorter.get());
    std::vector<std::string> order;
    for (uint32_t i = 0; i < folder->m_pSubEntries->count(); ++i)
        order.push_back(text(cast<CloudBaseItem>(folder->m_pSubEntries->objectAtIndex(i))->itemName()));
    EXPECT_EQ(order, (std::vector<std::string>{"Archive", "Report", "Report", "zeta"}));

    CloudBaseItem* found = folder->GetItemWithFilename(String::fromUTF8("/tmp/a/Report.xlsx").get(), true);
    ASSERT_TRUE(found);
    EXPECT_EQ(text(cast<HuddleDocBase>(found)->m_psId.get()), "https://h/d2");
    // The folder "Report" has no extension: "Report." is never the local name, and a folder is
    // never the answer when documents alone are asked for.
    EXPECT_FALSE(folder->GetItemWithFilename(String::fromUTF8("/tmp/a/Report").get(), true));
    EXPECT_FALSE(folder->GetItemWithFilename(String::fromUTF8("/tmp/a/report.xlsx").get(), true));

    auto* first = cast<HuddleDocBase>(folder->m_pSubEntries->objectAtIndex(0));
    Ref<HuddleFolder> twin = HuddleFolder::initWithService(service.get(), nullptr);
    twin->m_psId = String::fromUTF8("HTTPS://H/F2");
    EXPECT_TRUE(first->IsSameAs(twin.get()));
    Ref<HuddleFolder> noId = HuddleFolder::initWithService(service.get(), nullptr);
    EXPECT_FALSE(first->IsSameAs(noId.get()));
    EXPECT_FALSE(noId->IsSameAs(first));
    EXPECT_TRUE(noId->IsSameAs(HuddleFolder::initWithService(service.get(), nullptr).get()));
    EXPECT_FALSE(first->IsSameAs(nullptr));

    folder->RemoveItem(twin.get());  // exact comparison: a differently cased id removes nothing
    EXPECT_EQ(folder->m_pSubEntries->count(), 4u);
    folder->RemoveItem(first);
    EXPECT_EQ(folder->m_pSubEntries->count(), 3u);
}

}  // namespace
}  // namespace tsr

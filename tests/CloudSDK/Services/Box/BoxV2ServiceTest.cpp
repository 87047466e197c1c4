// The Box adapter without a server: item identity and order, finding a child by file name, the
// error texts shown and dropped, the kept refresh token, and the sign-in screen's sequences.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "CloudSDK/Services/Box/BoxClient.h"
#include "CloudSDK/Services/Box/BoxV2Service.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Sort.h"
#include "CloudSDK/Services/ServiceDefinitions.h"
#include "platform/ui/UINavigationController.h"
#include "tests/CloudSDK/Services/CloudAccountFixtures.h"
#include "tests/CloudSDK/Services/Dropbox/DropboxBoxFakeServer.h"

namespace tsr {
namespace {

Ref<BoxV2Service> newBoxAccount() {
    Ref<StorageService> account = StorageService::initForNewAccount(BoxV2ServiceDefinition::sharedManager());
    return Ref<BoxV2Service>(cast<BoxV2Service>(account.get()));
}

template <class Item>
Ref<Item> boxItem(BoxV2Folder* parent, const char16_t* name, const char16_t* extension, const char16_t* id) {
    Ref<Item> item = Item::initWithService(nullptr, parent);
    item->setItemName(String::create(std::u16string_view(name)).get());
    if (extension) item->setItemExtension(String::create(std::u16string_view(extension)).get());
    if (id) item->m_psId = String::create(std::u16string_view(id));
    if (parent) parent->m_pSubEntries->addObject(item);
    return item;
}

TEST(BoxV2Items, FoldersFirstThenNamesAndIdentifiersWithoutCase) {
    Ref<BoxV2Folder> root = BoxV2Folder::initWithService(nullptr, nullptr);
    boxItem<BoxV2Document>(root.get(), u"Budget", u"xlsx", u"F1");
    boxItem<BoxV2Folder>(root.get(), u"Zeta", nullptr, u"D2");
    boxItem<BoxV2Document>(root.get(), u"alpha", u"docx", u"F3");
    boxItem<BoxV2Folder>(root.get(), u"Archive", nullptr, u"D4");
    Ref<SortBoxV2Helper> sorter = make<SortBoxV2Helper>();
    CloudRirizoReruzu::QuickSortArray(root->m_pSubEntries.get(), sorter.get());
    std::vector<std::string> order;
    for (uint32_t i = 0; i < root->m_pSubEntries->count(); ++i)
        order.push_back(cast<CloudBaseItem>(root->m_pSubEntries->objectAtIndex(i))->itemName()->toUTF8());
    EXPECT_EQ(order, (std::vector<std::string>{"Archive", "Zeta", "alpha", "Budget"}));

    struct Case {
        const char16_t* a;
        const char16_t* b;
        bool same;
    };
    for (const Case& c : std::vector<Case>{{u"abc", u"ABC", true},
                                           {u"abc", nullptr, false},
                                           {nullptr, u"abc", false},
                                           {nullptr, nullptr, true},
                                           {u"abc", u"abd", false}}) {
        Ref<BoxV2Document> a = boxItem<BoxV2Document>(nullptr, u"x", nullptr, c.a);
        Ref<BoxV2Document> b = boxItem<BoxV2Document>(nullptr, u"y", nullptr, c.b);
        EXPECT_EQ(a->IsSameAs(b.get()), c.same);
    }
}

TEST(BoxV2Items, FindingAndRemovingChildren) {
    Ref<BoxV2Folder> root = BoxV2Folder::initWithService(nullptr, nullptr);
    Ref<BoxV2Folder> folder = boxItem<BoxV2Folder>(root.get(), u"Report.xlsx", nullptr, u"D1");
    folder->setItemExtension(u"xlsx"_s.get());
    Ref<BoxV2Document> report = boxItem<BoxV2Document>(root.get(), u"Report", u"xlsx", u"F1");
    EXPECT_EQ(root->GetItemWithFilename(u"/Work/Report.xlsx"_s.get(), true), report.get());
    EXPECT_EQ(root->GetItemWithFilename(u"Nothing.xlsx"_s.get(), false), nullptr);
    Ref<BoxV2Document> stranger = boxItem<BoxV2Document>(nullptr, u"Report", u"xlsx", u"F9");
    root->removeItem(stranger.get());
    EXPECT_EQ(root->m_pSubEntries->count(), 2u);
    root->removeItem(report.get());
    EXPECT_EQ(root->m_pSubEntries->count(), 1u);
}

// A listing's entries without a name string (left out, or of another type) are passed over: the
// browser could neither show them nor open them by name. Named files and folders are kept.
TEST(BoxV2Service, ListedEntriesWithoutANameArePassedOver) {
    Ref<BoxV2Service> box = newBoxAccount();
    ASSERT_TRUE(box);
    const std::string answer = R"({"total_count": 5, "entries": [
        {"type": "file", "id": "11", "modified_at": "2026-01-02T03:04:05-00:00"},
        {"type": "folder", "id": "12"},
        {"type": "file", "id": "13", "name": 7},
        {"type": "file", "id": "14", "name": "Plan.docx"},
        {"type": "folder", "id": "15", "name": "Archive"}]})";
    Ref<Dictionary> parsed = BoxClient::parseAnswer(reinterpret_cast<const uint8_t*>(answer.data()), answer.size());
    Ref<Array> entries = BoxClient::entriesOf(parsed.get());
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->count(), 5u);
    Ref<BoxV2Folder> folder = BoxV2Folder::initWithService(box.get(), nullptr);
    folder->m_psId = u"0"_s;
    box->folderListed(folder.get(), entries.get());
    std::vector<std::string> listed;
    for (uint32_t i = 0; i < folder->m_pSubEntries->count(); ++i) {
        auto* item = cast<CloudBaseItem>(folder->m_pSubEntries->objectAtIndex(i));
        ASSERT_TRUE(item && item->itemName());
        listed.push_back(item->itemName()->toUTF8());
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"Plan", "Archive"}));
}

TEST(BoxV2Service, ErrorTextsShownAndDropped) {
    Ref<MutableDictionary> body = MutableDictionary::create();
    body->setObjectForKey(u"Item with the same name already exists"_s, u"message"_s);
    Ref<MutableDictionary> context = MutableDictionary::create();
    context->setObjectForKey(u"conflicts"_s, u"reason"_s);
    body->setObjectForKey(context, u"context_info"_s);
    Ref<BoxError> plain = make<BoxError>(404, nullptr);
    Ref<BoxError> withBody = make<BoxError>(409, body);
    EXPECT_FALSE(BoxV2Service::errorText(make<BoxError>(BoxError::kCancelledCode, nullptr).get()));
    EXPECT_FALSE(BoxV2Service::errorText(make<BoxError>(BoxError::kSignInNeededCode, nullptr).get()));
    EXPECT_EQ(BoxV2Service::errorText(plain.get())->toUTF8(), plain->localizedDescription());
    EXPECT_EQ(
        BoxV2Service::errorText(withBody.get())->toUTF8(),
        withBody->localizedDescription() + " - Item with the same name already exists ({\"reason\":\"conflicts\"})");
}

TEST(BoxV2Service, OnlyADifferentRenewedRefreshTokenIsStored) {
    testing::CloudServicesScope scope;
    testing::CountingAccountList list;
    StorageService::setAccountList(&list);
    Ref<BoxV2Service> account = newBoxAccount();
    ASSERT_TRUE(account);
    BoxSession* session = BoxSession::shared();
    session->useTokenItem(account->keyChainItemName()->toUTF8());
    session->setRefreshToken(u"first"_s.get());
    account->boxAPITokensDidRefresh(nullptr);
    EXPECT_EQ(list.saves, 1);
    EXPECT_EQ(account->refreshToken()->toUTF8(), "first");
    account->boxAPITokensDidRefresh(nullptr);
    EXPECT_EQ(list.saves, 1);
    session->setRefreshToken(u"second"_s.get());
    account->boxAPITokensDidRefresh(nullptr);
    EXPECT_EQ(list.saves, 2);
    EXPECT_EQ(account->refreshToken()->toUTF8(), "second");
    // The settings record holds no token; the key file does once the account is written.
    Ref<MutableDictionary> record = account->encodeWithCoder();
    EXPECT_FALSE(record->objectForKey(u"refreshtoken"_s.get()));
    EXPECT_EQ(scope.secret(account->secretsId() + "/serviceAuth"), "second");
    account->Logout();
    EXPECT_FALSE(account->refreshToken());
    EXPECT_FALSE(session->refreshToken());
    StorageService::setAccountList(nullptr);
}

TEST(BoxV2Service, AnOldRecordsRefreshTokenMovesToTheKeyFile) {
    testing::CloudServicesScope scope;
    Ref<BoxV2Service> made = newBoxAccount();
    Ref<MutableDictionary> record = made->encodeWithCoder();
    record->setObjectForKey(u"old-refresh"_s, u"refreshtoken"_s);
    Ref<StorageService> read = StorageService::initWithCoder(record.get());
    auto* account = cast<BoxV2Service>(read.get());
    ASSERT_TRUE(account);
    EXPECT_TRUE(account->recordNeedsRewrite());
    ASSERT_TRUE(account->refreshToken());
    EXPECT_EQ(account->refreshToken()->toUTF8(), "old-refresh");
    EXPECT_EQ(scope.secret(account->secretsId() + "/serviceAuth"), "old-refresh");
    EXPECT_FALSE(account->encodeWithCoder()->objectForKey(u"refreshtoken"_s.get()));
}

void boxTurnFor(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    while (std::chrono::steady_clock::now() < until)
        if (RunLoop::mainRunLoop().runOnce() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

TEST(BoxV2SignIn, TwoNoticesShowOneScreenAndCancellingAPushedOneLeavesTheListLater) {
    testing::CloudServicesScope scope;
    std::vector<std::string> opened;
    OAuthLoopbackSignIn::setPageOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Ref<BoxV2Service> account = newBoxAccount();
    Ref<UIViewController> accounts = make<UIViewController>();
    Ref<UIViewController> files = make<UIViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(accounts);
    navigation->pushViewControllerAnimated(files, false);
    account->setNavigationController(navigation.get());
    account->setViewController(files.get());

    account->boxAPIInitiateLogin(nullptr);
    BoxAuthorizationViewController* screen = account->authorizationViewController();
    ASSERT_TRUE(screen);
    account->boxAPIInitiateLogin(nullptr);
    EXPECT_EQ(account->authorizationViewController(), screen);
    boxTurnFor(0.8);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(navigation->topViewController(), screen);

    account->authorizationViewControllerDidCancel();
    boxTurnFor(0.3);
    EXPECT_EQ(navigation->topViewController(), files.get());
    EXPECT_FALSE(account->authorizationViewController());
    boxTurnFor(1.0);
    EXPECT_EQ(navigation->topViewController(), accounts.get());
    OAuthLoopbackSignIn::setPageOpener(nullptr);
}

}  // namespace
}  // namespace tsr

// The Dropbox adapter without a server: listings built from metadata answers (names, extensions
// and order), what each request's answer does to the tree and which completion it reaches, the
// paths the requests address, and the service's answers that need no call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/Dropbox/DropboxNotifiers.h"
#include "CloudSDK/Services/Dropbox/DropboxService.h"
#include "CloudSDK/Services/ServiceDefinitions.h"
#include "tests/CloudSDK/Services/CloudAccountFixtures.h"

namespace tsr {
namespace {

using testing::PairRecorder;

Ref<DropboxService> newDropboxAccount() {
    Ref<StorageService> account = StorageService::initForNewAccount(DropboxServiceDefinition::sharedManager());
    return Ref<DropboxService>(cast<DropboxService>(account.get()));
}

Ref<DropboxMetadata> dropboxEntry(bool folder, const std::string& path, const std::string& rev = "",
                                  uint64_t size = 0) {
    Ref<DropboxMetadata> entry = make<DropboxMetadata>();
    entry->isDirectory = folder;
    entry->path = String::fromUTF8(path);
    entry->filename = String::fromUTF8(path.substr(path.rfind('/') + 1));
    if (!rev.empty()) entry->rev = String::fromUTF8(rev);
    entry->totalBytes = size;
    return entry;
}

std::string dropboxDescribe(CloudBaseItem* item) {
    auto* base = cast<DropboxDocBase>(item);
    const std::string ext = item->itemExtension() ? item->itemExtension()->toUTF8() : "(none)";
    return std::string(cast<DropboxFolder>(item) ? "folder " : "file ") + item->itemName()->toUTF8() + " [" + ext +
           "] " + (base && base->m_psPath ? base->m_psPath->toUTF8() : "");
}

std::vector<std::string> dropboxEntries(DropboxFolder* folder) {
    std::vector<std::string> seen;
    for (uint32_t i = 0; i < folder->m_pSubEntries->count(); ++i)
        seen.push_back(dropboxDescribe(cast<CloudBaseItem>(folder->m_pSubEntries->objectAtIndex(i))));
    return seen;
}

TEST(DropboxListing, NamesSplitAtTheLastDotAndFoldersComeFirstInNameOrder) {
    testing::CloudServicesScope scope;
    Ref<DropboxService> service = newDropboxAccount();
    ASSERT_TRUE(service);
    Ref<PairRecorder> recorder = make<PairRecorder>();
    recorder->attach(service.get());
    Ref<DropboxMetadata> listing = make<DropboxMetadata>();
    listing->isDirectory = true;
    for (auto& child : {dropboxEntry(false, "/report", "r1", 10), dropboxEntry(false, "/archive.tar.gz", "r2"),
                        dropboxEntry(true, "/Work"), dropboxEntry(false, "/.profile"), dropboxEntry(true, "/Archive"),
                        dropboxEntry(false, "/Budget.xlsx", "r3", 2048)})
        listing->contents->addObject(child);
    Ref<DropboxGetFilesNotifier> request = make<DropboxGetFilesNotifier>(service->session(), service.get(), nullptr);
    Ref<DropboxDelegate> callbacks = DropboxDelegate::init(service->session(), request.get());
    callbacks->loadedMetadata(listing.get());

    ASSERT_TRUE(service->rootFolder());
    EXPECT_EQ(service->rootFolder()->m_psPath->toUTF8(), "/");
    EXPECT_EQ(recorder->reports, std::vector<std::string>{"listed item /"});
    EXPECT_EQ(dropboxEntries(service->rootFolder()),
              (std::vector<std::string>{"folder Archive [(none)] /Archive", "folder Work [(none)] /Work",
                                        "file archive.tar [gz] /archive.tar.gz", "file Budget [xlsx] /Budget.xlsx",
                                        "file report [] /report", "file  [profile] /.profile"}));
    auto* budget = cast<DropboxDocument>(service->rootFolder()->m_pSubEntries->objectAtIndex(3));
    ASSERT_TRUE(budget);
    EXPECT_EQ(budget->m_psRevision->toUTF8(), "r3");
    EXPECT_EQ(budget->fileSize(), 2048u);

    // A sub-folder's listing reports through the sub-folder completion and fills that folder.
    auto* work = cast<DropboxFolder>(service->rootFolder()->m_pSubEntries->objectAtIndex(1));
    Ref<DropboxMetadata> inner = make<DropboxMetadata>();
    inner->isDirectory = true;
    inner->contents->addObject(dropboxEntry(false, "/Work/a.xlsx", "r9"));
    recorder->reports.clear();
    Ref<DropboxGetFilesNotifier> sub = make<DropboxGetFilesNotifier>(service->session(), service.get(), work);
    DropboxDelegate::init(service->session(), sub.get())->loadedMetadata(inner.get());
    EXPECT_EQ(dropboxEntries(work), std::vector<std::string>{"file a [xlsx] /Work/a.xlsx"});
    EXPECT_EQ(recorder->reports, std::vector<std::string>{"listed item Work"});
}

TEST(DropboxRequests, PathsTheRequestsAddress) {
    testing::CloudServicesScope scope;
    Ref<DropboxService> service = newDropboxAccount();
    DropboxSession* session = service->session();
    Ref<DropboxFolder> root = DropboxFolder::initWithService(service.get(), session, nullptr, u"/"_s, u"/"_s);
    Ref<DropboxFolder> work = DropboxFolder::initWithService(service.get(), session, root.get(), u"/Work"_s, u"Work"_s);
    Ref<DropboxDocument> a =
        DropboxDocument::initWithService(service.get(), session, work.get(), u"/Work/a.xlsx"_s, u"a"_s, u"xlsx"_s);
    Ref<DropboxDocument> bare =
        DropboxDocument::initWithService(service.get(), session, work.get(), u"/Work/notes"_s, u"notes"_s, u""_s);
    struct Case {
        const char* what;
        Ref<String> path;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"rename keeps folder and extension",
         make<DropboxRenameFileNotifier>(session, service.get(), a.get(), u"b"_s)->destinationPath(), "/Work/b.xlsx"},
        {"rename without extension ends in a dot",
         make<DropboxRenameFileNotifier>(session, service.get(), bare.get(), u"n2"_s)->destinationPath(), "/Work/n2."},
        {"new folder in the root",
         make<DropboxCreateFolderNotifier>(session, service.get(), root.get(), u"New"_s)->folderPath(), "/New"},
        {"new folder in a folder",
         make<DropboxCreateFolderNotifier>(session, service.get(), work.get(), u"New"_s)->folderPath(), "/Work/New"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.path->toUTF8(), c.expected) << c.what;
}

TEST(DropboxRequests, EachAnswerChangesTheTreeAndReachesItsCompletion) {
    testing::CloudServicesScope scope;
    Ref<DropboxService> service = newDropboxAccount();
    DropboxSession* session = service->session();
    Ref<PairRecorder> recorder = make<PairRecorder>();
    recorder->attach(service.get());
    Ref<DropboxFolder> work = DropboxFolder::initWithService(service.get(), session, nullptr, u"/Work"_s, u"Work"_s);
    Ref<DropboxDocument> a =
        DropboxDocument::initWithService(service.get(), session, work.get(), u"/Work/a.xlsx"_s, u"a"_s, u"xlsx"_s);
    work->m_pSubEntries->addObject(a);

    // Download: the metadata that came with the file sets revision and size.
    Ref<DropboxGetContentNotifier> download = make<DropboxGetContentNotifier>(session, service.get(), a.get());
    DropboxDelegate::init(session, download.get())
        ->loadedFile("/tmp/x", "application/octet-stream", dropboxEntry(false, "/Work/a.xlsx", "rev7", 77).get());
    EXPECT_EQ(a->m_psRevision->toUTF8(), "rev7");
    EXPECT_EQ(a->fileSize(), 77u);

    // Rename: the item takes the new stub and path, its extension stays.
    Ref<DropboxRenameFileNotifier> rename = make<DropboxRenameFileNotifier>(session, service.get(), a.get(), u"b"_s);
    DropboxDelegate::init(session, rename.get())->movedPath("/Work/a.xlsx", dropboxEntry(false, "/Work/b.xlsx").get());
    EXPECT_EQ(dropboxDescribe(a.get()), "file b [xlsx] /Work/b.xlsx");

    // Update: the existing item takes the stored file's revision, and the saved pair hears of it.
    Ref<DropboxUpdateFileNotifier> update =
        make<DropboxUpdateFileNotifier>(session, u"/tmp/b.xlsx"_s, u"b"_s, service.get(), a.get(), work.get());
    DropboxDelegate::init(session, update.get())
        ->uploadedFile("/Work/b.xlsx", "/tmp/b.xlsx", dropboxEntry(false, "/Work/b.xlsx", "rev8", 80).get());
    EXPECT_EQ(a->m_psRevision->toUTF8(), "rev8");

    // New file: joins the folder under the given name with the source's extension.
    Ref<DropboxPutFileNotifier> put =
        make<DropboxPutFileNotifier>(session, u"/tmp/Plan.docx"_s, u"Plan"_s, service.get(), work.get());
    DropboxDelegate::init(session, put.get())
        ->uploadedFile("/Work/Plan.docx", "/tmp/Plan.docx", dropboxEntry(false, "/Work/Plan.docx", "rev1").get());

    // New folder, sorted in first.
    Ref<DropboxCreateFolderNotifier> mkdir =
        make<DropboxCreateFolderNotifier>(session, service.get(), work.get(), u"Sub"_s);
    DropboxDelegate::init(session, mkdir.get())->createdFolder(dropboxEntry(true, "/Work/Sub").get());
    EXPECT_EQ(dropboxEntries(work.get()),
              (std::vector<std::string>{"folder Sub [(none)] /Work/Sub", "file b [xlsx] /Work/b.xlsx",
                                        "file Plan [docx] /Work/Plan.docx"}));

    // Deletes remove by exact path; a path differing in case is the same item but not removed.
    Ref<DropboxDocument> other =
        DropboxDocument::initWithService(service.get(), session, work.get(), u"/WORK/B.XLSX"_s, u"B"_s, u"XLSX"_s);
    EXPECT_TRUE(other->IsSameAs(a.get()));
    work->RemoveItem(other.get());
    EXPECT_EQ(work->m_pSubEntries->count(), 3u);
    Ref<DropboxDeleteFileNotifier> remove = make<DropboxDeleteFileNotifier>(session, service.get(), a.get());
    DropboxDelegate::init(session, remove.get())->deletedPath("/Work/b.xlsx");
    EXPECT_EQ(work->m_pSubEntries->count(), 2u);

    // A failure carries only the numeric code and changes nothing.
    Ref<DropboxDeleteFileNotifier> failing = make<DropboxDeleteFileNotifier>(session, service.get(), a.get());
    DropboxDelegate::init(session, failing.get())->failedWithError(409);
    EXPECT_EQ(work->m_pSubEntries->count(), 2u);

    ASSERT_EQ(recorder->reports.size(), 7u);
    EXPECT_EQ(recorder->reports[0], "loaded item a");
    EXPECT_EQ(recorder->reports[1], "renamed (none)");
    EXPECT_EQ(recorder->reports[2], "saved item b");
    EXPECT_EQ(recorder->reports[3], "loaded item Plan");
    EXPECT_EQ(recorder->reports[4], "created (none)");
    EXPECT_EQ(recorder->reports[5], "deleted item b");
    const std::string failure =
        CloudRirizoReruzu::Replace(CloudRirizoReruzu::LocalizeString(u"OPERATION_FAILED_ERROR_CODE_X"_s, nullptr),
                                   u"{0}"_s, u"409"_s, false)
            ->toUTF8();
    EXPECT_EQ(recorder->reports[6], "error '" + failure + "'");
}

TEST(DropboxIdentity, IsSameAsComparesPathsWithoutCase) {
    Ref<DropboxDocument> a = DropboxDocument::initWithService(nullptr, nullptr, nullptr, u"/A.txt"_s, u"A"_s, u"txt"_s);
    Ref<DropboxDocument> b = DropboxDocument::initWithService(nullptr, nullptr, nullptr, u"/a.TXT"_s, u"a"_s, u"TXT"_s);
    Ref<DropboxDocument> c = DropboxDocument::initWithService(nullptr, nullptr, nullptr, u"/c.txt"_s, u"c"_s, u"txt"_s);
    EXPECT_TRUE(a->IsSameAs(b.get()));
    EXPECT_FALSE(a->IsSameAs(c.get()));
    EXPECT_FALSE(a->IsSameAs(nullptr));
}

TEST(DropboxService, AnswersThatNeedNoCall) {
    testing::CloudServicesScope scope;
    Ref<DropboxService> service = newDropboxAccount();
    Ref<PairRecorder> recorder = make<PairRecorder>();
    recorder->attach(service.get());
    EXPECT_FALSE(service->enumerateFiles(nullptr));
    Ref<String> untouched = u"kept"_s;
    EXPECT_TRUE(service->loadFile(nullptr, &untouched));
    EXPECT_EQ(untouched->toUTF8(), "kept");

    // A listed root is reported again without a call.
    Ref<DropboxMetadata> listing = make<DropboxMetadata>();
    listing->isDirectory = true;
    Ref<DropboxGetFilesNotifier> request = make<DropboxGetFilesNotifier>(service->session(), service.get(), nullptr);
    DropboxDelegate::init(service->session(), request.get())->loadedMetadata(listing.get());
    recorder->reports.clear();
    EXPECT_FALSE(service->loadFilesInBackground(false));
    EXPECT_EQ(recorder->reports, std::vector<std::string>{"listed item /"});
    EXPECT_EQ(DropboxService::parkedRequest(), nullptr);
}

TEST(DropboxService, NamesThatWouldAddressAnotherItemAreRefused) {
    testing::CloudServicesScope scope;
    Ref<DropboxService> service = newDropboxAccount();
    Ref<DropboxFolder> root =
        DropboxFolder::initWithService(service.get(), service->session(), nullptr, u"/"_s, u"/"_s);
    Ref<DropboxDocument> a =
        DropboxDocument::initWithService(service.get(), service->session(), root.get(), u"/a.txt"_s, u"a"_s, u"txt"_s);
    const std::u16string nul(u"a\0b", 3);
    for (const std::u16string& name : {std::u16string(u"../x"), std::u16string(u"a/b"), nul, std::u16string()}) {
        Ref<String> text = String::create(name);
        EXPECT_FALSE(service->renameFile(a.get(), text.get()));
        EXPECT_FALSE(service->saveFile(u"/tmp/a.txt"_s, text.get(), nullptr, root.get()));
    }
    EXPECT_EQ(DropboxService::parkedRequest(), nullptr);
}

TEST(DropboxSignIn, AParkedRequestIsDroppedWhenTheSignInFails) {
    testing::CloudServicesScope scope;
    OAuthLoopbackSignIn::setPageOpener([](const std::string&) { return false; });
    Ref<DropboxService> first = newDropboxAccount();
    Ref<DropboxService> second = newDropboxAccount();
    Ref<PairRecorder> recorder = make<PairRecorder>();
    recorder->attach(first.get());
    second->loadFilesInBackground(true);
    recorder->reports.clear();
    EXPECT_TRUE(first->loadFilesInBackground(true));
    ASSERT_NE(DropboxService::parkedRequest(), nullptr);
    EXPECT_EQ(DropboxService::parkedRequest()->m_pService.get(), first.get());
    // The page could not be opened: the sign-in ends unlinked, the request goes, nothing is listed.
    RunLoop::mainRunLoop().runUntilIdle();
    EXPECT_EQ(DropboxService::parkedRequest(), nullptr);
    EXPECT_TRUE(recorder->reports.empty());
    OAuthLoopbackSignIn::setPageOpener(nullptr);
}

}  // namespace
}  // namespace tsr

// The storage item and the storage-service contract: full names, publishing a listed folder, the
// local copies' names and removal, copy names, failures reported through the error pair, the
// finishing operations, reachability, and leaving a file list a second after its listing failed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "CloudSDK/Services/CloudErrorOb.h"
#include "CloudSDK/Services/CloudOfficeFileManager.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/CloudServiceAccountManager.h"
#include "CloudSDK/Services/CloudSortHelper.h"
#include "CloudSDK/Services/StorageService.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/CloudSDK/Services/CloudAccountFixtures.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// Keeps null apart from empty text, so a table can say both "no extension" and "an empty
// extension". Some cases below give different results for the two.
Ref<String> storageOptionalText(const char* text) { return text ? String::fromUTF8(text) : nullptr; }

// Gives the name expected when a path is refused as a path and flattened into one file name:
// "/a/b" becomes "ab".
std::string withoutSlashes(const std::string& text) {
    std::string flat;
    for (const char c : text)
        if (c != '/') flat.push_back(c);
    return flat;
}

// The folder is created first, because the tests write files into it directly. Callers add the "/"
// after the returned path themselves.
std::string storageTemporaryFolderPath() {
    const std::string folder = CloudGetTemporaryFolder()->toUTF8();
    std::filesystem::create_directories(folder);
    return folder;
}

// A folder of an adapter: its children in a list of its own, the names it holds for itemExists.
class ListedFolderService : public StorageService {
public:
    std::vector<std::string> names;  // full names of the documents in the folder
    // Knows documents only and ignores the parent folder it is given. Names match without regard
    // to case, which the copy-name cases depend on.
    bool itemExists(const String* name, bool isFolder, CloudBaseItem*) override {
        if (isFolder || !name) return false;
        for (const std::string& held : names)
            if (CloudRirizoReruzu::MatchStringNoCase(String::fromUTF8(held), name)) return true;
        return false;
    }
};

class NamesFirstSorter : public CloudSortHelper {
public:
    // Folders come first, then names in order. It asks isFolderTemp because isFolder is still
    // false for items that have not been published. Both arguments must be storage items, as the
    // casts are not checked.
    int32_t Compare(Object* a, Object* b) override {
        const CloudBaseItem* x = cast<CloudBaseItem>(a);
        const CloudBaseItem* y = cast<CloudBaseItem>(b);
        if (x->isFolderTemp() != y->isFolderTemp()) return x->isFolderTemp() ? -1 : 1;
        return CloudRirizoReruzu::CompareStrings(x->itemName(), y->itemName());
    }
};

}  // namespace

TEST(StorageItem, FullNameJoinsNameAndExtension) {
    struct Case {
        const char* name;
        const char* extension;
        const char* full;
    } cases[] = {
        {"Report", nullptr, "Report"},
        {"Report", "xlsx", "Report.xlsx"},
        {"Report", "", "Report"},  // an empty extension adds no "."
        {"archive.tar", "gz", "archive.tar.gz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.full);
        const Ref<CloudBaseItem> item =
            make<CloudBaseItem>(storageOptionalText(c.name), storageOptionalText(c.extension), nullptr, false);
        // Only the join is checked, not any splitting: "archive.tar" and "gz" give
        // "archive.tar.gz", with the dot inside the name left alone.
        EXPECT_EQ(textOf(item->itemFullName()), c.full);
    }
}

TEST(StorageItem, BaseAnswersForAnItemWithoutChildren) {
    const Ref<CloudBaseItem> item = make<CloudBaseItem>(u"Budget"_s, u"xls"_s, nullptr, false);
    // Starts as true so that the call has to write false. A version that left the argument
    // untouched would be noticed.
    bool loading = true;
    EXPECT_TRUE(item->EnsureSubItemsAreLoaded(&loading));
    EXPECT_FALSE(loading);
    EXPECT_FALSE(item->ItemExistsInFolder(u"Budget.xls"_s));
    // The base answers false even when an item is compared with itself. Code that needs to
    // recognise an item cannot rely on the base class for it.
    EXPECT_FALSE(item->IsSameAs(item));
}

TEST(StorageItem, ListingPublishesFolderFlagFileNameAndParent) {
    const Ref<ListedFolderService> service = make<ListedFolderService>();
    const Ref<CloudBaseItem> listed = make<CloudBaseItem>(u"Top"_s, nullptr, nullptr, true);
    const Ref<CloudBaseItem> elsewhere = make<CloudBaseItem>(u"Elsewhere"_s, nullptr, nullptr, true);
    const Ref<CloudBaseItem> folder = make<CloudBaseItem>(nullptr, elsewhere, u"Letters"_s, nullptr, true);
    const Ref<CloudBaseItem> document = make<CloudBaseItem>(nullptr, nullptr, u"Budget"_s, u"xls"_s, false);
    const Ref<CloudBaseItem> bare = make<CloudBaseItem>(nullptr, nullptr, u"README"_s, nullptr, false);
    // Made as a folder, it is not one to the browser until its parent is listed.
    EXPECT_FALSE(folder->isFolder());

    Ref<MutableArray> children = MutableArray::create();
    children->addObject(document);
    children->addObject(bare);
    children->addObject(folder);
    // Publishing sorts the given array in place, so the children are added below in an order the
    // sorter has to change: the folder goes in last and comes out first.
    Ref<NamesFirstSorter> sorter = make<NamesFirstSorter>();
    service->publishListedChildren(listed, children, sorter);

    ASSERT_EQ(children->count(), 3u);
    // The folder precedes the documents in spite of its name, since "Letters" would sort after
    // "Budget" by name alone.
    EXPECT_EQ(children->objectAtIndex(0), folder.get());
    EXPECT_EQ(children->objectAtIndex(1), document.get());
    EXPECT_TRUE(folder->isFolder());
    // Only documents get a file name, made of name and extension. A folder is published without
    // one.
    EXPECT_EQ(folder->filename(), nullptr);
    // A parent that was set beforehand is kept. The document had none and receives the listed
    // folder, as checked below.
    EXPECT_EQ(folder->parentFolder(), elsewhere.get());
    EXPECT_EQ(textOf(document->filename()), "Budget.xls");
    EXPECT_EQ(textOf(bare->filename()), "README");
    EXPECT_EQ(document->parentFolder(), listed.get());
    for (const Ref<CloudBaseItem>& child : {folder, document, bare}) EXPECT_EQ(child->service(), service.get());
}

TEST(StorageService, LocalNamesStayInTheTemporaryFolder) {
    const std::string tmp = storageTemporaryFolderPath() + "/";
    struct Case {
        const char* name;
        const char* extension;
        const char* local;  // below the temporary folder; null: refused
    } cases[] = {
        {"Q3: plan?", "docx", "Q3 plan.docx"},
        {"Budget", "xls", "Budget.xls"},
        {"Budget", nullptr, "Budget."},
        {"../../etc/passwd", "txt", "....etcpasswd.txt"},
        {"a\x01\x1f\x7f"
         "b",
         "x\ty", "ab.xy"},
        {"..", "", "..."},
        {".", nullptr, nullptr},
        {"/", "/", nullptr},
        {"..", "docx", "...docx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Name, "." and extension are joined after path separators, control characters and
        // characters such as ":" and "?" are dropped. "Q3: plan?" with "docx" gives "Q3
        // plan.docx". The dot is added even without an extension, so "." gives ".." and "/" with
        // "/" gives ".", and both are refused because they name folders. ".." with an empty
        // extension gives "...", an ordinary name.
        const Ref<String> local = StorageService::FilenameForDocumentNameExtension(storageOptionalText(c.name),
                                                                                   storageOptionalText(c.extension));
        EXPECT_EQ(textOf(local), c.local ? tmp + c.local : "(none)");
    }
    // A name with a NUL inside loses it too.
    const Ref<String> withNul = String::create(std::u16string(u"a\0b", 3));
    // The string was built with its length, 3, because the usual constructor would stop at the NUL
    // and the case would test only "a".
    EXPECT_EQ(textOf(StorageService::FilenameForDocumentNameExtension(withNul, u"txt"_s)), tmp + "ab.txt");
}

TEST(StorageService, FileNameFromNameKeepsPathsInsideAndPlacesNames) {
    const std::string tmp = storageTemporaryFolderPath();
    struct Case {
        std::string name;
        std::string path;  // "(none)": refused
    } cases[] = {
        {"Budget.xls", tmp + "/Budget.xls"},
        {tmp + "/Budget.xls", tmp + "/Budget.xls"},
        {tmp + "/sub/Budget.xls", tmp + "/sub/Budget.xls"},
        // The temporary folder's path inside another path does not make that path a local copy.
        {"/etc" + tmp + "/x", tmp + "/" + withoutSlashes("/etc" + tmp + "/x")},
        {tmp + "/../outside", tmp + "/" + withoutSlashes(tmp + "/../outside")},
        {"..", "(none)"},
        {"", "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A path below the temporary folder is kept, with its subfolders. Anything else is treated
        // as a bare name and loses its slashes. If the folder were "/tmp/a", then
        // "/tmp/a/../outside" would become "/tmp/a/tmpa..outside": the ".." no longer leads
        // anywhere.
        EXPECT_EQ(textOf(StorageService::filenameFromName(String::fromUTF8(c.name))), c.path);
    }
    // Null is refused like an empty name, so callers may pass on a missing name without testing
    // it.
    EXPECT_EQ(StorageService::filenameFromName(nullptr), nullptr);
}

TEST(StorageService, UnLoadFileRemovesOnlyRegularFilesInTheTemporaryFolder) {
    const std::string tmp = storageTemporaryFolderPath();
    // Stands for the user's own files. Its content is read again after each removal that could
    // have followed a link to it.
    TemporaryFolder outside;
    outside.write("keep.txt", "keep");
    const Ref<StorageService> service = make<StorageService>();

    WriteFileText(tmp + "/Budget.xls", "b");
    service->unLoadFile(u"Budget.xls"_s);
    EXPECT_FALSE(std::filesystem::exists(tmp + "/Budget.xls"));
    WriteFileText(tmp + "/Budget.xls", "b");
    // The same file is removed a second time by its full path, since both forms are accepted.
    service->unLoadFile(String::fromUTF8(tmp + "/Budget.xls"));
    EXPECT_FALSE(std::filesystem::exists(tmp + "/Budget.xls"));

    // A link to a file outside is left, and so is what it points to; a folder is left.
    std::filesystem::create_symlink(outside.native("keep.txt"), tmp + "/link.txt");
    std::filesystem::create_directories(tmp + "/Folder");
    WriteFileText(tmp + "/Folder/inside.txt", "i");
    // Both names lie directly in the temporary folder, so their place alone does not protect them.
    // What counts is the kind of entry, and for the link this means looking at the link itself and
    // not at its target.
    for (const char* name : {"link.txt", "Folder"}) service->unLoadFile(String::fromUTF8(name));
    // is_symlink looks at the link, while exists would follow it and report on the file outside.
    EXPECT_TRUE(std::filesystem::is_symlink(tmp + "/link.txt"));
    EXPECT_TRUE(std::filesystem::exists(tmp + "/Folder/inside.txt"));
    EXPECT_EQ(outside.read("keep.txt"), "keep");
    // A folder of the temporary folder that is a link to elsewhere does not take a removal there.
    std::filesystem::create_directory_symlink(outside.path(), tmp + "/away");
    // As text, this path lies below the temporary folder, and keep.txt is a regular file.
    // Comparing the beginning of the path is therefore not enough: the link in the middle has to
    // be taken into account.
    service->unLoadFile(String::fromUTF8(tmp + "/away/keep.txt"));
    EXPECT_EQ(outside.read("keep.txt"), "keep");
    // Empty and missing names remove nothing and are no error.
    service->unLoadFile(u""_s);
    service->unLoadFile(nullptr);
    service->unLoadFile(u"never-there.txt"_s);
    // Removes the link and not its target, as the next line does for the folder link. They go one
    // by one, before the test's outside folder is cleaned up.
    std::filesystem::remove(tmp + "/link.txt");
    std::filesystem::remove(tmp + "/away");
    std::filesystem::remove_all(tmp + "/Folder");
}

TEST(StorageService, CopyNamesTakeTheFirstFreeNumber) {
    const Ref<ListedFolderService> service = make<ListedFolderService>();
    struct Case {
        std::vector<std::string> present;
        const char* name;
        const char* answer;
    } cases[] = {
        {{}, "Budget.xlsx", "Budget"},
        {{"Budget.xlsx"}, "Budget.xlsx", "Budget-Copy1"},
        {{"Budget.xlsx", "Budget-Copy1.xlsx"}, "Budget.xlsx", "Budget-Copy2"},
        {{"budget.XLSX", "BUDGET-copy1.xlsx"}, "Budget.xlsx", "Budget-Copy2"},  // case aside
        {{"Budget.xlsx", "Budget-Copy2.xlsx"}, "Budget.xlsx", "Budget-Copy1"},
        {{"README", "README-Copy1"}, "README", "README-Copy2"},  // no extension, no "."
        {{"v1.2.txt"}, "v1.2.txt", "v1.2-Copy1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        service->names = c.present;
        // The answer leaves out the extension, though names are checked with it. With
        // "Budget.xlsx" and "Budget-Copy2.xlsx" present, the plain name is taken and
        // "Budget-Copy1.xlsx" is free, so the gap is used and the answer is "Budget-Copy1". For
        // "v1.2.txt" only the last dot starts the extension.
        EXPECT_EQ(textOf(service->modifyFileName(String::fromUTF8(c.name), nullptr)), c.answer);
    }
}

TEST(StorageService, CopyNamesGiveUpWithAnErrorWhenEveryNumberIsTaken) {
    class FullFolderService : public StorageService {
    public:
        int asked = 0;
        // Counts the question and says yes each time, so no name is ever free.
        bool itemExists(const String*, bool, CloudBaseItem*) override { return ++asked > 0; }
    };
    const Ref<FullFolderService> service = make<FullFolderService>();
    const Ref<PairRecorder> recorder = make<PairRecorder>();
    recorder->attach(service);
    EXPECT_EQ(service->modifyFileName(u"Budget.xlsx"_s, nullptr), nullptr);
    // One question for the plain name and one for each number up to the limit. The search has to
    // end there, or a service that keeps saying yes would hold the caller forever.
    EXPECT_EQ(service->asked, StorageService::kMaxCopyNumber + 1);
    // Stops the test if there is no report, because the next line reads the first one.
    ASSERT_EQ(recorder->reports.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // report begins with "error '" without fixing the wording.
    EXPECT_EQ(recorder->reports[0].rfind("error '", 0), 0u) << recorder->reports[0];
}

TEST(StorageService, FailuresReachTheErrorTargetAsOneMessage) {
    // The expected text is built from the localized pattern by putting the code in place of {0},
    // so the test holds whatever the wording is.
    const Ref<String> withCode = CloudRirizoReruzu::Replace(
        CloudRirizoReruzu::LocalizeString(u"OPERATION_FAILED_ERROR_CODE_X"_s, nullptr), u"{0}"_s, u"404"_s, false);
    struct Case {
        const char* text;
        int32_t code;
        std::string report;
    } cases[] = {
        {"Quota exceeded", 507, "error 'Quota exceeded'"},
        {nullptr, 404, "error '" + withCode->toUTF8() + "'"},
        {"", 404, "error '" + withCode->toUTF8() + "'"},
    };
    const Ref<StorageService> service = make<StorageService>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        // The service does not keep its targets alive. Each case attaches a recorder of its own,
        // and the one from the case before is already gone.
        const Ref<PairRecorder> recorder = make<PairRecorder>();
        recorder->attach(service);
        Ref<CloudErrorOb> error = make<CloudErrorOb>();
        // With a null text SetError is not called, while "" sets an empty one. Both count as
        // having no message and fall back to the error code.
        if (c.text) error->SetError(String::fromUTF8(c.text));
        error->SetErrorCode(c.code);
        service->GenericFinishedWithError(error);
        // Exactly one report is expected. When there is a text, it stands alone: 507 does not
        // appear beside "Quota exceeded".
        EXPECT_EQ(recorder->reports, std::vector<std::string>{c.report});
        // The service let go of the error: only this test's reference is left.
        EXPECT_EQ(error->retainCount(), 1);
    }
}

TEST(StorageService, TargetsThatHaveGoneAreSkipped) {
    const Ref<StorageService> service = make<StorageService>();
    {
        const Ref<PairRecorder> gone = make<PairRecorder>();
        // The recorder is freed at the closing brace while its pairs remain set on the service, as
        // when a screen closes during a request.
        gone->attach(service);
    }
    Ref<CloudErrorOb> error = make<CloudErrorOb>();
    error->SetError(u"late"_s);
    service->GenericFinishedWithError(error);  // no target left: nothing is called
    // Even with nobody to tell, the service has to let go of the error; a count of 2 would mean it
    // kept it.
    EXPECT_EQ(error->retainCount(), 1);
    const Ref<CloudBaseItem> item = make<CloudBaseItem>(u"Budget"_s, u"xls"_s, nullptr, false);
    service->doLoadFile(item);
    service->getFilesFinished(item);
    // Once its object is freed, the target reads as null instead of pointing to old memory. That
    // is what lets the calls above skip it.
    EXPECT_EQ(service->pair(StorageService::Pair::Loaded).target, nullptr);
}

TEST(StorageService, FinishingOperationsInvokeTheirPairs) {
    const std::string tmp = storageTemporaryFolderPath();
    const Ref<StorageService> service = make<StorageService>();
    const Ref<PairRecorder> recorder = make<PairRecorder>();
    recorder->attach(service);
    const Ref<CloudBaseItem> item = make<CloudBaseItem>(u"Budget"_s, u"xls"_s, nullptr, false);
    item->setItemFileName(u"Budget.xls"_s);
    service->createFolderFinished(item);
    service->renameFileFinished(item);
    service->deleteFolderFinished(item);
    service->getFilesFinished(item);
    service->getSubFilesFinished(item);
    service->updateFileFinished(item);
    service->getFileContentsFinished(item);
    // Creating, renaming and deleting report no item, whereas listing, saving and loading pass the
    // item along. Both kinds of listing arrive as the same "listed" report.
    EXPECT_EQ(recorder->reports,
              (std::vector<std::string>{"created (none)", "renamed (none)", "deleted (none)", "listed item Budget",
                                        "listed item Budget", "saved item Budget", "loaded item Budget"}));
    // A deleted document's local copy goes too, whether or not anyone listens.
    service->setDeletedDelegate(nullptr, nullptr);
    WriteFileText(tmp + "/Budget.xls", "copy");
    // The removal of the local copy does not depend on the callback: the pair was cleared above,
    // and the file still has to go.
    service->deleteFileFinished(item);
    EXPECT_FALSE(std::filesystem::exists(tmp + "/Budget.xls"));
}

TEST(StorageService, OperationsTheBaseCannotDoAnswerFalseAndReportNothing) {
    const Ref<StorageService> service = make<StorageService>();
    const Ref<PairRecorder> recorder = make<PairRecorder>();
    recorder->attach(service);
    const Ref<CloudBaseItem> item = make<CloudBaseItem>(u"Budget"_s, u"xls"_s, nullptr, false);
    Ref<String> local;
    // False means that nothing was started, so the caller must not wait for a report. An adapter
    // overrides the operations it supports.
    EXPECT_FALSE(service->loadFilesInBackground(false));
    EXPECT_FALSE(service->loadFile(item, &local));
    EXPECT_FALSE(service->saveFile(u"/tmp/x.xls"_s, u"x"_s, nullptr, nullptr));
    EXPECT_FALSE(service->renameFile(item, u"y"_s));
    EXPECT_FALSE(service->deleteFile(item));
    EXPECT_FALSE(service->createFolder(u"f"_s, nullptr));
    EXPECT_FALSE(service->deleteFolder(item));
    EXPECT_EQ(service->enumerateFiles(nullptr), nullptr);
    // Runs whatever might have been queued, so that a report arriving late would be noticed too
    // and not only one made during the calls.
    RunLoop::mainRunLoop().runUntilIdle();
    EXPECT_TRUE(recorder->reports.empty());
}

TEST(StorageService, ReachableAsksForTheHostName) {
    class HostService : public StorageService {
    public:
        std::string host;
        // The host is read when reachability is asked for, so changing the field between cases is
        // enough.
        Ref<String> reachabilityHostName() override { return String::fromUTF8(host); }
    };
    const Ref<HostService> service = make<HostService>();
    // These cases need no outside network: "localhost" is the machine itself, an empty name means
    // there is nothing to ask, and names ending in ".invalid" are reserved so that they never
    // resolve.
    struct Case {
        const char* host;
        bool reachable;
    } cases[] = {{"localhost", true}, {"", false}, {"no-such-host.invalid", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        service->host = c.host;
        EXPECT_EQ(service->reachable(), c.reachable);
    }
}

// A failed listing leaves its level a second later. The failure comes from a worker thread, so it
// may come after the person has gone back to the first screen, or gone back and opened another
// level: then there is nothing to leave, and nothing may be left waiting on the run loop (a later
// screen's tests found it there, or the person's new level was taken away).
TEST(StorageService, AFailedListingLeavesOnlyTheLevelOnTopWhenItCame) {
    struct Case {
        const char* name;
        int levelsWhenItCame;  // above the first screen
        bool backAndAnotherLevelWithinTheSecond;
        bool askedTwice;
        bool serviceGoneWithinTheSecond;
        size_t screensAfter;
    } cases[] = {
        {"only the first screen", 0, false, false, false, 1},
        {"a level", 1, false, false, false, 1},
        {"back and another level within the second", 1, true, false, false, 2},
        {"two failures, two levels", 2, false, true, false, 2},
        {"the account gone within the second", 1, false, false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Delayed work follows this clock, so the second passes only through advance and the test
        // does not really wait.
        HeadlessClock clock;
        RunLoop::mainRunLoop().runUntilIdle();
        // The checks below ask whether any work is pending at all, so they mean something only if
        // the loop is empty at the start.
        ASSERT_FALSE(RunLoop::mainRunLoop().hasPendingWork()) << "an earlier test left work on the main run loop";
        Ref<StorageService> service = make<StorageService>();
        // The controller starts with one screen, the first. The expected counts include it: one
        // level on top makes 2.
        const Ref<UINavigationController> navigation = make<UINavigationController>(make<UIViewController>());
        for (int level = 0; level < c.levelsWhenItCame; ++level)
            navigation->pushViewControllerAnimated(make<UIViewController>(), false);
        service->setNavigationController(navigation.get());
        service->popFileListControllerWithDelay();
        if (c.askedTwice) service->popFileListControllerWithDelay();
        // With only the first screen there is nothing to leave, so no wait may be started at all.
        // Otherwise the wait is pending at once.
        EXPECT_EQ(RunLoop::mainRunLoop().hasPendingWork(), c.levelsWhenItCame > 0);
        clock.advance(0.5);
        if (c.backAndAnotherLevelWithinTheSecond) {
            // Goes back and opens another level, which leaves the count at 2 but puts a different
            // screen on top. The wait must remember which screen it was for; counting the screens
            // would not show the difference.
            navigation->popViewControllerAnimated(false);
            navigation->pushViewControllerAnimated(make<UIViewController>(), false);
        }
        // Frees the account while the wait is running. The level then stays, so 2 screens remain.
        if (c.serviceGoneWithinTheSecond) service = nullptr;
        // Brings the time to 1.5 seconds, past the one-second wait.
        clock.advance(1);
        // Two failures with two levels start from 3 screens and end with 2. Both were about the
        // same top screen, so the first removes it and the second finds another one there and
        // leaves it.
        EXPECT_EQ(navigation->viewControllers().size(), c.screensAfter);
        EXPECT_FALSE(RunLoop::mainRunLoop().hasPendingWork());
    }
}

// An account deleted while a failed listing's level waits to be left takes that wait with it:
// the browser test deleted its accounts within the second and left the wait on the main run loop,
// where a later test that starts from an empty loop found it.
TEST(StorageService, ADeletedAccountLeavesNoLevelWaitingToBeLeft) {
    tsr::testing::CloudServicesScope scope;
    HeadlessClock clock;
    RunLoop::mainRunLoop().runUntilIdle();
    ASSERT_FALSE(RunLoop::mainRunLoop().hasPendingWork()) << "an earlier test left work on the main run loop";
    CloudServiceAccountManager* accounts = CloudServiceAccountManager::sharedManager();
    // The test keeps its own reference, so deleting the account from the list does not free it.
    // The wait therefore has to be ended by the deletion and cannot depend on the service being
    // destroyed.
    const Ref<StorageService> service = make<StorageService>();
    // The account has to be in the list, since deleteAccount is expected to find it and answer
    // true.
    accounts->addAccount(service.get());
    const Ref<UINavigationController> navigation = make<UINavigationController>(make<UIViewController>());
    navigation->pushViewControllerAnimated(make<UIViewController>(), false);
    service->setNavigationController(navigation.get());
    service->popFileListControllerWithDelay();
    ASSERT_TRUE(RunLoop::mainRunLoop().hasPendingWork());
    clock.advance(0.5);
    // The person has already gone back, so the wait has no level left to remove, but it is still
    // pending at this point.
    navigation->popViewControllerAnimated(false);
    EXPECT_TRUE(accounts->deleteAccount(service.get()));
    // Checked before the clock moves on: the deletion itself must end the wait, not the moment
    // when it would have run out.
    EXPECT_FALSE(RunLoop::mainRunLoop().hasPendingWork());
    clock.advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

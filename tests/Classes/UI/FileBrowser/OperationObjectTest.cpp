// The queued file operation against a scripted storage service that answers on the next turn of
// the main loop, as the real ones do, and that can fail any one of its calls: each kind's steps
// in order, the order of the items, and that a move keeps its source whenever the copy did not
// arrive whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/FileBrowser/OperationObject.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "CloudSDK/Services/CloudBaseItem.h"
#include "CloudSDK/Services/StorageService.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/Files.h"
#include "tests/support/HeadlessApplicationHost.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// Records each call as "verb name" and answers through its pairs on a later turn of the loop;
// the call named in failOn answers through the error pair instead.
class ScriptedService : public StorageService {
public:
    std::vector<std::string> calls;
    std::string failOn;
    std::set<std::string> existing;  // full names the folder holds
    std::string downloadFolder;
    bool holdPuts = false;  // an upload then never answers by itself

    bool loadFile(CloudBaseItem* item, Ref<String>* filename) override {
        const std::string name = item->GetName()->toUTF8();
        const std::string local = downloadFolder + "/" + name;
        WriteFileText(local, "downloaded " + name);
        if (filename) *filename = String::fromUTF8(local);
        return answer("load " + name, Pair::Loaded, item);
    }
    bool saveFile(const String* path, const String* name, CloudBaseItem*, Object*) override {
        uploadedBytes = ReadFileText(path->toUTF8());
        if (holdPuts) {
            calls.push_back("put " + name->toUTF8());
            return true;
        }
        return answer("put " + name->toUTF8(), Pair::Loaded, nullptr);
    }
    bool deleteFile(CloudBaseItem* item) override {
        return answer("delete " + item->GetName()->toUTF8(), Pair::Deleted, item);
    }
    bool deleteFolder(CloudBaseItem* item) override {
        return answer("rmdir " + item->GetName()->toUTF8(), Pair::Deleted, item);
    }
    bool createFolder(const String* name, CloudBaseItem*) override {
        return answer("mkdir " + name->toUTF8(), Pair::CreatedFolder, nullptr);
    }
    bool renameFile(CloudBaseItem* item, const String* name) override {
        return answer("rename " + item->GetName()->toUTF8() + " " + name->toUTF8(), Pair::RenamedDocument, nullptr);
    }
    bool itemExists(const String* name, bool, CloudBaseItem*) override { return existing.count(name->toUTF8()) > 0; }
    std::string uploadedBytes;

private:
    bool answer(const std::string& call, Pair pair, CloudBaseItem* item) {
        calls.push_back(call);
        const bool fails = call == failOn;
        Ref<StorageService> self(this);
        Ref<CloudBaseItem> held(item);
        RunLoop::mainRunLoop().performBlock([self, fails, pair, held] {
            const CallbackPair callback = self->pair(fails ? Pair::Error : pair);
            if (callback.target && callback.selector)
                callback.selector(callback.target.get(), fails ? String::literal(u"the server said no").get()
                                                               : static_cast<Object*>(held.get()));
        });
        return true;
    }
};

struct Outcome {
    int finished = 0;
    std::vector<std::string> errors;
};

Ref<ZozuraVerazEzazed> serviceItem(ScriptedService* service, const char* name, bool folder = false) {
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    const std::string full = name;
    const size_t dot = full.rfind('.');
    item->setName(String::fromUTF8(folder || dot == std::string::npos ? full : full.substr(0, dot)));
    item->setFilename(String::fromUTF8(full));
    item->setIsFolder(folder);
    item->setService(Ref<StorageService>(service));
    item->setCookie(make<CloudBaseItem>(String::fromUTF8(full).get(), nullptr, nullptr, folder));
    return item;
}

Ref<ZozuraVerazEzazed> localItem(const std::string& path) {
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    const std::string last = std::filesystem::path(path).filename().string();
    item->setName(String::fromUTF8(last.substr(0, last.rfind('.'))));
    item->setFilename(String::fromUTF8(path));
    return item;
}

class OperationObjectSteps : public ::testing::Test {
protected:
    void SetUp() override {
        app.launch<RozadeDirudAzaRazuzedi>();
        documents = CurrentDocumentsFolder()->toUTF8();
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(documents, ignored))
            std::filesystem::remove_all(entry.path(), ignored);
        service = make<ScriptedService>();
        service->downloadFolder = scratch.native("");
        operation = make<OperationObject>();
        operation->setFinishedTarget(recorder.get());
        operation->setFinishedAction([](Object*, Object*) { ++outcome.finished; });
        operation->setErrorTarget(recorder.get());
        operation->setErrorAction([](Object*, Object* message) {
            outcome.errors.push_back(message ? message->description()->toUTF8() : "none");
        });
        outcome = Outcome{};
    }
    void TearDown() override {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(documents, ignored))
            std::filesystem::remove_all(entry.path(), ignored);
    }
    Ref<ZozuraVerazEzazed> serviceFolder() {
        Ref<ZozuraVerazEzazed> destination = make<ZozuraVerazEzazed>();
        destination->setService(Ref<StorageService>(service.get()));
        destination->setIsFolder(true);
        return destination;
    }
    Ref<ZozuraVerazEzazed> localFolder(const char* relative) {
        Ref<ZozuraVerazEzazed> destination = make<ZozuraVerazEzazed>();
        destination->setFilename(String::fromUTF8(relative));
        destination->setIsFolder(true);
        return destination;
    }
    void run() {
        operation->start();
        app.host.runUntilIdle();
    }
    // The local file moved to the service's folder, run until the loop is idle.
    void moveToService(const std::string& source) {
        operation->setOperation(OperationObject::KindMove);
        operation->setDestinationFolder(serviceFolder());
        operation->sourceObjects()->addObject(localItem(source));
        run();
    }
    HeadlessApplicationHost app;
    TemporaryFolder scratch;
    std::string documents;
    Ref<ScriptedService> service;
    Ref<OperationObject> operation;
    Ref<Object> recorder = make<Object>();
    static Outcome outcome;
};

Outcome OperationObjectSteps::outcome;

}  // namespace

TEST_F(OperationObjectSteps, DeletesWorkTheLastItemFirstAndStopAtAFailure) {
    const struct {
        const char* failOn;
        std::vector<std::string> calls;
        int finished;
        size_t errors;
    } cases[] = {
        {"", {"delete b.xlsx", "rmdir Old", "delete a.docx"}, 1, 0},
        {"rmdir Old", {"delete b.xlsx", "rmdir Old"}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failOn);
        SetUp();
        service->failOn = c.failOn;
        operation->setOperation(OperationObject::KindDelete);
        for (const char* name : {"a.docx", "Old", "b.xlsx"})
            operation->sourceObjects()->addObject(serviceItem(service.get(), name, std::string(name) == "Old"));
        run();
        EXPECT_EQ(service->calls, c.calls);
        EXPECT_EQ(outcome.finished, c.finished);
        ASSERT_EQ(outcome.errors.size(), c.errors);
        if (c.errors) {
            EXPECT_EQ(outcome.errors[0], "the server said no");
        }
    }
}

TEST_F(OperationObjectSteps, AnEmptySourceListNeverCallsTheFinishedAction) {
    for (int kind : {OperationObject::KindMove, OperationObject::KindCopy, OperationObject::KindDelete}) {
        operation->setOperation(kind);
        run();
        EXPECT_EQ(outcome.finished, 0) << kind;
        EXPECT_TRUE(service->calls.empty());
    }
}

TEST_F(OperationObjectSteps, RenameAndNewFolderReportOnceOrPassTheServicesMessage) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        SetUp();
        service->failOn = fails ? "rename a.xlsx Budget" : "";
        operation->setOperation(OperationObject::KindRename);
        operation->setNovaSheetName(String::literal(u"Budget"));
        operation->sourceObjects()->addObject(serviceItem(service.get(), "a.xlsx"));
        run();
        EXPECT_EQ(service->calls, std::vector<std::string>{"rename a.xlsx Budget"});
        EXPECT_EQ(outcome.finished, fails ? 0 : 1);
        EXPECT_EQ(outcome.errors, fails ? std::vector<std::string>{"the server said no"} : std::vector<std::string>{});

        SetUp();
        service->failOn = fails ? "mkdir Plans" : "";
        operation->setOperation(OperationObject::KindCreateFolder);
        operation->setNovaFolderName(String::literal(u"Plans"));
        operation->setDestinationFolder(serviceFolder());
        run();
        EXPECT_EQ(service->calls, std::vector<std::string>{"mkdir Plans"});
        EXPECT_EQ(outcome.finished, fails ? 0 : 1);
        EXPECT_EQ(outcome.errors.size(), fails ? 1u : 0u);
    }
}

TEST_F(OperationObjectSteps, AMoveToTheServiceRemovesTheLocalFileOnlyAfterTheUploadIsConfirmed) {
    const struct {
        const char* failOn;
        bool sourceGone;
        int finished;
    } cases[] = {
        {"", true, 1},
        {"put notes", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failOn);
        SetUp();
        const std::string source = documents + "/notes.txt";
        WriteFileText(source, "my notes");
        service->failOn = c.failOn;
        operation->setOperation(OperationObject::KindMove);
        operation->setDestinationFolder(serviceFolder());
        operation->sourceObjects()->addObject(localItem(source));
        run();
        EXPECT_EQ(service->calls, std::vector<std::string>{"put notes"});
        EXPECT_EQ(service->uploadedBytes, "my notes");
        EXPECT_EQ(!std::filesystem::exists(source), c.sourceGone);
        EXPECT_EQ(outcome.finished, c.finished);
        EXPECT_EQ(outcome.errors.size(), c.sourceGone ? 0u : 1u);
    }
}

TEST_F(OperationObjectSteps, AReportOfAnotherScreensCallOnTheAccountTakesNoStep) {
    const std::string source = documents + "/notes.txt";
    WriteFileText(source, "my notes");
    service->holdPuts = true;
    operation->setOperation(OperationObject::KindMove);
    operation->setDestinationFolder(serviceFolder());
    operation->sourceObjects()->addObject(localItem(source));
    run();
    ASSERT_EQ(service->calls, std::vector<std::string>{"put notes"});
    // Another screen's delete on the same account reports while the upload is still running.
    auto report = [&](StorageService::Pair pair) {
        const StorageService::CallbackPair callback = service->pair(pair);
        ASSERT_TRUE(callback.target && callback.selector);
        callback.selector(callback.target.get(), nullptr);
        app.host.runUntilIdle();
    };
    report(StorageService::Pair::Deleted);
    EXPECT_TRUE(std::filesystem::exists(source));
    EXPECT_EQ(outcome.finished, 0);
    // The upload's own report moves it on.
    report(StorageService::Pair::Loaded);
    EXPECT_FALSE(std::filesystem::exists(source));
    EXPECT_EQ(outcome.finished, 1);
}

TEST_F(OperationObjectSteps, AMoveToANameTheServiceHoldsUploadsUnderItsCopyName) {
    const std::string source = documents + "/notes.txt";
    WriteFileText(source, "my notes");
    service->existing = {"notes.txt"};
    operation->setOperation(OperationObject::KindMove);
    operation->setDestinationFolder(serviceFolder());
    operation->sourceObjects()->addObject(localItem(source));
    run();
    ASSERT_EQ(service->calls.size(), 1u);
    EXPECT_EQ(service->calls[0], "put notes-Copy1");
    EXPECT_FALSE(std::filesystem::exists(source));
}

TEST_F(OperationObjectSteps, AMoveFromTheServiceDeletesThereOnlyOnceTheLocalCopyIsInPlace) {
    std::filesystem::create_directories(documents + "/Plans");
    WriteFileText(documents + "/Plans/report.xlsx", "already here");
    operation->setOperation(OperationObject::KindMove);
    operation->setDestinationFolder(localFolder("Plans"));
    operation->sourceObjects()->addObject(serviceItem(service.get(), "report.xlsx"));
    operation->sourceObjects()->addObject(serviceItem(service.get(), "memo.docx"));
    run();
    // memo first (the list is worked from its end); each download is placed, then deleted there.
    EXPECT_EQ(service->calls, (std::vector<std::string>{"load memo.docx", "delete memo.docx", "load report.xlsx",
                                                        "delete report.xlsx"}));
    EXPECT_EQ(ReadFileText(documents + "/Plans/memo.docx"), "downloaded memo.docx");
    // The name in the folder is kept; the moved file takes a copy name beside it.
    EXPECT_EQ(ReadFileText(documents + "/Plans/report.xlsx"), "already here");
    EXPECT_EQ(ReadFileText(documents + "/Plans/report-Copy1.xlsx"), "downloaded report.xlsx");
    EXPECT_EQ(outcome.finished, 1);

    // A download that fails keeps the service's file and goes no further.
    SetUp();
    std::filesystem::create_directories(documents + "/Plans");
    service->failOn = "load memo.docx";
    operation->setOperation(OperationObject::KindMove);
    operation->setDestinationFolder(localFolder("Plans"));
    operation->sourceObjects()->addObject(serviceItem(service.get(), "report.xlsx"));
    operation->sourceObjects()->addObject(serviceItem(service.get(), "memo.docx"));
    run();
    EXPECT_EQ(service->calls, std::vector<std::string>{"load memo.docx"});
    EXPECT_EQ(outcome.finished, 0);
    EXPECT_EQ(outcome.errors, std::vector<std::string>{"the server said no"});
}

TEST_F(OperationObjectSteps, ACopyFromTheServiceKeepsTheServicesFileAndEachFailureStopsIt) {
    const struct {
        const char* failOn;
        std::vector<std::string> calls;
        int finished;
    } cases[] = {
        {"", {"load b.txt", "load a.txt"}, 1},
        {"load a.txt", {"load b.txt", "load a.txt"}, 0},
        {"load b.txt", {"load b.txt"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failOn);
        SetUp();
        service->failOn = c.failOn;
        operation->setOperation(OperationObject::KindCopy);
        operation->setDestinationFolder(localFolder(""));
        operation->sourceObjects()->addObject(serviceItem(service.get(), "a.txt"));
        operation->sourceObjects()->addObject(serviceItem(service.get(), "b.txt"));
        run();
        EXPECT_EQ(service->calls, c.calls);
        EXPECT_EQ(outcome.finished, c.finished);
        EXPECT_EQ(std::filesystem::exists(documents + "/b.txt"), c.failOn != std::string("load b.txt"));
    }
}

TEST_F(OperationObjectSteps, AMoveBetweenServicesDeletesTheSourceAfterTheUploadOrKeepsIt) {
    const struct {
        const char* failOn;
        std::vector<std::string> calls;
    } cases[] = {
        {"", {"load a.txt", "put a-Copy1", "delete a.txt"}},
        {"put a-Copy1", {"load a.txt", "put a-Copy1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failOn);
        SetUp();
        service->failOn = c.failOn;
        // Moving within one service: the name is there already, so the upload takes a copy name.
        service->existing = {"a.txt"};
        operation->setOperation(OperationObject::KindMove);
        operation->setDestinationFolder(serviceFolder());
        operation->sourceObjects()->addObject(serviceItem(service.get(), "a.txt"));
        run();
        EXPECT_EQ(service->calls, c.calls);
        EXPECT_EQ(service->uploadedBytes, "downloaded a.txt");
    }
}

TEST_F(OperationObjectSteps, AProtectedFileAsksForItsPasswordAndCancellingKeepsIt) {
    // RC4-protected by LibreOffice with the password "päss-W0rd" (its NOTE says how).
    const std::string fixture = std::string(TSR_SOURCE_DIR) + "/tests/fixtures/store/lo-protected.xls";
    const std::string source = documents + "/protected.xls";
    auto startMove = [&] {
        std::filesystem::copy_file(fixture, source);
        moveToService(source);
    };
    startMove();
    ASSERT_NE(operation->passwordPrompt(), nullptr);
    UIAlertView* prompt = operation->passwordPrompt();
    EXPECT_EQ(prompt->title()->toUTF8(), "Password required");
    prompt->textFieldAtIndex(0)->setText(String::literal(u"wrong"));
    prompt->dismissWithClickedButtonIndex(1);
    app.host.runUntilIdle();
    ASSERT_NE(operation->passwordPrompt(), nullptr);
    EXPECT_EQ(operation->passwordPrompt()->title()->toUTF8(), "Wrong password");
    EXPECT_TRUE(service->calls.empty());
    operation->passwordPrompt()->dismissWithClickedButtonIndex(0);
    app.host.runUntilIdle();
    // Passed over: nothing went up and the file stays.
    EXPECT_TRUE(service->calls.empty());
    EXPECT_TRUE(std::filesystem::exists(source));
    EXPECT_EQ(outcome.finished, 1);

    SetUp();
    startMove();
    ASSERT_NE(operation->passwordPrompt(), nullptr);
    operation->passwordPrompt()->textFieldAtIndex(0)->setText(String::fromUTF8("päss-W0rd"));
    operation->passwordPrompt()->dismissWithClickedButtonIndex(1);
    app.host.runUntilIdle();
    EXPECT_EQ(service->calls, std::vector<std::string>{"put protected"});
    // The file's own bytes go up, still protected.
    EXPECT_EQ(service->uploadedBytes, ReadFileText(fixture));
    EXPECT_FALSE(std::filesystem::exists(source));
}

TEST_F(OperationObjectSteps, AMoveToTheServiceProbesForAPasswordOnlyTheKindsThatCanHoldOne) {
    // Each protected kind must still stop for its password before anything goes up, while the
    // kinds that carry no encryption go up as they are without being read.
    const struct {
        const char* fixture;  // under tests/fixtures
        bool asks;
    } cases[] = {
        {"store/lo-protected.xls", true},
        {"store/lo_conversion-protected.doc", true},
        {"ppt/model-rc4-40.ppt", true},
        {"xlsx/lo-agile-sha512-aes256.xlsx", true},
        {"docx/lo-agile-sha512-aes256.docx", true},
        {"store/utf8.txt", false},
        {"store/plain.csv", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        SetUp();
        const std::string fixture = std::string(TSR_SOURCE_DIR) + "/tests/fixtures/" + c.fixture;
        const std::string name = std::filesystem::path(fixture).filename().string();
        const std::string source = documents + "/" + name;
        std::filesystem::copy_file(fixture, source);
        moveToService(source);
        if (c.asks) {
            ASSERT_NE(operation->passwordPrompt(), nullptr);
            EXPECT_EQ(operation->passwordPrompt()->title()->toUTF8(), "Password required");
            EXPECT_TRUE(service->calls.empty());
            EXPECT_TRUE(std::filesystem::exists(source));
            operation->passwordPrompt()->dismissWithClickedButtonIndex(0);
            app.host.runUntilIdle();
            continue;
        }
        EXPECT_EQ(operation->passwordPrompt(), nullptr);
        EXPECT_EQ(service->calls, std::vector<std::string>{"put " + name.substr(0, name.rfind('.'))});
        EXPECT_EQ(service->uploadedBytes, ReadFileText(fixture));
        EXPECT_FALSE(std::filesystem::exists(source));
    }
}

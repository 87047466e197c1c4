// The platform document wrapper: made only in a build that uses it, its open, save and close
// finishing on a later turn of the main run loop and reaching the editor through the wrapper's
// pairs as they are when the completion runs; its back-references read none once their objects
// have gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/BuildConfiguration.h"
#include "Classes/OfficeSandboxDocument.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "engine/spreadsheet/Workbook.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/HeadlessApplicationHost.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;

namespace {

const std::string kWrapperFixtures = std::string(TSR_FIXTURES_DIR) + "/store/";

// The editor: records the messages it gets and, told that opening finished, loads its item directly
// as the editors do.
class RecordingEditor : public AbstractOfficeDocumentViewController {
public:
    std::vector<std::string> messages;
    Ref<ZozuraVerazEzazed> item;
    bool directLoadResult = false;
    bool directLoadPassword = false;
    void closeSheet() override { messages.push_back("close"); }

    void attach(OfficeSandboxDocument* wrapper) {
        wrapper->setViewController(this);
        wrapper->setLoadedDelegate(this);
        wrapper->setErrorDelegate(this);
        wrapper->setSavedDelegate(this);
        wrapper->setLoadedSelector([](Object* target) {
            auto* editor = static_cast<RecordingEditor*>(target);
            editor->messages.push_back("loaded");
            bool asynchronous = false;
            editor->directLoadResult = editor->item->load(true, &asynchronous, &editor->directLoadPassword);
        });
        wrapper->setErrorSelector(
            [](Object* target) { static_cast<RecordingEditor*>(target)->messages.push_back("error"); });
        wrapper->setSavedSelector(
            [](Object* target) { static_cast<RecordingEditor*>(target)->messages.push_back("saved"); });
    }
};

}  // namespace

// The main run loop is the process's, and these tests count what runs on it: an application an
// earlier test launched goes, with the timers it left, and what was posted runs first.
void startWithAnEmptyMainRunLoop() {
    tsr::testing::HeadlessApplicationHost application;
    application.launchWithoutDelegate();
    RunLoop::mainRunLoop().runUntilIdle();
    ASSERT_FALSE(RunLoop::mainRunLoop().hasPendingWork()) << "an earlier test left a timer on the main run loop";
}

// Items made with wrappers for the test's duration.
class SandboxWrapperTest : public ::testing::Test {
protected:
    ScopedConfigurationOverride m_useWrappers{ConfigurationValue::UseSandboxDocuments, true};
    void SetUp() override { startWithAnEmptyMainRunLoop(); }
    void TearDown() override { RunLoop::mainRunLoop().runUntilIdle(); }
};

TEST(OfficeSandboxDocumentConfiguration, WithoutWrappersTheItemOnlyTakesThePath) {
    ASSERT_FALSE(UseSandboxDocuments());
    startWithAnEmptyMainRunLoop();
    const Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    item->setSandboxFilename(String::fromUTF8(kWrapperFixtures + "lo.xlsx").get());
    EXPECT_EQ(item->filename()->toUTF8(), kWrapperFixtures + "lo.xlsx");
    EXPECT_EQ(item->sandboxDocument(), nullptr);
    bool asynchronous = true;
    EXPECT_TRUE(item->load(false, &asynchronous, nullptr));
    EXPECT_FALSE(asynchronous);
    EXPECT_TRUE(item->isLoaded());
    EXPECT_FALSE(item->saveThroughSandboxDocument());
    item->closeSandboxDocument();
    item->unLoad();
    EXPECT_FALSE(RunLoop::mainRunLoop().hasPendingWork());
}

TEST_F(SandboxWrapperTest, OpenFinishesLaterThenTheEditorLoadsDirectly) {
    const Ref<RecordingEditor> editor = make<RecordingEditor>();
    editor->item = make<ZozuraVerazEzazed>();
    editor->item->setSandboxFilename(String::fromUTF8(kWrapperFixtures + "lo.xlsx").get());
    ASSERT_NE(editor->item->sandboxDocument(), nullptr);
    EXPECT_EQ(editor->item->sandboxDocument()->sheet().get(), editor->item.get());
    editor->attach(editor->item->sandboxDocument());

    bool asynchronous = false, requiresPassword = true;
    EXPECT_TRUE(editor->item->load(false, &asynchronous, &requiresPassword));
    EXPECT_TRUE(asynchronous);
    EXPECT_FALSE(requiresPassword);
    EXPECT_FALSE(editor->item->isLoaded());
    // Nothing arrives before the call has returned and the loop has turned.
    EXPECT_TRUE(editor->messages.empty());
    RunLoop::mainRunLoop().runUntilIdle();
    EXPECT_EQ(editor->messages, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(editor->directLoadResult);
    EXPECT_TRUE(editor->item->isLoaded());
    EXPECT_NE(cast<Workbook>(editor->item->workbook()), nullptr);
}

TEST_F(SandboxWrapperTest, AFailedOpenGoesToTheLoadedPairOnlyForAPasswordWithEncryptedFileSupport) {
    struct Case {
        bool needsPassword;
        bool supported;
        const char* message;
    };
    const Case cases[] = {
        {false, true, "error"},
        {false, false, "error"},
        {true, true, "loaded"},
        {true, false, "error"},
    };
    for (const Case& c : cases) {
        ScopedConfigurationOverride encrypted(ConfigurationValue::EncryptedFilesSupported, c.supported);
        const Ref<RecordingEditor> editor = make<RecordingEditor>();
        editor->item = make<ZozuraVerazEzazed>();
        // The file is not there, so the platform's open fails.
        editor->item->setSandboxFilename(u"/nonexistent/folder/book.xlsx"_s.get());
        editor->attach(editor->item->sandboxDocument());
        editor->item->sandboxDocument()->setNeedsPassword(c.needsPassword);
        bool asynchronous = false;
        EXPECT_TRUE(editor->item->load(false, &asynchronous, nullptr));
        EXPECT_TRUE(asynchronous);
        RunLoop::mainRunLoop().runUntilIdle();
        EXPECT_EQ(editor->messages, std::vector<std::string>{c.message}) << c.needsPassword << c.supported;
    }
}

TEST_F(SandboxWrapperTest, SaveReportsTrueAtOnceAndTellsTheSavedPairWhateverTheOutcome) {
    tsr::testing::TemporaryFolder folder;
    folder.write("book.xlsx", std::string("old bytes"));
    for (const std::string& path : {folder.native("book.xlsx"), std::string("/nonexistent/folder/book.xlsx")}) {
        const Ref<RecordingEditor> editor = make<RecordingEditor>();
        editor->item = make<ZozuraVerazEzazed>();
        editor->item->setSandboxFilename(String::fromUTF8(path).get());
        editor->attach(editor->item->sandboxDocument());
        EXPECT_TRUE(editor->item->saveThroughSandboxDocument());
        EXPECT_TRUE(editor->messages.empty());
        RunLoop::mainRunLoop().runUntilIdle();
        EXPECT_EQ(editor->messages, std::vector<std::string>{"saved"}) << path;
    }
    // The wrapper supplies no contents, so its save writes nothing.
    EXPECT_EQ(folder.read("book.xlsx"), "old bytes");
}

TEST_F(SandboxWrapperTest, CloseTellsTheEditorAfterTheWrapperHasClosed) {
    const Ref<RecordingEditor> editor = make<RecordingEditor>();
    editor->item = make<ZozuraVerazEzazed>();
    editor->item->setSandboxFilename(String::fromUTF8(kWrapperFixtures + "lo.xlsx").get());
    editor->attach(editor->item->sandboxDocument());
    editor->item->closeSandboxDocument();
    EXPECT_TRUE(editor->messages.empty());
    RunLoop::mainRunLoop().runUntilIdle();
    EXPECT_EQ(editor->messages, std::vector<std::string>{"close"});
    // unLoad forgets the editor, so a later close tells no one.
    editor->item->unLoad();
    EXPECT_EQ(editor->item->sandboxDocument()->viewController(), nullptr);
    editor->item->closeSandboxDocument();
    RunLoop::mainRunLoop().runUntilIdle();
    EXPECT_EQ(editor->messages, std::vector<std::string>{"close"});
}

TEST_F(SandboxWrapperTest, CompletionsAfterTheEditorOrItemHaveGoneFindNone) {
    // The editor goes before the close completes: the completion finds no editor to tell.
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    item->setSandboxFilename(String::fromUTF8(kWrapperFixtures + "lo.xlsx").get());
    {
        const Ref<RecordingEditor> editor = make<RecordingEditor>();
        editor->item = item;
        editor->attach(item->sandboxDocument());
        item->closeSandboxDocument();
        bool asynchronous = false;
        item->load(false, &asynchronous, nullptr);
        EXPECT_TRUE(asynchronous);
        editor->item = nullptr;
    }
    EXPECT_EQ(item->sandboxDocument()->viewController(), nullptr);
    EXPECT_EQ(item->sandboxDocument()->loadedDelegate(), nullptr);
    EXPECT_EQ(RunLoop::mainRunLoop().runUntilIdle(), 2u);
    EXPECT_FALSE(item->isLoaded());

    // A second path replaces the wrapper; the old one still points at the item until the item goes,
    // then at none.
    const Ref<OfficeSandboxDocument> first = item->sandboxDocument();
    item->setSandboxFilename(u"/docs/renamed.xlsx"_s.get());
    EXPECT_NE(item->sandboxDocument(), first.get());
    EXPECT_EQ(item->sandboxDocument()->fileURLPath(), "/docs/renamed.xlsx");
    EXPECT_EQ(first->sheet().get(), item.get());
    item = nullptr;
    EXPECT_EQ(first->sheet(), nullptr);
}

TEST_F(SandboxWrapperTest, APendingCompletionKeepsTheItemAlive) {
    const Ref<RecordingEditor> editor = make<RecordingEditor>();
    WeakRef<ZozuraVerazEzazed> watched;
    {
        const Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
        item->setSandboxFilename(String::fromUTF8(kWrapperFixtures + "lo.xlsx").get());
        editor->attach(item->sandboxDocument());
        item->sandboxDocument()->setLoadedSelector(
            [](Object* target) { static_cast<RecordingEditor*>(target)->messages.push_back("loaded"); });
        item->load(false, nullptr, nullptr);
        watched = item.get();
    }
    // Only the pending completion holds the item now.
    EXPECT_NE(watched.lock(), nullptr);
    RunLoop::mainRunLoop().runUntilIdle();
    EXPECT_EQ(editor->messages, std::vector<std::string>{"loaded"});
    EXPECT_EQ(watched.lock(), nullptr);
}

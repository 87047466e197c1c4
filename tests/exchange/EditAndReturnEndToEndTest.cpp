// Two processes of one user exchange LibreOffice-made documents by edit-and-return. This process is
// the running editor ("tessary-edit"); the initiator is a second run of this test program, with a
// home of its own, that runs only DISABLED_InitiatorProcess.Run: it hands the document over in the
// version asked (version 1 and 3 as a hand-over chooses them by VtIsOS7OrLater, version 2 formed
// as such an initiator sends it), waits on its scheme "partner" for the answer and writes what
// getResponse gives. Here the document is opened in the test editor (a scripted edit of the
// package, test_editor.py, written into the document's own buffer as a save does), then saved back
// or the edit cancelled. test_editor.py then checks the returned package: python-docx or openpyxl
// reads the edit, and every other entry is byte for byte as LibreOffice wrote it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "Classes/BuildConfiguration.h"
#include "exchange/URLDocument.h"
#include "exchange/VtDocument.h"
#include "exchange/VtDocumentVersion2.h"
#include "platform/foundation/RunLoop.h"
#include "tests/exchange/ExchangeRuntime.h"
#include "tests/exchange/ExchangeTestIdentities.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

const char* environmentText(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

template <class Condition>
bool turnMainLoopUntil(Condition condition, int seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        RunLoop::mainRunLoop().waitForWork(0.05);
        RunLoop::mainRunLoop().runUntilIdle();
    }
    return true;
}

// The initiator's side, run in the second process only (TSR_VT_DOCUMENT and its siblings set).
TEST(DISABLED_InitiatorProcess, Run) {
    const std::string document = environmentText("TSR_VT_DOCUMENT");
    const std::string version = environmentText("TSR_VT_VERSION");
    const std::string out = environmentText("TSR_VT_OUT");
    ASSERT_FALSE(document.empty() || out.empty());
    ScopedConfigurationOverride scheme(ConfigurationValue::EditAndReturnURLScheme, std::string("tessary-edit"));
    std::vector<std::string> answers;
    ASSERT_TRUE(URLDispatcher::shared()->registerScheme("partner", [&](const URL* url) {
        answers.push_back(url->absoluteText());
        return true;
    }));
    URLDocument::setSystemVersion(String::literal(version == "1" ? u"6.1" : u"7.0"));
    Ref<VtDocument> handOver =
        VtDocument::initWithPath(String::fromUTF8(document).get(), String::literal(u"partner").get());
    ASSERT_TRUE(handOver);
    if (version == "2") {
        Ref<MutableDictionary> query = handOver->makeURLDictionary();
        query->setObjectForKey(VtDocumentVersion2::encodeBase64(handOver->getFileData()),
                               String::literal(u"file_data"));
        Ref<URL> url =
            URL::URLWithString("tessary-edit://vtdocument/v2/x" + VtDocument::makeURLQuery(query.get())->toUTF8());
        ASSERT_TRUE(url);
        ASSERT_TRUE(URLDispatcher::shared()->openURL(url.get()));
    } else {
        ASSERT_TRUE(handOver->edit(String::literal(u"R-7").get()));
    }
    ASSERT_TRUE(turnMainLoopUntil([&] { return !answers.empty(); }, 60));
    Ref<String> refId;
    bool released = false;
    Ref<MutableData> bytes = VtDocument::getResponse(URL::URLWithString(answers[0]).get(), &refId, &released);
    std::ofstream(out + ".status") << (released ? "released" : "saved") << " " << (refId ? refId->toUTF8() : "-") << " "
                                   << (bytes ? "bytes" : "none") << "\n";
    if (bytes) ASSERT_TRUE(bytes->writeToFile(out.c_str(), true));
}

struct EndToEndCase {
    const char* document;
    const char* version;
    bool cancel;
};

class EditAndReturnEndToEnd : public ::testing::TestWithParam<EndToEndCase> {};

TEST_P(EditAndReturnEndToEnd, InitiatorGetsTheEditedDocumentBack) {
    const EndToEndCase& c = GetParam();
    if (!testing::HavePythonModule("docx") || !testing::HavePythonModule("openpyxl"))
        GTEST_SKIP() << "python-docx or openpyxl is not installed";
    ScopedConfigurationOverride scheme(ConfigurationValue::EditAndReturnURLScheme, std::string("tessary-edit"));
    testing::ExchangeRuntime runtime(false);
    testing::TemporaryFolder folder;
    const std::string original = testing::FixturePath(std::string("exchange/edit/") + c.document);
    const std::string out = folder.native(std::string("returned-") + c.document);
    const std::string editor = testing::FixturePath("exchange/edit/test_editor.py");

    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    ASSERT_GT(length, 0);
    // The second run is one test whole, whatever shard of the suite this one is.
    const std::string command =
        "env -u GTEST_SHARD_INDEX -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_STATUS_FILE "
        "TSR_VT_DOCUMENT=" +
        testing::ShellQuoted(original) + " TSR_VT_VERSION=" + c.version + " TSR_VT_OUT=" + testing::ShellQuoted(out) +
        " " + testing::ShellQuoted(std::string(self, size_t(length))) +
        " --gtest_also_run_disabled_tests --gtest_filter=DISABLED_InitiatorProcess.Run";
    testing::ToolRun initiator;
    std::atomic<bool> ended{false};
    std::thread second([&] {
        initiator = testing::RunShell(command);
        ended = true;
    });

    const bool handedOver =
        turnMainLoopUntil([&] { return ended || !runtime.ours().empty(); }, 60) && !runtime.ours().empty();
    if (handedOver) {
        EXPECT_TRUE(VtDocument::IsNonSecureFileTransferURL(URL::URLWithString(runtime.ours()[0]).get()));
        EXPECT_TRUE(runtime.ours()[0].starts_with(std::string("tessary-edit://vtdocument/v") + c.version + "/"))
            << runtime.ours()[0];
        Ref<VtDocument> received =
            VtDocument::initWithURL(URL::URLWithString(runtime.ours()[0]).get(), String::literal(u"partner").get());
        EXPECT_TRUE(received);
        if (received && c.cancel) {
            EXPECT_TRUE(received->cancelSaveBack());
        } else if (received) {
            EXPECT_EQ(received->getFileData()->vector(), testing::ReadFileBytes(original));
            const std::string opened = folder.native(std::string("opened-") + c.document);
            const std::string saved = folder.native(std::string("saved-") + c.document);
            ASSERT_TRUE(received->getFileData()->writeToFile(opened.c_str(), true));
            const testing::ToolRun edit =
                testing::RunPythonChecker(testing::ShellQuoted(editor) + " edit " + testing::ShellQuoted(opened) + " " +
                                          testing::ShellQuoted(saved));
            EXPECT_EQ(edit.status, 0) << edit.output;
            // Saving rewrites the document's own buffer in place, as the document item does.
            received->getFileData()->mutableVector() = testing::ReadFileBytes(saved);
            EXPECT_TRUE(received->saveBack());
        }
    }
    second.join();
    ASSERT_TRUE(handedOver) << initiator.output;
    ASSERT_EQ(initiator.status, 0) << initiator.output;

    std::ifstream statusFile(out + ".status");
    std::string status, refId, bytes;
    statusFile >> status >> refId >> bytes;
    EXPECT_EQ(refId, std::string(c.version) == "2" ? "-" : "R-7");
    if (c.cancel) {
        EXPECT_EQ(status + " " + bytes, "released none");
        EXPECT_FALSE(std::filesystem::exists(out));
        return;
    }
    EXPECT_EQ(status + " " + bytes, "saved bytes");
    const testing::ToolRun check = testing::RunPythonChecker(
        testing::ShellQuoted(editor) + " check " + testing::ShellQuoted(original) + " " + testing::ShellQuoted(out));
    EXPECT_EQ(check.status, 0) << check.output;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Versions, EditAndReturnEndToEnd, ::testing::Values(
    EndToEndCase{"letter.docx", "1", false},
    EndToEndCase{"budget.xlsx", "1", false},
    EndToEndCase{"letter.docx", "2", false},
    EndToEndCase{"budget.xlsx", "2", false},
    EndToEndCase{"letter.docx", "3", false},
    EndToEndCase{"budget.xlsx", "3", false},
    EndToEndCase{"budget.xlsx", "1", true},
    EndToEndCase{"letter.docx", "3", true}),
    [](const ::testing::TestParamInfo<EndToEndCase>& info) {
        return std::string(info.param.document[0] == 'l' ? "Letter" : "Budget") + "V" + info.param.version +
               (info.param.cancel ? "Cancel" : "Save");
    });
// clang-format on

}  // namespace
}  // namespace tsr

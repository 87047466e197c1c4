// The print panel: unavailable without a host; presented, it draws the job on a later turn of the
// main run loop at the paper chosen for the orientation and hands the PDF to the host (read back
// by poppler's pdfinfo), then tells the completion and the delegate; dismissed first, or with a
// page that could not hold its content, it hands over nothing. The folder host names files after the job, safely, and
// never replaces one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/UIPrintInteractionController.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/PDFInfo.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

class CountingPages : public UIPrintPageRenderer {
public:
    explicit CountingPages(int64_t pages) : m_pages(pages) {}
    int64_t numberOfPages() const override { return m_pages; }
    void drawContentForPageAtIndex(int64_t, Rect contentRect) override { drawn.push_back(contentRect); }
    // A page from this one on cannot hold its content: the reason once it has been drawn.
    std::string printFailure() const override {
        return failingPage >= 0 && int64_t(drawn.size()) > failingPage ? "page 2 holds too much" : std::string();
    }
    std::vector<Rect> drawn;
    int64_t failingPage = -1;

private:
    int64_t m_pages;
};

class PagesFormatter : public UIPrintFormatter {
public:
    int64_t pageCount() const override { return 3; }
};

struct FinishCounter : UIPrintInteractionControllerDelegate {
    int finished = 0;
    void printInteractionControllerDidFinishJob(UIPrintInteractionController*) override { ++finished; }
};

struct PrintOutcome {
    int calls = 0;
    bool completed = false;
    std::string error;
};

UIPrintInteractionController::Completion recordPrint(PrintOutcome& outcome) {
    return [&outcome](UIPrintInteractionController*, bool completed, const std::string& error) {
        ++outcome.calls;
        outcome.completed = completed;
        outcome.error = error;
    };
}

// The shared panel as each test finds it: no host, nothing to print.
class PrintInteraction : public ::testing::Test {
protected:
    void TearDown() override {
        panel->dismissAnimated(false);
        panel->printPageRenderer = nullptr;
        panel->printFormatter = nullptr;
        panel->printInfo = nullptr;
        panel->delegate = nullptr;
        UIPrintInteractionController::setPrintHost(nullptr);
        RunLoop::mainRunLoop().runUntilIdle();
    }
    UIPrintInteractionController* panel = UIPrintInteractionController::sharedPrintController();
};

TEST_F(PrintInteraction, WithoutAHostPrintingIsNotAvailable) {
    panel->printPageRenderer = make<CountingPages>(1);
    EXPECT_FALSE(UIPrintInteractionController::isPrintingAvailable());
    PrintOutcome outcome;
    EXPECT_FALSE(panel->presentAnimated(true, recordPrint(outcome)));
    EXPECT_FALSE(panel->isPresented());
    RunLoop::mainRunLoop().runUntilIdle();
    EXPECT_EQ(outcome.calls, 0);
}

TEST_F(PrintInteraction, TheJobIsDrawnAtThePaperOfItsOrientationAndHandedToTheHost) {
    testing::TemporaryFolder folder;
    struct Case {
        const char* name;
        bool renderer;  // else the formatter alone
        UIPrintInfoOrientation orientation;
        std::vector<std::string> sizes;
    };
    const Case cases[] = {
        {"landscape renderer", true, UIPrintInfoOrientation::Landscape, {"792x612", "792x612"}},
        {"portrait formatter", false, UIPrintInfoOrientation::Portrait, {"612x792", "612x792", "612x792"}},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<uint8_t>> handed;
        UIPrintInteractionController::setPrintHost(
            [&handed](const std::vector<uint8_t>& pdf, const UIPrintInfo&, std::string*) {
                handed.push_back(pdf);
                return true;
            });
        Ref<CountingPages> pages = make<CountingPages>(2);
        panel->printPageRenderer = c.renderer ? pages : nullptr;
        panel->printFormatter = c.renderer ? nullptr : make<PagesFormatter>();
        panel->printInfo = UIPrintInfo::printInfo();
        panel->printInfo->jobName = "Quarterly report";
        panel->printInfo->orientation = c.orientation;
        FinishCounter finish;
        panel->delegate = &finish;
        PrintOutcome outcome;
        ASSERT_TRUE(panel->presentAnimated(true, recordPrint(outcome))) << c.name;
        EXPECT_TRUE(panel->isPresented());
        // A second presentation while the panel is up is refused.
        EXPECT_FALSE(panel->presentAnimated(true, nullptr)) << c.name;
        EXPECT_TRUE(handed.empty()) << c.name << ": the job runs on a later turn";
        RunLoop::mainRunLoop().runUntilIdle();
        EXPECT_FALSE(panel->isPresented());
        EXPECT_EQ(outcome.calls, 1) << c.name;
        EXPECT_TRUE(outcome.completed) << c.name << ": " << outcome.error;
        EXPECT_EQ(finish.finished, 1) << c.name;
        ASSERT_EQ(handed.size(), 1u) << c.name;
        if (c.renderer) {
            // The printable rectangle keeps the margin on every side of the turned paper.
            ASSERT_EQ(pages->drawn.size(), 2u);
            EXPECT_EQ(pages->drawn[0].origin.x, 18);
            EXPECT_EQ(pages->drawn[0].size.width, 792 - 36);
            EXPECT_EQ(pages->drawn[0].size.height, 612 - 36);
        }
        if (!testing::HaveCommand("pdfinfo")) continue;
        const std::string path = folder.native("job.pdf");
        testing::WriteFileBytes(path, handed.front());
        const std::string info = testing::PDFInfoOf(path);
        EXPECT_EQ(testing::PDFInfoField(info, "Title"), "Quarterly report") << info;
        const std::vector<std::string> sizes = testing::PDFPageSizesOf(info);
        EXPECT_EQ(sizes, c.sizes) << c.name << "\n" << info;
    }
}

TEST_F(PrintInteraction, ADismissedPanelHandsNothingOverAndAFailedHostIsReported) {
    int handed = 0;
    std::string hostAnswer;
    UIPrintInteractionController::setPrintHost(
        [&](const std::vector<uint8_t>&, const UIPrintInfo&, std::string* error) {
            ++handed;
            if (hostAnswer.empty()) return true;
            *error = hostAnswer;
            return false;
        });
    panel->printPageRenderer = make<CountingPages>(1);
    FinishCounter finish;
    panel->delegate = &finish;

    PrintOutcome dismissed;
    ASSERT_TRUE(panel->presentAnimated(true, recordPrint(dismissed)));
    panel->dismissAnimated(true);
    RunLoop::mainRunLoop().runUntilIdle();
    EXPECT_EQ(dismissed.calls, 1);
    EXPECT_FALSE(dismissed.completed);
    EXPECT_EQ(handed, 0);
    EXPECT_EQ(finish.finished, 0);

    hostAnswer = "the download was refused";
    PrintOutcome refused;
    ASSERT_TRUE(panel->presentAnimated(true, recordPrint(refused)));
    RunLoop::mainRunLoop().runUntilIdle();
    EXPECT_EQ(handed, 1);
    EXPECT_EQ(refused.calls, 1);
    EXPECT_FALSE(refused.completed);
    EXPECT_EQ(refused.error, hostAnswer);
    EXPECT_EQ(finish.finished, 1);

    // A renderer without pages makes no PDF: the job ends without reaching the host.
    panel->printPageRenderer = make<CountingPages>(0);
    PrintOutcome empty;
    ASSERT_TRUE(panel->presentAnimated(true, recordPrint(empty)));
    RunLoop::mainRunLoop().runUntilIdle();
    EXPECT_EQ(handed, 1);
    EXPECT_FALSE(empty.completed);
    EXPECT_FALSE(empty.error.empty());

    // A page that could not hold its content ends the drawing there, and the job reaches no host:
    // the completion is told the renderer's reason and the delegate hears that the job ended.
    hostAnswer.clear();
    Ref<CountingPages> failing = make<CountingPages>(4);
    failing->failingPage = 1;
    panel->printPageRenderer = failing;
    PrintOutcome tooMuch;
    ASSERT_TRUE(panel->presentAnimated(true, recordPrint(tooMuch)));
    RunLoop::mainRunLoop().runUntilIdle();
    EXPECT_EQ(failing->drawn.size(), 2u);
    EXPECT_EQ(handed, 1);
    EXPECT_EQ(tooMuch.calls, 1);
    EXPECT_FALSE(tooMuch.completed);
    EXPECT_EQ(tooMuch.error, "page 2 holds too much");
    EXPECT_EQ(finish.finished, 3);
}

TEST_F(PrintInteraction, TheFolderHostNamesFilesAfterTheJobAndNeverReplacesOne) {
    struct Case {
        const char* jobName;
        const char* fileName;
    };
    const Case cases[] = {
        {"Budget 2027", "Budget 2027.pdf"},
        {"../../etc/passwd", "_.._etc_passwd.pdf"},
        {"..", "Print.pdf"},
        {"", "Print.pdf"},
        {".hidden", "hidden.pdf"},
        {"tab\there", "tab_here.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UIPrintInteractionController::fileNameForJob(c.jobName), c.fileName) << c.jobName;
    // A long title is cut on a character's edge: 199 bytes of "a" and then a two-byte "é".
    const std::string cut = UIPrintInteractionController::fileNameForJob(std::string(199, 'a') + "\xC3\xA9tude");
    EXPECT_EQ(cut, std::string(199, 'a') + ".pdf");

    testing::TemporaryFolder folder;
    folder.write("Budget.pdf", "kept");
    const UIPrintHost host = UIPrintInteractionController::printHostWritingInto(folder.path().string());
    Ref<UIPrintInfo> info = UIPrintInfo::printInfo();
    info->jobName = "Budget";
    for (const char* bytes : {"first", "second"}) {
        std::string error;
        const std::string text = bytes;
        EXPECT_TRUE(host(std::vector<uint8_t>(text.begin(), text.end()), *info, &error)) << error;
    }
    EXPECT_EQ(folder.read("Budget.pdf"), "kept");
    EXPECT_EQ(folder.read("Budget 2.pdf"), "first");
    EXPECT_EQ(folder.read("Budget 3.pdf"), "second");

    std::string error;
    const UIPrintHost nowhere = UIPrintInteractionController::printHostWritingInto(folder.native("missing"));
    EXPECT_FALSE(nowhere({}, *info, &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

}  // namespace
}  // namespace tsr

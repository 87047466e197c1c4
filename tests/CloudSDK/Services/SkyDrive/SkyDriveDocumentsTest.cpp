// Documents through a SkyDrive account: a LibreOffice-made deck downloaded in pieces opens and
// exports (through LibreOffice) as its source does, and a document edited as a user would and
// saved back is what python-docx reads on the server.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CloudSDK/Services/ServiceDefinitions.h"
#include "CloudSDK/Services/SkyDrive/SkyDriveService.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "tests/CloudSDK/Services/CloudAccountFixtures.h"
#include "tests/CloudSDK/Services/SkyDrive/SkyDriveFakeServer.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

using testing::PairRecorder;

std::string skyDocumentsStep(PairRecorder* recorder, const std::function<bool()>& start) {
    recorder->reports.clear();
    start();
    if (recorder->reports.empty() && !recorder->waitForReport(120)) return "(no report)";
    return recorder->reports.front();
}

std::string skyDocumentsTool(const std::string& script, const std::string& arguments) {
    const testing::ToolRun run =
        testing::RunPythonChecker("'" + testing::FixturePath("cloud/" + script) + "' " + arguments);
    return run.status == 0 ? run.output : "(failed) " + run.output;
}

struct SkyDocumentsPieces {
    explicit SkyDocumentsPieces(size_t bytes) { SkyDriveClient::setDownloadPieceBytesForTesting(bytes); }
    ~SkyDocumentsPieces() { SkyDriveClient::setDownloadPieceBytesForTesting(0); }
};

TEST(SkyDriveDocuments, ADeckDownloadedInPiecesAndADocumentSavedBackRoundTrip) {
    if (!testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    if (!testing::HavePythonModule("docx")) GTEST_SKIP() << "python-docx is not installed";
    testing::CloudServicesScope scope;
    testing::SkyDriveTestIds ids;
    testing::SkyDriveFakeServer server;
    const std::string why = server.start();
    if (!why.empty()) GTEST_SKIP() << why;
    std::filesystem::copy_file(testing::FixturePath("ooxml/lo.pptx"), server.root() + "/Deck.pptx");
    std::filesystem::copy_file(testing::FixturePath("ooxml/lo.docx"), server.root() + "/Letter.docx");
    Ref<SkyDriveService> service = Ref<SkyDriveService>(
        cast<SkyDriveService>(StorageService::initForNewAccount(SkyDriveServiceDefinition::sharedManager()).get()));
    ASSERT_TRUE(service);
    Ref<PairRecorder> recorder = make<PairRecorder>();
    recorder->attach(service.get());
    {
        testing::SignInTestBrowser browser(testing::SignInTestBrowser::Mode::Follow);
        ASSERT_EQ(skyDocumentsStep(recorder.get(), [&] { return service->loadFilesInBackground(false); }),
                  "authenticated (none)");
        ASSERT_TRUE(recorder->waitForReport());
    }

    // 25 KB in pieces of 8 KB: four range requests after the location.
    SkyDocumentsPieces pieces(8192);
    auto* deck = testing::CloudPublishedEntry(service.get(), nullptr, "Deck.pptx");
    ASSERT_TRUE(deck);
    const size_t before = server.targets().size();
    Ref<String> local;
    EXPECT_EQ(skyDocumentsStep(recorder.get(), [&] { return service->loadFile(deck, &local); }), "loaded item Deck");
    ASSERT_TRUE(local);
    const size_t size = std::filesystem::file_size(testing::FixturePath("ooxml/lo.pptx"));
    EXPECT_EQ(server.targets().size() - before, 1 + (size + 8191) / 8192);
    auto error = make<ErrorOb>();
    Ref<PresentationDocument> opened = PPTXReaderWriter::PresentationFromPPTXFile(local.get(), error.get(), nullptr);
    ASSERT_TRUE(opened);
    EXPECT_GT(opened->GetSlideCount(), 0u);
    EXPECT_EQ(skyDocumentsTool("skydrive/fodp_export.py", "'" + local->toUTF8() + "'"),
              skyDocumentsTool("skydrive/fodp_export.py", "'" + testing::FixturePath("ooxml/lo.pptx") + "'"));

    // A document edited after download and saved back over the same file.
    auto* letter = testing::CloudPublishedEntry(service.get(), nullptr, "Letter.docx");
    ASSERT_TRUE(letter);
    Ref<String> letterCopy;
    EXPECT_EQ(skyDocumentsStep(recorder.get(), [&] { return service->loadFile(letter, &letterCopy); }),
              "loaded item Letter");
    ASSERT_TRUE(letterCopy);
    const std::string edited =
        skyDocumentsTool("huddle/docx_text.py", "'" + letterCopy->toUTF8() + "' --append 'Edited on the account'");
    ASSERT_NE(edited.find("Edited on the account"), std::string::npos) << edited;
    EXPECT_EQ(skyDocumentsStep(recorder.get(),
                               [&] { return service->saveFile(letterCopy.get(), u"Letter"_s, letter, nullptr); }),
              "saved item Letter");
    EXPECT_EQ(skyDocumentsTool("huddle/docx_text.py", "'" + server.root() + "/Letter.docx'"), edited);
    EXPECT_EQ(letter->fileSize(), std::filesystem::file_size(server.root() + "/Letter.docx"));
}

}  // namespace
}  // namespace tsr

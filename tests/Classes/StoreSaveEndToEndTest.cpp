// Saving through the store as an editor does, on a document folder of files other programs wrote
// (tests/fixtures/store/NOTE): each document is listed, opened by its type and edited through its
// model; auto-saved on the editors' rhythm over a virtual clock, the auto-save file shows the edit
// in LibreOffice while the document stays dirty and no version appears; saved, version 1 is the old
// file byte for byte and LibreOffice shows the edit in the file; reverted, the old bytes are back.
// A program killed with a document open leaves an auto-save file that comes back as a
// "(Recovered)" copy LibreOffice opens.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "Classes/AutoSaveFileHandler.h"
#include "Classes/OfficeFileManager.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "app/wordprocessor/light/Block.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/ui/UIKit.h"
#include "tests/support/AutoSaveRhythm.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;

namespace {

const std::string kSaveEndToEndFixtures = std::string(TSR_FIXTURES_DIR) + "/store/";

struct SaveEndToEndDocument {
    const char* name;
    std::string fixture;
    const char* exportKind;  // "sheets", "text", or null when LibreOffice's export is not checked
    // False where the format's writer has not landed: every save fails and leaves the file.
    bool writes = true;
};

// The edit made through the document's own model; false for a model this test cannot edit.
bool editLoadedDocument(Object* loaded, const std::string& text) {
    if (auto* workbook = cast<Workbook>(loaded)) {
        workbook->FindWorksheetByIndex(0)->SetCellValue(0, 0, String::fromUTF8(text), nullptr);
        workbook->SetDirty();
        return true;
    }
    if (auto* rich = cast<Document1>(loaded)) {
        rich->InsertText(make<DocumentPosition>(rich->GetDocumentContent(), 0).get(), String::fromUTF8(text + " "));
        return true;
    }
    if (auto* light = cast<Document>(loaded)) {
        // A line typed at the end.
        light->insertDocumentObject(Paragraph::paragraphWithText(String::fromUTF8(text)),
                                    static_cast<int32_t>(light->objects()->count()));
        return true;
    }
    // No slide edit is offered through the model yet: the presentation is only marked changed.
    if (auto* presentation = cast<PresentationDocument>(loaded)) {
        presentation->SetDirty();
        return true;
    }
    return false;
}

bool loadedDocumentDirty(Object* loaded) {
    if (auto* office = dynamic_cast<OfficeDocument*>(loaded)) return office->IsDirty();
    // The light model keeps no dirty flag of its own: the editor does.
    return true;
}

void expectExportsShow(const std::string& kind, const std::string& text, const std::vector<std::string>& files) {
    if (files.empty()) return;
    std::string arguments = kSaveEndToEndFixtures + "export_shows.py " + kind + " '" + text + "'";
    for (const std::string& file : files) arguments += " '" + file + "'";
    const tsr::testing::ToolRun run = tsr::testing::RunPythonChecker(arguments);
    if (run.status == tsr::testing::kToolMissing) GTEST_SKIP() << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace

class StoreSaveEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(m_folder.native("Documents"));
        platformstore::setDocumentsFolder(m_folder.native("Documents"));
        for (const SaveEndToEndDocument& d : documents())
            std::filesystem::copy_file(d.fixture, m_folder.native(std::string("Documents/") + d.name));
    }
    void TearDown() override { platformstore::setDocumentsFolder(std::nullopt); }

    static std::vector<SaveEndToEndDocument> documents() {
        const std::string fixtures = std::string(TSR_FIXTURES_DIR);
        return {
            {"Book.xlsx", kSaveEndToEndFixtures + "lo.xlsx", "sheets"},
            {"Old.xls", kSaveEndToEndFixtures + "lo.xls", "sheets"},
            {"Letter.docx", kSaveEndToEndFixtures + "lo_conversion.docx", "text"},
            {"Letter.doc", kSaveEndToEndFixtures + "lo_conversion.doc", "text"},
            {"notes.txt", kSaveEndToEndFixtures + "utf8.txt", "text"},
            {"Deck.pptx", fixtures + "/pptx/lo_deck.pptx", nullptr},
        };
    }
    std::string document(const std::string& name) const { return m_folder.native("Documents/" + name); }

    tsr::testing::TemporaryFolder m_folder;
};

TEST_F(StoreSaveEndToEnd, AutoSaveSaveAndRevertEachDocument) {
    const std::string edit = "Edited in the store";
    std::map<std::string, std::vector<std::string>> autoSaved, saved;
    {
        const Ref<Array> listed = OfficeFileManager::defaultManager()->contentsOfDirectoryAtPathError(
            String::fromUTF8(m_folder.native("Documents")).get(), nullptr);
        ASSERT_NE(listed, nullptr);
        EXPECT_EQ(listed->count(), documents().size());
    }
    for (const SaveEndToEndDocument& d : documents()) {
        const std::vector<uint8_t> old = tsr::testing::ReadFileBytes(document(d.name));
        Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
        item->setFilename(String::fromUTF8(document(d.name)));
        item->setName(String::fromUTF8(d.name));
        ASSERT_NE(item->documentType(), DocumentTypeUnknown) << d.name;
        ASSERT_TRUE(item->load(true, nullptr, nullptr)) << d.name;
        ASSERT_TRUE(editLoadedDocument(item->workbook(), edit)) << d.name;

        const Ref<String> autoSavePath = AutoSaveFileHandler::GetAutoSaveFilename(item->filename());
        if (!d.writes) {
            EXPECT_FALSE(item->autosaveWithFilename(autoSavePath.get())) << d.name;
            EXPECT_FALSE(item->save()) << d.name;
            EXPECT_EQ(tsr::testing::ReadFileBytes(document(d.name)), old) << d.name;
            EXPECT_FALSE(std::filesystem::exists(autoSavePath->toUTF8())) << d.name;
            EXPECT_TRUE(item->fileVersions()->empty()) << d.name;
            continue;
        }
        {
            tsr::testing::VirtualClock clock;
            tsr::testing::AutoSaveRhythm rhythm([&] { return item->autosaveWithFilename(autoSavePath.get()); });
            clock.advance(58);
            rhythm.changed();
            // Tried at 60 and 62 (too soon after the change), made at 64.
            clock.advance(5);
            EXPECT_EQ(rhythm.autoSaves(), 0) << d.name;
            clock.advance(1);
            EXPECT_EQ(rhythm.autoSaves(), 1) << d.name;
            EXPECT_EQ(rhythm.failures(), 0) << d.name;
        }
        EXPECT_TRUE(loadedDocumentDirty(item->workbook())) << d.name;
        EXPECT_TRUE(item->fileVersions()->empty()) << d.name;
        EXPECT_EQ(tsr::testing::ReadFileBytes(document(d.name)), old) << d.name;
        const std::string autoSaveCopy = m_folder.native(std::string("autosaved-") + d.name);
        std::filesystem::copy_file(autoSavePath->toUTF8(), autoSaveCopy);

        ASSERT_TRUE(item->save()) << d.name;
        EXPECT_EQ(tsr::testing::ReadFileBytes(document(std::string("._1_") + d.name)), old) << d.name;
        EXPECT_NE(tsr::testing::ReadFileBytes(document(d.name)), old) << d.name;
        // What was saved opens again through the store.
        Ref<ZozuraVerazEzazed> reopened = make<ZozuraVerazEzazed>();
        reopened->setFilename(item->filename());
        EXPECT_TRUE(reopened->load(true, nullptr, nullptr)) << d.name;
        if (d.exportKind) {
            const std::string savedCopy = m_folder.native(std::string("saved-") + d.name);
            std::filesystem::copy_file(document(d.name), savedCopy);
            autoSaved[d.exportKind].push_back(autoSaveCopy);
            saved[d.exportKind].push_back(savedCopy);
        }

        ASSERT_TRUE(item->revertToVersion(1)) << d.name;
        EXPECT_EQ(tsr::testing::ReadFileBytes(document(d.name)), old) << d.name;
        // The editor closes the document: its auto-save files go.
        AutoSaveFileHandler::RemoveAutoSaveFiles();
        EXPECT_FALSE(std::filesystem::exists(autoSavePath->toUTF8())) << d.name;
    }
    // The auto-saved and the saved copies of a kind in one LibreOffice start, which costs more than
    // the exports.
    for (auto& [kind, files] : autoSaved) {
        files.insert(files.end(), saved[kind].begin(), saved[kind].end());
        expectExportsShow(kind, edit, files);
    }
}

TEST_F(StoreSaveEndToEnd, KilledProgramLeavesACopyThatIsRecovered) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
        item->setFilename(String::fromUTF8(document("Book.xlsx")));
        if (!item->load(true, nullptr, nullptr)) ::_exit(1);
        editLoadedDocument(item->workbook(), "Typed before the crash");
        if (!item->autosaveWithFilename(AutoSaveFileHandler::GetAutoSaveFilename(item->filename()).get())) ::_exit(2);
        ::raise(SIGKILL);
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    UIAlertView::takeShownAlerts();
    ASSERT_TRUE(AutoSaveFileHandler::handleAutoSaveFilesExisting());
    const std::vector<Ref<UIAlertView>> alerts = UIAlertView::takeShownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0]->message()->toUTF8().find("Book (Recovered).xlsx"), std::string::npos);
    // Answered, as the user would: left standing, it would be the next test's first alert.
    alerts[0]->dismissWithClickedButtonIndex(0);
    ASSERT_TRUE(std::filesystem::exists(document("Book (Recovered).xlsx")));
    EXPECT_FALSE(std::filesystem::exists(document(".autosaved.Book.xlsx")));
    EXPECT_FALSE(AutoSaveFileHandler::handleAutoSaveFilesExisting());
    expectExportsShow("sheets", "Typed before the crash", {document("Book (Recovered).xlsx")});
}

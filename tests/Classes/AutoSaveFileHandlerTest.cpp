// Auto-save files: their names, which names count as one, removal of all of them, and recovery as a
// visible "(Recovered)" copy with its alert.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/AutoSaveFileHandler.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/ui/UIKit.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;

namespace {

// A document folder of its own for one test.
class AutoSaveDocumentFolder {
public:
    // The documents folder is one setting for the whole process. The member folder is built before
    // this body runs, so its path can already be asked for here.
    AutoSaveDocumentFolder() { platformstore::setDocumentsFolder(folder.path().string()); }
    // The override is taken back while the folder object still exists, because members are
    // destroyed after this body. The setting therefore does not outlive the folder it names.
    ~AutoSaveDocumentFolder() { platformstore::setDocumentsFolder(std::nullopt); }
    tsr::testing::DocumentsFolder folder;
};

// The texts keep the order of the list, so the comparisons below check positions as well as
// contents.
std::vector<std::string> autoSaveTexts(const Array* list) {
    std::vector<std::string> texts;
    for (const Ref<Object>& object : list->objects()) texts.push_back(cast<String>(object.get())->toUTF8());
    return texts;
}

}  // namespace

TEST(AutoSaveFileHandler, KindsAndNames) {
    EXPECT_EQ(autoSaveTexts(AutoSaveFileHandler::GetAutoSaveableFileExtensions().get()),
              (std::vector<std::string>{"xls", "xlsx", "doc", "docx", "ppt", "pptx", "txt"}));
    // The descriptions run parallel to the extensions above: xls and xlsx at 0 and 1 are both
    // "spreadsheet", txt at 6 is "text". An entry added to one list needs its partner at the same
    // place in the other.
    EXPECT_EQ(autoSaveTexts(AutoSaveFileHandler::GetAutoSaveableFileTypeDescriptions().get()),
              (std::vector<std::string>{"spreadsheet", "spreadsheet", "document", "document", "presentation",
                                        "presentation", "text"}));
    AutoSaveDocumentFolder documents;
    const std::string folder = documents.folder.path().string();
    struct Case {
        const char* document;
        std::string autoSave;
    };
    // The document's own folder is dropped and the documents folder put in its place, with the
    // prefix before the name. The first two rows show the result: "/elsewhere/Report.docx" and
    // "Report.docx" share one auto-save file.
    const Case cases[] = {
        {"/elsewhere/Report.docx", folder + "/.autosaved.Report.docx"},
        {"Report.docx", folder + "/.autosaved.Report.docx"},
        {"/a/b/Budget 2013.xlsx", folder + "/.autosaved.Budget 2013.xlsx"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoSaveFileHandler::GetAutoSaveFilename(String::fromUTF8(c.document).get())->toUTF8(), c.autoSave)
            << c.document;
    // Asking for a name must not create the file, so the folder is still empty after three
    // questions.
    EXPECT_TRUE(documents.folder.entries().empty());
}

TEST(AutoSaveFileHandler, RemovalTakesEveryAutoSaveFileAndNothingElse) {
    AutoSaveDocumentFolder documents;
    const tsr::testing::TemporaryFolder& folder = documents.folder;
    struct Case {
        const char* name;
        bool removed;
    };
    // The prefix counts only at the start of the name and in its exact case: "x.autosaved.doc" has
    // it further in and ".Autosaved.Plan.xlsx" differs by one capital, so both stay.
    const Case cases[] = {
        {".autosaved.Plan.xlsx", true}, {".autosaved.Other.docx", true},
        {"x.autosaved.doc", false},     {".Autosaved.Plan.xlsx", false},
        {"Plan.xlsx", false},
    };
    for (const Case& c : cases) folder.write(c.name, std::string("content"));
    // A folder named like an auto-save file is neither emptied nor removed.
    std::filesystem::create_directory(folder.native(".autosaved.box.docx"));
    folder.write(".autosaved.box.docx/inside", std::string("kept"));
    AutoSaveFileHandler::RemoveAutoSaveFiles();
    for (const Case& c : cases) EXPECT_EQ(!std::filesystem::exists(folder.native(c.name)), c.removed) << c.name;
    EXPECT_EQ(folder.read(".autosaved.box.docx/inside"), "kept");
}

TEST(AutoSaveFileHandler, RecoveryMakesOneUniqueCopyPerShowingWithAnAlert) {
    AutoSaveDocumentFolder documents;
    const tsr::testing::TemporaryFolder& folder = documents.folder;
    // Shown alerts collect across tests, so those of earlier tests are taken away before this one
    // counts its own.
    UIAlertView::takeShownAlerts();
    EXPECT_FALSE(AutoSaveFileHandler::handleAutoSaveFilesExisting());
    EXPECT_TRUE(UIAlertView::takeShownAlerts().empty());

    folder.write(".autosaved.Plan.xlsx", std::string("plan"));
    // This occupies the name the copy would take, but in other case. Names that differ only in
    // case count as one, so the copy has to become "_1_Plan (Recovered).xlsx" and leave this
    // file's content alone.
    folder.write("plan (recovered).xlsx", std::string("taken"));
    folder.write("x.autosaved.doc", std::string("not one"));
    EXPECT_TRUE(AutoSaveFileHandler::handleAutoSaveFilesExisting());
    EXPECT_EQ(folder.read("_1_Plan (Recovered).xlsx"), "plan");
    EXPECT_EQ(folder.read("plan (recovered).xlsx"), "taken");
    // The auto-save file goes once its copy exists, otherwise the next showing would recover it a
    // second time.
    EXPECT_FALSE(std::filesystem::exists(folder.native(".autosaved.Plan.xlsx")));
    const std::vector<Ref<UIAlertView>> alerts = UIAlertView::takeShownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title()->toUTF8(), "Recovered file");
    const std::string message = alerts[0]->message()->toUTF8();
    EXPECT_TRUE(message.ends_with("\r\n\r\n _1_Plan (Recovered).xlsx.")) << message;
    // A message that began with this key would show the key itself to the user in place of the
    // text.
    EXPECT_FALSE(message.starts_with("UNSAVED_FILE_FAILED_TO_CLOSE")) << message;
    ASSERT_EQ(alerts[0]->buttonTitles().size(), 1u);
    EXPECT_EQ(alerts[0]->buttonTitles()[0]->toUTF8(), "OK");
    // Answered, as the user would: left standing, it would be the next test's first alert.
    alerts[0]->dismissWithClickedButtonIndex(0);

    // Two left-over files: one per showing.
    folder.write(".autosaved.A.docx", std::string("a"));
    folder.write(".autosaved.B", std::string("b"));
    const Ref<String> first = AutoSaveFileHandler::GetFirstRecoveredAutoSaveFilename();
    const Ref<String> second = AutoSaveFileHandler::GetFirstRecoveredAutoSaveFilename();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Each call uses up one left-over file, so after two files the third answer is null.
    EXPECT_EQ(AutoSaveFileHandler::GetFirstRecoveredAutoSaveFilename(), nullptr);
    std::vector<std::string> names = {first->toUTF8(), second->toUTF8()};
    // Which file is recovered first is not part of the contract, so the names are sorted before
    // they are compared.
    std::sort(names.begin(), names.end());
    // A name without an extension gets a copy without one.
    EXPECT_EQ(names, (std::vector<std::string>{"A (Recovered).docx", "B (Recovered)"}));
    EXPECT_EQ(folder.read("B (Recovered)"), "b");
}

// The file information page on the headless host over a document folder: which buttons it shows
// and where, the file-name rule, rename and copy with their notices, the password questions in
// the order a file with and without a password asks them (and the file then encrypted on disk),
// the message written for e-mail, and the uuencoding kept beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/BuildConfiguration.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/FileBrowser/EditFilenameViewController.h"
#include "Classes/UI/FileBrowser/EditSheetViewController.h"
#include "Classes/UI/FileBrowser/LabelTextViewCell.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/Shell/CustomSplitViewController.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/FileBrowser/BrowserFolderTest.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/HeadlessApplicationHost.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;
using namespace tsr::testing;

class InfoPage : public BrowserFolderTest {
protected:
    RootViewController* top() { return dynamic_cast<RootViewController*>(topScreen()); }
    UIViewController* topScreen() {
        app.host.runUntilIdle();
        UINavigationController* stack = delegate->splitController()
                                            ? delegate->splitController()->masterNavigationController()
                                            : delegate->navigationController();
        return stack ? stack->topViewController() : nullptr;
    }
    // The page for the listed item of that name, opened by its row's detail button.
    EditSheetViewController* openPage(const char* name) {
        RootViewController* level = top();
        if (!level) return nullptr;
        level->reloadLocalOrServiceDelegate();
        for (int32_t row = 0; row < level->tableViewNumberOfRowsInSection(nullptr, 0); ++row) {
            if (level->sheetFromIndexPath({0, row})->name()->toUTF8() != name) continue;
            level->tableViewAccessoryButtonTappedForRowWithIndexPath(level->tableView(), {0, row});
            auto* page = dynamic_cast<EditSheetViewController*>(topScreen());
            if (page) page->view();
            return page;
        }
        return nullptr;
    }
    bool exists(const std::string& relative) { return std::filesystem::exists(folder + "/" + relative); }
    void copyFixture(const std::string& fixture, const std::string& name) {
        std::filesystem::copy_file(FixturePath(fixture), folder + "/" + name);
    }
};

namespace {

std::vector<std::pair<int32_t, double>> footerButtons(EditSheetViewController* page) {
    std::vector<std::pair<int32_t, double>> found;
    UIView* footer = page->myTableView()->tableFooterView();
    if (!footer) return found;
    for (const Ref<UIView>& view : footer->subviews())
        if (dynamic_cast<UIButton*>(view.get())) found.emplace_back(view->tag(), view->frame().origin.y);
    return found;
}

double filenameRowY(EditSheetViewController* page) {
    UIView* label = page->view()->viewWithTag(EditSheetViewController::kFilenameLabelTag);
    return label ? label->frame().origin.y : -1;
}

// What the page shows for a text key.
std::string shownText(const char* key) { return LocalizedText(String::fromUTF8(key).get())->toUTF8(); }

}  // namespace

TEST(FileNameRule, TheNineCharactersAndAnAbsentNameAreRefused) {
    struct Case {
        const char16_t* name;  // null: no name at all
        bool valid;
    };
    // clang-format off
    const Case cases[] = {
        {nullptr, false}, {u"", true}, {u"Budget 2027", true}, {u".hidden", true}, {u"a..b", true},
        {u"Ünïcödé 名前", true}, {u"a\\b", false}, {u"a/b", false}, {u"a:b", false}, {u"a<b", false},
        {u"a>b", false}, {u"a|b", false}, {u"a\"b", false}, {u"a*b", false}, {u"what?", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Ref<String> name = c.name ? String::literal(c.name) : nullptr;
        SCOPED_TRACE(name ? name->toUTF8() : "(none)");
        EXPECT_EQ(EditSheetViewController::nameIsValid(name.get()), c.valid);
        EXPECT_EQ(EditFilenameViewController::nameIsValid(name.get()), c.valid);
    }
}

TEST_F(InfoPage, ButtonsStandByKindAndBuildFlagsAndTheFactsFollowThem) {
    WriteFileText(folder + "/Sheet.xls", "x");
    WriteFileText(folder + "/Upper.XLS", "x");
    WriteFileText(folder + "/Letter.doc", "x");
    WriteFileText(folder + "/Letter2.docx", "x");
    using V = ConfigurationValue;
    constexpr int32_t E = EditSheetViewController::kEmailButtonTag, P = EditSheetViewController::kPasswordButtonTag,
                      C = EditSheetViewController::kCopyButtonTag, R = EditSheetViewController::kRenameButtonTag;
    struct Case {
        const char* name;
        bool email, encrypted, copyHidden;
        std::vector<std::pair<int32_t, double>> buttons;
        double firstFact;
    };
    const Case cases[] = {
        {"Letter2", false, true, true, {{R, 10}}, 80},
        {"Letter2", true, true, false, {{E, 10}, {C, 60}, {R, 110}}, 180},
        {"Sheet", true, true, false, {{E, 10}, {P, 60}, {C, 110}, {R, 160}}, 230},
        {"Upper", false, true, false, {{P, 10}, {C, 60}, {R, 110}}, 180},
        {"Letter", false, true, true, {{P, 10}, {R, 60}}, 130},
        {"Sheet", false, false, true, {{R, 10}}, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.email ? " email" : "") + (c.encrypted ? " encrypted" : "") +
                     (c.copyHidden ? " no-copy" : ""));
        ScopedConfigurationOverride email(V::EmailFileEnabled, c.email);
        ScopedConfigurationOverride encrypted(V::EncryptedFilesSupported, c.encrypted);
        ScopedConfigurationOverride copy(V::CopyCommandHidden, c.copyHidden);
        EditSheetViewController* page = openPage(c.name);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(footerButtons(page), c.buttons);
        EXPECT_EQ(filenameRowY(page), c.firstFact);
        // The name unchanged: the right-hand button is open-in, never Save.
        UIBarButtonItem* right = page->navigationItem()->rightBarButtonItem();
        ASSERT_NE(right, nullptr);
        EXPECT_NE(right->systemItem(), UIBarButtonItem::SystemItemSave);
        page->navigationController()->popViewControllerAnimated(false);
    }
}

TEST_F(InfoPage, RenameChecksTheItemsOwnFolderAndBringsThePromptBackAfterTheNotice) {
    WriteFileText(folder + "/Budget.xlsx", "b");
    WriteFileText(folder + "/Taken.xlsx", "t");
    EditSheetViewController* page = openPage("Budget");
    ASSERT_NE(page, nullptr);
    Ref<EditSheetViewController> held(page);

    // An invalid name is refused but kept as the name being edited; Save then shows.
    page->renameFile();
    EXPECT_EQ(standingTag(), EditSheetViewController::kRenameTag);
    answerAlert("bad:name", 1);
    EXPECT_EQ(standingMessage(),
              shownText("The filename contains invalid characters. Ensure that the filename contains only "
                        "alphanumeric characters."));
    answerAlert(nullptr, 0);
    EXPECT_EQ(page->sheetName()->toUTF8(), "bad:name");
    page->showButtons();
    ASSERT_NE(page->navigationItem()->rightBarButtonItem(), nullptr);
    EXPECT_EQ(page->navigationItem()->rightBarButtonItem()->systemItem(), UIBarButtonItem::SystemItemSave);
    EXPECT_TRUE(exists("Budget.xlsx"));

    // Onto a file that exists: tag 8's notice, and after it the prompt again.
    page->renameFile();
    answerAlert("Taken", 1);
    EXPECT_EQ(standingTag(), EditSheetViewController::kNameExistsTag);
    answerAlert(nullptr, 0);
    EXPECT_EQ(standingTag(), EditSheetViewController::kRenameTag);
    EXPECT_TRUE(exists("Budget.xlsx"));
    EXPECT_EQ(ReadFileText(folder + "/Taken.xlsx"), "t");

    // A free name: renamed on disk, the page leaves.
    answerAlert("Plan 2027", 1);
    EXPECT_TRUE(exists("Plan 2027.xlsx"));
    EXPECT_FALSE(exists("Budget.xlsx"));
    EXPECT_EQ(ReadFileText(folder + "/Plan 2027.xlsx"), "b");
    EXPECT_NE(topScreen(), page);
}

TEST_F(InfoPage, ConfirmingTheUnchangedNameRaisesNoNotice) {
    WriteFileText(folder + "/Same.txt", "s");
    EditSheetViewController* page = openPage("Same");
    ASSERT_NE(page, nullptr);
    Ref<EditSheetViewController> held(page);
    page->renameFile();
    answerAlert("Same", 1);
    EXPECT_NE(standingTag(), EditSheetViewController::kNameExistsTag);
    EXPECT_TRUE(exists("Same.txt"));
}

TEST_F(InfoPage, ARenameInASubFolderIsNotStoppedByANameAtTheTop) {
    std::filesystem::create_directory(folder + "/Plans");
    WriteFileText(folder + "/Plans/Draft.txt", "d");
    WriteFileText(folder + "/Final.txt", "top");
    RootViewController* level = top();
    ASSERT_NE(level, nullptr);
    level->reloadLocalOrServiceDelegate();
    int32_t plans = -1;
    for (int32_t row = 0; row < level->tableViewNumberOfRowsInSection(nullptr, 0); ++row)
        if (level->sheetFromIndexPath({0, row})->name()->toUTF8() == "Plans") plans = row;
    ASSERT_GE(plans, 0);
    level->tableViewDidSelectRowAtIndexPath(level->tableView(), {0, plans});
    EditSheetViewController* page = openPage("Draft");
    ASSERT_NE(page, nullptr);
    Ref<EditSheetViewController> held(page);
    page->renameFile();
    answerAlert("Final", 1);
    EXPECT_NE(standingTag(), EditSheetViewController::kNameExistsTag);
    EXPECT_TRUE(exists("Plans/Final.txt"));
    EXPECT_EQ(ReadFileText(folder + "/Final.txt"), "top");
}

TEST_F(InfoPage, CopyProposesAFreeNameAndRefusesATakenOne) {
    WriteFileText(folder + "/Notes.txt", "n");
    WriteFileText(folder + "/Other.txt", "o");
    EditSheetViewController* page = openPage("Notes");
    ASSERT_NE(page, nullptr);
    Ref<EditSheetViewController> held(page);
    page->copySheet();
    UIAlertView* alert = standing();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->tag(), EditSheetViewController::kCopyNameTag);
    const std::string proposed = alert->textFieldAtIndex(0)->text()->toUTF8();
    EXPECT_FALSE(proposed.empty());
    EXPECT_FALSE(exists(proposed + ".txt"));
    answerAlert("Other", 1);
    EXPECT_EQ(standingMessage(), shownText("A file already exists with this name. Please choose another name."));
    answerAlert(nullptr, 0);
    EXPECT_EQ(ReadFileText(folder + "/Other.txt"), "o");
    page->copySheet();
    answerAlert("Notes copy", 1);
    EXPECT_EQ(ReadFileText(folder + "/Notes copy.txt"), "n");
    EXPECT_EQ(ReadFileText(folder + "/Notes.txt"), "n");
}

namespace {

// Loads the file through a fresh item with the password; whether it opened.
bool opensWithPassword(const std::string& path, const char* password) {
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    item->setFilename(String::fromUTF8(path));
    if (password) item->setPassword(String::fromUTF8(password));
    bool asynchronous = false, requiresPassword = false;
    const bool loaded = item->load(true, &asynchronous, &requiresPassword) && item->isLoaded();
    item->unLoad();
    return loaded;
}

// msoffcrypto-tool's verdict on the file: "plain", "decrypted" or "refused".
std::string msoffcryptoVerdict(const std::string& path, const std::string& password) {
    const ToolRun run =
        RunShell(PythonProgram() +
                 " -c \"import msoffcrypto,io,sys\n"
                 "f=msoffcrypto.OfficeFile(open(sys.argv[1],'rb'))\n"
                 "if not f.is_encrypted(): print('plain'); sys.exit(0)\n"
                 "try:\n f.load_key(password=sys.argv[2]); f.decrypt(io.BytesIO()); print('decrypted')\n"
                 "except Exception: print('refused')\" '" +
                 path + "' '" + password + "' 2>&1");
    std::string out = run.output;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

}  // namespace

TEST_F(InfoPage, APasswordIsAskedInTheOrderTheFileNeedsAndTheFileIsWrittenEncrypted) {
    ScopedConfigurationOverride encrypted(ConfigurationValue::EncryptedFilesSupported, true);
    struct Case {
        const char* fixture;
        const char* name;
        const char* oldPassword;  // none: the file has none
    };
    const Case cases[] = {
        {"store/lo.xls", "Plain", nullptr},
        {"store/lo_conversion.doc", "Letter", nullptr},
        {"store/lo-protected.xls", "Locked", "päss-W0rd"},
        {"store/lo_conversion-protected.doc", "LockedLetter", "päss-W0rd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string extension = std::filesystem::path(c.fixture).extension().string();
        copyFixture(c.fixture, std::string(c.name) + extension);
        const std::string path = folder + "/" + c.name + extension;
        EditSheetViewController* page = openPage(c.name);
        ASSERT_NE(page, nullptr);
        Ref<EditSheetViewController> held(page);
        std::vector<int32_t> tags;
        page->setPassword();
        tags.push_back(standingTag());
        if (c.oldPassword) {
            answerAlert("wrong", 1);
            tags.push_back(standingTag());
            answerAlert(c.oldPassword, 1);
            tags.push_back(standingTag());
        }
        answerAlert("n3w-Päss", 1);
        tags.push_back(standingTag());
        EXPECT_TRUE(page->holdsFirstPassword());
        answerAlert("n3w-Päss", 1);
        EXPECT_FALSE(page->holdsFirstPassword());
        EXPECT_EQ(standing(), nullptr) << standingMessage();
        const std::vector<int32_t> expected =
            c.oldPassword ? std::vector<int32_t>{1, 6, 2, 5} : std::vector<int32_t>{2, 5};
        EXPECT_EQ(tags, expected);
        EXPECT_FALSE(page->sheet()->isLoaded());
        EXPECT_FALSE(page->activityScreenShown());

        EXPECT_FALSE(opensWithPassword(path, nullptr));
        EXPECT_FALSE(opensWithPassword(path, "wrong"));
        if (c.oldPassword) {
            EXPECT_FALSE(opensWithPassword(path, c.oldPassword));
        }
        EXPECT_TRUE(opensWithPassword(path, "n3w-Päss"));
        if (HavePythonModule("msoffcrypto")) {
            EXPECT_EQ(msoffcryptoVerdict(path, "n3w-Päss"), "decrypted");
            EXPECT_EQ(msoffcryptoVerdict(path, "wrong"), "refused");
        }
        page->navigationController()->popViewControllerAnimated(false);
    }
}

TEST_F(InfoPage, EveryWayOutOfThePasswordFlowLeavesTheFileAsItWas) {
    ScopedConfigurationOverride encrypted(ConfigurationValue::EncryptedFilesSupported, true);
    copyFixture("store/lo.xls", "Plain.xls");
    const std::vector<uint8_t> before = ReadFileBytes(folder + "/Plain.xls");
    EditSheetViewController* page = openPage("Plain");
    ASSERT_NE(page, nullptr);
    Ref<EditSheetViewController> held(page);
    struct Way {
        const char* what;
        int32_t cancelAtStep;  // 0 the first prompt, 1 the confirmation; -1 a mismatch
    };
    for (const Way way : {Way{"cancel first", 0}, Way{"cancel confirmation", 1}, Way{"mismatch", -1}}) {
        SCOPED_TRACE(way.what);
        page->setPassword();
        ASSERT_EQ(standingTag(), EditSheetViewController::kNewPasswordTag);
        if (way.cancelAtStep == 0) {
            answerAlert("abc", 0);
        } else {
            answerAlert("abc", 1);
            ASSERT_EQ(standingTag(), EditSheetViewController::kConfirmPasswordTag);
            answerAlert(way.cancelAtStep == 1 ? "abc" : "abd", way.cancelAtStep == 1 ? 0 : 1);
            if (way.cancelAtStep == -1) {
                EXPECT_EQ(standingMessage(), shownText("CONFIRM_PASSWORD_MISMATCH_TEXT"));
                answerAlert(nullptr, 0);
            }
        }
        EXPECT_FALSE(page->holdsFirstPassword());
        EXPECT_FALSE(page->sheet()->isLoaded());
        EXPECT_FALSE(page->activityScreenShown());
        EXPECT_EQ(ReadFileBytes(folder + "/Plain.xls"), before);
    }

    // An open document cannot be given one.
    page->sheet()->load(true, nullptr, nullptr);
    ASSERT_TRUE(page->sheet()->isLoaded());
    page->setPassword();
    EXPECT_EQ(standingMessage(), shownText("CANT_SET_PWD_ON_OPEN_FILE"));
    answerAlert(nullptr, 0);
    page->sheet()->unLoad();
}

TEST_F(InfoPage, EmailWritesAMessageThatPythonsParserReadsBack) {
    if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
    ScopedConfigurationOverride email(ConfigurationValue::EmailFileEnabled, true);
    copyFixture("store/lo_conversion.docx", "Report.docx");
    std::vector<uint8_t> pdf(70000);
    for (size_t i = 0; i < pdf.size(); ++i) pdf[i] = static_cast<uint8_t>(i * 131 + 7);
    WriteFileBytes(folder + "/small.pdf", pdf);
    WriteFileBytes(folder + "/Large.PDF", pdf);
    struct Case {
        const char* name;
        std::string file;
        const char* mime;
    };
    const Case cases[] = {
        {"Report", folder + "/Report.docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"small", folder + "/small.pdf", "text/plain"},
        {"Large", folder + "/Large.PDF", "application/pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditSheetViewController* page = openPage(c.name);
        ASSERT_NE(page, nullptr);
        Ref<EditSheetViewController> held(page);
        page->emailSheet();
        ASSERT_FALSE(page->lastMessagePath().empty());
        EXPECT_EQ(std::filesystem::path(page->lastMessagePath()).parent_path().string(), MailOutFolder()->toUTF8());
        const std::string attached = std::filesystem::path(c.file).filename().string();
        const ToolRun run = RunShell(PythonProgram() +
                                     " -c \"import email,sys\n"
                                     "m=email.message_from_binary_file(open(sys.argv[1],'rb'))\n"
                                     "p=[x for x in m.walk() if x.get_filename()][0]\n"
                                     "ok=p.get_payload(decode=True)==open(sys.argv[2],'rb').read()\n"
                                     "print(p.get_content_type(), p.get_filename(), ok)\" '" +
                                     page->lastMessagePath() + "' '" + c.file + "' 2>&1");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output, std::string(c.mime) + " " + attached + " True\n");
        std::filesystem::remove(page->lastMessagePath());
        page->navigationController()->popViewControllerAnimated(false);
    }
}

TEST(UUEncodeFile, HeaderLinesAndTrailer) {
    TemporaryFolder scratch;
    struct Case {
        std::vector<uint8_t> bytes;
        std::string expected;
    };
    std::vector<uint8_t> fortySix(46, 0);
    std::string fortySixLines = "M";
    for (int i = 0; i < 60; ++i) fortySixLines += '`';
    fortySixLines += "\r\n!````\r\n";
    const Case cases[] = {
        {{}, ""},
        {{'a', 'b', 'c'}, "#86)C\r\n"},
        {{'a', 'b'}, "\"86(`\r\n"},
        {fortySix, fortySixLines},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        const std::string path = scratch.native("f.bin");
        WriteFileBytes(path, c.bytes);
        const Ref<String> text =
            EditSheetViewController::UUEncodeFile(String::fromUTF8(path).get(), String::literal(u"f.bin").get());
        EXPECT_EQ(text->toUTF8(), "\r\n\r\nbegin 666 f.bin\r\n" + c.expected + "`\r\nend\r\n");
    }
    EXPECT_EQ(EditSheetViewController::UUEncodeFile(String::fromUTF8(scratch.native("missing")).get(),
                                                    String::literal(u"m").get())
                  ->toUTF8(),
              "\r\n\r\nbegin 666 m\r\n`\r\nend\r\n");
}

TEST_F(InfoPage, TheFileNameScreenKeepsWhatIsTypedAndWarnsOfABadName) {
    Ref<EditFilenameViewController> screen = make<EditFilenameViewController>();
    screen->setValue(String::literal(u"First"));
    screen->view();
    Ref<UITableViewCell> cell = screen->tableViewCellForRowAtIndexPath(screen->tableView(), {0, 0});
    ASSERT_EQ(cell.get(), screen->nameField());
    EXPECT_EQ(screen->nameField()->textField()->text()->toUTF8(), "First");
    EXPECT_EQ(screen->tableViewCellForRowAtIndexPath(screen->tableView(), {0, 1}), nullptr);
    for (const char* typed : {"Good name", "bad/name"}) {
        screen->nameField()->textField()->setText(String::fromUTF8(typed));
        screen->done();
        EXPECT_EQ(screen->value()->toUTF8(), typed);
        const bool warned = standing() != nullptr;
        EXPECT_EQ(warned, std::string(typed) == "bad/name");
        if (warned) {
            EXPECT_EQ(standingMessage(), shownText("INVALID_NAME"));
            answerAlert(nullptr, 0);
        }
    }
}

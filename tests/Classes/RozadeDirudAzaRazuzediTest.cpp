// The application delegate: its settings, its launch through the platform's entry on the headless
// host, handed-over files and the local document list. A phone and a fresh application home each
// need a process of their own (the device and the settings file are fixed at first use), so those
// cases run this program again with one test selected and their conditions in the environment.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "Classes/BuildConfiguration.h"
#include "Classes/OfficeFileManager.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/NewMagnifierView.h"
#include "Classes/UI/Shell/CustomSplitViewController.h"
#include "Classes/UI/Shell/DetailViewController.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "app/wordprocessor/view/SelectionHandleView.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/grammar/BNFHelper.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/LocaleInfo.h"
#include "platform/services/UIPasteboard.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/store/PlatformUserDefaults.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/TestEditor.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/HeadlessApplicationHost.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

RozadeDirudAzaRazuzedi* launchOn(HeadlessApplicationHost& host) {
    EXPECT_EQ(host.launch<RozadeDirudAzaRazuzedi>(), 0);
    return RozadeDirudAzaRazuzedi::shared();
}

std::string documentsFolder() { return CurrentDocumentsFolder()->toUTF8(); }

void clearDocuments() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(documentsFolder(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

// This program again with one test and the environment given; its exit status.
int runChild(const std::string& test, const std::string& environment) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The child is not one of CTest's shards: it runs its one test whatever shard this is.
    const ToolRun run = RunShell("env -u GTEST_SHARD_INDEX -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_STATUS_FILE " +
                                 environment + " '" + self + "' --gtest_filter='" + test + "' 2>&1");
    if (run.status != 0 || run.output.find("[  PASSED  ] 1 test.") == std::string::npos) {
        ADD_FAILURE() << run.output;
        return run.status != 0 ? run.status : 1;
    }
    return 0;
}

std::string settingsFile() { return platformstore::PlatformUserDefaults::standardFilePath(); }

}  // namespace

TEST(RozadeDirudAzaRazuzediSettings, EveryAccessorStoresItsKeyWithItsEncodingAndReadsItsDefault) {
    // The settings file is the process's: what tests before this one stored is taken away first,
    // so that the defaults below are a fresh install's.
    for (const char16_t* key :
         {u"app_customise_format_settings", u"app_document_spell_check_enabled", u"app_document_word_count_enabled",
          u"app_document_wrap_to_screen_width", u"app_show_file_extensions", u"app_show_folders_in_alphabetical_order",
          u"app_show_hidden_files", u"app_show_sizes", u"app_sort_files_type", u"app_supress_full_screen_on_load",
          u"newDocumentFormat", u"newPresentationFormat", u"newSpreadsheetFormat", u"newDocumentPaperSize"})
        platformstore::PlatformUserDefaults::standard().removeObjectForKey(String::literal(key).get());
    platformstore::PlatformUserDefaults::standard().synchronize();
    HeadlessApplicationHost host(HeadlessHost::kTabletSize);
    RozadeDirudAzaRazuzedi* delegate = launchOn(host);
    ASSERT_NE(delegate, nullptr);
    OfficeFileManager* store = OfficeFileManager::defaultManager();
    // A fresh install's answers on a tablet.
    EXPECT_EQ(delegate->getSortType(), 2);
    EXPECT_FALSE(delegate->getShowFileExtensions());
    EXPECT_FALSE(delegate->getShowHiddenFiles());
    EXPECT_FALSE(delegate->getShowSizes());
    EXPECT_TRUE(delegate->getFullScreenOnLoad());
    EXPECT_FALSE(delegate->getDocumentWrapToScreenWidth());
    EXPECT_EQ(delegate->getNewDocumentFormat(), 4);
    EXPECT_EQ(delegate->getNewSpreadsheetFormat(), 0);
    EXPECT_EQ(delegate->getNewPresentationFormat(), 6);
    EXPECT_EQ(delegate->getDefaultPaperSize(), 0);
    EXPECT_FALSE(delegate->isPasscoded());
    EXPECT_TRUE(delegate->getShowFoldersFirst());

    // Setters that store an integer: what each writes under its key, and what the getter then says.
    struct IntegerCase {
        const char16_t* key;
        void (RozadeDirudAzaRazuzedi::*set)(bool);
        bool (RozadeDirudAzaRazuzedi::*get)();
        bool value;
        int32_t stored;
        bool readBack;
    };
    const IntegerCase integers[] = {
        {u"app_show_file_extensions", &RozadeDirudAzaRazuzedi::setShowFileExtensions,
         &RozadeDirudAzaRazuzedi::getShowFileExtensions, true, 1, true},
        {u"app_show_hidden_files", &RozadeDirudAzaRazuzedi::setShowHiddenFiles,
         &RozadeDirudAzaRazuzedi::getShowHiddenFiles, true, 1, true},
        {u"app_show_sizes", &RozadeDirudAzaRazuzedi::setShowSizes, &RozadeDirudAzaRazuzedi::getShowSizes, true, 1,
         true},
        {u"app_show_folders_in_alphabetical_order", &RozadeDirudAzaRazuzedi::setShowFoldersFirst,
         &RozadeDirudAzaRazuzedi::getShowFoldersFirst, false, 1, true},
        {u"app_supress_full_screen_on_load", &RozadeDirudAzaRazuzedi::setFullScreenOnLoad,
         &RozadeDirudAzaRazuzedi::getFullScreenOnLoad, false, 1, false},
        {u"app_document_wrap_to_screen_width", &RozadeDirudAzaRazuzedi::setDocumentWrapToScreenWidth,
         &RozadeDirudAzaRazuzedi::getDocumentWrapToScreenWidth, false, 1, false},
        {u"app_document_wrap_to_screen_width", &RozadeDirudAzaRazuzedi::setDocumentWrapToScreenWidth,
         &RozadeDirudAzaRazuzedi::getDocumentWrapToScreenWidth, true, 2, true},
        {u"app_document_spell_check_enabled", &RozadeDirudAzaRazuzedi::setDocumentSpellCheckEnabled,
         &RozadeDirudAzaRazuzedi::getDocumentSpellCheckEnabled, true, 1, true},
        {u"app_document_word_count_enabled", &RozadeDirudAzaRazuzedi::setDocumentWordCountEnabled,
         &RozadeDirudAzaRazuzedi::getDocumentWordCountEnabled, true, 1, true},
    };
    for (const IntegerCase& c : integers) {
        (delegate->*c.set)(c.value);
        EXPECT_EQ(store->getIntegerSetting(String::literal(c.key).get()), c.stored) << String::literal(c.key)->toUTF8();
        EXPECT_EQ((delegate->*c.get)(), c.readBack) << String::literal(c.key)->toUTF8();
    }
    // Boolean settings.
    struct FlagCase {
        const char16_t* key;
        void (RozadeDirudAzaRazuzedi::*set)(bool);
        bool (RozadeDirudAzaRazuzedi::*get)();
    };
    const FlagCase flags[] = {
        {u"app_auto_save_disabled", &RozadeDirudAzaRazuzedi::setAutoSaveDisabled,
         &RozadeDirudAzaRazuzedi::autoSaveDisabled},
        {u"app_google_convert", &RozadeDirudAzaRazuzedi::setGoogleConvertFlag,
         &RozadeDirudAzaRazuzedi::getGoogleConvertFlag},
        {u"app_sharing_enabled", &RozadeDirudAzaRazuzedi::setSharingEnabled,
         &RozadeDirudAzaRazuzedi::getSharingEnabled},
        {u"app_sharingSecurity_enabled", &RozadeDirudAzaRazuzedi::setSharingSecurityEnabled,
         &RozadeDirudAzaRazuzedi::getSharingSecurityEnabled},
        {u"app_prevent_sleep", &RozadeDirudAzaRazuzedi::setPreventSleep, &RozadeDirudAzaRazuzedi::getPreventSleep},
        {u"app_draw_paragraph_markers", &RozadeDirudAzaRazuzedi::SetDrawParagraphMarkers,
         &RozadeDirudAzaRazuzedi::GetDrawParagraphMarkers},
        {u"app_customise_format_settings", &RozadeDirudAzaRazuzedi::setCustomiseFormatSettings,
         &RozadeDirudAzaRazuzedi::getCustomiseFormatSettings},
    };
    for (const FlagCase& c : flags) {
        (delegate->*c.set)(true);
        EXPECT_TRUE(store->getBoolSetting(String::literal(c.key).get())) << String::literal(c.key)->toUTF8();
        EXPECT_TRUE((delegate->*c.get)());
        (delegate->*c.set)(false);
        EXPECT_FALSE((delegate->*c.get)()) << String::literal(c.key)->toUTF8();
    }
    EXPECT_FALSE(UIApplication::sharedApplication()->isIdleTimerDisabled());
    delegate->setPreventSleep(true);
    EXPECT_TRUE(UIApplication::sharedApplication()->isIdleTimerDisabled());
    delegate->setPreventSleep(false);

    // Formats: stored as given, read back as the codes they stand for.
    const struct {
        void (RozadeDirudAzaRazuzedi::*set)(int32_t);
        int32_t (RozadeDirudAzaRazuzedi::*get)();
        int32_t value;
        int32_t readBack;
    } formats[] = {
        {&RozadeDirudAzaRazuzedi::setNewDocumentFormat, &RozadeDirudAzaRazuzedi::getNewDocumentFormat, 9, 9},
        {&RozadeDirudAzaRazuzedi::setNewDocumentFormat, &RozadeDirudAzaRazuzedi::getNewDocumentFormat, 4, 4},
        {&RozadeDirudAzaRazuzedi::setNewDocumentFormat, &RozadeDirudAzaRazuzedi::getNewDocumentFormat, 7, 9},
        {&RozadeDirudAzaRazuzedi::setNewPresentationFormat, &RozadeDirudAzaRazuzedi::getNewPresentationFormat, 10, 10},
        {&RozadeDirudAzaRazuzedi::setNewPresentationFormat, &RozadeDirudAzaRazuzedi::getNewPresentationFormat, 6, 6},
        {&RozadeDirudAzaRazuzedi::setNewSpreadsheetFormat, &RozadeDirudAzaRazuzedi::getNewSpreadsheetFormat, 3, 11},
        {&RozadeDirudAzaRazuzedi::setNewSpreadsheetFormat, &RozadeDirudAzaRazuzedi::getNewSpreadsheetFormat, 0, 0},
        {&RozadeDirudAzaRazuzedi::setDefaultPaperSize, &RozadeDirudAzaRazuzedi::getDefaultPaperSize, 5, 5},
        {&RozadeDirudAzaRazuzedi::setSortType, &RozadeDirudAzaRazuzedi::getSortType, 3, 3},
        {&RozadeDirudAzaRazuzedi::setSortType, &RozadeDirudAzaRazuzedi::getSortType, 1, 1},
    };
    for (const auto& c : formats) {
        (delegate->*c.set)(c.value);
        EXPECT_EQ((delegate->*c.get)(), c.readBack) << c.value;
    }
    delegate->setSortType(2);
}

TEST(RozadeDirudAzaRazuzediSettings, SecretsLiveInTheKeyFileNeverInTheSettings) {
    HeadlessApplicationHost host(HeadlessHost::kTabletSize);
    RozadeDirudAzaRazuzedi* delegate = launchOn(host);
    OfficeFileManager* store = OfficeFileManager::defaultManager();
    delegate->setSecurityPassword(String::literal(u"s3cret-share").get());
    EXPECT_EQ(delegate->getSecurityPassword()->toUTF8(), "s3cret-share");
    delegate->setPasscode(String::literal(u"1234").get());
    EXPECT_TRUE(delegate->isPasscoded());
    EXPECT_TRUE(delegate->checkPasscode(String::literal(u"1234").get()));
    EXPECT_FALSE(delegate->checkPasscode(String::literal(u"1235").get()));
    EXPECT_EQ(delegate->getPasscode()->toUTF8().find("1234"), std::string::npos);
    store->synchronize();
    const std::string settings = ReadFileText(settingsFile());
    EXPECT_EQ(settings.find("s3cret-share"), std::string::npos);
    EXPECT_EQ(settings.find("app_passcode"), std::string::npos);
    EXPECT_EQ(settings.find("app_security_password"), std::string::npos);
    // An empty passcode is no passcode.
    delegate->setPasscode(String::literal(u"").get());
    EXPECT_FALSE(delegate->isPasscoded());

    // Values an older settings file held in the clear move to the key file at launch.
    store->setObjectForKey(String::literal(u"old-share").get(), String::literal(u"app_security_password").get());
    store->setObjectForKey(String::literal(u"9876").get(), String::literal(u"app_passcode").get());
    HeadlessApplicationHost again(HeadlessHost::kTabletSize);
    delegate = launchOn(again);
    EXPECT_EQ(store->stringForKey(String::literal(u"app_security_password").get()), nullptr);
    EXPECT_EQ(store->stringForKey(String::literal(u"app_passcode").get()), nullptr);
    EXPECT_EQ(delegate->getSecurityPassword()->toUTF8(), "old-share");
    EXPECT_TRUE(delegate->checkPasscode(String::literal(u"9876").get()));
    delegate->setPasscode(nullptr);
    delegate->setSecurityPassword(nullptr);
    // The key file is the user's alone.
    bool sawKeyFile = false;
    std::error_code ignored;
    const std::string home = std::getenv("TESSARY_HOME");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home + "/Library/Keychain", ignored)) {
        if (!entry.is_regular_file()) continue;
        struct stat info {};
        ASSERT_EQ(::stat(entry.path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0077, 0u) << entry.path();
        sawKeyFile = true;
    }
    EXPECT_TRUE(sawKeyFile);
}

// The kind of cell a text typed into a new sheet makes, with the separators now in use.
static int32_t typedCellType(const char16_t* text) {
    const Ref<Workbook> book = make<Workbook>();
    Worksheet* sheet = book->CreateWorksheet(String::literal(u"Sheet1").get(), 4, 4);
    const Ref<CellBase> typed =
        BNFHelper::CellFromText(sheet, String::create(std::u16string_view(text)).get(), nullptr);
    auto* cell = cast<Cell>(typed.get());
    return cell ? int32_t(cell->GetCellType()) : int32_t(CellBase::CellTypeEmpty);
}

TEST(RozadeDirudAzaRazuzediSettings, LocaleSeparatorsComeFromTheLocaleUnlessCustomisedWithADateSeparator) {
    HeadlessApplicationHost host(HeadlessHost::kTabletSize);
    RozadeDirudAzaRazuzedi* delegate = launchOn(host);
    char16_t localeDate = 0, localeDecimal = 0, localeList = 0, localeThousand = 0;
    delegate->setCustomiseFormatSettings(false);
    delegate->getLocalSettings(&localeDate, &localeDecimal, &localeList, &localeThousand);
    ASSERT_NE(localeDate, u'.');
    const std::u16string localeTyped = std::u16string(u"3") + localeDate + u"4" + localeDate + u"2026";
    // Typed with the separator in use, a date; the grammar is built now.
    EXPECT_EQ(typedCellType(localeTyped.c_str()), int32_t(CellBase::CellTypeDateTime));
    delegate->setLocalSettings(u'.', u',', u';', u' ');
    char16_t date = 0, decimal = 0, list = 0, thousand = 0;
    delegate->getLocalSettings(&date, &decimal, &list, &thousand);
    EXPECT_EQ(date, localeDate);  // not customised: the locale's
    // What is in use is what the settings give, not what was stored.
    EXPECT_EQ(RirizoReruzu::get_cDateSeparator1(), localeDate);
    EXPECT_EQ(RirizoReruzu::get_cDecimalSeparator(), localeDecimal);
    delegate->setCustomiseFormatSettings(true);
    delegate->getLocalSettings(&date, &decimal, &list, &thousand);
    EXPECT_EQ(std::u16string({date, decimal, list, thousand}), u".,; ");
    // Switched on, the stored separators are in use at once, by typed cells too.
    EXPECT_EQ(RirizoReruzu::get_cDateSeparator1(), u'.');
    EXPECT_EQ(RirizoReruzu::get_cListSeparator(), u';');
    EXPECT_EQ(typedCellType(u"3.4.2026"), int32_t(CellBase::CellTypeDateTime));
    // Switched off, the locale's again, without a relaunch.
    delegate->setCustomiseFormatSettings(false);
    EXPECT_EQ(RirizoReruzu::get_cDateSeparator1(), localeDate);
    EXPECT_EQ(typedCellType(localeTyped.c_str()), int32_t(CellBase::CellTypeDateTime));
    delegate->setCustomiseFormatSettings(true);
    // A stored date separator of 0 stands for "never chosen": the locale's again.
    delegate->setLocalSettings(0, u',', u';', u' ');
    delegate->getLocalSettings(&date, &decimal, &list, &thousand);
    EXPECT_EQ(std::u16string({date, decimal, list, thousand}),
              std::u16string({localeDate, localeDecimal, localeList, localeThousand}));
    delegate->setCustomiseFormatSettings(false);
    // The engine took the separators stored above and keeps them past this application.
    delegate->setupLocaleSettings();
}

TEST(RozadeDirudAzaRazuzediLaunch, TheStepsRunInOrderAndTheTabletRootIsTheSplitView) {
    HeadlessApplicationHost host(HeadlessHost::kTabletSize);
    RozadeDirudAzaRazuzedi* delegate = launchOn(host);
    ASSERT_NE(delegate, nullptr);
    const std::vector<std::string> expected = {"status bar: black opaque",
                                               "split view",
                                               "modern style",
                                               "root: split view",
                                               "analytics",
                                               "text loupe and selection knob",
                                               "window key and visible",
                                               "version record",
                                               "locale settings",
                                               "prevent sleep",
                                               "system timer",
                                               "default currency",
                                               "local-network server options",
                                               "crash reporter"};
    std::vector<std::string> seen;
    for (const std::string& step : delegate->launchLog())
        if (step != "user guide") seen.push_back(step);
    EXPECT_EQ(seen, expected);
    EXPECT_NE(dynamic_cast<CustomSplitViewController*>(host.host.window()->rootViewController()), nullptr);
    EXPECT_EQ(UIApplication::sharedApplication()->statusBarStyle(), UIStatusBarStyle::BlackOpaque);
    // Text views of the running program show the loupe and the handles' drawn knob.
    EXPECT_NE(dynamic_cast<NewMagnifierView*>(TextLoupeView::Make().get()), nullptr);
    ASSERT_NE(SelectionHandleView::knobImage(), nullptr);
    EXPECT_EQ(SelectionHandleView::knobImage()->CGImage()->width(), 48u);
    EXPECT_EQ(delegate->applicationSupportedInterfaceOrientationsForWindow(nullptr, nullptr),
              static_cast<uint32_t>(kInterfaceOrientationMaskAll));
    // With a passcode the prompt comes before the locale settings.
    delegate->setPasscode(String::literal(u"2468").get());
    HeadlessApplicationHost again(HeadlessHost::kTabletSize);
    delegate = launchOn(again);
    const auto& log = delegate->launchLog();
    const auto prompt = std::find(log.begin(), log.end(), "passcode prompt");
    const auto locale = std::find(log.begin(), log.end(), "locale settings");
    ASSERT_NE(prompt, log.end());
    EXPECT_LT(prompt - log.begin(), locale - log.begin());
    delegate->setPasscode(nullptr);
}

TEST(RozadeDirudAzaRazuzediLaunch, DefaultCurrencyFollowsOnlyTheFourKnownSymbols) {
    HeadlessApplicationHost host(HeadlessHost::kTabletSize);
    RozadeDirudAzaRazuzedi* delegate = launchOn(host);
    const uint32_t before = WorkbookHelper::get_uiDefaultCurrencyCode();
    // A symbol that is none of the four leaves whatever was set: a marker value shows it.
    const uint32_t marker = 0x7777;
    const struct {
        const char16_t* symbol;
        bool changes;
    } cases[] = {{u"€", true},    {u"£", true},    {u"¥", true}, {u"$", true},
                 {u"CHF", false}, {u"US$", false}, {u"", false}};
    for (const auto& c : cases) {
        WorkbookHelper::set_uiDefaultCurrencyCode(marker);
        LocaleInfo info = LocaleInfo::forLocale("en_US");
        info.currencySymbol = c.symbol;
        LocaleInfo::setCurrentForTesting(info);
        delegate->setupDefaultCurrency();
        const uint32_t expected = c.changes ? CellFormat::CurrencySymbolToCurrencyCode(c.symbol[0]) : marker;
        EXPECT_EQ(WorkbookHelper::get_uiDefaultCurrencyCode(), expected) << String::literal(c.symbol)->toUTF8();
    }
    // The four symbols stand for four different currencies.
    EXPECT_NE(CellFormat::CurrencySymbolToCurrencyCode(u'€'), CellFormat::CurrencySymbolToCurrencyCode(u'£'));
    LocaleInfo::setCurrentForTesting(std::nullopt);
    WorkbookHelper::set_uiDefaultCurrencyCode(before);
}

// ---- a phone, in a process of its own
TEST(RozadeDirudAzaRazuzediPhone, Child) {
    if (!std::getenv("TSR_PHONE_CHILD")) GTEST_SKIP() << "run by RozadeDirudAzaRazuzediPhone.DefaultsAndRoot";
    HeadlessApplicationHost host(HeadlessHost::kPhoneSize);
    RozadeDirudAzaRazuzedi* delegate = launchOn(host);
    ASSERT_NE(delegate, nullptr);
    ASSERT_TRUE(IsIPhone());
    EXPECT_TRUE(delegate->getDocumentWrapToScreenWidth());
    EXPECT_EQ(delegate->splitController(), nullptr);
    auto* root = dynamic_cast<UINavigationController*>(host.host.window()->rootViewController());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root, delegate->navigationController());
    EXPECT_EQ(std::find(delegate->launchLog().begin(), delegate->launchLog().end(), "split view"),
              delegate->launchLog().end());
    // The first appearance pushed the document list over the services list.
    ASSERT_EQ(root->viewControllers().size(), 2u);
    auto* files = dynamic_cast<RootViewController*>(root->topViewController());
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->parentFolder()->toUTF8(), "");
    EXPECT_TRUE(dynamic_cast<RootViewController*>(root->viewControllers()[0].get())->topLevel());
}

TEST(RozadeDirudAzaRazuzediPhone, DefaultsAndRoot) {
    EXPECT_EQ(runChild("RozadeDirudAzaRazuzediPhone.Child", "TSR_PHONE_CHILD=1"), 0);
}

// ---- launches in a fresh home, each in a process of its own
TEST(RozadeDirudAzaRazuzediFreshHome, Child) {
    const char* home = std::getenv("TSR_LAUNCH_HOME");
    if (!home) GTEST_SKIP() << "run by RozadeDirudAzaRazuzediFreshHome.VersionRecordAndUserGuide";
    ::setenv("TESSARY_HOME", home, 1);
    std::optional<ScopedConfigurationOverride> version;
    if (const char* given = std::getenv("TSR_LAUNCH_VERSION"))
        version.emplace(ConfigurationValue::AppVersion, std::string(given));
    HeadlessApplicationHost host(HeadlessHost::kTabletSize);
    RozadeDirudAzaRazuzedi* delegate = launchOn(host);
    ASSERT_NE(delegate, nullptr);
    if (const char* password = std::getenv("TSR_LAUNCH_PASSWORD")) {
        delegate->setSecurityPassword(String::fromUTF8(password).get());
        delegate->setPasscode(String::fromUTF8(password).get());
    }
    // Handed-over files: the test put them in the inbox; each is opened on the next turn, on a
    // tablet in the detail pane, here by the stand-in editor.
    DetailViewController::setEditorMaker(DetailViewController::EditorKind::Spreadsheet, [] {
        return Ref<AbstractOfficeDocumentViewController>(make<tsr::testing::TestEditor>());
    });
    const std::string inbox = HandedOverInboxFolder()->toUTF8();
    std::error_code ignored;
    std::vector<std::string> handed;
    for (const auto& entry : std::filesystem::directory_iterator(inbox, ignored))
        handed.push_back(entry.path().string());
    std::sort(handed.begin(), handed.end());
    for (const std::string& path : handed) {
        const Ref<String> url = String::fromUTF8("file://" + path);
        EXPECT_TRUE(UIApplication::sharedApplication()->handleOpenURL(url.get(), nullptr));
        host.host.runUntilIdle();
        ASSERT_NE(delegate->openSheet(), nullptr) << path;
        std::printf("opened %s\n", delegate->openSheet()->filename()->toUTF8().c_str());
    }
    UIApplication::sharedApplication()->enterBackground();
}

TEST(RozadeDirudAzaRazuzediFreshHome, VersionRecordAndUserGuide) {
    if (!HavePythonModule("plistlib")) GTEST_SKIP() << "python3 is not installed";
    TemporaryFolder home;
    const std::string env = "TSR_LAUNCH_HOME='" + home.path().string() + "'";
    const std::string check = FixturePath("app/launch/check_launch.py") + " '" + home.path().string() + "' ";
    ASSERT_EQ(runChild("RozadeDirudAzaRazuzediFreshHome.Child", env), 0);
    ToolRun first = RunPythonChecker(check + "first");
    EXPECT_EQ(first.status, 0) << first.output;
    // The guide the user deletes is not put back by a later launch.
    std::filesystem::remove(home.path().string() + "/Documents/User guide.pdf");
    ASSERT_EQ(runChild("RozadeDirudAzaRazuzediFreshHome.Child", env), 0);
    ToolRun same = RunPythonChecker(check + "same");
    EXPECT_EQ(same.status, 0) << same.output;
    ASSERT_EQ(runChild("RozadeDirudAzaRazuzediFreshHome.Child", env + " TSR_LAUNCH_VERSION=2.0"), 0);
    ToolRun changed = RunPythonChecker(check + "changed");
    EXPECT_EQ(changed.status, 0) << changed.output;
}

TEST(RozadeDirudAzaRazuzediFreshHome, HandedOverWorkbooksAreStoredUnderFreeNamesAndOpened) {
    if (!HavePythonModule("openpyxl")) GTEST_SKIP() << "openpyxl is not installed";
    TemporaryFolder home;
    const std::string source = FixturePath("app/launch/Report.xlsx");
    const std::string inbox = home.path().string() + "/Documents/Inbox";
    std::filesystem::create_directories(inbox);
    const std::string env = "TSR_LAUNCH_HOME='" + home.path().string() + "' TSR_LAUNCH_PASSWORD=pa55-w0rd";
    for (int round = 0; round < 2; ++round) {
        std::filesystem::copy_file(source, inbox + "/Report.xlsx");
        ASSERT_EQ(runChild("RozadeDirudAzaRazuzediFreshHome.Child", env), 0);
        EXPECT_FALSE(std::filesystem::exists(inbox + "/Report.xlsx"));
    }
    const ToolRun check = RunPythonChecker(FixturePath("app/launch/check_handed_over.py") + " '" +
                                           home.path().string() + "' '" + source + "' pa55-w0rd");
    EXPECT_EQ(check.status, 0) << check.output;
}

// ---- handed-over files in this process's home
class HandedOverFiles : public ::testing::Test {
protected:
    void SetUp() override {
        delegate = launchOn(host);
        ASSERT_NE(delegate, nullptr);
        clearDocuments();
        inbox = HandedOverInboxFolder()->toUTF8();
        std::filesystem::create_directories(inbox);
    }
    void TearDown() override {
        // The document a hand opened finishes loading while its file is still there: loaded once
        // the files were gone, it would put up its "Not found" in whatever test runs next.
        host.host.advance(3);
        // A handed-over file that is no document leaves its error alert up: taken down, so that
        // the next test's alerts are not queued behind it.
        for (int i = 0; i < 8 && UIAlertView::currentAlert(); ++i) {
            const Ref<UIAlertView> alert(UIAlertView::currentAlert());
            alert->dismissWithClickedButtonIndex(0);
            RunLoop::mainRunLoop().runUntilIdle();
        }
        UIAlertView::takeShownAlerts();
        clearDocuments();
    }
    bool hand(const std::string& path) {
        const Ref<String> url = String::fromUTF8("file://" + path);
        const bool answer = delegate->applicationOpenURLSourceApplicationAnnotation(UIApplication::sharedApplication(),
                                                                                    url.get(), nullptr, nullptr);
        host.host.runUntilIdle();
        return answer;
    }
    HeadlessApplicationHost host{HeadlessHost::kTabletSize};
    RozadeDirudAzaRazuzedi* delegate = nullptr;
    std::string inbox;
};

TEST_F(HandedOverFiles, TakeTheFirstFreeCopyNameAndLeaveTheInbox) {
    WriteFileText(documentsFolder() + "/Report.xlsx", "one");
    WriteFileText(documentsFolder() + "/Report-Copy1.xlsx", "two");
    WriteFileText(inbox + "/Report.xlsx", "three");
    EXPECT_TRUE(hand(inbox + "/Report.xlsx"));
    EXPECT_EQ(ReadFileText(documentsFolder() + "/Report-Copy2.xlsx"), "three");
    EXPECT_FALSE(std::filesystem::exists(inbox + "/Report.xlsx"));
    ASSERT_NE(delegate->openSheet(), nullptr);
    EXPECT_EQ(delegate->openSheet()->filename()->toUTF8(), documentsFolder() + "/Report-Copy2.xlsx");
    EXPECT_EQ(delegate->openSheet()->name()->toUTF8(), "Report-Copy2");
    // A free name is kept as it is.
    WriteFileText(inbox + "/Notes.docx", "n");
    EXPECT_TRUE(hand(inbox + "/Notes.docx"));
    EXPECT_EQ(ReadFileText(documentsFolder() + "/Notes.docx"), "n");
}

TEST_F(HandedOverFiles, AnythingButARegularFileInTheInboxIsOpenedWhereItLiesAndNotCopied) {
    TemporaryFolder outside;
    WriteFileText(outside.path().string() + "/secret.xlsx", "outside");
    std::filesystem::create_symlink(outside.path().string() + "/secret.xlsx", inbox + "/Linked.xlsx");
    EXPECT_TRUE(hand(inbox + "/Linked.xlsx"));
    EXPECT_FALSE(std::filesystem::exists(documentsFolder() + "/Linked.xlsx"));
    EXPECT_TRUE(std::filesystem::is_symlink(inbox + "/Linked.xlsx"));
    // A path that climbs out of the inbox.
    WriteFileText(outside.path().string() + "/Budget.xlsx", "b");
    EXPECT_TRUE(hand(inbox + "/../../../" + outside.path().string() + "/Budget.xlsx"));
    EXPECT_FALSE(std::filesystem::exists(documentsFolder() + "/Budget.xlsx"));
    EXPECT_TRUE(std::filesystem::exists(outside.path().string() + "/Budget.xlsx"));
}

TEST_F(HandedOverFiles, AddressesThatAreNoneOfTheKindsAreNotRecognised) {
    EXPECT_FALSE(delegate->applicationOpenURLSourceApplicationAnnotation(nullptr, nullptr, nullptr, nullptr));
    const Ref<String> web = String::literal(u"https://example.org/x.xlsx");
    EXPECT_FALSE(delegate->applicationOpenURLSourceApplicationAnnotation(nullptr, web.get(), nullptr, nullptr));
    EXPECT_FALSE(delegate->applicationHandleOpenURL(nullptr, web.get()));
    const Ref<String> garbage = String::literal(u"not a url");
    EXPECT_FALSE(delegate->applicationOpenURLSourceApplicationAnnotation(nullptr, garbage.get(), nullptr, nullptr));
}

// ---- the local document list
class DocumentList : public ::testing::Test {
protected:
    void SetUp() override {
        delegate = launchOn(host);
        ASSERT_NE(delegate, nullptr);
        clearDocuments();
        folder = documentsFolder();
        delegate->setShowHiddenFiles(false);
        delegate->setShowFileExtensions(false);
    }
    void TearDown() override {
        delegate->setShowHiddenFiles(false);
        delegate->setSortType(2);
        delegate->setSubDir123(String::literal(u""));
        clearDocuments();
    }
    std::vector<std::string> names() {
        std::vector<std::string> listed;
        for (int32_t i = 0; i < delegate->getCountOfSpreadSheets(); ++i)
            listed.push_back(delegate->objectInListAtIndex(i)->name()->toUTF8());
        return listed;
    }
    HeadlessApplicationHost host{HeadlessHost::kTabletSize};
    RozadeDirudAzaRazuzedi* delegate = nullptr;
    std::string folder;
};

TEST_F(DocumentList, FoldersFirstVersionFilesNeverAndHiddenNamesOnlyWhenAsked) {
    for (const char* name :
         {"Budget.xlsx", "._3_Budget.xlsx", "._12_Budget.xlsx", ".hidden", "desktop.ini", "._a_note.txt"})
        WriteFileText(folder + "/" + name, "x");
    std::filesystem::create_directory(folder + "/Plans");
    std::filesystem::create_directory(folder + "/Bundle.workbook");
    delegate->setSortType(1);
    std::vector<std::string> listed = names();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0], "Plans");
    std::sort(listed.begin() + 1, listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"Plans", "Budget", "Bundle.workbook"}));
    delegate->setShowHiddenFiles(true);
    listed = names();
    std::sort(listed.begin() + 1, listed.end());
    EXPECT_EQ(listed,
              (std::vector<std::string>{"Plans", "._a_note", ".hidden", "Budget", "Bundle.workbook", "desktop"}));
}

TEST_F(DocumentList, CopyNamesAndRefusedNames) {
    const Ref<String> empty = String::literal(u"");
    const Ref<String> docx = String::literal(u".docx");
    EXPECT_EQ(delegate->getNextCopyFilenameFromName(String::literal(u"Notes").get(), docx.get(), empty.get())->toUTF8(),
              "Notes");
    WriteFileText(folder + "/Notes.docx", "1");
    WriteFileText(folder + "/Notes-Copy1.docx", "2");
    EXPECT_EQ(delegate->getNextCopyFilenameFromName(String::literal(u"Notes").get(), docx.get(), empty.get())->toUTF8(),
              "Notes-Copy2");
    std::filesystem::create_directory(folder + "/Plans.docx");
    EXPECT_EQ(delegate->getNextCopyFilenameFromName(String::literal(u"Plans").get(), docx.get(), empty.get())->toUTF8(),
              "Plans-Copy1");
    // Names that would leave the folder are refused wherever a path is built from them.
    for (const char16_t* bad : {u"..", u".", u"a/b", u"", u"../escape"}) {
        EXPECT_FALSE(IsAcceptableDocumentName(String::literal(bad).get())) << String::literal(bad)->toUTF8();
        delegate->setSubDir123(String::literal(bad));
        if (std::u16string_view(bad) != u"" && std::u16string_view(bad) != u"a/b") {
            delegate->reloadData();
            EXPECT_EQ(delegate->getCountOfSpreadSheets(), 0);
        }
    }
    EXPECT_FALSE(IsAcceptableDocumentName(String::create(std::u16string(u"a\0b", 3)).get()));
    delegate->setSubDir123(String::literal(u""));
    delegate->reloadData();
    ZozuraVerazEzazed* notes = delegate->sheetFromFilename(String::fromUTF8(folder + "/Notes.docx").get());
    ASSERT_NE(notes, nullptr);
    EXPECT_FALSE(delegate->renameSpreadSheet(notes, String::literal(u"../Escaped").get()));
    EXPECT_FALSE(delegate->createFolder(String::literal(u"../out").get()));
    EXPECT_FALSE(delegate->moveZozuraVerazEzazed(notes, String::literal(u"../..").get()));
    EXPECT_TRUE(std::filesystem::exists(folder + "/Notes.docx"));
}

TEST_F(DocumentList, RenameOntoAnExistingNameFailsAndMovingTakesACopyName) {
    WriteFileText(folder + "/A.txt", "a");
    WriteFileText(folder + "/B.txt", "b");
    std::filesystem::create_directory(folder + "/Box");
    WriteFileText(folder + "/Box/A.txt", "old");
    delegate->reloadData();
    ZozuraVerazEzazed* a = delegate->sheetFromFilename(String::fromUTF8(folder + "/A.txt").get());
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(delegate->renameSpreadSheet(a, String::literal(u"B").get()));
    EXPECT_EQ(ReadFileText(folder + "/A.txt"), "a");
    EXPECT_EQ(ReadFileText(folder + "/B.txt"), "b");
    EXPECT_TRUE(delegate->moveZozuraVerazEzazed(a, String::literal(u"Box").get()));
    EXPECT_EQ(ReadFileText(folder + "/Box/A-Copy1.txt"), "a");
    EXPECT_EQ(ReadFileText(folder + "/Box/A.txt"), "old");
    delegate->reloadData();
    ZozuraVerazEzazed* b = delegate->sheetFromFilename(String::fromUTF8(folder + "/B.txt").get());
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(delegate->renameSpreadSheet(b, String::literal(u"C").get()));
    EXPECT_EQ(ReadFileText(folder + "/C.txt"), "b");
    delegate->reloadData();
    ZozuraVerazEzazed* c = delegate->sheetFromFilename(String::fromUTF8(folder + "/C.txt").get());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(delegate->deleteSpreadSheet(c));
    EXPECT_FALSE(std::filesystem::exists(folder + "/C.txt"));
    ClearDocumentsFolder();
    EXPECT_TRUE(FolderEntries(folder).empty());
}

TEST_F(DocumentList, ALinkIsListedOnlyWhenItLeadsInsideTheDocumentFolder) {
    TemporaryFolder outside;
    WriteFileText(outside.path().string() + "/far.xlsx", "far");
    WriteFileText(folder + "/near.xlsx", "near");
    std::filesystem::create_symlink(outside.path().string() + "/far.xlsx", folder + "/Far.xlsx");
    std::filesystem::create_symlink(folder + "/near.xlsx", folder + "/Near.xlsx");
    delegate->setSortType(1);
    std::vector<std::string> listed = names();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"Near", "near"}));
}

TEST_F(DocumentList, SortsByTimeAndSizeWithFoldersFirstAndAnEmptyFolderGivesNothing) {
    delegate->reloadData();
    EXPECT_EQ(delegate->getCountOfSpreadSheets(), 0);
    WriteFileText(folder + "/small.txt", "1");
    WriteFileText(folder + "/large.txt", std::string(5000, 'x'));
    std::filesystem::create_directory(folder + "/Zeta");
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(folder + "/large.txt", now - std::chrono::hours(48));
    std::filesystem::last_write_time(folder + "/small.txt", now - std::chrono::hours(1));
    delegate->setSortType(3);
    EXPECT_EQ(names(), (std::vector<std::string>{"Zeta", "small", "large"}));
    delegate->setSortType(2);
    EXPECT_EQ(names(), (std::vector<std::string>{"Zeta", "small", "large"}));
    std::filesystem::last_write_time(folder + "/large.txt", now);
    delegate->reloadData();
    EXPECT_EQ(names(), (std::vector<std::string>{"Zeta", "large", "small"}));
}

TEST_F(DocumentList, SettersThatShapeTheListRebuildItAndTheOthersLeaveIt) {
    const struct {
        const char* name;
        void (RozadeDirudAzaRazuzedi::*set)(bool);
        bool reloads;
    } cases[] = {
        {"show extensions", &RozadeDirudAzaRazuzedi::setShowFileExtensions, true},
        {"show hidden", &RozadeDirudAzaRazuzedi::setShowHiddenFiles, true},
        {"folders first", &RozadeDirudAzaRazuzedi::setShowFoldersFirst, true},
        {"show sizes", &RozadeDirudAzaRazuzedi::setShowSizes, true},
        {"spell check", &RozadeDirudAzaRazuzedi::setDocumentSpellCheckEnabled, true},
        {"word count", &RozadeDirudAzaRazuzedi::setDocumentWordCountEnabled, true},
        {"full screen", &RozadeDirudAzaRazuzedi::setFullScreenOnLoad, true},
        {"paragraph markers", &RozadeDirudAzaRazuzedi::SetDrawParagraphMarkers, false},
        {"wrap to width", &RozadeDirudAzaRazuzedi::setDocumentWrapToScreenWidth, false},
        {"auto-save", &RozadeDirudAzaRazuzedi::setAutoSaveDisabled, false},
    };
    int serial = 0;
    for (const auto& c : cases) {
        delegate->reloadData();
        const int32_t before = delegate->getCountOfSpreadSheets();
        WriteFileText(folder + "/new" + std::to_string(serial++) + ".txt", "n");
        (delegate->*c.set)(false);
        EXPECT_EQ(delegate->getCountOfSpreadSheets(), c.reloads ? before + 1 : before) << c.name;
    }
    delegate->reloadData();
    const int32_t before = delegate->getCountOfSpreadSheets();
    WriteFileText(folder + "/sorted.txt", "s");
    delegate->setSortType(3);
    EXPECT_EQ(delegate->getCountOfSpreadSheets(), before + 1);
    delegate->setFullScreenOnLoad(true);
}

// ---- life cycle
TEST_F(DocumentList, OnlyActivationsAfterTheFirstRebuildTheList) {
    UIApplication* application = UIApplication::sharedApplication();
    delegate->reloadData();
    const int32_t before = delegate->getCountOfSpreadSheets();
    WriteFileText(folder + "/later.txt", "l");
    // The launch's own activation was the first: a later one rebuilds.
    application->resignActive();
    application->becomeActive();
    EXPECT_EQ(delegate->getCountOfSpreadSheets(), before + 1);
    // While authorisation is withdrawn an activation does nothing, and the list stays empty.
    delegate->setAuthorisedUpdateUI(false, false);
    delegate->reloadData();
    EXPECT_EQ(delegate->getCountOfSpreadSheets(), 0);
    delegate->setAuthorisedUpdateUI(true, false);
}

TEST_F(DocumentList, TheBackgroundClearsTheWordProcessorsClipboardOnlyWhenThePolicyForbidsIt) {
    const std::string preferences = std::string(std::getenv("TESSARY_HOME")) + "/Library/Preferences";
    std::filesystem::create_directories(preferences);
    const std::string policy = preferences + "/management.plist";
    UIPasteboard* pasteboard = UIPasteboard::generalPasteboard();
    const Ref<Data> clip = Data::create("para", 4);
    const std::u16string_view type = u"com.veltrane.scrivel.2";
    UIApplication* application = UIApplication::sharedApplication();
    ScopedConfigurationOverride managed(ConfigurationValue::EnterpriseManagementBuild, true);
    for (const bool forbidden : {false, true}) {
        WriteFileText(policy, std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                          "<key>features</key><dict><key>0x64</key><") +
                                  (forbidden ? "false" : "true") + "/></dict></dict></plist>\n");
        EXPECT_EQ(IsFeatureAllowed(kFeatureApplicationPasteboard), !forbidden);
        pasteboard->setDataForPasteboardType(clip.get(), type);
        application->enterBackground();
        const Ref<Data> left = pasteboard->dataForPasteboardType(type);
        EXPECT_EQ(left != nullptr && left->length() == 4, !forbidden) << forbidden;
        application->becomeActive();
    }
    std::filesystem::remove(policy);
    EXPECT_TRUE(IsFeatureAllowed(kFeatureApplicationPasteboard));
}

// Quitting saves the open document; with the disk full (the store's write seam) nothing can show
// an alert any more, so the edit that was not saved is said on standard error.
TEST_F(DocumentList, QuittingWithAnEditTheFullDiskKeepsOutSaysSo) {
    WriteFileText(folder + "/notes.txt", "one\ntwo\n");
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    item->setFilename(String::fromUTF8(folder + "/notes.txt"));
    item->setName(String::literal(u"notes"));
    bool asynchronous = false, password = false;
    ASSERT_TRUE(item->load(true, &asynchronous, &password));
    delegate->setOpenSheet(item.get());
    platformstore::setWriteFailureHookForTesting([](const std::string&) { return ENOSPC; });
    ::testing::internal::CaptureStderr();
    UIApplication::sharedApplication()->terminate();
    const std::string said = ::testing::internal::GetCapturedStderr();
    platformstore::setWriteFailureHookForTesting(nullptr);
    const std::string folderName = std::filesystem::path(folder).filename().string();
    EXPECT_EQ(said, "tessary: " + folder +
                        "/notes.txt: the last edits were not saved: There is no space left in the folder \u201C" +
                        folderName + "\u201D. Free some space and save again.\n");
    EXPECT_EQ(ReadFileText(folder + "/notes.txt"), "one\ntwo\n");
    delegate->setOpenSheet(nullptr);
}

TEST_F(DocumentList, TerminatingWithNoOpenDocumentWritesTheSettingsAndDropsTheList) {
    delegate->setDefaultPaperSize(7);
    EXPECT_EQ(delegate->openSheet(), nullptr);
    UIApplication::sharedApplication()->terminate();
    EXPECT_NE(ReadFileText(settingsFile()).find("newDocumentPaperSize"), std::string::npos);
    EXPECT_EQ(delegate->spreadSheetList(), nullptr);
    EXPECT_EQ(delegate->navigationController(), nullptr);
    delegate->setDefaultPaperSize(0);
}

// The editors' base controller on the headless host and its virtual clock, with the least editor
// of TestEditor.h on files LibreOffice saved (tests/fixtures/editor/base, see NOTE there): the
// busy overlay by file size, the password prompt, the close question, the auto-save timeline,
// Save As and its overwrite question, failed saves; and the transient labels it shows. What it
// saves is read back by openpyxl, xlrd or Python's csv module through check_saved.py.
#include <gtest/gtest.h>

#include <cerrno>

#include <cmath>
#include <filesystem>
#include <string>

#include "Classes/BuildConfiguration.h"
#include "Classes/UI/AbstractOfficeDocumentViewController.h"
#include "Classes/UI/SaveAs/SaveAsViewController.h"
#include "Classes/UI/ToastLabel.h"
#include "Classes/UI/UITextAlert.h"
#include "Classes/UI/ZoomLabel.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Number.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/text/TextDrawing.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/TestEditor.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// Ends in a slash, so a fixture's name is appended as it stands, even one that climbs out of the
// folder with "../..".
const std::string kEditorFixtures = FixturePath("editor/base/");
// The escapes are the UTF-8 bytes of one letter outside ASCII, so the password also tests that the
// encoding survives the prompt and the file. A hex escape takes in every hex digit after it; the s
// that follows ends it here.
const char* const kProtectedPassword = "p\xc3\xa4ss-W0rd";

// The alerts shown since the last call.
std::vector<Ref<UIAlertView>> shownAlerts() { return UIAlertView::takeShownAlerts(); }

// An alert without a title gives an empty string, so a comparison fails with a message instead of
// reading through null.
std::string titleOf(const UIAlertView* alert) { return alert->title() ? alert->title()->toUTF8() : ""; }

// Answers null when no sheet is up, which the tests use to check that no question was asked.
UIActionSheet* visibleSheet(UIView* root) { return VisibleActionSheet(root); }

// One editor on one copy of a fixture, shown on the host in a navigation controller.
struct EditorOnHost {
    // Members are destroyed in reverse order, so the host, declared first, outlives the navigation
    // controller, the editor and the item that were shown on it.
    HeadlessHost host;
    DocumentsFolder folder;
    Ref<TestEditor> editor = make<TestEditor>();
    Ref<UINavigationController> navigation = make<UINavigationController>(editor);
    // The same item that the editor gets in the constructor. Tests set its password, service or
    // save-back details between construction and open(), because loading reads them.
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();

    // Prepares the document but shows nothing; loading begins with show() or open(). A fixture
    // from another folder needs a plain name of its own, for the name is also that of the copy in
    // the documents folder.
    explicit EditorOnHost(const std::string& fixture, std::string name = "") {
        if (name.empty()) name = fixture;
        // The editor works on this copy, so its saves leave the fixture as it was and check() can
        // compare the saved file with the original.
        std::filesystem::copy_file(kEditorFixtures + fixture, folder.native(name));
        item->setFilename(folder.engine(name));
        // The name goes without its extension: "plain.xlsx" becomes "plain", which the Save As
        // form later offers as the file name.
        item->setName(String::fromUTF8(std::filesystem::path(name).stem().string()));
        // Must be set before the editor is shown, since the size decides whether the busy overlay
        // goes up.
        item->setFileSize(std::filesystem::file_size(folder.native(name)));
        editor->setSheet(item);
        // A setting for the whole process, not for this editor. Where a test keeps several of
        // these objects alive, the folder of the last one built is in force.
        platformstore::setDocumentsFolder(folder.path().string());
        // Drops alerts left from before, so that a test which counts alerts starts from none.
        shownAlerts();
    }
    // The body runs before the members are destroyed, so the timer is stopped while the host and
    // its clock still exist.
    ~EditorOnHost() {
        editor->StopAutoSaveTimer();
        platformstore::setDocumentsFolder(std::nullopt);
        shownAlerts();
    }
    // A person taps the sheet's button.
    void press(UIActionSheet* sheet, int32_t index) {
        // A negative index becomes a huge unsigned one and fails here too. A failed ASSERT leaves
        // press() but not the test that called it, which goes on without the tap.
        ASSERT_LT(size_t(index), sheet->buttons().size());
        UIButton* button = sheet->buttons()[size_t(index)].get();
        ASSERT_NE(button, nullptr);
        // The tap goes to the host, not to the button, so the button's rectangle is converted out
        // of its own coordinates and its middle is hit: a button at 10, 20 of size 100 by 40 is
        // tapped at 60, 40.
        const Rect r = button->convertRectToView(button->bounds(), nullptr);
        // Each press costs a second of the virtual clock, which counts towards any timer that is
        // running, auto-save included.
        host.advance(1);
        host.tap({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
        host.runUntilIdle();
    }
    // Runs what is due now without letting the load's short delay pass, so a test can look at the
    // editor between its appearance and the loading.
    void show() {
        host.window()->setRootViewController(navigation);
        host.window()->makeKeyAndVisible();
        host.runUntilIdle();
    }
    void open() {
        show();
        // Longer than the 0.1 s within which OverlayBySize finds a file loaded, so a local file
        // has been read, or has raised its alert, when open() returns.
        host.advance(0.2);
    }
    // Read from the item each time, so it follows the document to its new file after a Save As.
    std::string path() const { return item->filename()->toUTF8(); }
    // The auto-save timer started again on a whole second of the clock, so that the times the
    // timeline is checked at are exact; answers that second.
    double restartAutoSaveOnWholeSecond() {
        // With the clock at 12.3 the host is moved on by 0.7 to 13; on a whole second it is not
        // moved at all.
        const double now = Date::now()->timeIntervalSinceReferenceDate();
        host.advance(std::ceil(now) - now);
        editor->StartAutoSaveTimer();
        return Date::now()->timeIntervalSinceReferenceDate();
    }
    // The edit is given as a cell name and its value, while typeIntoCell takes column and row
    // counted from zero: typeIntoCell(1, 2, u"99") is checked as "B3=99". An edit of "B2=1200"
    // stands for a file that was not changed.
    ToolRun check(const std::string& original, const std::string& saved, const std::string& edit,
                  const char* password = nullptr) {
        // The line goes through a shell with each argument in single quotes, so none of them may
        // contain a single quote.
        std::string line = "'" + kEditorFixtures + "check_saved.py' '" + original + "' '" + saved + "' '" + edit + "'";
        if (password) line += std::string(" --password '") + password + "'";
        return RunPythonChecker(line);
    }
};

// The argument is evaluated once, since it starts a process. A missing Python package skips the
// rest of the calling test, not just this check, because GTEST_SKIP returns from the function the
// macro stands in; the macro therefore fits only functions that return void.
#define EXPECT_CHECKED(run)                                                                  \
    do {                                                                                     \
        const ToolRun checked_ = (run);                                                      \
        if (checked_.status == kToolMissing) GTEST_SKIP() << "no openpyxl/xlrd/msoffcrypto"; \
        EXPECT_EQ(checked_.status, 0) << checked_.output;                                    \
    } while (0)

}  // namespace

// --- the transient labels ------------------------------------------------------------------------

TEST(TransientLabels, ZoomLabelAndToastSizes) {
    const Ref<ZoomLabel> label = make<ZoomLabel>(RectMake(0, 0, 50, 50));
    // Without text only the padding is left, 20 across and 10 down. The size offered plays no
    // part: 500 by 500 here and an empty size below follow the same rule.
    EXPECT_EQ(label->sizeThatFits({500, 500}), (Size{20, 10}));
    label->setText(u"150%"_s.get());
    const Size text = text::SizeWithFont(u"150%", label->font());
    EXPECT_EQ(label->sizeThatFits({}), (Size{text.width + 20, text.height + 10}));
    EXPECT_TRUE(label->clipsToBounds());

    const Ref<UIView> first = ext::UIView::viewWithFrame(RectMake(0, 0, 300, 400));
    const Ref<UIView> second = ext::UIView::viewWithFrame(RectMake(0, 0, 200, 400));
    ToastLabel* toast = ToastLabel::labelWithTitle(nullptr, first.get(), RectMake(0, 100, 300, 300));
    // With no title the toast is just its padding, 12 by 8. It is centred across, (300 − 12) / 2 =
    // 144, and stands 4 points below the rectangle's top at 100.
    EXPECT_EQ(toast->frame(), RectMake(144, 104, 12, 8));
    EXPECT_TRUE(toast->isHidden());
    EXPECT_EQ(toast, ToastLabel::defaultInstance());
    // The same one toast moves to the second view.
    EXPECT_EQ(ToastLabel::labelWithTitle(u"Auto saving..."_s.get(), second.get(), RectMake(0, 0, 1, 1)), toast);
    EXPECT_EQ(toast->superview(), second.get());
    EXPECT_TRUE(first->subviews().empty());
    // Hiding also takes the toast out of its view. As one instance serves everybody, it would
    // otherwise stay attached to a view of this test.
    toast->hide();
    EXPECT_EQ(toast->superview(), nullptr);
}

TEST(TransientLabels, ToastSustainTime) {
    HeadlessHost host;
    ToastLabel* toast = ToastLabel::labelWithTitle(u"Saved"_s.get(), host.window(), RectMake(0, 0, 10, 10));
    toast->show();
    EXPECT_FALSE(toast->hasSustainTimer());  // 0: up until hidden
    host.advance(100);
    EXPECT_FALSE(toast->isHidden());
    // Set while the toast is already up; the show() that follows starts the countdown.
    toast->setSustainDuration(1.5);
    toast->show();
    // 1.4 s falls short of the 1.5 s; the 0.2 s after it make 1.6 s, by which time the timer has
    // hidden the toast and removed it from the window.
    host.advance(1.4);
    EXPECT_FALSE(toast->isHidden());
    host.advance(0.2);
    EXPECT_TRUE(toast->isHidden());
    EXPECT_EQ(toast->superview(), nullptr);
}

TEST(TransientLabels, TextAlertButtons) {
    const Ref<String> cancel = u"Cancel"_s, one = u"One"_s, two = u"Two"_s;
    // Built by the constructor, the alert takes Cancel and One and drops Two. The factory below
    // adds the remaining titles as well, which gives three buttons.
    const Ref<UITextAlert> direct =
        make<UITextAlert>(u"T"_s.get(), u"M"_s.get(), nullptr, cancel.get(), ext::ButtonTitles{one.get(), two.get()});
    EXPECT_EQ(direct->numberOfButtons(), 2);  // only the first other title
    EXPECT_EQ(direct->alertViewStyle(), UIAlertView::Style::PlainTextInput);
    ASSERT_NE(direct->textField(), nullptr);
    EXPECT_EQ(direct->textField()->traits().autocapitalizationType, UITextInputTraits::Autocapitalization::Sentences);
    // The null ends the list of titles and does not become a button: Cancel, One and Two make
    // three. The template argument makes the result a UITextAlert, so its text field can be
    // reached without a cast.
    const Ref<UITextAlert> made = ext::UIAlertView::alertWithTitle<UITextAlert>(
        u"T"_s.get(), nullptr, nullptr, cancel.get(), {one.get(), two.get(), nullptr});
    EXPECT_EQ(made->numberOfButtons(), 3);
    EXPECT_EQ(made->cancelButtonIndex(), 0);
    EXPECT_NE(made->textField(), nullptr);
}

// --- loading -------------------------------------------------------------------------------------

TEST(EditorLoading, OverlayBySize) {
    struct Case {
        const char* fixture;
        bool overlay;
    };
    // The two sized fixtures stand on either side of the limit: 30 × 1024 = 30720 bytes still
    // opens without an overlay, one byte more brings it up.
    const Case cases[] = {{"plain.xlsx", false}, {"size-30720.xlsx", false}, {"size-30721.xlsx", true}};
    for (const Case& c : cases) {
        EditorOnHost on(c.fixture);
        on.show();
        EXPECT_EQ(on.editor->overlayShown(), c.overlay) << c.fixture;
        if (c.overlay) EXPECT_EQ(on.editor->activityScreen()->actionText()->toUTF8(), "Opening...");
        EXPECT_FALSE(on.item->isLoaded()) << "loading waits for the overlay to be drawn";
        on.host.advance(0.1);
        EXPECT_TRUE(on.item->isLoaded()) << c.fixture;
        EXPECT_FALSE(on.editor->overlayShown()) << c.fixture;
        // For a local file the content is built before the editor is told that loading ended. The
        // order turns round when the first attempt yields no document, as with a download or a
        // password.
        EXPECT_EQ(on.editor->events, (std::vector<std::string>{"built", "loaded"})) << c.fixture;
        EXPECT_TRUE(on.editor->isAutoSaveTimerRunning());
        // Shown again: not loaded a second time.
        on.editor->viewDidAppear(false);
        on.host.advance(1);
        EXPECT_EQ(on.editor->events.size(), 2u);
    }
}

namespace {

// A service whose fetch and upload run in the background: the item's load answers
// "asynchronous", a save starts an upload; the test plays the service's callbacks.
struct FetchingService : StorageService {
    // What loadFile hands out at once. The tests point it at the item's own copy, so the
    // "downloaded" file is already in place when they play its arrival.
    Ref<String> local;
    int uploads = 0;
    // Names the file and answers true but calls nobody back, which leaves the load open until the
    // test goes on with loadDownloadedSheet.
    bool loadFile(CloudBaseItem*, Ref<String>* filename) override {
        *filename = local;
        return true;
    }
    // Counts the upload and writes nothing, so whatever a test finds in the local file was put
    // there by the editor itself.
    bool saveFile(const String*, const String*, CloudBaseItem*, Object*) override {
        ++uploads;
        return true;
    }
    // Plays the end of a fetch or an upload. The pair is copied first, so a callback that changes
    // the service's registrations does not change the pair being called; with no callback
    // registered nothing happens.
    void finish(Pair which) {
        const CallbackPair callback = pair(which);
        if (callback.selector) callback.selector(callback.target.get(), nullptr);
    }
};

}  // namespace

TEST(EditorLoading, DownloadArrivingLateKeepsTheOverlay) {
    EditorOnHost on("plain.xlsx");
    const Ref<FetchingService> service = make<FetchingService>();
    service->local = on.item->filename();
    on.item->setService(service);
    // The same file gets no overlay by its size, as OverlayBySize shows; here the service alone
    // calls for one.
    EXPECT_TRUE(on.editor->shouldShowActivityScreen(on.item.get()));
    on.open();
    EXPECT_TRUE(on.editor->overlayShown());
    EXPECT_FALSE(on.item->isLoaded());
    EXPECT_EQ(on.editor->events, (std::vector<std::string>{"loaded"}));  // told, though nothing is built
    // Half a minute passes with the overlay still up, as in a slow download; the next call then
    // stands for the file's arrival.
    on.host.advance(30);
    on.editor->loadDownloadedSheet(nullptr);
    EXPECT_TRUE(on.item->isLoaded());
    EXPECT_FALSE(on.editor->overlayShown());
    EXPECT_EQ(on.editor->events.back(), "built");
    on.item->setService(nullptr);
}

TEST(EditorLoading, WrongThenRightPassword) {
    EditorOnHost on("protected.xls");
    on.open();
    std::vector<Ref<UIAlertView>> alerts = shownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(titleOf(alerts[0].get()), "Password required");
    EXPECT_EQ(alerts[0]->tag(), AbstractOfficeDocumentViewController::kPasswordAlertTag);
    // Keeps the first alert alive. The vector is filled anew below, and the plain pointer to its
    // text field is read once more after that.
    const Ref<UIAlertView> firstPrompt = alerts[0];
    UITextField* field = cast<UITextAlert>(firstPrompt.get())->textField();
    EXPECT_TRUE(field->isSecureTextEntry());
    // Holds for a file of either size: the overlay is still up behind the prompt, or the file is
    // too small to have had one.
    EXPECT_TRUE(on.editor->overlayShown() || !on.editor->shouldShowActivityScreen(on.item.get()));

    field->setText(u"wrong"_s);
    // Button 1 submits the password; button 0 is Cancel, which DialogAnswersByTag covers.
    alerts[0]->dismissWithClickedButtonIndex(1);
    alerts = shownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(titleOf(alerts[0].get()), "Wrong password");
    EXPECT_EQ(field->text() ? field->text()->toUTF8() : "", "") << "the used password is cleared from the field";

    cast<UITextAlert>(alerts[0].get())->textField()->setText(String::fromUTF8(kProtectedPassword));
    alerts[0]->dismissWithClickedButtonIndex(1);
    // No time has to pass here: the load is tried again within the dismissal itself, unlike the
    // first one, which waited for the overlay.
    EXPECT_TRUE(on.item->isLoaded());
    EXPECT_TRUE(shownAlerts().empty());
    // "loaded" comes first because the attempt that ended in the prompt already reported its end.
    // The wrong password adds no event of its own.
    EXPECT_EQ(on.editor->events, (std::vector<std::string>{"loaded", "built"}));
}

TEST(EditorLoading, DialogAnswersByTag) {
    // Each alert tag with each answer: whether the editor leaves its document.
    struct Case {
        const char* fixture;
        int32_t button;
        const char* title;
        bool closes;
    };
    const Case cases[] = {
        {"protected.xls", 0, "Password required", true},  // Cancel on the prompt
        {"broken.xlsx", 0, "Load Failed", true},  // a package cut short
    };
    for (const Case& c : cases) {
        EditorOnHost on(c.fixture);
        on.open();
        std::vector<Ref<UIAlertView>> alerts = shownAlerts();
        ASSERT_EQ(alerts.size(), 1u) << c.fixture;
        EXPECT_EQ(titleOf(alerts[0].get()), c.title);
        alerts[0]->dismissWithClickedButtonIndex(c.button);
        // The test for an empty list comes first, since back() on an empty vector is undefined.
        EXPECT_EQ(!on.editor->events.empty() && on.editor->events.back() == "closed", c.closes) << c.fixture;
        EXPECT_FALSE(on.editor->overlayShown());
    }
    {
        // In force until the end of this block, and made before the editor so that it covers the
        // load. The file then counts as one that cannot be opened, and the alert carries the
        // load-failed tag instead of the password one.
        ScopedConfigurationOverride noEncryption(ConfigurationValue::EncryptedFilesSupported, false);
        EditorOnHost on("protected.xls");
        on.open();
        std::vector<Ref<UIAlertView>> alerts = shownAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(titleOf(alerts[0].get()), "Passworded File");
        EXPECT_EQ(alerts[0]->tag(), AbstractOfficeDocumentViewController::kLoadFailedAlertTag);
    }
    // An alert of another tag is not the base's.
    EditorOnHost on("plain.xlsx");
    const Ref<UIAlertView> other = make<UIAlertView>();
    other->setTag(77);
    // False tells the caller that the alert was not handled, which leaves a derived editor free to
    // use tags of its own.
    EXPECT_FALSE(on.editor->handleAlertView(other.get(), 1));
}

// --- closing -------------------------------------------------------------------------------------

TEST(EditorClosing, UnchangedClosesAtOnceChangedAsksOnce) {
    EditorOnHost on("plain.xlsx");
    on.open();
    on.editor->closeDocument();
    EXPECT_EQ(on.editor->events.back(), "closed");
    EXPECT_EQ(visibleSheet(on.host.window()), nullptr);

    // A second editor with a host and folder of its own; the first one stays alive until the end
    // of the test.
    EditorOnHost changed("plain.xlsx");
    changed.open();
    changed.editor->typeIntoCell(1, 2, u"99");
    changed.editor->closeDocument();
    changed.editor->closeDocument();  // Close twice: one question
    changed.host.runUntilIdle();
    UIActionSheet* sheet = visibleSheet(changed.host.window());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->tag(), AbstractOfficeDocumentViewController::kCloseActionSheetTag);
    EXPECT_EQ(sheet->buttonTitleAtIndex(0)->toUTF8(), "Don't Save");
    EXPECT_EQ(sheet->buttonTitleAtIndex(1)->toUTF8(), "Save");
    // Finding one sheet would not show that a second lies behind it, so the whole view tree is
    // walked and the sheets are counted.
    size_t sheets = 0;
    ext::UIView::iterateWithTarget(
        changed.host.window(),
        [&](UIView* view, ext::UIView::IterationRecord*) { sheets += cast<UIActionSheet>(view) != nullptr; }, nullptr);
    EXPECT_EQ(sheets, 1u);
    changed.press(sheet, 1);
    // With a local file the save finishes inside the answer to the question, so "closed" follows
    // "saved" with no wait. StorageServiceUploads shows the case that has to wait.
    EXPECT_EQ(changed.editor->events, (std::vector<std::string>{"built", "loaded", "saved", "closed"}));
    EXPECT_CHECKED(changed.check(kEditorFixtures + "plain.xlsx", changed.path(), "B3=99"));

    // A save-back document offers "Save Back".
    EditorOnHost back("plain.xlsx");
    // Set before open(), because the auto-save timer is started or left out when the document
    // loads.
    back.item->setSaveBack(SaveBackInfo::infoWithUTI(u"org.example.sender"_s.get()));
    back.item->saveBack()->setType(SaveBackInfo::kSaveBackEditAndReturn);
    back.open();
    back.editor->typeIntoCell(0, 0, u"x");
    back.editor->closeDocument();
    back.host.runUntilIdle();
    sheet = visibleSheet(back.host.window());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->buttonTitleAtIndex(1)->toUTF8(), "Save Back");
    EXPECT_FALSE(back.editor->isAutoSaveTimerRunning()) << "a save-back document is never auto-saved";
    back.press(sheet, 2);  // Cancel
    // Cancel has to clear this mark: while it is set a further Close asks nothing, as the double
    // call above shows.
    EXPECT_FALSE(back.editor->closeActionSheetActive());
}

TEST(EditorClosing, LeavingDropsEveryTimer) {
    EditorOnHost on("plain.xlsx");
    on.open();
    on.editor->typeIntoCell(1, 1, u"5");
    // 55 s here and the one second press() takes stay below the first tick at 60 s, so the editor
    // is left with a recent change and the timer about to fire.
    on.host.advance(55);
    on.editor->closeDocument();
    UIActionSheet* sheet = visibleSheet(on.host.window());
    ASSERT_NE(sheet, nullptr);
    on.press(sheet, 0);  // Don't Save
    EXPECT_FALSE(on.editor->isAutoSaveTimerRunning());
    // Ten times the normal interval: a timer that had survived would have written a copy by now.
    on.host.advance(600);
    EXPECT_TRUE(on.editor->autoSavedPaths.empty());
    // Asks about this editor's view and not whether the toast is hidden, since the one toast is
    // shared with other editors.
    EXPECT_FALSE(ToastLabel::defaultInstance()->isDescendantOfView(on.editor->view()));
    EXPECT_CHECKED(on.check(kEditorFixtures + "plain.xlsx", on.path(), "B2=1200"));
}

// --- auto-save -----------------------------------------------------------------------------------

TEST(EditorAutoSave, Timeline) {
    // Ticks every 60 s from the timer's start, then every 2 s after a tick found the last change
    // too recent, back to 60 s after an attempt. Rows: when cells were typed (seconds after the
    // timer started) and when the auto-save copy is written.
    struct Case {
        std::vector<double> edits;
        // Counted from the timer's start like the edits, with the 0.1 s between the toast and the
        // writing already added.
        double savedAt;  // 0: not within the run
    };
    // clang-format off
    const Case cases[] = {
        {{55.0}, 62.0 + 0.1},          // exactly 5.0 s old at the tick: not yet; 7.0 s at 62
        {{54.9}, 60.0 + 0.1},          // 5.1 s old: saved (0.1 s after the toast)
        {{50, 53, 56, 59, 62, 65, 68}, 74.0 + 0.1},  // typing through the ticks: first quiet tick
        {{}, 0},                       // clean: never
    };
    // clang-format on
    for (const Case& c : cases) {
        EditorOnHost on("plain.xlsx");
        on.open();
        const double start = on.restartAutoSaveOnWholeSecond();
        double at = 0;
        // In the third case the last edits fall at 59, 62, 65 and 68. The tick at 60 finds a
        // change 1 s old and the ticks go over to every 2 s; at 70 and 72 the change at 68 is 2
        // and 4 s old, at 74 it is 6 s old, and the copy is written at 74.1.
        for (double edit : c.edits) {
            // The edits are times from the start, the host takes steps: 50 and 53 become steps of
            // 50 and 3.
            on.host.advance(edit - at);
            at = edit;
            on.editor->typeIntoCell(2, 3, u"typed");
        }
        // Each case ends at 130 s whatever its last edit. For the first two that lies past the
        // next tick, about 60 s after their save, so the check for a single copy also covers a
        // tick with nothing new.
        on.host.advance(130 - at);
        if (c.savedAt == 0) {
            EXPECT_TRUE(on.editor->autoSavedPaths.empty());
            continue;
        }
        // An ASSERT, because the lines below read the first element.
        ASSERT_FALSE(on.editor->autoSavedPaths.empty()) << c.edits.size();
        EXPECT_NEAR(on.editor->autoSaveTimes[0] - start, c.savedAt, 1e-6) << c.edits.size();
        EXPECT_EQ(on.editor->autoSavedPaths.size(), 1u) << "unchanged since the auto-save: not again";
        EXPECT_TRUE(on.editor->IsDirty()) << "an auto-save leaves the document dirty";
        EXPECT_EQ(on.editor->timeIntervalBetweenAutosaves(), 60.0);
        EXPECT_CHECKED(on.check(kEditorFixtures + "plain.xlsx", on.editor->autoSavedPaths[0], "C4=typed"));
        EXPECT_CHECKED(on.check(kEditorFixtures + "plain.xlsx", on.path(), "B2=1200"));  // the file itself unchanged
        // Removed so that no case leaves an auto-save copy behind for the next one.
        std::filesystem::remove(on.editor->autoSavedPaths[0]);
    }
}

TEST(EditorAutoSave, ToastShownUntilTheSave) {
    EditorOnHost on("plain.xlsx");
    on.open();
    on.editor->typeIntoCell(0, 5, u"t");
    // The cell was typed before the timer starts, so at the first tick the change is at least 60 s
    // old, well past the 5 s of quiet that a save needs.
    on.restartAutoSaveOnWholeSecond();
    on.host.advance(60.0);  // the tick: the toast goes up, the save waits 0.1 s
    ToastLabel* toast = ToastLabel::defaultInstance();
    EXPECT_FALSE(toast->isHidden());
    EXPECT_TRUE(on.editor->autoSavedPaths.empty());
    EXPECT_EQ(toast->superview(), on.editor->view());
    EXPECT_EQ(toast->text()->toUTF8(), "Auto saving...");
    on.host.advance(0.1);
    EXPECT_EQ(toast->superview(), nullptr);
    EXPECT_EQ(on.editor->autoSavedPaths.size(), 1u);
}

// --- saving --------------------------------------------------------------------------------------

TEST(EditorSaving, FailedSaveKeepsTheChangesAndSaysSo) {
    EditorOnHost on("plain.xlsx");
    on.open();
    on.editor->typeIntoCell(1, 1, u"1");
    // The item's file is a folder now: no write can put a file there, the superuser's neither.
    const std::string blocked = on.folder.native("blocked.xlsx");
    std::filesystem::create_directory(blocked);
    // The item is redirected after loading, so the editor holds a good document and the failure
    // comes from the writing alone.
    on.item->setFilename(String::fromUTF8(blocked));
    EXPECT_FALSE(on.editor->save());
    std::vector<Ref<UIAlertView>> alerts = shownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(titleOf(alerts[0].get()), "Save Failed");
    EXPECT_EQ(alerts[0]->message()->toUTF8(), "The folder is read-only. Try saving to a different folder.");
    EXPECT_TRUE(on.editor->IsDirty());
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    // The two entries are the fixture's copy and the blocked folder.
    EXPECT_EQ(on.folder.entries().size(), 2u) << "no temporary file left behind";
}

// A full disk (through the store's write seam) is said as what it is, with the folder, and a save
// that had room for the document but not for its old version says the version was not kept.
TEST(EditorSaving, AFullDiskIsSaidAsSuchAndAVersionNotKeptToo) {
    struct Case {
        const char* what;
        // Gets the path about to be written and answers an errno value; 0 lets the write go ahead.
        // That is how the second case fails the version's file, picked out by its name, and lets
        // the document through.
        platformstore::WriteFailureHook hook;
        bool saved;
        const char* title;
        std::string message;  // after the folder's name
    };
    const Case cases[] = {
        {"no room at all", [](const std::string&) { return ENOSPC; }, false, "Save Failed",
         "\u201D. Free some space and save again."},
        {"no room for the version",
         [](const std::string& path) { return path.find("/._0_") != std::string::npos ? ENOSPC : 0; }, true,
         "Version Not Kept", "\u201D."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorOnHost on("plain.xlsx");
        on.open();
        on.editor->typeIntoCell(1, 1, u"1");
        // In place for the save alone: opening is not disturbed, and the hook is gone before any
        // assertion can leave the test.
        platformstore::setWriteFailureHookForTesting(c.hook);
        const bool saved = on.editor->save();
        platformstore::setWriteFailureHookForTesting(nullptr);
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(on.editor->IsDirty(), !c.saved);
        std::vector<Ref<UIAlertView>> alerts = shownAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(titleOf(alerts[0].get()), c.title);
        const std::string message = alerts[0]->message()->toUTF8();
        // The folder's name with its opening quotation mark; the closing one starts the case's own
        // text. The end of the message is matched exactly and its beginning is searched for, which
        // leaves what stands between them open.
        const std::string folder = "\u201C" + on.folder.path().filename().string();
        EXPECT_TRUE(message.ends_with(folder + c.message)) << message;
        EXPECT_NE(message.find(c.saved ? "its previous version could not be kept: there is no space left"
                                       : "There is no space left in the folder"),
                  std::string::npos)
            << message;
    }
}

TEST(EditorSaving, StorageServiceUploads) {
    EditorOnHost on("plain.xlsx");
    const Ref<FetchingService> service = make<FetchingService>();
    service->local = on.item->filename();
    on.item->setService(service);
    on.open();
    // The file has to arrive before there is a document to type into; open() alone leaves this
    // item unloaded.
    on.editor->loadDownloadedSheet(nullptr);
    ASSERT_TRUE(on.item->isLoaded());
    on.editor->typeIntoCell(1, 1, u"11");

    // A save from the Save command: the overlay stays until the upload is done, the editor stays.
    EXPECT_TRUE(on.editor->save());
    EXPECT_EQ(service->uploads, 1);
    EXPECT_TRUE(on.editor->overlayShown());
    service->finish(StorageService::Pair::Saved);
    EXPECT_FALSE(on.editor->overlayShown());
    EXPECT_NE(on.editor->events.back(), "closeSheet");
    // A failed upload says so and takes the overlay down.
    on.editor->showActivityScreen(true);
    service->finish(StorageService::Pair::Error);
    std::vector<Ref<UIAlertView>> alerts = shownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message()->toUTF8(), "The file could not be saved.");
    EXPECT_FALSE(on.editor->overlayShown());

    // The close question's save waits for the upload, which then closes the editor.
    on.editor->typeIntoCell(1, 1, u"12");
    on.editor->closeDocument();
    UIActionSheet* sheet = visibleSheet(on.host.window());
    ASSERT_NE(sheet, nullptr);
    on.press(sheet, 1);
    EXPECT_TRUE(on.editor->overlayShown());
    // For a local file the editor would be closed by this point; here it must stay until the
    // service reports back, or a failed upload would have no editor to tell.
    EXPECT_NE(on.editor->events.back(), "closed");
    service->finish(StorageService::Pair::Saved);
    EXPECT_EQ(on.editor->events.back(), "closeSheet");
    // The service writes nothing, so the new value shows that the editor saved to the local file
    // before handing it over.
    EXPECT_CHECKED(on.check(kEditorFixtures + "plain.xlsx", on.path(), "B2=12"));
    on.item->setService(nullptr);
}

TEST(EditorSaving, SaveCommandAsksUnlessSaveAsIsOff) {
    EditorOnHost on("plain.xlsx");
    on.open();
    on.editor->typeIntoCell(1, 1, u"7");
    on.editor->doSaveWithPrompt();
    UIActionSheet* sheet = visibleSheet(on.host.window());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->tag(), AbstractOfficeDocumentViewController::kSaveActionSheetTag);
    on.press(sheet, 0);  // Save
    // The save waits behind the overlay so that the overlay can be drawn first; 0.1 s later it has
    // been done.
    EXPECT_TRUE(on.editor->overlayShown());
    EXPECT_EQ(on.editor->activityScreen()->actionText()->toUTF8(), "Saving...");
    on.host.advance(0.1);
    EXPECT_EQ(on.editor->events.back(), "saved");
    EXPECT_CHECKED(on.check(kEditorFixtures + "plain.xlsx", on.path(), "B2=7"));

    // Without Save As there is nothing to choose between, so the command goes straight to the
    // save.
    on.editor->setSupportsSaveAs(false);
    on.editor->typeIntoCell(1, 1, u"8");
    on.editor->doSaveWithPrompt();
    EXPECT_EQ(visibleSheet(on.host.window()), nullptr);
    on.host.advance(0.1);
    EXPECT_CHECKED(on.check(kEditorFixtures + "plain.xlsx", on.path(), "B2=8"));
}

TEST(EditorSaving, ProtectedFilesStayProtected) {
    // The .xlsx is the package encrypted with agile encryption of ../../xlsx (see its README).
    for (const char* fixture : {"protected.xls", "../../xlsx/lo-agile-sha512-aes256.xlsx"}) {
        // The second fixture's path leads out of the folder, so the copy is named by the last part
        // of it.
        EditorOnHost on(fixture, std::filesystem::path(fixture).filename().string());
        // Given in advance, the password opens the file without a prompt.
        on.item->setPassword(String::fromUTF8(kProtectedPassword));
        on.open();
        ASSERT_TRUE(on.item->isLoaded()) << fixture;
        on.editor->typeIntoCell(1, 1, u"42");
        EXPECT_TRUE(on.editor->save()) << fixture;
        // The checker gets the password for the saved file as well, so the save must have kept
        // both the encryption and the password.
        EXPECT_CHECKED(on.check(kEditorFixtures + fixture, on.path(), "B2=42", kProtectedPassword));
    }
}

TEST(EditorSaving, SaveBackDocumentSavesBackAfterItsOverlay) {
    EditorOnHost on("plain.xlsx");
    on.item->setSaveBack(SaveBackInfo::infoWithUTI(u"org.example.sender"_s.get()));
    on.item->saveBack()->setType(SaveBackInfo::kSaveBackPartner);
    on.open();
    EXPECT_FALSE(on.editor->isAutoSaveTimerRunning());
    on.editor->typeIntoCell(1, 1, u"6");
    // Even a tick that would save finds a save-back document and does nothing.
    on.editor->StartAutoSaveTimer();
    // Covers two ticks, at 60 and 120 s, both long after the last change, so the age of the change
    // is not what stops the auto-save.
    on.host.advance(130);
    EXPECT_TRUE(on.editor->autoSavedPaths.empty());
    EXPECT_FALSE(ToastLabel::defaultInstance()->isDescendantOfView(on.editor->view()));
    on.editor->StopAutoSaveTimer();

    on.editor->doSaveWithPrompt();  // no question for a save-back document
    EXPECT_EQ(visibleSheet(on.host.window()), nullptr);
    EXPECT_TRUE(on.editor->overlayShown());
    // The file is looked at on both sides of the one-second mark: at 0.9 s it still holds 1200, at
    // 1.1 s it holds 6 and the overlay is gone.
    on.host.advance(0.9);
    EXPECT_CHECKED(on.check(kEditorFixtures + "plain.xlsx", on.path(), "B2=1200"));
    on.host.advance(0.2);
    EXPECT_FALSE(on.editor->overlayShown());
    EXPECT_FALSE(on.editor->IsDirty()) << "sent back: marked clean";
    EXPECT_CHECKED(on.check(kEditorFixtures + "plain.xlsx", on.path(), "B2=6"));
}

// PDF (7) is offered with the others only in builds that export it.
TEST(EditorSaving, SaveAsFormats) {
    struct Case {
        int32_t fileType;
        bool pdfExport;
        // The order does not matter, since the dictionary is asked for each key. The matching
        // count shows that nothing else is offered.
        std::vector<int32_t> offered;
    };
    const Case cases[] = {
        {FileTypeXLS, true, {7, 0, 11, 2}},
        {FileTypeCSV, true, {2, 7, 0, 11}},
        {FileTypePPTX, true, {7, 10}},
        {FileTypePPT, true, {7, 6}},
        {FileTypeTXT, true, {5, 7, 4, 9}},
        {FileTypeDOCX, true, {7, 4, 9}},
        {FileTypePDF, true, {}},
        {FileTypeXLSX, false, {0, 11, 2}},
        {FileTypeCSV, false, {2, 0, 11}},
        {FileTypePPTX, false, {10}},
        {FileTypeTXT, false, {5, 4, 9}},
        {FileTypeDOCX, false, {4, 9}},
    };
    for (const Case& c : cases) {
        // Made anew in each round, so one row's setting ends before the next row's begins.
        ScopedConfigurationOverride pdf(ConfigurationValue::PdfExportEnabled, c.pdfExport);
        const Ref<Dictionary> formats = AbstractOfficeDocumentViewController::exportFormatsForFileType(c.fileType);
        EXPECT_EQ(formats->count(), c.offered.size()) << c.fileType << (c.pdfExport ? " with PDF" : "");
        for (int32_t id : c.offered)
            EXPECT_NE(formats->objectForKey(Number::withInt(id).get()), nullptr) << c.fileType << " " << id;
    }
}

TEST(EditorSaving, SaveAsToXlsxCsvAndAnExistingName) {
    EditorOnHost on("plain.xlsx");
    on.open();
    on.editor->typeIntoCell(1, 3, u"3.5");
    int typeChanges = 0, added = 0;
    // The lambdas refer to the two counters on this test's stack, so the tokens are kept and both
    // observers are removed before the counters go.
    const uint64_t t1 = NotificationCenter::defaultCenter().addObserver(
        u"kRootViewControllerDocumentTypeChanged"_s.get(), [&](const String*, const Dictionary*) { ++typeChanges; });
    const uint64_t t2 = NotificationCenter::defaultCenter().addObserver(
        u"file_added"_s.get(), [&](const String*, const Dictionary*) { ++added; });
    // Copied now, because path() names the new file once Save As is done.
    const std::string original = on.path();

    // To a new .xlsx name in the same folder.
    on.editor->saveAs();
    on.host.runUntilIdle();
    SaveAsViewController* form = on.editor->saveAsForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->filename()->toUTF8(), "plain");
    EXPECT_EQ(form->exportFormat(), FileTypeXLSX);
    form->setFilename(u"copy"_s);
    on.editor->doSaveAs();
    on.host.runUntilIdle();
    EXPECT_EQ(on.path(), on.folder.native("copy.xlsx"));
    EXPECT_EQ(on.editor->title()->toUTF8(), "copy");
    EXPECT_EQ(added, 1);
    // From .xlsx to .xlsx the kind of document stays the same, so a file is announced as added but
    // no change of type.
    EXPECT_EQ(typeChanges, 0);
    EXPECT_CHECKED(on.check(kEditorFixtures + "plain.xlsx", on.path(), "B4=3.5"));
    // The typed value went to the copy alone; the file the document came from keeps its old
    // content.
    EXPECT_CHECKED(on.check(kEditorFixtures + "plain.xlsx", original, "B2=1200"));

    // To .csv: the format changes.
    on.editor->saveAs();
    // The name is left as the form offers it, now "copy", so the target is copy.csv, which does
    // not exist yet and raises no question.
    ASSERT_TRUE(on.editor->saveAsForm()->chooseExportFormat(FileTypeCSV));
    on.editor->doSaveAs();
    on.host.runUntilIdle();
    EXPECT_EQ(on.path(), on.folder.native("copy.csv"));
    // Also empties the list of shown alerts, so that the count for the next question starts from
    // none.
    for (const auto& a : shownAlerts()) ADD_FAILURE() << "unexpected alert " << titleOf(a.get());
    EXPECT_EQ(typeChanges, 1);
    EXPECT_CHECKED(on.check(kEditorFixtures + "plain.xlsx", on.path(), "B4=3.5"));

    // Onto the existing .xlsx: "File Exists"; No keeps the item where it was, Yes overwrites.
    on.editor->typeIntoCell(1, 3, u"4.5");
    on.editor->saveAs();
    // "copy" with this format is copy.xlsx, the file written in the first step, so this time the
    // name is taken.
    on.editor->saveAsForm()->chooseExportFormat(FileTypeXLSX);
    on.editor->doSaveAs();
    std::vector<Ref<UIAlertView>> alerts = shownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(titleOf(alerts[0].get()), "File Exists");
    EXPECT_EQ(alerts[0]->tag(), AbstractOfficeDocumentViewController::kFileExistsAlertTag);
    // The refusal must leave both things alone: the item still points at copy.csv, and copy.xlsx
    // keeps 3.5 although 4.5 has been typed.
    alerts[0]->dismissWithClickedButtonIndex(0);
    EXPECT_EQ(on.path(), on.folder.native("copy.csv"));
    EXPECT_CHECKED(on.check(kEditorFixtures + "plain.xlsx", on.folder.native("copy.xlsx"), "B4=3.5"));
    EXPECT_TRUE(on.editor->save());  // a later save goes to the item's own file, not the refused one
    EXPECT_CHECKED(on.check(kEditorFixtures + "plain.xlsx", on.folder.native("copy.xlsx"), "B4=3.5"));

    on.editor->saveAs();
    on.editor->saveAsForm()->chooseExportFormat(FileTypeXLSX);
    on.editor->doSaveAs();
    alerts = shownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    // Compared with the count at this moment, so the check does not depend on how many changes the
    // earlier steps announced.
    const int before = typeChanges;
    // Agreeing moves the document from .csv to .xlsx, which counts as one change of type, and the
    // 3.5 in copy.xlsx gives way to 4.5.
    alerts[0]->dismissWithClickedButtonIndex(1);
    EXPECT_EQ(typeChanges, before + 1);
    EXPECT_EQ(on.path(), on.folder.native("copy.xlsx"));
    EXPECT_CHECKED(on.check(kEditorFixtures + "plain.xlsx", on.path(), "B4=4.5"));
    NotificationCenter::defaultCenter().removeObserver(t1);
    NotificationCenter::defaultCenter().removeObserver(t2);
}

// Reviewing in the word-processing editor on the headless host, over documents python-docx wrote
// with tracked changes and comments by three authors (tests/fixtures/wpeditor/review, see its
// NOTE): the options screen's switches and views and what they do to the editor, the author's
// name as stored, tracking with its undo, accepting or rejecting all after the confirmation, the
// original view read-only, a scripted review whose saved file lxml and python-docx read back, and
// taps under the last line with the markup column shown or not.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "Classes/UI/wordprocessor/DocumentViewController.h"
#include "Classes/UI/wordprocessor/TrackChangesOptionsViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/ReviewRecords.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/TrackChangesReviewView.h"
#include "app/wordprocessor/view/TrackChangesView.h"
#include "app/wordprocessor/view/TrackChangesViewContainer.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/ReviewObjectBase.h"
#include "platform/foundation/Array.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIValueControls.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/host/DrawnRecord.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

struct ReviewDocumentOpener : OfficeDocumentOpener {};

// The open review pane anywhere under the view.
TrackChangesReviewView* findPane(UIView* view) {
    if (auto* backing = dynamic_cast<TrackChangeReviewViewBackingView*>(view))
        return backing->subviews().empty() ? nullptr
                                           : dynamic_cast<TrackChangesReviewView*>(backing->subviews().front().get());
    for (const Ref<UIView>& sub : view->subviews())
        if (TrackChangesReviewView* pane = findPane(sub.get())) return pane;
    return nullptr;
}

// What a reader of a saved file printed holds each of the found lines and none of the gone ones.
void expectReviewLines(const std::string& output, std::initializer_list<const char*> found,
                       std::initializer_list<const char*> gone) {
    for (const char* line : found) EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
    for (const char* line : gone) EXPECT_EQ(output.find(line), std::string::npos) << line << "\n" << output;
}

// One editor over a copy of a reviewing fixture, pushed over a list screen, its pages unshadowed
// (their blur is recomposed on every animation frame and is not looked at here).
struct ReviewEditorOnHost {
    HeadlessHost host;
    TemporaryFolder folder;
    ReviewDocumentOpener opener;
    Ref<UIViewController> list = make<UIViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(list);
    Ref<DocumentViewController> editor = make<DocumentViewController>();
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    std::string name;
    Ref<String> previousDeviceName;

    explicit ReviewEditorOnHost(const std::string& fixture) : name(fixture) {
        previousDeviceName = UIDevice::currentDevice()->name()->copy();
        UIDevice::currentDevice()->setName(String::literal(u"Dana's tablet"));
        std::filesystem::copy_file(FixturePath("wpeditor/review/" + fixture), folder.native(name));
        item->setFilename(folder.engine(name));
        item->setName(String::fromUTF8(std::filesystem::path(name).stem().string()));
        item->setFileSize(std::filesystem::file_size(folder.native(name)));
        editor->setSheet(item);
        editor->setRootViewController(&opener);
        UIAlertView::takeShownAlerts();
        host.window()->setRootViewController(navigation);
        host.window()->makeKeyAndVisible();
        host.runUntilIdle();
        navigation->pushViewControllerAnimated(editor, false);
        host.runUntilIdle();
        for (int step = 0; step < 40 && !(document() && page() && page()->pageViewInSlot(1)); ++step)
            host.advance(0.05);
        unshadow();
        host.advance(2);
        unshadow();
    }
    void unshadow() {
        for (uint32_t slot = 0; slot < 3; ++slot)
            if (CoreTextPageView* p = page() ? page()->pageViewInSlot(slot) : nullptr) p->SetPageShadow(false);
    }
    ~ReviewEditorOnHost() {
        editor->StopAutoSaveTimer();
        while (UIAlertView* alert = UIAlertView::currentAlert()) {
            alert->setDelegate(nullptr);
            alert->dismissWithClickedButtonIndex(0);
        }
        UIAlertView::takeShownAlerts();
        UIDevice::currentDevice()->setName(previousDeviceName);
    }
    CoreTextScrollView* page() const { return editor->isViewLoaded() ? editor->pageView() : nullptr; }
    Document1* document() const { return editor->loadedDocument(); }
    std::string path() const { return folder.native(name); }
    std::u16string text() const {
        std::u16string out;
        for (uint32_t i = 0; document() && i < document()->GetGlyphLength(); ++i)
            out.push_back(document()->GetCharacterAtOffset(i));
        return out;
    }
    void typeAt(uint32_t offset, const char16_t* words) {
        Ref<DocumentRange> r = document()->newRange(offset, offset);
        page()->SelectRange(r.get());
        page()->insertTextAtCurrentInsertionPoint(String::literal(words).get());
        host.runUntilIdle();
    }
    uint32_t offsetOf(const std::u16string& what) const { return uint32_t(text().find(what)); }
    uint32_t caret() const {
        DocumentInfo* info = page()->documentInfo();
        return info && info->insertionPoint() ? info->insertionPoint()->GetGlyphOffset() : ~0u;
    }
    // A tap aimed at words where the window draws them, as the browser scenario aims: that many of
    // their line heights under their middle, that many points past their end (none: at their
    // middle); twice for a double tap.
    void tapWords(const char16_t* words, float below, float after = 0, bool twice = false) {
        host.composeAll();
        const std::vector<Rect> frames = WindowFramesOfWords(host.window(), words);
        ASSERT_FALSE(frames.empty()) << "the window draws no such words";
        const Rect at = frames.front();
        const float x = after > 0 ? at.origin.x + at.size.width + after : at.origin.x + at.size.width / 2;
        const Point point{x, at.origin.y + at.size.height / 2 + below * at.size.height};
        host.tap(point);
        if (twice) host.tap(point);
        host.advance(1);
    }
    CoreTextPageView* firstPage() const {
        for (uint32_t slot = 0; slot < 3; ++slot)
            if (CoreTextPageView* p = page()->pageViewInSlot(slot))
                if (p->pageInfo() && p->pageInfo()->pageNumber() == 0) return p;
        return nullptr;
    }
    TrackChangesView* bubbles() const {
        CoreTextPageView* p = firstPage();
        return p && p->commentsPanel() ? p->commentsPanel()->trackChangesView() : nullptr;
    }
    // Tracking on as "Reviewer A", a word typed, the first deletion rejected in its pane and the
    // first comment deleted.
    void reviewAsReviewerA() {
        editor->SetTrackChangesAuthorName(String::literal(u"Reviewer A").get());
        editor->setTrackChanges(true);
        typeAt(offsetOf(u"paragraph has"), u"typed ");
        host.advance(1);
        reviewBubble(TrackChangeInfo::kDeletion, "Reject");
        reviewBubble(TrackChangeInfo::kComment, "Delete");
    }
    // A bubble tapped, its pane opened, and the pane's button under the title pressed.
    void reviewBubble(int type, const char* button) {
        TrackChangesView* view = bubbles();
        ASSERT_TRUE(view);
        view->layout();
        TrackChangeInfo* target = nullptr;
        for (const Ref<TrackChangeInfo>& info : view->laidOut())
            if (info->type() == type && !target) target = info.get();
        ASSERT_TRUE(target) << "no bubble of kind " << type;
        host.tap(view->convertPointToView({40, target->yPosition() + 2}, nullptr));
        host.advance(1);
        TrackChangesReviewView* pane = findPane(host.window());
        ASSERT_TRUE(pane && pane->loaded());
        const std::string which = button;
        if (which == "Delete") pane->deleteComment();
        else {
            UIView* control = which == "Accept" ? static_cast<UIView*>(pane->acceptButton()) : pane->rejectButton();
            host.tap(control->convertPointToView({20, 20}, nullptr));
        }
        host.advance(1);
    }
};

// The options screen over the editor, its table loaded.
struct OptionsScreen {
    Ref<TrackChangesOptionsViewController> screen = make<TrackChangesOptionsViewController>(UITableView::StylePlain);
    explicit OptionsScreen(DocumentViewController* editor) {
        screen->setViewDelegate(editor);
        screen->view()->setFrame({{0, 0}, TrackChangesOptionsViewController::kPopoverSize});
        screen->tableView()->reloadData();
    }
    UITableView* table() { return screen->tableView(); }
    // The cells asked for, held as the table would hold its visible ones.
    std::vector<Ref<UITableViewCell>> cells;
    UITableViewCell* cell(int32_t section, int32_t row) {
        cells.push_back(screen->tableViewCellForRowAtIndexPath(table(), {section, row}));
        return cells.back().get();
    }
    template <class T>
    T* control(int32_t section, int32_t row, int32_t tag) {
        return dynamic_cast<T*>(cell(section, row)->contentView()->viewWithTag(tag));
    }
    int checkedViewRow() {
        int checked = -1, count = 0;
        for (int32_t row = 0; row < 4; ++row)
            if (cell(1, row)->accessoryType() == UITableViewCell::AccessoryCheckmark) checked = row, ++count;
        return count == 1 ? checked : -2;
    }
    void flip(UISwitch* control, bool on) {
        control->setOn(on);
        control->sendActionsForControlEvents(UIControlEventValueChanged);
    }
};

TEST(ReviewingEditor, TheFourViewsSetMarkupFinalReadOnlyAndThePanel) {
    ReviewEditorOnHost h("review.docx");
    ASSERT_TRUE(h.document());
    // Opened in page layout with bubbles: the panel is there and the final view with markup.
    EXPECT_TRUE(h.page()->GetShowCommentsPanel());
    OptionsScreen o(h.editor.get());
    EXPECT_EQ(o.screen->numberOfSectionsInTableView(o.table()), 3);
    EXPECT_EQ(o.checkedViewRow(), 3);
    EXPECT_FALSE(o.screen->tableViewWillSelectRowAtIndexPath(o.table(), {0, 0}));
    struct Case {
        int32_t row;
        bool markup, showFinal, readOnly, panel;
        const char16_t* message;
    } cases[] = {
        {0, false, false, true, false, u"Original document (read-only)"},
        {1, true, false, true, true, u"Original document (read-only)"},
        {2, false, true, false, false, u"Final document"},
        {3, true, true, false, true, u"Final document"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        o.screen->tableViewDidSelectRowAtIndexPath(o.table(), {1, c.row});
        h.host.advance(0.5);
        EXPECT_EQ(h.editor->GetShouldShowTrackChanges(), c.markup);
        EXPECT_EQ(h.editor->IsShowingFinalDocument(), c.showFinal);
        EXPECT_EQ(h.editor->readOnly(), c.readOnly);
        EXPECT_EQ(h.page()->GetShowCommentsPanel(), c.panel);
        EXPECT_EQ(o.checkedViewRow(), c.row);
        ASSERT_TRUE(h.editor->quickMessage());
        EXPECT_EQ(std::u16string(h.editor->quickMessage()->text()->view()), c.message);
    }
    // Read-only in the original: a tap and typing change nothing; in the final view they do.
    for (const int32_t row : {0, 3}) {
        o.screen->tableViewDidSelectRowAtIndexPath(o.table(), {1, row});
        h.host.advance(0.5);
        const std::u16string before = h.text();
        h.host.tap(h.firstPage()->convertPointToView({200, 120}, nullptr));
        h.host.advance(0.5);
        h.host.insertText(u"typed ");
        h.host.runUntilIdle();
        EXPECT_EQ(h.text() == before, row == 0) << row;
    }
}

TEST(ReviewingEditor, TrackingSwitchAuthorAndUndo) {
    ReviewEditorOnHost h("review.docx");
    ASSERT_TRUE(h.document());
    OptionsScreen o(h.editor.get());
    OfficeUndoManager* undo = h.document()->GetUndoManager();
    UISwitch* tracking = o.control<UISwitch>(0, 0, TrackChangesOptionsViewController::kTrackingSwitchTag);
    ASSERT_TRUE(tracking);
    EXPECT_FALSE(tracking->isOn());
    o.flip(tracking, true);
    EXPECT_TRUE(h.document()->TrackChangesEnabled());
    h.editor->SetUndoBoundary();
    const bool couldUndo = undo->CanUndo();
    // On again: no new undo step; the author is set again.
    o.flip(tracking, true);
    h.editor->SetUndoBoundary();
    EXPECT_EQ(undo->CanUndo(), couldUndo);
    // With no stored name the device owner's name is the author.
    h.typeAt(0, u"Owner ");
    Ref<MutableArray> objects = MutableArray::create();
    h.document()->GetReviewObjectsInRange(objects.get(), h.document()->newRange(0, 3).get());
    ASSERT_GT(objects->count(), 0u);
    ASSERT_TRUE(cast<ReviewObjectBase>(objects->objectAtIndex(0))->GetAuthor());
    EXPECT_EQ(std::u16string(cast<ReviewObjectBase>(objects->objectAtIndex(0))->GetAuthor()->view()), u"Dana");
    // Off with comments left: the markup stays.
    o.flip(tracking, false);
    EXPECT_FALSE(h.document()->TrackChangesEnabled());
    EXPECT_TRUE(h.editor->GetShouldShowTrackChanges());

    // The author: the switch shows the field; the name is stored cleaned and bounded; off clears.
    EXPECT_EQ(o.screen->tableViewNumberOfRowsInSection(o.table(), 2), 1);
    o.flip(o.control<UISwitch>(2, 0, TrackChangesOptionsViewController::kAuthorSwitchTag), true);
    EXPECT_EQ(o.screen->tableViewNumberOfRowsInSection(o.table(), 2), 2);
    UITextField* field = o.control<UITextField>(2, 1, TrackChangesOptionsViewController::kAuthorFieldTag);
    ASSERT_TRUE(field);
    struct Case {
        std::u16string typed, stored;
    } cases[] = {
        {u"Reviewer A", u"Reviewer A"},
        {u"Rev\u0001iewer\tB\u0085", u"ReviewerB"},
        {std::u16string(254, u'x') + u"\U0001F600", std::u16string(254, u'x')},
        {std::u16string(300, u'y'), std::u16string(255, u'y')},
    };
    for (const Case& c : cases) {
        field->setText(String::create(c.typed));
        o.screen->textFieldDidEndEditing(field);
        ASSERT_TRUE(h.editor->GetTrackChangesAuthorName());
        EXPECT_EQ(std::u16string(h.editor->GetTrackChangesAuthorName()->view()), c.stored);
    }
    o.flip(o.control<UISwitch>(2, 0, TrackChangesOptionsViewController::kAuthorSwitchTag), false);
    EXPECT_TRUE(h.editor->GetTrackChangesAuthorName()->view().empty());
    EXPECT_EQ(o.screen->tableViewNumberOfRowsInSection(o.table(), 2), 1);
}

TEST(ReviewingEditor, AcceptOrRejectAllAfterTheConfirmation) {
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accept all" : "reject all");
        ReviewEditorOnHost h("review.docx");
        ASSERT_TRUE(h.document());
        OptionsScreen o(h.editor.get());
        Ref<UIView> footer = o.screen->tableViewViewForFooterInSection(o.table(), 2);
        EXPECT_EQ(o.screen->tableViewHeightForFooterInSection(o.table(), 2), 80);
        UIControl* button =
            dynamic_cast<UIControl*>(footer->viewWithTag(accept ? TrackChangesOptionsViewController::kAcceptAllTag
                                                                : TrackChangesOptionsViewController::kRejectAllTag));
        ASSERT_TRUE(button);
        const std::u16string before = h.text();
        // "No" changes nothing.
        button->sendActionsForControlEvents(UIControlEventTouchUpInside);
        ASSERT_TRUE(UIAlertView::currentAlert());
        UIAlertView::currentAlert()->dismissWithClickedButtonIndex(0);
        EXPECT_EQ(h.text(), before);
        EXPECT_TRUE(h.document()->AnyTrackChanges());
        button->sendActionsForControlEvents(UIControlEventTouchUpInside);
        ASSERT_TRUE(UIAlertView::currentAlert());
        UIAlertView::currentAlert()->dismissWithClickedButtonIndex(1);
        h.host.advance(1);
        EXPECT_FALSE(h.document()->AnyTrackChanges());
        EXPECT_TRUE(h.document()->AnyComments());
        // Only comments left: the panel stays.
        EXPECT_TRUE(h.page()->GetShowCommentsPanel());
        const std::u16string after = h.text();
        EXPECT_EQ(after.find(u"added words") != std::u16string::npos, accept);
        EXPECT_EQ(after.find(u"removed words") != std::u16string::npos, !accept);
    }
}

TEST(ReviewingEditor, AScriptedReviewSavesWhatIndependentReadersFind) {
    if (RunPythonChecker("-c 'import docx, lxml'").status != 0) GTEST_SKIP() << "python-docx or lxml is not installed";
    const std::string reader = FixturePath("wpeditor/review/review_saved.py");
    {
        ReviewEditorOnHost h("review.docx");
        ASSERT_TRUE(h.document());
        // Bob's deletion rejected in its pane, Cy's comment deleted, then Ann's insertion accepted.
        h.reviewAsReviewerA();
        Ref<MutableArray> all = MutableArray::create();
        h.document()->GetReviewObjectsInRange(all.get(),
                                              h.document()->newRange(0, h.document()->GetGlyphLength()).get());
        for (uint32_t i = 0; i < all->count(); ++i)
            if (auto* change = cast<TrackChangeObject>(all->objectAtIndex(i)))
                if (change->GetAuthor() && std::u16string(change->GetAuthor()->view()) == u"Ann Author" &&
                    !change->IsDelete()) {
                    change->AcceptChange();
                    break;
                }
        h.editor->trackChangeWasAcceptedOrRejected();
        ASSERT_TRUE(h.editor->save());
        const ToolRun read = RunPythonChecker(reader + " '" + h.path() + "'");
        ASSERT_EQ(read.status, 0) << read.output;
        expectReviewLines(
            read.output,
            {"ins Reviewer A typed", "del Ann Author more", "comment Bob Editor Second remark",
             "text The first paragraph keeps added words in it.", "text The second paragraph lost removed words here."},
            {"del Bob Editor", "ins Ann Author", "comment Cy Reviewer"});
    }
    {
        ReviewEditorOnHost h("review.docx");
        ASSERT_TRUE(h.document());
        h.editor->AcceptAllTrackChanges();
        ASSERT_TRUE(h.editor->save());
        const ToolRun read = RunPythonChecker(reader + " '" + h.path() + "'");
        ASSERT_EQ(read.status, 0) << read.output;
        expectReviewLines(
            read.output,
            {"comment Cy Reviewer Check this word", "text The fourth paragraph lost  and has another remark.",
             "text The first paragraph keeps added words in it."},
            {"ins ", "del "});
    }
}

// The documents LibreOffice made from a flat ODF text with recorded changes (review_lo.docx and
// review_lo.doc): reviewed through the bubbles with tracking on, the original view tried, saved
// in their own format; a second copy of the .doc has every change accepted. The .docx is read by
// lxml and python-docx, the .doc copies by LibreOffice's flat ODF export, all in one call.
TEST(ReviewingEditor, ALibreOfficeReviewInBothFormatsIsReadBackAsReviewed) {
    if (RunPythonChecker("-c 'import docx, lxml'").status != 0) GTEST_SKIP() << "python-docx or lxml is not installed";
    const std::string reader = FixturePath("wpeditor/review/review_saved.py");
    TemporaryFolder kept;
    for (const char* fixture : {"review_lo.docx", "review_lo.doc"}) {
        SCOPED_TRACE(fixture);
        ReviewEditorOnHost h(fixture);
        ASSERT_TRUE(h.document());
        ASSERT_TRUE(h.bubbles());
        h.bubbles()->layout();
        // One bubble a deletion and a comment, in document order.
        std::vector<int> kinds;
        for (const Ref<TrackChangeInfo>& info : h.bubbles()->laidOut()) kinds.push_back(info->type());
        EXPECT_EQ(kinds, (std::vector<int>{TrackChangeInfo::kDeletion, TrackChangeInfo::kComment,
                                           TrackChangeInfo::kDeletion, TrackChangeInfo::kComment}));
        h.reviewAsReviewerA();
        // The original is read-only: typing there changes nothing.
        h.editor->SetShowFinalDocument(false);
        h.host.advance(0.5);
        const std::u16string before = h.text();
        h.host.insertText(u"lost ");
        h.host.runUntilIdle();
        EXPECT_EQ(h.text(), before);
        h.editor->SetShowFinalDocument(true);
        h.host.advance(0.5);
        ASSERT_TRUE(h.editor->save());
        if (std::string(fixture).ends_with(".docx")) {
            const ToolRun read = RunPythonChecker(reader + " '" + h.path() + "'");
            ASSERT_EQ(read.status, 0) << read.output;
            expectReviewLines(read.output,
                              {"ins Reviewer A typed", "ins Ann Author added words", "del Ann Author more",
                               "comment Bob Editor Second remark", "text The second paragraph lost removed words here.",
                               "text The third paragraph has a noted word."},
                              {"del Bob Editor", "comment Cy Reviewer"});
        } else {
            std::filesystem::copy_file(h.path(), kept.native("reviewed.doc"));
        }
    }
    {
        ReviewEditorOnHost h("review_lo.doc");
        ASSERT_TRUE(h.document());
        h.editor->AcceptAllTrackChanges();
        ASSERT_TRUE(h.editor->save());
        std::filesystem::copy_file(h.path(), kept.native("accepted.doc"));
    }
    if (!HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed: the .doc copies were not read back";
    const ToolRun converted =
        RunShell("timeout -k 10 600 soffice -env:UserInstallation=file://" + kept.native("profile") +
                 " --headless --convert-to fodt --outdir '" + kept.native("lo") + "' '" + kept.native("reviewed.doc") +
                 "' '" + kept.native("accepted.doc") + "'");
    ASSERT_EQ(converted.status, 0) << converted.output;
    const ToolRun reviewed = RunPythonChecker(reader + " '" + kept.native("lo/reviewed.fodt") + "'");
    ASSERT_EQ(reviewed.status, 0) << reviewed.output;
    expectReviewLines(reviewed.output,
                      {"ins Reviewer A", "ins Ann Author", "del Ann Author more", "comment Bob Editor Second remark"},
                      {"del Bob Editor", "comment Cy Reviewer"});
    // Whole: the space after the deleted comment stays.
    EXPECT_NE(reviewed.output.find("text The third typed paragraph has a noted word.\n"), std::string::npos)
        << reviewed.output;
    const ToolRun accepted = RunPythonChecker(reader + " '" + kept.native("lo/accepted.fodt") + "'");
    ASSERT_EQ(accepted.status, 0) << accepted.output;
    expectReviewLines(accepted.output,
                      {"comment Cy Reviewer Check this word", "text The first paragraph keeps added words in it."},
                      {"ins ", "del "});
}

TEST(ReviewingEditor, ScreenLayoutOffersPageLayoutOnce) {
    ReviewEditorOnHost h("review.docx");
    ASSERT_TRUE(h.document());
    h.editor->SetShowTrackChanges(false);
    h.page()->documentInfo()->setWrapToScreenWidth(true);
    UIAlertView::takeShownAlerts();
    h.editor->ShowOrHideTrackChangeCommentsPanelAsNecessary();
    h.host.runUntilIdle();
    std::vector<Ref<UIAlertView>> shown = UIAlertView::takeShownAlerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->tag(), DocumentViewController::kPageLayoutPromptTag);
    EXPECT_EQ(std::u16string(shown[0]->title()->view()), u"Switch to page layout?");
    shown[0]->dismissWithClickedButtonIndex(0);
    EXPECT_FALSE(h.page()->GetShowCommentsPanel());
    // Declined: later changes do not ask again.
    h.editor->ShowOrHideTrackChangeCommentsPanelAsNecessary();
    h.host.runUntilIdle();
    EXPECT_TRUE(UIAlertView::takeShownAlerts().empty());
    EXPECT_TRUE(h.editor->askedToSwitchToPageLayout());
}

// The browser scenario's letter, its second paragraph typed on after a tap past its end, then taps
// under its last line (none below it), with the markup column shown (the page zoomed out to make
// room for it) or not: a tap below every line takes the last line at the tap's x, so one under the
// middle of "rained" lands in that word, and one right of the line's end at the document's end,
// before its mark.
TEST(ReviewingEditor, ATapUnderTheLastLineLandsOnItAtTheTapsXWithOrWithoutTheMarkupColumn) {
    for (const bool markup : {false, true}) {
        SCOPED_TRACE(markup ? "the markup column shown" : "no markup column");
        ReviewEditorOnHost h("letter.docx");
        ASSERT_TRUE(h.document());
        h.tapWords(u"Second paragraph here.", 0, 60);
        ASSERT_TRUE(h.host.insertText(u" It rained."));
        h.host.advance(1);
        ASSERT_NE(h.text().find(u"Second paragraph here. It rained.\r"), std::u16string::npos);
        if (markup) {
            // Tracking on and "here" deleted: the page makes room for the deletion's bubble.
            h.editor->setTrackChanges(true);
            h.host.advance(1);
            h.tapWords(u"here", 0, 0, true);
            ASSERT_TRUE(h.host.key("Backspace"));
            h.host.advance(2);
        }
        ASSERT_EQ(h.page()->GetShowCommentsPanel(), markup);
        const uint32_t rained = h.offsetOf(u"rained");
        const uint32_t end = h.document()->GetGlyphLength() - 1;
        ASSERT_EQ(h.document()->GetCharacterAtOffset(end), u'\r');

        h.tapWords(u"rained", 4);
        EXPECT_GT(h.caret(), rained) << "the tap under the word landed before it";
        EXPECT_LT(h.caret(), rained + 6) << "the tap under the word landed past it";
        h.tapWords(u"It rained.", 4, 60);
        EXPECT_EQ(h.caret(), end);
    }
}

}  // namespace

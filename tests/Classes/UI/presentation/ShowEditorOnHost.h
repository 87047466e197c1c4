#pragma once
// The presentation editor pushed over a list screen on the headless host, its item holding a deck
// already read, loaded and faded in, and the deck marked clean: where the show's tests start.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/UI/Shell/DetailViewController.h"
#include "Classes/UI/presentation/NewSlideChooser.h"
#include "Classes/UI/presentation/PresentationViewController.h"
#include "Classes/UI/presentation/ScrollingSlideList.h"
#include "Classes/UI/presentation/UINewSlideChoiceView.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "platform/ui/UIMenuController.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr::testing {

struct ShowEditorOpener : OfficeDocumentOpener {
    int closed = 0;
    void documentWasClosed(ZozuraVerazEzazed*) override { ++closed; }
};

// The editor of an item pushed over a list screen of the host's window, loaded and faded in.
inline void OpenPresentationEditorOnHost(HeadlessHost& host, UINavigationController* navigation,
                                         PresentationViewController* editor, Ref<ZozuraVerazEzazed> item,
                                         OfficeDocumentOpener* opener) {
    editor->setSheet(std::move(item));
    editor->setRootViewController(opener);
    host.window()->setRootViewController(Ref<UIViewController>(navigation));
    host.window()->makeKeyAndVisible();
    host.runUntilIdle();
    navigation->pushViewControllerAnimated(Ref<UIViewController>(editor), false);
    host.runUntilIdle();
    editor->doLoadSheet();
    host.advance(1);
    host.runUntilIdle();
}

// The centre of the strip's thumbnail in window coordinates.
inline Point StripThumbnailCentre(ScrollingSlideList* strip, int32_t i) {
    const Rect r = strip->GetSlideRectAtIndex(i);
    return strip->convertPointToView({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2}, nullptr);
}

// A tap on the item of the shown edit menu that performs action, once the menu has had its time.
inline void TapShownMenuAction(HeadlessHost& host, const std::string& action) {
    UIMenuController* menu = UIMenuController::sharedMenuController();
    ASSERT_TRUE(menu->isMenuVisible()) << action;
    const std::vector<std::string> shown = menu->shownActions();
    const auto at = std::find(shown.begin(), shown.end(), action);
    ASSERT_NE(at, shown.end()) << action;
    UIView* item = menu->itemViews().at(size_t(at - shown.begin()));
    const Rect b = item->bounds();
    host.tap(item->convertPointToView({b.size.width / 2, b.size.height / 2}, nullptr));
    host.advance(0.4);
    host.runUntilIdle();
}

// The deck at path in the documents folder read by its item and opened in the editor the detail
// view makes for it, as the file browser opens it; none when that is no presentation editor.
inline Ref<PresentationViewController> OpenDocumentsFolderDeck(HeadlessHost& host, UINavigationController* navigation,
                                                               Ref<ZozuraVerazEzazed> item, const std::string& path,
                                                               const std::string& name, OfficeDocumentOpener* opener) {
    item->setFilename(String::fromUTF8(path));
    item->setName(String::fromUTF8(name));
    bool asynchronous = false, password = false;
    EXPECT_TRUE(item->load(true, &asynchronous, &password)) << name;
    Ref<AbstractOfficeDocumentViewController> made =
        DetailViewController::makeEditor(DetailViewController::editorKindForItem(item.get()));
    Ref<PresentationViewController> editor(dynamic_cast<PresentationViewController*>(made.get()));
    if (editor) OpenPresentationEditorOnHost(host, navigation, editor.get(), std::move(item), opener);
    return editor;
}

// The double tap on a shape that starts typing into its text, a second after anything before it.
inline void DoubleTapToType(HeadlessHost& host, Point at) {
    host.advance(1);
    for (int tap = 0; tap < 2; ++tap) {
        host.touchDown(0, at);
        host.advance(0.03);
        host.touchUp(0, at);
        host.advance(0.05);
    }
    host.runUntilIdle();
}

// The strip's "+", then a tap in the middle of the chooser's cell of that layout.
inline void AddSlideThroughChooser(HeadlessHost& host, PresentationViewController* editor, int32_t layout) {
    ScrollingSlideList* strip = editor->scrollingSlideList();
    const Rect button = strip->addSlideButtonRect();
    host.tap(strip->convertPointToView({button.origin.x + button.size.width / 2, button.origin.y + 10}, nullptr));
    host.advance(0.4);
    host.runUntilIdle();
    NewSlideChooser* chooser = editor->newSlideChooser();
    ASSERT_NE(chooser, nullptr);
    UINewSlideChoiceView* choices = chooser->choiceView();
    ASSERT_NE(choices->window(), nullptr) << "the chooser is on screen";
    for (int32_t row = 0; row < 2; ++row)
        for (int32_t column = 0; column < 2; ++column) {
            const Rect cell = choices->GetSlideRect(row, column);
            const Point middle{cell.origin.x + cell.size.width / 2, cell.origin.y + cell.size.height / 2};
            if (choices->GetSlideLayoutTypeFromPoint(middle) != layout) continue;
            host.tap(choices->convertPointToView(middle, nullptr));
            host.advance(0.6);
            host.runUntilIdle();
            return;
        }
    ADD_FAILURE() << "no cell for layout " << layout;
}

// A finger held 0.65 s on thumbnail `from`, then carried to `to` in six steps and let go; whether
// the strip had taken the thumbnail up once the hold was over.
inline bool DragStripThumbnail(HeadlessHost& host, ScrollingSlideList* strip, int32_t from, int32_t to) {
    host.touchDown(3, StripThumbnailCentre(strip, from));
    host.advance(0.65);
    const bool moving = strip->isMovingThumbnail();
    const Point start = StripThumbnailCentre(strip, from), end = StripThumbnailCentre(strip, to);
    for (int step = 1; step <= 6; ++step) {
        host.touchMove(3, {start.x + (end.x - start.x) * step / 6, start.y + (end.y - start.y) * step / 6});
        host.advance(0.1);
    }
    host.advance(0.3);
    host.touchUp(3, end);
    host.advance(0.4);
    host.runUntilIdle();
    return moving;
}

// What every show test's editor stands on: the host, the list screen it is pushed over, the editor
// and its item; the timers and the second screen's source let go at the end.
struct ShowEditorParts {
    HeadlessHost host;
    ShowEditorOpener opener;
    Ref<UIViewController> list = make<UIViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(list);
    Ref<PresentationViewController> editor = make<PresentationViewController>();
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();

    ~ShowEditorParts() {
        editor->StopAutoSaveTimer();
        PresentationViewController::setExternalWindowSource(nullptr);
    }
};

struct ShowEditorOnHost : ShowEditorParts {
    Ref<PresentationDocument> deck;

    explicit ShowEditorOnHost(Ref<PresentationDocument> shown) : deck(std::move(shown)) {
        item->setWorkbook(deck);
        OpenPresentationEditorOnHost(host, navigation.get(), editor.get(), item, &opener);
        editor->markClean();
    }
    // A deck of n blank slides, those listed hidden.
    ShowEditorOnHost(int32_t n, const std::vector<int32_t>& hidden) : ShowEditorOnHost(blankDeck(n, hidden)) {}
    static Ref<PresentationDocument> blankDeck(int32_t n, const std::vector<int32_t>& hidden) {
        Ref<PresentationDocument> made = make<PresentationDocument>();
        MasterSlide* master = made->CreateMasterSlide();
        for (int32_t i = 0; i < n; ++i) made->CreateSlide(uint32_t(i), master);
        for (int32_t i : hidden) made->slideAtIndex(uint32_t(i))->SetHidden_(true);
        return made;
    }
    int32_t current() const { return editor->scrollingSlideList()->selectedSlideIndex(); }
    SlideBase* shown() const { return editor->singleSlideView()->GetSlide(); }
};

}  // namespace tsr::testing

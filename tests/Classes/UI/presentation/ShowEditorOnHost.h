#pragma once
// The presentation editor pushed over a list screen on the headless host, its item holding a deck
// already read, loaded and faded in, and the deck marked clean: where the show's tests start.
#include <vector>

#include "Classes/UI/PresentationViewController.h"
#include "Classes/UI/presentation/ScrollingSlideList.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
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

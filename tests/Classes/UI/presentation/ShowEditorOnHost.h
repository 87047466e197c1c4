#pragma once
// The presentation editor pushed over a list screen on the headless host, its item holding a deck
// already read, loaded and faded in, and the deck marked clean: where the show's tests start.
#include <vector>

#include "Classes/UI/PresentationViewController.h"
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

struct ShowEditorOnHost {
    HeadlessHost host;
    ShowEditorOpener opener;
    Ref<UIViewController> list = make<UIViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(list);
    Ref<PresentationViewController> editor = make<PresentationViewController>();
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    Ref<PresentationDocument> deck;

    explicit ShowEditorOnHost(Ref<PresentationDocument> shown) : deck(std::move(shown)) {
        item->setWorkbook(deck);
        OpenPresentationEditorOnHost(host, navigation.get(), editor.get(), item, &opener);
        editor->markClean();
    }
    // A deck of n blank slides, those listed hidden.
    ShowEditorOnHost(int32_t n, const std::vector<int32_t>& hidden) : ShowEditorOnHost(blankDeck(n, hidden)) {}
    ~ShowEditorOnHost() {
        editor->StopAutoSaveTimer();
        PresentationViewController::setExternalWindowSource(nullptr);
    }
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

#pragma once
// The document view's owner as the tests script it: it folds every zoom the way the editor's
// controller does (the platform's scale into the committed one, then tells the view the zoom has
// finished) and, on scrolling, shows the page under the middle of the view. Every other message
// is heard and dropped.
#include <optional>
#include <string>
#include <vector>

#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/CoreTextScrollViewDelegate.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr::testing {

struct ScriptedDocViewOwner : UIScrollViewDelegate, CoreTextScrollViewDelegate {
    CoreTextScrollView* view = nullptr;
    Rect appRect;
    int endedZooms = 0;
    UIView* viewForZoomingInScrollView(UIScrollView*) override { return view->GetContentWrapperView(); }
    void scrollViewDidScroll(UIScrollView*) override {
        if (view->isZooming() || view->isZoomBouncing() || view->autoZooming()) return;
        const int32_t page = view->PageFromY(view->contentOffset().y + view->frame().size.height / 2);
        if (page != CoreTextScrollView::kNoPage) view->setPage(uint32_t(page));
    }
    // A pinch ends here; the view's own zooms end with their own message instead.
    void scrollViewDidEndZoomingWithViewAtScale(UIScrollView*, UIView*, double scale) override {
        if (!view->autoZooming()) fold(scale);
    }
    void scrollViewDidEndZooming(CoreTextScrollView*, UIView*, float scale) override { fold(scale); }
    void fold(double scale) {
        ++endedZooms;
        view->CommitZoom(scale, appRect);
        view->didFinishZooming();
    }
    void selectionChanged() override {}
    void FloatingObjectSelected(BaseOfficeDocumentFrameView*) override {}
    void touched() override {}
    void spaceInserted() override {}
    void returnInserted() override {}
    void contentAdded() override {}
    void contentDeleted() override {}
    void contentWillDelete() override {}
    void subObjectDidBeginRotating() override {}
    void subObjectDidFinishRotating() override {}
    void showInsertEndFootnoteAt(DocumentPosition*, bool) override {}
    void showInsertCommentAt(DocumentRange*) override {}
    void coreTextScrollViewDidBecomeFirstResponder() override {}
    void coreTextScrollViewDidResignFirstResponder() override {}
    void shakeGestureReceived() override {}
    void InsertBreakOfType(int32_t) override {}
    void characterStyleDidChange() override {}
    void SetDocumentWrapToScreenWidth(bool, bool) override {}
    void trackChangeWasAcceptedOrRejected() override {}
    void trackChangeWillBeAcceptedOrRejected() override {}
    void ShowPage(uint32_t) override {}
};

// The owner's content, selection and focus messages as they came, one word each.
struct RecordingDocViewOwner : ScriptedDocViewOwner {
    std::vector<std::string> heard;
    void selectionChanged() override { heard.push_back("selectionChanged"); }
    void spaceInserted() override { heard.push_back("spaceInserted"); }
    void returnInserted() override { heard.push_back("returnInserted"); }
    void contentAdded() override { heard.push_back("contentAdded"); }
    void contentDeleted() override { heard.push_back("contentDeleted"); }
    void contentWillDelete() override { heard.push_back("contentWillDelete"); }
    void coreTextScrollViewDidBecomeFirstResponder() override { heard.push_back("didBecome"); }
    void coreTextScrollViewDidResignFirstResponder() override { heard.push_back("didResign"); }
    // Without selectionChanged, which every caret update sends.
    std::vector<std::string> content() const {
        std::vector<std::string> out;
        for (const std::string& m : heard)
            if (m != "selectionChanged") out.push_back(m);
        return out;
    }
};

// The view shown over the window's size (or the size given) on the host over the document,
// heard by the owner, its first page laid out and its pages counted, as the editor binds it.
inline void BindDocViewToDocument(CoreTextScrollView* view, Document1* document, HeadlessHost& host,
                                  ScriptedDocViewOwner& owner, std::optional<Size> size = std::nullopt) {
    const Size window = size ? *size : host.window()->frame().size;
    owner.view = view;
    owner.appRect = {{0, 0}, window};
    view->setDelegate(&owner);
    view->setViewDelegate(&owner);
    host.window()->addSubview(view);
    view->SetDocument(document);
    view->setPixelsPerLogicalUnit(window.width / 8.5f);
    view->setOuterframe(owner.appRect);
    view->loadPage(0);
    view->CalculatePageCount();
}

// A new view over the whole tablet window showing the document as the editor does, its owner
// told of it, first responder, with nothing heard yet.
inline Ref<CoreTextScrollView> ShowDocumentInTabletView(HeadlessHost& host, Document1* document,
                                                        RecordingDocViewOwner& owner) {
    const Size window = HeadlessHost::kTabletSize;
    Ref<CoreTextScrollView> view = make<CoreTextScrollView>(Rect{{0, 0}, window});
    BindDocViewToDocument(view.get(), document, host, owner, window);
    view->becomeFirstResponder();
    owner.heard.clear();
    return view;
}

}  // namespace tsr::testing

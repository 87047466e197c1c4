#pragma once
// What the document view tells its owner. Every message is required of an owner; a view without
// one (printing, page images) sends nothing.
#include <cstdint>

namespace tsr {

class BaseOfficeDocumentFrameView;
class CoreTextScrollView;
class DocumentPosition;
class DocumentRange;
class TrackChangeInfo;
class UIView;

class CoreTextScrollViewDelegate {
public:
    virtual ~CoreTextScrollViewDelegate() = default;

    virtual void selectionChanged() = 0;
    // The floating object's view that became active, or none.
    virtual void FloatingObjectSelected(BaseOfficeDocumentFrameView* view) = 0;
    virtual void touched() = 0;
    virtual void spaceInserted() = 0;
    virtual void returnInserted() = 0;
    virtual void contentAdded() = 0;
    virtual void contentDeleted() = 0;
    virtual void contentWillDelete() = 0;
    virtual void subObjectDidBeginRotating() = 0;
    virtual void subObjectDidFinishRotating() = 0;
    virtual void showInsertEndFootnoteAt(DocumentPosition* position, bool endnote) = 0;
    virtual void showInsertCommentAt(DocumentRange* range) = 0;
    virtual void coreTextScrollViewDidBecomeFirstResponder() = 0;
    virtual void coreTextScrollViewDidResignFirstResponder() = 0;
    virtual void shakeGestureReceived() = 0;
    // 0 tab, 2 page break, 3 column break, 4 section break.
    virtual void InsertBreakOfType(int32_t kind) = 0;
    virtual void characterStyleDidChange() = 0;
    virtual void SetDocumentWrapToScreenWidth(bool wrap, bool animated) = 0;
    // One of the view's own animated zooms ended; the owner commits it as it does a pinch.
    virtual void scrollViewDidEndZooming(CoreTextScrollView* view, UIView* zoomed, float scale) = 0;
    virtual void trackChangeWasAcceptedOrRejected() = 0;
    virtual void trackChangeWillBeAcceptedOrRejected() = 0;
    virtual void ShowPage(uint32_t page) = 0;
};

}  // namespace tsr

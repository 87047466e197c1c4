#pragma once
// The caret: a view in the scroll view's own coordinates placed over the glyph box at a position,
// flashing while shown (a fade of 0.2 s every 0.5 s on the run loop's timer). The glyph rectangle
// it is placed by is the one the handles, the zooms and the caret scrolling use.
#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"

namespace tsr {

class CoreTextScrollView;
class DocumentInfo;
class DocumentPosition;
class UIView;

// The glyph box at the position in view pixels: x from the page's left edge, y from the top of the
// content, from the glyph's ascent above the baseline to its descent below it, 12 wide. The zero
// rectangle without a layout, a view or a page.
Rect CaretRectFromDocumentPosition(const DocumentPosition* position, DocumentInfo* info,
                                   const CoreTextScrollView* view);

class CursorController : public Object {
public:
    // The scroll view is not held: it owns the controller.
    explicit CursorController(CoreTextScrollView* parent);
    ~CursorController() override;
    static Ref<CursorController> initWithParent(CoreTextScrollView* parent) { return make<CursorController>(parent); }

    // Not held: the scroll view holds the layout and sets it again with each document.
    void setDocumentInfo(DocumentInfo* info) { m_pDocumentInfo = info; }
    DocumentInfo* documentInfo() const { return m_pDocumentInfo; }
    UIView* GetCursorView();
    // Showing starts the flash timer afresh (one at most); hiding stops it.
    void SetVisible(bool visible);
    bool GetVisible() const { return m_bVisible; }
    // One flash step: the caret fades in or out over 0.2 s.
    void flash();
    // The caret faded in now; the timer's ticks keep their schedule.
    void ForceFlashOn();
    bool flashOn() const { return m_bFlashOn; }
    bool hasFlashTimer() const { return m_timer != 0; }
    Rect GetCursorRect(const DocumentPosition* position) const;
    // offset: the pages' horizontal origin in the scroll view.
    void SetCursorPosition(const DocumentPosition* position, float offset);

private:
    CoreTextScrollView* m_parent;
    DocumentInfo* m_pDocumentInfo = nullptr;
    Ref<UIView> m_cursorView;
    bool m_bVisible = false;
    bool m_bFlashOn = false;
    uint64_t m_timer = 0;
};

}  // namespace tsr

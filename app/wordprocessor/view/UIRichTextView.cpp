/*
 * Sets up a document view as a plain text box: it makes its own document, clears the margins of
 * the first section before the view is given it, and hangs the page views directly in itself. The
 * content size and the fitted height both come from the page count, so SetText loads all pages
 * before it lays them out.
 */
#include "app/wordprocessor/view/UIRichTextView.h"

#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CursorController.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Section1.h"
#include "platform/foundation/String.h"
#include "platform/ui/UIColor.h"

namespace tsr {

UIRichTextView::UIRichTextView(const Rect& frame) : CoreTextScrollView(frame, false) {
    setClipsToBounds(true);
    setLoopParentView(nullptr);
    SetScaleFactor(1);
    setPixelsPerLogicalUnit(72);
    m_document = make<Document1>();
    if (Section1* section = m_document->GetSectionAtOffset(0)) {
        MarginInfo* margins = section->GetOrCreateMarginInfo();
        margins->SetLeftMargin_(0);
        margins->SetRightMargin_(0);
        margins->SetTopMargin_(0);
        margins->SetBottomMargin_(0);
        section->SetMarginInfo_(margins);
    }
    SetDocument(m_document.get());
    DocumentInfo* info = documentInfo();
    info->setWrapToScreenWidth(true);
    info->SetScreenWidthInLogicalUnits(UnitToLogicalUnit(frame.size.width));
    info->setXMarginWhenScreenWrapping(0.1f);
    info->setYMarginWhenScreenWrapping(0.1f);
    if (CoreTextPageView* page = loadPage(0)) {
        page->SetPageShadow(false);
        page->setBackgroundColor(UIColor::clearColor());
    }
}

UIRichTextView::~UIRichTextView() = default;

void UIRichTextView::layoutSubviews() {
    CoreTextScrollView::layoutSubviews();
    // There is no superview yet in the constructor, so the first layout after the box is added
    // fills this in; a parent set by then is kept.
    if (!loopParentView()) setLoopParentView(superview());
}

UIView* UIRichTextView::GetContentWrapperView() const { return const_cast<UIRichTextView*>(this); }

void UIRichTextView::AddPageToWrapperView(CoreTextPageView* view) {
    if (!view) return;
    addSubview(Ref<UIView>(view));
    // Behind the caret and the handles, which are the view's own subviews too.
    sendSubviewToBack(view);
}

// Pages count from 0, so pageCount() names the place just after the last page and its y is the
// height of them all.
void UIRichTextView::recalculateContentSize() { setContentSize({GetMaxPageWidth(), YFromPage(pageCount())}); }

// With the frame at (20, 100) and the content scrolled by 30 this gives (-20, 30 + 70 - 100) =
// (-20, 0).
Point UIRichTextView::GetLoupeOffset() const { return {-frame().origin.x, contentOffset().y + 70 - frame().origin.y}; }

void UIRichTextView::sizeHeightToFit() {
    Rect f = frame();
    f.size.height = YFromPage(pageCount());
    setFrameAboveKeyboard(f);
}

void UIRichTextView::SetText(const String* text) {
    DocumentInfo* info = documentInfo();
    if (!info || !text) return;
    info->insertTextAtCurrentInsertionPoint(text);
    // The text may now run over more pages than were counted.
    loadAllPages();
    layoutPages();
    GetOrCreateCursorController()->SetVisible(false);
}

}  // namespace tsr

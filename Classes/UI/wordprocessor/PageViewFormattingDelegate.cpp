#include "Classes/UI/wordprocessor/PageViewFormattingDelegate.h"

#include <cmath>

#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"

namespace tsr {

DocumentInfo* PageViewFormattingDelegate::documentInfo() {
    CoreTextScrollView* p = page();
    return p ? p->documentInfo() : nullptr;
}

void PageViewFormattingDelegate::paragraphStyleChooserViewDidChooseNamedStyle(NamedStyle* style) {
    if (CoreTextScrollView* p = page()) p->paragraphStyleChooserViewDidChooseNamedStyle(style);
}

float PageViewFormattingDelegate::naturalScaleFactorForPoint(float points) {
    CoreTextScrollView* p = page();
    return p ? p->naturalScaleFactorForPoint(points) : points;
}

void PageViewFormattingDelegate::setFontIndex(int32_t index) {
    if (CoreTextScrollView* p = page()) p->setFontIndex(index);
}

void PageViewFormattingDelegate::setFontSize(float size) {
    // A size no panel can mean (not finite, or none) is dropped rather than held to the bounds.
    if (CoreTextScrollView* p = page(); p && std::isfinite(size) && size > 0) p->setFontSize(size);
}

void PageViewFormattingDelegate::setTextColor(uint32_t color) {
    if (CoreTextScrollView* p = page()) p->setTextColor(color);
}

void PageViewFormattingDelegate::setTextBackgroundColor(uint32_t color) {
    if (CoreTextScrollView* p = page()) p->setTextBackgroundColor(color);
}

void PageViewFormattingDelegate::performBold() {
    if (CoreTextScrollView* p = page()) p->performBold();
}

void PageViewFormattingDelegate::performItalic() {
    if (CoreTextScrollView* p = page()) p->performItalic();
}

void PageViewFormattingDelegate::performUnderline() {
    if (CoreTextScrollView* p = page()) p->performUnderline();
}

uint32_t PageViewFormattingDelegate::textColorFromInsertionPoint() {
    CoreTextScrollView* p = page();
    return p ? p->textColorFromInsertionPoint() : 0;
}

uint32_t PageViewFormattingDelegate::backgroundColorFromInsertionPoint() {
    CoreTextScrollView* p = page();
    return p ? p->backgroundColorFromInsertionPoint() : 0;
}

int32_t PageViewFormattingDelegate::fontIndexFromInsertionPoint() {
    CoreTextScrollView* p = page();
    return p ? p->fontIndexFromInsertionPoint() : 0;
}

int32_t PageViewFormattingDelegate::boldFromInsertionPoint() {
    CoreTextScrollView* p = page();
    return p ? p->boldFromInsertionPoint() : 0;
}

int32_t PageViewFormattingDelegate::italicFromInsertionPoint() {
    CoreTextScrollView* p = page();
    return p ? p->italicFromInsertionPoint() : 0;
}

int32_t PageViewFormattingDelegate::underlineFromInsertionPoint() {
    CoreTextScrollView* p = page();
    return p ? p->underlineFromInsertionPoint() : 0;
}

int32_t PageViewFormattingDelegate::fontSizeFromInsertionPoint() {
    CoreTextScrollView* p = page();
    return p ? p->fontSizeFromInsertionPoint() : 0;
}

void PageViewFormattingDelegate::leftAlign() {
    if (CoreTextScrollView* p = page()) p->leftAlign();
}

void PageViewFormattingDelegate::centerAlign() {
    if (CoreTextScrollView* p = page()) p->centerAlign();
}

void PageViewFormattingDelegate::rightAlign() {
    if (CoreTextScrollView* p = page()) p->rightAlign();
}

void PageViewFormattingDelegate::justifyAlign() {
    if (CoreTextScrollView* p = page()) p->justifyAlign();
}

int32_t PageViewFormattingDelegate::textAlignmentFromInsertionPoint() {
    CoreTextScrollView* p = page();
    return p ? p->textAlignmentFromInsertionPoint() : 0;
}

void PageViewFormattingDelegate::setLineSpacingMultiplier(float multiplier) {
    if (CoreTextScrollView* p = page(); p && std::isfinite(multiplier) && multiplier > 0)
        p->setLineSpacingMultiplier(multiplier);
}

void PageViewFormattingDelegate::setParagraphTopMargin(float margin) {
    if (CoreTextScrollView* p = page(); p && std::isfinite(margin) && margin >= 0) p->setParagraphTopMargin(margin);
}

void PageViewFormattingDelegate::setParagraphBottomMargin(float margin) {
    if (CoreTextScrollView* p = page(); p && std::isfinite(margin) && margin >= 0) p->setParagraphBottomMargin(margin);
}

void PageViewFormattingDelegate::indentLeft() {
    if (CoreTextScrollView* p = page()) p->indentLeft();
}

void PageViewFormattingDelegate::indentRight() {
    if (CoreTextScrollView* p = page()) p->indentRight();
}

void PageViewFormattingDelegate::bulletWithToggle(bool toggle) {
    if (CoreTextScrollView* p = page()) p->bulletWithToggle(toggle);
}

void PageViewFormattingDelegate::numberingWithToggle(bool toggle) {
    if (CoreTextScrollView* p = page()) p->numberingWithToggle(toggle);
}

void PageViewFormattingDelegate::clearBulleting() {
    if (CoreTextScrollView* p = page()) p->clearBulleting();
}

std::optional<int32_t> PageViewFormattingDelegate::GetListType() {
    CoreTextScrollView* p = page();
    if (!p) return std::nullopt;
    return p->GetListType();
}

float PageViewFormattingDelegate::lineSpacingMultiplierFromInsertionPoint() {
    CoreTextScrollView* p = page();
    return p ? p->lineSpacingMultiplierFromInsertionPoint() : 0;
}

uint32_t PageViewFormattingDelegate::columnCountAtInsertionPoint() {
    CoreTextScrollView* p = page();
    return p ? p->columnCountAtInsertionPoint() : 0;
}

void PageViewFormattingDelegate::setColumnCountAtInsertionPoint(uint32_t count) {
    if (CoreTextScrollView* p = page()) p->setColumnCountAtInsertionPoint(count);
}

float PageViewFormattingDelegate::paragraphTopMarginFromInsertionPoint() {
    CoreTextScrollView* p = page();
    return p ? p->paragraphTopMarginFromInsertionPoint() : 0;
}

float PageViewFormattingDelegate::paragraphBottomMarginFromInsertionPoint() {
    CoreTextScrollView* p = page();
    return p ? p->paragraphBottomMarginFromInsertionPoint() : 0;
}

void PageViewFormattingDelegate::tableWasSelected(TableProperties* properties) {
    if (CoreTextScrollView* p = page()) p->tableWasSelected(properties);
}

uint32_t PageViewFormattingDelegate::GetHeaderRowCount() {
    CoreTextScrollView* p = page();
    return p ? p->GetHeaderRowCount() : 0;
}

uint32_t PageViewFormattingDelegate::GetHeaderColumnCount() {
    CoreTextScrollView* p = page();
    return p ? p->GetHeaderColumnCount() : 0;
}

uint32_t PageViewFormattingDelegate::GetFooterRowCount() {
    CoreTextScrollView* p = page();
    return p ? p->GetFooterRowCount() : 0;
}

void PageViewFormattingDelegate::SetHeaderRowCount(uint32_t count) {
    if (CoreTextScrollView* p = page()) p->SetHeaderRowCount(count);
}

void PageViewFormattingDelegate::SetHeaderColumnCount(uint32_t count) {
    if (CoreTextScrollView* p = page()) p->SetHeaderColumnCount(count);
}

void PageViewFormattingDelegate::SetFooterRowCount(uint32_t count) {
    if (CoreTextScrollView* p = page()) p->SetFooterRowCount(count);
}

uint32_t PageViewFormattingDelegate::GetTableRowCount() {
    CoreTextScrollView* p = page();
    return p ? p->GetTableRowCount() : 0;
}

uint32_t PageViewFormattingDelegate::GetTableColumnCount() {
    CoreTextScrollView* p = page();
    return p ? p->GetTableColumnCount() : 0;
}

}  // namespace tsr

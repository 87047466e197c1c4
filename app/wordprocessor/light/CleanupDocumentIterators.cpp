/*
 * Repairs a light document and spreads widths from inside a tree walk. Passes that change
 * containers work in HandleObjectStart, and passes that change single runs or pictures work in
 * HandleLeaf. Most passes keep nothing between calls, but the picture pass carries the last text
 * style from leaf to leaf, so it depends on document order.
 */
#include "app/wordprocessor/light/CleanupDocumentIterators.h"

#include <algorithm>

#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/ImageBlock.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "engine/foundation/RirizoReruzu_TextEdit.h"

namespace tsr {

void SplitTextBlockParagraphDocumentIterator::HandleLeaf(Block* block, int32_t) {
    if (auto* text = cast<TextBlock>(block); text && text->text()) RirizoReruzu::TrimMutableString(text->text());
}

void EmptyTextBlockRemoverDocumentIterator::HandleObjectStart(BaseChildObject* node, int32_t, int32_t, int32_t) {
    auto* paragraph = cast<Paragraph>(node);
    if (!paragraph || !paragraph->objects()) return;
    MutableArray* blocks = paragraph->objects();
    // Counting down keeps the indexes still to be checked valid: with three blocks and empty runs
    // at 1 and 2, removing 2 and then 1 skips nothing.
    for (uint32_t k = blocks->count(); k-- > 0;) {
        const auto* text = cast<TextBlock>(blocks->objectAtIndex(k));
        if (text && (!text->text() || text->text()->length() == 0)) blocks->removeObjectAtIndex(k);
    }
}

void EnsureNoEmptyContainersDocumentIterator::HandleObjectStart(BaseChildObject* node, int32_t, int32_t, int32_t) {
    if (!node || (node->objects() && node->objects()->count() > 0)) return;
    // One call adds one level only; the new child is filled when the walk reaches it.
    if (auto* cell = cast<TableCell>(node)) cell->addParagraph();
    else if (auto* paragraph = cast<Paragraph>(node)) paragraph->NewTextBlock(true, false);
    else if (auto* row = cast<TableRow>(node)) row->NewCell();
    else if (auto* table = cast<Table>(node)) table->NewRow();
}

void RemoverTrailingWhitespaceDocumentIterator::HandleObjectStart(BaseChildObject* node, int32_t, int32_t, int32_t) {
    auto* paragraph = cast<Paragraph>(node);
    const int32_t count = paragraph ? paragraph->blockCount() : 0;
    if (count == 0) return;
    // One picture or one run with other characters leaves the whole paragraph alone, so "abc"
    // followed by a run of spaces keeps those spaces.
    for (int32_t k = count - 1; k >= 0; --k) {
        const auto* text = cast<TextBlock>(paragraph->blockAtIndex(k));
        if (!text) return;
        if (text->blockLength() != 0 && !text->justSpaces()) return;
    }
    for (int32_t k = 0; k < count; ++k)
        if (auto* text = cast<TextBlock>(paragraph->blockAtIndex(k))) text->setText(String::literal(u"").get());
}

EnsureImagesHaveStyleDocumentIterator::EnsureImagesHaveStyleDocumentIterator(const Document* document)
    : lastStyle(document ? document->defaultParagraphStyle() : nullptr) {}

void EnsureImagesHaveStyleDocumentIterator::HandleLeaf(Block* block, int32_t) {
    if (cast<TextBlock>(block)) {
        // Only the pointer is kept, so the style must outlive its use for later pictures.
        lastStyle = block->style();
    } else if (cast<ImageBlock>(block) && !block->style()) {
        // style() also looks at the parent, so a picture that inherits a default style never gets
        // here.
        block->setStyle(CopyOfStyle(lastStyle));
    }
}

EnsurePrintableCharactersDocumentIterator::EnsurePrintableCharactersDocumentIterator()
    : hardSpaceCharacterSet(String::literal(u"\u00A0")),
      apostropheCharacterSet(String::literal(u"\u0091\u0092")),
      psHardBreak(String::literal(u"\u00A0")),
      psApostrophe1(String::literal(u"\u0091")),
      psApostrophe2(String::literal(u"\u0092")) {}

namespace {

bool printablePassContainsAnyOf(const std::u16string& text, const String* set) {
    return text.find_first_of(set->view()) != std::u16string::npos;
}

void printablePassReplaceAll(std::u16string& text, const String* what, char16_t with) {
    // Only the first character of the string is replaced, which is why the two quotes take two
    // calls; an empty string must not be passed.
    const char16_t unit = what->view().front();
    std::replace(text.begin(), text.end(), unit, with);
}

}  // namespace

void EnsurePrintableCharactersDocumentIterator::HandleLeaf(Block* block, int32_t) {
    auto* text = cast<TextBlock>(block);
    if (!text) return;
    // A run with null text is handled as empty and ends with an empty string.
    Ref<MutableString> copy = MutableString::create(text->text() ? text->text()->view() : std::u16string_view());
    std::u16string& units = copy->mutableU16();
    if (printablePassContainsAnyOf(units, hardSpaceCharacterSet.get()))
        printablePassReplaceAll(units, psHardBreak.get(), u' ');
    if (printablePassContainsAnyOf(units, apostropheCharacterSet.get())) {
        printablePassReplaceAll(units, psApostrophe1.get(), u'\'');
        printablePassReplaceAll(units, psApostrophe2.get(), u'\'');
    }
    text->setText(copy.get());
}

void SetWidthObjectIterator::HandleObjectStart(BaseChildObject* node, int32_t, int32_t, int32_t count) {
    const BaseChildObject* up = node ? node->parent() : nullptr;
    if (!up) return;
    // Negative margins count as zero, so they never widen a node beyond its parent.
    const int64_t left = std::max(node->leftMarginScaled(), 0), right = std::max(node->rightMarginScaled(), 0);
    const int64_t parentWidth = up->width();
    int64_t width;
    // Division drops the remainder: a row 1000 wide with three cells gives each 333. A cell's own
    // margins play no part.
    if (cast<TableCell>(node)) width = count > 0 ? parentWidth / count : parentWidth;
    else if (cast<Table>(node) && !up->parent()) width = parentWidth - 2 * kTopLevelTableInset - left - right;
    else width = parentWidth - left - right;
    node->setWidth(TruncateToInt32(double(width)));
}

}  // namespace tsr

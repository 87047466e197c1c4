/*
 * Ties what a page lists to its model objects and converts a floating item's place between stored
 * inches and points on the page. GetRect reads the item's edges and adds the container offset
 * where the position mode asks for it. SetRect goes the other way: it stores a rectangle relative
 * to the page or a paragraph frame, then moves the record and the page over to the item the model
 * hands back. It does nothing until the record has an item and a document info with a document.
 */
#include "app/wordprocessor/layout/PageObjectRecords.h"

#include <algorithm>
#include <climits>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/LayoutGeometry.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/Note1.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphObject.h"

namespace tsr {

namespace {

// No stored extent places an object further than this from the page, inches.
constexpr double kFloatingExtentLimit = 1000.0;

// NaN has to be caught first, since std::clamp would hand it back unchanged and it would spread
// through the rectangle.
double heldExtent(double inches) {
    if (!(inches == inches)) return 0;  // not a number
    return std::clamp(inches, -kFloatingExtentLimit, kFloatingExtentLimit);
}

// Modes 0 and 2 measure from the text frame the anchor is laid out in; 1 and any other value from
// the page.
bool measuredFromContainer(int32_t mode) { return mode == 0 || mode == 2; }

}  // namespace

// The header only forward-declares the model classes, so the members that take or drop a reference
// to them are defined here, where the model's headers are included.
CheckBoxInfo::CheckBoxInfo() = default;
CheckBoxInfo::~CheckBoxInfo() = default;
void CheckBoxInfo::setField(Tsr_Field* field) { _field = field; }

PageBreakInfo::PageBreakInfo() = default;
PageBreakInfo::~PageBreakInfo() = default;
void PageBreakInfo::setPageBreak(PageBreak* pageBreak) { _pageBreak = pageBreak; }

ColumnBreakInfo::ColumnBreakInfo() = default;
ColumnBreakInfo::~ColumnBreakInfo() = default;
void ColumnBreakInfo::setColumnBreak(ColumnBreak* columnBreak) { _columnBreak = columnBreak; }

// --- FloatingItemInfo -----------------------------------------------------------------------------

FloatingItemInfo::FloatingItemInfo() = default;
FloatingItemInfo::~FloatingItemInfo() = default;
void FloatingItemInfo::setFloatingItem(FloatingItem* item) { _floatingItem = item; }
void FloatingItemInfo::setAnchor(ObjectAnchor* anchor) { _anchor = anchor; }

Rect FloatingItemInfo::GetRect(CoreTextPageInfo* page, bool keepOnPage) const {
    if (!_floatingItem) return Rect{};
    const double left = 72 * heldExtent(_floatingItem->GetLeft());
    const double top = 72 * heldExtent(_floatingItem->GetTop());
    const double right = 72 * heldExtent(_floatingItem->GetRight());
    const double bottom = 72 * heldExtent(_floatingItem->GetBottom());
    double x = left, y = top;
    // The two axes have separate modes, so an item can be measured from its container across and
    // from the page down.
    if (measuredFromContainer(_floatingItem->m_iHorizontalPosition)) x += _ptContainerOffset.x;
    if (measuredFromContainer(_floatingItem->m_iVerticalPosition)) y += _ptContainerOffset.y;
    const double width = right - left, height = bottom - top;
    // Only the bottom edge is held: on an 11 inch page (792 points) an item 144 points high starts
    // at 648 at the lowest, and one taller than the page gets a negative top.
    if (keepOnPage && page) y = std::min(y, 72 * page->GetPaperHeight() - height);
    return layoutgeometry::makeRect(float(x), float(y), float(width), float(height));
}

void FloatingItemInfo::SetRect(const Rect& rect, uint32_t anchorGlyphOffset, CoreTextPageInfo* page, bool keepOnPage) {
    if (!_floatingItem || !_documentInfo || !_documentInfo->document()) return;
    Ref<DocumentPosition> anchorAt = _documentInfo->document()->newStartPosition();
    // An offset beyond INT32_MAX would turn negative in the cast and move the position backwards.
    anchorAt->Move(anchorGlyphOffset > INT32_MAX ? INT32_MAX : int32_t(anchorGlyphOffset));
    const ParagraphFrame* frame = page ? page->GetParagraphFrameFromDocumentPosition(anchorAt.get(), true) : nullptr;
    const Rect reference = frame ? const_cast<ParagraphFrame*>(frame)->GetRect() : Rect{};
    // With the frame's left at 72 points, a rectangle at 216 is stored as 144 points, 2 inches.
    // Where no frame is found the reference is zero and the page coordinates are stored as they
    // are.
    const double horizontal =
        _floatingItem->m_iHorizontalPosition == 1 ? rect.origin.x : rect.origin.x - reference.origin.x;
    const double vertical =
        _floatingItem->m_iVerticalPosition == 1 ? rect.origin.y : rect.origin.y - reference.origin.y;
    const double left = horizontal / 72, width = double(rect.size.width) / 72, height = double(rect.size.height) / 72;
    double top = vertical / 72;
    if (keepOnPage && page) top = std::min(top, page->GetPaperHeight() - height);
    ObjectAnchor* anchor = _floatingItem->SetExtent(anchorGlyphOffset, left, top, width, height);
    if (!anchor || !anchor->GetFloatingItem()) return;
    // Keeps the former item alive after the member is reassigned, because the page still needs it
    // to find the entry to replace.
    Ref<FloatingItem> oldItem = _floatingItem;
    _floatingItem = anchor->GetFloatingItem();
    _anchor = anchor;
    if (page) page->ReplaceFloatingObject(oldItem.get(), _floatingItem.get());
}

// --- InlineImageInfo ------------------------------------------------------------------------------

InlineImageInfo::InlineImageInfo() = default;
InlineImageInfo::~InlineImageInfo() = default;
void InlineImageInfo::setImage(InlineItem* image) { _image = image; }

// --- FootnoteInfo ---------------------------------------------------------------------------------

FootnoteInfo::FootnoteInfo() = default;
FootnoteInfo::~FootnoteInfo() = default;
void FootnoteInfo::setFootnote(FootEndNote* note) { _footnote = note; }

bool FootnoteInfo::IsEndnote() const { return _footnote && _footnote->m_bEndnote; }

Paragraph1* FootnoteInfo::GetParagraph() const { return _footnote ? _footnote->GetNoteText(false) : nullptr; }

// Gives null, not an empty string, when there is no note or it has no paragraph.
Ref<String> FootnoteInfo::GetText() const {
    Paragraph1* paragraph = GetParagraph();
    if (!paragraph) return nullptr;
    return paragraph->GetText(false);
}

}  // namespace tsr

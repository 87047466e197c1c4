#pragma once
// The paragraphs of a section's first page laid into one column of the page's text width, frame
// after frame, with the paragraph frames alone: what the column loop will do once it exists.
#include <cstdint>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/LayoutGeometry.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"

namespace tsr::testing::layout {

struct FirstPageColumn {
    CoreTextPageInfo* page = nullptr;
    ColumnInfo* column = nullptr;
    bool pageBreak = false, columnBreak = false;
    uint32_t framesMade = 0;
};

// Lays the section's paragraphs from its start into the page's one column until the column is
// full or a break ends it. The column's rectangle is the page's text area.
inline FirstPageColumn LayFirstPageColumn(DocumentInfo* info, Section1* section) {
    FirstPageColumn laid;
    laid.page = info->newEmptyPageInfo();
    SectionInfo* sectionInfo = info->GetOrCreateSectionInfoFromSection(section);
    laid.page->AddSectionInfo(sectionInfo);
    laid.column = laid.page->NewColumn();
    laid.column->setSectionInfo(sectionInfo);
    const Rect area = layoutgeometry::makeRect(
        float(laid.page->GetLeftMargin() * 72), float(laid.page->GetTopMargin() * 72),
        float(laid.page->GetPrintableWidth() * 72), float(laid.page->GetAvailableHeightForMainTextLayout() * 72));
    laid.column->setRect(area);
    Rect working = area;
    const uint32_t sectionStart = section->GetGlyphOffset();
    const uint32_t sectionEnd = section->GetGlyphAfterOffset();
    Ref<DocumentPosition> at = info->document()->newOffsetPosition(sectionStart);
    laid.column->setStart(at->copy());
    Ref<ColumnContinuationObject> continuation = ColumnContinuationObject::init();
    while (at->GetGlyphOffset() < sectionEnd && working.size.height > 0) {
        Paragraph1* paragraph = at->GetParagraph();
        if (!paragraph) break;
        const uint32_t end = paragraph->GetGlyphAfterOffset();
        if (end <= at->GetGlyphOffset()) break;
        Ref<DocumentRange> range = info->document()->newRange(at->GetGlyphOffset(), end);
        const bool lastInSection = end >= sectionEnd;
        const uint32_t before = at->GetGlyphOffset();
        const bool more = DocumentLayoutHelper::CreateParagraphFrameForColumnInfo(
            laid.column, working, range.get(), info, laid.page, continuation.get(), &laid.pageBreak, &laid.columnBreak,
            lastInSection);
        if (range->GetStart()->GetGlyphOffset() != before) ++laid.framesMade;
        at = range->GetStart()->copy();
        if (!more || laid.pageBreak || laid.columnBreak || at->GetGlyphOffset() == before) break;
    }
    return laid;
}

}  // namespace tsr::testing::layout

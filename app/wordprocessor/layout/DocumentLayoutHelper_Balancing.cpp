// Column balancing: a multi-column section that ends on a page where a continuous section
// follows has its text spread over its columns at the smallest common height that still holds
// it, found by bisection, so that the next section starts below short columns of even height.
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/LayoutGeometry.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"

namespace tsr {

namespace {

constexpr int kBalancingSearchPasses = 10;
// Every column gets this much more than the trial, so that a trial equal to the exact height of
// the text is judged as fitting.
constexpr float kBalancingSlack = 1.001f;

// Lays the section's columns out one after the other at the given height; the first starts at
// from. With an end, the columns stop there and each keeps the full height.
// A column's x and width as it was made: a column's rectangle shrinks to its frames once laid out.
struct BalancedColumn {
    ColumnInfo* column;
    float x, width;
};

void layOutBalancedColumns(const std::vector<BalancedColumn>& columns, const DocumentPosition* from, uint32_t textEnd,
                           float top, float height, DocumentPosition* end, DocumentInfo* info, CoreTextPageInfo* page) {
    Ref<ColumnContinuationObject> start = ColumnContinuationObject::initWithDocumentPosition(from->copy().get());
    Ref<ColumnContinuationObject> continuation = ColumnContinuationObject::initWithDocumentPosition(from->copy().get());
    for (const BalancedColumn& balanced : columns) {
        ColumnInfo* column = balanced.column;
        start->reset();
        start->Copy(continuation.get());
        column->EmptyParagraphFrames();
        const Rect area = layoutgeometry::makeRect(balanced.x, top, balanced.width, height);
        column->setRect(area);
        DocumentPosition* at = start->GetFirstDocumentPosition();
        if (at && at->GetGlyphOffset() < textEnd) {
            column->setStart(at->copy());
            column->setEnd(nullptr);
            DocumentLayoutHelper::layoutColumn(column, 0, start.get(), end, info, page, continuation.get(), nullptr);
            if (end) column->setRect(area);
        } else if (at) {
            column->setStart(at->copy());
            column->setEnd(at->copy());
        }
    }
}

}  // namespace

float DocumentLayoutHelper::RedistributeLinesAcrossColumns(CoreTextPageInfo* page, DocumentInfo* info,
                                                           SectionInfo* section) {
    if (!page || !info || !section) return 0.0f;
    std::vector<BalancedColumn> columns;
    for (const Ref<ColumnInfo>& column : page->columnInfos())
        if (column->sectionInfo() == section)
            columns.push_back({column.get(), column->rect().origin.x, column->rect().size.width});
    if (columns.empty() || !columns.front().column->start()) return 0.0f;
    uint32_t textEnd = 0;
    for (const BalancedColumn& balanced : columns)
        if (balanced.column->end()) textEnd = balanced.column->end()->GetGlyphOffset();
    const Ref<DocumentPosition> from = columns.front().column->start()->copy();
    const float fullHeight = columns.front().column->rect().size.height;
    const float top = columns.front().column->rect().origin.y;
    float trial = fullHeight * 0.5f, previous = fullHeight, best = fullHeight;
    for (int pass = 0; pass < kBalancingSearchPasses; ++pass) {
        layOutBalancedColumns(columns, from.get(), textEnd, top, trial * kBalancingSlack, nullptr, info, page);
        const DocumentPosition* lastEnd = columns.back().column->end();
        const bool fits = !lastEnd || lastEnd->GetGlyphOffset() >= textEnd;
        const float d = std::fabs(previous - trial);
        previous = trial;
        if (fits) {
            best = trial;
            trial -= d / 2;
        } else {
            trial += d / 2;
        }
    }
    Ref<DocumentPosition> end = from->copy();
    end->MoveToStart();
    end->Move(int32_t(textEnd));
    layOutBalancedColumns(columns, from.get(), textEnd, top, best * kBalancingSlack, end.get(), info, page);
    return best;
}

}  // namespace tsr

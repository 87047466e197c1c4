// The numbering of a page's text lines that the selection painter walks the page by. Nothing is
// cached: a query walks the page's frames from its first column, which a page's few hundred
// lines make cheap beside the painting it serves.
#include <cstdint>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "app/wordprocessor/view/CoreTextPageView.h"

namespace tsr {

bool CoreTextPageView::GetIndexOfLineOnPageAtDocumentPosition(const DocumentPosition* position, ColumnInfo* column,
                                                              uint32_t* counter, bool favourStart) const {
    if (!column || !counter) return false;
    for (const Ref<ColumnFrame>& frame : column->GetColumnFrames()) {
        if (auto* paragraph = cast<ParagraphFrame>(frame.get())) {
            if (paragraph->ContainsDocumentPosition(position, favourStart)) {
                const int32_t index = DocumentLayoutHelper::GetLineIndexAtDocumentPositionOnPageFavourStartOfLine(
                    position, m_pageInfo, favourStart);
                if (index != DocumentLayoutHelper::kLineIndexNotFound) *counter += uint32_t(index);
                return true;
            }
            *counter += paragraph->GetCountOfLines();
        } else if (auto* table = cast<TableFrame>(frame.get())) {
            for (const Ref<TableRowFrame>& row : table->rows())
                for (const Ref<TableCellFrame>& cell : row->cells())
                    if (GetIndexOfLineOnPageAtDocumentPosition(position, cell->columnInfo(), counter, favourStart))
                        return true;
        }
    }
    return false;
}

uint32_t CoreTextPageView::GetIndexOfLineOnPageAtDocumentPosition(const DocumentPosition* position,
                                                                  bool favourStart) const {
    if (!m_pageInfo || !position || !m_pageInfo->ContainsDocumentPosition(position, favourStart))
        return kLineNumberNotFound;
    uint32_t counter = 0;
    for (const Ref<ColumnInfo>& column : m_pageInfo->columnInfos())
        if (GetIndexOfLineOnPageAtDocumentPosition(position, column.get(), &counter, favourStart)) break;
    return counter;
}

bool CoreTextPageView::GetLineFromIndexOnPage(uint32_t lineNumber, ColumnInfo* column, uint32_t* counter, CTLine** line,
                                              ParagraphFrame** frame) const {
    if (!column || !counter || !line) return false;
    for (const Ref<ColumnFrame>& each : column->GetColumnFrames()) {
        if (auto* paragraph = cast<ParagraphFrame>(each.get())) {
            const uint32_t before = *counter;
            *counter += paragraph->GetCountOfLines();
            if (*counter > lineNumber) {
                *line = CTFrameGetLines(paragraph->GetTextFrame())[lineNumber - before].get();
                if (frame) *frame = paragraph;
                return true;
            }
        } else if (auto* table = cast<TableFrame>(each.get())) {
            for (const Ref<TableRowFrame>& row : table->rows())
                for (const Ref<TableCellFrame>& cell : row->cells())
                    if (GetLineFromIndexOnPage(lineNumber, cell->columnInfo(), counter, line, frame)) return true;
        }
    }
    return false;
}

CTLine* CoreTextPageView::GetLineFromIndexOnPage(uint32_t lineNumber, ParagraphFrame** frame) const {
    if (!m_pageInfo) return nullptr;
    uint32_t counter = 0;
    CTLine* line = nullptr;
    for (const Ref<ColumnInfo>& column : m_pageInfo->columnInfos())
        if (GetLineFromIndexOnPage(lineNumber, column.get(), &counter, &line, frame)) break;
    return line;
}

uint32_t CoreTextPageView::GetCountOfLinesOnPageForColumnInfo(ColumnInfo* column) const {
    if (!column) return 0;
    uint32_t count = 0;
    for (const Ref<ColumnFrame>& frame : column->GetColumnFrames()) {
        if (auto* paragraph = cast<ParagraphFrame>(frame.get())) {
            count += paragraph->GetCountOfLines();
        } else if (auto* table = cast<TableFrame>(frame.get())) {
            for (const Ref<TableRowFrame>& row : table->rows())
                for (const Ref<TableCellFrame>& cell : row->cells())
                    count += GetCountOfLinesOnPageForColumnInfo(cell->columnInfo());
        }
    }
    return count;
}

uint32_t CoreTextPageView::GetCountOfLinesOnPage() const {
    if (!m_pageInfo) return 0;
    uint32_t count = 0;
    for (const Ref<ColumnInfo>& column : m_pageInfo->columnInfos())
        count += GetCountOfLinesOnPageForColumnInfo(column.get());
    return count;
}

}  // namespace tsr

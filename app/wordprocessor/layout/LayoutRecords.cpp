#include "app/wordprocessor/layout/LayoutRecords.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/LayoutGeometry.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/PaperInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"

namespace tsr {

namespace {

// A glyph count moves a position forward; the model's moves are signed, and no text is longer
// than the largest of them.
int32_t forwardGlyphCount(uint32_t glyphCount) { return glyphCount > INT32_MAX ? INT32_MAX : int32_t(glyphCount); }

// The position's own copy, or the other's content taken over in place.
void takeOverPosition(Ref<DocumentPosition>& slot, const DocumentPosition* from) {
    if (!from) return;
    if (slot) slot->setContent(from);
    else slot = from->copy();
}

// Letter paper stands in for paper the layout cannot measure.
constexpr double kFallbackPaperWidth = 8.5;
constexpr double kFallbackPaperHeight = 11.0;

bool isMeasurablePaper(double width, double height) {
    return std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0;
}

double finiteOrZero(double inches) { return std::isfinite(inches) ? inches : 0.0; }

}  // namespace

// --- ColumnFrame ------------------------------------------------------------------------------------

ColumnFrame::~ColumnFrame() = default;

Rect ColumnFrame::GetRect() { return Rect{}; }

void ColumnFrame::SetLength(uint32_t glyphCount) {
    if (!m_start) return;
    takeOverPosition(m_end, m_start.get());
    m_end->Move(forwardGlyphCount(glyphCount));
}

// --- ParagraphFrame ---------------------------------------------------------------------------------

Ref<ParagraphFrame> ParagraphFrame::initWithCTFrame(Ref<CTFrame> textFrame, const DocumentPosition* start) {
    Ref<ParagraphFrame> frame = make<ParagraphFrame>();
    frame->m_textFrame = std::move(textFrame);
    if (start) frame->m_start = start->copy();
    return frame;
}

uint32_t ParagraphFrame::GetCountOfLines() const {
    return m_textFrame ? uint32_t(CTFrameGetLines(m_textFrame.get()).size()) : 0;
}

float ParagraphFrame::GetHeightOfFirstLine() const { return DocumentLayoutHelper::GetHeightOfLineInFrame(this, 0); }

bool ParagraphFrame::GetFirstParagraphFrameForParagraph() const {
    if (!m_start) return false;
    Paragraph1* paragraph = m_start->GetParagraph();
    if (!paragraph) return false;
    Ref<DocumentPosition> paragraphStart = paragraph->newStartPosition();
    return paragraphStart && paragraphStart->GetGlyphOffset() == m_start->GetGlyphOffset();
}

bool ParagraphFrame::ContainsDocumentPosition(const DocumentPosition* position, bool favourStart) const {
    if (!position || !m_start) return false;
    const uint32_t p = position->GetGlyphOffset();
    const uint32_t s = m_start->GetGlyphOffset();
    const uint32_t e = m_end ? m_end->GetGlyphOffset() : s;
    return favourStart ? (s <= p && p < e) : (s < p && p <= e);
}

void ParagraphFrame::IncrementDocumentOffsetsBy(uint32_t glyphCount, bool paragraphsKept) {
    const auto signedCount = static_cast<int32_t>(glyphCount);
    for (DocumentPosition* position : {m_start.get(), m_end.get()}) {
        if (!position) continue;
        // Asking the found paragraph and tables whether they still hold the position would bring
        // their lagging offsets level first, the most of what moving a frame cost after a key.
        if (paragraphsKept) position->MoveWithFoundKept(signedCount);
        else position->Move(signedCount);
    }
}

// --- ColumnInfo -------------------------------------------------------------------------------------

ColumnInfo::~ColumnInfo() = default;

void ColumnInfo::AddParagraphFrame(Ref<ColumnFrame> frame) {
    if (frame) columnFrames.push_back(std::move(frame));
}

void ColumnInfo::AddTableFrame(Ref<ColumnFrame> frame) {
    if (frame) columnFrames.push_back(std::move(frame));
}

void ColumnInfo::RemoveLastColumnFrame() {
    if (!columnFrames.empty()) columnFrames.pop_back();
}

void ColumnInfo::UpdateRectFromParagraphFrames() {
    if (columnFrames.empty()) {
        _rect.size.height = 0;
        return;
    }
    layoutgeometry::UnionBounds bounds;
    for (const Ref<ColumnFrame>& frame : columnFrames) bounds.add(frame ? frame->GetRect() : Rect{});
    _rect = bounds.rect();
}

void ColumnInfo::UpdateDocumentOffsetsFromParagraphFrames() {
    if (columnFrames.empty()) return;
    takeOverPosition(_start, columnFrames.front()->startPosition());
    ColumnFrame* last = columnFrames.back().get();
    if (auto* table = cast<TableFrame>(last)) table->UpdateDocumentOffsetsFromParagraphFrames();
    takeOverPosition(_end, last->endPosition());
}

uint32_t GlyphShiftNotBelow(uint32_t offset, uint32_t d, uint32_t floor) {
    const int64_t shifted = int64_t(offset) + int64_t(int32_t(d));
    if (shifted < int64_t(floor)) return floor > offset ? 0u : floor - offset;
    return d;
}

void ColumnInfo::IncrementParagraphFrameOffsetsFrom(uint32_t glyphOffset, uint32_t glyphCount) {
    for (const Ref<ColumnFrame>& frame : columnFrames) {
        if (auto* paragraph = cast<ParagraphFrame>(frame.get())) {
            const DocumentPosition* start = paragraph->startPosition();
            if (start && start->glyphOffset() >= glyphOffset)
                paragraph->IncrementDocumentOffsetsBy(
                    GlyphShiftNotBelow(start->glyphOffset(), glyphCount, glyphOffset));
        } else if (auto* table = cast<TableFrame>(frame.get())) {
            for (const Ref<TableRowFrame>& row : table->rows())
                for (const Ref<TableCellFrame>& cell : row->cells())
                    if (ColumnInfo* column = cell->columnInfo())
                        column->IncrementParagraphFrameOffsetsFrom(glyphOffset, glyphCount);
        }
    }
    UpdateDocumentOffsetsFromParagraphFrames();
}

uint32_t ColumnInfo::LowestParagraphFrameStart() const {
    uint32_t lowest = UINT32_MAX;
    for (const Ref<ColumnFrame>& frame : columnFrames) {
        if (auto* paragraph = cast<ParagraphFrame>(frame.get())) {
            if (const DocumentPosition* start = paragraph->startPosition())
                lowest = std::min(lowest, start->glyphOffset());
        } else if (auto* table = cast<TableFrame>(frame.get())) {
            for (const Ref<TableRowFrame>& row : table->rows())
                for (const Ref<TableCellFrame>& cell : row->cells())
                    if (const ColumnInfo* column = cell->columnInfo())
                        lowest = std::min(lowest, column->LowestParagraphFrameStart());
        }
    }
    return lowest;
}

// --- SectionInfo ------------------------------------------------------------------------------------

SectionInfo::SectionInfo(Section1* section) : _section(section) {}
SectionInfo::~SectionInfo() = default;

void SectionInfo::setSection(Section1* section) { _section = section; }

double SectionInfo::GetLeftMargin() const {
    const Ref<MarginInfo> margins = _section ? _section->GetMarginInfo() : nullptr;
    return margins ? finiteOrZero(margins->GetLeftMargin()) : 0.0;
}

double SectionInfo::GetRightMargin() const {
    const Ref<MarginInfo> margins = _section ? _section->GetMarginInfo() : nullptr;
    return margins ? finiteOrZero(margins->GetRightMargin()) : 0.0;
}

double SectionInfo::GetTopMargin() const {
    const Ref<MarginInfo> margins = _section ? _section->GetMarginInfo() : nullptr;
    return margins ? finiteOrZero(margins->GetTopMargin()) : 0.0;
}

double SectionInfo::GetBottomMargin() const {
    const Ref<MarginInfo> margins = _section ? _section->GetMarginInfo() : nullptr;
    return margins ? finiteOrZero(margins->GetBottomMargin()) : 0.0;
}

double SectionInfo::GetPaperWidth() const {
    if (!_section) return 0.0;
    const Ref<PaperInfo> paper = _section->GetPaperInfo();
    if (!paper || !isMeasurablePaper(paper->GetWidth(), paper->GetHeight())) return kFallbackPaperWidth;
    return double(float(paper->GetWidth()));
}

double SectionInfo::GetPaperHeight() const {
    if (!_section) return 0.0;
    const Ref<PaperInfo> paper = _section->GetPaperInfo();
    if (!paper || !isMeasurablePaper(paper->GetWidth(), paper->GetHeight())) return kFallbackPaperHeight;
    return double(float(paper->GetHeight()));
}

double SectionInfo::GetHeaderDistance() const { return _section ? finiteOrZero(_section->m_headerDistance) : 0.0; }

double SectionInfo::GetFooterDistance() const { return _section ? finiteOrZero(_section->m_footerDistance) : 0.0; }

HeaderFooter1* SectionInfo::GetHeader(uint32_t pageNumber, uint32_t notFirstPage) const {
    return _section ? _section->GetPageHeader(pageNumber, notFirstPage) : nullptr;
}

HeaderFooter1* SectionInfo::GetFooter(uint32_t pageNumber, uint32_t notFirstPage) const {
    return _section ? _section->GetPageFooter(pageNumber, notFirstPage) : nullptr;
}

Rect SectionInfo::GetHeaderRect(uint32_t) const {
    const double left = GetLeftMargin(), width = DocumentLayoutHelper::TextWidthInInches(this);
    const double distance = GetHeaderDistance();
    return layoutgeometry::makeRect(float(left), float(distance), float(width), float(GetTopMargin() - distance));
}

Rect SectionInfo::GetFooterRect(uint32_t) const {
    const double left = GetLeftMargin(), width = DocumentLayoutHelper::TextWidthInInches(this);
    const double height = GetPaperHeight();
    const float top = float(height - GetBottomMargin());
    const float height_ = float(height - GetFooterDistance()) - top;
    return layoutgeometry::makeRect(float(left), top, float(width), height_);
}

// --- ColumnContinuationObject -----------------------------------------------------------------------

ColumnContinuationObject::ColumnContinuationObject() = default;
ColumnContinuationObject::~ColumnContinuationObject() = default;

Ref<ColumnContinuationObject> ColumnContinuationObject::initWithDocumentPosition(DocumentPosition* position) {
    Ref<ColumnContinuationObject> continuation = make<ColumnContinuationObject>();
    continuation->setPosition(position);
    return continuation;
}

void ColumnContinuationObject::setPosition(DocumentPosition* position) {
    _position = position;
    keepCountedFromTop();
}

void ColumnContinuationObject::keepCountedFromTop() {
    if (_position) _position->StartRelativeToTopLevelParent();
}

void ColumnContinuationObject::setTablePosition(Ref<TableContinuationObject> table) {
    _tablePosition = std::move(table);
}

void ColumnContinuationObject::empty() {
    if (_position) _position->MoveToStart();
    if (_tablePosition) _tablePosition->empty();
}

void ColumnContinuationObject::reset() {
    setPosition(nullptr);
    _tablePosition = nullptr;
}

void ColumnContinuationObject::Copy(const ColumnContinuationObject* other) {
    if (!other || other == this) return;
    takeOverPosition(_position, other->_position.get());
    keepCountedFromTop();
    if (other->_tablePosition) {
        if (_tablePosition) _tablePosition->Copy(other->_tablePosition.get());
        else _tablePosition = other->_tablePosition->Clone();
    }
}

DocumentPosition* ColumnContinuationObject::GetFirstDocumentPosition() const {
    if (_position) return _position.get();
    return _tablePosition ? _tablePosition->GetFirstDocumentPosition() : nullptr;
}

DocumentPosition* ColumnContinuationObject::GetLastDocumentPosition() const {
    if (_position) return _position.get();
    return _tablePosition ? _tablePosition->GetLastDocumentPosition() : nullptr;
}

Section1* ColumnContinuationObject::GetSection() const {
    DocumentPosition* position = GetFirstDocumentPosition();
    return position ? position->GetSection() : nullptr;
}

void ColumnContinuationObject::IncrementBy(uint32_t glyphCount) {
    if (_position) {
        _position->Move(static_cast<int32_t>(glyphCount));
        keepCountedFromTop();
    } else if (_tablePosition) _tablePosition->IncrementBy(glyphCount);
}

int ColumnContinuationObject::Compare(const ColumnContinuationObject* other) const {
    if (IsEmpty() || !other) return 0;
    if (_tablePosition && other->_tablePosition) return _tablePosition->Compare(other->_tablePosition.get());
    const DocumentPosition* mine = GetFirstDocumentPosition();
    const DocumentPosition* theirs = other->GetFirstDocumentPosition();
    if (!mine || !theirs) return 0;
    const uint32_t a = mine->GetGlyphOffset(), b = theirs->GetGlyphOffset();
    return a < b ? -1 : (a > b ? 1 : 0);
}

// --- table records ----------------------------------------------------------------------------------

Rect TableCellFrame::GetRect() const {
    if (!_columnInfo) return Rect{};
    Rect r = _columnInfo->rect();
    r.origin.x -= _textInsets.left;
    r.origin.y -= _textInsets.top;
    r.size.width += _textInsets.left + _textInsets.right;
    r.size.height += _textInsets.top + _textInsets.bottom;
    return r;
}

void TableCellFrame::SetHeight(float height) {
    if (!_columnInfo) return;
    Rect r = _columnInfo->rect();
    r.size.height = std::max(0.0f, height - _textInsets.top - _textInsets.bottom);
    _columnInfo->setRect(r);
}

void TableCellFrame::SetWidth(float width) {
    if (!_columnInfo) return;
    Rect r = _columnInfo->rect();
    r.size.width = std::max(0.0f, width - _textInsets.left - _textInsets.right);
    _columnInfo->setRect(r);
}

bool TableCellFrame::isEmpty() const {
    // Every live cell holds at least its end mark, which is no content.
    if (_cell) return _cell->GetGlyphLength() <= 1;
    if (!_columnInfo) return true;
    for (const Ref<ColumnFrame>& frame : _columnInfo->GetColumnFrames()) {
        const DocumentPosition* start = frame->startPosition();
        const DocumentPosition* end = frame->endPosition();
        if (start && end && start->GetGlyphOffset() != end->GetGlyphOffset()) return false;
    }
    return true;
}

TableCellFrame* TableRowFrame::NewTableCellFrame(TableCell1* cell) {
    Ref<TableCellFrame> frame = make<TableCellFrame>();
    frame->setCell(cell);
    _cells.push_back(frame);
    return frame.get();
}

Rect TableRowFrame::GetRect() const {
    if (_cells.empty()) return layoutgeometry::makeRect(0, 0, 0, _height);
    layoutgeometry::UnionBounds bounds;
    for (const Ref<TableCellFrame>& cell : _cells) bounds.add(cell->GetRect());
    Rect r = bounds.rect();
    if (_height > r.size.height) r.size.height = _height;
    return r;
}

bool TableRowFrame::isEmpty() const {
    for (const Ref<TableCellFrame>& cell : _cells)
        if (!cell->isEmpty()) return false;
    return true;
}

Ref<TableFrame> TableFrame::initWithTable(Table1* table, const DocumentPosition* start) {
    Ref<TableFrame> frame = make<TableFrame>();
    frame->_table = table;
    if (start) frame->m_start = start->copy();
    return frame;
}

TableRowFrame* TableFrame::InsertNewTableRowFrame(TableRow1* row, uint32_t index) {
    Ref<TableRowFrame> frame = TableRowFrame::init();
    frame->setRow(row);
    const size_t at = std::min<size_t>(index, _rows.size());
    _rows.insert(_rows.begin() + ptrdiff_t(at), frame);
    return frame.get();
}

TableRowFrame* TableFrame::NewTableRowFrame(TableRow1* row) {
    return InsertNewTableRowFrame(row, uint32_t(_rows.size()));
}

Rect TableFrame::GetRect() {
    if (_rows.empty()) return Rect{};
    layoutgeometry::UnionBounds bounds;
    for (const Ref<TableRowFrame>& row : _rows) bounds.add(row->GetRect());
    return bounds.rect();
}

ParagraphFrame* TableFrame::lastParagraphFrame() const {
    const TableFrame* table = this;
    // Nested tables are followed down by a loop, so that no depth of nesting runs out of stack.
    while (table) {
        if (table->_rows.empty() || table->_rows.back()->GetObjects().empty()) return nullptr;
        const ColumnInfo* column = table->_rows.back()->GetObjects().back()->columnInfo();
        if (!column || column->GetColumnFrames().empty()) return nullptr;
        ColumnFrame* last = column->GetColumnFrames().back().get();
        if (auto* paragraph = cast<ParagraphFrame>(last)) return paragraph;
        table = cast<TableFrame>(last);
    }
    return nullptr;
}

void TableFrame::UpdateDocumentOffsetsFromParagraphFrames() {
    if (ParagraphFrame* last = lastParagraphFrame()) takeOverPosition(m_end, last->endPosition());
}

void TableContinuationObject::empty() {
    _table = nullptr;
    _uiRow = 0;
    for (const Ref<ColumnContinuationObject>& cell : _cells)
        if (cell) cell->empty();
    _cells.clear();
}

void TableContinuationObject::Copy(const TableContinuationObject* other) {
    if (!other || other == this) return;
    empty();
    _table = other->_table;
    _uiRow = other->_uiRow;
    for (const Ref<ColumnContinuationObject>& cell : other->_cells) {
        if (!cell) {
            _cells.push_back(nullptr);
            continue;
        }
        Ref<ColumnContinuationObject> copy = ColumnContinuationObject::init();
        copy->Copy(cell.get());
        _cells.push_back(std::move(copy));
    }
}

Ref<TableContinuationObject> TableContinuationObject::Clone() const {
    Ref<TableContinuationObject> clone = init();
    clone->Copy(this);
    return clone;
}

DocumentPosition* TableContinuationObject::GetFirstDocumentPosition() const {
    for (const Ref<ColumnContinuationObject>& cell : _cells)
        if (cell) return cell->GetFirstDocumentPosition();
    return nullptr;
}

DocumentPosition* TableContinuationObject::GetLastDocumentPosition() const {
    for (auto it = _cells.rbegin(); it != _cells.rend(); ++it)
        if (*it) return (*it)->GetLastDocumentPosition();
    return nullptr;
}

void TableContinuationObject::IncrementBy(uint32_t glyphCount) {
    for (const Ref<ColumnContinuationObject>& cell : _cells)
        if (cell) cell->IncrementBy(glyphCount);
}

int TableContinuationObject::Compare(const TableContinuationObject* other) const {
    if (_cells.empty() || !other) return 0;
    if (_cells.size() != other->_cells.size()) return _cells.size() > other->_cells.size() ? -1 : 1;
    for (size_t i = 0; i < _cells.size(); ++i) {
        if (!_cells[i]) continue;
        const int order = _cells[i]->Compare(other->_cells[i].get());
        if (order != 0) return order;
    }
    return 0;
}

}  // namespace tsr

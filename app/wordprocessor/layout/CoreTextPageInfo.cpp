#include "app/wordprocessor/layout/CoreTextPageInfo.h"

#include <algorithm>

#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/LayoutGeometry.h"
#include "engine/richtext/model/Section1.h"

namespace tsr {

namespace {

// The body keeps at least a point of height, so that nothing laid out in it divides by zero.
constexpr double kLeastTextExtentInches = 1.0 / 72.0;

// A footnote's measured height is padded by this share of itself, left free above the first
// note: the notes end at the foot of the area, as LibreOffice sets them (free below them, they
// stood a twentieth of their height above LibreOffice's lines).
constexpr double kFootnotePadding = 1.05;
// Between the body text and the footnote area.
constexpr double kFootnoteGapInches = 0.1;

}  // namespace

CoreTextPageInfo::CoreTextPageInfo() = default;

CoreTextPageInfo::~CoreTextPageInfo() {
    // The lists go first: their entries point back at the page.
    emptyLists(false);
}

void CoreTextPageInfo::emptyLists(bool keepEndnotes) {
    _columnInfos.clear();
    _hasDeferredShift = false;
    _sectionInfos.clear();
    _floatingObjects.clear();
    _inlineItems.clear();
    _checkBoxes.clear();
    pageBreaks.clear();
    columnBreaks.clear();
    spellingErrors.clear();
    footnotes.clear();
    if (!keepEndnotes) endnotes.clear();
    _trackChanges.clear();
}

Ref<CoreTextPageInfo> CoreTextPageInfo::initWithDocumentInfo(DocumentInfo* info) {
    Ref<CoreTextPageInfo> page = make<CoreTextPageInfo>();
    page->_parent = info;
    page->_hasColumnInfos = true;
    page->_pageContinuationInfo = ColumnContinuationObject::init();
    return page;
}

Ref<CoreTextPageInfo> CoreTextPageInfo::initWithLayer(Ref<CALayer> layer) {
    Ref<CoreTextPageInfo> page = make<CoreTextPageInfo>();
    page->_pageLayer = std::move(layer);
    return page;
}

void CoreTextPageInfo::endMayBeLost() {
    if (_parent && !_markedForDeletion) _parent->pageEndMayBeLost(this);
}

void CoreTextPageInfo::setIsSetup(bool setup) {
    if (!setup) endMayBeLost();
    _IsSetup = setup;
}

void CoreTextPageInfo::setLastPage(bool last) {
    if (!last) endMayBeLost();
    _lastPage = last;
}

void CoreTextPageInfo::setMarkedForDeletion(bool marked) {
    if (marked) endMayBeLost();
    _markedForDeletion = marked;
}

void CoreTextPageInfo::setPageContinuationInfo(Ref<ColumnContinuationObject> continuation) {
    endMayBeLost();
    _pageContinuationInfo = std::move(continuation);
}

void CoreTextPageInfo::setColumnInfos(std::vector<Ref<ColumnInfo>> columns) {
    _columnInfos = std::move(columns);
    _hasDeferredShift = false;
    _hasColumnInfos = true;
}

ColumnInfo* CoreTextPageInfo::NewColumn() {
    Ref<ColumnInfo> column = ColumnInfo::initWithParent(this);
    applyPendingOffsetShift();
    _columnInfos.push_back(column);
    _hasColumnInfos = true;
    return column.get();
}

Ref<HeaderFooterInfo> CoreTextPageInfo::NewHeaderFooterInfo() { return make<HeaderFooterInfo>(this); }

float CoreTextPageInfo::GetPixelsPerLogicalUnit() const { return _parent ? _parent->GetPixelsPerLogicalUnit() : 0; }

// --- geometry -------------------------------------------------------------------------------------

double CoreTextPageInfo::GetPaperWidth() {
    if (m_fCachedPaperWidth != 0) return m_fCachedPaperWidth;
    SectionInfo* section = GetMainSectionInfo();
    if (!section) return 0;
    m_fCachedPaperWidth = section->GetPaperWidth();
    return m_fCachedPaperWidth;
}

double CoreTextPageInfo::GetPaperHeight() {
    if (m_fCachedPaperHeight != 0) return m_fCachedPaperHeight;
    SectionInfo* section = GetMainSectionInfo();
    if (!section) return 0;
    m_fCachedPaperHeight = section->GetPaperHeight();
    return m_fCachedPaperHeight;
}

double CoreTextPageInfo::GetTopMargin() const {
    const SectionInfo* section = GetMainSectionInfo();
    return section ? section->GetTopMargin() : 0;
}

double CoreTextPageInfo::GetLeftMargin() const {
    const SectionInfo* section = GetMainSectionInfo();
    return section ? section->GetLeftMargin() : 0;
}

double CoreTextPageInfo::GetRightMargin() const {
    const SectionInfo* section = GetMainSectionInfo();
    return section ? section->GetRightMargin() : 0;
}

double CoreTextPageInfo::GetBottomMargin() const {
    const SectionInfo* section = GetMainSectionInfo();
    return section ? section->GetBottomMargin() : 0;
}

double CoreTextPageInfo::GetPrintableWidth() {
    const SectionInfo* section = GetMainSectionInfo();
    const double width = GetPaperWidth() - GetLeftMargin() - GetRightMargin();
    return section ? std::max(width, kLeastTextExtentInches) : width;
}

double CoreTextPageInfo::GetBodyTop() {
    const SectionInfo* section = GetMainSectionInfo();
    const double headerDistance = section ? section->GetHeaderDistance() : 0;
    const double headerHeight = _headerInfo ? _headerInfo->GetHeight() : 0;
    return std::max(GetTopMargin(), headerDistance + headerHeight / 72);
}

double CoreTextPageInfo::GetPrintableHeight() {
    const SectionInfo* section = GetMainSectionInfo();
    const double footerDistance = section ? section->GetFooterDistance() : 0;
    const double footerHeight = _footerInfo ? _footerInfo->GetHeight() : 0;
    const double top = GetBodyTop();
    const double bottom = std::max(GetBottomMargin(), footerDistance + footerHeight / 72);
    const double height = GetPaperHeight() - top - bottom;
    return section ? std::max(height, kLeastTextExtentInches) : height;
}

double CoreTextPageInfo::GetAvailableHeightForMainTextLayout() {
    const double gap = m_fLogHeightForFootnotes > 0 ? kFootnoteGapInches : 0;
    return GetPrintableHeight() - m_fLogHeightForFootnotes - gap;
}

double CoreTextPageInfo::GetRemainingHeightOnPage() {
    const float lastHeight = _columnInfos.empty() ? 0 : _columnInfos.back()->rect().size.height;
    return (float(GetPrintableHeight() * 72) - lastHeight) / 72;
}

float CoreTextPageInfo::GetNextAvailableY() const {
    float y = float(GetTopMargin() * 72);
    for (const Ref<ColumnInfo>& column : columns())
        y = std::max(y, column->rect().origin.y + column->rect().size.height);
    return y;
}

Rect CoreTextPageInfo::GetHeaderRect() const {
    const SectionInfo* section = GetMainSectionInfo();
    return section ? section->GetHeaderRect(uint32_t(_pageNumber)) : Rect{};
}

Rect CoreTextPageInfo::GetFooterRect() const {
    const SectionInfo* section = GetMainSectionInfo();
    return section ? section->GetFooterRect(uint32_t(_pageNumber)) : Rect{};
}

double CoreTextPageInfo::proportionateScreenWidth(double a, double b) {
    const double width = GetPaperWidth();
    if (width == 0) return 0;
    return double(float(a / width)) * b;
}

// --- sections and columns -------------------------------------------------------------------------

SectionInfo* CoreTextPageInfo::GetMainSectionInfo() const {
    return _sectionInfos.empty() ? nullptr : _sectionInfos.front().get();
}

SectionInfo* CoreTextPageInfo::GetLastSectionInfo() const {
    return _sectionInfos.empty() ? nullptr : _sectionInfos.back().get();
}

void CoreTextPageInfo::AddSectionInfo(SectionInfo* section) {
    if (section) _sectionInfos.push_back(section);
}

void CoreTextPageInfo::RemoveSection(SectionInfo* section) {
    std::erase_if(_sectionInfos, [section](const Ref<SectionInfo>& s) { return s.get() == section; });
}

ColumnInfo* CoreTextPageInfo::GetFirstColumnInfoForSectionInfo(const SectionInfo* section) const {
    return GetColumnInfoAtIndex(0, section);
}

ColumnInfo* CoreTextPageInfo::GetColumnInfoAtIndex(uint32_t index, const SectionInfo* section) const {
    uint32_t seen = 0;
    for (const Ref<ColumnInfo>& column : columns()) {
        if (column->sectionInfo() != section) continue;
        if (seen++ == index) return column.get();
    }
    return nullptr;
}

uint32_t CoreTextPageInfo::GetCountOfColumnsForSectionInfo(const SectionInfo* section) const {
    return uint32_t(std::count_if(_columnInfos.begin(), _columnInfos.end(),
                                  [section](const Ref<ColumnInfo>& c) { return c->sectionInfo() == section; }));
}

float CoreTextPageInfo::GetMaxColumnHeightForSectionInfo(const SectionInfo* section) const {
    float height = 0;
    for (const Ref<ColumnInfo>& column : columns())
        if (column->sectionInfo() == section) height = std::max(height, column->GetHeight());
    return height;
}

// --- footnotes ------------------------------------------------------------------------------------

double CoreTextPageInfo::CalculateFootnotesHeight() {
    const float width = DocumentLayoutHelper::GetLastSectionColumnWidthForPage(this);
    const Rect area = layoutgeometry::makeRect(0, 0, width, float(GetPrintableHeight() * 72));
    Ref<CoreTextPageInfo> scratch = make<CoreTextPageInfo>();
    scratch->setPageNumber(_pageNumber);
    float sum = 0;
    for (const Ref<FootnoteInfo>& note : footnotes) {
        if (note->IsEndnote()) continue;
        const FootEndNote* model = note->footnote();
        float height = -1;
        if (m_bKeepFootnoteHeights) {
            for (const KeptFootnoteHeight& kept : m_keptFootnoteHeights)
                if (kept.note == model && kept.width == width) height = kept.height;
        }
        if (height < 0) {
            height = DocumentLayoutHelper::GetFrameHeightForFootnoteInfo(note.get(), _parent, area, scratch.get());
            if (m_bKeepFootnoteHeights) m_keptFootnoteHeights.push_back({model, width, height});
        }
        sum += float(height * kFootnotePadding);
    }
    return sum / 72;
}

void CoreTextPageInfo::CreateFootnoteFrames() {
    const Rect area = DocumentLayoutHelper::GetFootnoteRectForPage(this);
    // A note's text may refer to notes too; those are registered while it is laid out, but they
    // are not notes of this page, and the list must not grow under the walk.
    const std::vector<Ref<FootnoteInfo>> pageNotes = footnotes;
    std::vector<float> heights;
    float y = area.origin.y + area.size.height;
    for (const Ref<FootnoteInfo>& note : pageNotes) {
        if (note->IsEndnote()) continue;
        heights.push_back(DocumentLayoutHelper::GetFrameHeightForFootnoteInfo(note.get(), _parent, area, this));
        y -= heights.back();
    }
    size_t next = 0;
    for (const Ref<FootnoteInfo>& note : pageNotes) {
        if (note->IsEndnote()) continue;
        const float height = heights[next++];
        const Rect place = layoutgeometry::makeRect(area.origin.x, y, area.size.width, area.size.height);
        note->setFrame(DocumentLayoutHelper::CreateFrameForFootnoteInfo(note.get(), _parent, place, this));
        note->SetDrawRect(place);
        y += height;
    }
    if (footnotes.size() > pageNotes.size()) footnotes.resize(pageNotes.size());
}

bool CoreTextPageInfo::DeferOffsetShift(uint32_t glyphOffset, uint32_t glyphCount) {
    if (!_hasDeferredShift) {
        uint32_t lowest = UINT32_MAX;
        for (const Ref<ColumnInfo>& column : _columnInfos)
            lowest = std::min(lowest, column->LowestParagraphFrameStart());
        // No frame has an offset to move.
        if (lowest == UINT32_MAX) return true;
        _deferredShiftLowest = lowest;
        _deferredShift = 0;
    }
    const int64_t lowest = int64_t(_deferredShiftLowest) + _deferredShift;
    const int64_t by = int32_t(glyphCount);
    if (lowest < int64_t(glyphOffset) || lowest + by < int64_t(glyphOffset)) return false;
    _deferredShift += by;
    _hasDeferredShift = true;
    return true;
}

void CoreTextPageInfo::applyPendingOffsetShift() const {
    if (!_hasDeferredShift) return;
    _hasDeferredShift = false;
    // Every frame starts at or after the lowest start, so a shift from 0 moves them all.
    const auto by = uint32_t(int32_t(_deferredShift));
    for (const Ref<ColumnInfo>& column : _columnInfos) column->IncrementParagraphFrameOffsetsFrom(0, by);
}

bool CoreTextPageInfo::IsEmpty() const {
    if (!_hasColumnInfos) return true;
    for (const Ref<ColumnInfo>& column : columns()) {
        for (const Ref<ColumnFrame>& frame : column->GetColumnFrames()) {
            const DocumentPosition* start = frame->startPosition();
            const DocumentPosition* end = frame->endPosition();
            const uint32_t s = start ? start->GetGlyphOffset() : 0;
            const uint32_t e = end ? end->GetGlyphOffset() : s;
            if (s != e) return false;
        }
    }
    return true;
}

}  // namespace tsr

// Columns of a section on a page and the column loop that fills one with paragraph frames and
// table frames in document order. The page layout, the headers and footers, the balancing and
// the table cells all fill their areas with it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/LayoutGeometry.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "app/wordprocessor/layout/PageObjectRecords.h"
#include "app/wordprocessor/layout/PositionedParagraphs.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"

namespace tsr {

namespace {

constexpr double kLeastColumnWidthInches = 1.0 / 72.0;

// What a section's columns are laid out as: its count and spacing, or one column where the count
// is 0 or the spacing would leave a column narrower than a point.
struct SectionColumns {
    uint32_t count = 1;
    double spacing = 0;
};

SectionColumns sectionColumnsFor(const SectionInfo* section, double printableWidth, bool wrapToScreen) {
    SectionColumns columns;
    const Section1* model = section ? section->section() : nullptr;
    if (!model || wrapToScreen || model->GetColumnCount() <= 1) return columns;
    const double spacing = std::isfinite(model->GetColumnSpacing()) ? model->GetColumnSpacing() : 0.0;
    const uint32_t count = model->GetColumnCount();
    const double width = (printableWidth - (count - 1) * spacing) / count;
    if (!(width >= kLeastColumnWidthInches)) return columns;
    columns.count = count;
    columns.spacing = spacing;
    return columns;
}

}  // namespace

uint32_t DocumentLayoutHelper::GetColumnCountForSection(SectionInfo* section, CoreTextPageInfo* page,
                                                        DocumentInfo* info) {
    if (!page) return 1;
    return sectionColumnsFor(section, page->GetPrintableWidth(), info && info->wrapToScreenWidth()).count;
}

ColumnInfo* DocumentLayoutHelper::AddNextColumnForSection(SectionInfo* section, CoreTextPageInfo* page,
                                                          DocumentInfo* info, float& runningY) {
    if (!section || !page) return nullptr;
    const uint32_t count = GetColumnCountForSection(section, page, info);
    const uint32_t index = page->GetCountOfColumnsForSectionInfo(section);
    if (index >= count) return nullptr;
    return AddColumnInfo(index, section, page, info, runningY, index);
}

ColumnInfo* DocumentLayoutHelper::AddColumnInfo(uint32_t index, SectionInfo* section, CoreTextPageInfo* page,
                                                DocumentInfo* info, float& runningY, uint32_t footnoteIndex) {
    if (!section || !page) return nullptr;
    const bool wrap = info && info->wrapToScreenWidth();
    const SectionColumns columns = sectionColumnsFor(section, page->GetPrintableWidth(), wrap);
    if (index >= columns.count) return nullptr;
    const double y0 = runningY / 72.0;
    double width = 0, height = 0, used = 0, top = 0, left = 0;
    if (wrap) {
        width = std::max(info->GetScreenWidthInLogicalUnits() - 2.0 * info->xMarginWhenScreenWrapping(),
                         kLeastColumnWidthInches);
        left = info->xMarginWhenScreenWrapping();
        const double yMargin = info->yMarginWhenScreenWrapping();
        height = page->GetAvailableHeightForWrappedTextLayout() - std::max(0.0, y0 - yMargin) - 2.0 * yMargin;
        top = std::max(y0, yMargin);
    } else {
        width = (page->GetPrintableWidth() - (columns.count - 1) * columns.spacing) / columns.count;
        height = page->GetAvailableHeightForMainTextLayout();
        // The footnote area lies under the last column only.
        if (footnoteIndex + 1 < columns.count) height += page->GetFootnoteHeight();
        // What earlier sections on this page took is measured from the body's top, where the
        // printable height starts: taking the header's height off as well gave a later section
        // that much more than the page has, and its columns ran past the body's foot.
        used = std::max(0.0, y0 - page->GetBodyTop());
        top = std::max(y0, page->GetTopMargin());
        left = section->GetLeftMargin() + index * (width + columns.spacing);
        // A line grid fills the body with whole lines of it, what they leave over split above
        // and below them, in twips as the documents' other readers split it. The body is the
        // section's paper's: a printed page may be laid out to its paper's whole points.
        const Section1* model = section->section();
        const double pitch = model ? std::round(model->m_lineGridPitch * 1440) : 0;
        if (std::isfinite(pitch) && pitch >= 1 && used == 0) {
            const double printable = page->GetPrintableHeight();
            const double body = std::round((printable + section->GetPaperHeight() - page->GetPaperHeight()) * 1440);
            const double lines = std::floor(body / pitch);
            const double over = std::round(printable * 1440) - lines * pitch;
            if (lines >= 1 && over > 0) {
                top += std::floor((body - lines * pitch) / 2) / 1440;
                height -= over / 1440;
            }
        }
    }
    runningY = float(top * 72);
    ColumnInfo* column = page->NewColumn();
    column->setRect(layoutgeometry::makeRect(float(left * 72), float(top * 72), float(width * 72),
                                             float(std::max(0.0, height - used) * 72)));
    column->setM_bRectSetup(false);
    column->setSectionInfo(section);
    return column;
}

void DocumentLayoutHelper::RemoveColumn(ColumnInfo* column, CoreTextPageInfo* page) {
    if (!column || !page) return;
    std::vector<Ref<ColumnInfo>>& columns = page->columnInfos();
    const bool others = std::any_of(columns.begin(), columns.end(), [&](const Ref<ColumnInfo>& other) {
        return other.get() != column && other->sectionInfo() == column->sectionInfo();
    });
    if (!others && column->sectionInfo()) page->RemoveSection(column->sectionInfo());
    std::erase_if(columns, [&](const Ref<ColumnInfo>& c) { return c.get() == column; });
}

// Asked of the caller's position itself: the paragraph it finds stays with it as its hint (the
// lookups fill hints and do not move it).
uint32_t DocumentLayoutHelper::GetOffsetOfNextParagraphEnd(DocumentPosition* at) {
    if (!at) return UINT32_MAX;
    // The paragraph is found once: asking whether the position ends it and then for the range to
    // its end found it from the top of the story three times, for every frame laid out. A copy
    // would find it again, though the caller's position has mostly found it already (the frame's
    // start it was set to, or the question whether a page break comes before it).
    const uint32_t g = at->GetGlyphOffset();
    Paragraph1* paragraph = at->GetParagraph();
    const bool paragraphEnd =
        paragraph && paragraph->GetHasEndMarker() && g == paragraph->GetGlyphOffset() + paragraph->GetGlyphLength() - 1;
    const bool documentEnd = at->IsAtEndOfDocument();
    if ((paragraphEnd || at->IsAtEndOfSection()) && !documentEnd) return g + 1;
    if (documentEnd || paragraphEnd) return UINT32_MAX;
    // The paragraph the position lies in, zero-length ones passed over (the position's own look-up
    // falls back to them only when it finds none).
    Paragraph1* own = at->GetParagraphEx(false, true);
    if (!own) return UINT32_MAX;
    const uint32_t end = own->GetGlyphOffset() + own->GetGlyphLength() - 1;
    return end == 0 ? UINT32_MAX : end + 1;
}

// A position's hint answers for its glyph offset alone, whatever node the position counts from,
// and a lookup checks it against what it asks (in a field or not, of glyphs or not) before taking
// it. A range made for a frame, the frame's start and the position the column goes on from are
// new objects at the place another position had just looked up, and each looked the paragraph up
// again from the top of the story.
void DocumentLayoutHelper::handOverParagraphHint(const DocumentPosition* from, DocumentPosition* to) {
    if (from && to && from->m_pParagraphCache && to->m_pParagraphCache != from->m_pParagraphCache &&
        to->GetTopLevelParent() == from->GetTopLevelParent() && to->GetGlyphOffset() == from->GetGlyphOffset())
        to->m_pParagraphCache = from->m_pParagraphCache;
}

namespace {

// The position is a paragraph's start, and that paragraph begins a new page.
bool startsWithPageBreakBefore(DocumentPosition* at) {
    if (!at->IsAtStartOfParagraph()) return false;
    Paragraph1* paragraph = at->GetParagraph();
    const ParagraphStyle1* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
    bool pageBreak = false;
    return style && style->GetPageBreakBefore(&pageBreak) && pageBreak;
}

// Whether the table's first paragraph, in its first row's first cell, keeps with the next.
bool tableKeepsWithNext(Table1* table) {
    BaseChildObject1* node = table;
    for (int depth = 0; node && !cast<Paragraph1>(node) && depth < 8; ++depth)
        node = node->GetObjectCount() > 0 ? node->GetObjectEx(0) : nullptr;
    auto* paragraph = cast<Paragraph1>(node);
    const ParagraphStyle1* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
    return style && style->GetKeepWithNext_();
}

// The style of the paragraph the position starts; none inside a paragraph.
const ParagraphStyle1* startedParagraphStyle(DocumentPosition* at) {
    if (!at->IsAtStartOfParagraph()) return nullptr;
    Paragraph1* paragraph = at->GetParagraph();
    return paragraph ? paragraph->GetParagraphStyle() : nullptr;
}

// The first of the column's frames before `before` that a box anchored in [from, to), wrapped
// above and below only, reaches up over. LibreOffice places such a box from where its anchor
// first stood and then moves the paragraphs above the anchor that it overlaps below it as well,
// the box held where it was placed; a box already held has had its paragraphs moved.
std::optional<size_t> firstFrameUnderRaisedBox(ColumnInfo* column, size_t before, uint32_t from, uint32_t to,
                                               CoreTextPageInfo* page, FloatingItemInfo** raised) {
    constexpr int32_t kWrapTopAndBottom = 2;
    constexpr float kEMUPerPoint = 12700.0f;
    const std::vector<Ref<ColumnFrame>>& frames = column->GetColumnFrames();
    const Rect columnRect = column->rect();
    for (const Ref<FloatingItemInfo>& entry : page->floatingObjects()) {
        FloatingItem* item = entry->floatingItem();
        ObjectAnchor* anchor = entry->anchor();
        if (!item || !anchor || entry->placeHeld() || item->GetWrapType() != kWrapTopAndBottom ||
            item->GetRotation() != 0)
            continue;
        if (anchor->GetGlyphOffset() < from || anchor->GetGlyphOffset() >= to) continue;
        const WrapDistances d = item->GetWrapDistances();
        const Rect r = entry->GetRect(page, false);
        const float top = r.origin.y - float(d.top) / kEMUPerPoint;
        const float bottom = r.origin.y + r.size.height + float(d.bottom) / kEMUPerPoint;
        if (r.origin.x + r.size.width <= columnRect.origin.x ||
            r.origin.x >= columnRect.origin.x + columnRect.size.width)
            continue;
        for (size_t i = 0; i < before && i < frames.size(); ++i) {
            const Rect f = frames[i]->GetRect();
            if (f.origin.y + f.size.height <= top || f.origin.y >= bottom) continue;
            *raised = entry.get();
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace

int DocumentLayoutHelper::layoutColumn(ColumnInfo* column, uint32_t tableLevel, ColumnContinuationObject* start,
                                       DocumentPosition* endPosition, DocumentInfo* info, CoreTextPageInfo* page,
                                       ColumnContinuationObject* continuation, float* heightUsed) {
    if (column) column->EmptyParagraphFrames();
    Rect working = column ? column->rect() : Rect{};
    const float topAtStart = working.origin.y;
    int result = 1;
    DocumentPosition* first = start ? start->GetFirstDocumentPosition() : nullptr;
    if (!column || !first || !info) {
        if (heightUsed) *heightUsed = 0;
        return result;
    }
    Ref<DocumentPosition> at = first->copy();
    column->setStart(at->copy());
    BaseChildObject1* container = at->GetTopLevelDocumentObjectContainer();
    BaseChildObject1* whole = at->m_start ? at->m_start->GetTopLevelParent_() : nullptr;
    if (!container || !whole) {
        if (heightUsed) *heightUsed = 0;
        column->setEnd(at->copy());
        return result;
    }
    const uint32_t containerEnd = container->GetGlyphOffset() + container->GetGlyphLength();
    const uint32_t wholeLength = whole->GetGlyphLength();
    uint32_t limit = containerEnd;
    if (endPosition && endPosition->GetGlyphOffset() < limit) limit = endPosition->GetGlyphOffset();
    uint32_t c = at->GetGlyphOffset();
    // Where the paragraph at the position ends, kept for the frame laid out from there: the
    // question is answered from the top of the story.
    uint32_t nextEnd = GetOffsetOfNextParagraphEnd(at.get());
    uint32_t rangeEnd = std::min(nextEnd, limit);
    bool madeFrame = true;
    // The paragraphs kept with their next ones laid out whole in this column since the last that
    // is not: where the first began and how many frames came before it.
    Ref<DocumentPosition> keptFrom;
    size_t framesBeforeKept = 0;
    float keptTop = 0;
    // The chain began with a table, which moves on with it unless nothing stands before it.
    bool keptTable = false;
    // The run of positioned paragraphs being laid out, and how low those placed stand: a header
    // or footer holds its frames whole.
    std::optional<positioned::Run> run;
    float positionedBottom = topAtStart;
    // Where each paragraph laid out here began, by the count of frames before it: a box wrapped
    // above and below that reaches up over it lays the column out again from there.
    std::vector<std::pair<size_t, std::pair<Rect, Ref<DocumentPosition>>>> paragraphStarts;
    const bool positionsHere = tableLevel == 0 && cast<HeaderFooterInfo>(column) != nullptr;
    // The body's columns set the frames placed from the margins or the paper on the page.
    const bool pageFramesHere = tableLevel == 0 && page && !positionsHere;
    const auto positionStartedAt = [&](DocumentPosition* position) -> const ParagraphPosition* {
        if (positionsHere) return positioned::PositionStartedAt(position);
        return pageFramesHere ? positioned::PageFrameStartedAt(position) : nullptr;
    };
    // A run that ends keeps the page's text clear of a frame placed on the page, and a header's
    // or footer's holds its frames whole.
    const auto endRun = [&](const positioned::Run& ended) {
        if (ended.position.verticalFrom != ParagraphPosition::Vertical::kParagraph)
            positioned::ClearAround(ended, column);
        else
            positionedBottom = std::max(positionedBottom, ended.bottom);
    };
    while (madeFrame) {
        if (run) {
            const ParagraphPosition* next = c < limit ? positionStartedAt(at.get()) : nullptr;
            if (!next || *next != run->position) {
                if (positioned::Resettle(*run, column, page)) {
                    while (column->GetColumnFrames().size() > run->framesBefore) column->RemoveLastColumnFrame();
                    at = run->from->copy();
                    c = at->GetGlyphOffset();
                    nextEnd = GetOffsetOfNextParagraphEnd(at.get());
                    rangeEnd = std::min(nextEnd, limit);
                    continue;
                }
                endRun(*run);
                run.reset();
            }
        }
        if (c >= limit) break;
        bool pageBreak = false, columnBreak = false;
        Ref<DocumentRange> range = DocumentRange::initWithOffsets(whole, c, std::max(rangeEnd, c));
        handOverParagraphHint(at.get(), range->GetStart());
        Table1* table = tableLevel < kMostLaidOutTableLevels ? range->GetStart()->GetTable_(tableLevel + 1) : nullptr;
        if (table && table->GetTableLevel() == tableLevel + 1) {
            // A table whose first paragraph keeps with the next joins the chain kept with what
            // follows it, as LibreOffice keeps one, when it stands whole in the column.
            const bool keeps = tableLevel == 0 && tableKeepsWithNext(table);
            Ref<DocumentPosition> tableStart = keeps ? at->copy() : nullptr;
            const size_t framesBeforeTable = column->GetColumnFrames().size();
            const float topBeforeTable = working.origin.y;
            if (!keeps) keptFrom = nullptr;
            table->LayoutTable(working.size.width / 72.0);
            const bool laidOut =
                CreateTableFrameForColumnInfo(column, working, start, table, tableLevel + 1, info, page, continuation);
            madeFrame = laidOut;
            const std::vector<Ref<ColumnFrame>>& frames = column->GetColumnFrames();
            auto* last = frames.empty() ? nullptr : cast<TableFrame>(frames.back().get());
            const bool removed = last && last->GetObjects().empty();
            if (removed) column->RemoveLastColumnFrame();
            if (laidOut || !removed) {
                DocumentPosition* next = continuation ? continuation->GetFirstDocumentPosition() : nullptr;
                if (next) {
                    at = next->copy();
                } else if (laidOut) {
                    at = table->newStartPosition();
                    at->Move(int32_t(table->GetGlyphLength()));
                }
                // Only where the container's end bounds the column: a cell's column ends at the
                // cell, and the glyph after it is its row's mark, not the section's.
                if (limit == containerEnd && at->GetGlyphOffset() + 1 == containerEnd && !at->GetParagraph()) {
                    at->Move(1);
                    if (continuation) continuation->setPosition(at.get());
                }
            }
            // A table of no glyphs would hold the loop where it is.
            if (laidOut && at->GetGlyphOffset() <= c) {
                at->Move(1);
                if (continuation) continuation->setPosition(at.get());
            }
            if (keeps && laidOut && !removed) {
                if (!keptFrom) {
                    keptFrom = tableStart;
                    framesBeforeKept = framesBeforeTable;
                    keptTop = topBeforeTable;
                    keptTable = true;
                }
            } else {
                keptFrom = nullptr;
            }
            // The next column starts exactly where this one stopped, inside the table or after it.
            if (start && continuation) {
                start->reset();
                start->Copy(continuation);
            } else if (start) {
                start->setPosition(at->copy().get());
            }
        } else if (const ParagraphPosition* position = positionStartedAt(at.get())) {
            // Out of the flow: the column's own text goes on where it stands.
            keptFrom = nullptr;
            if (!run) run = positioned::Begin(*position, at.get(), column, working, page);
            Rect area = run->area;
            area.origin.y = run->next;
            const size_t before = column->GetColumnFrames().size();
            madeFrame = CreateParagraphFrameForColumnInfo(column, area, range.get(), info, page, continuation,
                                                          &pageBreak, &columnBreak, false, false);
            pageBreak = columnBreak = false;
            positioned::Measure(*run, column, before);
            run->next = area.origin.y;
            at = range->GetStart()->copy();
            handOverParagraphHint(range->GetStart(), at.get());
            if (start) start->setPosition(at->copy().get());
        } else if (tableLevel == 0 && !column->GetColumnFrames().empty() && startsWithPageBreakBefore(at.get())) {
            // A paragraph that starts a new page ends this one before it, unless nothing of the
            // column comes before it.
            if (start) start->setPosition(at->copy().get());
            if (continuation) continuation->setPosition(at->copy().get());
            result = 4;
            break;
        } else {
            const bool lastInSection =
                containerEnd >= nextEnd && containerEnd - nextEnd == 1 && containerEnd != wholeLength;
            const ParagraphStyle1* started = tableLevel == 0 ? startedParagraphStyle(at.get()) : nullptr;
            const size_t framesBefore = column->GetColumnFrames().size();
            const float topBefore = working.origin.y;
            Ref<DocumentPosition> paragraphStart = started ? at->copy() : nullptr;
            if (tableLevel == 0) paragraphStarts.push_back({framesBefore, {working, at->copy()}});
            // At the story's level the table asked for above is the one a cell's text lies in.
            madeFrame = CreateParagraphFrameForColumnInfo(
                column, working, range.get(), info, page, continuation, &pageBreak, &columnBreak, lastInSection,
                tableLevel == 0 ? std::optional<bool>(table != nullptr) : std::nullopt);
            at = range->GetStart()->copy();
            handOverParagraphHint(range->GetStart(), at.get());
            if (start) start->setPosition(at->copy().get());
            FloatingItemInfo* raised = nullptr;
            const std::optional<size_t> under =
                tableLevel == 0 && madeFrame && page && framesBefore > 0
                    ? firstFrameUnderRaisedBox(column, framesBefore, c, at->GetGlyphOffset(), page, &raised)
                    : std::nullopt;
            const auto restart = under ? std::find_if(paragraphStarts.begin(), paragraphStarts.end(),
                                                      [&](const auto& s) { return s.first == *under; })
                                       : paragraphStarts.end();
            if (restart != paragraphStarts.end()) {
                raised->holdPlace();
                while (column->GetColumnFrames().size() > *under) column->RemoveLastColumnFrame();
                working = restart->second.first;
                at = restart->second.second->copy();
                paragraphStarts.erase(restart, paragraphStarts.end());
                if (start) start->setPosition(at->copy().get());
                if (continuation) continuation->setPosition(at->copy().get());
                column->setEnd(at->copy());
                keptFrom = nullptr;
                pageBreak = columnBreak = false;
                c = at->GetGlyphOffset();
                nextEnd = GetOffsetOfNextParagraphEnd(at.get());
                rangeEnd = std::min(nextEnd, limit);
                continue;
            }
            // As LibreOffice prints them: a paragraph kept together that the column would split,
            // or the first of a chain kept with the next paragraph when that one starts no line
            // here, moves to the next column, unless nothing stands before it in this one (a
            // paragraph or chain longer than a column breaks where it must, so every column
            // places something).
            if (started && !pageBreak && !columnBreak) {
                const bool whole = at->GetGlyphOffset() >= rangeEnd;
                const bool none = at->GetGlyphOffset() == c;
                Ref<DocumentPosition> moveFrom;
                size_t keepFrames = 0;
                // A chain that takes more than half the column is broken where it stands, as
                // LibreOffice breaks a chain longer than a page rather than carry it over; one
                // that a table begins moves on however tall, as LibreOffice moves such a table.
                const bool chainMoves =
                    keptFrom && (keptTable || topBefore - keptTop <= column->rect().size.height / 2);
                if (!whole && chainMoves && (none || started->GetKeepTogether_())) {
                    moveFrom = keptFrom;
                    keepFrames = framesBeforeKept;
                } else if (!whole && started->GetKeepTogether_() && !none) {
                    moveFrom = paragraphStart;
                    keepFrames = framesBefore;
                }
                if (moveFrom && keepFrames > 0) {
                    while (column->GetColumnFrames().size() > keepFrames) column->RemoveLastColumnFrame();
                    at = moveFrom->copy();
                    if (start) start->setPosition(at->copy().get());
                    if (continuation) continuation->setPosition(at->copy().get());
                    // The column is full there, as when its next line does not fit.
                    column->setEnd(at->copy());
                    madeFrame = false;
                    break;
                }
                if (whole && started->GetKeepWithNext_()) {
                    if (!keptFrom) {
                        keptFrom = paragraphStart;
                        framesBeforeKept = framesBefore;
                        keptTop = topBefore;
                        keptTable = false;
                    }
                } else {
                    keptFrom = nullptr;
                }
            } else {
                keptFrom = nullptr;
            }
        }
        c = at->GetGlyphOffset();
        if (columnBreak) {
            if (start) start->setPosition(at->copy().get());
            if (continuation) continuation->setPosition(at->copy().get());
            result = 3;
            break;
        }
        if (pageBreak && tableLevel == 0) {
            if (continuation) continuation->setPosition(at->copy().get());
            result = 4;
            break;
        }
        if (c == containerEnd) result = at->IsAtEndOfDocument() ? 5 : 2;
        nextEnd = GetOffsetOfNextParagraphEnd(at.get());
        rangeEnd = std::min(nextEnd, limit);
    }
    if (run) endRun(*run);
    column->UpdateRectFromParagraphFrames();
    if (!column->end()) column->setEnd(at->copy());
    if (heightUsed) *heightUsed = std::max(working.origin.y, positionedBottom) - topAtStart;
    return result;
}

}  // namespace tsr

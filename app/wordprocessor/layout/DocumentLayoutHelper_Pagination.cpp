// Pagination: pages laid out one at a time as they are asked for, each by section passes of the
// column loop below its header and above its footer; and the headers and footers themselves.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentHelper.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Section1.h"

namespace tsr {

namespace {

uint32_t documentGlyphLength(DocumentInfo* info) {
    Document1* document = info ? info->GetDocument() : nullptr;
    return document && document->GetDocumentContent() ? document->GetDocumentContent()->GetGlyphLength() : 0;
}

Ref<DocumentPosition> documentStartPosition(DocumentInfo* info) {
    Document1* document = info ? info->GetDocument() : nullptr;
    return document ? document->newOffsetPosition(0) : nullptr;
}

// Where a page's text ends: where its continuation says the next page starts.
DocumentPosition* pageEndingPosition(CoreTextPageInfo* page) {
    ColumnContinuationObject* continuation = page ? page->pageContinuationInfo() : nullptr;
    return continuation ? continuation->GetFirstDocumentPosition() : nullptr;
}

// Whether the section's paper is not that of the page's own section: a page holds one size and
// orientation. The page's own paper is not asked, as a print fixes its height in whole points.
bool sectionPaperDiffers(const SectionInfo* section, const CoreTextPageInfo* page) {
    const SectionInfo* own = page ? page->GetMainSectionInfo() : nullptr;
    if (!section || !own) return false;
    constexpr double kSamePaper = 0.5 / 72;  // inches
    return std::abs(section->GetPaperWidth() - own->GetPaperWidth()) > kSamePaper ||
           std::abs(section->GetPaperHeight() - own->GetPaperHeight()) > kSamePaper;
}

}  // namespace

Ref<DocumentInfo> DocumentLayoutHelper::documentInfoFromDocument(Document1* document, float pixelsPerLogicalUnit) {
    return DocumentInfo::initWithDocument(document, pixelsPerLogicalUnit);
}

bool DocumentLayoutHelper::IsFirstPage(const CoreTextPageInfo* page) { return page && page->pageNumber() == 0; }

CoreTextPageInfo* DocumentLayoutHelper::GetPreviousPageInfo(CoreTextPageInfo* page, DocumentInfo* info) {
    if (!page || !info || page->pageNumber() < 1) return nullptr;
    return info->GetPageInfo(page->pageNumber() - 1, false);
}

bool DocumentLayoutHelper::AnyDocumentLeftToLayout(DocumentInfo* info, const DocumentPosition* position) {
    return position && position->GetGlyphOffset() < documentGlyphLength(info);
}

int DocumentLayoutHelper::GetPageCount(DocumentInfo* info) { return info ? info->GetPageCount() : 0; }

CoreTextPageInfo* DocumentLayoutHelper::EnsurePagePositionSetup(int n, DocumentInfo* info) {
    if (!info || n < 0 || n >= info->GetPageCount()) return nullptr;
    CoreTextPageInfo* page = info->pageInfos()[size_t(n)].get();
    ColumnContinuationObject* continuation = page->pageContinuationInfo();
    if (!continuation || continuation->IsEmpty()) return EnsurePageSetup(n, info);
    return page;
}

CoreTextPageInfo* DocumentLayoutHelper::EnsurePageSetup(int n, DocumentInfo* info) {
    if (!info || n < 0) return nullptr;
    CoreTextPageInfo* previous = n > 0 ? EnsurePagePositionSetup(n - 1, info) : nullptr;
    std::vector<Ref<CoreTextPageInfo>>& pages = info->pageInfos();
    if (int(pages.size()) == n && n < kMostPages) {
        Ref<DocumentPosition> start;
        if (previous) {
            if (DocumentPosition* ending = pageEndingPosition(previous)) start = ending->copy();
        } else if (n == 0) {
            start = documentStartPosition(info);
        }
        if (start && (pages.empty() ||
                      (previous && previous->pageFilledByLastAction() && AnyDocumentLeftToLayout(info, start.get())))) {
            CoreTextPageInfo* page = info->newEmptyPageInfo();
            page->setPageNumber(n);
        }
    }
    if (n >= int(pages.size())) return nullptr;
    CoreTextPageInfo* page = pages[size_t(n)].get();
    if (!page->IsSetup() && !page->markedForDeletion()) {
        Ref<DocumentPosition> next = layoutPage(page, info);
        if (!page->GetFootnotes().empty() && page->GetFootnoteHeight() == 0.0)
            next = PerformLayoutIterationForCorrectFootnotePlacement(page, info, next.get());
        if (!AnyDocumentLeftToLayout(info, next.get())) {
            // This page ends the text: whatever follows it is surplus.
            const size_t keep = size_t(page->pageNumber()) + 1;
            while (pages.size() > keep) {
                pages.back()->setMarkedForDeletion(true);
                pages.pop_back();
            }
            LayoutEndNotesFromPage(pages.back().get(), info, 0);
        }
    }
    return page;
}

Ref<DocumentPosition> DocumentLayoutHelper::layoutPage(CoreTextPageInfo* page, DocumentInfo* info) {
    if (!page || !info) return nullptr;
    page->setPageFilledByLastAction(false);
    page->setPlacedNothing(false);
    page->setLastPage(false);
    page->invalidatePageContinuationInfo();
    if (!page->pageContinuationInfo()) page->setPageContinuationInfo(ColumnContinuationObject::init());
    float runningY = 0;
    bool headersLaidOut = false;
    Ref<DocumentPosition> pageStart;
    Ref<ColumnContinuationObject> startContinuation;
    // Each pass lays out at least a section's start; the bound guards against a model whose
    // sections do not move the text on.
    Document1* document = info->GetDocument();
    const uint32_t mostPasses = (document ? document->GetSectionCount() : 0) + 2;
    for (uint32_t pass = 0; pass < mostPasses; ++pass) {
        Ref<ColumnContinuationObject> start;
        SectionInfo* section = AddNextSectionInfoForPage(page, info, start);
        if (!section || !start || !start->GetFirstDocumentPosition()) {
            page->setLastPage(true);
            break;
        }
        if (!pageStart) {
            pageStart = start->GetFirstDocumentPosition()->copy();
            startContinuation = ColumnContinuationObject::init();
            startContinuation->Copy(start.get());
        }
        if (!headersLaidOut && !info->wrapToScreenWidth()) {
            page->ForgetHeaderAndFooter();
            layoutHeadersAndFooters(page, info, runningY);
            page->invalidatePageContinuationInfo();
            headersLaidOut = true;
        }
        const PassEnd end = layoutSectionPass(page, info, section, start.get(), runningY);
        if (end.endsPage) break;
    }
    EnsurePageProgress(page, info, pageStart.get(), startContinuation.get());
    page->setIsSetup(true);
    page->setLaidOutPaperSize(page->GetPaperWidth(), page->GetPaperHeight());
    possibleCleanUpEndNotes(page, info);
    DocumentPosition* next = pageEndingPosition(page);
    return next ? next->copy() : nullptr;
}

DocumentLayoutHelper::PassEnd DocumentLayoutHelper::layoutSectionPass(CoreTextPageInfo* page, DocumentInfo* info,
                                                                      SectionInfo* section,
                                                                      ColumnContinuationObject* start,
                                                                      float& runningY) {
    ColumnContinuationObject* pageContinuation = page->pageContinuationInfo();
    int result = 0;
    bool ranOut = false, columnBreakMet = false;
    ColumnInfo* column = AddNextColumnForSection(section, page, info, runningY);
    if (!column) ranOut = true;
    while (column) {
        result = layoutColumn(column, 0, start, nullptr, info, page, pageContinuation, nullptr);
        const DocumentPosition* columnStart = column->start();
        const DocumentPosition* columnEnd = column->end();
        if (!columnStart || !columnEnd || columnStart->Compare(columnEnd) == 0) {
            RemoveColumn(column, page);
            break;
        }
        if (result == 2 || result == 4 || result == 5) break;
        if (result == 3) {
            columnBreakMet = true;
        } else {
            start->Copy(pageContinuation);
        }
        column = AddNextColumnForSection(section, page, info, runningY);
        if (!column) ranOut = true;
    }
    // The pass also ends where nothing was laid out at all: the page takes the text as it is.
    if (pageContinuation->IsEmpty() && start->GetFirstDocumentPosition())
        pageContinuation->setPosition(start->GetFirstDocumentPosition()->copy().get());
    return EndOfSectionPass(page, info, section, result, ranOut, columnBreakMet, runningY);
}

DocumentLayoutHelper::PassEnd DocumentLayoutHelper::EndOfSectionPass(CoreTextPageInfo* page, DocumentInfo* info,
                                                                     SectionInfo* section, int result, bool ranOut,
                                                                     bool columnBreakMet, float& runningY) {
    ColumnContinuationObject* pageContinuation = page->pageContinuationInfo();
    Section1* following = pageContinuation ? pageContinuation->GetSection() : nullptr;
    const int breakType = following ? following->GetBreakType() : 0;
    PassEnd end;
    const auto filledAndLast = [&](bool filled) {
        page->setPageFilledByLastAction(filled);
        page->setLastPage(result == 5);
        end.endsPage = true;
    };
    // A page has one paper: a section on another starts the next page whatever its break, as
    // LibreOffice prints it. A break to the next column starts the next page too where the ending
    // section has no column left on this one (always so with one column); the columns of two
    // sections never stand side by side here, so where one is left the following section goes on
    // below, as after a continuous break. Laid out from the ending section's top, it printed over
    // that section's text.
    const bool otherPaper = following && section && following != section->section() && !info->wrapToScreenWidth() &&
                            sectionPaperDiffers(info->GetOrCreateSectionInfoFromSection(following), page);
    const bool columnLeft = section && page->GetCountOfColumnsForSectionInfo(section) <
                                           GetColumnCountForSection(section, page, info);
    if (breakType == 2 || breakType == 3 || breakType == 4 || (otherPaper && result != 5)) {
        filledAndLast(true);
    } else if (breakType == 1) {
        if (ranOut) {
            filledAndLast(result == 1);
        } else if (!info->wrapToScreenWidth() && !columnLeft) {
            filledAndLast(true);
        } else {
            if (!info->wrapToScreenWidth()) runningY += page->GetMaxColumnHeightForSectionInfo(section);
            page->setLastPage(result == 5);
            end.endsPage = false;
        }
    } else if (breakType >= 5) {
        filledAndLast(result == 1);
    } else if (!following || (section && following == section->section())) {
        page->setPageFilledByLastAction(true);
        end.endsPage = true;
    } else if (section && section->section() && section->section()->GetColumnCount() >= 2 && !columnBreakMet &&
               !info->wrapToScreenWidth()) {
        while (AddNextColumnForSection(section, page, info, runningY)) {
        }
        const float balanced = RedistributeLinesAcrossColumns(page, info, section);
        runningY += balanced;
        // Nothing to balance: the page ends filled, and the following section starts on the next.
        if (balanced == 0.0f) {
            page->setPageFilledByLastAction(true);
            end.endsPage = true;
        } else {
            end.endsPage = false;
        }
    } else if (result == 2 || result == 5) {
        runningY += page->GetMaxColumnHeightForSectionInfo(section);
        end.endsPage = false;
    } else {
        page->setPageFilledByLastAction(true);
        end.endsPage = true;
    }
    // The end of the document lies in no section, so the rows above read break type 0 there and
    // leave the flag alone: the page that reaches the end is the last one whatever the row.
    if (result == 5) page->setLastPage(true);
    return end;
}

void DocumentLayoutHelper::EnsurePageProgress(CoreTextPageInfo* page, DocumentInfo* info,
                                              const DocumentPosition* pageStart,
                                              const ColumnContinuationObject* startContinuation) {
    ColumnContinuationObject* continuation = page->pageContinuationInfo();
    DocumentPosition* ending = pageEndingPosition(page);
    if (!pageStart || !continuation || !AnyDocumentLeftToLayout(info, pageStart)) return;
    if (ending && ending->GetGlyphOffset() > pageStart->GetGlyphOffset()) return;
    // A split row resumes each cell where it stopped: the page moved on when any cell did, even
    // though its first cell, finished already, resumes where it did.
    TableContinuationObject* endingTable = continuation->tablePosition();
    TableContinuationObject* startTable = startContinuation ? startContinuation->tablePosition() : nullptr;
    if (endingTable && !continuation->position() &&
        (!startTable || startTable->table() != endingTable->table() || startTable->uiRow() != endingTable->uiRow() ||
         startTable->Compare(endingTable) < 0))
        return;
    // Nothing of the text was placed on this page (say a picture taller than any column): the page
    // takes the next glyph. A page after one that did so, placing nothing either, has had its full
    // try: the flow of the section ends there and its text left is named as left out, so that the
    // pages stay bounded by the text. Where not even that moves on, the pagination stops.
    page->setPlacedNothing(true);
    page->setPageFilledByLastAction(true);
    continuation->setTablePosition(nullptr);
    CoreTextPageInfo* previous = GetPreviousPageInfo(page, info);
    if (!previous || !previous->placedNothing()) {
        Ref<DocumentPosition> next = pageStart->copy();
        next->Move(1);
        continuation->setPosition(next.get());
        return;
    }
    Document1* document = info->GetDocument();
    const uint32_t at = pageStart->GetGlyphOffset(), length = documentGlyphLength(info);
    Ref<DocumentPosition> from = document->newOffsetPosition(at);
    Section1* section = from ? from->GetSection() : nullptr;
    uint32_t index = 0;
    while (section && index < document->GetSectionCount() && document->GetSection(index) != section) ++index;
    const uint32_t sectionEnd = section ? section->GetGlyphOffset() + section->GetGlyphLength() : 0;
    const std::string where = "section " + std::to_string(index + 1) + " at character " + std::to_string(at) +
                              " (page " + std::to_string(page->pageNumber() + 1) + ")";
    if (section && sectionEnd > at && sectionEnd <= length) {
        info->noteLayoutLeftOut("the text of " + where + " to the section's end (" + std::to_string(sectionEnd - at) +
                                " characters): the layout placed none of it");
        continuation->setPosition(document->newOffsetPosition(sectionEnd).get());
        return;
    }
    info->setLayoutStopped("the layout made no progress in " + where);
    continuation->setPosition(document->newOffsetPosition(length).get());
}

namespace {

// A page that starts where the section before it ended holds a position counted from that
// section, past its end: the text it names lies in the next section, which a layout of the
// section the position counts from never reaches. Such a start is counted from the document.
void startInItsOwnSection(ColumnContinuationObject* start, DocumentInfo* info) {
    DocumentPosition* at = start->tablePosition() ? nullptr : start->position();
    auto* section = at ? cast<Section1>(at->GetTopLevelDocumentObjectContainer()) : nullptr;
    if (!section) return;
    const uint32_t g = at->GetGlyphOffset();
    if (g < section->GetGlyphOffset() + section->GetGlyphLength() || g >= documentGlyphLength(info)) return;
    if (Ref<DocumentPosition> counted = info->GetDocument()->newOffsetPosition(g)) start->setPosition(counted.get());
}

}  // namespace

SectionInfo* DocumentLayoutHelper::AddNextSectionInfoForPage(CoreTextPageInfo* page, DocumentInfo* info,
                                                             Ref<ColumnContinuationObject>& start) {
    start = ColumnContinuationObject::init();
    if (!page || !info) return nullptr;
    ColumnContinuationObject* own = page->pageContinuationInfo();
    if (!own || own->IsEmpty()) {
        CoreTextPageInfo* previous = GetPreviousPageInfo(page, info);
        if (previous && previous->pageContinuationInfo()) start->Copy(previous->pageContinuationInfo());
        else if (Ref<DocumentPosition> first = documentStartPosition(info)) start->setPosition(first.get());
    } else if (IsFirstPage(page)) {
        start->setPosition(own->position());
    } else {
        start->Copy(own);
    }
    startInItsOwnSection(start.get(), info);
    DocumentPosition* first = start->GetFirstDocumentPosition();
    Section1* section = first ? first->GetSection() : nullptr;
    if (!section) return nullptr;
    SectionInfo* sectionInfo = info->GetOrCreateSectionInfoFromSection(section);
    page->AddSectionInfo(sectionInfo);
    return sectionInfo;
}

// --- headers and footers ---------------------------------------------------------------------------

namespace {

// The page is the first of its main section unless the page before it ended inside the section.
uint32_t notFirstPageOfSection(CoreTextPageInfo* page, DocumentInfo* info) {
    CoreTextPageInfo* previous = DocumentLayoutHelper::GetPreviousPageInfo(page, info);
    DocumentPosition* ending = pageEndingPosition(previous);
    SectionInfo* main = page->GetMainSectionInfo();
    Section1* section = main ? main->section() : nullptr;
    if (!ending || !section) return 0;
    return ending->GetGlyphOffset() > section->GetGlyphOffset() ? 1 : 0;
}

Section1* mainSectionOf(const CoreTextPageInfo* page) {
    SectionInfo* main = page ? page->GetMainSectionInfo() : nullptr;
    return main ? main->section() : nullptr;
}

bool anySectionRestartsPageNumbers(DocumentInfo* info) {
    DocumentContent* content = info && info->document() ? info->document()->GetDocumentContent() : nullptr;
    for (uint32_t i = 0; content && i < content->GetObjectCount(); ++i)
        if (const auto* section = cast<Section1>(content->GetObjectEx(i)); section && section->m_bPageNumberRestart)
            return true;
    return false;
}

Rect pointsOf(const Rect& inches) {
    return Rect{{inches.origin.x * 72, inches.origin.y * 72}, {inches.size.width * 72, inches.size.height * 72}};
}

}  // namespace

uint32_t DocumentLayoutHelper::ShownPageNumber(CoreTextPageInfo* page, DocumentInfo* info) {
    if (!page) return 1;
    const uint32_t counted = uint32_t(std::max(0, page->pageNumber())) + 1;
    // Most documents never restart: their pages show their place without a walk back.
    if (!anySectionRestartsPageNumbers(info)) return counted;
    uint32_t before = 0;
    for (CoreTextPageInfo* p = page; p; ++before) {
        const Section1* section = mainSectionOf(p);
        CoreTextPageInfo* previous = GetPreviousPageInfo(p, info);
        if (section && section->m_bPageNumberRestart && (!previous || mainSectionOf(previous) != section))
            return section->m_uiPageNumber + before;
        p = previous;
    }
    return counted;
}

Ref<String> DocumentLayoutHelper::ShownPageNumberText(CoreTextPageInfo* page, DocumentInfo* info) {
    const Section1* section = mainSectionOf(page);
    const int32_t format = section ? section->m_pageNumberFormat : DocumentHelper::kListDecimal;
    return DocumentHelper::GetNumberStringForListStyle(format, ShownPageNumber(page, info));
}

namespace {

// The page's header or footer info, made on first use with its area and its content for the page.
HeaderFooterInfo* headerOrFooterForPage(CoreTextPageInfo* page, DocumentInfo* info, bool header) {
    if (!page) return nullptr;
    HeaderFooterInfo* existing = header ? page->headerInfo() : page->footerInfo();
    if (existing) return existing;
    Ref<HeaderFooterInfo> made = page->NewHeaderFooterInfo();
    made->setRect(pointsOf(header ? page->GetHeaderRect() : page->GetFooterRect()));
    if (SectionInfo* main = page->GetMainSectionInfo()) {
        const uint32_t number = uint32_t(page->pageNumber()), notFirst = notFirstPageOfSection(page, info);
        made->setHeaderOrFooter(header ? main->GetHeader(number, notFirst) : main->GetFooter(number, notFirst));
    }
    HeaderFooterInfo* result = made.get();
    if (header) page->setHeaderInfo(std::move(made));
    else page->setFooterInfo(std::move(made));
    return result;
}

}  // namespace

HeaderFooterInfo* DocumentLayoutHelper::GetOrCreateHeaderForPage(CoreTextPageInfo* page, DocumentInfo* info) {
    return headerOrFooterForPage(page, info, true);
}

HeaderFooterInfo* DocumentLayoutHelper::GetOrCreateFooterForPage(CoreTextPageInfo* page, DocumentInfo* info) {
    return headerOrFooterForPage(page, info, false);
}

float DocumentLayoutHelper::layoutHeaderOrFooterContent(HeaderFooterInfo* area, CoreTextPageInfo* page,
                                                        DocumentInfo* info, float* heightUsed) {
    HeaderFooter1* content = area->headerOrFooter();
    Ref<DocumentPosition> first = content->newStartPosition();
    Ref<ColumnContinuationObject> start = ColumnContinuationObject::initWithDocumentPosition(first.get());
    Ref<DocumentPosition> end = content->newStartPosition();
    end->Move(int32_t(content->GetGlyphLength()));
    layoutColumn(area, 0, start.get(), end.get(), info, page, page->pageContinuationInfo(), heightUsed);
    return heightUsed ? *heightUsed : 0;
}

void DocumentLayoutHelper::layoutHeadersAndFooters(CoreTextPageInfo* page, DocumentInfo* info, float& runningY) {
    if (!page || !info) return;
    HeaderFooterInfo* header = GetOrCreateHeaderForPage(page, info);
    if (header && header->headerOrFooter()) {
        Rect area = header->rect();
        area.size.height = float(page->GetPrintableHeight() * 72);
        header->setRect(area);
        float used = 0;
        layoutHeaderOrFooterContent(header, page, info, &used);
        Rect laid = header->rect();
        laid.size.height = used;
        header->setRect(laid);
        runningY = std::max(float(page->GetTopMargin() * 72), laid.origin.y + used);
    }
    HeaderFooterInfo* footer = GetOrCreateFooterForPage(page, info);
    if (!footer || !footer->headerOrFooter()) return;
    Rect area = footer->rect();
    const float h0 = area.size.height;
    area.size.height = float(page->GetPrintableHeight() * 72);
    footer->setRect(area);
    layoutHeaderOrFooterContent(footer, page, info, nullptr);
    Rect laid = footer->rect();
    if (laid.size.height != h0) {
        // The footer's distance is from the paper's bottom edge to the footer's bottom: its last
        // line ends there, however short or tall the footer is, and taller ones grow upward.
        laid.origin.y -= laid.size.height - h0;
        laid.size.height = float(page->GetPrintableHeight() * 72);
        footer->setRect(laid);
        layoutHeaderOrFooterContent(footer, page, info, nullptr);
    }
}

}  // namespace tsr

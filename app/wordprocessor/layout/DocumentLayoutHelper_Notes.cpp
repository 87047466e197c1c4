// Footnotes and endnotes. A page with footnotes is laid out again with growing reserves at its
// bottom until its text leaves room for them; endnotes follow the last text of the document,
// below it and on as many endnote-only pages as they need.
#include <cstdint>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/LayoutGeometry.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "app/wordprocessor/layout/PageObjectRecords.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Note1.h"
#include "platform/foundation/Array.h"

namespace tsr {

namespace {

// Inches: the first reserve tried for a page's footnotes.
constexpr double kFirstFootnoteReserve = 0.25;
// The reserve grows by this part of the printable height, at most this many times.
constexpr double kFootnoteReserveStep = 0.1;
constexpr int kMostFootnoteLayouts = 10;
// Points between the last text and the first endnote.
constexpr float kEndnoteGap = 20.0f;

}  // namespace

Ref<DocumentPosition> DocumentLayoutHelper::PerformLayoutIterationForCorrectFootnotePlacement(
    CoreTextPageInfo* page, DocumentInfo* info, DocumentPosition* position) {
    if (!page || !info) return position ? position->copy() : nullptr;
    Ref<DocumentPosition> kept = position ? position->copy() : nullptr;
    double reserve = kFirstFootnoteReserve;
    const double step = page->GetPrintableHeight() * kFootnoteReserveStep;
    page->KeepFootnoteHeights(true);
    for (int attempt = 0; attempt < kMostFootnoteLayouts; ++attempt) {
        page->setNeedsLayout(false);
        page->SetFootnoteHeight(reserve);
        kept = layoutPage(page, info);
        const double need = page->CalculateFootnotesHeight();
        if (page->GetRemainingHeightOnPage() >= need) {
            // The text stands above a reserve that may be far more than its notes take (the first
            // that fits, in steps of a tenth of the page): laid out again above the notes' own
            // height, it fills the page down to them, as LibreOffice fills it, where its notes
            // (those of any text it now takes in too) still fit below it. A page of two lines of
            // notes lost 40 points of text.
            if (need < reserve) {
                page->setNeedsLayout(false);
                page->SetFootnoteHeight(need);
                Ref<DocumentPosition> tight = layoutPage(page, info);
                const double tightNeed = page->CalculateFootnotesHeight();
                if (page->GetRemainingHeightOnPage() >= tightNeed) {
                    page->SetFootnoteHeight(tightNeed);
                    kept = tight;
                    break;
                }
                page->setNeedsLayout(false);
                page->SetFootnoteHeight(reserve);
                kept = layoutPage(page, info);
            }
            page->SetFootnoteHeight(need);
            break;
        }
        // The last reserve stays when the notes never fit.
        if (attempt + 1 < kMostFootnoteLayouts) reserve += step;
    }
    page->CreateFootnoteFrames();
    page->KeepFootnoteHeights(false);
    return kept;
}

uint32_t DocumentLayoutHelper::LayoutEndNotesFromPage(CoreTextPageInfo* page, DocumentInfo* info, uint32_t firstIndex) {
    Document1* document = info ? info->GetDocument() : nullptr;
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    MutableArray* notes = content ? content->m_pFootEndNotes.get() : nullptr;
    if (!page || !notes || notes->count() == 0) return 0;
    const float x = float(page->GetLeftMargin() * 72);
    const float width = float(page->GetPrintableWidth() * 72);
    float areaHeight = float(page->GetAvailableHeightForMainTextLayout() * 72);
    const float bottomLimit = float((page->GetAvailableHeightForMainTextLayout() + page->GetTopMargin()) * 72);
    float y = page->GetNextAvailableY() + kEndnoteGap;
    CoreTextPageInfo* current = page;
    uint32_t placed = 0, endnoteIndex = 0;
    // Footnotes that an endnote's text refers to are no footnotes of the page.
    const size_t footnotesBefore = page->GetFootnotes().size();
    for (uint32_t i = 0; i < notes->count(); ++i) {
        auto* note = cast<FootEndNote>(notes->objectAtIndex(i));
        if (!note || !note->m_bEndnote) continue;
        if (endnoteIndex++ < firstIndex) continue;
        FootnoteInfo* entry = current->findOrCreateEndnoteInfo(note);
        if (!entry) continue;
        const float height =
            GetFrameHeightForFootnoteInfo(entry, info, layoutgeometry::makeRect(x, y, width, areaHeight), current);
        if (y + height > bottomLimit) {
            Ref<FootnoteInfo> moved = entry;
            std::erase_if(current->GetEndnotes(), [&](const Ref<FootnoteInfo>& e) { return e.get() == entry; });
            CoreTextPageInfo* next = info->newEmptyPageInfo();
            next->GetEndnotes().push_back(moved);
            next->setPageNumber(current->pageNumber() + 1);
            if (SectionInfo* main = current->GetMainSectionInfo()) {
                Ref<SectionInfo> section = SectionInfo::initWithSection(main->section());
                next->AddSectionInfo(section.get());
            }
            next->setIsSetup(true);
            next->setEndNotesPageOnly(true);
            current = next;
            y = float(current->GetTopMargin() * 72);
            areaHeight = float(current->GetAvailableHeightForMainTextLayout() * 72);
        }
        const Rect area = layoutgeometry::makeRect(x, y, width, areaHeight);
        entry->setFrame(CreateFrameForFootnoteInfo(entry, info, area, current));
        entry->SetDrawRect(area);
        y += height;
        areaHeight -= height;
        ++placed;
    }
    if (page->GetFootnotes().size() > footnotesBefore) page->GetFootnotes().resize(footnotesBefore);
    return placed;
}

void DocumentLayoutHelper::possibleCleanUpEndNotes(CoreTextPageInfo* page, DocumentInfo*) {
    if (!page || page->columnInfos().empty()) return;
    page->setEndNotesPageOnly(false);
    // Endnotes belong only to the page where the text ends and to the endnote pages after it.
    if (page->pageFilledByLastAction()) page->RemoveEndNotes();
}

}  // namespace tsr

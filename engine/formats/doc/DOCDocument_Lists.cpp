// Lists and tab stops of the kept DOC file: a paragraph made a list item joins a list of its own
// kind next to it, or a new list of nine fixed levels; tab stops replace the paragraph's own.
#include <algorithm>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCDocument_EditPages.h"
#include "engine/formats/doc/DocHelper1_ListInfo.h"
#include "engine/formats/doc/DocHelper_Properties.h"
#include "engine/formats/doc/KeptRecords.h"
#include "engine/formats/doc/ListTables.h"
#include "engine/formats/doc/PAP.h"
#include "engine/formats/doc/SPRM.h"
#include "platform/foundation/Data.h"

namespace tsr {

namespace {

// Files mark a paragraph taken out of its style's list with this index; it names no list.
constexpr uint16_t kListsNoListIndex = 0xF801;
constexpr uint16_t kListsBulletedISTD = 30;
constexpr uint16_t kListsNumberedISTD = 12;
constexpr uint16_t kListsParagraphStyleKind = 1;

// The run's list index, 0 when it names none; present says whether it holds the modifier at all.
uint32_t listsIndexOfRun(const PX* run, bool* present) {
    uint16_t value = 0;
    *present = run && DocHelper::GetPropertyWORD(run, sprmPIlfo, &value);
    return *present && value != kListsNoListIndex ? value : 0;
}

// The list styles' fragment: the first fragment, when it is one.
DofrRglstsf* listsStyleFragment(DOCDocument* document) {
    MutableArray* fragments = document->m_pRgdofr->m_pDofrhs.get();
    return fragments->count() == 0 ? nullptr : cast<DofrRglstsf>(fragments->objectAtIndex(0));
}

bool listsSlotHoldsParagraphStyle(DOCDocument* document, uint16_t istd) {
    if (istd >= document->m_pSTDs->count()) return false;
    const auto* style = cast<DOC_STD>(document->m_pSTDs->objectAtIndex(istd));
    return style && style->stdf->stdfBase->stk == kListsParagraphStyleKind;
}

void listsMakeItems(DOCDocument* document, uint32_t cp, uint32_t length, uint32_t level, bool numbered) {
    const uint32_t index = document->GetParagraphListIndex(cp, numbered);
    document->SetParagraphPropertyByte(cp, length, sprmPIlvl, uint8_t(level));
    document->SetParagraphPropertyWORD(cp, length, sprmPIlfo, uint16_t(index));
    // A file whose slot holds no paragraph style (a character or list style, or nothing) would
    // be left naming the wrong kind of style: the paragraphs keep theirs.
    const uint16_t istd = document->GetListISTD(numbered);
    if (listsSlotHoldsParagraphStyle(document, istd)) document->SetParagraphISTD(cp, length, istd);
}

}  // namespace

void DOCDocument::SetParagraphBulleted(uint32_t cp, uint32_t length, uint32_t level) {
    listsMakeItems(this, cp, length, level, false);
}

void DOCDocument::SetParagraphNumbered(uint32_t cp, uint32_t length, uint32_t level) {
    listsMakeItems(this, cp, length, level, true);
}

void DOCDocument::SetParagraphNoList(uint32_t cp, uint32_t length) {
    DeleteParagraphProperty(cp, length, sprmPIlvl);
    // Index 0 says "in no list" outright: with the modifier only taken away, a paragraph whose
    // style is a list's (the bulleted or numbered slot a list item was given, or a file's own
    // list style) would read back in that list again.
    SetParagraphPropertyWORD(cp, length, sprmPIlfo, 0);
}

uint16_t DOCDocument::GetListISTD(bool numbered) { return numbered ? kListsNumberedISTD : kListsBulletedISTD; }

uint32_t DOCDocument::GetParagraphListIndex(uint32_t cp, bool numbered) {
    uint32_t pageIndex = 0;
    uint32_t runIndex = 0;
    // A paragraph already in a list stays in it, whatever its kind; index 0 and the "no list"
    // index name no list, so such a paragraph chooses one as if it had none.
    bool present = false;
    if (const uint32_t own = listsIndexOfRun(GetPAPXAtOffset(cp, &pageIndex, &runIndex), &present)) return own;
    const uint32_t prior = GetPriorListIndex(int32_t(pageIndex), int32_t(runIndex));
    if (prior != 0 && GetListIsNumbered(prior) == numbered) return prior;
    const uint32_t next = GetNextParagraphListIndex(pageIndex, runIndex);
    if (next != 0 && GetListIsNumbered(next) == numbered) return next;
    return CreateList(numbered);
}

uint32_t DOCDocument::GetPriorListIndex(int32_t pageIndex, int32_t runIndex) {
    if (pageIndex < 0) return 0;
    PLC* paragraphs = m_pPAPXFKPs_.get();
    for (int32_t p = std::min<int64_t>(pageIndex, int64_t(paragraphs->m_pElements->count()) - 1); p >= 0; --p) {
        FKP* page = DocEditPageAt(paragraphs, uint32_t(p));
        if (!page) continue;
        int32_t r = p == pageIndex ? runIndex - 1 : int32_t(page->m_pPXs->count()) - 1;
        for (; r >= 0; --r) {
            bool present = false;
            const uint32_t index = listsIndexOfRun(DocEditRunAt(page, uint32_t(r)), &present);
            if (!present) continue;
            if (index != 0) return index;
            break;
        }
    }
    return 0;
}

uint32_t DOCDocument::GetNextParagraphListIndex(uint32_t pageIndex, uint32_t runIndex) {
    PLC* paragraphs = m_pPAPXFKPs_.get();
    const uint32_t pages = paragraphs->m_pElements->count();
    for (uint32_t p = pageIndex; p < pages; ++p) {
        FKP* page = DocEditPageAt(paragraphs, p);
        const PX* run = p == pageIndex ? DocEditRunAt(page, runIndex + 1) : DocEditRunAt(page, 0);
        bool present = false;
        if (const uint32_t index = listsIndexOfRun(run, &present)) return index;
    }
    return 0;
}

bool DOCDocument::GetListIsNumbered(uint32_t listIndex) {
    if (listIndex == 0 || listIndex > m_pListInfo->rgLfo->count()) return false;
    const LFO* lfo = m_pListInfo->LFOAt(listIndex - 1);
    MutableArray* definitions = m_pPlfLst->rgLstf.get();
    uint32_t position = 0;
    while (position < definitions->count() && m_pPlfLst->LSTFAt(position)->lsid != uint32_t(lfo->lsid)) ++position;
    if (position == definitions->count()) return false;
    const DofrRglstsf* styles = listsStyleFragment(this);
    if (!styles) return false;
    for (const Ref<Object>& entry : styles->rglstsf->objects()) {
        const auto* style = cast<Lstsf>(entry.get());
        if (style && style->ilst == position) return style->istdList != kListsBulletedISTD;
    }
    return false;
}

uint32_t DOCDocument::CreateList(bool numbered) {
    int64_t largest = 0;
    for (const Ref<Object>& entry : m_pListInfo->rgLfo->objects())
        largest = std::max<int64_t>(largest, static_cast<const LFO*>(entry.get())->lsid);
    // An lsid at the top of the range has no successor: the count of overrides is one too.
    int64_t lsid = largest + 1;
    if (lsid > INT32_MAX) lsid = int64_t(m_pListInfo->rgLfo->count()) + 1;

    return DocHelper1::AppendList(this, int32_t(lsid), numbered, numbered ? kListsNumberedISTD : kListsBulletedISTD);
}

// The operand arrives with its byte count in front, as the modifier stores it. The paragraph's
// run is split at its own boundaries so that paragraphs sharing it keep their stops.
void DOCDocument::SetParagraphTabStops(uint32_t cp, const Data* operand) {
    if (!operand || operand->length() < 1) return;
    const uint32_t size = std::min<uint32_t>(operand->bytes()[0], operand->length() - 1);
    SetParagraphPropertyData(cp, 1, sprmPChgTabsPapx, operand->bytes() + 1, uint16_t(size));
}

}  // namespace tsr

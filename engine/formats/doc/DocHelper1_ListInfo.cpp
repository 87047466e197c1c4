// Lists of a converted document, and the nine fixed levels that every list made here or by an
// edit of a kept file gets.
#include "engine/formats/doc/DocHelper1_ListInfo.h"

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/KeptRecords.h"
#include "engine/formats/doc/ListTables.h"
#include "engine/formats/doc/PAP.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/formats/doc/SPRM.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"

namespace tsr {

namespace {

// The list paragraph style of a converted document's style sheet; list definitions name the
// "No List" numbering style.
constexpr uint16_t kConvertedListParagraphISTD = 30;
constexpr uint16_t kConvertedListStyleISTD = 12;

Ref<LVL> listInfoCreateLevel(uint32_t level, bool numbered) {
    Ref<LVL> lvl = make<LVL>();
    LVLF& lvlf = *lvl->pLvlf;
    const uint32_t kind = level % 3;
    lvlf.iStartAt = 1;
    lvlf.nfc = numbered ? (kind == 0 ? 0 : kind == 1 ? 4 : 2) : 23;
    lvlf.fIndentSav = true;
    lvlf.rgbxchNums.assign(9, 0);
    lvlf.rgbxchNums[0] = numbered ? 1 : 0;
    lvlf.dxaIndentSav = 360;

    const uint16_t indent = uint16_t(720 + 360 * level);
    const uint16_t hanging = 0xFE98;  // -360
    MutableArray* papx = lvl->grpprlPapx.get();
    papx->addObject(SPRM::initWithWord(0x840F, indent));
    papx->addObject(SPRM::initWithWord(0x8411, hanging));
    // No tab deleted, one list tab added at the indent.
    const uint8_t tab[5] = {0x00, 0x01, uint8_t(indent & 0xFF), uint8_t(indent >> 8), 0x06};
    papx->addObject(SPRM::initWithData(sprmPChgTabs, tab, sizeof(tab)));
    papx->addObject(SPRM::initWithWord(0x845E, indent));
    papx->addObject(SPRM::initWithWord(0x8460, hanging));

    MutableArray* chpx = lvl->grpprlChpx.get();
    if (!numbered) {
        // Symbol, Courier New and Wingdings of the converted font table, in turn by level.
        const uint16_t font = kind == 0 ? 1 : kind == 1 ? 4 : 7;
        chpx->addObject(SPRM::initWithWord(0x4A4F, font));
        chpx->addObject(SPRM::initWithWord(0x4A51, font));
        if (kind == 1) chpx->addObject(SPRM::initWithWord(0x4A5E, 4));
        chpx->addObject(SPRM::initWithByte(0x286F, 0));
    }
    chpx->addObject(SPRM::initWithDWord(0x6887, 0));
    chpx->addObject(SPRM::initWithWord(0x4888, 0));

    Xst& text = *lvl->pXst;
    if (numbered) {
        // The level's own number placeholder, then a full stop.
        text.rgtchar = {char16_t(level), u'.'};
    } else {
        text.rgtchar = {kind == 0 ? u'\uF0B7' : kind == 1 ? u'o' : u'\uF0A7'};
    }
    text.cch = uint16_t(text.rgtchar.size());
    return lvl;
}

}  // namespace

Ref<ListFormattingDocumentIterator1> ListFormattingDocumentIterator1::init(DOCDocument* document) {
    auto iterator = make<ListFormattingDocumentIterator1>();
    iterator->m_pDocument = document;
    return iterator;
}

void ListFormattingDocumentIterator1::HandleObjectStart(BaseChildObject1* node, int32_t, int32_t, int32_t) {
    auto* paragraph = dynamic_cast<Paragraph1*>(node);
    ParagraphStyle1* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
    bool list = false;
    if (!style || !style->GetList(&list) || !list) {
        m_bPrevParagraphBulleted = false;
        m_bPrevParagraphNumbered = false;
        return;
    }
    bool numbered = false;
    if (!style->GetNumbered(&numbered)) numbered = false;

    const bool continues = numbered ? m_bPrevParagraphNumbered : m_bPrevParagraphBulleted;
    if (!continues) {
        const uint32_t k = m_uiListIndex;
        m_uiListIndex = DocHelper1::AppendList(m_pDocument, int32_t(k + 1), numbered, kConvertedListStyleISTD);
    }

    // The paragraph pass gives every paragraph its run; a paragraph without one (none of that
    // pass's making) still counts in the list but has nothing to carry the properties.
    if (auto* run = dynamic_cast<PAPX*>(paragraph->GetSaveLoadCookie())) {
        uint32_t level = 0;
        if (!style->GetIndentLevel(&level)) level = 0;
        // A paragraph in a style of the document's (a heading under an outline list, a list item
        // in Normal) keeps it; the list style is for the others.
        const NamedStyle* named = style->GetNamedStyle();
        if (!named || named->m_eKind != NamedStyle::kParagraphKind || !m_pDocument ||
            !m_pDocument->m_convertedStyleIstds.count(named))
            run->m_usISTD = kConvertedListParagraphISTD;
        run->m_pSPRMs->addObject(SPRM::initWithByte(sprmPIlvl, uint8_t(level)));
        run->m_pSPRMs->addObject(SPRM::initWithWord(sprmPIlfo, uint16_t(m_uiListIndex)));
    }
    m_bPrevParagraphBulleted = !numbered;
    m_bPrevParagraphNumbered = numbered;
}

namespace DocHelper1 {

void SetupListInfo(DOCDocument* document, Document1* model) {
    DocumentContent* content = model ? model->GetDocumentContent() : nullptr;
    if (!document || !content) return;
    Ref<ListFormattingDocumentIterator1> iterator = ListFormattingDocumentIterator1::init(document);
    content->Iterate(iterator.get());
}

uint32_t AppendList(DOCDocument* document, int32_t lsid, bool numbered, uint16_t istdList) {
    Ref<LFO> lfo = make<LFO>();
    lfo->lsid = lsid;
    document->m_pListInfo->rgLfo->addObject(lfo);
    document->m_pListInfo->rgLfoData->addObject(LFOData::initWithCP(0xFFFFFFFF));

    Ref<LSTF> definition = make<LSTF>();
    definition->lsid = uint32_t(lsid);
    definition->fSimpleList = false;
    definition->fHybrid = true;
    for (uint32_t level = 0; level < LSTF::kLevelCount; ++level)
        definition->m_pLVLs->addObject(listInfoCreateLevel(level, numbered));
    document->m_pPlfLst->rgLstf->addObject(definition);

    document->m_pListNames->AddEntry(StringTableEntry::initWithString(String::literal(u"")).get(),
                                     document->m_pListNames->GetEntryCount());

    MutableArray* fragments = document->m_pRgdofr->m_pDofrhs.get();
    auto* styles = fragments->count() == 0 ? nullptr : cast<DofrRglstsf>(fragments->objectAtIndex(0));
    if (!styles) {
        // A first fragment of another kind stays, after the list styles.
        Ref<DofrRglstsf> created = make<DofrRglstsf>();
        styles = created.get();
        fragments->insertObject(created, 0);
    }
    Ref<Lstsf> style = make<Lstsf>();
    style->ilst = uint16_t(document->m_pPlfLst->rgLstf->count() - 1);
    style->istdList = istdList;
    style->fStyleDef = false;
    styles->rglstsf->addObject(style);
    return document->m_pListInfo->rgLfo->count();
}

}  // namespace DocHelper1
}  // namespace tsr

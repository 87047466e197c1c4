// Paragraph properties of a DOC file into paragraph styles of the rich-text model, and the style
// sheet into named styles.
#include <algorithm>
#include <array>
#include <utility>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOC_STD.h"
#include "engine/formats/doc/DocHelper1.h"
#include "engine/formats/doc/DocHelper_Properties.h"
#include "engine/formats/doc/DocOperands.h"
#include "engine/formats/doc/DocParseState.h"
#include "engine/formats/doc/DocPlainText.h"
#include "engine/formats/doc/ListTables.h"
#include "engine/formats/doc/PAP.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/formats/doc/SPRM.h"
#include "engine/formats/doc/TabOperands.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/BorderInfo.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentHelper.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/ListGrouping.h"
#include "engine/richtext/model/ListInfo.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/TabInfo.h"

namespace tsr::DocHelper1 {

namespace {
constexpr uint16_t kNoListOverride = 0xF801;
constexpr uint16_t kMostListOverride = 0x7FE;
constexpr uint8_t kBulletNumberFormat = 23;
constexpr uint8_t kNoNumberFormat = 0xFF;
constexpr uint8_t kDeepestListLevel = 8;
constexpr uint16_t kSingleLine = 240;
constexpr uint16_t kMostMultipleLineValue = 0x843F;
constexpr uint32_t kNoParagraphColor = 0xFFFFFF00;
// Border types drawn twice, which take three widths: double, triple, and the raised and sunk
// ones (embossed, engraved, outset, inset).
bool borderTypeIsDrawnTwice(int32_t type) { return type == 3 || type == 10 || (type >= 24 && type <= 27); }
constexpr uint32_t kBlackLines = 0x000000FFu;
// sprmCPbiGrf, whose lowest bit says a list level's bullet is a picture.
constexpr uint16_t kPictureBulletOperation = 0x4888;
constexpr uint16_t kPictureBulletBit = 0x0001;

double inchesOfTwips(uint32_t twips) { return int16_t(uint16_t(twips)) / 1440.0; }

int32_t alignmentOfJustification(uint8_t jc) {
    // clang-format off
    static constexpr int32_t kAlignments[10] = {
        ParagraphStyle1::kAlignLeft, ParagraphStyle1::kAlignCenter, ParagraphStyle1::kAlignRight,
        ParagraphStyle1::kAlignJustified, ParagraphStyle1::kAlignDistributed, ParagraphStyle1::kAlignJustified,
        ParagraphStyle1::kAlignJustified, ParagraphStyle1::kAlignJustified, ParagraphStyle1::kAlignJustified,
        ParagraphStyle1::kAlignDistributed};
    // clang-format on
    return jc < 10 ? kAlignments[jc] : ParagraphStyle1::kAlignLeft;
}

// The number a paragraph of the level holds once counted: the list counter keeps it.
uint32_t countedNumberOfLevel(const CurrentListInfo* info, uint32_t level) {
    for (const Ref<Object>& object : info->m_pLevelInfo->objects()) {
        const auto* entry = static_cast<const ListLevelInfo*>(object.get());
        if (entry->m_uiLevel == level) return entry->m_uiNumber;
    }
    return 0;
}

// A bullet's text as the level's number text holds it (a symbol font's private-use code stays),
// and the font its character properties give it.
void setupParagraphBullet(ParagraphStyle1* style, DOCDocument* document, const LVL* level) {
    // A picture bullet's text is only what a reader without pictures shows: the paragraph keeps
    // no text for it.
    for (const Ref<Object>& object : level->grpprlChpx->objects())
        if (const auto* sprm = cast<SPRM>(object.get());
            sprm && sprm->m_usOpCode == kPictureBulletOperation && (sprm->m_wParam & kPictureBulletBit))
            return;
    ListInfo* info = style->GetListInfo();
    if (level->pXst)
        info->SetBulletText_(
            String::create(std::u16string_view(level->pXst->rgtchar.data(), level->pXst->rgtchar.size())));
    Ref<CharacterStyle> character = make<CharacterStyle>();
    SetupStyleObjectFromCHPXSPRMs(nullptr, document, nullptr, character.get(), level->grpprlChpx.get());
    // A level naming no face sets its bullet in the style sheet's default face, as LibreOffice
    // does; a fresh style's own name is the model's default, which set such bullets in a face
    // the file never names.
    String* font = (character->GetMask_() & CharacterStyle::kFontNameBit) ? character->GetFontName_()
                                                                           : StyleSheetDefaultFace(document);
    if (font && !font->empty()) info->SetBulletFontName_(font);
}

// The level's number text as the paragraph's list info keeps it: each code below 9 names the
// level whose count stands there, followed by that level's format; a legal level writes every
// count in digits.
std::u16string numberTextOfLevel(const DocPlainText::DocListCounter::Place& place) {
    const LVL* level = place.format;
    std::u16string text;
    for (char16_t c : level->pXst->rgtchar) {
        if (c > kDeepestListLevel) {
            text += c;
            continue;
        }
        const LVL* shown = DocPlainText::DocListCounter::LevelOf(place.list, place.data, c);
        const uint8_t nfc = shown ? shown->pLvlf->nfc : kNoNumberFormat;
        int32_t format = DocumentHelper::kListNone;
        if (level->pLvlf->fLegal) format = DocumentHelper::kListDecimal;
        else if (nfc != kNoNumberFormat && nfc != kBulletNumberFormat)
            format = DocPlainText::ListStyleOfNumberFormat(nfc);
        text += c;
        text += char16_t(format);
    }
    return text;
}

void setupParagraphListNumbering(ParagraphStyle1* style, DOCDocument* document, const PAP* pap, DocParseState* state) {
    style->SetList_(true);
    const uint16_t ilfo = pap->m_ilfo;
    const Array* overrides = document->m_pListInfo->rgLfo.get();
    if (ilfo < 1 || ilfo > kMostListOverride || ilfo > overrides->count()) return;
    const auto* override_ = cast<LFO>(overrides->objectAtIndex(ilfo - 1u));
    if (!override_) return;
    const LSTF* list = document->m_pPlfLst->FindLSTF(uint32_t(override_->lsid));
    // A list or level the file does not hold leaves a list paragraph without numbering.
    if (!list || pap->m_ilvl > kDeepestListLevel) return;
    CurrentListInfo* counter = state->GetOrCreateListInfo(override_->lsid);
    // The level as the paragraph's override gives it (its own formatting where it has one).
    DocPlainText::DocListCounter::Place place;
    const bool placed = state->m_listCounts.PlaceOf(*pap, &place);
    const LVL* level = placed ? place.format : nullptr;
    bool numbered = false;
    if (level) {
        numbered = level->pLvlf->nfc != kBulletNumberFormat;
        style->SetNumbered_(numbered);
        for (const Ref<Object>& object : level->grpprlPapx->objects()) {
            const auto* sprm = cast<SPRM>(object.get());
            if (!sprm) continue;
            if (sprm->m_usOpCode == sprmPDxaLeft80 || sprm->m_usOpCode == sprmPDxaLeft)
                style->GetOrCreateMarginInfo()->SetLeftMargin_(inchesOfTwips(sprm->m_wParam));
            else if (sprm->m_usOpCode == sprmPDxaLeft180 || sprm->m_usOpCode == sprmPDxaLeft1)
                style->SetFirstLineOffset_(inchesOfTwips(sprm->m_wParam));
        }
        if (!numbered) setupParagraphBullet(style, document, level);
        // A level numbered "none" shows its number text without its placeholders (the codes
        // up to the deepest level that stand for the levels' numbers), often nothing, in place of a number.
        if (numbered && level->pLvlf->nfc == kNoNumberFormat) {
            std::u16string text;
            for (char16_t c : level->pXst->rgtchar)
                if (c > kDeepestListLevel) text += c;
            style->GetListInfo()->SetBulletText_(String::create(text).get());
        }
    }
    style->SetIndentLevel_(pap->m_ilvl);
    // Every level of the file's lists is counted, bullets too, as its labels count them.
    const std::array<uint32_t, DocPlainText::DocListCounter::kLevels> counts =
        placed ? state->m_listCounts.Count(place) : std::array<uint32_t, DocPlainText::DocListCounter::kLevels>{};
    const uint32_t fileCount = counts[place.level];
    if (numbered) style->GetListInfo()->SetLabelFollow_(level->pLvlf->ixchFollow);
    // A level numbered "none" still shows the other levels' numbers its text names.
    if (numbered)
        style->GetListInfo()->SetNumberText_(
            String::create(state->m_listNumbers.SettleNumberText(numberTextOfLevel(place), uint32_t(place.listId),
                                                                 place.level, counts))
                .get());
    uint32_t registered = 0;
    if (numbered) {
        const LVLF* format = level->pLvlf.get();
        const uint32_t start = format->fNoRestart
                                   ? state->GetNextNumberForListLevel(pap->m_ilvl, format->ilvlRestartLim)
                                   : format->iStartAt;
        counter->GetParagraphNumberForLevel(pap->m_ilvl, start);
        // The paragraph's own number, so that a later level without restart continues from it.
        registered = countedNumberOfLevel(counter, pap->m_ilvl);
        // The number the model keeps is the file's count wherever counting on would miss it.
        state->m_listNumbers.StoreOn(style->GetListInfo(), uint32_t(place.listId), pap->m_ilvl, fileCount);
    }
    state->RegisterListNumber(pap->m_ilvl, registered);
}

void setupParagraphTabStops(ParagraphStyle1* style, const PChgTabsPapxOperand* operand) {
    TabInfo* tabs = style->GetOrCreateTabInfo();
    if (const PChgTabsDel* deleted = operand->PChgTabsDel_.get()) {
        for (size_t i = 0; i < deleted->cTabs && i < deleted->rgdxaDel.size(); ++i)
            tabs->AddIgnoreTabStop_(inchesOfTwips(uint16_t(deleted->rgdxaDel[i])));
    }
    if (const PChgTabsAdd* added = operand->PChgTabsAdd_.get()) {
        for (size_t i = 0; i < added->cTabs && i < added->rgdxaAdd.size(); ++i) {
            const TBD* descriptor =
                i < added->rgtbdAdd->count() ? cast<TBD>(added->rgtbdAdd->objectAtIndex(i)) : nullptr;
            tabs->AddTabStop_(inchesOfTwips(uint16_t(added->rgdxaAdd[i])),
                              TabJCToType(descriptor ? uint8_t(descriptor->jc) : 0),
                              TabLCToLeaderType(descriptor ? uint8_t(descriptor->tlc) : 0));
        }
    }
}

bool borderSideIsOn(const Brc80* border80, const BrcOperand* border) {
    if (border && border->brc) return border->brc->brcType != 0 && border->brc->cv != kNoParagraphColor;
    return border80 && border80->brcType != 0;
}

void setupParagraphBorders(ParagraphStyle1* style, const PAP* pap) {
    BorderInfo* borders = style->GetOrCreateBorderInfo();
    borders->SetTopBorder_(borderSideIsOn(pap->m_pBrcTop80.get(), pap->m_pBrcTop.get()));
    borders->SetBottomBorder_(borderSideIsOn(pap->m_pBrcBottom80.get(), pap->m_pBrcBottom.get()));
    borders->SetLeftBorder_(borderSideIsOn(pap->m_pBrcLeft80.get(), pap->m_pBrcLeft.get()));
    borders->SetRightBorder_(borderSideIsOn(pap->m_pBrcRight80.get(), pap->m_pBrcRight.get()));
    // The room the lines take: the widest line's (eighths of a point, a double line three
    // widths) and each side's own distance from the text (points).
    float width = 0;
    std::array<float, 4> spaces{0, 0, 0, 0};
    // The lines' colour is the first side's of top, left, bottom and right that has a line:
    // an RGB value (its fourth byte 0xFF for automatic, black) or the older colour index.
    bool coloured = false;
    const std::pair<const Brc80*, const BrcOperand*> sides[4] = {{pap->m_pBrcTop80.get(), pap->m_pBrcTop.get()},
                                                                 {pap->m_pBrcLeft80.get(), pap->m_pBrcLeft.get()},
                                                                 {pap->m_pBrcBottom80.get(), pap->m_pBrcBottom.get()},
                                                                 {pap->m_pBrcRight80.get(), pap->m_pBrcRight.get()}};
    for (size_t i = 0; i < 4; ++i) {
        const auto [border80, border] = sides[i];
        if (!borderSideIsOn(border80, border)) continue;
        const bool wide = border && border->brc;
        const int32_t type = wide ? border->brc->brcType : border80->brcType;
        const float line = float(wide ? border->brc->dptLineWidth : border80->dptLineWidth) / 8.0f;
        width = std::max(width, borderTypeIsDrawnTwice(type) ? line * 3 : line);
        spaces[i] = float(wide ? border->brc->dptSpace : border80->dptSpace);
        if (coloured) continue;
        coloured = true;
        const uint32_t cv = wide ? border->brc->cv : 0;
        borders->SetColor_(!wide               ? DocHelper::ColorFromIco(border80->ico, kBlackLines)
                           : cv >> 24 == 0xFF ? kBlackLines
                                              : ((cv & 0xFF) << 24) | (((cv >> 8) & 0xFF) << 16) |
                                                    (((cv >> 16) & 0xFF) << 8) | 0xFF);
    }
    borders->SetRoom_(width, spaces);
}

// A framed paragraph's place, as its properties give it: the special offsets name the area's
// start (0 only across), centre, end, inside and outside.
ParagraphPosition positionOfFramedParagraph(const PAP* pap) {
    ParagraphPosition position;
    position.horizontalFrom = pap->m_pchorz == 2   ? ParagraphPosition::Horizontal::kPage
                              : pap->m_pchorz == 1 ? ParagraphPosition::Horizontal::kMargin
                                                   : ParagraphPosition::Horizontal::kColumn;
    position.verticalFrom = pap->m_pcVert == 2   ? ParagraphPosition::Vertical::kParagraph
                            : pap->m_pcVert == 1 ? ParagraphPosition::Vertical::kPage
                                                 : ParagraphPosition::Vertical::kMargin;
    using Place = ParagraphPosition::Place;
    switch (pap->m_dxaAbs) {
        case 0: position.horizontalPlace = Place::kStart; break;
        case -4: position.horizontalPlace = Place::kCentre; break;
        case -8: position.horizontalPlace = Place::kEnd; break;
        case -12: position.horizontalPlace = Place::kInside; break;
        case -16: position.horizontalPlace = Place::kOutside; break;
        default: position.xTwips = pap->m_dxaAbs; break;
    }
    switch (pap->m_dyaAbs) {
        case -4: position.verticalPlace = Place::kStart; break;
        case -8: position.verticalPlace = Place::kCentre; break;
        case -12: position.verticalPlace = Place::kEnd; break;
        case -16: position.verticalPlace = Place::kInside; break;
        case -20: position.verticalPlace = Place::kOutside; break;
        default: position.yTwips = pap->m_dyaAbs; break;
    }
    position.widthTwips = std::max(0, pap->m_dxaWidth);
    position.heightTwips = pap->m_dyaHeight;
    position.heightIsExact = pap->m_dyaHeight != 0 && !pap->m_fMinHeight;
    return position;
}

}  // namespace

void SetupParagraphLineSpacing(ParagraphStyle1* style, const LSPD* spacing) {
    if (!style || !spacing) return;
    uint32_t value = spacing->dyaLine;
    if (value <= kMostMultipleLineValue && spacing->fMultLinespace) {
        style->GetOrCreateLineSpacing()->SetLineSpacingMultiplier_(double(value) / kSingleLine, 0);
        return;
    }
    // Above the multiple range the value is negative on file: an exact height; else a least one.
    const bool exact = value > kMostMultipleLineValue;
    if (exact) value = 0x10000 - value;
    LineSpacing* lineSpacing = style->GetOrCreateLineSpacing();
    lineSpacing->SetLineSpacingPointSize_(value / 20.0);
    lineSpacing->SetLineSpacingExactHeight_(exact);
}

// A paragraph's automatic space before or after (sprmPFDyaBeforeAuto, sprmPFDyaAfterAuto).
constexpr uint32_t kAutomaticSpaceTwips = 280;
constexpr uint32_t kAutomaticSpaceWithoutWebSpacingTwips = 100;

void SetupParagraphStyle(ParagraphStyle1* style, DOCDocument* document, const PAP* pap, DocParseState* state) {
    if (!style || !pap) return;
    MarginInfo* margins = style->GetOrCreateMarginInfo();
    // Automatic spacing stands for the written space, as LibreOffice reads these files: 14 points,
    // or 5 where the document's options turn web-page spacing off.
    const bool webSpacing = !(document && document->m_pDOP && document->m_pDOP->m_pDOP &&
                              document->m_pDOP->m_pDOP->pCopts &&
                              document->m_pDOP->m_pDOP->pCopts->fDontUseHTMLParagraphAutoSpacing);
    const uint32_t automatic = webSpacing ? kAutomaticSpaceTwips : kAutomaticSpaceWithoutWebSpacingTwips;
    const uint32_t before = pap->m_fDyaBeforeAuto ? automatic : pap->m_dyaBefore;
    const uint32_t after = pap->m_fDyaAfterAuto ? automatic : pap->m_dyaAfter;
    // Contextual spacing leaves the spaces out only beside a paragraph of the same style, as
    // LibreOffice lays it out: the spaces stand, and the layout leaves them out there.
    margins->SetTopMargin_(inchesOfTwips(before));
    margins->SetBottomMargin_(inchesOfTwips(after));
    if (pap->m_fContextualSpacing) style->SetNoSpaceWhenAdjacentSameStyle_(true);
    margins->SetLeftMargin_(inchesOfTwips(uint32_t(pap->m_dxaLeft)));
    margins->SetRightMargin_(inchesOfTwips(uint32_t(pap->m_dxaRight)));
    style->SetFirstLineOffset_(inchesOfTwips(uint32_t(pap->m_dxaLeft1)));
    SetupParagraphLineSpacing(style, pap->m_lspd.get());
    style->SetAlignment_(alignmentOfJustification(pap->GetLogicalJc()));
    if (pap->m_fPageBreakBefore) style->SetPageBreakBefore_(true);
    style->SetKeepWithNext_(pap->m_fKeepFollow != 0);
    style->SetKeepTogether_(pap->m_fKeep != 0);
    if (pap->IsFramed()) style->SetPosition_(positionOfFramedParagraph(pap));
    if (pap->m_ilfo != 0 && pap->m_ilfo != kNoListOverride && document) {
        Ref<DocParseState> own;
        if (!state) {
            own = make<DocParseState>(document);
            state = own.get();
        }
        setupParagraphListNumbering(style, document, pap, state);
    } else if (pap->m_ilfo != 0 && pap->m_ilfo != kNoListOverride) {
        style->SetList_(true);
    }
    for (const Ref<PChgTabsPapxOperand>& change : pap->m_tabChanges) setupParagraphTabStops(style, change.get());
    if (pap->m_pParagraphShd && pap->m_pParagraphShd->shd) {
        const Shd* shd = pap->m_pParagraphShd->shd.get();
        style->SetBackgroundColor_(shd->IsShdAuto() || shd->IsShdNil() ? kNoParagraphColor
                                                                       : shd->GetFillColor(kNoParagraphColor));
    } else if (const Shd80* shd80 = pap->m_pParagraphShd80.get()) {
        style->SetBackgroundColor_(shd80->IsShd80Nil() ? kNoParagraphColor : shd80->GetFillColor(kNoParagraphColor));
    }
    if (pap->m_pBrcTop80 || pap->m_pBrcBottom80 || pap->m_pBrcLeft80 || pap->m_pBrcRight80 || pap->m_pBrcTop ||
        pap->m_pBrcBottom || pap->m_pBrcLeft || pap->m_pBrcRight)
        setupParagraphBorders(style, pap);
}

namespace {

// The list's levels as the model's list styles: number format, start and number text, the text's
// level places written "%1" to "%9" and a symbol font's bullet as the character it draws.
Ref<ListGrouping> newListGroupingOfList(const LSTF* list) {
    Ref<ListGrouping> grouping = make<ListGrouping>();
    grouping->SetLowLevelDocumentList(const_cast<LSTF*>(list));
    for (uint32_t i = 0; i < list->m_pLVLs->count() && i <= ListGrouping::kMaxListLevel; ++i) {
        const LVL* level = cast<LVL>(list->m_pLVLs->objectAtIndex(i));
        if (!level || !level->pLvlf) continue;
        const uint8_t nfc = level->pLvlf->nfc;
        const bool bullet = nfc == kBulletNumberFormat;
        Ref<ListStyle> style = make<ListStyle>();
        style->SetStyle_(bullet                   ? ListStyle::kBullet
                         : nfc == kNoNumberFormat ? ListStyle::kNone
                                                  : DocPlainText::ListStyleOfNumberFormat(nfc));
        style->SetStartAt_(level->pLvlf->iStartAt);
        std::u16string text;
        for (char16_t ch : level->pXst->rgtchar) {
            if (ch <= kDeepestListLevel && !bullet) {
                text += u'%';
                text += char16_t(u'1' + ch);
            } else {
                text += bullet ? DocPlainText::BulletCharacterOfSymbolCode(ch) : ch;
            }
        }
        Ref<MutableString> format = MutableString::create(text);
        style->SetFormat_(format.get());
        grouping->SetStyle(style.get(), i);
    }
    return grouping;
}

// The list the paragraph's list override names, or none.
const LSTF* listOfParagraph(DOCDocument* document, const PAP* pap) {
    const uint16_t ilfo = pap->m_ilfo;
    const Array* overrides = document->m_pListInfo->rgLfo.get();
    if (ilfo < 1 || ilfo > kMostListOverride || ilfo > overrides->count()) return nullptr;
    const auto* override_ = cast<LFO>(overrides->objectAtIndex(ilfo - 1u));
    return override_ ? document->m_pPlfLst->FindLSTF(uint32_t(override_->lsid)) : nullptr;
}

// The paragraph joins the model's grouping of its list, made at the list's first paragraph, so
// that a file built from the model can give each level the list's own number format.
void addParagraphToListGrouping(Paragraph1* paragraph, DOCDocument* document, const PAP* pap) {
    const LSTF* list = listOfParagraph(document, pap);
    Document1* model = list ? paragraph->GetDocument() : nullptr;
    DocumentContent* content = model ? model->GetDocumentContent() : nullptr;
    if (!content || !content->m_pLists) return;
    ListGrouping* grouping = nullptr;
    // From the last list first: a document's list paragraphs mostly follow their list's.
    for (uint32_t i = content->m_pLists->count(); i-- > 0 && !grouping;) {
        auto* candidate = cast<ListGrouping>(content->m_pLists->objectAtIndex(i));
        if (candidate && candidate->GetLowLevelDocumentList() == list) grouping = candidate;
    }
    if (!grouping) {
        Ref<ListGrouping> made = newListGroupingOfList(list);
        grouping = made.get();
        content->m_pLists->addObject(std::move(made));
    }
    grouping->AddParagraph(paragraph);
}

}  // namespace

void SetupParagraph(Paragraph1* paragraph, DOCDocument* document, const PAP* pap, DocParseState* state) {
    if (!paragraph || !pap) return;
    SetupParagraphStyle(paragraph->GetOrCreateParagraphStyle(), document, pap, state);
    // The layout tells a paragraph of the same style by its named style, which a paragraph's own
    // style is linked to only where contextual spacing asks it: its properties all stand in its
    // own style, folded through the style's chain.
    if (pap->m_fContextualSpacing)
        SetupParagraphStyleNamedStyle(document, paragraph->GetDocument(), paragraph->GetParagraphStyle(), pap->m_istd);
    paragraph->m_b3RTL = pap->m_fBiDi ? 1 : 0;
    if (pap->m_ilfo != 0) addParagraphToListGrouping(paragraph, document, pap);
}

void SetupParagraphStyleNamedStyle(DOCDocument* document, Document1* model, ParagraphStyle1* style, uint16_t istd) {
    SetupStyleParentStyle(document, model, style, istd);
}

void SetupParagraphStyleFromPAPXSPRMs(DOCDocument* document, Document1* model, ParagraphStyle1* style,
                                      const Array* sprms) {
    if (!style) return;
    Ref<PAP> pap = make<PAP>();
    pap->AdjustWithSPRMs(sprms);
    // A style's list numbering is not part of the text's count.
    Ref<DocParseState> own = make<DocParseState>(document);
    SetupParagraphStyle(style, document, pap.get(), own.get());
    for (uint32_t i = 0; sprms && i < sprms->count(); ++i) {
        const auto* sprm = cast<SPRM>(sprms->objectAtIndex(i));
        if (sprm && sprm->m_usOpCode == sprmCIstd)
            SetupParagraphStyleNamedStyle(document, model, style, sprm->m_wParam);
    }
}

void SetupNamedStyle(DOCDocument* document, Document1* model, NamedStyle* namedStyle) {
    if (!namedStyle || !namedStyle->m_pSTD) return;
    const DOC_STD* definition = namedStyle->m_pSTD;
    uint16_t base = definition->stdf->stdfBase->istdBase;
    // A style based on one of another kind (a paragraph style on a character style) has no base,
    // as LibreOffice reads it: the other's properties are not its own.
    const MutableArray* definitions = document ? document->m_pSTDs.get() : nullptr;
    const auto* based = definitions && base < definitions->count() ? cast<DOC_STD>(definitions->objectAtIndex(base)) : nullptr;
    if (based && based->stdf && based->stdf->stdfBase &&
        based->stdf->stdfBase->stk != definition->stdf->stdfBase->stk)
        base = kNoStyleIstd;
    // The sheet's kinds 1 to 4: paragraph, character, table, list.
    switch (definition->stdf->stdfBase->stk) {
        case 1: namedStyle->m_eKind = NamedStyle::kParagraphKind; break;
        case 3: namedStyle->m_eKind = NamedStyle::kTableKind; break;
        case 4: namedStyle->m_eKind = NamedStyle::kNumberingKind; break;
        default: namedStyle->m_eKind = NamedStyle::kCharacterKind; break;
    }
    if (NamedStyle* next = NamedStyleOfIstd(document, model, definition->stdf->stdfBase->istdNext); next != namedStyle)
        namedStyle->m_pNextStyle = next;
    if (const UPX* characters = definition->m_pCharacterUPX.get()) {
        SetupStyleObjectFromCHPXSPRMs(nullptr, document, model, namedStyle->m_pCharacterStyle.get(),
                                      characters->m_sprms.get());
        SetupStyleParentStyle(document, model, namedStyle->m_pCharacterStyle.get(), base);
    }
    if (const UPX* paragraphs = definition->m_pParagraphUPX.get()) {
        SetupParagraphStyleFromPAPXSPRMs(document, model, namedStyle->m_pParagraphStyle.get(),
                                         paragraphs->m_sprms.get());
        SetupParagraphStyleNamedStyle(document, model, namedStyle->m_pParagraphStyle.get(), base);
    }
}

}  // namespace tsr::DocHelper1

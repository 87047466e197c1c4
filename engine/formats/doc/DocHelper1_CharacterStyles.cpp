// Character runs of a DOC file into character styles of the rich-text model, and the links of
// style objects to the named styles made from the style sheet.
#include <cstdlib>
#include <memory>
#include <utility>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper1.h"
#include "engine/formats/doc/DocHelper_Properties.h"
#include "engine/formats/doc/DocOperands.h"
#include "engine/formats/doc/DocParseState.h"
#include "engine/formats/doc/PAP.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/formats/doc/SPRM.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/NamedStyle.h"
#include "platform/foundation/Null.h"

namespace tsr::DocHelper1 {

namespace {
constexpr uint16_t sprmCFBold = 0x0835;
constexpr uint16_t sprmCFItalic = 0x0836;
constexpr uint16_t sprmCFStrike = 0x0837;
constexpr uint16_t sprmCFSmallCaps = 0x083A;
constexpr uint16_t sprmCFCaps = 0x083B;
// A double line through the text.
constexpr uint16_t sprmCFDStrike = 0x2A53;
constexpr uint16_t sprmCFVanish = 0x083C;
constexpr uint16_t sprmCHighlight = 0x2A0C;
constexpr uint16_t sprmCKul = 0x2A3E;
constexpr uint16_t sprmCIco = 0x2A42;
constexpr uint16_t sprmCShd80 = 0x4866;
constexpr uint16_t sprmCHps = 0x4A43;
constexpr uint16_t sprmCDxaSpace = 0x8840;
constexpr uint16_t sprmCRgFtc0 = 0x4A4F;
constexpr uint16_t sprmCRgFtc1 = 0x4A50;
constexpr uint16_t sprmCRgFtc2 = 0x4A51;
constexpr uint16_t sprmCFtcBi = 0x4A5E;
constexpr uint16_t sprmCCv = 0x6870;
constexpr uint16_t sprmCShd = 0xCA71;

constexpr uint32_t kNoHighlightColor = 0xFFFFFF00;
constexpr uint32_t kNoFontLevel = 4;
constexpr uint16_t kNoFontIndex = 0xFFFF;
// The capitals a style stores, as the .docx reader stores w:caps and w:smallCaps.
constexpr int32_t kAllCapitals = 1, kSmallCapitals = 2;

// A capitals toggle on the style: all capitals outweigh small ones, whichever comes first, and
// turning one off leaves the other as it stands.
void applyCapitalsSPRM(CharacterStyle* style, int32_t which, uint8_t operand) {
    int32_t now = 0;
    style->GetCapsStyle(&now);
    const bool on = DocHelper::BoolFromSPRMBYTE(operand, now == which);
    if (on && (which == kAllCapitals || now != kAllCapitals))
        style->SetCapsStyle_(which);
    else if (!on && now == which)
        style->SetCapsStyle_(0);
}

// What a run says about tracked changes; the state takes it over when there is one.
struct RunRevisionMarks {
    bool inserted = false;
    bool deleted = false;
    uint32_t insertionAuthor = 0;
    uint32_t deletionAuthor = 0;
    Ref<DTTM> insertionDate;
    Ref<DTTM> deletionDate;
};

// A kul value as the number the .docx reader stores for the same w:u style (1 single, 2 dash,
// 10 dotted, 12 double, 13 thick, 14 wave, ...): any other underline is a single one.
int32_t underlineStyleOfKul(uint8_t kul) {
    // clang-format off
    static constexpr std::pair<uint8_t, int32_t> kulStyles[] = {
        {0, 0}, {1, 1}, {2, 17}, {3, 12}, {4, 10}, {6, 13}, {7, 2}, {9, 8}, {10, 9}, {11, 14},
        {20, 11}, {23, 5}, {25, 4}, {26, 3}, {27, 16}, {39, 6}, {43, 15}, {55, 7},
    };
    // clang-format on
    for (const auto& [value, style] : kulStyles)
        if (value == kul) return style;
    return 1;
}

void applyCharacterShading(CharacterStyle* style, const SPRM* sprm) {
    struct FreeShadingBytes {
        void operator()(uint8_t* bytes) const { std::free(bytes); }
    };
    std::unique_ptr<uint8_t, FreeShadingBytes> bytes(sprm->GetData());
    SHDOperand operand;
    if (!operand.Read(bytes.get(), sprm->m_usParamSize)) return;
    const Shd* shd = operand.shd.get();
    if (shd->ipat == 0) {
        style->SetHighlightColor_(kNoHighlightColor);
        return;
    }
    const uint32_t bgr = shd->ipat == 1 ? shd->cvFore : shd->cvBack;
    style->SetHighlightColor_(bgr == 0 ? kNoHighlightColor : RGBAFromFileColor(bgr));
}

void setFontOfIndex(DOCDocument* document, CharacterStyle* style, uint16_t index) {
    if (index == kNoFontIndex) return;
    style->SetMask_(uint16_t(style->GetMask_() | CharacterStyle::kFontNameBit));
    STTB* fonts = document ? document->m_pFontTable.get() : nullptr;
    if (!fonts || index >= fonts->GetEntryCount()) return;
    if (StringTableEntry* entry = fonts->EntryAt(index); entry && entry->m_psString)
        style->SetFontName_(entry->m_psString.get());
}

void applyFontSPRM(DOCDocument* document, CharacterStyle* style, const SPRM* sprm, uint32_t* lowestLevel) {
    const uint32_t level = GetFontLevel(sprm->m_usOpCode);
    if (level >= *lowestLevel) return;
    *lowestLevel = level;
    setFontOfIndex(document, style, sprm->m_wParam);
}

// The character properties' size, in points, where no style or modifier gives one.
constexpr double kDocDefaultFontSize = 10.0;

}  // namespace

String* StyleSheetDefaultFace(DOCDocument* document) {
    const STSHI* header = document ? document->m_pSTSHI.get() : nullptr;
    STTB* fonts = document ? document->m_pFontTable.get() : nullptr;
    if (!header || !fonts || header->ftcAsci >= fonts->GetEntryCount()) return nullptr;
    StringTableEntry* entry = fonts->EntryAt(header->ftcAsci);
    return entry && entry->m_psString && entry->m_psString->length() > 0 ? entry->m_psString.get() : nullptr;
}

uint32_t RGBAFromFileColor(uint32_t bgr) {
    const uint32_t red = bgr & 0xFF, green = (bgr >> 8) & 0xFF, blue = (bgr >> 16) & 0xFF;
    return red << 24 | green << 16 | blue << 8 | 0xFF;
}

NamedStyle* NamedStyleOfIstd(DOCDocument* document, Document1* model, uint16_t istd) {
    if (!document || !model || istd == kNoStyleIstd || istd >= document->m_pSTDs->count()) return nullptr;
    const auto* definition = cast<DOC_STD>(document->m_pSTDs->objectAtIndex(istd));
    DocumentContent* content = model->GetDocumentContent();
    if (!definition || !content) return nullptr;
    return FindNamedStyleBySTD(content->m_namedStyles.get(), definition);
}

NamedStyle* FindNamedStyleBySTD(const Array* namedStyles, const DOC_STD* definition) {
    if (!namedStyles || !definition) return nullptr;
    for (const Ref<Object>& object : namedStyles->objects()) {
        auto* named = cast<NamedStyle>(object.get());
        if (named && named->m_pSTD == definition) return named;
    }
    return nullptr;
}

void SetupStyleParentStyle(DOCDocument* document, Document1* model, FormatStyleBase* style, uint16_t istd) {
    if (!style) return;
    NamedStyle* parent = NamedStyleOfIstd(document, model, istd);
    if (!parent || parent == style->GetOwner_()) return;
    // A base chain that comes back to the style's own named style would make every lookup through
    // it endless: such a link is not made.
    if (auto* owner = cast<NamedStyle>(style->GetOwner_())) {
        const bool character = cast<CharacterStyle>(style) != nullptr;
        const uint32_t most = model->GetDocumentContent()->m_namedStyles->count() + 1;
        const NamedStyle* step = parent;
        for (uint32_t hops = 0; step && hops <= most; ++hops) {
            if (step == owner) return;
            const FormatStyleBase* part = character ? static_cast<const FormatStyleBase*>(step->m_pCharacterStyle.get())
                                                    : step->m_pParagraphStyle.get();
            step = part ? part->GetNamedStyle() : nullptr;
        }
    }
    style->SetNamedStyle_(parent);
}

uint32_t GetFontLevel(uint16_t opCode) {
    switch (opCode) {
        case sprmCRgFtc0: return 0;
        case sprmCRgFtc1: return 1;
        case sprmCRgFtc2: return 2;
        case sprmCFtcBi: return 3;
        default: return kNoFontLevel;
    }
}

void SetupStyleObjectFromCHPXSPRMs(DocParseState* state, DOCDocument* document, Document1* model, CharacterStyle* style,
                                   const Array* sprms) {
    if (!style) return;
    if (NamedStyle* named = style->GetNamedStyle()) style->CopyStyles(named->m_pCharacterStyle.get());
    RunRevisionMarks marks;
    uint32_t lowestFontLevel = kNoFontLevel;
    const SPRM* eastAsian = nullptr;
    for (uint32_t i = 0; sprms && i < sprms->count(); ++i) {
        const auto* sprm = cast<SPRM>(sprms->objectAtIndex(i));
        if (!sprm) continue;
        const uint8_t byte = sprm->m_cbParam;
        const uint16_t word = sprm->m_wParam;
        switch (sprm->m_usOpCode) {
            // A zero operand says the run is not a tracked change: taking it as one would hide text.
            case sprmCFRMarkDel: marks.deleted = byte != 0; break;
            case sprmCFRMarkIns: marks.inserted = byte != 0; break;
            case sprmCFBold: style->SetBold_(DocHelper::BoolFromSPRMBYTE(byte, style->GetBold_())); break;
            case sprmCFItalic: style->SetItalic_(DocHelper::BoolFromSPRMBYTE(byte, style->GetItalic_())); break;
            case sprmCFStrike: style->SetStrikethrough_(byte != 0); break;
            case sprmCFCaps: applyCapitalsSPRM(style, kAllCapitals, byte); break;
            case sprmCFSmallCaps: applyCapitalsSPRM(style, kSmallCapitals, byte); break;
            case sprmCFVanish: style->SetHidden_(DocHelper::BoolFromSPRMBYTE(byte, style->GetHidden_())); break;
            case sprmCFDStrike:
                if (byte != 0) style->SetStrikethroughStyle_(2);
                break;
            case sprmCHighlight:
                style->SetHighlightColor_(DocHelper::ColorFromIco(byte, style->GetHighlightColor_()));
                break;
            case sprmCKul: style->SetUnderlineStyle_(underlineStyleOfKul(byte)); break;
            // 1 raised, 2 lowered: the values the .docx reader stores for w:vertAlign too.
            case sprmCIss: style->SetSuperSubscriptStyle_(byte <= 2 ? byte : 0); break;
            case sprmCIco: style->SetTextColor_(DocHelper::ColorFromIco(byte, style->GetTextColor_())); break;
            case sprmCIbstRMark:
                marks.insertionAuthor = word;
                marks.inserted = true;
                break;
            case sprmCIbstRMarkDel:
                marks.deletionAuthor = word;
                marks.deleted = true;
                break;
            case sprmCShd80: {
                Shd80 shading;
                shading.SetupFromWord(word);
                style->SetHighlightColor_(shading.GetColor(kNoHighlightColor));
                break;
            }
            case sprmCIstd: SetupStyleParentStyle(document, model, style, word); break;
            // The size is whole: a scale of 0 would make every resolved size 0.
            case sprmCHps: style->SetFontSize_(word * 0.5, 1.0); break;
            case sprmCDxaSpace: style->SetLetterSpacingTwips_(int16_t(word)); break;
            case sprmCRgFtc0:
            case sprmCRgFtc2:
            case sprmCFtcBi: applyFontSPRM(document, style, sprm, &lowestFontLevel); break;
            // The East Asian face draws no Latin letter: it is the run's face only where nothing
            // else names one (below), else a run of Latin text with its own East Asian face and
            // its style's Latin one would be drawn in the first, where LibreOffice draws the second.
            case sprmCRgFtc1:
                if (!eastAsian) eastAsian = sprm;
                break;
            // The symbol's face, whatever faces the run names besides.
            case sprmCSymbol:
                if (sprm->m_usParamSize == 4) setFontOfIndex(document, style, uint16_t(sprm->m_dwParam & 0xFFFF));
                lowestFontLevel = 0;
                break;
            case sprmCDttmRMark: marks.insertionDate = DTTM::initFromDWORD(sprm->m_dwParam); break;
            case sprmCDttmRMarkDel:
                if (sprm->m_dwParam != 0) marks.deletionDate = DTTM::initFromDWORD(sprm->m_dwParam);
                break;
            case sprmCCv: style->SetTextColor_(RGBAFromFileColor(sprm->m_dwParam)); break;
            case sprmCShd: applyCharacterShading(style, sprm); break;
            default: break;
        }
    }
    if (eastAsian && lowestFontLevel == kNoFontLevel && !style->GetFontName(nullptr) &&
        !StyleSheetDefaultFace(document))
        applyFontSPRM(document, style, eastAsian, &lowestFontLevel);
    if (!state) return;
    state->m_bInsertRevision_ = marks.inserted;
    state->m_bDeleteRevision_ = marks.deleted;
    state->m_uiIbstMarkIns = marks.insertionAuthor;
    state->m_uiIbstMarkDel = marks.deletionAuthor;
    state->m_pDTTMIns = std::move(marks.insertionDate);
    state->m_pDTTMDel = std::move(marks.deletionDate);
}

Ref<CharacterStyle> StyleObjectFromCHPX(DocParseState* state, DOCDocument* document, Document1* model, const PAP* pap,
                                        const CHPX* run) {
    Ref<CharacterStyle> style = make<CharacterStyle>();
    SetupStyleParentStyle(document, model, style.get(), pap ? pap->m_istd : kNoStyleIstd);
    if (run) SetupStyleObjectFromCHPXSPRMs(state, document, model, style.get(), run->m_pSPRMs.get());
    // A run whose own properties and styles name no face is set in the style sheet's default one,
    // as a .docx run in its document defaults' face.
    if (!style->GetFontName(nullptr))
        if (String* face = StyleSheetDefaultFace(document)) style->SetFontName_(face);
    // One that gives no size takes its paragraph style's, which a character style of its own
    // (sprmCIstd, as a hyperlink's) takes the place of as its parent, else the format's default,
    // 10 points (the character properties' 20 half-points before any modifier), as LibreOffice
    // sets it: the layout's own default is the model's, a point larger.
    if (!style->GetFontSize(nullptr)) {
        double size = 0;
        NamedStyle* paragraph = NamedStyleOfIstd(document, model, pap ? pap->m_istd : kNoStyleIstd);
        CharacterStyle* given = paragraph ? paragraph->m_pCharacterStyle.get() : nullptr;
        if (!given || !given->GetFontSize(&size) || !(size > 0)) size = kDocDefaultFontSize;
        style->SetFontSize_(size, 1.0);
    }
    return style;
}

CHPX* NewCHP(DocParseState* state, DOCDocument* document, Document1* model, const PAP* pap, ObjectRef* holder) {
    CHPX* run = nullptr;
    if (state) {
        MutableArray* runs = state->GetCHPXs(document);
        const uint32_t index = state->m_uiCHPXIndex++;
        run = index < runs->count() ? cast<CHPX>(runs->objectAtIndex(index)) : nullptr;
    }
    Ref<CharacterStyle> style = StyleObjectFromCHPX(state, document, model, pap, run);
    if (holder) holder->ReplaceRef(std::move(style));
    return run;
}

}  // namespace tsr::DocHelper1

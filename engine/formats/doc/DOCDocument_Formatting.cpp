// The formatting commands of the rich-text model as property modifiers of the kept file: each
// value becomes one or two modifiers set on (or removed from) the character runs or the
// paragraphs of a CP range.
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Properties.h"
#include "engine/formats/doc/DocOperands.h"
#include "engine/formats/doc/PAP.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/richtext/model/CharacterFormatValues.h"
#include "engine/richtext/model/ParagraphFormatValues.h"
#include "engine/richtext/model/RichTextTwips.h"

namespace tsr {

namespace {

constexpr uint16_t kFmtBold = 0x0835;
constexpr uint16_t kFmtItalic = 0x0836;
constexpr uint16_t kFmtStrike = 0x0837;
constexpr uint16_t kFmtVanish = 0x083C;
constexpr uint16_t kFmtUnderline = 0x2A3E;
constexpr uint16_t kFmtIco = 0x2A42;
constexpr uint16_t kFmtCv = 0x6870;
constexpr uint16_t kFmtHighlight = 0x2A0C;
constexpr uint16_t kFmtShading = 0xCA71;
constexpr uint16_t kFmtHps = 0x4A43;
constexpr uint16_t kFmtHpsBi = 0x4A61;
constexpr uint16_t kFmtFontAscii = 0x4A4F;
constexpr uint16_t kFmtFontOther = 0x4A51;

constexpr uint32_t kFmtOpaqueBlack = 0x000000FF;
constexpr uint32_t kFmtNoHighlight = 0xFFFFFF00;

}  // namespace

void DOCDocument::SetTextBold(uint32_t cp, uint32_t length, bool bold) {
    SetCharacterPropertyByte(cp, length, kFmtBold, bold ? 1 : 0);
}

void DOCDocument::SetTextItalic(uint32_t cp, uint32_t length, bool italic) {
    SetCharacterPropertyByte(cp, length, kFmtItalic, italic ? 1 : 0);
}

void DOCDocument::SetTextUnderline(uint32_t cp, uint32_t length, bool underline) {
    SetCharacterPropertyByte(cp, length, kFmtUnderline, underline ? 1 : 0);
}

void DOCDocument::SetTextStrikethrough(uint32_t cp, uint32_t length, bool strikethrough) {
    SetCharacterPropertyByte(cp, length, kFmtStrike, strikethrough ? 1 : 0);
}

void DOCDocument::SetTextColor(uint32_t cp, uint32_t length, uint32_t rgba) {
    const uint8_t ico = DocHelper::IcoFromColor(rgba, kFmtOpaqueBlack);
    if (ico != 0) SetCharacterPropertyByte(cp, length, kFmtIco, ico);
    else DeleteCharacterProperty(cp, length, kFmtIco);
    // Readers that know the full colour prefer it; the index is for those that do not.
    SetCharacterPropertyDWORD(cp, length, kFmtCv, docColorRef(rgba));
}

void DOCDocument::SetTextHighlightColor(uint32_t cp, uint32_t length, uint32_t rgba) {
    if (rgba == kFmtNoHighlight) {
        DeleteCharacterProperty(cp, length, kFmtHighlight);
        DeleteCharacterProperty(cp, length, kFmtShading);
        return;
    }
    const uint8_t ico = DocHelper::IcoFromColor(rgba, kFmtNoHighlight);
    if (ico != 0) SetCharacterPropertyByte(cp, length, kFmtHighlight, ico);
    else DeleteCharacterProperty(cp, length, kFmtHighlight);
    // Highlight knows only sixteen colours: a solid shading carries the exact one.
    SHDOperand operand;
    operand.shd->ipat = 1;
    operand.shd->cvFore = docColorRef(rgba);
    operand.shd->cvBack = docColorRef(rgba);
    std::vector<uint8_t> bytes(SHDOperand::GetOperandLength());
    operand.Write(bytes.data());
    SetCharacterPropertyData(cp, length, kFmtShading, bytes.data(), uint16_t(bytes.size()));
}

void DOCDocument::SetTextFontSize(uint32_t cp, uint32_t length, double points) {
    if (std::isnan(points)) return;
    const uint16_t halfPoints = uint16_t(docClampTruncated(points * 2, 0, 0xFFFF));
    SetCharacterPropertyWORD(cp, length, kFmtHps, halfPoints);
    SetCharacterPropertyWORD(cp, length, kFmtHpsBi, halfPoints);
}

uint32_t DOCDocument::FontTableIndexForName(const String* name) {
    // The last answer holds while the table has as many entries and the one answered still bears
    // the name it bore: entries are added at the end and a table read afresh changes its count or
    // its names. An earlier entry renamed to the same name in place would be missed; nothing makes
    // one (a table of two entries of one name names its runs' font by either).
    const uint32_t count = m_pFontTable->GetEntryCount();
    if (const auto& last = m_lastFontNameAnswer;
        name && last && last->entryCount == count && last->index < count && last->name == name->u16()) {
        const StringTableEntry* entry = m_pFontTable->EntryAt(last->index);
        if (entry && entry->m_psString && entry->m_psString->u16() == last->entryName) return last->index;
    }
    const uint32_t index = lookUpFontTableIndex(name);
    const StringTableEntry* entry = index < m_pFontTable->GetEntryCount() ? m_pFontTable->EntryAt(index) : nullptr;
    if (name && entry && entry->m_psString)
        m_lastFontNameAnswer =
            FontNameAnswer{name->u16(), entry->m_psString->u16(), m_pFontTable->GetEntryCount(), index};
    return index;
}

uint32_t DOCDocument::lookUpFontTableIndex(const String* name) {
    uint32_t index = 0;
    // A long name is kept cut, and must find that entry the next time.
    const int32_t found = m_pFontTable->FindStringEntryNoCase(FontTableEntryName(name).get());
    if (found >= 0) {
        index = uint32_t(found);
    } else {
        struct KnownFont {
            const char16_t* name;
            uint32_t (DOCDocument::*add)();
        };
        static const KnownFont kKnownFonts[] = {
            {u"Times New Roman", &DOCDocument::AddFontTableEntry_TimesNewRoman},
            {u"Arial", &DOCDocument::AddFontTableEntry_Arial},
            {u"Courier New", &DOCDocument::AddFontTableEntry_CourierNew},
            {u"Georgia", &DOCDocument::AddFontTableEntry_Georgia},
            {u"Trebuchet MS", &DOCDocument::AddFontTableEntry_TrebuchetMS},
            {u"Verdana", &DOCDocument::AddFontTableEntry_Verdana},
            {u"Helvetica", &DOCDocument::AddFontTableEntry_Helvetica},
            {u"hiragino mincho pro", &DOCDocument::AddFontTableEntry_HiraginoMinchoProN},
            {u"hiragino mincho pron", &DOCDocument::AddFontTableEntry_HiraginoMinchoProN},
        };
        bool added = false;
        for (const KnownFont& font : kKnownFonts) {
            if (!RirizoReruzu::MatchStringNoCase(name, String::literal(font.name).get())) continue;
            index = (this->*font.add)();
            added = true;
            break;
        }
        if (!added) index = AddFontTableEntry(name);
    }
    return index;
}

void DOCDocument::SetTextFontName(uint32_t cp, uint32_t length, const String* name) {
    if (!name || name->empty()) {
        DeleteCharacterProperty(cp, length, kFmtFontAscii);
        DeleteCharacterProperty(cp, length, kFmtFontOther);
        return;
    }
    const uint32_t index = FontTableIndexForName(name);
    // The East Asian slot is left as it is.
    SetCharacterPropertyWORD(cp, length, kFmtFontAscii, uint16_t(index));
    SetCharacterPropertyWORD(cp, length, kFmtFontOther, uint16_t(index));
}

void DOCDocument::SetParagraphLineSpacing(uint32_t cp, uint32_t length, double value, bool multiple) {
    if (std::isnan(value)) return;
    if (value <= 0) {
        DeleteParagraphProperty(cp, length, sprmPDyaLine);
        return;
    }
    LSPD spacing;
    if (multiple) {
        // 240ths of a line; a negative dyaLine would read as an exact height.
        spacing.dyaLine = uint16_t(docClampTruncated(value * 240, 0, 0x7FFF));
        spacing.fMultLinespace = 1;
    } else {
        // An exact height is stored negated: 65536 - twips, kept within the negative half.
        spacing.dyaLine = uint16_t(docClampTruncated(65536 - value, 0x8001, 0xFFFF));
        spacing.fMultLinespace = 0;
    }
    SetParagraphPropertyDWORD(cp, length, sprmPDyaLine, spacing.GetValue());
}

void DOCDocument::SetParagraphSpaceAbove(uint32_t cp, uint32_t length, uint16_t twips) {
    SetParagraphPropertyWORD(cp, length, sprmPDyaBefore, twips);
}

void DOCDocument::SetParagraphSpaceBelow(uint32_t cp, uint32_t length, uint16_t twips) {
    SetParagraphPropertyWORD(cp, length, sprmPDyaAfter, twips);
}

void DOCDocument::SetParagraphNoSpaceWhenAdjacentSameStyle(uint32_t cp, uint32_t length, bool noSpace) {
    SetParagraphPropertyByte(cp, length, sprmPFContextualSpacing, noSpace ? 1 : 0);
}

void DOCDocument::SetParagraphAlignment(uint32_t cp, uint32_t length, int32_t alignment) {
    const uint8_t jc = alignment >= 1 && alignment <= 4 ? uint8_t(alignment) : 0;
    SetParagraphPropertyByte(cp, length, sprmPJc80, jc);
    SetParagraphPropertyByte(cp, length, sprmPJc, jc);
}

void DOCDocument::SetParagraphLeftMargin(uint32_t cp, uint32_t length, uint16_t twips) {
    SetParagraphSideIndent(cp, length, true, twips);
}

void DOCDocument::SetTextCharacterStyle(uint32_t cp, uint32_t length, const DOC_STD* style) {
    // The fixed index of the default character style ("Default Paragraph Font").
    uint32_t istd = 10;
    if (style) {
        const int64_t found = m_pSTDs->indexOfObjectIdenticalTo(style);
        if (found < 0 || found > 0xFFFE) return;
        istd = uint32_t(found);
    }
    SetCharacterPropertyWORD(cp, length, sprmCIstd, uint16_t(istd));
}

void DOCDocument::SetTextFormat(uint32_t cp, uint32_t length, const CharacterFormatValues& values, uint16_t bits) {
    if (bits & CharacterStyle::kBoldBit) SetTextBold(cp, length, values.bold);
    if (bits & CharacterStyle::kItalicBit) SetTextItalic(cp, length, values.italic);
    if (bits & CharacterStyle::kUnderlineBit) SetTextUnderline(cp, length, values.underline);
    if (bits & CharacterStyle::kStrikethroughBit) SetTextStrikethrough(cp, length, values.strikethrough);
    if (bits & CharacterStyle::kTextColorBit) SetTextColor(cp, length, values.textColor);
    if (bits & CharacterStyle::kHighlightColorBit) SetTextHighlightColor(cp, length, values.highlightColor);
    if (bits & CharacterStyle::kFontSizeBit) SetTextFontSize(cp, length, values.fontSize);
    if (bits & CharacterStyle::kFontNameBit) SetTextFontName(cp, length, values.fontName.get());
    if (bits & CharacterFormatValues::kHiddenBit)
        SetCharacterPropertyByte(cp, length, kFmtVanish, values.hidden ? 1 : 0);
}

void DOCDocument::SetParagraphFormat(uint32_t cp, uint32_t length, const ParagraphFormatValues& values, uint16_t bits) {
    using V = ParagraphFormatValues;
    const auto twips = docTwipsFromInches;
    if (bits & V::kAlignment) SetParagraphAlignment(cp, length, values.alignment);
    if (bits & V::kLeftMargin) SetParagraphLeftMargin(cp, length, twips(values.leftMargin));
    if (bits & V::kRightMargin) SetParagraphRightMargin(cp, length, twips(values.rightMargin));
    if (bits & V::kSpaceAbove) SetParagraphSpaceAbove(cp, length, twips(values.spaceAbove));
    if (bits & V::kSpaceBelow) SetParagraphSpaceBelow(cp, length, twips(values.spaceBelow));
    if (bits & V::kFirstLineOffset) SetParagraphFirstLeftIndent(cp, length, twips(values.firstLineOffset));
    if (bits & V::kNoSpaceWhenAdjacentSameStyle)
        SetParagraphNoSpaceWhenAdjacentSameStyle(cp, length, values.noSpaceWhenAdjacentSameStyle);
    if (bits & V::kLineSpacing)
        SetParagraphLineSpacing(cp, length, values.lineSpacingValue(), values.lineSpacingIsMultiple);
    if (bits & V::kList) {
        if (values.leaveListFirst && values.list != V::ListKind::none) SetParagraphNoList(cp, length);
        if (values.list == V::ListKind::numbered) SetParagraphNumbered(cp, length, values.indentLevel);
        else if (values.list == V::ListKind::bulleted) SetParagraphBulleted(cp, length, values.indentLevel);
        else SetParagraphNoList(cp, length);
    }
}

}  // namespace tsr

// The entry objects of the styles part: a cell format, a font, a border with its sides and their
// colours. Each reads its element once and writes every change straight back into it.
#include <string_view>

#include "engine/containers/XMLTag.h"
#include "engine/formats/xlsx/XLSXStyles.h"
#include "engine/foundation/RirizoReruzu_XMLText.h"
#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr {

namespace {

// clang-format off
constexpr std::u16string_view kXLSXHorizontalNames[] = {
    u"general", u"left", u"center", u"right", u"fill", u"justify", u"centerContinuous", u"distributed",
};
constexpr std::u16string_view kXLSXVerticalNames[] = {u"top", u"center", u"bottom", u"justify", u"distributed"};
constexpr std::u16string_view kXLSXUnderlineNames[] = {
    u"none", u"double", u"doubleAccounting", u"single", u"singleAccounting",
};
constexpr std::u16string_view kXLSXSideStyleNames[] = {
    u"none", u"dashDot", u"dashDotDot", u"dashed", u"dotted", u"double", u"hair",
    u"medium", u"mediumDashDot", u"mediumDashDotDot", u"mediumDashed", u"slantDashDot", u"thick", u"thin",
};
// clang-format on

// The code of a name in a table (names compare exactly), or false.
template <size_t N>
bool xlsxStyleCodeOfName(const std::u16string_view (&names)[N], std::u16string_view name, uint32_t* code) {
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == name) {
            *code = uint32_t(i);
            return true;
        }
    }
    return false;
}

// Reads an attribute's text into a table's code: absent or empty gives `emptyCode`, a name not
// in the table leaves the code as it is.
template <size_t N>
void readXLSXStyleCode(const XMLTag* tag, const char16_t* attribute, const std::u16string_view (&names)[N],
                       uint32_t emptyCode, uint32_t* code) {
    const Ref<String> value = tag->GetUnquotedAttributeValue(String::literal(attribute).get());
    if (!value || value->empty()) *code = emptyCode;
    else xlsxStyleCodeOfName(names, value->view(), code);
}

Ref<String> xlsxStyleName(std::u16string_view name) { return String::create(name); }

bool xlsxStyleBoolean(const XMLTag* tag, const char16_t* name) {
    return OpenXMLHelper::GetAttributeBoolean(tag, String::literal(name).get());
}

int32_t xlsxStyleNumber(const XMLTag* tag, const char16_t* name) {
    return OpenXMLHelper::GetAttributeNumber(tag, String::literal(name).get());
}

void setXLSXStyleAttribute(XMLTag* tag, const char16_t* name, const String* value) {
    if (tag) tag->SetAttribute(String::literal(name).get(), value);
}

// The child named `name`, made when missing; null for an entry without element.
XMLTag* xlsxStyleChild(XMLTag* tag, const char16_t* name, bool first) {
    if (!tag) return nullptr;
    return first ? tag->GetOrCreateSubTagEx(String::literal(name).get(), false, 0)
                 : tag->GetOrCreateSubTag(String::literal(name).get(), false);
}

}  // namespace

// --- cell formats -------------------------------------------------------------------------

XLSXXfStyle::XLSXXfStyle(XLSXStyles* styles) : OXMLStyle_(styles) {}

void XLSXXfStyle::DoSetup() {
    const XMLTag* tag = m_pXMLStyleTag;
    if (!tag) return;
    const struct {
        const char16_t* apply;
        const char16_t* id;
        int32_t* applyField;
        int32_t* idField;
    } pairs[] = {
        {u"applyBorder", u"borderId", &m_b3ApplyBorder, &m_iBorderId},
        {u"applyFill", u"fillId", &m_b3ApplyFill, &m_iFillId},
        {u"applyFont", u"fontId", &m_b3ApplyFont, &m_iFontId},
        {u"applyNumberFormat", u"numFmtId", &m_b3ApplyNumberFormat, &m_iNumberFormatId},
    };
    for (const auto& pair : pairs) {
        *pair.applyField = OpenXMLHelper::GetAttributeBooleanEx(tag, String::literal(pair.apply).get());
        *pair.idField = xlsxStyleNumber(tag, pair.id);
    }
    m_iXfId = xlsxStyleNumber(tag, u"xfId");

    if (xlsxStyleBoolean(tag, u"applyProtection")) {
        if (const XMLTag* protection =
                tag->FindSubTagEx(tag->GetNamespace().get(), String::literal(u"protection").get(), 0)) {
            const int32_t hidden = OpenXMLHelper::GetAttributeBooleanEx(protection, String::literal(u"hidden").get());
            const int32_t locked = OpenXMLHelper::GetAttributeBooleanEx(protection, String::literal(u"locked").get());
            if (hidden >= 0) m_b3Hidden = hidden;
            if (locked >= 0) m_b3Locked = locked;
        }
    }
    m_bPivotButton = xlsxStyleBoolean(tag, u"pivotButton");
    m_bQuotePrefix = xlsxStyleBoolean(tag, u"quotePrefix");

    if (!xlsxStyleBoolean(tag, u"applyAlignment")) return;
    const XMLTag* alignment = tag->FindSubTagEx(tag->GetNamespace().get(), String::literal(u"alignment").get(), 0);
    if (!alignment) return;
    readXLSXStyleCode(alignment, u"horizontal", kXLSXHorizontalNames, kXLSXHorizontalGeneral, &m_eHorizontalAlignment);
    readXLSXStyleCode(alignment, u"vertical", kXLSXVerticalNames, kXLSXVerticalBottom, &m_eVerticalAlignment);
    m_uiIndent = uint32_t(xlsxStyleNumber(alignment, u"indent"));
    m_bJustifyLastLine = xlsxStyleBoolean(alignment, u"justifyLastLine");
    m_uiReadingOrder = uint32_t(xlsxStyleNumber(alignment, u"readingOrder"));
    m_bShrinkToFit = xlsxStyleBoolean(alignment, u"shrinkToFit");
    m_uiTextRotation = uint32_t(xlsxStyleNumber(alignment, u"textRotation"));
    m_bWrapText = xlsxStyleBoolean(alignment, u"wrapText");
}

int32_t XLSXXfStyle::GetBorderId() { return Setup(), m_iBorderId; }
int32_t XLSXXfStyle::GetFillId() { return Setup(), m_iFillId; }
int32_t XLSXXfStyle::GetFontId() { return Setup(), m_iFontId; }
int32_t XLSXXfStyle::GetNumberFormatId() { return Setup(), m_iNumberFormatId; }
int32_t XLSXXfStyle::GetXfId() { return Setup(), m_iXfId; }
int32_t XLSXXfStyle::GetHidden() { return Setup(), m_b3Hidden; }
int32_t XLSXXfStyle::GetLocked() { return Setup(), m_b3Locked; }
bool XLSXXfStyle::GetPivotButton() { return Setup(), m_bPivotButton; }
bool XLSXXfStyle::GetQuotePrefix() { return Setup(), m_bQuotePrefix; }
uint32_t XLSXXfStyle::GetIndent() { return Setup(), m_uiIndent; }
bool XLSXXfStyle::GetJustifyLastLine() { return Setup(), m_bJustifyLastLine; }
uint32_t XLSXXfStyle::GetReadingOrder() { return Setup(), m_uiReadingOrder; }
bool XLSXXfStyle::GetShrinkToFit() { return Setup(), m_bShrinkToFit; }
uint32_t XLSXXfStyle::GetTextRotation() { return Setup(), m_uiTextRotation; }
uint32_t XLSXXfStyle::GetHorizontalAlignment() { return Setup(), m_eHorizontalAlignment; }
uint32_t XLSXXfStyle::GetVerticalAlignment() { return Setup(), m_eVerticalAlignment; }
bool XLSXXfStyle::GetWrapText() { return Setup(), m_bWrapText; }

void XLSXXfStyle::SetStyleId(const String* applyName, const String* idName, int32_t id) {
    Setup();
    if (!m_pXMLStyleTag) return;
    if (id == -1) {
        m_pXMLStyleTag->DeleteAttributeByName(applyName);
        m_pXMLStyleTag->SetAttribute(idName, String::literal(u"0").get());
    } else {
        OpenXMLHelper::SetAttributeBoolean(m_pXMLStyleTag, applyName, true);
        OpenXMLHelper::SetAttributeNumber(m_pXMLStyleTag, idName, id);
    }
}

void XLSXXfStyle::SetBorderId(int32_t id) {
    Setup();
    m_iBorderId = id;
    SetStyleId(String::literal(u"applyBorder").get(), String::literal(u"borderId").get(), id);
}

void XLSXXfStyle::SetFillId(int32_t id) {
    Setup();
    m_iFillId = id;
    SetStyleId(String::literal(u"applyFill").get(), String::literal(u"fillId").get(), id);
}

void XLSXXfStyle::SetFontId(int32_t id) {
    Setup();
    m_iFontId = id;
    SetStyleId(String::literal(u"applyFont").get(), String::literal(u"fontId").get(), id);
}

void XLSXXfStyle::SetNumberFormatId(int32_t id) {
    Setup();
    m_iNumberFormatId = id;
    SetStyleId(String::literal(u"applyNumberFormat").get(), String::literal(u"numFmtId").get(), id);
}

void XLSXXfStyle::SetXfId(int32_t id) {
    Setup();
    m_iXfId = id;
    OpenXMLHelper::SetAttributeNumber(m_pXMLStyleTag, String::literal(u"xfId").get(), id);
}

// The alignment child goes first: the schema puts it before protection.
void XLSXXfStyle::SetHorizontalAlignment(uint32_t code) {
    Setup();
    m_eHorizontalAlignment = code;
    OpenXMLHelper::SetAttributeBoolean(m_pXMLStyleTag, String::literal(u"applyAlignment").get(), true);
    // A code outside the table has no name; the attribute is then left as it is.
    if (code < std::size(kXLSXHorizontalNames))
        setXLSXStyleAttribute(xlsxStyleChild(m_pXMLStyleTag, u"alignment", true), u"horizontal",
                              xlsxStyleName(kXLSXHorizontalNames[code]).get());
}

void XLSXXfStyle::SetVerticalAlignment(uint32_t code) {
    Setup();
    m_eVerticalAlignment = code;
    OpenXMLHelper::SetAttributeBoolean(m_pXMLStyleTag, String::literal(u"applyAlignment").get(), true);
    if (code < std::size(kXLSXVerticalNames))
        setXLSXStyleAttribute(xlsxStyleChild(m_pXMLStyleTag, u"alignment", true), u"vertical",
                              xlsxStyleName(kXLSXVerticalNames[code]).get());
}

void XLSXXfStyle::SetWrapText(bool wrap) {
    Setup();
    m_bWrapText = wrap;
    OpenXMLHelper::SetAttributeBoolean(m_pXMLStyleTag, String::literal(u"applyAlignment").get(), true);
    OpenXMLHelper::SetAttributeBoolean(xlsxStyleChild(m_pXMLStyleTag, u"alignment", true),
                                       String::literal(u"wrapText").get(), wrap);
}

bool XLSXXfStyle::Match(XLSXXfStyle* other, uint32_t mask) {
    Setup();
    Ref<XLSXXfStyle> fresh;
    if (other) other->Setup();
    else {
        fresh = make<XLSXXfStyle>(nullptr);
        fresh->m_bSetup = true;
        other = fresh.get();
    }
    const bool same[] = {
        m_iBorderId == other->m_iBorderId,
        m_iFillId == other->m_iFillId,
        m_iFontId == other->m_iFontId,
        m_iNumberFormatId == other->m_iNumberFormatId,
        m_iXfId == other->m_iXfId,
        m_b3Hidden == other->m_b3Hidden,
        m_b3Locked == other->m_b3Locked,
        m_bPivotButton == other->m_bPivotButton,
        m_bQuotePrefix == other->m_bQuotePrefix,
        m_uiIndent == other->m_uiIndent,
        m_bJustifyLastLine == other->m_bJustifyLastLine,
        m_uiReadingOrder == other->m_uiReadingOrder,
        m_bShrinkToFit == other->m_bShrinkToFit,
        m_uiTextRotation == other->m_uiTextRotation,
        m_eHorizontalAlignment == other->m_eHorizontalAlignment,
        m_eVerticalAlignment == other->m_eVerticalAlignment,
        m_bWrapText == other->m_bWrapText,
    };
    for (size_t bit = 0; bit < std::size(same); ++bit)
        if ((mask & (1u << bit)) && !same[bit]) return false;
    return true;
}

// --- fonts --------------------------------------------------------------------------------

XLSXFontStyle::XLSXFontStyle(XLSXStyles* styles) : OXMLStyle_(styles) {}

void XLSXFontStyle::DoSetup() {
    if (!m_pXMLStyleTag) return;
    const Ref<String> val = String::literal(u"val");
    for (const XMLTag* child : m_pXMLStyleTag->m_pSubTags) {
        const std::u16string_view name = child->NameView();
        if (name == u"b" || name == u"i") {
            const Ref<String> value = child->GetUnquotedAttributeValue(val.get());
            (name == u"b" ? m_bBold : m_bItalic) = !value || OpenXMLHelper::BoolFromString(value.get());
        } else if (name == u"u") {
            readXLSXStyleCode(child, u"val", kXLSXUnderlineNames, 0, &m_eUnderline);
        } else if (name == u"name") {
            m_psFontName = child->GetUnquotedAttributeValue(val.get());
        } else if (name == u"sz") {
            m_dFontSize = OpenXMLHelper::GetAttributeReal(child, val.get());
        }
        // The color child is recognised but not read: the text colour stays as it is.
    }
}

bool XLSXFontStyle::GetBold() { return Setup(), m_bBold; }
bool XLSXFontStyle::GetItalic() { return Setup(), m_bItalic; }
uint32_t XLSXFontStyle::GetUnderline() { return Setup(), m_eUnderline; }
String* XLSXFontStyle::GetFontName() { return Setup(), m_psFontName.get(); }
double XLSXFontStyle::GetFontSize() { return Setup(), m_dFontSize; }
uint32_t XLSXFontStyle::GetTextColor() { return Setup(), m_dwTextColor; }

void XLSXFontStyle::SetBold(bool bold) {
    Setup();
    m_bBold = bold;
    OpenXMLHelper::SetAttributeBoolean(xlsxStyleChild(m_pXMLStyleTag, u"b", false), String::literal(u"val").get(),
                                       bold);
}

void XLSXFontStyle::SetItalic(bool italic) {
    Setup();
    m_bItalic = italic;
    OpenXMLHelper::SetAttributeBoolean(xlsxStyleChild(m_pXMLStyleTag, u"i", false), String::literal(u"val").get(),
                                       italic);
}

void XLSXFontStyle::SetUnderline(uint32_t code) {
    Setup();
    m_eUnderline = code;
    const std::u16string_view name = code < std::size(kXLSXUnderlineNames) ? kXLSXUnderlineNames[code] : u"none";
    setXLSXStyleAttribute(xlsxStyleChild(m_pXMLStyleTag, u"u", false), u"val", xlsxStyleName(name).get());
}

void XLSXFontStyle::SetFontName(const String* name) {
    Setup();
    if (m_psFontName.get() == name) return;
    m_psFontName = name ? name->copy() : nullptr;
    // A font name is the user's text: the tree writes attribute values as they are stored.
    setXLSXStyleAttribute(xlsxStyleChild(m_pXMLStyleTag, u"name", false), u"val",
                          name ? RirizoReruzu::XMLEncodeWithAutoRelease(name, true).get() : nullptr);
}

void XLSXFontStyle::SetFontSize(double size) {
    Setup();
    m_dFontSize = size;
    OpenXMLHelper::SetAttributeReal(xlsxStyleChild(m_pXMLStyleTag, u"sz", false), String::literal(u"val").get(), size);
}

void XLSXFontStyle::SetTextColor(uint32_t color) {
    Setup();
    m_dwTextColor = color;
    xlsxStyleChild(m_pXMLStyleTag, u"color", false);
}

bool XLSXFontStyle::Match(XLSXFontStyle* other, uint32_t mask) {
    Setup();
    Ref<XLSXFontStyle> fresh;
    if (other) other->Setup();
    else {
        fresh = make<XLSXFontStyle>(nullptr);
        fresh->m_bSetup = true;
        fresh->m_psFontName = String::literal(u"Calibri");
        other = fresh.get();
    }
    const String* name = m_psFontName.get();
    const String* otherName = other->m_psFontName.get();
    const bool same[] = {
        m_bBold == other->m_bBold,           m_bItalic == other->m_bItalic,
        m_eUnderline == other->m_eUnderline, name == otherName || (name && name->isEqualToString(otherName)),
        m_dFontSize == other->m_dFontSize,   m_dwTextColor == other->m_dwTextColor,
    };
    for (size_t bit = 0; bit < std::size(same); ++bit)
        if ((mask & (1u << bit)) && !same[bit]) return false;
    return true;
}

// --- borders ------------------------------------------------------------------------------

void XLSXColorSettings::Setup() {
    const XMLTag* tag = m_pXMLStyleTag;
    if (!tag) return;
    m_bAuto = xlsxStyleBoolean(tag, u"auto");
    m_uiIndexed = uint32_t(xlsxStyleNumber(tag, u"indexed"));
    m_uiTheme = uint32_t(xlsxStyleNumber(tag, u"theme"));
    m_dTint = OpenXMLHelper::GetAttributeReal(tag, String::literal(u"tint").get());
    m_argbColor = RirizoReruzu::HexValue(tag->GetUnquotedAttributeValue(String::literal(u"rgb").get()).get());
}

bool XLSXColorSettings::Match(const XLSXColorSettings* other, uint32_t mask) const {
    const XLSXColorSettings fresh;
    if (!other) other = &fresh;
    if ((mask & 0x2) && m_bAuto != other->m_bAuto) return false;
    if ((mask & 0x4) && m_uiIndexed != other->m_uiIndexed) return false;
    if ((mask & 0x8) && m_argbColor != other->m_argbColor) return false;
    if ((mask & 0x10) && m_uiTheme != other->m_uiTheme) return false;
    if ((mask & 0x20) && m_dTint != other->m_dTint) return false;
    return true;
}

void XLSXBorderSettings::Setup() {
    if (!m_pXMLStyleTag) return;
    readXLSXStyleCode(m_pXMLStyleTag, u"style", kXLSXSideStyleNames, 0, &m_eStyle);
    if (XMLTag* color =
            m_pXMLStyleTag->FindSubTagEx(m_pXMLStyleTag->GetNamespace().get(), String::literal(u"color").get(), 0)) {
        m_pXLSXColorSettings = make<XLSXColorSettings>();
        m_pXLSXColorSettings->m_pXMLStyleTag = color;
        m_pXLSXColorSettings->Setup();
    }
}

void XLSXBorderSettings::SetStyle(uint32_t code) {
    m_eStyle = code;
    if (!m_pXMLStyleTag) return;
    const Ref<String> style = String::literal(u"style");
    if (code == 0 || code >= std::size(kXLSXSideStyleNames)) m_pXMLStyleTag->DeleteAttributeByName(style.get());
    else m_pXMLStyleTag->SetAttribute(style.get(), xlsxStyleName(kXLSXSideStyleNames[code]).get());
}

bool XLSXBorderSettings::Match(const XLSXBorderSettings* other, uint32_t mask) const {
    const uint32_t otherStyle = other ? other->m_eStyle : 0;
    const XLSXColorSettings* otherColor = other ? other->m_pXLSXColorSettings.get() : nullptr;
    if ((mask & 0x1) && m_eStyle != otherStyle) return false;
    if (!(mask & 0x3E)) return true;
    if (!m_pXLSXColorSettings && !otherColor) return true;
    return m_pXLSXColorSettings ? m_pXLSXColorSettings->Match(otherColor, mask) : otherColor->Match(nullptr, mask);
}

void XLSXBorderSettings::Copy(const XLSXBorderSettings* other) {
    if (other) SetStyle(other->m_eStyle);
}

XLSXBorderStyle::XLSXBorderStyle(XLSXStyles* styles) : OXMLStyle_(styles) {}

void XLSXBorderStyle::DoSetup() {
    if (!m_pXMLStyleTag) return;
    for (XMLTag* child : m_pXMLStyleTag->m_pSubTags) {
        const std::u16string_view name = child->NameView();
        Ref<XLSXBorderSettings>* side = name == u"left"       ? &m_pLeftBorderSettings
                                        : name == u"right"    ? &m_pRightBorderSettings
                                        : name == u"top"      ? &m_pTopBorderSettings
                                        : name == u"bottom"   ? &m_pBottomBorderSettings
                                        : name == u"diagonal" ? &m_pDiagonalBorderSettings
                                                              : nullptr;
        if (!side) continue;
        *side = make<XLSXBorderSettings>();
        (*side)->m_pXMLStyleTag = child;
        (*side)->Setup();
    }
}

XLSXBorderSettings* XLSXBorderStyle::GetLeftBorderSettings() { return Setup(), m_pLeftBorderSettings.get(); }
XLSXBorderSettings* XLSXBorderStyle::GetRightBorderSettings() { return Setup(), m_pRightBorderSettings.get(); }
XLSXBorderSettings* XLSXBorderStyle::GetTopBorderSettings() { return Setup(), m_pTopBorderSettings.get(); }
XLSXBorderSettings* XLSXBorderStyle::GetBottomBorderSettings() { return Setup(), m_pBottomBorderSettings.get(); }
XLSXBorderSettings* XLSXBorderStyle::GetDiagonalBorderSettings() { return Setup(), m_pDiagonalBorderSettings.get(); }

XLSXBorderSettings* XLSXBorderStyle::GetBorderSettings(uint32_t side) {
    switch (side) {
        case kSideLeft: return GetLeftBorderSettings();
        case kSideBottom: return GetBottomBorderSettings();
        case kSideRight: return GetRightBorderSettings();
        case kSideDiagonal: return GetDiagonalBorderSettings();
        default: return GetTopBorderSettings();
    }
}

bool XLSXBorderStyle::Match(XLSXBorderStyle* other, uint32_t mask) {
    Setup();
    if (other) other->Setup();
    const uint32_t sides[] = {kSideLeft, kSideRight, kSideTop, kSideBottom, kSideDiagonal};
    for (size_t i = 0; i < std::size(sides); ++i) {
        const uint32_t bits = (mask >> (6 * i)) & 0x3F;
        if (!bits) continue;
        const XLSXBorderSettings* mine = GetBorderSettings(sides[i]);
        const XLSXBorderSettings* theirs = other ? other->GetBorderSettings(sides[i]) : nullptr;
        // A side the element lacks counts as a side with no style and no colour.
        const bool same = mine ? mine->Match(theirs, bits) : !theirs || theirs->Match(nullptr, bits);
        if (!same) return false;
    }
    return true;
}

}  // namespace tsr

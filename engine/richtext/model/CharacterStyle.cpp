#include "engine/richtext/model/CharacterStyle.h"

#include "engine/foundation/ColorTransformHelper.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/OfficeDefaults.h"
#include "engine/richtext/model/NamedStyle.h"

namespace tsr {

namespace {

// The lookup every resolving getter makes: this style when its bit is set, else the parent info,
// else the named style's character style, each of which resolves the same way.
template <class T, class Again>
bool resolveCharacterProperty(const CharacterStyle* style, uint16_t bit, const T& stored, T* place, Again again) {
    NamedStyle* namedStyle = style->GetNamedStyle();
    return resolveInfoValue(
        style, bit, stored, place,
        {cast<CharacterStyle>(style->GetParentInfo()), namedStyle ? namedStyle->m_pCharacterStyle.get() : nullptr},
        again);
}

}  // namespace

CharacterStyle::CharacterStyle(Object* owner) : FormatStyleBase(owner) {
    const OfficeDefaults* defaults = OfficeDefaults::GetOfficeDefaults();
    m_bBold = defaults->GetBold();
    m_bItalic = defaults->GetItalic();
    m_eUnderline = defaults->GetUnderline() ? 1 : 0;
    m_eStrikethrough = defaults->GetStrikethrough() ? 1 : 0;
    m_colText = defaults->GetTextColor();
    m_colHighlight = defaults->GetHighlightColor();
    m_fontSize_ = defaults->GetFontSize();
    m_psFontName_ = defaults->GetFontName();
}

CharacterStyle::~CharacterStyle() = default;

bool CharacterStyle::GetBold(bool* place) const {
    return resolveCharacterProperty(this, kBoldBit, m_bBold, place,
                                    [place](const CharacterStyle* s) { return s->GetBold(place); });
}

bool CharacterStyle::GetItalic(bool* place) const {
    return resolveCharacterProperty(this, kItalicBit, m_bItalic, place,
                                    [place](const CharacterStyle* s) { return s->GetItalic(place); });
}

bool CharacterStyle::GetUnderline(bool* place) const {
    int32_t style = 0;
    if (!GetUnderlineStyle(&style)) return false;
    if (place) *place = style != 0;
    return true;
}

bool CharacterStyle::GetUnderlineStyle(int32_t* place) const {
    return resolveCharacterProperty(this, kUnderlineBit, m_eUnderline, place,
                                    [place](const CharacterStyle* s) { return s->GetUnderlineStyle(place); });
}

bool CharacterStyle::GetUnderlineColor(uint32_t* place) const {
    uint32_t rgba = 0xFFFFFF00;
    if (!GetUnderlineColorInternal(&rgba)) return false;
    if (place) *place = ColorTransformHelper::RGBAToClientColor(rgba);
    return true;
}

bool CharacterStyle::GetUnderlineColorInternal(uint32_t* place) const {
    return resolveCharacterProperty(this, kUnderlineColorBit, m_colUnderline, place,
                                    [place](const CharacterStyle* s) { return s->GetUnderlineColorInternal(place); });
}

bool CharacterStyle::GetStrikethrough(bool* place) const {
    int32_t style = 0;
    if (!GetStrikethroughStyle(&style)) return false;
    if (place) *place = style != 0;
    return true;
}

bool CharacterStyle::GetStrikethroughStyle(int32_t* place) const {
    return resolveCharacterProperty(this, kStrikethroughBit, m_eStrikethrough, place,
                                    [place](const CharacterStyle* s) { return s->GetStrikethroughStyle(place); });
}

bool CharacterStyle::GetSuperSubscriptStyle(int32_t* place) const {
    return resolveCharacterProperty(this, kSuperSubscriptBit, m_eSuperSubscript, place,
                                    [place](const CharacterStyle* s) { return s->GetSuperSubscriptStyle(place); });
}

bool CharacterStyle::GetTextColor(uint32_t* place) const {
    uint32_t rgba = 0xFFFFFF00;
    if (!GetTextColorInternal(&rgba)) return false;
    if (place) *place = ColorTransformHelper::RGBAToClientColor(rgba);
    return true;
}

bool CharacterStyle::GetTextColorInternal(uint32_t* place) const {
    return resolveCharacterProperty(this, kTextColorBit, m_colText, place,
                                    [place](const CharacterStyle* s) { return s->GetTextColorInternal(place); });
}

bool CharacterStyle::GetHighlightColor(uint32_t* place) const {
    uint32_t rgba = 0xFFFFFF00;
    if (!GetHighlightColorInternal(&rgba)) return false;
    if (place) *place = ColorTransformHelper::RGBAToClientColor(rgba);
    return true;
}

bool CharacterStyle::GetHighlightColorInternal(uint32_t* place) const {
    return resolveCharacterProperty(this, kHighlightColorBit, m_colHighlight, place,
                                    [place](const CharacterStyle* s) { return s->GetHighlightColorInternal(place); });
}

bool CharacterStyle::GetFontSize(double* place) const {
    const double scaled = m_fontSize_ * m_dFontScale;
    return resolveCharacterProperty(this, kFontSizeBit, scaled, place,
                                    [place](const CharacterStyle* s) { return s->GetFontSize(place); });
}

bool CharacterStyle::GetFontName(ObjectRef* place) const {
    if (m_wMask_ & kFontNameBit) {
        if (place) place->SetRef(m_psFontName_);
        return true;
    }
    if (const CharacterStyle* parent = cast<CharacterStyle>(m_pParentInfo.get());
        parent && parent->GetFontName(place)) {
        return true;
    }
    if (NamedStyle* namedStyle = GetNamedStyle(); namedStyle && namedStyle->m_pCharacterStyle) {
        return namedStyle->m_pCharacterStyle->GetFontName(place);
    }
    return false;
}

bool CharacterStyle::GetCapsStyle(int32_t* place) const {
    return resolveCharacterProperty(this, kCapsStyleBit, m_eCapsStyle, place,
                                    [place](const CharacterStyle* s) { return s->GetCapsStyle(place); });
}

bool CharacterStyle::GetHidden(bool* place) const {
    if (m_bHiddenSet) {
        if (place) *place = m_bHidden;
        return true;
    }
    if (const CharacterStyle* parent = cast<CharacterStyle>(m_pParentInfo.get()); parent && parent->GetHidden(place))
        return true;
    if (NamedStyle* namedStyle = GetNamedStyle();
        namedStyle && namedStyle->m_pCharacterStyle.get() != this && namedStyle->m_pCharacterStyle)
        return namedStyle->m_pCharacterStyle->GetHidden(place);
    return false;
}

bool CharacterStyle::GetLetterSpacing(double* place) const {
    if (m_sLetterSpacingTwips != kLetterSpacingUnset) {
        if (place) *place = m_sLetterSpacingTwips / 20.0;
        return true;
    }
    if (const CharacterStyle* parent = cast<CharacterStyle>(m_pParentInfo.get());
        parent && parent->GetLetterSpacing(place))
        return true;
    if (NamedStyle* namedStyle = GetNamedStyle();
        namedStyle && namedStyle->m_pCharacterStyle.get() != this && namedStyle->m_pCharacterStyle)
        return namedStyle->m_pCharacterStyle->GetLetterSpacing(place);
    return false;
}

void CharacterStyle::SetLetterSpacingTwips_(int16_t twips) {
    m_sLetterSpacingTwips = twips == kLetterSpacingUnset ? int16_t(twips + 1) : twips;
}

void CharacterStyle::SetHidden_(bool hidden) {
    m_bHidden = hidden;
    m_bHiddenSet = true;
}

void CharacterStyle::SetBold_(bool bold) {
    m_bBold = bold;
    m_wMask_ |= kBoldBit;
}

void CharacterStyle::SetItalic_(bool italic) {
    m_bItalic = italic;
    m_wMask_ |= kItalicBit;
}

void CharacterStyle::SetUnderline_(bool underline) { SetUnderlineStyle_(underline ? 1 : 0); }

void CharacterStyle::SetUnderlineStyle_(int32_t style) {
    m_eUnderline = style;
    m_wMask_ |= kUnderlineBit;
}

void CharacterStyle::SetUnderlineColor_(uint32_t rgba) {
    m_colUnderline = rgba;
    m_wMask_ |= kUnderlineColorBit;
}

void CharacterStyle::SetStrikethrough_(bool strikethrough) { SetStrikethroughStyle_(strikethrough ? 1 : 0); }

void CharacterStyle::SetStrikethroughStyle_(int32_t style) {
    m_eStrikethrough = style;
    m_wMask_ |= kStrikethroughBit;
}

void CharacterStyle::SetSuperSubscriptStyle_(int32_t style) {
    m_eSuperSubscript = style;
    m_wMask_ |= kSuperSubscriptBit;
}

void CharacterStyle::SetTextColor_(uint32_t rgba) {
    m_colText = rgba;
    m_wMask_ |= kTextColorBit;
}

void CharacterStyle::SetHighlightColor_(uint32_t rgba) {
    m_colHighlight = rgba;
    m_wMask_ |= kHighlightColorBit;
}

void CharacterStyle::SetFontSize_(double size, double scale) {
    m_fontSize_ = size;
    m_dFontScale = scale;
    m_wMask_ |= kFontSizeBit;
}

void CharacterStyle::SetFontName_(String* name) {
    if (name == m_psFontName_.get()) return;
    m_wMask_ |= kFontNameBit;
    m_psFontName_ = name;
}

void CharacterStyle::SetCapsStyle_(int32_t style) {
    m_eCapsStyle = style;
    m_wMask_ |= kCapsStyleBit;
}

void CharacterStyle::SetTextColor(uint32_t color) { SetTextColor_(ColorTransformHelper::ClientColorToRGBA(color)); }

void CharacterStyle::SetHighlightColor(uint32_t color) {
    SetHighlightColor_(ColorTransformHelper::ClientColorToRGBA(color));
}

void CharacterStyle::SetUnderlineColor(uint32_t color) {
    SetUnderlineColor_(ColorTransformHelper::ClientColorToRGBA(color));
}

void CharacterStyle::SetFontSize(double size) {
    // A scale of 0 would divide by zero and a negative or undefined one would store a size that
    // scales to something else: such a scale counts as no scaling.
    const double scale = m_dFontScale > 0 ? m_dFontScale : 1.0;
    SetFontSize_(size / scale, scale);
}

void CharacterStyle::CopyStyles(const CharacterStyle* other) {
    if (!other || other == this) return;
    m_wMask_ = static_cast<uint16_t>((other->m_wMask_ & 0x07FF) | (m_wMask_ & 0xF800));
    m_bBold = other->m_bBold;
    m_bItalic = other->m_bItalic;
    m_eUnderline = other->m_eUnderline;
    m_colUnderline = other->m_colUnderline;
    m_eStrikethrough = other->m_eStrikethrough;
    m_eSuperSubscript = other->m_eSuperSubscript;
    m_colText = other->m_colText;
    m_colHighlight = other->m_colHighlight;
    m_fontSize_ = other->m_fontSize_;
    m_dFontScale = other->m_dFontScale;
    if (other->m_wMask_ & kFontNameBit) SetFontName_(other->m_psFontName_.get());
    m_eCapsStyle = other->m_eCapsStyle;
    m_bHidden = other->m_bHidden;
    m_bHiddenSet = other->m_bHiddenSet;
    m_sLetterSpacingTwips = other->m_sLetterSpacingTwips;
    m_uKerningFromHalfPoints = other->m_uKerningFromHalfPoints;
}

Ref<InfoBase> CharacterStyle::copy() const {
    Ref<CharacterStyle> style = make<CharacterStyle>(m_pOwner_.get());
    setContent(style);
    return style;
}

void CharacterStyle::setContent(InfoBase* target) const {
    FormatStyleBase::setContent(target);
    if (CharacterStyle* style = cast<CharacterStyle>(target)) style->CopyStyles(this);
}

}  // namespace tsr

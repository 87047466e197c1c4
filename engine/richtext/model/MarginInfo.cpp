#include "engine/richtext/model/MarginInfo.h"

#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"

namespace tsr {

namespace {

// A font-relative spacing without a paragraph to measure (a named style's, a partial style's)
// is taken against this size, in points.
constexpr double kMarginFallbackFontSize = 11.0;

}  // namespace

MarginInfo::MarginInfo(Object* owner) : InfoBase(owner) {}

MarginInfo::~MarginInfo() = default;

void MarginInfo::SetupPageDefaults() {
    SetLeftMargin_(1.25);
    SetRightMargin_(1.25);
    SetTopMargin_(1.0);
    SetBottomMargin_(1.0);
}

void MarginInfo::SetupParagraphDefaults() {
    SetLeftMargin_(0);
    SetRightMargin_(0);
    SetTopMargin_(0);
    SetBottomMargin_(0.14);
}

double MarginInfo::GetLeftMargin() const {
    if (!(m_wMask_ & kLeftMarginBit)) {
        if (const MarginInfo* parent = cast<MarginInfo>(m_pParentInfo.get())) return parent->GetLeftMargin();
    }
    return m_leftMargin;
}

double MarginInfo::GetRightMargin() const {
    if (!(m_wMask_ & kRightMarginBit)) {
        if (const MarginInfo* parent = cast<MarginInfo>(m_pParentInfo.get())) return parent->GetRightMargin();
    }
    return m_rightMargin;
}

double MarginInfo::GetTopMargin() const {
    if (m_wMask_ & kTopMarginBit) {
        return m_bTopMarginIsPercentage ? inchesOfFontFraction(m_topMargin) : m_topMargin;
    }
    const MarginInfo* parent = cast<MarginInfo>(m_pParentInfo.get());
    return parent ? parent->GetTopMargin() : 0.0;
}

double MarginInfo::GetBottomMargin() const {
    if (m_wMask_ & kBottomMarginBit) {
        return m_bBottomMarginIsPercentage ? inchesOfFontFraction(m_bottomMargin) : m_bottomMargin;
    }
    const MarginInfo* parent = cast<MarginInfo>(m_pParentInfo.get());
    return parent ? parent->GetBottomMargin() : 0.0;
}

double MarginInfo::inchesOfFontFraction(double fraction) const {
    double fontSize = kMarginFallbackFontSize;
    if (auto* style = cast<ParagraphStyle1>(m_pOwner_.get())) {
        if (auto* paragraph = cast<Paragraph1>(style->GetOwner_())) fontSize = paragraph->GetLargestFontSize();
    }
    return fraction * fontSize / 72.0;
}

void MarginInfo::SetLeftMargin_(double inches) {
    m_leftMargin = inches;
    m_wMask_ |= kLeftMarginBit;
}

void MarginInfo::SetRightMargin_(double inches) {
    m_rightMargin = inches;
    m_wMask_ |= kRightMarginBit;
}

void MarginInfo::SetTopMarginEx_(double value, bool percentage) {
    m_topMargin = value;
    m_bTopMarginIsPercentage = percentage;
    m_wMask_ |= kTopMarginBit;
}

void MarginInfo::SetBottomMarginEx_(double value, bool percentage) {
    m_bottomMargin = value;
    m_bBottomMarginIsPercentage = percentage;
    m_wMask_ |= kBottomMarginBit;
}

void MarginInfo::SetLeftMargin(double inches) {
    auto partial = make<ParagraphStyle1>();
    partial->GetOrCreateMarginInfo()->SetLeftMargin_(inches);
    ParagraphStyle1::applyPartialStyleToOwningParagraph(this, partial);
}

void MarginInfo::SetRightMargin(double inches) {
    auto partial = make<ParagraphStyle1>();
    partial->GetOrCreateMarginInfo()->SetRightMargin_(inches);
    ParagraphStyle1::applyPartialStyleToOwningParagraph(this, partial);
}

void MarginInfo::SetTopMargin(double inches) {
    auto partial = make<ParagraphStyle1>();
    partial->GetOrCreateMarginInfo()->SetTopMargin_(inches);
    ParagraphStyle1::applyPartialStyleToOwningParagraph(this, partial);
}

void MarginInfo::SetBottomMargin(double inches) {
    auto partial = make<ParagraphStyle1>();
    partial->GetOrCreateMarginInfo()->SetBottomMargin_(inches);
    ParagraphStyle1::applyPartialStyleToOwningParagraph(this, partial);
}

Ref<InfoBase> MarginInfo::copy() const {
    auto info = make<MarginInfo>(m_pOwner_.get());
    setContent(info);
    return info;
}

void MarginInfo::setContent(InfoBase* target) const {
    InfoBase::setContent(target);
    MarginInfo* info = cast<MarginInfo>(target);
    if (!info || info == this) return;
    info->m_leftMargin = m_leftMargin;
    info->m_rightMargin = m_rightMargin;
    info->m_topMargin = m_topMargin;
    info->m_bTopMarginIsPercentage = m_bTopMarginIsPercentage;
    info->m_bottomMargin = m_bottomMargin;
    info->m_bBottomMarginIsPercentage = m_bBottomMarginIsPercentage;
}

}  // namespace tsr

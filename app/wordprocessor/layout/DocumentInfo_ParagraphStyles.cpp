// An engine paragraph style turned into the platform's paragraph style the text layout reads:
// line height, alignment, writing direction, indents, tab stops and the space after, in points.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "app/wordprocessor/layout/DocumentInfo.h"
#include "engine/richtext/model/BaseChildObject1.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/TabInfo.h"
#include "engine/richtext/model/TabStop1.h"

namespace tsr {

namespace {

constexpr float kPointsPerInch = 72.0f;
// The width the text keeps in the middle of a frame whose indents cross.
constexpr float kLeastIndentedWidth = 11.0f;

bool paragraphStyleIsRightToLeft(const ParagraphStyle1* style) {
    auto* owner = style ? cast<BaseChildObject1>(style->GetOwner_()) : nullptr;
    return owner && owner->GetRTL();
}

void fillFloatSetting(ParagraphStyleSettingValue* setting, CTParagraphStyleSpecifier specifier, float value) {
    setting->specifier = specifier;
    setting->floatValue = value;
}

void fillByteSetting(ParagraphStyleSettingValue* setting, CTParagraphStyleSpecifier specifier, uint8_t value) {
    setting->specifier = specifier;
    setting->byteValue = value;
}

}  // namespace

bool DocumentInfo::SetupLineHeightSetting(ParagraphStyle1* style, ParagraphStyleSettingValue* setting, float* value) {
    LineSpacing* spacing = style ? style->GetLineSpacing() : nullptr;
    if (!spacing) return false;
    if (spacing->IsMultiplier()) {
        *value = float(spacing->GetMultipler());
        fillFloatSetting(setting, kCTParagraphStyleSpecifierLineHeightMultiple, *value);
    } else {
        // An exact or least height is stored in points already.
        *value = float(spacing->GetPointSize());
        fillFloatSetting(setting, kCTParagraphStyleSpecifierMinimumLineHeight, *value);
    }
    return true;
}

bool DocumentInfo::SetupWritingDirectionSetting(ParagraphStyle1* style, ParagraphStyleSettingValue* setting,
                                                uint8_t* value) {
    *value = paragraphStyleIsRightToLeft(style) ? kCTWritingDirectionRightToLeft : kCTWritingDirectionLeftToRight;
    fillByteSetting(setting, kCTParagraphStyleSpecifierBaseWritingDirection, *value);
    return true;
}

bool DocumentInfo::SetupAlignmentSetting(ParagraphStyle1* style, ParagraphStyleSettingValue* setting, uint8_t* value,
                                         bool rightToLeft) {
    uint8_t alignment = rightToLeft ? kCTTextAlignmentRight : kCTTextAlignmentLeft;
    int32_t code = -1;
    if (style && style->GetAlignment(&code)) {
        switch (code) {
            case ParagraphStyle1::kAlignCenter: alignment = kCTTextAlignmentCenter; break;
            case ParagraphStyle1::kAlignRight:
                alignment = rightToLeft ? kCTTextAlignmentLeft : kCTTextAlignmentRight;
                break;
            case ParagraphStyle1::kAlignJustified:
            case ParagraphStyle1::kAlignDistributed: alignment = kCTTextAlignmentJustified; break;
            default: break;
        }
    }
    *value = alignment;
    fillByteSetting(setting, kCTParagraphStyleSpecifierAlignment, alignment);
    return true;
}

bool DocumentInfo::SetupFirstIndentSetting(ParagraphStyle1* style, ParagraphStyleSettingValue* setting, float* value) {
    MarginInfo* margins = style ? style->GetMarginInfo() : nullptr;
    if (!margins) return false;
    double offset = 0.0;
    style->GetFirstLineOffset(&offset);
    if (wrapToScreenWidth()) {
        if (offset < 0) offset = 0.0;
        *value = float(proportionateScreenWidth(margins->GetLeftMargin() + offset) * kPointsPerInch);
    } else {
        *value = float((margins->GetLeftMargin() + offset) * kPointsPerInch);
    }
    fillFloatSetting(setting, kCTParagraphStyleSpecifierFirstLineHeadIndent, *value);
    return true;
}

bool DocumentInfo::SetupHeadIndentSetting(ParagraphStyle1* style, ParagraphStyleSettingValue* setting, float* value,
                                          bool) {
    MarginInfo* margins = style ? style->GetMarginInfo() : nullptr;
    if (!margins) return false;
    *value = float(margins->GetLeftMargin() * kPointsPerInch);
    if (wrapToScreenWidth() && *value > 0)
        *value = float(proportionateScreenWidth(margins->GetLeftMargin()) * kPointsPerInch);
    fillFloatSetting(setting, kCTParagraphStyleSpecifierHeadIndent, *value);
    return true;
}

bool DocumentInfo::SetupTailIndentSetting(ParagraphStyle1* style, ParagraphStyleSettingValue* setting, float* value,
                                          float frameWidth, bool rightToLeft) {
    MarginInfo* margins = style ? style->GetMarginInfo() : nullptr;
    if (!margins || wrapToScreenWidth()) return false;
    const float right = float(margins->GetRightMargin() * kPointsPerInch);
    if (rightToLeft) *value = 0.0f;
    else if (right >= 0) *value = -right;
    else *value = frameWidth - right;
    fillFloatSetting(setting, kCTParagraphStyleSpecifierTailIndent, *value);
    return true;
}

bool DocumentInfo::SetupTabStopsSetting(ParagraphStyle1* style, std::vector<CTTextTab>* tabs) {
    tabs->clear();
    TabInfo* info = style ? style->GetTabInfo() : nullptr;
    if (!info) {
        tabs->reserve(12);
        for (int i = 0; i < 12; ++i) tabs->push_back({kCTTextAlignmentLeft, i * 0.5 * kPointsPerInch});
        return true;
    }
    const uint32_t count = info->GetTabStopCount();
    tabs->reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const TabStop1* stop = info->GetTabStop(i);
        if (!stop) continue;
        const CTTextAlignment alignment = stop->GetType() == 1   ? kCTTextAlignmentCenter
                                          : stop->GetType() == 2 ? kCTTextAlignmentRight
                                                                 : kCTTextAlignmentLeft;
        tabs->push_back({alignment, double(float(stop->GetPosition() * kPointsPerInch))});
    }
    return true;
}

bool DocumentInfo::SetupParagraphSpacing(ParagraphStyle1* style, ParagraphStyleSettingValue* setting, float* value) {
    MarginInfo* margins = style ? style->GetMarginInfo() : nullptr;
    if (!margins) return false;
    *value = float(margins->GetBottomMargin() * kPointsPerInch);
    fillFloatSetting(setting, kCTParagraphStyleSpecifierParagraphSpacing, *value);
    return true;
}

Ref<CTParagraphStyle> DocumentInfo::CreateParagraphStyle(ParagraphStyle1* style, bool includeFirstLineIndent,
                                                         const Rect& frame) {
    ParagraphStyleSettingValue lineHeight, direction, alignment, firstIndent, headIndent, tailIndent, spacing;
    float lineHeightValue = 0, firstIndentValue = 0, headIndentValue = 0, tailIndentValue = 0, spacingValue = 0;
    uint8_t directionValue = 0, alignmentValue = 0;
    const bool hasLineHeight = SetupLineHeightSetting(style, &lineHeight, &lineHeightValue);
    SetupWritingDirectionSetting(style, &direction, &directionValue);
    const bool rightToLeft = directionValue == kCTWritingDirectionRightToLeft;
    SetupAlignmentSetting(style, &alignment, &alignmentValue, rightToLeft);
    const bool hasFirstIndent =
        includeFirstLineIndent && SetupFirstIndentSetting(style, &firstIndent, &firstIndentValue);
    const bool hasHeadIndent = SetupHeadIndentSetting(style, &headIndent, &headIndentValue, rightToLeft);
    const bool hasTailIndent =
        SetupTailIndentSetting(style, &tailIndent, &tailIndentValue, frame.size.width, rightToLeft);
    if (hasHeadIndent && hasTailIndent) {
        const float widest = std::max(hasFirstIndent ? firstIndentValue : 0.0f, headIndentValue);
        // Indents that leave the text a negative width give it a narrow column in the middle.
        if (frame.size.width < widest - tailIndentValue) {
            firstIndentValue = 0.0f;
            headIndentValue = (frame.size.width - kLeastIndentedWidth) * 0.5f;
            tailIndentValue = (frame.size.width - kLeastIndentedWidth) * -0.5f;
        }
    }
    std::vector<CTTextTab> tabs;
    SetupTabStopsSetting(style, &tabs);
    const bool hasSpacing = SetupParagraphSpacing(style, &spacing, &spacingValue);

    // The platform style reads distances as doubles.
    const double lineHeightPoints = lineHeightValue, firstIndentPoints = firstIndentValue,
                 headIndentPoints = headIndentValue, tailIndentPoints = tailIndentValue, spacingPoints = spacingValue;
    const uint8_t alignmentByte = alignmentValue, directionByte = directionValue;
    // At most the eight below, in place: a vector of them grew four times for every paragraph.
    std::array<CTParagraphStyleSetting, 8> settings;
    size_t count = 0;
    const auto add = [&](CTParagraphStyleSpecifier specifier, size_t size, const void* value) {
        settings[count++] = {specifier, size, value};
    };
    if (hasLineHeight) add(lineHeight.specifier, sizeof(double), &lineHeightPoints);
    add(kCTParagraphStyleSpecifierAlignment, sizeof(uint8_t), &alignmentByte);
    add(kCTParagraphStyleSpecifierBaseWritingDirection, sizeof(uint8_t), &directionByte);
    if (hasFirstIndent) add(kCTParagraphStyleSpecifierFirstLineHeadIndent, sizeof(double), &firstIndentPoints);
    if (hasHeadIndent) add(kCTParagraphStyleSpecifierHeadIndent, sizeof(double), &headIndentPoints);
    if (hasTailIndent) add(kCTParagraphStyleSpecifierTailIndent, sizeof(double), &tailIndentPoints);
    add(kCTParagraphStyleSpecifierTabStops, sizeof(tabs), &tabs);
    if (hasSpacing) add(kCTParagraphStyleSpecifierParagraphSpacing, sizeof(double), &spacingPoints);
    return CTParagraphStyleCreate(settings.data(), count);
}

size_t DocumentInfo::ParagraphStyleSettingsHash::operator()(const CTParagraphStyle* style) const {
    // Equal settings hash alike (0 and -0 included, which compare equal); which of a document's few
    // styles a paragraph has is told mostly by its indents and spacing.
    const auto mix = [](size_t hash, double value) {
        return hash * 31 + std::hash<double>()(value == 0 ? 0.0 : value);
    };
    size_t hash = size_t(style->alignment) * 4 + size_t(style->baseWritingDirection + 1);
    for (double value :
         {style->firstLineHeadIndent, style->headIndent, style->tailIndent, style->lineHeightMultiple,
          style->maximumLineHeight, style->minimumLineHeight, style->paragraphSpacing, style->paragraphSpacingBefore})
        hash = mix(hash, value);
    return hash * 31 + style->tabStops.size();
}

const KeptParagraphStyle* DocumentInfo::KeepParagraphStyle(ParagraphStyle1* style, bool includeFirstLineIndent,
                                                           const Rect& frame) {
    Ref<CTParagraphStyle> made = CreateParagraphStyle(style, includeFirstLineIndent, frame);
    if (!made) return nullptr;
    auto found = m_keptParagraphStyles.find(made.get());
    if (found != m_keptParagraphStyles.end()) return &found->second;
    // A setting that is not a number makes a style equal to no other, one of the same settings
    // too: such a style would be kept anew for every paragraph that has it, so it is not kept.
    bool numbers = true;
    for (double value : {made->firstLineHeadIndent, made->headIndent, made->tailIndent, made->defaultTabInterval,
                         made->lineHeightMultiple, made->maximumLineHeight, made->minimumLineHeight, made->lineSpacing,
                         made->paragraphSpacing, made->paragraphSpacingBefore})
        numbers = numbers && !std::isnan(value);
    for (const CTTextTab& tab : made->tabStops) numbers = numbers && !std::isnan(tab.location);
    if (!numbers) return nullptr;
    Ref<MutableDictionary> attributes = MutableDictionary::create();
    attributes->setObjectForKey(made, Ref<Object>(kCTParagraphStyleAttributeName()));
    const CTParagraphStyle* key = made.get();
    return &m_keptParagraphStyles.emplace(key, KeptParagraphStyle{std::move(made), std::move(attributes)})
                .first->second;
}

}  // namespace tsr

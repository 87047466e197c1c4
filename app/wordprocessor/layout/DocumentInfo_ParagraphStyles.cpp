// An engine paragraph style turned into the platform's paragraph style the text layout reads:
// line height, alignment, writing direction, indents, tab stops and the space after, in points.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/ListLabels.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/BaseChildObject1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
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

// The character a tab stop's leader repeats over the tab's gap on the page; 0 for none.
char16_t leaderCharacter(int32_t leader) {
    switch (leader) {
        case TabStop1::kDotLeader: return u'.';
        case TabStop1::kHyphenLeader: return u'-';
        case TabStop1::kUnderscoreLeader: return u'_';
        default: return 0;
    }
}

// The pitch of the line grid a paragraph of a section's own text keeps to, in points: its
// section's, unless the paragraph leaves the grid. A header's, a note's or a box's paragraph
// keeps to none, nor does one whose section has no grid.
float lineGridPitchOf(const ParagraphStyle1* style) {
    if (!style || !style->GetSnapToGrid_()) return 0;
    auto* node = cast<BaseChildObject1>(style->GetOwner_());
    // A paragraph stands in its section, or in cells of tables (within tables) that do.
    for (uint32_t step = 0; node && step < 256; ++step) {
        if (auto* section = cast<Section1>(node)) {
            const double pitch = section->m_lineGridPitch * kPointsPerInch;
            return std::isfinite(pitch) && pitch > 0 ? float(pitch) : 0.0f;
        }
        if (!cast<Paragraph1>(node) && !cast<TableCell1>(node) && !cast<TableRow1>(node) && !cast<Table1>(node) &&
            !cast<FieldContent>(node))
            return 0;
        node = node->GetParent();
    }
    return 0;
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
        // An exact or least height is stored in points already. An exact one is named by its
        // maximum here, and the platform style takes it as both the least and the most.
        *value = float(spacing->GetPointSize());
        fillFloatSetting(setting,
                         spacing->IsExactHeight() ? kCTParagraphStyleSpecifierMaximumLineHeight
                                                  : kCTParagraphStyleSpecifierMinimumLineHeight,
                         *value);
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

float DocumentInfo::DefaultTabInterval() const {
    const DocumentContent* content = _document ? _document->GetDocumentContent() : nullptr;
    return content ? float(content->m_dDefaultTabInterval * kPointsPerInch) : 0.5f * kPointsPerInch;
}

bool DocumentInfo::SetupTabStopsSetting(ParagraphStyle1* style, std::vector<CTTextTab>* tabs, float tabInterval) {
    tabs->clear();
    TabInfo* info = style ? style->GetTabInfo() : nullptr;
    if (!info) {
        tabs->reserve(12);
        for (int i = 0; i < 12; ++i) tabs->push_back({kCTTextAlignmentLeft, double(i * tabInterval)});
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
        tabs->push_back({alignment, double(float(stop->GetPosition() * kPointsPerInch)),
                         stop->IsIgnoreStop() ? char16_t(0) : leaderCharacter(stop->GetLeaderType())});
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

void DocumentInfo::GatherParagraphStyle(ParagraphStyle1* style, bool includeFirstLineIndent, const Rect& frame,
                                        ParagraphStyleGathering& g, Paragraph1* labelled, float spaceBefore) {
    ParagraphStyleSettingValue lineHeight, direction, alignment, firstIndent, headIndent, tailIndent, spacing;
    g.lineHeight = g.firstIndent = g.headIndent = g.tailIndent = g.spacing = 0;
    g.direction = g.alignment = 0;
    g.labelFont.font = nullptr;
    g.blankLineFont.font = labelled && labelled->m_blankLineStyle ? StyledFont(labelled->m_blankLineStyle.get()) : nullptr;
    g.hasLineHeight = SetupLineHeightSetting(style, &lineHeight, &g.lineHeight);
    g.lineHeightSpecifier = g.hasLineHeight ? lineHeight.specifier : kCTParagraphStyleSpecifierAlignment;
    SetupWritingDirectionSetting(style, &direction, &g.direction);
    const bool rightToLeft = g.direction == kCTWritingDirectionRightToLeft;
    SetupAlignmentSetting(style, &alignment, &g.alignment, rightToLeft);
    g.hasFirstIndent = includeFirstLineIndent && SetupFirstIndentSetting(style, &firstIndent, &g.firstIndent);
    g.hasHeadIndent = SetupHeadIndentSetting(style, &headIndent, &g.headIndent, rightToLeft);
    g.hasTailIndent = SetupTailIndentSetting(style, &tailIndent, &g.tailIndent, frame.size.width, rightToLeft);
    // The rest of a paragraph cut by a page or column starts on a line like its others, at the
    // head indent, not at the frame's edge.
    if (!includeFirstLineIndent && g.hasHeadIndent) {
        g.firstIndent = g.headIndent;
        g.hasFirstIndent = true;
    }
    if (g.hasHeadIndent && g.hasTailIndent) {
        const float widest = std::max(g.hasFirstIndent ? g.firstIndent : 0.0f, g.headIndent);
        // Indents that leave the text a negative width give it a narrow column in the middle.
        if (frame.size.width < widest - g.tailIndent) {
            g.firstIndent = 0.0f;
            g.headIndent = (frame.size.width - kLeastIndentedWidth) * 0.5f;
            g.tailIndent = (frame.size.width - kLeastIndentedWidth) * -0.5f;
        }
    }
    g.tabInterval = DefaultTabInterval();
    SetupTabStopsSetting(style, &g.tabs, g.tabInterval);
    // A file's list label stands where the first line begins, and the line's text after it; on a
    // screen-wide text, and right to left, the label keeps its place before the text.
    if (labelled && includeFirstLineIndent && !rightToLeft && !wrapToScreenWidth()) {
        const float labelStart = g.hasFirstIndent ? g.firstIndent : 0.0f;
        if (const std::optional<float> start = ListLabelTextStart(
                labelled, labelStart, g.hasHeadIndent ? g.headIndent : 0.0f, g.tabs, g.tabInterval,
                style, &g.labelFont.font)) {
            g.firstIndent = *start;
            g.hasFirstIndent = true;
        }
    }
    g.hasSpacing = SetupParagraphSpacing(style, &spacing, &g.spacing);
    g.spacingBefore = std::max(0.0f, spaceBefore);
    g.lineGridPitch = wrapToScreenWidth() ? 0.0f : lineGridPitchOf(style);
}

Ref<CTParagraphStyle> DocumentInfo::ParagraphStyleFromGathering(const ParagraphStyleGathering& g) {
    // The platform style reads distances as doubles.
    const double lineHeightPoints = g.lineHeight, firstIndentPoints = g.firstIndent, headIndentPoints = g.headIndent,
                 tailIndentPoints = g.tailIndent, spacingPoints = g.spacing, tabIntervalPoints = g.tabInterval,
                 spacingBeforePoints = g.spacingBefore, gridPitchPoints = g.lineGridPitch;
    const uint8_t alignmentByte = g.alignment, directionByte = g.direction;
    const text::TextFont* labelFont = g.labelFont.font.get();
    const text::TextFont* blankLineFont = g.blankLineFont.font.get();
    // At most the fourteen below, in place: a vector of them grew four times for every paragraph.
    std::array<CTParagraphStyleSetting, 14> settings;
    size_t count = 0;
    const auto add = [&](CTParagraphStyleSpecifier specifier, size_t size, const void* value) {
        settings[count++] = {specifier, size, value};
    };
    if (g.hasLineHeight) add(g.lineHeightSpecifier, sizeof(double), &lineHeightPoints);
    // An exact height: no line taller and none shorter.
    if (g.hasLineHeight && g.lineHeightSpecifier == kCTParagraphStyleSpecifierMaximumLineHeight)
        add(kCTParagraphStyleSpecifierMinimumLineHeight, sizeof(double), &lineHeightPoints);
    add(kCTParagraphStyleSpecifierAlignment, sizeof(uint8_t), &alignmentByte);
    add(kCTParagraphStyleSpecifierBaseWritingDirection, sizeof(uint8_t), &directionByte);
    if (g.hasFirstIndent) add(kCTParagraphStyleSpecifierFirstLineHeadIndent, sizeof(double), &firstIndentPoints);
    if (g.hasHeadIndent) add(kCTParagraphStyleSpecifierHeadIndent, sizeof(double), &headIndentPoints);
    if (g.hasTailIndent) add(kCTParagraphStyleSpecifierTailIndent, sizeof(double), &tailIndentPoints);
    add(kCTParagraphStyleSpecifierTabStops, sizeof(g.tabs), &g.tabs);
    add(kCTParagraphStyleSpecifierDefaultTabInterval, sizeof(double), &tabIntervalPoints);
    if (g.hasSpacing) add(kCTParagraphStyleSpecifierParagraphSpacing, sizeof(double), &spacingPoints);
    if (g.spacingBefore > 0)
        add(kCTParagraphStyleSpecifierParagraphSpacingBefore, sizeof(double), &spacingBeforePoints);
    if (labelFont) add(kCTParagraphStyleSpecifierFirstLineFont, sizeof(labelFont), &labelFont);
    if (g.lineGridPitch > 0) add(kCTParagraphStyleSpecifierLineGridPitch, sizeof(double), &gridPitchPoints);
    if (blankLineFont) add(kCTParagraphStyleSpecifierBlankLineFont, sizeof(blankLineFont), &blankLineFont);
    return CTParagraphStyleCreate(settings.data(), count);
}

Ref<CTParagraphStyle> DocumentInfo::CreateParagraphStyle(ParagraphStyle1* style, bool includeFirstLineIndent,
                                                         const Rect& frame, Paragraph1* labelled, float spaceBefore) {
    ParagraphStyleGathering gathering;
    GatherParagraphStyle(style, includeFirstLineIndent, frame, gathering, labelled, spaceBefore);
    return ParagraphStyleFromGathering(gathering);
}

size_t DocumentInfo::ParagraphStyleGatheringHash::operator()(const ParagraphStyleGathering& g) const {
    // Equal readings hash alike (0 and -0 included, which compare equal). The bits of each value
    // are mixed in: the library's hashes of a float went byte by byte, for every paragraph's
    // dozen tab stops.
    const auto mix = mixHash;
    const auto bitsOf = [](auto value) {
        if (value == 0) value = 0;
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof value);
        return bits;
    };
    uint64_t hash = (uint64_t(g.hasLineHeight) << 4) | (uint64_t(g.hasFirstIndent) << 3) |
                    (uint64_t(g.hasHeadIndent) << 2) | (uint64_t(g.hasTailIndent) << 1) | uint64_t(g.hasSpacing);
    hash = mix(hash, (uint64_t(g.lineHeightSpecifier) << 16) | (uint64_t(g.alignment) << 8) | g.direction);
    hash = mix(hash, bitsOf(g.lineHeight) | (bitsOf(g.firstIndent) << 32));
    hash = mix(hash, bitsOf(g.headIndent) | (bitsOf(g.tailIndent) << 32));
    hash = mix(hash, bitsOf(g.spacing) | (uint64_t(g.tabs.size()) << 32));
    hash = mix(hash, bitsOf(g.tabInterval) | (bitsOf(g.spacingBefore) << 32));
    hash = mix(hash, bitsOf(g.lineGridPitch));
    for (const CTTextTab& tab : g.tabs)
        hash = mix(hash, bitsOf(tab.location) ^ uint64_t(tab.alignment) ^ (uint64_t(tab.leader) << 8));
    return size_t(hash);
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
          style->maximumLineHeight, style->minimumLineHeight, style->paragraphSpacing, style->paragraphSpacingBefore,
          style->lineGridPitch})
        hash = mix(hash, value);
    return hash * 31 + style->tabStops.size();
}

const KeptParagraphStyle* DocumentInfo::KeepParagraphStyle(ParagraphStyle1* style, bool includeFirstLineIndent,
                                                           const Rect& frame, Paragraph1* labelled, float spaceBefore) {
    // The style is made of what its reading gives and nothing else: a reading met before answers
    // with the style kept for it, and only a new one is made and compared by its settings.
    ParagraphStyleGathering& gathering = m_paragraphStyleGathering;
    GatherParagraphStyle(style, includeFirstLineIndent, frame, gathering, labelled, spaceBefore);
    if (auto known = m_keptParagraphStylesByGathering.find(gathering); known != m_keptParagraphStylesByGathering.end())
        return known->second;
    const KeptParagraphStyle* kept = keepParagraphStyleMade(ParagraphStyleFromGathering(gathering));
    if (kept) m_keptParagraphStylesByGathering.emplace(gathering, kept);
    return kept;
}

const KeptParagraphStyle* DocumentInfo::keepParagraphStyleMade(Ref<CTParagraphStyle> made) {
    if (!made) return nullptr;
    auto found = m_keptParagraphStyles.find(made.get());
    if (found != m_keptParagraphStyles.end()) return &found->second;
    // A setting that is not a number makes a style equal to no other, one of the same settings
    // too: such a style would be kept anew for every paragraph that has it, so it is not kept.
    bool numbers = true;
    for (double value : {made->firstLineHeadIndent, made->headIndent, made->tailIndent, made->defaultTabInterval,
                         made->lineHeightMultiple, made->maximumLineHeight, made->minimumLineHeight, made->lineSpacing,
                         made->paragraphSpacing, made->paragraphSpacingBefore, made->lineGridPitch})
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

#pragma once
// The paragraph formatting that the kept DOC and DOCX structures carry, as a paragraph style
// resolves it: what the style, its parents and its named style set, and the defaults for the rest
// (left aligned, no indents, 0.14 inch after a paragraph whose style has no margins, 1.15 lines,
// no list). Edits compare two of these to write only what changed.
#include <cstdint>

#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/RichTextTwips.h"

namespace tsr {

struct ParagraphFormatValues {
    // A mask of these: the properties to write, or those that differ.
    static constexpr uint16_t kAlignment = 0x0001;
    static constexpr uint16_t kLeftMargin = 0x0002;
    static constexpr uint16_t kRightMargin = 0x0004;
    static constexpr uint16_t kSpaceAbove = 0x0008;
    static constexpr uint16_t kSpaceBelow = 0x0010;
    static constexpr uint16_t kFirstLineOffset = 0x0020;
    static constexpr uint16_t kLineSpacing = 0x0040;
    static constexpr uint16_t kNoSpaceWhenAdjacentSameStyle = 0x0080;
    static constexpr uint16_t kList = 0x0100;
    static constexpr uint16_t kAllProperties = 0x01FF;

    // The list a paragraph is in.
    enum class ListKind { none, numbered, bulleted };

    int32_t alignment = ParagraphStyle1::kAlignLeft;
    double leftMargin = 0;
    double rightMargin = 0;
    double spaceAbove = 0;
    double spaceBelow = 0.14;
    double firstLineOffset = 0;
    // Lines for a multiple, points for an exact height.
    double lineSpacing = 1.15;
    bool lineSpacingIsMultiple = true;
    bool noSpaceWhenAdjacentSameStyle = false;
    ListKind list = ListKind::none;
    uint32_t indentLevel = 0;
    // Set by the edit that writes these: the paragraphs are in a list of the other kind, which the
    // kept file has them leave before they join the new one.
    bool leaveListFirst = false;

    // The line spacing the kept files take: the multiple as it is, an exact height in twips.
    double lineSpacingValue() const {
        return lineSpacingIsMultiple ? lineSpacing : static_cast<double>(twipsFromPoints16(lineSpacing));
    }

    // None gives the defaults.
    static ParagraphFormatValues resolve(ParagraphStyle1* style) {
        ParagraphFormatValues values;
        if (!style) return values;
        style->GetAlignment(&values.alignment);
        if (const MarginInfo* margins = style->GetMarginInfo()) {
            values.leftMargin = margins->GetLeftMargin();
            values.rightMargin = margins->GetRightMargin();
            values.spaceAbove = margins->GetTopMargin();
            values.spaceBelow = margins->GetBottomMargin();
        }
        style->GetFirstLineOffset(&values.firstLineOffset);
        if (const LineSpacing* spacing = style->GetLineSpacing()) {
            values.lineSpacingIsMultiple = spacing->IsMultiplier();
            values.lineSpacing = spacing->IsMultiplier() ? spacing->GetMultipler() : spacing->GetPointSize();
        }
        style->GetNoSpaceWhenAdjacentSameStyle(&values.noSpaceWhenAdjacentSameStyle);
        if (style->GetNumberedList()) values.list = ListKind::numbered;
        else if (style->GetBulletedList()) values.list = ListKind::bulleted;
        style->GetIndentLevel(&values.indentLevel);
        return values;
    }

    uint16_t differences(const ParagraphFormatValues& other) const {
        uint16_t bits = 0;
        if (alignment != other.alignment) bits |= kAlignment;
        if (leftMargin != other.leftMargin) bits |= kLeftMargin;
        if (rightMargin != other.rightMargin) bits |= kRightMargin;
        if (spaceAbove != other.spaceAbove) bits |= kSpaceAbove;
        if (spaceBelow != other.spaceBelow) bits |= kSpaceBelow;
        if (firstLineOffset != other.firstLineOffset) bits |= kFirstLineOffset;
        if (lineSpacing != other.lineSpacing || lineSpacingIsMultiple != other.lineSpacingIsMultiple)
            bits |= kLineSpacing;
        if (noSpaceWhenAdjacentSameStyle != other.noSpaceWhenAdjacentSameStyle) bits |= kNoSpaceWhenAdjacentSameStyle;
        if (list != other.list || (list != ListKind::none && indentLevel != other.indentLevel)) bits |= kList;
        return bits;
    }
};

}  // namespace tsr

/*
 * Builds a paragraph style from caller-supplied settings, hands its values back by specifier, and
 * answers two questions the line layout asks of a style. Reading and writing both go through small
 * size-checked copies, so a value crosses the untyped pointer only when the caller's size matches
 * the field's type. Creation leaves the tab stops finite and sorted by location, and the tab
 * lookup at the end depends on that order. Equality and hashing must stay in step with each other
 * as fields are added.
 */
#include "platform/text/CTParagraphStyle.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tsr {
namespace {

// Copies bytes instead of dereferencing a cast pointer, so the caller's value needs no particular
// alignment. On a wrong size or a null value the field keeps what it held, which is how a default
// survives a bad setting.
template <typename T>
bool readSetting(const CTParagraphStyleSetting& setting, T& field) {
    if (setting.valueSize != sizeof(T) || !setting.value) return false;
    std::memcpy(&field, setting.value, sizeof(T));
    return true;
}

// Distances that are not finite would poison every position after them.
void readDistance(const CTParagraphStyleSetting& setting, double& field) {
    // Read into a local first: a rejected infinity or NaN then never reaches the style's field.
    double value = 0;
    if (readSetting(setting, value) && std::isfinite(value)) field = value;
}

// The size asked for is checked against T itself, so the type each caller passes fixes the size a
// reader must give: one byte for the enums, a double for distances, a pointer for fonts. Nothing
// is written on a mismatch.
template <typename T>
bool writeValue(const T& field, size_t valueSize, void* value) {
    if (valueSize != sizeof(T) || !value) return false;
    std::memcpy(value, &field, sizeof(T));
    return true;
}

}  // namespace

CTParagraphStyle::CTParagraphStyle() = default;

// Settings are applied in order, so a later one for the same specifier replaces an earlier one if
// it is valid. A null list gives a style of defaults whatever the count, and an unknown specifier
// is passed over.
Ref<CTParagraphStyle> CTParagraphStyle::create(const CTParagraphStyleSetting* settings, size_t count) {
    Ref<CTParagraphStyle> style = make<CTParagraphStyle>();
    for (size_t i = 0; settings && i < count; ++i) {
        const CTParagraphStyleSetting& setting = settings[i];
        switch (setting.specifier) {
            case kCTParagraphStyleSpecifierAlignment: {
                uint8_t alignment = 0;
                // The range is checked on the raw byte before the cast, so the enum never holds an
                // unnamed value: a byte of 5 leaves the alignment natural.
                if (readSetting(setting, alignment) && alignment <= kCTTextAlignmentNatural)
                    style->alignment = CTTextAlignment(alignment);
                break;
            }
            case kCTParagraphStyleSpecifierFirstLineHeadIndent:
                readDistance(setting, style->firstLineHeadIndent);
                break;
            case kCTParagraphStyleSpecifierHeadIndent: readDistance(setting, style->headIndent); break;
            case kCTParagraphStyleSpecifierTailIndent: readDistance(setting, style->tailIndent); break;
            case kCTParagraphStyleSpecifierTabStops:
                // A vector owns its storage, so it is copied by assignment as a typed object;
                // copying its bytes would leave two vectors owning one buffer.
                if (setting.valueSize == sizeof(std::vector<CTTextTab>) && setting.value) {
                    style->tabStops = *static_cast<const std::vector<CTTextTab>*>(setting.value);
                    // Must come before the ordering below: a NaN location compares false with
                    // everything, which breaks the strict ordering the sort requires.
                    std::erase_if(style->tabStops, [](const CTTextTab& tab) { return !std::isfinite(tab.location); });
                    // Stops come in order nearly always (a paragraph's twelve default ones among
                    // them), and the sort took a buffer of its own for every style made.
                    const auto before = [](const CTTextTab& a, const CTTextTab& b) { return a.location < b.location; };
                    // Stops at the same location keep the order they were given in, and the tab
                    // lookup then finds the first of them.
                    if (!std::is_sorted(style->tabStops.begin(), style->tabStops.end(), before))
                        std::stable_sort(style->tabStops.begin(), style->tabStops.end(), before);
                }
                break;
            case kCTParagraphStyleSpecifierDefaultTabInterval:
                readDistance(setting, style->defaultTabInterval);
                // A negative interval becomes 0, which means no default stops.
                style->defaultTabInterval = std::max(0.0, style->defaultTabInterval);
                break;
            case kCTParagraphStyleSpecifierLineBreakMode: {
                uint8_t mode = 0;
                if (readSetting(setting, mode) && mode <= kCTLineBreakByTruncatingMiddle)
                    style->lineBreakMode = CTLineBreakMode(mode);
                break;
            }
            case kCTParagraphStyleSpecifierLineHeightMultiple: readDistance(setting, style->lineHeightMultiple); break;
            case kCTParagraphStyleSpecifierMaximumLineHeight: readDistance(setting, style->maximumLineHeight); break;
            case kCTParagraphStyleSpecifierMinimumLineHeight: readDistance(setting, style->minimumLineHeight); break;
            case kCTParagraphStyleSpecifierLineSpacing: readDistance(setting, style->lineSpacing); break;
            case kCTParagraphStyleSpecifierParagraphSpacing: readDistance(setting, style->paragraphSpacing); break;
            case kCTParagraphStyleSpecifierParagraphSpacingBefore:
                readDistance(setting, style->paragraphSpacingBefore);
                break;
            case kCTParagraphStyleSpecifierLineGridPitch:
                readDistance(setting, style->lineGridPitch);
                style->lineGridPitch = std::max(0.0, style->lineGridPitch);
                break;
            case kCTParagraphStyleSpecifierFirstLineFont: {
                const text::TextFont* font = nullptr;
                // The setting's value points at a font pointer, not at the font. A null pointer
                // stored there is a valid value and clears the font, while a null value leaves it
                // alone.
                if (readSetting(setting, font)) style->firstLineFont = const_cast<text::TextFont*>(font);
                break;
            }
            case kCTParagraphStyleSpecifierBlankLineFont: {
                const text::TextFont* font = nullptr;
                if (readSetting(setting, font)) style->blankLineFont = const_cast<text::TextFont*>(font);
                break;
            }
            case kCTParagraphStyleSpecifierBaseWritingDirection: {
                int8_t direction = 0;
                // Signed, with both ends checked, because natural is -1.
                if (readSetting(setting, direction) && direction >= -1 && direction <= 1)
                    style->baseWritingDirection = CTWritingDirection(direction);
                break;
            }
        }
    }
    return style;
}

bool CTParagraphStyle::getValueForSpecifier(CTParagraphStyleSpecifier specifier, size_t valueSize, void* value) const {
    switch (specifier) {
        case kCTParagraphStyleSpecifierAlignment: return writeValue(uint8_t(alignment), valueSize, value);
        case kCTParagraphStyleSpecifierFirstLineHeadIndent: return writeValue(firstLineHeadIndent, valueSize, value);
        case kCTParagraphStyleSpecifierHeadIndent: return writeValue(headIndent, valueSize, value);
        case kCTParagraphStyleSpecifierTailIndent: return writeValue(tailIndent, valueSize, value);
        case kCTParagraphStyleSpecifierTabStops:
            // The destination must already be a constructed vector, since it is assigned to; its
            // old contents are replaced.
            if (valueSize != sizeof(std::vector<CTTextTab>) || !value) return false;
            *static_cast<std::vector<CTTextTab>*>(value) = tabStops;
            return true;
        case kCTParagraphStyleSpecifierDefaultTabInterval: return writeValue(defaultTabInterval, valueSize, value);
        case kCTParagraphStyleSpecifierLineBreakMode: return writeValue(uint8_t(lineBreakMode), valueSize, value);
        case kCTParagraphStyleSpecifierLineHeightMultiple: return writeValue(lineHeightMultiple, valueSize, value);
        case kCTParagraphStyleSpecifierMaximumLineHeight: return writeValue(maximumLineHeight, valueSize, value);
        case kCTParagraphStyleSpecifierMinimumLineHeight: return writeValue(minimumLineHeight, valueSize, value);
        case kCTParagraphStyleSpecifierLineSpacing: return writeValue(lineSpacing, valueSize, value);
        case kCTParagraphStyleSpecifierParagraphSpacing: return writeValue(paragraphSpacing, valueSize, value);
        case kCTParagraphStyleSpecifierParagraphSpacingBefore:
            return writeValue(paragraphSpacingBefore, valueSize, value);
        case kCTParagraphStyleSpecifierBaseWritingDirection:
            return writeValue(int8_t(baseWritingDirection), valueSize, value);
        case kCTParagraphStyleSpecifierLineGridPitch: return writeValue(lineGridPitch, valueSize, value);
        // Only the pointer is copied out, with no reference taken for the caller, so it is good
        // only while something else holds the font.
        case kCTParagraphStyleSpecifierFirstLineFont:
            return writeValue(static_cast<const text::TextFont*>(firstLineFont.get()), valueSize, value);
        case kCTParagraphStyleSpecifierBlankLineFont:
            return writeValue(static_cast<const text::TextFont*>(blankLineFont.get()), valueSize, value);
    }
    return false;
}

// The cast gives null for a null or differently typed object, which then compares unequal.
// Distances are compared exactly, with no tolerance.
bool CTParagraphStyle::isEqual(const Object* other) const {
    const auto* style = dynamic_cast<const CTParagraphStyle*>(other);
    if (style == this) return true;
    return style && style->alignment == alignment && style->firstLineHeadIndent == firstLineHeadIndent &&
           style->headIndent == headIndent && style->tailIndent == tailIndent && style->tabStops == tabStops &&
           style->defaultTabInterval == defaultTabInterval && style->lineBreakMode == lineBreakMode &&
           style->lineHeightMultiple == lineHeightMultiple && style->maximumLineHeight == maximumLineHeight &&
           style->minimumLineHeight == minimumLineHeight && style->lineSpacing == lineSpacing &&
           style->paragraphSpacing == paragraphSpacing && style->paragraphSpacingBefore == paragraphSpacingBefore &&
           style->lineGridPitch == lineGridPitch && style->baseWritingDirection == baseWritingDirection &&
           CTParagraphStyleFontsAlike(style->firstLineFont.get(), firstLineFont.get()) &&
           CTParagraphStyleFontsAlike(style->blankLineFont.get(), blankLineFont.get());
}

// Uses only fields that equality also compares, so equal styles hash alike. Styles differing only
// in indents or spacing collide and are told apart by isEqual. Natural alignment (4) with two
// stops gives 4 ^ 32 = 36.
size_t CTParagraphStyle::hash() const { return size_t(alignment) ^ (tabStops.size() << 4); }

bool CTParagraphStyleFontsAlike(const text::TextFont* a, const text::TextFont* b) {
    // Fonts are made anew for each asking: the same face at the same size is the same font.
    if (!a || !b) return a == b;
    return a->face() == b->face() && a->pointSize() == b->pointSize();
}

double CTParagraphStyleMultipleRoom(const CTParagraphStyle* style, double textHeight) {
    // Written as negated comparisons so that a NaN multiple or height also gives 0.
    if (!style || !(style->lineHeightMultiple > 1) || !(textHeight > 0)) return 0;
    // The multiple comes as a float (1.15 as 1.1499999762): a thousandth of a percent is noise.
    const double percent = std::floor(style->lineHeightMultiple * 100 + 1e-3);
    // The height is rounded to whole twips, then the added share is cut down to whole twips. For
    // 1.15 and 13.8 points: 115 percent, 276 twips, 15 * 276 / 100 = 41.4, cut to 41, about 2.05
    // points. A multiple of 1.005 is cut to 100 percent and adds nothing.
    return CTPointsOfTwips(std::floor((percent - 100) * std::floor(textHeight * 20 + 0.5) / 100 + 1e-6));
}

// Writes toIndent unconditionally, so it must not be null. The stop returned points into the
// style's own vector and is lost if that vector changes.
const CTTextTab* CTParagraphStyleTabStopAfter(const CTParagraphStyle* style, double x, bool* toIndent) {
    *toIndent = false;
    if (!style) return nullptr;
    const CTTextTab* stop = nullptr;
    // The first match is the nearest stop only because the vector is sorted; code that fills
    // tabStops directly must keep it so. The tolerance stops a tab from landing where it already
    // stands: at x = 35.9999999 a stop at 36 is skipped and the next one taken.
    for (const CTTextTab& tab : style->tabStops)
        if (tab.location > x + 1e-6) {
            stop = &tab;
            break;
        }
    // A hanging first line's tab goes to the indent of the lines after it where no stop of the
    // paragraph's comes first, as LibreOffice sets other programs' documents: a dash and a tab
    // start the text at the indent, not at a leader's stop at the line's end.
    if (style->headIndent > x + 1e-6 && (!stop || stop->location > style->headIndent)) {
        *toIndent = true;
        // With x = 10, an indent of 36 and a first stop at 400, the tab goes to the indent. A stop
        // at 20, or exactly at 36, wins instead, so its own alignment applies.
        return nullptr;
    }
    // Null here, with toIndent false, tells the caller to fall back on the default stops.
    return stop;
}

}  // namespace tsr

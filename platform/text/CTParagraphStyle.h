#pragma once
// A paragraph's layout settings as the platform's paragraph style holds them, made from a list of
// settings (specifier, size, value) and read back by specifier. Distances are in points; a
// tail indent that is not positive counts from the line's trailing edge, a positive one from its
// leading edge.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/text/TextFont.h"

namespace tsr {

enum CTTextAlignment : uint8_t {
    kCTTextAlignmentLeft = 0,
    kCTTextAlignmentRight = 1,
    kCTTextAlignmentCenter = 2,
    kCTTextAlignmentJustified = 3,
    kCTTextAlignmentNatural = 4,
};

enum CTLineBreakMode : uint8_t {
    kCTLineBreakByWordWrapping = 0,
    kCTLineBreakByCharWrapping = 1,
    kCTLineBreakByClipping = 2,
    kCTLineBreakByTruncatingHead = 3,
    kCTLineBreakByTruncatingTail = 4,
    kCTLineBreakByTruncatingMiddle = 5,
};

enum CTWritingDirection : int8_t {
    kCTWritingDirectionNatural = -1,
    kCTWritingDirectionLeftToRight = 0,
    kCTWritingDirectionRightToLeft = 1,
};

enum CTParagraphStyleSpecifier : uint32_t {
    kCTParagraphStyleSpecifierAlignment = 0,
    kCTParagraphStyleSpecifierFirstLineHeadIndent = 1,
    kCTParagraphStyleSpecifierHeadIndent = 2,
    kCTParagraphStyleSpecifierTailIndent = 3,
    kCTParagraphStyleSpecifierTabStops = 4,
    kCTParagraphStyleSpecifierDefaultTabInterval = 5,
    kCTParagraphStyleSpecifierLineBreakMode = 6,
    kCTParagraphStyleSpecifierLineHeightMultiple = 7,
    kCTParagraphStyleSpecifierMaximumLineHeight = 8,
    kCTParagraphStyleSpecifierMinimumLineHeight = 9,
    kCTParagraphStyleSpecifierLineSpacing = 10,
    kCTParagraphStyleSpecifierParagraphSpacing = 11,
    kCTParagraphStyleSpecifierParagraphSpacingBefore = 12,
    kCTParagraphStyleSpecifierBaseWritingDirection = 13,
    kCTParagraphStyleSpecifierFirstLineFont = 14,
    kCTParagraphStyleSpecifierLineGridPitch = 15,
    kCTParagraphStyleSpecifierBlankLineFont = 16,
};

// A tab stop: where it stands from the line's leading edge, and how text after it lines up there
// (left: starts at it; right: ends at it; centre: centred on it; decimal: the first '.' or ',' at it).
// The leader is the character a document's page repeats over the tab's gap (0: none); the layout
// does not look at it.
struct CTTextTab {
    CTTextAlignment alignment = kCTTextAlignmentLeft;
    double location = 0;
    char16_t leader = 0;
    bool operator==(const CTTextTab&) const = default;
};

struct CTParagraphStyleSetting {
    CTParagraphStyleSpecifier specifier;
    size_t valueSize;
    const void* value;  // CTTextAlignment, CTLineBreakMode, CTWritingDirection: one byte; distances
                        // and the multiple: a double; tab stops: a std::vector<CTTextTab>; the
                        // first line's and a blank line's fonts: a const text::TextFont* (none:
                        // a null one)
};

class CTParagraphStyle : public Object {
public:
    // The settings given, the defaults for the rest; a setting of the wrong size is ignored.
    static Ref<CTParagraphStyle> create(const CTParagraphStyleSetting* settings, size_t count);
    CTParagraphStyle();

    // The value for a specifier written to value when valueSize is its size; false otherwise.
    bool getValueForSpecifier(CTParagraphStyleSpecifier specifier, size_t valueSize, void* value) const;

    CTTextAlignment alignment = kCTTextAlignmentNatural;
    double firstLineHeadIndent = 0;
    double headIndent = 0;
    double tailIndent = 0;
    // Sorted by location. Without any, stops stand every default interval (none where it is 0:
    // a tab is then as wide as a space).
    std::vector<CTTextTab> tabStops;
    double defaultTabInterval = 36;
    CTLineBreakMode lineBreakMode = kCTLineBreakByWordWrapping;
    double lineHeightMultiple = 0;  // 0: the font's line height as it is
    double maximumLineHeight = 0;  // 0: no limit
    double minimumLineHeight = 0;
    double lineSpacing = 0;  // added between the lines of the paragraph
    double paragraphSpacing = 0;  // after the paragraph
    double paragraphSpacingBefore = 0;
    // The pitch of the page's line grid the lines keep to (0: none). Each line then takes as many
    // of the grid's lines as its text needs, its text centred in them, and a multiple above one
    // spaces the grid's lines where it would the text's; a smaller multiple, an exact or a least
    // height is not looked at.
    double lineGridPitch = 0;
    CTWritingDirection baseWritingDirection = kCTWritingDirectionNatural;
    // A font whose room the paragraph's first line takes as though the line held its text: a
    // list label the page draws beside the line's text is part of that line, its face and size
    // raising and deepening it as a run of the text would.
    Ref<text::TextFont> firstLineFont;
    // A font whose room a line of nothing but spaces and tabs takes in place of its runs' (none:
    // the runs' as for any line): a document's blank line is as tall as its paragraph's face.
    Ref<text::TextFont> blankLineFont;

    bool isEqual(const Object* other) const override;
    size_t hash() const override;
};

inline Ref<CTParagraphStyle> CTParagraphStyleCreate(const CTParagraphStyleSetting* settings, size_t count) {
    return CTParagraphStyle::create(settings, count);
}
// The paragraph's own stop a tab that starts at x (from the line's leading edge) goes to: the first
// past x. None where the tab goes to the hanging indent instead, which comes before any such stop
// in a first line that starts left of it (*toIndent set), or to a default stop (no stop past x).
const CTTextTab* CTParagraphStyleTabStopAfter(const CTParagraphStyle* style, double x, bool* toIndent);

// Whether two fonts are one face at one size (both none counts as alike).
bool CTParagraphStyleFontsAlike(const text::TextFont* a, const text::TextFont* b);

// Twips as points, held to the nearest 1024th of a point: a twentieth is no binary fraction, and
// lines of 13.8 points added up down a column stood a few millionths apart from the same lines
// reached in another column's order; sums of 1024ths stay exact.
inline double CTPointsOfTwips(double twips) { return std::round(twips / 20 * 1024) / 1024; }

// The room a line-height multiple above one adds below a line whose text is textHeight points tall:
// its whole percent of the height in whole twips, cut down, as the documents' other readers add
// it (1.15 lines of 13.8 points add 2.05, not 2.07); none for other styles.
double CTParagraphStyleMultipleRoom(const CTParagraphStyle* style, double textHeight);

inline bool CTParagraphStyleGetValueForSpecifier(const CTParagraphStyle* style, CTParagraphStyleSpecifier specifier,
                                                 size_t valueSize, void* value) {
    return style && style->getValueForSpecifier(specifier, valueSize, value);
}

}  // namespace tsr

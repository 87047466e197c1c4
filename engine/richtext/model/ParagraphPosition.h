#pragma once
// Where a positioned paragraph stands: a frame that the file's paragraph properties give a
// paragraph (and the paragraphs next to it that give the same one), laid out out of its story's
// flow at a place measured from the column, the margins or the paper. Lengths in twips.
#include <cstdint>

namespace tsr {

struct ParagraphPosition {
    // What a position is measured from.
    enum class Horizontal : uint8_t { kColumn, kMargin, kPage };
    enum class Vertical : uint8_t { kMargin, kPage, kParagraph };
    // An offset from the area's start, or one of its named places. Inside and outside are the
    // start and end on a page printed on one side.
    enum class Place : uint8_t { kOffset, kStart, kCentre, kEnd, kInside, kOutside };

    Horizontal horizontalFrom = Horizontal::kColumn;
    Place horizontalPlace = Place::kOffset;
    int32_t xTwips = 0;
    Vertical verticalFrom = Vertical::kParagraph;
    Place verticalPlace = Place::kOffset;
    int32_t yTwips = 0;
    // 0: as wide as the widest line of its text.
    int32_t widthTwips = 0;
    // 0: as tall as its text; else at least this tall, or exactly where heightIsExact.
    int32_t heightTwips = 0;
    bool heightIsExact = false;
    // The room kept clear of the story's text across and down from a frame placed on its page,
    // and whether that text goes on beside it (else only above and below it).
    int32_t horizontalSpaceTwips = 0;
    int32_t verticalSpaceTwips = 0;
    bool textBeside = true;
    // Whether the body's columns set a frame placed from the margins or the paper at that place,
    // out of the flow. The binary reader's are left in the flow for now: one of its files
    // (20-Force-on-a-current-S00.doc of the peer folder) lost a page set so.
    bool standsOnPage = false;

    bool operator==(const ParagraphPosition&) const = default;
};

}  // namespace tsr

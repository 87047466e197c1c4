#pragma once
// The style of a light table as the insert-table command and the table overlay read and write it:
// how many header, footer and header-column rows it has, the colours of each kind of row, and the
// character style applied to header, body and footer rows. Colours are 0xRRGGBBAA; 0xFFFFFF00 is
// no colour.
#include <cstdint>
#include <vector>

#include "app/wordprocessor/light/StyleObject.h"
#include "platform/foundation/Object.h"

namespace tsr {

class ParagraphProperties : public Object {
public:
    // A character style with an empty mask: applying it changes nothing.
    ParagraphProperties();

    StyleChange* characterStyle() const { return _characterStyle.get(); }
    void setCharacterStyle(Ref<StyleChange> style) { _characterStyle = std::move(style); }
    int32_t alignment() const { return _alignment; }
    void setAlignment(int32_t alignment) { _alignment = alignment; }
    // The other's character style merged into this one's (the attributes its mask sets, and its
    // mask bits), then its alignment.
    void fromParagraphProperties(const ParagraphProperties* other);

private:
    Ref<StyleChange> _characterStyle;
    int32_t _alignment = 0;
};

class TableProperties : public Object {
public:
    // No header, footer, header-column or normal rows, no alternating colours, line thickness 1,
    // every colour none.
    TableProperties();
    // The other's counts, flags and colours, and its three text styles merged into these.
    void fromTableProperties(const TableProperties* other);

    int32_t numberOfHeaderRows = 0;
    int32_t numberOfFooterRows = 0;
    int32_t numberOfHeaderColumns = 0;
    int32_t numberOfNormalRows = 0;
    int32_t numberOfNormalColumns = 0;
    bool alternatingRowColors = false;
    int32_t lineThickness = 1;
    uint32_t headerRowColor = kLightNoColor;
    uint32_t headerColumnColor = kLightNoColor;
    uint32_t rowColor = kLightNoColor;
    uint32_t rowColorAlternate = kLightNoColor;
    uint32_t footerColor = kLightNoColor;
    // The grid's colour and thickness are drawn by the choosers' miniatures only.
    uint32_t lineColor = kLightNoColor;
    Ref<ParagraphProperties> headerRowProperties;
    Ref<ParagraphProperties> bodyRowProperties;
    Ref<ParagraphProperties> footerRowProperties;
};

// What a table's style is read back from: each row's colour (its last cell's) and whether all of
// its cells share that colour as a background, and the colours of the second row's first two
// cells when it has two.
struct TableStyleRowColours {
    std::vector<uint32_t> colours;
    std::vector<bool> coloured;
    bool secondRowHasTwoCells = false;
    uint32_t secondRowFirstCell = kLightNoColor;
    uint32_t secondRowSecondCell = kLightNoColor;
};

// With four rows or more: a header row coloured unlike row 2, bands where rows 1 and 3 match and
// row 2 differs, a footer row coloured unlike the two above it, a header column where the second
// row's first two cells differ. What no rule sets keeps its value in the style; below four rows
// nothing is set.
void ReadTableStyleFromRowColours(TableProperties* style, const TableStyleRowColours& rows);

}  // namespace tsr

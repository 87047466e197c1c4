/*
 * Holds table styles and works one out from the colours a table's rows already have. A style owns
 * three text styles, created with it, so copying one style into another merges those three in
 * place and overwrites its plain fields. Reading back compares whole rows with their neighbours to
 * tell header, bands and footer apart, and writes just what it recognises into the style it is
 * given.
 */
#include "app/wordprocessor/light/TableProperties.h"

namespace tsr {

ParagraphProperties::ParagraphProperties()
    : _characterStyle(make<StyleChange>(false, false, false, 0, 10.0f, kLightOpaqueBlack, kLightNoColor)) {}

TableProperties::TableProperties()
    : headerRowProperties(make<ParagraphProperties>()),
      bodyRowProperties(make<ParagraphProperties>()),
      footerRowProperties(make<ParagraphProperties>()) {}

void ParagraphProperties::fromParagraphProperties(const ParagraphProperties* other) {
    if (!other) return;
    _characterStyle->updateFromStyleChange(other->characterStyle());
    _alignment = other->_alignment;
}

void TableProperties::fromTableProperties(const TableProperties* other) {
    if (!other) return;
    numberOfHeaderRows = other->numberOfHeaderRows;
    numberOfFooterRows = other->numberOfFooterRows;
    numberOfHeaderColumns = other->numberOfHeaderColumns;
    numberOfNormalRows = other->numberOfNormalRows;
    numberOfNormalColumns = other->numberOfNormalColumns;
    alternatingRowColors = other->alternatingRowColors;
    lineThickness = other->lineThickness;
    headerRowColor = other->headerRowColor;
    headerColumnColor = other->headerColumnColor;
    rowColor = other->rowColor;
    rowColorAlternate = other->rowColorAlternate;
    footerColor = other->footerColor;
    lineColor = other->lineColor;
    headerRowProperties->fromParagraphProperties(other->headerRowProperties.get());
    bodyRowProperties->fromParagraphProperties(other->bodyRowProperties.get());
    footerRowProperties->fromParagraphProperties(other->footerRowProperties.get());
}

void ReadTableStyleFromRowColours(TableProperties* style, const TableStyleRowColours& rows) {
    const size_t n = rows.colours.size();
    // Rows 0 to 3 and the last three are indexed below, so four rows are the least that can be
    // read.
    if (!style || n < 4 || rows.coloured.size() != n) return;
    const auto col = [&](size_t index) { return rows.colours[index]; };
    // The header is compared with row 2, not row 1, because in a banded table without a header
    // rows 0 and 2 match. Colours H, A, B, A, F give one header row, bands A and B, one footer row
    // and 5 - 1 - 1 = 3 normal rows.
    const bool header = rows.coloured[0] && col(0) != col(2);
    style->alternatingRowColors = col(1) == col(3) && col(1) != col(2);
    if (header) {
        style->numberOfHeaderRows = 1;
        style->headerRowColor = col(0);
        style->rowColor = col(1);
        style->rowColorAlternate = col(2);
    } else {
        style->rowColor = col(0);
        style->rowColorAlternate = col(1);
    }
    // The last row of a banded table differs from the row above it but matches the one above that,
    // so A, B, A, B has no footer.
    if (rows.coloured[n - 1] && col(n - 1) != col(n - 2) && col(n - 1) != col(n - 3)) {
        style->numberOfFooterRows = 1;
        style->footerColor = col(n - 1);
    }
    style->numberOfNormalRows = int32_t(n) - style->numberOfFooterRows - style->numberOfHeaderRows;
    if (rows.secondRowHasTwoCells && rows.secondRowFirstCell != rows.secondRowSecondCell) {
        style->numberOfHeaderColumns = 1;
        style->headerColumnColor = rows.secondRowFirstCell;
    }
}

}  // namespace tsr

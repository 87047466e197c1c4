#include "Classes/UI/Choosers/TablePresets.h"

namespace tsr {

namespace {

struct TablePresetLayout {
    int32_t headerRows, headerColumns, normalRows, footerRows;
};

// The four layouts of every scheme, in the order shown.
constexpr TablePresetLayout kTablePresetLayouts[4] = {{1, 1, 3, 0}, {1, 0, 3, 0}, {0, 0, 4, 0}, {1, 1, 3, 1}};

struct TablePresetColours {
    bool banded;
    uint32_t row, alternate, headerRow, headerColumn, footer, line;
};

// clang-format off
constexpr TablePresetColours kTablePresetColours[kTablePropertiesPresetCount] = {
    {false, 0xFFFFFFFF, 0xC4C4C4FF, 0xA0A0A0FF, 0xDCDCDCFF, 0xA0A0A0FF, 0x606060FF},
    {false, 0xFFFFFFFF, 0xC4C4C4FF, 0xA0A0A0FF, 0xDCDCDCFF, 0xA0A0A0FF, 0x606060FF},
    {false, 0xFFFFFFFF, 0xC4C4C4FF, 0xA0A0A0FF, 0xDCDCDCFF, 0xA0A0A0FF, 0x606060FF},
    {false, 0xFFFFFFFF, 0xC4C4C4FF, 0xA0A0A0FF, 0xDCDCDCFF, 0xA0A0A0FF, 0x606060FF},
    {true,  0xFFFFFFFF, 0xC4C4C4FF, 0x808080FF, 0x606060FF, 0x808080FF, 0x606060FF},
    {true,  0xFFFFFFFF, 0xC4C4C4FF, 0x808080FF, 0x606060FF, 0x808080FF, 0x606060FF},
    {true,  0xFFFFFFFF, 0xC4C4C4FF, 0x808080FF, 0x606060FF, 0x808080FF, 0x606060FF},
    {true,  0xFFFFFFFF, 0xC4C4C4FF, 0x808080FF, 0x606060FF, 0x808080FF, 0x606060FF},
    {true,  0xFFFFFFFF, 0xDCDCDCFF, 0x000080FF, 0x408040FF, 0x000080FF, 0xFFFFFFFF},
    {true,  0xFFFFFFFF, 0xDCDCDCFF, 0x000080FF, 0x408040FF, 0x000080FF, 0xFFFFFFFF},
    {true,  0xDCDCDCFF, 0xC4C4C4FF, 0x000080FF, 0x408040FF, 0x000080FF, 0xFFFFFFFF},
    {true,  0xFFFFFFFF, 0xDCDCDCFF, 0x000080FF, 0x408040FF, 0x000080FF, 0xFFFFFFFF},
    {true,  0xFFFFFFFF, 0xDCDCFFFF, 0x000080FF, 0x000080FF, 0x000080FF, 0x808080FF},
    {true,  0xFFFFFFFF, 0xDCDCFFFF, 0x000080FF, 0x408040FF, 0x000080FF, 0x808080FF},
    {true,  0xFFFFFFFF, 0xDCDCFFFF, 0x000080FF, 0x408040FF, 0x000080FF, 0x808080FF},
    {true,  0xFFFFFFFF, 0xDCDCFFFF, 0x000080FF, 0x000080FF, 0x0000FFFF, 0x808080FF},
    {true,  0xFFFFFFFF, 0xDCFFDCFF, 0x408040FF, 0x008000FF, 0x408040FF, 0xC4C4C4FF},
    {true,  0xFFFFFFFF, 0xDCFFDCFF, 0x408040FF, 0x008000FF, 0x408040FF, 0xC4C4C4FF},
    {true,  0xFFFFFFFF, 0xDCFFDCFF, 0x408040FF, 0x008000FF, 0x408040FF, 0xC4C4C4FF},
    {true,  0xFFFFFFFF, 0xDCFFDCFF, 0x408040FF, 0x008000FF, 0x408040FF, 0xC4C4C4FF},
    {true,  0xFFFFFFFF, 0xC4C4C4FF, 0xFF8000FF, 0xFF8000FF, 0xFFFFFFFF, 0x808080FF},
    {true,  0xFFFFFFFF, 0xC4C4C4FF, 0xFF8000FF, 0xFF8000FF, 0xFFFFFFFF, 0x808080FF},
    {true,  0xFFFFFFFF, 0xC4C4C4FF, 0xFF8000FF, 0xFF8000FF, 0xFFFFFFFF, 0x808080FF},
    {true,  0xFFFFFFFF, 0xC4C4C4FF, 0xFF8000FF, 0xFF8000FF, 0xFFFFFFFF, 0x808080FF},
};
// clang-format on

}  // namespace

Ref<TableProperties> NewTablePropertiesPreset(int32_t index) {
    if (index < 0 || index >= kTablePropertiesPresetCount) return nullptr;
    const TablePresetLayout& layout = kTablePresetLayouts[index % 4];
    const TablePresetColours& colours = kTablePresetColours[index];
    Ref<TableProperties> preset = make<TableProperties>();
    preset->numberOfHeaderRows = layout.headerRows;
    preset->numberOfHeaderColumns = layout.headerColumns;
    preset->numberOfNormalRows = layout.normalRows;
    preset->numberOfNormalColumns = 3;
    preset->numberOfFooterRows = layout.footerRows;
    preset->alternatingRowColors = colours.banded;
    preset->lineThickness = 1;
    preset->rowColor = colours.row;
    preset->rowColorAlternate = colours.alternate;
    preset->headerRowColor = colours.headerRow;
    preset->headerColumnColor = colours.headerColumn;
    preset->footerColor = colours.footer;
    preset->lineColor = colours.line;
    StyleChange* header = preset->headerRowProperties->characterStyle();
    header->setBold(true);
    header->setColor(0xFFFFFFFF);
    header->setMask(kStyleChangeBold | kStyleChangeColor);
    return preset;
}

}  // namespace tsr

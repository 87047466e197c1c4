// A SpreadsheetML package read from arbitrary bytes, as the workbook reader walks it: every
// worksheet with its name, size, rows, cells (values, formulas and their tokens), column ranges,
// merges and frozen panes; every cell format, font and border entry with the number format it
// names; every shared string and indexed colour; then the package saved to data.
#include <cstdint>

#include "engine/formats/xlsx/XLSXCell.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXStyles.h"
#include "engine/formats/xlsx/XLSXWorkbook.h"
#include "fuzz/FuzzZipLimits.h"

namespace {

void walkXLSXWorksheet(tsr::XLSXWorksheet* sheet) {
    sheet->GetName();
    sheet->GetRowCount();
    sheet->GetColumnCount();
    sheet->GetXLSXRelationships();
    uint32_t column = 0, row = 0, left = 0, top = 0;
    sheet->GetFrozenPaneInfo(&column, &row, &left, &top);
    for (const auto& object : *sheet->GetXLSXRows()) {
        auto* xlsxRow = static_cast<tsr::XLSXRow*>(object.get());
        xlsxRow->GetRowIndex();
        xlsxRow->GetStyleIndex();
        for (const auto& c : *xlsxRow->GetXLSXCells()) {
            auto* cell = static_cast<tsr::XLSXCell*>(c.get());
            cell->GetColumnIndex();
            cell->GetStyleIndex();
            cell->GetValueText([sheet](uint32_t index) { return tsr::Ref<tsr::String>(sheet->LookupString(index)); });
            cell->GetFormulaInfo();
            tsr::MutableArray* tokens = cell->GetFormulaTokens();
            for (const auto& t : *tokens) static_cast<tsr::XLSXFormulaToken*>(t.get())->GetType();
        }
    }
    for (const auto& object : *sheet->GetXLSXCols()) {
        auto* col = static_cast<tsr::XLSXCol*>(object.get());
        sheet->GetXLSXCol(col->GetMin());
        col->GetMax();
        col->GetStyleIndex();
    }
    if (tsr::XMLTag* merges = sheet->GetMergeCellsXMLTag(false)) {
        for (uint32_t i = 0; i < merges->GetSubTagCount(); ++i) {
            tsr::Ref<tsr::String> ref =
                merges->GetSubTag(i)->GetUnquotedAttributeValue(tsr::String::literal(u"ref").get());
            uint32_t r1 = 0, c1 = 0, r2 = 0, c2 = 0;
            sheet->GetDimensionFromRef(ref.get(), &r1, &c1, &r2, &c2);
        }
    }
    sheet->CalculateWorksheetDimensions();
}

void walkXLSXStyles(tsr::XLSXStyles* styles) {
    if (!styles) return;
    for (uint32_t i = 0; tsr::XLSXXfStyle* xf = styles->GetXLSXXfStyle(i); ++i) {
        styles->GetNumFmt(xf->GetNumberFormatId());
        xf->GetFontId();
        xf->GetFillId();
        xf->GetBorderId();
        xf->GetHorizontalAlignment();
        xf->GetVerticalAlignment();
        xf->GetTextRotation();
    }
    for (uint32_t i = 0; tsr::XLSXFontStyle* font = styles->GetXLSXFontStyle(i); ++i) {
        font->GetFontName();
        font->GetFontSize();
        font->GetUnderline();
        font->GetTextColor();
    }
    for (uint32_t i = 0; tsr::XLSXBorderStyle* border = styles->GetXLSXBorderStyle(i); ++i) {
        border->GetLeftBorderSettings();
        border->GetRightBorderSettings();
        border->GetTopBorderSettings();
        border->GetBottomBorderSettings();
        border->GetDiagonalBorderSettings();
    }
    for (uint32_t i = 0; styles->GetFill(i); ++i) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    tsr::fuzzing::LimitZipReads();
    auto package = tsr::make<tsr::XLSXDocument>();
    tsr::Ref<tsr::Data> bytes = tsr::Data::create(data, size);
    if (!package->ReadFromData(bytes.get())) return 0;
    tsr::XLSXWorkbook* workbook = package->GetXLSXWorkbook();
    workbook->GetActiveTab();
    for (uint32_t i = 0; i < workbook->GetWorksheetCount(); ++i) walkXLSXWorksheet(workbook->GetWorksheet(i));
    walkXLSXStyles(dynamic_cast<tsr::XLSXStyles*>(package->m_pStyles.get()));
    if (tsr::XLSXStringTable* table = package->GetStringTable())
        for (uint32_t i = 0; i < table->GetEntryCount(); ++i) table->GetEntry(i);
    for (uint32_t i = 0; i < 70; ++i) package->GetIndexedColor(i);
    package->GetCalcChainXMLDocument();
    package->SaveToData();
    return 0;
}

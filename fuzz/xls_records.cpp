// The record-level workbook on arbitrary bytes: a compound file (read through its workbook
// stream), or else a bare workbook stream. Every formula of every worksheet is parsed and asked for
// its text and summary, and every sheet's formulas are moved by an insertion or deletion that the
// input's last bytes describe; then one sheet is edited as those bytes say (rows or columns
// inserted or deleted, a cell, row or column format set). Then what reads is written as a workbook
// stream, that stream is read into a second document and written again, and the two writings must
// be equal: a save of a save changes nothing. A compound file that read is also written whole.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/formats/xls/XLSCellTable.h"
#include "engine/formats/xls/XLSDocument.h"
#include "engine/formats/xls/XLSFormula.h"
#include "engine/formats/xls/XLSWorksheet.h"
#include "engine/formats/xlsx/FormulaInfo.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "platform/foundation/Exception.h"

namespace {

void requireRecordModel(bool condition) {
    if (!condition) std::abort();
}

// The workbook stream the document writes; empty when it does not write.
std::vector<uint8_t> recordModelStreamOf(tsr::XLSDocument* document) {
    tsr::MemoryOutputStream out;
    if (!document->DoWriteToStream(&out)) return {};
    uint32_t length = 0;
    const uint8_t* bytes = out.GetBytes(&length);
    return std::vector<uint8_t>(bytes, bytes + length);
}

// A bare stream's reader raises "Read Error" for a record cut short; that is a refusal too.
bool readRecordModelStream(tsr::XLSDocument* document, const uint8_t* data, size_t size) {
    tsr::MemoryInputStream in(data, static_cast<uint32_t>(size));
    try {
        return document->DoReadFromStream(&in);
    } catch (const tsr::Exception&) {
        return false;
    }
}

// Every formula parsed, its text and summary asked, then one move of rows or columns whose band
// and shift come from the input's last six bytes.
void exerciseRecordModelFormulas(tsr::XLSDocument* document, const uint8_t* data, size_t size) {
    for (uint32_t i = 0; i < document->GetNumSheets(); ++i) {
        auto* sheet = dynamic_cast<tsr::XLSWorksheet*>(document->GetSheet(i));
        if (!sheet) continue;
        for (const tsr::Ref<tsr::XLSRow>& row : sheet->GetRows()) {
            for (const tsr::Ref<tsr::XLSCell>& cell : row->GetCells()) {
                tsr::XLSFormula* formula = cell->GetXLSFormula();
                if (!formula) continue;
                tsr::XLSFormula::GetAsText(formula->GetParsedFormula());
                formula->GetParsedArrayFormula();
                requireRecordModel(formula->GetFormulaInfo() != nullptr);
            }
        }
        for (const tsr::Ref<tsr::XLSSharedFormula>& shared : sheet->GetSharedFormulas()) shared->GetParsedFormula();
    }
    if (size < 6 || document->GetNumSheets() == 0) return;
    const uint8_t* tail = data + size - 6;
    auto* sheet = dynamic_cast<tsr::XLSWorksheet*>(document->GetSheet(tail[0] % document->GetNumSheets()));
    if (!sheet) return;
    const bool columns = (tail[1] & 1) != 0;
    const uint16_t start = static_cast<uint16_t>(tail[2] | tail[3] << 8);
    const int32_t shift = static_cast<int8_t>(tail[4]);
    if (columns) {
        sheet->MoveReferences(static_cast<uint16_t>(start & 0xFF), 0, 0xFFFF, 0xFFFF, shift, 0);
    } else {
        sheet->MoveReferences(0, start, 0xFFFF, 0xFFFF, 0, shift * (1 + tail[5]));
    }
}

// One structural or format edit of a sheet, chosen and placed by the input's last twelve bytes.
void editRecordModelSheet(tsr::XLSDocument* document, const uint8_t* data, size_t size) {
    if (size < 12 || document->GetNumSheets() == 0) return;
    const uint8_t* tail = data + size - 12;
    auto* sheet = dynamic_cast<tsr::XLSWorksheet*>(document->GetSheet(tail[0] % document->GetNumSheets()));
    if (!sheet) return;
    const uint16_t at = static_cast<uint16_t>(tail[2] | tail[3] << 8);
    const uint16_t count = static_cast<uint16_t>(tail[4] | tail[5] << 8);
    const uint16_t column = tail[6];
    const uint32_t colour = uint32_t{tail[7]} << 24 | uint32_t{tail[8]} << 16 | uint32_t{tail[9]} << 8 | 0xFF;
    // Row and column runs of formats stay short: each one is a record.
    const uint32_t run = tail[10] % 8;
    switch (tail[11] % 12) {
        case 0: requireRecordModel(sheet->InsertRows(at, count)); break;
        case 1: requireRecordModel(sheet->DeleteRows(at, count)); break;
        case 2: requireRecordModel(sheet->InsertColumns(column, count)); break;
        case 3: requireRecordModel(sheet->DeleteColumns(column, count)); break;
        case 4: sheet->SetCellBold(column, at, (tail[1] & 1) != 0); break;
        case 5: sheet->SetCellTextColor(column, at, colour); break;
        case 6: sheet->SetCellBackgroundColor(column, at, colour); break;
        case 7: sheet->SetCellFontSize(column, at, tail[1] / 4.0); break;
        case 8: sheet->SetDefaultRowItalic(at, run, (tail[1] & 1) != 0); break;
        case 9: sheet->SetDefaultColBottomBorderStyle(column, run, tail[1] % 16); break;
        case 10: sheet->SetDefaultRowBackgroundColor(at, run, colour); break;
        default: sheet->SetCellHorizontalAlignment(column, at, tail[1] % 9); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    static const uint8_t kCompoundSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    const bool compound = size >= sizeof kCompoundSignature && std::memcmp(data, kCompoundSignature, 8) == 0;
    tsr::Ref<tsr::XLSDocument> first = tsr::make<tsr::XLSDocument>();
    tsr::ErrorOb error;
    if (compound) {
        tsr::MemoryInputStream in(data, static_cast<uint32_t>(size));
        if (!first->ReadFromStream(&in, &error)) return 0;
        exerciseRecordModelFormulas(first.get(), data, size);
        editRecordModelSheet(first.get(), data, size);
        tsr::MemoryOutputStream file;
        requireRecordModel(first->WriteToStream(&file, &error));
    } else if (readRecordModelStream(first.get(), data, size)) {
        exerciseRecordModelFormulas(first.get(), data, size);
        editRecordModelSheet(first.get(), data, size);
    } else {
        return 0;
    }
    const std::vector<uint8_t> once = recordModelStreamOf(first.get());
    requireRecordModel(!once.empty());
    tsr::Ref<tsr::XLSDocument> second = tsr::make<tsr::XLSDocument>();
    requireRecordModel(readRecordModelStream(second.get(), once.data(), once.size()));
    requireRecordModel(recordModelStreamOf(second.get()) == once);
    return 0;
}

// The records of one worksheet substream: cells, rows and columns, default sizes, window and
// panes, merged cells and shared formulas; and the RK number encoding.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "engine/formats/xls/XFRecord.h"
#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/formats/xls/XLSRecord.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/formats/xls/XLSSpreadsheetModifier.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/spreadsheet/ArrayFormulas.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Exception.h"

namespace tsr::XLSReaderWriter {

namespace {

bool IsSelectedSheet(const XLSInfo* info) {
    return info->m_pUIInfo && info->m_currentSheet.m_uiCurrentWorksheetIndex == info->m_pUIInfo->m_uiSelectedTab;
}

// Stores a number with the base and display type its XF's number format calls for, then the format.
void SetNumberCell(XLSInfo* info, Worksheet* worksheet, uint32_t column, uint32_t row, uint16_t xfIndex, double value) {
    if (column >= kMaxXLSCols) return;
    int32_t displayType = 0;
    const int32_t baseType = GetXFNumberType(info, xfIndex, &displayType);
    worksheet->SetCellNumericValue(column, row, value, baseType, displayType);
    SetupCellFromXFIndex(info, worksheet, column, row, xfIndex);
}

// Columns first..last of a record whose items lie from offset 4, itemSize bytes each, with the
// last column in the body's final two bytes; the count is held to the items present and the sheet.
uint32_t ItemCount(const uint8_t* body, uint32_t length, uint32_t itemSize, uint32_t* first) {
    const LittleEndianReader record(body, length);
    if (!record.Has(6)) return 0;
    *first = record.WordAt(2);
    const uint32_t last = record.WordAt(record.GetLength() - 2);
    if (last < *first || *first >= kMaxXLSCols) return 0;
    uint32_t count = last - *first + 1;
    count = std::min(count, (record.GetLength() - 6) / itemSize);
    return std::min(count, kMaxXLSCols - *first);
}

// The next record of an in-memory stream, its body left in place; the same checks as a copying
// read: a header or body cut short is a read error.
void NextRecordInPlace(MemoryInputStream* stream, const uint8_t* window, uint32_t windowLength, uint16_t* number,
                       const uint8_t** body, uint16_t* length) {
    *length = 0;
    *body = nullptr;
    const uint32_t position = stream->GetOffset();
    const LittleEndianReader frame(window, windowLength);
    if (!frame.HasAt(position, 4)) RirizoReruzu::RaiseReadError();
    *number = frame.WordAt(position);
    const uint16_t size = frame.WordAt(position + 2);
    if (!frame.HasAt(position + 4, size)) RirizoReruzu::RaiseReadError();
    stream->SetOffset(uint64_t(position) + 4 + size);
    if (size == 0) return;
    *length = size;
    *body = window + position + 4;
}

bool StoreDecodedFormula(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length);

}  // namespace

// ---- the substream --------------------------------------------------------------------------------

bool ReadWorksheet(MemoryInputStream* stream, XLSInfo* info, Workbook* workbook, Worksheet* worksheet,
                   uint32_t worksheetIndex) {
    if (!stream || !info || !workbook || !worksheet) return false;
    info->m_currentSheet.m_uiCurrentWorksheetIndex = worksheetIndex;
    info->m_currentSheet.m_pCurrentWorksheet = worksheet;

    uint16_t number = 0;
    uint16_t length = 0;
    uint8_t* raw = nullptr;
    uint16_t type = 0;
    // Chart sheets, macro sheets and modules have substreams of their own but no worksheet: they
    // are passed over, so each worksheet receives its own substream.
    for (;;) {
        if (!XLSDocument::ReadRecord(stream, &number, &raw, &length)) return false;
        XLSRecordBody bof(raw);
        if (number != kXLSRecordBOF) return false;
        uint16_t version = 0;
        InterpretBOFData(info, bof.get(), length, &version, &type);
        info->m_currentSheet.m_wCurrentWorksheetBIFFVersion = version;
        if (type == kXLSSubstreamWorksheet) break;
        int32_t depth = 1;
        while (depth > 0) {
            if (!XLSDocument::ReadRecord(stream, &number, &raw, &length)) return false;
            std::free(raw);
            if (number == kXLSRecordBOF) ++depth;
            else if (number == kXLSRecordEOF) --depth;
        }
        // No worksheet substream follows: the sheet stays empty.
        if (stream->GetBytesRemaining() < 4) return true;
    }

    info->m_currentSheet.m_iNestedRecordLevel = 0;
    worksheet->EnableCaching(false);
    bool result = false;
    bool pendingString = false;
    uint32_t pendingColumn = 0;
    uint32_t pendingRow = 0;
    // The substream is already in memory: each record's body is read where it lies rather than
    // copied out, one allocation less per cell.
    uint32_t windowLength = 0;
    const uint8_t* window = stream->GetWindowBytes(&windowLength);
    try {
        for (;;) {
            const uint8_t* body = nullptr;
            NextRecordInPlace(stream, window, windowLength, &number, &body, &length);
            if (number == kXLSRecordEOF && info->m_currentSheet.m_iNestedRecordLevel < 1) {
                if (info->m_pUIInfo) info->m_pUIInfo->Progress(static_cast<int32_t>(stream->GetOffset() & 0x7FFFFFFF));
                result = true;
                break;
            }
            bool handled = true;
            // An embedded chart (or any other substream) nested in the sheet runs from its own BOF
            // to its EOF; none of its records belong to the sheet's cells, so it is passed over by depth.
            if (number == kXLSRecordBOF || info->m_currentSheet.m_iNestedRecordLevel > 0) {
                HandleNonWorksheetRecord(info, workbook, worksheet, number, body, length);
            } else if (number == kXLSRecordString) {
                if (pendingString) ParseFormulaString(info, worksheet, pendingColumn, pendingRow, body, length);
                info->m_wPrevRecordNumber = number;
            } else {
                handled = HandleWorksheetRecord(info, workbook, worksheet, number, body, length);
            }
            // A text result of a formula comes in the STRING record right after it.
            const bool isFormula =
                number == kXLSRecordFormula || number == kXLSRecordFormulaBiff3 || number == kXLSRecordFormulaBiff4;
            const LittleEndianReader record(body, length);
            if (isFormula && info->m_currentSheet.m_iNestedRecordLevel < 1 && record.Has(14) && record.ByteAt(6) == 0 &&
                record.ByteAt(12) == 0xFF && record.ByteAt(13) == 0xFF) {
                pendingString = true;
                pendingRow = record.WordAt(0);
                pendingColumn = record.WordAt(2);
            } else if (number != kXLSRecordContinue && number != kXLSRecordArray && number != kXLSRecordShrFmla &&
                       number != kXLSRecordShrFmlaAlt) {
                pendingString = false;
            }
            if (info->m_pUIInfo) info->m_pUIInfo->Progress(static_cast<int32_t>(stream->GetOffset() & 0x7FFFFFFF));
            if (!handled) break;
        }
    } catch (...) {
        worksheet->EnableCaching(true);
        CleanupAfterWorksheet(info);
        throw;
    }
    for (const XLSInfoCurrentSheet::ArrayFormulaRange& range : info->m_currentSheet.m_ArrayFormulas)
        ArrayFormulas::Spread(worksheet, range.row, range.column, range.rows, range.columns);
    worksheet->EnableCaching(true);
    CleanupAfterWorksheet(info);
    return result;
}

void CleanupAfterWorksheet(XLSInfo* info) {
    if (!info) return;
    info->m_currentSheet.m_pSharedExpressions.clear();
    info->m_currentSheet.m_ArrayFormulas.clear();
}

bool HandleNonWorksheetRecord(XLSInfo* info, Workbook*, Worksheet*, uint16_t recordNumber, const uint8_t*, uint32_t) {
    if (!info) return true;
    if (recordNumber == kXLSRecordBOF) ++info->m_currentSheet.m_iNestedRecordLevel;
    else if (recordNumber == kXLSRecordEOF) --info->m_currentSheet.m_iNestedRecordLevel;
    if (recordNumber != kXLSRecordContinue) info->m_wPrevRecordNumber = recordNumber;
    return true;
}

namespace {

bool xlsReadIsConditionalFormatRecord(uint16_t recordNumber) {
    return recordNumber == kXLSRecordCondFmt || recordNumber == kXLSRecordCF || recordNumber == kXLSRecordCondFmt12 ||
           recordNumber == kXLSRecordCF12 || recordNumber == kXLSRecordCFEx;
}

// Each record whole: its rules carry their own formats and cell areas, so the bytes stand as
// they are in a save of the same sheet.
void xlsReadKeepConditionalFormatRecord(Worksheet* worksheet, uint16_t recordNumber, const uint8_t* body,
                                        uint32_t length) {
    Worksheet::KeptFileRecord record;
    record.number = recordNumber;
    if (body) record.body.assign(body, body + length);
    worksheet->AddFileConditionalFormatRecord_(std::move(record));
}

}  // namespace

bool HandleWorksheetRecord(XLSInfo* info, Workbook*, Worksheet* worksheet, uint16_t recordNumber, const uint8_t* body,
                           uint32_t length) {
    if (!info || !worksheet) return false;
    if (!body) length = 0;
    bool result = true;
    try {
        switch (recordNumber) {
            case kXLSRecordFormula:
            case kXLSRecordFormulaBiff3:
            case kXLSRecordFormulaBiff4:
                if (StoreDecodedFormula(info, worksheet, body, length)) break;
                // The cached result first: it stays whenever the tokens cannot be decoded.
                if (SetFormulaCachedResult(info, worksheet, body, length) && length >= 22) {
                    ParseFormula(info, worksheet, body, length);
                }
                break;
            case kXLSRecordEOF: --info->m_currentSheet.m_iNestedRecordLevel; break;
            case kXLSRecordSelection: ParseSelection(info, worksheet, body, length); break;
            case kXLSRecordPane: ParsePane(info, worksheet, body, length); break;
            case kXLSRecordDefColWidth: ParseDefaultColWidth(info, worksheet, body, length); break;
            case kXLSRecordObj: ParseObject(info, worksheet, body, length); break;
            case kXLSRecordColInfo: ParseColInfo(info, worksheet, body, length); break;
            case kXLSRecordShrFmlaAlt:
            case kXLSRecordShrFmla: ParseSharedFormula(info, worksheet, body, length); break;
            case kXLSRecordMulRK: ParseMulRKNumber(info, worksheet, body, length); break;
            case kXLSRecordMulBlank: ParseMulBlank(info, worksheet, body, length); break;
            case kXLSRecordMergeCells: ParseMergeCells(info, worksheet, body, length); break;
            case kXLSRecordLabelSST: result = InterpretLabelSSTData(info, worksheet, body, length); break;
            case kXLSRecordTxO: result = ParseTextObject(info, worksheet, body, length); break;
            case kXLSRecordBlank: ParseBlank(info, worksheet, body, length); break;
            case kXLSRecordNumber: ParseNumber(info, worksheet, body, length); break;
            case kXLSRecordLabel: ParseLabel(info, worksheet, body, length); break;
            case kXLSRecordBoolErr: ParseBoolErr(info, worksheet, body, length); break;
            case kXLSRecordRow: ParseRow(info, worksheet, body, length); break;
            case kXLSRecordArray: ParseArrayFormula(info, worksheet, body, length); break;
            case kXLSRecordDefaultRowHeight: ParseDefaultRowHeight(info, worksheet, body, length); break;
            case kXLSRecordWindow2: ParseWindow2(info, worksheet, body, length); break;
            case kXLSRecordRK: ParseRKNumber(info, worksheet, body, length); break;
            case kXLSRecordBOF: ++info->m_currentSheet.m_iNestedRecordLevel; break;
            case kXLSRecordPrintHeaders:
            case kXLSRecordHeader:
            case kXLSRecordFooter:
            case kXLSRecordLeftMargin:
            case kXLSRecordRightMargin:
            case kXLSRecordTopMargin:
            case kXLSRecordBottomMargin:
            case kXLSRecordSetup: ParsePagePrintRecord(info, worksheet, recordNumber, body, length); break;
            case kXLSRecordCondFmt:
            case kXLSRecordCF:
            case kXLSRecordCondFmt12:
            case kXLSRecordCF12:
            case kXLSRecordCFEx: xlsReadKeepConditionalFormatRecord(worksheet, recordNumber, body, length); break;
            case kXLSRecordContinue:  // the shared strings are complete by now
            case kXLSRecordContinueFrt12:
                // The rest of a conditional format record that did not fit in one.
                if (xlsReadIsConditionalFormatRecord(info->m_wPrevRecordNumber))
                    xlsReadKeepConditionalFormatRecord(worksheet, recordNumber, body, length);
                break;
            default: break;  // DIMENSIONS, INDEX, STRING (read with its formula), NOTE, ...
        }
    } catch (const Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (recordNumber != kXLSRecordContinue) info->m_wPrevRecordNumber = recordNumber;
    return result;
}

// ---- cells ----------------------------------------------------------------------------------------

bool ParseNumber(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length) {
    const LittleEndianReader record(body, length);
    if (!record.Has(14)) return true;
    SetNumberCell(info, worksheet, record.WordAt(2), record.WordAt(0), record.WordAt(4), record.DoubleAt(6));
    return true;
}

bool ParseRKNumber(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length) {
    const LittleEndianReader record(body, length);
    if (!record.Has(10)) return true;
    SetNumberCell(info, worksheet, record.WordAt(2), record.WordAt(0), record.WordAt(4), NumFromRk(record.DWordAt(6)));
    return true;
}

bool ParseMulRKNumber(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length) {
    const LittleEndianReader record(body, length);
    uint32_t first = 0;
    const uint32_t count = ItemCount(body, length, 6, &first);
    const uint32_t row = count ? record.WordAt(0) : 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t item = 4 + 6 * i;
        SetNumberCell(info, worksheet, first + i, row, record.WordAt(item), NumFromRk(record.DWordAt(item + 2)));
    }
    return true;
}

bool ParseLabel(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length) {
    const LittleEndianReader record(body, length);
    if (!record.Has(8)) return true;
    const uint32_t row = record.WordAt(0);
    const uint32_t column = record.WordAt(2);
    if (column >= kMaxXLSCols) return true;
    const uint16_t version = std::min(info->GetBiffVersion(), info->GetCurrentWorksheetBiffVersion());
    uint32_t used = 0;
    Ref<String> text = ReadUnicodeStringOfLength(version, body, length, 8, record.WordAt(6), &used);
    Ref<WorksheetError> error = make<WorksheetError>();
    worksheet->DoSetCellValue(column, row, text.get(), error.get(), 1, 0, true);
    SetupCellFromXFIndex(info, worksheet, column, row, record.WordAt(4));
    return true;
}

bool InterpretLabelSSTData(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length) {
    const LittleEndianReader record(body, length);
    if (!record.Has(10)) return true;
    const uint32_t row = record.WordAt(0);
    const uint32_t column = record.WordAt(2);
    if (column >= kMaxXLSCols) return true;
    Ref<Cell> cell = worksheet->GetOrCreateCell(column, row);
    if (!cell) return true;
    cell->SetType(1);
    // The cell keeps the context, so its text can be fetched on first use after the read. An
    // index past any possible table reads as no entry.
    const uint32_t index = record.DWordAt(6);
    const int32_t entry = index > 0x7FFFFFFFu ? LowLevelXLSCell::kNoSSTEntry : static_cast<int32_t>(index);
    cell->SetLowLevelCell(make<LowLevelXLSCell>(worksheet->GetLowLevelWorksheet(), info, entry));
    SetupCellFromXFIndex(info, worksheet, column, row, record.WordAt(4));
    return true;
}

int32_t ErrorCodeFromXLSError(uint8_t code) {
    switch (code) {
        case 0x07: return 2;
        case 0x0F: return 3;
        case 0x17: return 4;
        case 0x1D: return 5;
        case 0x24: return 6;
        case 0x2A: return 7;
        case 0x2B: return 8;
        default: return 1;
    }
}

bool ParseBoolErr(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length) {
    const LittleEndianReader record(body, length);
    if (!record.Has(8)) return true;
    const uint32_t row = record.WordAt(0);
    const uint32_t column = record.WordAt(2);
    if (column >= kMaxXLSCols) return true;
    if (record.ByteAt(7) != 0)
        worksheet->SetCellNumericValue(column, row, ErrorCodeFromXLSError(record.ByteAt(6)), 7, 0);
    else worksheet->SetCellNumericValue(column, row, record.ByteAt(6) != 0 ? 1.0 : 0.0, 6, 0);
    SetupCellFromXFIndex(info, worksheet, column, row, record.WordAt(4));
    return true;
}

// The cell format every writer puts at this index of the format table: the one a cell shows when
// it has none of its own.
constexpr uint16_t kDefaultCellXFIndex = 15;

// A blank position formatted as a cell without a format is left unstored, and one with a format of
// its own holds the one blank cell its XF shares on the sheet: a sheet whose every position is
// such a blank (as some writers fill the grid) then costs a slot per position, not a cell object.
void SetupBlankFromXFIndex(XLSInfo* info, Worksheet* worksheet, uint32_t column, uint32_t row, uint16_t xfIndex) {
    if (!worksheet->GetCell(column, row)) {
        if (xfIndex == kDefaultCellXFIndex || ShareBlankCellFromXFIndex(info, worksheet, column, row, xfIndex)) return;
    }
    SetupCellFromXFIndex(info, worksheet, column, row, xfIndex);
}

bool ParseBlank(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length) {
    const LittleEndianReader record(body, length);
    if (!record.Has(6) || record.WordAt(2) >= kMaxXLSCols) return true;
    SetupBlankFromXFIndex(info, worksheet, record.WordAt(2), record.WordAt(0), record.WordAt(4));
    return true;
}

bool ParseMulBlank(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length) {
    const LittleEndianReader record(body, length);
    uint32_t first = 0;
    const uint32_t count = ItemCount(body, length, 2, &first);
    const uint32_t row = count ? record.WordAt(0) : 0;
    for (uint32_t i = 0; i < count; ++i)
        SetupBlankFromXFIndex(info, worksheet, first + i, row, record.WordAt(4 + 2 * i));
    return true;
}

bool SetFormulaCachedResult(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length) {
    const LittleEndianReader record(body, length);
    if (!record.Has(14)) return false;
    const uint32_t row = record.WordAt(0);
    const uint32_t column = record.WordAt(2);
    if (column >= kMaxXLSCols) return false;
    const uint16_t xfIndex = record.WordAt(4);
    if (record.ByteAt(12) != 0xFF || record.ByteAt(13) != 0xFF) {
        SetNumberCell(info, worksheet, column, row, xfIndex, record.DoubleAt(6));
        return true;
    }
    switch (record.ByteAt(6)) {
        case 0:  // text, in the STRING record that follows
        case 3: {  // the empty text
            Ref<Cell> cell = worksheet->GetOrCreateCell(column, row);
            if (!cell) return false;
            cell->SetType(1);
            cell->SetValueText_(String::create(std::u16string()));
            break;
        }
        case 1: worksheet->SetCellNumericValue(column, row, record.ByteAt(8) != 0 ? 1.0 : 0.0, 6, 0); break;
        case 2: worksheet->SetCellNumericValue(column, row, ErrorCodeFromXLSError(record.ByteAt(8)), 7, 0); break;
        default: return true;
    }
    SetupCellFromXFIndex(info, worksheet, column, row, xfIndex);
    return true;
}

namespace {
// A formula calling a function nothing computes shows the result the file cached for it: the
// cell that result makes (with the number type and format its XF calls for) hands its value and
// format over to the formula.
void StoreFormulaShowingCachedResult(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length,
                                     Cell* formula) {
    const LittleEndianReader record(body, length);
    const uint32_t row = record.WordAt(0);
    const uint32_t column = record.WordAt(2);
    SetFormulaCachedResult(info, worksheet, body, length);
    if (Ref<Cell> cached = worksheet->GetCell(column, row)) {
        formula->KeepFileResult_(cached.get());
        formula->SetFormat(cached->GetFormat());
    }
    worksheet->SetCell(column, row, formula);
}

// A formula at a free position is decoded before anything is stored there, so that its cell is
// made once: stored decoded, it takes the format its cached result would have handed over to it.
// An undecodable one keeps its cached result as usual. False when the record goes the usual way
// (a cell is there already, or the record is too short to decode).
bool StoreDecodedFormula(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length) {
    const LittleEndianReader record(body, length);
    if (!record.Has(22)) return false;
    const uint32_t row = record.WordAt(0);
    const uint32_t column = record.WordAt(2);
    if (column >= kMaxXLSCols || worksheet->GetCell(column, row)) return false;
    Ref<Cell> cell;
    const FormulaReadResult decoded = DecodeFormulaCell(info, worksheet, body, length, &cell);
    if (!IsDecoded(decoded)) {
        SetFormulaCachedResult(info, worksheet, body, length);
        return true;
    }
    if (cell && decoded == FormulaReadResult::DecodedShowingCached) {
        StoreFormulaShowingCachedResult(info, worksheet, body, length, cell.get());
        return true;
    }
    if (!cell) {
        // It decoded to no value, which clears the cell.
        SetFormulaCachedResult(info, worksheet, body, length);
        worksheet->SetCell(column, row, nullptr);
        return true;
    }
    worksheet->SetCell(column, row, cell.get());
    // What the cached result would have left on the cell's format (SetFormulaCachedResult).
    const uint16_t xfIndex = record.WordAt(4);
    if (record.ByteAt(12) != 0xFF || record.ByteAt(13) != 0xFF) {
        int32_t displayType = 0;
        GetXFNumberType(info, xfIndex, &displayType);
        if (displayType != 0) cell->GetOrCreateFormat()->SetDisplayType(displayType);
        worksheet->SetDirty();
        worksheet->ClearCache();
    } else {
        switch (record.ByteAt(6)) {
            case 0:
            case 3: break;
            case 1:
            case 2:
                worksheet->SetDirty();
                worksheet->ClearCache();
                break;
            default: return true;
        }
    }
    SetupCellFromXFIndex(info, worksheet, column, row, xfIndex);
    // A pending number format becomes the cell's format, as when a format is handed over.
    cell->GetFormat();
    return true;
}
}  // namespace

bool ParseFormulaString(XLSInfo* info, Worksheet* worksheet, uint32_t column, uint32_t row, const uint8_t* body,
                        uint32_t length) {
    const LittleEndianReader record(body, length);
    if (!record.Has(2)) return true;
    Ref<Cell> cell = worksheet->GetCell(column, row);
    // A formula that decoded computes its own value; only a cell still showing its cached result
    // takes the text.
    if (!cell || cell->GetValueCellType_() != CellBase::CellTypeText) return true;
    const uint16_t version = std::min(info->GetBiffVersion(), info->GetCurrentWorksheetBiffVersion());
    uint32_t used = 0;
    cell->SetValueText_(ReadUnicodeStringOfLength(version, body, length, 2, record.WordAt(0), &used));
    return true;
}

// ---- rows, columns and default sizes -------------------------------------------------------------

bool ParseRow(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length) {
    const LittleEndianReader record(body, length);
    if (!record.Has(16)) return true;
    const uint32_t row = record.WordAt(0);
    const uint16_t height = record.WordAt(6);
    const uint8_t flags = record.ByteAt(12);
    if (flags & 0x20) {
        worksheet->SetRowHeights(row, 1, 0.0);
    } else if (!(height & 0x8000)) {
        const double value = (height & 0x7FFF) / 15.0;
        if (value != worksheet->GetDefaultRowHeight()) worksheet->SetRowHeights(row, 1, value);
    }
    if (flags & 0x80)
        SetupRowColFromXFIndex(info, worksheet, row, 1, false, static_cast<uint16_t>(record.WordAt(14) & 0x0FFF));
    return true;
}

bool ParseColInfo(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length) {
    const LittleEndianReader record(body, length);
    if (!record.Has(10)) return true;
    const uint32_t first = record.WordAt(0);
    const uint32_t last = std::min<uint32_t>(record.WordAt(2), kMaxXLSCols - 1);
    if (first >= kMaxXLSCols || last < first) return true;
    const uint32_t count = last - first + 1;
    if (record.WordAt(8) & 0x0001) {
        worksheet->SetColWidths(first, count, 0.0);
    } else {
        const double width = record.WordAt(4) / 256.0 * 10.0;
        if (width != worksheet->GetDefaultColWidth()) worksheet->SetColWidths(first, count, width);
    }
    SetupRowColFromXFIndex(info, worksheet, first, count, true, record.WordAt(6));
    return true;
}

bool ParseDefaultColWidth(XLSInfo*, Worksheet* worksheet, const uint8_t* body, uint32_t length) {
    const LittleEndianReader record(body, length);
    // The record's characters leave out the cell margins that a column's own width holds.
    if (record.Has(2)) worksheet->SetDefaultColWidth(Worksheet::DefaultColWidthFromBaseCharacters(record.WordAt(0)));
    return true;
}

bool ParseDefaultRowHeight(XLSInfo*, Worksheet* worksheet, const uint8_t* body, uint32_t length) {
    const LittleEndianReader record(body, length);
    if (!record.Has(4)) return true;
    worksheet->SetDefaultRowHeight((record.WordAt(0) & 0x0002) ? 0.0 : record.WordAt(2) / 15.0);
    return true;
}

// ---- the printed page -----------------------------------------------------------------------------

bool ParsePagePrintRecord(XLSInfo* info, Worksheet* worksheet, uint16_t recordNumber, const uint8_t* body,
                          uint32_t length) {
    const LittleEndianReader record(body, length);
    Worksheet::PagePrint print = worksheet->GetPagePrint_();
    // A margin past the page's own size is no margin a page can have.
    const auto margin = [&](uint32_t offset, double* field) {
        if (!record.HasAt(offset, 8)) return;
        const double inches = record.DoubleAt(offset);
        if (std::isfinite(inches) && inches >= 0 && inches <= 50) *field = inches;
    };
    switch (recordNumber) {
        case kXLSRecordPrintHeaders: print.headings = record.Has(2) && record.WordAt(0) != 0; break;
        case kXLSRecordHeader:
        case kXLSRecordFooter: {
            // An empty record says the page has none; BIFF8 counts its characters in a word.
            std::u16string code;
            const uint16_t version = std::min(info->GetBiffVersion(), info->GetCurrentWorksheetBiffVersion());
            const bool wide = version >= kXLSBiff8Version;
            if (record.Has(wide ? 2 : 1)) {
                uint32_t used = 0;
                const uint32_t count = wide ? record.WordAt(0) : record.ByteAt(0);
                if (Ref<String> text = ReadUnicodeStringOfLength(version, body, length, wide ? 2 : 1, count, &used))
                    code = std::u16string(text->view());
            }
            (recordNumber == kXLSRecordHeader ? print.header : print.footer) = std::move(code);
            break;
        }
        case kXLSRecordLeftMargin: margin(0, &print.leftMargin); break;
        case kXLSRecordRightMargin: margin(0, &print.rightMargin); break;
        case kXLSRecordTopMargin: margin(0, &print.topMargin); break;
        case kXLSRecordBottomMargin: margin(0, &print.bottomMargin); break;
        case kXLSRecordSetup:
            margin(16, &print.headerMargin);
            margin(24, &print.footerMargin);
            break;
        default: break;
    }
    worksheet->SetPagePrint_(std::move(print));
    return true;
}

// ---- window, panes, selection ---------------------------------------------------------------------

bool ParseWindow2(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length) {
    const LittleEndianReader record(body, length);
    if (info->GetCurrentWorksheetBiffVersion() < kXLSBiff8Version || !record.Has(6)) return true;
    const uint32_t top = record.WordAt(2);
    const uint32_t left = record.WordAt(4);
    info->m_currentSheet.m_bCurrentWorksheetFrozen = (record.WordAt(0) & 0x0008) != 0;
    if (info->m_currentSheet.m_bCurrentWorksheetFrozen) {
        worksheet->DoSetFrozenState(worksheet->GetFrozenRows(), worksheet->GetFrozenCols(), top,
                                    std::min(left, kMaxXLSCols - 1), true);
    } else if (IsSelectedSheet(info)) {
        info->m_pUIInfo->m_uiRowOffset = top;
        info->m_pUIInfo->m_uiColOffset = left;
    }
    return true;
}

bool ParsePane(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length) {
    const LittleEndianReader record(body, length);
    if (!info->m_currentSheet.m_bCurrentWorksheetFrozen || !record.Has(8)) return true;
    const uint32_t startRow = worksheet->GetFrozenRowStart();
    const uint32_t startColumn = worksheet->GetFrozenColStart();
    const uint32_t width = record.WordAt(0);
    const uint32_t height = record.WordAt(2);
    const uint32_t splitRow = std::min(startRow + height, kMaxXLSRows);
    const uint32_t splitColumn = std::min(startColumn + width, kMaxXLSCols);
    worksheet->DoSetFrozenState(splitRow, splitColumn, startRow, startColumn, true);
    if (IsSelectedSheet(info)) {
        // Offsets that would fall before the first row or column are held at 0.
        const uint64_t rowBase = static_cast<uint64_t>(height) + startRow;
        const uint64_t colBase = static_cast<uint64_t>(width) + startColumn;
        const uint32_t topRow = record.WordAt(4);
        const uint32_t leftColumn = record.WordAt(6);
        info->m_pUIInfo->m_uiRowOffset = topRow >= rowBase ? static_cast<uint32_t>(topRow - rowBase) : 0;
        info->m_pUIInfo->m_uiColOffset = leftColumn >= colBase ? static_cast<uint32_t>(leftColumn - colBase) : 0;
    }
    return true;
}

bool ParseSelection(XLSInfo* info, Worksheet*, const uint8_t* body, uint32_t length) {
    const LittleEndianReader record(body, length);
    if (!IsSelectedSheet(info) || !record.Has(5)) return true;
    const uint32_t row = record.WordAt(1);
    const uint32_t column = record.WordAt(3);
    info->m_pUIInfo->m_uiSelRowTop = row;
    info->m_pUIInfo->m_uiSelRowBottom = row;
    info->m_pUIInfo->m_uiSelColLeft = column;
    info->m_pUIInfo->m_uiSelColRight = column;
    return true;
}

// ---- merged cells, shared formulas, objects -------------------------------------------------------

bool ParseMergeCells(XLSInfo*, Worksheet* worksheet, const uint8_t* body, uint32_t length) {
    const LittleEndianReader record(body, length);
    if (!record.Has(2)) return true;
    const uint32_t count = std::min<uint32_t>(record.WordAt(0), (length - 2) / 8);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = 2 + 8 * i;
        const uint32_t firstRow = record.WordAt(at);
        const uint32_t lastRow = record.WordAt(at + 2);
        const uint32_t firstColumn = record.WordAt(at + 4);
        const uint32_t lastColumn = std::min<uint32_t>(record.WordAt(at + 6), kMaxXLSCols - 1);
        if (lastRow < firstRow || firstColumn >= kMaxXLSCols || lastColumn < firstColumn) continue;
        worksheet->DoMergeCells(firstColumn, firstRow, lastColumn - firstColumn, lastRow - firstRow, true);
    }
    return true;
}

bool ParseSharedFormula(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length) {
    const LittleEndianReader record(body, length);
    if (!record.Has(10)) return true;
    const uint16_t firstRow = record.WordAt(0);
    const uint16_t lastRow = record.WordAt(2);
    const uint8_t firstColumn = record.ByteAt(4);
    const uint8_t lastColumn = record.ByteAt(5);
    if (lastRow < firstRow || lastColumn < firstColumn) return true;
    // Tokens that claim more than the body holds are cut to what is there.
    const uint16_t tokens = static_cast<uint16_t>(std::min<uint32_t>(record.WordAt(8), length - 10));
    try {
        uint32_t position = 10;
        bool callsUnimplemented = false;
        Ref<MutableArray> stack = ParseExpression(info, worksheet, body, length, position, tokens, firstRow,
                                                  firstColumn, nullptr, &callsUnimplemented);
        if (stack && stack->count() > 0)
            SetupCellValueFromExpressionStack(info, worksheet, stack.get(), firstRow, firstColumn, true,
                                              callsUnimplemented);
    } catch (const Exception&) {
        // The first cell keeps its cached result; the other cells still find the formula.
    }
    const int64_t cells = (static_cast<int64_t>(lastRow) - firstRow + 1) * (lastColumn - firstColumn + 1);
    info->AddSharedExpression(firstRow, lastRow, firstColumn, lastColumn, body, length, 10, tokens,
                              static_cast<int32_t>(cells - 1));
    return true;
}

bool ParseTextObject(XLSInfo*, Worksheet*, const uint8_t*, uint32_t) {
    // The text of notes and text boxes is not kept.
    return true;
}

bool ParseObject(XLSInfo*, Worksheet*, const uint8_t*, uint32_t) { return true; }

// ---- numbers --------------------------------------------------------------------------------------

double NumFromRk(uint32_t rk) {
    double value = 0;
    if (rk & 0x02) {
        value = static_cast<double>(static_cast<int32_t>(rk) >> 2);
    } else {
        const uint64_t bits = static_cast<uint64_t>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    if (rk & 0x01) value /= 100.0;
    return value;
}

namespace {
uint64_t Bits(double number) {
    uint64_t bits = 0;
    std::memcpy(&bits, &number, sizeof bits);
    return bits;
}
constexpr uint64_t kLow34 = (uint64_t{1} << 34) - 1;
}  // namespace

// An RK value holds a number only when reading it back gives the same double: the hundredfold
// form of one whose hundredfold has short bits may not divide back to it (0.09999999999999999
// would come back as 0.1), and the hundredfold of a large number is an infinity.
bool NumFitsIntoRk(double number) {
    if (!std::isfinite(number)) return false;
    if ((Bits(number) & kLow34) != 0 && (Bits(number * 100.0) & kLow34) != 0) return false;
    return Bits(NumFromRk(RkFromNum(number))) == Bits(number);
}

uint32_t RkFromNum(double number) {
    if ((Bits(number) & kLow34) == 0) return static_cast<uint32_t>(Bits(number) >> 32) & 0xFFFFFFFCu;
    return (static_cast<uint32_t>(Bits(number * 100.0) >> 32) & 0xFFFFFFFCu) | 0x01u;
}

int32_t GetNumberType(XLSInfo* info, XFRecord* xf, int32_t* displayType) {
    if (displayType) *displayType = 0;
    if (!xf || xf->m_wFormatIndex == 0xFFFF) return 2;
    const uint16_t index = xf->m_wFormatIndex;
    if ((index >= 14 && index <= 22) || (index >= 45 && index <= 47)) return 5;
    if (index == 9 || index == 10) {
        if (displayType) *displayType = 3;
        return 2;
    }
    FormatRecord* record = info ? info->FindFormatRecordByIndex(index) : nullptr;
    if (!record || !record->m_psFormat) return 2;
    const std::u16string_view text = record->m_psFormat->view();
    int32_t type = 0;
    if (text == u"[$-F800]m/d/yy hh:mm:ss") {
        type = 6;
    } else if (text == u"[$-F400]hh:mm") {
        type = 5;
    } else {
        int32_t dateType = 0;
        int32_t timeType = 0;
        uint32_t currency = 1002;
        bool before = true;
        type = GetFormatDisplayType(record->m_psFormat.get(), &dateType, &timeType, &currency, &before);
    }
    if (displayType) *displayType = type;
    return (type == 4 || type == 5 || type == 6) ? 5 : 2;
}

}  // namespace tsr::XLSReaderWriter

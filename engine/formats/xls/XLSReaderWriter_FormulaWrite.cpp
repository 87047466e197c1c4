#include "engine/formats/xls/XLSReaderWriter_FormulaWrite.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/formats/xls/XLSRecord.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/formats/xls/XLSRichStringHeader.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/NumericConversion.h"
#include "engine/spreadsheet/ArrayFormulas.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/WorkbookStyles.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellArray.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"
#include "engine/spreadsheet/grammar/DefinedNameCell.h"
#include "platform/foundation/Null.h"

namespace tsr::XLSReaderWriter {

namespace {

// Token bytes the encoder writes.
constexpr uint8_t kPtgAdd = 0x03;
constexpr uint8_t kPtgSub = 0x04;
constexpr uint8_t kPtgMul = 0x05;
constexpr uint8_t kPtgDiv = 0x06;
constexpr uint8_t kPtgPower = 0x07;
constexpr uint8_t kPtgConcat = 0x08;
constexpr uint8_t kPtgLt = 0x09;
constexpr uint8_t kPtgLe = 0x0A;
constexpr uint8_t kPtgEq = 0x0B;
constexpr uint8_t kPtgGe = 0x0C;
constexpr uint8_t kPtgGt = 0x0D;
constexpr uint8_t kPtgNe = 0x0E;
constexpr uint8_t kPtgRange = 0x11;
constexpr uint8_t kPtgUplus = 0x12;
constexpr uint8_t kPtgUminus = 0x13;
constexpr uint8_t kPtgPercent = 0x14;
constexpr uint8_t kPtgParen = 0x15;
constexpr uint8_t kPtgMissArg = 0x16;
constexpr uint8_t kPtgStr = 0x17;
constexpr uint8_t kPtgErr = 0x1C;
constexpr uint8_t kPtgBool = 0x1D;
constexpr uint8_t kPtgNum = 0x1F;
constexpr uint8_t kPtgFuncVar = 0x22;
constexpr uint8_t kPtgArea = 0x25;
constexpr uint8_t kPtgAreaErr = 0x2B;
constexpr uint8_t kPtgArea3d = 0x3B;
constexpr uint8_t kPtgAreaErr3d = 0x3D;
constexpr uint8_t kPtgArrayValue = 0x40;
constexpr uint8_t kPtgName = 0x43;
constexpr uint8_t kPtgRef = 0x44;
constexpr uint8_t kPtgRefErr = 0x4A;
constexpr uint8_t kPtgNameX = 0x59;
constexpr uint8_t kPtgRef3d = 0x5A;
constexpr uint8_t kPtgRefErr3d = 0x5C;
constexpr uint8_t kPtgArrayArray = 0x60;

// A string constant holds at most this many characters; a longer text constant is written as
// several constants joined by concatenation, so no character is lost.
constexpr uint32_t kMaxPtgStrLength = 255;
// Formula trees nested deeper than this are not encoded (the cell keeps its cached result).
constexpr uint32_t kMaxFormulaEncodingDepth = 2048;

// What a FORMULA record holds in front of the token array.
constexpr uint32_t kFormulaHeaderLength = 22;
// The format's sheet: rows and columns a reference token can name.
constexpr uint32_t kLastFileRow = 0xFFFF;
constexpr uint32_t kLastFileColumn = 0xFF;
// Array constants: the column count is kept in one byte.
constexpr uint32_t kMaxArrayColumns = 256;
constexpr uint32_t kMaxArrayRows = 65536;
// The argument count of a variable-argument call is kept in 7 bits.
constexpr uint32_t kMaxCallArguments = 0x7F;
// The error code of "#NAME?" in a file.
constexpr uint8_t kFileErrorName = 0x1D;
constexpr uint8_t kFileErrorValue = 0x0F;

// The column field of a reference token: the column in the low bits, bit 14 set for a relative
// column, bit 15 for a relative row.
uint16_t ColumnField(uint32_t column, bool columnFixed, bool rowFixed) {
    uint16_t field = static_cast<uint16_t>(column & 0x3FFF);
    if (!columnFixed) field |= 0x4000;
    if (!rowFixed) field |= 0x8000;
    return field;
}

// The worksheet the token must name when the reference is not on the formula's own sheet, or
// null when it is. outIndex gets the sheet's index (its XTI entry), -1 when the sheet is not part
// of the workbook being written.
thread_local bool t_xlsNameFormula = false;

Worksheet* OtherSheet(XLSInfo* info, const CellRefBase* reference, int32_t* outIndex) {
    *outIndex = -1;
    Worksheet* referred = reference->GetRefWorksheet();
    if (t_xlsNameFormula && !referred) referred = reference->GetParentWorksheet();
    if (!referred || (!t_xlsNameFormula && (referred == reference->GetParentWorksheet() ||
                                            (info && referred == info->m_currentSheet.m_pCurrentWorksheet))))
        return nullptr;
    Workbook* workbook = (info && info->m_pWorkbook) ? info->m_pWorkbook : referred->GetWorkbook();
    if (workbook) *outIndex = workbook->FindWorksheetIndex(referred);
    return referred;
}

void AppendInvalidReference(std::vector<uint8_t>& buffer, bool range) {
    AppendFormulaToken(buffer, range ? kPtgAreaErr : kPtgRefErr, nullptr, 0);
    LittleEndianAppender(buffer).AppendZeros(range ? 8 : 4);
}

void AppendReference(XLSInfo* info, std::vector<uint8_t>& buffer, CellReference* reference) {
    int32_t sheetIndex = -1;
    const bool otherSheet = OtherSheet(info, reference, &sheetIndex) != nullptr;
    // A sheet outside the workbook, or a cell beyond the format's grid, cannot be named: the
    // reference is written as "#REF!" rather than as some other cell.
    const bool valid = reference->GetValid() && (!otherSheet || (sheetIndex >= 0 && sheetIndex <= 0xFFFF)) &&
                       reference->GetRow() >= 0 && static_cast<uint32_t>(reference->GetRow()) <= kLastFileRow &&
                       reference->GetCol() >= 0 && static_cast<uint32_t>(reference->GetCol()) <= kLastFileColumn;
    if (otherSheet && sheetIndex >= 0 && sheetIndex <= 0xFFFF) {
        AppendFormulaWord(buffer, valid ? kPtgRef3d : kPtgRefErr3d, static_cast<uint16_t>(sheetIndex));
        if (!valid) {
            LittleEndianAppender(buffer).AppendZeros(4);
            return;
        }
    } else if (!valid) {
        AppendInvalidReference(buffer, false);
        return;
    } else {
        AppendFormulaToken(buffer, kPtgRef, nullptr, 0);
    }
    LittleEndianAppender out(buffer);
    out.AppendWord(static_cast<uint16_t>(reference->GetRow()));
    out.AppendWord(
        ColumnField(static_cast<uint32_t>(reference->GetCol()), reference->GetColFixed(), reference->GetRowFixed()));
}

void AppendRange(XLSInfo* info, std::vector<uint8_t>& buffer, CellRange* range) {
    int32_t sheetIndex = -1;
    const bool otherSheet = OtherSheet(info, range, &sheetIndex) != nullptr;
    const bool sheetNamed = !otherSheet || (sheetIndex >= 0 && sheetIndex <= 0xFFFF);
    const uint32_t top = range->GetTopRow();
    const uint32_t left = range->GetLeftCol();
    // A range that starts inside the format's grid is cut at its edge, so whole columns and rows
    // stay whole columns and rows; one that starts beyond it cannot be named.
    const bool valid = range->GetValid() && sheetNamed && top <= kLastFileRow && left <= kLastFileColumn;
    if (otherSheet && sheetNamed) {
        AppendFormulaWord(buffer, valid ? kPtgArea3d : kPtgAreaErr3d, static_cast<uint16_t>(sheetIndex));
        if (!valid) {
            LittleEndianAppender(buffer).AppendZeros(8);
            return;
        }
    } else if (!valid) {
        AppendInvalidReference(buffer, true);
        return;
    } else {
        AppendFormulaToken(buffer, kPtgArea, nullptr, 0);
    }
    const uint32_t bottom = std::min(range->GetBottomRow(), kLastFileRow);
    const uint32_t right = std::min(range->GetRightCol(), kLastFileColumn);
    // The "$" flags travel with the coordinate they belong to: a range written B3:A1 is stored as
    // A1:B3 with each corner's flags on the row or column they came with.
    const bool rowsSwapped = range->GetRow() > range->GetRow2();
    const bool colsSwapped = range->GetCol() > range->GetCol2();
    const bool topFixed = rowsSwapped ? range->GetRowFixed2() : range->GetRowFixed();
    const bool bottomFixed = rowsSwapped ? range->GetRowFixed() : range->GetRowFixed2();
    const bool leftFixed = colsSwapped ? range->GetColFixed2() : range->GetColFixed();
    const bool rightFixed = colsSwapped ? range->GetColFixed() : range->GetColFixed2();
    LittleEndianAppender out(buffer);
    out.AppendWord(static_cast<uint16_t>(top));
    out.AppendWord(static_cast<uint16_t>(bottom));
    out.AppendWord(ColumnField(left, leftFixed, topFixed));
    out.AppendWord(ColumnField(right, rightFixed, bottomFixed));
}

// A text constant; texts longer than one string constant holds are joined from pieces.
void AppendText(std::vector<uint8_t>& buffer, std::u16string_view text) {
    const size_t pieces = text.empty() ? 1 : (text.size() + kMaxPtgStrLength - 1) / kMaxPtgStrLength;
    for (size_t piece = 0; piece < pieces; ++piece) {
        std::u16string_view part = text.substr(piece * kMaxPtgStrLength, kMaxPtgStrLength);
        AppendFormulaToken(buffer, kPtgStr, nullptr, 0);
        LittleEndianAppender out(buffer);
        out.AppendByte(static_cast<uint8_t>(part.size()));
        out.AppendByte(XLSRichStringHeader::kWideCharacters);
        out.AppendCharacters(part, true);
        if (piece > 0) AppendFormulaControlToken(buffer, kPtgConcat);
    }
    if (pieces > 1) AppendFormulaControlToken(buffer, kPtgParen);
}

// One constant cell, by its cell type. Types without a token (empty and others) write nothing.
void AppendConstant(std::vector<uint8_t>& buffer, Cell* cell, uint32_t row, uint32_t column) {
    WorksheetError error;
    switch (cell->GetCellType()) {
        case CellBase::CellTypeText: {
            const String* text = cell->GetTextValue();
            AppendText(buffer, text ? text->view() : std::u16string_view());
            break;
        }
        case CellBase::CellTypeNumber: {
            const double number = WorkbookHelper::GetCellNumberValue(cell, row, column, &error);
            CellFormat* format = cell->GetFormat();
            if (format && format->GetDisplayType() == CellFormat::DisplayTypePercentage) {
                AppendFormulaDouble(buffer, kPtgNum, number * 100.0);
                AppendFormulaControlToken(buffer, kPtgPercent);
            } else {
                AppendFormulaDouble(buffer, kPtgNum, number);
            }
            break;
        }
        case CellBase::CellTypeDateTime:
            AppendFormulaDouble(buffer, kPtgNum, WorkbookHelper::GetCellNumberValue(cell, row, column, &error));
            break;
        case CellBase::CellTypeLogical:
            AppendFormulaByte(buffer, kPtgBool, WorkbookHelper::GetCellLogicalValue(cell, row, column, &error) ? 1 : 0);
            break;
        case CellBase::CellTypeError:
            AppendFormulaByte(buffer, kPtgErr, GetErrorConstantBiffValue(SaturatingCast<int32_t>(cell->GetNumber_())));
            break;
        default: break;
    }
}

// The extra data of all array constants, built once so that its length and its bytes agree.
bool BuildArrayExtraData(const std::vector<Ref<CellArray>>& extra, std::vector<uint8_t>& bytes) {
    LittleEndianAppender values(bytes);
    for (const Ref<CellArray>& array : extra) {
        if (!array) continue;
        const uint32_t rows = std::max<uint32_t>(array->GetRowCount(), 1);
        const uint32_t columns = std::max<uint32_t>(array->GetColumnCount(), 1);
        if (rows > kMaxArrayRows || columns > kMaxArrayColumns) return false;
        values.AppendByte(static_cast<uint8_t>(columns - 1));
        values.AppendWord(static_cast<uint16_t>(rows - 1));
        // Short rows are padded with empty values, so every row has the declared width.
        Ref<MutableArray> cells = MutableArray::create();
        WorksheetError ignored;
        array->GetCellsInArray(cells.get(), &ignored);
        for (uint32_t index = 0; index < rows * columns; ++index) {
            Object* entry = index < cells->count() ? cells->objectAtIndex(index) : nullptr;
            CellBase* value = (entry && entry != Null::null()) ? cast<CellBase>(entry) : nullptr;
            WorksheetError error;
            const int32_t type = value ? WorkbookHelper::GetCellBaseType_(value, nullptr, &error) : 0;
            if (value && error.HasError()) {
                values.AppendByte(0x10);
                values.AppendByte(GetErrorConstantBiffValue(error.GetErrorType()));
                values.AppendZeros(7);
                continue;
            }
            switch (type) {
                case CellBase::CellTypeText: {
                    Ref<String> text = WorkbookHelper::GetCellValue(value, 0, 0, nullptr, &error);
                    const std::u16string_view view = text ? text->view() : std::u16string_view();
                    if (view.size() > 0xFFFF) return false;
                    values.AppendByte(0x02);
                    values.AppendWord(static_cast<uint16_t>(view.size()));
                    MemoryOutputStream out;
                    if (!WriteUnicodeString(&out, text.get())) return false;
                    uint32_t length = 0;
                    const uint8_t* written = out.GetBytes(&length);
                    values.AppendBytes(written, written ? length : 0);
                    break;
                }
                case CellBase::CellTypeNumber:
                case CellBase::CellTypeDateTime:
                    values.AppendByte(0x01);
                    values.AppendDouble(WorkbookHelper::GetCellNumberValue(value, 0, 0, &error));
                    break;
                case CellBase::CellTypeLogical:
                    values.AppendByte(0x04);
                    values.AppendByte(WorkbookHelper::GetCellLogicalValue(value, 0, 0, &error) ? 1 : 0);
                    values.AppendZeros(7);
                    break;
                case CellBase::CellTypeError: {
                    const auto* cell = cast<Cell>(value);
                    values.AppendByte(0x10);
                    values.AppendByte(
                        GetErrorConstantBiffValue(cell ? SaturatingCast<int32_t>(cell->GetNumber_()) : 0));
                    values.AppendZeros(7);
                    break;
                }
                default:
                    // Empty, and anything that is not a value of its own: an empty entry keeps the
                    // values after it in their places.
                    values.AppendByte(0x00);
                    values.AppendZeros(8);
                    break;
            }
        }
    }
    return true;
}

// The 8 bytes of the cached result, and the text of a text result.
struct CachedResult {
    uint8_t bytes[8] = {0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    int32_t kind = -1;  // a cell type: number, text, logical, error; -1 for none
    double number = 0.0;
    bool logical = false;
    uint8_t errorCode = 0;
    Ref<String> text;
};

uint8_t CachedErrorCode(int32_t errorType) {
    const uint16_t code = GetErrorBiffValue(errorType);
    if (code != 0xFFFF) return static_cast<uint8_t>(code);
    // Types without a code of their own still need a valid error byte in the file.
    if (errorType == WorksheetError::ErrorNull) return 0x00;
    if (errorType == WorksheetError::ErrorGettingData) return 0x2B;
    return kFileErrorValue;
}

// The result other readers show until they recalculate: a date is cached as the serial of the date
// system the file declares, which may not be the one the workbook was read in.
CachedResult ComputeCachedResult(Worksheet* worksheet, uint32_t row, uint32_t column, Cell* cell, bool file1904) {
    CachedResult result;
    Ref<MutableArray> stack = MutableArray::create();
    WorksheetError error;
    const int32_t type = cell->GetBaseType(stack.get(), &error);
    // The number of the result, and the error that asking for it raises.
    WorksheetError numberError;
    auto number = [&]() {
        return cell->GetNumberValue(MutableArray::create().get(), row, column, false, &numberError);
    };
    auto setError = [&](int32_t errorType) {
        result.kind = CellBase::CellTypeError;
        result.errorCode = CachedErrorCode(errorType);
    };
    if (error.HasError()) {
        setError(error.GetErrorType());
    } else {
        switch (type) {
            case CellBase::CellTypeNumber:
            case CellBase::CellTypeDateTime:
                result.number = number();
                if (numberError.HasError()) setError(numberError.GetErrorType());
                else result.kind = CellBase::CellTypeNumber;
                if (type == CellBase::CellTypeDateTime && worksheet)
                    result.number = DateSerialForFile(result.number, worksheet->Use1904DateSystem(), file1904);
                // A result past every double is the error a spreadsheet shows for it: no file
                // holds an infinity or a not-a-number as a cached number.
                if (result.kind == CellBase::CellTypeNumber && !std::isfinite(result.number))
                    setError(WorksheetError::ErrorNum);
                break;
            case CellBase::CellTypeEmpty:
                result.kind = CellBase::CellTypeNumber;
                result.number = 0.0;
                break;
            case CellBase::CellTypeLogical: {
                WorksheetError logicalError;
                result.logical = cell->GetLogicalValue(MutableArray::create().get(), row, column, &logicalError);
                result.kind = CellBase::CellTypeLogical;
                break;
            }
            case CellBase::CellTypeError: {
                // An error value that is the result itself (=#N/A): its code is its number.
                const double code = number();
                result.kind = CellBase::CellTypeError;
                result.errorCode = numberError.HasError() ? CachedErrorCode(numberError.GetErrorType())
                                                          : GetErrorConstantBiffValue(SaturatingCast<int32_t>(code));
                break;
            }
            case CellBase::BaseTypeUnset:
                // No kind of value: an error, which the value itself names (a function without an
                // implementation answers "#NAME?").
                number();
                setError(numberError.HasError() ? numberError.GetErrorType() : WorksheetError::ErrorValue);
                break;
            case CellBase::CellTypeText: {
                result.kind = CellBase::CellTypeText;
                // The result itself, not what its format's text section shows of it.
                WorksheetError textError;
                result.text = WorkbookHelper::GetCellValue(cell, row, column, nullptr, &textError);
                if (!result.text) result.text = String::literal(u"");
                break;
            }
            default: break;
        }
    }
    switch (result.kind) {
        case CellBase::CellTypeNumber: {
            LittleEndian::StoreDouble(result.bytes, result.number);
            break;
        }
        case CellBase::CellTypeLogical:
            result.bytes[0] = 0x01;
            result.bytes[2] = result.logical ? 1 : 0;
            break;
        case CellBase::CellTypeError:
            result.bytes[0] = 0x02;
            result.bytes[2] = result.errorCode;
            break;
        case CellBase::CellTypeText: break;  // 0x00: a STRING record follows
        default:
            // No value of a kind the format knows: an empty text, which needs no STRING record.
            result.bytes[0] = 0x03;
            break;
    }
    return result;
}

// A formula that cannot be encoded keeps its value: the token array is the constant of its
// cached result, cut to what the record can hold.
std::vector<uint8_t> CachedResultTokens(const CachedResult& result) {
    std::vector<uint8_t> tokens;
    switch (result.kind) {
        case CellBase::CellTypeNumber: AppendFormulaDouble(tokens, kPtgNum, result.number); break;
        case CellBase::CellTypeLogical: AppendFormulaByte(tokens, kPtgBool, result.logical ? 1 : 0); break;
        case CellBase::CellTypeError: AppendFormulaByte(tokens, kPtgErr, result.errorCode); break;
        case CellBase::CellTypeText: {
            // Each piece of 255 characters takes 514 bytes of tokens, plus the joins.
            const uint32_t room = kMaxXLSRecordData - kFormulaHeaderLength - 16;
            const uint32_t maxPieces = room / (3 + 2 * kMaxPtgStrLength + 1);
            std::u16string_view text = result.text ? result.text->view() : std::u16string_view();
            if (text.size() > maxPieces * kMaxPtgStrLength) text = text.substr(0, maxPieces * kMaxPtgStrLength);
            AppendText(tokens, text);
            break;
        }
        default: AppendText(tokens, std::u16string_view()); break;
    }
    return tokens;
}

}  // namespace

// --- primitives -------------------------------------------------------------------------------------

void AppendFormulaToken(std::vector<uint8_t>& buffer, uint8_t token, const uint8_t* operand, uint32_t size) {
    buffer.push_back(token);
    if (operand && size > 0) buffer.insert(buffer.end(), operand, operand + size);
}

void AppendFormulaByte(std::vector<uint8_t>& buffer, uint8_t token, uint8_t value) {
    AppendFormulaToken(buffer, token, &value, 1);
}

void AppendFormulaWord(std::vector<uint8_t>& buffer, uint8_t token, uint16_t value) {
    AppendFormulaToken(buffer, token, nullptr, 0);
    LittleEndianAppender(buffer).AppendWord(value);
}

void AppendFormulaDWord(std::vector<uint8_t>& buffer, uint8_t token, uint32_t value) {
    AppendFormulaToken(buffer, token, nullptr, 0);
    LittleEndianAppender(buffer).AppendDWord(value);
}

void AppendFormulaDouble(std::vector<uint8_t>& buffer, uint8_t token, double value) {
    // A constant past every double (=1E999) is the #NUM! it evaluates to: no token of the file
    // holds an infinity or a not-a-number.
    if (token == kPtgNum && !std::isfinite(value))
        return AppendFormulaByte(buffer, kPtgErr, GetErrorConstantBiffValue(ErrorNum));
    AppendFormulaToken(buffer, token, nullptr, 0);
    LittleEndianAppender(buffer).AppendDouble(value);
}

void AppendFormulaWordDWord(std::vector<uint8_t>& buffer, uint8_t token, uint16_t value16, uint32_t value32) {
    AppendFormulaToken(buffer, token, nullptr, 0);
    LittleEndianAppender out(buffer);
    out.AppendWord(value16);
    out.AppendDWord(value32);
}

void AppendFormulaControlToken(std::vector<uint8_t>& buffer, uint8_t token) {
    AppendFormulaToken(buffer, token, nullptr, 0);
}

// --- error codes ------------------------------------------------------------------------------------

uint16_t GetErrorBiffValue(int32_t errorType) {
    switch (errorType) {
        case WorksheetError::ErrorDivZero: return 0x07;
        case WorksheetError::ErrorValue: return 0x0F;
        case WorksheetError::ErrorRef: return 0x17;
        case WorksheetError::ErrorName: return 0x1D;
        case WorksheetError::ErrorNum: return 0x24;
        case WorksheetError::ErrorNA: return 0x2A;
        case WorksheetError::ErrorDate: return 0x24;
        default: return 0xFFFF;
    }
}

double DateSerialForFile(double serial, bool workbook1904, bool file1904) {
    constexpr double kDaysFrom1900To1904System = 1462;
    if (workbook1904 == file1904) return serial;
    return workbook1904 ? serial + kDaysFrom1900To1904System : serial - kDaysFrom1900To1904System;
}

uint8_t GetErrorConstantBiffValue(int32_t errorCode) {
    switch (errorCode) {
        case 2: return 0x07;
        case 3: return 0x0F;
        case 4: return 0x17;
        case 5: return 0x1D;
        case 6: return 0x24;
        case 7: return 0x2A;
        case 8: return 0x2B;
        default: return 0x00;
    }
}

// --- encoding ---------------------------------------------------------------------------------------

NameFormulaScope::NameFormulaScope() : m_bOuter(t_xlsNameFormula) { t_xlsNameFormula = true; }
NameFormulaScope::~NameFormulaScope() { t_xlsNameFormula = m_bOuter; }

bool AppendFormulaCellBaseToken(XLSInfo* info, std::vector<uint8_t>& buffer, CellBase* operand, uint32_t row,
                                uint32_t column, std::vector<Ref<CellArray>>& extra, bool arrayValue, uint32_t depth) {
    if (depth > kMaxFormulaEncodingDepth) return false;
    if (!operand) {
        AppendFormulaDouble(buffer, kPtgNum, 0.0);
        return true;
    }
    if (auto* name = cast<DefinedNameCell>(operand)) {
        // A use of a defined name points at the NAME record the name was written to; a name with
        // no record is what it evaluates to here, "#NAME?".
        NamedValue* named = name->FindNamedValue();
        uint32_t record = 0;
        if (info && named) {
            const auto found = info->m_names.m_definedNameRecords.find(named);
            if (found != info->m_names.m_definedNameRecords.end()) record = found->second;
        }
        if (record != 0) AppendFormulaDWord(buffer, kPtgName, record);
        else AppendFormulaByte(buffer, kPtgErr, kFileErrorName);
        if (operand->GetBracketed()) AppendFormulaControlToken(buffer, kPtgParen);
        return true;
    }
    switch (operand->GetType()) {
        case CellBase::ValueKindCell: {
            auto* cell = static_cast<Cell*>(operand);
            if (cell->GetCellType() == CellBase::CellTypeFormula) {
                if (!AppendCalculatedCellFormulaToken(info, buffer, cell->GetFormulaNode().get(), row, column, extra,
                                                      arrayValue, depth + 1))
                    return false;
            } else {
                AppendConstant(buffer, cell, row, column);
            }
            break;
        }
        case CellBase::ValueKindReference: AppendReference(info, buffer, static_cast<CellReference*>(operand)); break;
        case CellBase::ValueKindRange: AppendRange(info, buffer, static_cast<CellRange*>(operand)); break;
        case CellBase::ValueKindArray: {
            auto* array = static_cast<CellArray*>(operand);
            if (array->GetRowCount() > kMaxArrayRows || array->GetColumnCount() > kMaxArrayColumns) return false;
            AppendFormulaToken(buffer, arrayValue ? kPtgArrayValue : kPtgArrayArray, nullptr, 0);
            LittleEndianAppender(buffer).AppendZeros(7);
            extra.push_back(Ref<CellArray>(array));
            break;
        }
        default: break;
    }
    if (operand->GetBracketed()) AppendFormulaControlToken(buffer, kPtgParen);
    return true;
}

bool AppendCalculatedCellFormulaToken(XLSInfo* info, std::vector<uint8_t>& buffer, CalculatedCell* node, uint32_t row,
                                      uint32_t column, std::vector<Ref<CellArray>>& extra, bool arrayValue,
                                      uint32_t depth) {
    if (depth > kMaxFormulaEncodingDepth) return false;
    if (!node) {
        AppendFormulaControlToken(buffer, kPtgMissArg);
        return true;
    }
    uint8_t operatorToken = 0;
    switch (node->GetType()) {
        case CalculatedCell::NodeReference:
        case CalculatedCell::NodeConstant:
        case CalculatedCell::NodeRange:
        case CalculatedCell::NodeArray:
            return AppendFormulaCellBaseToken(info, buffer, node->GetLHS(), row, column, extra, arrayValue, depth + 1);
        case CalculatedCell::NodeFunction:
            return AppendFormulaFunctionTokens(info, buffer, node, row, column, extra, depth + 1);
        case CalculatedCell::NodeNegate:
        case CalculatedCell::NodeUnaryPlus:
            if (!AppendFormulaCellBaseToken(info, buffer, node->GetRHS(), row, column, extra, arrayValue, depth + 1))
                return false;
            AppendFormulaControlToken(buffer, node->GetType() == CalculatedCell::NodeNegate ? kPtgUminus : kPtgUplus);
            return true;
        case CalculatedCell::NodePercent:
            if (!AppendFormulaCellBaseToken(info, buffer, node->GetRHS(), row, column, extra, arrayValue, depth + 1))
                return false;
            AppendFormulaControlToken(buffer, kPtgPercent);
            return true;
        case CalculatedCell::NodeAdd: operatorToken = kPtgAdd; break;
        case CalculatedCell::NodeSubtract: operatorToken = kPtgSub; break;
        case CalculatedCell::NodeMultiply: operatorToken = kPtgMul; break;
        case CalculatedCell::NodeDivide: operatorToken = kPtgDiv; break;
        case CalculatedCell::NodeEqual: operatorToken = kPtgEq; break;
        case CalculatedCell::NodeNotEqual: operatorToken = kPtgNe; break;
        case CalculatedCell::NodeLess: operatorToken = kPtgLt; break;
        case CalculatedCell::NodeGreater: operatorToken = kPtgGt; break;
        case CalculatedCell::NodeGreaterEqual: operatorToken = kPtgGe; break;
        case CalculatedCell::NodeLessEqual: operatorToken = kPtgLe; break;
        case CalculatedCell::NodePower: operatorToken = kPtgPower; break;
        case CalculatedCell::NodeConcatenate: operatorToken = kPtgConcat; break;
        case CalculatedCell::NodeRangeOperator: operatorToken = kPtgRange; break;
        default: return true;
    }
    if (!AppendFormulaCellBaseToken(info, buffer, node->GetLHS(), row, column, extra, arrayValue, depth + 1) ||
        !AppendFormulaCellBaseToken(info, buffer, node->GetRHS(), row, column, extra, arrayValue, depth + 1))
        return false;
    AppendFormulaControlToken(buffer, operatorToken);
    return true;
}

bool AppendFormulaFunctionTokens(XLSInfo* info, std::vector<uint8_t>& buffer, CalculatedCell* node, uint32_t row,
                                 uint32_t column, std::vector<Ref<CellArray>>& extra, uint32_t depth) {
    if (depth > kMaxFormulaEncodingDepth) return false;
    const uint16_t number = GetFunctionIndex(node->GetFunction());
    uint32_t count = node->GetArgumentCount();
    bool byName = false;
    bool external = false;
    uint32_t position = 0;
    if (number == kXLSNamedFunctionNumber) {
        position = GetNamedFunctionPosition(node->GetFunction(), &external);
        // The token may only point at a record that is written.
        const bool written =
            info ? (external ? info->m_names.m_bAnyExternalNameFunctions : info->m_names.m_bAnyNameFunctions) : true;
        byName = position != 0 && written;
    }
    if (number == 0xFFFF || (number == kXLSNamedFunctionNumber && !byName)) {
        AppendFormulaByte(buffer, kPtgErr, kFileErrorName);
        return true;
    }
    if (byName) {
        if (external)
            AppendFormulaWordDWord(buffer, kPtgNameX,
                                   static_cast<uint16_t>(info ? info->m_names.m_uiExtNameSupbookIndex : 0), position);
        else AppendFormulaDWord(buffer, kPtgName, position);
        ++count;
    }
    if (count > kMaxCallArguments) return false;
    MutableArray* arguments = node->GetArgs_();
    const uint32_t argumentCount = arguments ? arguments->count() : 0;
    for (uint32_t index = 0; index < argumentCount; ++index) {
        Object* entry = arguments->objectAtIndex(index);
        if (!entry || entry == Null::null()) {
            AppendFormulaControlToken(buffer, kPtgMissArg);
            continue;
        }
        if (!AppendFormulaCellBaseToken(info, buffer, cast<CellBase>(entry), row, column, extra, false, depth + 1))
            return false;
    }
    AppendFormulaToken(buffer, kPtgFuncVar, nullptr, 0);
    LittleEndianAppender out(buffer);
    out.AppendByte(static_cast<uint8_t>(count & 0x7F));
    out.AppendWord(static_cast<uint16_t>(number & 0x7FFF));
    return true;
}

// --- extra data -------------------------------------------------------------------------------------

uint32_t GetArrayExtraLength(const std::vector<Ref<CellArray>>& extra) {
    std::vector<uint8_t> bytes;
    if (!BuildArrayExtraData(extra, bytes)) return 0;
    return static_cast<uint32_t>(bytes.size());
}

bool WriteArrayExtraData(BaseBinaryOutputStream* stream, const std::vector<Ref<CellArray>>& extra) {
    std::vector<uint8_t> bytes;
    if (!BuildArrayExtraData(extra, bytes)) return false;
    if (bytes.empty()) return true;
    return stream->WriteData(bytes.data(), 0, static_cast<uint32_t>(bytes.size())) ==
           static_cast<int32_t>(bytes.size());
}

// --- the FORMULA record -----------------------------------------------------------------------------

namespace {

constexpr uint8_t kXLSWritePtgExp = 0x01;

// The ARRAY record of an array formula: its range, options (recalculated always), four unused
// bytes, then the tokens and their extra data as a FORMULA record holds them.
bool writeXLSArrayRecord(BaseBinaryOutputStream* stream, uint32_t row, uint32_t column,
                         const Cell::ArrayFormulaPlace& place, const std::vector<uint8_t>& tokens,
                         const std::vector<uint8_t>& extraBytes) {
    std::vector<uint8_t> body;
    LittleEndianAppender out(body);
    out.AppendWord(static_cast<uint16_t>(row));
    out.AppendWord(static_cast<uint16_t>(row + place.rows - 1));
    out.AppendByte(static_cast<uint8_t>(column));
    out.AppendByte(static_cast<uint8_t>(column + place.columns - 1));
    out.AppendWord(0x0001);
    out.AppendZeros(4);
    out.AppendWord(static_cast<uint16_t>(tokens.size()));
    out.AppendBytes(tokens.data(), tokens.size());
    out.AppendBytes(extraBytes.data(), extraBytes.size());
    if (body.size() > kMaxXLSRecordData) return false;
    return XLSDocument::WriteRecord(stream, kXLSRecordArray, body.data(), static_cast<uint16_t>(body.size()));
}

}  // namespace

bool WriteCalculatedCell(BaseBinaryOutputStream* stream, XLSInfo* info, Worksheet* worksheet, uint32_t row,
                         uint32_t column, Cell* cell, WorkbookStyle* cookie) {
    if (!stream || !cell || row > kLastFileRow || column > kLastFileColumn) return false;
    std::vector<uint8_t> tokens;
    std::vector<Ref<CellArray>> extra;
    std::vector<uint8_t> extraBytes;
    bool encoded = AppendFormulaCellBaseToken(info, tokens, cell, row, column, extra, true) &&
                   BuildArrayExtraData(extra, extraBytes) &&
                   kFormulaHeaderLength + tokens.size() + extraBytes.size() <= kMaxXLSRecordData;
    const CachedResult result = ComputeCachedResult(worksheet, row, column, cell, info && info->m_b1904DateSystem);
    if (!encoded) {
        tokens = CachedResultTokens(result);
        extraBytes.clear();
    }

    // An array formula's cells point at the ARRAY record that follows its first cell, which holds
    // the tokens and the range. The cells of a range an edit broke (or one past the file's last
    // row or column) are written as the plain formulas they each hold.
    const Cell::ArrayFormulaPlace place = cell->GetArrayFormulaPlace_();
    const bool array = encoded && cell->IsArrayFormula_() &&
                       (!place.IsSpread() || (ArrayFormulas::IsInWholeRange(worksheet, row, column, cell) &&
                                              row - place.rowOffset + place.rows - 1 <= kLastFileRow &&
                                              column - place.columnOffset + place.columns - 1 <= kLastFileColumn));
    std::vector<uint8_t> pointer;
    if (array) {
        LittleEndianAppender exp(pointer);
        exp.AppendByte(kXLSWritePtgExp);
        exp.AppendWord(static_cast<uint16_t>(row - place.rowOffset));
        exp.AppendWord(static_cast<uint16_t>(column - place.columnOffset));
    }
    const std::vector<uint8_t>& cellTokens = array ? pointer : tokens;
    const std::vector<uint8_t> noExtra;
    const std::vector<uint8_t>& cellExtra = array ? noExtra : extraBytes;

    std::vector<uint8_t> body;
    body.reserve(kFormulaHeaderLength + cellTokens.size() + cellExtra.size());
    LittleEndianAppender out(body);
    out.AppendWord(static_cast<uint16_t>(row));
    out.AppendWord(static_cast<uint16_t>(column));
    out.AppendWord(XFIndexOfCookie(cookie));
    out.AppendBytes(result.bytes, 8);
    out.AppendWord(0);  // option flags: every cell holds its own formula
    out.AppendZeros(4);
    out.AppendWord(static_cast<uint16_t>(cellTokens.size()));
    out.AppendBytes(cellTokens.data(), cellTokens.size());
    out.AppendBytes(cellExtra.data(), cellExtra.size());
    if (!XLSDocument::WriteRecord(stream, kXLSRecordFormula, body.data(), static_cast<uint16_t>(body.size())))
        return false;
    if (array && place.IsAnchor() && !writeXLSArrayRecord(stream, row, column, place, tokens, extraBytes)) return false;
    if (result.kind == CellBase::CellTypeText) return WriteString(stream, result.text.get());
    return true;
}

}  // namespace tsr::XLSReaderWriter

#include "engine/spreadsheet/functions/CellInfoFunctions.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/foundation/EngineDefaults.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/cells/CellType.h"
#include "engine/spreadsheet/cells/SpreadsheetBaseHelper.h"
#include "engine/spreadsheet/functions/ArgumentValues.h"
#include "platform/foundation/TextServices.h"

namespace tsr {

namespace {

enum class CellInfo {
    Address,
    Col,
    Row,
    Contents,
    Type,
    Prefix,
    Format,
    Color,
    Parentheses,
    Protect,
    Width,
    Filename,
    Unknown
};

CellInfo cellInfoNamed(const std::u16string& name) {
    const std::u16string type = text::ToLower(name);
    if (type == u"address") return CellInfo::Address;
    if (type == u"col") return CellInfo::Col;
    if (type == u"row") return CellInfo::Row;
    if (type == u"contents") return CellInfo::Contents;
    if (type == u"type") return CellInfo::Type;
    if (type == u"prefix") return CellInfo::Prefix;
    if (type == u"format") return CellInfo::Format;
    if (type == u"color") return CellInfo::Color;
    if (type == u"parentheses") return CellInfo::Parentheses;
    if (type == u"protect") return CellInfo::Protect;
    if (type == u"width") return CellInfo::Width;
    if (type == u"filename") return CellInfo::Filename;
    return CellInfo::Unknown;
}

bool numberInfo(CellInfo info) {
    return info == CellInfo::Col || info == CellInfo::Row || info == CellInfo::Color || info == CellInfo::Parentheses ||
           info == CellInfo::Protect || info == CellInfo::Width;
}

// The cell CELL describes: its sheet (the formula's own where the reference names none) and
// position; false (with "#REF!") where the argument is no reference.
struct DescribedCell {
    Worksheet* formulaSheet = nullptr;
    Worksheet* sheet = nullptr;
    uint32_t row = 0;
    uint32_t column = 0;
};

bool describedCell(CellBase* typeArgument, CellBase* reference, uint32_t row, uint32_t column, WorksheetError* error,
                   DescribedCell* out) {
    out->formulaSheet = typeArgument ? typeArgument->GetParentWorksheet() : nullptr;
    out->sheet = out->formulaSheet;
    out->row = row;
    out->column = column;
    if (!reference) return out->sheet != nullptr;
    if (reference->GetType() == CellBase::ValueKindReference) {
        auto* cell = static_cast<CellReference*>(reference);
        if (cell->GetValid() && cell->GetRow() >= 0 && cell->GetCol() >= 0) {
            out->sheet = cell->GetRefWorksheet() ? cell->GetRefWorksheet() : out->formulaSheet;
            out->row = static_cast<uint32_t>(cell->GetRow());
            out->column = static_cast<uint32_t>(cell->GetCol());
            return out->sheet != nullptr;
        }
    } else if (reference->GetType() == CellBase::ValueKindRange) {
        auto* range = static_cast<CellRange*>(reference);
        if (range->GetValid() && range->GetWidth() > 0) {
            out->sheet = range->GetRefWorksheet() ? range->GetRefWorksheet() : out->formulaSheet;
            out->row = range->GetTopRow();
            out->column = range->GetLeftCol();
            return out->sheet != nullptr;
        }
    }
    error->SetErrorType(WorksheetError::ErrorRef);
    return false;
}

CellInfo callCellInfo(const FunctionCall& call, DescribedCell* cell) {
    const std::u16string name = ArgumentValues::Text(call.At(0), call.stack, call.row, call.column, call.error);
    if (Failed(call)) return CellInfo::Unknown;
    const CellInfo info = cellInfoNamed(name);
    if (info == CellInfo::Unknown) {
        call.error->SetInvalidValue();
        return info;
    }
    if (!describedCell(call.At(0), call.Has(1) ? call.At(1) : nullptr, call.row, call.column, call.error, cell)) {
        if (!Failed(call)) call.error->SetErrorType(WorksheetError::ErrorRef);
        return CellInfo::Unknown;
    }
    return info;
}

int32_t heldType(const DescribedCell& described, MutableArray* stack, Ref<Cell>* cell) {
    *cell = described.sheet->GetCell(described.column, described.row);
    if (!*cell) return CellBase::CellTypeEmpty;
    WorksheetError error;
    const int32_t type = (*cell)->GetBaseType(stack, &error);
    return error.HasError() ? CellBase::CellTypeError : type;
}

// The code of a date or a time as the cell shows it: a date, with or without its time, is the
// engine's month/day/year ("D4"); a time alone "D8" (h:mm:ss), "D9" (h:mm), "D6" and "D7" the same
// on the twelve-hour clock.
std::u16string dateTimeCode(const std::u16string& shown) {
    const bool date = shown.find_first_of(u"/-") != std::u16string::npos;
    const auto colons = std::count(shown.begin(), shown.end(), u':');
    if (date || colons == 0) return u"D4";
    const bool twelveHours = shown.find(u"AM") != std::u16string::npos || shown.find(u"PM") != std::u16string::npos;
    if (colons >= 2) return twelveHours ? u"D6" : u"D8";
    return twelveHours ? u"D7" : u"D9";
}

// A cell of the General format holding a date or a time (a formula's) shows it as one, so its code
// is one's.
std::u16string formatCode(CellFormat* format, int32_t heldType, const DescribedCell& cell) {
    std::u16string code;
    const int32_t decimals = format->GetDecimalPlaces();
    const std::u16string places = std::u16string(1, static_cast<char16_t>(u'0' + std::min(std::max(decimals, 0), 9)));
    const auto shown = [&] {
        const Ref<String> text = cell.sheet->GetCellValue(cell.column, cell.row);
        return text ? text->u16() : std::u16string();
    };
    switch (format->GetDisplayType()) {
        case CellFormat::DisplayTypeNumber: code = (format->GetThousandSeparator() ? u"," : u"F") + places; break;
        case CellFormat::DisplayTypeCurrency: code = u"C" + places; break;
        case CellFormat::DisplayTypePercentage: code = u"P" + places; break;
        case CellFormat::DisplayTypeEngineering: code = u"S" + places; break;
        case CellFormat::DisplayTypeDate:
        case CellFormat::DisplayTypeDateTime:
        case CellFormat::DisplayTypeTime: return dateTimeCode(shown());
        default: return heldType == CellBase::CellTypeDateTime ? dateTimeCode(shown()) : u"G";
    }
    if (format->GetRedNegatives()) code += u'-';
    return code;
}

std::u16string addressOf(const DescribedCell& cell) {
    std::u16string address;
    if (cell.sheet != cell.formulaSheet) {
        const Ref<String> name = cell.sheet->GetName();
        address = CellRefBase::QuotedSheetName(name.get()) + u"!";
    }
    SpreadsheetBaseHelper::AppendReferenceString(address, cell.row, cell.column, true, true);
    return address;
}

// The cell whose contents are asked for as a date or a truth value (only "contents" answers in
// those kinds); null, with the error given, for any other type.
Ref<Cell> contentsCell(const FunctionCall& call) {
    DescribedCell described;
    if (callCellInfo(call, &described) != CellInfo::Contents) {
        if (!Failed(call)) call.error->SetInvalidValue();
        return nullptr;
    }
    Ref<Cell> cell;
    heldType(described, call.stack, &cell);
    return cell;
}

enum class SystemInfo { NumFile, Recalc, Release, System, OsVersion, NotKnown, Unknown };

SystemInfo systemInfoNamed(const std::u16string& name) {
    const std::u16string type = text::ToLower(name);
    if (type == u"numfile") return SystemInfo::NumFile;
    if (type == u"recalc") return SystemInfo::Recalc;
    if (type == u"release") return SystemInfo::Release;
    if (type == u"system") return SystemInfo::System;
    if (type == u"osversion") return SystemInfo::OsVersion;
    if (type == u"directory" || type == u"origin" || type == u"memavail" || type == u"memused" || type == u"totmem")
        return SystemInfo::NotKnown;
    return SystemInfo::Unknown;
}

SystemInfo callSystemInfo(const FunctionCall& call) {
    const std::u16string name = ArgumentValues::Text(call.At(0), call.stack, call.row, call.column, call.error);
    if (Failed(call)) return SystemInfo::Unknown;
    const SystemInfo info = systemInfoNamed(name);
    if (info == SystemInfo::Unknown) call.error->SetInvalidValue();
    if (info == SystemInfo::NotKnown) call.error->SetNA();
    return info;
}

std::u16string fromAscii(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

// The written first argument's text, read without an error escaping: GetType only looks.
std::u16string writtenText(Array* args, MutableArray* stack, CellContext* context) {
    CellBase* written = FunctionHandler::WrittenArgument(args, 0);
    if (!written) return std::u16string();
    WorksheetError own;
    const uint32_t row = context ? context->m_uiRow : 0, column = context ? context->m_uiCol : 0;
    const std::u16string text = ArgumentValues::Text(written, stack, row, column, &own);
    return own.HasError() ? std::u16string() : text;
}

}  // namespace

int32_t CellFunctionHandler::GetType(Array* args, MutableArray* stack, CellContext* context, int32_t* displayType,
                                     WorksheetError*) {
    if (displayType) *displayType = m_eDisplayType;
    const CellInfo info = cellInfoNamed(writtenText(args, stack, context));
    if (numberInfo(info)) return CellBase::CellTypeNumber;
    if (info != CellInfo::Contents) return CellBase::CellTypeText;
    FunctionCall call;
    for (uint32_t i = 0; i < WrittenArgumentCount(args); ++i) call.args.push_back(WrittenArgument(args, i));
    WorksheetError own;
    DescribedCell described;
    if (!describedCell(call.At(0), call.At(1), context ? context->m_uiRow : 0, context ? context->m_uiCol : 0, &own,
                       &described))
        return CellBase::BaseTypeUnset;
    Ref<Cell> cell;
    const int32_t type = heldType(described, stack, &cell);
    // An empty cell's contents are the number 0.
    return type == CellBase::CellTypeEmpty || type == CellBase::CellTypeError ? CellBase::CellTypeNumber : type;
}

double CellFunctionHandler::ComputeNumber(const FunctionCall& call, CollectedArgumentIterator*) {
    DescribedCell described;
    const CellInfo info = callCellInfo(call, &described);
    switch (info) {
        case CellInfo::Row: return described.row + 1.0;
        case CellInfo::Col: return described.column + 1.0;
        case CellInfo::Contents: {
            Ref<Cell> cell;
            if (heldType(described, call.stack, &cell) == CellBase::CellTypeEmpty) return 0.0;
            return cell->GetNumberValue(call.stack, call.row, call.column, false, call.error);
        }
        // No protection is read into a workbook, so every cell is locked, as cells are unless a
        // format says otherwise.
        case CellInfo::Protect: return 1.0;
        case CellInfo::Color:
            return described.sheet->GetCellFormat(described.column, described.row)->GetRedNegatives() ? 1.0 : 0.0;
        case CellInfo::Parentheses: return 0.0;
        // Widths are kept in tenths of a character.
        case CellInfo::Width: return std::round(described.sheet->GetColWidth(described.column) / 10.0);
        case CellInfo::Unknown: return 0.0;
        default: call.error->SetInvalidValue(); return 0.0;
    }
}

std::u16string CellFunctionHandler::ComputeText(const FunctionCall& call, CollectedArgumentIterator*) {
    DescribedCell described;
    const CellInfo info = callCellInfo(call, &described);
    if (info == CellInfo::Unknown) return std::u16string();
    Ref<Cell> cell;
    const int32_t type = heldType(described, call.stack, &cell);
    CellFormat* format = described.sheet->GetCellFormat(described.column, described.row);
    switch (info) {
        case CellInfo::Address: return addressOf(described);
        case CellInfo::Type:
            return type == CellBase::CellTypeEmpty ? u"b" : type == CellBase::CellTypeText ? u"l" : u"v";
        case CellInfo::Prefix:
            if (type != CellBase::CellTypeText) return std::u16string();
            return format->GetHAlign() == 1 ? u"^" : format->GetHAlign() == 2 ? u"\"" : u"'";
        case CellInfo::Format: return formatCode(format, type, described);
        case CellInfo::Filename: return std::u16string();
        case CellInfo::Contents: {
            if (!cell) return std::u16string();
            const Ref<String> text = cell->newValue(call.format, false, call.stack, call.row, call.column, call.error);
            return text ? text->u16() : std::u16string();
        }
        default: {
            // A number's type asked for as a text: its digits.
            const double number = ComputeNumber(call, nullptr);
            if (Failed(call)) return std::u16string();
            return fromAscii(std::to_string(static_cast<int64_t>(number)).c_str());
        }
    }
}

Ref<Date> CellFunctionHandler::ComputeDate(const FunctionCall& call, CollectedArgumentIterator*) {
    const Ref<Cell> cell = contentsCell(call);
    return cell ? cell->GetDateValue(call.stack, call.row, call.column, call.error) : nullptr;
}

bool CellFunctionHandler::ComputeLogical(const FunctionCall& call, CollectedArgumentIterator*) {
    const Ref<Cell> cell = contentsCell(call);
    return cell ? cell->GetLogicalValue(call.stack, call.row, call.column, call.error) : false;
}

int32_t InfoFunctionHandler::GetType(Array* args, MutableArray* stack, CellContext* context, int32_t* displayType,
                                     WorksheetError*) {
    if (displayType) *displayType = m_eDisplayType;
    return systemInfoNamed(writtenText(args, stack, context)) == SystemInfo::NumFile ? CellBase::CellTypeNumber
                                                                                     : CellBase::CellTypeText;
}

double InfoFunctionHandler::ComputeNumber(const FunctionCall& call, CollectedArgumentIterator*) {
    const SystemInfo info = callSystemInfo(call);
    if (Failed(call)) return 0.0;
    if (info != SystemInfo::NumFile) {
        call.error->SetInvalidValue();
        return 0.0;
    }
    Worksheet* sheet = call.At(0) ? call.At(0)->GetParentWorksheet() : nullptr;
    Workbook* workbook = sheet ? sheet->GetWorkbook() : nullptr;
    return workbook ? static_cast<double>(workbook->GetWorksheetCount()) : 1.0;
}

std::u16string InfoFunctionHandler::ComputeText(const FunctionCall& call, CollectedArgumentIterator*) {
    const SystemInfo info = callSystemInfo(call);
    if (Failed(call)) return std::u16string();
    switch (info) {
        case SystemInfo::Recalc: return u"Automatic";
        case SystemInfo::Release: return EngineDefaults::GetEngineVersion()->u16();
#if defined(__APPLE__)
        case SystemInfo::System: return u"mac";
#elif defined(_WIN32)
        case SystemInfo::System: return u"pcdos";
#else
        case SystemInfo::System: return u"LINUX";
#endif
        case SystemInfo::OsVersion: {
            utsname name{};
            if (uname(&name) != 0) return u"Unknown";
            return fromAscii(name.sysname) + u" " + fromAscii(name.release);
        }
        case SystemInfo::NumFile:
            return fromAscii(std::to_string(static_cast<int64_t>(ComputeNumber(call, nullptr))).c_str());
        default: call.error->SetInvalidValue(); return std::u16string();
    }
}

}  // namespace tsr

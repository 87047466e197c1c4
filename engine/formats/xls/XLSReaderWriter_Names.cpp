#include "engine/formats/xls/XLSReaderWriter_Names.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/formats/xls/XLSReaderWriter_FormulaWrite.h"
#include "engine/formats/xls/XLSRecord.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"
#include "engine/spreadsheet/grammar/DefinedNameCell.h"
#include "platform/foundation/Null.h"

namespace tsr::XLSReaderWriter {

namespace {

// The second field of a SUPBOOK: this workbook itself, or the add-in functions.
constexpr uint16_t kSupBookSelf = 0x0401;
constexpr uint16_t kSupBookAddIn = 0x3A01;
// The sheet fields of an XTI entry that leads to a supporting workbook as a whole.
constexpr uint16_t kXTIWorkbookLevel = 0xFFFE;
// How many names each set holds.
constexpr uint32_t kNameFunctionCount = 20;
constexpr uint32_t kExternalNameFunctionCount = 93;

constexpr uint32_t kXTIEntryLength = 6;

// A name's option byte and characters, as the string writer of the family writes them.
bool AppendUnicodeString(std::vector<uint8_t>& body, const String* text) {
    MemoryOutputStream out;
    if (!WriteUnicodeString(&out, text)) return false;
    uint32_t length = 0;
    const uint8_t* bytes = out.GetBytes(&length);
    if (bytes) body.insert(body.end(), bytes, bytes + length);
    return true;
}

bool WriteSupBookRecord(BaseBinaryOutputStream* stream, uint16_t sheets, uint16_t marker) {
    std::vector<uint8_t> body;
    LittleEndianAppender out(body);
    out.AppendWord(sheets);
    out.AppendWord(marker);
    return WriteRecordBody(stream, kXLSRecordSupBook, body);
}

void AddFunction(std::vector<int32_t>& list, int32_t function) {
    if (std::find(list.begin(), list.end(), function) == list.end()) list.push_back(function);
}

// Whether a formula anywhere in the workbook, nested calls included, calls a function written
// through a NAME record (external clear) or an EXTERNNAME record (external set).
bool UsesNamedFunctions(Workbook* workbook, bool external) {
    for (int32_t function : GetFormulaFunctionsUsed(workbook)) {
        if (GetFunctionIndex(function) != 255) continue;
        bool isExternal = false;
        if (GetNamedFunctionPosition(function, &isExternal) != 0 && isExternal == external) return true;
    }
    return false;
}

}  // namespace

bool WriteSupBook(BaseBinaryOutputStream* stream, Workbook* workbook) {
    const uint32_t sheets = workbook ? workbook->GetWorksheetCount() : 0;
    return WriteSupBookRecord(stream, static_cast<uint16_t>(std::min<uint32_t>(sheets, 0xFFFF)), kSupBookSelf);
}

bool WriteExternalNames(BaseBinaryOutputStream* stream, XLSInfo* info, Workbook* workbook) {
    if (!info) return true;
    // A flag gathered from the tops of the formulas alone misses =1+EDATE(A1,1); the records
    // must be there for every token that will point at them.
    if (!info->m_names.m_bAnyExternalNameFunctions)
        info->m_names.m_bAnyExternalNameFunctions = UsesNamedFunctions(workbook, true);
    if (!info->m_names.m_bAnyExternalNameFunctions) return true;
    if (!WriteSupBookRecord(stream, 1, kSupBookAddIn)) return false;
    for (uint32_t position = 1; position <= kExternalNameFunctionCount; ++position) {
        Ref<String> name = GetNamedFunctionName(position, true);
        if (!name) return false;
        if (!WriteExternalName(stream, workbook, name.get())) return false;
    }
    return true;
}

bool WriteExternalName(BaseBinaryOutputStream* stream, Workbook* /*workbook*/, const String* name) {
    const uint32_t length = name ? name->length() : 0;
    if (length > 0xFF) return false;
    std::vector<uint8_t> body;
    LittleEndianAppender out(body);
    out.AppendWord(0);  // option flags
    out.AppendWord(0);  // reserved
    out.AppendWord(0);
    out.AppendByte(static_cast<uint8_t>(length));
    if (!AppendUnicodeString(body, name)) return false;
    out.AppendWord(0);  // no formula
    return WriteRecordBody(stream, kXLSRecordExternName, body);
}

std::vector<uint8_t> CreateExternSheet(XLSInfo* info, Workbook* workbook, uint16_t* outLength) {
    const bool addIn = info && info->m_names.m_bAnyExternalNameFunctions;
    // An XTI index is 16 bits: sheets past that could not be named by any token anyway.
    const uint32_t sheets = std::min<uint32_t>(workbook ? workbook->GetWorksheetCount() : 0, addIn ? 0xFFFE : 0xFFFF);
    const uint16_t selfIndex = static_cast<uint16_t>(info ? info->m_names.m_uiReferenceSupbookIndex : 0);
    std::vector<uint8_t> body;
    LittleEndianAppender out(body);
    out.AppendWord(static_cast<uint16_t>(sheets + (addIn ? 1 : 0)));
    for (uint32_t sheet = 0; sheet < sheets; ++sheet) {
        out.AppendWord(selfIndex);
        out.AppendWord(static_cast<uint16_t>(sheet));
        out.AppendWord(static_cast<uint16_t>(sheet));
    }
    if (addIn) {
        // The add-in SUPBOOK is written right after this workbook's own one; its entry comes after
        // the sheets' entries, so that entry i still leads to worksheet i.
        out.AppendWord(static_cast<uint16_t>(selfIndex + 1));
        out.AppendWord(kXTIWorkbookLevel);
        out.AppendWord(kXTIWorkbookLevel);
        info->m_names.m_uiExtNameSupbookIndex = sheets;
    }
    if (outLength) *outLength = static_cast<uint16_t>(std::min<size_t>(body.size(), 0xFFFF));
    return body;
}

bool WriteExternSheet(BaseBinaryOutputStream* stream, XLSInfo* info, Workbook* workbook) {
    uint16_t length = 0;
    const std::vector<uint8_t> body = CreateExternSheet(info, workbook, &length);
    // The first record takes the count and as many whole entries as fit; CONTINUE records the rest.
    const size_t firstLength =
        std::min(body.size(), size_t{2} + (kMaxXLSRecordData - 2) / kXTIEntryLength * kXTIEntryLength);
    if (!XLSDocument::WriteRecord(stream, kXLSRecordExternSheet, body.data(), static_cast<uint16_t>(firstLength)))
        return false;
    const size_t continueLength = kMaxXLSRecordData / kXTIEntryLength * kXTIEntryLength;
    for (size_t offset = firstLength; offset < body.size(); offset += continueLength) {
        const size_t part = std::min(continueLength, body.size() - offset);
        if (!XLSDocument::WriteRecord(stream, kXLSRecordContinue, body.data() + offset, static_cast<uint16_t>(part)))
            return false;
    }
    return true;
}

bool WriteNames(BaseBinaryOutputStream* stream, Workbook* workbook, XLSInfo* info) {
    if (!info) return true;
    if (!info->m_names.m_bAnyNameFunctions) info->m_names.m_bAnyNameFunctions = UsesNamedFunctions(workbook, false);
    if (!info->m_names.m_bAnyNameFunctions) return true;
    for (uint32_t position = 1; position <= kNameFunctionCount; ++position) {
        Ref<String> name = GetNamedFunctionName(position, false);
        if (!name) return false;
        if (!WriteName(stream, name.get())) return false;
    }
    return true;
}

bool WriteName(BaseBinaryOutputStream* stream, const String* name) {
    const uint32_t length = name ? name->length() : 0;
    if (length > 0xFF) return false;
    std::vector<uint8_t> body;
    LittleEndianAppender out(body);
    out.AppendWord(0x000B);  // hidden, function, procedure
    out.AppendByte(0);  // keyboard shortcut
    out.AppendByte(static_cast<uint8_t>(length));
    out.AppendWord(2);  // formula length
    out.AppendWord(0);  // reserved
    out.AppendWord(0);  // a workbook-level name
    out.AppendZeros(4);  // menu, description, help and status-bar texts: none
    if (!AppendUnicodeString(body, name)) return false;
    out.AppendByte(0x1C);  // the formula: the error constant "#NAME?"
    out.AppendByte(0x1D);
    return WriteRecordBody(stream, kXLSRecordName, body);
}

namespace {

// The built-in names in the order of their codes.
constexpr std::u16string_view kBuiltInNames[] = {
    u"Consolidate_Area", u"Auto_Open",       u"Auto_Close",   u"Extract",        u"Database",
    u"Criteria",         u"Print_Area",      u"Print_Titles", u"Recorder",       u"Data_Form",
    u"Auto_Activate",    u"Auto_Deactivate", u"Sheet_Title",  u"_FilterDatabase"};
constexpr std::u16string_view kBuiltInPrefix = u"_xlnm.";

}  // namespace

int32_t BuiltInNameCode(const String* name) {
    const std::u16string_view text = name ? name->view() : std::u16string_view();
    if (text.size() <= kBuiltInPrefix.size() || text.substr(0, kBuiltInPrefix.size()) != kBuiltInPrefix) return -1;
    const std::u16string_view rest = text.substr(kBuiltInPrefix.size());
    for (size_t code = 0; code < std::size(kBuiltInNames); ++code) {
        const std::u16string_view known = kBuiltInNames[code];
        if (known.size() != rest.size()) continue;
        bool same = true;
        for (size_t i = 0; same && i < known.size(); ++i) {
            const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
            same = lower(known[i]) == lower(rest[i]);
        }
        if (same) return int32_t(code);
    }
    return -1;
}

Ref<String> BuiltInNameOfCode(uint32_t code) {
    if (code >= std::size(kBuiltInNames)) return nullptr;
    return String::create(std::u16string(kBuiltInPrefix) + std::u16string(kBuiltInNames[code]));
}

bool WriteDefinedNames(BaseBinaryOutputStream* stream, Workbook* workbook, XLSInfo* info) {
    if (!workbook) return true;
    // Each written name's record is known before any definition is encoded, so a definition may
    // use a name written after it. The records before these: the future functions' names, when
    // they are written.
    std::vector<std::pair<NamedValue*, int32_t>> written;
    uint32_t record = info && info->m_names.m_bAnyNameFunctions ? kNameFunctionCount : 0;
    for (uint32_t i = 0; i < workbook->GetNamedValueCount(); ++i) {
        NamedValue* named = workbook->GetNamedValue(i);
        const uint32_t length = named && named->GetName() ? named->GetName()->length() : 0;
        if (!named || !named->GetValue() || length == 0 || length > 0xFF) continue;
        const int32_t scope = named->GetScope() ? workbook->FindWorksheetIndex(named->GetScope()) : -1;
        if (named->GetScope() && (scope < 0 || scope > 0xFFFE)) continue;
        written.emplace_back(named, scope);
        if (info) info->m_names.m_definedNameRecords[named] = ++record;
    }
    for (const auto& [named, scope] : written) {
        CellBase* definition = named->GetValue();
        // A name's relative row and column are offsets from the cell that uses it, 16 and 8 bits
        // with their signs; the model keeps them as places from A1, around the sheet's edges.
        Ref<CellBase> placed = definition->copy(definition->GetParentWorksheet());
        if (DefinedNameCell::IsRelativeDefinition(placed.get()))
            ForEachDefinitionReference(placed.get(), [](CellRefBase* reference) {
                const auto offset = [](int64_t place, int64_t size, int64_t bits) {
                    const int64_t signedOffset = place >= size / 2 ? place - size : place;
                    return uint32_t((((signedOffset & ((int64_t(1) << bits) - 1)) - place) % size + size) % size);
                };
                const uint32_t rows =
                    reference->GetRowFixed() ? 0 : offset(reference->GetRow(), CellRefBase::kMaxRows, 16);
                const uint32_t columns =
                    reference->GetColFixed() ? 0 : offset(reference->GetCol(), CellRefBase::kMaxColumns, 8);
                reference->MoveRelativePartsAround_(rows, columns);
            });
        std::vector<uint8_t> tokens;
        std::vector<Ref<CellArray>> extra;
        {
            NameFormulaScope nameFormula;
            const bool top = placed->GetType() == CellBase::ValueKindCell;
            // What the format cannot hold (an array constant, a definition too deep) keeps the
            // record, so the later records keep their numbers, with the error it evaluates to.
            if (!AppendFormulaCellBaseToken(info, tokens, placed.get(), 0, 0, extra, top) || !extra.empty() ||
                tokens.empty() || tokens.size() > 0xFFFF)
                tokens = {0x1C, 0x1D};
        }
        // A built-in name is its code, flagged; the filter's range is a hidden one.
        const int32_t builtIn = BuiltInNameCode(named->GetName());
        const uint32_t length = builtIn >= 0 ? 1 : named->GetName()->length();
        std::vector<uint8_t> body;
        LittleEndianAppender out(body);
        out.AppendWord(builtIn < 0 ? 0 : builtIn == 13 ? 0x0021 : 0x0020);
        out.AppendByte(0);  // keyboard shortcut
        out.AppendByte(static_cast<uint8_t>(length));
        out.AppendWord(static_cast<uint16_t>(tokens.size()));
        out.AppendWord(0);  // reserved
        out.AppendWord(static_cast<uint16_t>(scope + 1));  // 0: the workbook's
        out.AppendZeros(4);  // menu, description, help and status-bar texts: none
        const Ref<String> written = builtIn >= 0 ? String::create(std::u16string(1, char16_t(builtIn))) : nullptr;
        if (!AppendUnicodeString(body, builtIn >= 0 ? written.get() : named->GetName())) return false;
        body.insert(body.end(), tokens.begin(), tokens.end());
        if (!WriteRecordBody(stream, kXLSRecordName, body)) return false;
    }
    return true;
}

std::vector<int32_t> GetFormulaFunctionsUsed(Workbook* workbook) {
    std::vector<int32_t> functions;
    if (!workbook) return functions;
    // The trees are walked with a list of pending operands rather than by recursion, so a deeply
    // nested formula costs memory, not stack.
    std::vector<CellBase*> pending;
    for (uint32_t index = 0; index < workbook->GetWorksheetCount(); ++index) {
        Worksheet* sheet = workbook->FindWorksheetByIndex(index);
        if (!sheet) continue;
        const uint32_t rows = sheet->GetRowCount();
        const uint32_t columns = sheet->GetColCount();
        for (uint32_t row = 0; row < rows; ++row) {
            for (uint32_t column = 0; column < columns; ++column) {
                Ref<Cell> cell = sheet->GetCell(column, row);
                if (!cell || cell->GetCellType() != CellBase::CellTypeFormula) continue;
                // A tree decoded for this walk alone lives as long as the walk.
                const Ref<CalculatedCell> root = cell->GetFormulaNode();
                pending.push_back(cell.get());
                while (!pending.empty()) {
                    CellBase* operand = pending.back();
                    pending.pop_back();
                    if (!operand || operand->GetType() != CellBase::ValueKindCell) continue;
                    auto* formulaCell = static_cast<Cell*>(operand);
                    if (formulaCell->GetCellType() != CellBase::CellTypeFormula) continue;
                    CalculatedCell* node = formulaCell == cell.get() ? root.get() : formulaCell->GetCalculatedCell();
                    if (!node) continue;
                    if (node->GetType() == CalculatedCell::NodeFunction) {
                        AddFunction(functions, node->GetFunction());
                        MutableArray* arguments = node->GetArgs_();
                        const uint32_t count = arguments ? arguments->count() : 0;
                        // Pushed last to first, so calls are listed in the order they are written.
                        for (uint32_t argument = count; argument > 0; --argument) {
                            Object* entry = arguments->objectAtIndex(argument - 1);
                            if (entry && entry != Null::null()) pending.push_back(cast<CellBase>(entry));
                        }
                    } else {
                        if (node->GetRHS()) pending.push_back(node->GetRHS());
                        if (node->GetLHS()) pending.push_back(node->GetLHS());
                    }
                }
            }
        }
    }
    return functions;
}

}  // namespace tsr::XLSReaderWriter

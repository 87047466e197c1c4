// Opening a binary workbook: finding the workbook stream, the walk over the globals and the
// worksheets, and the workbook that results.
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/formats/xls/XLSReaderWriter_FormulaRead.h"
#include "engine/formats/xls/XLSRecord.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/formats/xls/XLSSpreadsheetModifier.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/grammar/DefinedNameCell.h"
#include "platform/foundation/Exception.h"

namespace tsr::XLSReaderWriter {

namespace {

void ReportProgress(XLSInfo* info, const MemoryInputStream* stream) {
    if (info->m_pUIInfo) info->m_pUIInfo->Progress(static_cast<int32_t>(stream->GetOffset() & 0x7FFFFFFF));
}

// The workbook stream of a compound file ("Workbook", else the older "Book"); null when the bytes
// are no compound file or hold neither stream.
Ref<MutableData> ReadStreamFromCompound(BaseBinaryInputStream* stream, ErrorOb* error) {
    static const char16_t* const kNames[] = {u"\\Workbook", u"\\Book"};
    for (const char16_t* name : kNames) {
        stream->SetOffset(0);
        uint32_t length = 0;
        Ref<String> path = String::create(std::u16string_view(name));
        Ref<MutableData> data;
        try {
            data = CompoundFileHelper::ReadStreamFromCompoundStream(stream, path.get(), &length, error);
        } catch (const Exception&) {
            data = nullptr;
        }
        if (data && data->length() > 0) return data;
    }
    stream->SetOffset(0);
    return nullptr;
}

// The charts (chart substreams, embedded or chart sheets), comments (NOTE records) and pictures
// (objects of the picture kind) of a workbook stream, none of which the workbook model holds, so
// that a copy made from the model can name what it is short of. Walked after the read, when a
// protected stream's bodies have been decrypted in place.
WorkbookPartCounts countXLSPartsNotHeld(const uint8_t* bytes, uint32_t length) {
    constexpr uint16_t kChartSubstream = 0x0020;
    constexpr uint16_t kNoteRecord = 0x001C;
    constexpr uint16_t kCommonObjectData = 0x0015;
    constexpr uint16_t kPictureObject = 0x0008;
    WorkbookPartCounts counts;
    const LittleEndianReader stream(bytes, length);
    for (uint64_t at = 0; stream.HasAt(at, 4);) {
        const uint16_t number = stream.WordAt(at);
        const uint16_t size = stream.WordAt(at + 2);
        const uint64_t body = at + 4;
        if (number == kXLSRecordBOF && size >= 4 && stream.HasAt(body, 4) &&
            stream.WordAt(body + 2) == kChartSubstream) {
            ++counts.charts;
        } else if (number == kNoteRecord) {
            ++counts.comments;
        } else if (number == kXLSRecordObj && size >= 6 && stream.HasAt(body, 6) &&
                   stream.WordAt(body) == kCommonObjectData && stream.WordAt(body + 4) == kPictureObject) {
            ++counts.pictures;
        }
        at = body + size;
    }
    return counts;
}

// Every defined name with a formula becomes the workbook's name with its own definition, a sheet's
// own (its itab) with that sheet as its scope: one fixed cell or range as that reference, anything
// else as its formula. Built-in names and names of functions are left out, as are definitions the
// decoder cannot read. Formulas that use a name keep it.
void SetupWorkbookNamesFromXLSNames(XLSInfo* info, Workbook* workbook) {
    const XLSInfoNames& names = info->m_names;
    if (!workbook->FindWorksheetByIndex(0)) return;
    // Each kept name, with its scope, in the records' order; the first of a spelling in each scope
    // counts, as formulas read them.
    std::vector<std::pair<size_t, Worksheet*>> kept;
    for (size_t i = 0; i < names.m_pNames.size() && i < names.m_pNameFormulas.size(); ++i) {
        const std::vector<uint8_t>& tokens = names.m_pNameFormulas[i];
        if (!names.m_pNames[i] || names.m_pNames[i]->empty() || tokens.empty() || tokens.size() > 0xFFFF) continue;
        if (i < names.m_nameIsSpecial.size() && names.m_nameIsSpecial[i]) continue;
        const uint16_t itab = i < names.m_nameSheets.size() ? names.m_nameSheets[i] : 0;
        Worksheet* scope = itab > 0 ? workbook->FindWorksheetByIndex(itab - 1u) : nullptr;
        if (itab > 0 && !scope) continue;
        if (workbook->FindNamedValueIndex(names.m_pNames[i].get(), scope) >= 0) continue;
        // Held first without a definition, so that a definition using a later name keeps it.
        workbook->AddNamedValue(names.m_pNames[i].get(), nullptr, scope);
        kept.emplace_back(i, scope);
    }
    for (const auto& [i, scope] : kept) {
        const std::vector<uint8_t>& tokens = names.m_pNameFormulas[i];
        Worksheet* home = scope ? scope : workbook->FindWorksheetByIndex(0);
        const auto drop = [&, i = i, scope = scope] { workbook->DeleteNamedValue(names.m_pNames[i].get(), scope); };
        uint32_t position = 0;
        Ref<MutableArray> stack;
        try {
            stack = ParseExpression(info, home, tokens.data(), uint32_t(tokens.size()), position,
                                    uint16_t(tokens.size()), 0, 0, nullptr);
        } catch (const Exception&) {
            drop();
            continue;
        }
        Ref<CellBase> definition =
            stack && stack->count() == 1 ? Ref<CellBase>(cast<CellBase>(stack->firstObject())) : nullptr;
        auto* reference = cast<CellRefBase>(definition.get());
        if (!definition || (reference && !reference->GetValid())) {
            drop();
            continue;
        }
        definition->SetBracketed(false);
        if (auto* cell = cast<Cell>(definition.get()); cell && cell->GetCellType() != CellBase::CellTypeFormula) {
            // A constant is kept as the formula of it.
            Ref<Cell> formula = Cell::cell(home);
            formula->SetConstantValue(definition);
            definition = formula;
        }
        // A name's relative row and column are offsets from the cell that uses it (16 and 8 bits
        // with their signs); the model keeps them as places from A1, around the sheet's edges.
        ForEachDefinitionReference(definition.get(), [](CellRefBase* reference) {
            const auto place = [](int64_t raw, int64_t size, int64_t bits) {
                const int64_t half = int64_t(1) << (bits - 1);
                const int64_t low = raw & ((int64_t(1) << bits) - 1);
                const int64_t offset = low >= half ? low - (int64_t(1) << bits) : low;
                return uint32_t(((offset - raw) % size + size) % size);
            };
            const uint32_t rows = reference->GetRowFixed() ? 0 : place(reference->GetRow(), CellRefBase::kMaxRows, 16);
            const uint32_t columns =
                reference->GetColFixed() ? 0 : place(reference->GetCol(), CellRefBase::kMaxColumns, 8);
            if (rows != 0 || columns != 0) reference->MoveRelativePartsAround_(rows, columns);
        });
        // In place of the held entry, where it stood.
        const int32_t at = workbook->FindNamedValueIndex(names.m_pNames[i].get(), scope);
        if (NamedValue* held = at >= 0 ? workbook->GetNamedValue(uint32_t(at)) : nullptr)
            held->SetValue_(definition.get());
    }
}

// Steps 3 to 8 of a read, shared by the file, data and stream entry points. The bytes are
// decrypted in place when the workbook is protected, so they must be the caller's own copy.
Ref<Workbook> ReadWorkbookFromBytes(MutableData* bytes, ErrorOb* error, WorkbookUIInfo* uiInfo, bool fromFile) {
    if (!bytes || bytes->length() == 0 || bytes->length() > 0xFFFFFFFFu) return nullptr;
    Ref<MemoryInputStream> stream =
        make<MemoryInputStream>(bytes->mutableBytes(), static_cast<uint32_t>(bytes->length()));

    Ref<Workbook> workbook = make<Workbook>();
    Ref<XLSSpreadsheetModifier> modifier = make<XLSSpreadsheetModifier>(workbook.get());
    workbook->SetSpreadsheetModifier(modifier);
    bool previousInternalCalls = false;
    if (fromFile) previousInternalCalls = workbook->SetInternalCallsAllowed(true);
    Ref<XLSInfo> info = make<XLSInfo>(workbook.get(), uiInfo);
    modifier->m_pXLSInfo = info;
    if (uiInfo) uiInfo->SetExtent(static_cast<int32_t>(stream->GetLength() & 0x7FFFFFFF));

    if (!ReadHeader(stream.get(), info.get(), workbook.get(), error)) return nullptr;
    if (fromFile) SetWorkbookDefaultFont(workbook.get(), info.get());
    SetupWorkbookNamesFromXLSNames(info.get(), workbook.get());

    // A cell's cached result clears every sheet's caches; while the sheets are read that is done
    // once, after the last sheet, not once per cell.
    const uint32_t count = workbook->GetWorksheetCount();
    workbook->DeferCacheClearing();
    for (uint32_t i = 0; i < count; ++i) {
        Worksheet* worksheet = workbook->FindWorksheetByIndex(i);
        if (!ReadWorksheet(stream.get(), info.get(), workbook.get(), worksheet, i)) return nullptr;
    }
    workbook->EndDeferredCacheClearing();
    if (fromFile) workbook->SetInternalCallsAllowed(previousInternalCalls);
    // The record handlers point into the stream's bytes only while they run; the context keeps
    // copies of what it needs.
    info->m_currentSheet.m_pCurrentWorksheet = nullptr;
    if (uiInfo)
        uiInfo->m_readPartsNotHeld = countXLSPartsNotHeld(bytes->bytes(), static_cast<uint32_t>(bytes->length()));
    workbook->SetClean(true);
    return workbook;
}

}  // namespace

Ref<Workbook> NewWorkbookForXLS() {
    Ref<Workbook> workbook = make<Workbook>();
    // Made before the modifier exists, so the first sheet has no low-level sheet.
    workbook->CreateEmptyWorksheet(String::literal(u"Sheet 1").get());
    Ref<XLSSpreadsheetModifier> modifier = make<XLSSpreadsheetModifier>(workbook.get());
    modifier->m_pXLSInfo = make<XLSInfo>(workbook.get(), nullptr);
    workbook->SetSpreadsheetModifier(modifier);
    return workbook;
}

Ref<Workbook> WorkbookFromXLSFile(const String* path, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    try {
        if (!path) return nullptr;
        Ref<MemoryInputStream> file = RirizoReruzu::StreamFromFile(path);
        if (!file || file->GetLength() == 0) return nullptr;
        Ref<MutableData> bytes = ReadStreamFromCompound(file.get(), error);
        if (!bytes) {
            uint32_t length = 0;
            bytes = ReadWorkbookStreamFromStream(file.get(), &length, error);
        }
        // The workbook stream is a copy of its own: the file's bytes need not stay in memory
        // beside the workbook being built from it.
        file = nullptr;
        return ReadWorkbookFromBytes(bytes.get(), error, uiInfo, true);
    } catch (const Exception&) {
    } catch (const std::bad_alloc&) {
    }
    return nullptr;
}

Ref<Workbook> WorkbookFromXLSData(const Data* data, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    try {
        if (!data || data->length() == 0 || data->length() > 0xFFFFFFFFu) return nullptr;
        MemoryInputStream stream(data->bytes(), static_cast<uint32_t>(data->length()));
        return WorkbookFromXLSStream(&stream, error, uiInfo);
    } catch (const Exception&) {
    } catch (const std::bad_alloc&) {
    }
    return nullptr;
}

Ref<Workbook> WorkbookFromXLSStream(MemoryInputStream* stream, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    try {
        if (!stream || stream->GetLength() == 0) return nullptr;
        Ref<MutableData> bytes = ReadStreamFromCompound(stream, error);
        if (!bytes) {
            uint32_t length = 0;
            bytes = ReadWorkbookStreamFromStream(stream, &length, error);
        }
        return ReadWorkbookFromBytes(bytes.get(), error, uiInfo, false);
    } catch (const Exception&) {
    } catch (const std::bad_alloc&) {
    }
    return nullptr;
}

Ref<MutableData> ReadWorkbookStreamFromFile(const String* path, uint32_t* length, ErrorOb* error) {
    if (length) *length = 0;
    if (!path) return nullptr;
    Ref<MemoryInputStream> file = RirizoReruzu::StreamFromFile(path);
    if (!file) return nullptr;
    return ReadWorkbookStreamFromStream(file.get(), length, error);
}

Ref<MutableData> ReadWorkbookStreamFromStream(BaseBinaryInputStream* stream, uint32_t* length, ErrorOb*) {
    if (length) *length = 0;
    if (!stream) return nullptr;
    const uint32_t total = stream->GetLength();
    if (length) *length = total;
    const uint32_t remaining = stream->GetBytesRemaining();
    if (remaining == 0) return nullptr;
    std::vector<uint8_t> bytes(remaining);
    uint32_t read = 0;
    while (read < remaining) {
        const int32_t n = stream->ReadData(bytes.data(), read, remaining - read);
        if (n <= 0) break;
        read += static_cast<uint32_t>(n);
    }
    if (read == 0) return nullptr;
    bytes.resize(read);
    return MutableData::create(std::move(bytes));
}

bool InterpretBOFData(XLSInfo*, const uint8_t* body, uint32_t length, uint16_t* version, uint16_t* type) {
    const LittleEndianReader bof(body, length);
    if (version) *version = bof.WordAt(0);
    if (type) *type = bof.WordAt(2);
    return true;
}

bool ReadHeader(MemoryInputStream* stream, XLSInfo* info, Workbook* workbook, ErrorOb* error) {
    if (!stream || !info || !workbook) return false;
    const uint32_t start = stream->GetOffset();
    uint16_t number = 0;
    uint16_t length = 0;
    uint8_t* raw = nullptr;
    if (!XLSDocument::ReadRecord(stream, &number, &raw, &length)) return false;
    XLSRecordBody bof(raw);
    if (!IsXLSRecordBOFNumber(number)) return false;
    uint16_t version = 0;
    uint16_t type = 0;
    InterpretBOFData(info, bof.get(), length, &version, &type);
    if (IsXLSBOFOlderThanBiff8(number, version)) {
        // Read as BIFF8 its records would give wrong cells: the whole workbook is refused.
        if (error) {
            error->SetError(String::literal(u"unsupported: older than BIFF8"));
            error->SetErrorCode(kXLSErrorOlderThanBiff8);
        }
        return false;
    }
    info->m_wBIFFVersion = version;

    if (type != kXLSSubstreamGlobals) {
        // A stream of a single sheet: the sheet is read from this very BOF.
        workbook->DoCreateWorksheet(String::literal(u"Sheet1").get(), 0, 0, true);
        return stream->SetOffset(start);
    }

    for (;;) {
        raw = nullptr;
        bool read = false;
        read = XLSDocument::ReadRecord(stream, &number, &raw, &length);
        XLSRecordBody body(raw);
        if (!read) {
            ReportProgress(info, stream);
            return false;
        }
        if (number == kXLSRecordEOF) {
            ReportProgress(info, stream);
            return true;
        }
        uint8_t* handed = body.release();
        const bool handled = HandleHeaderRecord(info, workbook, number, &handed, length, error);
        body.reset(handed);
        if (!handled) {
            ReportProgress(info, stream);
            return false;
        }
        if (info->EncryptedFile()) {
            // A failed decryption would only give garbled records: the read fails instead.
            const bool decrypted = DecryptXLS(stream, info);
            info->m_encryption.m_pEncryptionSalt.clear();
            if (!decrypted) return false;
        }
        ReportProgress(info, stream);
    }
}

void SetWorkbookDefaultFont(Workbook* workbook, XLSInfo* info) {
    if (!workbook || !info) return;
    FontRecord* font = info->FindFontRecordByIndex(0);
    if (!font) return;
    Ref<CellFormat> format = make<CellFormat>();
    format->SetFontSize_(font->m_iFontSize);
    format->SetFontFamily_(font->m_cbFamily);
    format->SetCharset(font->m_cbCharSet);
    format->SetFontName(font->m_psFontName_.get());
    workbook->SetDefaultFont(format.get());
}

}  // namespace tsr::XLSReaderWriter

#include "engine/spreadsheet/CSVHelper.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/foundation/Utf.h"

namespace tsr {

CSVFileLengthCacheObject::CSVFileLengthCacheObject(const String* file, bool utf8Encoded, uint32_t length)
    : m_psFile(String::create(file ? file->view() : std::u16string_view())),
      m_bUTF8Encoded(utf8Encoded),
      m_uiLength(length) {}

namespace CSVHelper {

namespace {

constexpr char16_t kQuote = u'"';

// --- decoding --------------------------------------------------------------------------------------

std::u16string DecodeUTF16(const uint8_t* bytes, size_t length, bool bigEndian) {
    std::u16string text;
    text.reserve(length / 2);
    for (size_t i = 0; i + 1 < length; i += 2) {
        text.push_back(bigEndian ? char16_t(bytes[i] << 8 | bytes[i + 1]) : char16_t(bytes[i + 1] << 8 | bytes[i]));
    }
    return text;
}

// --- the length cache ----------------------------------------------------------------------------

std::mutex& CacheLock() {
    static std::mutex lock;
    return lock;
}

std::vector<Ref<CSVFileLengthCacheObject>>& Cache() {
    static std::vector<Ref<CSVFileLengthCacheObject>> entries;
    return entries;
}

// Called with the lock held.
uint32_t FindLocked(const String* file, bool utf8Encoded) {
    const std::vector<Ref<CSVFileLengthCacheObject>>& entries = Cache();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i]->m_bUTF8Encoded == utf8Encoded && RirizoReruzu::MatchStringNoCase(entries[i]->m_psFile, file)) {
            return uint32_t(i);
        }
    }
    return 0xFFFFFFFFu;
}

}  // namespace

Ref<String> DecodeCSVBytes(const uint8_t* bytes, uint32_t length) {
    if (!bytes && length != 0) return nullptr;
    if (length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        return String::create(DecodeUTF16(bytes + 2, length - 2, false));
    if (length >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
        return String::create(DecodeUTF16(bytes + 2, length - 2, true));
    if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        bytes += 3;
        length -= 3;
    }
    const std::string_view view(reinterpret_cast<const char*>(bytes), length);
    if (std::optional<std::u16string> text = utf::decodeUTF8(view)) return String::create(std::move(*text));
    // Not UTF-8: the single-byte encoding most such files are in. Its five unassigned bytes keep
    // their own code points, so no byte is ever lost.
    std::u16string text;
    text.reserve(length);
    for (uint32_t i = 0; i < length; ++i) {
        const uint8_t byte = bytes[i];
        if (byte < 0x80) {
            text.push_back(char16_t(byte));
        } else if (std::optional<std::u16string> one = DecodeBytes(&bytes[i], 1, Encoding::WindowsCP1252);
                   one && one->size() == 1) {
            text.push_back((*one)[0]);
        } else {
            text.push_back(char16_t(byte));
        }
    }
    return String::create(std::move(text));
}

Ref<Workbook> ReadWorkbookFromCSVBytes(const uint8_t* bytes, uint32_t length, MutableString* problem) {
    Ref<String> text = DecodeCSVBytes(bytes, length);
    if (!text) return nullptr;
    Ref<MutableString> beyond = MutableString::create();
    Ref<Worksheet> sheet = ImportCSV(text, u',', beyond);
    if (problem && beyond->length() != 0) problem->setString(beyond->view());
    if (!sheet) return nullptr;
    Ref<Workbook> workbook = make<Workbook>();
    // The localized name of the key "SHEET_X" with "{0}" as 1; the key has no text of its own yet.
    sheet->HighLevelSetName(String::literal(u"Sheet1"));
    workbook->AddWorksheet_(sheet);
    return workbook;
}

Ref<Workbook> ReadWorkbookFromCSVData(const Data* bytes, MutableString* problem) {
    if (!bytes) return nullptr;
    if (bytes->length() > 0xFFFFFFFFu) {
        if (problem) problem->setString(u"the file is larger than 4 GB, more than a sheet holds");
        return nullptr;
    }
    return ReadWorkbookFromCSVBytes(bytes->bytes(), uint32_t(bytes->length()), problem);
}

Ref<Workbook> ReadWorkbookFromCSVFile(const String* path, MutableString* problem) {
    Ref<Data> bytes = RirizoReruzu::ReadDataFromFile(path);
    if (!bytes) return nullptr;
    return ReadWorkbookFromCSVData(bytes, problem);
}

// --- import --------------------------------------------------------------------------------------

std::string WithDigitGroups(uint64_t number) {
    std::string digits = std::to_string(number);
    for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(size_t(i), ",");
    return digits;
}

namespace {

// Whether the field about to be entered at (column, row) lies past the sheet; says so in beyond.
bool CSVFieldBeyondSheet(uint32_t row, uint32_t column, MutableString* beyond) {
    if (row >= Worksheet::kMaxRows) {
        beyond->setString(String::fromUTF8("row " + WithDigitGroups(uint64_t(row) + 1) +
                                           " is past the last row a sheet holds (" +
                                           WithDigitGroups(Worksheet::kMaxRows) + ")")
                              ->view());
        return true;
    }
    if (column >= Worksheet::kMaxCols) {
        beyond->setString(String::fromUTF8("row " + WithDigitGroups(uint64_t(row) + 1) + " has more than " +
                                           WithDigitGroups(Worksheet::kMaxCols) + " fields, the columns a sheet holds")
                              ->view());
        return true;
    }
    return false;
}

// Walks the fields of comma-separated text by the dialect above, calling field(row, column,
// start, length) for each (length counts the quotes; 0 for an empty field between separators,
// which is still a field); stops early when field answers false.
template <typename Field>
bool ForEachCSVField(std::u16string_view units, char16_t separator, Field field) {
    const uint32_t count = uint32_t(units.size());
    uint32_t row = 0;
    uint32_t column = 0;
    uint32_t fieldStart = 0;
    uint32_t fieldLength = 0;
    bool quoted = false;
    for (uint32_t i = 0; i < count; ++i) {
        const char16_t c = units[i];
        if (quoted) {
            if (c == kQuote && i + 1 < count && units[i + 1] == kQuote) {
                fieldLength += 2;
                ++i;
            } else {
                if (c == kQuote) quoted = false;
                ++fieldLength;
            }
            continue;
        }
        if (c == kQuote && fieldLength == 0) {
            quoted = true;
            ++fieldLength;
        } else if (c == separator) {
            if (!field(row, column, fieldStart, fieldLength)) return false;
            ++column;
            fieldStart = i + 1;
            fieldLength = 0;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < count && units[i + 1] == u'\n') ++i;
            if (fieldLength != 0 && !field(row, column, fieldStart, fieldLength)) return false;
            fieldStart = i + 1;
            fieldLength = 0;
            column = 0;
            ++row;
        } else {
            ++fieldLength;
        }
    }
    return fieldLength == 0 || field(row, column, fieldStart, fieldLength);
}

// Every imported cell is given a format of its own, and nearly all of them are alike (a general
// number, a text, a date of one kind): alike ones are made one shared format, which a later edit
// of any of those cells copies first. This keeps a format's couple of hundred bytes from being
// paid for every cell of a large file.
class CSVImportFormatSharing {
public:
    void Share(Cell* cell) {
        CellFormat* format = cell ? cell->GetFormat() : nullptr;
        if (!format || format->IsShared_() || format->GetCookie() || format->GetXLSFormat_()) return;
        for (const Ref<CellFormat>& shared : m_shared) {
            if (shared->HasSameFields_(*format)) {
                cell->SetFormat(shared);
                return;
            }
        }
        // A file of many differing formats is left as it is rather than searched through per cell.
        if (m_shared.size() >= kMostSharedFormats) return;
        format->SetShared_();
        m_shared.emplace_back(format);
    }

private:
    static constexpr size_t kMostSharedFormats = 16;
    std::vector<Ref<CellFormat>> m_shared;
};

}  // namespace

Ref<Worksheet> ImportCSV(const String* text, char16_t separator, MutableString* beyondLimits) {
    Ref<Worksheet> sheet = Worksheet::worksheet();
    if (!text) return sheet;
    // Text too large for a sheet is refused before any cell is made, so the refusal comes at once.
    if (beyondLimits &&
        !ForEachCSVField(text->view(), separator, [&](uint32_t row, uint32_t column, uint32_t, uint32_t) {
            return !CSVFieldBeyondSheet(row, column, beyondLimits);
        })) {
        return nullptr;
    }
    // The cells are entered as a file reader enters them: no caches to clear on every field.
    const bool caching = sheet->EnableCaching(false);
    WorksheetError error;
    CSVImportFormatSharing formats;
    ForEachCSVField(text->view(), separator, [&](uint32_t row, uint32_t column, uint32_t start, uint32_t length) {
        const uint32_t at = column;
        AddCell(sheet, row, &column, text, &start, &length, &error);
        if (Worksheet::IsInsideSheet(at, row)) formats.Share(sheet->GetCell(at, row));
        return true;
    });
    sheet->EnableCaching(caching);
    return sheet;
}

void AddCell(Worksheet* worksheet, uint32_t row, uint32_t* column, const String* text, uint32_t* fieldStart,
             uint32_t* fieldLength, WorksheetError* error) {
    if (!worksheet || !column || !text || !fieldStart || !fieldLength) return;
    if (error) error->ResetError();
    const std::u16string_view units = text->view();
    const size_t start = std::min<size_t>(*fieldStart, units.size());
    std::u16string_view field = units.substr(start, *fieldLength);
    if (field.size() >= 2 && field.front() == kQuote && field.back() == kQuote)
        field = field.substr(1, field.size() - 2);
    std::u16string value;
    value.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        value.push_back(field[i]);
        if (field[i] == kQuote && i + 1 < field.size() && field[i + 1] == kQuote) ++i;
    }
    // Positions past the sheet's limits are skipped by the entry; the import goes on regardless.
    worksheet->DoSetCellValue(*column, row, String::create(std::move(value)), error, -1, 0, true);
    if (*column != 0xFFFFFFFFu) ++*column;
    *fieldLength = 0;
}

// --- the length cache ----------------------------------------------------------------------------

uint32_t FindCachedCSVLength(const String* file, bool utf8Encoded) {
    std::lock_guard<std::mutex> guard(CacheLock());
    return FindLocked(file, utf8Encoded);
}

void CacheCSVLength(const String* file, bool utf8Encoded, uint32_t length) {
    std::lock_guard<std::mutex> guard(CacheLock());
    const uint32_t index = FindLocked(file, utf8Encoded);
    if (index == 0xFFFFFFFFu) {
        Cache().push_back(make<CSVFileLengthCacheObject>(file, utf8Encoded, length));
    } else {
        Cache()[index]->m_uiLength = length;
    }
}

bool CSVLengthCached(const String* file, bool utf8Encoded, uint32_t* outLength) {
    std::lock_guard<std::mutex> guard(CacheLock());
    const uint32_t index = FindLocked(file, utf8Encoded);
    if (index == 0xFFFFFFFFu) return false;
    if (outLength) *outLength = Cache()[index]->m_uiLength;
    return true;
}

}  // namespace CSVHelper
}  // namespace tsr

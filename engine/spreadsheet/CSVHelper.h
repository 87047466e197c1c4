#pragma once
// Comma-separated text in: a file or bytes become a new workbook of one worksheet, each field
// entered into its cell as if typed (so numbers, dates, logical values and "=" formulas are
// recognised). The dialect read is the common one: fields that begin with a double quote run to
// the matching quote (separators and line ends included), a doubled quote stands for one, and
// CR, LF or CR LF end a row. Bytes are read as UTF-8 (a byte-order mark skipped; UTF-16 with a
// byte-order mark is also recognised); text that is not valid UTF-8 is read as Windows-1252.
//
// Writing is Worksheet::WriteToCSVStream, through Workbook::WriteWorksheetToCSVFile.
#include <cstdint>
#include <string>

#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class Workbook;
class Worksheet;
class WorksheetError;

// One entry of the length cache: a file name (ignoring case) and an encoding flag as key.
class CSVFileLengthCacheObject : public Object {
public:
    CSVFileLengthCacheObject(const String* file, bool utf8Encoded, uint32_t length);

    Ref<String> m_psFile;
    bool m_bUTF8Encoded;
    uint32_t m_uiLength;
};

namespace CSVHelper {

// Null when the file cannot be read, or when it has more rows or columns than a sheet holds (no
// field is dropped silently); problem, when given, then says which. The caller owns the workbook.
Ref<Workbook> ReadWorkbookFromCSVFile(const String* path, MutableString* problem = nullptr);
Ref<Workbook> ReadWorkbookFromCSVData(const Data* bytes, MutableString* problem = nullptr);
Ref<Workbook> ReadWorkbookFromCSVBytes(const uint8_t* bytes, uint32_t length, MutableString* problem = nullptr);
// The text of comma-separated bytes by the rules above; null only for a null buffer.
Ref<String> DecodeCSVBytes(const uint8_t* bytes, uint32_t length);

// A new worksheet that belongs to no workbook yet. Fields past the sheet's last row or column
// are skipped; with beyondLimits given, the import instead stops at the first such field and
// answers null, with beyondLimits saying where.
Ref<Worksheet> ImportCSV(const String* text, char16_t separator, MutableString* beyondLimits = nullptr);
// Enters the field of fieldLength units at fieldStart of text into (column, row), advances the
// column and resets the field length. Outer quotes are dropped and doubled quotes made single.
void AddCell(Worksheet* worksheet, uint32_t row, uint32_t* column, const String* text, uint32_t* fieldStart,
             uint32_t* fieldLength, WorksheetError* error);

// "1,048,577" for 1048577: counts and positions in messages.
std::string WithDigitGroups(uint64_t number);

// Whether the sheet's comma-separated text can go into a file at all: the file streams count
// positions in 32 bits, so a file holds at most kMostCSVFileBytes. The text's separators and
// line ends alone are known without making a single field's text, and a sheet whose values reach
// far (a stray value in the last row and column) needs billions of them. When they do not fit,
// problem (when given) says how far the values reach and how large the text would be at least.
constexpr uint64_t kMostCSVFileBytes = 0xFFFFFFFFu;
uint64_t LeastCSVTextBytes(uint32_t rows, uint32_t columns);
bool CSVTextFitsInFile(Worksheet* sheet, MutableString* problem = nullptr);

// A process-wide cache of lengths keyed by file name (ignoring case) and an encoding flag.
// Safe from any thread.
uint32_t FindCachedCSVLength(const String* file, bool utf8Encoded);  // 0xFFFFFFFF when absent
void CacheCSVLength(const String* file, bool utf8Encoded, uint32_t length);
bool CSVLengthCached(const String* file, bool utf8Encoded, uint32_t* outLength);

}  // namespace CSVHelper
}  // namespace tsr

// Comma-separated text out: a worksheet's display texts, each non-empty one quoted.
#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

#include "engine/foundation/FileOutputStream.h"
#include "engine/foundation/WSBaseOutputStream.h"
#include "engine/spreadsheet/CSVHelper.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/Worksheet_StoredCells.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/cells/SpreadsheetBaseHelper.h"
#include "engine/spreadsheet/functions/TextFunctionFormat.h"
#include "platform/foundation/Utf.h"

namespace tsr {

namespace {

// Collects the UTF-8 text and hands it on in pieces to the file that replaces the old one once
// it is complete, so a large sheet's text is never held whole in memory.
class CSVTextBuffer : public WSBaseOutputStream {
public:
    explicit CSVTextBuffer(FileReplacement* file) : m_pFile(file) {}

    int32_t WriteData(const void* buffer, uint32_t offset, uint32_t count) override {
        if (!buffer || !Fits(count)) return -1;
        m_bytes.append(static_cast<const char*>(buffer) + offset, count);
        return HandOn() ? int32_t(count) : -1;
    }
    int32_t WriteANSIString(const String* text) override {
        if (!text) return 0;
        const std::string bytes = utf::encodeUTF8(text->view());
        if (!Fits(bytes.size()) || text->length() > uint32_t(std::numeric_limits<int32_t>::max())) return 0;
        m_bytes += bytes;
        return HandOn() ? int32_t(text->length()) : 0;
    }
    int32_t WriteANSIStringLiteral(const String* text) override { return WriteANSIString(text); }

    // The sheet writer's own way in: the bytes WriteANSIString would add for the text in quotes,
    // its quotes doubled, without making that text first. False, with nothing added, when the
    // file would grow past what one write can hold.
    bool AppendQuoted(std::u16string_view text) {
        if (text.size() > size_t(std::numeric_limits<int32_t>::max())) return false;
        const size_t before = m_bytes.size();
        m_bytes.push_back('"');
        for (size_t quote; (quote = text.find(u'"')) != std::u16string_view::npos;) {
            utf::appendUTF8(m_bytes, text.substr(0, quote + 1));
            m_bytes.push_back('"');
            text.remove_prefix(quote + 1);
        }
        utf::appendUTF8(m_bytes, text);
        m_bytes.push_back('"');
        return Kept(before) && HandOn();
    }
    bool AppendASCII(std::string_view bytes) {
        const size_t before = m_bytes.size();
        m_bytes += bytes;
        return Kept(before) && HandOn();
    }
    // A run of one character, handed on a piece at a time so that a row of thousands of empty
    // fields is never held whole.
    bool AppendRepeated(char c, uint64_t count) {
        while (count != 0) {
            const size_t before = m_bytes.size();
            const size_t now = size_t(std::min<uint64_t>(count, kPiece));
            m_bytes.append(now, c);
            if (!Kept(before) || !HandOn()) return false;
            count -= now;
        }
        return true;
    }

    // Writes what is still held; false when this or an earlier piece could not be written.
    bool Finish() { return HandOn(true); }
    bool FileFailed() const { return m_bFileFailed; }
    // Whether a write was refused because the file would have grown past what it holds.
    bool TooLarge() const { return m_bTooLarge; }

private:
    static constexpr size_t kPiece = 256 * 1024;

    // The whole file is limited to what the file stream's 32-bit position counts.
    size_t Total() const { return m_handedOn + m_bytes.size(); }
    bool Fits(size_t count) {
        if (count <= CSVHelper::kMostCSVFileBytes - Total()) return true;
        m_bTooLarge = true;
        return false;
    }
    bool Kept(size_t before) {
        if (Total() <= CSVHelper::kMostCSVFileBytes) return true;
        m_bytes.resize(before);
        m_bTooLarge = true;
        return false;
    }
    bool HandOn(bool all = false) {
        if (m_bFileFailed) return false;
        if (m_bytes.empty() || (!all && m_bytes.size() < kPiece)) return true;
        if (!m_pFile->Write(m_bytes.data(), uint32_t(m_bytes.size()))) {
            m_bFileFailed = true;
            return false;
        }
        m_handedOn += m_bytes.size();
        m_bytes.clear();
        return true;
    }

    FileReplacement* m_pFile;
    std::string m_bytes;
    size_t m_handedOn = 0;
    bool m_bFileFailed = false;
    bool m_bTooLarge = false;
};

void SetErrorText(MutableString* errorText, const char16_t* message) {
    if (errorText) errorText->setString(message);
}

// A write of a non-empty text that reports no units written has failed.
bool Put(WSBaseOutputStream* stream, const String* text) {
    return text->length() == 0 || stream->WriteANSIString(text) > 0;
}

// Where the fields go: straight into the file's bytes when writing to our own buffer, else
// through the stream's text writes, one per field, separator and line end.
class FieldSink {
public:
    explicit FieldSink(WSBaseOutputStream* stream) : m_stream(stream), m_buffer(cast<CSVTextBuffer>(stream)) {}

    bool Field(const String* text) {
        if (text->length() == 0) return true;
        if (m_buffer) return m_buffer->AppendQuoted(text->view());
        std::u16string quoted;
        quoted.reserve(text->length() + 2);
        quoted += u'"';
        for (char16_t c : text->view()) {
            quoted += c;
            if (c == u'"') quoted += c;
        }
        quoted += u'"';
        return Put(m_stream, String::create(std::move(quoted)));
    }
    bool Separator() {
        if (m_buffer) return m_buffer->AppendASCII(",");
        if (!m_separator) m_separator = String::literal(u",");
        return Put(m_stream, m_separator);
    }
    // The separators of a row's empty fields in a few writes rather than one each.
    bool Separators(uint32_t count) {
        if (m_buffer) return m_buffer->AppendRepeated(',', count);
        static constexpr uint32_t kRun = 4096;
        if (count > 1 && !m_separators) m_separators = String::create(std::u16string(kRun, u','));
        for (; count >= kRun; count -= kRun) {
            if (!Put(m_stream, m_separators)) return false;
        }
        if (count == 1) return Separator();
        return count == 0 || Put(m_stream, String::create(m_separators->view().substr(0, count)));
    }
    bool LineEnd() {
        if (m_buffer) return m_buffer->AppendASCII("\r\n");
        if (!m_lineEnd) m_lineEnd = String::literal(u"\r\n");
        return Put(m_stream, m_lineEnd);
    }

private:
    WSBaseOutputStream* m_stream;
    CSVTextBuffer* m_buffer;
    Ref<String> m_separator;
    Ref<String> m_separators;
    Ref<String> m_lineEnd;
};

// A text under a file's format whose text section is empty (";;;", "0;-0;0;") is not shown, as
// the program that wrote the file shows it: helper lists kept out of sight stay out of the text.
// The cell keeps its value for the formulas that read it.
bool FormatHidesText(Cell* cell, CellFormat* sheetFormat) {
    CellFormat* const format = cell->GetFormat() ? cell->GetFormat() : sheetFormat;
    const String* const code = format ? format->GetFileXLSFormat_() : nullptr;
    return code && TextFunctionFormat::HidesText(code->view());
}

bool TextIsHidden(Cell* cell, CellFormat* sheetFormat, MutableArray* stack) {
    if (!FormatHidesText(cell, sheetFormat)) return false;
    WorksheetError error;
    return cell->GetBaseType(stack, &error) == CellBase::CellTypeText && !error.HasError();
}

// Whether a format's code may have a text section, and whether it hides text, for the format
// the cells of a sheet mostly share: the codes do not change while the sheet is written, and
// every cell asks both.
class CodeSections {
public:
    struct Answer {
        bool mayHaveTextSection = false;
        bool hidesText = false;
    };
    const Answer& Of(const CellFormat* format) {
        const String* code = format ? format->GetFileXLSFormat_() : nullptr;
        if (!m_known || code != m_code) {
            m_known = true;
            m_code = code;
            m_answer.mayHaveTextSection = code && TextFunctionFormat::MayHaveTextSection(code->view());
            m_answer.hidesText = code && TextFunctionFormat::HidesText(code->view());
        }
        return m_answer;
    }

private:
    bool m_known = false;
    const String* m_code = nullptr;
    Answer m_answer;
};

}  // namespace

Ref<String> Worksheet::ThroughTextSection_(Cell* cell, CellFormat* sheetFormat, MutableArray* stack, Ref<String> text) {
    CellFormat* const format = cell && cell->GetFormat() ? cell->GetFormat() : sheetFormat;
    const String* const code = format ? format->GetFileXLSFormat_() : nullptr;
    // Most codes have no text section, and are not parsed for one (every shown cell asks).
    if (!text || !code || !TextFunctionFormat::MayHaveTextSection(code->view())) return text;
    WorksheetError error;
    if (cell->GetBaseType(stack, &error) != CellBase::CellTypeText || error.HasError()) return text;
    std::u16string shown;
    if (TextFunctionFormat::FormatText(text->view(), code->view(), &shown) != 0) return text;
    return String::create(std::move(shown));
}

bool Worksheet::CellTextIsHidden(uint32_t column, uint32_t row) {
    const Ref<Cell> cell = GetCell(column, row);
    CellFormat* const sheetFormat = cell && !cell->GetFormat() ? GetDefaultFormat(column, row) : nullptr;
    // Most cells' formats hide nothing: only those that do need the evaluation's stack.
    if (!cell || !FormatHidesText(cell.get(), sheetFormat)) return false;
    Ref<MutableArray> stack = MutableArray::create();
    return TextIsHidden(cell.get(), sheetFormat, stack.get());
}

// The text covers the cells that hold something, as other programs' comma-separated text does: a
// formatted blank past the last value, or the line a border draws on the cell below or beside the
// last one, adds no empty field or row.
Worksheet::CSVTextExtent Worksheet::GetCSVTextExtent() {
    CSVTextExtent extent;
    for (uint32_t row = 0, allRows = GetRowCount(); row < allRows; ++row) {
        const Ref<MutableArray> cells = GetRow(row);
        for (uint32_t column = cells ? cells->count() : 0; column > 0; --column) {
            const auto* cell = static_cast<const Cell*>(ObjectAt(cells, column - 1));
            if (!cell || cell->GetCellType() == CellBase::CellTypeEmpty) continue;
            extent.rows = row + 1;
            extent.columns = std::max(extent.columns, column);
            break;
        }
    }
    return extent;
}

// Each cell's text is what GetCellValue gives; the switch it sets and the evaluation stack it
// makes are set and made once for the whole sheet here.
bool Worksheet::WriteToCSVStream(WSBaseOutputStream* stream, MutableString* errorText) {
    if (!stream) {
        SetErrorText(errorText, u"No output stream");
        return false;
    }
    struct InternalCalls {
        Worksheet* sheet;
        bool previous;
        ~InternalCalls() { sheet->SetInternalCallsAllowed(previous); }
    } internalCalls{this, SetInternalCallsAllowed(true)};
    FieldSink sink(stream);
    const Ref<String> empty = String::create(std::u16string());
    Ref<MutableArray> stack = MutableArray::create();
    CodeSections sections;
    const auto [rows, columns] = GetCSVTextExtent();
    for (uint32_t row = 0; row < rows; ++row) {
        const Ref<MutableArray> cells = GetRow(row);
        // Past a row's last slot every field is empty: only its separators are left to write.
        const uint32_t held = cells ? std::min(cells->count(), columns) : 0;
        for (uint32_t column = 0; column < held; ++column) {
            if (const Ref<Cell> cell{static_cast<Cell*>(ObjectAt(cells, column))}) {
                Ref<String> text;
                try {
                    // An evaluation that ended early may have left entries behind.
                    if (stack->count() != 0) stack = MutableArray::create();
                    WorksheetError error;
                    // Each cell is written once: its text is not kept in the cell.
                    CellFormat* const format = GetDefaultFormat(column, row);
                    text = cell->newValueUncached(format, stack, row, column, &error);
                    const CodeSections::Answer& code = sections.Of(cell->GetFormat() ? cell->GetFormat() : format);
                    if (text && !error.HasError() && code.hidesText && TextIsHidden(cell.get(), format, stack))
                        text = empty;
                    else if (!error.HasError() && code.mayHaveTextSection)
                        text = ThroughTextSection_(cell.get(), format, stack, text);
                    // The engine's own errors (#CIRC!, #ARG! ...) and the general text of a code
                    // without one of its own mean nothing to the programs that read the text:
                    // they get the standard error a spreadsheet shows (#NULL! is one of them).
                    if (text && error.HasError() &&
                        text->isEqualToString(WorksheetError::GetErrorTypeString(error.GetErrorType()).get()))
                        text = String::create(
                            std::u16string_view(WorksheetError::GetStandardErrorText(error.GetErrorType())));
                } catch (...) {
                    // One broken cell must not stop the others from being written.
                    text = nullptr;
                }
                if (!sink.Field(text ? text.get() : empty.get())) {
                    SetErrorText(errorText, u"The text could not be written");
                    return false;
                }
            }
            if (column + 1 < columns && !sink.Separator()) {
                SetErrorText(errorText, u"The text could not be written");
                return false;
            }
        }
        if (held + 1 < columns && !sink.Separators(columns - 1 - held)) {
            SetErrorText(errorText, u"The text could not be written");
            return false;
        }
        if (!sink.LineEnd()) {
            SetErrorText(errorText, u"The text could not be written");
            return false;
        }
    }
    return true;
}

bool Workbook::WriteWorksheetToCSVStream(Worksheet* worksheet, WSBaseOutputStream* stream, MutableString* errorText) {
    if (!worksheet) {
        SetErrorText(errorText, u"No worksheet");
        return false;
    }
    return worksheet->WriteToCSVStream(stream, errorText);
}

uint64_t CSVHelper::LeastCSVTextBytes(uint32_t rows, uint32_t columns) {
    if (rows == 0) return 0;
    // Each row: a separator between each two fields and CR LF.
    return uint64_t(rows) * (uint64_t(columns == 0 ? 1 : columns) - 1 + 2);
}

bool CSVHelper::CSVTextFitsInFile(Worksheet* sheet, MutableString* problem) {
    if (!sheet) return true;
    const auto [rows, columns] = sheet->GetCSVTextExtent();
    const uint64_t least = LeastCSVTextBytes(rows, columns);
    if (least <= kMostCSVFileBytes) {
        // The texts the sheet holds as they are add their quotes and at least a byte a UTF-16
        // unit: a sheet whose cells repeat one long shared string passes the limit on that count
        // alone, known before a byte of them is made or written.
        uint64_t texts = least;
        bool over = false;
        ForEachStoredCell(sheet, [&](uint32_t, uint32_t, Cell* cell) {
            if (over || cell->GetCellType() != CellBase::CellTypeText) return;
            const Ref<String> text = cell->GetTextValue();
            texts += (text ? text->length() : 0) + 2;
            over = texts > kMostCSVFileBytes;
        });
        if (!over) return true;
        if (problem)
            problem->setString(String::fromUTF8("the sheet's texts alone take more than the " +
                                                WithDigitGroups(kMostCSVFileBytes) +
                                                " bytes (4 GiB) a file holds in comma-separated text")
                                   ->view());
        return false;
    }
    if (problem) {
        char gigabytes[32];
        std::snprintf(gigabytes, sizeof gigabytes, "%.1f", double(least) / 1e9);
        const std::string lastColumn = SpreadsheetBaseHelper::GetColumnString(columns - 1)->toUTF8();
        problem->setString(String::fromUTF8("the sheet's values reach row " + WithDigitGroups(rows) + " and column " +
                                            lastColumn + ", so its comma-separated text of " + WithDigitGroups(rows) +
                                            " rows of " + WithDigitGroups(columns) + " fields takes at least " +
                                            WithDigitGroups(least) + " bytes (" + gigabytes + " GB), more than the " +
                                            WithDigitGroups(kMostCSVFileBytes) + " bytes (4 GiB) a file holds")
                               ->view());
    }
    return false;
}

bool Workbook::WriteWorksheetToCSVFile(Worksheet* worksheet, const String* fileName, MutableString* errorText) {
    try {
        if (!worksheet) return WriteWorksheetToCSVStream(worksheet, nullptr, errorText);
        // Refused before any file is made: the separators alone would pass the limit.
        if (!CSVHelper::CSVTextFitsInFile(worksheet, errorText)) return false;
        FileReplacement file(fileName);
        if (!file.IsOpen()) {
            SetErrorText(errorText, u"The file could not be written");
            return false;
        }
        Ref<CSVTextBuffer> buffer = make<CSVTextBuffer>(&file);
        const bool written = WriteWorksheetToCSVStream(worksheet, buffer, errorText);
        if (buffer->TooLarge()) {
            if (errorText) {
                errorText->setString(String::fromUTF8("the sheet's comma-separated text grows past the " +
                                                      CSVHelper::WithDigitGroups(CSVHelper::kMostCSVFileBytes) +
                                                      " bytes (4 GiB) a file holds")
                                         ->view());
            }
            return false;
        }
        if (buffer->FileFailed() || (written && (!buffer->Finish() || !file.Commit()))) {
            SetErrorText(errorText, u"The file could not be written");
            return false;
        }
        return written;
    } catch (...) {
        SetErrorText(errorText, u"The file could not be written");
        return false;
    }
}

}  // namespace tsr

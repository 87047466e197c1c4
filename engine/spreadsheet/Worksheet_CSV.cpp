// Comma-separated text out: a worksheet's display texts, each non-empty one quoted.
#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "engine/foundation/FileOutputStream.h"
#include "engine/foundation/WSBaseOutputStream.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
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

    // Writes what is still held; false when this or an earlier piece could not be written.
    bool Finish() { return HandOn(true); }
    bool FileFailed() const { return m_bFileFailed; }

private:
    static constexpr size_t kPiece = 256 * 1024;

    // The whole file is limited to 32 bits of length, as one write of it always was.
    size_t Total() const { return m_handedOn + m_bytes.size(); }
    bool Fits(size_t count) const { return count <= std::numeric_limits<uint32_t>::max() - Total(); }
    bool Kept(size_t before) {
        if (Total() <= std::numeric_limits<uint32_t>::max()) return true;
        m_bytes.resize(before);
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
    bool LineEnd() {
        if (m_buffer) return m_buffer->AppendASCII("\r\n");
        if (!m_lineEnd) m_lineEnd = String::literal(u"\r\n");
        return Put(m_stream, m_lineEnd);
    }

private:
    WSBaseOutputStream* m_stream;
    CSVTextBuffer* m_buffer;
    Ref<String> m_separator;
    Ref<String> m_lineEnd;
};

}  // namespace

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
    // The text covers the cells that hold something, as other programs' comma-separated text
    // does: a formatted blank past the last value, or the line a border draws on the cell below
    // or beside the last one, adds no empty field or row.
    uint32_t rows = 0;
    uint32_t columns = 0;
    for (uint32_t row = 0, allRows = GetRowCount(); row < allRows; ++row) {
        const Ref<MutableArray> cells = GetRow(row);
        for (uint32_t column = cells ? cells->count() : 0; column > 0; --column) {
            const auto* cell = static_cast<const Cell*>(ObjectAt(cells, column - 1));
            if (!cell || cell->GetCellType() == CellBase::CellTypeEmpty) continue;
            rows = row + 1;
            columns = std::max(columns, column);
            break;
        }
    }
    for (uint32_t row = 0; row < rows; ++row) {
        const Ref<MutableArray> cells = GetRow(row);
        for (uint32_t column = 0; column < columns; ++column) {
            if (const Ref<Cell> cell{static_cast<Cell*>(ObjectAt(cells, column))}) {
                Ref<String> text;
                try {
                    // An evaluation that ended early may have left entries behind.
                    if (stack->count() != 0) stack = MutableArray::create();
                    WorksheetError error;
                    // Each cell is written once: its text is not kept in the cell.
                    text = cell->newValueUncached(GetDefaultFormat(column, row), stack, row, column, &error);
                    // The engine's own errors (#CIRC!, #ARG! ...) mean nothing to the programs
                    // that read the text: they get the standard error a spreadsheet shows.
                    if (text && error.GetErrorType() >= ErrorCircular &&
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

bool Workbook::WriteWorksheetToCSVFile(Worksheet* worksheet, const String* fileName, MutableString* errorText) {
    try {
        if (!worksheet) return WriteWorksheetToCSVStream(worksheet, nullptr, errorText);
        FileReplacement file(fileName);
        if (!file.IsOpen()) {
            SetErrorText(errorText, u"The file could not be written");
            return false;
        }
        Ref<CSVTextBuffer> buffer = make<CSVTextBuffer>(&file);
        const bool written = WriteWorksheetToCSVStream(worksheet, buffer, errorText);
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

// Comma-separated text out: a worksheet's display texts, each non-empty one quoted.
#include <limits>
#include <string>

#include "engine/foundation/FileOutputStream.h"
#include "engine/foundation/WSBaseOutputStream.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "platform/foundation/Utf.h"

namespace tsr {

namespace {

// Collects the UTF-8 text in memory so the file can be replaced in one step once it is complete.
class CSVTextBuffer : public WSBaseOutputStream {
public:
    int32_t WriteData(const void* buffer, uint32_t offset, uint32_t count) override {
        if (!buffer || !Fits(count)) return -1;
        m_bytes.append(static_cast<const char*>(buffer) + offset, count);
        return int32_t(count);
    }
    int32_t WriteANSIString(const String* text) override {
        if (!text) return 0;
        const std::string bytes = utf::encodeUTF8(text->view());
        if (!Fits(bytes.size()) || text->length() > uint32_t(std::numeric_limits<int32_t>::max())) return 0;
        m_bytes += bytes;
        return int32_t(text->length());
    }
    int32_t WriteANSIStringLiteral(const String* text) override { return WriteANSIString(text); }

    const std::string& Bytes() const { return m_bytes; }

private:
    // A file longer than 32 bits of length cannot be written in one piece.
    bool Fits(size_t count) const { return count <= std::numeric_limits<uint32_t>::max() - m_bytes.size(); }

    std::string m_bytes;
};

void SetErrorText(MutableString* errorText, const char16_t* message) {
    if (errorText) errorText->setString(message);
}

// A write of a non-empty text that reports no units written has failed.
bool Put(WSBaseOutputStream* stream, const String* text) {
    return text->length() == 0 || stream->WriteANSIString(text) > 0;
}

}  // namespace

bool Worksheet::WriteToCSVStream(WSBaseOutputStream* stream, MutableString* errorText) {
    if (!stream) {
        SetErrorText(errorText, u"No output stream");
        return false;
    }
    const Ref<String> separator = String::literal(u",");
    const Ref<String> lineEnd = String::literal(u"\r\n");
    const uint32_t rows = GetRowCount();
    const uint32_t columns = GetColCount();
    for (uint32_t row = 0; row < rows; ++row) {
        for (uint32_t column = 0; column < columns; ++column) {
            if (GetCell(column, row)) {
                const Ref<String> text = GetCellValue(column, row);
                if (text->length() != 0) {
                    std::u16string quoted;
                    quoted.reserve(text->length() + 2);
                    quoted += u'"';
                    for (char16_t c : text->view()) {
                        quoted += c;
                        if (c == u'"') quoted += c;
                    }
                    quoted += u'"';
                    if (!Put(stream, String::create(std::move(quoted)))) {
                        SetErrorText(errorText, u"The text could not be written");
                        return false;
                    }
                }
            }
            if (column + 1 < columns && !Put(stream, separator)) {
                SetErrorText(errorText, u"The text could not be written");
                return false;
            }
        }
        if (!Put(stream, lineEnd)) {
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
        Ref<CSVTextBuffer> buffer = make<CSVTextBuffer>();
        if (!WriteWorksheetToCSVStream(worksheet, buffer, errorText)) return false;
        const std::string& bytes = buffer->Bytes();
        if (!FileOutputStream::WriteBinaryDataToFile(fileName, bytes.data(), uint32_t(bytes.size()))) {
            SetErrorText(errorText, u"The file could not be written");
            return false;
        }
        return true;
    } catch (...) {
        SetErrorText(errorText, u"The file could not be written");
        return false;
    }
}

}  // namespace tsr

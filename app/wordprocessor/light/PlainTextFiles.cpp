#include "app/wordprocessor/light/PlainTextFiles.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "app/wordprocessor/light/TextDocumentIterators.h"
#include "engine/foundation/FileOutputStream.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/foundation/SafeMalloc.h"
#include "engine/foundation/UTF8Helper.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Utf.h"

namespace tsr {
namespace {

TextBlock* plainTextLineBlock(Paragraph* paragraph) {
    return paragraph ? cast<TextBlock>(paragraph->blockAtIndex(0)) : nullptr;
}

// Appends a line's units to its block as TextBlock::appendChar would, one run at a time: a file of
// millions of lines spends its time here, and a character at a time grows each text repeatedly.
void appendPlainTextLineUnits(TextBlock* block, std::u16string_view units) {
    MutableString* text = block ? block->text() : nullptr;
    if (!text) {
        if (block)
            for (char16_t unit : units) block->appendChar(unit);
        return;
    }
    size_t start = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        // The three the block maps to typographic characters.
        if (TextBlock::typographicCharacter(c) == c) continue;
        text->append(units.substr(start, i - start));
        block->appendChar(c);
        start = i + 1;
    }
    text->append(units.substr(start));
}

// Whether a line's first strongly directed character reads right to left. A plain text holds no
// alignment: such a line stands at the right margin, as its readers show it, and the others at the
// left.
bool plainTextLineStartsRightToLeft(std::u16string_view units) {
    for (size_t i = 0; i < units.size();) {
        UChar32 c = 0;
        U16_NEXT(units.data(), i, units.size(), c);
        switch (u_charDirection(c)) {
            case U_RIGHT_TO_LEFT:
            case U_RIGHT_TO_LEFT_ARABIC: return true;
            case U_LEFT_TO_RIGHT: return false;
            default: break;
        }
    }
    return false;
}

void appendPlainTextLine(Paragraph* paragraph, TextBlock* block, std::u16string_view units) {
    appendPlainTextLineUnits(block, units);
    if (paragraph && plainTextLineStartsRightToLeft(units)) paragraph->setAlignment(2);
}

// Splits UTF-16 units into paragraphs by the import's line rule: sink.begin() starts the next
// paragraph (the first before any text), sink.line(units) hands it its line's units. The form,
// when given, takes the file's first line end and whether a last break made no paragraph.
template <class Sink>
void splitPlainTextLines(std::u16string_view units, Sink& sink, TextFileForm* form = nullptr) {
    sink.begin();
    const size_t count = units.size();
    size_t start = 0;
    bool lineEndSeen = false;
    for (size_t i = 0; i < count; ++i) {
        const char16_t c = units[i];
        if (c != u'\n' && c != u'\r') continue;
        sink.line(units.substr(start, i - start));
        size_t breakLength = 1;
        if (i + 1 < count) {
            sink.begin();
            const char16_t next = units[i + 1];
            if ((c == u'\r' && next == u'\n') || (c == u'\n' && next == u'\r')) breakLength = 2;
        } else if (form) {
            form->finalBreak = true;
            form->finalBreakUnit = c;
        }
        if (form && !lineEndSeen) form->lineEnd = std::u16string(units.substr(i, breakLength));
        lineEndSeen = true;
        i += breakLength - 1;
        start = i + 1;
    }
    if (start < count) sink.line(units.substr(start));
}

// The paragraphs as the document's own, each with its line in its one text block.
struct PlainTextDocumentSink {
    explicit PlainTextDocumentSink(Document* document) : document(document) {}
    Document* document;
    Ref<Paragraph> paragraph;
    TextBlock* block = nullptr;
    void begin() {
        paragraph = document->NewParagraph();
        block = plainTextLineBlock(paragraph.get());
    }
    void line(std::u16string_view units) { appendPlainTextLine(paragraph.get(), block, units); }
};

void appendPlainTextLines(Document* document, std::u16string_view units, TextFileForm* form = nullptr) {
    PlainTextDocumentSink sink(document);
    splitPlainTextLines(units, sink, form);
}

// How the import splits the units into lines: the length of each, and the last break after the
// last one (0 for none).
std::pair<std::vector<size_t>, char16_t> plainTextLineShape(std::u16string_view units) {
    struct {
        std::vector<size_t> lengths;
        void begin() { lengths.push_back(0); }
        void line(std::u16string_view text) { lengths.back() = text.size(); }
    } sink;
    TextFileForm form;
    splitPlainTextLines(units, sink, &form);
    return {std::move(sink.lengths), form.finalBreak ? form.finalBreakUnit : char16_t(0)};
}

// One byte a character (ISO 8859-1), or one 16-bit unit of two bytes, byte-swapped when swap is set;
// an odd last byte of wide text is not read.
std::u16string plainTextUnitsOfBytes(const uint8_t* bytes, size_t length, bool wide, bool swap) {
    std::u16string units(wide ? length / 2 : length, u'\0');
    if (!wide) {
        for (size_t i = 0; i < length; ++i) units[i] = char16_t(bytes[i]);
    } else if (swap) {
        for (size_t i = 0; i < units.size(); ++i) units[i] = char16_t((bytes[2 * i] << 8) | bytes[2 * i + 1]);
    } else {
        for (size_t i = 0; i < units.size(); ++i) units[i] = char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return units;
}

using TextEncoding = TextFileForm::Encoding;

// The document of the units, which keeps the file's form: its encoding and what the lines show.
Ref<Document> documentFromTextUnits(std::u16string_view units, TextEncoding encoding) {
    Ref<Document> document = make<Document>();
    TextFileForm form;
    form.encoding = encoding;
    appendPlainTextLines(document.get(), units, &form);
    document->m_textFileForm = std::move(form);
    return document;
}

// The units of UTF-8 bytes, and the form they were in.
std::u16string plainTextUnitsOfUTF8Bytes(const uint8_t* bytes, size_t length, TextEncoding* encoding) {
    // The mark says how the file is encoded; kept as U+FEFF it would make every save wide.
    const bool marked = length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
    if (marked) {
        bytes += 3;
        length -= 3;
    }
    std::optional<std::u16string> decoded =
        utf::decodeUTF8(std::string_view(reinterpret_cast<const char*>(bytes), length));
    // The shape test lets through overlong forms, surrogates and 5- or 6-byte sequences that the
    // decoder refuses; reading those bytes narrow keeps the text instead of opening it empty.
    if (!decoded) {
        *encoding = TextEncoding::Latin1;
        return plainTextUnitsOfBytes(bytes, length, false, false);
    }
    *encoding = marked ? TextEncoding::UTF8WithMark : TextEncoding::UTF8;
    return std::move(*decoded);
}

Ref<Document> documentFromUTF8Bytes(const uint8_t* bytes, size_t length) {
    TextEncoding encoding = TextEncoding::UTF8;
    const std::u16string units = plainTextUnitsOfUTF8Bytes(bytes, length, &encoding);
    return documentFromTextUnits(units, encoding);
}

// Whether unmarked 16-bit text is wide: read from the stream's position, which is left as found.
bool guessUnmarkedTextIsWide(BaseBinaryInputStream* stream) {
    const uint32_t start = stream->GetOffset();
    uint32_t total = 0;
    uint32_t below = 0;
    bool wide = false;
    bool decided = false;
    try {
        while (stream->GetBytesRemaining() >= 2) {
            const uint16_t unit = RirizoReruzu::ReadWordX(stream);
            ++total;
            if (unit < 0x100) ++below;
            if (total >= 100 && uint32_t(uint64_t(below) * 100 / total) > 89) {
                wide = true;
                decided = true;
                break;
            }
        }
    } catch (const Exception&) {
    }
    if (!decided) wide = total > 0 && uint32_t(uint64_t(below) * 100 / total) > 49;
    stream->SetOffset(start);
    return wide;
}

// The form the import takes non-empty bytes to be in: UTF-8 (ASCII when no byte passes 0x7F; the
// mark is the UTF-8 reader's to see), a marked 16-bit form, or the guess between unmarked 16-bit
// text and one byte a character. The save asks it too, so that what it writes reads back as the
// form it was written in.
TextEncoding plainTextEncodingOfBytes(const uint8_t* bytes, uint32_t length) {
    bool allASCII = false;
    bool utf8 = false;
    try {
        utf8 = UTF8Helper::IsUTF8(bytes, length, &allASCII);
    } catch (const Exception&) {
        // A sequence cut off by the end of the file: not UTF-8, so the other forms are tried
        // rather than the whole file refused.
        utf8 = false;
    }
    if (utf8) return allASCII ? TextEncoding::ASCII : TextEncoding::UTF8;
    if (length % 2 == 1) return TextEncoding::Latin1;
    const uint16_t first = uint16_t(bytes[0] | (bytes[1] << 8));
    if (first == 0xFEFF) return TextEncoding::UTF16LEWithMark;
    if (first == 0xFFFE) return TextEncoding::UTF16BEWithMark;
    MemoryInputStream stream(bytes, length);
    return guessUnmarkedTextIsWide(&stream) ? TextEncoding::UTF16LE : TextEncoding::Latin1;
}

// The units the import reads from non-empty bytes, and the form it takes them to be in. The bytes
// are all in memory, so each form is read where it lies rather than through a stream a unit at a
// time. The save reads what it writes back through here too.
std::u16string plainTextUnitsOfFileBytes(const uint8_t* bytes, uint32_t length, TextEncoding* encoding) {
    *encoding = plainTextEncodingOfBytes(bytes, length);
    switch (*encoding) {
        case TextEncoding::ASCII:
        case TextEncoding::Latin1: return plainTextUnitsOfBytes(bytes, length, false, false);
        case TextEncoding::UTF8:
        case TextEncoding::UTF8WithMark: return plainTextUnitsOfUTF8Bytes(bytes, length, encoding);
        case TextEncoding::UTF16LEWithMark:
        case TextEncoding::UTF16BEWithMark:
            return plainTextUnitsOfBytes(bytes + 2, length - 2, true, *encoding == TextEncoding::UTF16BEWithMark);
        case TextEncoding::UTF16LE: return plainTextUnitsOfBytes(bytes, length, true, false);
    }
    return {};
}

// The export's characters of the paragraphs, CR LF between two, handed to out.put as runs of
// units that out maps as the paragraphs' blocks would hold them (TextBlock::typographicCharacter).
// The count pass and the write pass see the same runs.
template <class Out>
struct PlainTextExportSink {
    Out& out;
    bool first = true;
    void begin() {
        if (!first) out.put(u"\r\n");
        first = false;
    }
    void line(std::u16string_view units) { out.put(units); }
};

struct PlainTextExportCount {
    uint64_t characters = 0;
    bool wide = false;
    void put(std::u16string_view units) {
        characters += units.size();
        for (size_t i = 0; !wide && i < units.size(); ++i) wide = TextBlock::typographicCharacter(units[i]) >= 0x0100;
    }
};

// The bytes go out a buffer at a time, never whole beside the text they are made of.
struct PlainTextExportWrite {
    FileReplacement& file;
    const bool wide;
    std::vector<uint8_t> buffer = std::vector<uint8_t>(size_t(1) << 16);
    size_t used = 0;
    bool written = true;
    void put(std::u16string_view units) {
        const size_t width = wide ? 2 : 1;
        while (!units.empty()) {
            if (buffer.size() - used < width) flush();
            const size_t count = std::min(units.size(), (buffer.size() - used) / width);
            uint8_t* out = buffer.data() + used;
            for (size_t i = 0; i < count; ++i) {
                const char16_t unit = TextBlock::typographicCharacter(units[i]);
                out[width * i] = uint8_t(unit & 0xFF);
                if (wide) out[width * i + 1] = uint8_t(unit >> 8);
            }
            used += width * count;
            units.remove_prefix(count);
        }
    }
    void flush() {
        if (used != 0) written = written && file.Write(buffer.data(), uint32_t(used));
        used = 0;
    }
};

Ref<Document> documentFromTextBytes(const uint8_t* bytes, uint32_t length) {
    if (length == 0) return make<Document>();
    TextEncoding encoding = TextEncoding::ASCII;
    const std::u16string units = plainTextUnitsOfFileBytes(bytes, length, &encoding);
    return documentFromTextUnits(units, encoding);
}

// The document's characters as the export's textual walk gives them, paragraphs joined by CR LF;
// false when they would not fit 32 bits.
bool plainTextUnitsOfDocument(Document* document, std::u16string* units) {
    TextLengthDocumentIterator lengthPass(false);
    lengthPass.m_bTextualOutput = true;
    document->Iterate(&lengthPass);
    const uint64_t size = 2 * uint64_t(lengthPass.m_ulTextLength);
    if (size > std::numeric_limits<uint32_t>::max()) return false;
    std::unique_ptr<uint8_t, FreeDeleter> buffer(static_cast<uint8_t*>(SafeMalloc(size ? size_t(size) : 1)));
    TextCopyDocumentIterator copyPass(true, buffer.get(), uint32_t(size), false);
    copyPass.m_bTextualOutput = true;
    document->Iterate(&copyPass);
    *units = plainTextUnitsOfBytes(buffer.get(), copyPass.m_ulOffset, true, false);
    return true;
}

void appendUTF16Units(std::string& bytes, std::u16string_view units, bool bigEndian) {
    for (char16_t unit : units) {
        const char low = char(unit & 0xFF), high = char(unit >> 8);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
}

// Whether the import reads the bytes written for the units as those units.
bool plainTextBytesReadAsWritten(const std::string& bytes, std::u16string_view units) {
    TextEncoding seen = TextEncoding::ASCII;
    return plainTextUnitsOfFileBytes(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()), &seen) ==
           units;
}

// The text in the file's form: its line end in place of each paragraph's CR LF, the last break
// again, and its encoding, or UTF-8 for a one-byte form that a character no longer fits; marked
// UTF-16LE when the import would read those bytes as other text.
std::string plainTextBytesInForm(std::u16string units, const TextFileForm& form) {
    // Line ends of a mixed file written as its first one can pair up where they did not: a
    // one-unit end before the other unit as the last break or before a two-unit end that had kept
    // an empty paragraph apart. CR LF never pairs with its neighbours, so the lines are written with
    // it when the file's own would read back as other lines.
    std::u16string withLastBreak = units;
    if (form.finalBreak) withLastBreak += form.finalBreakUnit;
    if (form.lineEnd != u"\r\n") {
        std::u16string joined;
        joined.reserve(units.size());
        for (size_t i = 0; i < units.size(); ++i) {
            if (units[i] == u'\r' && i + 1 < units.size() && units[i + 1] == u'\n') {
                joined += form.lineEnd;
                ++i;
            } else {
                joined += units[i];
            }
        }
        if (form.finalBreak) joined += form.finalBreakUnit;
        if (plainTextLineShape(joined) == plainTextLineShape(withLastBreak)) withLastBreak = std::move(joined);
    }
    units = std::move(withLastBreak);
    std::string bytes;
    switch (form.encoding) {
        case TextEncoding::ASCII:
        case TextEncoding::Latin1: {
            const char16_t limit = form.encoding == TextEncoding::ASCII ? 0x80 : 0x100;
            bool fits = true;
            for (char16_t unit : units) fits = fits && unit < limit;
            if (!fits) {
                bytes = utf::encodeUTF8(units);
                break;
            }
            bytes.reserve(units.size());
            for (char16_t unit : units) bytes += char(unit);
            break;
        }
        case TextEncoding::UTF8: bytes = utf::encodeUTF8(units); break;
        case TextEncoding::UTF8WithMark: bytes = "\xEF\xBB\xBF" + utf::encodeUTF8(units); break;
        case TextEncoding::UTF16LEWithMark: bytes = "\xFF\xFE"; break;
        case TextEncoding::UTF16BEWithMark: bytes = "\xFE\xFF"; break;
        case TextEncoding::UTF16LE: break;
    }
    if (form.encoding >= TextEncoding::UTF16LEWithMark)
        appendUTF16Units(bytes, units, form.encoding == TextEncoding::UTF16BEWithMark);
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max() ||
        plainTextBytesReadAsWritten(bytes, units))
        return bytes;
    // Bytes the import would take for another form would open as other text: a one-byte file that
    // lost a line end's byte and so begins with a 16-bit mark, narrow bytes that turned into valid
    // UTF-8, UTF-8 holding a zero, unmarked 16-bit text the guess now calls narrow. With the mark
    // they are wide whatever they hold.
    bytes = "\xFF\xFE";
    appendUTF16Units(bytes, units, false);
    return bytes;
}

}  // namespace

uint8_t* CreateTextBufferFromDocument(Document* document, uint32_t* length) {
    if (length) *length = 0;
    if (!document) return nullptr;
    if (document->m_textFileForm) {
        std::u16string units;
        if (!plainTextUnitsOfDocument(document, &units)) return nullptr;
        const std::string bytes = plainTextBytesInForm(std::move(units), *document->m_textFileForm);
        if (bytes.size() > std::numeric_limits<uint32_t>::max()) return nullptr;
        auto* buffer = static_cast<uint8_t*>(SafeMalloc(bytes.empty() ? 1 : bytes.size()));
        std::memcpy(buffer, bytes.data(), bytes.size());
        if (length) *length = uint32_t(bytes.size());
        return buffer;
    }
    TextLengthDocumentIterator lengthPass(false);
    lengthPass.m_bTextualOutput = true;
    document->Iterate(&lengthPass);
    const bool wide = lengthPass.m_bUnicode;
    const uint64_t characters = lengthPass.m_ulTextLength;
    const uint64_t size = wide ? 2 * (characters + 1) : characters;
    if (size > std::numeric_limits<uint32_t>::max()) return nullptr;
    auto* buffer = static_cast<uint8_t*>(SafeMalloc(size ? size_t(size) : 1));
    TextCopyDocumentIterator copyPass(wide, buffer, uint32_t(size), false);
    copyPass.m_bTextualOutput = true;
    if (wide) {
        buffer[0] = 0xFF;
        buffer[1] = 0xFE;
        copyPass.m_ulOffset = 2;
    }
    document->Iterate(&copyPass);
    if (length) *length = uint32_t(size);
    return buffer;
}

bool WriteDocumentToTextFile(Document* document, const String* path) {
    if (!document || !path) return false;
    uint32_t length = 0;
    std::unique_ptr<uint8_t, FreeDeleter> buffer(CreateTextBufferFromDocument(document, &length));
    if (!buffer) return false;
    return FileOutputStream::WriteBinaryDataToFile(path, buffer.get(), length);
}

Ref<Data> CreateTextDataFromDocument(Document* document) {
    uint32_t length = 0;
    std::unique_ptr<uint8_t, FreeDeleter> buffer(CreateTextBufferFromDocument(document, &length));
    if (!buffer) return nullptr;
    return Data::create(buffer.get(), length);
}

Ref<Data> DocumentToTextData(Document* document) { return CreateTextDataFromDocument(document); }

Ref<Document> ReadDocumentFromTextFile(const String* path) {
    if (!path) return nullptr;
    try {
        Ref<Data> data = RirizoReruzu::ReadDataFromFile(path);
        if (!data) return nullptr;
        return documentFromTextBytes(data->bytes(), uint32_t(data->length()));
    } catch (const Exception&) {
        return nullptr;
    }
}

std::unique_ptr<PlainTextFileLines> PlainTextFileLines::Read(const String* path) {
    if (!path) return nullptr;
    try {
        Ref<Data> data = RirizoReruzu::ReadDataFromFile(path);
        if (!data) return nullptr;
        auto lines = std::make_unique<PlainTextFileLines>();
        const auto length = uint32_t(data->length());
        if (length == 0) return lines;
        lines->m_empty = false;
        TextEncoding encoding = TextEncoding::ASCII;
        lines->m_units = plainTextUnitsOfFileBytes(data->bytes(), length, &encoding);
        return lines;
    } catch (const Exception&) {
        return nullptr;
    }
}

bool PlainTextFileLines::WriteExportText(const String* path) const {
    if (!path) return false;
    PlainTextExportCount count;
    if (!m_empty) {
        PlainTextExportSink<PlainTextExportCount> sink{count};
        splitPlainTextLines(m_units, sink);
    }
    const uint64_t size = count.wide ? 2 * (count.characters + 1) : count.characters;
    if (size > std::numeric_limits<uint32_t>::max()) return false;
    FileReplacement file(path);
    if (!file.IsOpen()) return false;
    PlainTextExportWrite write{file, count.wide};
    if (count.wide) write.put(u"\uFEFF");
    if (!m_empty) {
        PlainTextExportSink<PlainTextExportWrite> sink{write};
        splitPlainTextLines(m_units, sink);
    }
    write.flush();
    return write.written && file.Commit();
}

void PlainTextFileLines::ForEachParagraph(const std::function<void(Paragraph*)>& visit) const {
    if (m_empty) return;
    Ref<Document> document = make<Document>();
    struct HandingOverSink {
        Document* document;
        const std::function<void(Paragraph*)>& visit;
        PlainTextDocumentSink paragraphs{document};
        void handOver() {
            if (!paragraphs.paragraph) return;
            visit(paragraphs.paragraph.get());
            document->objects()->removeAllObjects();
            paragraphs.paragraph = nullptr;
            paragraphs.block = nullptr;
        }
        void begin() {
            handOver();
            paragraphs.begin();
        }
        void line(std::u16string_view units) { paragraphs.line(units); }
    } sink{document.get(), visit};
    splitPlainTextLines(m_units, sink);
    sink.handOver();
}

Ref<Document> CreateDocumentFromTextData(const Data* data) {
    if (!data) return nullptr;
    if (data->length() > std::numeric_limits<uint32_t>::max()) return nullptr;
    try {
        return documentFromTextBytes(data->bytes(), uint32_t(data->length()));
    } catch (const Exception&) {
        return nullptr;
    }
}

Ref<Document> DocumentFromTextData(const Data* data) { return CreateDocumentFromTextData(data); }

Ref<Document> CreateDocumentFromTextStream(BaseBinaryInputStream* stream, bool wide, bool swap) {
    Ref<Document> document = make<Document>();
    if (!stream) return document;
    // Read the characters first, then split them: the same line rule as decoded strings.
    std::u16string units;
    try {
        const uint32_t remaining = stream->GetBytesRemaining();
        const uint32_t count = wide ? remaining >> 1 : remaining;
        units.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            if (!wide) {
                units.push_back(char16_t(RirizoReruzu::ReadByteX(stream)));
                continue;
            }
            uint16_t unit = RirizoReruzu::ReadWordX(stream);
            if (swap) unit = uint16_t((unit >> 8) | (unit << 8));
            units.push_back(char16_t(unit));
        }
    } catch (const Exception&) {
        // What was read before the failure still becomes paragraphs.
    }
    appendPlainTextLines(document.get(), units);
    return document;
}

Ref<Document> CreateDocumentFromUnmarkedTextStream(BaseBinaryInputStream* stream) {
    if (!stream) return make<Document>();
    return CreateDocumentFromTextStream(stream, guessUnmarkedTextIsWide(stream), false);
}

Ref<Document> CreateDocumentFromString(const String* string) {
    Ref<Document> document = make<Document>();
    appendPlainTextLines(document.get(), string ? string->view() : std::u16string_view());
    return document;
}

Ref<Document> CreateDocumentFromUTF8Data(const Data* data) {
    if (!data || data->length() == 0) return nullptr;
    return documentFromUTF8Bytes(data->bytes(), data->length());
}

Ref<Document> CreateDocumentFromUTF8File(const String* path) {
    if (!path) return nullptr;
    try {
        Ref<Data> data = RirizoReruzu::ReadDataFromFile(path);
        if (!data) return nullptr;
        return documentFromUTF8Bytes(data->bytes(), data->length());
    } catch (const Exception&) {
        return nullptr;
    }
}

}  // namespace tsr

#pragma once
// Plain-text files into and out of light documents. Export writes the document's textual
// character stream in ISO 8859-1 when every character fits in 8 bits, else as UTF-16LE after FF FE;
// paragraphs are joined by CR LF. Import guesses the encoding of arbitrary bytes and makes one
// paragraph per line, a CR LF or LF CR pair counting as one break and a single break at the very
// end making no empty paragraph. A document imported from bytes keeps the file's form
// (Document::m_textFileForm), and its export writes that form again: the encoding (a one-byte form
// that a character no longer fits becomes UTF-8), the first line end between every two lines and
// the last break, so that editing a file changes only what was edited. Bytes in that form which
// the import would read as other text (one-byte text that begins with FF FE once a line end lost a
// byte, say) are written as UTF-16LE after FF FE instead.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/wordprocessor/light/Document.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"

namespace tsr {

class BaseBinaryInputStream;
class Paragraph;

// The whole file image in a buffer the caller frees with free(); *length receives its size. Null
// (and *length 0) when the image would not fit 32 bits. A failed allocation raises the engine's
// out-of-memory exception.
uint8_t* CreateTextBufferFromDocument(Document* document, uint32_t* length);
// Creates or truncates the file; false when the image is too large or the write fails.
bool WriteDocumentToTextFile(Document* document, const String* path);
// Null when the image is too large.
Ref<Data> CreateTextDataFromDocument(Document* document);
Ref<Data> DocumentToTextData(Document* document);

// Null when the file cannot be read; a document without objects for an empty file.
Ref<Document> ReadDocumentFromTextFile(const String* path);
// Null for no data; a document without objects for empty data.
Ref<Document> CreateDocumentFromTextData(const Data* data);
Ref<Document> DocumentFromTextData(const Data* data);
// From the stream's read position to its end, one byte a character (ISO 8859-1) or, when wide, one
// 16-bit little-endian unit a character, byte-swapped when swap is set. A read that fails leaves
// the document as far as it got.
Ref<Document> CreateDocumentFromTextStream(BaseBinaryInputStream* stream, bool wide, bool swap);
// Decides between one and two bytes a character from how many 16-bit units have a zero high byte.
Ref<Document> CreateDocumentFromUnmarkedTextStream(BaseBinaryInputStream* stream);
// The string's UTF-16 units split into paragraphs; no string gives one empty paragraph.
Ref<Document> CreateDocumentFromString(const String* string);
// Null for no or empty data. A leading EF BB BF is the mark, not text; bytes the strict decoder
// rejects are read one byte a character so that nothing of the file is lost.
Ref<Document> CreateDocumentFromUTF8Data(const Data* data);
// Null when the file cannot be read.
Ref<Document> CreateDocumentFromUTF8File(const String* path);

// A plain-text file read as far as its characters, without its document: a conversion needs each
// paragraph once, in order, and the document of a file of millions of lines holds some hundreds
// of bytes for every line beside its text.
class PlainTextFileLines {
public:
    // None when the file cannot be read (ReadDocumentFromTextFile's null).
    static std::unique_ptr<PlainTextFileLines> Read(const String* path);

    // The bytes WriteDocumentToTextFile writes for the file's document once its form is dropped
    // (the export's form: CR LF between paragraphs, 8-bit text or marked UTF-16LE), made and
    // written a piece at a time. False, and nothing written, when they would not fit 32 bits;
    // false when the write fails.
    bool WriteExportText(const String* path) const;
    // The file's document's paragraphs in order, each made in turn in a document that holds it
    // alone, and let go once visit returns.
    void ForEachParagraph(const std::function<void(Paragraph*)>& visit) const;
    // The file's UTF-16 units, line breaks included.
    size_t UnitCount() const { return m_units.size(); }

private:
    // An empty file's document has no paragraph; any other has at least one.
    bool m_empty = true;
    std::u16string m_units;
};

}  // namespace tsr

#pragma once
// The program's road to the DOC reader and writer: reading a word-processing file with an optional
// password, what cat and info print of it, and convert's re-save and plain-text output.
#include <cstdio>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"

namespace tsr {

class CompoundFile;
class DOCDocument;
class Document1;
class ErrorOb;

namespace DOCFiles {

// What a document is read for. Text and Print read what the main story's text needs and no
// character runs: such a document is written as text (WriteText) or printed (WriteMainStory), not
// saved; for Print, read from probed, its text stays in the file's bytes.
enum class ReadFor { Whole, Text, Print };
// probed, when given, is the file at path as already read: it is read from instead of the file.
Ref<DOCDocument> Read(const std::string& path, const std::optional<std::string>& password, ErrorOb* error,
                      CompoundFile* probed = nullptr, ReadFor purpose = ReadFor::Whole);
// The file read into the rich-text model, which keeps its DOC file (DOCReaderWriter's entry point);
// error receives the reader's code as for Read.
Ref<Document1> ReadModel(const std::string& path, const std::optional<std::string>& password, ErrorOb* error);
// A DOC file built from the model (one read from a package) at path, without password protection.
// "its style sheet (…), its list tables (…), the formatting of 2 styles": what a damaged document was read without, as
// the reader left it out; empty when nothing was.
std::string ReadWithout(const DOCDocument* document);
bool WriteModel(Document1* model, const std::string& path, ErrorOb* error);
// The main story as UTF-8 text ending in a newline.
bool WriteMainStory(DOCDocument* document, std::FILE* out);
// Story lengths in characters, the counts of styles and sections, then what the main story holds:
// paragraphs, tables, pictures, notes, comments, and its words and characters.
void PrintInfo(DOCDocument* document, std::FILE* out);
// The document saved again as a DOC file at path, protected with the password when one is given;
// the file at path is replaced only by a complete save. error gets the reason when the document
// cannot be saved.
bool Write(DOCDocument* document, const std::string& path, ErrorOb* error,
           const std::optional<std::string>& password = std::nullopt);
// The main story as UTF-8 text in the file at path, one line per paragraph (each table cell's
// paragraphs too, in reading order), replaced only when whole.
bool WriteText(DOCDocument* document, const std::string& path);

}  // namespace DOCFiles
}  // namespace tsr

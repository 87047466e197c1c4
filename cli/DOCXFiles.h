#pragma once
// The program's road to the word-processing package reader: reading a package, plain or
// password-protected, into the rich-text model, what cat and info print of it, convert's text
// output and its re-save; and the name of what an office package holds.
#include <cstdio>
#include <optional>
#include <string>

#include "engine/ooxml/OpenXMLReaderWriter_PackageKind.h"
#include "platform/foundation/Object.h"

namespace tsr {

class Document1;
class ErrorOb;
class String;

namespace DOCXFiles {

// What the main part of an office package is, by its content type (OpenXMLReaderWriter tells it).
using PackageKind = OpenXMLPackageKind;
const char* PackageKindName(PackageKind kind);

// error receives the reader's code: DOCXReaderWriter::kDOCXErrorPasswordNeeded or
// kDOCXErrorWrongPassword for a protected package.
Ref<Document1> Read(const std::string& path, const std::optional<std::string>& password, ErrorOb* error);
// The body's text as UTF-8 (DOCXPlainText): printed with a table row a line, written to a file
// with a line per paragraph, each cell's too.
bool WriteMainStory(Document1* document, std::FILE* out);
// The text in the file at path, replaced only when whole.
bool WriteText(Document1* document, const std::string& path);
// The kept package saved at path; one that came protected is sealed again under the password.
bool Write(Document1* document, const std::string& path, ErrorOb* error, const std::optional<std::string>& password);
// Why the kept package's parts could not all be copied into a save: a part the package read
// around, or copies as it came, that no longer decompresses ("" when nothing of the input failed).
std::string DamagedInputCause(Document1* document);
// Why a part the reading needed was left out as past a cap or in a form that is not read (a chart
// of more points than a chart is read with); "" when none was.
std::string UnsupportedInputCause(Document1* document);
// Sections, paragraphs, tables, pictures, notes, comments, words and characters as for a
// binary document, then headers and footers and tracked changes.
void PrintInfo(Document1* document, std::FILE* out);

}  // namespace DOCXFiles
}  // namespace tsr

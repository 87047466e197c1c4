#pragma once
// What an XML office package (a zip with "[Content_Types].xml") holds, told by the content type of
// its main part without reading the package: the program and the document store pick a reader by
// it, and a password-protected package is told apart the same way once it is decrypted.
//
// OpenXMLReaderWriter is a family of class-level operations spread over headers by area.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class Data;
class ErrorOb;
class OpenXMLDocument;
class String;

enum class OpenXMLPackageKind { WordProcessing, Workbook, Presentation, Other, Unreadable };

// A part of a package by its name ("/word/document.xml") and the content type the package gives it.
struct OpenXMLPackagePart {
    Ref<String> name;
    Ref<String> contentType;
};

}  // namespace tsr

namespace tsr::OpenXMLReaderWriter {

// Unreadable when the bytes are no zip archive; Other when the archive has no content types or
// none of them is a word-processing, spreadsheet or presentation main part.
OpenXMLPackageKind KindOfPackageData(const Data* data);
OpenXMLPackageKind KindOfPackageFile(const String* path);

// The package inside a password-protected compound file, decrypted with the password; null when
// the file is no compound file or does not decrypt, error then getting the decryption's code
// (kPackageErrorNoPassword, kPackageErrorWrongPassword or another).
Ref<Data> DecryptPackageFile(const String* path, const String* password, ErrorOb* error);
constexpr int32_t kPackageErrorNoPassword = 0x8000;
constexpr int32_t kPackageErrorWrongPassword = 0x8002;

// The part the package's own relationships name as its document (else the first internal one they
// name), with the content type its Override gives it, else the Default of its extension (case
// ignored); no name when the relationships name none, no content type when none is given.
OpenXMLPackagePart MainPartOfPackage(const OpenXMLDocument* package);

}  // namespace tsr::OpenXMLReaderWriter

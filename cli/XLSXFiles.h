#pragma once
// The program's road to the SpreadsheetML reader and writer, and what it tells about a package
// or a password-protected compound file before (or after) a read.
#include <string>

#include "platform/foundation/Object.h"

namespace tsr {

class ErrorOb;
class String;
class Workbook;
class WorkbookUIInfo;
struct WorkbookPartCounts;

namespace XLSXFiles {

Ref<Workbook> Read(const std::string& path, ErrorOb* error, WorkbookUIInfo* uiInfo);
// A workbook that came protected is written protected under uiInfo's password.
bool Write(Workbook* workbook, const std::string& path, ErrorOb* error, WorkbookUIInfo* uiInfo);

// What a zip archive or a decrypted package holds; for another package, mainPart (when given)
// gets "its main part is NAME, CONTENT TYPE" or "it names no main part".
enum class PackageContent { Workbook, OtherPackage, Unreadable };
PackageContent ZipFileContent(const std::string& path, std::string* mainPart = nullptr);
// The package inside a protected compound file, decrypted with the password.
PackageContent EncryptedFileContent(const std::string& path, const String* password, std::string* mainPart = nullptr);

// "10 charts, 3 comments, 2 pictures": the counts that are not 0, in that order.
std::string NamePartCounts(const WorkbookPartCounts& counts);
// What the package a workbook was read from holds that the workbook model does not, and so no
// copy of it in another format: named as above; empty when it holds none of these or the workbook
// came from no package. A package saved again keeps them (the save says what it left out).
std::string PartsNotCarriedOver(Workbook* workbook);

}  // namespace XLSXFiles
}  // namespace tsr

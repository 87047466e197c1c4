#pragma once
// The one way in and out of the workbook model for SpreadsheetML packages: a new workbook, a
// workbook read from a file, bytes or a stream, and a workbook written to a file or bytes.
//
// A package arrives as a zip archive or, password-protected, as a compound file holding the
// encrypted package. A protected package is checked against the information object's password
// before anything is decrypted, and its compound file stays with the workbook: saving writes the
// new package encrypted again under that password, with fresh keys and salts each time. Every
// save builds the workbook's parts anew from the model and copies the package's other parts as
// they were (XLSXReaderWriter_KeptParts.h); what it leaves out of them, with a sheet the workbook
// no longer has, is counted in the information object's m_savePartsLeftOut.
//
// The operations catch whatever is raised while they run and answer null (false). On the
// protected road the error object receives kXLSXErrorPasswordNeeded, kXLSXErrorWrongPassword,
// kXLSXErrorUnknownEncryption for a compound file whose encryption information is missing or of a
// scheme that cannot be opened, or kXLSXErrorDamagedEncryption for information that does not
// read. A package that is refused for what it holds gets kXLSXErrorDamaged or
// kXLSXErrorUnsupported with the message naming the part and the cause ("xl/worksheets/sheet1.xml
// does not decompress (CRC mismatch)"), and an allocation that fails kXLSXErrorOutOfMemory. A
// read that succeeds leaves what it left out in the information object's m_readWarnings.
#include <cstdint>

#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryInputStream;
class ErrorOb;
class String;
class Workbook;
class WorkbookUIInfo;
class XLSXDocument;

namespace XLSXReaderWriter {

inline constexpr int32_t kXLSXErrorPasswordNeeded = 0x8000;
inline constexpr int32_t kXLSXErrorUnknownEncryption = 0x8001;
inline constexpr int32_t kXLSXErrorWrongPassword = 0x8002;
// Apart from the binary workbook reader's codes, which a caller may handle in the same place.
inline constexpr int32_t kXLSXErrorDamaged = 0x8010;
inline constexpr int32_t kXLSXErrorUnsupported = 0x8011;
inline constexpr int32_t kXLSXErrorOutOfMemory = 0x8012;
inline constexpr int32_t kXLSXErrorDamagedEncryption = 0x8013;

// A workbook with one empty worksheet "Sheet 1", no modifier and no package.
Ref<Workbook> NewWorkbookForXLSX();

// --- reading --------------------------------------------------------------------------------
// The information object's m_psPassword opens a protected package; it may be null for a plain one.
Ref<Workbook> WorkbookFromXLSXFile(const String* path, ErrorOb* error, WorkbookUIInfo* uiInfo);
Ref<Workbook> WorkbookFromXLSXData(const Data* data, ErrorOb* error, WorkbookUIInfo* uiInfo);
// The data must be a zip package.
Ref<Workbook> WorkbookFromUnencryptedXLSXData(const Data* data, ErrorOb* error, WorkbookUIInfo* uiInfo);
Ref<Workbook> WorkbookFromXLSXStream(BaseBinaryInputStream* stream, ErrorOb* error, WorkbookUIInfo* uiInfo);
Ref<Workbook> WorkbookFromUnencryptedXLSXStream(BaseBinaryInputStream* stream, ErrorOb* error, WorkbookUIInfo* uiInfo);
Ref<Workbook> WorkbookFromEncryptedXLSXStream(BaseBinaryInputStream* stream, ErrorOb* error, WorkbookUIInfo* uiInfo);
// Every worksheet is created (with its low-level sheet holding its part) before any sheet's
// contents are read, so formulas naming later sheets resolve; then the sheets are read one at a
// time, each part's rows let go before the next part is loaded. The package must hold a
// workbook. Null when a sheet cannot be read (the package's read problem says why).
Ref<Workbook> WorkbookFromXLSXDocument(XLSXDocument* document);
// Whether a package read from a zip archive has its workbook part: a zip of another kind of
// document reads as a package too, but holds no workbook.
bool XLSXDocumentHasWorkbookPart(XLSXDocument* document);

// ---- the application's names for these operations (defined in Classes/TsrAdaptors.cpp)
Ref<Workbook> documentFromData(const Data* data, ErrorOb* error, WorkbookUIInfo* uiInfo);
Ref<Data> dataFromDocument(Workbook* workbook, ErrorOb* error, WorkbookUIInfo* uiInfo);

// --- writing --------------------------------------------------------------------------------
// A workbook that came protected is written protected again with the information object's
// password; without one the save fails rather than write the workbook in the clear. Files are
// replaced through a temporary file, so a failed save leaves the old one as it was.
bool WorkbookToXLSXFile(Workbook* workbook, const String* path, ErrorOb* error, WorkbookUIInfo* uiInfo);
Ref<Data> WorkbookToXLSXData(Workbook* workbook, ErrorOb* error, WorkbookUIInfo* uiInfo);
// The workbook's package (held by its modifier) encrypted into the compound file it keeps.
bool WorkbookToEncryptedXLSXFile(Workbook* workbook, const String* path, ErrorOb* error, WorkbookUIInfo* uiInfo);
Ref<Data> WorkbookToEncryptedXLSXData(Workbook* workbook, ErrorOb* error, WorkbookUIInfo* uiInfo);

}  // namespace XLSXReaderWriter
}  // namespace tsr

#pragma once
// Password protection of binary workbook streams: FILEPASS, decryption on read, encryption on write.
//
// A protected stream has a FILEPASS record right after the BOF of its globals. From there on the
// record bodies are RC4-encrypted (16-byte salt, MD5-derived key, a new key every 1024 bytes of the
// stream), except the record headers, the bodies of BOF, FILEPASS and INTERFACEHDR, and the first
// 4 bytes (the sheet's stream position) of each BOUNDSHEET body.
//
// How the reader uses this:
//   - for the FILEPASS record of the globals: `if (!HandleFilePass(info, workbook, body, length, error))`
//     end the read with no workbook (the error object then holds the password code below);
//   - after each globals record, when `info->EncryptedFile()`: `if (!DecryptXLS(stream, info))` end
//     the read with no workbook. DecryptXLS decrypts the stream's whole window in place (the bytes
//     before FILEPASS are clear and stay as they are), so the reader reads on from the record after
//     FILEPASS in plain form. The stream's bytes must be writable.
// How the writer uses this:
//   - WriteFileProtectionBlock (the writer's) stores the salt made by
//     RirizoReruzu::CreateRC4SaltAndVerifier in `info->m_encryption.m_pEncryptionSalt`;
//   - once the whole stream is written and its sheet positions are patched, when
//     `info->EncryptedFile()`: `if (!EncryptXLS(stream, info))` the save fails.
#include <cstdint>

#include "engine/formats/xls/XLSInfo.h"
#include "engine/formats/xls/XLSRecordNumbers.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class ErrorOb;
class MemoryInputStream;
class MemoryOutputStream;
class Workbook;
class WorkbookUIInfo;
class Worksheet;

namespace XLSReaderWriter {

// Codes the FILEPASS handling puts into the error object.
inline constexpr int32_t kXLSErrorPasswordNeeded = 0x8000;  // none given, the default one fails
inline constexpr int32_t kXLSErrorUnknownEncryption = 0x8001;  // a scheme (or a FILEPASS) we cannot read
inline constexpr int32_t kXLSErrorWrongPassword = 0x8002;  // wrong password, pre-BIFF8, XOR obfuscation
inline constexpr int32_t kXLSErrorProtectionUnsupported = 0x8003;  // switched off by the caller; RC4 CryptoAPI

// The RC4 FILEPASS body: type, major and minor version, then salt, verifier and verifier hash.
inline constexpr uint16_t kXLSFilePassRC4Length = 54;
inline constexpr uint32_t kXLSEncryptionBlockSize = 1024;

// The password tried when the caller gives none. The workbook format defines it for files that are
// only write-protected, so its value must stay what the format says; it is a setting so that it
// lives in one place. The setter takes a copy; null restores the format's value.
const String* GetDefaultReadOnlyPassword();
void SetDefaultReadOnlyPassword(const String* password);

// Accepts or rejects the FILEPASS record of the globals. Uses the caller's UI information in the
// context: no UI information, or password protection switched off, gives 0x8003; a password given
// (the empty one included) is checked as it is; with none, the default read-only password is tried
// and, when it opens the file, becomes the UI information's password; otherwise 0x8000. On success
// the context holds the salt (EncryptedFile() is true).
bool HandleFilePass(XLSInfo* info, Workbook* workbook, const uint8_t* body, uint32_t length, ErrorOb* error);
// Checks one password against a FILEPASS body. Only RC4 (type 1) with minor version 1 can be opened;
// a body too short for its fields gives 0x8001.
bool DoHandleFilePass(XLSInfo* info, const String* password, Workbook* workbook, const uint8_t* body, uint32_t length,
                      ErrorOb* error);

// Decrypts the stream's window in place with the UI information's password and the context's salt;
// the salt is cleared whatever happens. False when there is nothing to decrypt with (no salt, no UI
// information) or a block could not be decrypted: the read must then fail.
bool DecryptXLS(MemoryInputStream* stream, XLSInfo* info);
// Encrypts every byte written to the stream in place with the UI information's password and the
// context's salt; the salt is cleared whatever happens. False makes the save fail.
bool EncryptXLS(MemoryOutputStream* stream, XLSInfo* info);

// False for the records whose bodies are never encrypted (FILEPASS, INTERFACEHDR, BOF).
bool RecordToBeEncrypted(uint16_t recordNumber);
// Walks the records of recordBytes (length bytes) and copies, for every record after FILEPASS, the
// encrypted part of its body from source to destination at the same offsets. A record whose body
// runs past the end is copied only as far as the bytes go.
void CopyXLSDataToBuffer(const uint8_t* recordBytes, uint32_t length, const uint8_t* source, uint8_t* destination);

}  // namespace XLSReaderWriter
}  // namespace tsr

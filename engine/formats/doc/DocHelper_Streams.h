#pragma once
// DocHelper's handling of a DOC file's streams as a whole: the password protection on reading
// and on saving, and the zero padding of a written stream to whole sectors.
#include <cstdint>

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class DOCDocument;
class DocumentUIInfo;
class ErrorOb;
class MemoryOutputStream;
class Object;

namespace DocHelper {

// Error codes of a protected file: no password was given, or the one given does not open it.
constexpr int32_t kDocErrorPasswordRequired = 0x8000;
constexpr int32_t kDocErrorWrongPassword = 0x8002;

// Called once FibBase has been read from the still encrypted WordDocument stream. An unprotected
// file passes untouched; an XOR-obfuscated one is refused without an error code; an RC4 one is
// decrypted in place with info's password.
bool DecryptIfNecessary(BaseBinaryInputStream* wordDocument, BaseBinaryInputStream* table0,
                        BaseBinaryInputStream* table1, DOCDocument* document, DocumentUIInfo* info, ErrorOb* error);
// Reads the encryption header at the head of the table stream that fWhichTblStm names, checks the
// password (binary RC4 for major version 1, RC4 CryptoAPI for any other) and decrypts.
bool DecryptInputStreams(BaseBinaryInputStream* wordDocument, BaseBinaryInputStream* table0,
                         BaseBinaryInputStream* table1, DOCDocument* document, DocumentUIInfo* info, ErrorOb* error);
// In place, 512-byte blocks: WordDocument but its first 68 bytes, the table stream but its first
// lKey bytes, and the Data stream bytes the document holds, whole. The streams must be memory
// streams over bytes the caller owns.
bool RC4DecryptInputStreams(BaseBinaryInputStream* wordDocument, BaseBinaryInputStream* tableStream,
                            Object* encryptionHeader, DOCDocument* document, DocumentUIInfo* info, ErrorOb* error);
// Without a header nothing changes and the answer is true. Otherwise encrypts the three written
// streams in place as the reading decrypts them, each only after the one before succeeded, and
// answers whether all did. info must carry the password when a header is given.
bool EncryptIfNecessary(Object* encryptionHeader, MemoryOutputStream* wordDocument, MemoryOutputStream* tableStream,
                        MemoryOutputStream* dataStream, DOCDocument* document, DocumentUIInfo* info);
// Zero bytes up to the next multiple of n × 512 (nothing when the position is one); the result is
// the padding write's.
bool PadStream(BaseBinaryOutputStream* stream, uint32_t n);

}  // namespace DocHelper
}  // namespace tsr

#pragma once
// DocHelper's handling of a DOC file's streams as a whole: decryption on reading, and the zero
// padding of a written stream to whole sectors.
#include <cstdint>

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class DOCDocument;
class DocumentUIInfo;
class ErrorOb;

namespace DocHelper {

// Called once FibBase has been read from the still encrypted WordDocument stream. Decryption is
// not implemented yet: an unprotected file (fEncrypted 0) passes, a protected one is refused.
bool DecryptIfNecessary(BaseBinaryInputStream* wordDocument, BaseBinaryInputStream* table0,
                        BaseBinaryInputStream* table1, DOCDocument* document, DocumentUIInfo* info, ErrorOb* error);
// Zero bytes up to the next multiple of n × 512 (nothing when the position is one); the result is
// the padding write's.
bool PadStream(BaseBinaryOutputStream* stream, uint32_t n);

}  // namespace DocHelper
}  // namespace tsr

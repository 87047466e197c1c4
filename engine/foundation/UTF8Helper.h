#pragma once
// Tells whether bytes are UTF-8, for importing plain text of unknown encoding.
// Only the shape of the sequences is checked (lead byte, continuation bytes);
// a zero byte counts as not text.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryInputStream;
class String;

namespace UTF8Helper {

// *allASCII (when given) says whether every byte examined was below 0x80. A
// sequence cut off by the end of the data raises "Read Error".
bool IsUTF8Stream(BaseBinaryInputStream* stream, bool* allASCII);
bool IsUTF8(const uint8_t* bytes, uint32_t length, bool* allASCII);
// Raises "Read Error" when the file cannot be opened.
bool IsUTF8File(const String* path, bool* allASCII);

}  // namespace UTF8Helper
}  // namespace tsr

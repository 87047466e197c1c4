#pragma once
// What the two metafile readers share at their entry points: their records are read in windows
// over memory, so a stream that is not in memory is read into memory first, and a file is read
// whole.
#include <cstdint>
#include <functional>

#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryInputStream;
class String;

namespace MetafileBytes {

// Reads what is left of the stream from its position and hands it to read (bytes, length); the
// stream is left after the bytes read. False when the bytes cannot be had (a short read or no
// memory), and read is not called.
bool ReadRemaining(BaseBinaryInputStream* stream, const std::function<void(const uint8_t*, uint32_t)>& read);

// The file's bytes; none when it cannot be read, is empty, or is 4 GB or more (the readers
// address their data with 32-bit offsets).
Ref<Data> ReadFile(const String* path);

}  // namespace MetafileBytes
}  // namespace tsr

// JSON bytes into the project's objects: reading must finish, bounded, and never crash; what reads
// is written again and must read back to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/net/JSONSerialization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    std::string error;
    tsr::Ref<tsr::Object> read = tsr::JSONSerialization::JSONObjectWithBytes(data, size, &error);
    if (!read) return 0;
    const std::string written = tsr::JSONSerialization::stringWithJSONObject(read.get(), &error);
    if (written.empty()) abort();
    tsr::Ref<tsr::Object> again = tsr::JSONSerialization::JSONObjectWithBytes(written.data(), written.size(), &error);
    if (!again || tsr::JSONSerialization::stringWithJSONObject(again.get()) != written) abort();
    return 0;
}

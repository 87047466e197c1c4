// Raw deflate decoding of arbitrary bytes. The first two bytes choose the declared output size,
// so the decoder meets sizes that are too small, too large and right.
#include <cstdint>
#include <cstdlib>

#include "engine/containers/ZipHelper_Inflate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > (1u << 20)) return 0;
    const uint32_t declared = uint32_t(data[0] | data[1] << 8) * 4;
    uint8_t* out = tsr::ZipHelper::Inflate(declared, data, 2, uint32_t(size - 2));
    std::free(out);
    return 0;
}

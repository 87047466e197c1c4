// Raw deflate decoding of arbitrary bytes. The first two bytes choose the declared output size,
// so the decoder meets sizes that are too small, too large and right. The stream is also decoded
// by the careful loop alone: the decoder's fast loop must agree with it on the result and, when
// the stream decodes, on every byte.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/containers/ZipHelper_Inflate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > (1u << 20)) return 0;
    const uint32_t declared = uint32_t(data[0] | data[1] << 8) * 4;
    uint8_t* out = tsr::ZipHelper::Inflate(declared, data, 2, uint32_t(size - 2));
    std::free(out);

    std::vector<uint8_t> fast(declared), careful(declared);
    const auto fastStatus = tsr::ZipHelper::InflateInto(data + 2, uint32_t(size - 2), fast.data(), declared);
    const auto carefulStatus =
        tsr::ZipHelper::InflateIntoCarefully(data + 2, uint32_t(size - 2), careful.data(), declared);
    if (fastStatus != carefulStatus) std::abort();
    if (fastStatus == tsr::ZipHelper::InflateStatus::Ok && fast != careful) std::abort();
    return 0;
}

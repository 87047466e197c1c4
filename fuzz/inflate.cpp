// Raw deflate decoding of arbitrary bytes. The first two bytes choose the declared output size,
// so the decoder meets sizes that are too small, too large and right. The stream is also decoded
// by the careful loop alone: the decoder's fast loop must agree with it on the result and, when
// the stream decodes, on every byte, also with its literals paired where the careful loop's are not.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/containers/ZipHelper_Inflate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > (1u << 20)) return 0;
    const uint32_t declared = uint32_t(data[0] | data[1] << 8) * 4;
    uint8_t* out = tsr::ZipHelper::Inflate(declared, data, 2, uint32_t(size - 2));
    std::free(out);

    // Inputs of odd length go through the fast loop with every dynamic table's literals paired,
    // which the decoder otherwise does only ahead of more input than a fuzzed stream holds, and the
    // careful loop's tables are not paired then: the two must still agree on whether the stream
    // decodes and on its bytes, though a stream broken twice over (cut short, and running past the
    // declared size on the zeros behind its end) may report either fault first.
    std::vector<uint8_t> fast(declared), careful(declared);
    const bool paired = size & 1;
    tsr::ZipHelper::SetLiteralPairsAlwaysForTesting(paired);
    const auto fastStatus = tsr::ZipHelper::InflateInto(data + 2, uint32_t(size - 2), fast.data(), declared);
    tsr::ZipHelper::SetLiteralPairsAlwaysForTesting(false);
    const auto carefulStatus =
        tsr::ZipHelper::InflateIntoCarefully(data + 2, uint32_t(size - 2), careful.data(), declared);
    constexpr auto ok = tsr::ZipHelper::InflateStatus::Ok;
    if (paired ? (fastStatus == ok) != (carefulStatus == ok) : fastStatus != carefulStatus) std::abort();
    if (fastStatus == ok && fast != careful) std::abort();
    return 0;
}

// The record classes of the binary workbook's record model on arbitrary bodies. The first byte
// chooses the class (its place in tests/support/XLSRecordModel.h, modulo their number), the rest is
// the body. Whatever reads must leave the stream at the body's end and write as many bytes as it
// says; what it writes must read again, compare equal, and write the same bytes a second time.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "platform/foundation/Exception.h"
#include "tests/support/XLSRecordModel.h"

namespace {

void requireRecordBodies(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 0x10000) return 0;
    const std::vector<tsr::testing::XLSRecordModelClass>& classes = tsr::testing::XLSRecordModelClasses();
    const tsr::testing::XLSRecordModelClass& kind = classes[data[0] % classes.size()];
    const std::vector<uint8_t> body(data + 1, data + size);
    try {
        tsr::XLSRecordReadWriteHelper helper;
        tsr::Ref<tsr::XLSRecord> first = kind.create();
        uint32_t left = 0;
        if (!tsr::testing::ReadRecordBody(*first, body, &left, &helper)) {
            requireRecordBodies(left == 0);
            return 0;
        }
        requireRecordBodies(left == 0);
        const tsr::testing::WrittenRecordBody once = tsr::testing::WriteRecordBody(*first, &helper);
        requireRecordBodies(once.ok && once.declared == once.bytes.size());

        tsr::Ref<tsr::XLSRecord> second = kind.create();
        requireRecordBodies(tsr::testing::ReadRecordBody(*second, once.bytes, &left, &helper) && left == 0);
        requireRecordBodies(first->Match(second.get()) && second->Match(first.get()));
        const tsr::testing::WrittenRecordBody twice = tsr::testing::WriteRecordBody(*second, &helper);
        requireRecordBodies(twice.ok && twice.bytes == once.bytes);
    } catch (const tsr::Exception&) {
        // Only a stream that ends inside a body raises, and every body here is whole.
        std::abort();
    }
    return 0;
}

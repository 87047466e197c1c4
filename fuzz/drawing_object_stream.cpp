// The drawing-object stream of the clipboard and undo read from arbitrary bytes as a group, the
// form in which shapes arrive from outside. What reads is written: the writing must succeed and
// take exactly the length the group reports, and what it wrote must read again without harm.
#include <cstdint>
#include <vector>

#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "platform/foundation/Exception.h"

namespace {

// The group read from the bytes; none when the stream is refused or runs short.
tsr::Ref<tsr::TessaryObjectGroup> readObjectStreamForFuzz(const uint8_t* data, uint32_t size) {
    auto group = tsr::make<tsr::TessaryObjectGroup>(nullptr, false);
    tsr::MemoryInputStream in(data, size);
    try {
        if (!group->Read(&in, nullptr)) return nullptr;
    } catch (const tsr::Exception&) {
        return nullptr;
    }
    return group;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    tsr::Ref<tsr::TessaryObjectGroup> first = readObjectStreamForFuzz(data, uint32_t(size));
    if (!first) return 0;
    tsr::MemoryOutputStream out;
    if (!first->Write(&out, nullptr)) __builtin_trap();  // whatever was read can be written
    uint32_t length = 0;
    const uint8_t* bytes = out.GetBytes(&length);
    if (length != first->GetLength()) __builtin_trap();
    const std::vector<uint8_t> written(bytes, bytes + length);
    readObjectStreamForFuzz(written.data(), uint32_t(written.size()));
    return 0;
}

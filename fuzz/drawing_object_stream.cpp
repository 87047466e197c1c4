// The drawing-object stream of the clipboard and undo read from arbitrary bytes as a group, the
// form in which shapes arrive from outside; a first byte of 0xF0 to 0xF8 instead reads the rest as
// the stream of one chart kind or a diagram, which no shape-type code makes. What reads is written: the writing must
// succeed and take exactly the length the group reports, and what it wrote must read again and write the same bytes.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "platform/foundation/Exception.h"

namespace {

tsr::Ref<tsr::TessaryObjectBase> newFuzzedDrawingObject(uint8_t kind) {
    switch (kind) {
        case 0xF0: return tsr::make<tsr::TessaryBarChart>(nullptr);
        case 0xF1: return tsr::make<tsr::TessaryPieChart>(nullptr);
        case 0xF2: return tsr::make<tsr::TessaryLineChart>(nullptr);
        case 0xF3: return tsr::make<tsr::TessaryScatterChart>(nullptr);
        case 0xF4: return tsr::make<tsr::TessarySurfaceChart>(nullptr);
        case 0xF5: return tsr::make<tsr::TessaryStockChart>(nullptr);
        case 0xF6: return tsr::make<tsr::TessaryBubbleChart>(nullptr);
        case 0xF7: return tsr::make<tsr::TessaryRadarChart>(nullptr);
        case 0xF8: return tsr::make<tsr::TessaryDiagram>(nullptr);
        default: return tsr::make<tsr::TessaryObjectGroup>(nullptr, false);
    }
}

// The object read from the bytes (after the kind byte, when there is one); none when the stream
// is refused or runs short.
tsr::Ref<tsr::TessaryObjectBase> readObjectStreamForFuzz(const uint8_t* data, uint32_t size) {
    const bool kindByte = size > 0 && data[0] >= 0xF0 && data[0] <= 0xF8;
    tsr::Ref<tsr::TessaryObjectBase> group = newFuzzedDrawingObject(kindByte ? data[0] : 0);
    tsr::MemoryInputStream in(data + (kindByte ? 1 : 0), size - (kindByte ? 1 : 0));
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
    tsr::Ref<tsr::TessaryObjectBase> first = readObjectStreamForFuzz(data, uint32_t(size));
    if (!first) return 0;
    tsr::MemoryOutputStream out;
    if (size > 0 && data[0] >= 0xF0 && data[0] <= 0xF8) out.WriteByte(data[0]);
    if (!first->Write(&out, nullptr)) __builtin_trap();  // whatever was read can be written
    uint32_t length = 0;
    const uint8_t* bytes = out.GetBytes(&length);
    const uint32_t kindLength = (size > 0 && data[0] >= 0xF0 && data[0] <= 0xF8) ? 1 : 0;
    if (length != first->GetLength() + kindLength) __builtin_trap();
    const std::vector<uint8_t> written(bytes, bytes + length);
    // What was written must read again and write the very same bytes: any difference is a field
    // that a copy through the stream loses or changes.
    tsr::Ref<tsr::TessaryObjectBase> second = readObjectStreamForFuzz(written.data(), uint32_t(written.size()));
    if (!second) __builtin_trap();
    tsr::MemoryOutputStream again;
    if (kindLength) again.WriteByte(data[0]);
    if (!second->Write(&again, nullptr)) __builtin_trap();
    uint32_t againLength = 0;
    const uint8_t* againBytes = again.GetBytes(&againLength);
    if (againLength != length || !std::equal(written.begin(), written.end(), againBytes)) __builtin_trap();
    return 0;
}

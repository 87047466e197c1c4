// OfficeArt records read from arbitrary bytes: the first byte chooses a drawing group (even) or a
// drawing (odd), the rest is the record. What reads is written, read again and compared: the two
// trees must match both ways and the second writing must equal the first.
#include <cstdint>
#include <vector>

#include "engine/drawing/officeart/OfficeArtGeneric.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/support/drawing/ShapeMakingTraverser.h"

namespace {

template <class Record>
bool writeOfficeArtForFuzz(Record* record, std::vector<uint8_t>& out) {
    tsr::MemoryOutputStream stream;
    if (!record->Write(&stream)) return false;
    uint32_t length = 0;
    const uint8_t* bytes = stream.GetBytes(&length);
    out.assign(bytes, bytes + length);
    return true;
}

template <class Record, class ReadFunction>
void roundTripOfficeArtForFuzz(const uint8_t* data, uint32_t size, ReadFunction read) {
    tsr::ErrorOb error;
    tsr::Ref<Record> first = read(data, size, &error);
    if (!first) {
        if (!error.HasError()) __builtin_trap();  // a failed read always says why
        return;
    }
    std::vector<uint8_t> written, rewritten;
    if (!writeOfficeArtForFuzz(first.get(), written)) __builtin_trap();
    tsr::Ref<Record> second = read(written.data(), uint32_t(written.size()), &error);
    if (!second) __builtin_trap();
    if (!first->Match(second.get()) || !second->Match(first.get())) __builtin_trap();
    if (!writeOfficeArtForFuzz(second.get(), rewritten) || rewritten != written) __builtin_trap();
}

void traverseOfficeArtForFuzz(const uint8_t* data, uint32_t size) {
    tsr::ErrorOb error;
    tsr::Ref<tsr::OfficeArtDgContainer> drawing = tsr::OfficeArtReader::ReadDrawing(data, size, &error);
    if (!drawing) return;
    tsr::testing::ShapeMakingTraverser traverser;
    drawing->Traverse(&traverser);
    for (tsr::TessaryGraphicObjectBase* shape : traverser.Shapes()) {
        shape->SetEnd_(shape->GetPosition()->GetX() + 1, shape->GetPosition()->GetY() + 1);
        for (const auto& path : shape->GetPaths())
            if (!path) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    const uint32_t length = uint32_t(size - 1);
    if (data[0] & 1) {
        roundTripOfficeArtForFuzz<tsr::OfficeArtDgContainer>(data + 1, length, tsr::OfficeArtReader::ReadDrawing);
        traverseOfficeArtForFuzz(data + 1, length);
    } else
        roundTripOfficeArtForFuzz<tsr::OfficeArtDggContainer>(data + 1, length, tsr::OfficeArtReader::ReadDrawingGroup);
    return 0;
}

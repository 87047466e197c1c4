/*
 * Parses a whole drawing group or drawing from a byte buffer and turns a failed read into an empty
 * reference, with the reason in the error object if one is given. Both readers go through one
 * template and differ only in record class and expected type. The factories supply the nested
 * records: a group makes file blocks, and a file block makes shapes or further groups.
 */
#include "engine/drawing/officeart/OfficeArtGeneric.h"

#include <new>

#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "platform/foundation/Exception.h"

namespace tsr {

Ref<OfficeArtBase> GenericOfficeArtSpContainer::CreateClientData() { return make<OfficeArtUnknownRecord>(); }

Ref<OfficeArtBase> GenericOfficeArtSpContainer::CreateClientTextbox() { return make<OfficeArtUnknownRecord>(); }

Ref<OfficeArtSpgrContainerFileBlock> GenericOfficeArtSpgrContainer::CreateOfficeArtSpgrContainerFileBlock() {
    return make<GenericOfficeArtSpgrContainerFileBlock>();
}

Ref<OfficeArtSpgrContainer> GenericOfficeArtSpgrContainerFileBlock::CreateOfficeArtSpgrContainer() {
    return make<GenericOfficeArtSpgrContainer>();
}

Ref<OfficeArtSpContainer> GenericOfficeArtSpgrContainerFileBlock::CreateOfficeArtSpContainer() {
    return make<GenericOfficeArtSpContainer>();
}

// Repeated calls give the same group, made only while groupShape is empty. The container's
// reference keeps it alive; the raw pointer does not.
OfficeArtSpgrContainer* GenericOfficeArtDgContainer::CreateGroupShape() {
    if (!groupShape) groupShape = make<GenericOfficeArtSpgrContainer>();
    return groupShape.get();
}

OfficeArtSpContainer* GenericOfficeArtDgContainer::CreateShapeContainer() {
    if (!shape) shape = make<GenericOfficeArtSpContainer>();
    return shape.get();
}

namespace {

template <class Record>
Ref<Record> readTopOfficeArtRecord(const uint8_t* bytes, uint32_t length, uint16_t type, ErrorOb* error) {
    auto fail = [&](const std::string& reason) {
        if (error) error->SetError(String::fromUTF8(reason));
        return Ref<Record>();
    };
    // A null buffer counts as empty whatever length says.
    MemoryInputStream stream(bytes, bytes ? length : 0);
    auto record = make<Record>();
    try {
        if (!record->Read(&stream)) return fail("an OfficeArt record of an unknown kind could not be read");
        // The type is compared only after the read, so bytes of another kind may fail earlier with
        // a different reason.
        if (record->rh.recType != type) return fail("the data do not start with the expected OfficeArt record");
    } catch (const Exception& e) {
        return fail(e.reason());
    } catch (const std::bad_alloc&) {
        return fail("Out of memory");
    }
    return record;
}

}  // namespace

Ref<OfficeArtDggContainer> OfficeArtReader::ReadDrawingGroup(const uint8_t* bytes, uint32_t length, ErrorOb* error) {
    return readTopOfficeArtRecord<OfficeArtDggContainer>(bytes, length, 0xF000, error);
}

Ref<OfficeArtDgContainer> OfficeArtReader::ReadDrawing(const uint8_t* bytes, uint32_t length, ErrorOb* error) {
    return readTopOfficeArtRecord<GenericOfficeArtDgContainer>(bytes, length, 0xF002, error);
}

}  // namespace tsr

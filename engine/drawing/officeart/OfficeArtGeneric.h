#pragma once
// Drawings read without a format's own classes: the client records are kept as their bytes and
// group children are made of these same classes. The entry points read a whole drawing group or
// drawing from bytes and report a malformed one as none with the reason in the error object.
#include <cstdint>

#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"

namespace tsr {

class ErrorOb;

class GenericOfficeArtSpContainer : public OfficeArtSpContainer {
public:
    Ref<OfficeArtBase> CreateClientData() override;
    Ref<OfficeArtBase> CreateClientTextbox() override;
};

class GenericOfficeArtSpgrContainer : public OfficeArtSpgrContainer {
public:
    Ref<OfficeArtSpgrContainerFileBlock> CreateOfficeArtSpgrContainerFileBlock() override;
};

class GenericOfficeArtSpgrContainerFileBlock : public OfficeArtSpgrContainerFileBlock {
public:
    Ref<OfficeArtSpgrContainer> CreateOfficeArtSpgrContainer() override;
    Ref<OfficeArtSpContainer> CreateOfficeArtSpContainer() override;
};

class GenericOfficeArtDgContainer : public OfficeArtDgContainer {
public:
    OfficeArtSpgrContainer* CreateGroupShape() override;
    OfficeArtSpContainer* CreateShapeContainer() override;
};

namespace OfficeArtReader {
// The record at the start of the bytes, which must be a drawing group (0xF000) or a drawing (0xF002).
Ref<OfficeArtDggContainer> ReadDrawingGroup(const uint8_t* bytes, uint32_t length, ErrorOb* error);
Ref<OfficeArtDgContainer> ReadDrawing(const uint8_t* bytes, uint32_t length, ErrorOb* error);
}  // namespace OfficeArtReader

}  // namespace tsr

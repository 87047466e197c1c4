#pragma once
// The word-processing flavour of the OfficeArt drawing records: the client records a shape
// container holds (the anchor names the shape's index in its story's anchor plex), the drawing,
// group and shape containers whose factories make this flavour again throughout a tree, the walk
// that keeps the next free shape id above every id read, the making of a drawing object from a
// shape record, and the shape containers of inline pictures.
#include <cstdint>

#include "engine/drawing/officeart/OfficeArtShapes.h"

namespace tsr {

class OfficeBinaryInfo;

// The next free shape id of a word-processing document; it counts as its base does, from 2048.
class DOCReadWriteHelper : public OfficeBinaryReadWriteHelper {};

class DOCOfficeArtClientAnchor : public OfficeArtClientAnchor {
public:
    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override { return OfficeArtClientAnchor::GetBodyLength() + 4; }
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    bool Match(const OfficeArtBase* other) const override;

    uint32_t clientanchor = 0;  // the index of the shape's anchor in its story's plex
};

// Its four bytes carry nothing: they are dropped on read and written as 0.
class DOCOfficeArtClientData : public OfficeArtClientData {
public:
    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override { return OfficeArtClientData::GetBodyLength() + 4; }
    bool WriteBody(BaseBinaryOutputStream* stream) override;
};

class DOCOfficeArtClientTextbox : public OfficeArtClientTextbox {
public:
    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override { return OfficeArtClientTextbox::GetBodyLength() + 4; }
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    bool Match(const OfficeArtBase* other) const override;

    uint32_t clienttextbox = 0;
};

// The client data of an inline picture's shape: a value kept as read, under the header read.
class DocOfficeArtClientData_ : public OfficeArtClientData {
public:
    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override { return OfficeArtClientData::GetBodyLength() + 4; }
    // The record as the base writes it with the value after it: the same bytes as a body write.
    bool Write(BaseBinaryOutputStream* stream) override;

    uint32_t clientdata = 0;
};

// The shape of an inline picture: its anchor is kept as bytes and it has no text box, so a
// picture whose shape carries one is not read.
class DocOfficeArtSpContainer_ : public OfficeArtSpContainer {
public:
    Ref<OfficeArtBase> CreateClientData() override { return make<DocOfficeArtClientData_>(); }
};

class DocOfficeArtInlineSpContainer_ : public OfficeArtInlineSpContainer {
public:
    DocOfficeArtInlineSpContainer_() { SetupShape(); }
    void SetupShape() override;
};

class DOCOfficeArtSpContainer : public OfficeArtSpContainer {
public:
    Ref<OfficeArtBase> CreateClientAnchor() override;
    Ref<OfficeArtBase> CreateClientData() override;
    Ref<OfficeArtBase> CreateClientTextbox() override;
    // Raises info's next shape id above this shape's id; a container without a shape record has none.
    void UpdateNextContainerID(OfficeBinaryInfo* info);
    // Makes the drawing object of the shape record's type (a group for a group's own shape) as the
    // traverser's current shape, then lets the properties be applied to it. A type past the known
    // presets makes nothing and its properties are not visited, so they cannot land on an object
    // made for another container.
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;

    DOCOfficeArtSpContainer* m_pMasterShape = nullptr;  // not held; never set by this flavour
};

class DOCOfficeArtSpgrContainer : public OfficeArtSpgrContainer {
public:
    Ref<OfficeArtSpgrContainerFileBlock> CreateOfficeArtSpgrContainerFileBlock() override;
    void UpdateNextContainerID(OfficeBinaryInfo* info);
};

class DOCOfficeArtSpgrContainerFileBlock : public OfficeArtSpgrContainerFileBlock {
public:
    // A group (0xF003) or a shape (0xF004) of this flavour; any other type gets nothing, and the
    // block then keeps the record as its bytes.
    void SetupContainedObject() override;
    Ref<OfficeArtSpgrContainer> CreateOfficeArtSpgrContainer() override;
    Ref<OfficeArtSpContainer> CreateOfficeArtSpContainer() override;
    void UpdateNextContainerID(OfficeBinaryInfo* info);
};

class DOCOfficeArtDgContainer : public OfficeArtDgContainer {
public:
    // Get-or-create: repeated calls answer the same container.
    OfficeArtSpgrContainer* CreateGroupShape() override;
    OfficeArtSpContainer* CreateShapeContainer() override;
    // Only the group tree takes part: the drawing's own background shape and its deleted shapes
    // hand out no ids that new shapes could collide with.
    void UpdateNextContainerID(OfficeBinaryInfo* info);
};

}  // namespace tsr

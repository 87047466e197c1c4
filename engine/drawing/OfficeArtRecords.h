#pragma once
// OfficeArt drawing records, as far as the shape-property writers and the picture conversion
// need them: the record header's instance, the shape container with its primary property table
// and shape record, and the picture (blip) records with their bytes.
#include <cstdint>
#include <vector>

#include "platform/foundation/Data.h"

namespace tsr {

class OfficeArtBase : public Object {
public:
    uint16_t GetInstance() const { return m_usInstance; }
    // Sets the header's instance and hands the same value on to the containing record.
    void SetInstance(uint16_t instance);

    uint16_t m_usInstance = 0;
    OfficeArtBase* m_pContainer = nullptr;  // the record that holds this one; it outlives it
};

// One property: a 16-bit id and a 32-bit value, with the complex data some properties carry.
class OfficeArtFOPTE : public Object {
public:
    OfficeArtFOPTE(uint16_t id, uint32_t value) : opid(id), op(value) {}
    uint16_t opid = 0;
    uint32_t op = 0;
    Ref<Data> m_pComplexData;
};

// A property table; the header's instance counts its entries.
class OfficeArtPropertyBase : public OfficeArtBase {
public:
    OfficeArtFOPTE* FindProperty(uint16_t id) const;
    // The entry with that id, appended with value when there is none.
    OfficeArtFOPTE* GetOrCreateProperty(uint16_t id, uint32_t value);
    // Removes the first entry with that id, with its complex data; nothing when there is none.
    void DeleteProperty(uint16_t id);

    std::vector<Ref<OfficeArtFOPTE>> m_properties;
};

class OfficeArtFOPT : public OfficeArtPropertyBase {};

// The shape record: its instance is the shape type.
class OfficeArtFSP : public OfficeArtBase {
public:
    uint32_t spid = 0;
    bool fHaveAnchor = false;
    bool fHaveSpt = false;
};

// Hands out shape identifiers for the shapes of one drawing.
class OfficeArtDrawing : public Object {
public:
    uint32_t NextShapeId() { return m_ulNextShapeId++; }
    uint32_t m_ulNextShapeId = 1025;
};

class OfficeArtSpContainer : public OfficeArtBase {
public:
    // The primary property table, created empty when missing (*created tells which).
    OfficeArtFOPT* GetOrCreateShapePrimaryOptions(bool* created = nullptr);

    Ref<OfficeArtFSP> m_pShapeProp;
    Ref<OfficeArtFOPT> m_pShapePrimaryOptions;
};

struct OfficeArtMetafileHeader {
    uint32_t cbSize = 0;  // uncompressed size
    uint8_t compression = 0xFE;  // 0 deflate, 0xFE none
};

// A picture record; the bytes belong to whoever read the record.
class OfficeArtBlip : public OfficeArtBase {
public:
    const uint8_t* m_data = nullptr;
    uint32_t m_ulDataLength = 0;
};

class OfficeArtBlipEMF : public OfficeArtBlip {
public:
    OfficeArtMetafileHeader metafileHeader;
};
class OfficeArtBlipWMF : public OfficeArtBlip {
public:
    OfficeArtMetafileHeader metafileHeader;
};
class OfficeArtBlipPICT : public OfficeArtBlip {};
class OfficeArtBlipPNG : public OfficeArtBlip {};
class OfficeArtBlipJPEG : public OfficeArtBlip {};
class OfficeArtBlipDIB : public OfficeArtBlip {};
class OfficeArtBlipTIFF : public OfficeArtBlip {};

namespace OfficeBinaryHelper {
// Sets the property in the container's primary table, creating table and entry when missing.
void SetShapePropertyValue(OfficeArtSpContainer* container, uint16_t id, uint32_t value);
// The container's shape record, created when missing with a new shape identifier from drawing.
OfficeArtFSP* GetOrCreateShapeProp(OfficeArtSpContainer* container, OfficeArtDrawing* drawing, bool* created = nullptr);
}  // namespace OfficeBinaryHelper

}  // namespace tsr

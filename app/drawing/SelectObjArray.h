#pragma once
// The object table of a metafile being played: one slot per object index, an empty slot holding
// the null marker.
#include <cstdint>

#include "platform/foundation/Array.h"

namespace tsr {

class SelectObjArray : public Object {
public:
    // initWithCapacity: n empty slots.
    explicit SelectObjArray(uint32_t capacity);

    MutableArray* selObjArray() const { return _selObjArray.get(); }
    void setSelObjArray(Ref<MutableArray> array) { _selObjArray = std::move(array); }

    // Into the empty slot of lowest index; not stored when none is empty.
    void addSelectObj(Object* object);
    // None for an empty slot or an index outside the table.
    Object* getSelectObj(uint32_t index) const;
    // Empties the slot; an index outside the table is ignored.
    void deleteSelectObj(uint32_t index);

private:
    Ref<MutableArray> _selObjArray;
};

}  // namespace tsr

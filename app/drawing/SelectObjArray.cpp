/*
 * Fills and empties slots in place without growing or shrinking the array, so an index given out
 * earlier keeps naming the same object until that slot is emptied.
 */
#include "app/drawing/SelectObjArray.h"

#include "platform/foundation/Null.h"

namespace tsr {

SelectObjArray::SelectObjArray(uint32_t capacity) {
    std::vector<Ref<Object>> slots(capacity, Ref<Object>(Null::null()));
    _selObjArray = MutableArray::create(std::move(slots));
}

void SelectObjArray::addSelectObj(Object* object) {
    if (!_selObjArray || !object) return;
    auto& slots = _selObjArray->mutableObjects();
    for (auto& slot : slots) {
        if (slot.get() == Null::null()) {
            slot = Ref<Object>(object);
            return;
        }
    }
}

Object* SelectObjArray::getSelectObj(uint32_t index) const {
    if (!_selObjArray || index >= _selObjArray->count()) return nullptr;
    Object* object = _selObjArray->objectAtIndex(index);
    // The marker is a real object, so it becomes nullptr here before a caller can take it for a
    // stored one.
    return object == Null::null() ? nullptr : object;
}

void SelectObjArray::deleteSelectObj(uint32_t index) {
    if (!_selObjArray || index >= _selObjArray->count()) return;
    _selObjArray->replaceObjectAtIndex(index, Ref<Object>(Null::null()));
}

}  // namespace tsr

#include "CloudSDK/Services/CloudRirizoReruzu_Arrays.h"

#include "engine/foundation/DebugHelper.h"
#include "engine/foundation/RirizoReruzu_Arrays.h"
#include "engine/foundation/RirizoReruzu_Strings.h"

namespace tsr::CloudRirizoReruzu {
Ref<MutableArray> CreateArray() { return RirizoReruzu::CreateArray(); }

Ref<MutableArray> CreateArrayWithCapacity(uint32_t capacity) { return RirizoReruzu::CreateArrayWithCapacity(capacity); }

void EnsureCreatedArray_(CloudObjectRef* holder) { RirizoReruzu::EnsureCreatedArray_(holder); }

uint32_t CountSafe(const Array* array) { return RirizoReruzu::CountSafe(array); }

uint32_t Count_(const Array* array) { return CountSafe(array); }

bool IsEmptyArraySafe(const Array* array) { return CountSafe(array) == 0; }

bool IsEmptyArray_(const Array* array) { return Count_(array) == 0; }

uint32_t GetArraySize(const Array* array) { return RirizoReruzu::GetArraySize(array); }

// The engine's forms raise for a null array; here it receives nothing.
uint32_t AddObjectToArray(MutableArray* array, Object* object, bool takeRef) {
    if (!array) return 0;
    return RirizoReruzu::AddObjectToArray(array, object, takeRef);
}

uint32_t AddObjectToArrayEx(Ref<MutableArray>& array, Object* object, bool takeRef) {
    if (!array) array = CreateArray();
    return AddObjectToArray(array, object, takeRef);
}

void AddObjectsToArray(MutableArray* target, const Array* source, bool takeRef) {
    if (target) RirizoReruzu::AddObjectsToArray(target, source, takeRef);
}

void InsertObjectIntoArray(MutableArray* array, Object* object, uint32_t index, bool takeRef) {
    if (array) RirizoReruzu::InsertObjectIntoArray(array, object, index, takeRef);
}

void InsertObjectsIntoArray(MutableArray* target, const Array* source, uint32_t index, bool takeRef) {
    if (target) RirizoReruzu::InsertObjectsIntoArray(target, source, index, takeRef);
}

void ReplaceObjectInArrayEx(MutableArray* array, Object* object, uint32_t index, bool owning) {
    if (!DebugHelper::Assert(index < CountSafe(array))) return;
    RirizoReruzu::ReplaceObjectInArrayEx(array, object, index, owning);
}

void ReplaceObjectInArray(MutableArray* array, Object* object, uint32_t index) {
    ReplaceObjectInArrayEx(array, object, index, true);
}

void SetAtGrow_(MutableArray* array, uint32_t index, Object* object) {
    if (!array) return;
    RirizoReruzu::SetAtGrow_(array, index, object);
}

void SetAtGrowSafe(MutableArray* array, uint32_t index, Object* object) { SetAtGrow_(array, index, object); }

Object* GetObjectAtSafe(const Array* array, uint32_t index) {
    if (index >= CountSafe(array)) return nullptr;
    return array->objects()[index].get();
}

Object* GetObjectAt_(const Array* array, uint32_t index) {
    if (!array) return nullptr;
    if (!DebugHelper::Assert(index < array->count())) return nullptr;
    return array->objects()[index].get();
}

Object* GetHead(const Array* array) { return GetObjectAtSafe(array, 0); }

Object* GetTail(const Array* array) {
    if (IsEmptyArraySafe(array)) return nullptr;
    return array->objects().back().get();
}

Ref<Object> RemoveObjectFromArrayByIndexEx(MutableArray* array, uint32_t index, bool release) {
    return RirizoReruzu::RemoveObjectFromArrayByIndexEx(array, index, release);
}

Ref<Object> RemoveObjectFromArrayByIndex(MutableArray* array, uint32_t index) {
    return RemoveObjectFromArrayByIndexEx(array, index, true);
}

bool RemoveObjectFromArrayEx(MutableArray* array, const Object* object, bool release) {
    const int32_t index = FindObjectIndex(array, object);
    if (index < 0) return false;
    RemoveObjectFromArrayByIndexEx(array, static_cast<uint32_t>(index), release);
    return true;
}

Ref<Object> RemoveLastObjectFromArrayEx(MutableArray* array, bool release) {
    return RirizoReruzu::RemoveLastObjectFromArrayEx(array, release);
}

Ref<Object> RemoveFirstObjectFromArrayEx(MutableArray* array, bool release) {
    return RirizoReruzu::RemoveFirstObjectFromArrayEx(array, release);
}

Ref<Object> RemoveTail(MutableArray* array) { return RemoveLastObjectFromArrayEx(array, false); }

Ref<Object> RemoveHead(MutableArray* array) { return RemoveFirstObjectFromArrayEx(array, false); }

void EmptyArray(MutableArray* array) { RirizoReruzu::EmptyArray(array); }

void EmptyArrayArray(MutableArray* array) { RirizoReruzu::EmptyArrayArray(array); }

void ReverseOrder(MutableArray* array) { RirizoReruzu::ReverseOrder(array); }

int32_t FindObjectIndex(const Array* array, const Object* object) {
    const uint32_t count = CountSafe(array);
    for (uint32_t i = 0; i < count; ++i)
        if (array->objects()[i].get() == object) return static_cast<int32_t>(i);
    return -1;
}

int32_t FindStringInArray(const Array* array, const String* string) {
    return RirizoReruzu::FindStringInArray(array, string);
}

int32_t FindStringInArrayNoCase(const Array* array, const String* string) {
    return RirizoReruzu::FindStringInArrayNoCase(array, string);
}

}  // namespace tsr::CloudRirizoReruzu

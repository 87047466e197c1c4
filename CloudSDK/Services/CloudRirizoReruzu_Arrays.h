#pragma once
// CloudRirizoReruzu: the storage library's mutable arrays.
//
// Unlike the engine's array operations, reading answers the null marker itself for a missing
// element (callers test with IsNull), FindObjectIndex compares the stored objects by identity,
// and the unchecked forms given a null array or an index past the end do nothing and answer
// 0 or null (an index past the end is counted through DebugHelper::Assert). The array holds its
// elements through Ref, so the takeRef / owning / release flags only choose what is returned.
#include <cstdint>

#include "CloudSDK/Services/CloudObjectRef.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr::CloudRirizoReruzu {

Ref<MutableArray> CreateArray();
Ref<MutableArray> CreateArrayWithCapacity(uint32_t capacity);
void EnsureCreatedArray_(CloudObjectRef* holder);
uint32_t CountSafe(const Array* array);
uint32_t Count_(const Array* array);
bool IsEmptyArraySafe(const Array* array);
bool IsEmptyArray_(const Array* array);
// The count without the trailing null markers.
uint32_t GetArraySize(const Array* array);

// The new element's index; an absent object is stored as the null marker.
uint32_t AddObjectToArray(MutableArray* array, Object* object, bool takeRef);
// A null variable first receives a new array.
uint32_t AddObjectToArrayEx(Ref<MutableArray>& array, Object* object, bool takeRef);
void AddObjectsToArray(MutableArray* target, const Array* source, bool takeRef);
// An index at or past the count appends.
void InsertObjectIntoArray(MutableArray* array, Object* object, uint32_t index, bool takeRef);
void InsertObjectsIntoArray(MutableArray* target, const Array* source, uint32_t index, bool takeRef);
void ReplaceObjectInArrayEx(MutableArray* array, Object* object, uint32_t index, bool owning);
void ReplaceObjectInArray(MutableArray* array, Object* object, uint32_t index);
// Pads with null markers up to index, then stores object there.
void SetAtGrow_(MutableArray* array, uint32_t index, Object* object);
void SetAtGrowSafe(MutableArray* array, uint32_t index, Object* object);

// Borrowed; the null marker for a missing element, null past the end.
Object* GetObjectAtSafe(const Array* array, uint32_t index);
Object* GetObjectAt_(const Array* array, uint32_t index);
Object* GetHead(const Array* array);
Object* GetTail(const Array* array);

// With release the answer is null; without it the removed element goes to the caller.
Ref<Object> RemoveObjectFromArrayByIndexEx(MutableArray* array, uint32_t index, bool release);
Ref<Object> RemoveObjectFromArrayByIndex(MutableArray* array, uint32_t index);
bool RemoveObjectFromArrayEx(MutableArray* array, const Object* object, bool release);
Ref<Object> RemoveLastObjectFromArrayEx(MutableArray* array, bool release);
Ref<Object> RemoveFirstObjectFromArrayEx(MutableArray* array, bool release);
Ref<Object> RemoveTail(MutableArray* array);
Ref<Object> RemoveHead(MutableArray* array);
void EmptyArray(MutableArray* array);
void EmptyArrayArray(MutableArray* array);
void ReverseOrder(MutableArray* array);

// -1 when not found.
int32_t FindObjectIndex(const Array* array, const Object* object);
int32_t FindStringInArray(const Array* array, const String* string);
int32_t FindStringInArrayNoCase(const Array* array, const String* string);

}  // namespace tsr::CloudRirizoReruzu

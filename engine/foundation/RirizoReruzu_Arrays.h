#pragma once
// RirizoReruzu: arrays and sorting.
//
// A missing element is stored as Null::null() and read back (through GetObjectAt_ and the
// operations built on it) as nullptr. The array holds its elements through Ref, so the
// takeReference / release / manageReferences flags only choose what is returned; they are kept
// where callers pass them. Counts and indexes are unsigned; searches answer -1 for not found.
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {
class ObjectRef;
class SortHelper;
}  // namespace tsr

namespace tsr::RirizoReruzu {

// --- creation and size ---------------------------------------------------------
Ref<MutableArray> CreateArray();
Ref<MutableArray> CreateArrayWithCapacity(uint32_t capacity);
// Stores a new array in the holder when it holds nothing.
void EnsureCreatedArray_(ObjectRef* holder);
uint32_t CountSafe(const Array* array);
uint32_t Count_(const Array* array);
bool IsEmptyArraySafe(const Array* array);
bool IsEmptyArray_(const Array* array);
// The count without the trailing run of null elements.
uint32_t GetArraySize(const Array* array);

// --- reading and searching -----------------------------------------------------
// Borrowed; nullptr for the null marker. The index must be below the count ("NSRangeException").
Object* GetObjectAt_(const Array* array, uint32_t index);
Object* GetObjectAtSafe(const Array* array, uint32_t index);
Object* GetHead(const Array* array);
Object* GetTail(const Array* array);
// The first element that is the very same object (nullptr finds the first null element).
int32_t FindObjectIndex(const Array* array, const Object* object);
// The first element matching under MatchString / MatchStringNoCase: an empty string also finds
// the first null or empty element.
int32_t FindStringInArray(const Array* array, const String* string);
int32_t FindStringInArrayNoCase(const Array* array, const String* string);

// --- adding, inserting, replacing ----------------------------------------------
// Returns the new element's index (the count before the call).
uint32_t AddObjectToArray(MutableArray* array, Object* object, bool takeReference);
void AddObjectsToArray(MutableArray* target, const Array* source, bool takeReference);
// An index at or past the count appends.
void InsertObjectIntoArray(MutableArray* array, Object* object, uint32_t index, bool takeReference);
void InsertObjectsIntoArray(MutableArray* target, const Array* source, uint32_t index, bool takeReference);
// The index must be below the count ("NSRangeException").
void ReplaceObjectInArrayEx(MutableArray* array, Object* object, uint32_t index, bool manageReferences);
void ReplaceObjectInArray(MutableArray* array, Object* object, uint32_t index);
// Pads with null markers up to index, then stores object there.
void SetAtGrow_(MutableArray* array, uint32_t index, Object* object);
void SetAtGrowSafe(MutableArray* array, uint32_t index, Object* object);

// --- removing, moving, emptying ---------------------------------------------------
// Null for a null array or an index past the end. With release the result is null; without it
// the removed element itself (the null marker for a null element) goes to the caller.
Ref<Object> RemoveObjectFromArrayByIndexEx(MutableArray* array, uint32_t index, bool release);
Ref<Object> RemoveObjectFromArrayByIndex(MutableArray* array, uint32_t index);
// True when the object (by identity) was found and removed.
bool RemoveObjectFromArrayEx(MutableArray* array, const Object* object, bool release);
Ref<Object> RemoveLastObjectFromArrayEx(MutableArray* array, bool release);
Ref<Object> RemoveFirstObjectFromArrayEx(MutableArray* array, bool release);
// The removed last / first element goes to the caller; null for a null or empty array.
Ref<Object> RemoveTail(MutableArray* array);
Ref<Object> RemoveHead(MutableArray* array);
// The element at from ends at to; the ones between shift toward from. Out of range: nothing.
void MoveArrayObject(MutableArray* array, uint32_t from, uint32_t to);
void ReverseOrder(MutableArray* array);
void EmptyArray(MutableArray* array);
// Empties every inner array, then the outer one.
void EmptyArrayArray(MutableArray* array);

// --- sorting ---------------------------------------------------------------------
// Quicksorts in the order of sorter->Compare (not stable). Recursion goes into the smaller part
// only, so even sorted or reversed input of any size never nests deeply.
void QuickSortArray(MutableArray* array, SortHelper* sorter);
// Sorts indexes[low..high] (inclusive) by the elements of array they point at.
void QuickSortArrayEx(const Array* array, uint32_t* indexes, SortHelper* sorter, uint32_t low, uint32_t high);
// The new element i is the old element indexes[i]; indexes must be a permutation of 0..count-1
// ("NSRangeException" for an index past the end).
void RearrangeArray(MutableArray* array, const uint32_t* indexes);
// Ascending; values that are neither less nor greater (NaN) may land anywhere.
void QuickSortDoubles(double* values, uint32_t count);
void QuickSortDoublesEx(double* values, uint32_t low, uint32_t high);
void QuickSortINTs(int32_t* values, uint32_t count);
void QuickSortUINTs(uint32_t* values, uint32_t count);
void QuickSortINTsEx(int32_t* values, uint32_t low, uint32_t high);
void QuickSortUINTsEx(uint32_t* values, uint32_t low, uint32_t high);

}  // namespace tsr::RirizoReruzu

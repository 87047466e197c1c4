#include "engine/foundation/RirizoReruzu_Arrays.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/SafeMalloc.h"
#include "engine/foundation/SortHelper.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Null.h"

namespace tsr::RirizoReruzu {
namespace {

Object* stored(Object* object) { return object ? object : Null::null(); }

Object* unmarked(Object* object) { return object == Null::null() ? nullptr : object; }

void checkIndex(const Array* array, uint32_t index) {
    if (!array) throw Exception("NSInvalidArgumentException", "Null array");
    if (index >= array->count()) throw Exception("NSRangeException", "Index beyond bounds");
}

// The quicksort shared by every sort here: the pivot is taken at low, both scans stop at values
// equal to it (so runs of equal values split evenly), and only the smaller part is recursed into
// while the larger one is looped on, which bounds the depth by log2(n). The pivot is first
// chosen as the median of the first, middle and last values so that sorted and reversed input
// split evenly instead of costing n * n comparisons. compare(a, b) answers negative, 0 or positive.
template <class T, class Compare>
void quickSort(T* v, uint32_t low, uint32_t high, Compare compare) {
    while (high > low) {
        if (high - low >= 2) {
            const uint32_t mid = low + (high - low) / 2;
            // Order the three in place, then bring the median to low.
            if (compare(v[mid], v[low]) < 0) std::swap(v[mid], v[low]);
            if (compare(v[high], v[low]) < 0) std::swap(v[high], v[low]);
            if (compare(v[high], v[mid]) < 0) std::swap(v[high], v[mid]);
            std::swap(v[low], v[mid]);
        }
        const T pivot = v[low];
        uint64_t i = low;
        uint64_t j = uint64_t(high) + 1;
        for (;;) {
            ++i;
            while (i < high && compare(v[i], pivot) < 0) ++i;
            --j;
            while (j > low && compare(v[j], pivot) > 0) --j;
            if (j > i) std::swap(v[i], v[j]);
            else break;
        }
        const uint32_t split = static_cast<uint32_t>(j);
        v[low] = v[split];
        v[split] = pivot;
        if (split - low < high - split) {
            if (split > low) quickSort(v, low, split - 1, compare);
            low = split + 1;
        } else {
            if (split < high) quickSort(v, split + 1, high, compare);
            if (split == 0) return;
            high = split - 1;
        }
    }
}

template <class T>
int compareValues(T a, T b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}


}  // namespace

// --- creation and size ---------------------------------------------------------

Ref<MutableArray> CreateArray() { return MutableArray::create(); }

Ref<MutableArray> CreateArrayWithCapacity(uint32_t capacity) {
    auto array = MutableArray::create();
    // Only a hint: a huge value must not reserve memory up front.
    array->mutableObjects().reserve(std::min<uint32_t>(capacity, 1024));
    return array;
}

void EnsureCreatedArray_(ObjectRef* holder) {
    if (holder->RefIsNull()) holder->SetRef(CreateArray());
}

uint32_t CountSafe(const Array* array) { return array ? array->count() : 0; }

uint32_t Count_(const Array* array) {
    if (!array) throw Exception("NSInvalidArgumentException", "Null array");
    return array->count();
}

bool IsEmptyArraySafe(const Array* array) { return CountSafe(array) == 0; }

bool IsEmptyArray_(const Array* array) { return Count_(array) == 0; }

uint32_t GetArraySize(const Array* array) {
    uint32_t size = CountSafe(array);
    while (size > 0 && IsNull(array->objects()[size - 1].get())) --size;
    return size;
}

// --- reading and searching -----------------------------------------------------

Object* GetObjectAt_(const Array* array, uint32_t index) {
    checkIndex(array, index);
    return unmarked(array->objects()[index].get());
}

Object* GetObjectAtSafe(const Array* array, uint32_t index) {
    if (!array || index >= array->count()) return nullptr;
    return unmarked(array->objects()[index].get());
}

Object* GetHead(const Array* array) { return GetObjectAtSafe(array, 0); }

Object* GetTail(const Array* array) {
    if (IsEmptyArraySafe(array)) return nullptr;
    return unmarked(array->objects().back().get());
}

int32_t FindObjectIndex(const Array* array, const Object* object) {
    const uint32_t count = CountSafe(array);
    for (uint32_t i = 0; i < count; ++i)
        if (unmarked(array->objects()[i].get()) == object) return static_cast<int32_t>(i);
    return -1;
}

// --- adding, inserting, replacing ----------------------------------------------

uint32_t AddObjectToArray(MutableArray* array, Object* object, bool) {
    const uint32_t index = Count_(array);
    array->addObject(stored(object));
    return index;
}

void AddObjectsToArray(MutableArray* target, const Array* source, bool takeReference) {
    if (!source) return;
    // Read from a copy of the list: source may be target itself.
    const std::vector<Ref<Object>> elements = source->objects();
    for (const Ref<Object>& element : elements) AddObjectToArray(target, element.get(), takeReference);
}

void InsertObjectIntoArray(MutableArray* array, Object* object, uint32_t index, bool takeReference) {
    if (index < Count_(array)) array->insertObject(stored(object), index);
    else AddObjectToArray(array, object, takeReference);
}

void InsertObjectsIntoArray(MutableArray* target, const Array* source, uint32_t index, bool takeReference) {
    if (!source) return;
    const std::vector<Ref<Object>> elements = source->objects();
    for (const Ref<Object>& element : elements) {
        InsertObjectIntoArray(target, unmarked(element.get()), index, takeReference);
        if (index < UINT32_MAX) ++index;
    }
}

void ReplaceObjectInArrayEx(MutableArray* array, Object* object, uint32_t index, bool) {
    checkIndex(array, index);
    Object* element = stored(object);
    if (array->objects()[index].get() == element) return;
    array->replaceObjectAtIndex(index, element);
}

void ReplaceObjectInArray(MutableArray* array, Object* object, uint32_t index) {
    ReplaceObjectInArrayEx(array, object, index, true);
}

void SetAtGrow_(MutableArray* array, uint32_t index, Object* object) {
    const uint32_t count = Count_(array);
    if (count < uint64_t(index) + 1) array->mutableObjects().resize(uint64_t(index) + 1, Ref<Object>(Null::null()));
    ReplaceObjectInArray(array, object, index);
}

void SetAtGrowSafe(MutableArray* array, uint32_t index, Object* object) {
    if (array) SetAtGrow_(array, index, object);
}

// --- removing, moving, emptying ---------------------------------------------------

Ref<Object> RemoveObjectFromArrayByIndexEx(MutableArray* array, uint32_t index, bool release) {
    if (!array || index >= array->count()) return nullptr;
    Ref<Object> removed = std::move(array->mutableObjects()[index]);
    array->removeObjectAtIndex(index);
    if (release) return nullptr;
    return removed;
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
    if (IsEmptyArraySafe(array)) return nullptr;
    return RemoveObjectFromArrayByIndexEx(array, array->count() - 1, release);
}

Ref<Object> RemoveFirstObjectFromArrayEx(MutableArray* array, bool release) {
    if (IsEmptyArraySafe(array)) return nullptr;
    return RemoveObjectFromArrayByIndexEx(array, 0, release);
}

Ref<Object> RemoveTail(MutableArray* array) { return RemoveLastObjectFromArrayEx(array, false); }

Ref<Object> RemoveHead(MutableArray* array) { return RemoveFirstObjectFromArrayEx(array, false); }

void MoveArrayObject(MutableArray* array, uint32_t from, uint32_t to) {
    if (!array || from == to || from >= array->count() || to >= array->count()) return;
    auto& v = array->mutableObjects();
    if (from < to) std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
    else std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
}

void ReverseOrder(MutableArray* array) {
    if (array) std::reverse(array->mutableObjects().begin(), array->mutableObjects().end());
}

void EmptyArray(MutableArray* array) {
    if (array) array->removeAllObjects();
}

void EmptyArrayArray(MutableArray* array) {
    if (!array) return;
    for (const Ref<Object>& element : array->objects()) EmptyArray(cast<MutableArray>(element.get()));
    EmptyArray(array);
}

// --- sorting ---------------------------------------------------------------------

void QuickSortArray(MutableArray* array, SortHelper* sorter) {
    const uint32_t count = CountSafe(array);
    if (count == 0) return;
    std::unique_ptr<uint32_t, FreeDeleter> indexes(
        static_cast<uint32_t*>(SafeMalloc(sizeof(uint32_t) * size_t(count))));
    for (uint32_t i = 0; i < count; ++i) indexes.get()[i] = i;
    QuickSortArrayEx(array, indexes.get(), sorter, 0, count - 1);
    RearrangeArray(array, indexes.get());
}

void QuickSortArrayEx(const Array* array, uint32_t* indexes, SortHelper* sorter, uint32_t low, uint32_t high) {
    if (high <= low) return;
    quickSort(indexes, low, high,
              [&](uint32_t a, uint32_t b) { return sorter->Compare(GetObjectAt_(array, a), GetObjectAt_(array, b)); });
}

void RearrangeArray(MutableArray* array, const uint32_t* indexes) {
    const uint32_t count = CountSafe(array);
    if (count == 0) return;
    std::vector<Ref<Object>> reordered;
    reordered.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (indexes[i] >= count) throw Exception("NSRangeException", "Index beyond bounds");
        reordered.push_back(array->objects()[indexes[i]]);
    }
    array->mutableObjects().swap(reordered);
}

void QuickSortDoubles(double* values, uint32_t count) {
    if (count == 0) return;
    // NaN is neither less nor greater than anything; ordering it last keeps the comparison a
    // strict weak order, which the library sort needs to stay inside the buffer.
    std::sort(values, values + count, [](double a, double b) {
        if (std::isnan(a)) return false;
        return std::isnan(b) || a < b;
    });
}

void QuickSortDoublesEx(double* values, uint32_t low, uint32_t high) {
    quickSort(values, low, high, compareValues<double>);
}

void QuickSortINTs(int32_t* values, uint32_t count) {
    if (count) QuickSortINTsEx(values, 0, count - 1);
}

void QuickSortUINTs(uint32_t* values, uint32_t count) {
    if (count) QuickSortUINTsEx(values, 0, count - 1);
}

void QuickSortINTsEx(int32_t* values, uint32_t low, uint32_t high) {
    quickSort(values, low, high, compareValues<int32_t>);
}

void QuickSortUINTsEx(uint32_t* values, uint32_t low, uint32_t high) {
    quickSort(values, low, high, compareValues<uint32_t>);
}

}  // namespace tsr::RirizoReruzu

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Arrays.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/SortHelper.h"
#include "platform/foundation/Foundation.h"

using namespace tsr;
namespace RR = tsr::RirizoReruzu;

namespace {

// "a b c" -> an array of one-letter strings; "-" stands for a null marker.
Ref<MutableArray> letters(const std::string& text) {
    auto array = RR::CreateArray();
    for (char c : text) {
        if (c == ' ') continue;
        RR::AddObjectToArray(array, c == '-' ? nullptr : String::fromUTF8(std::string(1, c)).get(), true);
    }
    return array;
}

std::string spelled(const Array* array) {
    std::string out;
    for (uint32_t i = 0; i < RR::CountSafe(array); ++i) {
        if (!out.empty()) out += ' ';
        Object* o = RR::GetObjectAt_(array, i);
        out += o ? cast<String>(o)->toUTF8() : "-";
    }
    return out;
}

struct NumberOrder : SortHelper {
    int32_t Compare(Object* a, Object* b) override {
        const void* here = __builtin_frame_address(0);
        lowestFrame = std::min(lowestFrame, reinterpret_cast<uintptr_t>(here));
        ++calls;
        if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);  // nulls first
        return cast<Number>(a)->compare(cast<Number>(b));
    }
    uintptr_t lowestFrame = UINTPTR_MAX;
    uint64_t calls = 0;
};

struct Erratic : SortHelper {
    std::mt19937 random{7};
    int32_t Compare(Object*, Object*) override { return static_cast<int32_t>(random() % 3) - 1; }
};

}  // namespace

TEST(RirizoReruzuArrays, NullMarkerStorageAndCounts) {
    auto array = letters("a - b - -");
    EXPECT_EQ(array->objectAtIndex(1), Null::null());
    EXPECT_EQ(RR::GetObjectAt_(array, 1), nullptr);
    EXPECT_EQ(RR::CountSafe(array), 5u);
    EXPECT_EQ(RR::Count_(array), 5u);
    EXPECT_EQ(RR::GetArraySize(array), 3u);
    EXPECT_EQ(RR::GetArraySize(letters("- -")), 0u);
    EXPECT_EQ(RR::GetArraySize(nullptr), 0u);
    EXPECT_EQ(RR::CountSafe(nullptr), 0u);
    EXPECT_TRUE(RR::IsEmptyArraySafe(nullptr));
    EXPECT_TRUE(RR::IsEmptyArray_(RR::CreateArrayWithCapacity(100)));
    EXPECT_FALSE(RR::IsEmptyArraySafe(array));
    EXPECT_THROW(RR::GetObjectAt_(array, 5), Exception);

    EXPECT_EQ(RR::GetObjectAtSafe(array, 5), nullptr);
    EXPECT_EQ(RR::GetObjectAtSafe(nullptr, 0), nullptr);
    EXPECT_EQ(cast<String>(RR::GetHead(array))->u16(), u"a");
    EXPECT_EQ(RR::GetTail(array), nullptr);  // a trailing marker reads as null
    EXPECT_EQ(cast<String>(RR::GetTail(letters("x y")))->u16(), u"y");
    EXPECT_EQ(RR::GetTail(RR::CreateArray()), nullptr);
    EXPECT_EQ(RR::GetHead(nullptr), nullptr);

    ObjectRef holder;
    RR::EnsureCreatedArray_(&holder);
    MutableArray* created = holder.MutableArray();
    ASSERT_NE(created, nullptr);
    RR::EnsureCreatedArray_(&holder);
    EXPECT_EQ(holder.MutableArray(), created);
}

TEST(RirizoReruzuArrays, FindObjectIndexByIdentity) {
    auto array = letters("a - b");
    Object* b = RR::GetObjectAt_(array, 2);
    EXPECT_EQ(RR::FindObjectIndex(array, b), 2);
    EXPECT_EQ(RR::FindObjectIndex(array, nullptr), 1);
    EXPECT_EQ(RR::FindObjectIndex(array, u"b"_s), -1);  // equal text, other object
    EXPECT_EQ(RR::FindObjectIndex(nullptr, b), -1);
}

TEST(RirizoReruzuArrays, AddInsertReplace) {
    auto array = letters("a b c");
    EXPECT_EQ(RR::AddObjectToArray(array, u"d"_s, true), 3u);
    RR::InsertObjectIntoArray(array, u"X"_s, 0, true);
    RR::InsertObjectIntoArray(array, u"Y"_s, 5, true);
    RR::InsertObjectIntoArray(array, nullptr, 99, false);
    EXPECT_EQ(spelled(array), "X a b c d Y -");

    RR::AddObjectsToArray(array, letters("- z"), true);
    RR::AddObjectsToArray(array, nullptr, true);
    EXPECT_EQ(spelled(array), "X a b c d Y - - z");
    RR::InsertObjectsIntoArray(array, letters("1 - 2"), 1, true);
    EXPECT_EQ(spelled(array), "X 1 - 2 a b c d Y - - z");

    auto self = letters("p q");
    RR::AddObjectsToArray(self, self, false);
    EXPECT_EQ(spelled(self), "p q p q");

    auto replaced = letters("a b");
    Object* b = RR::GetObjectAt_(replaced, 1);
    RR::ReplaceObjectInArray(replaced, b, 1);
    EXPECT_EQ(RR::GetObjectAt_(replaced, 1), b);
    RR::ReplaceObjectInArray(replaced, nullptr, 0);
    RR::ReplaceObjectInArrayEx(replaced, u"c"_s, 1, false);
    EXPECT_EQ(spelled(replaced), "- c");
    EXPECT_EQ(replaced->objectAtIndex(0), Null::null());
    EXPECT_THROW(RR::ReplaceObjectInArray(replaced, u"x"_s, 2), Exception);

    auto grown = RR::CreateArray();
    RR::SetAtGrow_(grown, 2, u"o"_s);
    EXPECT_EQ(spelled(grown), "- - o");
    RR::SetAtGrow_(grown, 0, u"f"_s);
    EXPECT_EQ(spelled(grown), "f - o");
    RR::SetAtGrowSafe(nullptr, 4, u"x"_s);
}

TEST(RirizoReruzuArrays, Removal) {
    auto array = letters("a - b c d");
    EXPECT_EQ(RR::RemoveObjectFromArrayByIndexEx(array, 5, false), nullptr);
    EXPECT_EQ(RR::RemoveObjectFromArrayByIndexEx(nullptr, 0, false), nullptr);
    EXPECT_EQ(RR::CountSafe(array), 5u);

    Ref<Object> kept = RR::RemoveObjectFromArrayByIndexEx(array, 1, false);
    EXPECT_EQ(kept.get(), Null::null());
    Ref<Object> b = RR::RemoveObjectFromArrayByIndexEx(array, 1, false);
    EXPECT_EQ(cast<String>(b)->u16(), u"b");
    EXPECT_EQ(RR::RemoveObjectFromArrayByIndex(array, 0), nullptr);
    EXPECT_EQ(spelled(array), "c d");

    Object* d = RR::GetObjectAt_(array, 1);
    EXPECT_FALSE(RR::RemoveObjectFromArrayEx(array, b, true));
    EXPECT_TRUE(RR::RemoveObjectFromArrayEx(array, d, true));
    EXPECT_EQ(spelled(array), "c");

    auto ends = letters("h m t");
    EXPECT_EQ(cast<String>(RR::RemoveTail(ends))->u16(), u"t");
    EXPECT_EQ(cast<String>(RR::RemoveHead(ends))->u16(), u"h");
    EXPECT_EQ(RR::RemoveLastObjectFromArrayEx(ends, true), nullptr);
    EXPECT_TRUE(RR::IsEmptyArraySafe(ends));
    EXPECT_EQ(RR::RemoveFirstObjectFromArrayEx(ends, false), nullptr);
    EXPECT_EQ(RR::RemoveTail(ends), nullptr);
    EXPECT_EQ(RR::RemoveHead(nullptr), nullptr);
}

TEST(RirizoReruzuArrays, MoveAndReverse) {
    struct Case {
        const char* start;
        uint32_t from, to;
        const char* expected;
    };
    const Case moves[] = {
        {"a b c d", 0, 2, "b c a d"}, {"a b c d", 3, 1, "a d b c"}, {"a b c d", 1, 4, "a b c d"},
        {"a b c d", 2, 2, "a b c d"}, {"a b c d", 0, 3, "b c d a"}, {"a b c d", 3, 0, "d a b c"},
    };
    for (const Case& c : moves) {
        auto array = letters(c.start);
        RR::MoveArrayObject(array, c.from, c.to);
        EXPECT_EQ(spelled(array), c.expected) << c.from << "->" << c.to;
    }
    RR::MoveArrayObject(nullptr, 0, 1);

    const std::pair<const char*, const char*> reversals[] = {
        {"a", "a"}, {"a b c", "c b a"}, {"a - b c", "c b - a"}, {"", ""}};
    for (const auto& [start, expected] : reversals) {
        auto array = letters(start);
        RR::ReverseOrder(array);
        EXPECT_EQ(spelled(array), expected);
    }
    RR::ReverseOrder(nullptr);
}

TEST(RirizoReruzuArrays, Emptying) {
    auto inner1 = letters("a b");
    auto inner2 = letters("c");
    auto outer = RR::CreateArray();
    RR::AddObjectToArray(outer, inner1, true);
    RR::AddObjectToArray(outer, nullptr, true);
    RR::AddObjectToArray(outer, inner2, true);
    RR::EmptyArrayArray(outer);
    EXPECT_TRUE(RR::IsEmptyArraySafe(outer));
    EXPECT_TRUE(RR::IsEmptyArraySafe(inner1));
    EXPECT_TRUE(RR::IsEmptyArraySafe(inner2));
    RR::EmptyArray(nullptr);
    RR::EmptyArrayArray(nullptr);
}

TEST(RirizoReruzuArrays, SortsIntegersAndDoubles) {
    std::vector<int32_t> ints = {3, -1, 2, -1};
    RR::QuickSortINTs(ints.data(), 4);
    EXPECT_EQ(ints, (std::vector<int32_t>{-1, -1, 2, 3}));
    std::vector<uint32_t> uints = {0xFFFFFFFFu, 1, 0, 7};
    RR::QuickSortUINTs(uints.data(), 4);
    EXPECT_EQ(uints, (std::vector<uint32_t>{0, 1, 7, 0xFFFFFFFFu}));
    RR::QuickSortINTs(nullptr, 0);
    RR::QuickSortUINTs(nullptr, 0);

    // Only the given inclusive range moves.
    std::vector<int32_t> partial = {9, 5, 4, 3, 0};
    RR::QuickSortINTsEx(partial.data(), 1, 3);
    EXPECT_EQ(partial, (std::vector<int32_t>{9, 3, 4, 5, 0}));

    std::vector<double> doubles = {2.5, -0.5, 1e300, -1e300, 0.0, 2.5};
    std::vector<double> expected = doubles;
    std::sort(expected.begin(), expected.end());
    std::vector<double> viaLibrary = doubles;
    RR::QuickSortDoubles(viaLibrary.data(), static_cast<uint32_t>(viaLibrary.size()));
    EXPECT_EQ(viaLibrary, expected);
    RR::QuickSortDoublesEx(doubles.data(), 0, static_cast<uint32_t>(doubles.size() - 1));
    EXPECT_EQ(doubles, expected);

    // NaN may land anywhere, but the other values stay in order and nothing is lost.
    std::vector<double> withNaN = {3, NAN, 1, 2, NAN, 0};
    RR::QuickSortDoubles(withNaN.data(), 6);
    std::vector<double> numbers;
    for (double d : withNaN)
        if (!std::isnan(d)) numbers.push_back(d);
    EXPECT_EQ(numbers, (std::vector<double>{0, 1, 2, 3}));
    std::vector<double> withNaNEx = {3, NAN, 1, 2, NAN, 0};
    RR::QuickSortDoublesEx(withNaNEx.data(), 0, 5);
    EXPECT_EQ(std::count_if(withNaNEx.begin(), withNaNEx.end(), [](double d) { return std::isnan(d); }), 2);
}

TEST(RirizoReruzuArrays, QuickSortMatchesReferenceOnManyShapes) {
    std::mt19937 random(42);
    const uint32_t n = 100000;
    std::vector<std::vector<int32_t>> inputs;
    std::vector<int32_t> sorted(n);
    for (uint32_t i = 0; i < n; ++i) sorted[i] = static_cast<int32_t>(i);
    inputs.push_back(sorted);
    inputs.emplace_back(sorted.rbegin(), sorted.rend());
    inputs.emplace_back(n, 5);
    std::vector<int32_t> organ(n);
    for (uint32_t i = 0; i < n; ++i) organ[i] = static_cast<int32_t>(i < n / 2 ? i : n - i);
    inputs.push_back(organ);
    std::vector<int32_t> noisy(n);
    for (auto& v : noisy) v = static_cast<int32_t>(random() % 1000) - 500;
    inputs.push_back(noisy);
    for (auto& input : inputs) {
        std::vector<int32_t> expected = input;
        std::sort(expected.begin(), expected.end());
        RR::QuickSortINTs(input.data(), n);
        EXPECT_EQ(input, expected);
    }
}

TEST(RirizoReruzuArrays, QuickSortArrayOrdersObjectsWithoutDeepRecursion) {
    const int32_t n = 100000;
    for (const bool reversed : {false, true}) {
        auto array = RR::CreateArrayWithCapacity(n);
        for (int32_t i = 0; i < n; ++i) RR::AddObjectToArray(array, Number::withInt(reversed ? n - i : i), true);
        NumberOrder order;
        const uintptr_t top = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
        RR::QuickSortArray(array, &order);
        // log2(100000) levels take a few kilobytes; n levels would take megabytes.
        EXPECT_LT(top - order.lowestFrame, 256u * 1024u) << (reversed ? "reversed" : "sorted");
        // Balanced splits cost about n log n comparisons; the plain first-element pivot costs n * n / 2.
        EXPECT_LT(order.calls, 20ull * n * 17);
        bool ascending = true;
        for (int32_t i = 0; i + 1 < n && ascending; ++i)
            ascending = cast<Number>(RR::GetObjectAt_(array, i))->longLongValue() == (reversed ? i + 1 : i);
        EXPECT_TRUE(ascending);
    }
}

TEST(RirizoReruzuArrays, QuickSortArrayKeepsEveryElement) {
    // Null elements reach the comparator as null; with the base sorter (all equal) or an erratic
    // one the array ends as a permutation of what it held.
    auto array = RR::CreateArray();
    std::vector<Object*> originals;
    for (int i = 0; i < 200; ++i) {
        RR::AddObjectToArray(array, i % 7 == 0 ? nullptr : Number::withInt(i % 13).get(), true);
        originals.push_back(array->objectAtIndex(i));
    }
    NumberOrder order;
    RR::QuickSortArray(array, &order);
    for (uint32_t i = 0; i + 1 < 200; ++i) {
        Object* a = RR::GetObjectAt_(array, i);
        Object* b = RR::GetObjectAt_(array, i + 1);
        EXPECT_LE(order.Compare(a, b), 0) << i;
    }
    SortHelper base;
    Erratic erratic;
    for (SortHelper* sorter : {static_cast<SortHelper*>(&base), static_cast<SortHelper*>(&erratic)}) {
        RR::QuickSortArray(array, sorter);
        std::vector<Object*> now;
        for (const auto& o : array->objects()) now.push_back(o.get());
        std::vector<Object*> a = originals, b = now;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        EXPECT_EQ(a, b);
    }
    auto single = letters("x");
    RR::QuickSortArray(single, &base);
    EXPECT_EQ(spelled(single), "x");
    RR::QuickSortArray(nullptr, &base);
    RR::QuickSortArray(RR::CreateArray(), &base);
}

TEST(RirizoReruzuArrays, RearrangeFollowsThePermutation) {
    auto array = letters("a b c d");
    const uint32_t indexes[] = {3, 0, 2, 1};
    RR::RearrangeArray(array, indexes);
    EXPECT_EQ(spelled(array), "d a c b");
    const uint32_t bad[] = {0, 1, 2, 4};
    EXPECT_THROW(RR::RearrangeArray(array, bad), Exception);
    EXPECT_EQ(spelled(array), "d a c b");
}

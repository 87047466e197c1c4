/*
 * Runs the sorting, range-editing, hex-listing and matching functions of CloudRirizoReruzu against
 * tables of small cases with known results. Object sorts take their order from
 * CloudStringOrderSorter, which forwards to CompareStrings and counts its calls, so the amount of
 * work can be asserted without a clock. The CloudLetters and CloudSpelled fixtures turn spelled
 * letters into arrays and back, with a dash for a null element. Failures that the library reports
 * rather than raises are seen through DebugHelper's assertion counter, which is compared before
 * and after because other code in the program may have moved it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudRirizoReruzu_Arrays.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Sort.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/CloudSortHelper.h"
#include "engine/foundation/DebugHelper.h"
#include "platform/foundation/Foundation.h"
#include "tests/CloudSDK/Services/CloudArrayFixtures.h"

using namespace tsr;
namespace CR = tsr::CloudRirizoReruzu;

namespace {

// Orders strings through CompareStrings and records what the sort asked for. The counters are
// never reset, so a measurement needs a fresh sorter.
class CloudStringOrderSorter : public CloudSortHelper {
public:
    int32_t Compare(Object* a, Object* b) override {
        ++comparisons;
        // Checks by identity that the marker object itself arrived, before the next line turns it
        // into a null pointer for the comparison.
        if (a == Null::null() || b == Null::null()) sawMarker = true;
        return CR::CompareStrings(CR::IsNull(a) ? nullptr : cast<String>(a), CR::IsNull(b) ? nullptr : cast<String>(b));
    }
    uint64_t comparisons = 0;
    bool sawMarker = false;
};

}  // namespace

TEST(CloudSort, Numbers) {
    // Both bounds are positions and hi is included: 1 to 3 on 9 4 3 1 0 sorts 4 3 1 and leaves the
    // 9 and the 0 where they are.
    struct Case {
        std::vector<double> values;
        uint32_t lo, hi;
        std::vector<double> expected;
    } cases[] = {
        {{3, 1, 2}, 0, 2, {1, 2, 3}},
        {{5}, 0, 0, {5}},
        {{3, 1, 2}, 2, 1, {3, 1, 2}},  // hi below lo
        {{9, 4, 3, 1, 0}, 1, 3, {9, 1, 3, 4, 0}},
        {{2, 2, 1, 2, 1}, 0, 4, {1, 1, 2, 2, 2}},
    };
    for (Case& c : cases) {
        CR::QuickSortDoublesEx(c.values.data(), c.lo, c.hi);
        EXPECT_EQ(c.values, c.expected);
    }
    // The largest value must come last; compared as signed numbers it would be -1 and come first.
    std::vector<uint32_t> u = {4294967295u, 0, 7};
    CR::QuickSortUINTs(u.data(), 3);
    EXPECT_EQ(u, (std::vector<uint32_t>{0, 7, 4294967295u}));
    std::vector<uint32_t> untouched = {2, 1};
    // The argument is a count, not a last position. For 0, an unguarded count - 1 would wrap to
    // 4294967295.
    CR::QuickSortUINTs(untouched.data(), 0);
    EXPECT_EQ(untouched, (std::vector<uint32_t>{2, 1}));
}

TEST(CloudSort, SortedAndReversedInputTakeNLogNComparisons) {
    const uint32_t n = 20000;
    for (bool reversed : {false, true}) {
        Ref<MutableArray> array = CR::CreateArray();
        for (uint32_t i = 0; i < n; ++i) {
            char name[16];
            // Zero padding makes text order equal to number order: f000009 sorts before f000010,
            // while f9 would sort after f10.
            std::snprintf(name, sizeof name, "f%06u", reversed ? n - i : i);
            CR::AddObjectToArray(array, String::fromUTF8(name).get(), true);
        }
        CloudStringOrderSorter sorter;
        CR::QuickSortArray(array, &sorter);
        // The names are all different, so neighbours must be strictly ascending; equal neighbours
        // would mean an element was duplicated.
        for (uint32_t i = 1; i < n; ++i)
            ASSERT_LT(CR::CompareStrings(cast<String>(CR::GetObjectAt_(array, i - 1)),
                                         cast<String>(CR::GetObjectAt_(array, i))),
                      0);
        // n * n / 2 would be 2e8; n log2 n is about 2.9e5.
        EXPECT_LT(sorter.comparisons, 3u * 20000u * 15u) << (reversed ? "reversed" : "sorted");
    }
}

TEST(CloudSort, ObjectArrays) {
    // Null elements sort behind every string, as "c - a" shows, and equal strings are all kept.
    struct Case {
        std::string before, after;
    } cases[] = {{"b a c", "a b c"}, {"c - a", "a c -"}, {"", ""}, {"a", "a"}, {"d c b a d", "a b c d d"}};
    for (const Case& c : cases) {
        Ref<MutableArray> array = tsr::testing::CloudLetters(c.before);
        CloudStringOrderSorter sorter;
        CR::QuickSortArray(array, &sorter);
        EXPECT_EQ(tsr::testing::CloudSpelled(array), c.after) << c.before;
    }
    // The sorter sees a missing element as the null marker, as every read of an array answers.
    Ref<MutableArray> withMarker = tsr::testing::CloudLetters("b - a");
    CloudStringOrderSorter markerSorter;
    CR::QuickSortArray(withMarker, &markerSorter);
    EXPECT_TRUE(markerSorter.sawMarker);
    CloudStringOrderSorter unused;
    // A null array is accepted and returns before the sorter is asked anything.
    CR::QuickSortArray(nullptr, &unused);
    EXPECT_EQ(unused.comparisons, 0u);

    // The base sorter finds every pair equal: the elements stay, in some order.
    Ref<MutableArray> same = tsr::testing::CloudLetters("x y z");
    CloudSortHelper base;
    EXPECT_EQ(base.Compare(u"a"_s, u"b"_s), 0);
    CR::QuickSortArray(same, &base);
    std::string spelled = tsr::testing::CloudSpelled(same);
    // The order after sorting with equal answers is open, so the characters themselves are sorted
    // before comparing. The two separating spaces come before the letters.
    std::sort(spelled.begin(), spelled.end());
    EXPECT_EQ(spelled, "  xyz");
}

TEST(CloudSort, PermutationsLeaveTheArrayAndRearrange) {
    Ref<MutableArray> array = tsr::testing::CloudLetters("c a b");
    std::vector<uint32_t> permutation = {0, 1, 2};
    CloudStringOrderSorter sorter;
    // Sorts positions instead of elements: in "c a b" the smallest is at 1, then 2, then 0. The
    // permutation has to hold valid positions on entry, and both bounds are inclusive.
    CR::QuickSortArrayEx(array, permutation.data(), &sorter, 0, 2);
    EXPECT_EQ(permutation, (std::vector<uint32_t>{1, 2, 0}));
    EXPECT_EQ(tsr::testing::CloudSpelled(array), "c a b");

    Ref<MutableArray> xyz = tsr::testing::CloudLetters("x y z");
    const uint32_t order[] = {2, 0, 1};
    // Entry i names the old position of the element that ends up at i, so 2 0 1 puts z first. This
    // is the form QuickSortArrayEx produces.
    CR::RearrangeArray(xyz, order);
    EXPECT_EQ(tsr::testing::CloudSpelled(xyz), "z x y");
}

TEST(CloudSort, RangeEdits) {
    // The range is cut to the text before it is replaced: 4 with length 10 covers just "ef" of the
    // six characters, and a location past the end counts as the end.
    struct Case {
        const char* name;
        uint32_t location, length;
        const char16_t* replacement;  // null: absent
        std::u16string expected;
    } cases[] = {
        {"clipped", 4, 10, u"XY", u"abcdXY"},
        {"at the end appends", 6, 0, u"XY", u"abcdefXY"},
        {"past the end appends", 9, 1, u"XY", u"abcdefXY"},
        {"null deletes", 2, 2, nullptr, u"abef"},
        {"null past the end", 9, 1, nullptr, u"abcdef"},
        {"insert", 1, 0, u"-", u"a-bcdef"},
    };
    for (const Case& c : cases) {
        Ref<MutableString> m = MutableString::create(u"abcdef");
        Ref<String> replacement = c.replacement ? String::create(std::u16string(c.replacement)) : nullptr;
        CR::ReplaceCharactersInRange(m, c.location, c.length, replacement);
        EXPECT_EQ(m->u16(), c.expected) << c.name;
    }

    Ref<MutableString> m = MutableString::create(u"abcdef");
    CR::DeleteCharactersInRange(m, 1, 2);
    EXPECT_EQ(m->u16(), u"adef");
    // Not clipped: a range past the end is reported and changes nothing (the engine raises).
    const uint32_t before = DebugHelper::get_uiAssertions();
    // The text has four characters left, so 2 + 3 overshoots by one. The next call fails although
    // its length is 0, because its location 5 alone is past the end.
    CR::DeleteCharactersInRange(m, 2, 3);
    CR::DeleteCharactersInRange(m, 5, 0);
    EXPECT_EQ(DebugHelper::get_uiAssertions() - before, 2u);
    EXPECT_EQ(m->u16(), u"adef");
}

TEST(CloudSort, HexListings) {
    const uint8_t three[] = {0x41, 0x25, 0x0a};
    // A line holds the offset, three characters for each of 32 byte places, then the text. Three
    // bytes leave 29 places to fill with blanks, and the unprintable 0x0a shows as a dot.
    std::u16string expected = u"0x0000 41 25 0a ";
    for (int i = 0; i < 29; ++i) expected += u"   ";
    expected += u"A%.\r\n";
    EXPECT_EQ(CR::BinaryToString(three, 3)->u16(), expected);

    std::vector<uint8_t> bytes(2000);
    std::iota(bytes.begin(), bytes.end(), 0);
    const std::u16string two = CR::BinaryToString(bytes.data(), 33)->u16();
    // A full line is 7 + 96 + 32 + 2 characters; the one-byte line is padded to the same hex width.
    ASSERT_EQ(two.size(), 137u + (7u + 96u + 1u + 2u));
    EXPECT_EQ(two.substr(137, 7), u"0x0020 ");
    // 2000 bytes would need 63 lines, but the listing stops after 32 full ones, that is after 1024
    // bytes.
    EXPECT_EQ(CR::BinaryToString(bytes.data(), 2000)->u16().size(), 32u * 137u);
    EXPECT_EQ(CR::BinaryToStringEx(bytes.data(), 5, 2, 10)->u16(),
              u"0x0000 00 01 ..\r\n0x0002 02 03 ..\r\n0x0004 04    .\r\n");
    EXPECT_TRUE(CR::BinaryToString(bytes.data(), 0)->empty());
    // Zero bytes a line answers the empty listing instead of dividing by zero.
    EXPECT_TRUE(CR::BinaryToStringEx(bytes.data(), 5, 0, 10)->empty());
}

TEST(CloudSort, MatchWithReleaseAndVerify) {
    EXPECT_TRUE(CR::MatchStringWithRelease(u"Abc"_s, u"abc"_s));
    EXPECT_FALSE(CR::MatchStringWithRelease_(u"Abc"_s, u"abd"_s));
    EXPECT_TRUE(CR::MatchStringWithRelease(nullptr, nullptr));
    // Verify answers true just when the condition holds and the check is enabled.
    struct Case {
        bool condition, enabled, expected;
    } cases[] = {{true, false, false}, {false, true, false}, {true, true, true}, {false, false, false}};
    for (const Case& c : cases) EXPECT_EQ(CR::Verify(c.condition, c.enabled), c.expected);
    const uint32_t before = DebugHelper::get_uiAssertions();
    CR::Verify_(false, "not reported");
    EXPECT_EQ(DebugHelper::get_uiAssertions(), before);
}

#include <gtest/gtest.h>

#include <string>

#include "CloudSDK/Services/CloudRirizoReruzu_Arrays.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "engine/foundation/DebugHelper.h"
#include "platform/foundation/Foundation.h"
#include "tests/CloudSDK/Services/CloudArrayFixtures.h"

using namespace tsr;
namespace CR = tsr::CloudRirizoReruzu;

using tsr::testing::CloudLetters;
using tsr::testing::CloudSpelled;

TEST(CloudArrays, Editing) {
    struct Case {
        const char* name;
        std::string before;
        void (*edit)(MutableArray*);
        std::string after;
    } cases[] = {
        {"insert at index", "a c", [](MutableArray* a) { CR::InsertObjectIntoArray(a, u"b"_s, 1, true); }, "a b c"},
        {"insert at count appends", "a", [](MutableArray* a) { CR::InsertObjectIntoArray(a, u"b"_s, 1, true); }, "a b"},
        {"insert past count appends", "a", [](MutableArray* a) { CR::InsertObjectIntoArray(a, nullptr, 9, true); },
         "a -"},
        {"insert several keep order", "a d",
         [](MutableArray* a) { CR::InsertObjectsIntoArray(a, CloudLetters("b - c"), 1, true); }, "a b - c d"},
        {"add several", "a", [](MutableArray* a) { CR::AddObjectsToArray(a, CloudLetters("- b"), false); }, "a - b"},
        {"add null source", "a", [](MutableArray* a) { CR::AddObjectsToArray(a, nullptr, false); }, "a"},
        {"add to itself", "a b", [](MutableArray* a) { CR::AddObjectsToArray(a, a, true); }, "a b a b"},
        {"replace", "a b", [](MutableArray* a) { CR::ReplaceObjectInArray(a, u"x"_s, 1); }, "a x"},
        {"replace with absent", "a b", [](MutableArray* a) { CR::ReplaceObjectInArrayEx(a, nullptr, 0, false); },
         "- b"},
        {"grow", "", [](MutableArray* a) { CR::SetAtGrow_(a, 3, u"d"_s); }, "- - - d"},
        {"grow inside", "a b", [](MutableArray* a) { CR::SetAtGrowSafe(a, 0, u"z"_s); }, "z b"},
        {"remove by index", "a b c", [](MutableArray* a) { CR::RemoveObjectFromArrayByIndex(a, 1); }, "a c"},
        {"remove past end", "a b", [](MutableArray* a) { CR::RemoveObjectFromArrayByIndex(a, 2); }, "a b"},
        {"remove first and last", "a b c",
         [](MutableArray* a) {
             CR::RemoveFirstObjectFromArrayEx(a, true);
             CR::RemoveLastObjectFromArrayEx(a, true);
         },
         "b"},
        {"reverse", "a b c", CR::ReverseOrder, "c b a"},
        {"reverse one", "a", CR::ReverseOrder, "a"},
        {"empty", "a - b", CR::EmptyArray, ""},
    };
    for (const Case& c : cases) {
        Ref<MutableArray> array = CloudLetters(c.before);
        c.edit(array);
        EXPECT_EQ(CloudSpelled(array), c.after) << c.name;
    }
}

TEST(CloudArrays, AddingAnswersTheIndexAndCreates) {
    Ref<MutableArray> a = CloudLetters("a b");
    EXPECT_EQ(CR::AddObjectToArray(a, nullptr, true), 2u);
    EXPECT_EQ(CR::GetObjectAt_(a, 2), Null::null());
    // An absent array receives nothing (the engine raises).
    EXPECT_EQ(CR::AddObjectToArray(nullptr, u"x"_s, true), 0u);
    CR::InsertObjectIntoArray(nullptr, u"x"_s, 0, true);
    CR::SetAtGrow_(nullptr, 2, u"x"_s);

    // Not in the engine: a null variable first receives a new array.
    Ref<MutableArray> variable;
    EXPECT_EQ(CR::AddObjectToArrayEx(variable, u"x"_s, true), 0u);
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(CR::AddObjectToArrayEx(variable, u"y"_s, true), 1u);
    EXPECT_EQ(CloudSpelled(variable), "x y");

    CloudObjectRef holder;
    CR::EnsureCreatedArray_(&holder);
    MutableArray* created = holder.MutableArray();
    ASSERT_NE(created, nullptr);
    CR::EnsureCreatedArray_(&holder);
    EXPECT_EQ(holder.MutableArray(), created);
}

TEST(CloudArrays, CountingAndReading) {
    Ref<MutableArray> a = CR::CreateArrayWithCapacity(4);
    EXPECT_TRUE(CR::IsEmptyArray_(a));
    CR::SetAtGrow_(a, 3, u"d"_s);
    EXPECT_EQ(CR::Count_(a), 4u);
    EXPECT_EQ(CR::GetArraySize(a), 4u);
    CR::SetAtGrow_(a, 3, nullptr);
    EXPECT_EQ(CR::GetArraySize(a), 0u);
    EXPECT_EQ(CR::GetArraySize(nullptr), 0u);
    // Differs from the engine, which raises for a null array.
    EXPECT_EQ(CR::Count_(nullptr), 0u);
    EXPECT_TRUE(CR::IsEmptyArray_(nullptr));
    EXPECT_TRUE(CR::IsEmptyArraySafe(nullptr));

    Ref<MutableArray> b = CloudLetters("- b");
    // Differs from the engine: the null marker itself is answered, not null.
    EXPECT_EQ(CR::GetObjectAtSafe(b, 0), Null::null());
    EXPECT_EQ(CR::GetHead(b), Null::null());
    EXPECT_EQ(CR::GetObjectAtSafe(b, 2), nullptr);
    EXPECT_EQ(cast<String>(CR::GetTail(b))->u16(), u"b");
    EXPECT_EQ(CR::GetTail(CR::CreateArray()), nullptr);
    EXPECT_EQ(CR::GetHead(nullptr), nullptr);

    // Unchecked reads and replacements past the end are reported and touch nothing (the engine raises).
    const uint32_t before = DebugHelper::get_uiAssertions();
    EXPECT_EQ(CR::GetObjectAt_(b, 2), nullptr);
    CR::ReplaceObjectInArrayEx(b, u"x"_s, 2, true);
    EXPECT_EQ(DebugHelper::get_uiAssertions() - before, 2u);
    EXPECT_EQ(CloudSpelled(b), "- b");
}

TEST(CloudArrays, RemovingHandsTheElementOutWithoutRelease) {
    Ref<String> x = u"x"_s;
    Ref<MutableArray> a = CR::CreateArray();
    CR::AddObjectToArray(a, x, true);
    CR::AddObjectToArray(a, nullptr, true);
    CR::AddObjectToArray(a, u"y"_s, true);
    EXPECT_EQ(CR::RemoveObjectFromArrayByIndexEx(a, 0, false).get(), x.get());
    EXPECT_EQ(CR::RemoveObjectFromArrayByIndexEx(a, 0, true), nullptr);
    EXPECT_EQ(CR::RemoveObjectFromArrayByIndexEx(a, 5, false), nullptr);
    EXPECT_EQ(cast<String>(CR::RemoveTail(a))->u16(), u"y");
    EXPECT_EQ(CR::RemoveTail(a), nullptr);
    EXPECT_EQ(CR::RemoveHead(a), nullptr);
    EXPECT_EQ(CR::RemoveTail(nullptr), nullptr);

    Ref<MutableArray> b = CloudLetters("a b");
    CR::AddObjectToArray(b, x, true);
    EXPECT_EQ(cast<String>(CR::RemoveHead(b))->u16(), u"a");
    EXPECT_FALSE(CR::RemoveObjectFromArrayEx(b, u"x"_s, true));  // equal text, other object
    EXPECT_TRUE(CR::RemoveObjectFromArrayEx(b, x, true));
    EXPECT_EQ(CloudSpelled(b), "b");
}

TEST(CloudArrays, ReplacingWithTheHeldObjectChangesNothing) {
    Ref<String> x = u"x"_s;
    Ref<MutableArray> a = CR::CreateArray();
    CR::AddObjectToArray(a, x, true);
    CR::ReplaceObjectInArrayEx(a, x, 0, false);
    EXPECT_EQ(CR::GetObjectAt_(a, 0), x.get());
}

TEST(CloudArrays, Finding) {
    Ref<String> b = u"b"_s;
    Ref<MutableArray> a = CloudLetters("a -");
    CR::AddObjectToArray(a, b, true);
    CR::AddObjectToArray(a, u"B"_s, true);
    EXPECT_EQ(CR::FindObjectIndex(a, b), 2);
    EXPECT_EQ(CR::FindObjectIndex(a, u"b"_s), -1);  // identity, not content
    EXPECT_EQ(CR::FindObjectIndex(a, Null::null()), 1);
    EXPECT_EQ(CR::FindObjectIndex(nullptr, b), -1);
    struct Case {
        const char16_t* sought;  // null: absent
        int32_t exact, noCase;
    } cases[] = {{u"b", 2, 2}, {u"B", 3, 2}, {u"z", -1, -1}, {u"", 1, 1}, {nullptr, 1, 1}};
    for (const Case& c : cases) {
        Ref<String> sought = c.sought ? String::create(std::u16string(c.sought)) : nullptr;
        EXPECT_EQ(CR::FindStringInArray(a, sought), c.exact) << (c.sought ? "text" : "null");
        EXPECT_EQ(CR::FindStringInArrayNoCase(a, sought), c.noCase) << (c.sought ? "text" : "null");
    }
    EXPECT_EQ(CR::FindStringInArray(nullptr, b), -1);
}

TEST(CloudArrays, EmptyArrayArrayEmptiesInnerArraysToo) {
    Ref<MutableArray> inner1 = CloudLetters("a b");
    Ref<MutableArray> inner2 = CloudLetters("c");
    Ref<MutableArray> outer = CR::CreateArray();
    CR::AddObjectToArray(outer, inner1, true);
    CR::AddObjectToArray(outer, nullptr, true);
    CR::AddObjectToArray(outer, inner2, true);
    CR::EmptyArrayArray(outer);
    EXPECT_EQ(CR::CountSafe(outer), 0u);
    EXPECT_EQ(CR::CountSafe(inner1), 0u);
    EXPECT_EQ(CR::CountSafe(inner2), 0u);
    CR::EmptyArrayArray(nullptr);
}

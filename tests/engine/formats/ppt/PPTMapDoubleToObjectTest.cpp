// The id map the slide-show reader keeps its shapes and pages in.
#include <gtest/gtest.h>

#include "engine/foundation/MapDoubleToObject.h"
#include "engine/foundation/ObjectRef.h"
#include "platform/foundation/String.h"

using namespace tsr;

TEST(MapDoubleToObject, KeysAreExactAndAddingOneAgainReplacesItsObject) {
    MapDoubleToObject map;
    Ref<String> first = String::literal(u"first");
    Ref<String> second = String::literal(u"second");
    map.AddMapEntry(1.0, nullptr);
    map.AddMapEntry(2.0, first);
    map.AddMapEntry(2.0, second);
    EXPECT_EQ(map.GetCount(), 2u);

    ObjectRef found;
    ASSERT_TRUE(map.FindObjectForKey(2.0, &found));
    EXPECT_EQ(found.Object(), second.get());
    // A key added with no object is there, with none.
    found.SetRef(first);
    ASSERT_TRUE(map.FindObjectForKey(1.0, &found));
    EXPECT_EQ(found.Object(), nullptr);
    // An absent key leaves the holder alone; no tolerance on the key.
    found.SetRef(first);
    EXPECT_FALSE(map.FindObjectForKey(3.0, &found));
    EXPECT_FALSE(map.FindObjectForKey(2.0000001, &found));
    EXPECT_EQ(found.Object(), first.get());
    // Ids above 2^31 (the first main master's is 0x80000000) are held exactly.
    map.AddMapEntry(double(0x80000000u), first);
    EXPECT_TRUE(map.FindObjectForKey(2147483648.0, nullptr));

    map.RemoveObjectForKey(5.0);
    EXPECT_EQ(map.GetCount(), 3u);
    map.RemoveObjectForKey(2.0);
    EXPECT_EQ(map.FindEntryForKey(2.0), nullptr);
    EXPECT_NE(map.FindEntryForKey(1.0), nullptr);
}

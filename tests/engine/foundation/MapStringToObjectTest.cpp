#include <gtest/gtest.h>

#include "engine/foundation/FontMap.h"
#include "engine/foundation/MapStringToObject.h"
#include "engine/foundation/ObjectRef.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/TextServices.h"

using namespace tsr;

TEST(MapStringToObject, LookupsByKey) {
    text::SetCurrentLocale("en_US");
    MapStringToObject map;
    auto object = Number::withInt(7);
    map.AddMapEntry(u"a"_s, nullptr);
    map.AddMapEntry(u"b"_s, object);
    map.AddMapEntry(u"n"_s, Null::null());

    ObjectRef holder(u"stale"_s);
    EXPECT_FALSE(map.FindObjectForKey(u"c"_s, &holder));
    EXPECT_TRUE(holder.RefNotNull());  // untouched on a miss
    EXPECT_TRUE(map.FindObjectForKey(u"a"_s, &holder));
    EXPECT_EQ(holder.Object(), nullptr);
    EXPECT_TRUE(map.FindObjectForKey(u"b"_s, &holder));
    EXPECT_EQ(holder.Object(), object.get());
    EXPECT_TRUE(map.FindObjectForKey(u"n"_s, &holder));
    EXPECT_EQ(holder.Object(), nullptr);  // the null marker is kept as null
    EXPECT_TRUE(map.FindObjectForKey(u"b"_s, nullptr));
    EXPECT_FALSE(map.FindObjectForKey(u"B"_s, nullptr));  // case-sensitive

    // Adding under a present key replaces the object of the one entry.
    auto second = Number::withInt(8);
    StringToObjectMapEntry* entry = map.FindEntryForKey(u"a"_s);
    map.AddMapEntry(u"a"_s, second);
    EXPECT_EQ(map.FindEntryForKey(u"a"_s), entry);
    EXPECT_EQ(entry->GetObject(), second.get());

    map.RemoveObjectForKey(u"zzz"_s);
    EXPECT_TRUE(map.FindObjectForKey(u"a"_s, nullptr));
    map.RemoveObjectForKey(u"a"_s);
    EXPECT_FALSE(map.FindObjectForKey(u"a"_s, nullptr));
    EXPECT_EQ(map.FindEntryForKey(u"a"_s), nullptr);
    EXPECT_TRUE(map.FindObjectForKey(u"b"_s, nullptr));
}

TEST(MapStringToObject, NullAndEmptyKeysMatchEachOther) {
    MapStringToObject map;
    auto object = Number::withInt(1);
    map.AddMapEntry(nullptr, object);
    ObjectRef holder;
    EXPECT_TRUE(map.FindObjectForKey(u""_s, &holder));
    EXPECT_EQ(holder.Object(), object.get());
    map.AddMapEntry(u""_s, Number::withInt(2));
    EXPECT_EQ(cast<Number>(map.FindEntryForKey(nullptr)->GetObject())->longLongValue(), 2);
    EXPECT_FALSE(map.FindObjectForKey(u"x"_s, nullptr));
}

TEST(FontMap, BuiltInEntriesAndMapping) {
    text::SetCurrentLocale("en_US");
    FontMap::Uninitialize();
    EXPECT_EQ(FontMap::get_pFontMap(), nullptr);
    EXPECT_EQ(FontMap::GetEntryCount(), 2u);
    ASSERT_NE(FontMap::GetEntry(0), nullptr);
    EXPECT_TRUE(FontMap::GetEntry(0)->GetEnabled());
    EXPECT_EQ(FontMap::GetEntry(2), nullptr);

    EXPECT_EQ(FontMap::MapInternalToExternal(u"'courier new'"_s)->u16(), u"Courier New");
    EXPECT_EQ(FontMap::MapInternalToExternal(u"hiragino mincho pron"_s)->u16(), u"hiragino mincho pro");
    // The built-in entries map one way only; unmatched names come back as they were given.
    auto external = u"Courier New"_s;
    EXPECT_EQ(FontMap::MapExternalToInternal(external).get(), external.get());
    auto unknown = u"Arial"_s;
    EXPECT_EQ(FontMap::MapInternalToExternal(unknown).get(), unknown.get());

    FontMapEntry* both = FontMap::AddEntry(u"doc font"_s, u"Device Font"_s, true, true);
    EXPECT_EQ(FontMap::GetEntryCount(), 3u);
    EXPECT_EQ(FontMap::MapExternalToInternal(u"Device Font"_s)->u16(), u"doc font");
    EXPECT_EQ(FontMap::MapInternalToExternal(u"doc font"_s)->u16(), u"Device Font");

    // A disabled entry is skipped; SetEnabled and Enable answer the previous value.
    EXPECT_TRUE(both->SetEnabled(false));
    EXPECT_FALSE(both->SetEnabled(false));
    EXPECT_EQ(FontMap::MapInternalToExternal(u"doc font"_s)->u16(), u"doc font");
    EXPECT_TRUE(FontMap::Enable(false));
    EXPECT_FALSE(FontMap::Enable(true));
    EXPECT_TRUE(FontMap::get_bEnabled());
    // The class-level switch does not take part in the mapping.
    FontMap::set_bEnabled(false);
    EXPECT_EQ(FontMap::MapInternalToExternal(u"'courier new'"_s)->u16(), u"Courier New");
    FontMap::set_bEnabled(true);

    FontMap::DeleteEntry(0);
    EXPECT_EQ(FontMap::GetEntryCount(), 2u);
    EXPECT_EQ(FontMap::MapInternalToExternal(u"'courier new'"_s)->u16(), u"'courier new'");
    FontMap::DeleteEntry(9);
    EXPECT_EQ(FontMap::GetEntryCount(), 2u);

    // After Uninitialize the next operation rebuilds the built-in entries only.
    FontMap::Uninitialize();
    EXPECT_EQ(FontMap::GetEntryCount(), 2u);
    EXPECT_EQ(FontMap::MapInternalToExternal(u"'courier new'"_s)->u16(), u"Courier New");
    FontMap::Uninitialize();
}

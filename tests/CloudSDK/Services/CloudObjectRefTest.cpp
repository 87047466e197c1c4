#include <gtest/gtest.h>

#include "CloudSDK/Services/CloudObjectRef.h"
#include "platform/foundation/Foundation.h"

using namespace tsr;

TEST(CloudObjectRef, TakeAndDereferenceHandTheObjectOutAndEmptyTheHolder) {
    CloudObjectRef holder;
    EXPECT_TRUE(holder.RefIsNull());
    Ref<MutableString> text = MutableString::create(u"abc");
    holder.SetRef(text);
    EXPECT_TRUE(holder.RefNotNull());
    EXPECT_EQ(holder.Str(), text.get());
    EXPECT_EQ(holder.MutableStr(), text.get());
    EXPECT_EQ(holder.Array(), nullptr);  // not an array: no pointer of the wrong type
    Ref<MutableString> taken = holder.TakeMutableStr();
    EXPECT_EQ(taken.get(), text.get());
    EXPECT_TRUE(holder.RefIsNull());

    CloudObjectRef filled(MutableArray::create());
    Ref<tsr::Object> out = filled.Dereference();
    EXPECT_NE(cast<MutableArray>(out), nullptr);
    EXPECT_TRUE(filled.RefIsNull());
}

TEST(CloudObjectRef, NullMarkerCountsAsNull) {
    CloudObjectRef holder{Ref<tsr::Object>(Null::null())};
    EXPECT_TRUE(holder.RefIsNull());
    EXPECT_EQ(holder.Object(), Null::null());
    holder.ReleaseRef();
    EXPECT_EQ(holder.Object(), nullptr);
}

TEST(CloudObjectRef, ReplaceRefKeepsTheSameObjectAndSwapsAnother) {
    Ref<String> first = u"one"_s;
    Ref<String> second = u"two"_s;
    CloudObjectRef holder(first);
    holder.ReplaceRef(first);
    EXPECT_EQ(holder.Str(), first.get());
    holder.ReplaceRef(second);
    EXPECT_EQ(holder.Str(), second.get());
    // The replaced object stays whole for its other owner.
    EXPECT_EQ(first->u16(), u"one");
}

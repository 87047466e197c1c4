// The platform's pasteboard interface over the general and named pasteboards: typed items,
// strings and pictures, the type test, the change count, and named pasteboards made with a
// unique name, found without being made, made by name when asked, and removed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/services/UIPasteboard.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

Ref<Data> bytesOf(const std::string& s) { return Data::create(s.data(), s.size()); }

// A runtime folder of the test's own for the shared pasteboard store.
struct PasteboardRuntime {
    testing::TemporaryFolder folder;
    PasteboardRuntime() {
        ::setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);
        PasteboardStore::resetShared();
    }
    ~PasteboardRuntime() {
        PasteboardStore::resetShared();
        ::unsetenv("XDG_RUNTIME_DIR");
    }
};

TEST(UIPasteboard, TypedItemsStringsAndTheChangeCount) {
    Pasteboard::setGeneralPasteboard(nullptr);
    UIPasteboard* general = UIPasteboard::generalPasteboard();
    const int64_t before = general->changeCount();
    general->setString(String::literal(u"Total \u20ac"));
    EXPECT_EQ(general->string()->toUTF8(), "Total \u20ac");
    EXPECT_TRUE(general->containsPasteboardTypes({std::u16string(kUTTypeUTF8PlainText)}));
    EXPECT_FALSE(general->containsPasteboardTypes({std::u16string(kUTTypePNG)}));
    // An item with two representations: each type finds its own.
    general->setItems(
        {{{std::u16string(kUTTypeUTF8PlainText), bytesOf("A1")}, {u"com.tessary.cells", bytesOf("<cells/>")}}});
    EXPECT_EQ(general->pasteboardTypes(),
              (std::vector<std::u16string>{std::u16string(kUTTypeUTF8PlainText), u"com.tessary.cells"}));
    EXPECT_EQ(general->dataForPasteboardType(u"com.tessary.cells")->length(), 8u);
    EXPECT_EQ(general->dataForPasteboardType(u"public.html"), nullptr);
    general->setImagePNGData(bytesOf("\x89PNG").get());
    EXPECT_EQ(general->imagePNGData()->length(), 4u);
    EXPECT_EQ(general->string(), nullptr);
    general->setStrings({String::literal(u"one"), String::literal(u"two")});
    ASSERT_EQ(general->strings().size(), 2u);
    EXPECT_EQ(general->strings()[1]->toUTF8(), "two");
    // Bytes that are not UTF-8 are no string.
    general->setDataForPasteboardType(bytesOf("\xff\xfe").get(), kUTTypeUTF8PlainText);
    EXPECT_EQ(general->string(), nullptr);
    EXPECT_EQ(general->changeCount(), before + 5);
}

TEST(UIPasteboard, NamedPasteboardsMadeFoundAndRemoved) {
    PasteboardRuntime runtime;
    Ref<UIPasteboard> made = UIPasteboard::pasteboardWithUniqueName();
    ASSERT_NE(made, nullptr);
    made->setString(String::literal(u"shared"));
    // Found by name without being made, seeing what the other wrote.
    Ref<UIPasteboard> found = UIPasteboard::pasteboardWithName(made->name(), false);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->string()->toUTF8(), "shared");
    EXPECT_EQ(UIPasteboard::pasteboardWithName("not-there", false), nullptr);
    Ref<UIPasteboard> named = UIPasteboard::pasteboardWithName("not-there", true);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->numberOfItems(), 0u);
    EXPECT_NE(UIPasteboard::pasteboardWithName("not-there", false), nullptr);
    // Names that could leave the folder are refused, made or not.
    for (const char* bad : {"../escape", ".general", "", "a/b"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(UIPasteboard::pasteboardWithName(bad, true), nullptr);
    }
    EXPECT_TRUE(UIPasteboard::removePasteboardWithName(made->name()));
    EXPECT_EQ(UIPasteboard::pasteboardWithName(made->name(), false), nullptr);
    EXPECT_FALSE(UIPasteboard::removePasteboardWithName(made->name()));
}

}  // namespace
}  // namespace tsr

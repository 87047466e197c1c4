// The path, file and name helpers of the screens: parent folders, unique names against a listing,
// sizes as text, and a file's size and date.
#include <gtest/gtest.h>

#include <string>

#include "Classes/UI/UIFoundationFunctions.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;

TEST(UIFoundationFunctions, ParentFolderPath) {
    const std::pair<const char*, const char*> cases[] = {
        {"/docs/a.xlsx", "/docs"}, {"/a.xlsx", "/"}, {"a.xlsx", ""}, {"docs/sub/", "docs"}, {"/", "/"}, {"", ""},
    };
    for (const auto& [path, parent] : cases)
        EXPECT_EQ(ParentFolderPath(String::fromUTF8(path).get())->toUTF8(), parent) << path;
}

TEST(UIFoundationFunctions, UniqueNameInList) {
    const Ref<Array> listing = Array::create({u"plan (recovered).xlsx"_s, u"_1_Other.doc"_s, u"Other.doc"_s,
                                              u"_1__2__1_X"_s, u"X"_s, u"_1_X"_s, u"_2__1_X"_s});
    const std::pair<const char*, const char*> cases[] = {
        {"Plan (Recovered).xlsx", "_1_Plan (Recovered).xlsx"},
        {"New.doc", "New.doc"},
        // Each candidate is numbered from the one before.
        {"Other.doc", "_2__1_Other.doc"},
        {"X", "_3__2__1_X"},
    };
    for (const auto& [name, unique] : cases)
        EXPECT_EQ(UniqueNameInList(listing.get(), String::fromUTF8(name).get())->toUTF8(), unique) << name;
    EXPECT_EQ(UniqueNameInList(nullptr, u"a"_s.get())->toUTF8(), "a");
}

TEST(UIFoundationFunctions, LocalizedFileSizeText) {
    const std::pair<double, const char*> cases[] = {
        {0, "0 bytes"},
        {1023, "1023 bytes"},
        {1024, "1 KB"},
        {1536, "1.5 KB"},
        {3000, "2.9 KB"},
        {200.0 * 1024 * 1024, "200 MB"},
        {5.5 * 1024 * 1024 * 1024 * 1024, "5632 GB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(LocalizedFileSizeText(bytes)->toUTF8(), text) << bytes;
}

TEST(UIFoundationFunctions, FileSizeAndDate) {
    tsr::testing::TemporaryFolder folder;
    folder.write("f", std::string(1234, 'x'));
    EXPECT_EQ(FileSizeOfPath(folder.engine("f").get()), 1234u);
    EXPECT_NE(FileModificationDate(folder.engine("f").get()), nullptr);
    EXPECT_EQ(FileSizeOfPath(folder.engine("missing").get()), 0u);
    EXPECT_EQ(FileModificationDate(folder.engine("missing").get()), nullptr);
}

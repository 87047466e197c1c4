// Every text key the sources look up has English words in the string table, and every picture they
// name is in resources/images: a key without text is drawn as the key itself, a missing picture as
// its file name in small type.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/StringTable.h"
#include "tests/Classes/ScreenLookups_Names.generated.h"
#include "tests/support/GeneratorCheck.h"

namespace tsr {
namespace {

std::string utf8(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) out += c < 0x80 ? char(c) : '?';
    return out;
}

TEST(ScreenLookups, TheListOfLookUpsMatchesTheSources) {
    if (!testing::HavePython3()) GTEST_SKIP() << "python3 is not installed";
    const testing::GeneratorRun run =
        testing::RunGeneratorCheck(std::string(TSR_SOURCE_DIR) + "/scripts/generate/screen_lookups.py");
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST(ScreenLookups, EveryKeyTheScreensLookUpHasEnglishText) {
    std::vector<std::string> missing, empty;
    for (std::u16string_view key : testing::kLookedUpTextKeys) {
        const std::optional<std::u16string_view> text = stringtable::Lookup(key);
        if (!text) missing.push_back(utf8(key));
        else if (text->empty()) empty.push_back(utf8(key));
    }
    EXPECT_TRUE(missing.empty()) << "keys without an entry, e.g. " << missing.front() << " (" << missing.size()
                                 << " in all)";
    EXPECT_TRUE(empty.empty()) << "keys whose text is empty, e.g. " << empty.front();
    // The list is the sources' own, not a short one that would pass anything.
    EXPECT_GT(std::size(testing::kLookedUpTextKeys), 300u);
}

TEST(ScreenLookups, NoUpperCaseKeyIsItsOwnText) {
    // A key spelt as an identifier ("CLOSE_BTN") is no text a person should read.
    for (std::u16string_view key : testing::kLookedUpTextKeys) {
        const bool identifier = key.find(u'_') != std::u16string_view::npos &&
                                key.find_first_of(u"abcdefghijklmnopqrstuvwxyz ") == std::u16string_view::npos;
        if (!identifier) continue;
        const std::optional<std::u16string_view> text = stringtable::Lookup(key);
        if (text) EXPECT_NE(*text, key) << utf8(key);
    }
}

TEST(ScreenLookups, EveryPictureTheScreensNameIsAResource) {
    // The shape views' pattern tiles ("1.png" ...) are pictures of resources/patterns.
    const std::filesystem::path resources = std::filesystem::path(TSR_SOURCE_DIR) / "resources";
    std::vector<std::string> missing;
    for (std::string_view name : testing::kNamedPictures)
        if (!std::filesystem::is_regular_file(resources / "images" / std::string(name)) &&
            !std::filesystem::is_regular_file(resources / "patterns" / std::string(name)))
            missing.emplace_back(name);
    std::string list;
    for (const std::string& name : missing) list += " " + name;
    EXPECT_TRUE(missing.empty()) << missing.size() << " pictures missing from resources/images:" << list;
    EXPECT_GT(std::size(testing::kNamedPictures), 100u);
}

}  // namespace
}  // namespace tsr

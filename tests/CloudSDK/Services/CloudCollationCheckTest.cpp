// The locale-aware string operations and the hexadecimal listing against independent programs:
// python3-icu's collator over real file names, and a Python script that prints the listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudRirizoReruzu_Arrays.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Sort.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/CloudSortHelper.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/TextServices.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"

using namespace tsr;
namespace CR = tsr::CloudRirizoReruzu;

namespace {

// Hands the sort the library's no-case comparison. Both arguments are cast to String, so the array
// being sorted may hold nothing but strings.
class CloudNoCaseNameSorter : public CloudSortHelper {
public:
    int32_t Compare(Object* a, Object* b) override {
        return CR::CompareStringsNoCase(cast<String>(a), cast<String>(b));
    }
};

// One line of the script's output. Names with the same secondary number are equal when case is
// ignored; the tertiary number also tells apart names that the no-case match joins.
struct CloudRankedName {
    Ref<String> name;
    long secondary = 0, tertiary = 0;
};

// Restores the machine's collation locale however the test ends.
struct CloudLocaleScope {
    // The old locale is copied into previous before the body sets the new one, so the destructor
    // has its own text to restore from.
    explicit CloudLocaleScope(const char* locale) : previous(text::CurrentLocale()) { text::SetCurrentLocale(locale); }
    ~CloudLocaleScope() { text::SetCurrentLocale(previous.c_str()); }
    std::string previous;
};

}  // namespace

TEST(CloudCollationCheck, FileNamesSortAndMatchAsTheCollatorSays) {
    const char* locale = "en_US";
    const tsr::testing::ToolRun run =
        tsr::testing::RunPythonChecker(tsr::testing::FixturePath("cloud/collation_ranks.py") + " " +
                                       tsr::testing::FixturePath("cloud/file-names.txt.gz") + " " + locale);
    if (run.status == tsr::testing::kToolMissing) GTEST_SKIP() << run.output;
    ASSERT_EQ(run.status, 0) << run.output;

    std::vector<CloudRankedName> ranked;
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        // A line without tabs is caught by the one check on tab2: tab1 is then npos, npos + 1
        // wraps to 0, and the second search finds nothing either.
        const size_t tab1 = line.find('\t');
        const size_t tab2 = line.find('\t', tab1 + 1);
        ASSERT_NE(tab2, std::string::npos) << line;
        // For "a\t3\t7" the tabs are at 1 and 3, so the middle field has 3 - 1 - 1 = 1 character.
        ranked.push_back({String::fromUTF8(line.substr(0, tab1)), std::stol(line.substr(tab1 + 1, tab2 - tab1 - 1)),
                          std::stol(line.substr(tab2 + 1))});
    }
    // The mismatch counters below would stay at zero for an empty or cut list, so a minimum size
    // is required first.
    ASSERT_GE(ranked.size(), 20000u);

    CloudLocaleScope scope(locale);
    Ref<MutableArray> array = CR::CreateArrayWithCapacity(static_cast<uint32_t>(ranked.size()));
    for (const CloudRankedName& r : ranked) CR::AddObjectToArray(array, r.name, true);
    CloudNoCaseNameSorter sorter;
    CR::QuickSortArray(array, &sorter);
    ASSERT_EQ(CR::CountSafe(array), ranked.size());

    // Each sorted object back to its ranks, by identity.
    std::vector<std::pair<const Object*, const CloudRankedName*>> index;
    // The index points into ranked, so ranked must not grow or move from here on. It also holds
    // the references that keep the names alive.
    for (const CloudRankedName& r : ranked) index.emplace_back(r.name.get(), &r);
    std::sort(index.begin(), index.end());
    std::vector<const CloudRankedName*> sorted;
    for (uint32_t i = 0; i < CR::CountSafe(array); ++i) {
        const Object* o = CR::GetObjectAt_(array, i);
        // The null second member sorts before a real record, so the search lands on the first pair
        // with this object. When the object is absent it lands on the next larger one, hence the
        // identity test below.
        auto it = std::lower_bound(index.begin(), index.end(),
                                   std::make_pair(o, static_cast<const CloudRankedName*>(nullptr)));
        ASSERT_TRUE(it != index.end() && it->first == o);
        sorted.push_back(it->second);
    }
    // Names equal at secondary strength may come in any order among themselves; the groups must
    // come in the collator's order, and the matches must agree with its equality.
    size_t outOfOrder = 0, matchDisagreements = 0;
    // Comparing neighbours is enough to prove the whole order, because ranks that never fall
    // between neighbours never fall at all.
    for (size_t i = 1; i < sorted.size(); ++i) {
        const CloudRankedName& a = *sorted[i - 1];
        const CloudRankedName& b = *sorted[i];
        if (a.secondary > b.secondary) ++outOfOrder;
        if (CR::MatchStringNoCase(a.name, b.name) != (a.secondary == b.secondary)) ++matchDisagreements;
        if (CR::MatchString(a.name, b.name) != (a.tertiary == b.tertiary)) ++matchDisagreements;
    }
    // Mismatches are counted, not reported pair by pair, so one bad rule gives a single message
    // instead of thousands.
    EXPECT_EQ(outOfOrder, 0u);
    EXPECT_EQ(matchDisagreements, 0u);
}

TEST(CloudCollationCheck, HexListingEqualsTheScriptsListing) {
    const std::vector<uint8_t> bytes =
        tsr::testing::ReadFileBytes(tsr::testing::FixturePath("cloud/listing-bytes.bin"));
    // The case of 16 bytes by 20 lines has room for 320 bytes, so with more than 512 the data is
    // sure to exceed it.
    ASSERT_GT(bytes.size(), 512u);
    struct Case {
        uint32_t perLine, maxLines;
    } cases[] = {{32, 32}, {16, 20}, {7, 100}};
    for (const Case& c : cases) {
        const tsr::testing::ToolRun run =
            tsr::testing::RunPythonChecker(tsr::testing::FixturePath("cloud/hex_listing.py") + " " +
                                           tsr::testing::FixturePath("cloud/listing-bytes.bin") + " " +
                                           std::to_string(c.perLine) + " " + std::to_string(c.maxLines));
        ASSERT_EQ(run.status, 0) << run.output;
        // The 32 by 32 case goes through the call without limits, which pins its defaults to those
        // two numbers.
        const Ref<MutableString> listing =
            c.perLine == 32 && c.maxLines == 32
                ? CR::BinaryToString(bytes.data(), static_cast<uint32_t>(bytes.size()))
                : CR::BinaryToStringEx(bytes.data(), static_cast<uint32_t>(bytes.size()), c.perLine, c.maxLines);
        EXPECT_EQ(listing->toUTF8(), run.output) << c.perLine << " bytes a line";
    }
}

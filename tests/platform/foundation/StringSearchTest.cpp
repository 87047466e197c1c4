/*
 * Runs one table of searches through text::FindString, covering direction, case folding beyond
 * ASCII and the inputs that yield kStringNotFound.
 */
#include <gtest/gtest.h>

#include "platform/foundation/StringSearch.h"

namespace tsr {
namespace {

TEST(StringSearch, FindsTheFirstOrLastMatchWithOrWithoutCase) {
    using text::kStringSearchBackwards;
    using text::kStringSearchCaseInsensitive;
    struct Case {
        std::u16string_view haystack, needle;
        uint32_t options;
        size_t expected;
    };
    // Offsets count from the start of the haystack even when searching backwards. Matches may
    // overlap: in aaa the needle aa fits at 0 and at 1, so the backward search gives 1. An empty
    // needle is reported as not found, not as a match at 0.
    const Case cases[] = {
        {u"abcabc", u"bc", 0, 1},
        {u"abcabc", u"bc", kStringSearchBackwards, 4},
        {u"abcABC", u"ABC", 0, 3},
        {u"abcABC", u"ABC", kStringSearchCaseInsensitive, 0},
        {u"abcABC", u"abc", kStringSearchCaseInsensitive | kStringSearchBackwards, 3},
        {u"\u00c9t\u00e9 \u00e9T\u00c9", u"\u00e9t\u00e9", kStringSearchCaseInsensitive | kStringSearchBackwards, 4},
        {u"\u0391\u03b2", u"\u03b1\u0392", kStringSearchCaseInsensitive, 0},
        {u"abc", u"abcd", 0, text::kStringNotFound},
        {u"abc", u"", 0, text::kStringNotFound},
        {u"", u"a", kStringSearchBackwards, text::kStringNotFound},
        {u"aaa", u"aa", kStringSearchBackwards, 1},
        {u"xyz", u"Y", 0, text::kStringNotFound},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::FindString(c.haystack, c.needle, c.options), c.expected)
            << std::string(c.haystack.begin(), c.haystack.end()) << " / " << c.options;
}

}  // namespace
}  // namespace tsr

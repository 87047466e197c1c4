#include <gtest/gtest.h>

#include "platform/services/Pasteboard.h"
#include "platform/services/TextChecker.h"

namespace tsr {
namespace {

TEST(InProcessPasteboard, SettingReplacesTheItemsAndAddingKeepsThem) {
    Ref<InProcessPasteboard> pasteboard = make<InProcessPasteboard>();
    EXPECT_FALSE(pasteboard->dataForPasteboardType(u"private"));
    std::vector<uint8_t> bytes = {1, 2, 3};
    Ref<MutableData> data = MutableData::create(bytes);
    pasteboard->setData(data.get(), u"private");
    pasteboard->addItem(Data::create(std::vector<uint8_t>{9}).get(), kUTTypeUTF8PlainText);
    // The pasteboard holds its own copy of the bytes.
    data->mutableBytes()[0] = 7;
    ASSERT_TRUE(pasteboard->dataForPasteboardType(u"private"));
    EXPECT_EQ(pasteboard->dataForPasteboardType(u"private")->vector(), bytes);
    EXPECT_EQ(pasteboard->items().size(), 2u);
    pasteboard->setData(Data::create().get(), u"other");
    EXPECT_FALSE(pasteboard->dataForPasteboardType(u"private"));
    EXPECT_EQ(pasteboard->items().size(), 1u);

    Pasteboard::setGeneralPasteboard(pasteboard);
    EXPECT_EQ(Pasteboard::generalPasteboard(), pasteboard.get());
    Pasteboard::setGeneralPasteboard(nullptr);
    EXPECT_NE(Pasteboard::generalPasteboard(), pasteboard.get());
    EXPECT_TRUE(Pasteboard::generalPasteboard()->items().empty());
}

TEST(WordListTextChecker, FindsWordsMissingFromTheListAndGuessesOneEditAway) {
    Ref<WordListTextChecker> checker = make<WordListTextChecker>();
    checker->setWords("en", {u"the", u"cat", u"act", u"coat", u"at", u"caf\u00e9"});
    const std::u16string text = u"The cta, Caf\u00e9 x2 zebra CAT";
    struct Case {
        size_t from;
        bool wrap;
        size_t location, length;
    };
    for (const Case& c : {Case{0, false, 4, 3}, Case{5, false, 14, 1}, Case{16, false, 17, 5},
                          Case{24, false, std::u16string::npos, 0}, Case{24, true, 4, 3}}) {
        const TextCheckerRange found = checker->rangeOfMisspelledWordInString(text, c.from, c.wrap, "en");
        EXPECT_EQ(found.location, c.location) << c.from;
        EXPECT_EQ(found.length, c.length) << c.from;
    }
    // No list for the language: nothing is misspelt.
    EXPECT_FALSE(checker->rangeOfMisspelledWordInString(text, 0, false, "de").found());
    EXPECT_EQ(checker->guessesForWordRange(TextCheckerRange{4, 3}, text, "en"), (std::vector<std::u16string>{u"cat"}));
    EXPECT_EQ(checker->guessesForWordRange(TextCheckerRange{0, 2}, u"Ct", "en"),
              (std::vector<std::u16string>{u"cat", u"act", u"at"}));
    EXPECT_TRUE(checker->guessesForWordRange(TextCheckerRange{}, text, "en").empty());
}

}  // namespace
}  // namespace tsr

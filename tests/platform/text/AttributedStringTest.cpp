/*
 * Checks that attributed strings keep their attributes in the fewest runs through every edit, and
 * that paragraph styles take in well-formed settings and ignore the rest. The edit tests are
 * tables: each row changes a short text, and runsOf writes the result out as text that is compared
 * with the row's. Two tests also look at the stored runs themselves, because adjacent runs with
 * equal attributes would look the same when one attribute is enumerated. Ranges are given as
 * location and length throughout, not as start and end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Number.h"
#include "platform/text/AttributedString.h"
#include "platform/text/CTParagraphStyle.h"

namespace tsr {
namespace {

Ref<String> key(const char16_t* name) { return String::literal(name); }

// The runs as "text:value|text:value", the value of one key ("-" where it is not set).
std::string runsOf(const AttributedString* string, const String* attribute) {
    std::string out;
    string->enumerateAttribute(attribute, NSRange{0, string->length()}, [&](Object* value, NSRange range, bool*) {
        if (!out.empty()) out += '|';
        // Narrowed to char, which holds for the plain ASCII texts used with this helper.
        for (uint32_t i = range.location; i < range.end(); ++i) out += char(string->text()[i]);
        out += ':';
        // An attribute that is not set arrives as null, and the cast of null is null, so it prints
        // "-"; a value that is not a Number would print the same.
        const auto* number = dynamic_cast<const Number*>(value);
        out += number ? std::to_string(number->longLongValue()) : "-";
    });
    return out;
}

TEST(AttributedString, AttributesByRangeKeepTheirRunsThroughEdits) {
    // Every edit starts from "abcdefgh" with no attributes. The edits are lambdas without
    // captures, which is what lets them be held as plain function pointers.
    struct EditCase {
        const char* name;
        void (*edit)(MutableAttributedString*, const String*);
        const char* runs;
    };
    const EditCase cases[] = {
        {"a value over the middle",
         [](MutableAttributedString* s, const String* k) {
             s->addAttribute(k, Number::withInt(1), {2, 3});
         },
         "ab:-|cde:1|fgh:-"},
        {"the same value beside it joins the run",
         [](MutableAttributedString* s, const String* k) {
             s->addAttribute(k, Number::withInt(1), {0, 2});
             s->addAttribute(k, Number::withInt(1), {2, 2});
         },
         "abcd:1|efgh:-"},
        {"values over two runs of which the first holds them already",
         [](MutableAttributedString* s, const String* k) {
             Ref<MutableDictionary> attributes = MutableDictionary::create();
             // k is a borrowed pointer to a const string, and the dictionary needs a reference to
             // hold, hence the copy.
             attributes->setObjectForKey(Number::withInt(1), Ref<String>(k->copy()));
             s->addAttributes(attributes.get(), {0, 3});
             // Covers b to f, of which b and c hold the value already. The two parts must end as
             // one run, not as abc and def side by side.
             s->addAttributes(attributes.get(), {1, 5});
         },
         "abcdef:1|gh:-"},
        {"removed from part of a run",
         [](MutableAttributedString* s, const String* k) {
             s->addAttribute(k, Number::withInt(1), {0, 8});
             // Takes d and e out of the middle, so one stored run has to become three.
             s->removeAttribute(k, {3, 2});
         },
         "abc:1|de:-|fgh:1"},
        {"inserted text takes the attributes of the character before",
         [](MutableAttributedString* s, const String* k) {
             s->addAttribute(k, Number::withInt(7), {0, 3});
             // Index 3 is the border between abc, which has the value, and defgh, which has not;
             // the left side decides.
             s->replaceCharactersInRange(NSRange{3, 0}, String::literal(u"XY").get());
         },
         "abcXY:7|defgh:-"},
        {"replacing takes the attributes of the first character replaced",
         [](MutableAttributedString* s, const String* k) {
             s->addAttribute(k, Number::withInt(2), {4, 4});
             // Here the character before, d, has no value and the first one replaced, e, has 2. Q
             // must take the 2, unlike an insertion at the same place.
             s->replaceCharactersInRange(NSRange{4, 2}, String::literal(u"Q").get());
         },
         "abcd:-|Qgh:2"},
        {"deleting across runs",
         [](MutableAttributedString* s, const String* k) {
             s->addAttribute(k, Number::withInt(1), {0, 3});
             s->addAttribute(k, Number::withInt(2), {5, 3});
             // Removes c, d, e and f: the end of the first run, the whole unset stretch and the
             // start of the last run, whose neighbours then meet.
             s->deleteCharactersInRange({2, 4});
         },
         "ab:1|gh:2"},
        {"an attributed string inserted keeps its own runs",
         [](MutableAttributedString* s, const String* k) {
             Ref<MutableDictionary> attributes = MutableDictionary::create();
             attributes->setObjectForKey(Number::withInt(9), Ref<String>(k->copy()));
             Ref<AttributedString> inserted = make<AttributedString>(String::literal(u"ZZ").get(), attributes.get());
             s->insertAttributedString(inserted.get(), 1);
         },
         "a:-|ZZ:9|bcdefgh:-"},
        {"the string inserted into itself",
         [](MutableAttributedString* s, const String*) { s->appendAttributedString(s); }, "abcdefghabcdefgh:-"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<MutableAttributedString> string = make<MutableAttributedString>(String::literal(u"abcdefgh").get());
        Ref<String> attribute = key(u"TsrTestKey");
        // In the last case the string is both source and target, so the append must not be upset
        // by its source growing from 8 to 16 characters.
        c.edit(string.get(), attribute.get());
        EXPECT_EQ(runsOf(string.get(), attribute.get()), c.runs);
        // The stored runs never hold two equal neighbours, nor an empty one.
        const auto& runs = string->attributeRuns();
        for (size_t i = 0; i < runs.size(); ++i) {
            // A run stores only its end and begins where the one before ended, so strictly rising
            // ends mean that none is empty.
            EXPECT_GT(runs[i].end, i == 0 ? 0u : runs[i - 1].end);
            if (i > 0) EXPECT_FALSE(runs[i].attributes->isEqual(runs[i - 1].attributes.get()));
        }
        // A string may hold no runs at all; where it has some, the last must reach exactly to the
        // end of the text.
        if (!runs.empty()) EXPECT_EQ(runs.back().end, string->length());
    }
}

// Appending with attributes is appending, then adding them over what was appended: the runs
// (values compared) come out the same, whether the attributes are new, held already by the last
// run or by only some of its keys, and whatever that run held besides.
TEST(AttributedString, AppendingWithAttributesIsAppendingThenAddingThem) {
    struct Append {
        const char16_t* text;
        std::vector<std::pair<const char16_t*, int>> attributes;  // none: appended without any
    };
    struct AppendCase {
        const char* name;
        std::vector<Append> appends;
        // The number of stored runs expected, which shows whether equal neighbours were joined.
        size_t runs;
    };
    const AppendCase cases[] = {
        {"into an empty string", {{u"abc", {{u"A", 1}}}}, 1},
        {"the same attributes go on in the run",
         {{u"abc", {{u"A", 1}, {u"B", 2}}}, {u"de", {{u"B", 2}, {u"A", 1}}}},
         1},
        {"another value starts a run", {{u"abc", {{u"A", 1}}}, {u"de", {{u"A", 2}}}}, 2},
        {"keys the last run holds besides are taken", {{u"abc", {{u"A", 1}, {u"B", 5}}}, {u"de", {{u"A", 2}}}}, 2},
        {"a key it lacks is added", {{u"abc", {{u"A", 1}}}, {u"de", {{u"A", 1}, {u"B", 3}}}}, 2},
        {"after text appended without attributes",
         {{u"ab", {{u"A", 1}}}, {u"c", {}}, {u"de", {{u"A", 1}}}, {u"f", {{u"A", 3}}}},
         2},
        {"back to the value two runs before", {{u"ab", {{u"A", 1}}}, {u"cd", {{u"A", 2}}}, {u"ef", {{u"A", 1}}}}, 3},
    };
    for (const AppendCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<MutableAttributedString> appended = make<MutableAttributedString>();
        Ref<MutableAttributedString> added = make<MutableAttributedString>();
        for (const Append& each : c.appends) {
            const std::u16string_view text(each.text);
            if (each.attributes.empty()) {
                // Text appended without attributes goes on with those of the last run. In the row
                // with "ab", "c", "de" and "f", the first three therefore share A = 1 and make one
                // run, and "f" makes the second.
                appended->appendCharacters(text);
                added->appendCharacters(text);
                continue;
            }
            Ref<MutableDictionary> attributes = MutableDictionary::create();
            for (const auto& [name, value] : each.attributes)
                attributes->setObjectForKey(Number::withInt(value), key(name));
            // Taken before the append, so that the attributes go over the new text alone.
            const uint32_t at = added->length();
            added->appendCharacters(text);
            // Adding merges into what the new text took from the last run: with A = 1 and B = 5
            // there, adding A = 2 leaves A = 2 and B = 5. The append with attributes has to give
            // the same in a single call.
            added->addAttributes(attributes.get(), NSRange{at, uint32_t(text.size())});
            appended->appendCharacters(text, attributes.get());
        }
        EXPECT_TRUE(appended->isEqual(added.get()));
        EXPECT_EQ(appended->attributeRuns().size(), c.runs);
        for (const char16_t* name : {u"A", u"B"})
            EXPECT_EQ(runsOf(appended.get(), key(name).get()), runsOf(added.get(), key(name).get()));
    }
}

TEST(AttributedString, EffectiveRangesAreThoseOfTheAttributeAsked) {
    Ref<MutableAttributedString> string = make<MutableAttributedString>(String::literal(u"0123456789").get());
    Ref<String> size = key(u"Size"), colour = key(u"Colour");
    string->addAttribute(size, Number::withInt(12), {0, 10});
    string->addAttribute(colour, Number::withInt(1), {3, 4});
    NSRange all;
    Dictionary* attributes = string->attributesAtIndex(5, &all);
    // The range for all attributes together ends wherever any of them changes, here at the
    // colour's borders, 3 and 7.
    EXPECT_EQ(all, NSMakeRange(3, 4));
    EXPECT_EQ(attributes->count(), 2u);
    // The size is the same over the whole text, however the colour changes within it.
    NSRange sizeRange;
    EXPECT_TRUE(string->attributeAtIndex(size, 5, &sizeRange)->isEqual(Number::withInt(12).get()));
    EXPECT_EQ(sizeRange, NSMakeRange(0, 10));
    NSRange none;
    EXPECT_EQ(string->attributeAtIndex(colour, 8, &none), nullptr);
    // An attribute that is not set still has an effective range: the stretch without it, from 7 to
    // the end.
    EXPECT_EQ(none, NSMakeRange(7, 3));
    // Index 10 is the length, one past the last character. The range below is refused because 8 +
    // 3 runs past the end, though it starts inside.
    EXPECT_THROW(string->attributesAtIndex(10, nullptr), Exception);
    EXPECT_THROW(string->addAttribute(size, Number::withInt(1), {8, 3}), Exception);

    // Enumeration within a range clips the runs to it and stops when asked.
    std::vector<NSRange> seen;
    string->enumerateAttributesInRange({1, 8}, [&](Dictionary*, NSRange range, bool* stop) {
        seen.push_back(range);
        *stop = seen.size() == 2;
    });
    // The run 0 to 2 is clipped to start at 1, the coloured run comes whole, and the stop keeps
    // the rest, 7 and 8, from being visited.
    EXPECT_EQ(seen, (std::vector<NSRange>{{1, 2}, {3, 4}}));

    Ref<AttributedString> sub = string->attributedSubstringFromRange({2, 3});
    EXPECT_EQ(sub->text(), u"234");
    // The substring's runs count from its own start: the colour that began at 3 now begins at 1.
    EXPECT_EQ(runsOf(sub.get(), colour.get()), "2:-|34:1");
    // A copy is equal and independent.
    Ref<MutableAttributedString> copy = string->mutableCopy();
    EXPECT_TRUE(copy->isEqual(string.get()));
    copy->removeAttribute(colour, {0, 10});
    EXPECT_FALSE(copy->isEqual(string.get()));
    EXPECT_EQ(runsOf(string.get(), colour.get()), "012:-|3456:1|789:-");
}

TEST(CTParagraphStyle, SettingsAreReadBackAndBadOnesIgnored) {
    const uint8_t alignment = kCTTextAlignmentJustified;
    // An infinite spacing has the right size but is no usable length, so it must be dropped and
    // the default kept.
    const double indent = 18, multiple = 1.5, badSpacing = 1.0 / 0.0;
    // Given out of order, to show the sorting. The setting points at the vector object itself, and
    // its size is that of the vector, not of the stops in it.
    const std::vector<CTTextTab> tabs = {{kCTTextAlignmentRight, 200}, {kCTTextAlignmentLeft, 72}};
    const int8_t direction = kCTWritingDirectionRightToLeft;
    // A float where the head indent is a double: the size given does not match the specifier's, so
    // the value must not be read.
    const float wrongSize = 3;
    // Each setting holds a pointer to a local above, so those must outlive every call that creates
    // a style from this array.
    const CTParagraphStyleSetting settings[] = {
        {kCTParagraphStyleSpecifierAlignment, sizeof alignment, &alignment},
        {kCTParagraphStyleSpecifierFirstLineHeadIndent, sizeof indent, &indent},
        {kCTParagraphStyleSpecifierLineHeightMultiple, sizeof multiple, &multiple},
        {kCTParagraphStyleSpecifierTabStops, sizeof tabs, &tabs},
        {kCTParagraphStyleSpecifierBaseWritingDirection, sizeof direction, &direction},
        {kCTParagraphStyleSpecifierParagraphSpacing, sizeof badSpacing, &badSpacing},
        {kCTParagraphStyleSpecifierHeadIndent, sizeof wrongSize, &wrongSize},
    };
    Ref<CTParagraphStyle> style = CTParagraphStyleCreate(settings, std::size(settings));
    EXPECT_EQ(style->alignment, kCTTextAlignmentJustified);
    EXPECT_EQ(style->firstLineHeadIndent, 18);
    // The two refused settings leave their fields at 0 without making the creation fail or
    // spoiling the settings beside them.
    EXPECT_EQ(style->headIndent, 0);
    EXPECT_EQ(style->paragraphSpacing, 0);
    EXPECT_EQ(style->baseWritingDirection, kCTWritingDirectionRightToLeft);
    // Stops are kept in the order of their places.
    ASSERT_EQ(style->tabStops.size(), 2u);
    EXPECT_EQ(style->tabStops[0].location, 72);
    double readMultiple = 0;
    EXPECT_TRUE(CTParagraphStyleGetValueForSpecifier(style.get(), kCTParagraphStyleSpecifierLineHeightMultiple,
                                                     sizeof readMultiple, &readMultiple));
    EXPECT_EQ(readMultiple, 1.5);
    // A buffer size of 4 does not match the value's 8 bytes, so the call must report failure.
    EXPECT_FALSE(style->getValueForSpecifier(kCTParagraphStyleSpecifierLineHeightMultiple, 4, &readMultiple));
    EXPECT_TRUE(style->isEqual(CTParagraphStyleCreate(settings, std::size(settings)).get()));
    // The first two settings alone give a style without the multiple, the tab stops and the
    // direction, which must not be equal.
    EXPECT_FALSE(style->isEqual(CTParagraphStyleCreate(settings, 2).get()));
}

}  // namespace
}  // namespace tsr

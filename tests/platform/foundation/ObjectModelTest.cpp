#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "platform/foundation/Foundation.h"

using namespace tsr;

namespace {

struct Probe : Object {
    explicit Probe(int* counter) : m_counter(counter) {}
    ~Probe() override { ++*m_counter; }
    int* m_counter;
};

}  // namespace

TEST(ObjectModel, RefsReleaseTheObjectWhenTheLastHolderGoes) {
    int destroyed = 0;
    {
        Ref<Probe> a = make<Probe>(&destroyed);
        Ref<Object> b = a;
        Ref<Object> c = std::move(b);
        EXPECT_FALSE(b);
        a.reset();
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(ObjectModel, WeakRefReadsNullOnceTheObjectIsGone) {
    int destroyed = 0;
    auto strong = make<Probe>(&destroyed);
    WeakRef<Probe> weak(strong);
    WeakRef<Probe> copy = weak;
    EXPECT_EQ(weak.lock().get(), strong.get());
    strong.reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(weak.lock());
    EXPECT_EQ(copy.get(), nullptr);
}

namespace {

// A class tree for casts, with an Object that does not start its whole object.
struct Shape : Object {};
struct Circle : Shape {};
struct Square : Shape {};
struct Tagged {
    virtual ~Tagged() = default;
    int tag = 7;
};
struct Label : Tagged, Shape {};

}  // namespace

// Casts answer as dynamic_cast does for every pair of dynamic type and target, also when the
// same casts repeat in turns over more types than a thread remembers answers for.
TEST(ObjectModel, CastsAnswerLikeDynamicCastWhenRepeated) {
    Ref<Object> objects[] = {make<Circle>(), make<Square>(),    make<Label>(), make<Shape>(),
                             "text"_s,       make<Number>(2.0), make<Circle>()};
    for (int round = 0; round < 3; ++round) {
        for (const Ref<Object>& object : objects) {
            Object* p = object.get();
            EXPECT_EQ(cast<Shape>(p), dynamic_cast<Shape*>(p));
            EXPECT_EQ(cast<Circle>(p), dynamic_cast<Circle*>(p));
            EXPECT_EQ(cast<Label>(p), dynamic_cast<Label*>(p));
            EXPECT_EQ(cast<Tagged>(p), dynamic_cast<Tagged*>(p));
            EXPECT_EQ(cast<String>(p), dynamic_cast<String*>(p));
            const Object* constant = p;
            EXPECT_EQ(cast<const Label>(constant), dynamic_cast<const Label*>(constant));
        }
    }
    Label label;
    Shape* shape = &label;
    EXPECT_EQ(cast<Label>(shape), &label);
    EXPECT_EQ(cast<Tagged>(shape)->tag, 7);
    EXPECT_EQ(cast<Shape>(static_cast<Object*>(nullptr)), nullptr);
}

TEST(ObjectModel, NullMarkerIsOneSharedObject) {
    EXPECT_EQ(Null::null(), Null::null());
    { Ref<Object> held = Null::null(); }
    // Releasing holders must never free the marker.
    EXPECT_TRUE(Null::null()->isEqual(Null::null()));
    auto array = MutableArray::create();
    array->addObject(Null::null());
    EXPECT_EQ(array->objectAtIndex(0), Null::null());
}

TEST(ObjectModel, ArraysRejectNullPointersAndOutOfRangeIndexes) {
    auto array = MutableArray::create();
    EXPECT_THROW(array->addObject(nullptr), Exception);
    array->addObject("a"_s);
    try {
        array->objectAtIndex(1);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), "NSRangeException");
    }
    EXPECT_EQ(array->indexOfObject(String::literal(u"a")), 0);
    EXPECT_EQ(array->indexOfObjectIdenticalTo(String::literal(u"a")), -1);
}

TEST(ObjectModel, InsertingAndRemovingKeepsOrderAndEveryObjectsCount) {
    int destroyed = 0;
    std::vector<Ref<Probe>> probes;
    for (int k = 0; k < 6; ++k) probes.push_back(make<Probe>(&destroyed));
    auto array = MutableArray::create();
    std::vector<Object*> expected;
    struct Step {
        bool insert;
        uint32_t index;
        int probe;
    };
    // At the front, the middle and the end, into an empty list and down to one.
    const Step steps[] = {{true, 0, 0},  {true, 1, 1},  {true, 0, 2},  {true, 1, 3},  {true, 4, 4}, {true, 2, 5},
                          {false, 0, 0}, {false, 4, 0}, {false, 1, 0}, {false, 1, 0}, {false, 0, 0}};
    for (const Step& step : steps) {
        if (step.insert) {
            array->insertObject(probes[size_t(step.probe)], step.index);
            expected.insert(expected.begin() + step.index, probes[size_t(step.probe)].get());
        } else {
            array->removeObjectAtIndex(step.index);
            expected.erase(expected.begin() + step.index);
        }
        ASSERT_EQ(array->count(), expected.size());
        for (uint32_t k = 0; k < array->count(); ++k) ASSERT_EQ(array->objectAtIndex(k), expected[k]) << k;
    }
    EXPECT_THROW(array->insertObject(probes[0], 3), Exception);
    EXPECT_THROW(array->removeObjectAtIndex(1), Exception);
    // Each probe is held by the vector and by the list where the list still has it; letting the
    // vector go leaves exactly the list's one.
    probes.clear();
    EXPECT_EQ(destroyed, 5);
    array->removeObjectAtIndex(0);
    EXPECT_EQ(destroyed, 6);
}

TEST(ObjectModel, DictionaryKeysCompareByValueAndAreCopied) {
    auto dict = MutableDictionary::create();
    auto key = MutableString::create(u"key");
    dict->setObjectForKey(Number::withInt(1), key);
    key->append(u"-changed");
    EXPECT_EQ(dict->objectForKey(String::literal(u"key")), dict->entries()[0].second.get());
    EXPECT_EQ(dict->objectForKey(key.get()), nullptr);
    // Integer 1 and double 1.0 are one key, as value equality says.
    dict->setObjectForKey("one"_s, Number::withInt(1));
    dict->setObjectForKey("uno"_s, Number::withDouble(1.0));
    EXPECT_EQ(dict->count(), 2u);
    EXPECT_TRUE(dict->objectForKey(Number::withInt(1))->isEqual("uno"_s));

    auto other = MutableDictionary::create();
    other->setObjectForKey("uno"_s, Number::withDouble(1.0));
    other->setObjectForKey(Number::withInt(1), "key"_s);
    EXPECT_TRUE(dict->isEqual(other));
    other->removeObjectForKey("key"_s.get());
    EXPECT_FALSE(dict->isEqual(other));
    EXPECT_EQ(other->objectForKey(Number::withInt(1)), other->entries()[0].second.get());
}

TEST(ObjectModel, DictionaryLookupsHoldAsTheMapGrowsAndShrinks) {
    // Small maps are searched in place and larger ones indexed: every lookup, replacement and
    // removal must agree with a plain map on both sides of that change, with keys equal by value.
    auto dict = MutableDictionary::create();
    std::map<std::u16string, int64_t> expected;
    auto keyFor = [](int k) { return String::create(std::u16string(u"key ") + char16_t(u'a' + k)); };
    auto check = [&] {
        ASSERT_EQ(dict->count(), expected.size());
        for (int k = 0; k < 20; ++k) {
            SCOPED_TRACE(k);
            auto found = expected.find(std::u16string(keyFor(k)->view()));
            Object* value = dict->objectForKey(keyFor(k));
            if (found == expected.end()) {
                EXPECT_EQ(value, nullptr);
            } else {
                ASSERT_NE(value, nullptr);
                EXPECT_EQ(cast<Number>(value)->longLongValue(), found->second);
            }
        }
    };
    for (int k = 0; k < 12; ++k) {
        dict->setObjectForKey(Number::withInt(k), keyFor(k));
        expected[std::u16string(keyFor(k)->view())] = k;
        check();
    }
    dict->setObjectForKey(Number::withInt(100), keyFor(3));
    expected[std::u16string(keyFor(3)->view())] = 100;
    check();
    EXPECT_TRUE(dict->entries()[3].first->isEqual(keyFor(3)));
    for (int k : {0, 11, 5, 6, 7, 1}) {
        dict->removeObjectForKey(keyFor(k));
        expected.erase(std::u16string(keyFor(k)->view()));
        check();
    }
    dict->setObjectForKey(Number::withInt(-1), keyFor(0));
    expected[std::u16string(keyFor(0)->view())] = -1;
    check();
    EXPECT_TRUE(dict->entries().back().first->isEqual(keyFor(0)));
}

TEST(ObjectModel, ExceptionsCarryNameAndReason) {
    try {
        throw Exception("Read Error", "Read Error");
    } catch (const std::exception& e) {
        auto* ex = dynamic_cast<const Exception*>(&e);
        ASSERT_NE(ex, nullptr);
        EXPECT_EQ(ex->name(), "Read Error");
        EXPECT_STREQ(e.what(), "Read Error");
    }
}

TEST(ObjectModel, MutableStringRangesAreChecked) {
    auto s = MutableString::create(u"hello");
    s->replaceCharactersInRange(1, 3, u"ipp");
    EXPECT_EQ(s->u16(), u"hippo");
    EXPECT_THROW(s->deleteCharactersInRange(4, 2), Exception);
    EXPECT_THROW(s->insertString(u"x", 6), Exception);
    auto frozen = s->copy();
    s->append(u"!");
    EXPECT_EQ(frozen->u16(), u"hippo");
}

TEST(ObjectModel, NumbersConvertLikeThePlatform) {
    EXPECT_EQ(Number::withDouble(-2.9)->intValue(), -2);
    EXPECT_EQ(Number::withDouble(1e300)->longLongValue(), INT64_MAX);
    EXPECT_EQ(Number::withDouble(NAN)->longLongValue(), 0);
    EXPECT_EQ(Number::withInt(0x100000001LL)->intValue(), 1);
    EXPECT_TRUE(Number::withBool(true)->isEqual(Number::withInt(1)));
    EXPECT_EQ(Number::withInt(3)->compare(Number::withDouble(3.5)), -1);
}

TEST(ObjectModel, DatesCountFromTheReferenceDate) {
    auto d = Date::withTimeIntervalSince1970(978307200.0);
    EXPECT_EQ(d->timeIntervalSinceReferenceDate(), 0.0);
    EXPECT_EQ(d->description()->toUTF8(), "2001-01-01 00:00:00 +0000");
}

struct Utf8Case {
    const char* name;
    std::string bytes;
    bool valid;
    std::u16string text;
};

class Utf8Decoding : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, StrictDecoderRejectsWhatIsNotUtf8) {
    const auto& c = GetParam();
    auto decoded = utf::decodeUTF8(c.bytes);
    ASSERT_EQ(decoded.has_value(), c.valid);
    if (c.valid) {
        EXPECT_EQ(*decoded, c.text);
        EXPECT_EQ(utf::encodeUTF8(*decoded), c.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8Decoding,
                         ::testing::Values(Utf8Case{"ascii", "abc", true, u"abc"},
                                           Utf8Case{"twoByte", "\xC3\xA9", true, u"\u00E9"},
                                           Utf8Case{"threeByte", "\xE2\x82\xAC", true, u"\u20AC"},
                                           Utf8Case{"surrogatePair", "\xF0\x9F\x98\x80", true, u"\U0001F600"},
                                           Utf8Case{"overlong", "\xC0\xAF", false, u""},
                                           Utf8Case{"encodedSurrogate", "\xED\xA0\x80", false, u""},
                                           Utf8Case{"truncated", "\xE2\x82", false, u""},
                                           Utf8Case{"strayContinuation", "a\x80", false, u""},
                                           Utf8Case{"aboveMax", "\xF4\x90\x80\x80", false, u""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Long ASCII runs are widened sixteen bytes at a time, and a leading one is found 32 bytes at a
// time: sequences beyond ASCII, good and bad, met at every place in and across those chunks decode
// as they do alone.
TEST(Utf, SequencesAnywhereAmongAsciiRuns) {
    for (size_t lead = 0; lead < 40; ++lead) {
        const std::string ascii(lead, 'x');
        const std::u16string wide(lead, u'x');
        const std::string tail(37, 'y');
        const std::u16string wideTail(37, u'y');
        const std::string good = ascii + "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" + tail;
        EXPECT_EQ(utf::decodeUTF8(good), wide + u"\u00E9\u20AC\U0001F600" + wideTail) << lead;
        // All ASCII: the string made from the widened bytes is the whole answer.
        EXPECT_EQ(utf::decodeUTF8(ascii + tail), wide + wideTail) << lead;
        // Into a caller's block of exactly one unit a byte: the sanitizer sees any store past it.
        std::vector<char16_t> block(good.size());
        const std::optional<size_t> count = utf::decodeUTF8Into(good, block.data());
        ASSERT_TRUE(count) << lead;
        EXPECT_EQ(std::u16string(block.data(), *count), wide + u"\u00E9\u20AC\U0001F600" + wideTail) << lead;
        EXPECT_FALSE(utf::decodeUTF8(ascii + "\xE2\x82" + tail)) << lead;
        std::vector<char16_t> badBlock(ascii.size() + 2 + tail.size());
        EXPECT_FALSE(utf::decodeUTF8Into(ascii + "\xE2\x82" + tail, badBlock.data())) << lead;
        EXPECT_EQ(utf::decodeUTF8Lossy(ascii + "\xFF" + tail), wide + u"\uFFFD" + wideTail) << lead;
    }
}

// Text that mixes ASCII with two- and three-byte sequences is decoded in wide chunks of 32 bytes
// where the processor allows, and what a chunk does not take (four-byte forms, bad sequences,
// stray continuation bytes) goes the careful road. Each sequence here is placed at every offset
// across the first chunks of such a text, so that it starts, ends and crosses a chunk's edge, and
// must decode as the careful road decodes it, strict and lossy.
struct Utf8InTextCase {
    const char* name;
    std::string bytes;
    bool valid;
    std::u16string lossy;  // what the lenient decoding gives for the bytes alone
};

TEST(Utf, SequencesAmongMixedTextDecodeAsTheCarefulRoad) {
    const std::vector<Utf8InTextCase> cases = {
        {"twoByteLowest", "\xC2\x80", true, u"\u0080"},
        {"twoByteHighest", "\xDF\xBF", true, u"\u07FF"},
        {"threeByteLowest", "\xE0\xA0\x80", true, u"\u0800"},
        {"belowSurrogates", "\xED\x9F\xBF", true, u"\uD7FF"},
        {"aboveSurrogates", "\xEE\x80\x80", true, u"\uE000"},
        {"threeByteHighest", "\xEF\xBF\xBF", true, u"\uFFFF"},
        {"fourByte", "\xF0\x9F\x98\x80", true, u"\U0001F600"},
        {"overlongTwoByte", "\xC0\xAF", false, u"\uFFFD\uFFFD"},
        {"overlongTwoByteC1", "\xC1\xBF", false, u"\uFFFD\uFFFD"},
        {"overlongThreeByte", "\xE0\x9F\xBF", false, u"\uFFFD\uFFFD\uFFFD"},
        {"encodedSurrogate", "\xED\xA0\x80", false, u"\uFFFD\uFFFD\uFFFD"},
        {"encodedLowSurrogate", "\xED\xBF\xBF", false, u"\uFFFD\uFFFD\uFFFD"},
        {"strayContinuation", "\x80", false, u"\uFFFD"},
        {"continuationAfterSequence", "\xC3\xA9\xA9", false, u"\u00E9\uFFFD"},
        {"cutThreeByte", "\xE2\x82", false, u"\uFFFD\uFFFD"},
        {"cutTwoByte", "\xC3", false, u"\uFFFD"},
        {"leadAfterLead", "\xC3\xC3\xA9", false, u"\uFFFD\u00E9"},
        {"threeByteLeadBeforeAscii", "\xE2x", false, u"\uFFFDx"},
        {"asciiInsideThreeByte", "\xE2x\x80", false, u"\uFFFDx\uFFFD"},
        {"aboveMaximum", "\xF4\x90\x80\x80", false, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"noSuchLead", "\xF8", false, u"\uFFFD"},
        {"byteFF", "\xFF", false, u"\uFFFD"},
    };
    // A sparse mix like a document's words: a sequence every few words, both lengths.
    std::string filler;
    std::u16string wideFiller;
    while (filler.size() < 400) {
        filler += "caf\xC3\xA9 lorem ipsum \xE2\x80\x94 dolor ";
        wideFiller += u"caf\u00E9 lorem ipsum \u2014 dolor ";
    }
    // Cuts of the filler at character boundaries, so that the text around the case stays valid.
    std::vector<size_t> cuts;
    std::vector<size_t> wideCuts;
    for (size_t b = 0, u = 0; b <= 160; ++u) {
        cuts.push_back(b);
        wideCuts.push_back(u);
        const auto lead = static_cast<unsigned char>(filler[b]);
        b += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
    }
    for (const Utf8InTextCase& c : cases) {
        for (size_t k = 0; k < cuts.size(); ++k) {
            const std::string bytes = filler.substr(0, cuts[k]) + c.bytes + filler;
            const std::u16string before = wideFiller.substr(0, wideCuts[k]);
            const std::optional<std::u16string> strict = utf::decodeUTF8(bytes);
            ASSERT_EQ(strict.has_value(), c.valid) << c.name << " after " << cuts[k] << " bytes";
            EXPECT_EQ(strict, utf::decodeUTF8Carefully(bytes, false)) << c.name << " after " << cuts[k];
            const std::u16string lossy = before + c.lossy + wideFiller;
            EXPECT_EQ(utf::decodeUTF8Lossy(bytes), lossy) << c.name << " after " << cuts[k] << " bytes";
            EXPECT_EQ(utf::decodeUTF8Carefully(bytes, true), lossy) << c.name << " after " << cuts[k];
            if (c.valid) {
                EXPECT_EQ(*strict, lossy) << c.name;
                // Into a caller's block of exactly one unit a byte: the sanitizer sees any store past it.
                std::vector<char16_t> block(bytes.size());
                const std::optional<size_t> count = utf::decodeUTF8Into(bytes, block.data());
                ASSERT_TRUE(count) << c.name;
                EXPECT_EQ(std::u16string(block.data(), *count), lossy) << c.name << " after " << cuts[k];
            }
        }
    }
}

// Text of one script beyond ASCII, of sequences of every length and of nothing but ASCII, long
// enough for many chunks: the chunks leave the four-byte forms to the careful road and come back.
TEST(Utf, LongTextsOfEveryKindDecodeAsTheCarefulRoad) {
    const std::vector<std::pair<const char*, std::u16string>> texts = {
        {"greek", u"\u03B1\u03BB\u03C6\u03B1 \u03B2\u03B7\u03C4\u03B1, "},
        {"cjk", u"\u65E5\u672C\u8A9E\u306E\u6587\u7AE0\u3002"},
        {"emoji", u"ab \U0001F600\U0001F601 "},
        {"words", u"Stra\u00DFe und Gr\u00FC\u00DFe, na\u00EFve caf\u00E9s \u2014 "},
        {"ascii", u"<w:t xml:space=\"preserve\">lorem ipsum</w:t>"},
    };
    for (const auto& [name, unit] : texts) {
        std::u16string text;
        // Switching between kinds inside one text: the careful stretches end and the blocks resume.
        while (text.size() < 12000) text += unit + u"plain words between the kinds of text, plain words " + unit;
        const std::string bytes = utf::encodeUTF8(text);
        EXPECT_EQ(utf::decodeUTF8(bytes), text) << name;
        EXPECT_EQ(utf::decodeUTF8Lossy(bytes), text) << name;
        EXPECT_EQ(utf::decodeUTF8Carefully(bytes, false), text) << name;
    }
}

// A chunk the wide road leaves (a four-byte form here) hands the next 4 KB to the careful road,
// whose stretch may end anywhere inside a bad sequence that the lenient decoding replaces byte by
// byte: the chunks taking over after it must not read those bytes as the start of a character.
TEST(Utf, LenientDecodingResumesTheChunksInsideABadSequence) {
    std::string words;
    while (words.size() < 4200) words += "caf\xC3\xA9 lorem \xE2\x80\x94 ipsum ";
    for (const char* bad : {"\xED\xA0\x80", "\xE0\x9F\xBF", "\xE2\x82", "\xC0\xAF"}) {
        for (size_t cut = 4060; cut < 4140; ++cut) {
            std::string bytes = "\xF0\x9F\x98\x80" + words.substr(0, cut);
            bytes += bad;
            bytes += words.substr(0, 200);
            EXPECT_EQ(utf::decodeUTF8Lossy(bytes), utf::decodeUTF8Carefully(bytes, true)) << cut;
            EXPECT_FALSE(utf::decodeUTF8(bytes)) << cut;
        }
    }
}

TEST(Utf, LoneSurrogatesEncodeAsReplacementAndLossyDecodingReplacesBadBytes) {
    EXPECT_EQ(utf::encodeUTF8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(utf::decodeUTF8Lossy("a\xFF"
                                   "b"),
              u"a\uFFFDb");
    EXPECT_EQ(String::createFromUTF8("\xFF"), nullptr);
}

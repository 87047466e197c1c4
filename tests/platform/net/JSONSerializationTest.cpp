// JSON text to the project's objects and back: what each kind becomes, the text's key order, and
// the refusals (malformed text, bad UTF-8, runaway nesting, objects JSON cannot hold).
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/foundation/Array.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Null.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/String.h"
#include "platform/net/JSONSerialization.h"

namespace tsr {
namespace {

Ref<Object> readJSONText(const std::string& text, std::string* error = nullptr) {
    return JSONSerialization::JSONObjectWithBytes(text.data(), text.size(), error);
}

TEST(JSONSerialization, ReadsEachKindIntoTheProjectsObjects) {
    std::string error;
    Ref<Object> read = readJSONText(
        R"({"z": 1, "a": [true, false, null, -9223372036854775808, 18446744073709551615, 2.5e-3, "caf\u00e9 \ud83d\ude00"], "m": {}})",
        &error);
    ASSERT_TRUE(read) << error;
    auto* top = cast<Dictionary>(read.get());
    ASSERT_TRUE(top);
    // Keys keep the text's order.
    ASSERT_EQ(top->count(), 3u);
    EXPECT_EQ(cast<String>(top->entries()[0].first.get())->view(), u"z");
    EXPECT_EQ(cast<String>(top->entries()[1].first.get())->view(), u"a");
    auto* items = cast<Array>(top->entries()[1].second.get());
    ASSERT_TRUE(items);
    ASSERT_EQ(items->count(), 7u);
    auto numberAt = [&](uint32_t k) { return cast<Number>(items->objects()[k].get()); };
    EXPECT_EQ(numberAt(0)->kind(), Number::Kind::Boolean);
    EXPECT_TRUE(numberAt(0)->boolValue());
    EXPECT_FALSE(numberAt(1)->boolValue());
    EXPECT_EQ(items->objects()[2].get(), Null::null());
    EXPECT_EQ(numberAt(3)->kind(), Number::Kind::Integer);
    EXPECT_EQ(numberAt(3)->longLongValue(), INT64_MIN);
    // Beyond 64-bit signed integers a number is a double rather than wrapped round.
    EXPECT_EQ(numberAt(4)->kind(), Number::Kind::Double);
    EXPECT_DOUBLE_EQ(numberAt(4)->doubleValue(), 18446744073709551615.0);
    EXPECT_DOUBLE_EQ(numberAt(5)->doubleValue(), 0.0025);
    EXPECT_EQ(cast<String>(items->objects()[6].get())->view(), u"caf\u00e9 \U0001F600");
    EXPECT_EQ(cast<Dictionary>(top->entries()[2].second.get())->count(), 0u);

    // Written again, the text is the same values in the same order.
    EXPECT_EQ(JSONSerialization::stringWithJSONObject(read.get()),
              "{\"z\":1,\"a\":[true,false,null,-9223372036854775808,1.8446744073709552e+19,0.0025,"
              "\"caf\xc3\xa9 \xf0\x9f\x98\x80\"],\"m\":{}}");
}

TEST(JSONSerialization, RefusesWhatIsNotJSONOrNestsTooDeep) {
    const std::string deep(JSONSerialization::kMaximumDepth + 1, '[');
    const std::string deepClosed = deep + std::string(deep.size(), ']');
    const std::string shallow =
        std::string(JSONSerialization::kMaximumDepth, '[') + std::string(JSONSerialization::kMaximumDepth, ']');
    for (const std::string& text : {std::string(""), std::string("{"), std::string("[1,]"), std::string("{1:2}"),
                                    std::string("\"\xff\""), std::string("\"\\ud800\""), std::string("NaN"),
                                    std::string("[1] [2]"), deep, deepClosed, std::string(1000000, '[')}) {
        std::string error;
        EXPECT_FALSE(readJSONText(text, &error)) << text.substr(0, 20);
        EXPECT_FALSE(error.empty()) << text.substr(0, 20);
    }
    EXPECT_TRUE(readJSONText(shallow));
    EXPECT_FALSE(JSONSerialization::JSONObjectWithData(nullptr));
}

// The library's strict reader is the yardstick for what is JSON: ours must take and refuse the same
// texts and read the same values from them (written back by the same writer).
TEST(JSONSerialization, ReadsAndRefusesAsTheLibraryReaderDoes) {
    const std::vector<std::string> texts = {
        // Numbers: zero's forms, exponents, the edges of the 64-bit integers, out of range.
        "0",
        "-0",
        "-0.0",
        "0.5",
        "1E+2",
        "1e-2",
        "-12.5e3",
        "9223372036854775807",
        "-9223372036854775809",
        "18446744073709551616",
        "123456789012345678901234567890",
        "5e-324",
        "1e-400",
        "-1e-400",
        "1e400",
        "01",
        "1.",
        ".5",
        "-",
        "+1",
        "1e",
        "1e+",
        "-a",
        "0x10",
        "1.5.2",
        // Strings: escapes, surrogate pairs, control characters, malformed and strict UTF-8.
        "\"\\\"\\/\\b\\f\\n\\r\\t\"",
        "\"\\u0000\\u00e9\\uD83D\\uDE00\"",
        "\"\\udc00\"",
        "\"\\ud800\\u0041\"",
        "\"\\u12\"",
        "\"\\x\"",
        "\"a\tb\"",
        "\"a\x01\"",
        "\"\x7f\"",
        "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"",
        "\"\xc0\xaf\"",
        "\"\xe0\x80\xaf\"",
        "\"\xed\xa0\x80\"",
        "\"\xf4\x90\x80\x80\"",
        "\"\xe2\x82\"",
        "\"\xc3",
        "\"abc",
        // Structure: separators, repeated names, literals, space, a leading byte-order mark.
        "[1 2]",
        "[1,,2]",
        "[,1]",
        "{\"a\" 1}",
        "{\"a\":}",
        "{,}",
        "{\"a\":1,}",
        "{\"a\":1 \"b\":2}",
        "{\"ab\":1,\"a\\u0062\":2,\"c\":3,\"ab\":4}",
        "[{\"k\":1},{\"k\":2,\"j\":[]}]",
        // Siblings and nesting at one level, and a name repeated once an object has many members.
        "[[1,[2,3]],[4],[[5],[]],{\"a\":[6,{\"b\":[7]}]}]",
        "{\"a\":1,\"b\":2,\"c\":3,\"d\":4,\"e\":5,\"f\":6,\"g\":7,\"h\":8,\"i\":9,\"a\":10,\"i\":11}",
        "[[1,2],[3,",
        "tru",
        "nul",
        "falsey",
        "true false",
        " \t\r\n[ 1 , {} ] \n",
        "\f[]",
        "\xef\xbb\xbf{}",
        "\xef\xbb{}",
        "[]]",
        "{}}",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        bool libraryReads = true;
        nlohmann::ordered_json expected;
        try {
            expected = nlohmann::ordered_json::parse(text, nullptr, true, false);
        } catch (const nlohmann::json::exception&) {
            libraryReads = false;
        }
        std::string error;
        Ref<Object> read = readJSONText(text, &error);
        ASSERT_EQ(bool(read), libraryReads) << error;
        if (!read) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(JSONSerialization::stringWithJSONObject(read.get()), expected.dump());
    }
}

// Names are checked for repeats by the strings the reader shares per spelling where it can, and
// by value where it cannot (escaped names, large objects, names past those it remembers): either
// way a repeated name keeps its first place and takes the last value, and every name is found.
TEST(JSONSerialization, RepeatedNamesWhereverTheReaderChecksThem) {
    const auto members = [](const std::string& prefix, size_t count) {
        std::string text;
        for (size_t k = 0; k < count; ++k) text += "\"" + prefix + std::to_string(k) + "\":" + std::to_string(k) + ",";
        return text;
    };
    // More names than the reader remembers, so that the objects after the first meet names it
    // reads afresh.
    const std::string many = "{" + members("k", 4200) + "\"end\":0}";
    const std::string texts[] = {
        "{" + members("m", 12) + "\"m3\":99}",
        "{" + members("m", 20) + "\"m0\":98,\"m19\":99}",
        "[" + many + ",{\"k5\":1,\"k5\":2},{\"k4199\":1,\"x\":2,\"k4199\":3},{\"k4199\":1,\"k41\\u00399\":2}]",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 60));
        std::string error;
        Ref<Object> read = readJSONText(text, &error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(JSONSerialization::stringWithJSONObject(read.get()), nlohmann::ordered_json::parse(text).dump());
    }
    // Looked up by a name made elsewhere, each member of an object past the size kept without an
    // index is found with its own value.
    Ref<Object> read = readJSONText("{" + members("m", 12) + "\"last\":12}");
    auto* object = cast<Dictionary>(read.get());
    ASSERT_TRUE(object);
    ASSERT_EQ(object->count(), 13u);
    for (int k = 0; k < 12; ++k) {
        auto* value = cast<Number>(object->objectForKey(String::fromUTF8("m" + std::to_string(k)).get()));
        ASSERT_TRUE(value) << k;
        EXPECT_EQ(value->longLongValue(), k);
    }
}

TEST(JSONSerialization, ATighterDepthBoundIsKeptAndToldApart) {
    const auto nested = [](size_t levels, const std::string& tail) {
        return std::string(levels, '[') + tail + std::string(levels, ']');
    };
    bool tooDeep = true;
    std::string error;
    const std::string atTheBound = nested(32, "1");
    EXPECT_TRUE(JSONSerialization::JSONObjectWithBytes(atTheBound.data(), atTheBound.size(), 32, &error, &tooDeep));
    EXPECT_FALSE(tooDeep);
    const std::string overTheBound = nested(33, "1");
    EXPECT_FALSE(
        JSONSerialization::JSONObjectWithBytes(overTheBound.data(), overTheBound.size(), 32, &error, &tooDeep));
    EXPECT_TRUE(tooDeep);
    const std::string broken = nested(3, "1,");
    EXPECT_FALSE(JSONSerialization::JSONObjectWithBytes(broken.data(), broken.size(), 32, &error, &tooDeep));
    EXPECT_FALSE(tooDeep);
    EXPECT_FALSE(error.empty());
}

TEST(JSONSerialization, WritingRefusesObjectsJSONCannotHold) {
    Ref<MutableDictionary> numberKey = MutableDictionary::create();
    numberKey->setObjectForKey(String::fromUTF8("v"), Number::withInt(1));
    Ref<Object> nested = String::fromUTF8("leaf");
    for (size_t k = 0; k <= JSONSerialization::kMaximumDepth + 1; ++k) nested = Array::create({nested});
    const std::vector<Ref<Object>> unwritable = {numberKey, Number::withDouble(NAN), Number::withDouble(INFINITY),
                                                 Data::create(), nested};
    for (const Ref<Object>& held : unwritable) {
        const Object* object = held.get();
        std::string error;
        EXPECT_FALSE(JSONSerialization::dataWithJSONObject(object, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(JSONSerialization::stringWithJSONObject(object), "");
    }
    // Control characters and quotes are escaped; a lone surrogate cannot be UTF-8 and is replaced.
    Ref<Data> written = JSONSerialization::dataWithJSONObject(String::create(std::u16string(u"a\"\n\x01\xd800")).get());
    ASSERT_TRUE(written);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(written->bytes()), written->length()),
              "\"a\\\"\\n\\u0001\xef\xbf\xbd\"");
}

}  // namespace
}  // namespace tsr

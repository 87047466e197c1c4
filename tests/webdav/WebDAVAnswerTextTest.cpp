// The answer texts written as bytes: each writes what the text functions of the cloud library
// make of the same text, over texts with escapes, letters beyond ASCII, surrogates whole and
// lone, characters XML cannot carry and a U+0000.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CloudSDK/Services/CloudRirizoReruzu_Encodings.h"
#include "webdav/WebDAVAnswerText.h"
#include "webdav/WebDAVResponses.h"

using namespace tsr;
namespace CR = tsr::CloudRirizoReruzu;

namespace {

// A text of one character per byte as the bytes it stands for.
std::string answerTextBytes(const String* text) {
    std::string bytes;
    if (text)
        for (const char16_t c : text->view()) bytes.push_back(static_cast<char>(c));
    return bytes;
}

template <class Write>
std::string writtenAnswerBytes(Write write, std::u16string_view text) {
    WebDAVAnswerBytes bytes;
    write(bytes, text);
    return std::string(bytes.view());
}

const std::u16string kAnswerTexts[] = {
    u"",
    u"/plain/path-name_1.2~x",
    u"/a b/c%d#e?f&g=h+i",
    u"/Wërte für Çafé/日本.pptx",
    u"/emoji 😀.csv",
    u"<a href=\"x\">&amp;'</a>",
    std::u16string(u"/lone\xD800high"),
    std::u16string(u"/lone\xDC00low"),
    std::u16string(u"/cut\0after", 10),
    std::u16string(u"tab\tline\nreturn\r"),
};

}  // namespace

TEST(WebDAVAnswerText, UTF8AndHRefsAreWhatTheCloudEncodersMake) {
    for (const std::u16string& text : kAnswerTexts) {
        SCOPED_TRACE(String::create(text)->toUTF8());
        const Ref<String> string = String::create(text);
        EXPECT_EQ(writtenAnswerBytes(AppendWebDAVUTF8, text), answerTextBytes(CR::UTF8Encode(string)));
        EXPECT_EQ(writtenAnswerBytes(AppendWebDAVHRef, text), answerTextBytes(CR::URIEncode(CR::UTF8Encode(string))));
    }
}

TEST(WebDAVAnswerText, XMLTextsAreEscapedUTF8WithUnwritableCharactersReplaced) {
    // Texts XML can carry come out as the cloud library's escaping and UTF-8 make them.
    for (const std::u16string& text : kAnswerTexts) {
        if (text.find_first_of(std::u16string(u"\xD800\xDC00\0", 3)) != std::u16string::npos) continue;
        SCOPED_TRACE(String::create(text)->toUTF8());
        EXPECT_EQ(writtenAnswerBytes(AppendWebDAVXMLText, text),
                  answerTextBytes(CR::UTF8EncodeTakingOwnership(CR::XMLEncode(String::create(text), true))));
    }
    struct Case {
        std::u16string text;
        std::string bytes;
    };
    const Case cases[] = {
        {std::u16string(u"a\x01"
                        u"b"),
         "a\xEF\xBF\xBD"
         "b"},
        {std::u16string(u"x\xD800y"), "x\xEF\xBF\xBDy"},
        {std::u16string(u"\xDFFF"), "\xEF\xBF\xBD"},
        {std::u16string(u"z\0z", 3), "z\xEF\xBF\xBDz"},
        {std::u16string(u"\xFFFE<"), "\xEF\xBF\xBD&lt;"},
        {u"😀&", "\xF0\x9F\x98\x80&amp;"},
    };
    for (const Case& c : cases) EXPECT_EQ(writtenAnswerBytes(AppendWebDAVXMLText, c.text), c.bytes);
}

// The last date's text is kept for the next entry of a listing: a different date, or none, after
// it is written for itself.
TEST(WebDAVAnswerText, DatesInTurnAreEachTheirOwn) {
    const Ref<Date> epoch = Date::withTimeIntervalSinceReferenceDate(0);
    const Ref<Date> later = Date::withTimeIntervalSince1970(1362492429);
    const std::vector<std::pair<const Date*, std::string>> turns = {
        {epoch, "Mon, 01 Jan 2001 00:00:00 GMT"}, {nullptr, "Thu, 31 Dec 1899 00:00:00 GMT"},
        {epoch, "Mon, 01 Jan 2001 00:00:00 GMT"}, {later, "Tue, 05 Mar 2013 14:07:09 GMT"},
        {later, "Tue, 05 Mar 2013 14:07:09 GMT"}, {epoch, "Mon, 01 Jan 2001 00:00:00 GMT"},
    };
    for (const auto& [date, text] : turns) EXPECT_EQ(FormatHTTPDate(date)->toUTF8(), text);
}

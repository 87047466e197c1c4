// The text and date families checked against independent programs: our answers are written to a
// file of cases, and tests/fixtures/cloud/check_text.py recomputes each with Python's own
// libraries (openpyxl, datetime, calendar, urllib, the UTF-8 codec, lxml, strftime, csv).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudRirizoReruzu_Arrays.h"
#include "CloudSDK/Services/CloudRirizoReruzu_DateText.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Dates.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Encodings.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Search.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "platform/foundation/Foundation.h"
#include "tests/CloudSDK/Services/CloudOracleCases.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
namespace CR = tsr::CloudRirizoReruzu;
using tsr::testing::CloudOracleCases;

namespace {

// Strings travel as hex of their UTF-16LE units ("-" for null), so any unit survives the file.
std::string cloudOracleHex(const std::u16string& units) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    // The shifts write the low byte first and the high nibble first within each byte, so U+00E9
    // becomes "e900".
    for (char16_t u : units)
        for (int shift : {4, 0, 12, 8}) out += kDigits[(u >> shift) & 0xF];
    return out;
}

// Null needs its own mark because an empty string already produces no digits at all.
std::string cloudOracleHex(const String* s) { return s ? cloudOracleHex(s->u16()) : "-"; }

std::string cloudOracleIso(const Date* d) {
    int32_t y, mo, da, h, mi, s;
    CR::GetDateTimeInfo(d, &y, &mo, &da, &h, &mi, &s, true);
    char text[48];
    // A four-digit year gives 19 characters, such as 1900-01-01T00:00:00. Neither a fraction of a
    // second nor a zone is written.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", y, mo, da, h, mi, s);
    return text;
}

std::string cloudOracleNumber(double v) {
    char text[40];
    // Seventeen significant digits identify a double exactly, so the checker reads back the same
    // value. 0.1, for instance, is written as 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// A fixed sequence, so a failure names the same case on every run.
struct CloudOracleRandom {
    // The seed must not be zero: shifts and exclusive ors of zero give zero, and the sequence
    // would never leave it.
    uint64_t state = 0x2545F4914F6CDD1DULL;
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<uint32_t>(state >> 11);
    }
    // The result lies in 0 to n - 1, and n must not be zero.
    uint32_t below(uint32_t n) { return next() % n; }
};

void writeCloudSerialCases(CloudOracleCases& cases) {
    const Ref<Date> first = CR::CreateDate(1900, 1, 1, 0, 0, 0, false);
    const Ref<Date> last = CR::CreateDate(2100, 12, 31, 0, 0, 0, false);
    // The distance between both ends, not the count of days, which is why the loop below runs up
    // to and including it.
    const int32_t days = static_cast<int32_t>(CR::DateDiffDays(last, first));
    for (int32_t k = 0; k <= days; ++k) {
        // The day number runs on past January and relies on CreateDate to carry it: k = 31 asks
        // for January 32, meaning February 1, at 07:37. The clock time varies with k, so fractions
        // of a day are covered as well.
        const Ref<Date> d = CR::CreateDate(1900, 1, 1 + k, k % 24, (7 * k) % 60, 0, false);
        cases.line({"to1900", cloudOracleIso(d), cloudOracleNumber(CR::DateAsNumber(d, false))});
        // Earlier dates lie before the start of the 1904 system, so they get no line for it.
        if (CR::GetYear(d, true) >= 1904)
            cases.line({"to1904", cloudOracleIso(d), cloudOracleNumber(CR::DateAsNumber(d, true))});
    }
    // Both ways: every whole serial of the span, 60 (the day the calendar lacks) included.
    for (int32_t serial = 1; serial <= days + 2; ++serial) {
        cases.line({"from1900", std::to_string(serial), cloudOracleIso(CR::NumberAsDate(serial, false))});
        cases.line({"from1904", std::to_string(serial), cloudOracleIso(CR::NumberAsDate(serial, true))});
    }
}

void writeCloudDateArithmeticCases(CloudOracleCases& cases) {
    CloudOracleRandom random;
    for (int i = 0; i < 3000; ++i) {
        // Days stop at 28, so the date exists in any month and year drawn.
        const Ref<Date> start = CR::CreateDate(1950 + random.below(150), 1 + random.below(12), 1 + random.below(28),
                                               random.below(24), random.below(60), random.below(60), false);
        // Amounts whose fractions are exact in binary, so rounding does not depend on the last bit.
        const int32_t unit = 2 + static_cast<int32_t>(random.below(3));
        // Gives amounts from -7500 to 7499.875 in steps of an eighth, so both directions are
        // covered.
        const double amount = (static_cast<double>(random.below(120000)) - 60000.0) / 8.0;
        const Ref<Date> sum = CR::DateAdd(start, amount, unit);
        cases.line(
            {"dateadd", cloudOracleIso(start), cloudOracleNumber(amount), std::to_string(unit), cloudOracleIso(sum)});
    }
    for (int i = 0; i < 3000; ++i) {
        // Serials start at 61, just after the day the calendar lacks.
        const Ref<Date> d = CR::NumberAsDate(61 + random.below(73000), false);
        cases.line({"weekday", cloudOracleIso(d), std::to_string(CR::GetWeekday(d, true))});
        if (CR::GetYear(d, true) > 1900)
            cases.line({"weeknum", cloudOracleIso(d), std::to_string(CR::GetWeekNum(d, true))});
        // Dividing whole seconds by 86400 adds a time of day: 43200 gives 0.5, noon. With only 400
        // days to draw from, about seven of the 3000 pairs should share a day and differ in time
        // alone. Both values of the flag are recorded.
        const Ref<Date> a = CR::NumberAsDate(61 + random.below(400) + random.below(86400) / 86400.0, false);
        const Ref<Date> b = CR::NumberAsDate(61 + random.below(400) + random.below(86400) / 86400.0, false);
        cases.line({"compare", cloudOracleIso(a), cloudOracleIso(b), std::to_string(CR::CompareDates(a, b, false)),
                    std::to_string(CR::CompareDates(a, b, true))});
    }
}

void writeCloudDateTextCases(CloudOracleCases& cases) {
    CloudOracleRandom random;
    for (int i = 0; i < 400; ++i) {
        const Ref<Date> d = CR::CreateDate(1901 + random.below(199), 1 + random.below(12), 1 + random.below(28),
                                           random.below(24), random.below(60), random.below(60), false);
        // With the types left out, each date gives 22 date lines and 8 time lines, so the 400
        // dates make 12000 cases.
        for (int32_t type = 1; type <= 25; ++type) {
            if (type == 7 || type == 8 || type == 23) continue;
            cases.line({"datetype", std::to_string(type), cloudOracleIso(d),
                        cloudOracleHex(CR::GetDateString(d, type, true))});
        }
        for (int32_t type = 1; type <= 8; ++type)
            cases.line({"timetype", std::to_string(type), cloudOracleIso(d),
                        cloudOracleHex(CR::GetTimeString(d, type, true))});
    }
}

std::u16string cloudOracleRandomText(CloudOracleRandom& random, bool supplementary) {
    static const char16_t kMarkup[] = u"<>&\"' \t\n/,;%=?#+-._~";
    std::u16string text;
    // Counts draws, not units: a supplementary character adds two units. Zero is possible, so
    // empty texts are covered too.
    const uint32_t length = random.below(24);
    for (uint32_t k = 0; k < length; ++k) {
        // Three draws in ten give markup and three printable ASCII. The other four give BMP
        // characters, or two of them supplementary ones when those are allowed.
        const uint32_t pick = random.below(10);
        if (pick < 3) {
            // Halving the size in bytes gives units, and the 1 removes the terminator, so U+0000
            // is never drawn.
            text += kMarkup[random.below(sizeof kMarkup / 2 - 1)];
        } else if (pick < 6) {
            text += static_cast<char16_t>(0x20 + random.below(0x5F));
        } else if (pick < 8 || !supplementary) {
            char16_t c;
            // Covers U+00A0 to U+FFFF and draws again for lone surrogates and for U+FFFE and
            // U+FFFF, which XML does not allow as characters.
            do c = static_cast<char16_t>(0xA0 + random.below(0xFF60));
            while ((c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF);
            text += c;
        } else {
            // The offset from 0x10000 is split into two halves of ten bits. U+1F600 has offset
            // 0xF600, which gives 0xD83D and 0xDE00.
            const uint32_t cp = 0x10000 + random.below(0x100000);
            text += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return text;
}

void writeCloudEncodingCases(CloudOracleCases& cases) {
    // Every BMP character but U+0000 and the surrogates, in runs of 256, and pairs across the planes.
    for (uint32_t from = 1; from < 0x10000; from += 256) {
        std::u16string run;
        // Runs start at 1, so the last one begins at 0xFF01 and the second bound cuts it to 255
        // characters. Runs wholly among the surrogates give an empty text, which is still written
        // as a case.
        for (uint32_t c = from; c < from + 256 && c < 0x10000; ++c)
            if (c < 0xD800 || c > 0xDFFF) run += static_cast<char16_t>(c);
        const Ref<String> text = String::create(run);
        const Ref<String> bytes = CR::UTF8Encode(text);
        cases.line({"utf8", cloudOracleHex(text), cloudOracleHex(bytes), cloudOracleHex(CR::UTF8Decode(bytes))});
    }
    // The step is one less than the 0x400 low surrogates, so the low half shifts with each step as
    // well as the high one. After 1025 steps it lands exactly on U+10FFFF.
    for (uint32_t cp = 0x10000; cp <= 0x10FFFF; cp += 0x3FF) {
        const std::u16string pair{static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)),
                                  static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF))};
        const Ref<String> bytes = CR::UTF8Encode(String::create(pair));
        cases.line({"utf8", cloudOracleHex(pair), cloudOracleHex(bytes), cloudOracleHex(CR::UTF8Decode(bytes))});
    }
    // Byte strings that are and are not UTF-8, decoded by both sides.
    CloudOracleRandom random;
    for (int i = 0; i < 4000; ++i) {
        std::u16string bytes;
        const uint32_t length = 1 + random.below(8);
        for (uint32_t k = 0; k < length; ++k) {
            const uint32_t pick = random.below(4);
            // Each unit holds one byte. A quarter are printable ASCII and the rest 0x80 to 0xFF,
            // so lead and continuation bytes meet in valid and broken orders.
            bytes += static_cast<char16_t>(pick == 0 ? 0x20 + random.below(0x5F) : 0x80 + random.below(0x80));
        }
        cases.line({"utf8decode", cloudOracleHex(bytes), cloudOracleHex(CR::UTF8Decode(String::create(bytes)))});
    }
    for (int i = 0; i < 2000; ++i) {
        // The flag also decides whether the text may hold surrogate pairs, so XMLEncode sees pairs
        // only when it keeps non-ASCII characters.
        const bool keepNonASCII = i % 2 == 1;
        const Ref<String> text = String::create(cloudOracleRandomText(random, keepNonASCII));
        cases.line(
            {"xml", keepNonASCII ? "1" : "0", cloudOracleHex(text), cloudOracleHex(CR::XMLEncode(text, keepNonASCII))});
        // The text is turned into UTF-8 bytes first, so the escapes stand for bytes: é is encoded
        // from C3 and A9.
        cases.line({"uri", cloudOracleHex(text), cloudOracleHex(CR::URIEncode(CR::UTF8Encode(text)))});
    }
}

void writeCloudSplitCases(CloudOracleCases& cases) {
    CloudOracleRandom random;
    // Six units fit the longest piece, five characters and the terminator. That piece has a comma
    // inside quotes, which tests whether the splitter takes it for a separator. The draw below
    // must match the number of pieces.
    static const char16_t kPieces[][6] = {u"a", u"bc", u"", u"\"x,y\"", u"\"\"", u" q ", u"\u00E9"};
    for (int i = 0; i < 1000; ++i) {
        std::u16string text;
        const uint32_t fields = 1 + random.below(6);
        for (uint32_t k = 0; k < fields; ++k) {
            if (k) text += u',';
            text += kPieces[random.below(7)];
        }
        const Ref<MutableArray> array = CR::CreateArray();
        CR::SplitStringIntoArray(String::create(text), u',', array);
        std::string joined;
        for (uint32_t k = 0; k < CR::CountSafe(array); ++k) {
            if (k) joined += ',';
            Object* field = CR::GetObjectAt_(array, k);
            // A null element is written as "-" and an empty one as nothing, so the checker can
            // tell them apart. Hex digits never contain the joining comma.
            joined += CR::IsNull(field) ? "-" : cloudOracleHex(cast<String>(field));
        }
        cases.line({"split", cloudOracleHex(text), joined});
    }
}

}  // namespace

TEST(CloudTextOracle, AgreesWithPythonsLibraries) {
    // Tested before any case is generated, so a machine without the modules skips the test quickly
    // instead of failing it.
    if (!tsr::testing::HavePythonModule("openpyxl") || !tsr::testing::HavePythonModule("lxml"))
        GTEST_SKIP() << "Python with openpyxl and lxml is not installed";
    CloudOracleCases cases;
    writeCloudSerialCases(cases);
    writeCloudDateArithmeticCases(cases);
    writeCloudDateTextCases(cases);
    writeCloudEncodingCases(cases);
    writeCloudSplitCases(cases);
    tsr::testing::TemporaryFolder folder;
    folder.write("cases.txt", cases.text());
    // The folder object lives to the end of the test, so the case file is still there while the
    // checker runs. The quotes keep a path with spaces as one argument.
    const tsr::testing::ToolRun run = tsr::testing::RunPythonChecker(tsr::testing::FixturePath("cloud/check_text.py") +
                                                                     " '" + folder.native("cases.txt") + "'");
    if (run.status == tsr::testing::kToolMissing) GTEST_SKIP() << run.output;
    // Any other nonzero status fails the test, with the checker's own output as the message.
    EXPECT_EQ(run.status, 0) << run.output;
    // The output is passed as an argument, not as the format, so percent signs in it are printed
    // as they are.
    std::printf("%s", run.output.c_str());
}

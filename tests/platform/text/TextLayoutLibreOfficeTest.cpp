// The layout against an independent engine with the same faces: LibreOffice's lines of the
// documents tests/fixtures/text/layout/make_fixtures.py writes (see the NOTE there), and
// hb-shape's advances for single lines.
#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/foundation/Number.h"
#include "platform/foundation/Utf.h"
#include "platform/text/AttributedString.h"
#include "platform/text/CTFramesetter.h"
#include "platform/text/CTParagraphStyle.h"
#include "platform/text/FontFace.h"
#include "platform/text/TextFont.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

// One fixture page as its text file describes it: a single frame, at most one rectangular hole,
// and the paragraphs in file order. That order matters later, because the line groups of both
// engines are matched to paragraphs by index.
struct LayoutDescription {
    double width = 0, height = 0;
    bool hasHole = false;
    double hole[4] = {0, 0, 0, 0};  // x, y from the top-left (y down), width, height
    // Each paragraph pairs its raw style words with its text. Values stay strings here;
    // describedString turns the numeric ones into doubles when it needs them.
    std::vector<std::pair<std::map<std::string, std::string>, std::u16string>> paragraphs;
};

// Reads two kinds of record: a "frame" line with width, height and an optional hole, and a "para"
// line of key=value words whose text is the whole line after it. Blank lines and lines starting
// with # are skipped between records, and other words are ignored. A file that cannot be opened
// gives a description with no paragraphs, which the caller's count of compared lines then shows
// up.
LayoutDescription readLayoutDescription(const std::string& path) {
    LayoutDescription description;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "frame") {
            // Without a hole the last read fails and leaves the word as "frame", so the test below
            // is simply false.
            words >> description.width >> description.height >> word;
            if (word == "hole") {
                description.hasHole = true;
                for (double& v : description.hole) words >> v;
            }
        } else if (word == "para") {
            std::map<std::string, std::string> style;
            while (words >> word) {
                // Words are split at white space, so a space inside a value is written as an
                // underscore: font=Liberation_Sans gives "Liberation Sans".
                const size_t equals = word.find('=');
                std::string value = word.substr(equals + 1);
                std::replace(value.begin(), value.end(), '_', ' ');
                style[word.substr(0, equals)] = value;
            }
            std::string text;
            // The text line is taken as it stands, before the skipping above can see it, so a
            // paragraph may be empty or begin with #.
            std::getline(in, text);
            // A tab is written in the fixture as a backslash and a t. Searching again from the
            // start still ends, since each replacement removes one such pair and the tab put in
            // cannot form another.
            for (size_t at; (at = text.find("\\t")) != std::string::npos;) text.replace(at, 2, "\t");
            description.paragraphs.push_back({style, utf::decodeUTF8Lossy(text)});
        }
    }
    return description;
}

// One line as either engine placed it, in a common form. Both readers fill it in the same
// coordinates, so positions can be subtracted directly.
struct ComparedLine {
    double left = 0, right = 0, baseline = 0;  // from the text area's top-left, y down
    std::string key;
};

// Compatibility forms folded, spaces left out, code points sorted: as make_fixtures.py keys
// LibreOffice's lines.
std::string layoutLineKey(std::u16string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
    // NFKC turns presentation forms into plain letters, so a line holding U+FB01 and one holding f
    // and i get the same key.
    icu::UnicodeString folded = nfkc->normalize(icu::UnicodeString(text.data(), int32_t(text.size())), status);
    std::vector<UChar32> points;
    // Stepping by code point keeps a surrogate pair together; stepping by unit would sort its
    // halves apart.
    for (int32_t i = 0; i < folded.length(); i = folded.moveIndex32(i, 1)) {
        const UChar32 c = folded.char32At(i);
        if (!u_isUWhiteSpace(c)) points.push_back(c);
    }
    // Sorting makes the key independent of visual or logical order, which matters for
    // right-to-left lines: "to be" and "eb ot" both become "beot". The price is that two lines
    // with the same characters in another order count as equal.
    std::sort(points.begin(), points.end());
    icu::UnicodeString sorted;
    for (UChar32 c : points) sorted.append(c);
    std::string out;
    sorted.toUTF8String(out);
    return out;
}

// Each record holds left, top, right, bottom and baseline, then one separator and the key up to
// the end of the line. Top and bottom are read only to reach the fields after them.
std::vector<ComparedLine> readLibreOfficeLines(const std::string& path) {
    std::vector<ComparedLine> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        ComparedLine compared;
        double top = 0, bottom = 0;
        fields >> compared.left >> top >> compared.right >> bottom >> compared.baseline;
        // Drops the single separator after the baseline; left in, it would become the first
        // character of the key and no line would match.
        fields.get();
        std::getline(fields, compared.key);
        lines.push_back(compared);
    }
    return lines;
}

// Builds one attributed string from all paragraphs, each piece carrying its own font and paragraph
// style. A paragraph must name a font, since the look-up throws without one; every other style key
// has a default.
Ref<MutableAttributedString> describedString(const LayoutDescription& description) {
    Ref<MutableAttributedString> string = make<MutableAttributedString>();
    for (size_t i = 0; i < description.paragraphs.size(); ++i) {
        // Named, not bound: the lambda below uses the style, and not every C++20 compiler lets a
        // lambda capture a structured binding yet.
        const auto& style = description.paragraphs[i].first;
        const auto& text = description.paragraphs[i].second;
        auto value = [&](const char* key, double otherwise) {
            auto found = style.find(key);
            return found == style.end() ? otherwise : std::stod(found->second);
        };
        // The newline ends every paragraph but the last, so no empty paragraph follows the text.
        // Being white space, it never enters a line's key.
        std::u16string paragraph = text + (i + 1 < description.paragraphs.size() ? u"\n" : u"");
        Ref<MutableDictionary> attributes = MutableDictionary::create();
        attributes->setObjectForKey(
            text::TextFont::fontWithFamily(style.at("font"), false, false, float(value("size", 11))),
            Ref<String>(kCTFontAttributeName()));
        const std::string align = style.count("align") ? style.at("align") : "left";
        const uint8_t alignment = align == "right"     ? kCTTextAlignmentRight
                                  : align == "center"  ? kCTTextAlignmentCenter
                                  : align == "justify" ? kCTTextAlignmentJustified
                                                       : kCTTextAlignmentLeft;
        const int8_t direction = style.count("dir") && style.at("dir") == "rtl" ? kCTWritingDirectionRightToLeft
                                                                                : kCTWritingDirectionLeftToRight;
        // A tail indent of zero or less is measured inwards from the trailing edge, so right=20
        // becomes -20. A positive value would be taken as a distance from the leading edge.
        const double first = value("first", 0), head = value("left", 0), tail = -value("right", 0);
        const double multiple = value("line", 0), before = value("before", 0), after = value("after", 0);
        const double interval = 36;
        std::vector<CTTextTab> tabs;
        if (style.count("tabs")) {
            std::istringstream stops(style.at("tabs"));
            for (std::string stop; std::getline(stops, stop, ',');) {
                // A stop is a position with an optional kind, as in 72:right,144. When there is no
                // colon the kind becomes the whole word, here "144", which matches neither name
                // and so gives a left stop.
                const size_t colon = stop.find(':');
                const std::string kind = stop.substr(colon + 1);
                tabs.push_back({kind == "right"    ? kCTTextAlignmentRight
                                : kind == "center" ? kCTTextAlignmentCenter
                                                   : kCTTextAlignmentLeft,
                                std::stod(stop.substr(0, colon))});
            }
        }
        // The settings hold pointers to the locals above, so those must stay alive until the style
        // has been created. The tab stops are handed over as the address of the vector itself,
        // with the vector's own size.
        const CTParagraphStyleSetting settings[] = {
            {kCTParagraphStyleSpecifierAlignment, 1, &alignment},
            {kCTParagraphStyleSpecifierBaseWritingDirection, 1, &direction},
            {kCTParagraphStyleSpecifierFirstLineHeadIndent, sizeof first, &first},
            {kCTParagraphStyleSpecifierHeadIndent, sizeof head, &head},
            {kCTParagraphStyleSpecifierTailIndent, sizeof tail, &tail},
            {kCTParagraphStyleSpecifierLineHeightMultiple, sizeof multiple, &multiple},
            {kCTParagraphStyleSpecifierParagraphSpacingBefore, sizeof before, &before},
            {kCTParagraphStyleSpecifierParagraphSpacing, sizeof after, &after},
            {kCTParagraphStyleSpecifierDefaultTabInterval, sizeof interval, &interval},
            {kCTParagraphStyleSpecifierTabStops, sizeof tabs, &tabs},
        };
        attributes->setObjectForKey(CTParagraphStyleCreate(settings, std::size(settings)),
                                    Ref<String>(kCTParagraphStyleAttributeName()));
        Ref<AttributedString> piece = make<AttributedString>(String::create(paragraph).get(), attributes.get());
        string->appendAttributedString(piece.get());
    }
    return string;
}

// Lays the string out in the described frame and reports its lines from the top-left with y down.
// The layout itself works with y up from the bottom, so both the hole on the way in and the
// baselines on the way out are flipped: in a frame 800 high, a hole 200 high whose top is at 100
// has its lower edge at 800 - 100 - 200 = 500.
std::vector<ComparedLine> ourLines(const LayoutDescription& description, const AttributedString* string) {
    graphics::Path path;
    path.addRect({{0, 0}, {float(description.width), float(description.height)}});
    if (description.hasHole)
        path.addRect(
            {{float(description.hole[0]), float(description.height - description.hole[1] - description.hole[3])},
             {float(description.hole[2]), float(description.hole[3])}});
    // With the even-odd rule the rectangle inside the frame is left out of the area. Both
    // rectangles are added the same way round, so a winding rule would fill the hole.
    Ref<MutableDictionary> attributes = MutableDictionary::create();
    attributes->setObjectForKey(Number::withInt(kCTFramePathFillEvenOdd),
                                Ref<String>(kCTFramePathFillRuleAttributeName()));
    Ref<CTFramesetter> setter = CTFramesetterCreateWithAttributedString(string);
    Ref<CTFrame> frame = setter->createFrame({0, 0}, path, attributes.get());
    std::vector<ComparedLine> lines;
    for (size_t i = 0; i < frame->lines().size(); ++i) {
        const CTLine* line = frame->lines()[i].get();
        const CFRange range = line->stringRange();
        ComparedLine compared;
        compared.left = frame->lineOrigins()[i].x;
        // The typographic width counts trailing spaces; without them the right edge is where the
        // visible text ends.
        compared.right =
            compared.left + line->typographicBounds(nullptr, nullptr, nullptr) - line->trailingWhitespaceWidth();
        compared.baseline = description.height - frame->lineOrigins()[i].y;
        compared.key =
            layoutLineKey(std::u16string_view(string->text()).substr(size_t(range.location), size_t(range.length)));
        // Lines of nothing but white space have an empty key and are dropped, as they could match
        // no characters.
        if (!compared.key.empty()) lines.push_back(compared);
    }
    // Orders lines from top to bottom, and from left to right where baselines lie within half a
    // point, so the two pieces of a line cut by the hole stay side by side.
    std::stable_sort(lines.begin(), lines.end(), [](const ComparedLine& a, const ComparedLine& b) {
        return a.baseline < b.baseline - 0.5 || (std::abs(a.baseline - b.baseline) <= 0.5 && a.left < b.left);
    });
    return lines;
}

// Lines grouped by paragraph: consecutive lines until they hold the paragraph's characters.
std::vector<std::vector<ComparedLine>> byParagraph(const LayoutDescription& description,
                                                   const std::vector<ComparedLine>& lines) {
    // Gives exactly one group per paragraph, so the groups can be indexed by paragraph. A
    // paragraph of 120 non-space characters takes lines of 50, 48 and 22 and then stops; one with
    // only white space takes none. Characters are counted in code points on both sides, from the
    // same kind of key.
    std::vector<std::vector<ComparedLine>> groups;
    size_t at = 0;
    for (const auto& [style, text] : description.paragraphs) {
        const size_t wanted = icu::UnicodeString::fromUTF8(layoutLineKey(text)).countChar32();
        size_t have = 0;
        groups.emplace_back();
        while (at < lines.size() && have < wanted) {
            have += icu::UnicodeString::fromUTF8(lines[at].key).countChar32();
            groups.back().push_back(lines[at++]);
        }
    }
    return groups;
}

// Counts over a whole fixture, from which the share of equal lines is taken.
struct LayoutComparison {
    size_t lines = 0, sameLines = 0;
};

LayoutComparison compareWithLibreOffice(const std::string& name) {
    const std::string folder = testing::FixturePath("text/layout/");
    const LayoutDescription description = readLayoutDescription(folder + name + ".layout");
    Ref<MutableAttributedString> string = describedString(description);
    const auto theirs = byParagraph(description, readLibreOfficeLines(folder + name + ".lines"));
    const auto ours = byParagraph(description, ourLines(description, string.get()));
    LayoutComparison comparison;
    for (size_t p = 0; p < description.paragraphs.size(); ++p) {
        SCOPED_TRACE("paragraph " + std::to_string(p));
        const auto& a = ours[p];
        const auto& b = theirs[p];
        // The longer side is counted, so a line too many or too few lowers the share: four equal
        // lines out of 5 against 4 give 4 of 5.
        comparison.lines += std::max(a.size(), b.size());
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
            if (a[i].key == b[i].key) ++comparison.sameLines;
            else ADD_FAILURE() << "line " << i << " differs:\n ours   " << a[i].key << "\n theirs " << b[i].key;
        }
        if (a.empty() || b.empty()) continue;
        EXPECT_NEAR(a[0].baseline, b[0].baseline, 1.0) << "the paragraph's first baseline";
        // Lines cut by a hole share a baseline: the pitch is that of the distinct baselines.
        auto pitch = [](const std::vector<ComparedLine>& lines) {
            // Baselines 20, 34, 34 and 48 leave three distinct ones, and a pitch of (48 - 20) / 2
            // = 14. Fewer than two give 0, which the caller takes as no pitch to compare.
            std::vector<double> baselines;
            for (const ComparedLine& line : lines)
                if (baselines.empty() || line.baseline > baselines.back() + 0.5) baselines.push_back(line.baseline);
            return baselines.size() < 2 ? 0.0 : (baselines.back() - baselines.front()) / double(baselines.size() - 1);
        };
        // Pitches are compared only when both engines have the same number of lines in the
        // paragraph.
        if (a.size() == b.size() && pitch(b) > 0) EXPECT_NEAR(pitch(a) / pitch(b), 1.0, 0.02) << "the line pitch";
    }
    return comparison;
}

// Looks for one file of each family the fixtures and the shaping cases rely on. If one is absent
// the tests are skipped, since another face would have other widths and break lines elsewhere.
bool layoutComparisonFacesInstalled() {
    for (const char* face :
         {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
          "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
          "/usr/share/fonts/opentype/fonts-hosny-amiri/Amiri-Regular.ttf", "/usr/share/fonts/truetype/ezra/SILEOT.ttf"})
        if (!std::filesystem::exists(face)) return false;
    return true;
}

// The same words on the same lines as LibreOffice, the first baselines within a point and the
// pitch within 2 %, in Latin, Chinese, Arabic and Hebrew text and around a hole.
TEST(TextLayoutLibreOffice, LinesBreakWhereLibreOfficeBreaksThem) {
    if (!layoutComparisonFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    struct FixtureCase {
        const char* name;
        double sameLines;  // the share of lines that must be the same
    };
    const FixtureCase cases[] = {{"latin", 0.98}, {"hole", 0.98}, {"cjk", 0.95}, {"rtl", 0.95}};
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LayoutComparison comparison = compareWithLibreOffice(c.name);
        // Stops the test when nothing was read, and keeps the division below from having a zero
        // divisor.
        ASSERT_GT(comparison.lines, 0u);
        ::testing::Test::RecordProperty(std::string(c.name) + "_same_lines",
                                        std::to_string(comparison.sameLines) + "/" + std::to_string(comparison.lines));
        EXPECT_GE(double(comparison.sameLines) / double(comparison.lines), c.sameLines)
            << comparison.sameLines << " of " << comparison.lines << " lines";
    }
}

// Around the hole, both engines cut the lines at its two sides.
TEST(TextLayoutLibreOffice, LinesAcrossTheHoleAreCutOnBothSides) {
    if (!layoutComparisonFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    const std::string folder = testing::FixturePath("text/layout/");
    const LayoutDescription description = readLayoutDescription(folder + "hole.layout");
    Ref<MutableAttributedString> string = describedString(description);
    const double holeLeft = description.hole[0], holeRight = description.hole[0] + description.hole[2];
    const double holeTop = description.hole[1], holeBottom = description.hole[1] + description.hole[3];
    // The same checks run on LibreOffice's lines and on ours, so the fixture itself is shown to
    // have the expected shape.
    for (const auto& lines : {readLibreOfficeLines(folder + "hole.lines"), ourLines(description, string.get())}) {
        size_t left = 0, right = 0;
        for (const ComparedLine& line : lines) {
            // A line belongs to the hole's band when its baseline lies between the hole's top and
            // bottom.
            if (line.baseline < holeTop || line.baseline > holeBottom) continue;
            EXPECT_TRUE(line.right <= holeLeft + 0.5 || line.left >= holeRight - 0.5) << line.left << " " << line.right;
            (line.left < holeLeft ? left : right) += 1;
        }
        // At least five pieces on the left show that the band was really crossed, and equal counts
        // show that the left pieces have as many on the right.
        EXPECT_GE(left, 5u);
        EXPECT_EQ(left, right);
    }
}

// A single line's glyph advances are HarfBuzz's own for the face and size, as hb-shape gives them.
TEST(TextLayoutLibreOffice, SingleLineAdvancesAreHbShapes) {
    if (!layoutComparisonFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    if (!testing::HaveCommand("hb-shape")) GTEST_SKIP() << "hb-shape is not installed";
    struct ShapeCase {
        const char* family;
        const char16_t* text;
    };
    const ShapeCase cases[] = {{"Liberation Sans", u"AVATAR Tokyo, WAVE office."},
                               {"Liberation Serif", u"Donaudampfschifffahrt fi fl"},
                               {"WenQuanYi Micro Hei", u"电子表格把数字保存在单元格里"},
                               {"Amiri", u"يحفظ الجدول الأرقام"},
                               {"Ezra SIL", u"הגיליון שומר את המספרים"}};
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.family);
        Ref<text::TextFont> font = text::TextFont::fontWithFamily(c.family, false, false, 10);
        ASSERT_TRUE(font);
        Ref<MutableAttributedString> string = make<MutableAttributedString>(String::literal(c.text).get());
        string->addAttribute(kCTFontAttributeName(), font, {0, string->length()});
        Ref<CTLine> line = CTLineCreateWithAttributedString(string.get());
        std::vector<long> ours;
        // Converts points at size 10 back to design units: in a face of 2048 units per em, 6.67
        // points times 204.8 is 1366. Rounding then removes what the float advance lost.
        const double toUnits = font->face()->unitsPerEm() / 10.0;
        for (const Ref<CTRun>& run : line->glyphRuns())
            for (const float advance : run->advanceWidths()) ours.push_back(std::lround(advance * toUnits));
        // Printed as [glyph+advance|glyph@x,y+advance|...], in design units.
        const std::string command =
            "hb-shape --no-glyph-names --no-clusters --face-index=" + std::to_string(font->face()->faceIndex()) + " '" +
            font->face()->path() + "' '" + utf::encodeUTF8(c.text) + "'";
        const testing::ToolRun run = testing::RunShell(command);
        ASSERT_EQ(run.status, 0) << run.output;
        std::vector<long> theirs;
        // Every advance follows a plus sign, and the number ends at the first character that is
        // not a digit, so [36+1366|57@-10,0+1200] gives 1366 and 1200 while the glyph numbers and
        // offsets are passed over.
        for (size_t at = run.output.find('+'); at != std::string::npos; at = run.output.find('+', at + 1))
            theirs.push_back(std::stol(run.output.substr(at + 1)));
        // hb-shape shows a right-to-left line in visual order, as the line's runs are.
        EXPECT_EQ(ours, theirs) << run.output;
    }
}

}  // namespace
}  // namespace tsr

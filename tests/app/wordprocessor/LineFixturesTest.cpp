// Text files written by Python (tests/fixtures/light/lines/NOTE) read through the document store,
// justified and broken at three widths. tests/fixtures/light/lines/check_lines.py reads the same
// files and says whether the lines give back each paragraph, count it as Python does, are blank
// only where Python sees nothing or a line feed, and carry the tables a unit-by-unit deal gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "Classes/OfficeFileManager.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "tests/app/wordprocessor/LightTestSupport.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

// The line's characters as UTF-16LE in hex, "-" for none.
std::string lineUnitsInHex(const Paragraph* paragraph, const Line* line) {
    std::string out;
    // The walk goes over block places, end place included. A place whose block is missing, is not
    // a text block or has no text adds nothing to the hex and does not stop the walk.
    for (int32_t k = line->indexOfStartBlock(); k <= line->indexOfEndBlock(); ++k) {
        const auto* block = cast<TextBlock>(paragraph->blockAtIndex(k));
        if (!block || !block->text()) continue;
        const std::u16string_view text = block->text()->view();
        // The start index clips the first block and the end index the last one; blocks in between
        // are taken whole. A line inside a single block has k equal to both places, so both clips
        // apply to it.
        const size_t from = k == line->indexOfStartBlock() ? line->uiStartIndexWithinBlock() : 0;
        const size_t to = k == line->indexOfEndBlock() ? line->uiEndIndexWithinBlock() : text.size();
        // The end index is capped at the text's length, so an index past the text cannot read
        // beyond the view. A start index past it gives no turns at all.
        for (size_t i = from; i < std::min(to, text.size()); ++i) {
            char hex[5];
            // Low byte first, two digits each: U+0041 comes out as 4100. Four digits and the
            // terminating zero fill the five chars exactly.
            std::snprintf(hex, sizeof hex, "%02x%02x", unsigned(text[i] & 0xFF), unsigned(text[i] >> 8));
            out += hex;
        }
    }
    // The report separates its fields by spaces, so an empty string here would leave a row with a
    // field missing.
    return out.empty() ? "-" : out;
}

// The table as comma-separated numbers without spaces, so that it stays one field of the report
// row. A line without a table gives "-", which differs from a table of zeros.
std::string lineTable(const Line* line) {
    if (!line->extraWidths()) return "-";
    std::string out;
    for (uint32_t k = 0; k < line->extraWidthsCount(); ++k)
        out += (k ? "," : "") + std::to_string(line->extraWidths()[k]);
    return out;
}

TEST(LightLineFixtures, JustifiedLinesOfTextFilesAgreeWithPython) {
    if (!testing::HavePython()) GTEST_SKIP() << "python3 is not installed";
    testing::TemporaryFolder folder;
    for (const char* name :
         {"prose.txt", "longwords.txt", "tabs.txt", "surrogates.txt", "blanks.txt", "linefeed.txt"}) {
        const std::string path = testing::FixturePath(std::string("light/lines/") + name);
        Ref<Document> document =
            OfficeFileManager::documentFromTextFile(String::fromUTF8(path).get(), nullptr, nullptr);
        ASSERT_TRUE(document) << name;
        Ref<lighttest::PinnedFontView> view = make<lighttest::PinnedFontView>(1.0f);
        document->registerView(view.get());
        // A document without an object list counts as having no paragraphs. The assertion below
        // then fails, so an unread file cannot pass with an empty report.
        const int32_t paragraphs = document->GetObjects() ? int32_t(document->GetObjects()->count()) : 0;
        ASSERT_GT(paragraphs, 0) << name;
        std::string report;
        int32_t justifiedLines = 0;
        for (int32_t width : {60, 173, 480}) {
            for (int32_t p = 0; p < paragraphs; ++p) {
                auto* paragraph = cast<Paragraph>(document->GetObjectAtIndex(p));
                ASSERT_NE(paragraph, nullptr) << name;
                paragraph->setAlignment(3);
                // The same paragraphs are laid out again for each width, so the lines must be
                // reported and checked before the next width replaces them.
                paragraph->recalculateLines(Rect{Point{}, Size{float(width), 0}}, nullptr, 0);
                const uint32_t count = paragraph->lines()->count();
                for (uint32_t i = 0; i < count; ++i) {
                    const Line* line = cast<Line>(paragraph->lines()->objectAtIndex(i));
                    // Both sides are widened before the subtraction because the line's width is
                    // unsigned. A line of 180 against a target of 173 gives -7 instead of wrapping
                    // round to a huge number.
                    const int64_t excess = int64_t(width) - int64_t(line->width());
                    report += std::to_string(width) + " " + std::to_string(p) + " " +
                              std::to_string(line->characterCount()) + " " + (line->isBlankLine() ? "1" : "0") + " " +
                              std::to_string(excess) + " " + lineUnitsInHex(paragraph, line) + " " + lineTable(line) +
                              "\n";
                    // The last line of a paragraph still has its row in the report for the Python
                    // check, but the stretch test below does not apply to it.
                    if (i + 1 == count) continue;
                    // Every line but the last is stretched to the target: the whole shortfall
                    // lies between its first and last counted characters.
                    const int32_t counted = line->characterCount() - (line->endsWithWhitespace() ? 1 : 0);
                    // A single counted character has no gap to widen, and a line already wider
                    // than the target is not shrunk, so both expect 0. With "ab " two characters
                    // count, which leaves one gap for the whole excess.
                    const int64_t want = counted >= 2 ? std::max<int64_t>(excess, 0) : 0;
                    EXPECT_EQ(line->extraWidthBetween(0, line->characterCount()), want)
                        << name << " width " << width << " paragraph " << p << " line " << i;
                    ++justifiedLines;
                }
            }
        }
        // Without this floor the stretch test could pass without testing anything: if every
        // paragraph fitted on one line, each line would be a last line and be skipped.
        if (std::string(name) == "prose.txt") {
            EXPECT_GT(justifiedLines, 20) << "the widths break the prose";
        }
        // Each text file writes its report under the same name, so the checker has to run before
        // the next turn of the loop.
        folder.write("report", report);
        const testing::ToolRun run = testing::RunPythonChecker(testing::FixturePath("light/lines/check_lines.py") +
                                                               " " + path + " " + folder.native("report"));
        EXPECT_EQ(run.status, 0) << name << ":\n" << run.output;
    }
}

}  // namespace
}  // namespace tsr

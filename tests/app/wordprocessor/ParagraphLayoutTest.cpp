#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <mutex>
#include <thread>

#include "app/wordprocessor/light/TextBlock.h"
#include "platform/text/CTFramesetter.h"
#include "platform/text/FontFace.h"
#include "tests/app/wordprocessor/ParagraphTestSupport.h"

namespace tsr {
namespace {

using lighttest::ParagraphFixture;

// Each line as "b:i-b:i" (start block and index, end block and index), "!" after a hard break.
std::string describeLines(const Paragraph* paragraph) {
    std::string out;
    for (const Ref<Object>& object : *paragraph->lines()) {
        const Line* line = cast<Line>(object.get());
        if (!out.empty()) out += ' ';
        out += std::to_string(line->indexOfStartBlock()) + ":" + std::to_string(line->uiStartIndexWithinBlock()) + "-" +
               std::to_string(line->indexOfEndBlock()) + ":" + std::to_string(line->uiEndIndexWithinBlock());
        if (line->endsWithHardBreak()) out += "!";
    }
    return out;
}

void layOut(ParagraphFixture& f, int32_t width) {
    f.paragraph->setWidth(width);
    f.paragraph->recalculateLines();
}

TEST(ParagraphLayout, BreaksAtWordsHardBreaksAndInsideOverlongWords) {
    ParagraphFixture f;
    const int32_t twoWords = int32_t(f.widthOf(u"aaa ")) + int32_t(f.widthOf(u"bbb ")) + 2;
    const int32_t fourLetters = int32_t(f.widthOf(u"abcd")) + 1;
    struct Case {
        const char* name;
        std::u16string blocks;
        int32_t width;
        std::string lines;
    } cases[] = {
        {"words wrap after their space", u"aaa bbb ccc", twoWords, "0:0-0:8 0:8-0:11"},
        {"a hard break starts the next line", u"ab\u000Bcd", 1000, "0:0-0:2! 0:2-0:5"},
        {"a hard break opening a run ends the line just before it", u"ab|\u000Bcd", 1000, "0:0-1:0! 1:0-1:3"},
        {"a final hard break makes a last line of its own", u"ab\u000B", 1000, "0:0-0:2! 0:2-0:3"},
        {"a word wider than the line is split where it stops fitting", u"abcdefgh", fourLetters, "0:0-0:4 0:4-0:8"},
        {"a character wider than the line sits alone", u"ab", 1, "0:0-0:1 0:1-0:2"},
        {"a hyphen is no break opportunity", u"aaa bb-cc", int32_t(f.widthOf(u"aaa bb-")) + 1, "0:0-0:4 0:4-0:9"},
        {"a picture stays with the word before it", u"aaa bbb|#", int32_t(f.widthOf(u"aaa bbb")) + 3,
         "0:0-0:4 0:4-1:1"},
        {"a word across runs is not broken at the run boundary", u"aaa b|bb", int32_t(f.widthOf(u"aaa b")) + 1,
         "0:0-0:4 0:4-1:2"},
        {"an empty paragraph is one empty line", u"", 100, "0:0-0:0"},
        {"a line feed is laid out as a character", u"a\nb c", 1000, "0:0-0:5"},
        {"an empty last run after a break starts the last line", u"ab|", 1, "0:0-0:1 0:1-0:2 1:0-1:0"},
        {"an empty last run after a picture too wide starts the last line", u"#|", 1, "0:0-0:1 1:0-1:0"},
    };
    for (const Case& c : cases) {
        f.setBlocks(c.blocks);
        layOut(f, c.width);
        EXPECT_EQ(describeLines(f.paragraph), c.lines) << c.name;
        // Every character lies on exactly one line: the lines' counts add up to the paragraph's.
        int32_t total = 0;
        for (const Ref<Object>& object : *f.paragraph->lines()) total += cast<Line>(object.get())->characterCount();
        EXPECT_EQ(total, f.paragraph->getCharacterCount()) << c.name;
        EXPECT_TRUE(f.paragraph->verifyLines()) << c.name;
    }
}

// Words are measured as the text layout lays a line out: a character the run's face lacks takes
// the width of the face that draws it, not of the face's missing-glyph box.
TEST(ParagraphLayout, WordsOfAScriptTheFaceLacksTakeTheirDrawnWidth) {
    ParagraphFixture f;
    const Ref<text::TextFont> font = f.view->FontFromStyle(ParagraphFixture::style().get());
    ASSERT_FALSE(font->face()->coversText(u"\u6771\u4EAC"));
    const float drawn = float(text::MeasureLineWidth(u"\u6771\u4EAC ", font.get()));
    ASSERT_GT(std::fabs(drawn - f.widthOf(u"\u6771\u4EAC ")), 1.0f) << "the fallback face must differ to tell";
    f.setBlocks(u"\u6771\u4EAC \u6771\u4EAC \u6771\u4EAC");
    layOut(f, int32_t(2 * drawn) + 1);
    EXPECT_EQ(describeLines(f.paragraph), "0:0-0:6 0:6-0:8");
    const String* text = cast<TextBlock>(f.paragraph->objects()->objectAtIndex(0))->text();
    int32_t index = 0;
    bool hardBreak = false, delimiter = false;
    const Size word =
        f.paragraph->getWidthOfNextWordFromString(text, ParagraphFixture::style().get(), index, hardBreak, delimiter);
    EXPECT_NEAR(word.width, drawn, 0.01f);
    EXPECT_EQ(index, 3);
}

TEST(ParagraphLayout, HeightsFollowTheXHeightAndTheSpacingMultiplier) {
    ParagraphFixture f;
    const float xHeight = f.view->FontFromStyle(ParagraphFixture::style().get())->sizeWithString(u"x").height;
    f.setBlocks(u"ab\u000Bcd\u000B");
    layOut(f, 1000);
    ASSERT_EQ(f.paragraph->lines()->count(), 3u);
    // The first word's height times the multiplier, over the block's truncated x height.
    EXPECT_FLOAT_EQ(f.paragraph->firstLine()->height(), xHeight);
    EXPECT_EQ(f.paragraph->blockAtIndex(0)->height(), std::trunc(xHeight));
    // The last line after a final hard break: the default line height and a width of 1.
    EXPECT_FLOAT_EQ(f.paragraph->lastLine()->height(), xHeight);
    EXPECT_EQ(f.paragraph->lastLine()->width(), 1u);

    f.paragraph->SetLineSpacingMultiplier(1.5f);
    EXPECT_EQ(f.paragraph->lineSpacing(), 360u);
    EXPECT_FLOAT_EQ(f.paragraph->GetLineSpacingMultiplier(), 1.5f);
    f.paragraph->SetLineSpacingMultiplier(1.333f);
    EXPECT_EQ(f.paragraph->lineSpacing(), 319u);  // truncated
    f.paragraph->SetLineSpacingMultiplier(2.0f);
    layOut(f, 1000);
    EXPECT_FLOAT_EQ(f.paragraph->firstLine()->height(), xHeight * 2.0f);
    f.paragraph->setBLineSpacingIsMultiplier(false);
    EXPECT_FLOAT_EQ(f.paragraph->GetLineSpacingMultiplier(), 1.0f);
}

TEST(ParagraphLayout, LinesByYAndByPosition) {
    ParagraphFixture f;
    f.setBlocks(u"aaa bbb ccc");
    layOut(f, int32_t(f.widthOf(u"aaa ")) + 2);
    ASSERT_EQ(f.paragraph->lines()->count(), 3u);
    Line* lines[3];
    for (uint32_t k = 0; k < 3; ++k) lines[k] = cast<Line>(f.paragraph->lines()->objectAtIndex(k));
    const float h = lines[0]->height();
    EXPECT_FLOAT_EQ(f.paragraph->height(), lines[0]->height() + lines[1]->height() + lines[2]->height());
    EXPECT_EQ(f.paragraph->lineFromY(0), lines[0]);
    EXPECT_EQ(f.paragraph->lineFromY(h), lines[1]);  // a line's bottom belongs to the next
    EXPECT_EQ(f.paragraph->lineFromY(1e6f), lines[2]);
    EXPECT_FLOAT_EQ(f.paragraph->YFromLine(lines[2]), lines[0]->height() + lines[1]->height());
    Ref<Line> stranger = make<Line>();
    EXPECT_EQ(f.paragraph->YFromLine(stranger.get()), 0.0f);

    Block* block = f.paragraph->blockAtIndex(0);
    EXPECT_EQ(f.paragraph->getLineFromBlock(block, 3), lines[0]);
    // The end of a soft-broken line is the start of the next one, unless the earlier is asked for.
    EXPECT_EQ(f.paragraph->getLineFromBlock(block, 4), lines[1]);
    EXPECT_EQ(f.paragraph->getLineFromBlockAndBlockIndexFavourEarlierLine(block, 4, true), lines[0]);
    EXPECT_EQ(f.paragraph->getLineFromBlock(block, 11), lines[2]);
    Ref<TextBlock> elsewhere = lighttest::textBlock(u"x");
    EXPECT_EQ(f.paragraph->getLineFromBlock(elsewhere.get(), 0), nullptr);

    f.setBlocks(u"ab\u000Bcd");
    layOut(f, 1000);
    block = f.paragraph->blockAtIndex(0);
    // Just before the hard break is still on the line it ends.
    EXPECT_EQ(f.paragraph->getLineFromBlock(block, 2), f.paragraph->firstLine());
    EXPECT_EQ(f.paragraph->getLineFromBlock(block, 3), f.paragraph->lastLine());

    Ref<Paragraph> empty = make<Paragraph>();
    EXPECT_EQ(empty->firstLine(), nullptr);
    EXPECT_EQ(empty->lastLine(), nullptr);
    EXPECT_EQ(empty->lineFromY(0), nullptr);
}

TEST(ParagraphLayout, JustifiedLinesDealOutTheShortfall) {
    ParagraphFixture f;
    f.setBlocks(u"aaa bbb ccc");
    f.paragraph->setAlignment(3);
    const int32_t width = int32_t(f.widthOf(u"aaa bbb ")) + 7;
    layOut(f, width);
    ASSERT_EQ(f.paragraph->lines()->count(), 2u);
    for (const Ref<Object>& object : *f.paragraph->lines()) {
        const Line* line = cast<Line>(object.get());
        ASSERT_TRUE(line->extraWidths()) << "the last line is stretched too";
        const int32_t n = line->characterCount() - (line == f.paragraph->firstLine() ? 1 : 0);
        EXPECT_EQ(line->extraWidthBetween(0, n), width - int32_t(line->width()));
        EXPECT_EQ(line->extraWidthBetween(3, 3), 0);
    }
    // A line of one character (a trailing space not counted) is not stretched.
    f.setBlocks(u"a ");
    layOut(f, width);
    EXPECT_EQ(f.paragraph->firstLine()->extraWidths(), nullptr);
}

TEST(ParagraphLayout, AChangeOfScaleRemeasuresWithoutRebreaking) {
    ParagraphFixture f;
    f.setBlocks(u"aaa bbb ccc");
    layOut(f, int32_t(f.widthOf(u"aaa bbb ")) + 2);
    const std::string before = describeLines(f.paragraph);
    const uint32_t width = f.paragraph->firstLine()->width();
    f.view->setScaleFactor(2.0f);
    f.paragraph->resizeLines();
    EXPECT_EQ(describeLines(f.paragraph), before);
    EXPECT_NEAR(double(f.paragraph->firstLine()->width()), 2.0 * width, 2.0);

    // Pictures contribute nothing to a re-measured line.
    f.setBlocks(u"#|#");
    layOut(f, 1000);
    f.paragraph->resizeLine(f.paragraph->firstLine());
    EXPECT_EQ(f.paragraph->firstLine()->height(), 0.0f);
    EXPECT_EQ(f.paragraph->firstLine()->width(), 0u);
    EXPECT_EQ(f.paragraph->firstLine()->maxdescender(), 0.0f);
}

TEST(ParagraphLayout, APartialLayoutAfterAHardBreakMatchesAWholeOne) {
    ParagraphFixture f;
    const int32_t width = int32_t(f.widthOf(u"aaa bbb ")) + 2;
    for (const std::u16string text : {u"aa\u000Bbb\u000Bcc dd ee ff", u"aa\u000Bbb\u000B", u"x\u000B\u000By z"}) {
        f.setBlocks(text);
        layOut(f, width);
        const std::string whole = describeLines(f.paragraph);
        bool changed = true;
        f.paragraph->recalculateLines(Rect{Point{}, Size{float(width), 0}}, &changed, f.paragraph->lines()->count());
        EXPECT_EQ(describeLines(f.paragraph), whole) << lighttest::narrow(text);
        EXPECT_FALSE(changed);
    }
    // Restart lines whose blocks went away are laid out again whole.
    f.setBlocks(u"aa\u000B|bb\u000B|cc");
    layOut(f, width);
    const std::string whole = describeLines(f.paragraph);
    f.paragraph->objects()->removeObjectAtIndex(1);
    f.paragraph->recalculateLines(Rect{Point{}, Size{float(width), 0}}, nullptr, 3);
    EXPECT_EQ(describeLines(f.paragraph), "0:0-0:2! 0:2-1:2");
    EXPECT_NE(describeLines(f.paragraph), whole);
}

TEST(ParagraphLayout, LinesDoNotKeepRemovedBlocks) {
    ParagraphFixture f;
    f.setBlocks(u"ab|cd");
    layOut(f, 1000);
    Line* line = f.paragraph->firstLine();
    ASSERT_EQ(line->endBlock(), f.paragraph->blockAtIndex(1));
    f.paragraph->objects()->removeObjectAtIndex(1);
    EXPECT_EQ(line->endBlock(), nullptr);
    // The count goes by the line's own indexes and never through the link that is gone.
    EXPECT_EQ(line->characterCount(), 2 + 2);
    EXPECT_FALSE(line->endsWithWhitespace());
}

TEST(ParagraphLayout, AParagraphWithoutAViewOrStylesStillLaysOut) {
    // Nothing can be measured: every word is 0 wide, so the text stays on one line.
    Ref<Paragraph> paragraph = make<Paragraph>();
    paragraph->AddObject(lighttest::textBlock(u"no view here"));
    paragraph->setWidth(5);
    paragraph->recalculateLines();
    ASSERT_EQ(paragraph->lines()->count(), 1u);
    EXPECT_EQ(paragraph->firstLine()->characterCount(), 12);
    paragraph->resizeLines();
    EXPECT_EQ(paragraph->firstLine()->width(), 0u);
}

TEST(ParagraphLayout, VerifyLinesTellsLinesThatNoLongerFitTheBlocks) {
    struct Case {
        const char* name;
        std::function<void(ParagraphFixture&)> edit;
        bool sound;
    } cases[] = {
        {"as laid out", [](ParagraphFixture&) {}, true},
        {"a block removed", [](ParagraphFixture& f) { f.paragraph->objects()->removeObjectAtIndex(1); }, false},
        // Text typed inside the lines only moves where they break; typed past the last line's end,
        // it lies on no line.
        {"text typed inside",
         [](ParagraphFixture& f) { f.paragraph->insertString(String::literal(u"x").get(), f.at(0, 0).get()); }, true},
        {"text typed at the end",
         [](ParagraphFixture& f) { f.paragraph->insertString(String::literal(u"x").get(), f.at(1, 1).get()); }, false},
        {"the last line's text deleted",
         [](ParagraphFixture& f) { f.paragraph->deleteCharactersInRange(f.range(1, 0, 1, 1).get()); }, false},
        {"a block put in front",
         [](ParagraphFixture& f) { f.paragraph->objects()->insertObject(lighttest::textBlock(u""), 0); }, false},
        {"the lines dropped", [](ParagraphFixture& f) { f.paragraph->lines()->removeAllObjects(); }, false},
    };
    for (const Case& c : cases) {
        ParagraphFixture f;
        f.setBlocks(u"aaa bbb cc|c");
        layOut(f, int32_t(f.widthOf(u"aaa ")) + 2);
        ASSERT_EQ(f.paragraph->lines()->count(), 3u);
        c.edit(f);
        ::testing::internal::CaptureStderr();
        const bool sound = f.paragraph->verifyLines();
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(sound, c.sound) << c.name;
        // Sound lines log nothing; others say what is wrong.
        EXPECT_EQ(log.empty(), c.sound) << c.name << ": " << log;
        f.paragraph->recalculateLines();
        EXPECT_TRUE(f.paragraph->verifyLines()) << c.name << " laid out again";
    }
    Ref<Paragraph> bare = make<Paragraph>();
    EXPECT_TRUE(bare->verifyLines()) << "no blocks and no lines";
}

TEST(ParagraphLayout, LogBlocksNamesEachBlock) {
    ParagraphFixture f;
    f.setBlocks(u"ab|#");
    ::testing::internal::CaptureStderr();
    f.paragraph->logBlocks();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("block 0: text, length 2"), std::string::npos) << log;
    EXPECT_NE(log.find("\"ab\""), std::string::npos) << log;
    EXPECT_NE(log.find("block 1: picture, length 1"), std::string::npos) << log;
}

TEST(ParagraphLayout, AWholeLayoutWaitsForTheLineListLock) {
    ParagraphFixture f;
    f.setBlocks(u"aaa bbb ccc");
    layOut(f, int32_t(f.widthOf(u"aaa ")) + 2);
    const uint32_t lineCount = f.paragraph->lines()->count();
    {
        // Its own holder may lay out: the lock is recursive.
        std::lock_guard<std::recursive_mutex> hold(f.paragraph->linesLock());
        f.paragraph->recalculateLines();
        EXPECT_EQ(f.paragraph->lines()->count(), lineCount);
    }
    std::unique_lock<std::recursive_mutex> reader(f.paragraph->linesLock());
    std::atomic<bool> done{false};
    std::thread layout([&] {
        f.paragraph->recalculateLines();
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(done) << "the lines were emptied under a holder of the lock";
    EXPECT_EQ(f.paragraph->lines()->count(), lineCount);
    reader.unlock();
    layout.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(f.paragraph->lines()->count(), lineCount);
}

// Each line with its sizes and stretch, and each block's summed width: what a layout leaves.
std::string describeLayout(const Paragraph* paragraph) {
    std::string out = describeLines(paragraph);
    for (const Ref<Object>& object : *paragraph->lines()) {
        const Line* line = cast<Line>(object.get());
        out += " [" + std::to_string(line->exactWidth()) + "," + std::to_string(line->height()) + "," +
               std::to_string(line->maxdescender());
        for (uint32_t k = 0; k < line->extraWidthsCount(); ++k) out += "," + std::to_string(line->extraWidths()[k]);
        out += "]";
    }
    for (int32_t k = 0; k < paragraph->blockCount(); ++k)
        out += " w" + std::to_string(paragraph->blockAtIndex(k)->width());
    return out;
}

TEST(ParagraphLayout, NoLineOfWordsRunsPastItsWidth) {
    // Words whose widths have fractions: summed whole point by whole point, a line of them
    // overran its room by a point a word.
    ParagraphFixture f;
    std::u16string text;
    for (int k = 0; k < 400; ++k) text += (k % 3 == 0) ? u"ill " : (k % 3 == 1 ? u"Wm, " : u"tuft\t");
    f.setBlocks(text);
    // The face draws a tab as a glyph with an advance: a layout that gave it none let it overrun.
    ASSERT_GT(f.widthOf(u"\t"), 1.0f);
    for (const int32_t width : {97, 150, 233, 495}) {
        layOut(f, width);
        ASSERT_GT(f.paragraph->lines()->count(), 2u);
        auto* block = cast<TextBlock>(f.paragraph->blockAtIndex(0));
        for (const Ref<Object>& object : *f.paragraph->lines()) {
            const Line* line = cast<Line>(object.get());
            std::u16string_view words = block->text()->view().substr(
                line->uiStartIndexWithinBlock(), line->uiEndIndexWithinBlock() - line->uiStartIndexWithinBlock());
            // The room the line's characters take as drawn (a tab as its glyph), less the space it
            // may end with.
            while (!words.empty() && words.back() == u' ') words.remove_suffix(1);
            EXPECT_LE(f.widthOf(words), float(width)) << width << ": " << lighttest::narrow(words);
        }
    }
}

TEST(ParagraphLayout, ABlankLineIsAsHighAsALineOfText) {
    ParagraphFixture f;
    f.setBlocks(u"");
    layOut(f, 300);
    const float lineHeight = f.view->FontFromStyle(ParagraphFixture::style().get())->lineHeight();
    ASSERT_EQ(f.paragraph->lines()->count(), 1u);
    EXPECT_FLOAT_EQ(f.paragraph->firstLine()->height(), lineHeight);
    // The block keeps its height in whole points.
    EXPECT_EQ(f.paragraph->blockAtIndex(0)->height(), std::trunc(lineHeight));
}

TEST(ParagraphLayout, ALayoutAfterAnEditMatchesAWholeOne) {
    // Seeded edits (typing, deleting, across runs, at run ends, with justification) at random
    // places: the layout that goes on from the kept lines equals a whole layout of the result.
    ParagraphFixture f;
    uint32_t seed = 5;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    const char16_t* words[] = {u"ill", u"Wm,", u"tufted", u"a", u"extraordinarily", u"of", u"Quay."};
    std::u16string text;
    for (int k = 0; k < 160; ++k) text += std::u16string(words[next(7)]) + (next(9) == 0 ? u"\t" : u" ");
    const size_t cut1 = 300, cut2 = 520;
    f.setBlocks(text.substr(0, cut1) + u"|" + text.substr(cut1, cut2 - cut1) + u"|" + text.substr(cut2));
    cast<TextBlock>(f.paragraph->blockAtIndex(1))->setStyle(ParagraphFixture::style(true));
    const int32_t width = 180;
    int kept = 0, takenUp = 0;
    for (int round = 0; round < 120; ++round) {
        f.paragraph->setAlignment(round >= 80 ? 3 : 0);
        layOut(f, width);
        const int32_t total = f.paragraph->getCharacterCount();
        const int32_t at = int32_t(next(uint32_t(total)));
        Ref<InsertionPoint> p = make<InsertionPoint>();
        f.paragraph->updateInsertionPointFromCharIndex(p.get(), at);
        Ref<Object> firstLine = f.paragraph->lines()->objectAtIndex(0);
        auto* block = cast<TextBlock>(p->block());
        ASSERT_NE(block, nullptr);
        Ref<Object> lastLine = f.paragraph->lines()->lastObject();
        const uint32_t kind = next(3);
        // Half the edits name the block they change, so that its own lines past the edit may be
        // taken up again too.
        Paragraph::EditedBlock edited{block, block->width(), 0};
        if (kind == 0) {
            f.paragraph->insertString(String::create(std::u16string(u"xyz ")).get(), p.get());
            edited.lengthChange = 4;
        } else if (kind == 1) {
            f.paragraph->insertString(String::create(std::u16string(u"W")).get(), p.get());
            edited.lengthChange = 1;
        } else if (p->uiBlockIndex() < uint32_t(block->blockLength())) {
            const uint32_t count = std::min<uint32_t>(1 + next(12), uint32_t(block->blockLength()) - p->uiBlockIndex());
            block->deleteCharactersInRange(p->uiBlockIndex(), count);
            block->setWidth(0);
            edited.lengthChange = -int32_t(count);
        }
        bool changed = false;
        if (round % 2 == 0)
            f.paragraph->recalculateLinesAfterEditAt(Rect{Point{}, Size{float(width), 0}}, &changed, at, edited);
        else f.paragraph->recalculateLinesAfterEditAt(Rect{Point{}, Size{float(width), 0}}, &changed, at);
        if (f.paragraph->lines()->objectAtIndex(0) == firstLine.get()) ++kept;
        if (f.paragraph->lines()->lastObject() == lastLine.get()) ++takenUp;
        const std::string afterEdit = describeLayout(f.paragraph);
        EXPECT_TRUE(f.paragraph->verifyLines());
        layOut(f, width);
        ASSERT_EQ(afterEdit, describeLayout(f.paragraph)) << "round " << round << " at " << at;
    }
    // Most edits fall past the first lines: those lines were kept, not broken again.
    EXPECT_GT(kept, 60);
    // Past the edit, the lines break as they did: from where a new line begins as a dropped one
    // began, they were taken up again, not broken again.
    EXPECT_GT(takenUp, 20);

    // A change of zoom re-measures lines without breaking them: nothing goes on from them.
    f.paragraph->setAlignment(0);
    layOut(f, width);
    f.view->setScaleFactor(2.0f);
    f.paragraph->resizeLines();
    Ref<Object> firstLine = f.paragraph->lines()->objectAtIndex(0);
    f.paragraph->recalculateLinesAfterEditAt(Rect{Point{}, Size{float(width), 0}}, nullptr,
                                             f.paragraph->getCharacterCount() - 1);
    EXPECT_NE(f.paragraph->lines()->objectAtIndex(0), firstLine.get());
    const std::string afterZoom = describeLayout(f.paragraph);
    layOut(f, width);
    EXPECT_EQ(afterZoom, describeLayout(f.paragraph));
}

}  // namespace
}  // namespace tsr

// Caret placement measured with the pinned face: taps on left, centred, right and justified lines
// land before or after the character under them, and positions are drawn where the text is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "platform/graphics/Picture.h"
#include "tests/app/wordprocessor/ContainerTestSupport.h"

namespace tsr {
namespace {

using lighttest::PinnedFontView;
using lighttest::textBlock;

// Large type, so that a quarter of the narrowest character is well above the one pixel that
// truncating positions to whole pixels may move them.
Ref<StyleChange> placementStyle() {
    return make<StyleChange>(false, false, false, 0, 40.0f, kLightOpaqueBlack, kLightNoColor);
}

struct PlacementFixture {
    Ref<Document> document = make<Document>();
    Ref<PinnedFontView> view = make<PinnedFontView>(1.0f);
    Ref<Paragraph> paragraph = make<Paragraph>();

    explicit PlacementFixture(int32_t width = 600) {
        document->registerView(view.get());
        document->AddObject(paragraph);
        document->setWidth(width);
    }
    void setText(std::u16string_view text, int32_t alignment) {
        paragraph->removeAllBlocks();
        paragraph->AddObject(textBlock(text, placementStyle()));
        paragraph->setAlignment(alignment);
        document->recalculateLines();
    }
    float widthOf(std::u16string_view text) const {
        Ref<StyleChange> style = placementStyle();
        return view->FontFromStyle(style.get())->widthOfString(text);
    }
    Ref<InsertionPoint> tap(float x, float y) const {
        Ref<InsertionPoint> p = make<InsertionPoint>();
        document->updateInsertionPoint(p.get(), Point{x, y});
        return p;
    }
    Line* line(int32_t index) const { return cast<Line>(paragraph->lines()->objectAtIndex(uint32_t(index))); }
};

TEST(LightCaretPlacement, ATapLandsBeforeOrAfterTheCharacterUnderItInEveryAlignment) {
    const std::u16string text = u"Wave MOW ox";
    for (int32_t alignment : {0, 1, 2}) {
        PlacementFixture f;
        f.setText(text, alignment);
        ASSERT_EQ(f.paragraph->lines()->count(), 1u);
        Line* line = f.line(0);
        const int32_t slack = 600 - int32_t(line->width());
        const float shift = alignment == 1 ? float(slack / 2) : alignment == 2 ? float(slack) : 0.0f;
        const float y = f.document->YFromLine(line) + 1;
        for (uint32_t i = 0; i < text.size(); ++i) {
            const float left = shift + f.widthOf(std::u16string_view(text).substr(0, i));
            const float right = shift + f.widthOf(std::u16string_view(text).substr(0, i + 1));
            const float quarter = (right - left) / 4;
            EXPECT_EQ(f.tap(left + quarter, y)->uiBlockIndex(), i) << "alignment " << alignment << ", char " << i;
            EXPECT_EQ(f.tap(right - quarter, y)->uiBlockIndex(), i + 1) << "alignment " << alignment << ", char " << i;
        }
        // Left of the line: its start; right of its end: after its last character.
        EXPECT_EQ(f.tap(shift - 30, y)->uiBlockIndex(), 0u);
        const Ref<InsertionPoint> end = f.tap(599, y);
        EXPECT_EQ(end->uiBlockIndex(), uint32_t(text.size()));
        EXPECT_EQ(end->pt().x, float(int32_t(shift + f.widthOf(text))));
        EXPECT_EQ(end->paragraph(), f.paragraph.get());
    }
}

TEST(LightCaretPlacement, AJustifiedLineIsStretchedForTapsAndCaretsButNotTheLastLine) {
    // The first line a few pixels short of the width, so that the stretch is spread thin: a tap on
    // either half of a character stays on that half.
    const std::u16string text = u"MOW MOW MOW aaaa MOW";
    PlacementFixture f(400);
    f.setText(text, 0);
    const uint32_t end = f.line(0)->uiEndIndexWithinBlock();
    const int32_t width = int32_t(f.line(0)->width()) + 4;
    f.document->setWidth(width);
    f.setText(text, 3);
    ASSERT_EQ(f.paragraph->lines()->count(), 2u);
    Line* first = f.line(0);
    ASSERT_EQ(first->uiEndIndexWithinBlock(), end);
    ASSERT_GT(first->extraWidthBetween(0, int32_t(end)), 0);
    const float y = f.document->YFromLine(first) + 1;
    auto caretX = [&](uint32_t i) {
        return float(int32_t(f.widthOf(std::u16string_view(text).substr(0, i))) +
                     first->extraWidthBetween(0, int32_t(i)));
    };
    for (uint32_t i = 0; i + 1 < end; ++i) {
        const float quarter = (caretX(i + 1) - caretX(i)) / 4;
        EXPECT_EQ(f.tap(caretX(i) + quarter, y)->uiBlockIndex(), i) << i;
        EXPECT_EQ(f.tap(caretX(i + 1) - quarter, y)->uiBlockIndex(), i + 1) << i;
        Ref<InsertionPoint> p = make<InsertionPoint>();
        p->setParagraph(f.paragraph);
        p->setBlock(f.paragraph->blockAtIndex(0));
        p->setUiBlockIndex(i);
        f.document->updateInsertionPointPosition(p.get());
        EXPECT_EQ(p->pt().x, caretX(i)) << i;
    }
    // The last line has no extra widths.
    Line* last = f.line(1);
    Ref<InsertionPoint> p = make<InsertionPoint>();
    p->setParagraph(f.paragraph);
    p->setBlock(f.paragraph->blockAtIndex(0));
    p->setUiBlockIndex(uint32_t(text.size()));
    f.document->updateInsertionPointPosition(p.get());
    EXPECT_EQ(p->pt().x, float(int32_t(f.widthOf(std::u16string_view(text).substr(last->uiStartIndexWithinBlock())))));
    EXPECT_EQ(p->pt().y, f.document->YFromLine(last));
}

TEST(LightCaretPlacement, TapsBelowTheTextOnBlankLinesAndOnPictures) {
    PlacementFixture f(170);
    f.setText(u"First second", 0);
    ASSERT_EQ(f.paragraph->lines()->count(), 2u);
    // Below the last line: the end of the last line, whatever the x.
    const Ref<InsertionPoint> below = f.tap(3, 5000);
    EXPECT_EQ(below->uiBlockIndex(), 12u);
    EXPECT_EQ(below->pt().y, f.document->YFromLine(f.line(1)));

    // A blank line takes the left margin as x: its start.
    Ref<Paragraph> blank = f.document->NewParagraph();
    blank->setWidth(170);
    f.document->recalculateLines();
    const Ref<InsertionPoint> onBlank = f.tap(150, f.document->YFromLine(blank->firstLine()) + 1);
    EXPECT_EQ(onBlank->paragraph(), blank.get());
    EXPECT_EQ(onBlank->uiBlockIndex(), 0u);

    // A picture counts as one place: left of its middle before it, right of it after.
    Ref<Paragraph> pictured = f.document->NewParagraph();
    Ref<Picture> image = make<Picture>(40, 20, PixelLayout::RGBA, std::vector<uint8_t>(40 * 20 * 4, 0x80));
    pictured->removeAllBlocks();
    pictured->AddObject(make<ImageBlock>(image, placementStyle()));
    f.document->recalculateLines();
    const float y = f.document->YFromLine(pictured->firstLine()) + 1;
    const Ref<InsertionPoint> beforeImage = f.tap(15, y), afterImage = f.tap(25, y);
    EXPECT_EQ(beforeImage->paragraph(), pictured.get());
    EXPECT_EQ(beforeImage->uiBlockIndex(), 0u);
    EXPECT_EQ(afterImage->uiBlockIndex(), 1u);
    EXPECT_EQ(afterImage->pt().x, 40.0f);
    // The picture's top-left is its line's start.
    EXPECT_EQ(f.document->pointOfBlock(pictured->blockAtIndex(0)).y, f.document->YFromLine(pictured->firstLine()));
}

TEST(LightCaretPlacement, AlignmentShiftsUndoExactlyForOddSlack) {
    PlacementFixture f(601);
    f.setText(u"ab", 1);
    Line* line = f.line(0);
    if ((601 - int32_t(line->width())) % 2 == 0) f.document->DocumentObjectContainer::setWidth(602);
    const int32_t slack = f.document->width() - int32_t(line->width());
    ASSERT_EQ(slack % 2, 1);
    for (int32_t alignment : {0, 1, 2, 3}) {
        for (int32_t x : {0, 7, -3, 250}) {
            int32_t moved = x;
            f.document->adjustX(&moved, line, alignment);
            const int32_t wanted = alignment == 1 ? x + slack / 2 : alignment == 2 ? x + slack : x;
            EXPECT_EQ(moved, wanted) << alignment;
            f.document->unAdjustX(&moved, line, alignment);
            EXPECT_EQ(moved, x) << alignment;
        }
    }
}

TEST(LightCaretPlacement, PositionsAreDrawnAfterTheBlocksBeforeThemAndOnTheirLines) {
    PlacementFixture f;
    f.paragraph->removeAllBlocks();
    f.paragraph->AddObject(textBlock(u"Wave ", placementStyle()));
    Ref<StyleChange> bold = placementStyle();
    bold->setBold(true);
    f.paragraph->AddObject(textBlock(u"MOW", bold));
    f.document->recalculateLines();
    Line* line = f.line(0);
    Block* second = f.paragraph->blockAtIndex(1);
    EXPECT_EQ(f.document->XOfBlock(second, line), float(f.paragraph->blockAtIndex(0)->width()));
    Ref<InsertionPoint> p = make<InsertionPoint>();
    p->setParagraph(f.paragraph);
    p->setBlock(second);
    p->setUiBlockIndex(2);
    f.document->updateInsertionPointPosition(p.get());
    EXPECT_EQ(p->pt().x, float(f.paragraph->blockAtIndex(0)->width() + int32_t(second->widthBetween(0, 2))));

    // A caret left on a block an edit took away stands at the paragraph's left edge.
    Ref<Block> gone = second;
    f.paragraph->objects()->removeLastObject();
    f.document->updateInsertionPointPosition(p.get());
    EXPECT_EQ(p->pt().x, 0.0f);
    EXPECT_EQ(f.document->XOfBlock(gone.get(), line), 0.0f);
}

TEST(LightCaretPlacement, ATapOnATableCellPlacesTheCaretInThatCell) {
    PlacementFixture f(450);
    f.setText(u"top", 0);
    Ref<Table> table = lighttest::addTable(f.document.get(), {{{u"left"}, {u"right"}}});
    f.document->setWidth(450);
    f.document->recalculateLines();
    TableCell* cell = cast<TableRow>(table->GetObjectAtIndex(0))->cellAtIndex(1);
    auto* inCell = cast<Paragraph>(cell->firstDocumentObject());
    const float y = f.document->YFromDocumentObject(table.get()) + 25 + 2;
    // The cell starts at 25 + 200; well right of its text: after its last character.
    const Ref<InsertionPoint> p = f.tap(420, y);
    EXPECT_EQ(p->paragraph(), inCell);
    EXPECT_EQ(p->uiBlockIndex(), 5u);
    const Ref<InsertionPoint> start = f.tap(226, y);
    EXPECT_EQ(start->paragraph(), inCell);
    EXPECT_EQ(start->uiBlockIndex(), 0u);
    EXPECT_EQ(start->pt().x, 225.0f);
}

}  // namespace
}  // namespace tsr

// The light text view on screen: its geometry when a document is attached, what its drawing
// pass paints (runs on their baselines, alignment, bullets and labels, tables), the selection,
// spelling and caret painters, and zoom keeping the top line. Drawing is read back from the
// recording context, whose base space is flipped (y up from the bottom of a 1024-point page).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Classes/UI/foundation/InputLanguage.h"
#include "app/wordprocessor/view/UndoRecords.h"
#include "platform/text/CTFramesetter.h"
#include "platform/text/TextFont.h"
#include "tests/app/wordprocessor/LightViewTestSupport.h"
#include "tests/app/wordprocessor/ParagraphTestSupport.h"
#include "tests/support/ImageSimilarity.h"

namespace tsr {
namespace {

using graphics::RecordedOperation;
using lighttest::LightView;
using Kind = RecordedOperation::Kind;

// Height of the recorded page. Subtracting a recorded y from it gives the distance from the top,
// which is how the view counts.
constexpr double kPage = 1024;

// A fill's rectangle back in the view's coordinates.
Rect userRect(const RecordedOperation& op) {
    // In base space the box's origin is its lower edge, so the height has to come off as well: a
    // box at y 900 with height 50 has its top at 1024 - 900 - 50 = 74 in the view.
    const Rect box = op.path.boundingBox();
    return Rect{{box.origin.x, kPage - box.origin.y - box.size.height}, box.size};
}

// The tolerance is below 1/255, about 0.0039, so a channel that is off by one 8-bit step still
// fails.
bool sameColour(const graphics::Color& c, double r, double g, double b, double a) {
    return std::fabs(c.red - r) < 1e-3 && std::fabs(c.green - g) < 1e-3 && std::fabs(c.blue - b) < 1e-3 &&
           std::fabs(c.alpha - a) < 1e-3;
}

TEST(LightViewGeometry, AttachingOnATabletGivesTheViewsWidthLessTheMargins) {
    LightView v(1.0f, RectMake(0, 0, 768, 1024));
    v.add(u"Hello");
    v.attach();
    // The view is 768 wide and the document keeps 10 on either side, so 748 is left for its text.
    EXPECT_EQ(v.document->width(), 748);
    EXPECT_EQ(v.document->leftMargin(), 10);
    EXPECT_EQ(v.document->rightMargin(), 10);
    EXPECT_EQ(v.document->topMargin(), 5);
    // The content runs half a view past the document's end.
    EXPECT_DOUBLE_EQ(v.view->contentSize().height, std::trunc(v.document->height()) + 512);
    EXPECT_EQ(v.view->getScaleFactor(), 1.0f);
    // A view made without a scale starts at 1.5, which is why tests that measure in plain points
    // ask for 1 explicitly.
    EXPECT_EQ(make<lighttest::PinnedFontView>(RectMake(0, 0, 100, 100))->getScaleFactor(), 1.5f);
}

TEST(LightViewGeometry, RelayoutOfOnlyEmptyParagraphsChangesNothing) {
    LightView v;
    v.add(u"");
    v.attach();
    // 123 is a width that no layout here would give. It survives the first relayout, and the
    // second one replaces it because there is now text to lay out.
    v.document->setWidth(123);
    v.view->relayoutView();
    EXPECT_EQ(v.document->width(), 123);
    v.add(u"text");
    v.view->relayoutView();
    EXPECT_EQ(v.document->width(), 748);
}

TEST(LightViewDrawing, NothingButTheBackgroundWithoutADocumentOrWithoutObjects) {
    LightView none;
    for (const auto& op : none.draw())
        EXPECT_TRUE(op.kind == Kind::Save || op.kind == Kind::Restore || op.kind == Kind::Clip);
    LightView empty;
    empty.attach();
    // The objects are removed after attaching, so the drawing pass meets a document that is
    // attached and has no children at all.
    empty.document->objects()->removeAllObjects();
    EXPECT_TRUE(LightView::only(empty.draw(), Kind::Glyphs).empty());
    EXPECT_TRUE(LightView::only(empty.draw(), Kind::Fill).empty());
}

TEST(LightViewDrawing, RunsOfMixedSizesShareTheLinesBaseline) {
    LightView v;
    Paragraph* p = v.add({u"small ", u"LARGE"}, {10, 20});
    v.attach();
    Line* line = LightView::lineAt(p, 0);
    const auto glyphs = LightView::only(v.draw(), Kind::Glyphs);
    ASSERT_EQ(glyphs.size(), 2u);
    // The document's top margin, 5 at scale 1, is where the first line starts.
    const double baseline = 5 + line->height() - line->maxdescender();
    // Both runs must sit on the line's common baseline, which is measured up from the line's
    // bottom by its deepest descender. Placing each run by its own font's metrics would set the
    // small text at a different height from the large.
    for (const auto& run : glyphs)
        EXPECT_NEAR(run.glyphs.positions[0].y, baseline, 1e-3)
            << std::string(run.glyphs.text.begin(), run.glyphs.text.end());
    // A run carries its text as laid out, the space that ends it too.
    EXPECT_EQ(glyphs[0].glyphs.text, u"small ");
    EXPECT_EQ(glyphs[1].glyphs.text, u"LARGE");
    EXPECT_GT(glyphs[0].glyphs.pointSize, 0);
    // The ratio is compared instead of the sizes themselves, because the point size used for
    // drawing need not equal the style's size.
    EXPECT_EQ(glyphs[1].glyphs.pointSize, 2 * glyphs[0].glyphs.pointSize);
}

TEST(LightViewDrawing, TextStartsAtLeastTenPointsFromTheLeftAndCentredLinesAreMovedBy) {
    struct Case {
        int32_t documentMargin, paragraphMargin, alignment;
        const char* what;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0, 0, "a margin below 10 still starts at 10"},
        {10, 20, 0, "margins add up"},
        {10, 20, 1, "centred: half of what the line leaves"},
        {10, 20, 2, "right: all of it"},
    };
    // clang-format on
    for (const Case& c : cases) {
        LightView v;
        Paragraph* p = v.add(u"word");
        v.attach();
        v.document->setLeftMargin(c.documentMargin);
        p->setLeftMargin(c.paragraphMargin);
        p->setAlignment(c.alignment);
        // Margins and alignment were changed after attaching, so the lines have to be laid out
        // again before their width is read and the page is drawn.
        v.relayout();
        Line* line = LightView::lineAt(p, 0);
        const auto glyphs = LightView::only(v.draw(), Kind::Glyphs);
        ASSERT_EQ(glyphs.size(), 1u) << c.what;
        const int32_t left = std::max(c.documentMargin + c.paragraphMargin, 10);
        const int32_t room = v.document->width() - c.paragraphMargin - int32_t(line->width());
        const int32_t shift = c.alignment == 1 ? room / 2 : c.alignment == 2 ? room : 0;
        EXPECT_NEAR(glyphs[0].glyphs.positions[0].x, left + shift, 1e-3) << c.what;
    }
}

TEST(LightViewDrawing, JustifiedLinesAreDrawnACharacterAtATimeButNotTheLast) {
    // At 200 points wide the text wraps, which the test needs: it compares a justified line with
    // the paragraph's last line, which is not stretched.
    LightView v(1.0f, RectMake(0, 0, 200, 1024));
    Paragraph* p = v.add(u"one two three four five six seven eight nine ten eleven twelve");
    v.attach();
    p->setAlignment(3);
    v.relayout();
    ASSERT_GE(p->lines()->count(), 2u);
    const auto glyphs = LightView::only(v.draw(), Kind::Glyphs);
    Line* first = LightView::lineAt(p, 0);
    Line* last = p->lastLine();
    ASSERT_NE(first->extraWidths(), nullptr);
    // Runs on the first line's baseline are single characters, moved by the extra widths; the
    // last line's are its words.
    const double firstBaseline = glyphs.front().glyphs.positions[0].y;
    double lastRight = 0;
    for (const auto& run : glyphs) {
        // Runs are sorted into lines by their baseline, since the recording holds no link from a
        // run to its line.
        if (std::fabs(run.glyphs.positions[0].y - firstBaseline) < 1e-3) {
            EXPECT_EQ(run.glyphs.text.size(), 1u);
            lastRight = std::max(lastRight, double(run.glyphs.positions[0].x));
        }
    }
    // The first line reaches further right than its natural width.
    EXPECT_GT(lastRight, 10 + first->width() - 12);
    EXPECT_EQ(glyphs.back().glyphs.text.size() > 1, true);
    EXPECT_EQ(last->extraWidths() == nullptr || glyphs.back().glyphs.text.size() > 1, true);
}

// The form repeats after three levels: numerals, letters, then Roman numerals in brackets. Level 4
// is therefore like level 1, and 12 at level 6 reads like level 3, as (xii). Letters go on after z
// with two, so 27 gives aa.
TEST(LightViewDrawing, ListLabelsCycleByLevel) {
    struct Case {
        int32_t number, level;
        std::u16string label;
    };
    // clang-format off
    const Case cases[] = {
        {1, 1, u"1."}, {1, 2, u"a."}, {1, 3, u"(i)"}, {1, 4, u"1."},
        {3, 1, u"3."}, {3, 2, u"c."}, {3, 3, u"(iii)"}, {27, 2, u"aa."}, {12, 6, u"(xii)"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(DocumentView::numberStringFromBulletNumber(c.number, c.level)->u16(), c.label)
            << c.number << " at level " << c.level;
}

TEST(LightViewDrawing, BulletsAndNumbersStandLeftOfTheFirstLineOnly) {
    // The narrow view makes the bulleted paragraph wrap, so that a dot repeated on its second line
    // would be noticed.
    LightView v(1.0f, RectMake(0, 0, 160, 1024));
    Paragraph* level0 = v.add(u"no bullet");
    Paragraph* bullet = v.add(u"a bulleted paragraph long enough to wrap");
    Paragraph* number = v.add(u"numbered");
    v.attach();
    level0->setBulleted(true);
    level0->SetLevel(0);
    bullet->setBulleted(true);
    bullet->SetLevel(1);
    // Number 0 on a bulleted paragraph means a dot. A number above 0 gives a text label instead,
    // which is why the third paragraph adds glyphs and no fill.
    bullet->SetBulletNumber(0);
    number->setBulleted(true);
    number->SetLevel(2);
    number->SetBulletNumber(2);
    v.relayout();
    const auto& ops = v.draw();
    const auto fills = LightView::only(ops, Kind::Fill);
    // One dot: the level-0 paragraph shows none, the wrapped one only beside its first line.
    ASSERT_EQ(fills.size(), 1u);
    const Rect dot = userRect(fills[0]);
    const Line* first = LightView::lineAt(bullet, 0);
    const double top = v.document->YFromDocumentObject(bullet);
    // The text starts at 10 plus the scaled margin, and the dot is looked for about 20 points to
    // the left of that. The wide tolerance pins down the side it stands on, not the exact place.
    EXPECT_NEAR(dot.origin.x + dot.size.width / 2, bullet->leftMarginScaled() + 10 - 20, 0.01 + 10);
    EXPECT_NEAR(dot.size.width, 5, 1e-6);
    EXPECT_NEAR(dot.origin.y + dot.size.height / 2, int32_t(top) + int32_t(first->height()) / 2, 1.0);
    // The label "b." ends 5 points left of the text.
    const auto glyphs = LightView::only(ops, Kind::Glyphs);
    bool found = false;
    for (const auto& run : glyphs)
        if (run.glyphs.text == u"b.") {
            found = true;
            // The label ends 5 points before the text, so the start of its last character, the
            // full stop, must lie further left still.
            EXPECT_LT(run.glyphs.positions.back().x, 10 + number->leftMarginScaled() - 5);
        }
    EXPECT_TRUE(found);
}

TEST(LightViewDrawing, TablesInTheDocumentReserveABandAndFillTheirCells) {
    LightView v;
    v.add(u"before");
    v.attach();
    Ref<Table> table = lighttest::addTable(v.document.get(), {{{u"a"}, {u"b"}}});
    table->setWidth(300);
    table->updateColumnWidths();
    auto* row = cast<TableRow>(table->GetObjectAtIndex(0));
    // An alpha byte of 0 means no background, so this cell must add no fill and the single one
    // expected below belongs to its neighbour.
    row->cellAtIndex(0)->SetCellBackgroundColor(0xFFFFFF00u);  // none
    row->cellAtIndex(1)->SetCellBackgroundColor(0x00FF00FFu);
    v.relayout();
    // The cells' widths add up to less than the table's.
    row->cellAtIndex(0)->setWidth(100);
    row->cellAtIndex(1)->setWidth(100);
    const auto& ops = v.draw();
    const auto fills = LightView::only(ops, Kind::Fill);
    ASSERT_EQ(fills.size(), 1u);
    const Rect fill = userRect(fills[0]);
    const double tableTop = v.document->YFromDocumentObject(table.get());
    const double x0 = 10 + 25 - 3;
    EXPECT_NEAR(fill.origin.x, x0 + 100, 1e-6);
    EXPECT_NEAR(fill.origin.x + fill.size.width, x0 + 300, 1e-6);
    EXPECT_NEAR(fill.origin.y, int32_t(tableTop) + 25, 1e-6);
    EXPECT_TRUE(sameColour(fills[0].color, 0, 1, 0, 1));
    // The grid's outer rectangle starts 25 points down; a table in a cell would not.
    const auto strokes = LightView::only(ops, Kind::Stroke);
    ASSERT_FALSE(strokes.empty());
    // The outline is the last stroke recorded. The table's height includes the 25-point band above
    // the grid, which is why 25 comes off the height as well as moving the top.
    const Rect outline = userRect(strokes.back());
    EXPECT_NEAR(outline.origin.y, int32_t(tableTop) + 25, 1e-6);
    EXPECT_NEAR(outline.size.height, table->height() - 25, 1e-6);
    EXPECT_EQ(strokes.back().line.dashes, (std::vector<double>{1, 1}));
    EXPECT_EQ(LightView::textOf(ops), u"beforeab");
}

TEST(LightViewGeometry, ARightToLeftKeyboardRightAlignsAnEmptyFirstParagraphOnly) {
    struct Case {
        const char16_t* language;
        const char16_t* firstText;
        int32_t alignment;
    };
    const Case cases[] = {{u"he-IL", u"", 2}, {u"ar-SA", u"", 2}, {u"he", u"text", 0}, {u"en", u"", 0}};
    for (const Case& c : cases) {
        // The language is set before the view exists because attaching is the moment at which the
        // first paragraph's alignment is chosen. A first paragraph that already has text keeps its
        // alignment.
        SetCurrentInputModeLanguage(String::literal(c.language).get());
        LightView v;
        Paragraph* first = v.add(std::u16string(c.firstText));
        v.attach();
        EXPECT_EQ(first->alignment(), c.alignment) << std::string(c.language, c.language + 2);
    }
    // The language is shared by the whole process, so it has to be put back or later tests would
    // open their empty documents right-aligned.
    SetCurrentInputModeLanguage(nullptr);
}

TEST(LightViewDrawing, InlineImagesStandOnTheLinesBottomAndAMissingOneDrawsNothing) {
    LightView v;
    Paragraph* p = v.add(u"before ");
    Ref<ImageBlock> image = lighttest::ParagraphFixture::picture();
    // The picture goes in between two text blocks of the same paragraph, so the order of drawing
    // can be checked on both of its sides.
    p->AddObject(image);
    p->AddObject(lighttest::textBlock(u" after", LightView::style()));
    v.attach();
    Line* line = LightView::lineAt(p, 0);
    const auto& ops = v.draw();
    const auto images = LightView::only(ops, Kind::Image);
    ASSERT_EQ(images.size(), 1u);
    // The picture's bottom edge on the line's bottom, after the first run.
    const Point bottomLeft = images[0].ctm.apply(Point{0, 0});
    const Point topRight =
        images[0].ctm.apply(Point{double(images[0].image->width()), double(images[0].image->height())});
    const double lineBottom = 5 + line->height();
    EXPECT_NEAR(std::max(kPage - bottomLeft.y, kPage - topRight.y), lineBottom, 0.01);
    EXPECT_NEAR(std::fabs(topRight.y - bottomLeft.y), image->GetDisplayHeight(), 0.01);
    const auto glyphs = LightView::only(ops, Kind::Glyphs);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_LT(glyphs[0].glyphs.positions.back().x, std::min(bottomLeft.x, topRight.x));
    EXPECT_GT(glyphs[1].glyphs.positions[0].x, std::max(bottomLeft.x, topRight.x));
    // Selected, it gets eight handles; without its picture it draws nothing.
    v.view->selectedImageBlock = image;
    // The paragraph has no other fills, so the count is that of the handles alone.
    EXPECT_EQ(LightView::only(v.draw(), Kind::Fill).size(), 8u);
    LightView missing;
    // An image block without its picture must get through layout and drawing without painting an
    // image, as can happen in a document whose picture could not be found.
    missing.add(u"")->AddObject(make<ImageBlock>(nullptr, LightView::style()));
    missing.attach();
    EXPECT_TRUE(LightView::only(missing.draw(), Kind::Image).empty());
}

TEST(LightViewSelection, MarkedTextOverTwoLinesIsHighlightedFromItsStartToItsEnd) {
    LightView v(1.0f, RectMake(0, 0, 160, 1024));
    Paragraph* p = v.add(u"marked text that wraps onto a second line");
    v.attach();
    ASSERT_GE(p->lines()->count(), 2u);
    v.view->rangeOfMarkedText = lighttest::SelectionTestBody::range(p, 2, p, p->getCharacterCount() - 3);
    // A position's point comes from the current layout, so both ends are updated after attaching
    // and before the painted rectangles are compared with them.
    v.document->updateInsertionPointPosition(v.view->rangeOfMarkedText->ipstart());
    v.document->updateInsertionPointPosition(v.view->rangeOfMarkedText->ipend());
    const auto fills = LightView::only(v.draw(), Kind::Fill);
    ASSERT_GE(fills.size(), 2u);
    EXPECT_NEAR(userRect(fills.front()).origin.x, v.view->rangeOfMarkedText->ipstart()->pt().x, 1e-6);
    const Rect last = userRect(fills.back());
    EXPECT_NEAR(last.origin.x + last.size.width, v.view->rangeOfMarkedText->ipend()->pt().x, 1e-6);
}

TEST(LightViewSelection, ARangeOnOneLineIsOneRectangleInItsColourWithAnOptionalOutline) {
    LightView v;
    Paragraph* p = v.add(u"select some words here");
    v.attach();
    // Characters 7 to 11 are the word "some", which lies within the first line.
    Ref<SelectionRange> range = lighttest::SelectionTestBody::range(p, 7, p, 11);
    v.document->updateInsertionPointPosition(range->ipstart());
    v.document->updateInsertionPointPosition(range->ipend());
    for (const bool outline : {false, true}) {
        const auto& ops = v.record([&] { v.view->drawSelectionForRange(range.get(), false, outline); });
        const auto fills = LightView::only(ops, Kind::Fill);
        ASSERT_EQ(fills.size(), 1u);
        const Rect box = userRect(fills[0]);
        EXPECT_NEAR(box.origin.x, range->ipstart()->pt().x, 1e-6);
        EXPECT_NEAR(box.size.width, range->ipend()->pt().x - range->ipstart()->pt().x, 1e-6);
        EXPECT_NEAR(box.size.height, LightView::lineAt(p, 0)->height(), 1e-6);
        // The default colour is packed as red, green, blue and alpha bytes; 0x64 is 100, which
        // makes an alpha of about 0.39. The colour for a range over several lines is a different
        // one.
        EXPECT_TRUE(sameColour(fills[0].color, 0x19 / 255.0, 0x80 / 255.0, 0xF0 / 255.0, 0x64 / 255.0));
        EXPECT_EQ(LightView::only(ops, Kind::Stroke).size(), outline ? 1u : 0u);
    }
}

TEST(LightViewSelection, ARangeOverLinesFillsThemWithTheSelectionBlueAndNoOutline) {
    LightView v(1.0f, RectMake(0, 0, 160, 1024));
    Paragraph* p = v.add(u"one two three four five six seven eight nine ten eleven twelve thirteen fourteen");
    v.attach();
    ASSERT_GE(p->lines()->count(), 3u);
    Ref<SelectionRange> range = lighttest::SelectionTestBody::range(p, 1, p, p->getCharacterCount() - 1);
    v.document->updateInsertionPointPosition(range->ipstart());
    v.document->updateInsertionPointPosition(range->ipend());
    // An outline and a red colour are asked for on purpose: over several lines neither is used,
    // and the fixed blue at alpha 0.3 is painted without a stroke.
    const auto& ops = v.record([&] { v.view->drawSelectionForRange(range.get(), false, true, 0xFF0000FFu); });
    const auto fills = LightView::only(ops, Kind::Fill);
    // The range leaves out just the first and last characters, so it touches each line and there
    // is one fill per line.
    EXPECT_EQ(fills.size(), p->lines()->count());
    for (const auto& f : fills) EXPECT_TRUE(sameColour(f.color, 0.1, 0.5, 0.9, 0.3));
    EXPECT_TRUE(LightView::only(ops, Kind::Stroke).empty());
    // Start line from the start's x to the line's end; end line from the left edge to the end's x.
    EXPECT_NEAR(userRect(fills.front()).origin.x, range->ipstart()->pt().x, 1e-6);
    EXPECT_NEAR(userRect(fills.back()).origin.x + userRect(fills.back()).size.width, range->ipend()->pt().x, 1e-6);
}

TEST(LightViewSelection, FromATableCellIntoALaterParagraphHighlightsTheWholeTable) {
    LightView v;
    v.attach();
    Ref<Table> table = lighttest::addTable(v.document.get(), {{{u"cell one"}, {u"cell two"}}});
    table->setWidth(400);
    table->updateColumnWidths();
    Paragraph* after = v.add(u"after the table");
    v.relayout();
    Paragraph* cell = lighttest::SelectionTestBody::cellParagraph(table.get(), 0, 0);
    Ref<SelectionRange> range = lighttest::SelectionTestBody::range(cell, 2, after, 5);
    // The start lies in a cell and the end in the document, so each is updated by the container
    // that holds its paragraph.
    cast<DocumentObjectContainer>(cell->parent())->updateInsertionPointPosition(range->ipstart());
    v.document->updateInsertionPointPosition(range->ipend());
    v.view->selectedRange()->fromSelectionRange(range.get());
    const auto& ops = v.record([&] { v.view->drawSelection(); });
    const auto fills = LightView::only(ops, Kind::Fill);
    ASSERT_GE(fills.size(), 2u);
    const Rect whole = userRect(fills[0]);
    // The highlight starts at 10 + 25 - 2 = 33, covers the table's 400 points and skips the
    // 25-point band above the grid. It takes in the whole table although the range starts two
    // characters into the first cell.
    EXPECT_NEAR(whole.origin.x, int32_t(10 + 25 - 2), 1e-6);
    EXPECT_NEAR(whole.size.width, 400, 1e-6);
    EXPECT_NEAR(whole.size.height, table->height() - 25, 1e-6);
    // The end line to the end's x, then one handle only: a bar and one knob's circles.
    EXPECT_NEAR(userRect(fills[1]).origin.x + userRect(fills[1]).size.width, range->ipend()->pt().x, 1e-6);
    // Each handle paints one gradient for its knob. A start inside a table gets none, so the
    // single stroke and gradient belong to the end.
    EXPECT_EQ(LightView::only(ops, Kind::Stroke).size(), 1u);
    EXPECT_EQ(LightView::only(ops, Kind::RadialGradient).size(), 1u);
}

TEST(LightViewSelection, NoHandlesWhileAnImageIsSelected) {
    LightView v;
    Paragraph* p = v.add(u"two words");
    v.attach();
    v.view->selectedRange()->fromSelectionRange(lighttest::SelectionTestBody::range(p, 0, p, 3).get());
    v.view->updateInsertionPointPosition();
    // One gradient for each end of the selection. This first count shows that the handles do
    // appear, so the empty result with an image selected is not due to a missing selection.
    EXPECT_EQ(LightView::only(v.record([&] { v.view->drawSelection(); }), Kind::RadialGradient).size(), 2u);
    v.view->selectedImageBlock = lighttest::ParagraphFixture::picture();
    EXPECT_TRUE(LightView::only(v.record([&] { v.view->drawSelection(); }), Kind::RadialGradient).empty());
}

TEST(LightViewSelection, AMisspellingIsUnderlinedAlongItsFirstLineOnly) {
    LightView v(1.0f, RectMake(0, 0, 160, 1024));
    Paragraph* p = v.add(u"one two three four five six seven eight");
    v.attach();
    ASSERT_GE(p->lines()->count(), 2u);
    // A range over a line break, as the model keeps it.
    Ref<SelectionRange> error = lighttest::SelectionTestBody::range(p, 4, p, p->getCharacterCount() - 2);
    v.document->updateInsertionPointPosition(error->ipstart());
    v.document->updateInsertionPointPosition(error->ipend());
    p->spellingErrors()->addObject(error);
    const auto strokes = LightView::only(v.record([&] { v.view->drawSpellErrorsForParagraph(p); }), Kind::Stroke);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].line.dashes, (std::vector<double>{4, 4}));
    EXPECT_EQ(strokes[0].line.width, 2);
    const Rect under = userRect(strokes[0]);
    // The line is drawn at the bottom of the first text line: the top of the range's start plus
    // that line's height. The rest of the range, on the following lines, adds no stroke.
    EXPECT_NEAR(under.origin.y, error->ipstart()->pt().y + LightView::lineAt(p, 0)->height(), 1e-6);
    EXPECT_TRUE(sameColour(strokes[0].color, 0.8, 0, 0, 1));
    // The range's ends hold the paragraph that holds the range.
    p->clearSpellingErrors();
}

TEST(LightViewSelection, TheCaretIsTwoPointsWideEndingAtThePositionAndNotDrawnDuringALongPress) {
    LightView v;
    Paragraph* p = v.add(u"caret");
    v.attach();
    // The index is turned into a block position first, and only then can the document work out
    // where on the page it lies.
    p->updateInsertionPointFromCharIndex(v.view->insertionPoint(), 3);
    v.document->updateInsertionPointPosition(v.view->insertionPoint());
    v.view->setCaretOn(true);
    const Point at = v.view->insertionPoint()->pt();
    auto caretFills = [&] {
        // The caret is found by counting the fills of a full drawing. That works because this
        // document has no bullets, tables or selection that would add fills of their own.
        std::vector<Rect> out;
        for (const auto& f : LightView::only(v.draw(), Kind::Fill)) out.push_back(userRect(f));
        return out;
    };
    std::vector<Rect> shown = caretFills();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NEAR(shown[0].origin.x, at.x - 2, 1e-6);
    EXPECT_NEAR(shown[0].size.width, 2, 1e-6);
    EXPECT_NEAR(shown[0].size.height, LightView::lineAt(p, 0)->height(), 1e-6);
    // A long press hides the caret in the view's own drawing pass but leaves it switched on, so a
    // direct call to the caret painter still produces it.
    v.view->longPress = true;
    EXPECT_TRUE(caretFills().empty());
    // The loupe still gets it into its own context.
    EXPECT_EQ(LightView::only(v.record([&] { v.view->drawCaretInContext(graphics::GetCurrentContext()); }), Kind::Fill)
                  .size(),
              1u);
    v.view->longPress = false;
    v.view->setCaretOn(false);
    EXPECT_TRUE(caretFills().empty());
}

TEST(LightViewZoom, StepsAndLimits) {
    struct Case {
        float in, step;
    };
    // Rounding goes to the nearest step, so 1.4 becomes 1.5 and 2.95 becomes 3.0, and values
    // outside are held at 0.3 and 3.0. The comparison has a tolerance because steps such as 0.3
    // have no exact float.
    const Case cases[] = {{0.1f, 0.3f}, {1.4f, 1.5f}, {5.0f, 3.0f}, {0.9f, 0.9f}, {2.95f, 3.0f}};
    for (const Case& c : cases) EXPECT_NEAR(DocumentView::roundToNearestScaleFactor(c.in), c.step, 1e-5) << c.in;
    // The pinch multiplies the scale in force, here 1.5. 1.5 * 3 = 4.5 is held at 3, and 1.5 *
    // 0.25 = 0.375 is raised to 0.7, a higher floor than that of the rounding above.
    for (const auto& [pinch, scale] : std::vector<std::pair<double, float>>{{3.0, 3.0f}, {0.25, 0.7f}}) {
        LightView v(1.5f);
        v.add(u"zoom");
        v.attach();
        v.view->scrollViewDidEndZoomingWithViewAtScale(v.view.get(), nullptr, pinch);
        EXPECT_FLOAT_EQ(v.view->getScaleFactor(), scale);
    }
}

TEST(LightViewZoom, TheLineAtTheTopOfTheScreenStaysThereAndTheOffsetStartsAtTheLeft) {
    LightView v(1.5f, RectMake(0, 0, 300, 400));
    for (int i = 0; i < 40; ++i)
        v.add(u"paragraph " + std::u16string(1, char16_t(u'A' + i % 26)) + u" with several words to wrap over lines");
    v.attach();
    Paragraph* target = cast<Paragraph>(v.document->GetObjectAtIndex(20));
    Line* line = LightView::lineAt(target, 1);
    // One point below the line's top puts the offset inside that line, so it is clearly the one at
    // the top of the screen. The x of 7 is there to be reset to 0.
    v.view->setContentOffset(Point{7, v.document->YFromLine(line) + 1});
    // A scroll view asks for the view to zoom when a pinch starts and reports the scale when it
    // ends, and the test keeps that order so the view can note its top line first.
    v.view->viewForZoomingInScrollView(v.view.get());
    Ref<InsertionPoint> start = make<InsertionPoint>();
    start->setParagraph(target);
    start->setBlock(line->startBlock());
    start->setUiBlockIndex(line->uiStartIndexWithinBlock());
    // The character index is what can be compared across the zoom. The new scale of 1.5 * 0.5 =
    // 0.75 breaks the lines elsewhere, so the line itself and its number in the paragraph no
    // longer mean the same text.
    const int32_t index = target->charIndexOfInsertionPoint(start.get());
    v.view->scrollViewDidEndZoomingWithViewAtScale(v.view.get(), nullptr, 0.5);
    EXPECT_EQ(v.view->contentOffset().x, 0);
    Ref<InsertionPoint> now = make<InsertionPoint>();
    target->updateInsertionPointFromCharIndex(now.get(), index);
    v.document->updateInsertionPointPosition(now.get());
    // After the zoom, the line now holding that character must start exactly at the top of the
    // view.
    EXPECT_NEAR(v.view->contentOffset().y, now->pt().y, 1e-3);
    EXPECT_EQ(v.document->documentObjectFromY(float(v.view->contentOffset().y) + 0.5f), target);
}

// Lines drawn from the glyphs their faces keep for the words look as the same lines shaped whole
// when drawn, pixel for pixel: the first drawing, which keeps them, and the next, which finds
// them; for scripts, sizes, bold, italic, underline and colours, tabs, every alignment and
// right-to-left text.
TEST(LightViewDrawing, LinesDrawnFromKeptGlyphsLookAsLinesShapedWhole) {
    struct Case {
        const char* what;
        std::vector<std::u16string> runs;
        std::vector<float> sizes;
        bool bold = false, italic = false, underline = false;
        int32_t alignment = 0;
    };
    const std::u16string words =
        u"AVATAR To Tell Wavy office affluent fjord; A T Y. Lines wrap over words repeated, words repeated again";
    // clang-format off
    const std::vector<Case> cases = {
        {"kerning pairs, ligatures and spaces the face kerns", {words}, {}},
        {"Greek, Cyrillic and marks", {u"Καλημέρα κόσμε και πάλι, Привет мир и всё, cafe\u0301 na\u0308ive e\u0301"}, {}},
        {"sizes changing on a line", {u"small words then ", u"LARGE WORDS TO ", u"small again and on"}, {8, 18, 10}},
        {"bold, italic and underlined", {words}, {}, true, true, true},
        {"tabs", {u"a\tcolumn\tof\ttabs and words after them, on and on"}, {}},
        {"centred", {words}, {}, false, false, false, 1},
        {"right", {words}, {}, false, false, false, 2},
        {"justified", {words + u" " + words}, {}, false, false, false, 3},
        {"right to left", {u"שלום עולם and مرحبا بالعالم again, שלום once more"}, {}},
        {"runs of spaces", {u"  leading and   inner   spaces,   more   spaced   words   over   two   lines and trailing  "}, {}},
    };
    // clang-format on
    const bool was = text::ShapingCacheEnabled();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LightView v(1.0f, RectMake(0, 0, 260, 160));
        Paragraph* p = v.add(c.runs, c.sizes);
        for (int32_t k = 0; k < p->blockCount(); ++k)
            if (StyleChange* style = p->blockAtIndex(k)->style()) {
                style->setBold(c.bold);
                style->setItalic(c.italic);
                style->setUnderline(c.underline);
                // Neighbouring blocks get different colours, so a run drawn with the wrong block's
                // style changes the picture.
                style->setColor(k % 2 ? 0x2050C0FFu : kLightOpaqueBlack);
            }
        p->setAlignment(c.alignment);
        v.attach();
        v.relayout();
        // The text has to wrap, since the case is meant to cover line ends and the spaces there as
        // well as the words.
        ASSERT_GE(p->lines()->count(), 2u);
        auto pixels = [&] {
            // A fresh white bitmap for each drawing keeps one picture from showing through in the
            // next. The layout is done once before, so the three pictures share the same line
            // breaks and differ only in where the glyphs come from.
            Ref<graphics::Context> context = graphics::CreateBitmapContext(260, 160);
            context->setFillColor(graphics::Color::whiteColor());
            context->fillRect(RectMake(0, 0, 260, 160));
            v.view->drawRect(v.view->bounds(), context.get());
            return testing::GreyOfImage(*context->makeImage());
        };
        text::SetShapingCacheEnabled(false);
        const std::vector<double> whole = pixels();
        text::SetShapingCacheEnabled(true);
        const std::vector<double> first = pixels();
        const std::vector<double> again = pixels();
        // The grey values are compared exactly. A tolerance would let small shifts in glyph
        // positions pass.
        EXPECT_TRUE(first == whole);
        EXPECT_TRUE(again == whole);
        EXPECT_LT(*std::min_element(whole.begin(), whole.end()), 128) << "nothing drawn";
    }
    text::SetShapingCacheEnabled(was);
}

// The view's picture, white under it, with the context's user space scaled first.
std::vector<double> pictureOf(DocumentView* view, uint32_t width, uint32_t height, double scale, double shiftX) {
    Ref<graphics::Context> context = graphics::CreateBitmapContext(width, height);
    // White is painted before the scaling, so it covers the bitmap's real pixels whatever scale is
    // used.
    context->setFillColor(graphics::Color::whiteColor());
    context->fillRect(RectMake(0, 0, width, height));
    context->scaleCTM(scale, scale);
    // The shift comes after the scaling and is therefore in unscaled units: -10/3 at a scale of
    // 1.5 moves the picture 5 pixels to the left.
    context->translateCTM(shiftX, 0);
    view->drawRect(view->bounds(), context.get());
    Ref<graphics::Image> image = context->makeImage();
    // A light blur evens out differences in edge smoothing, which are expected when the same text
    // is drawn at two sizes.
    return testing::GaussianBlurred(testing::GreyOfImage(*image), int(width), int(height), 1.0);
}

TEST(LightViewZoom, AZoomedViewLooksLikeTheSameViewDrawnAtOneAndScaled) {
    const std::vector<std::u16string> texts = {u"Zoomed text is laid out again,", u"", u"not magnified:",
                                               u"ÄÖÜ äöü ß Ελληνικά", u"the end."};
    LightView zoomed(1.5f, RectMake(0, 0, 300, 200));
    // 300 / 1.5 = 200 and 200 / 1.5 = 133.3, rounded up so that the scaled view still fills the
    // bitmap's height.
    LightView plain(1.0f, RectMake(0, 0, 200, 134));
    for (LightView* v : {&zoomed, &plain}) {
        for (const std::u16string& text : texts) v->add(text);
        v->attach();
    }
    // The text's left edge stays 10 points from the view's at any zoom: lined up for the comparison.
    const std::vector<double> a = pictureOf(zoomed.view.get(), 300, 200, 1.0, 0);
    // The plain text starts at 10, which scaling takes to 15; the shift of 5 pixels brings it back
    // to 10, where the zoomed text starts.
    const std::vector<double> b = pictureOf(plain.view.get(), 300, 200, 1.5, -10.0 / 3);
    const double ssim = testing::StructuralSimilarity(a, b, 300, 200);
    RecordProperty("ssim", std::to_string(ssim));
    // The text is laid out anew at the larger size, so likeness is asked for and not identity.
    EXPECT_GE(ssim, 0.9);
    // And something was drawn: a blank picture against a blank one would say nothing.
    double darkest = 255;
    for (const double g : a) darkest = std::min(darkest, g);
    EXPECT_LT(darkest, 128);
}

// A record whose redo fails.
class FailingRedo : public UndoBase {
public:
    int undone = 0;
    void PerformUndo() override { ++undone; }
    void PerformRedo() override { throw std::runtime_error("cannot"); }
};

TEST(LightViewUndo, OpenStepsCloseOnUndoAndARaisingRedoIsAbandoned) {
    LightView v;
    v.add(u"text");
    v.attach();
    std::vector<Ref<FailingRedo>> records;
    for (int i = 0; i < 3; ++i) {
        // Passing false leaves the undo step open, so the three records gather in a single group
        // and the level stays at 1.
        records.push_back(make<FailingRedo>());
        v.view->AddUndoObject(records.back(), false);
    }
    EXPECT_EQ(v.view->undoManager()->groupingLevel(), 1);
    // The open group is closed first and then undone as one step, which is why one call reaches
    // the three records.
    v.view->performUndo();
    EXPECT_EQ(v.view->undoManager()->groupingLevel(), 0);
    for (const auto& r : records) EXPECT_EQ(r->undone, 1);
    EXPECT_TRUE(v.view->undoManager()->canRedo());
    // The record's redo throws, and performRedo has to keep that exception from reaching its
    // caller.
    EXPECT_NO_THROW(v.view->performRedo());
    // Nothing to undo still closes an open step.
    v.view->AddUndoObject(make<FailingRedo>(), false);
    // The records are dropped while the step is still open. Undo must bring the level back to 0
    // all the same, or later edits would be added to a group that never ends.
    v.view->cleanupUndoRedoObjects();
    v.view->performUndo();
    EXPECT_EQ(v.view->undoManager()->groupingLevel(), 0);
}

}  // namespace
}  // namespace tsr

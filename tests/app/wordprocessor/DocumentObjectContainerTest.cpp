#include <gtest/gtest.h>

#include <cmath>

#include "app/wordprocessor/light/DocumentObjectContainer.h"
#include "tests/app/wordprocessor/ContainerTestSupport.h"

namespace tsr {
namespace {

using lighttest::addFixed;
using lighttest::addParagraph;
using lighttest::addTable;
using lighttest::FixedHeightObject;
using lighttest::PinnedFontView;

// A document seen through a view at the zoom.
struct ZoomedDocument {
    Ref<Document> document = make<Document>();
    Ref<DocumentView> view;
    explicit ZoomedDocument(float zoom) : view(make<DocumentView>(zoom)) { document->registerView(view.get()); }
};

TEST(LightContainerLayout, AnEmptyContainerHasOnlyItsMarginsAndNothingUnderAnyY) {
    ZoomedDocument zoomed(1.5f);
    Document* document = zoomed.document.get();
    // 1.5 + 3.0 truncated once; the (empty) content adds nothing.
    document->setTopMargin(1);
    document->setBottomMargin(2);
    EXPECT_EQ(document->contentHeight(), 0.0f);
    EXPECT_EQ(document->height(), 4.0f);
    for (float y : {-1.0f, 0.0f, 1.5f, 100.0f}) EXPECT_EQ(document->documentObjectFromY(y), nullptr) << y;
    EXPECT_EQ(document->lineFromY(0), nullptr);
    EXPECT_EQ(document->firstLine(), nullptr);
    EXPECT_EQ(document->lastLine(), nullptr);
    EXPECT_TRUE(document->isEmpty());
    EXPECT_FALSE(document->containsTable());
    EXPECT_EQ(document->firstDocumentObject(), nullptr);
    document->layoutDocumentObjects();
    document->recalculateLines();
}

TEST(LightContainerLayout, HeightTruncatesTheScaledMarginsAndTheContentApart) {
    ZoomedDocument zoomed(1.5f);
    Document* document = zoomed.document.get();
    document->setTopMargin(1);
    document->setBottomMargin(2);
    addFixed(document, 10.7f);
    EXPECT_FLOAT_EQ(document->contentHeight(), 10.7f);
    // int(4.5) + int(10.7), where one truncation of the sum would give 15.
    EXPECT_EQ(document->height(), 14.0f);
}

TEST(LightContainerLayout, ChildrenStackWithTheirScaledMarginsAndHeightsAsTheyAre) {
    ZoomedDocument zoomed(2.0f);
    Document* document = zoomed.document.get();
    document->setTopMargin(5);  // the document's own offset: 10 at zoom 2
    Ref<FixedHeightObject> a = addFixed(document, 20, 3, 1);
    Ref<FixedHeightObject> b = addFixed(document, 7.5f, 0, 2);
    Ref<FixedHeightObject> c = addFixed(document, 12, 4, 0);
    document->layoutDocumentObjects();
    // a: 10 + 6 = 16, ends 16 + 20 + 2 = 38; b: 38, ends 45.5 + 4 = 49.5; c: 49.5 + 8 = 57.5, ends 69.5.
    EXPECT_FLOAT_EQ(a->layoutY(), 16.0f);
    EXPECT_FLOAT_EQ(b->layoutY(), 38.0f);
    EXPECT_FLOAT_EQ(c->layoutY(), 57.5f);
    EXPECT_FLOAT_EQ(document->contentHeight(), 59.5f);
    EXPECT_FLOAT_EQ(document->YFromDocumentObject(a.get()), 10.0f);
    EXPECT_FLOAT_EQ(document->YFromDocumentObject(b.get()), 38.0f);
    EXPECT_FLOAT_EQ(document->YFromDocumentObject(c.get()), 49.5f);
    Ref<FixedHeightObject> stranger = make<FixedHeightObject>(1);
    EXPECT_FLOAT_EQ(document->YFromDocumentObject(stranger.get()), 10.0f);

    const std::pair<float, const DocumentObject*> under[] = {
        {0.0f, a.get()},  // above the first child's margin, still the first child
        {10.0f, a.get()},   {37.9f, a.get()}, {38.0f, b.get()},  // a's exact bottom edge belongs to the next child
        {49.4f, b.get()},   {49.5f, c.get()}, {69.4f, c.get()},
        {69.5f, nullptr},  // the last child's bottom edge and below: none
        {1000.0f, nullptr},
    };
    for (const auto& [y, child] : under) EXPECT_EQ(document->documentObjectFromY(y), child) << "y " << y;
}

TEST(LightContainerLevels, TheLevelScanSkipsDeeperChildrenAndStopsAtAShallowerOne) {
    Ref<Document> document = make<Document>();
    std::vector<Ref<FixedHeightObject>> at;
    for (int32_t level : {0, 1, 2, 1, 0, 1}) {
        at.push_back(make<FixedHeightObject>(1.0f, level));
        document->addDocumentObject(at.back());
    }
    struct Case {
        int from, level, previous, next;  // -1: none
    };
    const Case cases[] = {
        {3, 1, 1, -1},  // back over the deeper 2 to the 1; forward the 0 stops the scan
        {3, 2, 2, -1},  {2, 0, 0, 4},  {1, 1, -1, 3},  // back: the 0 stops; forward: over the 2 to the 1
        {5, 1, -1, -1}, {0, 0, -1, 4},
    };
    const auto object = [&](int index) -> const DocumentObject* { return index < 0 ? nullptr : at[index].get(); };
    for (const Case& c : cases) {
        EXPECT_EQ(document->previousDocumentObject(at[c.from].get(), c.level), object(c.previous))
            << "before " << c.from << " at " << c.level;
        EXPECT_EQ(document->nextDocumentObject(at[c.from].get(), c.level), object(c.next))
            << "after " << c.from << " at " << c.level;
    }
    Ref<FixedHeightObject> stranger = make<FixedHeightObject>(1);
    EXPECT_EQ(document->previousDocumentObject(stranger.get(), 0), nullptr);
    EXPECT_EQ(document->nextDocumentObject(stranger.get()), nullptr);
    EXPECT_EQ(document->previousDocumentObject(at[0].get()), nullptr);
    EXPECT_EQ(document->nextDocumentObject(at[0].get()), at[1].get());
    EXPECT_EQ(document->lastDocumentObject(), at[5].get());
}

TEST(LightContainerAncestors, TopLevelAndImmediateChildrenAreFoundByClimbing) {
    Ref<Document> document = make<Document>();
    addParagraph(document.get(), u"before");
    Ref<Table> outer = addTable(document.get(), {{{u"a"}, {}}});
    TableCell* cell = outer->bottomRightCell();
    Ref<Table> inner = addTable(cell, {{{u"deep"}}});
    Paragraph* deep = cast<Paragraph>(inner->topLeftCell()->firstDocumentObject());
    ASSERT_TRUE(deep);
    EXPECT_EQ(outer->GetTableLevel(), 1);
    EXPECT_EQ(inner->GetTableLevel(), 2);
    // Whichever container is asked, the answer is the object in the document.
    EXPECT_EQ(document->topLevelDocumentObject(deep), outer.get());
    EXPECT_EQ(cell->topLevelDocumentObject(deep), outer.get());
    EXPECT_EQ(document->indexOfTopLevelDocumentObject(deep), 1);
    EXPECT_EQ(cell->immediateChildDocumentObject(deep), inner.get());
    EXPECT_EQ(cell->indexOfImmediateChildDocumentObject(deep), 0);
    EXPECT_EQ(cell->document(), document.get());
    EXPECT_EQ(cell->immediateChildDocumentObject(document->firstDocumentObject()), nullptr);
    EXPECT_EQ(cell->indexOfImmediateChildDocumentObject(document->firstDocumentObject()), kLightNotFound);

    Ref<DocumentObjectContainer> loose = make<DocumentObjectContainer>();
    Ref<Paragraph> orphan = addParagraph(loose.get(), u"x");
    EXPECT_EQ(loose->topLevelDocumentObject(orphan.get()), nullptr);
    EXPECT_EQ(loose->document(), nullptr);
}

TEST(LightContainerInsertionPoints, OrderIsByBlockAndIndexInOneParagraphAndByTopLevelObjectOtherwise) {
    Ref<Document> document = make<Document>();
    Ref<Paragraph> first = addParagraph(document.get(), u"one");
    first->AddObject(lighttest::textBlock(u"two"));
    Ref<Table> table = addTable(document.get(), {{{u"a", u"b"}, {u"c"}}});
    Ref<Paragraph> last = addParagraph(document.get(), u"end");
    const auto at = [](DocumentObject* paragraph, int32_t block, uint32_t index) {
        Ref<InsertionPoint> p = make<InsertionPoint>();
        p->setParagraph(paragraph);
        if (paragraph) p->setBlock(cast<Block>(paragraph->GetObjectAtIndex(block)));
        p->setUiBlockIndex(index);
        return p;
    };
    TableCell* left = table->topLeftCell();
    TableCell* right = table->bottomRightCell();
    DocumentObject* a = left->firstDocumentObject();
    DocumentObject* b = left->lastDocumentObject();
    DocumentObject* c = right->firstDocumentObject();
    struct Case {
        Ref<InsertionPoint> p, q;
        bool before;
        const char* what;
    };
    const Case cases[] = {
        {at(first.get(), 0, 1), at(first.get(), 0, 2), true, "same block, smaller index"},
        // Indexes compare unsigned: a signed compare would put 0x80000000 first.
        {at(first.get(), 0, 1), at(first.get(), 0, 0x80000000u), true, "same block, high index"},
        {at(first.get(), 0, 0x80000000u), at(first.get(), 0, 1), false, "same block, high index first"},
        {at(first.get(), 0, 2), at(first.get(), 0, 2), false, "same place"},
        {at(first.get(), 1, 0), at(first.get(), 0, 3), false, "later block"},
        {at(first.get(), 0, 3), at(first.get(), 1, 0), true, "earlier block"},
        {at(first.get(), 1, 3), at(a, 0, 0), true, "paragraph before a table"},
        {at(last.get(), 0, 0), at(c, 0, 0), false, "paragraph after a table"},
        {at(a, 0, 0), at(b, 0, 0), true, "one cell: the table orders by paragraph"},
        {at(b, 0, 0), at(a, 0, 0), false, "one cell, reversed"},
        {at(a, 0, 0), at(c, 0, 0), false, "two cells of one table: the table answers no"},
        {at(nullptr, 0, 0), at(a, 0, 0), false, "no paragraph"},
    };
    for (const Case& c : cases) EXPECT_EQ(document->insertionPoint1(c.p.get(), c.q.get()), c.before) << c.what;

    Ref<Paragraph> orphan = Paragraph::initWithText(String::literal(u"x").get());
    EXPECT_FALSE(document->insertionPoint1(at(orphan.get(), 0, 0).get(), at(last.get(), 0, 0).get()));
}

TEST(LightContainerLines, ForcedWidthCarriesFromAChildWithAWidthToTheChildrenAfterIt) {
    for (bool force : {true, false}) {
        Ref<Document> document = make<Document>();
        Ref<FixedHeightObject> a = addFixed(document.get(), 1);
        Ref<FixedHeightObject> b = addFixed(document.get(), 1);
        Ref<FixedHeightObject> c = addFixed(document.get(), 1);
        b->setWidth(300);
        document->recalculateLinesForceWidth(Rect{Point{}, Size{500, 0}}, force);
        EXPECT_EQ(a->laidOutWidth, 500.0f) << force;
        EXPECT_EQ(b->laidOutWidth, force ? 300.0f : 500.0f) << force;
        EXPECT_EQ(c->laidOutWidth, force ? 300.0f : 500.0f) << "a child of width 0 after one of 300, force " << force;
        EXPECT_EQ(c->laidOutFromLine, 0u);
    }
}

TEST(LightContainerLines, TheCaretsParagraphAloneIsReBrokenFromTheLineBeforeTheCaretsLine) {
    Ref<Document> document = make<Document>();
    Ref<PinnedFontView> view = make<PinnedFontView>(1.0f);
    document->registerView(view.get());
    Ref<Paragraph> first = addParagraph(document.get(), u"alpha beta gamma delta epsilon zeta eta theta");
    Ref<Paragraph> second = addParagraph(document.get(), u"one two three four five six seven eight nine ten");
    document->recalculateLinesForceWidth(Rect{Point{}, Size{60, 0}}, false);
    ASSERT_GE(second->lines()->count(), 3u);
    const uint32_t firstLines = first->lines()->count();
    const float secondTop = second->layoutY(), secondHeight = second->height();

    // Text added to both paragraphs; only the caret's is broken again, and the layout follows.
    cast<TextBlock>(first->blockAtIndex(0))->appendString(String::literal(u" iota kappa lambda").get());
    cast<TextBlock>(second->blockAtIndex(0))->appendString(String::literal(u" eleven twelve").get());
    Ref<InsertionPoint> caret = make<InsertionPoint>();
    caret->setParagraph(second);
    caret->setBlock(second->blockAtIndex(0));
    const float lineHeight = cast<Line>(second->lines()->objectAtIndex(0))->height();
    caret->setPt(Point{0, 2.5f * lineHeight});  // in the paragraph's third line
    bool changed = false;
    document->recalculateLines(Rect{Point{}, Size{60, 0}}, caret.get(), &changed, false);
    EXPECT_EQ(first->lines()->count(), firstLines);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(second->verifyLines());
    EXPECT_EQ(second->layoutY(), secondTop);
    EXPECT_GT(second->height(), secondHeight);
    // A caret without paragraph re-breaks nothing and still lays out.
    second->setLayoutY(-1);
    document->recalculateLines(Rect{Point{}, Size{60, 0}}, nullptr, nullptr, true);
    EXPECT_EQ(second->layoutY(), secondTop);
}

TEST(LightContainerTables, LinesAndPointsReachIntoATablesCells) {
    Ref<Document> document = make<Document>();
    Ref<PinnedFontView> view = make<PinnedFontView>(1.0f);
    document->registerView(view.get());
    Ref<Table> table = addTable(document.get(), {{{u"top left"}, {u"top right"}}, {{u"under"}, {u"last cell"}}});
    EXPECT_TRUE(document->containsTable());
    EXPECT_FALSE(document->isEmpty());
    document->setWidth(450);  // the table 400, its cells 200
    EXPECT_EQ(table->width(), 400);
    EXPECT_EQ(table->topLeftCell()->width(), 200);
    Ref<Paragraph> after = addParagraph(document.get(), u"after");
    after->setWidth(450);
    document->recalculateLines();

    // First child a table: no first line; last child a paragraph: its line.
    EXPECT_EQ(document->firstLine(), nullptr);
    EXPECT_EQ(document->lastLine(), after->lastLine());
    document->objects()->removeLastObject();
    document->layoutDocumentObjects();
    auto* lastParagraph = cast<Paragraph>(table->bottomRightCell()->lastDocumentObject());
    ASSERT_TRUE(lastParagraph && lastParagraph->lastLine());
    EXPECT_EQ(document->lastLine(), lastParagraph->lastLine());

    // The table lies 25 in and 25 down; rows follow at their heights; cells at their widths.
    TableRow* second = cast<TableRow>(table->GetObjectAtIndex(1));
    const float firstRowHeight = cast<TableRow>(table->GetObjectAtIndex(0))->height();
    ASSERT_GT(firstRowHeight, 0.0f);
    EXPECT_EQ(table->height(), 25.0f + firstRowHeight + second->height());
    EXPECT_EQ(second->layoutY(), table->layoutY() + 25.0f + firstRowHeight);
    struct Case {
        float x, y;
        const DocumentObjectContainer* container;
    };
    const float secondRowY = second->layoutY();
    const Case cases[] = {
        {30, 30, table->topLeftCell()},
        {224, 30, table->topLeftCell()},
        {225, 30, cast<TableRow>(table->GetObjectAtIndex(0))->cellAtIndex(1)},  // 25 + 200: its left edge
        {300, secondRowY, table->bottomRightCell()},
        {500, 30, nullptr},  // right of the last cell: on no cell
        {30, 10, table->topLeftCell()},  // the inset above the first row counts as the first row
    };
    for (const Case& c : cases)
        EXPECT_EQ(document->documentObjectContainerFromPoint(Point{c.x, c.y}), c.container) << c.x << "," << c.y;
    // Below the table there is no child: the document itself.
    EXPECT_EQ(document->documentObjectContainerFromPoint(Point{30, 10000}), document.get());
    EXPECT_EQ(document->lineFromY(30), nullptr);
}

TEST(LightContainerTables, AnEmptyTableMakesTheContainerNotEmptyAndCellsFollowTheirRows) {
    Ref<Document> document = make<Document>();
    Ref<Paragraph> first = addParagraph(document.get(), u"");
    EXPECT_TRUE(document->isEmpty());
    document->setWidth(500);
    first->setWidth(77);
    Ref<Table> table = document->NewTable();
    EXPECT_FALSE(document->isEmpty());

    // A row 300 wide with 7 cells: 42 each, the rest left over.
    table->setWidth(300);
    Ref<TableRow> row = table->NewRow();
    EXPECT_EQ(row->width(), 300);
    for (int k = 0; k < 7; ++k) row->addCell(make<TableCell>());
    for (int k = 0; k < 7; ++k) EXPECT_EQ(row->cellAtIndex(k)->width(), 42);
    Ref<Paragraph> inCell = addParagraph(row->cellAtIndex(0), u"x");
    row->setWidth(140);
    document->fitContentToWidth();
    EXPECT_EQ(row->cellAtIndex(0)->width(), 20);
    EXPECT_EQ(inCell->width(), 20);
    EXPECT_EQ(table->width(), 300);
    EXPECT_EQ(first->width(), 500);
}

// Ten thousand paragraphs laid out at a width and a zoom: every child's y is the previous child's
// plus its margins and height, and every y look-up lands on the child and the line under it. The
// margins scale to whole pixels and line heights are whole 64ths, so that the sums are exact.
TEST(LightContainerLayout, ALongDocumentsPositionsAddUpAndLookUpsLandUnderEveryY) {
    Ref<Document> document = make<Document>();
    const float scale = 1.25f;
    Ref<PinnedFontView> view = make<PinnedFontView>(scale);
    document->registerView(view.get());
    const std::u16string words[] = {u"alpha", u"be", u"gamma", u"delta", u"e", u"zeta", u"eta", u"theta"};
    for (int k = 0; k < 10000; ++k) {
        std::u16string text;
        for (int w = 0; w < 2 + k % 9; ++w) text += words[(k + w) % 8] + u" ";
        Ref<Paragraph> paragraph = document->NewParagraph();
        cast<TextBlock>(paragraph->blockAtIndex(0))->setText(String::create(text).get());
        paragraph->setTopMargin(4 * (k % 3));
        paragraph->setBottomMargin(4 * (k % 2));
    }
    document->setTopMargin(8);
    document->setWidth(300);
    document->recalculateLines();

    float expected = 8 * scale;
    for (uint32_t k = 0; k < document->objects()->count(); ++k) {
        const auto* paragraph = cast<Paragraph>(document->GetObjectAtIndex(int32_t(k)));
        ASSERT_EQ(paragraph->width(), 300);
        ASSERT_GT(paragraph->height(), 0.0f);
        expected += scale * float(paragraph->topMargin());
        ASSERT_EQ(paragraph->layoutY(), expected) << "paragraph " << k;
        expected += paragraph->height();
        expected += scale * float(paragraph->bottomMargin());
    }
    ASSERT_LT(expected, float(1 << 18)) << "past where whole 64ths add up exactly";
    EXPECT_EQ(document->contentHeight() + 8 * scale, expected);

    // A sample spread over the document: both edges of each child and the middle of each line.
    for (uint32_t k = 0; k < document->objects()->count(); k += 293) {
        auto* paragraph = cast<Paragraph>(document->GetObjectAtIndex(int32_t(k)));
        const float top = document->YFromDocumentObject(paragraph);
        EXPECT_EQ(top + scale * float(paragraph->topMargin()), paragraph->layoutY()) << k;
        EXPECT_EQ(document->documentObjectFromY(top), paragraph) << k;
        if (k > 0) {
            EXPECT_EQ(document->documentObjectFromY(top - 1.0f / 16), document->GetObjectAtIndex(int32_t(k) - 1));
        }
        float lineTop = paragraph->layoutY();
        for (const Ref<Object>& object : paragraph->lines()->objects()) {
            auto* line = cast<Line>(object.get());
            EXPECT_EQ(document->YFromLine(line), paragraph->layoutY() + float(int32_t(lineTop - paragraph->layoutY())))
                << k;
            EXPECT_EQ(document->lineFromY(lineTop + line->height() / 2), line) << k;
            EXPECT_EQ(document->documentObjectFromY(lineTop + line->height() / 2), paragraph) << k;
            lineTop += line->height();
        }
    }
}

}  // namespace
}  // namespace tsr

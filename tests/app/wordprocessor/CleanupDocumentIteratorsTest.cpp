#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "app/wordprocessor/light/CleanupDocumentIterators.h"
#include "tests/app/wordprocessor/ContainerTestSupport.h"
#include "tests/app/wordprocessor/ParagraphTestSupport.h"

namespace tsr {
namespace {

using lighttest::addParagraph;
using lighttest::addTable;
using lighttest::narrow;
using lighttest::ParagraphFixture;
using lighttest::textBlock;

TEST(LightIteratorEndMarks, OnlyTheLastParagraphOfAContainerAndTablesEndWithoutAMark) {
    Ref<Document> document = make<Document>();
    Ref<Paragraph> paragraph = addParagraph(document.get(), u"p");
    Ref<Table> table = addTable(document.get(), {{{u"c"}}});
    BaseChildObject* row = table->GetObjectAtIndex(0);
    struct Case {
        BaseChildObject* node;
        int32_t index, count;
        bool mark;
    };
    const Case cases[] = {
        {paragraph.get(), 0, 2, true},      {paragraph.get(), 1, 2, false},     {paragraph.get(), 0, 1, false},
        {table.get(), 0, 2, false},         {table.get(), 1, 2, false},         {row, 0, 1, true},
        {table->topLeftCell(), 0, 1, true}, {table->topLeftCell(), 0, 3, true}, {document.get(), 0, 1, true},
    };
    DocumentIterator base;
    for (const Case& c : cases)
        EXPECT_EQ(base.EmitEndParagraph(c.node, c.index, c.count), c.mark)
            << lighttest::RecordingIterator::kindOf(c.node) << " " << c.index << " of " << c.count;
}

// A paragraph's blocks in the fixture's description after a pass (runs between "|", "#" a picture).
std::u16string afterPass(const std::u16string& blocks, const std::function<bool(Document*)>& pass) {
    ParagraphFixture fixture;
    fixture.setBlocks(blocks);
    EXPECT_TRUE(pass(fixture.document.get()));
    return fixture.blocks();
}

TEST(LightCleanupPasses, TextPassesChangeRunsByTheirRules) {
    struct Case {
        const char* pass;
        std::u16string before;
        std::u16string after;
    };
    const Case cases[] = {
        {"trailing", u"   ", u""},  // spaces only: emptied, the run stays
        {"trailing", u"|  |", u"||"},  // empty, spaces, empty: emptied
        {"trailing", u"  |#", u"  |#"},  // a picture is content
        {"trailing", u"a  ", u"a  "},  // text before the spaces stays whole
        {"trailing", u"\t ", u"\t "},  // only U+0020 counts as a space here
        {"empty", u"|a|", u"a"},  // both empty runs go
        {"empty", u"#|", u"#"},  // the picture stays
        {"empty", u"|", u""},  // and a paragraph may be left with no blocks
        {"split", u" a b \t|  |#", u"a b||#"},  // both ends trimmed, inner space kept
        {"printable", u"a\u00a0b\u0092c", u"a b'c"},
        {"printable", u"\u0091x\u0092|\u00a0", u"'x'| "},
        {"printable", u"\u2018q\u2019\u0085", u"\u2018q\u2019\u0085"},  // only the three characters
    };
    const std::map<std::string, std::function<bool(Document*)>> passes = {
        {"trailing", [](Document* d) { return d->RemoverTrailingWhitespace(); }},
        {"empty", [](Document* d) { return d->RemoveEmptyTextBlocks(); }},
        {"split", [](Document* d) { return d->SplitTextBlockParagraphs(); }},
        {"printable", [](Document* d) { return d->EnsurePrintableCharacters(); }},
    };
    for (const Case& c : cases) {
        const std::u16string& before = c.before;
        const std::u16string after = afterPass(before, passes.at(c.pass));
        EXPECT_TRUE(after == c.after) << c.pass << " on " << narrow(before) << " gave " << narrow(after);
    }
}

TEST(LightCleanupPasses, EmptyContainersAreFilledAndWhatIsAddedIsWalkedInTheSamePass) {
    Ref<Document> document = make<Document>();
    Ref<Paragraph> bare = addParagraph(document.get(), u"");
    Ref<Table> table = document->NewTable();
    Ref<Table> cells = addTable(document.get(), {{{}, {u"kept"}}});
    // Nested: an empty table in a cell, beside a paragraph of spaces.
    Ref<Table> inner = cells->bottomRightCell()->NewTable();
    Ref<Paragraph> spaces = addParagraph(cells->bottomRightCell(), u"   ");
    ASSERT_TRUE(document->EnsureNoEmptyContainers());

    // A paragraph without blocks: one empty run without a style of its own.
    ASSERT_EQ(bare->blockCount(), 1);
    auto* run = cast<TextBlock>(bare->blockAtIndex(0));
    ASSERT_TRUE(run);
    EXPECT_EQ(run->blockLength(), 0);
    EXPECT_EQ(run->ownStyle(), nullptr);
    EXPECT_EQ(run->style(), document->defaultParagraphStyle());
    // An empty table: one row of one cell of one paragraph of one empty run.
    ASSERT_EQ(table->objects()->count(), 1u);
    auto* row = cast<TableRow>(table->GetObjectAtIndex(0));
    ASSERT_TRUE(row && row->cellCount() == 1);
    TableCell* cell = row->cellAtIndex(0);
    ASSERT_EQ(cell->objects()->count(), 1u);
    auto* filled = cast<Paragraph>(cell->firstDocumentObject());
    ASSERT_TRUE(filled);
    ASSERT_EQ(filled->blockCount(), 1);
    EXPECT_EQ(filled->blockAtIndex(0)->blockLength(), 0);
    // An empty cell beside a full one gets its paragraph; the full one is left alone.
    EXPECT_EQ(cells->topLeftCell()->objects()->count(), 1u);
    EXPECT_EQ(cells->bottomRightCell()->objects()->count(), 3u);
    EXPECT_EQ(document->objects()->count(), 3u);
    TableCell* innerCell = inner->topLeftCell();
    ASSERT_TRUE(innerCell);
    ASSERT_TRUE(cast<Paragraph>(innerCell->firstDocumentObject()));
    EXPECT_EQ(cast<Paragraph>(innerCell->firstDocumentObject())->blockCount(), 1);
    // The save pass reaches the nested paragraph too; the text beside it is kept.
    ASSERT_TRUE(document->EnsureValidDocumentOnSave());
    EXPECT_EQ(spaces->blockCount(), 1);
    EXPECT_EQ(spaces->blockAtIndex(0)->blockLength(), 0);
    EXPECT_TRUE(cells->bottomRightCell()->firstDocumentObject()->textFromDocumentObject()->view() == u"kept");
}

// A picture has no style of its own only where nothing gives it one: a tree without a default
// style, or a paragraph that lost its link to the document.
TEST(LightCleanupPasses, PicturesWithoutAStyleTakeTheStyleOfTheTextBeforeThemOrTheDefault) {
    Ref<StyleChange> bold = make<StyleChange>(true, false, false, 0, 14.0f, kLightOpaqueBlack, kLightNoColor);
    bold->setMask(3);
    Ref<StyleChange> own = make<StyleChange>(false, true, false, 0, 8.0f, kLightOpaqueBlack, kLightNoColor);

    Ref<Document> document = make<Document>();
    Ref<ImageBlock> inherits = make<ImageBlock>();
    lighttest::objectWith(document.get(), {inherits});
    Ref<ImageBlock> opening = make<ImageBlock>();
    Ref<DocumentObject> unlinked = lighttest::objectWith(document.get(), {opening});
    unlinked->setParent(nullptr);
    ASSERT_EQ(opening->style(), nullptr);
    ASSERT_TRUE(document->EnsureValidDocumentOnLoad());
    EXPECT_EQ(inherits->ownStyle(), nullptr) << "the default reaches it: nothing to do";
    ASSERT_TRUE(opening->ownStyle());
    EXPECT_NE(opening->ownStyle(), document->defaultParagraphStyle());
    EXPECT_TRUE(opening->ownStyle()->isEqualTo(document->defaultParagraphStyle()));

    Ref<Document> bare = make<Document>();
    bare->setDefaultParagraphStyle(nullptr);
    Ref<ImageBlock> afterBold = make<ImageBlock>();
    Ref<ImageBlock> styled = make<ImageBlock>(nullptr, own);
    lighttest::objectWith(bare.get(), {textBlock(u"bold", bold), afterBold, styled});
    ASSERT_TRUE(bare->EnsureImagesHaveStyles());
    ASSERT_TRUE(afterBold->ownStyle());
    EXPECT_NE(afterBold->ownStyle(), bold.get());
    EXPECT_TRUE(afterBold->ownStyle()->isEqualTo(bold.get()));
    EXPECT_EQ(afterBold->ownStyle()->mask(), 0);
    EXPECT_EQ(styled->ownStyle(), own.get());
}

// The widths that setWidth spreads: cells share their row's width, a table in the document body is
// 50 narrower than the body, everything else takes its parent's width less its margins.
TEST(LightWidthPass, EveryNodeFollowsItsParentsNewWidth) {
    Ref<Document> document = make<Document>();
    Ref<Paragraph> indented = addParagraph(document.get(), u"p");
    indented->setLeftMargin(30);
    indented->setRightMargin(-10);  // a negative margin counts as none
    Ref<Table> table = addTable(document.get(), {{{u"a"}, {u"b"}, {u"c"}}, {{u"whole"}}});
    table->setLeftMargin(5);
    Ref<Table> nested = addTable(table->topLeftCell(), {{{u"x"}, {u"y"}}});
    nested->setRightMargin(3);
    Paragraph* inCell = cast<Paragraph>(table->bottomRightCell()->firstDocumentObject());
    inCell->setLeftMargin(7);

    document->setWidth(155);
    EXPECT_EQ(document->width(), 155);
    EXPECT_EQ(indented->width(), 125);
    EXPECT_EQ(table->width(), 100);  // 155 - 50 - 5
    auto* first = cast<TableRow>(table->GetObjectAtIndex(0));
    EXPECT_EQ(first->width(), 100);
    for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(first->cellAtIndex(k)->width(), 33) << k;
    EXPECT_EQ(table->bottomRightCell()->width(), 100);
    EXPECT_EQ(inCell->width(), 93);
    EXPECT_EQ(nested->width(), 30);  // inside a cell: no inset, its own margins only
    EXPECT_EQ(nested->topLeftCell()->width(), 15);
    EXPECT_EQ(cast<Block>(indented->GetObjectAtIndex(0))->width(), 0);

    Ref<Document> page = make<Document>();
    Ref<Table> wide = addTable(page.get(), {{{u"only"}}});
    page->setWidth(600);
    EXPECT_EQ(wide->width(), 550);
    EXPECT_EQ(wide->topLeftCell()->width(), 550);
}

}  // namespace
}  // namespace tsr

// The statistics screen over light documents (counted through their engine form) and over an
// engine document directly: the four counts on texts whose answers are known, the rows they
// fill, and the counts taken again each time the screen appears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/UI/wordprocessor/DocumentStatisticsViewController.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/EngineDocumentConversion.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "engine/richtext/edit/Document1.h"
#include "platform/ui/UITableView.h"

using namespace tsr;

namespace {

// Each string becomes one Paragraph, in the order given. An empty string still adds a paragraph,
// and the blank-paragraph case depends on that.
Ref<Document> lightDocumentOf(const std::vector<std::u16string>& paragraphs) {
    Ref<Document> document = make<Document>();
    for (const std::u16string& text : paragraphs) {
        // The local Ref keeps the string alive while initWithText works with the raw pointer from
        // get().
        Ref<String> string = String::create(text);
        document->addDocumentObject(Paragraph::initWithText(string.get()));
    }
    return document;
}

// The fields are filled by position, so the expected values below must keep this order: words,
// characters without white space, characters with it, paragraphs. The defaulted comparison covers
// all four, so one EXPECT_EQ checks a whole result.
struct Counts {
    uint32_t words, without, with, paragraphs;
    bool operator==(const Counts&) const = default;
};

// The screen keeps non-white and white-space characters apart, so the total with white space is
// their sum: for "one  two" that is 6 + 3 = 9.
Counts countsOf(const DocumentStatisticsViewController& screen) {
    return {screen.wordCount, screen.nonWSCharCount, screen.nonWSCharCount + screen.spaceCharCount, screen.paragraphs};
}

TEST(DocumentStatistics, CountsWordsCharactersAndParagraphsOfALightDocument) {
    struct Case {
        const char* name;
        std::vector<std::u16string> paragraphs;
        // For "word", "", "  ", "end" the letters give 4 + 3 = 7; two typed spaces and four
        // paragraph ends bring the total to 13. Only the two paragraphs with a word in them are
        // counted.
        Counts expected;
    };
    // Each paragraph's end is one white-space character of the text counted.
    const std::vector<Case> cases = {
        {"white space only", {u"   "}, {0, 0, 4, 0}},
        {"two spaces between two words", {u"one  two"}, {2, 6, 9, 1}},
        {"two paragraphs of one letter", {u"a", u"b"}, {2, 2, 4, 2}},
        {"empty and blank paragraphs are not counted", {u"word", u"", u"  ", u"end"}, {2, 7, 13, 2}},
        {"an en space and an em space separate words", {u"a\u2002b\u2003c"}, {3, 3, 6, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Document> document = lightDocumentOf(c.paragraphs);
        Ref<DocumentStatisticsViewController> screen =
            DocumentStatisticsViewController::controllerWithDocument(document.get());
        // The counts are asked for directly, so these cases need neither a view nor an appearance
        // of the screen.
        screen->computeCounts();
        EXPECT_EQ(countsOf(*screen), c.expected);
    }
}

TEST(DocumentStatistics, AnEngineDocumentIsCountedAsItsLightFormIs) {
    Ref<Document> light = lightDocumentOf({u"one two three", u"four"});
    Ref<Document1> engine = CreateEngineDocumentFromDocument(light.get());
    Ref<DocumentStatisticsViewController> direct =
        DocumentStatisticsViewController::controllerWithDocument1(engine.get());
    Ref<DocumentStatisticsViewController> converted =
        DocumentStatisticsViewController::controllerWithDocument(light.get());
    direct->computeCounts();
    converted->computeCounts();
    // A known number anchors the comparison: two screens that both counted nothing would be equal
    // too.
    EXPECT_EQ(direct->wordCount, 4u);
    EXPECT_EQ(countsOf(*direct), countsOf(*converted));
}

TEST(DocumentStatistics, TheRowsShowTheCountsTakenAsTheScreenAppears) {
    Ref<Document> document = lightDocumentOf({u"one  two"});
    Ref<DocumentStatisticsViewController> screen =
        DocumentStatisticsViewController::controllerWithDocument(document.get());
    // As in UIKit, asking for the view is what loads it, so this comes before the appearance and
    // before the table is used.
    screen->view();
    screen->viewWillAppear(false);
    UITableView* table = screen->tableView();
    EXPECT_EQ(screen->tableViewNumberOfRowsInSection(table, 0), 4);
    EXPECT_EQ(std::u16string(screen->tableViewTitleForHeaderInSection(table, 0)->view()), u"Statistics");
    // The row order is words, characters without white space, characters with it, paragraphs.
    const std::vector<std::u16string> values = {u"2", u"6", u"9", u"1"};
    for (int32_t row = 0; row < 4; ++row) {
        Ref<UITableViewCell> cell = screen->tableViewCellForRowAtIndexPath(table, {0, row});
        EXPECT_EQ(cell->style(), UITableViewCell::CellStyleValue1);
        EXPECT_EQ(std::u16string(cell->detailTextLabel()->text()->view()), values[size_t(row)]);
        // An empty optional refuses the selection, so the rows are for reading only.
        EXPECT_FALSE(screen->tableViewWillSelectRowAtIndexPath(table, {0, row}).has_value());
    }
    // An edit shows the next time the screen appears.
    Ref<String> more = String::literal(u"three");
    document->addDocumentObject(Paragraph::initWithText(more.get()));
    // Neither a new screen nor a call to computeCounts is needed: the two words become three
    // through the appearance alone.
    screen->viewWillAppear(false);
    EXPECT_EQ(screen->wordCount, 3u);
}

}  // namespace

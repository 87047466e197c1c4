// The package's own edits over a read main document: character formatting over ranges through
// paragraphs, tables and content controls, paragraph formatting over body ranges, sections and
// breaks, deletion and moves with the object registry, and table edits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/docx/DOCXHelper_ParagraphObjects.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXNumbering.h"
#include "engine/formats/docx/DOCXParagraphIterators.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/formats/docx/DOCXStructuredDocumentTag.h"
#include "engine/formats/docx/DOCXTable.h"
#include "engine/foundation/ObjectRef.h"
#include "tests/engine/formats/docx/DOCXFragments.h"
#include "tests/engine/formats/docx/DOCXTestPackages.h"

namespace tsr {
namespace {

using testing::WrittenChildren;

// A package read from a main document whose body holds the children.
struct EditedBody {
    explicit EditedBody(const std::string& children) {
        std::vector<testing::PackageEntry> entries = testing::DOCXMinimalEntries();
        // The main document is replaced by its position in the list of minimal entries, so this
        // index has to follow that list if its order changes. The other parts stay as the minimal
        // package has them.
        entries[2].bytes = testing::DOCXPartXML("document", "<w:body>" + children + "</w:body>");
        package = testing::ReadDOCXPackage(entries);
        // An ASSERT macro cannot be used in a constructor, so a failed read is recorded here
        // together with the body that caused it.
        EXPECT_TRUE(package) << children;
    }
    DOCXMainDocument* body() const { return package->m_pDOCXMainDocument.get(); }
    DOCXDocumentObject* object(uint32_t index) const { return body()->GetDocumentObject(index); }
    // The index counts all objects of the body and not just paragraphs: in a paragraph, table,
    // paragraph body the second paragraph is number 2. For an object of another kind the cast
    // gives null.
    DOCXParagraph* paragraph(uint32_t index) const { return cast<DOCXParagraph>(object(index)); }
    DOCXTable* table(uint32_t index) const { return cast<DOCXTable>(object(index)); }
    // The markup of everything inside the body, its own section properties included, as it stands
    // at the moment of the call. A string taken before an edit therefore serves as the state to
    // compare with.
    std::string written() const { return WrittenChildren(body()->m_pXMLContainerTag); }

    Ref<DOCXDocument> package;
};

// The text goes into the markup unescaped and without xml:space, so it should hold no markup
// characters. These helpers add no properties either, which lets the tests compare whole strings.
// In offsets a paragraph is one longer than its text, for the mark.
std::string run(const std::string& text) { return "<w:r><w:t>" + text + "</w:t></w:r>"; }
std::string para(const std::string& text) { return "<w:p>" + run(text) + "</w:p>"; }
std::string cell(const std::string& text) { return "<w:tc>" + para(text) + "</w:tc>"; }

// The texts of the bold runs in document order, each with "|" after it.
std::string boldTexts(const std::string& written) {
    std::string result;
    // Searching with the closing bracket keeps the run properties' tag, which begins with the same
    // letters, from being taken for a run.
    for (size_t at = written.find("<w:r>"); at != std::string::npos; at = written.find("<w:r>", at + 1)) {
        const size_t end = written.find("</w:r>", at);
        const std::string r = written.substr(at, end - at);
        // Both spellings end the element's name, by a slash or a space, so that other elements
        // beginning with the same letter are not counted as bold.
        if (r.find("<w:b/>") == std::string::npos && r.find("<w:b ") == std::string::npos) continue;
        const size_t t = r.find("<w:t");
        // Skips to the end of the text's opening tag, so attributes on it do no harm. A bold run
        // holding "cde" adds "cde|", and two bold runs side by side stay two entries.
        const size_t open = r.find('>', t) + 1;
        result += r.substr(open, r.find("</w:t>", open) - open) + "|";
    }
    return result;
}

// The texts of the body's paragraphs, each with "|" after it; a table is "[T]".
std::string paragraphTexts(DOCXMainDocument* body) {
    std::string result;
    for (uint32_t i = 0; i < body->GetDocumentObjectCount(); ++i) {
        auto* paragraph = cast<DOCXParagraph>(body->GetDocumentObject(i));
        // Whatever is not a paragraph becomes the table's sign, so a content control in the body
        // would read the same.
        if (!paragraph) {
            result += "[T]|";
            continue;
        }
        // Called before m_pParagraphObjects is read, so that the runs are there to walk through.
        paragraph->SetupParagraphObjects();
        for (DOCXRun* r : DOCXHelper::runSequenceIn(paragraph->m_pParagraphObjects.get()))
            result += r->IsBreak() ? std::string("<br>") : testing::RunTextOf(r);
        result += "|";
    }
    return result;
}

// --- character formatting over ranges ------------------------------------------------------------

TEST(DOCXDocumentTextRanges, BoldReachesEachObjectOfTheRangeAndNoFurther) {
    // Lengths: 10, 6, a table of one row (cell "xy" 3, row end 1) 4, then 4.
    const std::string children =
        para("abcdefghi") + para("klmno") + "<w:tbl><w:tr>" + cell("xy") + "</w:tr></w:tbl>" + para("pqr");
    struct Case {
        uint32_t firstIndex, firstOffset, lastIndex, lastOffset, length;
        const char* bold;
    };
    // The length has to agree with the two ends. From offset 3 to the next paragraph's start is 10
    // - 3 = 7, five characters further 12, and to offset 2 of the last paragraph 7 + 6 + 4 + 2 =
    // 19, the table's row end included.
    const Case cases[] = {
        {0, 2, 0, 5, 3, "cde|"},
        {0, 3, 1, 0, 7, "defghi|"},
        {0, 3, 1, 5, 12, "defghi|klmno|"},
        {0, 3, 3, 2, 19, "defghi|klmno|xy|pq|"},
    };
    for (const Case& c : cases) {
        EditedBody f(children);
        f.package->SetTextBold(f.paragraph(c.firstIndex), c.firstOffset, f.paragraph(c.lastIndex), c.lastOffset,
                               c.length, true);
        EXPECT_EQ(boldTexts(f.written()), c.bold) << c.firstOffset << " " << c.length;
    }
}

TEST(DOCXDocumentTextRanges, AContentControlCountsItsContentAndIsFormatted) {
    EditedBody f(para("ab") + "<w:sdt><w:sdtContent>" + para("cd") + "</w:sdtContent></w:sdt>" + para("ef"));
    // 3 + 3 + 1: the range ends after "e" of the paragraph after the control.
    f.package->SetTextBold(f.paragraph(0), 0, f.paragraph(2), 1, 7, true);
    EXPECT_EQ(boldTexts(f.written()), "ab|cd|e|");
}

TEST(DOCXDocumentTextRanges, ARangeLeavingACellEndsInItsLastParagraph) {
    EditedBody f("<w:tbl><w:tr>" + cell("ab") + "</w:tr></w:tbl>" + para("cdef"));
    // The start lies in a cell's paragraph, which the body does not list among its own objects,
    // while the end is a paragraph of the body. The range has to find its way out of the table
    // from there.
    DOCXParagraph* inCell = cast<DOCXParagraph>(f.table(0)->GetRow(0)->GetCell(0)->GetDocumentObject(0));
    f.package->SetTextItalic(inCell, 1, f.paragraph(1), 2, 4, true);
    const std::string written = f.written();
    EXPECT_NE(written.find("<w:r><w:rPr><w:i/></w:rPr><w:t>b</w:t></w:r>"), std::string::npos) << written;
    // The run "cdef" is cut at the end of the range: "cd" becomes a run with the property and "ef"
    // one without any.
    EXPECT_NE(written.find("<w:r><w:rPr><w:i/></w:rPr><w:t>cd</w:t></w:r><w:r><w:t>ef</w:t></w:r>"), std::string::npos)
        << written;
}

TEST(DOCXDocumentTextRanges, TextColoursAreSixHexDigitsHighlightsNames) {
    struct Case {
        uint32_t rgba;
        bool highlight;
        const char* expected;  // the run properties, "" for none
    };
    // The lowest byte is the alpha: with 00 there the colour counts as none and no properties are
    // written. A highlight has to have a name, so 1F497D, fine as a text colour, leaves the run
    // untouched as a highlight.
    const Case cases[] = {
        // A text colour is six hexadecimal digits, also one that has a name.
        {0xFF0000FF, false, "<w:rPr><w:color w:val=\"FF0000\"/></w:rPr>"},
        {0x1F497DFF, false, "<w:rPr><w:color w:val=\"1F497D\"/></w:rPr>"},
        {0x1F497D00, false, ""},
        {0xFFFF00FF, true, "<w:rPr><w:highlight w:val=\"yellow\"/></w:rPr>"},
        {0x1F497DFF, true, ""},
    };
    for (const Case& c : cases) {
        EditedBody f(para("ab"));
        DOCXParagraph* p = f.paragraph(0);
        // The range 0 to 2 covers the whole text but not the mark, so the run is formatted without
        // being split and the paragraph can be compared as one string.
        if (c.highlight) f.package->SetTextHighlightColor(p, 0, p, 2, 2, c.rgba);
        else f.package->SetTextColor(p, 0, p, 2, 2, c.rgba);
        EXPECT_EQ(f.written(), "<w:p><w:r>" + std::string(c.expected) + "<w:t>ab</w:t></w:r></w:p>") << c.rgba;
    }
}

// Records each slice the walker hands on and each paragraph the walk shows it.
struct RecordingTextPropertyIterator : SetTextPropertyParagraphIterator {
    // Only counts and then leaves the decision to the base, which works out the slice, calls
    // DoCallback for it and says by its result whether the walk goes on. Without that call there
    // would be no slices and no stop.
    bool Callback(DOCXDocumentObject* object, uint32_t position) override {
        ++visited;
        return SetTextPropertyParagraphIterator::Callback(object, position);
    }
    // Replaces the formatting step, so the table is left as it was and can be used again for the
    // real edit afterwards.
    void DoCallback(DOCXParagraph* /*paragraph*/, uint32_t start, uint32_t end) override {
        slices.push_back(std::to_string(start) + "-" + std::to_string(end));
    }
    int visited = 0;
    std::vector<std::string> slices;
};

TEST(DOCXDocumentTextRanges, TheWalkerSkipsParagraphsBeforeAndStopsAtTheFirstAfterTheRange) {
    // Rows of one cell start at 0, 4 and 8.
    EditedBody f("<w:tbl><w:tr>" + cell("ab") + "</w:tr><w:tr>" + cell("cd") + "</w:tr><w:tr>" + cell("ef") +
                 "</w:tr><w:tr>" + cell("gh") + "</w:tr></w:tbl>");
    RecordingTextPropertyIterator iterator;
    // Start and end, not start and length. The second row's paragraph begins at 4, so 5 to 8 is 1
    // to 3 within it, its mark included.
    iterator.init(5, 8);
    EXPECT_FALSE(f.table(0)->IterateParagraphs(&iterator));
    EXPECT_EQ(iterator.slices, (std::vector<std::string>{"1-3"}));
    // The first paragraph is seen and skipped, the second gives the slice, and the third, starting
    // at 8 where the range ends, stops the walk. The fourth is not reached, and the false returned
    // above reports that early stop.
    EXPECT_EQ(iterator.visited, 3);

    // Here the second number is a length: 1 and 8 cover the positions 1 to 8, from "b" at 1
    // through the second row to "e" at 8.
    f.table(0)->SetTextBold(1, 8, true);
    EXPECT_EQ(boldTexts(f.written()), "b|cd|e|");
}

TEST(DOCXDocumentTextRanges, RightToLeftOnAnEmptyParagraphMakesOneFlaggedRun) {
    EditedBody f("<w:p/>" + para("abcd"));
    // An empty range on a paragraph without runs still has to leave a trace, so a run with an
    // empty text is made to carry the flag. In the other paragraph 1 and 3 are start and end,
    // which marks "bc" and cuts the run in three.
    f.package->SetParagraphTextRTL(f.paragraph(0), 0, 0, true);
    f.package->SetParagraphTextRTL(f.paragraph(1), 1, 3, true);
    EXPECT_EQ(
        f.written(),
        "<w:p><w:r><w:rPr><w:rtl/></w:rPr><w:t/></w:r></w:p>"
        "<w:p><w:r><w:t>a</w:t></w:r><w:r><w:rPr><w:rtl/></w:rPr><w:t>bc</w:t></w:r><w:r><w:t>d</w:t></w:r></w:p>");
}

// --- paragraph formatting, sections and breaks ----------------------------------------------------

TEST(DOCXDocumentParagraphRanges, IndentsReachTablesAndControlsSpacingOnlyParagraphs) {
    const std::string children = para("a") + "<w:tbl><w:tblPr/><w:tr>" + cell("b") + "</w:tr></w:tbl>" +
                                 "<w:sdt><w:sdtContent>" + para("c") + "</w:sdtContent></w:sdt>" + para("d");
    EditedBody f(children);
    // The flag says whether the last object belongs to the range. With false, object 3 only marks
    // where it ends; the line spacing test passes true with one and the same object to reach just
    // that one.
    f.package->SetParagraphLeftMargin(f.object(0), f.object(3), false, 720);
    std::string written = f.written();
    // The first paragraph, the table (its own indent) and the control's paragraph.
    EXPECT_EQ(testing::Occurrences(written, "<w:ind w:left=\"720\"/>"), 2u) << written;
    EXPECT_NE(written.find("<w:tblPr><w:tblInd w:w=\"720\" w:type=\"dxa\"/></w:tblPr>"), std::string::npos) << written;
    EXPECT_NE(written.find("<w:sdtContent><w:p><w:pPr><w:ind w:left=\"720\"/>"), std::string::npos) << written;
    // The last paragraph starts where the selection ends: it is not included.
    EXPECT_EQ(written.find("<w:ind w:left=\"720\"/></w:pPr><w:r><w:t>d"), std::string::npos) << written;

    EditedBody g(children);
    // A null last object lets the range run to the end of the body. Of four objects only the first
    // and last paragraph take the spacing, as the paragraphs within the table and the control are
    // passed over.
    g.package->SetParagraphSpaceAbove(g.object(0), nullptr, false, 120);
    written = g.written();
    EXPECT_EQ(testing::Occurrences(written, "w:before=\"120\""), 2u) << written;
    EXPECT_EQ(written.find("<w:tblPr><w:spacing"), std::string::npos);
}

TEST(DOCXDocumentParagraphRanges, LineSpacingAndAlignmentAndARangeOutsideTheBody) {
    struct Case {
        double value;
        bool multiple;
        const char* spacing;
    };
    // A multiple counts 240 to the line: 1.5 gives 360 and 1.15 gives 276. Any other value is
    // taken as it is and becomes a minimum height, so 240 stays 240.
    const Case cases[] = {
        {1.5, true, "<w:spacing w:line=\"360\" w:lineRule=\"auto\"/>"},
        {1.15, true, "<w:spacing w:line=\"276\" w:lineRule=\"auto\"/>"},
        {240, false, "<w:spacing w:line=\"240\" w:lineRule=\"atLeast\"/>"},
    };
    for (const Case& c : cases) {
        EditedBody f(para("a"));
        f.package->SetParagraphLineSpacing(f.object(0), f.object(0), true, c.value, c.multiple);
        EXPECT_NE(f.written().find(c.spacing), std::string::npos) << f.written();
    }
    EditedBody f(para("a") + para("b"));
    f.package->SetParagraphAlignment(f.object(0), nullptr, false, 1);
    EXPECT_EQ(testing::Occurrences(f.written(), "<w:jc w:val=\"center\"/>"), 2u);

    EditedBody cellRange("<w:tbl><w:tr>" + cell("a") + "</w:tr></w:tbl>");
    const std::string before = cellRange.written();
    // A paragraph in a cell is not one of the body's own objects, so a range that begins with it
    // has no start there and the call changes nothing.
    DOCXDocumentObject* inCell = cellRange.table(0)->GetRow(0)->GetCell(0)->GetDocumentObject(0);
    cellRange.package->SetParagraphLeftMargin(inCell, nullptr, false, 720);
    EXPECT_EQ(cellRange.written(), before);
}

TEST(DOCXDocumentSections, ColumnsOfTheLastSectionGoToTheBodysSection) {
    // Two sections: the first covers objects 0 and 1 and keeps its properties in the empty
    // paragraph, the second covers "b" and uses the body's own. The page widths 1 and 2 tell the
    // two apart in the result.
    EditedBody f(para("a") + "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"1\"/></w:sectPr></w:pPr></w:p>" + para("b") +
                 "<w:sectPr><w:pgSz w:w=\"2\"/></w:sectPr>");
    f.package->SetSectionColumns(f.paragraph(2), nullptr, false, 2);
    EXPECT_EQ(testing::Occurrences(f.written(), "<w:cols w:num=\"2\" w:space=\"708\"/>"), 1u);
    EXPECT_NE(f.written().find("<w:sectPr><w:cols w:num=\"2\" w:space=\"708\"/><w:pgSz w:w=\"2\"/>"), std::string::npos)
        << f.written();
    // The range now covers the first section with its carrying paragraph. The new element goes in
    // front of the page size there, and the final count shows that the body's section keeps its
    // two columns.
    f.package->SetSectionColumns(f.paragraph(0), f.paragraph(1), true, 3);
    EXPECT_NE(f.written().find("<w:cols w:num=\"3\" w:space=\"708\"/><w:pgSz w:w=\"1\"/>"), std::string::npos)
        << f.written();
    EXPECT_EQ(testing::Occurrences(f.written(), "w:num=\"3\""), 1u);
}

TEST(DOCXDocumentSections, ABreakMidParagraphOrBeforeATableCopiesTheSectionItCuts) {
    const std::string sectPr = "<w:sectPr><w:pgSz w:w=\"100\"/></w:sectPr>";
    EditedBody f(para("abcd") + sectPr);
    // The part before the break takes a copy of the section's properties into its paragraph, and
    // the part after it stays under the original, which receives the break's type. The paragraph
    // returned is the one that starts the new section.
    DOCXParagraph* second = f.package->AddSectionBreak(f.paragraph(0), 2, String::literal(u"continuous").get());
    ASSERT_EQ(second, f.paragraph(1));
    EXPECT_EQ(f.written(), "<w:p><w:pPr>" + sectPr + "</w:pPr>" + run("ab") + "</w:p>" + para("cd") +
                               "<w:sectPr><w:pgSz w:w=\"100\"/><w:type w:val=\"continuous\"/></w:sectPr>");

    EditedBody t("<w:tbl><w:tr>" + cell("x") + "</w:tr></w:tbl>" + sectPr);
    // A table cannot carry section properties, so an empty paragraph is put before it. That one is
    // returned, and the table moves on to index 1.
    DOCXParagraph* carrier = t.package->AddSectionBreak(t.object(0), 0, String::literal(u"nextPage").get());
    ASSERT_EQ(carrier, t.paragraph(0));
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the markup begins with the carrying paragraph and the table.
    EXPECT_EQ(t.written().rfind("<w:p><w:pPr>" + sectPr + "</w:pPr></w:p><w:tbl>", 0), 0u) << t.written();
}

TEST(DOCXDocumentSections, RemovingABreakMergesOnlyAParagraphThatCarriesOne) {
    EditedBody f(para("ab") + "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"1\"/></w:sectPr></w:pPr>" + run("cd") + "</w:p>" +
                 "<w:p><w:pPr><w:jc w:val=\"right\"/></w:pPr>" + run("ef") + "</w:p>");
    const std::string before = f.written();
    // This paragraph carries no section properties, so there is no break to remove and it must not
    // be merged with its neighbour.
    f.package->DeleteSectionBreak(f.paragraph(0));
    EXPECT_EQ(f.written(), before);
    f.package->DeleteSectionBreak(f.paragraph(1));
    // The merged paragraph keeps the runs of both in order but the properties of the second: the
    // section element goes with the first one's properties, and the alignment to the right stays.
    EXPECT_EQ(f.written(),
              para("ab") + "<w:p><w:pPr><w:jc w:val=\"right\"/></w:pPr>" + run("cd") + run("ef") + "</w:p>");
}

TEST(DOCXDocumentSections, BreaksSplitTheRunAtTheOffsetOrGoLast) {
    EditedBody f(para("abcd") + para("ef"));
    f.package->AddPageBreak(f.paragraph(0), 2);
    // Offset 2 is the end of "ef", where there is no run left to split, so the break is put behind
    // the last run.
    f.package->AddColumnBreak(f.paragraph(1), 2);
    EXPECT_EQ(f.written(), "<w:p>" + run("ab") + "<w:r><w:br w:type=\"page\"/></w:r>" + run("cd") + "</w:p><w:p>" +
                               run("ef") + "<w:r><w:br w:type=\"column\"/></w:r></w:p>");
    // Four letters, the break and the mark: a break takes up one position, so offsets behind it
    // move by one.
    EXPECT_EQ(f.paragraph(0)->GetGlyphLength(), 6u);
}

TEST(DOCXDocumentSections, LevelUsedAnswersWhetherThePreviousLevelWasAsDeep) {
    NumberedListUsage usage(String::literal(u"1"));
    std::vector<bool> answers;
    // The order of the calls matters, as each answer depends on the level asked for just before.
    // The first has nothing before it and gives false, 1 after 0 is deeper and gives false, 1
    // after 1 and 0 after 1 give true.
    for (int32_t level : {0, 1, 1, 0}) answers.push_back(usage.LevelUsed(level));
    EXPECT_EQ(answers, (std::vector<bool>{false, false, true, true}));
}

// --- deletion, moves and the registry --------------------------------------------------------

TEST(DOCXDocumentDeletion, TextMarksAndTheNoProgressEnd) {
    struct Case {
        uint32_t offset, length;
        const char* texts;
    };
    // The first paragraph has 9 letters and its mark. Deleting just the mark at 9 joins the two
    // paragraphs. From 3, a length of 10 takes 6 letters, the mark and then "jkl".
    const Case cases[] = {
        {2, 3, "abfghi|jklmnopqr|"},
        {9, 1, "abcdefghijklmnopqr|"},
        {3, 10, "abcmnopqr|"},
        // Nothing follows the last mark: the deletion ends where nothing can go.
        {3, 30, "abc|"},
    };
    for (const Case& c : cases) {
        EditedBody f(para("abcdefghi") + para("jklmnopqr"));
        // The end passed is the same in all cases while the lengths differ, so it is the length
        // that decides how much goes.
        f.package->DeleteContent(f.paragraph(0), c.offset, f.paragraph(1), 0, c.length);
        EXPECT_EQ(paragraphTexts(f.body()), c.texts) << c.offset << " " << c.length;
    }
}

TEST(DOCXDocumentDeletion, TablesAndControlsGoWholeUnlessTheRangeStopsBeforeThem) {
    const std::string table = "<w:tbl><w:tr>" + cell("x") + "</w:tr></w:tbl>";  // 3 glyphs
    // Three positions, just like the table: two letters and a mark. The same offsets and lengths
    // can thus be used for both.
    const std::string control = "<w:sdt><w:sdtContent>" + para("yz") + "</w:sdtContent></w:sdt>";
    {
        // "ab" mark, the table, "cd": from 1 to 1 in "cd" is 2 + 3 + 1.
        EditedBody f(para("ab") + table + para("cd"));
        // "b" and the mark are 2, the table 3 and "c" 1. With the first paragraph's mark gone,
        // what remains of "cd" joins "a", as in a deletion across plain paragraphs.
        f.package->DeleteContent(f.paragraph(0), 1, f.paragraph(2), 1, 6);
        EXPECT_EQ(paragraphTexts(f.body()), "ad|");
    }
    {
        EditedBody f(para("ab") + control + para("cd"));
        f.package->DeleteContent(f.paragraph(0), 1, f.paragraph(2), 1, 6);
        EXPECT_EQ(paragraphTexts(f.body()), "ad|");
    }
    {
        // The range ends at the table's first position: the table stays, the empty paragraph goes.
        EditedBody f("<w:p/>" + table + para("cd"));
        // The single position is the empty paragraph's mark. With nothing left in it the paragraph
        // is removed rather than joined, since a table cannot be merged into it.
        f.package->DeleteContent(f.paragraph(0), 0, f.table(1), 0, 1);
        EXPECT_EQ(paragraphTexts(f.body()), "[T]|cd|");
    }
    {
        // A table at the start goes and the paragraph after it continues the deletion.
        EditedBody f(table + para("cd"));
        // The table takes 3 of the 4 positions, and the last one falls on "c" in the paragraph
        // that follows.
        f.package->DeleteContent(f.table(0), 0, f.paragraph(1), 1, 4);
        EXPECT_EQ(paragraphTexts(f.body()), "d|");
    }
    {
        // Without an end object the range's length alone says where it ends: the table after the
        // paragraph lies outside it.
        EditedBody f(para("ab") + table + para("cd"));
        f.package->DeleteContent(f.paragraph(0), 1, nullptr, 0, 1);
        EXPECT_EQ(paragraphTexts(f.body()), "a|[T]|cd|");
    }
    {
        EditedBody f(para("ab") + table + para("cd"));
        // Removes the table alone: the paragraphs on either side become neighbours but are not
        // joined.
        f.package->DeleteTable(f.table(1));
        EXPECT_EQ(paragraphTexts(f.body()), "ab|cd|");
    }
}

TEST(DOCXDocumentDeletion, MoveForwardInOneParagraphLandsBeforeTheObjectThatWasThere) {
    EditedBody f("<w:p>" + run("ab") + run("X") + run("cdefg") + "</w:p>" + para("hi"));
    // The target is counted with the moved run still in place: "X" is at 2 and "f" at 6, so "X"
    // lands before "f". Counted after its removal, 6 would be one character too far.
    f.package->MoveContent(f.paragraph(0), 2, f.paragraph(0), 6, 1);
    EXPECT_EQ(WrittenChildren(f.paragraph(0)->m_pXMLContainerTag), run("ab") + run("cde") + run("X") + run("fg"));
    f.package->MoveContent(f.paragraph(0), 5, f.paragraph(1), 1, 1);
    EXPECT_EQ(paragraphTexts(f.body()), "abcdefg|hXi|");
    // A move to another paragraph also has to change the moved run's parent, or it would still
    // point to the paragraph it left. "h", "X" and "i" are separate runs after the split, so "X"
    // is number 1.
    EXPECT_EQ(cast<DOCXParagraphObject>(f.paragraph(1)->GetParagraphObject(1))->GetDOCXParent(), f.paragraph(1));
}

TEST(DOCXDocumentRegistry, AMergeRedirectsEveryHolderOfTheParagraphItRemoves) {
    EditedBody f(para("ab") + para("cd") + para("ef"));
    DOCXParagraph* first = f.paragraph(0);
    auto one = make<ObjectRef>(Ref<Object>(f.paragraph(1)));
    auto two = make<ObjectRef>(Ref<Object>(f.paragraph(1)));
    auto other = make<ObjectRef>(Ref<Object>(f.paragraph(2)));
    // The first holder is passed twice and still counts once, while two holders of the same
    // paragraph count separately: the registry goes by the holder and not by the object held.
    for (ObjectRef* holder : {one.get(), two.get(), other.get(), one.get()}) f.package->RegisterObject(holder);
    EXPECT_EQ(f.package->m_pObjectCallback->count(), 3u);
    // The first argument is the object replaced, the second its replacement. No holder has
    // paragraph 0, so nothing changes, and the holder of the replacement keeps it.
    f.package->ObjectReplaced(f.paragraph(0), f.paragraph(2));
    EXPECT_EQ(other->Object(), f.paragraph(2));
    // The second paragraph is absorbed by the first, so both of its holders must now lead to the
    // first. The third paragraph only moves up to index 1 and its holder still leads to it.
    ASSERT_TRUE(f.body()->MergeWithNextParagraph(f.package, first));
    EXPECT_EQ(one->Object(), first);
    EXPECT_EQ(two->Object(), first);
    EXPECT_EQ(other->Object(), f.paragraph(1));
    f.package->UnregisterObject(two);
    EXPECT_EQ(f.package->m_pObjectCallback->count(), 2u);
}

// --- table edits -------------------------------------------------------------------------------

TEST(DOCXDocumentTables, InsertTableBeforeOrInsideAParagraph) {
    EditedBody f(para("abcdef"));
    // Columns come before rows in the arguments: 3 and 2 give two rows of three cells. At offset 0
    // the table goes in front of the paragraph, which stays whole and becomes object 1.
    DOCXTable* table = f.package->InsertTable(f.paragraph(0), 0, 3, 2);
    ASSERT_TRUE(table);
    EXPECT_EQ(f.body()->FindDocumentObject(table), 0);
    EXPECT_EQ(table->GetRowCount(), 2u);
    for (uint32_t r = 0; r < 2; ++r) {
        ASSERT_EQ(table->GetRow(r)->GetCellCount(), 3u);
        for (uint32_t c = 0; c < 3; ++c) EXPECT_EQ(table->GetRow(r)->GetCell(c)->GetDocumentObjectCount(), 1u);
    }
    EXPECT_EQ(testing::Occurrences(f.written(), "<w:gridCol w:w=\"2310\"/>"), 3u) << f.written();

    // At an offset inside the text the paragraph is split, and the table stands between "abcd" and
    // "ef".
    DOCXTable* inside = f.package->InsertTable(f.paragraph(1), 4, 1, 1);
    ASSERT_TRUE(inside);
    EXPECT_EQ(paragraphTexts(f.body()), "[T]|abcd|[T]|ef|");
}

TEST(DOCXDocumentTables, RowHeightSpanAndWidthElements) {
    EditedBody f("<w:tbl><w:tr>" + cell("a") +
                 "<w:trPr><w:trHeight w:val=\"400\" w:hRule=\"exact\"/></w:trPr></w:tr><w:tr>" + cell("b") +
                 "</w:tr></w:tbl>");
    DOCXTable* table = f.table(0);
    // Taking the height away does not remove the element: the 400 of the first row is overwritten
    // by 0 with the rule "auto".
    f.package->SetRowHeight(table, 0, false, 0, false);
    // The second row has no properties yet, so they are created, behind its cells. The height is
    // in inches, 0.5 giving 720, and the last argument chooses between an exact and a minimum
    // height.
    f.package->SetRowHeight(table, 1, true, 0.5, true);
    std::string written = f.written();
    EXPECT_NE(written.find("<w:trHeight w:val=\"0\" w:hRule=\"auto\"/>"), std::string::npos) << written;
    EXPECT_NE(written.find("</w:tc><w:trPr><w:trHeight w:val=\"720\" w:hRule=\"exact\"/></w:trPr>"), std::string::npos)
        << written;
    f.package->SetRowHeight(table, 1, true, 0.5, false);
    EXPECT_NE(f.written().find("w:val=\"720\" w:hRule=\"atLeast\""), std::string::npos);

    struct Case {
        bool specified, percentage;
        double value;
        const char* width;
    };
    // A percentage is a fraction of one and is written in fiftieths of a percent, 5000 for the
    // whole, so 0.5 gives 2500. A plain width is already in twentieths of a point and goes over
    // unchanged. Without a specified width the value is ignored and 0 written as "auto".
    const Case widths[] = {
        {true, true, 0.5, "<w:tcW w:type=\"pct\" w:w=\"2500\"/>"},
        {true, true, 0.25, "<w:tcW w:type=\"pct\" w:w=\"1250\"/>"},
        {true, false, 1440, "<w:tcW w:type=\"dxa\" w:w=\"1440\"/>"},
        {false, false, 1440, "<w:tcW w:type=\"auto\" w:w=\"0\"/>"},
    };
    for (const Case& c : widths) {
        // The cell starts with one property so that the place of the new element shows: behind
        // what is there already, as the last of the cell's properties.
        EditedBody g("<w:tbl><w:tr><w:tc><w:tcPr><w:vAlign w:val=\"top\"/></w:tcPr><w:p/></w:tc></w:tr></w:tbl>");
        g.package->SetCellWidth(g.table(0), 0, 0, c.specified, c.percentage, c.value);
        EXPECT_NE(g.written().find("<w:vAlign w:val=\"top\"/>" + std::string(c.width) + "</w:tcPr>"), std::string::npos)
            << g.written();
    }

    EditedBody s("<w:tbl><w:tr><w:tc><w:tcPr><w:vAlign w:val=\"top\"/></w:tcPr><w:p/></w:tc></w:tr></w:tbl>");
    s.package->SetColSpan(s.table(0), 0, 0, 3);
    EXPECT_NE(s.written().find("<w:vAlign w:val=\"top\"/><w:gridSpan w:val=\"3\"/></w:tcPr>"), std::string::npos)
        << s.written();
    // A span of one is the same as none, so the element is removed instead of being written with
    // 1.
    s.package->SetColSpan(s.table(0), 0, 0, 1);
    EXPECT_EQ(s.written().find("gridSpan"), std::string::npos);
    // Indexes past the table change nothing.
    const std::string before = s.written();
    // The table has one row with one cell, so row 5, cell 9 and row 3 do not exist. The calls have
    // to return without making rows, cells or properties for them.
    s.package->SetColSpan(s.table(0), 5, 0, 2);
    s.package->SetCellWidth(s.table(0), 0, 9, true, false, 10);
    s.package->SetRowHeight(s.table(0), 3, true, 1, true);
    EXPECT_EQ(s.written(), before);
}

}  // namespace
}  // namespace tsr

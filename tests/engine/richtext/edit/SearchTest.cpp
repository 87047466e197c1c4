// Search over a document's glyphs and replacement of one match with the others kept in place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/TextSelection.h"
#include "engine/richtext/edit/DocSearchResults.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "engine/richtext/undo/DocUndoAction.h"
#include "platform/foundation/Null.h"
#include "tests/support/richtext/RecordingDOCDocument.h"
#include "tests/support/richtext/TreeBuilders.h"
#include "tests/support/richtext/TreeDump.h"

namespace tsr {
namespace {

namespace rt = tsr::testing::richtext;

// A document read from DOC with one paragraph per text; "[h:...]" in a text makes a hidden run and
// "[f:...]" a field with that result, so that matches can stand behind leaves whose glyphs differ
// from their stored text.
struct SearchFixture {
    // Must stay declared before section, whose initialiser already uses the document.
    Ref<Document1> document = make<Document1>();
    Section1* section = document->GetDocumentContent()->NewSection(0);
    Ref<tsr::testing::RecordingDOCDocument> doc;

    explicit SearchFixture(const std::vector<std::u16string>& paragraphs) {
        for (const std::u16string& p : paragraphs) {
            Paragraph1* paragraph = section->NewParagraph(0xFFFFFFFFu);
            size_t at = 0;
            // Each round takes the plain text up to the next "[" and then one bracketed part. For
            // "x[f:12]y", open is 1 and "x" becomes a run; close is 6, so inner is the 6 - 1 - 3 =
            // 2 characters from index 4, "12"; at moves to 7, and the last round adds "y" and
            // leaves the loop. An empty text adds no run, which leaves a paragraph with just its
            // mark.
            while (at < p.size()) {
                const size_t open = p.find(u'[', at);
                // When a bracket stands right at the current place there is no plain text before
                // it, and no empty run is made.
                if (open != at) {
                    rt::appendTextRun(paragraph, p.substr(at, open == std::u16string::npos ? p.npos : open - at));
                    if (open == std::u16string::npos) break;
                }
                const size_t close = p.find(u']', open);
                // Skips the three characters "[", kind letter and ":". The markup has to be well
                // formed, with a closing "]" and none inside the inner text.
                const std::u16string inner = p.substr(open + 3, close - open - 3);
                if (p[open + 1] == u'h') {
                    rt::appendHiddenTextRun(paragraph, inner);
                } else {
                    Tsr_Field* field = paragraph->NewField();
                    field->SetInstructionsText_(String::literal(u"PAGE").get());
                    field->SetText(String::create(inner).get());
                }
                at = close + 1;
            }
        }
        content()->ClearCache();
        // A field's marks and instruction are DOC characters the projection leaves out: such a
        // document keeps no DOC double.
        bool hasField = false;
        for (const std::u16string& p : paragraphs) hasField |= p.find(u"[f:") != std::u16string::npos;
        // With a field in any paragraph doc stays null, so a test has to check it before use.
        if (!hasField) doc = rt::attachRecordingDOCDocument(document.get());
    }
    DocumentContent* content() const { return document->GetDocumentContent(); }
    // The glyphs a range covers, as the layout would show them.
    std::u16string shown(const DocumentRange* range) const {
        std::u16string out;
        const uint32_t start = range->GetStart()->GetGlyphOffset(), end = range->GetEnd()->GetGlyphOffset();
        for (uint32_t g = start; g < end; ++g) out += document->GetCharacterAtOffset(g);
        return out;
    }
    std::vector<uint32_t> starts(const DocSearchResults* results) const {
        std::vector<uint32_t> out;
        for (uint32_t i = 0; i < results->GetResultCount(); ++i)
            out.push_back(results->GetResult(i)->GetRange()->GetStart()->GetGlyphOffset());
        return out;
    }
    // Every result is numbered by its place and covers the term, whatever its case.
    void expectResultsCoverTerm(const DocSearchResults* results, std::u16string_view term) const {
        // An empty result list passes without a check, so callers compare the starts or the count
        // as well. The ASSERT leaves just this helper, not the test that called it.
        for (uint32_t i = 0; i < results->GetResultCount(); ++i) {
            DocSearchResult* result = results->GetResult(i);
            ASSERT_NE(result, nullptr) << "entry " << i;
            EXPECT_EQ(result->GetIndex(), i);
            std::u16string text = shown(result->GetRange());
            // Folds the letters A to Z alone, and in the found text alone: the term has to be
            // passed in lower case.
            for (char16_t& c : text) c = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
            EXPECT_EQ(text, term) << "result " << i << " at " << result->GetRange()->GetStart()->GetGlyphOffset();
        }
    }
};

TEST(ParagraphBoundaryDocumentIterator, TheSearchTextHasOneUnitPerGlyph) {
    // The three paragraphs are followed by a table row of two cells, one holding "t" and one
    // empty, so the walk meets a break, a hidden run, a field, an empty paragraph and cells.
    SearchFixture f({u"ab[h:hidden]cd", u"x[f:12]y", u""});
    Paragraph1* first = cast<Paragraph1>(f.section->GetObject(0));
    // Index 1 puts the break right behind the run "ab", ahead of the hidden run.
    first->NewPageBreak(1);
    TableRow1* row = f.section->NewTable(3)->NewRow(0);
    rt::appendTextRun(cast<Paragraph1>(row->NewCell(0)->GetObject(0)), u"t");
    row->NewCell(1);
    f.content()->ClearCache();

    auto text = MutableString::create();
    auto boundaries = MutableArray::create();
    // One walk fills both outputs: the text to search and one boundary for each paragraph in it.
    ParagraphBoundaryDocumentIterator visitor(text.get(), f.document.get(), boundaries.get());
    ASSERT_TRUE(f.content()->Iterate(&visitor));
    // The break and every mark are a space; the hidden run is nothing; the field is its result.
    EXPECT_EQ(text->length(), f.content()->GetGlyphLength());
    // Piece by piece: "ab", the break, "cd" and a mark make 6 units; "x12y" and its mark 5; the
    // empty paragraph 1; "t" and its mark 2; the empty cell 1; the end of the row 1. That is 16 in
    // all. A unit too many or too few would shift the offset of every match behind it.
    EXPECT_EQ(text->view(), u"ab cd x12y  t   ");
    for (uint32_t i = 0; i < boundaries->count(); ++i) {
        auto* boundary = cast<TextBoundary>(boundaries->objectAtIndex(i));
        // In the text above the paragraphs begin at 0, 6, 11, 12 and 14.
        EXPECT_EQ(boundary->GetStart(), boundary->GetParagraph()->GetGlyphOffset()) << "paragraph " << i;
        EXPECT_EQ(boundary->GetDocument(), f.document.get());
    }
    // Three paragraphs and one in each cell: the end of the row has a unit in the text but no
    // boundary.
    EXPECT_EQ(boundaries->count(), 5u);
}

TEST(DocumentSearch, MatchesAreFoundAtTheirGlyphs) {
    struct Case {
        const char* name;
        std::vector<std::u16string> paragraphs;
        const char16_t* term;
        std::vector<uint32_t> starts;
    };
    // Starts are glyph offsets over the whole document. "a cat" and its mark take 6 glyphs, so the
    // second match is at 6. A hidden run counts nothing, which puts "cat" behind it at 1, while
    // the field result "123" counts 3 and puts it at 4. In "aaa" the search goes on behind the
    // match at 0, where a single "a" is left.
    const Case cases[] = {
        {"one in each of two paragraphs", {u"a cat", u"cat b"}, u"cat", {2, 6}},
        {"matches do not overlap", {u"aaa"}, u"aa", {0}},
        {"case does not matter", {u"The CAT and the cat"}, u"cAt", {4, 16}},
        {"behind a hidden run", {u"x[h:hidden]cat"}, u"cat", {1}},
        {"behind a field's result", {u"x[f:123]cat"}, u"cat", {4}},
        {"inside a field's result", {u"x[f:a cat]"}, u"cat", {3}},
        {"not across a paragraph mark", {u"ca", u"t"}, u"cat", {}},
        {"nowhere", {u"dog"}, u"cat", {}},
        {"an empty text", {u"dog"}, u"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SearchFixture f(c.paragraphs);
        Ref<DocSearchResults> results = f.document->Search(String::create(std::u16string(c.term)).get());
        // A term that is empty or not found still gives a results object, with no entries; a null
        // term gives null instead, as the next test shows.
        ASSERT_NE(results, nullptr);
        EXPECT_EQ(f.starts(results.get()), c.starts);
        std::u16string term(c.term);
        // The term gets the same folding as the found text, since "cAt" would otherwise never
        // compare equal.
        for (char16_t& ch : term) ch = (ch >= u'A' && ch <= u'Z') ? char16_t(ch + 32) : ch;
        f.expectResultsCoverTerm(results.get(), term);
    }
}

TEST(DocumentSearch, NoTextNoResultsAndNavigationStopsAtTheEnds) {
    SearchFixture f({u"cat cat"});
    EXPECT_EQ(f.document->Search(nullptr), nullptr);
    Ref<DocSearchResults> results = f.document->Search(String::literal(u"cat").get());
    Ref<OfficeSearchResult> first = results->SearchFirst();
    ASSERT_NE(first, nullptr);
    Ref<OfficeSearchResult> second = results->SearchNext(first.get());
    ASSERT_NE(second, nullptr);
    // Both ends give null; the search does not wrap round to the other side.
    EXPECT_EQ(results->SearchNext(second.get()), nullptr);
    EXPECT_EQ(results->SearchPrev(first.get()), nullptr);
    EXPECT_FALSE(f.document->InternalCallsAllowed());
}

TEST(DocumentSearch, ReplacingKeepsTheOtherResultsOnTheirMatches) {
    struct Case {
        const char* name;
        std::vector<std::u16string> paragraphs;
        uint32_t replaced;
        const char16_t* replacement;
        std::vector<uint32_t> startsAfter;
    };
    // The results behind the replaced one move by the difference in length. In the first case the
    // matches are at 0, 4 and 10; "tiger" is 2 longer than "cat", so the other two end at 6 and
    // 12. With "ox" they move back by 1, to 3 and 9. Removing the middle match at 4 takes 3 glyphs
    // out and brings 8 to 5.
    const Case cases[] = {
        {"the first of three, longer", {u"cat cat", u"[h:hidden]x cat"}, 0, u"tiger", {6, 12}},
        {"the first of three, shorter", {u"cat cat", u"[f:12]cat"}, 0, u"ox", {3, 9}},
        {"the middle one, with nothing", {u"cat cat cat"}, 1, u"", {0, 5}},
        {"the last changes no other", {u"cat [f:x]cat", u"cat"}, 2, u"lion", {0, 5}},
        {"a replacement holding two matches adds one", {u"cat dog cat"}, 0, u"cat-cat", {0, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SearchFixture f(c.paragraphs);
        Ref<DocSearchResults> results = f.document->Search(String::literal(u"cat").get());
        // Stops the case before GetResult is asked for an index that the search did not produce.
        ASSERT_GT(results->GetResultCount(), c.replaced);
        // Holds its own reference because Replace changes the list that the result came from.
        Ref<DocSearchResult> replaced(results->GetResult(c.replaced));
        const uint32_t undoBefore = f.document->GetUndoManager()->GetUndoActionCount();
        results->Replace(replaced.get(), String::create(std::u16string(c.replacement)).get());
        // In the "cat-cat" case the text then has matches at 0, 4 and 12, but the list gains just
        // the one at 0: the other result moves from 8 to 12 and the match at 4 is not listed.
        EXPECT_EQ(f.starts(results.get()), c.startsAfter);
        f.expectResultsCoverTerm(results.get(), u"cat");
        // A replacement takes text out and puts text in, yet the user has to be able to undo it in
        // one go.
        EXPECT_EQ(f.document->GetUndoManager()->GetUndoActionCount(), undoBefore + 1);
        EXPECT_TRUE(f.document->IsDirty());
        EXPECT_FALSE(f.document->InternalCallsAllowed());
        if (f.doc) rt::checkRecordedDOCText(f.content(), f.doc.get());
        for (const std::string& problem : rt::checkTreeInvariants(f.content())) ADD_FAILURE() << problem;
    }
}

TEST(DocumentSearch, ResultsMadeStaleByAnotherEditArePairedOnlyWithMatchesThatRemain) {
    SearchFixture f({u"cat cat cat"});
    Ref<DocSearchResults> results = f.document->Search(String::literal(u"cat").get());
    ASSERT_EQ(results->GetResultCount(), 3u);
    // The last two matches go behind the results' back.
    f.document->DeleteContent(f.document->newRange(4, 11).get());
    // The text is now "cat " while the list still has three entries, two of them for deleted text.
    // After the replacement no "cat" is left, so the list has to end up empty rather than keep
    // entries that point at nothing.
    results->Replace(results->GetResult(0), String::literal(u"dog").get());
    f.expectResultsCoverTerm(results.get(), u"cat");
    EXPECT_EQ(f.starts(results.get()), std::vector<uint32_t>{});
}

}  // namespace
}  // namespace tsr

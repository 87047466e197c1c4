// Story containers over parsed bodies and cells: which children become objects, where new
// paragraphs and tables go, how a paragraph splits and merges, the paragraph walk with its
// positions and the next-paragraph navigation through tables and content controls.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXParagraphProperties.h"
#include "engine/formats/docx/DOCXSectionProperties.h"
#include "engine/formats/docx/DOCXStructuredDocumentTag.h"
#include "engine/formats/docx/DOCXTable.h"
#include "tests/engine/formats/docx/DOCXFragments.h"

namespace tsr {
namespace {

using testing::ParseDOCXFragment;
using testing::WrittenChildren;

// A main document over a parsed "w:body"; the fixture keeps the tree alive.
struct ParsedBody {
    // Parses the children into a body element and gives main its root tag directly, without
    // reading a package. The objects are listed from that tag on first use, so tests may change or
    // inspect the tree before asking for any of them.
    explicit ParsedBody(const std::string& children)
        : document(ParseDOCXFragment("<w:body>" + children + "</w:body>")), main(make<DOCXMainDocument>()) {
        main->m_pXMLContainerTag = document->GetRootTag();
    }
    // Writes what is inside the body element, so expected strings in the tests start at the first
    // child and never name "w:body" itself.
    std::string written() const { return WrittenChildren(document->GetRootTag()); }
    // The index counts listed objects, not elements: with a bookmark before the first paragraph,
    // paragraph 0 is still that paragraph. The pointer is borrowed from main, so a test that
    // deletes the paragraph needs its own Ref.
    DOCXParagraph* paragraph(uint32_t index) const { return cast<DOCXParagraph>(main->GetDocumentObject(index)); }

    // Declared before main, so main is destroyed first, while the elements it refers to still
    // exist.
    Ref<XMLDocument> document;
    Ref<DOCXMainDocument> main;
};

// "(none)" keeps a missing paragraph apart from an empty one, whose text is "". A case that
// expects an empty second half therefore fails if no second half was made.
std::string paragraphText(const DOCXParagraph* paragraph) {
    return paragraph ? WrittenChildren(paragraph->m_pXMLContainerTag) : "(none)";
}

TEST(DOCXDocumentObjectContainer, ListsParagraphsTablesAndControlsAndKeepsTheFirstSectionProperties) {
    ParsedBody f(
        "<w:p/><w:tbl/><w:bookmarkStart w:id=\"0\"/><w:sdt><w:sdtPr/><w:sdtContent><w:p/></w:sdtContent></w:sdt>"
        "<w:sectPr><w:pgSz w:w=\"100\"/></w:sectPr><w:sectPr><w:pgSz w:w=\"200\"/></w:sectPr>");
    // Six elements give three objects: the bookmark and the two section properties are not listed.
    ASSERT_EQ(f.main->GetDocumentObjectCount(), 3u);
    EXPECT_TRUE(cast<DOCXParagraph>(f.main->GetDocumentObject(0)));
    EXPECT_TRUE(cast<DOCXTable>(f.main->GetDocumentObject(1)));
    auto* control = cast<DOCXStructuredDocumentTag>(f.main->GetDocumentObject(2));
    ASSERT_TRUE(control);
    EXPECT_EQ(control->m_pSDTContent->GetDocumentObjectCount(), 1u);
    // The bookmark stays in the tree at element index 2, while object index 2 is the control. Code
    // that turns one index into the other has to allow for such elements.
    EXPECT_EQ(f.document->GetRootTag()->GetSubTag(2)->NameView(), u"w:bookmarkStart");
    // Of two section properties the first counts, so the width is 100 and not 200.
    EXPECT_EQ(testing::Utf8Of(f.main->GetSectionProperties()->m_psWidth.get()), "100");
    // Children under another prefix are not this story's content.
    ParsedBody other("<r:p/><r:tbl/>");
    EXPECT_EQ(other.main->GetDocumentObjectCount(), 0u);
}

TEST(DOCXDocumentObjectContainer, NewParagraphsGoBetweenTheirNeighboursElements) {
    struct Case {
        const char* name;
        std::string children;
        // Object indexes handed to NewParagraph in turn, not element positions.
        std::vector<uint32_t> inserts;  // UINT32_MAX: at the count
        std::string expected;
    };
    // In the second case object index 0 becomes element index 1, since the bookmark in front is
    // not an object and keeps its place. In the other two there is no following object to go
    // before, and the new paragraph must still land ahead of the sectPr, which stays last in the
    // body.
    const std::vector<Case> cases = {
        {"appended before the body's sectPr",
         "<w:p><w:r/></w:p><w:sectPr/>",
         {UINT32_MAX},
         "<w:p><w:r/></w:p><w:p/><w:sectPr/>"},
        {"first before the first paragraph after a bookmark",
         "<w:bookmarkStart/><w:p><w:r/></w:p><w:sectPr/>",
         {0},
         "<w:bookmarkStart/><w:p/><w:p><w:r/></w:p><w:sectPr/>"},
        {"into an empty story before its sectPr", "<w:sectPr/>", {0}, "<w:p/><w:sectPr/>"},
    };
    for (const Case& c : cases) {
        ParsedBody f(c.children);
        Ref<DOCXParagraph> made;
        // The count is read anew for each insertion, because the one before it has made the list
        // longer.
        for (uint32_t index : c.inserts)
            made = f.main->NewParagraph(index == UINT32_MAX ? f.main->GetDocumentObjectCount() : index);
        EXPECT_EQ(f.written(), c.expected) << c.name;
        // FindDocumentObject gives -1 for an object that is not listed, which this cast would turn
        // into UINT32_MAX, an index no story here has.
        const uint32_t at = static_cast<uint32_t>(f.main->FindDocumentObject(made));
        EXPECT_EQ(f.document->GetRootTag()->GetSubTagIndex(made->m_pXMLContainerTag),
                  f.document->GetRootTag()->GetSubTagIndex(f.paragraph(at)->m_pXMLContainerTag))
            << c.name;
    }

    // A new cell holding only its properties keeps them first.
    Ref<XMLDocument> cellTree = ParseDOCXFragment("<w:tc><w:tcPr/></w:tc>");
    auto cell = make<DOCXTableCell>();
    cell->m_pXMLContainerTag = cellTree->GetRootTag();
    // The count is 0 here and 1 on the next line, so both calls append. The properties element
    // takes element index 0 without taking an object index, which puts the second paragraph at
    // element 2 but object 1.
    Ref<DOCXParagraph> first = cell->NewParagraph(cell->GetDocumentObjectCount());
    Ref<DOCXParagraph> second = cell->NewParagraph(cell->GetDocumentObjectCount());
    EXPECT_EQ(WrittenChildren(cellTree->GetRootTag()), "<w:tcPr/><w:p/><w:p/>");
    EXPECT_EQ(cellTree->GetRootTag()->GetSubTag(2), second->m_pXMLContainerTag.get());
    EXPECT_EQ(cell->GetDocumentObject(0), first.get());
}

TEST(DOCXDocumentObjectContainer, NewTableIsTheBorderedSkeletonWithoutRows) {
    ParsedBody f("");
    Ref<DOCXTable> table = f.main->NewTable(0);
    // The skeleton has borders on the four outer sides and between cells, but no row or cell. A
    // caller that wants a usable grid adds the rows afterwards.
    EXPECT_EQ(f.written(),
              "<w:tbl><w:tblPr><w:tblBorders><w:top w:val=\"single\"/><w:left w:val=\"single\"/>"
              "<w:bottom w:val=\"single\"/><w:right w:val=\"single\"/><w:insideH w:val=\"single\"/>"
              "<w:insideV w:val=\"single\"/></w:tblBorders></w:tblPr></w:tbl>");
    EXPECT_EQ(table->GetRowCount(), 0u);
    EXPECT_EQ(f.main->GetDocumentObject(0), table.get());
}

TEST(DOCXDocumentObjectContainer, DeleteRemovesObjectAndElementOnlyWhenListed) {
    ParsedBody f("<w:p><w:r><w:t>a</w:t></w:r></w:p><w:bookmarkEnd/><w:p/>");
    // Holding a Ref keeps the paragraph alive once the container has dropped it, so the checks
    // below can still read its tag and try to delete it again.
    Ref<DOCXParagraph> first(f.paragraph(0));
    EXPECT_TRUE(f.main->DeleteDocumentObject(first));
    EXPECT_EQ(f.written(), "<w:bookmarkEnd/><w:p/>");
    EXPECT_EQ(f.main->GetDocumentObjectCount(), 1u);
    // Deleting also clears the object's link to its element, so a removed paragraph no longer
    // points into the tree.
    EXPECT_FALSE(first->m_pXMLContainerTag);
    // The paragraph is not in the list any more, so the second call returns false and leaves the
    // story as it is.
    EXPECT_FALSE(f.main->DeleteDocumentObject(first));
}

TEST(DOCXDocumentObjectContainer, SplitAtTheEndCarriesTheLastRunsFormattingSectionAndNumbering) {
    ParsedBody f(
        "<w:p><w:pPr><w:jc w:val=\"center\"/><w:numPr><w:ilvl w:val=\"1\"/><w:numId w:val=\"7\"/></w:numPr>"
        "<w:sectPr><w:pgMar w:top=\"1\"/></w:sectPr></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>abc</w:t></w:r></w:p>"
        "<w:sectPr/>");
    // A null run in SplitParagraph_ means a cut behind the last run. Nothing is left to move, so
    // the new paragraph gets copies of the alignment and numbering and one run with the last run's
    // bold and an empty text.
    DOCXParagraph* first = f.paragraph(0);
    // Number and list flag are set by hand, as no numbering pass runs here. The split then has to
    // give the new paragraph 3 + 1 = 4 and keep it in the list.
    first->m_uiNumber_ = 3;
    first->m_bInList_ = true;
    Ref<DOCXParagraph> second = f.main->SplitParagraph_(first, nullptr);
    ASSERT_TRUE(second);
    EXPECT_EQ(f.main->GetDocumentObject(1), second.get());
    EXPECT_EQ(paragraphText(first),
              "<w:pPr><w:jc w:val=\"center\"/><w:numPr><w:ilvl w:val=\"1\"/><w:numId w:val=\"7\"/></w:numPr>"
              "</w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>abc</w:t></w:r>");
    // The section break moves first, the numbering is made after it.
    EXPECT_EQ(paragraphText(second),
              "<w:pPr><w:jc w:val=\"center\"/><w:sectPr><w:pgMar w:top=\"1\"/></w:sectPr><w:numPr>"
              "<w:ilvl w:val=\"1\"/><w:numId w:val=\"7\"/></w:numPr></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t/></w:r>");
    EXPECT_EQ(f.document->GetRootTag()->GetSubTag(1), second->m_pXMLContainerTag.get());
    EXPECT_EQ(second->m_uiNumber_, 4u);
    EXPECT_TRUE(second->m_bInList_);
    // The first paragraph still answers with a section properties object, but an empty one. The
    // break must belong to one paragraph only, and to the later one, because a section ends with
    // the paragraph that carries its properties.
    EXPECT_FALSE(first->GetParagraphProperties()->GetSectionProperties()->HasProperties());
    DOCXSectionProperties* moved = second->GetParagraphProperties()->GetSectionProperties();
    EXPECT_TRUE(moved->HasProperties());
    // The moved section properties must point back at their new owner; a stale link would lead
    // later changes to the first paragraph's properties.
    EXPECT_EQ(moved->m_pDOCXParagraphProperties.get(), second->GetParagraphProperties());
    ASSERT_EQ(second->GetObjectCount(), 1u);
    // The run made for the second paragraph needs it as parent from the start, since a run reaches
    // its paragraph through this link.
    EXPECT_EQ(cast<DOCXParagraphObject>(second->GetParagraphObject(0))->GetDOCXParent(), second.get());

    // An unnumbered paragraph's number stays 0.
    DOCXParagraph* third = second->Split(0);
    // Split finds the container through the paragraph itself and returns a borrowed pointer, and
    // the new paragraph is listed in the same story, which now holds three.
    ASSERT_TRUE(third);
    EXPECT_EQ(f.main->GetDocumentObjectCount(), 3u);
    // A paragraph that the story does not list cannot be split by it: the result is null.
    EXPECT_EQ(f.main->SplitParagraph_(make<DOCXParagraph>(), nullptr), nullptr);
}

TEST(DOCXDocumentObjectContainer, SplitAtARunInsideAHyperlinkMovesNothing) {
    ParsedBody f("<w:p><w:hyperlink><w:r><w:t>ab</w:t></w:r></w:hyperlink></w:p>");
    DOCXParagraph* first = f.paragraph(0);
    // Builds the paragraph's objects from its elements before a run is asked for. The hyperlink is
    // one object of the paragraph, yet its run is still reachable by run index.
    first->SetupParagraphObjects();
    DOCXRun* inside = first->GetRunAtIndex(0);
    ASSERT_TRUE(inside);
    Ref<DOCXParagraph> second = f.main->SplitParagraph_(first, inside);
    ASSERT_TRUE(second);
    // The hyperlink is not cut, unlike an inline content control. The run belongs to the hyperlink
    // and is no direct object of the paragraph, so the second paragraph comes out empty and the
    // text stays whole in the first.
    EXPECT_EQ(f.written(), "<w:p><w:hyperlink><w:r><w:t>ab</w:t></w:r></w:hyperlink></w:p><w:p/>");
    EXPECT_EQ(second->GetObjectCount(), 0u);
    EXPECT_EQ(first->GetObjectCount(), 1u);
}

// The runs of an inline content control are read as the paragraph's own; a cut among them cuts the
// control, whose second part keeps its properties but not the id two controls may not share.
TEST(DOCXDocumentObjectContainer, SplitAmongTheRunsOfAnInlineControlCutsTheControl) {
    // Opening part only, left unclosed so that each case can put its own runs inside and close it.
    // The id matters: it must be missing from the second part of a cut control and kept on one
    // that moves whole.
    const std::string control = "<w:sdt><w:sdtPr><w:alias w:val=\"c\"/><w:id w:val=\"7\"/></w:sdtPr><w:sdtContent>";
    struct Case {
        const char* name;
        std::string body;
        // Index of the first run that goes to the second paragraph, counted through the controls.
        uint32_t run;
        std::string written;
    };
    // In the first case the runs are a, b, c, d with indexes 0 to 3, so a cut at 2 leaves a and b
    // and moves c and d, and the control appears on both sides. In the second, run 1 is the
    // control's first, so nothing of the control would stay behind and it moves uncut with its id.
    // In the third, the cut at c goes through two levels, and both controls are repeated around
    // it.
    const std::vector<Case> cases = {
        {"between its runs",
         "<w:p><w:r><w:t>a</w:t></w:r>" + control + "<w:r><w:t>b</w:t></w:r><w:r><w:t>c</w:t></w:r></w:sdtContent>" +
             "</w:sdt><w:r><w:t>d</w:t></w:r></w:p>",
         2,
         "<w:p><w:r><w:t>a</w:t></w:r>" + control + "<w:r><w:t>b</w:t></w:r></w:sdtContent></w:sdt></w:p>" +
             "<w:p><w:sdt><w:sdtPr><w:alias w:val=\"c\"/></w:sdtPr><w:sdtContent><w:r><w:t>c</w:t></w:r>" +
             "</w:sdtContent></w:sdt><w:r><w:t>d</w:t></w:r></w:p>"},
        {"at its first run, which moves it whole",
         "<w:p><w:r><w:t>a</w:t></w:r>" + control + "<w:r><w:t>b</w:t></w:r></w:sdtContent></w:sdt></w:p>", 1,
         "<w:p><w:r><w:t>a</w:t></w:r></w:p><w:p>" + control + "<w:r><w:t>b</w:t></w:r></w:sdtContent></w:sdt></w:p>"},
        {"inside a nested one",
         "<w:p><w:sdt><w:sdtContent><w:r><w:t>a</w:t></w:r><w:sdt><w:sdtContent><w:r><w:t>b</w:t></w:r>"
         "<w:r><w:t>c</w:t></w:r></w:sdtContent></w:sdt></w:sdtContent></w:sdt></w:p>",
         2,
         "<w:p><w:sdt><w:sdtContent><w:r><w:t>a</w:t></w:r><w:sdt><w:sdtContent><w:r><w:t>b</w:t></w:r>"
         "</w:sdtContent></w:sdt></w:sdtContent></w:sdt></w:p><w:p><w:sdt><w:sdtContent><w:sdt><w:sdtContent>"
         "<w:r><w:t>c</w:t></w:r></w:sdtContent></w:sdt></w:sdtContent></w:sdt></w:p>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParsedBody f(c.body);
        DOCXParagraph* first = f.paragraph(0);
        // Counted before the split, which takes runs away from this paragraph. In the first case
        // there are 4, and a cut at 2 has to leave 2 and 2.
        const uint32_t runs = first->GetRunCount();
        Ref<DOCXParagraph> second = f.main->SplitParagraph_(first, first->GetRunAtIndex(c.run));
        ASSERT_TRUE(second);
        EXPECT_EQ(f.written(), c.written);
        // The objects follow their elements.
        EXPECT_EQ(first->GetRunCount(), c.run);
        EXPECT_EQ(second->GetRunCount(), runs - c.run);
    }
}

// A paragraph of the children cut at the offset: what each half then holds.
struct SplitCase {
    const char* name;
    std::string children;
    // Position within the paragraph as the model counts it: a letter takes one, while deleted text
    // and a field's marks and instruction take none. Several elements can therefore share the
    // offset of the cut, and the cases fix which side each one goes to.
    uint32_t offset;
    std::string first;
    std::string second;
};

// A failed ASSERT here leaves this helper only: the remaining cases are skipped, and the calling
// test goes on.
void expectSplits(const std::vector<SplitCase>& cases) {
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParsedBody f("<w:p>" + c.children + "</w:p>");
        DOCXParagraph* first = f.paragraph(0);
        DOCXParagraph* second = first->Split(c.offset);
        ASSERT_TRUE(second);
        EXPECT_EQ(paragraphText(first), c.first);
        EXPECT_EQ(paragraphText(second), c.second);
    }
}

// Deleted text at the cut goes with the second half, as the model moves its hidden runs there, also
// at the paragraph's end and inside another author's insertion: left in the first half, it came
// back there when the deletion was rejected.
TEST(DOCXDocumentObjectContainer, SplitMovesDeletedTextAtTheCutToTheSecondHalf) {
    const std::string ins = "<w:ins w:id=\"1\" w:author=\"A\">";
    const std::string del = "<w:del w:id=\"2\" w:author=\"B\"><w:r><w:delText>x</w:delText></w:r></w:del>";
    // Each paragraph starts with "a", so offset 1 lies both before and after the deleted "x", and
    // the rule has to choose a side. In the last case the insertion holds nothing but the
    // deletion, so it moves as a whole instead of leaving an empty shell in the first half.
    const std::vector<SplitCase> cases = {
        {"a deletion before text", "<w:r><w:t>a</w:t></w:r>" + del + "<w:r><w:t>b</w:t></w:r>", 1,
         "<w:r><w:t>a</w:t></w:r>", del + "<w:r><w:t>b</w:t></w:r>"},
        {"a deletion ending the paragraph", "<w:r><w:t>a</w:t></w:r>" + del, 1, "<w:r><w:t>a</w:t></w:r>", del},
        {"an insertion holding only a deletion, ending the paragraph",
         "<w:r><w:t>a</w:t></w:r>" + ins + del + "</w:ins>", 1, "<w:r><w:t>a</w:t></w:r>", ins + del + "</w:ins>"},
    };
    expectSplits(cases);
}

// A cut right after a complex field keeps the field's end character, which takes no offset, with
// the first half: in the second, the field would run on over both paragraphs.
TEST(DOCXDocumentObjectContainer, SplitRightAfterAFieldKeepsItsEndInTheFirstHalf) {
    // A complex field of five runs, of which only the result text takes an offset. With a
    // one-letter result the entire field counts as 1.
    auto field = [](const char* result) {
        return std::string(
                   "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>PAGE</w:instrText>"
                   "</w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>") +
               result + "</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    };
    // With "a" at 0 and the result at 1, offset 2 is the place right behind the field. In the
    // second case nothing follows it, and the second half is an empty paragraph. In the third each
    // field counts 1, so at offset 1 the end mark of one and the begin mark of the next share the
    // position but go to different sides.
    const std::vector<SplitCase> cases = {
        {"text after the field", "<w:r><w:t>a</w:t></w:r>" + field("1") + "<w:r><w:t>b</w:t></w:r>", 2,
         "<w:r><w:t>a</w:t></w:r>" + field("1"), "<w:r><w:t>b</w:t></w:r>"},
        {"the field ending the paragraph", "<w:r><w:t>a</w:t></w:r>" + field("1"), 2,
         "<w:r><w:t>a</w:t></w:r>" + field("1"), ""},
        // The next field's start at the same offset goes with the second half.
        {"another field right after it", field("1") + field("2"), 1, field("1"), field("2")},
    };
    expectSplits(cases);
}

// Records the reports a merge makes, as they would otherwise leave no trace in the written tree.
// It is unrelated to the body's own XML document and is simply passed to the call.
struct ReplacementRecordingDOCXDocument : DOCXDocument {
    void ObjectReplaced(DOCXDocumentObject* oldObject, DOCXDocumentObject* newObject) override {
        replaced.emplace_back(oldObject, newObject);
    }
    // Plain pointers, kept for comparing identities. They hold nothing alive, so a replaced object
    // should not be read through them.
    std::vector<std::pair<DOCXDocumentObject*, DOCXDocumentObject*>> replaced;
};

TEST(DOCXDocumentObjectContainer, MergeTakesTheNextParagraphsPropertiesAndReportsTheReplacement) {
    ParsedBody f(
        "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t>ab</w:t></w:r></w:p>"
        "<w:p><w:pPr><w:jc w:val=\"right\"/></w:pPr><w:r><w:t>cd</w:t></w:r></w:p><w:tbl/>");
    auto document = make<ReplacementRecordingDOCXDocument>();
    DOCXParagraph* first = f.paragraph(0);
    // Makes the first paragraph's properties object exist before the merge, holding "center".
    // Without this call the later check for "right" could pass simply by reading the new element
    // for the first time.
    first->GetParagraphProperties();
    DOCXParagraph* second = f.paragraph(1);
    ASSERT_TRUE(f.main->MergeWithNextParagraph(document, first));
    EXPECT_EQ(f.written(),
              "<w:p><w:pPr><w:jc w:val=\"right\"/></w:pPr><w:r><w:t>ab</w:t></w:r><w:r><w:t>cd</w:t></w:r></w:p>"
              "<w:tbl/>");
    EXPECT_EQ(testing::Utf8Of(first->GetParagraphProperties()->GetAlign()), "right");
    // The properties taken over must name the surviving paragraph as owner, not the one they came
    // from.
    EXPECT_EQ(first->GetParagraphProperties()->m_pDOCXDocumentObject_.get(), first);
    ASSERT_EQ(document->replaced.size(), 1u);
    // The surviving paragraph is reported as the new object, so whatever still refers to the
    // vanished one can be pointed at it.
    EXPECT_EQ(document->replaced[0].second, first);
    EXPECT_NE(document->replaced[0].first, first);
    EXPECT_EQ(f.main->FindDocumentObject(second), -1);
    ASSERT_EQ(first->GetObjectCount(), 2u);
    EXPECT_EQ(cast<DOCXParagraphObject>(first->GetParagraphObject(1))->GetDOCXParent(), first);
    // Four letters and one for the paragraph end; the second paragraph's own end is gone with it.
    EXPECT_EQ(first->GetGlyphLength(), 5u);
    // A table after the paragraph: nothing to merge, nothing changes.
    EXPECT_FALSE(f.main->MergeWithNextParagraph(document, first));
    EXPECT_EQ(f.main->GetDocumentObjectCount(), 2u);
}

// The model knows no block content controls and joins the paragraphs on either side of a
// control's edge; the package joins them across it, and a control left empty goes.
TEST(DOCXDocumentObjectContainer, AJoinAcrossAControlsEdgeTakesTheParagraphInReadingOrder) {
    struct Case {
        const char* name;
        const char* body;
        // The first paragraph of the body, or of the control at this index of it.
        uint32_t control;
        const char* joined;
    };
    // In the second case the join takes the only paragraph of two nested controls, so both go. The
    // control in the third case was empty beforehand and stays, as only those the join itself
    // empties are removed. In the last case the first paragraph stays inside its control but takes
    // the alignment of the one after it, the same rule as within one story.
    const std::vector<Case> cases = {
        {"into a control that follows",
         "<w:p><w:r><w:t>ab</w:t></w:r></w:p><w:sdt><w:sdtPr/><w:sdtContent><w:p><w:r><w:t>cd</w:t></w:r></w:p>"
         "<w:p/></w:sdtContent></w:sdt>",
         UINT32_MAX,
         "<w:p><w:r><w:t>ab</w:t></w:r><w:r><w:t>cd</w:t></w:r></w:p><w:sdt><w:sdtPr/><w:sdtContent><w:p/>"
         "</w:sdtContent></w:sdt>"},
        {"into a control it empties",
         "<w:p/><w:sdt><w:sdtPr/><w:sdtContent><w:sdt><w:sdtContent><w:p><w:r><w:t>cd</w:t></w:r></w:p>"
         "</w:sdtContent></w:sdt></w:sdtContent></w:sdt><w:p/>",
         UINT32_MAX, "<w:p><w:r><w:t>cd</w:t></w:r></w:p><w:p/>"},
        {"past an empty control", "<w:p/><w:sdt><w:sdtPr/></w:sdt><w:p><w:r><w:t>cd</w:t></w:r></w:p>", UINT32_MAX,
         "<w:p><w:r><w:t>cd</w:t></w:r></w:p><w:sdt><w:sdtPr/></w:sdt>"},
        {"out of the control it ends",
         "<w:sdt><w:sdtContent><w:p><w:r><w:t>ab</w:t></w:r></w:p></w:sdtContent></w:sdt>"
         "<w:p><w:pPr><w:jc w:val=\"right\"/></w:pPr><w:r><w:t>cd</w:t></w:r></w:p><w:p/>",
         0,
         "<w:sdt><w:sdtContent><w:p><w:pPr><w:jc w:val=\"right\"/></w:pPr><w:r><w:t>ab</w:t></w:r><w:r><w:t>cd</w:t>"
         "</w:r></w:p></w:sdtContent></w:sdt><w:p/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParsedBody f(c.body);
        DOCXDocumentObjectContainer* story = f.main;
        if (c.control != UINT32_MAX)
            story = cast<DOCXStructuredDocumentTag>(f.main->GetDocumentObject(c.control))->m_pSDTContent.get();
        auto* first = cast<DOCXParagraph>(story->GetDocumentObject(0));
        // Besides the null result, the written tree must be untouched by the refused merge, since
        // the comparison below covers both calls.
        ASSERT_TRUE(first);
        // The joins a story's own list allows are the only ones MergeWithNextParagraph makes.
        EXPECT_FALSE(story->MergeWithNextParagraph(nullptr, first));
        // With a null document the join is made all the same, only without a report of the
        // replacement.
        ASSERT_TRUE(story->MergeWithParagraphAfter(nullptr, first));
        EXPECT_EQ(f.written(), c.joined);
        // The surviving paragraph keeps its place and container; it is the following content that
        // moves across the edge.
        EXPECT_EQ(first->GetDocumentObjectContainer(), story);
    }
    // A table after the control's content: nothing to join, nothing changes.
    ParsedBody table("<w:sdt><w:sdtContent><w:p/></w:sdtContent></w:sdt><w:tbl/>");
    auto* control = cast<DOCXStructuredDocumentTag>(table.main->GetDocumentObject(0));
    EXPECT_FALSE(control->m_pSDTContent->MergeWithParagraphAfter(
        nullptr, cast<DOCXParagraph>(control->m_pSDTContent->GetDocumentObject(0))));
    EXPECT_EQ(table.written(), "<w:sdt><w:sdtContent><w:p/></w:sdtContent></w:sdt><w:tbl/>");
}

struct RecordingParagraphIterator : ParagraphIterator {
    // The visit is recorded before the answer is worked out, so stopAfter counts the visits made:
    // with 1, the first visit gives 1 < 1, which is false, and the walk ends there. The default
    // never stops it.
    bool Callback(DOCXDocumentObject* object, uint32_t position) override {
        visits.emplace_back(object, position);
        return visits.size() < stopAfter;
    }
    size_t stopAfter = SIZE_MAX;
    std::vector<std::pair<DOCXDocumentObject*, uint32_t>> visits;
};

TEST(DOCXDocumentObjectContainer, WalkGivesEachParagraphItsPositionThroughTablesAndControls) {
    ParsedBody f(
        "<w:p><w:r><w:t>abc</w:t></w:r></w:p>"
        "<w:sdt><w:sdtContent><w:p><w:r><w:t>defgh</w:t></w:r></w:p></w:sdtContent></w:sdt>"
        "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>i</w:t></w:r></w:p></w:tc><w:tc/></w:tr></w:tbl>"
        "<w:p/>");
    DOCXParagraph* inControl = cast<DOCXParagraph>(
        cast<DOCXStructuredDocumentTag>(f.main->GetDocumentObject(1))->m_pSDTContent->GetDocumentObject(0));
    auto* table = cast<DOCXTable>(f.main->GetDocumentObject(2));
    DOCXParagraph* inCell = cast<DOCXParagraph>(table->GetRow(0)->GetCell(0)->GetDocumentObject(0));
    RecordingParagraphIterator all;
    EXPECT_TRUE(f.main->IterateParagraphs(&all));
    // 4 + 6, then a row of a 2-glyph cell, an empty cell counting 1 and the row end.
    const std::vector<std::pair<DOCXDocumentObject*, uint32_t>> expected = {
        {f.paragraph(0), 0}, {inControl, 4}, {inCell, 10}, {f.paragraph(3), 14}};
    EXPECT_EQ(all.visits, expected);
    // The last paragraph starts at 10 + 2 + 1 + 1 = 14 and its own end makes 15. The control adds
    // nothing of its own, and the walk's positions have to agree with this length.
    EXPECT_EQ(f.main->GetGlyphLength(), 15u);

    RecordingParagraphIterator first;
    first.stopAfter = 1;
    // False tells the caller that the callback ended the walk early; a walk that ran to its end
    // gave true above.
    EXPECT_FALSE(f.main->IterateParagraphs(&first));
    EXPECT_EQ(first.visits.size(), 1u);
}

// Nothing here is listed before the walk or the search: each story (body, control content,
// table, row, cell, nested table) must list its objects when the walk first reaches it.
TEST(DOCXDocumentObjectContainer, WalkAndSearchAsFirstUseReachEveryNestedStory) {
    const std::string body =
        "<w:sdt><w:sdtContent><w:tbl><w:tr><w:tc><w:p><w:r><w:t>ab</w:t></w:r></w:p>"
        "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>c</w:t></w:r></w:p></w:tc></w:tr></w:tbl></w:tc></w:tr></w:tbl>"
        "</w:sdtContent></w:sdt><w:p><w:r><w:t>d</w:t></w:r></w:p>";
    // Stores the text and not the object, because the body walked below is a temporary that is
    // gone before the visits are compared.
    struct TextRecordingIterator : ParagraphIterator {
        bool Callback(DOCXDocumentObject* object, uint32_t position) override {
            visits.emplace_back(paragraphText(cast<DOCXParagraph>(object)), position);
            return true;
        }
        std::vector<std::pair<std::string, uint32_t>> visits;
    };
    TextRecordingIterator walk;
    EXPECT_TRUE(ParsedBody(body).main->IterateParagraphs(&walk));
    // The outer cell holds "ab" (3) and a nested table of one 2-glyph cell in a row (3); its row
    // ends after 7, the nested table's paragraph starts after the outer cell's first paragraph.
    const std::vector<std::pair<std::string, uint32_t>> expected = {
        {"<w:r><w:t>ab</w:t></w:r>", 0}, {"<w:r><w:t>c</w:t></w:r>", 3}, {"<w:r><w:t>d</w:t></w:r>", 7}};
    EXPECT_EQ(walk.visits, expected);

    // A fresh body, so that the search is the first thing to list the nested stories and cannot
    // profit from the walk above.
    ParsedBody searched(body);
    EXPECT_EQ(paragraphText(searched.main->GetNextParagraph(nullptr)), "<w:r><w:t>ab</w:t></w:r>");

    // A header's story read on its own, walked before anything listed it.
    Ref<XMLDocument> header = ParseDOCXFragment("<w:hdr><w:p/><w:p><w:r><w:t>x</w:t></w:r></w:p></w:hdr>");
    ParsedBody host("");
    // The story needs a main document to belong to, but reads its content from the header's own
    // tree. Positions start at 0 within it, and the empty first paragraph counts 1 for its end.
    auto story = make<DOCXHeaderFooter>(host.main.get());
    story->m_pXMLContainerTag = header->GetRootTag();
    TextRecordingIterator headerWalk;
    EXPECT_TRUE(story->IterateParagraphs(&headerWalk));
    const std::vector<std::pair<std::string, uint32_t>> inHeader = {{"", 0}, {"<w:r><w:t>x</w:t></w:r>", 1}};
    EXPECT_EQ(headerWalk.visits, inHeader);
}

TEST(DOCXDocumentObjectContainer, NextAndLastParagraphPassThroughTablesAndNestedControls) {
    ParsedBody f(
        "<w:tbl><w:tr><w:tc><w:tcPr/></w:tc><w:tc><w:p/></w:tc></w:tr></w:tbl>"
        "<w:p/>"
        "<w:sdt><w:sdtContent><w:sdt><w:sdtContent><w:p/></w:sdtContent></w:sdt></w:sdtContent></w:sdt>"
        "<w:sdt><w:sdtPr/></w:sdt>"
        "<w:p/>"
        "<w:sdt><w:sdtContent><w:p/><w:sdt><w:sdtContent><w:p/></w:sdtContent></w:sdt></w:sdtContent></w:sdt>");
    auto* table = cast<DOCXTable>(f.main->GetDocumentObject(0));
    DOCXParagraph* inCell = cast<DOCXParagraph>(table->GetRow(0)->GetCell(1)->GetDocumentObject(0));
    auto* outer = cast<DOCXStructuredDocumentTag>(f.main->GetDocumentObject(2));
    auto* inner = cast<DOCXStructuredDocumentTag>(outer->m_pSDTContent->GetDocumentObject(0));
    DOCXParagraph* nested = cast<DOCXParagraph>(inner->m_pSDTContent->GetDocumentObject(0));
    ASSERT_TRUE(inCell && nested);

    // A null start means the beginning of the story. The first cell holds only its properties, so
    // the search passes over it to the second cell.
    EXPECT_EQ(f.main->GetNextParagraph(nullptr), inCell);
    // The search goes on behind the given object and does not look inside it, otherwise this would
    // return the cell's paragraph again.
    EXPECT_EQ(f.main->GetNextParagraph(table), f.paragraph(1));
    EXPECT_EQ(f.paragraph(1)->GetNextParagraph(nullptr) == nullptr, true);  // paragraphs hold no paragraphs
    EXPECT_EQ(f.main->GetNextParagraph(f.paragraph(1)), nested);
    // Out of the nested controls, over the control without content.
    EXPECT_EQ(inner->m_pSDTContent->GetNextParagraph(nested), f.paragraph(4));
    // The last control does hold paragraphs, but as the starting point it is passed over whole,
    // and nothing follows it.
    EXPECT_EQ(f.main->GetNextParagraph(f.main->GetDocumentObject(5)), nullptr);

    auto* last = cast<DOCXStructuredDocumentTag>(f.main->GetDocumentObject(5));
    DOCXDocumentObject* deepest =
        cast<DOCXStructuredDocumentTag>(last->m_pSDTContent->GetDocumentObject(1))->m_pSDTContent->GetDocumentObject(0);
    // The search runs from the end inwards, so it takes the nested control's paragraph and not the
    // one listed directly beside that control.
    EXPECT_EQ(f.main->GetLastParagraph(), deepest);
    EXPECT_EQ(table->GetLastParagraph(), inCell);
    // A story without objects and one whose table has no rows both give null, so callers have to
    // check the result.
    EXPECT_EQ(ParsedBody("<w:sectPr/>").main->GetLastParagraph(), nullptr);
    EXPECT_EQ(ParsedBody("<w:tbl/>").main->GetLastParagraph(), nullptr);
}

TEST(DOCXMainDocument, MarginsReadAndWriteTheFinalSection) {
    ParsedBody withTop("<w:p/><w:sectPr><w:pgMar w:top=\"1440\"/></w:sectPr>");
    // The argument is the fallback: it is returned for a margin the section does not state, such
    // as the bottom one on the next line, and ignored when the attribute is there.
    EXPECT_EQ(withTop.main->GetTopMargin(720), 1440);
    EXPECT_EQ(withTop.main->GetBottomMargin(720), 720);
    ParsedBody without("<w:p/>");
    EXPECT_EQ(without.main->GetTopMargin(720), 720);
    // Writing a margin to a body without section properties creates them behind the last
    // paragraph, with just this one attribute. Reading above added nothing, or the written form
    // would show it.
    without.main->SetLeftMargin(1800);
    EXPECT_EQ(without.written(), "<w:p/><w:sectPr><w:pgMar w:left=\"1800\"/></w:sectPr>");
    EXPECT_EQ(without.main->GetLeftMargin(0, 0), 1800);
}

// A notes part read through the package document, as reading does.
Ref<DOCXFootEndnotes> ReadNotesPart(DOCXDocument* document, const std::string& entries) {
    Ref<XMLDocument> tree = ParseDOCXFragment("<w:footnotes>" + entries + "</w:footnotes>");
    return document->DoFootEndnotesFromXML(tree, String::literal(u"w:footnote").get());
}

TEST(DOCXFootEndnotes, ListsUntypedNotesAndNumbersAboveEveryEntry) {
    auto document = make<DOCXDocument>();
    Ref<DOCXFootEndnotes> notes =
        ReadNotesPart(document,
                      "<w:footnote w:type=\"separator\" w:id=\"-1\"/>"
                      "<w:footnote w:type=\"continuationSeparator\" w:id=\"0\"/>"
                      "<w:footnote w:id=\"1\"/><w:footnote w:id=\"2\"/><w:endnote w:id=\"9\"/>");
    // Five entries, two notes: the separators are left out for their type and the endnote for its
    // name, which is why looking up "0" fails below.
    ASSERT_EQ(notes->m_pFootEndnotes->count(), 2u);
    EXPECT_TRUE(notes->FindItemByID(String::literal(u"2").get()));
    EXPECT_FALSE(notes->FindItemByID(String::literal(u"0").get()));
    // The endnote in a footnotes part is no note, but its id is still taken.
    EXPECT_EQ(notes->GetNextEntryId(), 10u);
    EXPECT_EQ(notes->GetNextEntryId(), 11u);

    struct Case {
        const char* entries;
        uint32_t next;
    };
    // Ids of typed entries count here as well: separators with 0 and 1 alone give 2. Entries with
    // no id or with "x" add nothing, and numbering starts at 1. The package document is shared by
    // the cases, so each result shows that counting belongs to the part and not to it.
    for (const Case& c :
         {Case{"<w:footnote w:type=\"separator\" w:id=\"-1\"/><w:footnote w:type=\"continuationSeparator\" "
               "w:id=\"0\"/><w:footnote w:id=\"1\"/><w:footnote w:id=\"2\"/>",
               3},
          Case{"<w:footnote w:type=\"separator\" w:id=\"0\"/>"
               "<w:footnote w:type=\"continuationSeparator\" w:id=\"1\"/>",
               2},
          Case{"<w:footnote/><w:footnote w:id=\"x\"/>", 1}}) {
        EXPECT_EQ(ReadNotesPart(document, c.entries)->GetNextEntryId(), c.next) << c.entries;
    }
    // A note without an id is found only by a missing or empty one.
    Ref<DOCXFootEndnotes> unnamed = ReadNotesPart(document, "<w:footnote/>");
    EXPECT_TRUE(unnamed->FindItemByID(nullptr));
    EXPECT_TRUE(unnamed->FindItemByID(String::literal(u"").get()));
    EXPECT_FALSE(unnamed->FindItemByID(String::literal(u"1").get()));
}

TEST(DOCXFootEndnotes, CreateAppendsTheNoteMarkupAndDeleteRemovesItOnce) {
    auto document = make<DOCXDocument>();
    Ref<DOCXFootEndnotes> notes = ReadNotesPart(document, "");
    // An empty part gives the first note id 1. The text is handed over unescaped, and the written
    // form shows the "<" escaped. The pointer is borrowed from the notes list and should not be
    // used after the deletion below.
    DOCXFootEndnote* note = notes->CreateNextFootnoteEntry(String::literal(u"a<b").get());
    ASSERT_TRUE(note);
    EXPECT_EQ(testing::Utf8Of(note->m_psId.get()), "1");
    XMLTag* root = notes->m_pXMLDocument->GetRootTag();
    EXPECT_EQ(WrittenChildren(root),
              "<w:footnote w:id=\"1\"><w:p><w:pPr><w:pStyle w:val=\"FootnoteText\"/></w:pPr>"
              "<w:r><w:rPr><w:rStyle w:val=\"FootnoteReference\"/></w:rPr><w:footnoteRef/></w:r>"
              "<w:r><w:t xml:space=\"preserve\">a&lt;b</w:t></w:r></w:p></w:footnote>");
    EXPECT_EQ(notes->FindItemByID(String::literal(u"1").get()), note);
    // The element and the list entry have to go together; a note left in just one of them would be
    // found without markup or be written without being found.
    notes->DeleteFootnoteEntry(String::literal(u"1").get());
    EXPECT_EQ(root->GetSubTagCount(), 0u);
    EXPECT_EQ(notes->m_pFootEndnotes->count(), 0u);
    // Deleting an id that is no longer there changes nothing.
    notes->DeleteFootnoteEntry(String::literal(u"1").get());
    EXPECT_EQ(notes->m_pFootEndnotes->count(), 0u);
    // Ids keep counting after a deletion.
    EXPECT_EQ(testing::Utf8Of(notes->CreateNextEndnoteEntry(String::literal(u"").get())->m_psId.get()), "2");
}

}  // namespace
}  // namespace tsr

// A paragraph's objects and offsets, and what its text edits, splits, deletions and range
// formatting leave in the element the package saves.
#include <gtest/gtest.h>

#include <string>

#include "engine/containers/XMLTag.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXFieldBase.h"
#include "engine/formats/docx/DOCXRevision.h"
#include "engine/foundation/ObjectRef.h"
#include "tests/engine/formats/docx/DOCXFragments.h"

namespace tsr {
namespace {

using testing::ParseDOCXFragment;
using testing::RunTextOf;
using testing::Utf8Of;
using testing::WrittenChildren;

using ParagraphFixture = testing::ParsedParagraph;

const char* const kAbCd = "<w:r><w:t>ab</w:t></w:r><w:r><w:t>cd</w:t></w:r>";

TEST(DOCXParagraph, LengthsRunsAndTheObjectAnOffsetFinds) {
    struct Case {
        const char* children;
        uint32_t length;
        uint32_t runs;
        uint32_t offset;
        const char* objectAtOffset;  // the found object's element name, or "(none)"
        const char* runAtOffset;
        uint32_t runStart;
    } cases[] = {
        {"<w:pPr><w:jc w:val=\"center\"/></w:pPr>", 1, 0, 0, "(none)", "(none)", 0},
        // At a boundary the object that starts there is found, not the one that ends there.
        {kAbCd, 5, 2, 2, "w:r", "cd", 2},
        // A marker lying at the offset comes first; the run lookup steps over it.
        {"<w:r><w:t>ab</w:t></w:r><w:commentRangeStart w:id=\"4\"/><w:r><w:t>cd</w:t></w:r>", 5, 2, 2,
         "w:commentRangeStart", "cd", 2},
        // Deleted text takes no offsets and its runs are not in the run sequence.
        {"<w:r><w:t>ab</w:t></w:r><w:del w:id=\"1\"><w:r><w:delText>xyz</w:delText></w:r></w:del>"
         "<w:r><w:t>cd</w:t></w:r>",
         5, 2, 2, "w:del", "cd", 2},
        // Runs of links, fields and insertions count; bookmarks and proofing marks are no objects.
        {"<w:bookmarkStart w:id=\"0\" w:name=\"m\"/><w:hyperlink r:id=\"rId4\"><w:r><w:t>ab</w:t></w:r></w:hyperlink>"
         "<w:proofErr w:type=\"spellStart\"/><w:ins w:id=\"2\"><w:r><w:t>cd</w:t></w:r></w:ins>"
         "<w:fldSimple w:instr=\"PAGE\"><w:r><w:t>7</w:t></w:r></w:fldSimple>",
         6, 3, 3, "w:ins", "cd", 2},
        // Runs inside smart tags, custom markup and a phonetic guide's base are the paragraph's,
        // the guide's reading is not.
        {"<w:smartTag w:element=\"place\"><w:r><w:t>Paris</w:t></w:r></w:smartTag>", 6, 1, 2, "w:r", "Paris", 0},
        {"<w:customXml w:element=\"n\"><w:customXmlPr/><w:r><w:t>ab</w:t></w:r></w:customXml><w:r><w:t>cd</w:t></w:r>",
         5, 2, 2, "w:r", "cd", 2},
        // So are those of a bidirectional embedding and override, nested too (their text was lost).
        {"<w:r><w:t>ab</w:t></w:r><w:dir w:val=\"rtl\"><w:r><w:t>cd</w:t></w:r></w:dir>", 5, 2, 2, "w:r", "cd", 2},
        {"<w:bdo w:val=\"ltr\"><w:r><w:t>ab</w:t></w:r><w:dir w:val=\"rtl\"><w:r><w:t>cd</w:t></w:r></w:dir></w:bdo>",
         5, 2, 3, "w:r", "cd", 2},
        {"<w:r><w:ruby><w:rubyPr/><w:rt><w:r><w:t>xyz</w:t></w:r></w:rt><w:rubyBase><w:r><w:t>ab</w:t></w:r>"
         "</w:rubyBase></w:ruby></w:r><w:r><w:t>cd</w:t></w:r>",
         5, 2, 2, "w:r", "cd", 2},
        // A guide without its base, a control without its content and another prefix's run show
        // nothing of the paragraph.
        {"<w:r><w:ruby><w:rt><w:r><w:t>xyz</w:t></w:r></w:rt></w:ruby></w:r><w:r><w:t>cd</w:t></w:r>", 3, 1, 0, "w:r",
         "cd", 0},
        {"<w:sdt><w:sdtPr/></w:sdt><w:r><w:t>cd</w:t></w:r>", 3, 1, 0, "w:r", "cd", 0},
        {"<x:r xmlns:x=\"urn:x\"><w:t>ab</w:t></x:r><w:r><w:t>cd</w:t></w:r>", 3, 1, 0, "w:r", "cd", 0},
        // A tab, a break and a drawing take one offset each; field characters and codes none.
        {"<w:r><w:tab/></w:r><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>PAGE</w:instrText>"
         "</w:r><w:r><w:br/></w:r><w:r><w:drawing/></w:r>",
         4, 5, 2, "w:r", "(none)", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.children);
        ParagraphFixture f(c.children);
        EXPECT_EQ(f.paragraph->GetGlyphLength(), c.length);
        EXPECT_EQ(f.paragraph->GetRunCount(), c.runs);
        uint32_t start = 99;
        DOCXParagraphObject* object = f.paragraph->GetParagraphObjectAtOffset(c.offset, &start);
        EXPECT_EQ(object ? std::string(object->m_pXMLContainerTag->GetName_()->toUTF8()) : "(none)", c.objectAtOffset);
        DOCXRun* run = f.paragraph->GetRunAtOffset(c.offset, &start);
        if (std::string(c.runAtOffset) != "(none)") {
            EXPECT_EQ(RunTextOf(run), c.runAtOffset);
            EXPECT_EQ(start, c.runStart);
        }
    }
}

TEST(DOCXParagraph, AGuidesPartsNamedByTheProgramAreFoundAsTheTagsLookUpFindsThem) {
    // A name the program set is matched without regard to case; an empty one, by what was parsed.
    // Where the guide is not one, the outer run is the paragraph's, and it holds no text.
    struct Case {
        const char16_t* rubyName;  // set on the guide, none for the parsed one
        const char* runText;
    } cases[] = {{nullptr, "ab"}, {u"W:RUBY", "ab"}, {u"", "ab"}, {u"w:rubies", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rubyName ? Utf8Of(String::literal(c.rubyName).get()) : "(parsed)");
        ParagraphFixture f("<w:r><w:ruby><w:rubyBase><w:r><w:t>ab</w:t></w:r></w:rubyBase></w:ruby></w:r>");
        XMLTag* ruby = f.document->GetRootTag()->GetSubTag(0)->GetSubTag(0);
        if (c.rubyName) ruby->SetName(String::create(std::u16string_view(c.rubyName)));
        ASSERT_EQ(f.paragraph->GetRunCount(), 1u);
        EXPECT_EQ(RunTextOf(f.paragraph->GetRunAtIndex(0)), c.runText);
    }
}

TEST(DOCXParagraph, ObjectsKeepWhatTheirElementsSay) {
    ParagraphFixture f(
        "<w:hyperlink r:id=\"rId9\" w:anchor=\"top\"><w:r><w:t>link</w:t></w:r></w:hyperlink>"
        "<w:fldSimple w:instr=\" PAGE \"><w:r><w:t>3</w:t></w:r></w:fldSimple>"
        "<w:commentRangeStart w:id=\"12\"/><w:commentRangeEnd w:id=\"12\"/><w:del><w:r/></w:del><w:ins/>");
    ASSERT_EQ(f.paragraph->GetObjectCount(), 6u);
    auto* link = cast<DOCXHyperlink>(f.paragraph->GetParagraphObject(0));
    ASSERT_TRUE(link);
    EXPECT_EQ(Utf8Of(link->m_psID.get()), "rId9");
    EXPECT_EQ(Utf8Of(link->GetAnchor()), "top");
    auto* field = cast<DOCXField>(f.paragraph->GetParagraphObject(1));
    ASSERT_TRUE(field);
    EXPECT_EQ(Utf8Of(field->GetInstructions()), " PAGE ");
    auto* start = cast<DOCXCommentMarker>(f.paragraph->GetParagraphObject(2));
    auto* end = cast<DOCXCommentMarker>(f.paragraph->GetParagraphObject(3));
    ASSERT_TRUE(start && end);
    EXPECT_TRUE(start->m_bStart);
    EXPECT_FALSE(end->m_bStart);
    EXPECT_EQ(end->m_uiID, 12u);
    EXPECT_TRUE(cast<DOCXRevision>(f.paragraph->GetParagraphObject(4))->m_bDelete);
    EXPECT_FALSE(cast<DOCXRevision>(f.paragraph->GetParagraphObject(5))->m_bDelete);
    EXPECT_EQ(f.paragraph->GetParagraphObject(6), nullptr);
    EXPECT_EQ(f.paragraph->GetParagraphObject(4)->GetDOCXParent(), f.paragraph.get());
    // Offsets of objects inside links and revisions.
    EXPECT_EQ(f.paragraph->GetParagraphObjectOffset(field->GetRunAtIndex(0)), 4u);
    EXPECT_EQ(f.paragraph->GetParagraphObjectOffset(make<DOCXRun>().get()), UINT32_MAX);
}

TEST(DOCXParagraph, ARunOfSeveralContentsBecomesOneRunPerContent) {
    // As LibreOffice writes it: without the split "and a tab." would never reach the model.
    ParagraphFixture f(
        "<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">Two   spaces</w:t><w:tab/><w:t>and a tab.</w:t></w:r>"
        "<w:hyperlink r:id=\"rId1\"><w:r><w:t>x</w:t><w:br/></w:r></w:hyperlink>");
    EXPECT_EQ(f.paragraph->GetGlyphLength(), 1u + 12u + 1u + 10u + 2u);
    ASSERT_EQ(f.paragraph->GetRunCount(), 5u);
    EXPECT_EQ(RunTextOf(f.paragraph->GetRunAtIndex(2)), "and a tab.");
    EXPECT_TRUE(f.paragraph->GetRunAtIndex(1)->IsTab());
    EXPECT_TRUE(f.paragraph->GetRunAtIndex(4)->IsBreak());
    EXPECT_EQ(f.written(),
              "<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">Two   spaces</w:t></w:r>"
              "<w:r><w:rPr><w:b/></w:rPr><w:tab/></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>and a tab.</w:t></w:r>"
              "<w:hyperlink r:id=\"rId1\"><w:r><w:t>x</w:t></w:r><w:r><w:br/></w:r></w:hyperlink>");
}

TEST(DOCXParagraph, EachContentOfARunAfterTheFirstStartsARunOfItsOwn) {
    // Every name a run shows content by, and names that are none: a text and one of them make two
    // runs or stay one.
    struct Case {
        const char* second;
        uint32_t runs;
    } cases[] = {
        {"<w:t>b</w:t>", 2},
        {"<w:delText>b</w:delText>", 2},
        {"<w:instrText/>", 2},
        {"<w:delInstrText/>", 2},
        {"<w:tab/>", 2},
        {"<w:ptab/>", 2},
        {"<w:br/>", 2},
        {"<w:cr/>", 2},
        {"<w:fldChar/>", 2},
        {"<w:noBreakHyphen/>", 2},
        {"<w:softHyphen/>", 2},
        {"<w:sym/>", 2},
        {"<w:drawing/>", 2},
        {"<w:pict/>", 2},
        {"<w:object/>", 2},
        {"<w:footnoteReference/>", 2},
        {"<w:endnoteReference/>", 2},
        {"<w:commentReference/>", 2},
        {"<w:footnoteRef/>", 2},
        {"<w:endnoteRef/>", 2},
        {"<w:separator/>", 2},
        {"<w:continuationSeparator/>", 2},
        {"<w:annotationRef/>", 2},
        {"<w:pgNum/>", 2},
        {"<w:dayShort/>", 2},
        {"<w:dayLong/>", 2},
        {"<w:monthShort/>", 2},
        {"<w:monthLong/>", 2},
        {"<w:yearShort/>", 2},
        {"<w:yearLong/>", 2},
        {"<mc:AlternateContent/>", 2},
        // Names of a content's length that are none, another prefix's content, and marks.
        {"<w:b/>", 1},
        {"<w:tb/>", 1},
        {"<w:tabs/>", 1},
        {"<w:x/>", 1},
        {"<x:tab xmlns:x=\"urn:x\"/>", 1},
        {"<w:lastRenderedPageBreak/>", 1},
        {"<w:continuationSeparatoR/>", 1},
        {"<w:bookmarkStart/>", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        ParagraphFixture f(std::string("<w:r><w:t>a</w:t>") + c.second + "</w:r>");
        EXPECT_EQ(f.paragraph->GetObjectCount(), c.runs);
    }
}

TEST(DOCXParagraph, InsertTextExtendsTheRunBeforeOrMakesOne) {
    struct Case {
        const char* children;
        uint32_t offset;
        const char* written;
    } cases[] = {
        {"<w:pPr/>", 0, "<w:pPr/><w:r><w:t>X</w:t></w:r>"},
        // Text typed after a run extends it, also at a boundary with the next run.
        {kAbCd, 2, "<w:r><w:t xml:space=\"preserve\">abX</w:t></w:r><w:r><w:t>cd</w:t></w:r>"},
        {kAbCd, 0, "<w:r><w:t xml:space=\"preserve\">Xab</w:t></w:r><w:r><w:t>cd</w:t></w:r>"},
        {kAbCd, 4, "<w:r><w:t>ab</w:t></w:r><w:r><w:t xml:space=\"preserve\">cdX</w:t></w:r>"},
        // An empty run at the offset does not swallow text past its end.
        {"<w:r><w:t>ab</w:t></w:r><w:r><w:t></w:t></w:r>", 2,
         "<w:r><w:t xml:space=\"preserve\">abX</w:t></w:r><w:r><w:t/></w:r>"},
        // Before a tab (no text run before it) a new run goes in front of it.
        {"<w:r><w:tab/></w:r>", 0, "<w:r><w:t>X</w:t></w:r><w:r><w:tab/></w:r>"},
        // After a tab and before the mark: a new run at the end.
        {"<w:r><w:tab/></w:r>", 1, "<w:r><w:tab/></w:r><w:r><w:t>X</w:t></w:r>"},
        // After a link's text the link is not extended; at the link's start the text joins its run.
        {"<w:hyperlink r:id=\"rId1\"><w:r><w:t>ab</w:t></w:r></w:hyperlink>", 2,
         "<w:hyperlink r:id=\"rId1\"><w:r><w:t>ab</w:t></w:r></w:hyperlink><w:r><w:t>X</w:t></w:r>"},
        {"<w:hyperlink r:id=\"rId1\"><w:r><w:t>ab</w:t></w:r></w:hyperlink>", 0,
         "<w:hyperlink r:id=\"rId1\"><w:r><w:t xml:space=\"preserve\">Xab</w:t></w:r></w:hyperlink>"},
        // At its start after a run of no text, the text goes before the link, as the model puts it.
        {"<w:r><w:tab/></w:r><w:hyperlink r:id=\"rId1\"><w:r><w:t>ab</w:t></w:r></w:hyperlink>", 1,
         "<w:r><w:tab/></w:r><w:r><w:t>X</w:t></w:r><w:hyperlink r:id=\"rId1\"><w:r><w:t>ab</w:t></w:r></w:hyperlink>"},
        // Where deleted text lies the deletion is never extended: the text goes before it, right
        // after the run before or at the paragraph's start, as the model puts it.
        {"<w:r><w:tab/></w:r><w:del><w:r><w:delText>z</w:delText></w:r></w:del>", 1,
         "<w:r><w:tab/></w:r><w:r><w:t>X</w:t></w:r><w:del><w:r><w:delText>z</w:delText></w:r></w:del>"},
        {"<w:del><w:r><w:delText>z</w:delText></w:r></w:del><w:r><w:t>ab</w:t></w:r>", 0,
         "<w:r><w:t>X</w:t></w:r><w:del><w:r><w:delText>z</w:delText></w:r></w:del><w:r><w:t>ab</w:t></w:r>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.children + std::string(" at ") + std::to_string(c.offset));
        ParagraphFixture f(c.children);
        Ref<DOCXParagraphObject> run = f.paragraph->InsertText(String::literal(u"X").get(), c.offset, nullptr);
        ASSERT_TRUE(cast<DOCXRun>(run.get()));
        EXPECT_NE(RunTextOf(cast<DOCXRun>(run.get())).find('X'), std::string::npos);
        EXPECT_EQ(f.written(), c.written);
        // The list follows the element: one more glyph, found where it went.
        EXPECT_EQ(f.paragraph->GetGlyphLength(), ParagraphFixture(c.written).paragraph->GetGlyphLength());
    }
}

TEST(DOCXParagraph, InsertTextInATrackedInsertionByAuthor) {
    const std::string insertion =
        "<w:ins w:id=\"7\" w:author=\"Reviewer\" w:date=\"2024-01-02T03:04:05Z\"><w:r><w:t>ab</w:t></w:r></w:ins>";
    {
        // The same author, case ignored, extends the insertion.
        ParagraphFixture f(insertion);
        f.paragraph->InsertText(String::literal(u"c").get(), 2, String::literal(u"reviewer").get());
        EXPECT_EQ(f.written(),
                  "<w:ins w:id=\"7\" w:author=\"Reviewer\" w:date=\"2024-01-02T03:04:05Z\"><w:r><w:t "
                  "xml:space=\"preserve\">abc</w:t></w:r>"
                  "</w:ins>");
    }
    {
        // Another author cuts it: two halves of one change around a plain run.
        ParagraphFixture f(insertion);
        Ref<DOCXParagraphObject> run =
            f.paragraph->InsertText(String::literal(u"c").get(), 1, String::literal(u"Editor").get());
        EXPECT_EQ(f.written(),
                  "<w:ins w:id=\"7\" w:author=\"Reviewer\" w:date=\"2024-01-02T03:04:05Z\"><w:r><w:t>a</w:t></w:r>"
                  "</w:ins><w:r><w:t>c</w:t></w:r>"
                  "<w:ins w:id=\"7\" w:author=\"Reviewer\" w:date=\"2024-01-02T03:04:05Z\"><w:r><w:t>b</w:t></w:r>"
                  "</w:ins>");
        ASSERT_EQ(f.paragraph->GetObjectCount(), 3u);
        EXPECT_EQ(f.paragraph->GetParagraphObject(1), run.get());
        EXPECT_EQ(run->GetDOCXParent(), f.paragraph.get());
        auto* second = cast<DOCXRevision>(f.paragraph->GetParagraphObject(2));
        ASSERT_TRUE(second);
        EXPECT_EQ(second->GetRunAtIndex(0)->GetDOCXParent(), second);
        EXPECT_EQ(f.paragraph->GetGlyphLength(), 4u);
        EXPECT_EQ(RunTextOf(f.paragraph->GetRunAtOffset(2, nullptr)), "b");
    }
}

TEST(DOCXParagraph, SplitsFindOrMakeTheObjectThatStartsAtAnOffset) {
    ParagraphFixture f(kAbCd);
    Ref<DOCXRun> second = f.paragraph->SplitRunAtOffset(2);
    EXPECT_EQ(RunTextOf(second.get()), "cd");
    EXPECT_EQ(f.paragraph->GetObjectCount(), 2u);
    Ref<DOCXRun> d = f.paragraph->SplitRunAtOffset(3);
    EXPECT_EQ(RunTextOf(d.get()), "d");
    EXPECT_EQ(f.paragraph->GetObjectCount(), 3u);
    // The mark has no run to split.
    EXPECT_EQ(f.paragraph->SplitRunAtOffset(4), nullptr);

    ParagraphFixture tracked(
        "<w:r><w:t>x</w:t></w:r><w:ins w:id=\"1\" w:author=\"A\"><w:r><w:t>abc</w:t></w:r></w:ins>");
    uint32_t start = 0;
    EXPECT_EQ(tracked.paragraph->GetRevisionAtOffset(2, &start, 1), nullptr);
    DOCXRevision* insertion = tracked.paragraph->GetRevisionAtOffset(2, &start, 0);
    ASSERT_TRUE(insertion);
    EXPECT_EQ(start, 1u);
    Ref<DOCXRevision> cut = tracked.paragraph->SplitRevisionAtOffset(3);
    ASSERT_TRUE(cut);
    EXPECT_EQ(tracked.paragraph->GetParagraphObjectOffset(cut.get()), 3u);
    EXPECT_EQ(tracked.written(),
              "<w:r><w:t>x</w:t></w:r><w:ins w:id=\"1\" w:author=\"A\"><w:r><w:t>ab</w:t></w:r></w:ins>"
              "<w:ins w:id=\"1\" w:author=\"A\"><w:r><w:t>c</w:t></w:r></w:ins>");
    ObjectRef holder;
    EXPECT_EQ(tracked.paragraph->GetRunIndex(cut->GetRunAtIndex(0), &holder), 0);
    EXPECT_EQ(holder.Object(), cut.get());
    EXPECT_EQ(tracked.paragraph->GetRevisionIndex(cut.get(), &holder), 2);
    EXPECT_EQ(holder.Object(), tracked.paragraph.get());
    // Inside a link nothing is cut at the top level; at its start the link is the child there.
    ParagraphFixture linked("<w:hyperlink r:id=\"rId1\"><w:r><w:t>ab</w:t></w:r></w:hyperlink>");
    EXPECT_EQ(linked.paragraph->SplitTopLevelParagraphObjectAtOffset(1), nullptr);
    EXPECT_EQ(linked.paragraph->SplitTopLevelParagraphObjectAtOffset(0), linked.paragraph->GetParagraphObject(0));
    EXPECT_EQ(linked.paragraph->GetRunCount(), 2u);
}

TEST(DOCXParagraph, DeleteContentRemovesTheRangeAndTheMarkersStrictlyInside) {
    struct Case {
        const char* children;
        const char* written;
    } cases[] = {
        {kAbCd, "<w:r><w:t>a</w:t></w:r><w:r><w:t>d</w:t></w:r>"},
        {"<w:r><w:t>ab</w:t></w:r><w:commentRangeStart w:id=\"1\"/><w:r><w:t>cd</w:t></w:r>",
         "<w:r><w:t>a</w:t></w:r><w:r><w:t>d</w:t></w:r>"},
        // Markers at either end of the range stay.
        {"<w:r><w:t>a</w:t></w:r><w:commentRangeStart w:id=\"1\"/><w:r><w:t>bc</w:t></w:r>"
         "<w:commentRangeEnd w:id=\"1\"/><w:r><w:t>d</w:t></w:r>",
         "<w:r><w:t>a</w:t></w:r><w:commentRangeStart w:id=\"1\"/><w:commentRangeEnd w:id=\"1\"/>"
         "<w:r><w:t>d</w:t></w:r>"},
        // A revision and a link cut by the range lose their part only.
        {"<w:ins w:id=\"1\"><w:r><w:t>ab</w:t></w:r></w:ins><w:hyperlink r:id=\"rId1\"><w:r><w:t>cd</w:t></w:r>"
         "</w:hyperlink>",
         "<w:ins w:id=\"1\"><w:r><w:t>a</w:t></w:r></w:ins><w:hyperlink r:id=\"rId1\"><w:r><w:t>d</w:t></w:r>"
         "</w:hyperlink>"},
        // The runs of an inline content control go from inside it.
        {"<w:r><w:t>a</w:t></w:r><w:sdt><w:sdtContent><w:r><w:t>bc</w:t></w:r><w:r><w:t>d</w:t></w:r></w:sdtContent>"
         "</w:sdt>",
         "<w:r><w:t>a</w:t></w:r><w:sdt><w:sdtContent><w:r><w:t>d</w:t></w:r></w:sdtContent></w:sdt>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.children);
        ParagraphFixture f(c.children);
        f.paragraph->DeleteContent(1, 3);
        EXPECT_EQ(f.written(), c.written);
        EXPECT_EQ(f.paragraph->GetGlyphLength(), 3u);
    }
}

TEST(DOCXParagraph, RangeFormattingSplitsAtBothEndsAndSetsOnlyTheRange) {
    ParagraphFixture f(kAbCd);
    f.paragraph->SetTextBold(1, 3, true);
    EXPECT_EQ(f.written(),
              "<w:r><w:t>a</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>b</w:t></w:r>"
              "<w:r><w:rPr><w:b/></w:rPr><w:t>c</w:t></w:r><w:r><w:t>d</w:t></w:r>");
    // Strike on writes the element, off switches it off rather than leaving it to the style.
    f.paragraph->SetTextStrikethrough(0, 1, true);
    f.paragraph->SetTextStrikethrough(3, 4, false);
    EXPECT_EQ(
        f.written(),
        "<w:r><w:rPr><w:strike/></w:rPr><w:t>a</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>b</w:t></w:r>"
        "<w:r><w:rPr><w:b/></w:rPr><w:t>c</w:t></w:r><w:r><w:rPr><w:strike w:val=\"0\"/></w:rPr><w:t>d</w:t></w:r>");
    // Deleted runs are never formatted; a range on the mark alone formats nothing.
    ParagraphFixture tracked("<w:del><w:r><w:delText>x</w:delText></w:r></w:del><w:r><w:t>y</w:t></w:r>");
    tracked.paragraph->SetTextItalic(1, 2, true);
    EXPECT_EQ(tracked.written(), "<w:del><w:r><w:delText>x</w:delText></w:r></w:del><w:r><w:t>y</w:t></w:r>");
    tracked.paragraph->SetTextItalic(0, 1, true);
    EXPECT_EQ(tracked.written(),
              "<w:del><w:r><w:delText>x</w:delText></w:r></w:del><w:r><w:rPr><w:i/></w:rPr><w:t>y</w:t></w:r>");
}

TEST(DOCXParagraph, NewRunAndDeleteKeepListAndElementTogether) {
    ParagraphFixture f("<w:pPr/><w:r><w:t>a</w:t></w:r><w:bookmarkStart w:id=\"0\"/><w:r><w:t>b</w:t></w:r>");
    DOCXRun* inserted = f.paragraph->NewRun(1);
    inserted->AppendText(String::literal(u"N").get());
    EXPECT_EQ(f.written(),
              "<w:pPr/><w:r><w:t>a</w:t></w:r><w:bookmarkStart w:id=\"0\"/><w:r><w:t>N</w:t></w:r>"
              "<w:r><w:t>b</w:t></w:r>");
    EXPECT_EQ(f.paragraph->GetRunAtIndex(1), inserted);
    EXPECT_TRUE(f.paragraph->DeleteParagraphObject(f.paragraph->GetParagraphObject(0)));
    EXPECT_FALSE(f.paragraph->DeleteParagraphObject(make<DOCXRun>().get()));
    EXPECT_EQ(f.written(), "<w:pPr/><w:bookmarkStart w:id=\"0\"/><w:r><w:t>N</w:t></w:r><w:r><w:t>b</w:t></w:r>");
    EXPECT_EQ(f.paragraph->GetGlyphLength(), 3u);
    // Before a run of an inline content control, the new run goes into the control's content.
    ParagraphFixture controlled("<w:sdt><w:sdtContent><w:r><w:t>b</w:t></w:r></w:sdtContent></w:sdt>");
    controlled.paragraph->NewRun(0)->AppendText(String::literal(u"N").get());
    EXPECT_EQ(controlled.written(),
              "<w:sdt><w:sdtContent><w:r><w:t>N</w:t></w:r><w:r><w:t>b</w:t></w:r></w:sdtContent></w:sdt>");
}

TEST(DOCXParagraph, ShapeTypesAreFoundInTheDirectRunsDrawings) {
    ParagraphFixture f(
        "<w:r><w:pict><v:shapetype id=\"_x0000_t202\" o:spt=\"202\"/><v:shape type=\"#_x0000_t202\"/></w:pict></w:r>"
        "<w:ins><w:r><w:pict><v:shapetype id=\"inner\"/></w:pict></w:r></w:ins>");
    XMLTag* found = f.paragraph->GetShapeTypeXMLTag(String::literal(u"#_X0000_T202").get());
    ASSERT_TRUE(found);
    EXPECT_EQ(Utf8Of(found->GetUnquotedAttributeValue(String::literal(u"o:spt").get()).get()), "202");
    EXPECT_EQ(f.paragraph->GetShapeTypeXMLTag(String::literal(u"#inner").get()), nullptr);
}

}  // namespace
}  // namespace tsr

// Revisions, hyperlinks and simple fields: what they count, how offsets inside them find runs,
// and what their splits and deletions leave in the element the package saves.
#include "engine/formats/docx/DOCXRevision.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/containers/XMLTag.h"
#include "engine/formats/docx/DOCXFieldBase.h"
#include "engine/foundation/ObjectRef.h"
#include "tests/engine/formats/docx/DOCXFragments.h"

namespace tsr {
namespace {

using testing::ParseDOCXFragment;
using testing::RunOver;
using testing::RunTextOf;
using testing::Utf8Of;
using testing::WrittenChildren;

// Builds a revision straight on a parsed element. The kind follows from the name: exactly "w:del"
// makes a deletion, and any other name, "w:ins" in these tests, makes an insertion.
Ref<DOCXRevision> revisionOver(XMLTag* element, DOCXBaseChildObject* parent = nullptr) {
    Ref<DOCXRevision> revision = make<DOCXRevision>(parent, element->NameView() == u"w:del");
    // The element has to be in place before Setup, which fills the object list from the element's
    // children.
    revision->m_pXMLContainerTag = element;
    revision->Setup();
    return revision;
}

// Unlike revisionOver this makes no Setup call, so the first question a test asks, the text in one
// and the run count in another, has to work on a field that was given nothing but its element.
template <typename Field>
Ref<Field> fieldOver(XMLTag* element) {
    Ref<Field> field = make<Field>();
    field->m_pXMLContainerTag = element;
    return field;
}

TEST(DOCXRevision, GlyphLengthCountsInsertionsAndLengthCountsDeletions) {
    struct Case {
        const char* revision;
        // Glyphs leave deleted text out when the deletion is nested. In the fifth row a and bc
        // give 1 + 2 = 3.
        uint32_t glyphs;
        // Length takes deleted text in at any depth shown here: the fifth row adds x and y to its
        // 3 glyphs and comes to 5.
        uint32_t length;
        // Runs are counted through nested insertions but not through nested deletions, so the
        // fifth row has 2, a and bc.
        uint32_t runs;
        // Objects are the direct entries of the list. A nested revision is one entry however many
        // runs it holds: the fifth row lists a run, a deletion and an insertion, so 3.
        uint32_t objects;
    } cases[] = {
        // A deletion asked itself counts its runs; nested in another revision it counts none.
        {"<w:del><w:r><w:delText>xyz</w:delText></w:r></w:del>", 0, 3, 1, 1},
        {"<w:ins><w:r><w:t>xyz</w:t></w:r></w:ins>", 3, 3, 1, 1},
        {"<w:ins><w:del><w:r><w:delText>xyz</w:delText></w:r></w:del><w:r><w:t>ab</w:t></w:r></w:ins>", 2, 5, 1, 2},
        // Only runs and revisions are objects; markers, bookmarks and proofing marks stay in the XML.
        {"<w:ins><w:r><w:t>a</w:t></w:r><w:proofErr w:type=\"spellStart\"/><w:bookmarkStart w:id=\"0\" w:name=\"m\"/>"
         "<w:commentRangeStart w:id=\"1\"/><w:r><w:tab/></w:r><w:commentRangeEnd w:id=\"1\"/></w:ins>",
         2, 2, 2, 2},
        {"<w:ins><w:r><w:t>a</w:t></w:r><w:del><w:r><w:delText>x</w:delText></w:r><w:r><w:delText>y</w:delText>"
         "</w:r></w:del><w:ins><w:r><w:t>bc</w:t></w:r></w:ins></w:ins>",
         3, 5, 2, 3},
        {"<w:ins/>", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Ref<XMLDocument> fragment = ParseDOCXFragment(c.revision);
        Ref<DOCXRevision> revision = revisionOver(fragment->GetRootTag());
        EXPECT_EQ(revision->GetGlyphLength(), c.glyphs) << c.revision;
        EXPECT_EQ(revision->GetLength(), c.length) << c.revision;
        EXPECT_EQ(revision->GetRunCount(), c.runs) << c.revision;
        // Counts the list itself, so a marker or bookmark that became an object would show here
        // even though it adds no glyph and no run.
        EXPECT_EQ(revision->m_pParagraphObjects->count(), c.objects) << c.revision;
        // Reading again adds nothing.
        revision->Setup();
        EXPECT_EQ(revision->m_pParagraphObjects->count(), c.objects) << c.revision;
    }
}

// The list read here is a, deletion(x, y), insertion(b, c), d. Two numberings run side by side:
// GetRunAtIndex counts runs flat through insertions, a 0, b 1, c 2, d 3, while GetRunIndex gives a
// position in the one list that holds the run.
TEST(DOCXRevision, RunsByIndexSkipDeletionsAndEnterInsertions) {
    Ref<XMLDocument> fragment = ParseDOCXFragment(
        "<w:ins w:author=\"A &amp; B\"><w:r><w:t>a</w:t></w:r><w:del><w:r><w:delText>x</w:delText></w:r><w:r>"
        "<w:delText>y</w:delText></w:r></w:del><w:ins><w:r><w:t>b</w:t></w:r><w:r><w:t>c</w:t></w:r></w:ins>"
        "<w:r><w:t>d</w:t></w:r></w:ins>");
    Ref<DOCXRevision> revision = revisionOver(fragment->GetRootTag());
    ASSERT_EQ(revision->GetRunCount(), 4u);
    std::string order;
    // The loop goes one past the last run on purpose: index 4 has no run, which RunTextOf shows as
    // "(none)".
    for (uint32_t i = 0; i <= 4; ++i) order += RunTextOf(revision->GetRunAtIndex(i)) + " ";
    EXPECT_EQ(order, "a b c d (none) ");
    EXPECT_EQ(Utf8Of(revision->GetAuthor()), "A & B");

    // Each run's index is in the list that holds it, which the holder names.
    auto* deletion = cast<DOCXRevision>(revision->m_pParagraphObjects->objectAtIndex(1));
    auto* insertion = cast<DOCXRevision>(revision->m_pParagraphObjects->objectAtIndex(2));
    auto* y = cast<DOCXRun>(deletion->m_pParagraphObjects->objectAtIndex(1));
    ObjectRef holder;
    // The answer is the place of y in the deletion's own list, after x. The flat numbering has no
    // index for y at all, so the number means nothing without the holder.
    EXPECT_EQ(revision->GetRunIndex(y, &holder), 1);
    EXPECT_EQ(holder.Object(), deletion);
    EXPECT_EQ(y->GetDOCXParent(), deletion);
    // Both numberings give 3 for d, by different counts: flat it follows a, b and c, and in the
    // outer list it follows a run, a deletion and an insertion.
    EXPECT_EQ(revision->GetRunIndex(revision->GetRunAtIndex(3), &holder), 3);
    EXPECT_EQ(holder.Object(), revision.get());
    EXPECT_EQ(revision->GetRevisionIndex(insertion, &holder), 2);
    EXPECT_EQ(holder.Object(), revision.get());
    // A fresh holder, so that the null check below shows that a failed search writes nothing into
    // it.
    ObjectRef untouched;
    EXPECT_EQ(revision->GetRunIndex(RunOver(nullptr), &untouched), -1);
    // A revision is not an entry of its own list, so asking it for its own index fails like a
    // stranger's.
    EXPECT_EQ(revision->GetRevisionIndex(revision, &untouched), -1);
    EXPECT_EQ(untouched.Object(), nullptr);
    // Offsets go through nested revisions; inside a deletion its runs count their text.
    EXPECT_EQ(revision->GetParagraphObjectOffset(y), 2u);
    EXPECT_EQ(revision->GetParagraphObjectOffset(revision->GetRunAtIndex(2)), 2u);
    EXPECT_EQ(revision->GetParagraphObjectOffset(revision->GetRunAtIndex(3)), 3u);
    // Zero is a real offset, so a run that is not inside is answered with the largest value
    // instead.
    EXPECT_EQ(revision->GetParagraphObjectOffset(RunOver(nullptr)), UINT32_MAX);
    // An element without an author gives a null string, not an empty one. The temporary document
    // lives until the end of this statement, which is as long as the revision needs it.
    EXPECT_EQ(Utf8Of(revisionOver(ParseDOCXFragment("<w:del/>")->GetRootTag())->GetAuthor()), "(null)");
}

// Objects of no glyphs at an offset are found first and stepped over on the way to a run.
TEST(DOCXRevision, OffsetsStepOverObjectsOfNoGlyphs) {
    Ref<XMLDocument> fragment = ParseDOCXFragment(
        "<w:p><w:ins><w:del><w:r><w:delText>xyz</w:delText></w:r></w:del><w:r><w:t>ab</w:t></w:r></w:ins>"
        "<w:hyperlink><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r></w:hyperlink></w:p>");
    XMLTag* p = fragment->GetRootTag();
    Ref<DOCXRevision> revision = revisionOver(p->GetSubTag(0));
    auto* deletion = cast<DOCXRevision>(revision->m_pParagraphObjects->objectAtIndex(0));
    auto* ab = cast<DOCXRun>(revision->m_pParagraphObjects->objectAtIndex(1));
    // 99 is no offset in this text, so a start of 0 afterwards must have been written by the call.
    uint32_t start = 99;
    EXPECT_EQ(revision->GetParagraphObjectAtOffset(0, &start), deletion);
    EXPECT_EQ(start, 0u);
    // The last argument is the object to continue after. Passing the deletion that was just found
    // moves the search on to ab at the same offset.
    EXPECT_EQ(revision->GetParagraphObjectAtOffsetEx(0, &start, deletion), ab);
    // Nothing follows ab in the list yet, so continuing after it finds nothing, although ab itself
    // covers the offset.
    EXPECT_EQ(revision->GetParagraphObjectAtOffsetEx(0, &start, ab), nullptr);
    start = 99;
    EXPECT_EQ(revision->GetRunAtOffset(0, &start), ab);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(revision->GetRunAtOffset(1, &start), ab);
    // The text ab covers offsets 0 and 1. Offset 2 is the end, where no run starts.
    EXPECT_EQ(revision->GetRunAtOffset(2, &start), nullptr);
    // The run that starts at the offset is answered as it is.
    const uint32_t children = revision->m_pXMLContainerTag->GetSubTagCount();
    // Comparing pointers matters here: a split at 0 that made an empty head would return a new run
    // and add a child to the element, which the count below would show.
    EXPECT_EQ(revision->SplitRunAtOffset(0).get(), ab);
    EXPECT_EQ(revision->m_pXMLContainerTag->GetSubTagCount(), children);

    // A comment marker and an empty hyperlink lie before the run: neither is the run at 0.
    auto marker = make<DOCXCommentMarker>(revision.get(), true);
    // The list becomes deletion, marker, ab, and after the hyperlink goes in at index 2, deletion,
    // marker, hyperlink, ab. The element of the revision is not touched, as these insertions go
    // into the list directly.
    revision->m_pParagraphObjects->insertObject(marker, 1);
    // This hyperlink holds a run with a field character alone, so it has a run but no glyphs. A
    // search that enters it must come out again and go on to ab.
    Ref<DOCXHyperlink> empty = fieldOver<DOCXHyperlink>(p->GetSubTag(1));
    revision->m_pParagraphObjects->insertObject(empty, 2);
    empty->SetDOCXParent(revision);
    EXPECT_EQ(revision->GetParagraphObjectAtOffsetEx(0, &start, deletion), marker.get());
    EXPECT_EQ(revision->GetRunAtOffset(0, &start), ab);
    EXPECT_EQ(start, 0u);
    // At the end only an object of no glyphs that starts there is found.
    revision->AddParagraphObject(make<DOCXCommentMarker>(nullptr, false));
    EXPECT_NE(revision->GetParagraphObjectAtOffset(2, &start), nullptr);
    EXPECT_EQ(revision->GetRunAtOffset(2, &start), nullptr);
}

// Each row cuts once and checks three things together: the run handed back, which is the part from
// the offset on, the children written to the element, and the list of the model.
TEST(DOCXRevision, SplittingARunAtAnOffset) {
    struct Case {
        const char* revision;
        uint32_t offset;
        // The text of the returned run, or "(none)" where the offset is the end of the text and
        // nothing is cut.
        const char* answer;
        const char* written;
    } cases[] = {
        // Deleted text stays deleted in both halves.
        {"<w:del><w:r><w:rPr><w:b/></w:rPr><w:delText>xyz</w:delText></w:r></w:del>", 1, "yz",
         "<w:r><w:rPr><w:b/></w:rPr><w:delText>x</w:delText></w:r>"
         "<w:r><w:rPr><w:b/></w:rPr><w:delText>yz</w:delText></w:r>"},
        {"<w:ins><w:r><w:t>a b</w:t></w:r></w:ins>", 1, " b",
         "<w:r><w:t>a</w:t></w:r><w:r><w:t xml:space=\"preserve\"> b</w:t></w:r>"},
        {"<w:ins><w:del><w:r><w:delText>xyz</w:delText></w:r></w:del><w:r><w:t>ab</w:t></w:r></w:ins>", 1, "b",
         "<w:del><w:r><w:delText>xyz</w:delText></w:r></w:del><w:r><w:t>a</w:t></w:r><w:r><w:t>b</w:t></w:r>"},
        // Through a nested insertion, whose list takes the new run.
        {"<w:ins><w:r><w:t>a</w:t></w:r><w:ins><w:r><w:t>bc</w:t></w:r></w:ins></w:ins>", 2, "c",
         "<w:r><w:t>a</w:t></w:r><w:ins><w:r><w:t>b</w:t></w:r><w:r><w:t>c</w:t></w:r></w:ins>"},
        {"<w:ins><w:r><w:t>ab</w:t></w:r></w:ins>", 2, "(none)", "<w:r><w:t>ab</w:t></w:r>"},
    };
    for (const Case& c : cases) {
        Ref<XMLDocument> fragment = ParseDOCXFragment(c.revision);
        Ref<DOCXRevision> revision = revisionOver(fragment->GetRootTag());
        // Taken before the cut, because a split may move characters between runs but must neither
        // lose nor double any, deleted ones included.
        const uint32_t length = revision->GetLength();
        Ref<DOCXRun> answer = revision->SplitRunAtOffset(c.offset);
        EXPECT_EQ(RunTextOf(answer.get()), c.answer) << c.revision;
        EXPECT_EQ(WrittenChildren(fragment->GetRootTag()), c.written) << c.revision;
        EXPECT_EQ(revision->GetLength(), length) << c.revision;
        if (!answer) continue;
        // The new run is listed right after the one it came from, in the list of its parent.
        ObjectRef holder;
        const int32_t index = revision->GetRunIndex(answer.get(), &holder);
        // The index must be above 0, since the run that was cut keeps its place in front of the
        // new one.
        ASSERT_GT(index, 0) << c.revision;
        EXPECT_EQ(holder.Object(), answer->GetDOCXParent()) << c.revision;
        // The new run starts exactly where the cut was asked for. In the fourth row a takes offset
        // 0 and b offset 1, so c, inside the nested insertion, is at 2.
        EXPECT_EQ(revision->GetParagraphObjectOffset(answer.get()), c.offset) << c.revision;
    }
}

// A nested deletion has no glyphs, so its runs are named by pointer here, not by offset. SplitRun
// takes an index into the run's own text: 2 in xyz leaves xy and returns z.
TEST(DOCXRevision, SplittingARunInsideANestedDeletion) {
    Ref<XMLDocument> fragment =
        ParseDOCXFragment("<w:ins><w:del><w:r><w:delText>xyz</w:delText></w:r></w:del></w:ins>");
    Ref<DOCXRevision> revision = revisionOver(fragment->GetRootTag());
    auto* deletion = cast<DOCXRevision>(revision->m_pParagraphObjects->objectAtIndex(0));
    auto* run = cast<DOCXRun>(deletion->m_pParagraphObjects->objectAtIndex(0));
    Ref<DOCXRun> tail = revision->SplitRun(run, 2);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->GetDOCXParent(), deletion);
    EXPECT_EQ(deletion->m_pParagraphObjects->count(), 2u);
    // The flag goes over to the new run together with the "w:delText" element.
    EXPECT_TRUE(tail->m_bDeletedText);
    EXPECT_EQ(WrittenChildren(fragment->GetRootTag()),
              "<w:del><w:r><w:delText>xy</w:delText></w:r><w:r><w:delText>z</w:delText></w:r></w:del>");
    // A run that is not inside, or an index past the text, splits nothing.
    EXPECT_EQ(revision->SplitRun(RunOver(nullptr), 1), nullptr);
    // In a debug build the call must die with this message in a child process; in a release build
    // the statement simply runs. By now the run holds xy, so index 9 is well past its end.
    EXPECT_DEBUG_DEATH(revision->SplitRun(run, 9), "past the end");
}

// The first row in steps: offset 1 cuts ab into a and b, the end at 1 + 2 = 3 cuts cd into c and
// d, and the whole runs between the cuts, b and c, go.
TEST(DOCXRevision, DeleteContentSplitsAtBothEnds) {
    struct Case {
        const char* revision;
        uint32_t offset;
        uint32_t length;
        const char* written;
        // Texts of the runs taken out, in document order. A tab run has no text of its own and
        // shows as an empty string, though it counted for one position.
        std::vector<std::string> removed;
    } cases[] = {
        {"<w:ins><w:r><w:t>ab</w:t></w:r><w:r><w:t>cd</w:t></w:r></w:ins>",
         1,
         2,
         "<w:r><w:t>a</w:t></w:r><w:r><w:t>d</w:t></w:r>",
         {"b", "c"}},
        // Nothing goes, but the run is still cut at the offset.
        {"<w:ins><w:r><w:t>abcd</w:t></w:r></w:ins>", 1, 0, "<w:r><w:t>a</w:t></w:r><w:r><w:t>bcd</w:t></w:r>", {}},
        {"<w:ins><w:r><w:t>ab</w:t></w:r><w:r><w:tab/></w:r><w:r><w:t>cd</w:t></w:r></w:ins>",
         0,
         3,
         "<w:r><w:t>cd</w:t></w:r>",
         {"ab", ""}},
        // Positions inside a deletion count its text.
        {"<w:del><w:r><w:delText>xyz</w:delText></w:r></w:del>",
         1,
         1,
         "<w:r><w:delText>x</w:delText></w:r><w:r><w:delText>z</w:delText></w:r>",
         {"y"}},
    };
    for (const Case& c : cases) {
        Ref<XMLDocument> fragment = ParseDOCXFragment(c.revision);
        Ref<DOCXRevision> revision = revisionOver(fragment->GetRootTag());
        Ref<MutableArray> removed = MutableArray::create();
        revision->DeleteContent(c.offset, c.length, removed);
        EXPECT_EQ(WrittenChildren(fragment->GetRootTag()), c.written) << c.revision;
        std::vector<std::string> texts;
        for (const Ref<Object>& object : *removed) texts.push_back(RunTextOf(cast<DOCXRun>(object.get())));
        EXPECT_EQ(texts, c.removed) << c.revision;
    }
}

TEST(DOCXRevision, DeletingItsLastObjectRemovesTheRevisionFromItsParent) {
    // Stands in for a run so that the test can see that deleting an object also asks it to delete
    // its media.
    struct MediaCounter : DOCXParagraphObject {
        void DeleteMedia() override { ++m_deleted; }
        int m_deleted = 0;
    };
    Ref<XMLDocument> fragment = ParseDOCXFragment(
        "<w:ins><w:r><w:t>a</w:t></w:r><w:ins><w:r><w:t>b</w:t></w:r><w:r><w:t>c</w:t></w:r></w:ins></w:ins>");
    Ref<DOCXRevision> outer = revisionOver(fragment->GetRootTag());
    // Held by a reference, because the outer list lets go of the insertion further down and the
    // test still calls it afterwards.
    Ref<DOCXRevision> inner(cast<DOCXRevision>(outer->m_pParagraphObjects->objectAtIndex(1)));
    auto b = Ref<DOCXRun>(cast<DOCXRun>(inner->m_pParagraphObjects->objectAtIndex(0)));
    auto c = Ref<DOCXRun>(cast<DOCXRun>(inner->m_pParagraphObjects->objectAtIndex(1)));
    auto counter = make<MediaCounter>();
    // The counter borrows the element of c, so deleting the counter takes the run of c out of the
    // XML.
    counter->m_pXMLContainerTag = c->m_pXMLContainerTag;
    inner->m_pParagraphObjects->replaceObjectAtIndex(1, counter);

    // An object is deleted by the revision that lists it. The outer one does not look into its
    // nested revisions, so it refuses and changes nothing.
    EXPECT_FALSE(outer->DeleteParagraphObject(b));
    EXPECT_TRUE(inner->DeleteParagraphObject(b));
    EXPECT_EQ(WrittenChildren(fragment->GetRootTag()), "<w:r><w:t>a</w:t></w:r><w:ins><w:r><w:t>c</w:t></w:r></w:ins>");
    // This empties the inner insertion, which then takes itself out of both the outer element and
    // the outer list, so that no empty "w:ins" is left to save.
    EXPECT_TRUE(inner->DeleteParagraphObject(counter));
    EXPECT_EQ(counter->m_deleted, 1);
    EXPECT_EQ(WrittenChildren(fragment->GetRootTag()), "<w:r><w:t>a</w:t></w:r>");
    ASSERT_EQ(outer->m_pParagraphObjects->count(), 1u);
    // The counter has already left the list, so a second deletion is refused.
    EXPECT_FALSE(inner->DeleteParagraphObject(counter));
}

// A field's text has one character per glyph, so the model's text of a hyperlink is as long as the
// link counts in its paragraph.
TEST(DOCXHyperlink, TextHasOneCharacterPerGlyph) {
    struct Case {
        const char* runs;
        // Kept in UTF-16 units. Every character a glyph turns into here is one unit, U+FFFC for a
        // drawing or a footnote reference included, so size() can be compared with the glyph
        // count.
        std::u16string text;
    } cases[] = {
        {"<w:r><w:tab/></w:r><w:r><w:t>x</w:t></w:r>", u"\tx"},
        {"<w:r><w:t>a</w:t></w:r><w:r><w:br/></w:r><w:r><w:t>b</w:t></w:r>", u"a\rb"},
        {"<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>X</w:instrText></w:r><w:r><w:t>x</w:t>"
         "</w:r>",
         u"x"},
        {"<w:r><w:drawing/></w:r><w:r><w:footnoteReference w:id=\"1\"/></w:r><w:r><w:noBreakHyphen/></w:r>",
         u"\uFFFC\uFFFC\u2011"},
        // An insertion's runs are the link's text, a deletion's are not.
        {"<w:ins><w:r><w:t>zz</w:t></w:r></w:ins><w:r><w:t>a</w:t></w:r>", u"zza"},
        {"<w:del><w:r><w:delText>zz</w:delText></w:r></w:del><w:r><w:t>a</w:t></w:r>", u"a"},
    };
    for (const Case& c : cases) {
        Ref<XMLDocument> fragment =
            ParseDOCXFragment(std::string("<w:hyperlink r:id=\"rId3\">") + c.runs + "</w:hyperlink>");
        Ref<DOCXHyperlink> link = fieldOver<DOCXHyperlink>(fragment->GetRootTag());
        EXPECT_EQ(link->GetText()->u16(), c.text) << c.runs;
        EXPECT_EQ(link->GetGlyphLength(), c.text.size()) << c.runs;
        // For a link the two lengths agree even with a deletion inside: the last row gives 1 for
        // both, where a revision would count the deleted zz in its length.
        EXPECT_EQ(link->GetLength(), link->GetGlyphLength()) << c.runs;
    }
}

TEST(DOCXHyperlink, RunsAtOffsetsSplitsAndDeletions) {
    Ref<XMLDocument> fragment = ParseDOCXFragment(
        "<w:hyperlink><w:r><w:t>ab</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:delText>cd"
        "</w:delText></w:r></w:hyperlink>");
    Ref<DOCXHyperlink> link = fieldOver<DOCXHyperlink>(fragment->GetRootTag());
    ASSERT_EQ(link->GetRunCount(), 3u);
    DOCXRun* cd = link->GetRunAtIndex(2);
    uint32_t start = 99;
    // A run of no glyphs is never the answer, and nothing is at the link's end.
    EXPECT_EQ(link->GetRunAtOffset(2, &start), cd);
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(link->GetRunAtOffset(4, &start), nullptr);
    // Deleted text that stands directly in the link does count, so ab takes 0 and 1 and cd takes 2
    // and 3, with the end at 4.
    EXPECT_EQ(link->GetParagraphObjectOffset(cd), 2u);
    EXPECT_EQ(link->GetParagraphObjectOffset(RunOver(nullptr)), UINT32_MAX);
    ObjectRef holder;
    EXPECT_EQ(link->GetRunIndex(cd, &holder), 2);
    EXPECT_EQ(holder.Object(), link.get());
    EXPECT_EQ(link->GetRunAtIndex(3), nullptr);

    // A split in a link always makes "w:t".
    Ref<DOCXRun> d = link->SplitRunAtOffset(3);
    EXPECT_EQ(RunTextOf(d.get()), "d");
    EXPECT_EQ(d->GetDOCXParent(), link.get());
    EXPECT_EQ(WrittenChildren(fragment->GetRootTag()),
              "<w:r><w:t>ab</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
              "<w:r><w:delText>c</w:delText></w:r><w:r><w:t>d</w:t></w:r>");
    // The field character lies between the two deleted characters and goes with them.
    link->DeleteContent(1, 2);
    EXPECT_EQ(WrittenChildren(fragment->GetRootTag()), "<w:r><w:t>a</w:t></w:r><w:r><w:t>d</w:t></w:r>");
    EXPECT_EQ(link->GetText()->u16(), u"ad");
}

}  // namespace
}  // namespace tsr

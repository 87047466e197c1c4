/*
 * Exercises the parent and child bookkeeping of the rich text tree with GoogleTest: numbering,
 * insertion, removal, moves, table nesting and lifetime. Nodes come from make as counted
 * references, while the test mostly passes raw pointers into the tree, so a local reference keeps
 * a child inspectable after its parent lets go of it. A link has two sides, the parent's child
 * list and the child's parent pointer with its number, and most cases check that both change
 * together. The last cases turn to lengths, which a paragraph caches and which a deletion or a
 * deleted flag must invalidate.
 */
#include <gtest/gtest.h>

#include "engine/foundation/OfficeDocumentHelper_Shapes.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/BaseChildObject1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/Tsr_Field.h"

namespace tsr {
namespace {

TEST(NodeTree, ObjectNumbersFollowTheLastOneHandedOutAnywhere) {
    const uint32_t last = OfficeDocumentHelper::GetNextObjectNumber();
    auto first = make<Paragraph1>(true);
    auto second = make<Document1>();  // a second document draws from the same counter
    auto third = make<TextRun>();
    EXPECT_EQ(first->m_ulObjectNumber, last + 1);
    // Building a document numbers several objects, so the test does not assume how many. It relies
    // on the content being the last one numbered: the next node made gets the number right after
    // it.
    EXPECT_EQ(third->m_ulObjectNumber, second->GetDocumentContent()->m_ulObjectNumber + 1);
    EXPECT_EQ(first->m_ulOriginalObjectNumber, 0u);
    EXPECT_EQ(first->m_b3RTL, -1);
}

TEST(NodeTree, AddObjectInsertsAtTheIndexAndAppendsBeyondTheCount) {
    struct Case {
        uint32_t index;
        const char* order;  // names of the children afterwards
    };
    // With a and b in place the count is 2. Index 1 lands between them, 2 is the ordinary append
    // position, and 3 and 0xFFFFFFFF are beyond the count and still append instead of failing.
    const Case cases[] = {{0, "xab"}, {1, "axb"}, {2, "abx"}, {3, "abx"}, {0xFFFFFFFFu, "abx"}};
    for (const Case& c : cases) {
        auto paragraph = make<Paragraph1>(true);
        auto a = make<TextRun>(), b = make<TextRun>(), x = make<TextRun>();
        paragraph->AddObject_(a.get(), 0xFFFFFFFFu);
        paragraph->AddObject_(b.get(), 0xFFFFFFFFu);
        paragraph->AddObject_(x.get(), c.index);
        std::string order;
        for (uint32_t i = 0; i < paragraph->GetObjectCount(); ++i) {
            BaseChildObject1* child = paragraph->GetObject(i);
            order += child == a.get() ? 'a' : child == b.get() ? 'b' : 'x';
        }
        EXPECT_EQ(order, c.order) << "index " << c.index;
        EXPECT_EQ(x->GetParent(), paragraph.get());
        // The parent's number is stored beside the parent pointer, so insertion has to update
        // both.
        EXPECT_EQ(x->m_ulParentObjectNumber, paragraph->m_ulObjectNumber);
    }
}

TEST(NodeTree, OutOfRangeIndexesAnswerNoneAndDeleteNothing) {
    auto paragraph = make<Paragraph1>(true);
    auto run = make<TextRun>();
    paragraph->AddObject_(run.get(), 0);
    EXPECT_EQ(paragraph->GetObject(1), nullptr);
    EXPECT_EQ(paragraph->GetObjectEx(1), nullptr);
    // As a look-up index 0xFFFFFFFF is merely out of range; the meaning "append" belongs to
    // insertion.
    EXPECT_EQ(paragraph->GetObjectEx(0xFFFFFFFFu), nullptr);
    paragraph->DeleteObject(5);
    EXPECT_EQ(paragraph->GetObjectCount(), 1u);
    EXPECT_EQ(paragraph->GetObjectIndex(run.get()), 0);
    EXPECT_EQ(paragraph->GetObjectIndex(make<TextRun>().get()), -1);
    paragraph->DeleteObject(0);
    EXPECT_EQ(paragraph->GetObjectCount(), 0u);
    // The local reference keeps the run alive after removal, which lets the test see that both the
    // parent pointer and the stored number were cleared.
    EXPECT_EQ(run->GetParent(), nullptr);
    EXPECT_EQ(run->m_ulParentObjectNumber, 0u);
}

TEST(NodeTree, AChildsIndexFollowsInsertionsDeletionsAndMovesAroundIt) {
    auto paragraph = make<Paragraph1>(true);
    auto other = make<Paragraph1>(true);
    auto a = make<TextRun>();
    auto b = make<TextRun>();
    auto c = make<TextRun>();
    paragraph->AddObject_(a.get(), 0);
    paragraph->AddObject_(b.get(), 1);
    EXPECT_EQ(paragraph->GetObjectIndex(b.get()), 1);  // remembered where it was found
    paragraph->AddObject_(c.get(), 0);  // shifts b without touching it
    EXPECT_EQ(paragraph->GetObjectIndex(b.get()), 2);
    EXPECT_EQ(paragraph->GetObjectIndex(c.get()), 0);
    // Removing c brings b back from 2 to 1. The list now holds two children, so an index of 2
    // remembered from the look-up above would lie past its end.
    paragraph->DeleteObject(0);
    EXPECT_EQ(paragraph->GetObjectIndex(b.get()), 1);
    EXPECT_EQ(paragraph->GetObjectIndex(c.get()), -1);
    paragraph->MoveObject(b.get(), 1, other.get(), 0);
    EXPECT_EQ(paragraph->GetObjectIndex(b.get()), -1);  // the old position now holds nothing of it
    EXPECT_EQ(other->GetObjectIndex(b.get()), 0);
    // Asked from the child's side, the answer must come from the new parent's list.
    EXPECT_EQ(b->GetIndexInParent(), 0);
}

TEST(NodeTree, ContainersThatRequireAParagraphAreNeverEmpty) {
    // A section's paragraph has its own mark only in the last section of a body (elsewhere the
    // section mark stands in for it), so the section asked here is the body's last.
    auto document = make<Document1>();
    Section1* section = document->GetDocumentContent()->NewSection(0xFFFFFFFFu);
    // Nothing was added to the section, so this paragraph is supplied by the section itself.
    EXPECT_EQ(section->GetObjectCount(), 1u);
    auto* paragraph = cast<Paragraph1>(section->GetObject(0));
    ASSERT_NE(paragraph, nullptr);
    EXPECT_TRUE(paragraph->m_bHasEndMarker);
    EXPECT_EQ(section->GetObjectCount(), 1u);  // made once
    // The contrast: field content needs no paragraph and stays empty, whereas a new cell below
    // already counts one.
    EXPECT_EQ(make<FieldContent>()->GetObjectCount(), 0u);
    EXPECT_EQ(make<TableCell1>()->GetObjectCount(), 1u);
}

TEST(NodeTree, TableLevelsTopLevelParentsAndContainers) {
    auto document = make<Document1>();
    Section1* section = document->GetDocumentContent()->NewSection(0xFFFFFFFFu);
    Paragraph1* plain = section->NewParagraph(0);
    Table1* outer = section->NewTable(1);
    TableCell1* cell = outer->NewRow(0)->NewCell(0);
    auto* inCell = cast<Paragraph1>(cell->GetObject(0));
    // Index 1, because the cell's own required paragraph already sits at 0.
    Table1* inner = cell->NewTable(1);
    Paragraph1* nested = cast<Paragraph1>(inner->NewRow(0)->NewCell(0)->GetObject(0));
    auto header = make<HeaderFooter1>();
    Paragraph1* inHeader = header->NewParagraph(0);

    EXPECT_EQ(plain->GetTableLevel(), 0u);
    // A table counts itself in its level, so it shares level 1 with the paragraphs directly in its
    // cells, and a table inside such a cell is at 2.
    EXPECT_EQ(outer->GetTableLevel(), 1u);
    EXPECT_EQ(inCell->GetTableLevel(), 1u);
    EXPECT_EQ(inner->GetTableLevel(), 2u);
    EXPECT_EQ(nested->GetParentTable(), inner);
    EXPECT_EQ(inCell->GetParentTable(), outer);
    EXPECT_EQ(plain->GetParentTable(), nullptr);

    EXPECT_FALSE(section->IsTopLevelParent());
    EXPECT_TRUE(header->IsTopLevelParent());
    EXPECT_EQ(nested->GetTopLevelParent_(), document->GetDocumentContent());
    // The climb from the nested paragraph passes both tables. The container is the section, one
    // step below the content that is the top level parent; a header plays both parts itself.
    EXPECT_EQ(nested->GetTopLevelContainer(), section);
    EXPECT_EQ(inHeader->GetTopLevelContainer(), header.get());
    EXPECT_EQ(document->GetDocumentContent()->GetTopLevelContainer(), nullptr);
    EXPECT_EQ(nested->GetDocument(), document.get());
    // The header was never attached to a document, so the climb ends without one.
    EXPECT_EQ(inHeader->GetDocument(), nullptr);
}

TEST(NodeTree, ANodeOutlivingItsParentSeesNoParent) {
    Ref<TextRun> run = make<TextRun>();
    {
        auto paragraph = make<Paragraph1>(true);
        paragraph->AddObject_(run.get(), 0);
        EXPECT_EQ(run->GetParent(), paragraph.get());
    }
    EXPECT_EQ(run->GetParent(), nullptr);
    EXPECT_EQ(run->m_ulParentObjectNumber, 0u);
    // Without a parent there is nothing to add up, so the offset is 0.
    EXPECT_EQ(run->GetGlyphOffset(), 0u);
    EXPECT_EQ(run->GetDocument(), nullptr);
}

TEST(NodeTree, AReplacingNodeIsNotKeptAliveByTheNodeItReplaced) {
    auto run = make<TextRun>();
    {
        auto hidden = make<HiddenTextRun>();
        run->m_pReplacedBy = hidden.get();
        EXPECT_EQ(run->m_pReplacedBy.get(), hidden.get());
    }
    // The block held the sole reference to the hidden run. The link neither extends its life nor
    // dangles: it reads as null afterwards.
    EXPECT_EQ(run->m_pReplacedBy.get(), nullptr);
}

TEST(NodeTree, DeleteObjectFromParentOnlyForAChildItsParentHolds) {
    auto paragraph = make<Paragraph1>(true);
    auto stray = make<TextRun>();
    stray->SetParent(paragraph.get());  // points at a parent that does not list it
    // Having a parent pointer is not enough; the parent's list must contain the child, otherwise
    // the call reports false.
    EXPECT_FALSE(stray->DeleteObjectFromParent(true));
    EXPECT_FALSE(make<TextRun>()->DeleteObjectFromParent(true));

    auto run = make<TextRun>();
    run->SetText(String::literal(u"abc").get());
    paragraph->AddObject_(run.get(), 0);
    // Three characters plus the end mark. Measuring here also caches the length, which the
    // deletion below has to undo.
    EXPECT_EQ(paragraph->GetGlyphLength(), 4u);
    EXPECT_TRUE(run->DeleteObjectFromParent(true));
    EXPECT_EQ(paragraph->GetObjectCount(), 0u);
    EXPECT_EQ(paragraph->GetGlyphLength(), 1u);  // the report dropped the cached length
}

TEST(NodeTree, MoveObjectHandsTheChildToTheNewParent) {
    auto from = make<Paragraph1>(true), to = make<Paragraph1>(true);
    auto a = make<TextRun>(), b = make<TextRun>();
    from->AddObject_(a.get(), 0xFFFFFFFFu);
    to->AddObject_(b.get(), 0xFFFFFFFFu);
    // Inserting at 0 puts a ahead of b, which moves to 1.
    from->MoveObject(a.get(), 0, to.get(), 0);
    EXPECT_EQ(from->GetObjectCount(), 0u);
    EXPECT_EQ(to->GetObject(0), a.get());
    EXPECT_EQ(to->GetObject(1), b.get());
    EXPECT_EQ(a->m_ulParentObjectNumber, to->m_ulObjectNumber);
}

TEST(NodeTree, SetDeletedReportsOnlyALengthThatWasCached) {
    auto paragraph = make<Paragraph1>(true);
    auto run = paragraph->NewTextRun(0);
    run->SetText(String::literal(u"ab").get());
    run->SetDeleted(true);  // never measured: only the flag changes
    EXPECT_TRUE(run->GetDeleted());
    EXPECT_FALSE(paragraph->m_bGlyphLengthLoaded);
    // First measured with the flag already set: the run adds nothing and the mark alone remains.
    EXPECT_EQ(paragraph->GetGlyphLength(), 1u);

    run->SetDeleted(false);
    // The paragraph has cached a length of 1 by now; clearing it makes the next call measure
    // again, 2 characters plus the mark.
    paragraph->DoClearCache();
    EXPECT_EQ(paragraph->GetGlyphLength(), 3u);
    EXPECT_EQ(run->GetGlyphLength(), 2u);
    run->SetDeleted(true);  // measured: the paragraph hears of it
    EXPECT_EQ(paragraph->GetGlyphLength(), 1u);
    EXPECT_EQ(run->GetGlyphLength(), 0u);
    // The deleted flag takes away glyphs, not DOC characters, so the two lengths differ from here
    // on.
    EXPECT_EQ(run->GetDOCLength(), 2u);
}

}  // namespace
}  // namespace tsr

// The part objects' lists and back links, through which the model finds the object after a
// table and the container of a paragraph.
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXRevision.h"
#include "engine/formats/docx/DOCXRun.h"

#include <gtest/gtest.h>

#include "engine/formats/docx/DOCXTable.h"
#include "tests/support/EngineText.h"

namespace tsr {
namespace {

// Each insert at 0 pushes the earlier entries back, so building in reverse order gives first,
// table, last and appended at indices 0 to 3.
TEST(DOCXDocumentObjectContainer, NewParagraphListsAndLinksItAndFindAnswersItsIndex) {
    auto body = make<DOCXDocumentObjectContainer>();
    Ref<DOCXParagraph> last = body->NewParagraph(0);
    auto table = make<DOCXTable>();
    body->InsertDocumentObject(table, 0);
    Ref<DOCXParagraph> first = body->NewParagraph(0);
    // An index past the end appends.
    Ref<DOCXParagraph> appended = body->NewParagraph(99);

    // The index checks below rely on four entries, so a wrong count ends the test here.
    ASSERT_EQ(body->GetDocumentObjectCount(), 4u);
    EXPECT_EQ(body->GetDocumentObject(0), first.get());
    EXPECT_EQ(body->GetDocumentObject(3), appended.get());
    EXPECT_EQ(body->GetDocumentObject(4), nullptr);
    // The object after a table is the entry after the table's index.
    EXPECT_EQ(body->GetDocumentObject(body->FindDocumentObject(table) + 1), last.get());
    // An object that was never inserted and a null one both answer -1. Adding one to that gives 0,
    // a valid index, so code looking for the entry after a table has to tell -1 apart first.
    EXPECT_EQ(body->FindDocumentObject(make<DOCXParagraph>()), -1);
    EXPECT_EQ(body->FindDocumentObject(nullptr), -1);
    EXPECT_EQ(table->GetDocumentObjectContainer(), body.get());
    EXPECT_EQ(first->GetDocumentObjectContainer(), body.get());
    // Kind tests go by class.
    EXPECT_NE(cast<DOCXTable>(body->GetDocumentObject(1)), nullptr);
    EXPECT_EQ(cast<DOCXParagraph>(body->GetDocumentObject(1)), nullptr);
}

TEST(DOCXDocumentObject, TheContainerLinkDoesNotKeepTheContainerAlive) {
    // Declared outside the block so that the paragraph outlives the only reference to its
    // container.
    Ref<DOCXParagraph> paragraph;
    {
        auto body = make<DOCXDocumentObjectContainer>();
        paragraph = body->NewParagraph(0);
    }
    // The container went at the closing brace, and the back link now reads as null instead of
    // dangling.
    EXPECT_EQ(paragraph->GetDocumentObjectContainer(), nullptr);
}

// Every object finds its package's main document, and the prefix its elements use, through the
// containers and parents that hold it.
TEST(DOCXDocumentObject, MainDocumentAndPrefixThroughContainersAndParents) {
    auto main = make<DOCXMainDocument>();
    // A prefix other than the default "w" shows whether a name was really fetched from the main
    // document.
    main->m_psNamespaceOverride = String::literal(u"x");
    auto header = make<DOCXHeaderFooter>(main.get());
    auto table = make<DOCXTable>();
    header->InsertDocumentObject(table, 0);
    // One row with one cell puts the paragraph several links below the main document: cell, row,
    // table, header, then the package's document.
    Ref<DOCXParagraph> paragraph = table->InsertRow(0, 1)->GetCell(0)->NewParagraph(0);
    EXPECT_EQ(paragraph->GetMainDocument(), main.get());
    EXPECT_EQ(testing::Utf8(paragraph->GetNamespace()), "x");
    // The run's parent is the revision and not the paragraph, so GetParagraph has to climb past
    // the revision to answer.
    auto revision = make<DOCXRevision>(paragraph.get(), false);
    auto run = make<DOCXRun>(revision.get());
    EXPECT_EQ(run->GetParagraph(), paragraph.get());
    EXPECT_EQ(run->GetMainDocument(), main.get());
    EXPECT_EQ(testing::Utf8(run->GetNamespace()), "x");
    // The shortest chain: the main document is itself the container.
    EXPECT_EQ(main->NewParagraph(0)->GetMainDocument(), main.get());
    // Outside any package: no main document, and the default prefix.
    auto loose = make<DOCXParagraph>();
    EXPECT_EQ(loose->GetMainDocument(), nullptr);
    EXPECT_EQ(testing::Utf8(make<DOCXRun>(loose.get())->GetNamespace()), "w");
    EXPECT_EQ(make<DOCXRun>()->GetParagraph(), nullptr);
}

TEST(DOCXTable, RowsAndCellsInOrderWithTheirBackLinks) {
    auto table = make<DOCXTable>();
    // Inserted first, this row moves to index 1 when the next one is also inserted at 0.
    DOCXTableRow* second = table->InsertRow(0, 3);
    DOCXTableRow* first = table->InsertRow(0, 2);
    ASSERT_EQ(table->GetRowCount(), 2u);
    EXPECT_EQ(table->GetRow(0), first);
    EXPECT_EQ(table->GetRow(1), second);
    EXPECT_EQ(table->GetRow(2), nullptr);
    EXPECT_EQ(second->GetTable(), table.get());
    EXPECT_EQ(second->GetCellCount(), 3u);
    EXPECT_EQ(second->GetCell(2)->GetTableRow(), second);

    // Taken before the deletion, so the pointer comparison shows that the same cell moved from
    // index 1 to 0.
    DOCXTableCell* middle = second->GetCell(1);
    EXPECT_TRUE(table->DeleteCell(1, 0));
    EXPECT_EQ(second->GetCell(0), middle);
    // Row 1 has two cells left, so cell 5 is out of range, and row 4 does not exist. Both answer
    // false.
    EXPECT_FALSE(table->DeleteCell(1, 5));
    EXPECT_FALSE(table->DeleteCell(4, 0));
    EXPECT_TRUE(table->DeleteRow(0));
    EXPECT_EQ(table->GetRow(0), second);
    // One row is left, at index 0, so index 1 is now past the end.
    EXPECT_FALSE(table->DeleteRow(1));
}

TEST(DOCXRevision, ListsItsRunsAsTheirParentAndSumsTheirLengths) {
    struct FixedRun : DOCXParagraphObject {
        explicit FixedRun(uint32_t length) : m_length(length) {}
        uint32_t GetLength() override { return m_length; }
        uint32_t m_length;
    };
    auto revision = make<DOCXRevision>();
    auto a = make<FixedRun>(3);
    auto b = make<FixedRun>(1);
    revision->AddParagraphObject(a);
    revision->AddParagraphObject(b);
    // 3 + 1, each asked through the virtual GetLength.
    EXPECT_EQ(revision->GetLength(), 4u);
    // The runs were made without a parent, so the link comes from AddParagraphObject.
    EXPECT_EQ(a->GetDOCXParent(), revision.get());
    EXPECT_EQ(revision->m_pParagraphObjects->count(), 2u);
}

}  // namespace
}  // namespace tsr

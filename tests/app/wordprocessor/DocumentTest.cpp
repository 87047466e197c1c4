/*
 * Checks how a document orders its objects, what copying it takes over and leaves alone, and what
 * state a new document starts in. The tests build small documents of paragraphs and tables with
 * the shared helpers, then compare results by value and by pointer, since a copy has to hold new
 * children while the target keeps its own layout and style objects. The date test also runs the
 * layout and save passes over a document with a fixed date to show that they are not counted as
 * edits.
 */
#include <gtest/gtest.h>

#include "app/wordprocessor/light/Document.h"
#include "tests/app/wordprocessor/ContainerTestSupport.h"

namespace tsr {
namespace {

using lighttest::addParagraph;
using lighttest::addTable;

TEST(LightDocumentOrder, ObjectsCompareByTheirTopLevelObjects) {
    Ref<Document> document = make<Document>();
    Ref<Paragraph> first = addParagraph(document.get(), u"first");
    Ref<Table> table = addTable(document.get(), {{{u"a"}, {u"b"}}});
    Ref<Paragraph> last = addParagraph(document.get(), u"last");
    // These are paragraphs inside the table's cells, not children of the document, so comparing
    // them makes the document look up the table that holds them.
    BaseChildObject* a = table->topLeftCell()->firstDocumentObject();
    BaseChildObject* b = table->bottomRightCell()->firstDocumentObject();
    struct Case {
        const BaseChildObject *x, *y;
        int32_t order;
        const char* what;
    };
    // A null first argument gives -1 even when both are null, so null is handled before equality.
    // Two different objects under one top-level object give 1 in either order, so the result says
    // nothing about their order within a table.
    const Case cases[] = {
        {first.get(), first.get(), 0, "itself"},
        {nullptr, first.get(), -1, "none first"},
        {first.get(), nullptr, 1, "none second"},
        {nullptr, nullptr, -1, "both none"},
        {first.get(), last.get(), -1, "earlier"},
        {last.get(), first.get(), 1, "later"},
        {first.get(), a, -1, "a paragraph before a table's cell text"},
        {b, last.get(), -1, "a cell's text before the paragraph after the table"},
        {a, b, 1, "two objects of one table"},
        {b, a, 1, "the same two reversed"},
        {table.get(), a, 1, "a table and its own text"},
    };
    for (const Case& c : cases) EXPECT_EQ(document->documentObject(c.x, c.y), c.order) << c.what;
}

TEST(LightDocumentCopy, CopiesChildrenHeadersAndFootersButKeepsTheTargetsPageAndStyle) {
    Ref<Document> source = make<Document>();
    addParagraph(source.get(), u"body");
    addTable(source.get(), {{{u"cell"}}});
    cast<TableCell>(cast<Table>(source->GetObjectAtIndex(1))->topLeftCell())->SetCellBackgroundColor(0xFF0000FF);
    source->setPageHeight(1000);
    source->pageLayout()->setLeftMargin(40);
    source->setDefaultParagraphStyle(make<StyleChange>(true, false, false, 0, 20.0f, kLightOpaqueBlack, kLightNoColor));
    source->m_pDefaultHeader = make<DocumentHeaderFooter>(true);
    addParagraph(source->m_pDefaultHeader.get(), u"head");
    source->m_pFirstFooter = make<DocumentHeaderFooter>(false);
    source->setSpellCheckEnabled(true);
    source->setBackgroundColour(0x00FF00FF);

    Ref<Document> target = make<Document>();
    // The target gets an even header that the source lacks, so that the copy has something to
    // remove: headers and footers are replaced as a set, not merged.
    target->m_pEvenHeader = make<DocumentHeaderFooter>(true);
    // These pointers are taken before the copy so that the checks below can tell the target's own
    // objects from equal new ones.
    PageLayoutObject* ownLayout = target->pageLayout();
    StyleChange* ownStyle = target->defaultParagraphStyle();
    source->Copy(target.get());

    ASSERT_EQ(target->objects()->count(), 2u);
    auto* body = cast<Paragraph>(target->GetObjectAtIndex(0));
    ASSERT_TRUE(body);
    // The paragraph must be a new object. Sharing it would let an edit in one document change the
    // other.
    EXPECT_NE(body, source->GetObjectAtIndex(0));
    auto* table = cast<Table>(target->GetObjectAtIndex(1));
    ASSERT_TRUE(table && table->topLeftCell());
    EXPECT_EQ(table->topLeftCell()->m_colBackground(), 0xFF0000FFu);
    ASSERT_TRUE(table->topLeftCell()->firstDocumentObject());
    EXPECT_TRUE(table->topLeftCell()->firstDocumentObject()->textFromDocumentObject()->view() == u"cell");
    // Headers and footers: copies of those set, and none where the source has none.
    ASSERT_TRUE(target->m_pDefaultHeader);
    EXPECT_NE(target->m_pDefaultHeader, source->m_pDefaultHeader);
    EXPECT_TRUE(target->m_pDefaultHeader->m_bHeader);
    EXPECT_EQ(target->m_pDefaultHeader->objects()->count(), 1u);
    ASSERT_TRUE(target->m_pFirstFooter);
    EXPECT_FALSE(target->m_pFirstFooter->m_bHeader);
    EXPECT_FALSE(target->m_pEvenHeader);
    EXPECT_FALSE(target->m_pDefaultFooter);
    // What the target keeps of its own.
    EXPECT_EQ(target->pageHeight(), 0);
    EXPECT_EQ(target->pageLayout(), ownLayout);
    EXPECT_EQ(target->pageLayout()->leftMargin(), 0);
    EXPECT_EQ(target->defaultParagraphStyle(), ownStyle);
    EXPECT_EQ(target->defaultParagraphStyle()->fontSize(), 10.0f);
    EXPECT_FALSE(target->spellCheckEnabled());
    EXPECT_EQ(target->m_colBackground(), kContainerNoBackground);

    // A container's copy is a plain container of copies.
    Ref<BaseChildObject> plain = source->DocumentObjectContainer::copyObject();
    EXPECT_FALSE(cast<Document>(plain.get()));
    ASSERT_TRUE(cast<DocumentObjectContainer>(plain.get()));
    EXPECT_EQ(plain->objects()->count(), 2u);
    Ref<BaseChildObject> whole = source->copyObject();
    ASSERT_TRUE(cast<Document>(whole.get()));
    EXPECT_TRUE(cast<Document>(whole.get())->m_pDefaultHeader);
}

TEST(LightDocument, ANewDocumentAndItsLastModifiedDate) {
    // Taken before the document is made, so that its date must fall between this moment and the
    // check below.
    const double before = Date::currentTimeIntervalSinceReferenceDate();
    Ref<Document> document = make<Document>();
    EXPECT_EQ(document->pageHeight(), 0);
    ASSERT_TRUE(document->pageLayout());
    // Joining the four margins with a bitwise or gives 0 only if each of them is 0.
    EXPECT_EQ(document->pageLayout()->topMargin() | document->pageLayout()->bottomMargin() |
                  document->pageLayout()->leftMargin() | document->pageLayout()->rightMargin(),
              0);
    EXPECT_FALSE(document->m_pDefaultHeader || document->m_pFirstFooter);
    EXPECT_EQ(document->m_colBackground(), 0xFFFFFF00u);
    EXPECT_FALSE(document->spellCheckEnabled());
    EXPECT_GE(document->GetLastChange()->timeIntervalSinceReferenceDate(), before);
    EXPECT_LE(document->GetLastChange()->timeIntervalSinceReferenceDate(),
              Date::currentTimeIntervalSinceReferenceDate());
    // Layout and the clean-up passes are no edit: the date stays.
    Ref<Date> stamp = Date::withTimeIntervalSinceReferenceDate(1000.0);
    document->setLastModifiedDate(stamp.get());
    addParagraph(document.get(), u"  ");
    document->recalculateLines();
    EXPECT_TRUE(document->EnsureValidDocumentOnSave());
    EXPECT_EQ(document->lastModifiedDate()->timeIntervalSinceReferenceDate(), 1000.0);
    // The paragraph held two spaces; after the passes its text is empty, so the document did
    // change while its date stayed.
    EXPECT_EQ(document->firstDocumentObject()->textFromDocumentObject()->length(), 0u);
    // A header's copy keeps what it is.
    Ref<DocumentHeaderFooter> footer = make<DocumentHeaderFooter>(false);
    EXPECT_FALSE(cast<DocumentHeaderFooter>(footer->copyObject())->m_bHeader);
}

}  // namespace
}  // namespace tsr

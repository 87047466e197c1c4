/*
 * Checks how a right-to-left setting spreads from a section, paragraph or table to the nodes
 * below, how undo and redo treat it, and what is written to the DOC or DOCX file kept with the
 * document. m_b3RTL has three states: -1 inherits from the parent, 0 is left-to-right and 1 is
 * right-to-left. The tests start from a fresh MixedSection, change a setting, then compare the
 * stored fields, the undo count or the log of a recording document.
 */
#include <gtest/gtest.h>

#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/undo/DocSetRTLUndoAction.h"
#include "tests/support/richtext/RecordingDOCDocument.h"
#include "tests/support/richtext/RecordingDOCXDocument.h"
#include "tests/support/richtext/TreeDump.h"

namespace tsr {
namespace {

// A section of mixed children: a paragraph that inherits, one set left-to-right with a run set
// right-to-left, an empty paragraph, and a table of one cell.
struct MixedSection {
    // Members are initialised in the order they are declared, so the document must come before the
    // section, and leftToRight before its run.
    Ref<Document1> document = make<Document1>();
    Section1* section = document->GetDocumentContent()->NewSection(0);
    Paragraph1* inherits = section->NewParagraph(0xFFFFFFFFu);
    Paragraph1* leftToRight = section->NewParagraph(0xFFFFFFFFu);
    TextRun* rightToLeftRun = leftToRight->NewTextRun(0);
    // Adds nothing to the length: "ab" and its mark take 0 to 2, "c" and its mark 3 and 4, and the
    // table already starts at 5.
    Paragraph1* empty = section->NewParagraphEx(0xFFFFFFFFu, false);
    Table1* table = section->NewTable(0xFFFFFFFFu);

    MixedSection() {
        inherits->NewTextRun(0)->SetText(String::literal(u"ab").get());
        rightToLeftRun->SetText(String::literal(u"c").get());
        // Stored straight into the field, which registers no undo step; the tests rely on their
        // own SetRTL being the first one counted.
        leftToRight->m_b3RTL = 0;
        rightToLeftRun->m_b3RTL = 1;
        table->NewRow(0)->NewCell(0);
        // The result is dropped. The call loads the cached glyph lengths now that the texts are in
        // place.
        section->GetGlyphLength();
    }
};

TEST(RightToLeft, UndoGivesEveryNodeItsOwnSettingBack) {
    MixedSection m;
    m.section->SetRTL(true);
    ASSERT_EQ(m.document->GetUndoManager()->GetUndoActionCount(), 1u);
    for (BaseChildObject1* node :
         {static_cast<BaseChildObject1*>(m.section), static_cast<BaseChildObject1*>(m.inherits),
          static_cast<BaseChildObject1*>(m.rightToLeftRun), static_cast<BaseChildObject1*>(m.table)})
        EXPECT_EQ(node->m_b3RTL, 1);
    EXPECT_EQ(m.empty->m_b3RTL, 1);
    EXPECT_TRUE(m.document->IsDirty());

    // The section's SetRTL registered one action for the whole subtree, so a single undo must
    // bring back the differing settings of all its nodes.
    ASSERT_TRUE(m.document->GetUndoManager()->Undo(nullptr));
    // The inherited settings inherit again, not an explicit left-to-right.
    EXPECT_EQ(m.section->m_b3RTL, -1);
    EXPECT_EQ(m.inherits->m_b3RTL, -1);
    EXPECT_EQ(m.leftToRight->m_b3RTL, 0);
    EXPECT_EQ(m.rightToLeftRun->m_b3RTL, 1);
    EXPECT_EQ(m.empty->m_b3RTL, -1);
    for (const std::string& problem : tsr::testing::richtext::checkTreeInvariants(m.document->GetDocumentContent()))
        ADD_FAILURE() << problem;

    ASSERT_TRUE(m.document->GetUndoManager()->Redo(nullptr));
    EXPECT_EQ(m.leftToRight->m_b3RTL, 1);
    EXPECT_EQ(m.inherits->GetFirstObject()->m_b3RTL, 1);
}

TEST(RightToLeft, AnEmptyParagraphGetsARunThatInheritsAgainAfterUndo) {
    MixedSection m;
    // The paragraph has no run to carry the setting, so SetRTL adds one. Undo leaves that run in
    // the tree and sets it back to inheriting.
    m.empty->SetRTL(true);
    ASSERT_EQ(m.empty->GetObjectCount(), 1u);
    EXPECT_EQ(m.empty->GetFirstObject()->m_b3RTL, 1);
    m.document->GetUndoManager()->Undo(nullptr);
    EXPECT_EQ(m.empty->m_b3RTL, -1);
    EXPECT_EQ(m.empty->GetFirstObject()->m_b3RTL, -1);
}

TEST(RightToLeft, OnlyAChangedSettingRegistersAnUndoStep) {
    MixedSection m;
    m.section->m_b3RTL = 1;
    // Inherited right-to-left still counts as a change: the node becomes explicit.
    m.inherits->SetRTL(true);
    EXPECT_EQ(m.document->GetUndoManager()->GetUndoActionCount(), 1u);
    EXPECT_EQ(m.inherits->m_b3RTL, 1);
    // This call and the next ask for what the paragraphs already store, 1 and 0, so the count
    // stays at 1, even though leftToRight holds a run stored as 1.
    m.inherits->SetRTL(true);
    m.leftToRight->SetRTL(false);
    EXPECT_EQ(m.document->GetUndoManager()->GetUndoActionCount(), 1u);
    m.document->GetUndoManager()->Undo(nullptr);
    EXPECT_EQ(m.inherits->m_b3RTL, -1);
    EXPECT_TRUE(m.inherits->GetRTL());  // from the section again
}

TEST(RightToLeft, TheSettingIsWrittenIntoTheKeptDOCFileAndRestoredOnUndo) {
    MixedSection m;
    auto doc = make<tsr::testing::RecordingDOCDocument>();
    m.document->m_pDOCDocument = doc;
    m.leftToRight->SetRTL(true);
    // The paragraph starts at 3, behind "ab" and its mark, and is 2 long: "c" and its mark. Undo
    // writes false because 0 was stored before.
    EXPECT_EQ(doc->log().lines(), (std::vector<std::string>{"SetParagraphRTL(3, 2, true)"}));
    doc->log().clear();
    m.document->GetUndoManager()->Undo(nullptr);
    EXPECT_EQ(doc->log().lines(), (std::vector<std::string>{"SetParagraphRTL(3, 2, false)"}));

    doc->log().clear();
    m.table->SetRTL(true);
    // The table by its rows, then its cell's paragraph.
    EXPECT_EQ(doc->log().lines(),
              (std::vector<std::string>{"SetTableRTL(5, 1, 1, true)", "SetParagraphRTL(5, 1, true)"}));
    doc->log().clear();
    m.section->SetRTL(false);
    ASSERT_FALSE(doc->log().lines().empty());
    // The length 7 is 3 + 2 + 0 for the paragraphs and 2 for the table, one for the cell and one
    // for the row.
    EXPECT_EQ(doc->log().lines().front(), "SetSectionRTL(0, 7, false)");
}

TEST(RightToLeft, DOCXWritesSectionParagraphTableAndRunRanges) {
    MixedSection m;
    auto docx = make<tsr::testing::RecordingDOCXDocument>();
    m.document->GetDocumentModifier()->m_pDOCXDocument = docx;
    m.leftToRight->SetRTL(true);
    // The paragraph, then its run by its place inside the paragraph; the paragraph then passes
    // the setting to its runs once more.
    EXPECT_EQ(docx->log().lines(),
              (std::vector<std::string>{"SetParagraphRTL(none, 1)", "SetParagraphTextRTL(none, 0, 1, true)",
                                        "SetParagraphTextRTL(none, 0, 1, true)"}));
}

TEST(RightToLeft, AnUndoRecordFollowsANodeThatUndoReplaced) {
    MixedSection m;
    DocSetRTLUndoAction action(m.document.get(), m.inherits, true);
    auto replacement = make<Paragraph1>(true);
    action.UpdateObjectNumber(m.inherits->m_ulObjectNumber, replacement->m_ulObjectNumber, replacement.get());
    EXPECT_EQ(action.GetObject(), replacement.get());
    // Differs from what the record holds, so the -1 expected below can come only from the record,
    // made while the first paragraph was still inheriting.
    replacement->m_b3RTL = 1;
    action.ApplyUndo(nullptr);
    EXPECT_EQ(replacement->m_b3RTL, -1);
}

}  // namespace
}  // namespace tsr

// The undoable setters of a paragraph's own formatting (alignment, first-line offset, list, the
// four margins) as whole document edits: the value changes, undo gives the old one back, redo
// the new one, and the kept DOC file or DOCX package gets each of them. Undo leaves what the
// paragraph inherited inherited.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/ListInfo.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphFormatValues.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TabInfo.h"
#include "engine/richtext/model/TextRun.h"
#include "tests/support/richtext/RecordingDOCDocument.h"
#include "tests/support/richtext/RecordingDOCXDocument.h"

namespace tsr {
namespace {

// "ab" and the edited paragraph "cd" (DOC offset 3, three characters with its mark), read from
// DOC or from DOCX. The document's default paragraph style is centred with a first-line offset
// of 0.25, which the edited paragraph inherits; its own style holds margins with a left indent of
// 0.1 inch and the paragraph defaults for the rest.
struct ParagraphEditDocument {
    Ref<Document1> document = make<Document1>();
    Paragraph1* paragraph = nullptr;
    Ref<tsr::testing::RecordingDOCDocument> doc = make<tsr::testing::RecordingDOCDocument>(u"ab\rcd\r");
    Ref<tsr::testing::RecordingDOCXDocument> docx = make<tsr::testing::RecordingDOCXDocument>();
    Ref<DOCXParagraph> docxParagraph = make<DOCXParagraph>();

    explicit ParagraphEditDocument(bool fromDOCX) {
        DocumentContent* content = document->GetDocumentContent();
        Section1* section = content->NewSection(0);
        section->NewParagraph(0)->NewTextRun(0)->SetText(String::literal(u"ab").get());
        paragraph = section->NewParagraph(0xFFFFFFFFu);
        paragraph->NewTextRun(0)->SetText(String::literal(u"cd").get());
        ParagraphStyle1* defaults = content->GetOrCreateDefaultParagraphStyle();
        defaults->SetAlignment_(ParagraphStyle1::kAlignCenter);
        defaults->SetFirstLineOffset_(0.25);
        paragraph->GetOrCreateParagraphStyle()->GetOrCreateMarginInfo()->SetLeftMargin_(0.1);
        docx->log().nameObject(docxParagraph.get(), "p2");
        if (fromDOCX) {
            document->GetDocumentModifier()->m_pDOCXDocument = docx;
            paragraph->SetDOCXDocumentObject(docxParagraph.get());
        } else {
            document->m_pDOCDocument = doc;
        }
        document->GetUndoManager()->SetEnabled(true);
    }
    ParagraphStyle1* own() const { return paragraph->GetParagraphStyle(); }
    OfficeUndoManager* undo() const { return document->GetUndoManager(); }
};

TEST(ParagraphStyleEdits, EachUndoableSetterChangesUndoesAndRedoesThroughTheKeptFile) {
    struct Case {
        const char* name;
        std::function<void(ParagraphStyle1*)> set;
        // The value the paragraph resolves to.
        std::function<double(ParagraphStyle1*)> read;
        double before, after;
        // What the edit writes, and the line among the undo's that gives the old value back; the
        // DOCX calls take the same values for the paragraph "p2".
        std::string docEdit, docUndo, docxEdit, docxUndo;
    };
    auto alignment = [](ParagraphStyle1* s) {
        int32_t value = -1;
        s->GetAlignment(&value);
        return static_cast<double>(value);
    };
    auto firstLine = [](ParagraphStyle1* s) {
        double value = -1;
        s->GetFirstLineOffset(&value);
        return value;
    };
    auto inList = [](ParagraphStyle1* s) {
        bool value = false;
        s->GetList(&value);
        return value ? 1.0 : 0.0;
    };
    const std::vector<Case> cases = {
        {"alignment", [](ParagraphStyle1* s) { s->SetAlignment(ParagraphStyle1::kAlignRight); }, alignment, 1, 2,
         "SetParagraphAlignment(3, 3, 2)", "SetParagraphAlignment(3, 3, 1)", "SetParagraphAlignment(p2, p2, true, 2)",
         "SetParagraphAlignment(p2, p2, true, 1)"},
        {"first-line offset", [](ParagraphStyle1* s) { s->SetFirstLineOffset(0.5); }, firstLine, 0.25, 0.5,
         "SetParagraphFirstLeftIndent(3, 3, 720)", "SetParagraphFirstLeftIndent(3, 3, 360)",
         "SetParagraphFirstLeftIndent(p2, p2, true, 720)", "SetParagraphFirstLeftIndent(p2, p2, true, 360)"},
        // A list without the numbered flag is a bulleted one.
        {"list", [](ParagraphStyle1* s) { s->SetList(true); }, inList, 0, 1, "SetParagraphBulleted(3, 3, 0)",
         "SetParagraphNoList(3, 3)", "SetParagraphBulleted(p2, p2, true, 0)", "SetParagraphNoList(p2, p2, true)"},
        {"left margin", [](ParagraphStyle1* s) { s->GetMarginInfo_()->SetLeftMargin(0.5); },
         [](ParagraphStyle1* s) { return s->GetMarginInfo()->GetLeftMargin(); }, 0.1, 0.5,
         "SetParagraphLeftMargin(3, 3, 720)", "SetParagraphLeftMargin(3, 3, 144)",
         "SetParagraphLeftMargin(p2, p2, true, 720)", "SetParagraphLeftMargin(p2, p2, true, 144)"},
        {"right margin", [](ParagraphStyle1* s) { s->GetMarginInfo_()->SetRightMargin(0.25); },
         [](ParagraphStyle1* s) { return s->GetMarginInfo()->GetRightMargin(); }, 0, 0.25,
         "SetParagraphRightMargin(3, 3, 360)", "SetParagraphRightMargin(3, 3, 0)",
         "SetParagraphRightMargin(p2, p2, true, 360)", "SetParagraphRightMargin(p2, p2, true, 0)"},
        {"space before", [](ParagraphStyle1* s) { s->GetMarginInfo_()->SetTopMargin(0.1); },
         [](ParagraphStyle1* s) { return s->GetMarginInfo()->GetTopMargin(); }, 0, 0.1,
         "SetParagraphSpaceAbove(3, 3, 144)", "SetParagraphSpaceAbove(3, 3, 0)",
         "SetParagraphSpaceAbove(p2, p2, true, 144)", "SetParagraphSpaceAbove(p2, p2, true, 0)"},
        {"space after", [](ParagraphStyle1* s) { s->GetMarginInfo_()->SetBottomMargin(0.5); },
         [](ParagraphStyle1* s) { return s->GetMarginInfo()->GetBottomMargin(); }, 0.14, 0.5,
         "SetParagraphSpaceBelow(3, 3, 720)", "SetParagraphSpaceBelow(3, 3, 202)",
         "SetParagraphSpaceBelow(p2, p2, true, 720)", "SetParagraphSpaceBelow(p2, p2, true, 202)"},
    };
    for (const Case& c : cases) {
        for (bool fromDOCX : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (fromDOCX ? " in DOCX" : " in DOC"));
            ParagraphEditDocument d(fromDOCX);
            tsr::testing::RecordingLog& log = fromDOCX ? d.docx->log() : d.doc->log();
            const std::string& edit = fromDOCX ? c.docxEdit : c.docEdit;
            const std::string& undone = fromDOCX ? c.docxUndo : c.docUndo;
            ParagraphStyle1* own = d.own();
            EXPECT_EQ(c.read(own), c.before);

            c.set(own);
            EXPECT_EQ(c.read(d.own()), c.after);
            EXPECT_EQ(d.own(), own);
            EXPECT_EQ(d.undo()->GetUndoActionCount(), 1u);
            EXPECT_TRUE(d.document->IsDirty());
            EXPECT_EQ(log.lines(), std::vector<std::string>{edit});

            log.clear();
            ASSERT_TRUE(d.undo()->Undo(nullptr));
            EXPECT_EQ(c.read(d.own()), c.before);
            // Undo writes every property as the paragraph then resolves it.
            const std::vector<std::string> undoLines = log.lines();
            EXPECT_EQ(undoLines.size(), 9u);
            EXPECT_NE(std::find(undoLines.begin(), undoLines.end(), undone), undoLines.end());

            log.clear();
            ASSERT_TRUE(d.undo()->Redo(nullptr));
            EXPECT_EQ(c.read(d.own()), c.after);
            EXPECT_EQ(log.lines(), std::vector<std::string>{edit});
            EXPECT_TRUE((fromDOCX ? d.doc->log() : d.docx->log()).lines().empty());
        }
    }
}

TEST(ParagraphStyleEdits, UndoableSettersOfADetachedParagraphDoNothing) {
    auto paragraph = make<Paragraph1>(true);
    ParagraphStyle1* own = paragraph->GetOrCreateParagraphStyle();
    own->SetAlignment(ParagraphStyle1::kAlignRight);
    own->GetOrCreateMarginInfo()->SetLeftMargin(1.0);
    EXPECT_FALSE(own->GetAlignment(nullptr));
    EXPECT_EQ(own->GetMarginInfo()->GetLeftMargin(), 0.0);
}

// A paragraph inheriting from its container (the document's default) and from a named style
// keeps, after the undo of an edit, exactly the formatting it showed before it: the values it
// inherited are still inherited, so a later change of what it inherits still reaches it.
TEST(ParagraphStyleEdits, UndoGivesBackTheResolvedFormattingWithInheritedValuesStillInherited) {
    struct Case {
        const char* name;
        std::function<void(ParagraphStyle1*)> edit;
    };
    const std::vector<Case> cases = {
        {"first-line offset", [](ParagraphStyle1* s) { s->SetFirstLineOffset(1.0); }},
        {"alignment", [](ParagraphStyle1* s) { s->SetAlignment(ParagraphStyle1::kAlignJustified); }},
        {"list", [](ParagraphStyle1* s) { s->SetList(true); }},
        {"left margin", [](ParagraphStyle1* s) { s->GetMarginInfo_()->SetLeftMargin(0.75); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParagraphEditDocument d(false);
        ParagraphStyle1* defaults = d.document->GetDocumentContent()->GetOrCreateDefaultParagraphStyle();
        defaults->GetOrCreateLineSpacing()->SetLineSpacingPointSize_(18);
        auto heading = make<NamedStyle>(d.document.get());
        heading->m_pParagraphStyle->SetNoSpaceWhenAdjacentSameStyle_(true);
        heading->m_pParagraphStyle->SetNumbered_(true);
        heading->m_pParagraphStyle->GetOrCreateTabInfo()->AddTabStop_(1.5, TabStop1::kLeft, TabStop1::kNoLeader);
        d.paragraph->ApplyNamedStyle(heading.get());
        ParagraphStyle1* own = d.own();
        const ParagraphFormatValues before = ParagraphFormatValues::resolve(own);
        const uint16_t ownMask = own->GetMask_();
        const uint16_t ownListMask = own->GetListInfo()->GetMask_();

        c.edit(own);
        ASSERT_NE(ParagraphFormatValues::resolve(own).differences(before), 0u);
        ASSERT_TRUE(d.undo()->Undo(nullptr));

        ASSERT_EQ(d.own(), own);
        EXPECT_EQ(ParagraphFormatValues::resolve(own).differences(before), 0u);
        EXPECT_EQ(own->GetMask_(), ownMask);
        EXPECT_EQ(own->GetListInfo()->GetMask_(), ownListMask);
        EXPECT_EQ(own->GetNamedStyle(), heading.get());
        EXPECT_EQ(own->GetTabInfo(), heading->m_pParagraphStyle->GetTabInfo_());
        bool numbered = false;
        EXPECT_TRUE(own->GetNumbered(&numbered));
        EXPECT_TRUE(numbered);

        // Still inherited: what the container and the named style change reaches the paragraph.
        defaults->SetFirstLineOffset_(0.4);
        defaults->SetAlignment_(ParagraphStyle1::kAlignRight);
        defaults->GetLineSpacing_()->SetLineSpacingPointSize_(20);
        heading->m_pParagraphStyle->SetNoSpaceWhenAdjacentSameStyle_(false);
        const ParagraphFormatValues after = ParagraphFormatValues::resolve(own);
        EXPECT_EQ(after.firstLineOffset, 0.4);
        EXPECT_EQ(after.alignment, ParagraphStyle1::kAlignRight);
        EXPECT_EQ(after.lineSpacing, 20.0);
        EXPECT_FALSE(after.noSpaceWhenAdjacentSameStyle);
    }
}

}  // namespace
}  // namespace tsr

#pragma once
// The link between a document read from a word-processing package and the package's part
// objects, checked the way the model's edits rely on it: every model paragraph linked to a
// package paragraph is as long as it in glyphs (less its mark when the model paragraph has
// none), and every paragraph object linked to a package object starts at that object's offset
// in its paragraph. Headers, footers, note texts and comment texts are checked with the body.
//
// A paragraph in which a complex field's result runs on into later paragraphs holds those
// paragraphs inside the field, so it is longer than its package paragraph by design: its length
// and the offsets after the field are not compared. Deleted text (no glyphs in either) is not
// compared either.
#include <string>
#include <vector>

#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXFieldBase.h"
#include "engine/formats/docx/DOCXRevision.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CommentText.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/Note1.h"
#include "engine/richtext/model/Section1.h"
#include "tests/support/richtext/TreeDump.h"

namespace tsr::testing::richtext {

// Whether the field's result holds a paragraph with its own mark: then the field spans
// paragraphs of the package.
inline bool fieldSpansPackageParagraphs(Tsr_Field* field) {
    FieldContent* result = field->GetFieldContent();
    if (!result) return false;
    for (uint32_t i = 0; i < result->BaseChildObject1::GetObjectCount(); ++i) {
        auto* paragraph = cast<Paragraph1>(result->BaseChildObject1::GetObject(i));
        if (paragraph && paragraph->GetHasEndMarker()) return true;
    }
    return false;
}

inline void checkDOCXLinkedParagraph(Paragraph1* paragraph, std::vector<std::string>& problems) {
    auto* docx = cast<DOCXParagraph>(paragraph->GetDOCXDocumentObject());
    if (!docx) return;
    const uint32_t start = paragraph->GetGlyphOffset();
    const std::string name = "paragraph \"" + escapeForDump(paragraph->GetText(false)->view()) + "\"";
    bool spanned = false;
    for (uint32_t i = 0; i < paragraph->BaseChildObject1::GetObjectCount() && !spanned; ++i) {
        auto* object = cast<ParagraphObject>(paragraph->BaseChildObject1::GetObject(i));
        if (!object) continue;
        if (auto* field = cast<Tsr_Field>(object); field && fieldSpansPackageParagraphs(field)) spanned = true;
        DOCXParagraphObject* linked = object->GetDOCXParagraphObject();
        if (!linked || object->GetGlyphLength() == 0) continue;
        const uint32_t expected = docx->GetParagraphObjectOffset(linked);
        const uint32_t actual = object->GetGlyphOffset() - start;
        if (expected != actual)
            problems.push_back(name + ": " + nodeKindName(object) + " at " + std::to_string(actual) +
                               ", its package object at " + std::to_string(expected));
    }
    if (spanned) return;
    const uint32_t expected = docx->GetGlyphLength() - (paragraph->GetHasEndMarker() ? 0 : 1);
    const uint32_t actual = paragraph->GetGlyphLength();
    if (expected != actual)
        problems.push_back(name + ": " + std::to_string(actual) + " glyphs, its package paragraph " +
                           std::to_string(expected));
}

inline void checkDOCXLinksUnder(BaseChildObject1* root, std::vector<std::string>& problems) {
    std::vector<BaseChildObject1*> nodes;
    collectNodes(root, nodes);
    for (BaseChildObject1* node : nodes) {
        if (auto* paragraph = cast<Paragraph1>(node)) checkDOCXLinkedParagraph(paragraph, problems);
        if (auto* note = cast<Note1>(node); note && note->GetNoteText(false))
            checkDOCXLinksUnder(note->GetNoteText(false), problems);
        if (auto* section = cast<Section1>(node)) {
            for (uint32_t kind = 0; kind < Section1::kHeaderFooterKindCount; ++kind)
                if (HeaderFooter1* part = section->GetHeaderFooter(kind)) checkDOCXLinksUnder(part, problems);
        }
    }
}

// Every link that does not agree, one message each; empty when all agree.
inline std::vector<std::string> checkDOCXParagraphLinks(Document1* document) {
    std::vector<std::string> problems;
    checkDOCXLinksUnder(document->GetDocumentContent(), problems);
    if (document->m_pReviewObjects) {
        for (const Ref<Object>& object : document->m_pReviewObjects->objects())
            if (auto* comment = cast<CommentX>(object.get()); comment && comment->GetText())
                checkDOCXLinksUnder(comment->GetText(), problems);
    }
    return problems;
}

}  // namespace tsr::testing::richtext

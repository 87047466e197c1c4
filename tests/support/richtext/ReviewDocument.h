/*
 * Builds a small document, attaches a recorder to it, and drives edits through the document so
 * that both sides can be compared. The constructor fixes the starting text, tests then insert or
 * delete by offset, and the final check compares the recorder's shadow text with the model.
 */
#pragma once
// A one-paragraph document read from DOC for review tests: the recording DOC document holds the
// same main text, Ann is author 0 and the current author, Bob is author 1.
#include <gtest/gtest.h>

#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "tests/support/richtext/RecordingDOCDocument.h"
#include "tests/support/richtext/TreeDump.h"

namespace tsr::testing::richtext {

struct ReviewDocument {
    Ref<Document1> document = make<Document1>();
    // Must stay declared after document, because members initialise in declaration order and this
    // initialiser reads it.
    Section1* section = document->GetDocumentContent()->NewSection(0);
    Ref<RecordingDOCDocument> doc;

    explicit ReviewDocument(const char16_t* text) {
        section->NewParagraph(0xFFFFFFFFu)->NewTextRun(0)->SetText(String::literal(text).get());
        content()->ClearCache();
        // The recorder starts from the projection, not from the raw argument, so it also holds the
        // end marks the walk emits. Attaching it only after the text is set keeps this setup out
        // of its calls.
        DocProjectionIterator projection;
        content()->Iterate(&projection);
        doc = make<RecordingDOCDocument>(projection.text);
        document->m_pDOCDocument = doc;
        document->SetAuthor(String::literal(u"Ann").get());
        document->AddAuthor(String::literal(u"Bob").get());
    }
    DocumentContent* content() const { return document->GetDocumentContent(); }
    OfficeUndoManager* undo() const { return document->GetUndoManager(); }
    Paragraph1* paragraph() const { return cast<Paragraph1>(section->GetObject(0)); }
    void type(uint32_t at, const char16_t* text) {
        Ref<DocumentPosition> position = content()->newOffsetPosition(at);
        document->InsertText(position.get(), String::literal(text).get());
    }
    void remove(uint32_t from, uint32_t to) {
        // Both positions are made before anything is deleted, so from and to count in the same
        // text.
        Ref<DocumentPosition> start = content()->newOffsetPosition(from);
        Ref<DocumentPosition> end = content()->newOffsetPosition(to);
        document->DeleteContent(start.get(), end.get());
    }
    void expectFileFollowsModel() {
        // Failures here are non-fatal, so a text mismatch still lets each broken tree invariant be
        // reported.
        checkRecordedDOCText(content(), doc.get());
        for (const std::string& problem : checkTreeInvariants(content())) ADD_FAILURE() << problem;
    }
};

}  // namespace tsr::testing::richtext

#pragma once
// Small builders shared by the presentation model's tests.
#include <string_view>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/undo/DocUndoAction.h"
#include "tests/support/richtext/TreeBuilders.h"

namespace tsr::testing {

// One section holding one paragraph with the text.
inline Ref<Document1> notesText(std::u16string_view text) {
    auto document = make<Document1>();
    InternalCallsScope internalCalls(document.get());
    Section1* section = document->GetDocumentContent()->NewSection(static_cast<uint32_t>(-1));
    richtext::appendTextRun(section->NewParagraph(0), text);
    return document;
}

inline std::u16string textOf(Document1* document) {
    return document ? document->GetDocumentContent()->GetText(false)->u16() : u"(none)";
}

}  // namespace tsr::testing

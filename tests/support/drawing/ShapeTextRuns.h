/*
 * Flattens a shape's embedded text into one list of runs by going down from the document content
 * through its sections and paragraphs. A null shape, or a missing text, document or content, gives
 * an empty list. The result holds raw pointers, so whatever owns the document must stay alive
 * while they are used.
 */
#pragma once
// The runs of a drawn shape's text in order (sections, paragraphs, runs), for tests that check how
// a reader formatted a shape's text.
#include <string>
#include <vector>

#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"

namespace tsr::testing {

inline std::vector<TextRun*> shapeTextRuns(TessaryGraphicObjectBase* shape) {
    std::vector<TextRun*> runs;
    const Ref<TessaryDocumentObject> text = shape ? shape->GetEmbeddedText(false) : nullptr;
    Document1* document = text ? text->GetDocument() : nullptr;
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    if (!content) return runs;
    for (uint32_t s = 0; s < content->GetObjectCount(); ++s) {
        auto* section = cast<Section1>(content->GetObject(s));
        // A child that is not of the class expected at its depth is passed over, here as with
        // paragraphs and runs below.
        if (!section) continue;
        for (uint32_t p = 0; p < section->GetObjectCount(); ++p) {
            auto* paragraph = cast<Paragraph1>(section->GetObject(p));
            if (!paragraph) continue;
            for (uint32_t r = 0; r < paragraph->GetObjectCount(); ++r)
                if (auto* run = cast<TextRun>(paragraph->GetObject(r))) runs.push_back(run);
        }
    }
    return runs;
}

}  // namespace tsr::testing

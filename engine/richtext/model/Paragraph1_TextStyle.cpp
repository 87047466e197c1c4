// Character formatting of a stretch of one paragraph.
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/TextRun.h"

namespace tsr {

namespace {

// Cuts the run at n glyphs from its start and puts the rest right after it; answers the rest.
TextRun* cutTextRunForStyle(Paragraph1* paragraph, uint32_t index, TextRun* run, uint32_t n) {
    Ref<TextRun> rest = run->Split(n);
    paragraph->AddObject_(rest.get(), index + 1);
    return rest.get();
}

// Hands every text run of [offset, offset + length) to the edit, cutting runs that reach over
// either end there first; an empty range hands only empty runs at its offset.
template <class Edit>
void editTextRunsOfRange(Paragraph1* paragraph, uint32_t offset, uint32_t length, Edit edit) {
    const uint32_t end = offset + length;
    for (uint32_t i = 0; i < paragraph->GetObjectCount(); ++i) {
        BaseChildObject1* child = paragraph->GetObject(i);
        auto* run = cast<TextRun>(child);
        const uint32_t start = child->GetGlyphOffset();
        const uint32_t childEnd = start + child->GetGlyphLength();
        if (start < offset) {
            // An empty range inside a run leaves it whole: no empty run is cut out of it.
            if (!run || childEnd <= offset || length == 0) continue;
            TextRun* inside = cutTextRunForStyle(paragraph, i++, run, offset - start);
            if (childEnd > end) cutTextRunForStyle(paragraph, i++, inside, length);
            edit(inside);
            continue;
        }
        if (start >= end) {
            const bool emptyAtOffset = length == 0 && start == offset && childEnd == start;
            if (!emptyAtOffset) break;
            if (run) edit(run);
            continue;
        }
        if (!run) continue;
        if (childEnd > end) cutTextRunForStyle(paragraph, i++, run, end - start);
        edit(run);
    }
}

}  // namespace

void Paragraph1::SetTextStyle(uint32_t offset, uint32_t length, CharacterStyle* style, bool all) {
    editTextRunsOfRange(this, offset, length, [&](TextRun* run) { run->ModifyStyle(style, all); });
}

void Paragraph1::SetRunNamedStyle(uint32_t offset, uint32_t length, NamedStyle* characterStyle) {
    const ParagraphStyle1* own = GetParagraphStyle();
    NamedStyle* fallback = own ? own->GetNamedStyle() : nullptr;
    editTextRunsOfRange(this, offset, length, [&](TextRun* run) {
        run->GetOrCreateCharacterStyle()->SetNamedStyle_(characterStyle ? characterStyle : fallback);
    });
}

}  // namespace tsr

// Character formatting of a stretch of one paragraph.
#include "engine/richtext/model/CharacterStyle.h"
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

}  // namespace

void Paragraph1::SetTextStyle(uint32_t offset, uint32_t length, CharacterStyle* style, bool all) {
    const uint32_t end = offset + length;
    for (uint32_t i = 0; i < GetObjectCount(); ++i) {
        BaseChildObject1* child = GetObject(i);
        auto* run = cast<TextRun>(child);
        const uint32_t start = child->GetGlyphOffset();
        const uint32_t childEnd = start + child->GetGlyphLength();
        if (start < offset) {
            // An empty range inside a run leaves it whole: no empty run is cut out of it.
            if (!run || childEnd <= offset || length == 0) continue;
            TextRun* inside = cutTextRunForStyle(this, i++, run, offset - start);
            if (childEnd > end) cutTextRunForStyle(this, i++, inside, length);
            inside->ModifyStyle(style, all);
            continue;
        }
        if (start >= end) {
            const bool emptyAtOffset = length == 0 && start == offset && childEnd == start;
            if (!emptyAtOffset) break;
            if (run) run->ModifyStyle(style, all);
            continue;
        }
        if (!run) continue;
        if (childEnd > end) cutTextRunForStyle(this, i++, run, end - start);
        run->ModifyStyle(style, all);
    }
}

}  // namespace tsr

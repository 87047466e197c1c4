// The paragraph values of a text's runs: the run's own exception first, then the text type's
// built-in value.
#include "engine/formats/ppt/PPTTraverser.h"

#include <optional>

#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/records/PPTTextExceptions.h"
#include "engine/formats/ppt/records/PPTTextRuns.h"

namespace tsr {

namespace {

// The run's value when its exception's mask announces it (a mask bit read without its value
// holds none: the file did not give it).
template <class T, class Held>
bool takeRunParagraphValue(bool announced, const std::optional<Held>& held, T* place) {
    if (!announced || !held) return false;
    if (place) *place = T(*held);
    return true;
}

}  // namespace

bool PPTTraverser::HasAlignment(TextPFRun* run, int32_t textType, int32_t* alignment) {
    if (run && takeRunParagraphValue(run->pf->masks.align, run->pf->textAlignment, alignment)) return true;
    return PPTHelper::GetDefaultAlignmentForType(textType, alignment);
}

bool PPTTraverser::HasBullet(TextPFRun* run, int32_t textType, bool* hasBullet) {
    if (run && run->pf->masks.hasBullet && run->pf->bulletFlags) {
        if (hasBullet) *hasBullet = run->pf->bulletFlags->fHasBullet;
        return true;
    }
    if (hasBullet) *hasBullet = PPTHelper::GetDefaultHasBulletForType(textType);
    return true;
}

bool PPTTraverser::HasLineSpacing(TextPFRun* run, int32_t textType, int16_t* lineSpacing) {
    if (run && takeRunParagraphValue(run->pf->masks.lineSpacing, run->pf->lineSpacing_, lineSpacing)) return true;
    return PPTHelper::GetDefaultLineSpacingForType(textType, lineSpacing);
}

bool PPTTraverser::HasSpaceBefore(TextPFRun* run, int32_t textType, int16_t* spaceBefore) {
    if (run && takeRunParagraphValue(run->pf->masks.spaceBefore, run->pf->spaceBefore_, spaceBefore)) return true;
    return PPTHelper::GetDefaultSpaceBeforeForType(textType, spaceBefore);
}

bool PPTTraverser::HasSpaceAfter(TextPFRun* run, int32_t textType, int16_t* spaceAfter) {
    if (run && takeRunParagraphValue(run->pf->masks.spaceAfter, run->pf->spaceAfter_, spaceAfter)) return true;
    return PPTHelper::GetDefaultSpaceAfterForType(textType, spaceAfter);
}

bool PPTTraverser::HasLeftMargin(TextPFRun* run, int32_t textType, int16_t* leftMargin) {
    if (run && takeRunParagraphValue(run->pf->masks.leftMargin, run->pf->leftMargin, leftMargin)) return true;
    return PPTHelper::GetDefaultLeftMarginForType(textType, leftMargin);
}

}  // namespace tsr

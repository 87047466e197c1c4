// Presentation reading of arbitrary bytes through the slide-show package entry point: a zip
// package, or a compound file holding an encrypted package opened with the seeds' password. Then
// every slide is asked for what a viewer shows (its objects, their text, its background, its
// transition, its animations with their shapes and properties, and its notes page), and the
// program's text and info printers run over the presentation.
#include <cstdint>
#include <cstdio>

// The program's own text and info printers are compiled into the target, which links the engine
// and not the program.
#include "cli/PresentationText.cpp"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/AnimatedMotion.h"
#include "engine/presentation/Animation.h"
#include "engine/presentation/AnimationTimeline.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationUIInfo.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/SlideNotes.h"
#include "engine/presentation/Transition.h"
#include "fuzz/FuzzZipLimits.h"

namespace {

// Each value is read the way the model's users read it, so that a sanitizer sees every field.
volatile uint64_t gPresentationFuzzSink = 0;

void askPresentationSlide(tsr::Slide* slide) {
    uint64_t seen = slide->GetHidden() + slide->GetHideBackgroundGraphics() + slide->GetObjectCount();
    for (uint32_t i = 0; i < slide->GetObjectCount(); ++i) seen += slide->GetObjectAtIndex(i) != nullptr;
    if (slide->m_pBackground) seen += slide->m_pBackground->GetFillType() + slide->m_pBackground->GetColor_();
    if (tsr::Transition* transition = slide->GetTransition())
        seen +=
            transition->GetEffect() + transition->GetOptions() + transition->GetDuration() + transition->GetSpokes();
    if (tsr::AnimationTimeline* timeline = slide->GetMainAnimationTimeline()) {
        for (uint32_t i = 0; i < timeline->GetAnimations()->count(); ++i) {
            auto* animation = static_cast<tsr::Animation*>(timeline->GetAnimations()->objectAtIndex(i));
            seen += animation->GetEffectType() + animation->GetDirectionType() + animation->GetDuration();
            seen += animation->GetAnimatedShape() != nullptr;
            if (auto* motion = dynamic_cast<tsr::AnimatedMotion*>(animation->GetAnimatedProperty())) {
                tsr::Ref<tsr::TessaryPath> preset = motion->newPresetPath();
                seen += motion->GetPath() != nullptr;
                seen += preset != nullptr;
            }
        }
    }
    if (slide->m_pSlideNotes && slide->m_pSlideNotes->GetNotesSlide())
        seen += slide->m_pSlideNotes->GetNotesSlide()->GetObjectCount();
    gPresentationFuzzSink = gPresentationFuzzSink + seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    tsr::fuzzing::LimitZipReads();
    tsr::Ref<tsr::Data> bytes = tsr::Data::create(data, size);
    tsr::Ref<tsr::PresentationUIInfo> ui = tsr::make<tsr::PresentationUIInfo>();
    ui->m_psPassword = tsr::String::literal(u"p\u00e4ss-W0rd");
    tsr::Ref<tsr::ErrorOb> error = tsr::make<tsr::ErrorOb>();
    tsr::Ref<tsr::PresentationDocument> presentation =
        tsr::PPTXReaderWriter::PresentationFromPPTXData(bytes.get(), error.get(), ui.get());
    if (!presentation) return 0;
    for (uint32_t i = 0; i < presentation->GetSlideCount(); ++i)
        askPresentationSlide(presentation->FindSlideByIndex(i));
    std::FILE* discard = std::fopen("/dev/null", "w");
    if (discard) {
        tsr::PresentationText::Write(presentation.get(), discard);
        tsr::PresentationText::PrintInfo(presentation.get(), discard);
        std::fclose(discard);
    }
    return 0;
}

// Whole slide-show files through the reading entry for data in memory and, written to a scratch
// file, through the file entry with the seeds' password ("Fixture 2026"), which decrypts; of
// every presentation that opens, each slide's master, background, notes page, transition and
// animations (with their shapes and properties) are asked, the drawing objects of each slide and
// notes page are walked with every paragraph and run of their text, and the program's text and
// info printers run over it. What the data entry reads completely is saved through the data writer
// and read again: the same number of slides, and a second save byte for byte the first.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The program's own printers are compiled into the target, which links the engine and not the
// program; under a name of their own, as the package reader's target compiles them too and the
// replay driver links every target into one program.
#define PresentationText PPTFuzzPresentationText
#include "cli/PresentationText.cpp"
#undef PresentationText
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/ppt/PPTHelper_Read.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/presentation/AnimatedMotion.h"
#include "engine/presentation/AnimatedPropertyBase.h"
#include "engine/presentation/Animation.h"
#include "engine/presentation/AnimationTimeline.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationUIInfo.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/SlideNotes.h"
#include "engine/presentation/Transition.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"

namespace {

volatile uint64_t gPPTFuzzSink = 0;

// The transition and each animation, field by field, as a viewer reads them.
void pptFuzzAskMotion(tsr::Slide* slide) {
    uint64_t seen = 0;
    if (tsr::Transition* transition = slide->GetTransition())
        seen += transition->GetEffect() + transition->GetOptions() + transition->GetSpeed() + transition->GetDelay() +
                transition->GetSpokes() + transition->GetHorizontal() + transition->GetThruBlack();
    if (tsr::AnimationTimeline* timeline = slide->GetMainAnimationTimeline()) {
        for (uint32_t i = 0; i < timeline->GetAnimations()->count(); ++i) {
            auto* animation = static_cast<tsr::Animation*>(timeline->GetAnimations()->objectAtIndex(i));
            seen += animation->GetEffectType() + animation->GetDirectionType() + animation->GetDuration() +
                    animation->GetStartType() + animation->GetEffectGroupType();
            seen += animation->GetAnimatedShape() != nullptr;
            tsr::AnimatedPropertyBase* property = animation->GetAnimatedProperty();
            if (tsr::RirizoReruzu::IsNull(property)) continue;
            seen += property->GetTextAnimationRangeStart() + property->GetTextAnimationRangeEnd();
            if (auto* motion = dynamic_cast<tsr::AnimatedMotion*>(property)) {
                if (tsr::TessaryPath* path = motion->GetPath()) seen += path->GetPathPointCount();
            } else if (auto* rotation = dynamic_cast<tsr::AnimatedRotation*>(property)) {
                seen += uint64_t(rotation->GetBy() != 0) + rotation->GetClockwise();
            } else if (auto* color = dynamic_cast<tsr::AnimatedColor*>(property)) {
                seen += color->GetFromColor_() + color->GetToColor_();
            }
        }
    }
    gPPTFuzzSink = gPPTFuzzSink + seen;
}

void pptFuzzWalkText(tsr::TessaryGraphicObjectBase* shape) {
    tsr::Ref<tsr::TessaryDocumentObject> text = shape->GetEmbeddedText(false);
    tsr::Document1* document = text ? text->GetDocument() : nullptr;
    tsr::Section1* section = document ? document->GetSection(0) : nullptr;
    for (uint32_t i = 0; section && i < section->GetObjectCount(); ++i) {
        auto* paragraph = tsr::cast<tsr::Paragraph1>(section->GetObject(i));
        if (!paragraph) continue;
        int32_t alignment = 0;
        if (tsr::ParagraphStyle1* style = paragraph->GetParagraphStyle()) (void)style->GetAlignment(&alignment);
        for (uint32_t j = 0; j < paragraph->GetObjectCount(); ++j) {
            auto* run = tsr::cast<tsr::TextRun>(paragraph->GetObject(j));
            if (!run) continue;
            (void)run->GetTextLength();
            double size = 0;
            if (tsr::CharacterStyle* style = run->GetCharacterStyle()) (void)style->GetFontSize(&size);
        }
    }
}

void pptFuzzWalkObjects(tsr::TessaryObjectGroup* group) {
    for (uint32_t i = 0; group && i < group->GetSubObjectCount(); ++i) {
        tsr::TessaryObjectBase* object = group->GetObjectAtIndex(i);
        if (auto* inner = tsr::cast<tsr::TessaryObjectGroup>(object)) {
            pptFuzzWalkObjects(inner);
        } else if (auto* shape = tsr::cast<tsr::TessaryGraphicObjectBase>(object)) {
            double left = 0, top = 0, right = 0, bottom = 0;
            shape->GetExtent(&left, &top, &right, &bottom);
            pptFuzzWalkText(shape);
        }
    }
}

void pptFuzzAskPages(tsr::PresentationDocument* document) {
    if (!document) return;
    for (const tsr::Ref<tsr::Slide>& slide : document->GetSlides()) {
        tsr::SlideBase* master = slide->m_pMasterSlide.get();
        if (master && document->FindMasterSlideIndex(master) < 0) __builtin_trap();
        if (tsr::TessaryFillStyle* background = slide->GetBackgroundToUse()) {
            if (tsr::ImageAttributes1* image = background->GetImage(); image && image->m_pData_)
                (void)image->m_pData_->length();
            (void)background->GetColor();
        }
        if (tsr::SlideNotes* notes = slide->m_pSlideNotes.get()) {
            tsr::SlideBase* page = notes->GetNotesSlide();
            if (tsr::SlideBase* notesMaster = page ? page->m_pMasterSlide.get() : nullptr)
                (void)notesMaster->GetBackgroundToUse();
            if (page) pptFuzzWalkObjects(page->m_pTopLevelObjects.get());
        }
        (void)slide->GetHidden();
        pptFuzzAskMotion(slide);
        pptFuzzWalkObjects(slide->m_pTopLevelObjects.get());
    }
    // The printers write to nowhere: what matters is that they read every object.
    tsr::PPTFuzzPresentationText::Write(document, [](const std::string&) { return true; });
    if (std::FILE* sink = std::fopen("/dev/null", "w")) {
        tsr::PPTFuzzPresentationText::PrintInfo(document, sink);
        std::fclose(sink);
    }
}

// A document that read completely saves, reads back with as many slides, and saves again to the
// same bytes.
void pptFuzzSaveAndReread(tsr::PresentationDocument* document) {
    if (!document || !document->m_pPPTInfo) return;
    auto* state = tsr::cast<tsr::PPTReadWriteHelper>(document->m_pPPTInfo->m_pReadWriteHelper_.get());
    if (!state || state->m_bIncompletelyRead) return;
    tsr::ErrorOb error;
    tsr::Ref<tsr::Data> saved = tsr::PPTReaderWriter::PresentationToPPTData(document, &error, nullptr);
    if (!saved) return;
    tsr::ErrorOb rereadError;
    tsr::Ref<tsr::PresentationDocument> again =
        tsr::PPTReaderWriter::PresentationFromPPTData(saved.get(), &rereadError, nullptr);
    if (!again || again->GetSlideCount() != document->GetSlideCount()) __builtin_trap();
    tsr::Ref<tsr::Data> second = tsr::PPTReaderWriter::PresentationToPPTData(again.get(), &error, nullptr);
    if (!second || !second->isEqual(saved.get())) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tsr::Ref<tsr::String> password = tsr::String::literal(u"Fixture 2026");
    tsr::Ref<tsr::PresentationUIInfo> info = tsr::make<tsr::PresentationUIInfo>();
    info->m_psPassword = password;
    {
        tsr::ErrorOb error;
        tsr::Ref<tsr::Data> bytes = tsr::Data::create(data, size);
        tsr::Ref<tsr::PresentationDocument> document =
            tsr::PPTReaderWriter::PresentationFromPPTData(bytes.get(), &error, info.get());
        pptFuzzAskPages(document.get());
        pptFuzzSaveAndReread(document.get());
    }
    char path[] = "/tmp/ppt-read-fuzz-XXXXXX";
    const int descriptor = mkstemp(path);
    if (descriptor < 0) return 0;
    const bool written = size == 0 || write(descriptor, data, size) == ssize_t(size);
    close(descriptor);
    if (written) {
        tsr::ErrorOb error;
        tsr::Ref<tsr::String> file = tsr::String::fromUTF8(path);
        pptFuzzAskPages(tsr::PPTHelper::ReadPresentationFromPPTFile(file.get(), &error, info.get()).get());
    }
    unlink(path);
    return 0;
}

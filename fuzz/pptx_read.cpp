// Presentation reading of arbitrary bytes through the slide-show package entry point: a zip
// package, or a compound file holding an encrypted package opened with the seeds' password. Then
// every slide is asked for what a viewer shows (its objects, their text, its background, its
// transition, its animations with their shapes and properties, and its notes page), and the
// program's text and info printers run over the presentation. Last, a short script drawn from
// the bytes edits what was read (shapes added, moved and deleted, texts and notes written) and
// saves it: a save that is made must read back with every text the script wrote.
#include <cstdint>
#include <cstdio>

// The program's own text and info printers are compiled into the target, which links the engine
// and not the program.
#include <cstdlib>
#include <string>
#include <vector>
#include "cli/PresentationText.cpp"

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/formats/pptx/PPTXModifier.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/formats/pptx/PPTXSlideBase.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/AnimatedMotion.h"
#include "engine/presentation/Animation.h"
#include "engine/presentation/AnimationTimeline.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationUIInfo.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/SlideNotes.h"
#include "engine/presentation/Transition.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "fuzz/FuzzRunOptions.h"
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

// A one-paragraph document holding the text.
tsr::Ref<tsr::Document1> fuzzTextDocument(const std::string& text) {
    auto document = tsr::make<tsr::Document1>();
    document->SetInternalCallsAllowed(true);
    tsr::Section1* section = document->GetSection(0);
    if (!section) section = document->GetDocumentContent()->NewSection(uint32_t(-1));
    tsr::Paragraph1* paragraph = section->NewParagraph(uint32_t(-1));
    paragraph->NewTextRun(uint32_t(-1))->InsertText(0, tsr::String::fromUTF8(text).get());
    return document;
}

// The edit script: four bits an edit, drawn from the bytes' hash, on the slide the edit count
// picks. Every text written is kept to be found after the save.
void editAndSavePresentation(tsr::PresentationDocument* presentation, const uint8_t* data, size_t size) {
    if (presentation->GetSlideCount() == 0) return;
    uint64_t script = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i) script = (script ^ data[i]) * 1099511628211ull;
    std::vector<std::string> texts;
    std::vector<tsr::TessaryObjectBase*> textShapes;  // held by their slides while listed
    for (uint32_t edit = 0; edit < 8; ++edit, script >>= 4) {
        tsr::Slide* slide = presentation->FindSlideByIndex(edit % presentation->GetSlideCount());
        tsr::PPTXSlideBase* part = slide->m_pPPTXSlideBase;
        if (!part) continue;
        const double at = double(edit) / 2;
        switch (script & 7) {
            case 0:
            case 1: {
                tsr::QuilletRectangle* shape = slide->NewRectangle(at, at, at + 2, at + 1);
                if (!shape || !shape->m_pXMLShapeTag) break;
                texts.push_back("fuzz text " + std::to_string(edit));
                textShapes.push_back(shape);
                tsr::PPTXModifier::SetShapeText(shape->m_pXMLShapeTag, fuzzTextDocument(texts.back()).get());
                break;
            }
            case 2: slide->NewEllipse(at, at, at + 1, at + 1); break;
            case 3:
                if (slide->GetObjectCount() > 0) slide->SetObjectZOrder(slide->GetObjectAtIndex(0), edit);
                break;
            case 4: {
                if (slide->GetObjectCount() == 0) break;
                tsr::TessaryObjectBase* gone = slide->GetObjectAtIndex(slide->GetObjectCount() - 1);
                for (size_t i = 0; i < textShapes.size(); ++i) {
                    if (textShapes[i] != gone) continue;
                    textShapes.erase(textShapes.begin() + long(i));
                    texts.erase(texts.begin() + long(i));
                    break;
                }
                slide->DeleteObject(gone);
                break;
            }
            case 5: {
                tsr::PPTXSlideBase* notes = tsr::PPTXModifier::AddSlideNotes(part);
                (void)notes;
                break;
            }
            case 6: slide->SetHidden(!slide->GetHidden()); break;
            default: slide->NewLine(at, 0, 0, at); break;
        }
    }
    tsr::Ref<tsr::Data> saved = tsr::PPTXReaderWriter::PresentationToPPTXData(presentation, nullptr, nullptr);
    if (!saved) return;
    tsr::Ref<tsr::PresentationUIInfo> ui = tsr::make<tsr::PresentationUIInfo>();
    tsr::Ref<tsr::PresentationDocument> reread =
        tsr::PPTXReaderWriter::PresentationFromPPTXData(saved.get(), nullptr, ui.get());
    if (!reread) {
        std::fprintf(stderr, "a saved presentation does not read back\n");
        std::abort();
    }
    std::string text;
    tsr::PresentationText::Write(reread.get(), [&](const std::string& piece) {
        text += piece;
        return true;
    });
    for (const std::string& written : texts) {
        if (text.find(written) != std::string::npos) continue;
        std::fprintf(stderr, "the saved presentation lost \"%s\"\n", written.c_str());
        std::abort();
    }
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
    editAndSavePresentation(presentation.get(), data, size);
    return 0;
}

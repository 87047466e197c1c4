// Whole slide-show files through the reading entry for data in memory and, written to a scratch
// file, through the file entry with the seeds' password ("Fixture 2026"), which decrypts; of
// every presentation that opens, each slide's master, background and notes page are asked, and
// the drawing objects of each slide and notes page are walked with every paragraph and run of
// their text.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/ppt/PPTHelper_Read.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationUIInfo.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/SlideNotes.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"

namespace {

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
        pptFuzzWalkObjects(slide->m_pTopLevelObjects.get());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tsr::Ref<tsr::String> password = tsr::String::literal(u"Fixture 2026");
    tsr::Ref<tsr::PresentationUIInfo> info = tsr::make<tsr::PresentationUIInfo>();
    info->m_psPassword = password;
    {
        tsr::ErrorOb error;
        tsr::Ref<tsr::Data> bytes = tsr::Data::create(data, size);
        pptFuzzAskPages(tsr::PPTHelper::ReadPresentationFromPPTData(bytes.get(), &error, info.get()).get());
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

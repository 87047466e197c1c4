// A slide-show package read from arbitrary bytes, as the presentation reader and the slide-list
// edits walk it: every slide with its layout, master, notes slide and notes master, each part's
// colour map and theme, a placeholder look-up on the parents for every placeholder of the slide
// and its notes; then a slide added first and last, one moved and one deleted, a notes slide for
// the first slide, and the package saved to data and read again.
#include <cstdint>
#include <cstdlib>

#include "engine/containers/XMLTag.h"
#include "engine/formats/pptx/PPTXDocument.h"
#include "engine/formats/pptx/PPTXPresentation.h"
#include "engine/formats/pptx/PPTXSlideBase.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "fuzz/FuzzZipLimits.h"

namespace {

// Every placeholder directly in the part's shape tree, looked up on each of the parents.
void lookUpPPTXPlaceholders(tsr::PPTXSlideBase* part, tsr::PPTXSlideBase* parent, tsr::PPTXSlideBase* grandparent) {
    tsr::XMLTag* root = part->GetRootTag();
    tsr::XMLTag* common = root ? tsr::OpenXMLHelper::findDrawingChildNamed(root, u"p:cSld") : nullptr;
    tsr::XMLTag* tree = common ? tsr::OpenXMLHelper::findDrawingChildNamed(common, u"p:spTree") : nullptr;
    for (uint32_t i = 0; tree && i < tree->GetSubTagCount(); ++i) {
        tsr::XMLTag* placeholder = tsr::OpenXMLHelper::GetShapePlaceholderTag(tree->GetSubTag(i));
        if (!placeholder) continue;
        for (tsr::PPTXSlideBase* above : {parent, grandparent}) {
            if (!above) continue;
            above->FindPlaceholderShapeXMLTag(placeholder);
            above->FindPlaceholderShapeListStyleXMLTag(placeholder);
        }
    }
}

void walkPPTXPart(tsr::PPTXSlideBase* part) {
    part->GetPath();
    part->FindXMLClrMapTag();
    part->GetThemeXMLDocument();
    part->GetThemeRelationships();
}

void walkPPTXSlide(tsr::PPTXSlide* slide) {
    walkPPTXPart(slide);
    tsr::Ref<tsr::PPTXSlideLayout> layout = slide->GetPPTXSlideLayout();
    tsr::Ref<tsr::PPTXSlideMaster> master = layout->GetPPTXSlideMaster();
    walkPPTXPart(layout.get());
    walkPPTXPart(master.get());
    lookUpPPTXPlaceholders(slide, layout.get(), master.get());
    if (tsr::Ref<tsr::PPTXNotesSlide> notes = slide->GetPPTXNotesSlide()) {
        tsr::Ref<tsr::PPTXNotesMaster> notesMaster = notes->GetPPTXNotesMaster();
        walkPPTXPart(notes.get());
        walkPPTXPart(notesMaster.get());
        lookUpPPTXPlaceholders(notes.get(), notesMaster.get(), nullptr);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    tsr::fuzzing::LimitZipReads();
    auto package = tsr::make<tsr::PPTXDocument>();
    tsr::Ref<tsr::Data> bytes = tsr::Data::create(data, size);
    if (!package->ReadFromData(bytes.get())) return 0;
    tsr::PPTXPresentation* presentation = package->GetPPTXPresentation();
    for (uint32_t i = 0; i < presentation->GetSlideCount(); ++i) walkPPTXSlide(presentation->GetSlide(i));
    for (uint32_t i = 0; i < presentation->GetNotesMasterCount(); ++i) walkPPTXPart(presentation->GetNotesMaster(i));

    presentation->NewSlide(0);
    presentation->NewSlide(presentation->GetSlideCount());
    presentation->MoveSlide(presentation->GetSlide(0), presentation->GetSlideCount());
    presentation->DeleteSlide(presentation->GetSlide(1));
    tsr::PPTXNotesMaster* notesMaster =
        presentation->GetNotesMasterCount() ? presentation->GetNotesMaster(0) : presentation->NewNotesMaster(0);
    if (tsr::PPTXSlide* first = presentation->GetSlide(0)) {
        if (!first->GetPPTXNotesSlide()) presentation->NewNotesSlide(first, notesMaster);
        walkPPTXSlide(first);
    }
    tsr::Ref<tsr::Data> saved = package->SaveToData();
    if (!saved) return 0;
    auto again = tsr::make<tsr::PPTXDocument>();
    if (!again->ReadFromData(saved.get())) std::abort();  // what the package wrote must read
    for (uint32_t i = 0; i < again->GetPPTXPresentation()->GetSlideCount(); ++i)
        walkPPTXSlide(again->GetPPTXPresentation()->GetSlide(i));
    return 0;
}

// The presentation model from the live records: each master and slide container traversed with
// the model page it makes current, then its background; the notes pages come last, attached
// through the ids the slides and masters were listed under.
#include "engine/formats/ppt/PPTHelper_Setup.h"

#include <unordered_map>
#include <unordered_set>

#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/drawing/officeart/OfficeArtProperties.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/ppt/PPTOfficeArtDgContainer.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/ppt/PPTTraverser.h"
#include "engine/formats/ppt/records/PPTDocumentRecords.h"
#include "engine/formats/ppt/records/PPTListRecords.h"
#include "engine/formats/ppt/records/PPTSlideChoiceRecords.h"
#include "engine/formats/ppt/records/PPTSlideContainers.h"
#include "engine/formats/ppt/records/PPTSlidePartRecords.h"
#include "engine/formats/ppt/records/PPTStructures.h"
#include "engine/foundation/MapDoubleToObject.h"
#include "engine/foundation/OfficeDocumentHelper_Shapes.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"

namespace tsr::PPTHelper {

namespace {

constexpr uint16_t kPPTFillTypeProperty = 0x0180;
constexpr uint16_t kPPTFillBlipProperty = 0x0186;
constexpr uint32_t kPPTPictureFill = 3;
constexpr double kPPTMasterUnitsPerInch = 576.0;

PPTReadWriteHelper* pptState(PPTInfo* info) {
    return info ? cast<PPTReadWriteHelper>(info->m_pReadWriteHelper_.get()) : nullptr;
}

// The first master-list entry with the persist id, or none.
MasterPersistAtom* masterPersistAtomWithPersistId(DocumentContainer* document, uint32_t persistId) {
    if (!document || !document->masterList) return nullptr;
    for (const Ref<MasterPersistAtom>& atom : document->masterList->rgMasterPersistAtom)
        if (atom->persistIdRef == persistId) return atom.get();
    return nullptr;
}

// The background of a page from its drawing's background shape: a picture fill takes the
// picture list's entry, anything else the fill colour the traverser finds.
void setupPageBackground(PPTTraverser* traverser, SlideBase* page, DrawingContainer* drawing,
                         bool followsMasterBackground) {
    if (!page || followsMasterBackground || !drawing || !drawing->OfficeArtDg) return;
    OfficeArtSpContainer* shape = drawing->OfficeArtDg->shape.get();
    OfficeArtFOPT* options = shape ? shape->shapePrimaryOptions.get() : nullptr;
    if (!options) return;
    const OfficeArtFOPTE* fillType = options->GetProperty(kPPTFillTypeProperty);
    if (fillType && fillType->op == kPPTPictureFill) {
        const OfficeArtFOPTE* blip = options->GetProperty(kPPTFillBlipProperty);
        auto* info = dynamic_cast<OfficeProtocolInfo*>(traverser->m_pInfo);
        if (!blip || !info || blip->op == 0 || blip->op > info->m_pImages.size()) return;
        OfficeArtBlip* picture = info->m_pImages[blip->op - 1].get();
        if (!picture) return;
        DocumentContainer* document = traverser->GetDocumentContainer();
        OfficeArtDggContainer* group =
            document && document->drawingGroup ? document->drawingGroup->OfficeArtDgg.get() : nullptr;
        if (group && group->blipStore && blip->op <= group->blipStore->rgfb.size()) {
            const auto& block = group->blipStore->rgfb[blip->op - 1];
            page->m_pOfficeArtFBSE_ = block ? dynamic_cast<OfficeArtFBSE*>(block->m_pContainedObject_.get()) : nullptr;
        }
        Ref<ImageAttributes1> image = OfficeDocumentHelper::ImageAttributesFromOABlip(picture);
        if (image) page->GetBackground()->SetImage_(image.get());
        return;
    }
    uint32_t color = 0xFFFFFF00;
    if (traverser->GetFillColor(options, &color)) page->SetBackgroundColor_(color);
}

// Makes a new shape-id map current for one page.
void beginPPTPage(PPTTraverser* traverser, SlideBase* page) {
    traverser->m_pIdShapeMap = make<MapDoubleToObject>();
    traverser->SetCurrentSlide_(page);
}

}  // namespace

uint32_t GetColorFromOfficeArtCOLORREF(const OfficeArtCOLORREF* color, const std::vector<Ref<ColorStruct>>* scheme) {
    if (!color) return 0x000000FF;
    auto rgba = [](uint32_t red, uint32_t green, uint32_t blue) { return red << 24 | green << 16 | blue << 8 | 0xFF; };
    if (color->fSchemeIndex && scheme && color->red < scheme->size() && (*scheme)[color->red]) {
        const ColorStruct* entry = (*scheme)[color->red].get();
        return rgba(entry->red, entry->green, entry->blue);
    }
    return rgba(color->red, color->green, color->blue);
}

DocumentContainer* GetDocumentContainer(PPTInfo* info) { return info ? info->GetDocumentContainer() : nullptr; }

bool SetupImagesFromPicturesData(const uint8_t* bytes, uint32_t length, PPTInfo* info) {
    DocumentContainer* document = GetDocumentContainer(info);
    if (!info || !document || !document->drawingGroup) return true;
    return info->DoSetupImagesFromPicturesData(bytes, length, document->drawingGroup->OfficeArtDgg.get());
}

void SetupSlideMaster(SlideBase* slide, DocumentContainer* document, PresentationDocument* presentation) {
    if (!slide || !slide->m_pContainer || !document || !document->masterList || !presentation) return;
    const uint32_t masterId = slide->m_pContainer->slideAtom ? slide->m_pContainer->slideAtom->masterIdRef : 0;
    if (masterId == 0) return;
    const MasterPersistAtom* listed = nullptr;
    for (const Ref<MasterPersistAtom>& atom : document->masterList->rgMasterPersistAtom) {
        if (atom->masterId == masterId) {
            listed = atom.get();
            break;
        }
    }
    if (!listed || listed->persistIdRef == 0) return;
    PPTReadWriteHelper* state = pptState(presentation->m_pPPTInfo.get());
    if (!state) return;
    SlideContainerBase* masterContainer = nullptr;
    for (const Ref<LiveRecordHolder>& holder : state->m_pLiveRecords) {
        if (holder->m_persistIdRef != listed->persistIdRef) continue;
        auto* choice = cast<MasterOrSlideContainer>(holder->m_pPPTRecord.get());
        if (!choice) continue;
        masterContainer = cast<SlideContainerBase>(choice->m_pContainedItem_.get());
        if (masterContainer) break;
    }
    if (!masterContainer) return;
    for (const Ref<MasterSlideBase>& master : presentation->GetMasterSlides()) {
        if (master->m_pContainer == masterContainer) {
            slide->m_pMasterSlide = master.get();
            return;
        }
    }
    // A slide that follows a title master takes its background, shapes and text styles through it.
    for (const Ref<LayoutSlide>& layout : presentation->m_pFollowedLayouts_) {
        if (layout->m_pContainer == masterContainer && layout.get() != slide) {
            slide->m_pMasterSlide = layout.get();
            return;
        }
    }
}

uint32_t GetMasterIdRef(SlideContainerBase* container, DocumentContainer* document, PPTInfo* info) {
    PPTReadWriteHelper* state = pptState(info);
    if (!container || !state) return 0;
    for (const Ref<LiveRecordHolder>& holder : state->m_pLiveRecords) {
        auto* choice = cast<MasterOrSlideContainer>(holder->m_pPPTRecord.get());
        if (!choice || choice->m_pContainedItem_.get() != container) continue;
        if (holder->m_persistIdRef == 0) return 0;
        const MasterPersistAtom* atom = masterPersistAtomWithPersistId(document, holder->m_persistIdRef);
        return atom ? atom->masterId : 0;
    }
    return 0;
}

void SetupSlideBackground(PPTTraverser* traverser, PresentationDocument*) {
    SlideContainerBase* container = traverser->m_pCurrentContainer;
    if (!container) return;
    const bool follows = container->slideAtom && container->slideAtom->slideFlags.fMasterBackground;
    setupPageBackground(traverser, traverser->GetCurrentSlide(), container->drawing.get(), follows);
}

void SetupSlideNotesBackground(PPTTraverser* traverser, PresentationDocument*) {
    NotesContainer* container = traverser->m_pCurrentNotesContainer;
    if (!container) return;
    const bool follows = container->notesAtom && container->notesAtom->slideFlags.fMasterBackground;
    setupPageBackground(traverser, traverser->GetCurrentSlide(), container->drawing.get(), follows);
}

void SetupPresentationDocument(PresentationDocument* document) {
    const bool internalCalls = document->SetInternalCallsAllowed(true);
    PPTInfo* info = document->m_pPPTInfo.get();
    PPTReadWriteHelper* state = pptState(info);
    Ref<PPTTraverserImpl> traverser = make<PPTTraverserImpl>(info);
    // Slides and masters by their ids, apart: a damaged or odd file may give a slide an id of the
    // masters' range.
    Ref<MapDoubleToObject> ids = make<MapDoubleToObject>();
    Ref<MapDoubleToObject> masterIds = make<MapDoubleToObject>();
    // Restores the caller's setting however the build ends.
    struct InternalCallsRestorer {
        PresentationDocument* document;
        bool previous;
        ~InternalCallsRestorer() { document->SetInternalCallsAllowed(previous); }
    } restorer{document, internalCalls};
    if (!state) return;

    if (DocumentContainer* container = GetDocumentContainer(info)) {
        traverser->m_pDocumentContainer = container;
        if (container->documentAtom) {
            document->SetSlideWidth_(container->documentAtom->slideSize.x / kPPTMasterUnitsPerInch);
            document->SetSlideHeight_(container->documentAtom->slideSize.y / kPPTMasterUnitsPerInch);
        }
    }
    DocumentContainer* documentContainer = traverser->m_pDocumentContainer;

    // A notes container names its slide by the slide's id in the slide list. Keyed by the slide's
    // notes id alone, a notes page whose notes id is not its slide's id (a slide's notes given
    // again, or after slides were deleted) would come back on no slide, or another's.
    // A damaged list may give two slides one id; the later ones take fresh ids, written into their
    // atoms, or a notes page saved for one of them would be read back on the other.
    std::unordered_map<uint32_t, uint32_t> slideIdsByPersistId;
    std::unordered_set<uint32_t> slideIdsListed;
    if (documentContainer && documentContainer->slideList)
        for (const Ref<SlideListWithTextSubContainerOrAtom>& child : documentContainer->slideList->rgChildRec)
            if (auto* atom = child ? cast<SlidePersistAtom>(child->m_pContainedItem_.get()) : nullptr) {
                if (!slideIdsListed.insert(atom->slideId).second) {
                    atom->slideId = state->GetNextSlideId();
                    slideIdsListed.insert(atom->slideId);
                }
                slideIdsByPersistId.emplace(atom->persistIdRef, atom->slideId);
            }

    // A copy: the list stays as it is while the model is built, but a holder must outlive its use.
    const std::vector<Ref<LiveRecordHolder>> records = state->m_pLiveRecords;
    for (const Ref<LiveRecordHolder>& holder : records) {
        PPTRecordBase* record = holder->m_pPPTRecord.get();
        beginPPTPage(traverser.get(), nullptr);
        SlideContainerBase* container = nullptr;
        Ref<SlideBase> page;
        if (auto* choice = cast<MasterOrSlideContainer>(record)) {
            MSOfficeRecordBase* contained = choice->m_pContainedItem_.get();
            if (auto* master = cast<MainMasterContainer>(contained)) {
                MasterSlide* made = document->NewMasterSlide();
                page = made;
                container = master;
                if (const MasterPersistAtom* atom =
                        masterPersistAtomWithPersistId(documentContainer, holder->m_persistIdRef))
                    masterIds->AddMapEntry(double(atom->masterId), Ref<Object>(made));
            } else if (auto* titleMaster = cast<SlideContainer>(contained)) {
                // A title master is read like a master, but its layout page stays out of the
                // masters' list: it is held only for the slides that follow it.
                Ref<LayoutSlide> layout = document->NewLayoutSlide();
                document->m_pFollowedLayouts_.push_back(layout);
                page = layout;
                container = titleMaster;
            }
            if (page) {
                traverser->SetCurrentSlide_(page.get());
                page->m_pContainer = container;
                page->m_persistIdRef = holder->m_persistIdRef;
                SetupSlideMaster(page.get(), documentContainer, document);
                cast<PPTRecordBase>(contained)->Traverse(traverser.get());
                traverser->m_pMasterSlideContainers.emplace_back(choice);
            }
        } else if (auto* slideContainer = cast<SlideContainer>(record)) {
            Slide* slide = document->NewSlide();
            page = slide;
            const auto listed = slideIdsByPersistId.find(holder->m_persistIdRef);
            const uint32_t notesId = slideContainer->slideAtom ? slideContainer->slideAtom->notesIdRef : 0;
            if (listed != slideIdsByPersistId.end()) ids->AddMapEntry(double(listed->second), Ref<Object>(slide));
            else if (notesId != 0) ids->AddMapEntry(double(notesId), Ref<Object>(slide));
            traverser->SetCurrentSlide_(slide);
            slide->m_pContainer = slideContainer;
            slide->m_persistIdRef = holder->m_persistIdRef;
            SetupSlideMaster(slide, documentContainer, document);
            slideContainer->Traverse(traverser.get());
        }
        if (traverser->GetCurrentSlide()) SetupSlideBackground(traverser.get(), document);
        traverser->m_pIdShapeMap = nullptr;
    }
    beginPPTPage(traverser.get(), nullptr);
    PPTReaderWriter::SetupPPTNotesSlideForSlides(document, state, traverser.get(), ids.get(), masterIds.get());
    traverser->SetCurrentSlide_(nullptr);
    document->SetClean(true);
}

}  // namespace tsr::PPTHelper

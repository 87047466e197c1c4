// The paragraph values of a text's runs: the run's own exception first, then the text type's
// built-in value.
#include "engine/formats/ppt/PPTTraverser.h"

#include <optional>

#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/officeart/OfficeProtocolInfo.h"
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/PPTHelper_Setup.h"
#include "engine/formats/ppt/PPTOfficeArtDgContainer.h"
#include "engine/formats/ppt/PPTOfficeArtTraverserImpl.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/ppt/records/PPTColorSchemeRecords.h"
#include "engine/formats/ppt/records/PPTSlideContainers.h"
#include "engine/formats/ppt/records/PPTSlidePartRecords.h"
#include "engine/formats/ppt/records/PPTSlideShowRecords.h"
#include "engine/formats/ppt/records/PPTTextExceptions.h"
#include "engine/formats/ppt/records/PPTTextRuns.h"
#include "engine/foundation/OfficeDocumentHelper_Shapes.h"
#include "engine/presentation/SlideBase.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/undo/DocUndoAction.h"

namespace tsr {

namespace {

constexpr int32_t kPPTOtherTextType = 4;

// The run's value when its exception's mask announces it (a mask bit read without its value
// holds none: the file did not give it).
template <class T, class Held>
bool takeRunParagraphValue(bool announced, const std::optional<Held>& held, T* place) {
    if (!announced || !held) return false;
    if (place) *place = T(*held);
    return true;
}

}  // namespace

SlideBase* PPTTraverser::GetCurrentSlide() const {
    if (m_pCurrentSlide) return m_pCurrentSlide;
    OfficeBinaryTraverserBase* parent = m_pParentTraverser;
    auto* grandparent = parent ? dynamic_cast<PPTTraverser*>(parent->m_pParentTraverser) : nullptr;
    return grandparent ? grandparent->GetCurrentSlide() : nullptr;
}

void PPTTraverser::SetCurrentSlide_(SlideBase* slide) {
    if (slide == m_pCurrentSlide_.get() && slide == m_pCurrentSlide) return;
    m_pCurrentSlide_ = slide;
    m_pCurrentSlide = slide;
}

DocumentContainer* PPTTraverser::GetDocumentContainer() const {
    for (const OfficeBinaryTraverserBase* level = this; level; level = level->m_pParentTraverser) {
        auto* reader = dynamic_cast<const PPTTraverser*>(level);
        if (reader && reader->m_pDocumentContainer) return reader->m_pDocumentContainer;
    }
    return nullptr;
}

MainMasterContainer* PPTTraverser::DoGetMainMasterContainer(SlideBase* slide) {
    // A master met twice ends the climb: the links come from the file.
    for (int32_t depth = 0; slide && depth < 64; ++depth) {
        if (auto* master = dynamic_cast<MainMasterContainer*>(slide->m_pContainer)) return master;
        slide = slide->m_pMasterSlide.get();
    }
    return nullptr;
}

MainMasterContainer* PPTTraverser::GetMainMasterContainer() const {
    return DoGetMainMasterContainer(GetCurrentSlide());
}

SlideSchemeColorSchemeAtom* PPTTraverser::DoGetSlideSchemeColorSchemeAtom(SlideBase* slide) {
    for (int32_t depth = 0; slide && depth < 64; ++depth) {
        SlideBase* master = slide->m_pMasterSlide.get();
        if (SlideContainerBase* container = slide->m_pContainer) {
            if (container->slideAtom && container->slideAtom->slideFlags.fMasterScheme && master) {
                slide = master;
                continue;
            }
            return container->slideSchemeColorSchemeAtom.get();
        }
        if (NotesContainer* notes = slide->m_pNotesContainer) {
            if (notes->notesAtom && notes->notesAtom->slideFlags.fMasterScheme && master) {
                slide = master;
                continue;
            }
            return notes->slideSchemeColorSchemeAtom.get();
        }
        return nullptr;
    }
    return nullptr;
}

SlideSchemeColorSchemeAtom* PPTTraverser::GetSlideSchemeColorSchemeAtom() const {
    return DoGetSlideSchemeColorSchemeAtom(GetCurrentSlide());
}

bool PPTTraverser::CurrentSlideIsMaster() const { return dynamic_cast<MasterSlideBase*>(GetCurrentSlide()); }

uint32_t PPTTraverser::GetColorFromOfficeArtCOLORREF(const OfficeArtCOLORREF* color) {
    SlideSchemeColorSchemeAtom* scheme = GetSlideSchemeColorSchemeAtom();
    return PPTHelper::GetColorFromOfficeArtCOLORREF(color, scheme ? &scheme->rgSchemeColor : nullptr);
}

bool PPTTraverser::CurrentShapeHasMasterShape() const {
    TessaryGraphicObjectBase* shape = GetCurrentShape();
    auto* container = shape ? dynamic_cast<PPTOfficeArtSpContainer*>(shape->m_pShapeContainer) : nullptr;
    return container && container->m_pMasterShape;
}

bool PPTTraverser::HandleProperty(OfficeArtFOPTE* entry, const uint8_t* complexData, uint32_t* offset) {
    if (OfficeTraverser::HandleProperty(entry, complexData, offset)) return true;
    return DoHandleProperty(entry, complexData, offset, m_pInfo ? &m_pInfo->m_pImages : nullptr);
}

bool PPTTraverser::SetCurrentItemImage(TessaryObjectBase* object, OfficeArtBlip* picture) {
    if (OfficeTraverser::SetCurrentItemImage(object, picture)) return true;
    SlideBase* slide = GetCurrentSlide();
    // No picture places nothing: the background keeps the one it has.
    if (!slide || !picture) return false;
    Ref<ImageAttributes1> image = OfficeDocumentHelper::ImageAttributesFromOABlip(picture);
    slide->GetBackground()->SetImage_(image.get());
    return true;
}

void PPTTraverser::AddText(TessaryDocumentObject* textObject, const String* text) {
    Document1* document = textObject ? textObject->GetDocument() : nullptr;
    if (!document) return;
    // The text is the file's, not an edit: nothing is written back into the records.
    InternalCallsScope internalCalls(document);
    AddTextToDocument(kPPTOtherTextType, nullptr, document, text);
}

void PPTTraverser::AddTextToDocument(int32_t, Object*, Document1* document, const String* text) {
    Section1* section = document ? document->GetSection(0) : nullptr;
    if (!section || !text) return;
    Paragraph1* paragraph = section->NewParagraph(static_cast<uint32_t>(-1));
    paragraph->NewTextRun(static_cast<uint32_t>(-1))->SetText(text);
}

int32_t PPTTraverser::TextAlignmentForShape(int32_t textType) {
    int32_t alignment = 1;
    PPTHelper::GetDefaultAlignmentForType(textType, &alignment);
    return PPTHelper::TextAlignmentFromTextAlignmentEnum(alignment);
}

uint32_t PPTTraverser::GetNextEmbeddedParagraphIndex() {
    const uint32_t index = m_uiParagraphIndex++;
    if (m_pCurrentShape || !m_pParentTraverser) return index;
    // Only a reader keeps a paragraph count; a traverser of another kind two levels up leaves the
    // count with this one.
    auto* grandparent = dynamic_cast<PPTTraverser*>(m_pParentTraverser->m_pParentTraverser);
    if (!grandparent) return index;
    --m_uiParagraphIndex;
    return grandparent->GetNextEmbeddedParagraphIndex();
}

Ref<OfficeBinaryTraverserBase> PPTTraverserImpl::CreateOfficeArtTraverser() {
    return make<PPTOfficeArtTraverserImpl>(this);
}

void PPTTraverserImpl::RecordStart(Object* record) {
    if (auto* container = dynamic_cast<SlideContainerBase*>(record)) m_pCurrentContainer = container;
    else if (auto* notes = dynamic_cast<NotesContainer*>(record)) m_pCurrentNotesContainer = notes;
    PPTTraverser::RecordStart(record);
}

void PPTTraverserImpl::RecordEnd(Object* record) {
    if (auto* container = dynamic_cast<SlideContainer*>(record)) HandleSlideContainerEnd(container);
    else if (auto* atom = dynamic_cast<SlideShowSlideInfoAtom*>(record)) HandleSlideShowSlideInfoAtomEnd(atom);
    PPTTraverser::RecordEnd(record);
}

void PPTTraverserImpl::HandleSlideContainerEnd(SlideContainer* container) {
    auto* slide = dynamic_cast<Slide*>(GetCurrentSlide());
    if (!slide) return;
    if (container->slideAtom) slide->SetHideBackgroundGraphics_(!container->slideAtom->slideFlags.fMasterObjects);
    if (container->slideShowSlideInfoAtom) slide->SetHidden_(container->slideShowSlideInfoAtom->fHidden);
}

void PPTTraverserImpl::HandleSlideShowSlideInfoAtomEnd(SlideShowSlideInfoAtom* atom) {
    if (auto* slide = dynamic_cast<Slide*>(GetCurrentSlide())) PPTReaderWriter::ReadTransition_(atom, slide);
}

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

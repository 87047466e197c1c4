// Edits of a page's kept shapes and of the page itself written into the slide-show records: shapes
// deleted and moved in the drawing order, a shape's placeholder kind and geometry, the background
// of a slide or notes page, and a slide's hidden and hide-background-graphics flags.
#include <algorithm>
#include <vector>

#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/drawing/officeart/OfficeBinaryHelper.h"
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/ppt/PPTOfficeArtClientRecords.h"
#include "engine/formats/ppt/PPTOfficeArtDgContainer.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/records/PPTDocumentRecords.h"
#include "engine/formats/ppt/records/PPTShapeRecords.h"
#include "engine/formats/ppt/records/PPTShapeTextRecords.h"
#include "engine/formats/ppt/records/PPTSlideContainers.h"
#include "engine/formats/ppt/records/PPTSlidePartRecords.h"
#include "engine/formats/ppt/records/PPTSlideShowRecords.h"
#include "engine/formats/ppt/records/PPTTextRecords.h"
#include "engine/foundation/OfficeDocumentHelper_Shapes.h"
#include "platform/foundation/Data.h"

namespace tsr::PPTHelper {

namespace {

constexpr uint16_t kShapePathProperty = 0x0144;
constexpr uint16_t kShapeVerticesProperty = 0x0145;
constexpr uint16_t kFillTypeProperty = 0x0180;
constexpr uint16_t kFillBlipProperty = 0x0186;
constexpr uint16_t kFillFlagsProperty = 0x01BF;
constexpr uint16_t kLineFlagsProperty = 0x01FF;
constexpr uint16_t kShapeFlagsProperty = 0x033F;
// fBackground and its use bit in the shape booleans.
constexpr uint32_t kBackgroundShapeFlags = 0x00010001;
constexpr uint32_t kFillTypePicture = 3;

OfficeArtSpgrContainer* topGroupOf(DrawingContainer* drawing) {
    OfficeArtDgContainer* dg = drawing ? drawing->OfficeArtDg.get() : nullptr;
    return dg ? dg->groupShape.get() : nullptr;
}

// The place of the shape's file block in the drawing's top-level group, -1 when it is not there.
int64_t topGroupIndexOf(OfficeArtSpgrContainer* group, const OfficeArtSpContainer* shape) {
    if (!group || !shape) return -1;
    for (size_t i = 0; i < group->rgfb.size(); ++i)
        if (group->rgfb[i] && group->rgfb[i]->m_pContainedObject_.get() == shape) return int64_t(i);
    return -1;
}

// A group's own shape record, not a drawn object.
bool isGroupShapeRecord(const OfficeArtSpgrContainerFileBlock* block) {
    auto* shape = block ? dynamic_cast<OfficeArtSpContainer*>(block->m_pContainedObject_.get()) : nullptr;
    return shape && shape->shapeProp && shape->shapeProp->fGroup;
}

// A block the page has no drawn object for: a group's own shape record, or a record of a kind the
// format's classes do not model, kept only to be written back as read.
bool isUndrawnRecord(const OfficeArtSpgrContainerFileBlock* block) {
    if (isGroupShapeRecord(block)) return true;
    const OfficeArtBase* held = block ? block->m_pContainedObject_.get() : nullptr;
    return !dynamic_cast<const OfficeArtSpContainer*>(held) && !dynamic_cast<const OfficeArtSpgrContainer*>(held);
}

OfficeArtFDGG* editedDrawingGroupHead(PPTInfo* info) {
    DocumentContainer* document = info ? info->GetDocumentContainer() : nullptr;
    OfficeArtDggContainer* group =
        document && document->drawingGroup ? document->drawingGroup->OfficeArtDgg.get() : nullptr;
    return group && group->drawingGroup ? &group->drawingGroup->head : nullptr;
}

// The page's background shape, made with a shape record when missing.
OfficeArtSpContainer* backgroundShapeOf(DrawingContainer* drawing, OfficeProtocolInfo* info) {
    OfficeArtDgContainer* dg = drawing ? drawing->OfficeArtDg.get() : nullptr;
    if (!dg) return nullptr;
    OfficeArtSpContainer* shape = dg->GetOrCreateShape();
    OfficeBinaryHelper::GetOrCreateShapeProp(shape, info);
    return shape;
}

void markBackgroundShape(OfficeArtSpContainer* shape) {
    OfficeBinaryHelper::SetShapePropertyFlags(shape, kShapeFlagsProperty, kBackgroundShapeFlags, 0);
}

// Steps 2 to 6 of a page's background picture, the page's flags among them.
template <class Mark>
void setBackgroundPicture(DrawingContainer* drawing, SlideFlags& flags, Ref<OfficeArtFBSE>* entry,
                          ImageAttributes1* picture, OfficeProtocolInfo* info, Mark markNonOutlineData) {
    OfficeArtFBSE* previous = entry ? entry->get() : nullptr;
    // No picture for a page that has none of its own takes nothing away: a colour it has stays,
    // as it does in the model.
    if (!picture && !previous) return;
    flags.fMasterBackground = !picture;
    OfficeArtSpContainer* shape = backgroundShapeOf(drawing, info);
    if (!shape) return;
    auto* pptInfo = dynamic_cast<PPTInfo*>(info);
    bool created = false;
    OfficeArtFOPT* options = shape->GetOrCreateShapePrimaryOptions(&created);
    if (created) {
        options->AddProperty(kFillFlagsProperty, false, false, 0x00100010);
        options->AddProperty(kLineFlagsProperty, false, false, 0x00080000);
        options->AddProperty(kShapeFlagsProperty, false, false, 0x00010001);
    }
    options->GetOrCreateProperty(kFillTypeProperty, 0)->op = picture ? kFillTypePicture : 0;
    if (previous) DeleteBlipFromBlipStore(previous, pptInfo);
    Ref<OfficeArtFBSE> added;
    if (picture) {
        added = Ref<OfficeArtFBSE>(AddBlipToBlipStore(pptInfo));
        markNonOutlineData(pptInfo);
        Data* data = picture->m_pData_.get();
        SetImageData(shape, kFillBlipProperty, added.get(), data ? data->bytes() : nullptr,
                     data ? uint32_t(data->length()) : 0, picture->m_type, nullptr, info);
    }
    if (entry) *entry = added;
}

}  // namespace

// --- deleting and reordering -----------------------------------------------------------------

void DeleteDrawingShape(DrawingContainer* drawing, OfficeArtSpContainer* shape, OfficeArtFBSE* entry, PPTInfo* info) {
    OfficeArtSpgrContainer* group = topGroupOf(drawing);
    const int64_t index = topGroupIndexOf(group, shape);
    // The drawing's own shape, outside its groups, is read as a drawn object when its shape
    // record does not mark it as the background; deleted, it must leave the file as it left the
    // page, or it would come back on the next reading. Marked, it stays: it holds the page's
    // background, which deleting the object does not take away.
    OfficeArtDgContainer* dg = drawing ? drawing->OfficeArtDg.get() : nullptr;
    const bool ownShape =
        index < 0 && shape && dg && dg->shape.get() == shape && !(shape->shapeProp && shape->shapeProp->fBackground);
    if (index < 0 && !ownShape) return;
    OfficeArtFDG* counts = dg->drawingData.get();
    if (counts && counts->csp > 0) counts->csp -= 1;
    if (entry) DeleteBlipFromBlipStore(entry, info);
    if (ownShape) dg->shape = nullptr;
    else group->rgfb.erase(group->rgfb.begin() + index);
    if (OfficeArtFDGG* head = editedDrawingGroupHead(info); head && head->cspSaved > 0) head->cspSaved -= 1;
}

void DeleteShape(SlideContainerBase* slide, OfficeArtSpContainer* shape, OfficeArtFBSE* entry, PPTInfo* info) {
    DeleteDrawingShape(slide ? slide->drawing.get() : nullptr, shape, entry, info);
}

void DeleteNotesShape(NotesContainer* notes, OfficeArtSpContainer* shape, OfficeArtFBSE* entry, PPTInfo* info) {
    DeleteDrawingShape(notes ? notes->drawing.get() : nullptr, shape, entry, info);
}

void SetDrawingShapeIndex(DrawingContainer* drawing, OfficeArtSpContainer* shape, uint32_t index, PPTInfo*) {
    OfficeArtSpgrContainer* group = topGroupOf(drawing);
    const int64_t at = topGroupIndexOf(group, shape);
    if (at < 0) return;
    auto& blocks = group->rgfb;
    const size_t count = blocks.size();
    Ref<OfficeArtSpgrContainerFileBlock> moved = blocks[size_t(at)];
    blocks.erase(blocks.begin() + at);
    // The model counts drawn objects only: every group record, and every kept record of a kind the
    // reading makes nothing of, up to the place moves it on by one. An index at or past the drawn
    // objects' number means the front, the list's end.
    const size_t last = count - 1;
    size_t position = std::min<size_t>(index, last);
    for (size_t walked = 0; walked <= position && walked < blocks.size() && position < last; ++walked)
        if (isUndrawnRecord(blocks[walked].get())) ++position;
    blocks.insert(blocks.begin() + int64_t(std::min(position, last)), std::move(moved));
}

void SetShapeIndex(SlideContainerBase* slide, OfficeArtSpContainer* shape, uint32_t index, PPTInfo* info) {
    SetDrawingShapeIndex(slide ? slide->drawing.get() : nullptr, shape, index, info);
}

void SetNotesShapeIndex(NotesContainer* notes, OfficeArtSpContainer* shape, uint32_t index, PPTInfo* info) {
    SetDrawingShapeIndex(notes ? notes->drawing.get() : nullptr, shape, index, info);
}

// --- a shape's kind and geometry -------------------------------------------------------------

namespace {

// A slide's own placeholder kinds (title, body, centre title, subtitle and the content kinds) are
// what a reader lays out as the layout's boxes; the master and notes kinds belong to other pages.
constexpr int32_t kFirstSlidePlacementId = 13, kLastSlidePlacementId = 26;

// The shape's placeholder record for a slide placeholder kind: a reader knows the box as the
// layout's title or body only by it, not by the text type. Other kinds leave the records as
// they are.
void setSlidePlaceholderRecord(OfficeArtSpContainer* shape, int32_t placeholderShapeType, PPTInfo* info) {
    const int32_t placementId = PlaceholderEnumFromShapeType(placeholderShapeType);
    if (placementId < kFirstSlidePlacementId || placementId > kLastSlidePlacementId) return;
    auto* data = dynamic_cast<PPTOfficeArtClientData*>(shape->clientData.get());
    if (!data) {
        if (shape->clientData) return;  // records of another kind are not replaced
        Ref<PPTOfficeArtClientData> created = make<PPTOfficeArtClientData>();
        created->SetupRecordHeader(0xF, 0, 0xF011);
        shape->clientData = created;
        data = created.get();
    }
    if (!data->placeholderAtom) {
        data->placeholderAtom = make<PlaceholderAtom>();
        auto* state = info ? cast<PPTReadWriteHelper>(info->m_pReadWriteHelper_.get()) : nullptr;
        data->placeholderAtom->position = state ? state->GetNextPlaceholderPosition() : 0;
    }
    data->placeholderAtom->placementId = placementId;
    data->placeholderAtom->size = GetPlaceholderSize(placeholderShapeType);
}

}  // namespace

void SetShapeType(OfficeArtSpContainer* shape, int32_t placeholderShapeType, PPTInfo* info) {
    if (!shape) return;
    setSlidePlaceholderRecord(shape, placeholderShapeType, info);
    auto* box = dynamic_cast<PPTOfficeArtClientTextbox*>(shape->GetOrCreateClientTextBox());
    if (!box) return;
    const int32_t textType = TextTypeEnumFromShapeType(placeholderShapeType);
    for (const Ref<TextClientDataSubContainerOrAtom>& child : box->rgChildRec_) {
        if (auto* header = child ? cast<TextHeaderAtom>(child->m_pContainedItem_.get()) : nullptr) {
            header->textType = textType;
            return;
        }
    }
    CreateTextHeaderClientData(box, textType);
}

void SetShapeGeometryValue(OfficeArtSpContainer* shape, int32_t value, uint16_t propertyId, PPTInfo*) {
    OfficeBinaryHelper::SetShapePropertyValue(shape, propertyId, uint32_t(value));
}

void SetShapePath(OfficeArtSpContainer* shape, int32_t pathType, PPTInfo*) {
    OfficeBinaryHelper::SetShapePropertyValue(shape, kShapePathProperty, uint32_t(pathType));
}

void SetShapeVertices(OfficeArtSpContainer* shape, IMsoArray* vertices, PPTInfo*) {
    if (!shape) return;
    OfficeArtFOPT* options = shape->GetOrCreateShapePrimaryOptions();
    if (!vertices) {
        options->DeleteProperty(kShapeVerticesProperty);
        return;
    }
    std::vector<uint8_t> bytes(vertices->GetLength());
    uint32_t offset = 0;
    if (!vertices->WriteToByteArray(bytes.data(), &offset)) return;
    options->SetPropertyWithComplexData(kShapeVerticesProperty, bytes.data(), uint32_t(bytes.size()));
}

void SetShapeFlip(OfficeArtSpContainer* shape, bool, bool flipV, PPTInfo* info) {
    if (OfficeArtFSP* record = OfficeBinaryHelper::GetOrCreateShapeProp(shape, info)) record->fFlipV = flipV;
}

// --- page backgrounds ------------------------------------------------------------------------

void SetSlideFillType(SlideContainerBase* slideRecord, int32_t fillType, OfficeProtocolInfo* info) {
    if (!slideRecord) return;
    OfficeArtSpContainer* shape = backgroundShapeOf(slideRecord->drawing.get(), info);
    if (!shape) return;
    OfficeDocumentHelper::SetShapeFillType(shape, fillType, nullptr);
    markBackgroundShape(shape);
    slideRecord->slideAtom->slideFlags.fMasterBackground = fillType == 0;
}

void SetSlideFillColor(SlideContainerBase* slideRecord, uint32_t rgba, OfficeProtocolInfo* info) {
    if (!slideRecord) return;
    OfficeArtSpContainer* shape = backgroundShapeOf(slideRecord->drawing.get(), info);
    if (!shape) return;
    OfficeBinaryHelper::SetShapeFillColor(shape, rgba);
    markBackgroundShape(shape);
    slideRecord->slideAtom->slideFlags.fMasterBackground = false;
}

void SetSlideFillImage(SlideContainerBase* slideRecord, Ref<OfficeArtFBSE>* entry, ImageAttributes1* picture,
                       OfficeProtocolInfo* info) {
    if (!slideRecord) return;
    setBackgroundPicture(slideRecord->drawing.get(), slideRecord->slideAtom->slideFlags, entry, picture, info,
                         [&](PPTInfo* pptInfo) { MarkSlideAsHavingNonOutlineData(slideRecord, pptInfo); });
}

void SetNotesSlideFillImage(NotesContainer* notesRecord, Ref<OfficeArtFBSE>* entry, ImageAttributes1* picture,
                            OfficeProtocolInfo* info) {
    if (!notesRecord) return;
    setBackgroundPicture(notesRecord->drawing.get(), notesRecord->notesAtom->slideFlags, entry, picture, info,
                         [&](PPTInfo* pptInfo) { MarkNotesSlideAsHavingNonOutlineData(notesRecord, pptInfo); });
}

// --- slide flags -----------------------------------------------------------------------------

void SetSlideHidden(SlideContainerBase* slide, bool hidden, PPTInfo*) {
    auto* container = cast<SlideContainer>(slide);
    if (!container) return;
    if (!container->slideShowSlideInfoAtom) container->slideShowSlideInfoAtom = make<SlideShowSlideInfoAtom>();
    container->slideShowSlideInfoAtom->fHidden = hidden;
}

void SetSlideHideBackgroundGraphics(SlideContainerBase* slide, bool hide, PPTInfo*) {
    if (slide && slide->slideAtom) slide->slideAtom->slideFlags.fMasterObjects = !hide;
}

}  // namespace tsr::PPTHelper

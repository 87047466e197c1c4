// Shape records for the drawing objects the model adds to a slide or a notes page: the shape
// container in front of the page's drawing, its anchor in master units, the document's drawing
// counters, and for pictures the blip-store entry, the picture record and the page's mark in the
// slide or notes list.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "engine/containers/CompoundFile.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/drawing/officeart/OfficeBinaryHelper.h"
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/ppt/PPTOfficeArtClientRecords.h"
#include "engine/formats/ppt/PPTOfficeArtDgContainer.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/records/PPTDocumentRecords.h"
#include "engine/formats/ppt/records/PPTListRecords.h"
#include "engine/formats/ppt/records/PPTSlideContainers.h"
#include "engine/formats/ppt/records/PPTSlidePartRecords.h"
#include "engine/formats/ppt/records/PPTStructures.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/OfficeDocumentHelper_Shapes.h"

namespace tsr::PPTHelper {

namespace {

constexpr double kShapeMasterUnitsPerInch = 576.0;
constexpr uint16_t kPictureFrameShapeType = 75;
constexpr uint16_t kStraightLineShapeType = 20;

OfficeArtDgContainer* officeArtDrawingOf(DrawingContainer* drawing) {
    return drawing ? drawing->OfficeArtDg.get() : nullptr;
}

OfficeArtFDGG* drawingGroupHeadOf(PPTInfo* info) {
    DocumentContainer* document = info ? info->GetDocumentContainer() : nullptr;
    OfficeArtDggContainer* group =
        document && document->drawingGroup ? document->drawingGroup->OfficeArtDgg.get() : nullptr;
    return group && group->drawingGroup ? &group->drawingGroup->head : nullptr;
}

OfficeArtBStoreContainer* blipStoreOf(PPTInfo* info, bool create) {
    DocumentContainer* document = info ? info->GetDocumentContainer() : nullptr;
    OfficeArtDggContainer* group =
        document && document->drawingGroup ? document->drawingGroup->OfficeArtDgg.get() : nullptr;
    if (!group) return nullptr;
    if (!group->blipStore && create) group->blipStore = make<OfficeArtBStoreContainer>();
    return group->blipStore.get();
}

// The entry's place in the store, searched from the end, where new entries are; -1 when absent.
int64_t blipStoreIndexOf(OfficeArtBStoreContainer* store, const OfficeArtFBSE* entry) {
    if (!store || !entry) return -1;
    for (size_t i = store->rgfb.size(); i-- > 0;)
        if (store->rgfb[i] && store->rgfb[i]->m_pContainedObject_.get() == entry) return int64_t(i);
    return -1;
}

// Inches as master units, rounded half away from zero; false for a value that is no number or
// infinite, which writes nothing. The units are held only far past any field (2^40), so that an
// extent added to a corner is held where the sum meets its field's end, not before it is added.
bool masterUnitsOf(double inches, int64_t* units) {
    if (!std::isfinite(inches)) return false;
    constexpr double kFarPastAnyField = double(int64_t(1) << 40);
    *units = int64_t(std::clamp(std::round(inches * kShapeMasterUnitsPerInch), -kFarPastAnyField, kFarPastAnyField));
    return true;
}

template <class Field>
Field heldInField(int64_t units) {
    return Field(std::clamp<int64_t>(units, std::numeric_limits<Field>::min(), std::numeric_limits<Field>::max()));
}

template <class Field>
void storeMasterUnits(Field* field, double inches, int64_t base) {
    int64_t units = 0;
    if (masterUnitsOf(inches, &units)) *field = heldInField<Field>(base + units);
}

// The corners of the shape's client anchor when it has one (none when it holds no rectangle),
// else those of its child anchor.
template <class Visit>
void visitShapeAnchor(OfficeArtSpContainer* shape, Visit visit) {
    if (!shape) return;
    if (shape->clientAnchor) {
        auto* anchor = dynamic_cast<PPTOfficeArtClientAnchor*>(shape->clientAnchor.get());
        Object* data = anchor && anchor->clientAnchorData ? anchor->clientAnchorData->m_pContainedItem_.get() : nullptr;
        if (auto* small = cast<SmallRectStruct>(data)) visit(&small->left, &small->top, &small->right, &small->bottom);
        else if (auto* rect = cast<RectStruct>(data)) visit(&rect->left, &rect->top, &rect->right, &rect->bottom);
        return;
    }
    if (OfficeArtChildAnchor* child = shape->childAnchor.get())
        visit(&child->xLeft_, &child->yTop_, &child->xRight_, &child->yBottom_);
}

// The persist id of the live record that is the container, 0 when none is.
uint32_t persistIdOfRecord(PPTInfo* info, const PPTRecordBase* record) {
    auto* state = info ? cast<PPTReadWriteHelper>(info->m_pReadWriteHelper_.get()) : nullptr;
    if (!state || !record) return 0;
    for (const Ref<LiveRecordHolder>& holder : state->m_pLiveRecords)
        if (holder->m_pPPTRecord.get() == record) return holder->m_persistIdRef;
    return 0;
}

Ref<OfficeArtBlip> pictureOfImageType(int32_t imageType) {
    switch (imageType) {
        case 2: return make<OfficeArtBlipPNG>();
        case 3: return make<OfficeArtBlipEMF>();
        case 4: return make<OfficeArtBlipWMF>();
        case 5: return make<OfficeArtBlipPICT>();
        case 6: return make<OfficeArtBlipDIB>();
        case 7: return make<OfficeArtBlipTIFF>();
        default: return make<OfficeArtBlipJPEG>();
    }
}

DrawingContainer* drawingOfSlide(SlideContainerBase* slide) { return slide ? slide->drawing.get() : nullptr; }
DrawingContainer* drawingOfNotes(NotesContainer* notes) { return notes ? notes->drawing.get() : nullptr; }

// The two corners a new object is placed at, in inches.
struct NewShapeCorners {
    double x1, y1, x2, y2;
};

enum class NewShapeKind { kLine, kRectangle, kEllipse, kTriangle, kPolygon, kShape, kPicture };

// Builds the shape of the kind (a polygon or shape of the shape type) in the page's drawing and
// places it; none when the page has no drawing or the records have no such shape. A picture's new
// blip-store entry goes to the holder.
OfficeArtSpContainer* addNewShape(DrawingContainer* drawing, NewShapeKind kind, int32_t shapeType,
                                  const NewShapeCorners& at, PPTInfo* info, ObjectRef* entryHolder = nullptr) {
    if (!drawing || !info) return nullptr;
    OfficeArtSpContainer* shape = nullptr;
    switch (kind) {
        case NewShapeKind::kLine: shape = CreateLineContainer(drawing, info); break;
        case NewShapeKind::kRectangle: shape = CreateRectangleContainer(drawing, info); break;
        case NewShapeKind::kEllipse: shape = CreateEllipseContainer(drawing, info); break;
        case NewShapeKind::kTriangle: shape = CreateTriangleContainer(drawing, info); break;
        case NewShapeKind::kPolygon:
            if (shapeType) shape = CreatePolygonContainer(drawing, shapeType, info);
            break;
        case NewShapeKind::kShape: shape = CreateShapeContainer(drawing, shapeType, info); break;
        case NewShapeKind::kPicture: shape = CreateImageContainer(drawing, info); break;
    }
    if (!shape) return nullptr;
    DoAddShapeToDrawingSlide(drawing, shape, at.x1, at.y1, at.x2, at.y2, info);
    if (kind == NewShapeKind::kPicture) {
        OfficeArtFBSE* entry = AddBlipToBlipStore(info);
        if (entryHolder) entryHolder->SetRef(Ref<Object>(entry));
    }
    return shape;
}

}  // namespace

// --- builders ------------------------------------------------------------------------------

OfficeArtSpContainer* CreateLineContainer(DrawingContainer* drawing, PPTInfo* info) {
    return OfficeBinaryHelper::CreateLineContainer(officeArtDrawingOf(drawing), kStraightLineShapeType, 0, info);
}

OfficeArtSpContainer* CreateTriangleContainer(DrawingContainer* drawing, PPTInfo* info) {
    return OfficeBinaryHelper::CreateTriangleContainer(officeArtDrawingOf(drawing), info);
}

OfficeArtSpContainer* CreateEllipseContainer(DrawingContainer* drawing, PPTInfo* info) {
    return OfficeBinaryHelper::CreateEllipseContainer(officeArtDrawingOf(drawing), info);
}

OfficeArtSpContainer* CreateRectangleContainer(DrawingContainer* drawing, PPTInfo* info) {
    return OfficeBinaryHelper::CreateRectangleContainer(officeArtDrawingOf(drawing), info);
}

OfficeArtSpContainer* CreatePolygonContainer(DrawingContainer* drawing, int32_t shapeType, PPTInfo* info) {
    return CreateShapeContainer(drawing, shapeType, info);
}

OfficeArtSpContainer* CreateShapeContainer(DrawingContainer* drawing, int32_t shapeType, PPTInfo* info) {
    // The record instance holds 12 bits; a type beyond is no shape the records can name.
    if (shapeType < 0 || shapeType > 0xFFF) return nullptr;
    return OfficeBinaryHelper::CreateShapeContainer(officeArtDrawingOf(drawing), uint16_t(shapeType), info);
}

int32_t GetPoligonShape(uint32_t sides) { return OfficeBinaryHelper::ShapeTypeOfRegularPolygon(sides); }

OfficeArtSpContainer* CreateImageContainer(DrawingContainer* drawing, PPTInfo* info) {
    OfficeArtDgContainer* dg = officeArtDrawingOf(drawing);
    if (!dg || !info || !dg->groupShape || !dg->drawingData) return nullptr;
    const uint32_t shapeId = info->GetNextContainerID();
    dg->drawingData->csp += 1;
    dg->drawingData->spidCur = shapeId;
    Ref<PPTOfficeArtSpgrContainerFileBlock> block = make<PPTOfficeArtSpgrContainerFileBlock>();
    Ref<PPTOfficeArtSpContainer> shape = make<PPTOfficeArtSpContainer>();
    dg->groupShape->rgfb.push_back(block);

    shape->shapeProp = OfficeArtFSP::initWithShapeType(kPictureFrameShapeType);
    shape->shapeProp->spid = shapeId;
    shape->shapeProp->fHaveAnchor = true;
    shape->shapeProp->fHaveSpt = true;

    Ref<OfficeArtFOPT> options = make<OfficeArtFOPT>();
    static constexpr char16_t kImageName[] = u"Image 1";
    uint8_t name[16] = {};
    OfficeBinaryHelper::UnicodeStringToData(String::literal(kImageName).get(), name, 0, true);
    // clang-format off
    static constexpr struct { uint16_t id; uint32_t value; } kImageProperties[] = {
        {0x007F, 0x01FB0080}, {0x00BF, 0}, {0x013F, 0x00060000}, {0x01BF, 0x00110000},
        {0x01FF, 0x00180010}, {0x033F, 0x00180010}, {0x03BF, 0x00020000},
    };
    // clang-format on
    for (const auto& property : kImageProperties) options->AddProperty(property.id, false, false, property.value);
    options->AddPropertyWithComplexData(0x0380, name, sizeof name);
    shape->shapePrimaryOptions = options;

    info->SetupClientAnchor(shape.get());
    info->SetupClientTextBox(shape.get());
    block->SetContainedObject(shape);
    block->SetupHeaderForWrite();
    return shape.get();
}

Ref<OfficeArtSpgrContainerFileBlock> CreateGroupContainerFileBlock(PPTInfo* info) {
    Ref<PPTOfficeArtSpgrContainerFileBlock> block = make<PPTOfficeArtSpgrContainerFileBlock>();
    Ref<PPTOfficeArtSpContainer> group = make<PPTOfficeArtSpContainer>();
    group->shapeGroup = make<OfficeArtFSPGR>();
    group->shapeGroup->SetupRecordHeader(1, 0, 0xF009);
    group->shapeProp = OfficeArtFSP::initWithShapeType(0);
    group->shapeProp->spid = info ? info->GetNextContainerID() : 0;
    group->shapeProp->fGroup = true;
    group->shapeProp->fPatriarch = true;
    block->SetContainedObject(group);
    return block;
}

// --- adding to a page ----------------------------------------------------------------------

void DoAddShapeToDrawingSlide(DrawingContainer*, OfficeArtSpContainer* shape, double x1, double y1, double x2,
                              double y2, PPTInfo* info) {
    if (!shape) return;
    if (OfficeArtFDGG* head = drawingGroupHeadOf(info)) {
        if (shape->shapeProp) head->spidMax = std::max(head->spidMax, shape->shapeProp->spid);
        head->cspSaved += 1;
    }
    // The model keeps a new object's box with its corners in order and flips the object where
    // they came reversed (a line drawn right to left): the records say the same, an anchor never
    // turned inside out.
    if (shape->shapeProp) {
        if (x2 < x1) shape->shapeProp->fFlipH = true;
        if (y2 < y1) shape->shapeProp->fFlipV = true;
    }
    const double left = std::fmin(x1, x2), top = std::fmin(y1, y2);
    SetShapeAdjustedPosition(shape, left, top, info);
    SetShapeAdjustedExtent(shape, std::fmax(x1, x2) - left, std::fmax(y1, y2) - top, info);
}

void DoAddShapeToSlide(SlideContainerBase* slide, OfficeArtSpContainer* shape, double x1, double y1, double x2,
                       double y2, PPTInfo* info) {
    DoAddShapeToDrawingSlide(drawingOfSlide(slide), shape, x1, y1, x2, y2, info);
}

void DoAddShapeToNotesSlide(NotesContainer* notes, OfficeArtSpContainer* shape, double x1, double y1, double x2,
                            double y2, PPTInfo* info) {
    DoAddShapeToDrawingSlide(drawingOfNotes(notes), shape, x1, y1, x2, y2, info);
}

namespace {

// A child anchor's coordinates are in its group's child space, which the group may show larger or
// smaller than it is: a place on the slide is taken into that space, as the reading takes it out.
bool placedInGroupSpace(OfficeArtSpContainer* shape, TessaryObjectGroup* group) {
    return shape && !shape->clientAnchor && shape->childAnchor && group;
}

// A place or extent on the slide taken into the group's child space along one side.
void moveInGroupSpace(const OfficeArtGroupSide& side, int32_t* near, int32_t* far, double inches) {
    int64_t units = 0;
    if (masterUnitsOf(inches, &units)) side.MoveTo(units, near, far);
}

void sizeInGroupSpace(const OfficeArtGroupSide& side, const int32_t* near, int32_t* far, double inches) {
    int64_t units = 0;
    if (masterUnitsOf(inches, &units)) side.SizeTo(*near, units, far);
}

// A moved near corner takes the far one with it: the model keeps the size of what it moves.
template <class Field>
void moveCorner(Field* near, Field* far, double inches) {
    const int64_t before = *near;
    storeMasterUnits(near, inches, 0);
    *far = heldInField<Field>(int64_t(*far) + (int64_t(*near) - before));
}

// The group's child space made the rectangle its members take, and the group's own anchor the
// place that space was shown at, so that every member stays where it was shown. Readers that fit a
// group's members into its anchor (LibreOffice's does) showed a member grown or moved past the
// old space squeezed back into it, with every other member. Left as it is: an empty or unchanged
// union, a group without a child space or an anchor of its own (a page's drawing group), and a
// group whose refitting would show a member elsewhere by a unit (a child space not shown at one
// unit for one, where truncation falls otherwise), since our reading must give back what the model
// holds. The group's own anchor changing in its parent's space fits the parent too.
void fitGroupAroundMembers(TessaryObjectGroup* group, uint32_t depth) {
    OfficeArtSpContainer* record = group ? group->m_pShapeContainer : nullptr;
    OfficeArtFSPGR* space = record ? record->shapeGroup.get() : nullptr;
    if (!space || (!record->clientAnchor && !record->childAnchor) || depth > OfficeArtReadDepthGuard::kMaxDepth) return;
    std::vector<const OfficeArtChildAnchor*> members;
    int32_t left = std::numeric_limits<int32_t>::max(), top = left;
    int32_t right = std::numeric_limits<int32_t>::min(), bottom = right;
    for (const Ref<TessaryObjectBase>& member : group->m_pSubObjects) {
        OfficeArtSpContainer* shape = nullptr;
        if (auto* inner = cast<TessaryObjectGroup>(member.get())) shape = inner->m_pShapeContainer;
        else if (auto* drawn = cast<TessaryGraphicObjectBase>(member.get())) shape = drawn->m_pShapeContainer;
        const OfficeArtChildAnchor* child = shape && !shape->clientAnchor ? shape->childAnchor.get() : nullptr;
        if (!child) continue;
        members.push_back(child);
        left = std::min({left, child->xLeft_, child->xRight_});
        right = std::max({right, child->xLeft_, child->xRight_});
        top = std::min({top, child->yTop_, child->yBottom_});
        bottom = std::max({bottom, child->yTop_, child->yBottom_});
    }
    if (members.empty() || left == right || top == bottom) return;
    if (left == space->xLeft && right == space->xRight && top == space->yTop && bottom == space->yBottom) return;
    OfficeArtGroupSpace shown;
    if (!PPTOfficeArtSpContainer::GetGroupSpace(group, &shown) || shown.across.from == shown.across.to ||
        shown.down.from == shown.down.to)
        return;
    const OfficeArtGroupSide across{left, right, shown.across.Shown(left), shown.across.Shown(right)};
    const OfficeArtGroupSide down{top, bottom, shown.down.Shown(top), shown.down.Shown(bottom)};
    for (const OfficeArtChildAnchor* child : members)
        if (across.Shown(child->xLeft_) != shown.across.Shown(child->xLeft_) ||
            across.Shown(child->xRight_) != shown.across.Shown(child->xRight_) ||
            down.Shown(child->yTop_) != shown.down.Shown(child->yTop_) ||
            down.Shown(child->yBottom_) != shown.down.Shown(child->yBottom_))
            return;
    auto* parent = cast<TessaryObjectGroup>(group->m_pParent);
    if (!record->clientAnchor) {
        // Placed in the parent's child space: the new place taken into it, where it shows exactly.
        OfficeArtGroupSpace outer;
        if (!PPTOfficeArtSpContainer::GetGroupSpace(parent, &outer)) return;
        int32_t l = 0, t = 0, r = 0, b = 0;
        if (!outer.across.Nearest(across.low, &l) || !outer.across.Nearest(across.high, &r) ||
            !outer.down.Nearest(down.low, &t) || !outer.down.Nearest(down.high, &b))
            return;
        if (outer.across.Shown(l) != across.low || outer.across.Shown(r) != across.high ||
            outer.down.Shown(t) != down.low || outer.down.Shown(b) != down.high)
            return;
        OfficeArtChildAnchor* anchor = record->childAnchor.get();
        anchor->xLeft_ = l, anchor->xRight_ = r, anchor->yTop_ = t, anchor->yBottom_ = b;
    } else {
        bool placed = false;
        visitShapeAnchor(record, [&](auto* l, auto* t, auto* r, auto* b) {
            using Field = std::remove_pointer_t<decltype(l)>;
            if (heldInField<Field>(across.low) != across.low || heldInField<Field>(across.high) != across.high ||
                heldInField<Field>(down.low) != down.low || heldInField<Field>(down.high) != down.high)
                return;
            *l = Field(across.low), *r = Field(across.high), *t = Field(down.low), *b = Field(down.high);
            placed = true;
        });
        if (!placed) return;
    }
    space->xLeft = left, space->xRight = right, space->yTop = top, space->yBottom = bottom;
    if (!record->clientAnchor) fitGroupAroundMembers(parent, depth + 1);
}

}  // namespace

void SetShapeAdjustedPosition(OfficeArtSpContainer* shape, double x, double y, PPTInfo*, TessaryObjectGroup* group) {
    if (placedInGroupSpace(shape, group)) {
        OfficeArtGroupSpace space;
        if (!PPTOfficeArtSpContainer::GetGroupSpace(group, &space)) return;
        OfficeArtChildAnchor* child = shape->childAnchor.get();
        moveInGroupSpace(space.across, &child->xLeft_, &child->xRight_, x);
        moveInGroupSpace(space.down, &child->yTop_, &child->yBottom_, y);
        fitGroupAroundMembers(group, 0);
        return;
    }
    visitShapeAnchor(shape, [&](auto* left, auto* top, auto* right, auto* bottom) {
        moveCorner(left, right, x);
        moveCorner(top, bottom, y);
    });
}

void SetShapeAdjustedExtent(OfficeArtSpContainer* shape, double width, double height, PPTInfo*,
                            TessaryObjectGroup* group) {
    if (placedInGroupSpace(shape, group)) {
        OfficeArtGroupSpace space;
        if (!PPTOfficeArtSpContainer::GetGroupSpace(group, &space)) return;
        OfficeArtChildAnchor* child = shape->childAnchor.get();
        sizeInGroupSpace(space.across, &child->xLeft_, &child->xRight_, width);
        sizeInGroupSpace(space.down, &child->yTop_, &child->yBottom_, height);
        fitGroupAroundMembers(group, 0);
        return;
    }
    visitShapeAnchor(shape, [&](auto* left, auto* top, auto* right, auto* bottom) {
        storeMasterUnits(right, width, *left);
        storeMasterUnits(bottom, height, *top);
    });
}

OfficeArtSpContainer* AddLineToSlide(SlideContainerBase* slide, double x1, double y1, double x2, double y2,
                                     PPTInfo* info) {
    return addNewShape(drawingOfSlide(slide), NewShapeKind::kLine, 0, {x1, y1, x2, y2}, info);
}

OfficeArtSpContainer* AddRectangleToSlide(SlideContainerBase* slide, double x1, double y1, double x2, double y2,
                                          PPTInfo* info) {
    return addNewShape(drawingOfSlide(slide), NewShapeKind::kRectangle, 0, {x1, y1, x2, y2}, info);
}

OfficeArtSpContainer* AddEllipseToSlide(SlideContainerBase* slide, double x1, double y1, double x2, double y2,
                                        PPTInfo* info) {
    return addNewShape(drawingOfSlide(slide), NewShapeKind::kEllipse, 0, {x1, y1, x2, y2}, info);
}

OfficeArtSpContainer* AddTriangleToSlide(SlideContainerBase* slide, double x1, double y1, double x2, double y2,
                                         PPTInfo* info) {
    return addNewShape(drawingOfSlide(slide), NewShapeKind::kTriangle, 0, {x1, y1, x2, y2}, info);
}

OfficeArtSpContainer* AddPolygonToSlide(SlideContainerBase* slide, double x1, double y1, double x2, double y2,
                                        uint32_t sides, PPTInfo* info) {
    return addNewShape(drawingOfSlide(slide), NewShapeKind::kPolygon, GetPoligonShape(sides), {x1, y1, x2, y2}, info);
}

OfficeArtSpContainer* AddShapeToSlide_(SlideContainerBase* slide, double x1, double y1, double x2, double y2,
                                       int32_t officeArtShapeType, PPTInfo* info) {
    return addNewShape(drawingOfSlide(slide), NewShapeKind::kShape, officeArtShapeType, {x1, y1, x2, y2}, info);
}

OfficeArtSpContainer* AddImageToSlide(SlideContainerBase* slide, double x1, double y1, double x2, double y2,
                                      PPTInfo* info, ObjectRef* entryHolder) {
    OfficeArtSpContainer* shape =
        addNewShape(drawingOfSlide(slide), NewShapeKind::kPicture, 0, {x1, y1, x2, y2}, info, entryHolder);
    if (shape) MarkSlideAsHavingNonOutlineData(slide, info);
    return shape;
}

OfficeArtSpContainer* AddLineToNotesSlide(NotesContainer* notes, double x1, double y1, double x2, double y2,
                                          PPTInfo* info) {
    return addNewShape(drawingOfNotes(notes), NewShapeKind::kLine, 0, {x1, y1, x2, y2}, info);
}

OfficeArtSpContainer* AddRectangleToNotesSlide(NotesContainer* notes, double x1, double y1, double x2, double y2,
                                               PPTInfo* info) {
    return addNewShape(drawingOfNotes(notes), NewShapeKind::kRectangle, 0, {x1, y1, x2, y2}, info);
}

OfficeArtSpContainer* AddEllipseToNotesSlide(NotesContainer* notes, double x1, double y1, double x2, double y2,
                                             PPTInfo* info) {
    return addNewShape(drawingOfNotes(notes), NewShapeKind::kEllipse, 0, {x1, y1, x2, y2}, info);
}

OfficeArtSpContainer* AddTriangleToNotesSlide(NotesContainer* notes, double x1, double y1, double x2, double y2,
                                              PPTInfo* info) {
    return addNewShape(drawingOfNotes(notes), NewShapeKind::kTriangle, 0, {x1, y1, x2, y2}, info);
}

OfficeArtSpContainer* AddPolygonToNotesSlide(NotesContainer* notes, double x1, double y1, double x2, double y2,
                                             uint32_t sides, PPTInfo* info) {
    return addNewShape(drawingOfNotes(notes), NewShapeKind::kPolygon, GetPoligonShape(sides), {x1, y1, x2, y2}, info);
}

OfficeArtSpContainer* AddShapeToNotesSlide_(NotesContainer* notes, double x1, double y1, double x2, double y2,
                                            int32_t officeArtShapeType, PPTInfo* info) {
    return addNewShape(drawingOfNotes(notes), NewShapeKind::kShape, officeArtShapeType, {x1, y1, x2, y2}, info);
}

OfficeArtSpContainer* AddImageToNotesSlide(NotesContainer* notes, double x1, double y1, double x2, double y2,
                                           PPTInfo* info, ObjectRef* entryHolder) {
    OfficeArtSpContainer* shape =
        addNewShape(drawingOfNotes(notes), NewShapeKind::kPicture, 0, {x1, y1, x2, y2}, info, entryHolder);
    if (shape) MarkNotesSlideAsHavingNonOutlineData(notes, info);
    return shape;
}

OfficeArtSpContainer* AddRectanglePlaceholderToSlide(NotesContainer* notes, double x1, double y1, double x2, double y2,
                                                     int32_t shapeType, uint32_t nameNumber, PPTInfo* info) {
    DrawingContainer* drawing = drawingOfNotes(notes);
    OfficeArtSpContainer* shape = CreateRectanglePlaceholderContainer(drawing, shapeType, nameNumber, info);
    if (shape) DoAddShapeToNotesSlide(notes, shape, x1, y1, x2, y2, info);
    return shape;
}

// --- the blip store and the pictures ---------------------------------------------------------

// An entry of no picture, as a deleted one is left: the reader finds nothing at it.
void appendEmptyBlipStoreEntry(OfficeArtBStoreContainer* store) {
    Ref<OfficeArtFBSE> entry = make<OfficeArtFBSE>();
    entry->SetupRecordHeader(2, 0, 0xF007);
    entry->foDelay = 0xFFFFFFFFu;
    Ref<OfficeArtBStoreContainerFileBlock> block = make<OfficeArtBStoreContainerFileBlock>();
    block->SetContainedObject(entry);
    block->SetupHeaderForWrite();
    store->rgfb.push_back(block);
}

OfficeArtFBSE* AddBlipToBlipStore(PPTInfo* info) {
    OfficeArtBStoreContainer* store = blipStoreOf(info, true);
    if (!store) return nullptr;
    // Pictures the file's shapes name past the store's end (a store cut short or unread) stay
    // missing: the new entry is not given their numbers.
    while (store->rgfb.size() < info->m_uiHighestReadBlipReference &&
           store->rgfb.size() < PPTInfo::kMostPaddedBlipStoreEntries) {
        appendEmptyBlipStoreEntry(store);
        store->SetInstance(uint16_t(store->GetInstance() + 1));
    }
    Ref<OfficeArtFBSE> entry = make<OfficeArtFBSE>();
    entry->SetupRecordHeader(2, 1, 0xF007);
    entry->btWin32 = 1;
    entry->btMacOS = 1;
    UID_CLASS uid;
    uid.Generate();
    uid.CopyToData(entry->rgbUid.data);
    entry->tag = 0xFF;
    entry->size = 0;
    entry->cRef = 1;
    entry->foDelay = store->GetNextOffset();
    Ref<OfficeArtBStoreContainerFileBlock> block = make<OfficeArtBStoreContainerFileBlock>();
    block->SetContainedObject(entry);
    block->SetupHeaderForWrite();
    store->rgfb.push_back(block);
    store->SetInstance(uint16_t(store->GetInstance() + 1));
    store->SetupHeaderForWrite();
    return entry.get();
}

void DeleteBlipFromBlipStore(OfficeArtFBSE* entry, PPTInfo* info) {
    if (!entry || !info) return;
    if (blipStoreIndexOf(blipStoreOf(info, false), entry) >= 0) {
        entry->SetInstance(0);
        entry->btWin32 = 0;
        entry->btMacOS = 0;
    }
    for (Ref<OfficeArtBlip>& picture : info->m_pImages)
        if (picture && picture->m_pOfficeArtFBSE == entry) picture = nullptr;
}

void SetImageData(OfficeArtSpContainer* container, uint16_t propertyId, OfficeArtFBSE* entry, const uint8_t* bytes,
                  uint32_t length, int32_t pictureType, const String* description, OfficeProtocolInfo* info) {
    if (!container) return;
    OfficeArtFOPT* options = container->GetOrCreateShapePrimaryOptions();
    std::vector<Ref<OfficeArtBlip>>* pictures = info ? &info->m_pImages : nullptr;
    OfficeArtFOPTE* property = options->GetProperty(propertyId);
    OfficeArtBlip* picture = nullptr;
    if (property && pictures && property->op >= 1 && property->op <= pictures->size())
        picture = (*pictures)[property->op - 1].get();
    if (picture) {
        picture->SetData(bytes, length, true);
        if (!entry) entry = picture->m_pOfficeArtFBSE;
    } else {
        if (!entry || !pictures) return;
        Ref<OfficeArtBlip> made = pictureOfImageType(pictureType);
        std::memcpy(made->rgbUid1.data, entry->rgbUid.data, sizeof made->rgbUid1.data);
        made->tag = uint8_t(entry->tag);
        made->SetData(bytes, length, true);
        made->m_pOfficeArtFBSE = entry;
        // The reader finds a picture at its entry's place in the blip store: a picture whose entry
        // lies past the list (an earlier entry that never got its picture) goes at that place.
        size_t position = pictures->size();
        const int64_t storeIndex = blipStoreIndexOf(blipStoreOf(dynamic_cast<PPTInfo*>(info), false), entry);
        if (storeIndex >= 0 && size_t(storeIndex) >= pictures->size()) {
            pictures->resize(size_t(storeIndex));
            position = size_t(storeIndex);
        } else if (storeIndex >= 0 && !(*pictures)[size_t(storeIndex)]) {
            position = size_t(storeIndex);
        }
        if (position == pictures->size()) pictures->push_back(made);
        else (*pictures)[position] = made;
        picture = made.get();
        OfficeArtFOPTE* blipId = options->GetOrCreatePropertyEx(propertyId, true, false, 0);
        blipId->opid.fBid = true;
        blipId->op = uint32_t(position + 1);
        if (description) {
            const uint32_t nameLength = 2 * description->length() + 2;
            std::vector<uint8_t> name(nameLength);
            OfficeBinaryHelper::UnicodeStringToData(description, name.data(), 0, true);
            options->SetPropertyWithComplexData(0x0105, name.data(), nameLength);
            options->SetPropertyWithComplexData(0x0381, name.data(), nameLength);
        }
    }
    if (!entry) return;
    const uint8_t blipType = OfficeDocumentHelper::ImageTypeToMSOBlipType(pictureType);
    entry->SetInstance(blipType);
    entry->btWin32 = blipType;
    entry->btMacOS = blipType;
    entry->size = picture->GetFullLength();
}

// --- marks in the slide and notes lists ----------------------------------------------------

void MarkSlideAsHavingNonOutlineData(SlideContainerBase* slide, PPTInfo* info) {
    const uint32_t persistId = persistIdOfRecord(info, slide);
    DocumentContainer* document = info ? info->GetDocumentContainer() : nullptr;
    if (!persistId || !document || !document->slideList) return;
    for (const Ref<SlideListWithTextSubContainerOrAtom>& child : document->slideList->rgChildRec) {
        auto* atom = child ? cast<SlidePersistAtom>(child->m_pContainedItem_.get()) : nullptr;
        if (atom && atom->persistIdRef == persistId) {
            atom->fNonOutlineData = true;
            return;
        }
    }
}

void MarkNotesSlideAsHavingNonOutlineData(NotesContainer* notes, PPTInfo* info) {
    const uint32_t persistId = persistIdOfRecord(info, notes);
    DocumentContainer* document = info ? info->GetDocumentContainer() : nullptr;
    if (!persistId || !document || !document->notesList) return;
    if (document->documentAtom && document->documentAtom->notesMasterPersistIdRef == persistId) return;
    for (const Ref<NotesPersistAtom>& atom : document->notesList->rgNotesPersistAtom) {
        if (atom && atom->persistIdRef == persistId) {
            atom->fNonOutlineData = true;
            return;
        }
    }
}

}  // namespace tsr::PPTHelper

// A slide's drawing as slide-show records, and the services the reader asks of its shapes.
#include "engine/formats/ppt/PPTOfficeArtDgContainer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/officeart/OfficeTraverser.h"
#include "engine/formats/ppt/PPTOfficeArtClientRecords.h"
#include "engine/formats/ppt/PPTTraverser.h"
#include "engine/formats/ppt/records/PPTSlideContainers.h"
#include "engine/formats/ppt/records/PPTSlidePartRecords.h"
#include "engine/presentation/SlideBase.h"

namespace tsr {

namespace {

constexpr uint16_t kPPTMasterShapeIdProperty = 0x0301;
constexpr uint16_t kPPTLineBooleanProperties = 0x01FF;
constexpr uint16_t kPPTLineWidthProperty = 0x01CB;
// The upper half of op says which flags of the lower half are set, bit 19 answering for bit 3. So
// 0x80008 means a line, 0x80000 means no line, and 0x8 alone says nothing either way.
constexpr uint32_t kPPTLineFlagInUse = 0x80000;
constexpr uint32_t kPPTLineFlag = 0x8;
constexpr double kPPTEmusPerPoint = 12700.0;
constexpr double kPPTDefaultLineThickness = 0.75;

// Null for a traverser of another kind or when no shape is current; the line setup then does
// nothing.
TessaryGraphicObjectBase* pptCurrentDrawingObject(OfficeBinaryTraverserBase* traverser) {
    auto* drawing = dynamic_cast<OfficeTraverser*>(traverser);
    return drawing ? drawing->GetCurrentShape() : nullptr;
}

// Declared ahead because three functions call one another in a ring: a group's space needs its
// rectangle, and the rectangle of a nested group needs the space of the group around it. The depth
// grows by one with each step outwards.
void pptGroupRectInMasterUnits(TessaryObjectGroup* group, int32_t* left, int32_t* right, int32_t* top, int32_t* bottom,
                               uint32_t depth);

// The group's child space and its rectangle on the slide; without the group's child space (or
// without a group) every corner stands at the group's own.
OfficeArtGroupSpace pptGroupSpace(TessaryObjectGroup* group, bool* hasChildSpace, uint32_t depth) {
    OfficeArtSpContainer* g = group ? group->m_pShapeContainer : nullptr;
    const OfficeArtFSPGR* r = g ? g->shapeGroup.get() : nullptr;
    // The zeros matter: pptGroupRectInMasterUnits leaves its outputs untouched for a group without
    // a usable anchor.
    int32_t L = 0, R = 0, T = 0, B = 0;
    pptGroupRectInMasterUnits(group, &L, &R, &T, &B, depth);
    if (hasChildSpace) *hasChildSpace = r != nullptr;
    // Each span lists the child range first and the range on the slide second; here the child
    // range is empty, from 0 to 0.
    if (!r) return {{0, 0, L, R}, {0, 0, T, B}};
    return {{r->xLeft, r->xRight, L, R}, {r->yTop, r->yBottom, T, B}};
}

void pptChildAnchorInMasterUnits(const OfficeArtChildAnchor* anchor, TessaryObjectGroup* group, int32_t* left,
                                 int32_t* right, int32_t* top, int32_t* bottom, uint32_t depth) {
    bool hasChildSpace = false;
    OfficeArtGroupSpace space = pptGroupSpace(group, &hasChildSpace, depth);
    const bool placed = anchor && hasChildSpace;
    // A missing anchor is treated like a missing child space: the child range is emptied and 0 is
    // asked for, so both cases give the same corners.
    if (!placed) space.across.from = space.across.to = space.down.from = space.down.to = 0;
    if (left) *left = space.across.Shown(placed ? anchor->xLeft_ : 0);
    if (right) *right = space.across.Shown(placed ? anchor->xRight_ : 0);
    if (top) *top = space.down.Shown(placed ? anchor->yTop_ : 0);
    if (bottom) *bottom = space.down.Shown(placed ? anchor->yBottom_ : 0);
}

// The group's rectangle on the slide: its client anchor, else its child anchor placed through the
// groups around it. Groups nest no deeper than a drawing can be read.
void pptGroupRectInMasterUnits(TessaryObjectGroup* group, int32_t* left, int32_t* right, int32_t* top, int32_t* bottom,
                               uint32_t depth) {
    OfficeArtSpContainer* g = group ? group->m_pShapeContainer : nullptr;
    // The depth limit also ends a chain of parents that ran in a ring. On this return the corners
    // keep the caller's values.
    if (!g || depth > OfficeArtReadDepthGuard::kMaxDepth) return;
    // A client anchor settles the matter even when it holds no rectangle: the child anchor is then
    // not tried and the corners stay as they came in.
    if (g->clientAnchor) {
        // GetRect takes its corners as left, top, right, bottom, while the functions here pass
        // left, right, top, bottom.
        if (auto* anchor = dynamic_cast<PPTOfficeArtClientAnchor*>(g->clientAnchor.get()))
            anchor->clientAnchorData->GetRect(left, top, right, bottom);
        return;
    }
    if (g->childAnchor)
        pptChildAnchorInMasterUnits(g->childAnchor.get(), cast<TessaryObjectGroup>(group->m_pParent), left, right, top,
                                    bottom, depth + 1);
}

// The drawing of a page that holds master shapes: a master's or layout's, or the notes master's.
PPTOfficeArtDgContainer* pptMasterPageDrawing(SlideBase* slide) {
    // An ordinary slide gives null, as does a page without a container or drawing;
    // DoGetMasterShapeContainer then passes over it and goes on to its master.
    DrawingContainer* drawing = nullptr;
    if (cast<MasterSlideBase>(slide)) drawing = slide->m_pContainer ? slide->m_pContainer->drawing.get() : nullptr;
    else if (cast<NotesMasterSlide>(slide))
        drawing = slide->m_pNotesContainer ? slide->m_pNotesContainer->drawing.get() : nullptr;
    return drawing ? drawing->OfficeArtDg.get() : nullptr;
}

}  // namespace

// Made on the first call and returned again after that. The slide-show class matters:
// UpdateNextContainerID finds the group by dynamic_cast and would pass over a plain
// OfficeArtSpgrContainer.
OfficeArtSpgrContainer* PPTOfficeArtDgContainer::CreateGroupShape() {
    if (!groupShape) groupShape = make<PPTOfficeArtSpgrContainer>();
    return groupShape.get();
}

OfficeArtSpContainer* PPTOfficeArtDgContainer::CreateShapeContainer() {
    if (!shape) shape = make<PPTOfficeArtSpContainer>();
    return shape.get();
}

void PPTOfficeArtDgContainer::UpdateNextContainerID(Object* context) {
    if (auto* group = dynamic_cast<PPTOfficeArtSpgrContainer*>(groupShape.get())) group->UpdateNextContainerID(context);
    // The drawing's own shape (its background) holds an id of the drawing too: left out, a new
    // shape could be given that id.
    if (auto* own = dynamic_cast<PPTOfficeArtSpContainer*>(shape.get())) own->UpdateNextContainerID(context);
}

// The Create overrides from here on keep the tree in slide-show classes all the way down: a group
// makes blocks, a block makes shapes or nested groups, and a shape makes its client records.
Ref<OfficeArtSpgrContainerFileBlock> PPTOfficeArtSpgrContainer::CreateOfficeArtSpgrContainerFileBlock() {
    return make<PPTOfficeArtSpgrContainerFileBlock>();
}

void PPTOfficeArtSpgrContainer::DoTraverse(OfficeBinaryTraverserBase* traverser) {
    OfficeArtSpgrContainer::DoTraverse(traverser);
}

void PPTOfficeArtSpgrContainer::UpdateNextContainerID(Object* context) {
    for (const Ref<OfficeArtSpgrContainerFileBlock>& block : rgfb)
        if (auto* member = dynamic_cast<PPTOfficeArtSpgrContainerFileBlock*>(block.get()))
            member->UpdateNextContainerID(context);
}

Ref<OfficeArtSpContainer> PPTOfficeArtSpgrContainerFileBlock::CreateOfficeArtSpContainer() {
    return make<PPTOfficeArtSpContainer>();
}

Ref<OfficeArtSpgrContainer> PPTOfficeArtSpgrContainerFileBlock::CreateOfficeArtSpgrContainer() {
    return make<PPTOfficeArtSpgrContainer>();
}

void PPTOfficeArtSpgrContainerFileBlock::SetupContainedObject() {
    OfficeArtSpgrContainerFileBlock::SetupContainedObject();
}

void PPTOfficeArtSpgrContainerFileBlock::UpdateNextContainerID(Object* context) {
    if (auto* shape = dynamic_cast<PPTOfficeArtSpContainer*>(m_pContainedObject_.get()))
        shape->UpdateNextContainerID(context);
    else if (auto* group = dynamic_cast<PPTOfficeArtSpgrContainer*>(m_pContainedObject_.get()))
        group->UpdateNextContainerID(context);
}

// pptGroupRectInMasterUnits casts a group's client anchor to this class; with an anchor of another
// class the group's corners would stay at 0.
Ref<OfficeArtBase> PPTOfficeArtSpContainer::CreateClientAnchor() { return make<PPTOfficeArtClientAnchor>(); }

Ref<OfficeArtBase> PPTOfficeArtSpContainer::CreateClientData() { return make<PPTOfficeArtClientData>(); }

Ref<OfficeArtBase> PPTOfficeArtSpContainer::CreateClientTextbox() { return make<PPTOfficeArtClientTextbox>(); }

// The shape's own table is asked first; an entry that usable refuses counts as missing, and the
// question passes to the master. Only the direct master is asked, and it is known only once
// SetupShapeMaster has filled m_pMasterShape, so that has to run before the line setup.
const OfficeArtFOPTE* PPTOfficeArtSpContainer::shapeOrMasterProperty(uint16_t opid,
                                                                     bool (*usable)(const OfficeArtFOPTE*)) const {
    if (shapePrimaryOptions)
        if (const OfficeArtFOPTE* entry = shapePrimaryOptions->GetProperty(opid); entry && usable(entry)) return entry;
    if (shapeProp && shapeProp->fHaveMaster && m_pMasterShape && m_pMasterShape->shapePrimaryOptions)
        if (const OfficeArtFOPTE* entry = m_pMasterShape->shapePrimaryOptions->GetProperty(opid);
            entry && usable(entry))
            return entry;
    return nullptr;
}

void PPTOfficeArtSpContainer::SetupShapeLine(OfficeBinaryTraverserBase* traverser) {
    SetupShapeHasLine(traverser);
    SetupShapeLineThickness(traverser);
}

void PPTOfficeArtSpContainer::SetupShapeHasLine(OfficeBinaryTraverserBase* traverser) {
    TessaryGraphicObjectBase* object = pptCurrentDrawingObject(traverser);
    if (!object) return;
    // Bit 19 says whether bit 3 is set at all: a table without it leaves the line to the master.
    const OfficeArtFOPTE* entry = shapeOrMasterProperty(
        kPPTLineBooleanProperties, [](const OfficeArtFOPTE* e) { return (e->op & kPPTLineFlagInUse) != 0; });
    object->SetHasLine_(entry && (entry->op & kPPTLineFlag) != 0);
}

void PPTOfficeArtSpContainer::SetupShapeLineThickness(OfficeBinaryTraverserBase* traverser) {
    TessaryGraphicObjectBase* object = pptCurrentDrawingObject(traverser);
    if (!object) return;
    const OfficeArtFOPTE* entry =
        shapeOrMasterProperty(kPPTLineWidthProperty, [](const OfficeArtFOPTE*) { return true; });
    // An op of 38100 gives 3 points. An entry of 0 gives a thickness of 0; the default is only for
    // a missing entry.
    object->SetLineThickness_(entry ? double(entry->op) / kPPTEmusPerPoint : kPPTDefaultLineThickness);
}

void PPTOfficeArtSpContainer::DoTraverse(OfficeBinaryTraverserBase* traverser) {
    OfficeArtSpContainer::DoTraverse(traverser);
}

void PPTOfficeArtSpContainer::SetupShapeMaster(OfficeBinaryTraverserBase* traverser) {
    // Walked as a loop, not by recursion: a chain is as long as the file makes it.
    std::unordered_set<PPTOfficeArtSpContainer*> chain;
    // The insert reports false for a shape met before, so a shape that names itself, or a ring of
    // masters, ends the loop.
    for (PPTOfficeArtSpContainer* shape = this; shape && chain.insert(shape).second;) {
        if (!shape->shapeProp || !shape->shapeProp->fHaveMaster || !shape->shapePrimaryOptions) return;
        const OfficeArtFOPTE* id = shape->shapePrimaryOptions->GetProperty(kPPTMasterShapeIdProperty);
        if (!id) return;
        // For each link of the chain the search starts again from the traverser's current slide.
        // An id that is not found stores null, which also ends the loop.
        shape->m_pMasterShape = GetMasterShapeContainer(id->op, traverser);
        shape = shape->m_pMasterShape;
    }
}

// Reports the shape's spid to the helper. Without shapeProp, or with a context of another class,
// nothing is reported.
void PPTOfficeArtSpContainer::UpdateNextContainerID(Object* context) {
    auto* helper = dynamic_cast<OfficeBinaryReadWriteHelper*>(context);
    if (helper && shapeProp) helper->UpdateNextContainerID(shapeProp->spid);
}

PPTOfficeArtSpContainer* PPTOfficeArtSpContainer::GetMasterShapeContainer(uint32_t shapeId,
                                                                          OfficeBinaryTraverserBase* traverser) {
    auto* reader = dynamic_cast<PPTTraverser*>(traverser);
    return reader ? DoGetMasterShapeContainer(shapeId, reader->GetCurrentSlide()) : nullptr;
}

// Goes from the slide to its master and on to that one's master, and returns the shape from the
// nearest page that has the id. The starting slide is searched too if it is itself a master page.
// The list met ends the walk if the masters form a ring.
PPTOfficeArtSpContainer* PPTOfficeArtSpContainer::DoGetMasterShapeContainer(uint32_t shapeId, SlideBase* slide) {
    std::vector<SlideBase*> met;
    while (slide && std::find(met.begin(), met.end(), slide) == met.end()) {
        met.push_back(slide);
        PPTOfficeArtDgContainer* drawing = pptMasterPageDrawing(slide);
        if (drawing && drawing->groupShape)
            if (PPTOfficeArtSpContainer* found = DoGetShapeContainerFromShapeGroup(shapeId, drawing->groupShape->rgfb))
                return found;
        slide = slide->m_pMasterSlide.get();
    }
    return nullptr;
}

// Searches depth first in list order, so of two shapes with the same spid the first one met is
// returned. A shape without shapeProp cannot match.
PPTOfficeArtSpContainer* PPTOfficeArtSpContainer::DoGetShapeContainerFromShapeGroup(
    uint32_t shapeId, const std::vector<Ref<OfficeArtSpgrContainerFileBlock>>& blocks) {
    for (const Ref<OfficeArtSpgrContainerFileBlock>& block : blocks) {
        OfficeArtBase* member = block ? block->m_pContainedObject_.get() : nullptr;
        if (auto* group = OfficeArtRecordCast<OfficeArtSpgrContainer>(member)) {
            if (PPTOfficeArtSpContainer* found = DoGetShapeContainerFromShapeGroup(shapeId, group->rgfb)) return found;
        } else if (auto* shape = dynamic_cast<PPTOfficeArtSpContainer*>(member)) {
            if (shape->shapeProp && shape->shapeProp->spid == shapeId) return shape;
        }
    }
    return nullptr;
}

void PPTOfficeArtSpContainer::GetClientMasterUnitsFromChildAnchor(const OfficeArtChildAnchor* anchor,
                                                                  TessaryObjectGroup* group, int32_t* left,
                                                                  int32_t* right, int32_t* top, int32_t* bottom) {
    pptChildAnchorInMasterUnits(anchor, group, left, right, top, bottom, 0);
}

bool PPTOfficeArtSpContainer::GetGroupSpace(TessaryObjectGroup* group, OfficeArtGroupSpace* space) {
    bool hasChildSpace = false;
    const OfficeArtGroupSpace found = pptGroupSpace(group, &hasChildSpace, 0);
    // A group without a child space leaves the caller's space untouched, so its contents count
    // only after a true result.
    if (!hasChildSpace || !space) return false;
    *space = found;
    return true;
}

}  // namespace tsr

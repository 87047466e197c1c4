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
constexpr uint32_t kPPTLineFlagInUse = 0x80000;
constexpr uint32_t kPPTLineFlag = 0x8;
constexpr double kPPTEmusPerPoint = 12700.0;
constexpr double kPPTDefaultLineThickness = 0.75;

TessaryGraphicObjectBase* pptCurrentDrawingObject(OfficeBinaryTraverserBase* traverser) {
    auto* drawing = dynamic_cast<OfficeTraverser*>(traverser);
    return drawing ? drawing->GetCurrentShape() : nullptr;
}

// Master units as a signed 32-bit value: out-of-range results are held at the range's ends, so
// that a hostile rectangle cannot make the conversion undefined.
int32_t pptTruncateMasterUnits(double value) {
    if (std::isnan(value)) return 0;
    value = std::clamp(value, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max()));
    return int32_t(value);
}

// The fraction of the group's extent from `from` to `to` at which position lies; 0 for an empty
// extent. The extent is taken unsigned, as a wide rectangle stored the wrong way round is.
double pptGroupFraction(int32_t position, int32_t from, int32_t to) {
    if (to == from) return 0;
    const double extent = double(uint32_t(to) - uint32_t(from));
    return (double(position) - double(from)) / extent;
}

void pptGroupRectInMasterUnits(TessaryObjectGroup* group, int32_t* left, int32_t* right, int32_t* top, int32_t* bottom,
                               uint32_t depth);

// One side of a group: its child space from `from` to `to`, which it shows from `low` to `high`
// on the slide.
struct PPTGroupSide {
    int32_t from = 0, to = 0, low = 0, high = 0;
    int32_t ToMasterUnits(int32_t coordinate) const {
        return pptTruncateMasterUnits(low + pptGroupFraction(coordinate, from, to) * (double(high) - double(low)));
    }
};

void pptChildAnchorInMasterUnits(const OfficeArtChildAnchor* anchor, TessaryObjectGroup* group, int32_t* left,
                                 int32_t* right, int32_t* top, int32_t* bottom, uint32_t depth) {
    OfficeArtSpContainer* g = group ? group->m_pShapeContainer : nullptr;
    const OfficeArtFSPGR* r = anchor && g ? g->shapeGroup.get() : nullptr;
    int32_t L = 0, R = 0, T = 0, B = 0;
    pptGroupRectInMasterUnits(group, &L, &R, &T, &B, depth);
    // Without the group's child space every corner stands at the group's own.
    const PPTGroupSide across = r ? PPTGroupSide{r->xLeft, r->xRight, L, R} : PPTGroupSide{0, 0, L, R};
    const PPTGroupSide down = r ? PPTGroupSide{r->yTop, r->yBottom, T, B} : PPTGroupSide{0, 0, T, B};
    if (left) *left = across.ToMasterUnits(r ? anchor->xLeft_ : 0);
    if (right) *right = across.ToMasterUnits(r ? anchor->xRight_ : 0);
    if (top) *top = down.ToMasterUnits(r ? anchor->yTop_ : 0);
    if (bottom) *bottom = down.ToMasterUnits(r ? anchor->yBottom_ : 0);
}

// The group's rectangle on the slide: its client anchor, else its child anchor placed through the
// groups around it. Groups nest no deeper than a drawing can be read.
void pptGroupRectInMasterUnits(TessaryObjectGroup* group, int32_t* left, int32_t* right, int32_t* top, int32_t* bottom,
                               uint32_t depth) {
    OfficeArtSpContainer* g = group ? group->m_pShapeContainer : nullptr;
    if (!g || depth > OfficeArtReadDepthGuard::kMaxDepth) return;
    if (g->clientAnchor) {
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
    DrawingContainer* drawing = nullptr;
    if (cast<MasterSlideBase>(slide)) drawing = slide->m_pContainer ? slide->m_pContainer->drawing.get() : nullptr;
    else if (cast<NotesMasterSlide>(slide))
        drawing = slide->m_pNotesContainer ? slide->m_pNotesContainer->drawing.get() : nullptr;
    return drawing ? drawing->OfficeArtDg.get() : nullptr;
}

}  // namespace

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

Ref<OfficeArtBase> PPTOfficeArtSpContainer::CreateClientAnchor() { return make<PPTOfficeArtClientAnchor>(); }

Ref<OfficeArtBase> PPTOfficeArtSpContainer::CreateClientData() { return make<PPTOfficeArtClientData>(); }

Ref<OfficeArtBase> PPTOfficeArtSpContainer::CreateClientTextbox() { return make<PPTOfficeArtClientTextbox>(); }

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
    object->SetLineThickness_(entry ? double(entry->op) / kPPTEmusPerPoint : kPPTDefaultLineThickness);
}

void PPTOfficeArtSpContainer::DoTraverse(OfficeBinaryTraverserBase* traverser) {
    OfficeArtSpContainer::DoTraverse(traverser);
}

void PPTOfficeArtSpContainer::SetupShapeMaster(OfficeBinaryTraverserBase* traverser) {
    // Walked as a loop, not by recursion: a chain is as long as the file makes it.
    std::unordered_set<PPTOfficeArtSpContainer*> chain;
    for (PPTOfficeArtSpContainer* shape = this; shape && chain.insert(shape).second;) {
        if (!shape->shapeProp || !shape->shapeProp->fHaveMaster || !shape->shapePrimaryOptions) return;
        const OfficeArtFOPTE* id = shape->shapePrimaryOptions->GetProperty(kPPTMasterShapeIdProperty);
        if (!id) return;
        shape->m_pMasterShape = GetMasterShapeContainer(id->op, traverser);
        shape = shape->m_pMasterShape;
    }
}

void PPTOfficeArtSpContainer::UpdateNextContainerID(Object* context) {
    auto* helper = dynamic_cast<OfficeBinaryReadWriteHelper*>(context);
    if (helper && shapeProp) helper->UpdateNextContainerID(shapeProp->spid);
}

PPTOfficeArtSpContainer* PPTOfficeArtSpContainer::GetMasterShapeContainer(uint32_t shapeId,
                                                                          OfficeBinaryTraverserBase* traverser) {
    auto* reader = dynamic_cast<PPTTraverser*>(traverser);
    return reader ? DoGetMasterShapeContainer(shapeId, reader->GetCurrentSlide()) : nullptr;
}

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

// The reading truncates towards zero, so the coordinate aimed at is the middle of the ones that
// read as `units`; where the child space is coarser than master units no coordinate may read as
// `units` exactly, and the nearest of its neighbours is taken.
bool PPTOfficeArtSpContainer::GetChildCoordinateFromClientMasterUnits(TessaryObjectGroup* group, bool vertical,
                                                                      int32_t units, int32_t* coordinate) {
    OfficeArtSpContainer* g = group ? group->m_pShapeContainer : nullptr;
    const OfficeArtFSPGR* r = g ? g->shapeGroup.get() : nullptr;
    if (!r || !coordinate) return false;
    int32_t L = 0, R = 0, T = 0, B = 0;
    pptGroupRectInMasterUnits(group, &L, &R, &T, &B, 0);
    const PPTGroupSide side =
        vertical ? PPTGroupSide{r->yTop, r->yBottom, T, B} : PPTGroupSide{r->xLeft, r->xRight, L, R};
    if (side.from == side.to || side.low == side.high) return false;
    const double aim = units > 0 ? units + 0.5 : units < 0 ? units - 0.5 : 0.0;
    const double extent = double(uint32_t(side.to) - uint32_t(side.from));
    const double guess =
        std::round(side.from + (aim - double(side.low)) / (double(side.high) - double(side.low)) * extent);
    int32_t best = 0;
    double bestMiss = std::numeric_limits<double>::infinity();
    for (const double step : {0.0, -1.0, 1.0}) {
        const int32_t candidate = pptTruncateMasterUnits(guess + step);
        const double miss = std::fabs(double(side.ToMasterUnits(candidate)) - double(units));
        if (miss < bestMiss) best = candidate, bestMiss = miss;
    }
    *coordinate = best;
    return true;
}

}  // namespace tsr

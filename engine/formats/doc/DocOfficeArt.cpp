/*
 * Adds a four-byte value to the body of the client records, turns shape records into drawing
 * objects, and carries shape ids to the document's id helper. The factory overrides keep a tree in
 * this flavour, which the casts of the UpdateNextContainerID walk rely on as it goes from drawing
 * to group, group to block, and block to shape or inner group. On a traversal a shape container
 * makes its object first and lets the base class walk the properties afterwards. The traverser is
 * the shared state: it holds the current group and the current shape between containers.
 */
#include "engine/formats/doc/DocOfficeArt.h"

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/officeart/OfficeTraverser.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/OfficeDocumentHelper_Shapes.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "platform/foundation/String.h"

namespace tsr {

namespace {

// Callers run the base ReadBody first, so these four bytes are the ones after the base's part of
// the body. The length check has to stay ahead of the read, and what is the wording it is given
// for the value.
uint32_t readDocClientValue(OfficeArtBase* record, BaseBinaryInputStream* stream, const char* what) {
    record->RequireBodyBytes(stream, 4, what);
    return RirizoReruzu::ReadULongX(stream);
}

// The base's match and an equal value.
template <class Base, class Record>
bool matchDocClientValue(const Record& record, const OfficeArtBase* other, uint32_t Record::*value) {
    // The cast gives null for a null other and for a record of another class, so that is tested
    // before it is used. Base::Match is named outright to bypass virtual dispatch: a plain
    // record.Match would enter the override that called this template and recurse without end.
    auto* that = dynamic_cast<const Record*>(other);
    return that && record.Base::Match(other) && record.*value == that->*value;
}

// The drawing object kinds a shape type makes; Preset covers every other type up to 202.
enum class DocShapeKind : uint8_t {
    None,
    Rectangle,
    Ellipse,
    Polygon,
    IsoscelesTriangle,
    RightTriangle,
    Line,
    Image,
    Preset
};

// Only the fields that belong to the kind are read: textBox for Rectangle, sides for Polygon,
// connectorType and connectionPoint for Line.
struct DocShapeMaking {
    DocShapeKind kind = DocShapeKind::None;
    uint32_t sides = 0;
    int32_t connectorType = 0;  // 0 straight, 1 curved, 2 bent
    bool textBox = false;
    bool connectionPoint = false;
};

// In the switch only the polygon types break, and they reach the shared ending with their side
// count; every other case returns by itself. So type 10 gives Polygon with 8 sides, and type 34
// gives Line with connectorType 2 and a connection point. A new case that breaks without setting
// sides would become a polygon of 0 sides.
DocShapeMaking docShapeMakingFor(uint32_t type) {
    DocShapeMaking making;
    // Type 202 is still a known type, the text box; 203 and up keep the default kind None, for
    // which no object is made.
    if (type > 202) return making;
    switch (type) {
        case 1:
        case 2:
        case 202:
            making.kind = DocShapeKind::Rectangle;
            making.textBox = type == 202;
            return making;
        case 3: making.kind = DocShapeKind::Ellipse; return making;
        case 4: making.sides = 4; break;
        case 9: making.sides = 6; break;
        case 10: making.sides = 8; break;
        case 56: making.sides = 5; break;
        case 5: making.kind = DocShapeKind::IsoscelesTriangle; return making;
        case 6: making.kind = DocShapeKind::RightTriangle; return making;
        case 20:
        case 32: making.kind = DocShapeKind::Line; return making;
        case 75: making.kind = DocShapeKind::Image; return making;
        default:
            if (type >= 33 && type <= 40) {
                making.kind = DocShapeKind::Line;
                // Types 33 to 36 become bent connectors and 37 to 40 curved ones, while 20 and 32
                // returned above with connectorType 0, a straight line.
                making.connectorType = type <= 36 ? 2 : 1;
                making.connectionPoint = type == 34;
            } else {
                // Type 0 without the group flag ends up here too, as do the numbers up to 202 that
                // have no case of their own.
                making.kind = DocShapeKind::Preset;
            }
            return making;
    }
    making.kind = DocShapeKind::Polygon;
    return making;
}

// Inside a group the group's factory makes the object as its member with an empty box; alone it
// is made without an owner and the traverser holds it.
TessaryGraphicObjectBase* makeDocShapeObject(const DocShapeMaking& making, uint32_t type, TessaryObjectGroup* group,
                                             OfficeTraverser* traverser) {
    // One of these two is filled, depending on group: made points at a member the group has
    // created, standalone holds an object that has no owner yet.
    Ref<TessaryGraphicObjectBase> standalone;
    TessaryGraphicObjectBase* made = nullptr;
    switch (making.kind) {
        // Leaves before the traverser is touched, so its current shape is still the one of an
        // earlier container. The caller must not go on to set properties after a null result.
        case DocShapeKind::None: return nullptr;
        case DocShapeKind::Rectangle: {
            QuilletRectangle* rectangle = nullptr;
            if (group) {
                rectangle = group->NewRectangle(0, 0, 0, 0);
            } else {
                auto own = make<QuilletRectangle>(nullptr);
                rectangle = own.get();
                // The raw pointer stays usable after own goes out of scope because standalone
                // refers to the same object; the triangle and the line are handled the same way.
                standalone = own;
            }
            rectangle->SetTextBox_(making.textBox);
            made = rectangle;
            break;
        }
        case DocShapeKind::Ellipse:
            if (group) made = group->NewEllipse(0, 0, 0, 0);
            else standalone = make<QuilletEllipse>(nullptr);
            break;
        case DocShapeKind::Polygon:
            if (group) made = group->NewPolygon(0, 0, 0, 0, making.sides);
            else standalone = QuilletPolygon::initWithSides(nullptr, making.sides);
            break;
        case DocShapeKind::IsoscelesTriangle: {
            QuilletTriangle* triangle = nullptr;
            if (group) {
                triangle = group->NewIsoscelesTriangle(0, 0, 0, 0);
            } else {
                auto own = make<QuilletTriangle>(nullptr);
                triangle = own.get();
                standalone = own;
            }
            // Set for a member and a lone object alike, so both get their apex halfway along the
            // base.
            triangle->SetApexRatio_(0.5);
            made = triangle;
            break;
        }
        case DocShapeKind::RightTriangle:
            if (group) made = group->NewRightAngledTriangle(0, 0, 0, 0, true);
            else standalone = make<QuilletTriangle>(nullptr);
            break;
        case DocShapeKind::Line: {
            TessaryLine* line = nullptr;
            if (group) {
                line = group->NewLine(0, 0, 0, 0);
            } else {
                auto own = make<TessaryLine>(nullptr);
                line = own.get();
                standalone = own;
            }
            // A straight line, connectorType 0, is left as it was made.
            if (making.connectorType) line->SetConnectorType_(making.connectorType);
            if (making.connectionPoint) line->SetConnectionPoint_(0.5);
            made = line;
            break;
        }
        case DocShapeKind::Image:
            if (group) made = group->NewImage(0, 0, 0, 0);
            else standalone = make<TessaryImage>(nullptr);
            break;
        case DocShapeKind::Preset: {
            // The only kind that needs the type number itself: it is looked up as a preset name.
            // The local Ref keeps that string alive while the shape is constructed from it.
            Ref<String> preset = OfficeDocumentHelper::PrstFromMSOSPT(int32_t(type));
            if (group) made = group->NewComplexShape_(0, 0, 0, 0, preset.get());
            else standalone = make<TessaryComplexShape>(nullptr, preset.get());
            break;
        }
    }
    // A lone object has no owner but the local Ref, which ends with this function, so the
    // traverser is given the Ref to hold. A group's member already has its group, and a plain
    // pointer is enough.
    if (standalone) {
        made = standalone.get();
        traverser->SetCurrentShapeHeld(standalone);
    } else {
        traverser->m_pCurrentShape = made;
    }
    return made;
}

}  // namespace

// ReadBody, WriteBody and GetBodyLength must change together: the base part comes first, then four
// bytes, and the length counts exactly those four more.
bool DOCOfficeArtClientAnchor::ReadBody(BaseBinaryInputStream* stream) {
    if (!OfficeArtClientAnchor::ReadBody(stream)) return false;
    clientanchor = readDocClientValue(this, stream, "the anchor index");
    return true;
}

bool DOCOfficeArtClientAnchor::WriteBody(BaseBinaryOutputStream* stream) {
    return OfficeArtClientAnchor::WriteBody(stream) && RirizoReruzu::WriteULong(stream, clientanchor);
}

bool DOCOfficeArtClientAnchor::Match(const OfficeArtBase* other) const {
    return matchDocClientValue<OfficeArtClientAnchor>(*this, other, &DOCOfficeArtClientAnchor::clientanchor);
}

bool DOCOfficeArtClientData::ReadBody(BaseBinaryInputStream* stream) {
    if (!OfficeArtClientData::ReadBody(stream)) return false;
    // The result is dropped on purpose; the read still moves the stream past the four bytes.
    readDocClientValue(this, stream, "the client data");
    return true;
}

bool DOCOfficeArtClientData::WriteBody(BaseBinaryOutputStream* stream) {
    // The zero keeps the written body as long as GetBodyLength says it is.
    return OfficeArtClientData::WriteBody(stream) && RirizoReruzu::WriteULong(stream, 0);
}

bool DOCOfficeArtClientTextbox::ReadBody(BaseBinaryInputStream* stream) {
    if (!OfficeArtClientTextbox::ReadBody(stream)) return false;
    clienttextbox = readDocClientValue(this, stream, "the text-box value");
    return true;
}

bool DOCOfficeArtClientTextbox::WriteBody(BaseBinaryOutputStream* stream) {
    return OfficeArtClientTextbox::WriteBody(stream) && RirizoReruzu::WriteULong(stream, clienttextbox);
}

// Two text-box records with equal base parts still differ when this value does.
bool DOCOfficeArtClientTextbox::Match(const OfficeArtBase* other) const {
    return matchDocClientValue<OfficeArtClientTextbox>(*this, other, &DOCOfficeArtClientTextbox::clienttextbox);
}

bool DocOfficeArtClientData_::ReadBody(BaseBinaryInputStream* stream) {
    if (!OfficeArtClientData::ReadBody(stream)) return false;
    clientdata = readDocClientValue(this, stream, "the client data");
    return true;
}

// Write is overridden here, not WriteBody, so the value follows everything the base's Write puts
// out, header included.
bool DocOfficeArtClientData_::Write(BaseBinaryOutputStream* stream) {
    return OfficeArtClientData::Write(stream) && RirizoReruzu::WriteULong(stream, clientdata);
}

// The constructor calls this, and a virtual call made there stops at this class: an override in a
// derived class would not run at that point. Later calls keep the shape that exists.
void DocOfficeArtInlineSpContainer_::SetupShape() {
    if (!shape) shape = make<DocOfficeArtSpContainer_>();
}

// These three factories decide which client records the container gets; a base record in their
// place would not take up the four extra bytes.
Ref<OfficeArtBase> DOCOfficeArtSpContainer::CreateClientAnchor() { return make<DOCOfficeArtClientAnchor>(); }

Ref<OfficeArtBase> DOCOfficeArtSpContainer::CreateClientData() { return make<DOCOfficeArtClientData>(); }

Ref<OfficeArtBase> DOCOfficeArtSpContainer::CreateClientTextbox() { return make<DOCOfficeArtClientTextbox>(); }

// Does nothing when the shape record, info or its helper is null, so the walk can pass through
// incomplete containers.
void DOCOfficeArtSpContainer::UpdateNextContainerID(OfficeBinaryInfo* info) {
    if (shapeProp && info && info->m_pReadWriteHelper_)
        info->m_pReadWriteHelper_->UpdateNextContainerID(shapeProp->spid);
}

void DOCOfficeArtSpContainer::DoTraverse(OfficeBinaryTraverserBase* visitor) {
    auto* traverser = dynamic_cast<OfficeTraverser*>(visitor);
    // A visitor of another kind gets the base walk alone, and no drawing object is made.
    if (!traverser) {
        OfficeArtSpContainer::DoTraverse(visitor);
        return;
    }
    // The shape type is in the instance field of the record's header. Without a shape record the
    // type counts as 1, which makes a plain rectangle.
    const uint32_t type = shapeProp ? shapeProp->rh.recInstance : 1;
    // Both the type and the flag must agree: a record of type 1 with fGroup set is still made as a
    // rectangle.
    const bool isGroup = shapeProp && type == 0 && shapeProp->fGroup;
    if (isGroup) {
        // A group met inside another is not made its member: groups are pushed, never nested.
        auto group = make<TessaryObjectGroup>(nullptr, shapeProp->fPatriarch);
        group->m_pShapeContainer = this;
        // Shape containers visited while this is the current group get it from GetCurrentGroup and
        // make their objects as its members.
        traverser->PushGroupOntoStack(group.get());
    } else {
        const DocShapeMaking making = docShapeMakingFor(type);
        TessaryGraphicObjectBase* shape = makeDocShapeObject(making, type, traverser->GetCurrentGroup(), traverser);
        if (!shape) return;
        shape->m_pShapeContainer = this;
        // The flips come from the shape record, so the rectangle made without one keeps its own.
        if (shapeProp) {
            shape->SetFlipX_(shapeProp->fFlipH);
            shape->SetFlipY_(shapeProp->fFlipV);
        }
        traverser->SetupShapeFillColor(shapePrimaryOptions.get());
    }
    // Must come last: the group or shape made above has to be in the traverser before the
    // properties are visited.
    OfficeArtSpContainer::DoTraverse(visitor);
}

Ref<OfficeArtSpgrContainerFileBlock> DOCOfficeArtSpgrContainer::CreateOfficeArtSpgrContainerFileBlock() {
    return make<DOCOfficeArtSpgrContainerFileBlock>();
}

// Recurses through the blocks, so shapes in groups at any depth are reached; a block of another
// class is passed over.
void DOCOfficeArtSpgrContainer::UpdateNextContainerID(OfficeBinaryInfo* info) {
    for (const auto& block : rgfb)
        if (auto* docBlock = dynamic_cast<DOCOfficeArtSpgrContainerFileBlock*>(block.get()))
            docBlock->UpdateNextContainerID(info);
}

void DOCOfficeArtSpgrContainerFileBlock::SetupContainedObject() {
    // The base chooses by the header's type through this flavour's factories.
    OfficeArtSpgrContainerFileBlock::SetupContainedObject();
}

// Makes a new container on each call and keeps none, unlike the factories of the drawing container
// below.
Ref<OfficeArtSpgrContainer> DOCOfficeArtSpgrContainerFileBlock::CreateOfficeArtSpgrContainer() {
    return make<DOCOfficeArtSpgrContainer>();
}

Ref<OfficeArtSpContainer> DOCOfficeArtSpgrContainerFileBlock::CreateOfficeArtSpContainer() {
    return make<DOCOfficeArtSpContainer>();
}

// Both casts give null for an empty block or one holding something else, and such a block adds no
// id.
void DOCOfficeArtSpgrContainerFileBlock::UpdateNextContainerID(OfficeBinaryInfo* info) {
    if (auto* shape = dynamic_cast<DOCOfficeArtSpContainer*>(m_pContainedObject_.get()))
        shape->UpdateNextContainerID(info);
    else if (auto* group = dynamic_cast<DOCOfficeArtSpgrContainer*>(m_pContainedObject_.get()))
        group->UpdateNextContainerID(info);
}

// The caller gets a plain pointer; the drawing container stays the owner through its member.
OfficeArtSpgrContainer* DOCOfficeArtDgContainer::CreateGroupShape() {
    if (!groupShape) groupShape = make<DOCOfficeArtSpgrContainer>();
    return groupShape.get();
}

OfficeArtSpContainer* DOCOfficeArtDgContainer::CreateShapeContainer() {
    if (!shape) shape = make<DOCOfficeArtSpContainer>();
    return shape.get();
}

// A drawing without a group shape fails the cast and leaves info unchanged.
void DOCOfficeArtDgContainer::UpdateNextContainerID(OfficeBinaryInfo* info) {
    if (auto* group = dynamic_cast<DOCOfficeArtSpgrContainer*>(groupShape.get())) group->UpdateNextContainerID(info);
}

}  // namespace tsr

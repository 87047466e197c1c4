#include "engine/ooxml/OpenXMLReaderWriter_Shapes.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "engine/containers/XMLTag.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/ooxml/OpenXMLDrawingDigits.h"
#include "engine/ooxml/OpenXMLDrawingNames.h"
#include "engine/ooxml/OpenXMLGrpXfrm.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLNvSpPr.h"
#include "engine/ooxml/OpenXMLReaderWriter_Charts.h"
#include "engine/ooxml/OpenXMLReaderWriter_Diagrams.h"
#include "engine/ooxml/OpenXMLReaderWriter_Fills.h"
#include "engine/ooxml/OpenXMLReaderWriter_Geometry.h"
#include "engine/ooxml/OpenXMLReaderWriter_ShapeTypes.h"
#include "engine/ooxml/OpenXMLReaderWriter_Tables.h"
#include "engine/ooxml/OpenXMLReaderWriter_ThemeColors.h"
#include "engine/ooxml/OpenXMLSetupShapeHelper.h"
#include "engine/ooxml/OpenXMLShapeChildren.h"
#include "engine/presentation/SlideBase.h"
#include "engine/richtext/edit/Document1.h"

namespace tsr::OpenXMLReaderWriter {

namespace {

constexpr double kShapeTreeEmuPerInch = 914400.0;
constexpr double kShapeTreeRadiansPerTurn = 6.28318530717958;

struct ShapeTreeNames {
    Ref<String> sp = String::literal(u"sp");
    Ref<String> cxnSp = String::literal(u"cxnSp");
    Ref<String> pic = String::literal(u"pic");
    Ref<String> grpSp = String::literal(u"grpSp");
    Ref<String> graphicFrame = String::literal(u"graphicFrame");
    Ref<String> aXfrm = String::literal(u"a:xfrm");
    Ref<String> off = String::literal(u"a:off");
    Ref<String> ext = String::literal(u"a:ext");
    Ref<String> x = String::literal(u"x");
    Ref<String> y = String::literal(u"y");
    Ref<String> cx = String::literal(u"cx");
    Ref<String> cy = String::literal(u"cy");
    Ref<String> rot = String::literal(u"rot");
    Ref<String> ln = String::literal(u"a:ln");
    Ref<String> id = String::literal(u"id");
    Ref<String> txBox = String::literal(u"txBox");
    Ref<String> graphic = String::literal(u"a:graphic");
    Ref<String> graphicData = String::literal(u"a:graphicData");
    Ref<String> blipFill = String::literal(u"p:blipFill");
};

const ShapeTreeNames& shapeTreeNames() {
    static const ShapeTreeNames names;
    return names;
}

// An integer attribute in English metric units, as inches; whether it was there (a number beyond
// 32 bits counts as absent). Every shape reads four: plain digits are read inline.
[[gnu::always_inline]] inline bool shapeTreeEmuOf(const XMLAttribute* attribute, double* inches) {
    int32_t value = 0;
    if (!attribute) return false;
    if (!OpenXMLHelper::readDrawingParsedDigits(attribute, &value) &&
        !OpenXMLHelper::readIntegerAttributeOf(attribute, &value))
        return false;
    *inches = value / kShapeTreeEmuPerInch;
    return true;
}
bool shapeTreeEmuAttribute(const XMLTag* tag, const String* name, double* inches) {
    return shapeTreeEmuOf(OpenXMLHelper::drawingAttributeNamed(tag, name), inches);
}

double shapeTreeRadians(double degrees) { return degrees / 360.0 * kShapeTreeRadiansPerTurn; }

// A child coordinate or length in drawing space; without a transform the drawing's own space.
double shapeTreeChildX(const OpenXMLGrpXfrm* transform, double x) {
    return transform ? transform->TransformChildX(x) : x;
}
double shapeTreeChildY(const OpenXMLGrpXfrm* transform, double y) {
    return transform ? transform->TransformChildY(y) : y;
}
double shapeTreeChildCx(const OpenXMLGrpXfrm* transform, double cx) {
    return transform ? transform->TransformChildCx(cx) : cx;
}
double shapeTreeChildCy(const OpenXMLGrpXfrm* transform, double cy) {
    return transform ? transform->TransformChildCy(cy) : cy;
}

// MatchFullName with the element's own prefix: a parsed name is compared in place.
bool shapeTreeKindIs(const XMLTag* tag, std::u16string_view prefix, const String* local) {
    const String* nameOverride = tag->NameOverride();
    if (nameOverride && !nameOverride->empty()) return tag->MatchFullName(tag->GetNamespace().get(), local);
    const size_t start = prefix.empty() ? 0 : prefix.size() + 1;
    if (OpenXMLHelper::drawingNameLengthRulesOut(tag, start + local->length())) return false;
    const std::u16string_view name = tag->NameView();
    return name.size() == start + local->length() && name.substr(start) == local->view();
}

uint32_t groupNestingDepth(const OpenXMLGrpXfrm* transform) {
    uint32_t depth = 0;
    for (; transform; transform = transform->m_pOpenXMLGrpXfrm) ++depth;
    return depth;
}

// A diagram shape's txXfrm gives its text rectangle in the drawing part's own coordinates; it is
// brought into the box's space through the same group transform as the box, so that the insets
// are distances inside the box. A rectangle reaching outside the box gives an inset of 0 there.
void setupShapeTextTransform(TessaryGraphicObjectBase* shape, TessaryDocumentObject* text, XMLTag* txXfrm,
                             OpenXMLGrpXfrm* groupTransform) {
    const ShapeTreeNames& names = shapeTreeNames();
    double left = 0, top = 0, right = 0, bottom = 0;
    shape->GetExtent(&left, &top, &right, &bottom);
    double topInset = text->GetTopInset();
    double leftInset = text->GetLeftInset();
    if (const XMLTag* off = txXfrm->FindSubTag(names.off.get(), 0)) {
        double x = 0, y = 0;
        if (shapeTreeEmuAttribute(off, names.y.get(), &y)) {
            topInset = std::max(0.0, shapeTreeChildY(groupTransform, y) - top);
            text->SetTopInset_(topInset);
        }
        if (shapeTreeEmuAttribute(off, names.x.get(), &x)) {
            leftInset = std::max(0.0, shapeTreeChildX(groupTransform, x) - left);
            text->SetLeftInset_(leftInset);
        }
    }
    if (const XMLTag* ext = txXfrm->FindSubTag(names.ext.get(), 0)) {
        double cx = 0, cy = 0;
        if (shapeTreeEmuAttribute(ext, names.cy.get(), &cy))
            text->SetBottomInset_(std::max(0.0, (bottom - top) - shapeTreeChildCy(groupTransform, cy) - topInset));
        if (shapeTreeEmuAttribute(ext, names.cx.get(), &cx))
            text->SetRightInset_(std::max(0.0, (right - left) - shapeTreeChildCx(groupTransform, cx) - leftInset));
    }
    if (const OpenXMLHelper::AttributeText rot = OpenXMLHelper::attributeText(txXfrm, names.rot.get()))
        shape->SetTextRotation_(shapeTreeRadians(OpenXMLHelper::angleFromText(rot.text)));
}

void setupShapeText(TessaryGraphicObjectBase* shape, const DrawingShapeChildren& children, OpenXMLNvSpPr* nvSpPr,
                    OpenXMLGrpXfrm* groupTransform, OpenXMLSetupShapeHelper* hook, ObjectRef* themeFont,
                    ObjectRef* fontRef) {
    XMLTag* txBody = children.txBody;
    if (!txBody) return;
    const Ref<TessaryDocumentObject> text = shape->GetEmbeddedText(true);
    if (!text) return;
    SetupShapeAlignment(text.get(), hook, txBody, nvSpPr);
    SetupShapeInsets(text.get(), hook, txBody, nvSpPr);
    SetupShapeWrapText(text.get(), hook, txBody, nvSpPr);
    if (hook) {
        const Ref<Document1> document = hook->DocumentFromTxBody_(txBody, nvSpPr, cast<XMLTag>(themeFont->Object()),
                                                                  cast<XMLTag>(fontRef->Object()));
        if (document) text->SetDocument_(document.get());
    }
    if (children.txXfrm) setupShapeTextTransform(shape, text.get(), children.txXfrm, groupTransform);
}

// nvSpPr/cNvSpPr's txBox into a rectangle.
void setupShapeTextBoxOf(TessaryObjectBase* object, const XMLTag* nvSpPr, std::u16string_view prefix) {
    auto* rectangle = drawingObjectAs<QuilletRectangle>(object);
    if (!rectangle) return;
    const XMLTag* cNvSpPr = OpenXMLHelper::findDrawingChild(nvSpPr, prefix, u"cNvSpPr");
    if (cNvSpPr) rectangle->SetTextBox_(OpenXMLHelper::GetAttributeBoolean(cNvSpPr, shapeTreeNames().txBox.get()));
}

// setupShapeTextBoxOf for a rectangle just made, whose flag is off: only a child of nvSpPr that
// holds attributes and may be named cNvSpPr can turn it on. Most shapes have none (cNvPr's name
// is of another length), and then the child is not looked for by name.
void setupReadShapeTextBoxOf(TessaryObjectBase* object, const XMLTag* nvSpPr, std::u16string_view prefix) {
    if (!nvSpPr || !drawingObjectAs<QuilletRectangle>(object)) return;
    const size_t length = (prefix.empty() ? 0 : prefix.size() + 1) + std::u16string_view(u"cNvSpPr").size();
    for (uint32_t i = 0, n = nvSpPr->GetSubTagCount(); i < n; ++i) {
        const XMLTag* child = nvSpPr->GetSubTag(i);
        if (child && child->GetAttributeCount() != 0 && !OpenXMLHelper::drawingNameLengthRulesOut(child, length))
            return setupShapeTextBoxOf(object, nvSpPr, prefix);
    }
}

// The non-visual properties object the hooks are handed for a shape. A shape tree's shapes share
// one, set up anew for each, while nothing but the reader holds it: one a hook kept stays as it
// is, and the next shape gets a new one.
OpenXMLNvSpPr* shapeTreeNvSpPrFor(XMLTag* shapeTag, Ref<OpenXMLNvSpPr>* shared) {
    if (*shared && (*shared)->isSolelyOwned()) {
        (*shared)->Reset(shapeTag);
        return shared->get();
    }
    *shared = make<OpenXMLNvSpPr>(shapeTag);
    return shared->get();
}

// The object made, held by the container (none when the element gave none).
TessaryObjectBase* addDrawnShapeToContainer(XMLTag* shapeTag, std::u16string_view prefix, bool isPicture, bool isShape,
                                            Object* owner, DrawingObjectList* container, OpenXMLGrpXfrm* groupTransform,
                                            OpenXMLSetupShapeHelper* hook, MutableDictionary* idMap,
                                            Ref<OpenXMLNvSpPr>* sharedNvSpPr) {
    OpenXMLNvSpPr* const nvSpPr = shapeTreeNvSpPrFor(shapeTag, sharedNvSpPr);
    // The shape's children, and spPr's, are looked at once here for every reader below, and the
    // hooks find them on the hook object.
    const DrawingShapeChildren children = drawingShapeChildren(shapeTag, prefix);
    struct ShapeBeingReadScope {
        OpenXMLSetupShapeHelper* hook;
        OpenXMLSetupShapeHelper::ShapeBeingRead previous;
        ~ShapeBeingReadScope() {
            if (hook) hook->SetShapeBeingRead(previous.m_pShapeTag, previous.m_pChildren);
        }
    } scope = {hook, hook ? hook->SetShapeBeingRead(shapeTag, &children) : OpenXMLSetupShapeHelper::ShapeBeingRead{}};
    ObjectRef spPrHolder(Ref<Object>(children.spPr));
    XMLTag* const custGeom = children.properties.custGeom;
    Ref<TessaryObjectBase> object = custGeom ? readCustGeomPaths(owner, custGeom, children.spPr) : nullptr;
    if (!object) {
        const Ref<String> prst = hook ? hook->GetShapePrst(shapeTag, nvSpPr, &spPrHolder) : nullptr;
        if (isPicture) object = make<TessaryImage>(owner);
        else if (prst) object = GetShapeFromPrst_(owner, prst.get());
    }
    auto* shape = cast<TessaryGraphicObjectBase>(object.get());
    if (!shape) return nullptr;
    // The hook may answer with another element's spPr (a placeholder's): its children then.
    XMLTag* spPr = spPrHolder.Object() == children.spPr ? children.spPr : cast<XMLTag>(spPrHolder.Object());
    const DrawingSpPrChildren properties = spPr == children.spPr ? children.properties : drawingSpPrChildren(spPr);
    if (idMap && cast<Slide>(owner)) {
        if (const XMLTag* cNvPr = GetNonVisualCanvasPropertiesTag(shapeTag)) {
            if (Ref<String> id = cNvPr->GetUnquotedAttributeValue(shapeTreeNames().id.get()))
                idMap->setObjectForKey(object, id);
        }
    }
    shape->m_pXMLShapeTag = shapeTag;
    // The container's reference is the one the object keeps; the reader goes on through `shape`.
    container->push_back(std::move(object));
    setupReadShapeTextBoxOf(shape, children.nvSpPr, prefix);
    if (hook) hook->SetupShapeTransform(shape, shapeTag, nvSpPr, groupTransform);
    setupShapeAdjustorsOfPrstGeom(shape, properties.prstGeom);
    OpenXMLDocument* document = hook ? hook->GetOpenXMLDocument() : nullptr;
    // Asked of the hook once for the fill, the line and the style's line.
    XMLTag* clrMap = hook ? hook->FindXMLClrMapTag() : nullptr;
    // The style's font is asked for by the text alone: a shape without one takes no reference to it.
    ObjectRef themeFont;
    ObjectRef fontRef;
    const bool readsText = isShape && children.txBody;
    setupShapeFromStyleOf(document, shape, children.style, properties.grpFill != nullptr,
                          readsText ? &themeFont : nullptr, readsText ? &fontRef : nullptr, hook, clrMap);
    // Explicit fill and line come after the style, so they replace what it gave.
    XMLTag* shapeBlipFill = children.blipFill;
    if (!shapeBlipFill && children.alternateContent)
        shapeBlipFill = OpenXMLHelper::FindSubTagOrFallback(shapeTag, shapeTreeNames().blipFill.get());
    setupShapeFillOf(shapeBlipFill, spPr, properties, shape, hook, clrMap);
    if (properties.ln) setupShapeLineWithClrMap(document, shape, properties.ln, nullptr, hook, clrMap);
    if (readsText) setupShapeText(shape, children, nvSpPr, groupTransform, hook, &themeFont, &fontRef);
    return shape;
}

// AddShapeToContainer's object borrowed from the container, the shape tree's non-visual properties
// object shared.
TessaryObjectBase* addShapeToContainerSharing(XMLTag* shapeTag, Object* owner, DrawingObjectList* container,
                                              OpenXMLGrpXfrm* groupTransform, OpenXMLSetupShapeHelper* hook,
                                              MutableDictionary* idMap, Ref<OpenXMLNvSpPr>* sharedNvSpPr) {
    if (!shapeTag || !container) return nullptr;
    // The element's own prefix, so every name below matches; read in place for every shape. A
    // parsed name (one the program did not set) is looked at once for its prefix and its kind.
    const bool parsedName = !shapeTag->NameOverride();
    const std::u16string_view name =
        shapeTag->NameIsParsedSlice()
            ? std::u16string_view(shapeTag->ParsedText() + shapeTag->m_uiNameOffset, shapeTag->m_uiNameLength)
        : parsedName ? shapeTag->NameView()
                     : std::u16string_view();
    const size_t colon = name.find(u':');
    const std::u16string_view prefix = !parsedName                          ? shapeTag->NamespaceView()
                                       : colon == std::u16string_view::npos ? std::u16string_view()
                                                                            : name.substr(0, colon);
    const std::u16string_view local = parsedName ? name.substr(prefix.empty() ? 0 : prefix.size() + 1) : name;
    // A parsed name is compared with the kind's text of known length; the strings are for names
    // the program set.
    const auto isNamed = [&]<size_t N>(const char16_t(&kind)[N], const Ref<String> ShapeTreeNames::*kindName) {
        return parsedName ? local.size() == N - 1 && OpenXMLHelper::drawingUnitsAre(local.data(), kind)
                          : shapeTreeKindIs(shapeTag, prefix, (shapeTreeNames().*kindName).get());
    };
    const bool isShape = isNamed(u"sp", &ShapeTreeNames::sp);
    const bool isPicture = !isShape && isNamed(u"pic", &ShapeTreeNames::pic);
    if (isShape || isPicture || isNamed(u"cxnSp", &ShapeTreeNames::cxnSp)) {
        return addDrawnShapeToContainer(shapeTag, prefix, isPicture, isShape, owner, container, groupTransform, hook,
                                        idMap, sharedNvSpPr);
    }
    if (isNamed(u"grpSp", &ShapeTreeNames::grpSp)) {
        const Ref<OpenXMLGrpXfrm> transform = make<OpenXMLGrpXfrm>(groupTransform);
        const XMLTag* grpSpPr = OpenXMLHelper::findDrawingChild(shapeTag, prefix, u"grpSpPr");
        if (const XMLTag* xfrm = grpSpPr ? grpSpPr->FindSubTag(shapeTreeNames().aXfrm.get(), 0) : nullptr)
            OpenXMLHelper::GetGroupTransformValues(xfrm, transform.get());
        const Ref<TessaryObjectGroup> group = make<TessaryObjectGroup>(owner, false);
        group->m_pXMLGroupTag = shapeTag;
        container->push_back(group);
        if (groupNestingDepth(groupTransform) < kMaxShapeTreeGroupNesting)
            AddShapesToContainer(shapeTag, group.get(), &group->GetSubObjects(), transform.get(), hook, idMap);
        return nullptr;
    }
    if (isNamed(u"graphicFrame", &ShapeTreeNames::graphicFrame)) {
        const Ref<OpenXMLGrpXfrm> transform = make<OpenXMLGrpXfrm>(groupTransform);
        if (const XMLTag* xfrm = OpenXMLHelper::findDrawingChild(shapeTag, prefix, u"xfrm"))
            OpenXMLHelper::GetGraphicFrameTransformValues(xfrm, transform.get());
        AddGraphicFrameShapesToSlide(shapeTag, owner, container, transform.get(), hook, idMap);
    }
    return nullptr;
}

}  // namespace

namespace {

// Bytes of a shape's element objects and of its text asked for ahead: a shape with a fill, a line
// and a style is about 4 KB of each.
constexpr size_t kShapeTreePrefetchBytes = 6 * 1024;
constexpr size_t kShapeTreeCacheLine = 64;

// The reader's time goes mostly to the first touch of each element the parse made, long out of
// the caches by then. The parse lays a part's elements out in document order, after the element
// that holds them, and each name is a slice of the part's text: while one shape is read, the
// memory of the next is asked for. Without it the read of 10,000 shapes took about 1.4 times as
// long; asking two shapes ahead, or for twice as much, measured no different.
void prefetchNextShapeTree(const XMLTag* current, const XMLTag* next) {
    if (!current || !next) return;
    // Addresses past the objects themselves: counted as integers, asked for only (a prefetch
    // never faults).
    const uintptr_t elements = reinterpret_cast<uintptr_t>(next);
    const uintptr_t text = reinterpret_cast<uintptr_t>(current->NameView().data());
    // Unrolled: the loop's add, compare and branch were as many instructions as the requests.
#pragma GCC unroll 8
    for (size_t offset = 0; offset < kShapeTreePrefetchBytes; offset += kShapeTreeCacheLine) {
        __builtin_prefetch(reinterpret_cast<const void*>(elements + offset));
        if (text) __builtin_prefetch(reinterpret_cast<const void*>(text + offset));
    }
}

// The walk on its own: with the shared object's release in the same function, the compiler kept
// less of the walk in registers around the prefetches.
[[gnu::noinline]] void addShapesSharing(XMLTag* parentTag, Object* owner, DrawingObjectList* container,
                                        OpenXMLGrpXfrm* groupTransform, OpenXMLSetupShapeHelper* hook,
                                        MutableDictionary* idMap, Ref<OpenXMLNvSpPr>* sharedNvSpPr) {
    const uint32_t count = parentTag->GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* shapeTag = parentTag->GetSubTag(i);
        if (i + 1 < count) prefetchNextShapeTree(shapeTag, parentTag->GetSubTag(i + 1));
        addShapeToContainerSharing(shapeTag, owner, container, groupTransform, hook, idMap, sharedNvSpPr);
    }
}

}  // namespace

void AddShapesToContainer(XMLTag* parentTag, Object* owner, DrawingObjectList* container,
                          OpenXMLGrpXfrm* groupTransform, OpenXMLSetupShapeHelper* hook, MutableDictionary* idMap) {
    if (!parentTag || !container) return;
    // A group's list starts empty and takes its members one by one: room for them all at once
    // (the element's other children make it a little more than needed).
    if (container->empty()) container->reserve(parentTag->GetSubTagCount());
    Ref<OpenXMLNvSpPr> sharedNvSpPr;
    addShapesSharing(parentTag, owner, container, groupTransform, hook, idMap, &sharedNvSpPr);
}

Ref<TessaryObjectBase> AddShapeToContainer(XMLTag* shapeTag, Object* owner, DrawingObjectList* container,
                                           OpenXMLGrpXfrm* groupTransform, OpenXMLSetupShapeHelper* hook,
                                           MutableDictionary* idMap) {
    return Ref<TessaryObjectBase>(addShapeToContainerOf(shapeTag, owner, container, groupTransform, hook, idMap));
}

TessaryObjectBase* addShapeToContainerOf(XMLTag* shapeTag, Object* owner, DrawingObjectList* container,
                                         OpenXMLGrpXfrm* groupTransform, OpenXMLSetupShapeHelper* hook,
                                         MutableDictionary* idMap) {
    Ref<OpenXMLNvSpPr> nvSpPr;
    return addShapeToContainerSharing(shapeTag, owner, container, groupTransform, hook, idMap, &nvSpPr);
}

void AddGraphicFrameShapesToSlide(XMLTag* frameTag, Object* owner, DrawingObjectList* container,
                                  OpenXMLGrpXfrm* frameTransform, OpenXMLSetupShapeHelper* hook,
                                  MutableDictionary* idMap) {
    if (!frameTag || !container) return;
    const ShapeTreeNames& names = shapeTreeNames();
    const XMLTag* graphic = frameTag->FindSubTag(names.graphic.get(), 0);
    const XMLTag* graphicData = graphic ? graphic->FindSubTag(names.graphicData.get(), 0) : nullptr;
    if (!graphicData) return;
    static const Ref<String> tbl = String::literal(u"a:tbl");
    static const Ref<String> chart = String::literal(u"c:chart");
    static const Ref<String> relIds = String::literal(u"dgm:relIds");
    static const Ref<String> alternateContent = String::literal(u"mc:AlternateContent");
    if (XMLTag* found = graphicData->FindSubTag(tbl.get(), 0))
        AddTableToContainer(frameTag, found, owner, container, frameTransform, hook);
    else if (XMLTag* found = graphicData->FindSubTag(chart.get(), 0))
        AddChartToContainer(frameTag, found, owner, container, frameTransform, hook);
    else if (XMLTag* found = graphicData->FindSubTag(relIds.get(), 0))
        AddDiagramToContainer(frameTag, found, owner, container, frameTransform, hook, idMap);
    else if (XMLTag* found = graphicData->FindSubTag(alternateContent.get(), 0))
        AddAlternateContentToContainer(frameTag, owner, container, frameTransform, hook, idMap, found);
    else if (XMLTag* found = graphicData->FindSubTag(String::literal(u"p:oleObj").get(), 0)) {
        // The newer form holds its preview as a picture of its own; the older names it in the
        // page's legacy drawing.
        if (XMLTag* picture = found->FindSubTag(String::literal(u"p:pic").get(), 0))
            AddShapeToContainer(picture, owner, container, frameTransform, hook, idMap);
        else AddLegacyDrawingPreviewToContainer(frameTag, found, owner, container, frameTransform, hook);
    }
}

bool SetupShapeTransform(TessaryObjectBase* object, XMLTag* shapeTag, OpenXMLGrpXfrm* groupTransform) {
    if (!object || !shapeTag) return false;
    const ShapeTreeNames& names = shapeTreeNames();
    const XMLTag* spPr = OpenXMLHelper::findDrawingChild(shapeTag, shapeTag->NamespaceView(), u"spPr");
    XMLTag* xfrm = spPr ? spPr->FindSubTag(names.aXfrm.get(), 0) : nullptr;
    if (!xfrm) return false;
    DoSetupShapeTransform(object, xfrm, groupTransform);
    return true;
}

namespace {

// The preset shapes keep their corners and do nothing else when they are set: for them an offset
// followed by an extent is stored once, where the offset was stored on its own first, read back
// and stored again with the extent.
bool shapeTreeCornersAreStoredOnly(TessaryObjectBase* object) {
    return drawingObjectAs<QuilletRectangle>(object) || drawingObjectAs<TessaryComplexShape>(object) ||
           drawingObjectAs<QuilletEllipse>(object) || drawingObjectAs<QuilletTriangle>(object) ||
           drawingObjectAs<TessaryLine>(object);
}

}  // namespace

void DoSetupShapeTransform(TessaryObjectBase* object, XMLTag* xfrmTag, OpenXMLGrpXfrm* groupTransform) {
    if (!object || !xfrmTag) return;
    // Every shape has a transform: its attributes and children, and theirs, are each looked at once.
    struct Found {
        const XMLAttribute* rot = nullptr;
        const XMLAttribute* flipH = nullptr;
        const XMLAttribute* flipV = nullptr;
        const XMLAttribute* x = nullptr;
        const XMLAttribute* y = nullptr;
        XMLTag* off = nullptr;
        XMLTag* ext = nullptr;
    } found;
    static constexpr DrawingAttributeSlot<Found> kXfrmAttributes[] = {
        {u"rot", &Found::rot}, {u"flipH", &Found::flipH}, {u"flipV", &Found::flipV}};
    static constexpr DrawingChildSlot<Found> kXfrmChildren[] = {{u"a:off", &Found::off}, {u"a:ext", &Found::ext}};
    // a:off's x and y; a:ext's cx and cy go into the same two fields.
    static constexpr DrawingAttributeSlot<Found> kOffAttributes[] = {{u"x", &Found::x}, {u"y", &Found::y}};
    static constexpr DrawingAttributeSlot<Found> kExtAttributes[] = {{u"cx", &Found::x}, {u"cy", &Found::y}};
    static constexpr auto kXfrmAttributeIndex = drawingNameIndex(kXfrmAttributes);
    static constexpr auto kXfrmChildIndex = drawingNameIndex(kXfrmChildren);
    static constexpr auto kOffAttributeIndex = drawingNameIndex(kOffAttributes);
    static constexpr auto kExtAttributeIndex = drawingNameIndex(kExtAttributes);
    // Most transforms have a rotation alone or no attribute.
    const XMLAttributeList& attributes = xfrmTag->m_pAttributes;
    if (attributes.count() == 1 && OpenXMLHelper::drawingParsedNameIs(attributes[0], u"rot")) found.rot = attributes[0];
    else if (attributes.count() != 0) findFirstDrawingAttributes(xfrmTag, kXfrmAttributes, kXfrmAttributeIndex, &found);
    findFirstDrawingPairAsWritten(xfrmTag, u"a:off", u"a:ext", kXfrmChildren, kXfrmChildIndex, &found);
    if (found.rot) object->SetRotation_(shapeTreeRadians(OpenXMLHelper::angleAttributeOf(found.rot)));
    if (found.flipH) object->SetFlipX_(OpenXMLHelper::boolFromText(OpenXMLHelper::attributeTextOf(found.flipH).text));
    if (found.flipV) object->SetFlipY_(OpenXMLHelper::boolFromText(OpenXMLHelper::attributeTextOf(found.flipV).text));
    const bool storedOnce = found.off && found.ext && shapeTreeCornersAreStoredOnly(object);
    double left = 0, top = 0;
    if (found.off) {
        findFirstDrawingPairAsWritten(found.off, u"x", u"y", kOffAttributes, kOffAttributeIndex, &found);
        double x = 0, y = 0;
        shapeTreeEmuOf(found.x, &x);
        shapeTreeEmuOf(found.y, &y);
        left = shapeTreeChildX(groupTransform, x);
        top = shapeTreeChildY(groupTransform, y);
        if (!storedOnce) object->SetPosition_(left, top);
    }
    if (found.ext) {
        found.x = found.y = nullptr;
        findFirstDrawingPairAsWritten(found.ext, u"cx", u"cy", kExtAttributes, kExtAttributeIndex, &found);
        double cx = 0, cy = 0;
        shapeTreeEmuOf(found.x, &cx);
        shapeTreeEmuOf(found.y, &cy);
        cx = shapeTreeChildCx(groupTransform, cx);
        cy = shapeTreeChildCy(groupTransform, cy);
        if (!storedOnce) object->GetExtent(&left, &top, nullptr, nullptr);
        object->SetExtent_(left, top, left + cx, top + cy);
    }
}

void SetupShapeAlignment(TessaryDocumentObject* text, OpenXMLSetupShapeHelper* hook, XMLTag* txBodyTag,
                         OpenXMLNvSpPr* nvSpPr) {
    if (text && hook) text->SetTextAlignment_(hook->GetETAT(txBodyTag, nvSpPr));
}

void SetupShapeInsets(TessaryDocumentObject* text, OpenXMLSetupShapeHelper* hook, XMLTag* txBodyTag,
                      OpenXMLNvSpPr* nvSpPr) {
    if (!text || !hook) return;
    text->SetLeftInset_(hook->GetLeftInset(txBodyTag, nvSpPr));
    text->SetRightInset_(hook->GetRightInset(txBodyTag, nvSpPr));
    text->SetTopInset_(hook->GetTopInset(txBodyTag, nvSpPr));
    text->SetBottomInset_(hook->GetBottomInset(txBodyTag, nvSpPr));
}

void SetupShapeWrapText(TessaryDocumentObject* text, OpenXMLSetupShapeHelper* hook, XMLTag* txBodyTag,
                        OpenXMLNvSpPr* nvSpPr) {
    if (!text || !hook) return;
    text->SetWrapText_(hook->GetWrapText(txBodyTag, nvSpPr));
    text->SetShapeGrowsToText_(hook->GetShapeGrowsToText(txBodyTag, nvSpPr));
    // The fit the file was saved with, which the text's sizes and spacing were read at.
    text->SetShrinkTextOnOverflow_(hook->GetShrinkTextOnOverflow(txBodyTag, nvSpPr));
    text->SetTextFit_(hook->GetFontScale(txBodyTag, nvSpPr), hook->GetLineSpacingReduction(txBodyTag, nvSpPr));
}

void SetupShapeTextBox(TessaryObjectBase* object, XMLTag* shapeTag) {
    if (!shapeTag) return;
    const std::u16string_view prefix = shapeTag->NamespaceView();
    setupShapeTextBoxOf(object, OpenXMLHelper::findDrawingChild(shapeTag, prefix, u"nvSpPr"), prefix);
}

XMLTag* GetNonVisualCanvasPropertiesTag(XMLTag* shapeTag) {
    if (!shapeTag) return nullptr;
    const ShapeTreeNames& names = shapeTreeNames();
    const std::u16string_view prefix = shapeTag->NamespaceView();
    const bool picture = shapeTreeKindIs(shapeTag, prefix, names.pic.get());
    const XMLTag* group = OpenXMLHelper::findDrawingChild(shapeTag, prefix, picture ? u"nvPicPr" : u"nvSpPr");
    return OpenXMLHelper::findDrawingChild(group, prefix, u"cNvPr");
}

Ref<String> readShapePrstThroughHook(OpenXMLSetupShapeHelper* hook, XMLTag* shapeTag, ObjectRef* spPrHolder) {
    const DrawingShapeChildren* children = hook ? hook->ShapeChildrenBeingRead(shapeTag) : nullptr;
    if (!children) return OpenXMLHelper::GetShapePrst(shapeTag, spPrHolder);
    // The reader hands in the holder with this spPr already in it: no reference is taken and
    // dropped again for every shape.
    if (spPrHolder && spPrHolder->Object() != children->spPr) spPrHolder->SetRef(Ref<Object>(children->spPr));
    static constexpr std::u16string_view kPrst = u"prst";
    const XMLTag* prstGeom = children->properties.prstGeom;
    if (!prstGeom) return nullptr;
    // The geometry nearly always holds its preset's name alone.
    const XMLAttributeList& attributes = prstGeom->m_pAttributes;
    const XMLAttribute* attribute =
        attributes.count() == 1 && OpenXMLHelper::drawingParsedNameIs(attributes[0], u"prst")
            ? attributes[0]
            : OpenXMLHelper::drawingAttributeNamedText(prstGeom, kPrst);
    if (!attribute) return nullptr;
    // A listed name as written needs no string of its own; anything else (a character reference
    // among them) is read as GetUnquotedAttributeValue reads it.
    Ref<String> decoded;
    const std::u16string_view text = OpenXMLHelper::attributeTextInPlace(attribute, &decoded);
    if (!decoded && !text.empty()) {
        if (Ref<String> shared = sharedPresetName(text)) return shared;
    }
    return attribute->GetUnquotedValue(true);
}

bool setupShapeTransformThroughHook(OpenXMLSetupShapeHelper* hook, TessaryObjectBase* object, XMLTag* shapeTag,
                                    OpenXMLGrpXfrm* groupTransform) {
    const DrawingShapeChildren* children = hook ? hook->ShapeChildrenBeingRead(shapeTag) : nullptr;
    if (!children) return SetupShapeTransform(object, shapeTag, groupTransform);
    if (!object || !children->properties.xfrm) return false;
    DoSetupShapeTransform(object, children->properties.xfrm, groupTransform);
    return true;
}

}  // namespace tsr::OpenXMLReaderWriter

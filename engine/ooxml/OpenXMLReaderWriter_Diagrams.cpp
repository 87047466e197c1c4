/*
 * Turns graphic frames that hold something other than an ordinary shape into drawing objects: a
 * diagram, the fallback object of alternate content, or the preview picture of an older embedded
 * object. A diagram goes into the container first, its data, layout, style and colour parts are
 * then parsed through relationship ids, and its visible shapes are read last, because the way to
 * them leads through the parsed data model. The helper's current part path is the state these
 * steps share, since ids and relative targets are resolved against it. A part or relationship that
 * is not there ends its step quietly, so a frame can give an object with less in it, or none.
 */
#include "engine/ooxml/OpenXMLReaderWriter_Diagrams.h"

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLTag.h"
#include "engine/containers/ZipFile.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/ooxml/OpenXMLDocument.h"
#include "engine/ooxml/OpenXMLGrpXfrm.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLReaderWriter_Fills.h"
#include "engine/ooxml/OpenXMLSetupShapeHelper.h"
#include "engine/ooxml/Relationships.h"
#include "engine/ooxml/diagrams/DML_DiagramData.h"
#include "engine/ooxml/diagrams/DML_DiagramRoots.h"

namespace tsr::OpenXMLReaderWriter {

namespace {

// The part a relationship Id of the part being read names, loaded against its folder; the
// target is answered too.
Ref<XMLDocument> diagramPartForId(OpenXMLSetupShapeHelper* hook, const String* id, Ref<String>* targetOut = nullptr) {
    // A null id is the ordinary case of an attribute the element does not carry, so callers pass
    // the result of their attribute lookup on unchecked and take null as "no such part".
    OpenXMLDocument* document = hook ? hook->GetOpenXMLDocument() : nullptr;
    if (!document || !id) return nullptr;
    const Ref<Relationships> relationships = hook->GetRelationships();
    String* target = relationships ? relationships->GetTargetForID(id) : nullptr;
    if (!target) return nullptr;
    // Written before the part is loaded, so the target can be set although the answer is null.
    if (targetOut) *targetOut = target;
    const Ref<String> startPath = hook->GetContainerStartPath();
    return document->GetXMLDocumentFromZippedFileEx(startPath.get(), target);
}

// The attribute is asked for by prefix and local name, so "dm" finds r:dm. The result is null when
// the element has no such attribute.
Ref<String> diagramRelId(const XMLTag* relIds, const char16_t* localName) {
    static const Ref<String> r = String::literal(u"r");
    return relIds->GetUnquotedAttributeValueEx(r.get(), String::literal(localName).get());
}

}  // namespace

void AddDiagramToContainer(XMLTag* frameTag, XMLTag* relIdsTag, Object* owner, DrawingObjectList* container,
                           OpenXMLGrpXfrm* frameTransform, OpenXMLSetupShapeHelper* hook, MutableDictionary* idMap) {
    if (!relIdsTag || !container) return;
    const Ref<TessaryDiagram> diagram = make<TessaryDiagram>(owner);
    diagram->m_pXMLShapeTag = frameTag;
    // Added before any part is read: the frame keeps its place among the container's objects even
    // if every part turns out to be missing.
    container->push_back(diagram);
    if (frameTransform)
        diagram->SetExtent_(frameTransform->GetLeft(), frameTransform->GetTop(), frameTransform->GetRight(),
                            frameTransform->GetBottom());
    // The four parts are independent of one another. One that cannot be loaded leaves its own
    // field as it was and the next is still tried. Each parser takes the document over.
    if (Ref<XMLDocument> part = diagramPartForId(hook, diagramRelId(relIdsTag, u"dm").get()))
        diagram->m_pDataModel = DML_21_4_dataModel::ParseDataModelDocument(std::move(part), nullptr);
    if (Ref<XMLDocument> part = diagramPartForId(hook, diagramRelId(relIdsTag, u"lo").get()))
        diagram->m_pLayoutDef = DML_21_4_layoutDef::ParseLayoutDef(std::move(part), nullptr);
    if (Ref<XMLDocument> part = diagramPartForId(hook, diagramRelId(relIdsTag, u"qs").get()))
        diagram->m_pStyleDef = DML_21_4_styleDef::ParseStyleDef(std::move(part), nullptr);
    if (Ref<XMLDocument> part = diagramPartForId(hook, diagramRelId(relIdsTag, u"cs").get()))
        diagram->m_pColorsDef = DML_21_4_colorsDef::ParseColorsDef(std::move(part), nullptr);
    // Has to come after the data model is parsed, as the drawing part's id is read from
    // m_pDataModel.
    SetupDiagramShapes(diagram.get(), frameTransform, hook, idMap);
}

// Goes through the points in the order of the data model's list and joins the runs of each a:p
// into one entry. A paragraph with the runs "Net " and "sales" gives the single entry "Net sales",
// and a paragraph without text gives no entry. A missing diagram, model or point list gives an
// empty result.
std::vector<std::u16string> DiagramDataParagraphs(const TessaryDiagram* diagram) {
    std::vector<std::u16string> paragraphs;
    const auto* model = diagram ? cast<DML_21_4_dataModel>(diagram->m_pDataModel.get()) : nullptr;
    if (!model || !model->m_ptLst) return paragraphs;
    for (const Ref<DML_21_4_pt>& point : model->m_ptLst->m_pPts) {
        // A point that states no type is a node. A null point also gets "node" here, only to keep
        // this line from reading through it; the next line drops it.
        const std::u16string_view type = point && point->m_psType ? point->m_psType->view() : u"node";
        if (!point || !point->m_t || !point->m_t->m_pXMLTag || (type != u"node" && type != u"asst")) continue;
        const XMLTag* body = point->m_t->m_pXMLTag;
        for (uint32_t p = 0; p < body->GetSubTagCount(); ++p) {
            const XMLTag* paragraph = body->GetSubTag(p);
            if (paragraph->NameView() != u"a:p") continue;
            std::u16string text;
            for (uint32_t r = 0; r < paragraph->GetSubTagCount(); ++r) {
                const XMLTag* run = paragraph->GetSubTag(r);
                // A field (a:fld) carries its shown text in a:t just as a run does, so both are
                // read alike. Children with other names add nothing to the paragraph.
                if (run->NameView() != u"a:r" && run->NameView() != u"a:fld") continue;
                for (uint32_t t = 0; t < run->GetSubTagCount(); ++t)
                    if (run->GetSubTag(t)->NameView() == u"a:t")
                        if (const Ref<String> piece = run->GetSubTag(t)->GetCText(true)) text += piece->view();
            }
            if (!text.empty()) paragraphs.push_back(std::move(text));
        }
    }
    return paragraphs;
}

// Follows a chain: data model, extension, dsp:dataModelExt, its relId, the drawing part, and in it
// dsp:spTree. A link that is missing ends the work and leaves the diagram without shapes, and each
// of these returns comes before the helper's path is changed.
void SetupDiagramShapes(TessaryDiagram* diagram, OpenXMLGrpXfrm* frameTransform, OpenXMLSetupShapeHelper* hook,
                        MutableDictionary* idMap) {
    const auto* dataModel = diagram ? cast<DML_21_4_dataModel>(diagram->m_pDataModel.get()) : nullptr;
    const DML_21_4_extLst* extensions = dataModel ? dataModel->m_extLst.get() : nullptr;
    const XMLTag* ext = extensions && !extensions->m_pExts.empty() ? extensions->m_pExts[0]->m_pXMLTag : nullptr;
    static const Ref<String> dataModelExt = String::literal(u"dsp:dataModelExt");
    static const Ref<String> relIdName = String::literal(u"relId");
    static const Ref<String> spTreeName = String::literal(u"dsp:spTree");
    const XMLTag* modelExt = ext ? ext->FindSubTag(dataModelExt.get(), 0) : nullptr;
    const Ref<String> relId = modelExt ? modelExt->GetUnquotedAttributeValue(relIdName.get()) : nullptr;
    if (!relId) return;
    Ref<String> target;
    // Taken while the helper still stands on the part that holds the diagram. The target is
    // relative to that part's folder, so asking after the path has been switched would resolve it
    // from the wrong place.
    const Ref<String> startPath = hook->GetContainerStartPath();
    // The diagram's field keeps the parsed document alive; root and spTree below are plain
    // pointers into it.
    diagram->m_pXMLDocumentDrawing = diagramPartForId(hook, relId.get(), &target);
    XMLTag* root = diagram->m_pXMLDocumentDrawing ? diagram->m_pXMLDocumentDrawing->GetRootTag() : nullptr;
    XMLTag* spTree = root ? root->FindSubTag(spTreeName.get(), 0) : nullptr;
    if (!spTree) return;
    // Ids inside the drawing part, such as a picture's r:embed, belong to that part's own
    // relationships, so the helper is pointed at it while the shapes are read. There is no return
    // between here and the line that restores the path. One added there would leave the helper on
    // the drawing part, and the shapes that follow the diagram would look their ids up in the
    // wrong relationships.
    const Ref<String> savedPath = hook->m_psXMLDocumentPath;
    hook->m_psXMLDocumentPath = ZipFile::GetAbsolutePathFromStartAndRelativePath(startPath.get(), target.get());
    // The alignment is done on a copy, so the transform the caller passed in stays as it was.
    // Without a frame transform a newly made one is used.
    const Ref<OpenXMLGrpXfrm> aligned = frameTransform ? frameTransform->copy() : make<OpenXMLGrpXfrm>();
    aligned->AlignChildExtent();
    AddShapesToContainer(spTree, diagram, &diagram->m_pShapes->GetSubObjects(), aligned.get(), hook, idMap);
    hook->m_psXMLDocumentPath = savedPath;
}

// Goes down through mc:Fallback to p:oleObj and gives each child of the object to the ordinary
// shape reader with the frame's own transform, so the preview picture is placed as a shape in the
// frame's position would be. Without a fallback or an object in it nothing is added.
void AddAlternateContentToContainer(XMLTag* /*frameTag*/, Object* owner, DrawingObjectList* container,
                                    OpenXMLGrpXfrm* frameTransform, OpenXMLSetupShapeHelper* hook,
                                    MutableDictionary* idMap, XMLTag* alternateContentTag) {
    if (!alternateContentTag || !container) return;
    static const Ref<String> fallbackName = String::literal(u"mc:Fallback");
    static const Ref<String> oleObjName = String::literal(u"p:oleObj");
    const XMLTag* fallback = alternateContentTag->FindSubTag(fallbackName.get(), 0);
    const XMLTag* oleObj = fallback ? fallback->FindSubTag(oleObjName.get(), 0) : nullptr;
    if (!oleObj) return;
    const uint32_t count = oleObj->GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i)
        AddShapeToContainer(oleObj->GetSubTag(i), owner, container, frameTransform, hook, idMap);
}

namespace {

// Bounds the recursion on deeply nested input. The search of the root's children starts with 16
// and each level down takes one off, so a shape is found at most sixteen levels below the root.
constexpr int kMostLegacyDrawingDepth = 16;

// The legacy drawing's element whose local name and "id" are those asked for, depth first.
const XMLTag* legacyShapeWithId(const XMLTag* tag, std::u16string_view id, int depth) {
    // A null tag or a used-up depth skips the loop and answers null, which lets the caller pass
    // the root of a drawing that did not load.
    for (uint32_t i = 0; tag && depth > 0 && i < tag->GetSubTagCount(); ++i) {
        const XMLTag* child = tag->GetSubTag(i);
        // Compared by local name, so the prefix does not matter. A shape with another id is still
        // searched, since the wanted one may lie inside it.
        if (OpenXMLHelper::tagLocalNameView(child) == u"shape") {
            const Ref<String> own = child->GetUnquotedAttributeValue(String::literal(u"id").get());
            if (own && own->view() == id) return child;
        }
        if (const XMLTag* found = legacyShapeWithId(child, id, depth - 1)) return found;
    }
    return nullptr;
}

}  // namespace

// Works in two halves with two sets of relationships: those of the page lead to the legacy drawing
// and the shape, and those of the drawing lead to the picture. Nothing is added to the container
// until the image has been read. Unlike a diagram, the picture needs a frame transform, and
// without one nothing is done.
void AddLegacyDrawingPreviewToContainer(XMLTag* frameTag, const XMLTag* oleObjTag, Object* owner,
                                        DrawingObjectList* container, OpenXMLGrpXfrm* frameTransform,
                                        OpenXMLSetupShapeHelper* hook) {
    if (!oleObjTag || !container || !hook || !frameTransform) return;
    const Ref<String> spid = oleObjTag->GetUnquotedAttributeValue(String::literal(u"spid").get());
    OpenXMLDocument* document = hook->GetOpenXMLDocument();
    const Ref<Relationships> relationships = hook->GetRelationships();
    // The object does not name the drawing itself, so it is looked up by relationship type rather
    // than by id.
    const String* drawingTarget =
        relationships ? relationships->GetTargetForType(
                            String::literal(u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                                            u"vmlDrawing")
                                .get())
                      : nullptr;
    // An empty spid is turned away here, as it would otherwise match a shape whose id is empty
    // too.
    if (!spid || spid->empty() || !document || !drawingTarget) return;
    const Ref<String> startPath = hook->GetContainerStartPath();
    const Ref<XMLDocument> drawing = document->GetXMLDocumentFromZippedFileEx(startPath.get(), drawingTarget);
    const XMLTag* shape =
        legacyShapeWithId(drawing ? drawing->GetRootTag() : nullptr, spid->view(), kMostLegacyDrawingDepth);
    const XMLTag* imageData = OpenXMLHelper::findChildByLocalName(shape, u"imagedata");
    // o:relid comes first, and r:id is asked for only when that attribute is absent.
    Ref<String> id =
        imageData ? imageData->GetUnquotedAttributeValueEx(String::literal(u"o").get(), String::literal(u"relid").get())
                  : nullptr;
    if (!id && imageData)
        id = imageData->GetUnquotedAttributeValueEx(String::literal(u"r").get(), String::literal(u"id").get());
    if (!id) return;
    // The drawing's relationships, and the folder its targets are resolved from.
    const Ref<String> drawingPath = ZipFile::GetAbsolutePathFromStartAndRelativePath(startPath.get(), drawingTarget);
    // By the package convention the relationships of ../drawings/vmlDrawing1.vml lie in
    // ../drawings/_rels/vmlDrawing1.vml.rels, so their target is derived from the drawing's and
    // loaded from the same start folder.
    const Ref<Relationships> drawingRelationships =
        document->RelationshipsFromXML(document->GetXMLDocumentFromZippedFileEx(
            startPath.get(), OpenXMLHelper::RelTargetFromTarget(drawingTarget).get()));
    const std::u16string_view path = drawingPath ? drawingPath->view() : std::u16string_view();
    // Keeps everything up to and including the last slash: ppt/drawings/vmlDrawing1.vml gives
    // ppt/drawings/. Without a slash rfind answers npos, which wraps to 0 when 1 is added, and the
    // folder is empty.
    const Ref<String> drawingFolder = String::create(std::u16string(path.substr(0, path.rfind(u'/') + 1)));
    const Ref<ImageAttributes1> image =
        ImageOfRelationship(document, drawingRelationships.get(), id.get(), drawingFolder.get());
    if (!image) return;
    const Ref<TessaryImage> picture = make<TessaryImage>(owner);
    picture->m_pXMLShapeTag = frameTag;
    picture->SetExtent_(frameTransform->GetLeft(), frameTransform->GetTop(), frameTransform->GetRight(),
                        frameTransform->GetBottom());
    picture->SetImage(image.get());
    container->push_back(picture);
}

}  // namespace tsr::OpenXMLReaderWriter

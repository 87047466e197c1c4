// Charts and diagrams of runs: the referenced parts resolved in the main document part's
// relationships, handed to the shared chart and diagram readers, and placed from the drawing's
// anchor offsets and extent. Also the word-processing hook object of the shared reader and the
// conversion of DrawingML text bodies into documents.
#include "engine/containers/XMLTag.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDrawing.h"
#include "engine/formats/docx/DOCXHelper_Conversions.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXReaderWriter_Drawings.h"
#include "engine/formats/docx/DOCXReaderWriter_Model.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/ooxml/OpenXMLGrpXfrm.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLNvSpPr.h"
#include "engine/ooxml/OpenXMLReaderWriter_Charts.h"
#include "engine/ooxml/OpenXMLReaderWriter_Diagrams.h"
#include "engine/ooxml/OpenXMLReaderWriter_Shapes.h"
#include "engine/ooxml/OpenXMLReaderWriter_TextBodies.h"
#include "engine/ooxml/OpenXMLReaderWriter_ThemeColors.h"
#include "engine/ooxml/Relationships.h"
#include "engine/ooxml/WML_Drawing.h"
#include "engine/ooxml/charts/DML_Charts.h"
#include "engine/ooxml/diagrams/DML_DiagramRoots.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"

namespace tsr {

// --- the hook object ------------------------------------------------------------------------------

OpenXMLDocument* DOCXSetupShapeHelper::GetOpenXMLDocument() { return m_pDOCXDocument; }

// Relationships found by the base class win; the main document part's set is only the fallback,
// and without a package the answer is null.
Ref<Relationships> DOCXSetupShapeHelper::GetRelationships() {
    if (Ref<Relationships> relationships = OpenXMLSetupShapeHelper::GetRelationships()) return relationships;
    return m_pDOCXDocument ? Ref<Relationships>(m_pDOCXDocument->m_pMainDocumentRelationships.get()) : nullptr;
}

String* DOCXSetupShapeHelper::GetRootStartPath() {
    // The caller gets a bare pointer, so the string is held by a static reference that outlives
    // the call.
    static const Ref<String> root = String::literal(u"/word");
    return root.get();
}

// An empty path from the base counts as no path: both cases fall back to the "word" folder, so
// targets are resolved there.
Ref<String> DOCXSetupShapeHelper::GetContainerStartPath() {
    Ref<String> path = OpenXMLSetupShapeHelper::GetContainerStartPath();
    if (path && path->length() > 0) return path;
    return String::literal(u"/word");
}

Ref<String> DOCXSetupShapeHelper::GetShapePrst(XMLTag* shapeTag, OpenXMLNvSpPr*, ObjectRef* spPrHolder) {
    return OpenXMLReaderWriter::readShapePrstThroughHook(this, shapeTag, spPrHolder);
}

void DOCXSetupShapeHelper::SetupShapeTransform(TessaryObjectBase* object, XMLTag* shapeTag, OpenXMLNvSpPr*,
                                               OpenXMLGrpXfrm* groupTransform) {
    OpenXMLReaderWriter::setupShapeTransformThroughHook(this, object, shapeTag, groupTransform);
}

XMLDocument* DOCXSetupShapeHelper::GetThemeXMLDocument() {
    return m_pDOCXDocument ? m_pDOCXDocument->GetThemesXMLDocument() : nullptr;
}

// GetNormAutoFitInfo fills both values, but they count only when it answers true. Otherwise the
// result is 1.0, which leaves font sizes unscaled.
double DOCXSetupShapeHelper::GetFontScale(XMLTag* txBodyTag, OpenXMLNvSpPr*) {
    double scale = 1.0, reduction = 0.0;
    return OpenXMLHelper::GetNormAutoFitInfo(txBodyTag, &scale, &reduction) ? scale : 1.0;
}

// The counterpart of GetFontScale over the same call; 0.0 means that no line spacing is taken
// away.
double DOCXSetupShapeHelper::GetLineSpacingReduction(XMLTag* txBodyTag, OpenXMLNvSpPr*) {
    double scale = 1.0, reduction = 0.0;
    return OpenXMLHelper::GetNormAutoFitInfo(txBodyTag, &scale, &reduction) ? reduction : 0.0;
}

// The scale and the reduction are worked out here from the same body tag, so the text reader
// receives plain numbers. The shape properties may be null; then no placeholder tag is passed.
Ref<Document1> DOCXSetupShapeHelper::DocumentFromTxBody_(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, XMLTag* themeFontTag,
                                                         XMLTag* fontRefTag) {
    return DOCXReaderWriter::DocumentFromTxBody(
        m_pDOCXDocument, txBodyTag, nvSpPr ? nvSpPr->GetPlaceholderTag() : nullptr, themeFontTag, fontRefTag,
        GetFontScale(txBodyTag, nvSpPr), GetLineSpacingReduction(txBodyTag, nvSpPr));
}

namespace DOCXReaderWriter {

namespace {

// Climbs from the run to its parent, the main document part and then the package. A missing link
// at any step gives null, which the lookups below accept as "no package".
DOCXDocument* packageOfDrawingRun(DOCXRun* run) {
    DOCXBaseChildObject* parent = run ? run->GetDOCXParent() : nullptr;
    DOCXMainDocument* main = parent ? parent->GetMainDocument() : nullptr;
    return main ? main->m_pDOCXDocument.get() : nullptr;
}

// A main-document relationship's part read from the "word" folder; none for a missing id,
// target or part.
const String* drawingTargetOfId(DOCXDocument* package, const String* id) {
    Relationships* relationships = package ? package->m_pMainDocumentRelationships.get() : nullptr;
    return relationships && id ? relationships->GetTargetForID(id) : nullptr;
}

Ref<XMLDocument> drawingPartOfId(DOCXDocument* package, const String* id) {
    const String* target = drawingTargetOfId(package, id);
    // A target exists only when the package does, because drawingTargetOfId answers null for a
    // null package; that is why the package is used here without a test of its own.
    return target ? package->GetXMLDocumentFromZippedFileEx(String::literal(u"/word").get(), target) : nullptr;
}

// Gives the item its placement from the drawing but no graphic yet. The item has to exist first
// because the chart or diagram is then read with it as parent.
Ref<FloatingItem> floatingItemForGraphic(ObjectAnchor* anchor, DOCXRun* run, DocFromDOCXHelper* context) {
    Ref<FloatingItem> item = make<FloatingItem>(anchor);
    SetupFloatingItemFromDOCXDrawing(item.get(), run ? run->m_pDrawing.get() : nullptr, context);
    return item;
}

}  // namespace

// Follows the drawing's "r:id" through the main document's relationships to the chart part. The
// result is null when the run has no drawing, the drawing has no chart reference, the part or its
// root is missing, or the shared reader gives no chart.
Ref<TessaryObjectBase> SetupChartFromDOCXRun(Object* parent, DOCXRun* run, DocFromDOCXHelper*) {
    DOCXDrawing* drawing = run ? run->m_pDrawing.get() : nullptr;
    XMLTag* reference = drawing ? drawing->GetXMLChartTag() : nullptr;
    if (!reference) return nullptr;
    DOCXDocument* package = packageOfDrawingRun(run);
    const Ref<String> id = reference->GetUnquotedAttributeValue(String::literal(u"r:id").get());
    const Ref<XMLDocument> part = OpenXMLReaderWriter::ReadChartPart(package, String::literal(u"/word").get(),
                                                                     drawingTargetOfId(package, id.get()));
    XMLTag* root = part ? part->GetRootTag() : nullptr;
    if (!root) return nullptr;
    auto helper = make<DOCXSetupShapeHelper>(package);
    Ref<TessaryObjectBase> chart = OpenXMLReaderWriter::ChartFromChartPart(parent, root, helper.get());
    // The size on the page comes from the drawing in the run, not from the chart part, so it is
    // applied once the chart has been read.
    if (chart) SetupGraphicObjectExtentFromDOCXRun(chart.get(), run);
    return chart;
}

// Needs only the diagram reference to give a result: the four parts are looked up independently,
// and one that is missing just leaves its member unset. The package comes from the context here,
// where the chart reader takes it from the run; without a context no part is found.
Ref<TessaryDiagram> SetupDiagramFromDOCXRun(Object* parent, DOCXRun* run, DocFromDOCXHelper* context) {
    DOCXDrawing* drawing = run ? run->m_pDrawing.get() : nullptr;
    XMLTag* reference = drawing ? drawing->GetXMLDiagramTag() : nullptr;
    if (!reference) return nullptr;
    Ref<TessaryDiagram> diagram = make<TessaryDiagram>(parent);
    diagram->m_pXMLShapeTag = drawing->m_pXMLDrawingTag_;
    // Has to come before the shapes are set up, since the extent stored here is read back below to
    // make their transform.
    SetupGraphicObjectExtentFromDOCXRun(diagram.get(), run);
    DOCXDocument* package = context ? context->GetDOCXDocument() : nullptr;
    // The reference element carries one relationship id per part, each under its own attribute;
    // this turns an attribute name into the parsed part, or null.
    const auto partOf = [&](const char16_t* attribute) {
        return drawingPartOfId(package, reference->GetUnquotedAttributeValue(String::literal(attribute).get()).get());
    };
    if (Ref<XMLDocument> part = partOf(u"r:dm"))
        diagram->m_pDataModel = DML_21_4_dataModel::ParseDataModelDocument(std::move(part), nullptr);
    if (Ref<XMLDocument> part = partOf(u"r:lo"))
        diagram->m_pLayoutDef = DML_21_4_layoutDef::ParseLayoutDef(std::move(part), nullptr);
    if (Ref<XMLDocument> part = partOf(u"r:qs"))
        diagram->m_pStyleDef = DML_21_4_styleDef::ParseStyleDef(std::move(part), nullptr);
    if (Ref<XMLDocument> part = partOf(u"r:cs"))
        diagram->m_pColorsDef = DML_21_4_colorsDef::ParseColorsDef(std::move(part), nullptr);
    auto helper = make<DOCXSetupShapeHelper>(package);
    double left = 0, top = 0, right = 0, bottom = 0;
    diagram->GetExtent(&left, &top, &right, &bottom);
    auto transform = make<OpenXMLGrpXfrm>();
    // GetExtent gives edges while the transform takes an origin and a size. Edges left 1, top 2,
    // right 4, bottom 3 become origin (1, 2), width 3, height 1.
    transform->SetExtent(left, top, right - left, bottom - top);
    OpenXMLReaderWriter::SetupDiagramShapes(diagram.get(), transform.get(), helper.get(), nullptr);
    return diagram;
}

// The chart is read with the new item as its parent, and the item reaches the anchor last, with
// its placement and graphic already set. It is attached whatever the chart reader answered; only a
// null anchor stops the work.
void SetupFloatingChartFromDOCXRun(ObjectAnchor* anchor, DOCXRun* run, DocFromDOCXHelper* context) {
    if (!anchor) return;
    Ref<FloatingItem> item = floatingItemForGraphic(anchor, run, context);
    Ref<TessaryObjectBase> chart = SetupChartFromDOCXRun(item.get(), run, context);
    item->SetGraphic(chart.get());
    anchor->SetFloatingItem(item);
}

// Keeps the same order as the chart version: item, diagram with the item as parent, then the
// anchor.
void SetupFloatingDiagramFromDOCXRun(ObjectAnchor* anchor, DOCXRun* run, DocFromDOCXHelper* context) {
    if (!anchor) return;
    Ref<FloatingItem> item = floatingItemForGraphic(anchor, run, context);
    Ref<TessaryDiagram> diagram = SetupDiagramFromDOCXRun(item.get(), run, context);
    item->SetGraphic(diagram.get());
    anchor->SetFloatingItem(item);
}

// Converts the drawing's EMU values to inches by way of twips, 1440 to the inch. A horizontal
// offset of 914400 EMU is 1440 twips, so x is 1.0; a width of 1828800 EMU adds 2.0, and the right
// edge passed on is 3.0. Nothing changes when the object or the drawing is missing.
void SetupGraphicObjectExtentFromDOCXRun(TessaryObjectBase* object, DOCXRun* run) {
    DOCXDrawing* drawing = run ? run->m_pDrawing.get() : nullptr;
    if (!object || !drawing) return;
    double x = 0.0, y = 0.0;
    // An inline drawing has no anchor and keeps its origin at (0, 0).
    if (const WML_20_4_anchor* anchor = drawing->GetWML_anchor()) {
        const auto inchesOf = [](const WML_20_4_posOffset* offset) {
            return DOCXHelper::EMUToTwips(OpenXMLHelper::NumberFromString(offset->m_psPosOffset.get())) / 1440.0;
        };
        // Each axis is tested by itself: an anchor that gives no offset for one, for example
        // because it is placed by alignment, keeps 0 there and still uses the other's offset.
        if (anchor->m_pWML_positionH && anchor->m_pWML_positionH->m_pWML_posOffset)
            x = inchesOf(anchor->m_pWML_positionH->m_pWML_posOffset.get());
        if (anchor->m_pWML_positionV && anchor->m_pWML_positionV->m_pWML_posOffset)
            y = inchesOf(anchor->m_pWML_positionV->m_pWML_posOffset.get());
    }
    int32_t width = 0, height = 0;
    drawing->GetOriginalExtent(&width, &height);
    object->SetExtent_(x, y, x + DOCXHelper::EMUToTwips(width) / 1440.0, y + DOCXHelper::EMUToTwips(height) / 1440.0);
}

// --- text bodies ------------------------------------------------------------------------------------

Ref<Document1> DocumentFromTxBody(DOCXDocument* document, XMLTag* txBodyTag, XMLTag*, XMLTag* fontFallbackTag,
                                  XMLTag* colorFallbackTag, double fontScale, double) {
    // A hook object of its own for this body, bound to the same package, so that theme and
    // relationship lookups made through it are answered from that package.
    auto helper = make<DOCXSetupShapeHelper>(document);
    return OpenXMLReaderWriter::DocumentFromDrawingTxBody(document, txBodyTag, fontFallbackTag, colorFallbackTag,
                                                          fontScale, helper.get());
}

}  // namespace DOCXReaderWriter
}  // namespace tsr

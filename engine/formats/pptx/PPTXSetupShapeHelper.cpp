/*
 * Answers the shape reader's questions on behalf of one slide-like part. Geometry and position are
 * first asked of the shape through the reader's hook functions, and the placeholder chain of the
 * part is used when that gives nothing. Text-body values go to the PPTXHelper functions together
 * with the part and the shape's placeholder tag. Document, relationships, colour map and theme
 * come from the part, and these lookups give null when there is none. Building the text runs last,
 * since it needs the autofit values from two of the getters.
 */
#include "engine/formats/pptx/PPTXSetupShapeHelper.h"

#include "engine/formats/pptx/PPTXDocument.h"
#include "engine/formats/pptx/PPTXHelper_Inherited.h"
#include "engine/formats/pptx/PPTXReaderWriter.h"
#include "engine/formats/pptx/PPTXSlideBase.h"
#include "engine/ooxml/OpenXMLNvSpPr.h"
#include "engine/ooxml/OpenXMLReaderWriter_Shapes.h"
#include "engine/richtext/edit/Document1.h"

namespace tsr {

namespace {

// A null result means that the shape has no placeholder, or that its non-visual properties are
// missing. The getters below pass that null on without testing it.
XMLTag* placeholderOfShapeBeingSetUp(OpenXMLNvSpPr* nvSpPr) { return nvSpPr ? nvSpPr->GetPlaceholderTag() : nullptr; }

}  // namespace

OpenXMLDocument* PPTXSetupShapeHelper::GetOpenXMLDocument() {
    return m_pPPTXSlide ? m_pPPTXSlide->GetPPTXDocument() : nullptr;
}

// The new reference is taken while the temporary one from GetSlideRelationships still exists, so
// the object cannot go away in between.
Ref<Relationships> PPTXSetupShapeHelper::GetRelationships() {
    if (Ref<Relationships> relationships = OpenXMLSetupShapeHelper::GetRelationships()) return relationships;
    return m_pPPTXSlide ? Ref<Relationships>(m_pPPTXSlide->GetSlideRelationships().get()) : nullptr;
}

// The caller gets a bare pointer, so the string is kept in a static reference that outlives the
// call.
String* PPTXSetupShapeHelper::GetRootStartPath() {
    static const Ref<String> root = String::literal(u"/ppt");
    return root.get();
}

// An empty path from the base counts as no path, and the slides folder is used instead.
Ref<String> PPTXSetupShapeHelper::GetContainerStartPath() {
    Ref<String> path = OpenXMLSetupShapeHelper::GetContainerStartPath();
    if (path && path->length() > 0) return path;
    return String::literal(u"/ppt/slides");
}

// Tries three sources in order: the shape's own preset, the matching placeholder of a parent part,
// then a plain rectangle. A shape that is not a placeholder stops after the first and gets null.
Ref<String> PPTXSetupShapeHelper::GetShapePrst(XMLTag* shapeTag, OpenXMLNvSpPr* nvSpPr, ObjectRef* spPrHolder) {
    // The shape's own preset is taken from what the reader already found for it; only a shape
    // without one climbs to the placeholders.
    if (Ref<String> preset = OpenXMLReaderWriter::readShapePrstThroughHook(this, shapeTag, spPrHolder)) return preset;
    XMLTag* placeholderTag = placeholderOfShapeBeingSetUp(nvSpPr);
    if (!placeholderTag) return nullptr;
    // Receives the part in which the matching shape was found. The preset search continues from
    // that part, not from the slide, and the reference keeps the part alive during the call.
    Ref<PPTXSlideBase> parent;
    XMLTag* parentShape = PPTXHelper::FindParentPlaceholderShape(m_pPPTXSlide, placeholderTag, &parent);
    if (Ref<String> inherited =
            parentShape ? PPTXHelper::GetShapePrst(parent.get(), parentShape, placeholderTag, spPrHolder) : nullptr)
        return inherited;
    // A placeholder is a shape of the part whatever its layout and master hold: where none of them
    // names an outline (no match, or matches without a preset, as many writers leave them) it is
    // the rectangle a placeholder is drawn as, and keeps its text. Without an outline the reader
    // made no object and the slide lost its title or body.
    static const Ref<String> rectangle = String::literal(u"rect");
    return rectangle;
}

void PPTXSetupShapeHelper::SetupShapeTransform(TessaryObjectBase* object, XMLTag* shapeTag, OpenXMLNvSpPr* nvSpPr,
                                               OpenXMLGrpXfrm* groupTransform) {
    // A true answer means that the hook has placed the object. Going on after it would let the
    // parent's position replace the shape's own.
    if (OpenXMLReaderWriter::setupShapeTransformThroughHook(this, object, shapeTag, groupTransform)) return;
    PPTXReaderWriter::SetupShapeTransformFromSlideParent(m_pPPTXSlide, object, shapeTag, nvSpPr, groupTransform);
}

XMLTag* PPTXSetupShapeHelper::FindXMLClrMapTag() { return m_pPPTXSlide ? m_pPPTXSlide->FindXMLClrMapTag() : nullptr; }

XMLDocument* PPTXSetupShapeHelper::GetThemeXMLDocument() {
    return m_pPPTXSlide ? m_pPPTXSlide->GetThemeXMLDocument() : nullptr;
}

// This getter and the ones after it share one pattern: the part, the shape's own text body and its
// placeholder tag go to the helper of the same name.
int32_t PPTXSetupShapeHelper::GetETAT(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr) {
    return PPTXHelper::GetETAT(m_pPPTXSlide, txBodyTag, placeholderOfShapeBeingSetUp(nvSpPr));
}

double PPTXSetupShapeHelper::GetLeftInset(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr) {
    return PPTXHelper::GetLeftInset(m_pPPTXSlide, txBodyTag, placeholderOfShapeBeingSetUp(nvSpPr));
}

double PPTXSetupShapeHelper::GetRightInset(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr) {
    return PPTXHelper::GetRightInset(m_pPPTXSlide, txBodyTag, placeholderOfShapeBeingSetUp(nvSpPr));
}

double PPTXSetupShapeHelper::GetTopInset(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr) {
    return PPTXHelper::GetTopInset(m_pPPTXSlide, txBodyTag, placeholderOfShapeBeingSetUp(nvSpPr));
}

double PPTXSetupShapeHelper::GetBottomInset(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr) {
    return PPTXHelper::GetBottomInset(m_pPPTXSlide, txBodyTag, placeholderOfShapeBeingSetUp(nvSpPr));
}

bool PPTXSetupShapeHelper::GetWrapText(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr) {
    return PPTXHelper::GetWrapText(m_pPPTXSlide, txBodyTag, placeholderOfShapeBeingSetUp(nvSpPr));
}

bool PPTXSetupShapeHelper::GetShapeGrowsToText(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr) {
    return PPTXHelper::GetShapeGrowsToText(m_pPPTXSlide, txBodyTag, placeholderOfShapeBeingSetUp(nvSpPr));
}

double PPTXSetupShapeHelper::GetFontScale(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr) {
    return PPTXHelper::GetFontScale(m_pPPTXSlide, txBodyTag, placeholderOfShapeBeingSetUp(nvSpPr));
}

// The call needs somewhere to put the scale and the reduction, but both are dropped here; the
// answer is its return value alone. GetFontScale and GetLineSpacingReduction deliver the numbers.
bool PPTXSetupShapeHelper::GetShrinkTextOnOverflow(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr) {
    double fontScale = 1.0, reduction = 0.0;
    return PPTXHelper::DoGetNormAutoFitInfo(m_pPPTXSlide, txBodyTag, placeholderOfShapeBeingSetUp(nvSpPr), &fontScale,
                                            &reduction);
}

double PPTXSetupShapeHelper::GetLineSpacingReduction(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr) {
    return PPTXHelper::GetLineSpacingReduction(m_pPPTXSlide, txBodyTag, placeholderOfShapeBeingSetUp(nvSpPr));
}

// Both values come through the virtual getters, so a subclass that overrides one of them also
// changes the text built here.
Ref<Document1> PPTXSetupShapeHelper::DocumentFromTxBody_(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, XMLTag* themeFontTag,
                                                         XMLTag* fontRefTag) {
    const double fontScale = GetFontScale(txBodyTag, nvSpPr);
    const double reduction = GetLineSpacingReduction(txBodyTag, nvSpPr);
    return PPTXReaderWriter::DocumentFromTxBody(m_pPPTXSlide, txBodyTag, nvSpPr, themeFontTag, fontRefTag, fontScale,
                                                reduction);
}

}  // namespace tsr

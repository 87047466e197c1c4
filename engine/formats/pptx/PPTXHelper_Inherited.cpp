#include "engine/formats/pptx/PPTXHelper_Inherited.h"

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLTag.h"
#include "engine/formats/pptx/PPTXPresentation.h"
#include "engine/formats/pptx/PPTXSlideBase.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLNvSpPr.h"

namespace tsr::PPTXHelper {

namespace {

bool placeholderTypeIs(const String* type, const char16_t* value) {
    return RirizoReruzu::MatchString(type, String::literal(value).get());
}

Ref<String> placeholderTypeOf(const XMLTag* placeholderTag) {
    static const Ref<String> typeName = String::literal(u"type");
    return placeholderTag ? placeholderTag->GetUnquotedAttributeValue(typeName.get()) : nullptr;
}

XMLTag* shapeTextBodyOf(const XMLTag* shapeTag) {
    return OpenXMLHelper::findDrawingChild(shapeTag, OpenXMLHelper::tagPrefixView(shapeTag), u"txBody");
}

// One climb of a body-property chain: the parent's matching placeholder and its text body, read
// by the same level step, with the placeholder of the shape the walk started from.
template <typename LevelStep>
bool bodyValueFromSlideParent(PPTXSlideBase* slide, XMLTag* placeholderTag, LevelStep levelStep) {
    if (!placeholderTag) return false;
    Ref<PPTXSlideBase> parent;
    XMLTag* shape = FindParentPlaceholderShape(slide, placeholderTag, &parent);
    XMLTag* body = shapeTextBodyOf(shape);
    return body && levelStep(parent.get(), body);
}

}  // namespace

bool PlaceholdersMatch(const XMLTag* candidate, const XMLTag* wanted, bool parentIsLayout) {
    if (!candidate || !wanted) return false;
    const Ref<String> candidateType = placeholderTypeOf(candidate);
    const Ref<String> wantedType = placeholderTypeOf(wanted);
    const bool typesMatch =
        RirizoReruzu::MatchString(candidateType.get(), wantedType.get()) ||
        (RirizoReruzu::IsEmptySafe(candidateType.get()) && placeholderTypeIs(wantedType.get(), u"body")) ||
        (RirizoReruzu::IsEmptySafe(wantedType.get()) && placeholderTypeIs(candidateType.get(), u"body")) ||
        (placeholderTypeIs(candidateType.get(), u"title") && placeholderTypeIs(wantedType.get(), u"ctrTitle"));
    if (!typesMatch) return false;
    const Ref<String> indexName = String::literal(u"idx");
    const Ref<String> candidateIndex = candidate->GetUnquotedAttributeValue(indexName.get());
    const Ref<String> wantedIndex = wanted->GetUnquotedAttributeValue(indexName.get());
    if (parentIsLayout) return RirizoReruzu::MatchString(candidateIndex.get(), wantedIndex.get());
    // A master holds one placeholder of each kind, which its layouts' placeholders of that kind
    // take after whatever their numbers: a layout's date is idx 10 where the master's is 2.
    if (!RirizoReruzu::IsEmptySafe(candidateType.get()) && !placeholderTypeIs(candidateType.get(), u"body"))
        return true;
    if (RirizoReruzu::IsEmptySafe(candidateIndex.get()) || RirizoReruzu::IsEmptySafe(wantedIndex.get())) return true;
    return RirizoReruzu::MatchString(candidateIndex.get(), wantedIndex.get());
}

XMLTag* FindParentPlaceholderShape(PPTXSlideBase* slide, const XMLTag* placeholderTag, Ref<PPTXSlideBase>* parent) {
    if (!slide || !placeholderTag) return nullptr;
    *parent = slide->GetPPTXSlideParent();
    if (!*parent) return nullptr;
    if (XMLTag* shape = (*parent)->FindPlaceholderShapeXMLTag(placeholderTag)) return shape;
    // A placeholder its writer numbers 4294967295 belongs to no placeholder of its layout (a
    // title put on a blank layout): it takes the master's of its kind, as its paragraphs already
    // take the master's styles. Stopping at the layout left it without a frame, its text off the
    // page. Any other placeholder the layout lacks keeps to what it states itself.
    static const Ref<String> indexName = String::literal(u"idx");
    const Ref<String> index = placeholderTag->GetUnquotedAttributeValue(indexName.get());
    if (!index || index->view() != u"4294967295" || !cast<PPTXSlideLayout>(parent->get())) return nullptr;
    *parent = (*parent)->GetPPTXSlideParent();
    return *parent ? (*parent)->FindPlaceholderShapeXMLTag(placeholderTag) : nullptr;
}

namespace {

// Every member of the body-property family walks the same way, differing only in the reader of
// one "a:bodyPr" and the type of its value.
template <typename Value, bool (*readBodyPr)(const XMLTag*, Value*)>
bool doGetBodyValue(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag, Value* value);

template <typename Value, bool (*readBodyPr)(const XMLTag*, Value*)>
bool getBodyValueFromSlideParent(PPTXSlideBase* slide, XMLTag* placeholderTag, Value* value) {
    return bodyValueFromSlideParent(slide, placeholderTag, [&](PPTXSlideBase* parent, XMLTag* body) {
        return doGetBodyValue<Value, readBodyPr>(parent, body, placeholderTag, value);
    });
}

template <typename Value, bool (*readBodyPr)(const XMLTag*, Value*)>
bool doGetBodyValue(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag, Value* value) {
    if (readBodyPr(txBodyTag, value)) return true;
    return getBodyValueFromSlideParent<Value, readBodyPr>(slide, placeholderTag, value);
}

template <typename Value, bool (*readBodyPr)(const XMLTag*, Value*)>
Value getBodyValue(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag, Value defaultValue) {
    Value value = defaultValue;
    return doGetBodyValue<Value, readBodyPr>(slide, txBodyTag, placeholderTag, &value) ? value : defaultValue;
}

}  // namespace

// --- anchoring, insets, wrapping -------------------------------------------------------------

int32_t GetETAT(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag) {
    // Anchoring that is stated starts from the top: "anchorCtr" alone, or an unknown anchor, is 0.
    int32_t anchoring = 0;
    if (DoGetETAT(slide, txBodyTag, placeholderTag, &anchoring)) return anchoring;
    return placeholderTypeIs(placeholderTypeOf(placeholderTag).get(), u"ctrTitle") ? 1 : 0;
}

bool DoGetETAT(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag, int32_t* anchoring) {
    return doGetBodyValue<int32_t, OpenXMLHelper::GetETAT>(slide, txBodyTag, placeholderTag, anchoring);
}

bool GetETATFromSlideParent(PPTXSlideBase* slide, XMLTag* placeholderTag, int32_t* anchoring) {
    return getBodyValueFromSlideParent<int32_t, OpenXMLHelper::GetETAT>(slide, placeholderTag, anchoring);
}

double GetLeftInset(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag) {
    return getBodyValue<double, OpenXMLHelper::GetLeftInset>(slide, txBodyTag, placeholderTag, 0.1);
}

bool DoGetLeftInset(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag, double* inches) {
    return doGetBodyValue<double, OpenXMLHelper::GetLeftInset>(slide, txBodyTag, placeholderTag, inches);
}

bool GetLeftInsetFromSlideParent(PPTXSlideBase* slide, XMLTag* placeholderTag, double* inches) {
    return getBodyValueFromSlideParent<double, OpenXMLHelper::GetLeftInset>(slide, placeholderTag, inches);
}

double GetRightInset(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag) {
    return getBodyValue<double, OpenXMLHelper::GetRightInset>(slide, txBodyTag, placeholderTag, 0.1);
}

bool DoGetRightInset(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag, double* inches) {
    return doGetBodyValue<double, OpenXMLHelper::GetRightInset>(slide, txBodyTag, placeholderTag, inches);
}

bool GetRightInsetFromSlideParent(PPTXSlideBase* slide, XMLTag* placeholderTag, double* inches) {
    return getBodyValueFromSlideParent<double, OpenXMLHelper::GetRightInset>(slide, placeholderTag, inches);
}

double GetTopInset(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag) {
    return getBodyValue<double, OpenXMLHelper::GetTopInset>(slide, txBodyTag, placeholderTag, 0.05);
}

bool DoGetTopInset(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag, double* inches) {
    return doGetBodyValue<double, OpenXMLHelper::GetTopInset>(slide, txBodyTag, placeholderTag, inches);
}

bool GetTopInsetFromSlideParent(PPTXSlideBase* slide, XMLTag* placeholderTag, double* inches) {
    return getBodyValueFromSlideParent<double, OpenXMLHelper::GetTopInset>(slide, placeholderTag, inches);
}

double GetBottomInset(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag) {
    return getBodyValue<double, OpenXMLHelper::GetBottomInset>(slide, txBodyTag, placeholderTag, 0.05);
}

bool DoGetBottomInset(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag, double* inches) {
    return doGetBodyValue<double, OpenXMLHelper::GetBottomInset>(slide, txBodyTag, placeholderTag, inches);
}

bool GetBottomInsetFromSlideParent(PPTXSlideBase* slide, XMLTag* placeholderTag, double* inches) {
    return getBodyValueFromSlideParent<double, OpenXMLHelper::GetBottomInset>(slide, placeholderTag, inches);
}

bool GetWrapText(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag) {
    // A shape's own "a:bodyPr" decides, its silence meaning the format's "square", as LibreOffice
    // shows such text: a slide's title whose layout says "none" under the slide's bare
    // "a:bodyPr/" wraps at its frame (tests/fixtures/slides/pandoc_template_text.pptx). Only a
    // shape without one takes its placeholder's.
    if (OpenXMLHelper::findDrawingChildNamed(txBodyTag, u"a:bodyPr")) {
        bool wrap = true;
        OpenXMLHelper::GetWrapText(txBodyTag, &wrap);
        return wrap;
    }
    return getBodyValue<bool, OpenXMLHelper::GetWrapText>(slide, txBodyTag, placeholderTag, true);
}

bool DoGetWrapText(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag, bool* wrap) {
    return doGetBodyValue<bool, OpenXMLHelper::GetWrapText>(slide, txBodyTag, placeholderTag, wrap);
}

bool GetWrapTextFromSlideParent(PPTXSlideBase* slide, XMLTag* placeholderTag, bool* wrap) {
    return getBodyValueFromSlideParent<bool, OpenXMLHelper::GetWrapText>(slide, placeholderTag, wrap);
}

// --- autofit -------------------------------------------------------------------------------

bool GetShapeGrowsToText(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag) {
    return getBodyValue<bool, OpenXMLHelper::GetShapeGrowsToText>(slide, txBodyTag, placeholderTag, false);
}

double GetFontScale(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag) {
    double fontScale = 1.0;
    double reduction = 0.0;
    return DoGetNormAutoFitInfo(slide, txBodyTag, placeholderTag, &fontScale, &reduction) ? fontScale : 1.0;
}

double GetLineSpacingReduction(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag) {
    double fontScale = 1.0;
    double reduction = 0.0;
    return DoGetNormAutoFitInfo(slide, txBodyTag, placeholderTag, &fontScale, &reduction) ? reduction : 0.0;
}

bool DoGetNormAutoFitInfo(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag, double* fontScale,
                          double* lineSpacingReduction) {
    if (OpenXMLHelper::GetNormAutoFitInfo(txBodyTag, fontScale, lineSpacingReduction)) return true;
    return GetNormAutoFitInfoFromSlideParent(slide, placeholderTag, fontScale, lineSpacingReduction);
}

bool GetNormAutoFitInfoFromSlideParent(PPTXSlideBase* slide, XMLTag* placeholderTag, double* fontScale,
                                       double* lineSpacingReduction) {
    return bodyValueFromSlideParent(slide, placeholderTag, [&](PPTXSlideBase* parent, XMLTag* body) {
        return DoGetNormAutoFitInfo(parent, body, placeholderTag, fontScale, lineSpacingReduction);
    });
}

// --- geometry, text styles, types ----------------------------------------------------------

Ref<String> GetShapePrst(PPTXSlideBase* slide, XMLTag* shapeTag, XMLTag* placeholderTag, ObjectRef* spPrHolder) {
    // Each part holds its parent once made, so the elements of the parents' trees that the holder
    // keeps live as long as the part the walk began on.
    Ref<PPTXSlideBase> part = slide;
    XMLTag* shape = shapeTag;
    while (shape) {
        if (Ref<String> preset = OpenXMLHelper::GetShapePrst(shape, spPrHolder)) return preset;
        if (!placeholderTag) return nullptr;
        Ref<PPTXSlideBase> parent;
        XMLTag* parentShape = FindParentPlaceholderShape(part.get(), placeholderTag, &parent);
        if (!parentShape) return nullptr;
        part = std::move(parent);
        shape = parentShape;
    }
    return nullptr;
}

XMLTag* GetMasterOrDefaultTextStyleTag(PPTXSlideBase* master, OpenXMLNvSpPr* nvSpPr, bool masterOwnShape) {
    XMLTag* root = master ? master->GetRootTag() : nullptr;
    if (!root) return nullptr;
    XMLTag* placeholderTag = nvSpPr ? nvSpPr->GetPlaceholderTag() : nullptr;
    const bool textBox = nvSpPr && nvSpPr->IsTextBox();
    // A shape of a slide or layout that is no placeholder takes the presentation's default style,
    // as a text box anywhere does, whether or not the master has text styles: decks centre such
    // shapes' text there alone. A table cell's text keeps the master's other style.
    if (!placeholderTag && (textBox || (!masterOwnShape && nvSpPr && nvSpPr->HasShape()))) {
        PPTXPresentation* presentation = master->m_pPPTXPresentation;
        XMLDocument* presentationXML = presentation ? presentation->m_pPresentationXML_.get() : nullptr;
        XMLTag* presentationRoot = presentationXML ? presentationXML->GetRootTag() : nullptr;
        return OpenXMLHelper::findDrawingChild(presentationRoot, OpenXMLHelper::tagPrefixView(presentationRoot),
                                               u"defaultTextStyle");
    }
    const std::u16string_view prefix = OpenXMLHelper::tagPrefixView(root);
    XMLTag* textStyles = OpenXMLHelper::findDrawingChild(root, prefix, u"txStyles");
    if (!textStyles) return nullptr;
    const Ref<String> type = placeholderTypeOf(placeholderTag);
    const char16_t* styleName = u"bodyStyle";
    // A placeholder that names no type is a content placeholder ("obj"), the body of most slides'
    // layouts, and takes the body's style (bullets, indents and sizes); only a shape that is no
    // placeholder takes the other style.
    if (placeholderTypeIs(type.get(), u"title") || placeholderTypeIs(type.get(), u"ctrTitle")) {
        styleName = u"titleStyle";
    } else if (!textBox && ((!type && !placeholderTag) || placeholderTypeIs(type.get(), u"ftr") ||
                            placeholderTypeIs(type.get(), u"sldNum") || placeholderTypeIs(type.get(), u"dt"))) {
        styleName = u"otherStyle";
    }
    return OpenXMLHelper::findDrawingChild(textStyles, prefix, styleName);
}

Ref<String> GetShapeType(const XMLTag* shapeTag) {
    const XMLTag* nonVisual = OpenXMLHelper::findDrawingChildNamed(shapeTag, u"p:nvSpPr");
    const XMLTag* properties = OpenXMLHelper::findDrawingChildNamed(nonVisual, u"p:nvPr");
    return placeholderTypeOf(OpenXMLHelper::findDrawingChildNamed(properties, u"p:ph"));
}

}  // namespace tsr::PPTXHelper

// Shapes drawn into an open package, and the appearance of its floating items (pictures and
// shapes anchored to a paragraph): each edit finds the item's run at the paragraph offset, tells
// DrawingML ("w:drawing") from VML ("w:pict") and writes the change in the markup it finds.
#include <cmath>
#include <string>
#include <vector>

#include "engine/containers/XMLTag.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDrawing.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXHelper_Conversions.h"
#include "engine/formats/docx/DOCXHelper_Shapes.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXRevision.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/formats/docx/DOCXRunProperties.h"
#include "engine/foundation/NumericConversion.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/richtext/model/RichTextTwips.h"

namespace tsr {

// --- inserting ------------------------------------------------------------------------------------

namespace {

// The prefixes of VML markup, declared on the main document's root when a shape is drawn into a
// package that had none: a part naming an undeclared prefix is no XML other readers accept.
constexpr const char16_t* kShapeNamespaces[][2] = {
    {u"xmlns:v", u"urn:schemas-microsoft-com:vml"},
    {u"xmlns:o", u"urn:schemas-microsoft-com:office:office"},
    {u"xmlns:w10", u"urn:schemas-microsoft-com:office:word"},
};

// Touches only the root of the main document and adds only the prefixes it lacks. A prefix already
// declared keeps its value, so calling this for every shape adds nothing twice.
void declareShapeNamespaces(DOCXDocument* document) {
    DOCXMainDocument* main = document->m_pDOCXMainDocument.get();
    XMLTag* root = main && main->m_pXMLMainDocument_ ? main->m_pXMLMainDocument_->GetRootTag() : nullptr;
    if (!root) return;
    for (const auto& [name, uri] : kShapeNamespaces) {
        const Ref<String> attribute = String::literal(name);
        if (!root->FindAttribute(attribute.get(), nullptr))
            root->AddAttribute(attribute.get(), String::literal(uri).get());
    }
}

using ShapeMarkup = XMLTag* (*)(DOCXDocument*, DOCXRun*, bool, int16_t, int16_t, int16_t, int16_t);

// Shared path of the simple shapes: make a run at the offset, let the markup function fill it,
// attach the drawing object, then declare the prefixes that the markup uses. Measures arrive in
// inches and are handed on as 16-bit twips, 1440 to the inch.
void addShapeRun(DOCXDocument* document, DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y,
                 double width, double height, ShapeMarkup markup) {
    DOCXRun* run = DOCXHelper::NewDrawingRun(paragraph, offset);
    // Without a run nothing has been written yet, and the prefixes are not declared either.
    if (!run) return;
    // A shape is never an inline image, whatever its placement in the line.
    auto drawing = make<DOCXDrawing>(run, false);
    drawing->m_pXMLDrawingTag_ = markup(document, run, isInline, twipsFromInches16(x), twipsFromInches16(y),
                                        twipsFromInches16(width), twipsFromInches16(height));
    run->m_pDrawing = std::move(drawing);
    declareShapeNamespaces(document);
}

}  // namespace

// Gives null for a null object or one that is not a paragraph. The run found may hold plain text:
// whether it holds a drawing is for the callers to test, which they do by looking for its
// elements.
DOCXRun* DOCXHelper::DrawingRunAtOffset(DOCXDocumentObject* object, uint32_t offset) {
    auto* paragraph = dynamic_cast<DOCXParagraph*>(object);
    // GetRunAtOffset also reports where the run starts; no caller here needs that, so it is
    // dropped.
    uint32_t start = 0;
    return paragraph ? paragraph->GetRunAtOffset(offset, &start) : nullptr;
}

namespace {

// Makes live's attributes and elements those of kept, in kept's order. An element of live is kept
// for the first of kept's of its name and made like it; the rest of live's go, and an element
// only kept has is copied.
void restoreMarkupInPlace(XMLTag* live, const XMLTag* kept) {
    // The old attributes are cleared before kept's are read, so kept must be a separate tree, as
    // the copy from CopyDrawingRunMarkup is. The element's own name is not changed: the caller has
    // to pair elements of the same name.
    live->m_pAttributes.removeAllObjects();
    for (XMLAttribute* attribute : kept->m_pAttributes)
        live->AddAttribute(attribute->GetName_().get(), attribute->GetUnquotedValue(false).get());
    const uint32_t count = live->GetSubTagCount();
    // Marks the live children already matched, so that two kept children of one name get two
    // different live ones. With live a, b, a and kept a, c, the result is the first a and a copy
    // of c; b and the second a are dropped.
    std::vector<bool> taken(count, false);
    std::vector<Ref<XMLTag>> children;
    children.reserve(kept->GetSubTagCount());
    for (XMLTag* keptChild : kept->m_pSubTags) {
        const std::u16string_view name = keptChild->NameView();
        uint32_t i = 0;
        while (i < count && (taken[i] || live->m_pSubTags[i]->NameView() != name)) ++i;
        if (i == count) {
            // A copy, because the kept tree stays whole and can be restored from again.
            children.push_back(keptChild->copy());
            continue;
        }
        taken[i] = true;
        XMLTag* liveChild = live->m_pSubTags[i];
        // The content of a text box is not descended into: it keeps its present state while the
        // markup around it goes back.
        if (name != u"w:txbxContent") restoreMarkupInPlace(liveChild, keptChild);
        // Reusing the live element, not a copy, keeps pointers to it valid, such as the drawing
        // tag that a run's drawing object holds.
        children.emplace_back(liveChild);
    }
    // The children vector holds references of its own, so the reused elements outlive the emptying
    // of the list they came from.
    live->m_pSubTags.removeAllObjects();
    for (Ref<XMLTag>& child : children) live->m_pSubTags.addObject(std::move(child));
}

}  // namespace

// Takes the snapshot that RestoreDrawingRunMarkup puts back later. It covers the whole run
// element, so run properties are included. Null means there was no run or no markup to copy.
Ref<XMLTag> DOCXHelper::CopyDrawingRunMarkup(DOCXDocumentObject* object, uint32_t offset) {
    DOCXRun* run = DrawingRunAtOffset(object, offset);
    return run && run->m_pXMLContainerTag ? run->m_pXMLContainerTag->copy() : nullptr;
}

// The offset must lead to the same run as when the copy was taken, as nothing here compares the
// two. A null markup, which is what a failed copy gives, changes nothing.
void DOCXHelper::RestoreDrawingRunMarkup(DOCXDocumentObject* object, uint32_t offset, const XMLTag* markup) {
    DOCXRun* run = markup ? DrawingRunAtOffset(object, offset) : nullptr;
    if (run && run->m_pXMLContainerTag) restoreMarkupInPlace(run->m_pXMLContainerTag.get(), markup);
}

// Finds the direct child of the paragraph that a new object at the offset has to go before,
// splitting the text there if needed. Null means that there is no such child, as when no run lies
// at the offset; NewDrawingRun then passes on no position.
DOCXParagraphObject* DOCXHelper::ChildAtOffsetForNewObject(DOCXParagraph* paragraph, uint32_t offset) {
    if (!paragraph) return nullptr;
    paragraph->SetupParagraphObjects();
    // The run is cut first, then whatever encloses it, so that the top-level split finds a run
    // boundary at the offset.
    Ref<DOCXRun> at = paragraph->SplitRunAtOffset(offset);
    // Null here is not a failure: the loop below then climbs from the run itself to the ancestor
    // that is the paragraph's child. For a run inside a hyperlink, that is the hyperlink.
    DOCXParagraphObject* next = at ? paragraph->SplitTopLevelParagraphObjectAtOffset(offset) : nullptr;
    // Where no cut reaches (inside a hyperlink or field), the whole child is the one.
    for (DOCXParagraphObject* object = next ? next : at.get(); object;
         object = cast<DOCXParagraphObject>(object->GetDOCXParent()))
        if (object->GetDOCXParent() == paragraph) return object;
    return nullptr;
}

namespace {

// The paragraph's child the new run goes before when it goes before the deleted run: the run's
// deletion, cut before the run when the deletion holds text before it. None when the run is not
// deleted text at the offset directly in the paragraph or in a deletion that is.
DOCXParagraphObject* childBeforeDeletedRun(DOCXParagraph* paragraph, uint32_t offset, DOCXParagraphObject* before) {
    auto* run = cast<DOCXRun>(before);
    auto* revision = run ? cast<DOCXRevision>(run->GetDOCXParent()) : nullptr;
    // The deletion has to be a direct child, because the new run is placed by its index among the
    // paragraph's own children. The offset test turns away a run that lies elsewhere than where
    // the caller wants to insert.
    if (!revision || !revision->m_bDelete || revision->GetDOCXParent() != paragraph ||
        paragraph->GetParagraphObjectOffset(run) != offset)
        return nullptr;
    // The list of children is read next, so the revision has to be set up before.
    revision->Setup();
    // With the run first in its deletion there is no text to cut off, and the new run can go
    // before the whole revision.
    if (revision->m_pParagraphObjects->count() == 0 || revision->m_pParagraphObjects->objectAtIndex(0) == run)
        return revision;
    return paragraph->SplitRevisionAtRun(revision, run).get();
}

}  // namespace

// Turns an offset into an index among the paragraph's children and creates an empty run there. An
// offset alone cannot say on which side of deleted text the run belongs; the before argument
// settles that, and if it does not apply the plain offset decides.
DOCXRun* DOCXHelper::NewDrawingRun(DOCXParagraph* paragraph, uint32_t offset, DOCXParagraphObject* before) {
    if (!paragraph) return nullptr;
    paragraph->SetupParagraphObjects();
    DOCXParagraphObject* next = before ? childBeforeDeletedRun(paragraph, offset, before) : nullptr;
    // Splitting may add children, so the index is looked up only after this step.
    if (!next) next = ChildAtOffsetForNewObject(paragraph, offset);
    const int64_t index = next ? paragraph->m_pParagraphObjects->indexOfObjectIdenticalTo(next) : -1;
    // UINT32_MAX stands for "no child to go before", used when the search gave none.
    return paragraph->NewRun(index < 0 ? UINT32_MAX : uint32_t(index));
}

// This method and the nine like it below differ only in the markup function they pass on. They
// share one signature so that DoAddShape can hold a pointer to any of them.
void DOCXDocument::DoAddLine(DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y, double width,
                             double height) {
    addShapeRun(this, paragraph, offset, isInline, x, y, width, height, DOCXHelper::AddLine);
}

void DOCXDocument::DoAddElbowConnector(DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y,
                                       double width, double height) {
    addShapeRun(this, paragraph, offset, isInline, x, y, width, height, DOCXHelper::AddElbowConnector);
}

void DOCXDocument::DoAddCurvedConnector(DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y,
                                        double width, double height) {
    addShapeRun(this, paragraph, offset, isInline, x, y, width, height, DOCXHelper::AddCurvedConnector);
}

void DOCXDocument::DoAddEllipse(DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y,
                                double width, double height) {
    addShapeRun(this, paragraph, offset, isInline, x, y, width, height, DOCXHelper::AddEllipse);
}

void DOCXDocument::DoAddTriangle(DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y,
                                 double width, double height) {
    addShapeRun(this, paragraph, offset, isInline, x, y, width, height, DOCXHelper::AddTriangle);
}

void DOCXDocument::DoAddRectangle(DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y,
                                  double width, double height) {
    addShapeRun(this, paragraph, offset, isInline, x, y, width, height, DOCXHelper::AddRectangle);
}

void DOCXDocument::DoAddDiamond(DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y,
                                double width, double height) {
    addShapeRun(this, paragraph, offset, isInline, x, y, width, height, DOCXHelper::AddDiamond);
}

void DOCXDocument::DoAddPentagon(DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y,
                                 double width, double height) {
    addShapeRun(this, paragraph, offset, isInline, x, y, width, height, DOCXHelper::AddPentagon);
}

void DOCXDocument::DoAddHexagon(DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y,
                                double width, double height) {
    addShapeRun(this, paragraph, offset, isInline, x, y, width, height, DOCXHelper::AddHexagon);
}

void DOCXDocument::DoAddOctagon(DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y,
                                double width, double height) {
    addShapeRun(this, paragraph, offset, isInline, x, y, width, height, DOCXHelper::AddOctagon);
}

namespace {

// The preset's shape: its shapetype definition for types 16 to 27 (15, a preset without one,
// names none), then the "v:shape" that refers to it.
XMLTag* addComplexShapeMarkup(DOCXDocument* document, DOCXRun* run, uint32_t shapeType, bool isInline, int16_t x,
                              int16_t y, int16_t width, int16_t height) {
    using Definition = void (*)(XMLTag*, const String*);
    // Indexed by shape type less 16, so the order is part of the meaning: type 16 takes the first
    // entry and type 27 the last, index 11. A new entry must go at the end, with the range tests
    // here and in DoAddComplexShape widened to match.
    static constexpr Definition kPresetDefinitions[] = {
        DOCXHelper::DoAddRightArrowTags,     DOCXHelper::DoAddUpArrowTags,
        DOCXHelper::DoAddLRArrowTags,        DOCXHelper::DoAddCWCurveArrowTags,
        DOCXHelper::DoAddACCurveArrowTags,   DOCXHelper::DoAddChevronTags,
        DOCXHelper::DoAddBlockArrowLeftTags, DOCXHelper::DoAddRightChiseledArrowTags,
        DOCXHelper::DoAddBlockArrowUpTags,   DOCXHelper::DoAddCalloutEllipseTags,
        DOCXHelper::DoAddLightningTags,      DOCXHelper::DoAddSunTags,
    };
    // Tested before any id is drawn, so a run without markup uses up no shape or shapetype number.
    if (!run || !run->m_pXMLContainerTag) return nullptr;
    run->GetRunProperties()->SetNoProof(true);
    // One id ties the two elements together: the definition is written under it and the shape
    // refers to it.
    const Ref<String> shapeTypeId = document->GetNextShapeTypeAsString();
    const Ref<String> shapeId = document->GetNextDrawingNumberAsString_();
    XMLTag* pict = OpenXMLHelper::AppendTemplateTag(run->m_pXMLContainerTag.get(), u"w:pict");
    // The definition is added first, so that it precedes the shape that refers to it.
    if (shapeType >= 16 && shapeType <= 27) kPresetDefinitions[shapeType - 16](pict, shapeTypeId.get());
    DOCXHelper::CreateXMLShapeTag(pict, shapeId.get(), shapeTypeId.get(), isInline, x, y, width, height);
    return pict;
}

}  // namespace

// The type comes before the offset here, while DoAddShape and InsertShape take the offset first.
// Both are uint32_t, so arguments in the wrong order still compile.
void DOCXDocument::DoAddComplexShape(DOCXParagraph* paragraph, uint32_t shapeType, uint32_t offset, bool isInline,
                                     double x, double y, double width, double height) {
    // Checked before a run is made, so a number outside 15 to 27 leaves the paragraph as it was.
    if (shapeType < 15 || shapeType > 27) return;
    DOCXRun* run = DOCXHelper::NewDrawingRun(paragraph, offset);
    if (!run) return;
    auto drawing = make<DOCXDrawing>(run, false);
    drawing->m_pXMLDrawingTag_ =
        addComplexShapeMarkup(this, run, shapeType, isInline, twipsFromInches16(x), twipsFromInches16(y),
                              twipsFromInches16(width), twipsFromInches16(height));
    run->m_pDrawing = std::move(drawing);
    declareShapeNamespaces(this);
}

// An inline shape sits where the text puts it, so its position is passed as 0, 0.
void DOCXDocument::InsertShape(DOCXParagraph* paragraph, uint32_t offset, uint32_t shapeType, double width,
                               double height) {
    DoAddShape(paragraph, offset, shapeType, true, 0, 0, width, height);
}

// Picks the method for a shape number. The simple shapes share one call through a member pointer;
// other numbers go to DoAddComplexShape, which inserts nothing outside 15 to 27. So 8 draws a
// rectangle, 20 a preset, and 9 or 10 nothing.
void DOCXDocument::DoAddShape(DOCXParagraph* paragraph, uint32_t offset, uint32_t shapeType, bool isInline, double x,
                              double y, double width, double height) {
    using Add = void (DOCXDocument::*)(DOCXParagraph*, uint32_t, bool, double, double, double, double);
    Add add = nullptr;
    switch (shapeType) {
        case 3: add = &DOCXDocument::DoAddLine; break;
        case 4: add = &DOCXDocument::DoAddElbowConnector; break;
        case 5: add = &DOCXDocument::DoAddCurvedConnector; break;
        case 6: add = &DOCXDocument::DoAddEllipse; break;
        case 7: add = &DOCXDocument::DoAddTriangle; break;
        case 8: add = &DOCXDocument::DoAddRectangle; break;
        case 11: add = &DOCXDocument::DoAddDiamond; break;
        case 12: add = &DOCXDocument::DoAddPentagon; break;
        case 13: add = &DOCXDocument::DoAddHexagon; break;
        case 14: add = &DOCXDocument::DoAddOctagon; break;
        // Returns at once, because the pointer called after the switch is still null on this path.
        default: DoAddComplexShape(paragraph, shapeType, offset, isInline, x, y, width, height); return;
    }
    (this->*add)(paragraph, offset, isInline, x, y, width, height);
}

// --- appearance -----------------------------------------------------------------------------------

namespace {

// A null parent gives null, which lets a path of elements be written as nested calls.
XMLTag* floatingChild(const XMLTag* parent, const char16_t* name) {
    return parent ? parent->FindSubTag(String::literal(name).get(), 0) : nullptr;
}

// Unlike floatingChild, this needs a parent that is not null, so callers check the outermost
// element first.
XMLTag* floatingChildCreated(XMLTag* parent, const char16_t* name) {
    return parent->GetOrCreateSubTag(String::literal(name).get(), false);
}

// A null value takes the attribute away; the setters below use this to fall back on a format's
// default. With two overloads a bare nullptr would be ambiguous, hence the casts to const String*
// at the calls.
void setFloatingAttribute(XMLTag* tag, const char16_t* name, const String* value) {
    tag->SetAttribute(String::literal(name).get(), value);
}

void setFloatingAttribute(XMLTag* tag, const char16_t* name, const char16_t* value) {
    tag->SetAttribute(String::literal(name).get(), value ? String::literal(value).get() : nullptr);
}

XMLTag* floatingDrawing(const DOCXRun* run) { return floatingChild(run->m_pXMLContainerTag.get(), u"w:drawing"); }

XMLTag* floatingAnchor(const DOCXRun* run) { return floatingChild(floatingDrawing(run), u"wp:anchor"); }

// The picture of an anchored DrawingML item: anchor / graphic / graphicData / pic.
XMLTag* floatingAnchoredPicture(const DOCXRun* run) {
    return floatingChild(floatingChild(floatingChild(floatingAnchor(run), u"a:graphic"), u"a:graphicData"), u"pic:pic");
}

// Looks for "w:pict" only. The preview of a "w:object" is not treated as a floating shape, though
// GetXMLShape would find it.
XMLTag* floatingVMLShape(const DOCXRun* run) {
    XMLTag* pict = floatingChild(run->m_pXMLContainerTag.get(), u"w:pict");
    return pict ? DOCXHelper::GetXMLShapeFromXMLPict(pict) : nullptr;
}

// "%lf" with a unit, in the C locale.
Ref<String> floatingRealText(double value, const char16_t* unit = u"") {
    std::u16string text(DOCXDrawing::GetRealFromValue(value)->view());
    text += unit;
    return String::create(std::move(text));
}

// Adjust values are ratios of the shape's 21600 units, never negative.
Ref<String> floatingAdjustText(double ratio) {
    // A ratio of 0.5 gives 10800. The cast to an unsigned type saturates, so a negative ratio
    // becomes 0.
    return DOCXHelper::decimalText(SaturatingCast<uint32_t>(ratio * 21600.0));
}

}  // namespace

// Translates the number into each format's names: 1 is square, 2 is top and bottom, and the rest
// mean no wrapping. DrawingML says "no wrapping" with an element of its own, while in VML it is
// the absence of "w10:wrap", passed on as null.
void DOCXDocument::SetFloatingItemWrapType(DOCXDocumentObject* paragraph, uint32_t offset, int32_t wrapType) {
    DOCXRun* run = DOCXHelper::DrawingRunAtOffset(paragraph, offset);
    if (!run) return;
    if (floatingDrawing(run)) {
        const char16_t* name = wrapType == 1   ? u"wp:wrapSquare"
                               : wrapType == 2 ? u"wp:wrapTopAndBottom"
                                               : u"wp:wrapNone";
        // Only square wrapping is given a side, since "wrapText" belongs to that element and not
        // to the other two used here.
        SetFloatingItemWrapType(paragraph, offset, String::literal(name).get(),
                                wrapType == 1 ? String::literal(u"bothSides").get() : nullptr);
        return;
    }
    const char16_t* type = wrapType == 1 ? u"square" : wrapType == 2 ? u"topAndBottom" : nullptr;
    SetFloatingItemWrapType(paragraph, offset, type ? String::literal(type).get() : nullptr, nullptr);
}

// Takes the element name for DrawingML, such as "wp:wrapSquare", but the bare type for VML, such
// as "square". The caller must know which markup the run has, as the overload above does. A null
// wrap removes the wrapping element in either format.
void DOCXDocument::SetFloatingItemWrapType(DOCXDocumentObject* paragraph, uint32_t offset, const String* wrap,
                                           const String* side) {
    DOCXRun* run = DOCXHelper::DrawingRunAtOffset(paragraph, offset);
    if (!run) return;
    if (floatingDrawing(run)) {
        XMLTag* anchor = floatingAnchor(run);
        if (!anchor) return;
        // The new wrap takes the place of the old one, so the anchor's children keep their order.
        int32_t place = -1;
        for (const char16_t* name :
             {u"wp:wrapNone", u"wp:wrapSquare", u"wp:wrapTopAndBottom", u"wp:wrapThrough", u"wp:wrapTight"}) {
            XMLTag* old = floatingChild(anchor, name);
            if (!old) continue;
            // The index must be read before the deletion, while the element is still in the list.
            // If the old wrap was child 5, the new one is created at 5.
            const int32_t index = anchor->GetSubTagIndex(old);
            anchor->DeleteSubTag(old);
            if (place < 0) place = index;
        }
        if (!wrap) return;
        // An anchor that had no wrap gives no place to reuse, so the element is created without
        // one.
        XMLTag* created =
            place < 0 ? anchor->CreateSubTag(wrap, false) : anchor->GetOrCreateSubTagEx(wrap, false, uint32_t(place));
        if (side) DOCXHelper::setEscapedAttribute(created, String::literal(u"wrapText").get(), side);
        return;
    }
    XMLTag* shape = floatingVMLShape(run);
    if (!shape) return;
    const Ref<String> wrapName = String::literal(u"w10:wrap");
    if (!wrap) {
        shape->DeleteSubTagByName(wrapName.get());
        return;
    }
    DOCXHelper::setEscapedAttribute(shape->GetOrCreateSubTag(wrapName.get(), false), String::literal(u"type").get(),
                                    wrap);
}

// DrawingML has a flag for this, whereas VML uses the sign of "z-index": a negative value puts the
// shape behind the text, a positive one in front.
void DOCXDocument::SetFloatingItemBelowText(DOCXDocumentObject* paragraph, uint32_t offset, bool belowText) {
    DOCXRun* run = DOCXHelper::DrawingRunAtOffset(paragraph, offset);
    if (!run) return;
    if (floatingDrawing(run)) {
        if (XMLTag* anchor = floatingAnchor(run)) setFloatingAttribute(anchor, u"behindDoc", belowText ? u"1" : u"0");
        return;
    }
    // SetPictDrawingStyleValue would also accept the preview of a "w:object"; this test limits the
    // change to shapes in "w:pict".
    if (!floatingVMLShape(run)) return;
    SetPictDrawingStyleValue(run, String::literal(u"z-index").get(),
                             DOCXHelper::decimalText(belowText ? -251658240 : 251658240).get());
}

void DOCXDocument::SetFloatingItemRotation(DOCXDocumentObject* paragraph, uint32_t offset, double radians) {
    XMLTag* transform = GetXMLXFrm(paragraph, offset);
    if (!transform) return;
    // DrawingML counts angles in 60000ths of a degree. A quarter turn of about 1.5708 radians is
    // 0.25 of a circle, or 90 degrees, and is written as 5400000. Negative angles stay negative.
    const double units = radians / 6.28318530717958 * 360.0 * 60000.0;
    setFloatingAttribute(transform, u"rot", DOCXHelper::decimalText(SaturatingCast<int32_t>(units)).get());
}

void DOCXDocument::SetFloatingItemFlipX(DOCXDocumentObject* paragraph, uint32_t offset, bool flip) {
    // Only DrawingML items have this transform; for a VML shape the look-up gives null and nothing
    // changes.
    if (XMLTag* transform = GetXMLXFrm(paragraph, offset))
        setFloatingAttribute(transform, u"flipH", flip ? u"true" : u"false");
}

void DOCXDocument::SetFloatingItemFlipY(DOCXDocumentObject* paragraph, uint32_t offset, bool flip) {
    if (XMLTag* transform = GetXMLXFrm(paragraph, offset))
        setFloatingAttribute(transform, u"flipV", flip ? u"true" : u"false");
}

void DOCXDocument::RemoveFloatingItemBorder(DOCXDocumentObject* paragraph, uint32_t offset) {
    DOCXRun* run = DOCXHelper::DrawingRunAtOffset(paragraph, offset);
    if (!run) return;
    if (floatingDrawing(run)) {
        // For a picture no "a:ln" means no outline, so deleting the element is enough.
        if (XMLTag* properties = floatingChild(floatingAnchoredPicture(run), u"pic:spPr"))
            properties->DeleteSubTagByName(String::literal(u"a:ln").get());
        return;
    }
    XMLTag* shape = floatingVMLShape(run);
    if (!shape) return;
    setFloatingAttribute(shape, u"strokecolor", static_cast<const String*>(nullptr));
    setFloatingAttribute(shape, u"strokeweight", static_cast<const String*>(nullptr));
    // Removing colour and weight alone would bring back the default outline, because VML strokes a
    // shape unless told not to.
    setFloatingAttribute(shape, u"stroked", u"f");
    // The arrowheads set by SetFloatingItemArrows are attributes of this element and go with it.
    shape->DeleteSubTagByName(String::literal(u"v:stroke").get());
}

// Writes colour, width in points, dash and opacity in the markup found. DrawingML nests them in
// "a:ln"; VML spreads them over the shape's attributes and a "v:stroke" child. Elements already
// there are reused, so setting a border again updates it and does not add a second one.
void DOCXDocument::SetFloatingItemBorder(DOCXDocumentObject* paragraph, uint32_t offset, uint32_t rgba, double width,
                                         int32_t dashStyle, double opacity) {
    DOCXRun* run = DOCXHelper::DrawingRunAtOffset(paragraph, offset);
    if (!run) return;
    if (floatingDrawing(run)) {
        XMLTag* properties = floatingChild(floatingAnchoredPicture(run), u"pic:spPr");
        if (!properties) return;
        XMLTag* line = floatingChildCreated(properties, u"a:ln");
        // A point is 12700 EMU, so a width of 1.5 is written as 19050. The value is rounded to the
        // nearest unit and held within 32 bits.
        const int32_t emu = SaturatingCast<int32_t>(std::round(width * 12700.0));
        // A width of exactly 0 drops the attribute instead of writing 0.
        setFloatingAttribute(line, u"w", width == 0 ? nullptr : DOCXHelper::decimalText(emu).get());
        XMLTag* colour = floatingChildCreated(floatingChildCreated(line, u"a:solidFill"), u"a:srgbClr");
        setFloatingAttribute(colour, u"val",
                             OpenXMLHelper::ColorStringFromColor(rgba, false, true, false, false).get());
        const char16_t* dash = dashStyle == 1   ? u"dot"
                               : dashStyle == 2 ? u"dash"
                               : dashStyle == 3 ? u"lgDash"
                               : dashStyle == 4 ? u"sysDot"
                                                : u"solid";
        // Comes after the fill has been created, because the schema wants the fill before the dash
        // inside "a:ln".
        setFloatingAttribute(floatingChildCreated(line, u"a:prstDash"), u"val", dash);
        // Opacity is a child of the colour, in 1000ths of a percent: 0.5 gives 50000. The VML
        // branch writes the fraction itself.
        setFloatingAttribute(floatingChildCreated(colour, u"a:alpha"), u"val",
                             DOCXHelper::decimalText(SaturatingCast<int32_t>(opacity * 100000.0)).get());
        return;
    }
    XMLTag* shape = floatingVMLShape(run);
    if (!shape) return;
    setFloatingAttribute(shape, u"strokecolor",
                         OpenXMLHelper::ColorStringFromColor(rgba, true, true, true, false).get());
    setFloatingAttribute(shape, u"strokeweight", floatingRealText(width, u"pt").get());
    // A border removed earlier left the shape unstroked; a border set now must show.
    setFloatingAttribute(shape, u"stroked", u"t");
    XMLTag* stroke = floatingChildCreated(shape, u"v:stroke");
    setFloatingAttribute(stroke, u"opacity", floatingRealText(opacity).get());
    const char16_t* dash = nullptr;
    const char16_t* cap = nullptr;
    switch (dashStyle) {
        case 0: dash = u"solid"; break;
        case 1: dash = u"dot"; break;
        case 2: dash = u"dash"; break;
        case 3: dash = u"lgDash"; break;
        // VML has this style spelled out as a pattern, one unit on and one off, with round ends
        // that turn the short dashes into dots.
        case 4:
            dash = u"1 1";
            cap = u"round";
            break;
        default: break;
    }
    // For a style outside 0 to 4 both values are null, which clears what an earlier border left.
    // The cap is likewise cleared for styles 0 to 3, so going from 4 to 2 does not keep round
    // ends.
    setFloatingAttribute(stroke, u"dashstyle", dash);
    setFloatingAttribute(stroke, u"endcap", cap);
}

// In DrawingML opacity is an effect on the image, "a:alphaModFix"; in VML it is an attribute of
// the fill. In both, 1.0 or more means opaque and is stored by removing the setting, not by
// writing a full value.
void DOCXDocument::SetFloatingItemOpacity(DOCXDocumentObject* paragraph, uint32_t offset, double opacity) {
    DOCXRun* run = DOCXHelper::DrawingRunAtOffset(paragraph, offset);
    if (!run) return;
    if (floatingDrawing(run)) {
        XMLTag* blip = floatingChild(floatingChild(floatingAnchoredPicture(run), u"pic:blipFill"), u"a:blip");
        if (!blip) return;
        const Ref<String> name = String::literal(u"a:alphaModFix");
        if (opacity >= 1.0) {
            blip->DeleteSubTagByName(name.get());
            return;
        }
        setFloatingAttribute(blip->GetOrCreateSubTag(name.get(), false), u"amt",
                             DOCXHelper::decimalText(SaturatingCast<int32_t>(opacity * 100000.0)).get());
        return;
    }
    XMLTag* shape = floatingVMLShape(run);
    if (!shape) return;
    const Ref<String> fillName = String::literal(u"v:fill");
    XMLTag* fill = shape->FindSubTag(fillName.get(), 0);
    // Opaque is VML's default: the opacity goes, and so does a fill element that then says
    // nothing, so that making a shape opaque again leaves the markup it had.
    if (opacity >= 1.0) {
        // No fill element means that no opacity is stored in one, so the shape is left as it is.
        if (!fill) return;
        // Has to come before the attributes are counted below, or the opacity itself would keep
        // the element alive.
        setFloatingAttribute(fill, u"opacity", static_cast<const String*>(nullptr));
        const Ref<String> type = fill->GetUnquotedAttributeValue(String::literal(u"type").get());
        const bool saysNothing =
            fill->GetSubTagCount() == 0 &&
            (fill->GetAttributeCount() == 0 || (fill->GetAttributeCount() == 1 && type && type->view() == u"solid"));
        if (saysNothing) shape->DeleteSubTag(fill);
        return;
    }
    if (!fill) {
        fill = shape->CreateSubTag(fillName.get(), false);
        // A fill element without a type is read as no fill at all, which would lose the shape's
        // "fillcolor"; solid is what VML means without one. A picture fill stays a picture.
        if (!floatingChild(shape, u"v:imagedata")) setFloatingAttribute(fill, u"type", u"solid");
    }
    setFloatingAttribute(fill, u"opacity", floatingRealText(opacity).get());
}

// The alpha is the lowest byte, so 0xFF0000FF is opaque red and 0xFF000000 is invisible. Only VML
// shapes are changed.
void DOCXDocument::SetFloatingItemFillColor(DOCXDocumentObject* paragraph, uint32_t offset, uint32_t rgba) {
    DOCXRun* run = DOCXHelper::DrawingRunAtOffset(paragraph, offset);
    XMLTag* shape = run ? floatingVMLShape(run) : nullptr;
    if (!shape) return;
    // VML colours have no alpha: a transparent colour is no fill at all, and a visible one after
    // it must fill again.
    if ((rgba & 0xFFu) == 0) {
        setFloatingAttribute(shape, u"fillcolor", static_cast<const String*>(nullptr));
        setFloatingAttribute(shape, u"filled", u"f");
        return;
    }
    setFloatingAttribute(shape, u"fillcolor", DOCXHelper::ShapeColorStringFromColor(rgba).get());
    const Ref<String> filled = shape->GetUnquotedAttributeValue(String::literal(u"filled").get());
    // Only an explicit "f" is turned back. Where the attribute is missing the shape is filled by
    // default, and it stays missing.
    if (filled && filled->view() == u"f") setFloatingAttribute(shape, u"filled", u"t");
}

// Sets the arrowhead at one end of a line. The prefix picks the end: "start" gives "startarrow",
// "startarrowlength" and "startarrowwidth". Style 0 removes all three, so no length or width stays
// behind without an arrow.
void DOCXDocument::SetArrowAttributes(XMLTag* stroke, int32_t style, double length, double width,
                                      const String* prefix) {
    if (!stroke) return;
    const std::u16string start(prefix ? prefix->view() : std::u16string_view());
    const Ref<String> arrowName = String::create(start + u"arrow");
    const Ref<String> lengthName = String::create(start + u"arrowlength");
    const Ref<String> widthName = String::create(start + u"arrowwidth");
    if (style == 0) {
        stroke->SetAttribute(arrowName.get(), nullptr);
        stroke->SetAttribute(lengthName.get(), nullptr);
        stroke->SetAttribute(widthName.get(), nullptr);
        return;
    }
    stroke->SetAttribute(arrowName.get(), DOCXHelper::GetArrowFromArrowheadStyle(style).get());
    stroke->SetAttribute(lengthName.get(), DOCXHelper::GetStringFromArrowLength(length).get());
    stroke->SetAttribute(widthName.get(), DOCXHelper::GetStringFromArrowWidth(width).get());
}

void DOCXDocument::SetFloatingItemArrows(DOCXDocumentObject* paragraph, uint32_t offset, int32_t startStyle,
                                         double startLength, double startWidth, int32_t endStyle, double endLength,
                                         double endWidth) {
    DOCXRun* run = DOCXHelper::DrawingRunAtOffset(paragraph, offset);
    XMLTag* shape = run ? floatingVMLShape(run) : nullptr;
    if (!shape) return;
    // Created even when both styles are 0; the two calls then only clear attributes on it.
    XMLTag* stroke = floatingChildCreated(shape, u"v:stroke");
    SetArrowAttributes(stroke, startStyle, startLength, startWidth, String::literal(u"start").get());
    SetArrowAttributes(stroke, endStyle, endLength, endWidth, String::literal(u"end").get());
}

// Maps 1 to curved, 2 to elbow and everything else to straight.
void DOCXDocument::SetFloatingLineConnectorType(DOCXDocumentObject* paragraph, uint32_t offset, int32_t connectorType) {
    const char16_t* kind = connectorType == 1 ? u"curved" : connectorType == 2 ? u"elbow" : u"straight";
    SetFloatingLineConnectorType(paragraph, offset, String::literal(kind).get());
}

void DOCXDocument::SetFloatingLineConnectorType(DOCXDocumentObject* paragraph, uint32_t offset, const String* kind) {
    DOCXRun* run = DOCXHelper::DrawingRunAtOffset(paragraph, offset);
    // Only the connector's declared kind changes here; the shape's geometry is not redrawn.
    if (XMLTag* shape = run ? floatingVMLShape(run) : nullptr)
        DOCXHelper::setEscapedAttribute(shape, String::literal(u"o:connectortype").get(), kind);
}

// Moves the bend of a connector by setting the first of its comma-separated adjust values. With a
// fraction of 0.25, an old 10800,300 becomes 5400,300.
void DOCXDocument::SetFloatingLineConnectionPoint(DOCXDocumentObject* paragraph, uint32_t offset, double fraction) {
    DOCXRun* run = DOCXHelper::DrawingRunAtOffset(paragraph, offset);
    XMLTag* shape = run ? floatingVMLShape(run) : nullptr;
    if (!shape) return;
    const Ref<String> name = String::literal(u"adj");
    const Ref<String> old = shape->GetUnquotedAttributeValue(name.get());
    std::u16string adjust(floatingAdjustText(fraction)->view());
    // The other adjust values stay as they were.
    if (old && !old->empty()) {
        const std::u16string_view rest = old->view();
        const size_t comma = rest.find(u',');
        // The comma itself is kept with the rest. An old text without one holds a single value and
        // is replaced whole.
        if (comma != std::u16string_view::npos) adjust += rest.substr(comma);
    } else {
        // With no earlier values, two commas leave the second and third places empty.
        adjust += u",,";
    }
    shape->SetAttribute(name.get(), String::create(std::move(adjust)).get());
}

void DOCXDocument::SetFloatingRectangleRoundedCorners(DOCXDocumentObject* paragraph, uint32_t offset, bool rounded,
                                                      double ratio) {
    DOCXRun* run = DOCXHelper::DrawingRunAtOffset(paragraph, offset);
    XMLTag* shape = run ? floatingVMLShape(run) : nullptr;
    if (!shape) return;
    // VML has separate elements for the two kinds of rectangle, so the element is renamed in place
    // and keeps its other attributes and its children.
    shape->SetName(String::literal(rounded ? u"v:roundrect" : u"v:rect"));
    // "arcsize" has meaning on "v:roundrect" only, so it is removed when the corners become
    // square.
    setFloatingAttribute(shape, u"arcsize", rounded ? floatingRealText(ratio).get() : nullptr);
}

void DOCXDocument::SetFloatingTriangleApexRatio(DOCXDocumentObject* paragraph, uint32_t offset, double fraction) {
    DOCXRun* run = DOCXHelper::DrawingRunAtOffset(paragraph, offset);
    // Replaces the whole "adj" text, unlike the connector setter, which keeps the values after the
    // first. A fraction of 0.5 writes 10800, an apex over the middle.
    if (XMLTag* shape = run ? floatingVMLShape(run) : nullptr)
        setFloatingAttribute(shape, u"adj", floatingAdjustText(fraction).get());
}

void DOCXDocument::SetFloatingShapeTextAlignment(DOCXDocumentObject* paragraph, uint32_t offset, int32_t alignment) {
    DOCXRun* run = DOCXHelper::DrawingRunAtOffset(paragraph, offset);
    // The alignment lives in the VML style, so a run with "w:drawing" is left untouched.
    if (!run || floatingDrawing(run)) return;
    SetPictDrawingStyleValue(run, String::literal(u"v-text-anchor").get(),
                             DOCXHelper::VTextAnchorFromETAT(alignment).get());
}

void DOCXDocument::DeleteFloatingItem(DOCXDocumentObject* paragraph, uint32_t offset) {
    // A floating item takes up one position in the paragraph's text, so the range from offset to
    // offset + 1 covers exactly that item.
    DeleteContent(paragraph, offset, paragraph, offset + 1, 1);
}

}  // namespace tsr

// Slide and shape edits written into the kept slide parts.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/containers/XMLTag.h"
#include "engine/containers/ZipFile.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/formats/pptx/PPTXDocument.h"
#include "engine/formats/pptx/PPTXHelper.h"
#include "engine/formats/pptx/PPTXSlideBase.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLHelper_ConstantTags.h"
#include "platform/foundation/Format.h"

namespace tsr::PPTXHelper {

namespace {

using OpenXMLHelper::ConstantName;
using OpenXMLHelper::ConstantValue;
using OpenXMLHelper::operator""_xmlValue;

constexpr char16_t kImageRelationshipType[] =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
// Colours are packed as red, green, blue and alpha from the top byte down, so this is white with
// no alpha. It is compared as a whole: 0x00000000 is not "no colour" and is written as black.
constexpr uint32_t kNoColor = 0xFFFFFF00;
// Group nesting followed when shapes are looked for: the parser allows thousands of levels.
constexpr uint32_t kMaxGroupDepth = 64;

// One step of a schema sequence: the names that may stand there.
using SequenceStep = std::initializer_list<std::u16string_view>;
using Sequence = std::initializer_list<SequenceStep>;

// clang-format off
const Sequence kShapeChildren = {{u"p:nvSpPr", u"p:nvPicPr", u"p:nvCxnSpPr", u"p:nvGrpSpPr", u"p:nvGraphicFramePr"},
                                 {u"p:blipFill"}, {u"p:spPr", u"p:xfrm"}, {u"p:style", u"a:graphic"},
                                 {u"p:txBody"}, {u"p:extLst"}};
// Names within one step are alternatives and count as equal in order. Adding one does not push out
// another: a new "a:solidFill" would stand behind an existing "a:gradFill". Callers therefore
// remove the rival names first.
const Sequence kShapePropertiesChildren = {{u"a:xfrm"}, {u"a:custGeom", u"a:prstGeom"},
                                           {u"a:noFill", u"a:solidFill", u"a:gradFill", u"a:blipFill", u"a:pattFill",
                                            u"a:grpFill"},
                                           {u"a:ln"}, {u"a:effectLst", u"a:effectDag"}, {u"a:scene3d"}, {u"a:sp3d"},
                                           {u"a:extLst"}};
const Sequence kLineChildren = {{u"a:noFill", u"a:solidFill", u"a:gradFill", u"a:pattFill"},
                                {u"a:prstDash", u"a:custDash"}, {u"a:round", u"a:bevel", u"a:miter"},
                                {u"a:headEnd"}, {u"a:tailEnd"}, {u"a:extLst"}};
const Sequence kBackgroundPropertiesChildren = {{u"a:noFill", u"a:solidFill", u"a:gradFill", u"a:blipFill",
                                                 u"a:pattFill", u"a:grpFill"},
                                                {u"a:effectLst", u"a:effectDag"}, {u"a:extLst"}};
// The background has to stand before the shape tree, which is there already when a background is
// added, so appending would put it in the wrong place.
const Sequence kCommonSlideDataChildren = {{u"p:bg"}, {u"p:spTree"}, {u"p:custDataLst"}, {u"p:controls"},
                                           {u"p:extLst"}};
const Sequence kBlipFillChildren = {{u"a:blip"}, {u"a:srcRect"}, {u"a:tile", u"a:stretch"}};
const Sequence kTransformChildren = {{u"a:off"}, {u"a:ext"}, {u"a:chOff"}, {u"a:chExt"}};
// Paragraphs repeat, but they share the last step, so body properties or a list style that is
// added later still lands in front of all of them.
const Sequence kTextBodyChildren = {{u"a:bodyPr"}, {u"a:lstStyle"}, {u"a:p"}};
const Sequence kNonVisualChildren = {{u"p:cNvPr"}, {u"p:cNvSpPr", u"p:cNvPicPr", u"p:cNvCxnSpPr"}, {u"p:nvPr"}};
// Effects of a blip are a choice in any order, before the extension list.
const Sequence kBlipChildren = {{}, {u"a:extLst"}};
// clang-format on

const SequenceStep kShapeFills = {u"a:noFill",   u"a:solidFill", u"a:gradFill",
                                  u"a:blipFill", u"a:pattFill",  u"a:grpFill"};
const SequenceStep kLineFills = {u"a:noFill", u"a:solidFill", u"a:gradFill", u"a:pattFill"};
const SequenceStep kColorChoices = {u"a:scrgbClr", u"a:srgbClr",   u"a:hslClr",
                                    u"a:sysClr",   u"a:schemeClr", u"a:prstClr"};

// The step of the name in the sequence; -1 for a name the sequence does not hold.
int32_t sequenceStepOf(const Sequence& sequence, std::u16string_view name) {
    // Steps count from 0, and alternatives share a number: among the line's children both
    // "a:solidFill" and "a:noFill" give 0, "a:prstDash" gives 1 and "a:tailEnd" 4.
    int32_t step = 0;
    for (const SequenceStep& names : sequence) {
        for (std::u16string_view candidate : names)
            if (candidate == name) return step;
        ++step;
    }
    return -1;
}

// Looks at direct children only. A null parent gives null, so look-ups can be nested without a
// test at each level.
XMLTag* firstChildNamed(const XMLTag* parent, std::u16string_view name) {
    if (!parent) return nullptr;
    for (XMLTag* child : parent->m_pSubTags)
        if (child->NameView() == name) return child;
    return nullptr;
}

// Where a new child of that name goes: before the first sibling that the sequence puts after it
// (at the end when there is none, or the sequence does not know the name).
uint32_t sequencePositionOf(const XMLTag* parent, std::u16string_view name, const Sequence& sequence) {
    // In a line holding "a:solidFill", "a:prstDash" and "a:tailEnd", a new "a:headEnd" is step 3;
    // the first sibling with a higher step is "a:tailEnd" at index 2, so 2 is returned. Siblings
    // the sequence does not know have step -1 and do not stop the search.
    const int32_t step = sequenceStepOf(sequence, name);
    if (step >= 0) {
        for (uint32_t i = 0; i < parent->GetSubTagCount(); ++i)
            if (sequenceStepOf(sequence, parent->GetSubTag(i)->NameView()) > step) return i;
    }
    return parent->GetSubTagCount();
}

// The first child of that name, else a new one where the sequence puts it.
XMLTag* getOrCreateInSequence(XMLTag* parent, ConstantName name, const Sequence& sequence) {
    if (!parent) return nullptr;
    // A child that is already there is returned where it stands, with its attributes and children,
    // and is not moved. A null parent gives null, which lets these calls be nested.
    if (XMLTag* found = firstChildNamed(parent, name.view())) return found;
    return OpenXMLHelper::InsertConstantTag(parent, name, sequencePositionOf(parent, name.view(), sequence));
}

// For parents where the end is the right place for a new child, such as a colour in its fill; no
// order is checked.
XMLTag* getOrCreateAppended(XMLTag* parent, ConstantName name) {
    if (!parent) return nullptr;
    if (XMLTag* found = firstChildNamed(parent, name.view())) return found;
    return OpenXMLHelper::AppendConstantTag(parent, name);
}

void removeChildrenNamed(XMLTag* parent, const SequenceStep& names) {
    if (!parent) return;
    // Runs from the back so that a removal does not shift the children still to be seen. The loop
    // stops comparing after a removal because the name is a view into the child that has just been
    // dropped.
    for (uint32_t i = parent->GetSubTagCount(); i > 0; --i) {
        const std::u16string_view name = parent->GetSubTag(i - 1)->NameView();
        for (std::u16string_view candidate : names) {
            if (candidate != name) continue;
            parent->m_pSubTags.removeObjectAtIndex(i - 1);
            break;
        }
    }
}

void setAttribute(XMLTag* tag, ConstantName name, const String* value) {
    OpenXMLHelper::SetAttributeString(tag, name, value);
}

// The two overloads let callers write a constant or a computed string the same way.
void setAttribute(XMLTag* tag, ConstantName name, ConstantValue value) {
    OpenXMLHelper::SetConstantAttribute(tag, name, value);
}

// Inches in EMU, rounded half away from zero and held to 32 bits; none when not finite.
std::optional<int32_t> emuOf(double inches) {
    // 1.5 inches give 1371600. 3000 inches would be 2743200000, more than 32 bits hold, and give
    // 2147483647. The limits are applied before the conversion, since converting a double that is
    // out of range is undefined.
    if (!std::isfinite(inches)) return std::nullopt;
    double emu = std::round(inches * 914400.0);
    if (emu > double(INT32_MAX)) emu = double(INT32_MAX);
    if (emu < double(INT32_MIN)) emu = double(INT32_MIN);
    return int32_t(emu);
}

// A fraction in thousandths of a percent; null when not finite.
Ref<String> percentageText(double fraction) {
    // One half becomes 50000. Callers take null as "leave the attribute alone".
    return std::isfinite(fraction) ? OpenXMLHelper::StringFromPercentage(fraction) : nullptr;
}

// Six upper-case digits, red first, whatever the alpha byte: "val" is required.
void setColorValue(XMLTag* tag, uint32_t rgba) {
    // For 0x3366CCFF the first digit is shifted down by 28 bits and the last by 8, which gives
    // "3366CC"; the low byte, the alpha, is never read. Opacity is written separately by
    // setColorWithAlpha.
    char16_t digits[6];
    for (int i = 0; i < 6; ++i) digits[i] = u"0123456789ABCDEF"[(rgba >> (8 + 4 * (5 - i))) & 0xF];
    OpenXMLHelper::SetAttributeText(tag, u"val", std::u16string_view(digits, 6));
}

// A length that is not finite leaves the attribute as it was.
void setLength(XMLTag* tag, ConstantName name, double inches) {
    if (const std::optional<int32_t> emu = emuOf(inches)) OpenXMLHelper::SetAttributeInteger(tag, name, *emu);
}

XMLTag* shapeTree(PPTXSlideBase* slide) {
    XMLTag* root = slide ? slide->GetRootTag() : nullptr;
    return firstChildNamed(firstChildNamed(root, u"p:cSld"), u"p:spTree");
}

XMLTag* commonSlideData(PPTXSlideBase* slide) {
    return firstChildNamed(slide ? slide->GetRootTag() : nullptr, u"p:cSld");
}

// Adds a missing "p:spPr" after the non-visual properties, so even a call that ends up changing
// nothing else can leave an empty one behind. presetGeometry below, in contrast, only looks.
XMLTag* shapeProperties(XMLTag* shape) { return getOrCreateInSequence(shape, u"p:spPr", kShapeChildren); }

XMLTag* presetGeometry(XMLTag* shape) { return firstChildNamed(firstChildNamed(shape, u"p:spPr"), u"a:prstGeom"); }

// The elements the reader makes a slide object of, each counted in the drawing order the model
// keeps: a picture, a group or a frame (table, chart, diagram) is one place in it as a shape is.
bool isDrawnObjectElement(const XMLTag* tag) {
    const std::u16string_view name = tag->NameView();
    return name == u"p:sp" || name == u"p:cxnSp" || name == u"p:pic" || name == u"p:grpSp" ||
           name == u"p:graphicFrame";
}

// The largest "id" of the non-visual properties below the element, groups and alternate content
// followed to a bounded depth.
uint32_t largestShapeId(const XMLTag* tag, uint32_t depth) {
    // The tree's own id counts too, because its non-visual properties are walked like any others.
    // Ids that cannot be read as a number, or are zero or negative, are passed over. Past the
    // depth limit a branch counts as 0.
    uint32_t largest = 0;
    if (!tag || depth > kMaxGroupDepth) return largest;
    static const Ref<String> idName = String::literal(u"id");
    for (const XMLTag* child : tag->m_pSubTags) {
        const std::u16string_view name = child->NameView();
        if (name == u"p:cNvPr") {
            int32_t id = 0;
            if (OpenXMLHelper::readIntegerAttribute(child, idName.get(), &id) && id > 0 && uint32_t(id) > largest)
                largest = uint32_t(id);
        } else if (name == u"p:txBody" || name == u"p:spPr" || name == u"p:blipFill" || name == u"p:style" ||
                   name == u"a:graphic" || name == u"p:extLst") {
            continue;  // no shape ids inside
        } else {
            const uint32_t inner = largestShapeId(child, depth + 1);
            if (inner > largest) largest = inner;
        }
    }
    return largest;
}

// One above the largest id of the slide, counted once and then kept by the part object: the shapes
// this system adds are the only ones that come after the read.
uint32_t nextShapeId(PPTXSlideBase* slide) {
    // Zero stands for "not counted yet". With 6 as the largest id the first call gives 7 and the
    // next 8, without walking the tree again, and the id of a deleted shape is not given out a
    // second time. At the top of the range the counter stays where it is instead of wrapping to 0,
    // which would start a new count. The slide must not be null.
    if (slide->m_uiNextShapeId_ == 0) {
        const uint32_t largest = largestShapeId(slide->GetRootTag(), 0);
        slide->m_uiNextShapeId_ = largest < UINT32_MAX ? largest + 1 : UINT32_MAX;
    }
    const uint32_t id = slide->m_uiNextShapeId_;
    if (slide->m_uiNextShapeId_ < UINT32_MAX) ++slide->m_uiNextShapeId_;
    return id;
}

void addNonVisualProperties(XMLTag* shape, ConstantName group, ConstantName drawing, uint32_t id, ConstantValue name) {
    // Appends in schema order, so the shape must be new and still empty: this group has to be its
    // first child. Callers that need more attributes look the children up again by name.
    XMLTag* properties = OpenXMLHelper::AppendConstantTag(shape, group);
    XMLTag* common = OpenXMLHelper::AppendConstantTag(properties, u"p:cNvPr");
    OpenXMLHelper::SetAttributeInteger(common, u"id", id);
    OpenXMLHelper::AddConstantAttribute(common, u"name", name);
    OpenXMLHelper::AppendConstantTag(properties, drawing);
    OpenXMLHelper::AppendConstantTag(properties, u"p:nvPr");
}

// The two corners as a frame with a non-negative size: a reversed pair flips that axis.
void setFrameFromCorners(XMLTag* shape, double l, double t, double r, double b) {
    // The corners (3, 1) and (1, 2) give x 1, y 1, width 2, height 1 and a horizontal flip. For a
    // line the flip matters: without it the stroke would run along the other diagonal.
    const bool flipH = r < l, flipV = b < t;
    SetShapeExtent(shape, flipH ? r : l, flipV ? b : t, std::fabs(r - l), std::fabs(b - t));
    // The transform is looked up after SetShapeExtent, which creates it. Flips are set here but
    // not cleared, so this is for shapes that have just been made.
    XMLTag* transform = firstChildNamed(firstChildNamed(shape, u"p:spPr"), u"a:xfrm");
    if (flipH) setAttribute(transform, u"flipH", u"1"_xmlValue);
    if (flipV) setAttribute(transform, u"flipV", u"1"_xmlValue);
}

// The media name of the picture's type, null for a type without one.
Ref<String> mediaNameFor(PPTXDocument* package, const ImageAttributes1* picture) {
    // A pattern such as "media/image%d.png" with drawing number 7 would give "media/image7.png".
    // The number is drawn after the pattern has been checked, so a type without a media name does
    // not use one up.
    Ref<String> pattern = picture ? OpenXMLHelper::GetImageTypeMediaFormat(picture->m_type) : nullptr;
    if (!pattern || !package) return nullptr;
    const std::u16string text(pattern->view());
    const size_t at = text.find(u"%d");
    if (at == std::u16string::npos) return nullptr;
    std::u16string name = text.substr(0, at);
    name += format::PrintfU16("%u", package->GetNextDrawingNumber_());
    name += text.substr(at + 2);
    return String::create(std::move(name));
}

// Every picture part needs a content type; the extension of the media name gets its own.
void registerMediaContentType(PPTXDocument* package, const ImageAttributes1* picture) {
    // Registered per extension, not per part, so a second picture of the same type sets the same
    // pair again. The extensions here have to agree with those in the media name patterns, or the
    // part is left without a type.
    if (!package || !package->m_pContentTypes || !picture) return;
    // clang-format off
    static constexpr struct { int32_t type; const char16_t* extension; const char16_t* contentType; } kMediaTypes[] = {
        {ImageAttributes1::JPEG, u"jpeg", u"image/jpeg"}, {ImageAttributes1::PNG, u"png", u"image/png"},
        {ImageAttributes1::EMF, u"emf", u"image/x-emf"},  {ImageAttributes1::WMF, u"wmf", u"image/x-wmf"},
        {ImageAttributes1::PICT, u"pict", u"image/pict"}, {ImageAttributes1::DIB, u"dib", u"image/bmp"},
        {ImageAttributes1::TIFF, u"tiff", u"image/tiff"}, {ImageAttributes1::GIF, u"gif", u"image/gif"},
    };
    // clang-format on
    for (const auto& entry : kMediaTypes) {
        if (entry.type != picture->m_type) continue;
        package->m_pContentTypes->SetExtensionContentType(String::literal(entry.extension).get(),
                                                          String::literal(entry.contentType).get());
    }
}

// A new media part for the picture: its relationship id, or null when it gives none.
Ref<String> addMediaPart(PPTXSlideBase* slide, ImageAttributes1* picture) {
    // The data is checked before a relationship is made, so an empty or oversized picture leaves
    // nothing behind in the slide. The upper limit is there because the package takes the size as
    // 32 bits.
    if (!slide || !picture || !picture->m_pData_ || picture->m_pData_->length() == 0 ||
        picture->m_pData_->length() > UINT32_MAX)
        return nullptr;
    auto holder = make<ObjectRef>();
    Ref<String> id = GetRefIdAndTargetForNewImage(slide, picture, holder.get());
    // The name comes back through the holder; the local reference keeps it alive while the raw
    // pointer is used to store the data under the same name the relationship points to.
    const Ref<Object> held = holder->Dereference();
    auto* name = dynamic_cast<String*>(held.get());
    if (!id || !name) return nullptr;
    AddImageFileToMediaFolder(slide, name, picture);
    registerMediaContentType(slide->GetPPTXDocument(), picture);
    return id;
}

// Takes the element out of its parent below the tree (groups followed), answering the parent.
XMLTag* takeOutOfTree(XMLTag* parent, XMLTag* shape, uint32_t depth) {
    // Direct children are tried before any group is entered. Removal drops the tree's reference,
    // so a caller that goes on using the shape must hold one of its own.
    if (!parent || depth > kMaxGroupDepth) return nullptr;
    const int32_t at = parent->GetSubTagIndex(shape);
    if (at >= 0) {
        parent->m_pSubTags.removeObjectAtIndex(uint32_t(at));
        return parent;
    }
    for (XMLTag* child : parent->m_pSubTags) {
        if (child->NameView() != u"p:grpSp") continue;
        if (XMLTag* found = takeOutOfTree(child, shape, depth + 1)) return found;
    }
    return nullptr;
}

void setColorWithAlpha(XMLTag* fill, uint32_t rgba, double opacity) {
    // "a:srgbClr" is missing from the list because it is reused when present. The other colour
    // kinds must go, as a fill holds a single colour.
    removeChildrenNamed(fill, {u"a:scrgbClr", u"a:hslClr", u"a:sysClr", u"a:schemeClr", u"a:prstClr"});
    XMLTag* color = getOrCreateAppended(fill, u"a:srgbClr");
    setColorValue(color, rgba);
    // The alpha is written even for full opacity, so an earlier, lower value does not survive. An
    // opacity that is not finite leaves the alpha as it was.
    if (Ref<String> alpha = percentageText(opacity))
        setAttribute(getOrCreateAppended(color, u"a:alpha"), u"val", alpha.get());
}

}  // namespace

// --- slides ------------------------------------------------------------------------------------

void SetSlideHidden(PPTXSlideBase* slide, bool hidden) {
    // Showing a slide writes "1" instead of removing the attribute; both mean the same to a
    // reader.
    if (XMLTag* root = slide ? slide->GetRootTag() : nullptr)
        setAttribute(root, u"show", hidden ? u"0"_xmlValue : u"1"_xmlValue);
}

void SetSlideHideBackgroundGraphics(PPTXSlideBase* slide, bool hide) {
    // The attribute says whether the master's shapes are shown, so it is the reverse of the
    // argument.
    if (XMLTag* root = slide ? slide->GetRootTag() : nullptr)
        setAttribute(root, u"showMasterSp", hide ? u"0"_xmlValue : u"1"_xmlValue);
}

void SetSlideNoBackground(PPTXSlideBase* slide) {
    // With no "p:bg" of its own a slide takes the background it inherits, so this does not make it
    // blank.
    if (XMLTag* data = commonSlideData(slide)) removeChildrenNamed(data, {u"p:bg"});
}

namespace {

// "p:bg"/"p:bgPr" of the slide, a reference background replaced by properties of its own.
XMLTag* backgroundProperties(PPTXSlideBase* slide) {
    // "p:bg" holds either a reference or properties, not both, which is why the reference is taken
    // out before the properties are added. Null when the slide has no "p:cSld".
    XMLTag* data = commonSlideData(slide);
    if (!data) return nullptr;
    XMLTag* background = getOrCreateInSequence(data, u"p:bg", kCommonSlideDataChildren);
    removeChildrenNamed(background, {u"p:bgRef"});
    return getOrCreateAppended(background, u"p:bgPr");
}

}  // namespace

void SetSlideBackgroundColor(PPTXSlideBase* slide, uint32_t rgba) {
    if (rgba == kNoColor) return SetSlideNoBackground(slide);
    XMLTag* properties = backgroundProperties(slide);
    if (!properties) return;
    // "a:solidFill" is left out of the list so that an existing one is reused; the other fills
    // share its step and must go first.
    removeChildrenNamed(properties, {u"a:noFill", u"a:gradFill", u"a:blipFill", u"a:pattFill", u"a:grpFill"});
    XMLTag* fill = getOrCreateInSequence(properties, u"a:solidFill", kBackgroundPropertiesChildren);
    removeChildrenNamed(fill, {u"a:scrgbClr", u"a:hslClr", u"a:sysClr", u"a:schemeClr", u"a:prstClr"});
    setColorValue(getOrCreateAppended(fill, u"a:srgbClr"), rgba);
    getOrCreateInSequence(properties, u"a:effectLst", kBackgroundPropertiesChildren);
}

void SetSlideBackgroundImage(PPTXSlideBase* slide, ImageAttributes1* picture) {
    // Checked before the picture is stored, so that no media part is added for a slide that cannot
    // refer to it.
    if (!commonSlideData(slide)) return;
    Ref<String> id = addMediaPart(slide, picture);
    // A picture that gives no id leaves the old background in place, as nothing in the tree has
    // been changed up to here.
    if (!id) return;
    XMLTag* properties = backgroundProperties(slide);
    removeChildrenNamed(properties, {u"a:noFill", u"a:solidFill", u"a:gradFill", u"a:pattFill", u"a:grpFill"});
    // An earlier picture fill is reused and its "r:embed" overwritten below.
    XMLTag* fill = getOrCreateInSequence(properties, u"a:blipFill", kBackgroundPropertiesChildren);
    setAttribute(fill, u"dpi", u"0"_xmlValue);
    setAttribute(fill, u"rotWithShape", u"1"_xmlValue);
    XMLTag* blip = getOrCreateInSequence(fill, u"a:blip", kBlipFillChildren);
    setAttribute(blip, u"r:embed", id.get());
    setAttribute(blip, u"cstate", u"print"_xmlValue);
    getOrCreateInSequence(blip, u"a:lum", kBlipChildren);
    // An empty source rectangle means that the whole picture is used.
    getOrCreateInSequence(fill, u"a:srcRect", kBlipFillChildren);
    XMLTag* stretch = getOrCreateInSequence(fill, u"a:stretch", kBlipFillChildren);
    XMLTag* rectangle = getOrCreateAppended(stretch, u"a:fillRect");
    // Negative insets push the picture out past the slide by 12% of the width on each side, so it
    // is drawn 124% as wide as the slide.
    setAttribute(rectangle, u"l", u"-12000"_xmlValue);
    setAttribute(rectangle, u"r", u"-12000"_xmlValue);
    getOrCreateInSequence(properties, u"a:effectLst", kBackgroundPropertiesChildren);
}

// --- new shapes ----------------------------------------------------------------------------------

namespace {

// Outside the template: clang 16 does not evaluate this consteval literal operator where a
// function template calls it but emits a call to it, which then fails to link.
constexpr OpenXMLHelper::ConstantValue kPPTXNewShapeName = u"Shape"_xmlValue;

// A new shape at the end of the slide's tree with its frame and a preset geometry, which
// setPreset names.
template <class SetPreset>
XMLTag* addPresetShape(PPTXSlideBase* slide, double x1, double y1, double x2, double y2, SetPreset setPreset) {
    // Works through an empty "p:sp" in schema order: the frame is made before "a:prstGeom" is
    // appended, so the geometry ends up behind "a:xfrm". The shape gets no fill, line or text
    // body; those are left to the setters further down. As the last child of the tree it is drawn
    // on top.
    XMLTag* tree = shapeTree(slide);
    if (!tree) return nullptr;
    XMLTag* shape = OpenXMLHelper::AppendConstantTag(tree, u"p:sp");
    addNonVisualProperties(shape, u"p:nvSpPr", u"p:cNvSpPr", nextShapeId(slide), kPPTXNewShapeName);
    XMLTag* properties = OpenXMLHelper::AppendConstantTag(shape, u"p:spPr");
    setFrameFromCorners(shape, x1, y1, x2, y2);
    XMLTag* geometry = OpenXMLHelper::AppendConstantTag(properties, u"a:prstGeom");
    // The preset name is set by the caller's function because it may be a constant or a string,
    // which go through different setters.
    setPreset(geometry);
    OpenXMLHelper::AppendConstantTag(geometry, u"a:avLst");
    return shape;
}

XMLTag* addPresetShape(PPTXSlideBase* slide, double x1, double y1, double x2, double y2, ConstantValue preset) {
    return addPresetShape(slide, x1, y1, x2, y2, [&](XMLTag* geometry) { setAttribute(geometry, u"prst", preset); });
}

}  // namespace

XMLTag* DoAddShape(PPTXSlideBase* slide, const String* presetName, double x1, double y1, double x2, double y2) {
    // Only null is refused here. The name is not checked against the format's presets.
    if (!presetName) return nullptr;
    return addPresetShape(slide, x1, y1, x2, y2,
                          [&](XMLTag* geometry) { setAttribute(geometry, u"prst", presetName); });
}

XMLTag* AddLine(PPTXSlideBase* slide, double x1, double y1, double x2, double y2) {
    // The line preset runs from the top left to the bottom right of its frame; other directions
    // come from the flips set by setFrameFromCorners, so the order of the end points is kept.
    return addPresetShape(slide, x1, y1, x2, y2, u"line"_xmlValue);
}

XMLTag* AddRectangle(PPTXSlideBase* slide, double x1, double y1, double x2, double y2) {
    return addPresetShape(slide, x1, y1, x2, y2, u"rect"_xmlValue);
}

XMLTag* AddTriangle(PPTXSlideBase* slide, double x1, double y1, double x2, double y2) {
    return addPresetShape(slide, x1, y1, x2, y2, u"triangle"_xmlValue);
}

XMLTag* AddEllipse(PPTXSlideBase* slide, double x1, double y1, double x2, double y2) {
    return addPresetShape(slide, x1, y1, x2, y2, u"ellipse"_xmlValue);
}

XMLTag* AddPolygon(PPTXSlideBase* slide, double x1, double y1, double x2, double y2, uint32_t sides) {
    // Only the side counts with a preset listed here are served; 3, 7 or anything else gives null
    // and adds nothing. The corners are those of the frame, so the polygon is stretched to fill
    // it.
    switch (sides) {
        case 4: return addPresetShape(slide, x1, y1, x2, y2, u"diamond"_xmlValue);
        case 5: return addPresetShape(slide, x1, y1, x2, y2, u"pentagon"_xmlValue);
        case 6: return addPresetShape(slide, x1, y1, x2, y2, u"hexagon"_xmlValue);
        case 8: return addPresetShape(slide, x1, y1, x2, y2, u"octagon"_xmlValue);
        default: return nullptr;
    }
}

XMLTag* AddComplexShape_(PPTXSlideBase* slide, double x1, double y1, double x2, double y2, const String* presetName) {
    // Stricter than DoAddShape, which lets an empty name through.
    if (!presetName || presetName->length() == 0) return nullptr;
    XMLTag* shape = DoAddShape(slide, presetName, x1, y1, x2, y2);
    if (!shape) return nullptr;
    // Gives the shape a solid black line one point wide, fully opaque: dash code 0, width 1.0, and
    // black with a full alpha byte.
    SetShapeLineStyleAndThickness(shape, 0, 1.0);
    SetShapeLineColorWithOpacity(shape, 0x000000FF, 1.0);
    return shape;
}

XMLTag* AddImage(PPTXSlideBase* slide, double x1, double y1, double x2, double y2, ImageAttributes1* picture) {
    XMLTag* tree = shapeTree(slide);
    // The tree is tested before the picture is stored, and the picture before the element is made,
    // so a failure on either side leaves no half-built shape.
    if (!tree) return nullptr;
    Ref<String> id = addMediaPart(slide, picture);
    if (!id) return nullptr;
    XMLTag* shape = OpenXMLHelper::AppendConstantTag(tree, u"p:pic");
    addNonVisualProperties(shape, u"p:nvPicPr", u"p:cNvPicPr", nextShapeId(slide), u"Content Placeholder"_xmlValue);
    XMLTag* properties = firstChildNamed(shape, u"p:nvPicPr");
    // The picture is known not to be null here, since addMediaPart gives no id for a null one.
    if (String* description = picture->GetDescription(); description && description->length() > 0)
        setAttribute(firstChildNamed(properties, u"p:cNvPr"), u"descr", description);
    setAttribute(OpenXMLHelper::AppendConstantTag(firstChildNamed(properties, u"p:cNvPicPr"), u"a:picLocks"),
                 u"noChangeAspect", u"1"_xmlValue);
    // In a picture the fill stands before the shape properties, and it is "p:blipFill" at the
    // level of the shape, not inside "p:spPr".
    XMLTag* fill = OpenXMLHelper::AppendConstantTag(shape, u"p:blipFill");
    XMLTag* blip = OpenXMLHelper::AppendConstantTag(fill, u"a:blip");
    setAttribute(blip, u"r:embed", id.get());
    setAttribute(blip, u"cstate", u"print"_xmlValue);
    // The empty "a:fillRect" stretches the picture to the full frame. SetPictureCrop can later put
    // "a:srcRect" in front of "a:stretch".
    OpenXMLHelper::AppendConstantTag(OpenXMLHelper::AppendConstantTag(fill, u"a:stretch"), u"a:fillRect");
    XMLTag* shapeProperties = OpenXMLHelper::AppendConstantTag(shape, u"p:spPr");
    setFrameFromCorners(shape, x1, y1, x2, y2);
    XMLTag* geometry = OpenXMLHelper::AppendConstantTag(shapeProperties, u"a:prstGeom");
    setAttribute(geometry, u"prst", u"rect"_xmlValue);
    OpenXMLHelper::AppendConstantTag(geometry, u"a:avLst");
    return shape;
}

void SetPictureCrop(XMLTag* picture, double left, double top, double right, double bottom) {
    XMLTag* fill = firstChildNamed(picture, u"p:blipFill");
    // Meant for a picture without a crop so far: when all four shares are zero nothing is written,
    // and an earlier "a:srcRect" stays as it is.
    if (!fill || (left == 0 && top == 0 && right == 0 && bottom == 0)) return;
    XMLTag* crop = getOrCreateInSequence(fill, u"a:srcRect", kBlipFillChildren);
    // In thousandths of a per cent; a share past a hundred times the picture is not a crop.
    const auto side = [crop](ConstantName name, double share) {
        // A zero side is left out, as that is what a missing attribute means. 0.125 is written as
        // 12500, an eighth cut off that side, and a negative share leaves a margin instead.
        if (share == 0 || !std::isfinite(share) || std::fabs(share) > 100) return;
        setAttribute(
            crop, name,
            String::create(format::PrintfU16("%lld", static_cast<long long>(std::llround(share * 100000)))).get());
    };
    side(u"l", left);
    side(u"t", top);
    side(u"r", right);
    side(u"b", bottom);
}

// --- placeholders of a slide ----------------------------------------------------------------------

namespace {

struct SlidePlaceholderKind {
    int32_t shapeType;
    std::u16string_view type;
};

// The drawing model's codes of the kinds a slide lays out itself, as the binary slide show's
// placement ids give them; "obj" is also what a "p:ph" without a type is.
constexpr SlidePlaceholderKind kSlidePlaceholderKinds[] = {
    {1, u"title"}, {3, u"ctrTitle"}, {2, u"body"}, {18, u"subTitle"}, {21, u"obj"}, {22, u"chart"},
    {23, u"tbl"},  {24, u"clipArt"}, {25, u"dgm"}, {26, u"media"},    {28, u"pic"},
};

const SlidePlaceholderKind* slidePlaceholderKindOf(int32_t shapeType) {
    // Null for a code outside the table, such as 0 or 27.
    for (const SlidePlaceholderKind& kind : kSlidePlaceholderKinds)
        if (kind.shapeType == shapeType) return &kind;
    return nullptr;
}

// The largest "idx" of the placeholders in the tree, groups included; 0 when there is none.
int32_t largestPlaceholderIndex(const XMLTag* tree, uint32_t depth) {
    int32_t largest = 0;
    if (!tree || depth > 64) return largest;
    static const Ref<String> indexName = String::literal(u"idx");
    for (XMLTag* child : tree->m_pSubTags) {
        // A group has no placeholder of its own to count; its children are walked instead, to the
        // same depth of 64 as elsewhere.
        if (child->NameView() == u"p:grpSp") {
            largest = std::max(largest, largestPlaceholderIndex(child, depth + 1));
            continue;
        }
        // Reset for each child, so a shape without a readable index counts as 0 and not as the one
        // before it.
        int32_t index = 0;
        if (OpenXMLHelper::readIntegerAttribute(OpenXMLHelper::GetShapePlaceholderTag(child), indexName.get(), &index))
            largest = std::max(largest, index);
    }
    return largest;
}

}  // namespace

int32_t ShapeTypeOfPlaceholder(const XMLTag* shape) {
    // Gives 0 both for a shape that is no placeholder and for kinds outside the table, such as
    // "dt" or "ftr". A "p:ph" without a type is read as "obj" and gives 21.
    const XMLTag* placeholder = shape ? OpenXMLHelper::GetShapePlaceholderTag(shape) : nullptr;
    if (!placeholder) return 0;
    Ref<String> type = placeholder->GetUnquotedAttributeValue(String::literal(u"type").get());
    const std::u16string_view name = type ? type->view() : std::u16string_view(u"obj");
    for (const SlidePlaceholderKind& kind : kSlidePlaceholderKinds)
        if (kind.type == name) return kind.shapeType;
    return 0;
}

bool IsSlidePlaceholderKind(int32_t shapeType) { return slidePlaceholderKindOf(shapeType) != nullptr; }

void SetShapePlaceholder(PPTXSlideBase* slide, XMLTag* shape, int32_t shapeType) {
    const SlidePlaceholderKind* kind = slidePlaceholderKindOf(shapeType);
    // Pictures, groups and frames are refused along with unknown kinds, so a call with either
    // changes nothing.
    if (!kind || !shape || shape->NameView() != u"p:sp") return;
    // A missing "p:nvPr" is added, but "p:nvSpPr" must be there: without it the parent is null and
    // the call ends.
    XMLTag* properties = getOrCreateInSequence(firstChildNamed(shape, u"p:nvSpPr"), u"p:nvPr", kNonVisualChildren);
    if (!properties) return;
    XMLTag* placeholder = firstChildNamed(properties, u"p:ph");
    const bool isNew = placeholder == nullptr;
    // The placeholder comes first among the application's non-visual properties.
    if (isNew) placeholder = OpenXMLHelper::InsertConstantTag(properties, u"p:ph", 0);
    OpenXMLHelper::SetAttributeText(placeholder, u"type", kind->type);
    // Codes 1 and 3 are "title" and "ctrTitle". A slide's title is found by its type, so an index
    // left from an earlier kind is removed.
    const bool title = shapeType == 1 || shapeType == 3;
    if (title) {
        placeholder->DeleteAttributeByName(String::literal(u"idx").get());
    } else if (isNew || !placeholder->GetUnquotedAttributeValue(String::literal(u"idx").get())) {
        // An index that is already there is kept, as it ties the shape to its layout's
        // placeholder. Otherwise the shape gets one above the largest on the slide: 12 leads to
        // 13, and a slide without any leads to 1.
        const int32_t largest = largestPlaceholderIndex(shapeTree(slide), 0);
        OpenXMLHelper::SetAttributeInteger(placeholder, u"idx", largest < INT32_MAX ? largest + 1 : largest);
    }
}

// --- media parts ----------------------------------------------------------------------------------

Ref<String> GetRefIdAndTargetForNewImage(PPTXSlideBase* slide, ImageAttributes1* picture, ObjectRef* mediaName) {
    Ref<PPTXRelationships> relationships = slide ? slide->GetSlideRelationships() : nullptr;
    Ref<String> name = slide ? mediaNameFor(slide->GetPPTXDocument(), picture) : nullptr;
    // Both are needed: the name carries the number of the new part, and the relationships take the
    // reference to it.
    if (!relationships || !name) return nullptr;
    relationships->GetOrCreateXMLDocument();
    // The target is relative to the folder of the slide, hence the step up.
    // AddImageFileToMediaFolder puts "ppt/" before the same name, so both lead to one entry.
    Ref<String> target = String::create(u"../" + std::u16string(name->view()));
    Ref<String> id = relationships->AddRelationship(String::literal(kImageRelationshipType).get(), target.get());
    // The name is handed out even if the relationship gave no id; addMediaPart tests both.
    if (mediaName) mediaName->SetRef(name);
    return id;
}

void AddImageFileToMediaFolder(PPTXSlideBase* slide, const String* mediaName, ImageAttributes1* picture) {
    PPTXDocument* package = slide ? slide->GetPPTXDocument() : nullptr;
    if (!package || !mediaName || mediaName->length() == 0 || !picture || !picture->m_pData_ ||
        picture->m_pData_->length() > UINT32_MAX)
        return;
    // A document that has no package file behind it gets one with its first picture.
    if (!package->m_pZipFile) package->m_pZipFile = make<ZipFile>();
    Ref<String> entry = String::create(u"ppt/" + std::u16string(mediaName->view()));
    // Pictures are compressed already: stored, they cost nothing to write and as little room.
    package->DoAddZippedFile(entry.get(), picture->m_pData_->bytes(), uint32_t(picture->m_pData_->length()),
                             package->m_pZipFile->m_pZippedFiles.get(), false);
}

// --- deleting and drawing order --------------------------------------------------------------------

void DeleteShape(PPTXSlideBase* slide, XMLTag* shape) {
    // Takes out the element alone. The media part and the relationship of a deleted picture stay
    // in the package.
    if (shape) takeOutOfTree(shapeTree(slide), shape, 0);
}

int32_t GetShapeIndex(XMLTag* tree, XMLTag* shape) {
    // Counts drawn objects among the direct children, so a shape inside a group gives -1. In a
    // tree of "p:nvGrpSpPr", "p:grpSpPr", "p:sp" and "p:pic" the picture has index 1, although it
    // is child 3.
    if (!tree || !shape || !isDrawnObjectElement(shape)) return -1;
    int32_t count = 0;
    for (XMLTag* child : tree->m_pSubTags) {
        if (child == shape) return count;
        if (isDrawnObjectElement(child)) ++count;
    }
    return -1;
}

int32_t GetShapeTagIndex(XMLTag* tree, uint32_t index) {
    if (!tree) return -1;
    // The reverse of GetShapeIndex: in the same tree index 1 gives child 3. An index past the last
    // object gives -1.
    uint32_t count = 0;
    for (uint32_t i = 0; i < tree->GetSubTagCount(); ++i) {
        if (!isDrawnObjectElement(tree->GetSubTag(i))) continue;
        if (count++ == index) return int32_t(i);
    }
    return -1;
}

void SetShapeIndex(PPTXSlideBase* slide, XMLTag* shape, uint32_t index) {
    XMLTag* tree = shapeTree(slide);
    // Only shapes directly in the tree are moved; one inside a group is not found here and stays
    // where it is.
    const int32_t at = tree && shape ? tree->GetSubTagIndex(shape) : -1;
    if (at < 0) return;
    // Removal drops the tree's reference, which may be the last one, so the shape is held until it
    // is back in.
    Ref<XMLTag> kept(shape);
    tree->m_pSubTags.removeObjectAtIndex(uint32_t(at));
    // Worked out after the removal, so the index is the place the shape has at the end. With A, B,
    // C, moving A to 1 looks for object 1 among B and C, finds C and gives B, A, C. Moving A to 2
    // finds nothing and puts it at the end.
    const int32_t before = GetShapeTagIndex(tree, index);
    tree->m_pSubTags.insertObject(std::move(kept), before < 0 ? UINT32_MAX : uint32_t(before));
}

// --- shape properties ------------------------------------------------------------------------------

void SetTextAlignment(XMLTag* shape, int32_t anchoring) {
    // Writes the anchoring codes that GetETAT reads: 4 becomes "ctr" with "anchorCtr" set, 2
    // becomes "b" without it. A code outside 0 to 5 is written as top.
    if (!shape) return;
    XMLTag* body = getOrCreateInSequence(shape, u"p:txBody", kShapeChildren);
    XMLTag* properties = getOrCreateInSequence(body, u"a:bodyPr", kTextBodyChildren);
    static constexpr ConstantValue kAnchors[] = {u"t"_xmlValue, u"ctr"_xmlValue, u"b"_xmlValue,
                                                 u"t"_xmlValue, u"ctr"_xmlValue, u"b"_xmlValue};
    const bool known = anchoring >= 0 && anchoring <= 5;
    setAttribute(properties, u"anchor", known ? kAnchors[anchoring] : u"t"_xmlValue);
    // Written as "0" as well, so that a centring inherited from the parent placeholder does not
    // show through.
    setAttribute(properties, u"anchorCtr", known && anchoring >= 3 ? u"1"_xmlValue : u"0"_xmlValue);
}

void SetShapeExtent(XMLTag* shape, double x, double y, double cx, double cy) {
    if (!shape) return;
    // A graphic frame has its transform as a direct child named "p:xfrm"; other shapes keep
    // "a:xfrm" inside "p:spPr".
    XMLTag* transform = shape->NameView() == u"p:graphicFrame"
                            ? getOrCreateInSequence(shape, u"p:xfrm", kShapeChildren)
                            : getOrCreateInSequence(shapeProperties(shape), u"a:xfrm", kShapePropertiesChildren);
    SetXFrmExtent(transform, x, y, cx, cy);
}

void SetXFrmExtent(XMLTag* transform, double x, double y, double cx, double cy) {
    if (!transform) return;
    // Offset and extent are put before any "a:chOff" and "a:chExt", which are left unchanged.
    XMLTag* offset = getOrCreateInSequence(transform, u"a:off", kTransformChildren);
    setLength(offset, u"x", x);
    setLength(offset, u"y", y);
    XMLTag* extent = getOrCreateInSequence(transform, u"a:ext", kTransformChildren);
    // An extent is never negative in the schema.
    setLength(extent, u"cx", std::isfinite(cx) ? std::fmax(cx, 0.0) : cx);
    // The test for a finite value is needed because fmax answers 0 when given NaN, which would
    // write a zero size. Passed on as it is, NaN makes setLength keep the old value.
    setLength(extent, u"cy", std::isfinite(cy) ? std::fmax(cy, 0.0) : cy);
}

void SetShapeNoFill(XMLTag* shape) {
    XMLTag* properties = shapeProperties(shape);
    if (!properties) return;
    // The fill is denied outright, not just removed: a shape that states no fill would take one
    // from its style or its placeholder.
    removeChildrenNamed(properties, {u"a:solidFill", u"a:gradFill", u"a:blipFill", u"a:pattFill", u"a:grpFill"});
    getOrCreateInSequence(properties, u"a:noFill", kShapePropertiesChildren);
}

XMLTag* GetOrCreateFillXMLTag(XMLTag* shape) {
    // Does not clear other kinds of fill; callers such as SetShapeFillColorWithOpacity remove them
    // first, so that the new one does not stand beside an old one.
    return getOrCreateInSequence(shapeProperties(shape), u"a:solidFill", kShapePropertiesChildren);
}

void SetShapeFillColorWithOpacity(XMLTag* shape, uint32_t rgba, double opacity) {
    // A fill nothing shows through is no fill, and the format says so: readers that drop a
    // colour's alpha would otherwise paint it opaque. A translucent colour stays a colour.
    if (rgba == kNoColor || opacity == 0) return SetShapeNoFill(shape);
    XMLTag* properties = shapeProperties(shape);
    if (!properties) return;
    // An existing solid fill is kept and recoloured in place.
    removeChildrenNamed(properties, {u"a:noFill", u"a:gradFill", u"a:blipFill", u"a:pattFill", u"a:grpFill"});
    setColorWithAlpha(GetOrCreateFillXMLTag(shape), rgba, opacity);
}

void SetImageOpacity(XMLTag* picture, double opacity) {
    XMLTag* blip = firstChildNamed(firstChildNamed(picture, u"p:blipFill"), u"a:blip");
    Ref<String> amount = percentageText(opacity);
    // An opacity that is not finite, or an element without a blip, changes nothing. One half is
    // written as 50000, and repeated calls overwrite the amount instead of stacking effects.
    if (!blip || !amount) return;
    setAttribute(getOrCreateInSequence(blip, u"a:alphaModFix", kBlipChildren), u"amt", amount.get());
}

XMLTag* GetOrCreateLineXMLTag(XMLTag* shape) {
    // Creates an empty "a:ln" when there is none, which by itself states nothing about the line.
    return getOrCreateInSequence(shapeProperties(shape), u"a:ln", kShapePropertiesChildren);
}

void SetShapeNoLine(XMLTag* shape) {
    XMLTag* line = GetOrCreateLineXMLTag(shape);
    if (!line) return;
    // Width, dash and arrowheads stay, so a colour set later brings back the line as it was.
    // "a:noFill" is stated because a line left unsaid could come from the shape's style.
    removeChildrenNamed(line, {u"a:solidFill", u"a:gradFill", u"a:pattFill"});
    getOrCreateInSequence(line, u"a:noFill", kLineChildren);
}

void SetShapeLineStyleAndThickness(XMLTag* shape, int32_t dash, double width) {
    XMLTag* line = GetOrCreateLineXMLTag(shape);
    if (!line) return;
    // The width is in points: 1.0 is 1/72 inch, written as 12700. A width that is not finite keeps
    // the old one.
    setLength(line, u"w", width / 72.0);
    static constexpr ConstantValue kDashes[] = {u"solid"_xmlValue, u"dot"_xmlValue, u"dash"_xmlValue,
                                                u"lgDash"_xmlValue, u"sysDot"_xmlValue};
    // A custom dash and a preset one are alternatives, so the custom dash has to go before the
    // preset is set.
    removeChildrenNamed(line, {u"a:custDash"});
    setAttribute(getOrCreateInSequence(line, u"a:prstDash", kLineChildren), u"val",
                 dash >= 0 && dash <= 4 ? kDashes[dash] : u"solid"_xmlValue);
}

void SetShapeLineColorWithOpacity(XMLTag* shape, uint32_t rgba, double opacity) {
    if (rgba == kNoColor) return SetShapeNoLine(shape);
    XMLTag* line = GetOrCreateLineXMLTag(shape);
    if (!line) return;
    // Unlike a fill, a line with opacity 0 stays a solid colour with an alpha of 0; only the "no
    // colour" value removes it.
    removeChildrenNamed(line, {u"a:noFill", u"a:gradFill", u"a:pattFill"});
    setColorWithAlpha(getOrCreateInSequence(line, u"a:solidFill", kLineChildren), rgba, opacity);
}

namespace {

// The arrowhead element of the line where the schema puts it, named by a constant or by a string.
XMLTag* arrowEnd(XMLTag* line, ConstantName name) { return getOrCreateInSequence(line, name, kLineChildren); }

XMLTag* arrowEnd(XMLTag* line, const String* name) {
    // The name is known only at run time here, so the element is made through the string form. A
    // name outside the line's sequence goes to the end.
    if (XMLTag* found = firstChildNamed(line, name->view())) return found;
    return line->CreateSubTagEx(name, false, sequencePositionOf(line, name->view(), kLineChildren));
}

template <class Name>
void setArrow(XMLTag* line, Name name, std::u16string_view nameView, int32_t code, double width, double length) {
    // Code 0 is no arrowhead and takes the whole element out, so width and length are ignored.
    if (code == 0) {
        removeChildrenNamed(line, {nameView});
        return;
    }
    XMLTag* end = arrowEnd(line, name);
    setAttribute(end, u"type", OpenXMLHelper::StringFromArrowheadStyle(code).get());
    // The format holds arrowhead sizes as words, not measures, so the numbers are turned into the
    // matching word.
    setAttribute(end, u"w", OpenXMLHelper::StringFromArrowheadDimension(width).get());
    setAttribute(end, u"len", OpenXMLHelper::StringFromArrowheadDimension(length).get());
}

}  // namespace

void SetStartArrow(XMLTag* shape, int32_t code, double width, double length) {
    // The format calls the start of a line its head, so "a:headEnd" is the start arrow and
    // "a:tailEnd" the end arrow.
    if (XMLTag* line = GetOrCreateLineXMLTag(shape))
        setArrow(line, ConstantName(u"a:headEnd"), u"a:headEnd", code, width, length);
}

void SetEndArrow(XMLTag* shape, int32_t code, double width, double length) {
    if (XMLTag* line = GetOrCreateLineXMLTag(shape))
        setArrow(line, ConstantName(u"a:tailEnd"), u"a:tailEnd", code, width, length);
}

void DoSetArrow(XMLTag* shape, const String* name, int32_t code, double width, double length) {
    XMLTag* line = GetOrCreateLineXMLTag(shape);
    // The name is that of the whole element, such as "a:tailEnd"; it serves both to find or create
    // the element and to remove it.
    if (line && name) setArrow(line, name, name->view(), code, width, length);
}

void SetTriangleApexRatio(XMLTag* triangle, double ratio) {
    if (triangle && std::isfinite(ratio)) OpenXMLHelper::SetAdjustPercentage(triangle, ratio);
}

void SetRoundedRect(XMLTag* shape, double ratio) {
    XMLTag* geometry = shapeProperties(shape) ? presetGeometry(shape) : nullptr;
    // A shape without preset geometry, such as one drawn as a custom path, is left as it is.
    if (!geometry) return;
    setAttribute(geometry, u"prst", u"roundRect"_xmlValue);
    // A ratio that is not finite still rounds the corners, but keeps the adjustment as it was.
    if (std::isfinite(ratio)) OpenXMLHelper::SetAdjustPercentage(shape, ratio);
}

void UnsetRoundedRect(XMLTag* shape) {
    XMLTag* geometry = presetGeometry(shape);
    if (!geometry) return;
    setAttribute(geometry, u"prst", u"rect"_xmlValue);
    // A plain rectangle has no adjustment, so the guide that set the corner radius is removed
    // along with the preset.
    OpenXMLHelper::RemoveAdjustGuide(shape);
}

void SetRectangleTextBox(XMLTag* shape, bool textBox) {
    if (!shape) return;
    XMLTag* properties = getOrCreateInSequence(shape, u"p:nvSpPr", kShapeChildren);
    XMLTag* drawing = getOrCreateInSequence(properties, u"p:cNvSpPr", kNonVisualChildren);
    // The flag decides more than the label: for a shape that is no placeholder,
    // GetMasterOrDefaultTextStyleTag takes the presentation's default text style when it is a text
    // box.
    setAttribute(drawing, u"txBox", textBox ? u"1"_xmlValue : u"0"_xmlValue);
}

void SetStraightLine(XMLTag* shape) {
    XMLTag* geometry = presetGeometry(shape);
    if (!geometry) return;
    setAttribute(geometry, u"prst", u"line"_xmlValue);
    // The first adjustment places the bend of a connector, and a straight line has none, so it
    // goes with the old preset.
    OpenXMLHelper::RemoveAdjust1Guide(shape);
}

void SetConnector(XMLTag* shape, const String* presetName, double ratio) {
    XMLTag* geometry = presetGeometry(shape);
    // The geometry must already be a preset one; this changes its name and adjustment and does not
    // create it.
    if (!geometry || !presetName) return;
    setAttribute(geometry, u"prst", presetName);
    if (std::isfinite(ratio)) OpenXMLHelper::SetAdjust1Percentage(shape, ratio);
}

void SetShapeXFrm(XMLTag* shape, double degrees, bool flipH, bool flipV) {
    XMLTag* transform = getOrCreateInSequence(shapeProperties(shape), u"a:xfrm", kShapePropertiesChildren);
    if (!transform) return;
    // The attribute is unsigned: a turn to the left is the same turn to the right less a full one.
    if (std::isfinite(degrees)) {
        // fmod keeps the sign, hence the correction: -90 becomes 270, 450 becomes 90 and -450
        // becomes 270.
        double turn = std::fmod(degrees, 360.0);
        if (turn < 0) turn += 360.0;
        setAttribute(transform, u"rot", OpenXMLHelper::StringFromAngle(turn).get());
    }
    // Both flips are written whatever their value, so passing false clears an earlier flip, which
    // setFrameFromCorners does not do.
    setAttribute(transform, u"flipH", OpenXMLHelper::StringFromBool(flipH).get());
    setAttribute(transform, u"flipV", OpenXMLHelper::StringFromBool(flipV).get());
}

void Test() {}

void testTest() { Test(); }

}  // namespace tsr::PPTXHelper

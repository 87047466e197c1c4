// Slide and shape edits written into the kept slide parts.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/containers/XMLTag.h"
#include "engine/containers/ZipFile.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/formats/pptx/PPTXDocument.h"
#include "engine/formats/pptx/PPTXHelper.h"
#include "engine/formats/pptx/PPTXSlideBase.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "platform/foundation/Format.h"

namespace tsr::PPTXHelper {

namespace {

constexpr char16_t kImageRelationshipType[] =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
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
const Sequence kCommonSlideDataChildren = {{u"p:bg"}, {u"p:spTree"}, {u"p:custDataLst"}, {u"p:controls"},
                                           {u"p:extLst"}};
const Sequence kBlipFillChildren = {{u"a:blip"}, {u"a:srcRect"}, {u"a:tile", u"a:stretch"}};
const Sequence kTransformChildren = {{u"a:off"}, {u"a:ext"}, {u"a:chOff"}, {u"a:chExt"}};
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
    int32_t step = 0;
    for (const SequenceStep& names : sequence) {
        for (std::u16string_view candidate : names)
            if (candidate == name) return step;
        ++step;
    }
    return -1;
}

XMLTag* firstChildNamed(const XMLTag* parent, std::u16string_view name) {
    if (!parent) return nullptr;
    for (XMLTag* child : parent->m_pSubTags)
        if (child->NameView() == name) return child;
    return nullptr;
}

Ref<String> literal(std::u16string_view text) { return String::create(std::u16string(text)); }

// The first child of that name, else a new one placed before the first sibling that the sequence
// puts after it (appended when there is none, or the sequence does not know the name).
XMLTag* getOrCreateInSequence(XMLTag* parent, std::u16string_view name, const Sequence& sequence) {
    if (!parent) return nullptr;
    if (XMLTag* found = firstChildNamed(parent, name)) return found;
    const int32_t step = sequenceStepOf(sequence, name);
    uint32_t at = parent->GetSubTagCount();
    if (step >= 0) {
        for (uint32_t i = 0; i < parent->GetSubTagCount(); ++i) {
            const int32_t other = sequenceStepOf(sequence, parent->GetSubTag(i)->NameView());
            if (other > step) {
                at = i;
                break;
            }
        }
    }
    return parent->CreateSubTagEx(literal(name).get(), false, at);
}

XMLTag* getOrCreateAppended(XMLTag* parent, std::u16string_view name) {
    if (!parent) return nullptr;
    if (XMLTag* found = firstChildNamed(parent, name)) return found;
    return parent->CreateSubTag(literal(name).get(), false);
}

void removeChildrenNamed(XMLTag* parent, const SequenceStep& names) {
    if (!parent) return;
    for (uint32_t i = parent->GetSubTagCount(); i > 0; --i) {
        const std::u16string_view name = parent->GetSubTag(i - 1)->NameView();
        for (std::u16string_view candidate : names) {
            if (candidate != name) continue;
            parent->m_pSubTags.removeObjectAtIndex(i - 1);
            break;
        }
    }
}

void setAttribute(XMLTag* tag, std::u16string_view name, const String* value) {
    if (tag) tag->SetAttribute(literal(name).get(), value);
}

void setAttribute(XMLTag* tag, std::u16string_view name, std::u16string_view value) {
    setAttribute(tag, name, literal(value).get());
}

// Inches as EMU text, rounded half away from zero and held to 32 bits; null when not finite.
Ref<String> emuText(double inches) {
    if (!std::isfinite(inches)) return nullptr;
    double emu = std::round(inches * 914400.0);
    if (emu > double(INT32_MAX)) emu = double(INT32_MAX);
    if (emu < double(INT32_MIN)) emu = double(INT32_MIN);
    return String::create(format::PrintfU16("%d", int32_t(emu)));
}

Ref<String> pointsEmuText(double points) { return emuText(points / 72.0); }

// A fraction in thousandths of a percent; null when not finite.
Ref<String> percentageText(double fraction) {
    return std::isfinite(fraction) ? OpenXMLHelper::StringFromPercentage(fraction) : nullptr;
}

// Six upper-case digits, red first, whatever the alpha byte: "val" is required.
Ref<String> colorText(uint32_t rgba) { return String::create(format::PrintfU16("%06X", unsigned(rgba >> 8))); }

void setLength(XMLTag* tag, std::u16string_view name, double inches) {
    if (Ref<String> text = emuText(inches)) setAttribute(tag, name, text.get());
}

XMLTag* shapeTree(PPTXSlideBase* slide) {
    XMLTag* root = slide ? slide->GetRootTag() : nullptr;
    return firstChildNamed(firstChildNamed(root, u"p:cSld"), u"p:spTree");
}

XMLTag* commonSlideData(PPTXSlideBase* slide) {
    return firstChildNamed(slide ? slide->GetRootTag() : nullptr, u"p:cSld");
}

XMLTag* shapeProperties(XMLTag* shape) { return getOrCreateInSequence(shape, u"p:spPr", kShapeChildren); }

XMLTag* presetGeometry(XMLTag* shape) { return firstChildNamed(firstChildNamed(shape, u"p:spPr"), u"a:prstGeom"); }

bool isShapeOrConnector(const XMLTag* tag) {
    const std::u16string_view name = tag->NameView();
    return name == u"p:sp" || name == u"p:cxnSp";
}

// The largest "id" of the non-visual properties below the element, groups and alternate content
// followed to a bounded depth.
uint32_t largestShapeId(const XMLTag* tag, uint32_t depth) {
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
Ref<String> nextShapeId(PPTXSlideBase* slide) {
    if (slide->m_uiNextShapeId_ == 0) {
        const uint32_t largest = largestShapeId(slide->GetRootTag(), 0);
        slide->m_uiNextShapeId_ = largest < UINT32_MAX ? largest + 1 : UINT32_MAX;
    }
    const uint32_t id = slide->m_uiNextShapeId_;
    if (slide->m_uiNextShapeId_ < UINT32_MAX) ++slide->m_uiNextShapeId_;
    return String::create(format::PrintfU16("%u", id));
}

void addNonVisualProperties(XMLTag* shape, std::u16string_view group, std::u16string_view drawing, const String* id,
                            std::u16string_view name) {
    XMLTag* properties = shape->CreateSubTag(literal(group).get(), false);
    XMLTag* common = properties->CreateSubTag(String::literal(u"p:cNvPr").get(), false);
    setAttribute(common, u"id", id);
    setAttribute(common, u"name", name);
    properties->CreateSubTag(literal(drawing).get(), false);
    properties->CreateSubTag(String::literal(u"p:nvPr").get(), false);
}

// The two corners as a frame with a non-negative size: a reversed pair flips that axis.
void setFrameFromCorners(XMLTag* shape, double l, double t, double r, double b) {
    const bool flipH = r < l, flipV = b < t;
    SetShapeExtent(shape, flipH ? r : l, flipV ? b : t, std::fabs(r - l), std::fabs(b - t));
    XMLTag* transform = firstChildNamed(firstChildNamed(shape, u"p:spPr"), u"a:xfrm");
    if (flipH) setAttribute(transform, u"flipH", u"1");
    if (flipV) setAttribute(transform, u"flipV", u"1");
}

// The media name of the picture's type, null for a type without one.
Ref<String> mediaNameFor(PPTXDocument* package, const ImageAttributes1* picture) {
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
    if (!slide || !picture || !picture->m_pData_ || picture->m_pData_->length() == 0 ||
        picture->m_pData_->length() > UINT32_MAX)
        return nullptr;
    auto holder = make<ObjectRef>();
    Ref<String> id = GetRefIdAndTargetForNewImage(slide, picture, holder.get());
    const Ref<Object> held = holder->Dereference();
    auto* name = dynamic_cast<String*>(held.get());
    if (!id || !name) return nullptr;
    AddImageFileToMediaFolder(slide, name, picture);
    registerMediaContentType(slide->GetPPTXDocument(), picture);
    return id;
}

// Takes the element out of its parent below the tree (groups followed), answering the parent.
XMLTag* takeOutOfTree(XMLTag* parent, XMLTag* shape, uint32_t depth) {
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
    removeChildrenNamed(fill, {u"a:scrgbClr", u"a:hslClr", u"a:sysClr", u"a:schemeClr", u"a:prstClr"});
    XMLTag* color = getOrCreateAppended(fill, u"a:srgbClr");
    setAttribute(color, u"val", colorText(rgba).get());
    if (Ref<String> alpha = percentageText(opacity))
        setAttribute(getOrCreateAppended(color, u"a:alpha"), u"val", alpha.get());
}

}  // namespace

// --- slides ------------------------------------------------------------------------------------

void SetSlideHidden(PPTXSlideBase* slide, bool hidden) {
    if (XMLTag* root = slide ? slide->GetRootTag() : nullptr) setAttribute(root, u"show", hidden ? u"0" : u"1");
}

void SetSlideHideBackgroundGraphics(PPTXSlideBase* slide, bool hide) {
    if (XMLTag* root = slide ? slide->GetRootTag() : nullptr) setAttribute(root, u"showMasterSp", hide ? u"0" : u"1");
}

void SetSlideNoBackground(PPTXSlideBase* slide) {
    if (XMLTag* data = commonSlideData(slide)) removeChildrenNamed(data, {u"p:bg"});
}

namespace {

// "p:bg"/"p:bgPr" of the slide, a reference background replaced by properties of its own.
XMLTag* backgroundProperties(PPTXSlideBase* slide) {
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
    removeChildrenNamed(properties, {u"a:noFill", u"a:gradFill", u"a:blipFill", u"a:pattFill", u"a:grpFill"});
    XMLTag* fill = getOrCreateInSequence(properties, u"a:solidFill", kBackgroundPropertiesChildren);
    removeChildrenNamed(fill, {u"a:scrgbClr", u"a:hslClr", u"a:sysClr", u"a:schemeClr", u"a:prstClr"});
    setAttribute(getOrCreateAppended(fill, u"a:srgbClr"), u"val", colorText(rgba).get());
    getOrCreateInSequence(properties, u"a:effectLst", kBackgroundPropertiesChildren);
}

void SetSlideBackgroundImage(PPTXSlideBase* slide, ImageAttributes1* picture) {
    if (!commonSlideData(slide)) return;
    Ref<String> id = addMediaPart(slide, picture);
    if (!id) return;
    XMLTag* properties = backgroundProperties(slide);
    removeChildrenNamed(properties, {u"a:noFill", u"a:solidFill", u"a:gradFill", u"a:pattFill", u"a:grpFill"});
    XMLTag* fill = getOrCreateInSequence(properties, u"a:blipFill", kBackgroundPropertiesChildren);
    setAttribute(fill, u"dpi", u"0");
    setAttribute(fill, u"rotWithShape", u"1");
    XMLTag* blip = getOrCreateInSequence(fill, u"a:blip", kBlipFillChildren);
    setAttribute(blip, u"r:embed", id.get());
    setAttribute(blip, u"cstate", u"print");
    getOrCreateInSequence(blip, u"a:lum", kBlipChildren);
    getOrCreateInSequence(fill, u"a:srcRect", kBlipFillChildren);
    XMLTag* stretch = getOrCreateInSequence(fill, u"a:stretch", kBlipFillChildren);
    XMLTag* rectangle = getOrCreateAppended(stretch, u"a:fillRect");
    setAttribute(rectangle, u"l", u"-12000");
    setAttribute(rectangle, u"r", u"-12000");
    getOrCreateInSequence(properties, u"a:effectLst", kBackgroundPropertiesChildren);
}

// --- new shapes ----------------------------------------------------------------------------------

XMLTag* DoAddShape(PPTXSlideBase* slide, const String* presetName, double x1, double y1, double x2, double y2) {
    XMLTag* tree = shapeTree(slide);
    if (!tree || !presetName) return nullptr;
    XMLTag* shape = tree->CreateSubTag(String::literal(u"p:sp").get(), false);
    addNonVisualProperties(shape, u"p:nvSpPr", u"p:cNvSpPr", nextShapeId(slide).get(), u"Shape");
    shape->CreateSubTag(String::literal(u"p:spPr").get(), false);
    setFrameFromCorners(shape, x1, y1, x2, y2);
    XMLTag* geometry = firstChildNamed(shape, u"p:spPr")->CreateSubTag(String::literal(u"a:prstGeom").get(), false);
    setAttribute(geometry, u"prst", presetName);
    geometry->CreateSubTag(String::literal(u"a:avLst").get(), false);
    return shape;
}

XMLTag* AddLine(PPTXSlideBase* slide, double x1, double y1, double x2, double y2) {
    return DoAddShape(slide, String::literal(u"line").get(), x1, y1, x2, y2);
}

XMLTag* AddRectangle(PPTXSlideBase* slide, double x1, double y1, double x2, double y2) {
    return DoAddShape(slide, String::literal(u"rect").get(), x1, y1, x2, y2);
}

XMLTag* AddTriangle(PPTXSlideBase* slide, double x1, double y1, double x2, double y2) {
    return DoAddShape(slide, String::literal(u"triangle").get(), x1, y1, x2, y2);
}

XMLTag* AddEllipse(PPTXSlideBase* slide, double x1, double y1, double x2, double y2) {
    return DoAddShape(slide, String::literal(u"ellipse").get(), x1, y1, x2, y2);
}

XMLTag* AddPolygon(PPTXSlideBase* slide, double x1, double y1, double x2, double y2, uint32_t sides) {
    const char16_t* preset = sides == 4   ? u"diamond"
                             : sides == 5 ? u"pentagon"
                             : sides == 6 ? u"hexagon"
                             : sides == 8 ? u"octagon"
                                          : nullptr;
    return preset ? DoAddShape(slide, String::literal(preset).get(), x1, y1, x2, y2) : nullptr;
}

XMLTag* AddComplexShape_(PPTXSlideBase* slide, double x1, double y1, double x2, double y2, const String* presetName) {
    if (!presetName || presetName->length() == 0) return nullptr;
    XMLTag* shape = DoAddShape(slide, presetName, x1, y1, x2, y2);
    if (!shape) return nullptr;
    SetShapeLineStyleAndThickness(shape, 0, 1.0);
    SetShapeLineColorWithOpacity(shape, 0x000000FF, 1.0);
    return shape;
}

XMLTag* AddImage(PPTXSlideBase* slide, double x1, double y1, double x2, double y2, ImageAttributes1* picture) {
    XMLTag* tree = shapeTree(slide);
    if (!tree) return nullptr;
    Ref<String> id = addMediaPart(slide, picture);
    if (!id) return nullptr;
    XMLTag* shape = tree->CreateSubTag(String::literal(u"p:pic").get(), false);
    addNonVisualProperties(shape, u"p:nvPicPr", u"p:cNvPicPr", nextShapeId(slide).get(), u"Content Placeholder");
    XMLTag* properties = firstChildNamed(shape, u"p:nvPicPr");
    if (String* description = picture->GetDescription(); description && description->length() > 0)
        setAttribute(firstChildNamed(properties, u"p:cNvPr"), u"descr", description);
    setAttribute(firstChildNamed(properties, u"p:cNvPicPr")->CreateSubTag(String::literal(u"a:picLocks").get(), false),
                 u"noChangeAspect", u"1");
    XMLTag* fill = shape->CreateSubTag(String::literal(u"p:blipFill").get(), false);
    XMLTag* blip = fill->CreateSubTag(String::literal(u"a:blip").get(), false);
    setAttribute(blip, u"r:embed", id.get());
    setAttribute(blip, u"cstate", u"print");
    fill->CreateSubTag(String::literal(u"a:stretch").get(), false)
        ->CreateSubTag(String::literal(u"a:fillRect").get(), false);
    shape->CreateSubTag(String::literal(u"p:spPr").get(), false);
    setFrameFromCorners(shape, x1, y1, x2, y2);
    XMLTag* geometry = firstChildNamed(shape, u"p:spPr")->CreateSubTag(String::literal(u"a:prstGeom").get(), false);
    setAttribute(geometry, u"prst", u"rect");
    geometry->CreateSubTag(String::literal(u"a:avLst").get(), false);
    return shape;
}

// --- media parts ----------------------------------------------------------------------------------

Ref<String> GetRefIdAndTargetForNewImage(PPTXSlideBase* slide, ImageAttributes1* picture, ObjectRef* mediaName) {
    Ref<PPTXRelationships> relationships = slide ? slide->GetSlideRelationships() : nullptr;
    Ref<String> name = slide ? mediaNameFor(slide->GetPPTXDocument(), picture) : nullptr;
    if (!relationships || !name) return nullptr;
    relationships->GetOrCreateXMLDocument();
    Ref<String> target = String::create(u"../" + std::u16string(name->view()));
    Ref<String> id = relationships->AddRelationship(String::literal(kImageRelationshipType).get(), target.get());
    if (mediaName) mediaName->SetRef(name);
    return id;
}

void AddImageFileToMediaFolder(PPTXSlideBase* slide, const String* mediaName, ImageAttributes1* picture) {
    PPTXDocument* package = slide ? slide->GetPPTXDocument() : nullptr;
    if (!package || !mediaName || mediaName->length() == 0 || !picture || !picture->m_pData_ ||
        picture->m_pData_->length() > UINT32_MAX)
        return;
    if (!package->m_pZipFile) package->m_pZipFile = make<ZipFile>();
    Ref<String> entry = String::create(u"ppt/" + std::u16string(mediaName->view()));
    // Pictures are compressed already: stored, they cost nothing to write and as little room.
    package->DoAddZippedFile(entry.get(), picture->m_pData_->bytes(), uint32_t(picture->m_pData_->length()),
                             package->m_pZipFile->m_pZippedFiles.get(), false);
}

// --- deleting and drawing order --------------------------------------------------------------------

void DeleteShape(PPTXSlideBase* slide, XMLTag* shape) {
    if (shape) takeOutOfTree(shapeTree(slide), shape, 0);
}

int32_t GetShapeIndex(XMLTag* tree, XMLTag* shape) {
    if (!tree || !shape || !isShapeOrConnector(shape)) return -1;
    int32_t count = 0;
    for (XMLTag* child : tree->m_pSubTags) {
        if (child == shape) return count;
        if (isShapeOrConnector(child)) ++count;
    }
    return -1;
}

int32_t GetShapeTagIndex(XMLTag* tree, uint32_t index) {
    if (!tree) return -1;
    uint32_t count = 0;
    for (uint32_t i = 0; i < tree->GetSubTagCount(); ++i) {
        if (!isShapeOrConnector(tree->GetSubTag(i))) continue;
        if (count++ == index) return int32_t(i);
    }
    return -1;
}

void SetShapeIndex(PPTXSlideBase* slide, XMLTag* shape, uint32_t index) {
    XMLTag* tree = shapeTree(slide);
    const int32_t at = tree && shape ? tree->GetSubTagIndex(shape) : -1;
    if (at < 0) return;
    Ref<XMLTag> kept(shape);
    tree->m_pSubTags.removeObjectAtIndex(uint32_t(at));
    const int32_t before = GetShapeTagIndex(tree, index);
    tree->m_pSubTags.insertObject(std::move(kept), before < 0 ? UINT32_MAX : uint32_t(before));
}

// --- shape properties ------------------------------------------------------------------------------

void SetTextAlignment(XMLTag* shape, int32_t anchoring) {
    if (!shape) return;
    XMLTag* body = getOrCreateInSequence(shape, u"p:txBody", kShapeChildren);
    XMLTag* properties = getOrCreateInSequence(body, u"a:bodyPr", kTextBodyChildren);
    static constexpr const char16_t* kAnchors[] = {u"t", u"ctr", u"b", u"t", u"ctr", u"b"};
    const bool known = anchoring >= 0 && anchoring <= 5;
    setAttribute(properties, u"anchor", known ? kAnchors[anchoring] : u"t");
    setAttribute(properties, u"anchorCtr", known && anchoring >= 3 ? u"1" : u"0");
}

void SetShapeExtent(XMLTag* shape, double x, double y, double cx, double cy) {
    if (!shape) return;
    XMLTag* transform = shape->NameView() == u"p:graphicFrame"
                            ? getOrCreateInSequence(shape, u"p:xfrm", kShapeChildren)
                            : getOrCreateInSequence(shapeProperties(shape), u"a:xfrm", kShapePropertiesChildren);
    SetXFrmExtent(transform, x, y, cx, cy);
}

void SetXFrmExtent(XMLTag* transform, double x, double y, double cx, double cy) {
    if (!transform) return;
    XMLTag* offset = getOrCreateInSequence(transform, u"a:off", kTransformChildren);
    setLength(offset, u"x", x);
    setLength(offset, u"y", y);
    XMLTag* extent = getOrCreateInSequence(transform, u"a:ext", kTransformChildren);
    // An extent is never negative in the schema.
    setLength(extent, u"cx", std::isfinite(cx) ? std::fmax(cx, 0.0) : cx);
    setLength(extent, u"cy", std::isfinite(cy) ? std::fmax(cy, 0.0) : cy);
}

void SetShapeNoFill(XMLTag* shape) {
    XMLTag* properties = shapeProperties(shape);
    if (!properties) return;
    removeChildrenNamed(properties, {u"a:solidFill", u"a:gradFill", u"a:blipFill", u"a:pattFill", u"a:grpFill"});
    getOrCreateInSequence(properties, u"a:noFill", kShapePropertiesChildren);
}

XMLTag* GetOrCreateFillXMLTag(XMLTag* shape) {
    return getOrCreateInSequence(shapeProperties(shape), u"a:solidFill", kShapePropertiesChildren);
}

void SetShapeFillColorWithOpacity(XMLTag* shape, uint32_t rgba, double opacity) {
    if (rgba == kNoColor) return SetShapeNoFill(shape);
    XMLTag* properties = shapeProperties(shape);
    if (!properties) return;
    removeChildrenNamed(properties, {u"a:noFill", u"a:gradFill", u"a:blipFill", u"a:pattFill", u"a:grpFill"});
    setColorWithAlpha(GetOrCreateFillXMLTag(shape), rgba, opacity);
}

void SetImageOpacity(XMLTag* picture, double opacity) {
    XMLTag* blip = firstChildNamed(firstChildNamed(picture, u"p:blipFill"), u"a:blip");
    Ref<String> amount = percentageText(opacity);
    if (!blip || !amount) return;
    setAttribute(getOrCreateInSequence(blip, u"a:alphaModFix", kBlipChildren), u"amt", amount.get());
}

XMLTag* GetOrCreateLineXMLTag(XMLTag* shape) {
    return getOrCreateInSequence(shapeProperties(shape), u"a:ln", kShapePropertiesChildren);
}

void SetShapeNoLine(XMLTag* shape) {
    XMLTag* line = GetOrCreateLineXMLTag(shape);
    if (!line) return;
    removeChildrenNamed(line, {u"a:solidFill", u"a:gradFill", u"a:pattFill"});
    getOrCreateInSequence(line, u"a:noFill", kLineChildren);
}

void SetShapeLineStyleAndThickness(XMLTag* shape, int32_t dash, double width) {
    XMLTag* line = GetOrCreateLineXMLTag(shape);
    if (!line) return;
    if (Ref<String> emu = pointsEmuText(width)) setAttribute(line, u"w", emu.get());
    static constexpr const char16_t* kDashes[] = {u"solid", u"dot", u"dash", u"lgDash", u"sysDot"};
    removeChildrenNamed(line, {u"a:custDash"});
    setAttribute(getOrCreateInSequence(line, u"a:prstDash", kLineChildren), u"val",
                 dash >= 0 && dash <= 4 ? kDashes[dash] : u"solid");
}

void SetShapeLineColorWithOpacity(XMLTag* shape, uint32_t rgba, double opacity) {
    if (rgba == kNoColor) return SetShapeNoLine(shape);
    XMLTag* line = GetOrCreateLineXMLTag(shape);
    if (!line) return;
    removeChildrenNamed(line, {u"a:noFill", u"a:gradFill", u"a:pattFill"});
    setColorWithAlpha(getOrCreateInSequence(line, u"a:solidFill", kLineChildren), rgba, opacity);
}

void SetStartArrow(XMLTag* shape, int32_t code, double width, double length) {
    DoSetArrow(shape, String::literal(u"a:headEnd").get(), code, width, length);
}

void SetEndArrow(XMLTag* shape, int32_t code, double width, double length) {
    DoSetArrow(shape, String::literal(u"a:tailEnd").get(), code, width, length);
}

void DoSetArrow(XMLTag* shape, const String* name, int32_t code, double width, double length) {
    XMLTag* line = GetOrCreateLineXMLTag(shape);
    if (!line || !name) return;
    if (code == 0) {
        removeChildrenNamed(line, {name->view()});
        return;
    }
    XMLTag* end = getOrCreateInSequence(line, name->view(), kLineChildren);
    setAttribute(end, u"type", OpenXMLHelper::StringFromArrowheadStyle(code).get());
    setAttribute(end, u"w", OpenXMLHelper::StringFromArrowheadDimension(width).get());
    setAttribute(end, u"len", OpenXMLHelper::StringFromArrowheadDimension(length).get());
}

void SetTriangleApexRatio(XMLTag* triangle, double ratio) {
    if (triangle && std::isfinite(ratio)) OpenXMLHelper::SetAdjustPercentage(triangle, ratio);
}

void SetRoundedRect(XMLTag* shape, double ratio) {
    XMLTag* geometry = shapeProperties(shape) ? presetGeometry(shape) : nullptr;
    if (!geometry) return;
    setAttribute(geometry, u"prst", u"roundRect");
    if (std::isfinite(ratio)) OpenXMLHelper::SetAdjustPercentage(shape, ratio);
}

void UnsetRoundedRect(XMLTag* shape) {
    XMLTag* geometry = presetGeometry(shape);
    if (!geometry) return;
    setAttribute(geometry, u"prst", u"rect");
    OpenXMLHelper::RemoveAdjustGuide(shape);
}

void SetRectangleTextBox(XMLTag* shape, bool textBox) {
    if (!shape) return;
    XMLTag* properties = getOrCreateInSequence(shape, u"p:nvSpPr", kShapeChildren);
    XMLTag* drawing = getOrCreateInSequence(properties, u"p:cNvSpPr", kNonVisualChildren);
    setAttribute(drawing, u"txBox", textBox ? u"1" : u"0");
}

void SetStraightLine(XMLTag* shape) {
    XMLTag* geometry = presetGeometry(shape);
    if (!geometry) return;
    setAttribute(geometry, u"prst", u"line");
    OpenXMLHelper::RemoveAdjust1Guide(shape);
}

void SetConnector(XMLTag* shape, const String* presetName, double ratio) {
    XMLTag* geometry = presetGeometry(shape);
    if (!geometry || !presetName) return;
    setAttribute(geometry, u"prst", presetName);
    if (std::isfinite(ratio)) OpenXMLHelper::SetAdjust1Percentage(shape, ratio);
}

void SetShapeXFrm(XMLTag* shape, double degrees, bool flipH, bool flipV) {
    XMLTag* transform = getOrCreateInSequence(shapeProperties(shape), u"a:xfrm", kShapePropertiesChildren);
    if (!transform) return;
    // The attribute is unsigned: a turn to the left is the same turn to the right less a full one.
    if (std::isfinite(degrees)) {
        double turn = std::fmod(degrees, 360.0);
        if (turn < 0) turn += 360.0;
        setAttribute(transform, u"rot", OpenXMLHelper::StringFromAngle(turn).get());
    }
    setAttribute(transform, u"flipH", OpenXMLHelper::StringFromBool(flipH).get());
    setAttribute(transform, u"flipV", OpenXMLHelper::StringFromBool(flipV).get());
}

void Test() {}

void testTest() { Test(); }

}  // namespace tsr::PPTXHelper

// Pictures and shapes of runs into inline and floating items: the frame from the drawing's
// position and extent, the image bytes from the package, and the VML details of a shape (its
// outline, connector, arrowheads, corners, apex and text box).
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/containers/XMLTag.h"
#include "engine/containers/ZipFile.h"
#include "engine/containers/ZipHelper_Read.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDrawing.h"
#include "engine/formats/docx/DOCXHelper_Conversions.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXReaderWriter_Drawings.h"
#include "engine/formats/docx/DOCXReaderWriter_Model.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/formats/docx/DOCXSectionProperties.h"
#include "engine/foundation/NumericConversion.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/ooxml/OpenXMLGrpXfrm.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLReaderWriter_Fills.h"
#include "engine/ooxml/OpenXMLReaderWriter_ShapeTypes.h"
#include "engine/ooxml/OpenXMLReaderWriter_ThemeColors.h"
#include "engine/ooxml/OpenXMLReaderWriter_Shapes.h"
#include "engine/ooxml/Relationships.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Section1.h"

namespace tsr::DOCXReaderWriter {

namespace {

// Returns null when the run is null, when it has no DOCX parent, or when that parent reaches no
// main document. Callers treat null as "no shared shape types and no package from this side", so
// they test it or pass it on.
DOCXMainDocument* mainDocumentOfDrawingRun(DOCXRun* run) {
    DOCXBaseChildObject* parent = run ? run->GetDOCXParent() : nullptr;
    return parent ? parent->GetMainDocument() : nullptr;
}

// Scale in thousandths: a zero original would divide by zero, so it keeps the unscaled 1000;
// anything past the 16-bit field is held to it.
uint16_t pictureScaleRatio(int32_t extent, int32_t original) {
    // With an original width of 1828800 and an extent of 914400 the result is 500, half size. The
    // fraction is cut off, not rounded, so 2 over 3 gives 666.
    if (original == 0) return 1000;
    return SaturatingCast<uint16_t>(std::trunc(extent * 1000.0 / original));
}

// The relationships and archive the picture of a run is read with: the header's or footer's
// being converted when it has its own, else the main document's.
bool pictureSources(DOCXDocument* package, DocFromDOCXHelper* context, Relationships** relationships, ZipFile** zipFile,
                    ObjectRef* relationshipsHolder, ObjectRef* zipHolder) {
    // The two pointers handed back belong to the objects in the holders, so a caller keeps both
    // holders in scope for as long as it uses the pointers. A true return says only that the
    // context supplied the holders. A cast may still leave a null pointer, which is why the image
    // reader tests each one before use.
    if (!context || !context->GetRelationships(package, relationshipsHolder, zipHolder)) return false;
    *relationships = cast<Relationships>(relationshipsHolder->Object());
    *zipFile = cast<ZipFile>(zipHolder->Object());
    return true;
}

}  // namespace

// The item must already carry a TessaryImage as its graphic; with any other graphic, or a run
// without a drawing, nothing changes. Sizes and crop are set before the bytes are looked up, so a
// picture whose data can't be found still takes up its proper room on the line.
void SetupInlineImageFromDOCXRun(InlineItem* item, DOCXRun* run, DocFromDOCXHelper* context) {
    auto* image = cast<TessaryImage>(item ? item->GetGraphic() : nullptr);
    DOCXDrawing* drawing = run ? run->m_pDrawing.get() : nullptr;
    if (!image || !drawing) return;
    if (!image->GetImage()) image->SetImage(make<ImageAttributes1>().get());
    ImageAttributes1* data = image->GetImage();
    int32_t originalWidth = 0, originalHeight = 0;
    drawing->GetOriginalExtent(&originalWidth, &originalHeight);
    // The original size is stored in twips while the extent below is in inches. An original of
    // 914400 English metric units becomes 1440 twips, and an extent of that length becomes 1440 /
    // 1440.0 = 1 inch.
    data->m_uiOriginalWidth = DOCXHelper::EMUToTwips(originalWidth);
    data->m_uiOriginalHeight = DOCXHelper::EMUToTwips(originalHeight);
    // An embedded object's stand-in is drawn at its VML shape's size, its picture the shape's
    // "v:imagedata".
    const bool preview = drawing->IsObjectPreview();
    // For a preview the extent stays equal to the original, so both ratios come out at 1000 and
    // the picture is shown unscaled.
    int32_t width = originalWidth, height = originalHeight;
    if (!preview) drawing->GetExtent(&width, &height);
    // Width and height are scaled apart from each other, so a picture stretched along one axis
    // keeps its distortion. The ratios use the raw English metric units, before the rounding to
    // twips could shift them.
    data->m_usXRatio = pictureScaleRatio(width, originalWidth);
    data->m_usYRatio = pictureScaleRatio(height, originalHeight);
    // An inline picture is placed by its line of text, so its box starts at 0, 0 and only the size
    // matters.
    image->SetExtent_(0, 0, DOCXHelper::EMUToTwips(width) / 1440.0, DOCXHelper::EMUToTwips(height) / 1440.0);
    SetupImageCropInfo(image, drawing);
    // The relationship id sits in different places: on the "v:imagedata" of the shape for a
    // preview, on the blip for an ordinary picture. Both end in the same lookup below.
    const XMLTag* imageData =
        preview ? OpenXMLHelper::findDrawingChildNamed(drawing->GetXMLShapeTag(), u"v:imagedata") : nullptr;
    const Ref<String> id = preview ? (imageData ? imageData->GetUnquotedAttributeValue(String::literal(u"r:id").get())
                                                : nullptr)
                                   : drawing->GetBlipEmbedRefId();
    // Without an id the image keeps its size and ratios but gets neither type nor data.
    if (id && !id->empty()) SetupImageAttributesFromImageRef(data, id.get(), mainDocumentOfDrawingRun(run), context);
}

// A drawing without a blip fill leaves the image's crop as it was. The work is handed to the
// reader shared with the other Open XML formats.
void SetupImageCropInfo(TessaryImage* image, DOCXDrawing* drawing) {
    if (XMLTag* blipFill = drawing ? drawing->GetXMLBlipFillTag() : nullptr)
        OpenXMLReaderWriter::SetupImageCropInfo(image, blipFill);
}

// Goes from relationship id to target name, from the name to an image type, and from "word/" plus
// the name to the archive entry whose bytes are unpacked. Each failed step returns quietly,
// leaving what the earlier steps have set.
void SetupImageAttributesFromImageRef(ImageAttributes1* image, const String* relationshipId,
                                      DOCXMainDocument* mainDocument, DocFromDOCXHelper* context) {
    if (!image || !relationshipId) return;
    // The package is taken from the run's main document first and from the context only as a
    // second choice. The context is needed in either case, since pictureSources fails without one.
    DOCXDocument* package = mainDocument ? mainDocument->m_pDOCXDocument.get() : nullptr;
    if (!package && context) package = context->GetDOCXDocument();
    Relationships* relationships = nullptr;
    ZipFile* zipFile = nullptr;
    ObjectRef relationshipsHolder, zipHolder;
    if (!pictureSources(package, context, &relationships, &zipFile, &relationshipsHolder, &zipHolder)) return;
    const String* target = relationships ? relationships->GetTargetForID(relationshipId) : nullptr;
    if (!target) return;
    // The type comes from the file name alone, before a byte is read. Type 0 ends the lookup, so a
    // format the name doesn't reveal is not unpacked.
    image->m_type = OpenXMLHelper::ImageTypeFromFilename(target);
    if (image->m_type == 0 || !zipFile) return;
    // Relationship targets are written relative to the "word" folder while the archive is searched
    // by full path: "media/image1.png" is looked up as "word/media/image1.png".
    Ref<MutableString> name = MutableString::create();
    name->appendString(String::literal(u"word/").get());
    name->appendString(target);
    // If the archive has no such entry, the data stays as it was although the type has already
    // been set.
    if (ZippedFile* entry = zipFile->FindZippedFile(name.get())) image->m_pData_ = ZipHelper::Decompress(entry);
}

namespace {

// The page the body's section properties give, in twips: the model's default paper and margins
// where they name none. A drawing placed by alignment is placed against it.
struct DrawingPageGeometry {
    // At 1440 twips to the inch this is a page of 8 by 12 inches, with margins of 1.25 inches at
    // the sides and 1 inch above and below. The text area then runs from 1800 to 9720 across.
    int32_t width = 11520, height = 17280;
    int32_t left = 1800, right = 1800, top = 1440, bottom = 1440;
};

// Page size and margins are read separately, so a section that gives only one of them keeps the
// defaults for the other. A missing context, package, main document or section gives the default
// page.
DrawingPageGeometry drawingPageGeometry(DocFromDOCXHelper* context) {
    DrawingPageGeometry page;
    DOCXDocument* package = context ? context->GetDOCXDocument() : nullptr;
    DOCXMainDocument* main = package ? package->m_pDOCXMainDocument.get() : nullptr;
    DOCXSectionProperties* properties = main ? main->GetSectionProperties() : nullptr;
    if (!properties) return page;
    Ref<String> width, height;
    if (properties->GetPageSize(&width, &height)) {
        // Width and height are each replaced only when they hold text, so an empty attribute
        // doesn't turn the page into one of zero size.
        if (width && !width->empty()) page.width = TwipsValueOfDOCXText(width.get());
        if (height && !height->empty()) page.height = TwipsValueOfDOCXText(height.get());
    }
    Ref<String> top, right, bottom, left, header, footer, gutter;
    if (properties->GetPageMargins(&top, &right, &bottom, &left, &header, &footer, &gutter)) {
        // The margins are replaced as a set once the section reports them. Header, footer and
        // gutter are fetched because the call asks for them, but they don't enter the geometry.
        page.top = TwipsValueOfDOCXText(top.get());
        page.right = TwipsValueOfDOCXText(right.get());
        page.bottom = TwipsValueOfDOCXText(bottom.get());
        page.left = TwipsValueOfDOCXText(left.get());
    }
    return page;
}

// The start of a box of that length aligned ("left", "center", "right", "inside", "outside",
// "top", "bottom") in the stretch from start to end; none for an alignment not known.
std::optional<int32_t> alignedDrawingStart(std::u16string_view align, int32_t start, int32_t end, int32_t length) {
    // The horizontal and the vertical names share one function because the arithmetic is the same
    // along either axis. "inside" counts as left and "outside" as right, which matches the odd
    // page assumed for the margins below.
    if (align == u"left" || align == u"top" || align == u"inside") return start;
    // In a stretch from 1800 to 9720 a box of 2880 starts at 1800 + (7920 - 2880) / 2 = 4320. A
    // box longer than the stretch sticks out evenly on both sides: one of 10000 starts at 760.
    if (align == u"center") return start + (end - start - length) / 2;
    // In the same stretch a box of 2880 starts at 9720 - 2880 = 6840, so its far edge meets the
    // end.
    if (align == u"right" || align == u"bottom" || align == u"outside") return end - length;
    return std::nullopt;
}

// A "wp:positionH" or "wp:positionV" that aligns the frame ("wp:align") in a stretch of the page
// rather than offsetting it: the frame's start on the page, in twips. None where the position is
// an offset, or the stretch is the paragraph, line or character the layout alone knows.
std::optional<int32_t> alignedDrawingPosition(const XMLTag* position, bool horizontal, int32_t length,
                                              const DrawingPageGeometry& page) {
    using OpenXMLHelper::findDrawingChildNamed;
    // Without a "wp:align" child the position is a plain offset. Returning none here lets the
    // caller keep the offset and the mode it has already read.
    const XMLTag* align = findDrawingChildNamed(position, u"wp:align");
    if (!align) return std::nullopt;
    const Ref<String> alignment = align->GetCText(true);
    const Ref<String> relativeFrom = position->GetUnquotedAttributeValue(String::literal(u"relativeFrom").get());
    // The view points into the text held by relativeFrom, so that reference has to outlive the
    // comparisons below.
    const std::u16string_view from = relativeFrom ? relativeFrom->view() : std::u16string_view();
    const int32_t extent = horizontal ? page.width : page.height;
    const int32_t before = horizontal ? page.left : page.top, after = horizontal ? page.right : page.bottom;
    // The stretch begins as the whole page, which is what "page" means, and the branches below
    // narrow it for the other origins.
    int32_t start = 0, end = extent;
    // "column" is a horizontal origin only, and it is taken as the full text area between the side
    // margins. For a vertical position the name falls through to the last branch and gives none.
    if (from == u"margin" || (horizontal && from == u"column")) {
        start = before;
        end = extent - after;
    } else if (from == u"leftMargin" || from == u"topMargin" || from == u"insideMargin") {
        // As on an odd page, whose inside margin is the left one.
        end = before;
    } else if (from == u"rightMargin" || from == u"bottomMargin" || from == u"outsideMargin") {
        // With a page 11520 wide and a right margin of 1800 the stretch runs from 9720 to 11520,
        // so a centred box sits in the middle of the margin strip.
        start = extent - after;
    } else if (from != u"page") {
        // An origin that depends on the text, or a missing "relativeFrom", can't be worked out
        // from the page alone, so the caller's offset stands.
        return std::nullopt;
    }
    // An empty "wp:align" becomes an empty view, which matches no alignment name and so also gives
    // none.
    return alignedDrawingStart(alignment ? alignment->view() : std::u16string_view(), start, end, length);
}

}  // namespace

// The order matters: offsets and modes are read first, alignment may then replace them, and the
// right and bottom edges are worked out last from whichever left and top remain. Moving the edges
// up would give an aligned frame the size of one place and the corner of another.
void SetupFloatingItemFromDOCXDrawing(FloatingItem* item, DOCXDrawing* drawing, DocFromDOCXHelper* context) {
    if (!item || !drawing) return;
    int32_t x = 0, y = 0, width = 0, height = 0;
    drawing->GetPosition(&x, &y);
    drawing->GetOriginalExtent(&width, &height);
    item->m_leftTwips = DOCXHelper::EMUToTwips(x);
    item->m_topTwips = DOCXHelper::EMUToTwips(y);
    drawing->GetPositionModes(&item->m_iHorizontalPosition, &item->m_iVerticalPosition);
    // An aligned frame stands where its alignment puts it on the page: read as an offset of 0 it
    // stood at its paragraph's top left.
    if (XMLTag* anchor = drawing->GetXMLAnchorTag()) {
        using OpenXMLHelper::findDrawingChildNamed;
        // Only a drawing with an anchor tag can carry "wp:positionH" and "wp:positionV", so the
        // page is worked out only for those. Other drawings keep the offsets and modes set above.
        const DrawingPageGeometry page = drawingPageGeometry(context);
        if (const std::optional<int32_t> left = alignedDrawingPosition(findDrawingChildNamed(anchor, u"wp:positionH"),
                                                                       true, DOCXHelper::EMUToTwips(width), page)) {
            // The start is held to the range of the 16-bit field, not wrapped, so a place far off
            // the page stays on its own side of it.
            item->m_leftTwips = SaturatingCast<int16_t>(*left);
            // The start just worked out is measured from the page's edge, so the mode read earlier
            // has to be replaced along with the offset. Keeping the old mode would apply a page
            // coordinate to another origin.
            item->m_iHorizontalPosition = 1;
        }
        // The vertical axis is settled independently of the horizontal one: a frame may be centred
        // across the page and still be offset from its paragraph downwards.
        if (const std::optional<int32_t> top = alignedDrawingPosition(findDrawingChildNamed(anchor, u"wp:positionV"),
                                                                      false, DOCXHelper::EMUToTwips(height), page)) {
            item->m_topTwips = SaturatingCast<int16_t>(*top);
            item->m_iVerticalPosition = 1;
        }
    }
    // The box edges are 16-bit twips like the offsets; the sums wrap as the fields do.
    item->m_rightTwips = int16_t(uint16_t(item->m_leftTwips + DOCXHelper::EMUToTwips(width)));
    item->m_bottomTwips = int16_t(uint16_t(item->m_topTwips + DOCXHelper::EMUToTwips(height)));
    int32_t wrap = 0;
    bool below = false;
    GetDrawingWrapDetails(drawing, &wrap, &below);
    item->m_eWrapType = wrap;
    item->m_bBelowText = below;
    // The item's own distances are replaced only when the drawing yields some, so a kind of
    // drawing that has none keeps the item's defaults.
    if (WrapDistances distances; GetDrawingWrapDistances(drawing, &distances)) item->m_wrapDistances = distances;
}

namespace {

// The item gets its frame first and is then handed to the anchor, before it has a graphic. The
// callers read the frame's edges back from the returned item to size the graphic they add, so the
// frame has to be complete here.
Ref<FloatingItem> newFloatingItemOfDrawing(ObjectAnchor* anchor, DOCXDrawing* drawing, DocFromDOCXHelper* context) {
    Ref<FloatingItem> item = make<FloatingItem>(anchor);
    SetupFloatingItemFromDOCXDrawing(item.get(), drawing, context);
    anchor->SetFloatingItem(item);
    return item;
}

// A drawing that reports no line details leaves the object's outline untouched; it does not switch
// an existing line off. The values set beforehand stand in for a detail the call leaves unwritten.
void setupDrawingOutline(TessaryGraphicObjectBase* object, DOCXDrawing* drawing) {
    uint32_t color = 0xFF;
    double thickness = 0, opacity = 1.0;
    int32_t style = 0;
    if (!drawing->GetLineDetails(&color, &thickness, &style, &opacity)) return;
    object->SetHasLine_(true);
    object->SetLineColor_(color);
    object->SetLineThickness_(thickness);
    object->SetLineStyle_(style);
    object->SetLineOpacity_(opacity);
}

}  // namespace

// The frame comes from the drawing and the graphic copies it, so item and image agree on the box.
// The bytes come last, and a picture without a package to read from keeps its box and outline.
void SetupFloatingImageFromDOCXRun(ObjectAnchor* anchor, DOCXRun* run, DocFromDOCXHelper* context) {
    DOCXDrawing* drawing = run ? run->m_pDrawing.get() : nullptr;
    if (!anchor || !drawing) return;
    Ref<FloatingItem> item = newFloatingItemOfDrawing(anchor, drawing, context);
    Ref<TessaryImage> image = make<TessaryImage>(item.get());
    item->SetGraphic(image.get());
    image->SetExtent_(item->m_leftTwips / 1440.0, item->m_topTwips / 1440.0, item->m_rightTwips / 1440.0,
                      item->m_bottomTwips / 1440.0);
    if (!image->GetImage()) image->SetImage(make<ImageAttributes1>().get());
    // The size is taken as a 16-bit difference to match the wrapped edges. For a left of 32000 and
    // a right of -32536 the plain difference is -64536, and folding it to 16 bits gives the true
    // width of 1000.
    image->GetImage()->m_uiOriginalWidth = int16_t(uint16_t(item->m_rightTwips - item->m_leftTwips));
    image->GetImage()->m_uiOriginalHeight = int16_t(uint16_t(item->m_bottomTwips - item->m_topTwips));
    setupDrawingOutline(image.get(), drawing);
    if (XMLTag* picture = drawing->GetXMLPicTag()) {
        DOCXDocument* package = context ? context->GetDOCXDocument() : nullptr;
        Relationships* relationships = nullptr;
        ZipFile* zipFile = nullptr;
        ObjectRef relationshipsHolder, zipHolder;
        // The holders live in this block, so the relationships and the archive stay held until the
        // picture has been read.
        if (pictureSources(package, context, &relationships, &zipFile, &relationshipsHolder, &zipHolder))
            OpenXMLReaderWriter::SetupImageFromXMLPicTag(image.get(), picture, relationships, zipFile,
                                                         String::literal(u"/word").get());
    }
}

namespace {

// A "wps:bodyPr" length attribute in inches, or the fallback where it is missing.
double drawingShapeInset(const XMLTag* bodyPr, const char16_t* name, double fallback) {
    // There are 914400 English metric units to the inch, so "91440" gives 0.1. The fallback is
    // already in inches and is returned without conversion.
    const Ref<String> value = bodyPr ? bodyPr->GetUnquotedAttributeValue(String::literal(name).get()) : nullptr;
    return value ? OpenXMLHelper::NumberFromString(value.get()) / 914400.0 : fallback;
}

// The shape object of a "wps:wsp" (a rectangle where it names no preset geometry) with its fill,
// outline and the text of its "wps:txbx", its insets and anchoring from "wps:bodyPr".
Ref<TessaryObjectBase> drawingShapeObject(XMLTag* shape, Object* parent, DocFromDOCXHelper* context) {
    using OpenXMLHelper::findDrawingChildNamed;
    XMLTag* properties = findDrawingChildNamed(shape, u"wps:spPr");
    XMLTag* geometry = findDrawingChildNamed(properties, u"a:prstGeom");
    const Ref<String> preset = geometry ? geometry->GetUnquotedAttributeValue(String::literal(u"prst").get()) : nullptr;
    const int32_t type = preset ? OpenXMLReaderWriter::ShapeTypeFromPrst(preset.get()) : 1;
    // The parent is the floating item for a lone shape and the group for a member, so one function
    // serves both callers.
    Ref<TessaryObjectBase> object = TessaryObjectBase::CreateObjectFromType_(type, preset.get(), parent);
    if (!object) return nullptr;
    // The style's references and scheme colours are the package theme's: the shape's fill and
    // outline are most often only those.
    DOCXDocument* package = context ? context->GetDOCXDocument() : nullptr;
    DOCXSetupShapeHelper hook(package);
    // The style goes first as the base. The shape's own fill and line are applied after it, so
    // what the shape states itself takes the place of what the style refers to.
    OpenXMLReaderWriter::SetupShapeFromStyle(package, object.get(), shape, properties, nullptr, nullptr, &hook);
    OpenXMLReaderWriter::SetupShapeFill(shape, properties, object.get(), &hook);
    // Without an "a:ln" the outline that came from the style stays.
    if (XMLTag* line = findDrawingChildNamed(properties, u"a:ln"))
        OpenXMLReaderWriter::SetupShapeLineFromXML(package, object.get(), line, nullptr, &hook);
    auto* drawn = cast<TessaryGraphicObjectBase>(object.get());
    XMLTag* content = findDrawingChildNamed(findDrawingChildNamed(shape, u"wps:txbx"), u"w:txbxContent");
    // Only a graphic object can hold text, so for others the content isn't converted at all. The
    // embedded text is created only once there is a document to put in it, which keeps shapes
    // without text free of an empty one.
    if (Ref<Document1> text = drawn ? TextBoxContentText(content, context) : nullptr) {
        Ref<TessaryDocumentObject> embedded = drawn->GetEmbeddedText(true);
        embedded->SetDocument_(text.get());
        const XMLTag* body = findDrawingChildNamed(shape, u"wps:bodyPr");
        // Left and right fall back to 0.1 inch, top and bottom to 0.05. The fallbacks also apply
        // when "wps:bodyPr" itself is missing.
        embedded->SetLeftInset_(drawingShapeInset(body, u"lIns", 0.1));
        embedded->SetRightInset_(drawingShapeInset(body, u"rIns", 0.1));
        embedded->SetTopInset_(drawingShapeInset(body, u"tIns", 0.05));
        embedded->SetBottomInset_(drawingShapeInset(body, u"bIns", 0.05));
        const Ref<String> anchor = body ? body->GetUnquotedAttributeValue(String::literal(u"anchor").get()) : nullptr;
        // "ctr" gives 1 and "b" gives 2; a missing anchor, "t" or an unlisted value gives 0, the
        // top.
        embedded->m_etat = !anchor ? 0 : anchor->view() == u"ctr" ? 1 : anchor->view() == u"b" ? 2 : 0;
    }
    return object;
}

// Carries what stays the same through the recursion. The two pointers are borrowed from holders in
// the function that starts the reading, so this struct must not outlive that call. They stay null
// when the package supplies nothing.
struct DrawingGroupReading {
    DocFromDOCXHelper* context;
    Relationships* relationships = nullptr;
    ZipFile* zipFile = nullptr;
};

// The members of a "wpg:wgp" or "wpg:grpSp" into the group, their boxes mapped through the
// transform; nested no deeper than the shape tree reader reads.
void addDrawingGroupMembers(TessaryObjectGroup* group, XMLTag* groupTag, OpenXMLGrpXfrm* transform,
                            const DrawingGroupReading& reading, uint32_t depth) {
    using OpenXMLHelper::findDrawingChildNamed;
    // Members are added in the order of their tags, which keeps the order the file lists them in.
    // Tags of other kinds, such as the group's own properties, leave the member null and are
    // passed over.
    for (uint32_t i = 0; i < groupTag->GetSubTagCount(); ++i) {
        XMLTag* child = groupTag->GetSubTag(i);
        const std::u16string_view name = child->NameView();
        Ref<TessaryObjectBase> member;
        XMLTag* xfrm = nullptr;
        if (name == u"wps:wsp") {
            member = drawingShapeObject(child, group, reading.context);
            xfrm = findDrawingChildNamed(findDrawingChildNamed(child, u"wps:spPr"), u"a:xfrm");
        } else if (name == u"pic:pic") {
            auto image = make<TessaryImage>(group);
            OpenXMLReaderWriter::SetupImageFromXMLPicTag(image.get(), child, reading.relationships, reading.zipFile,
                                                         String::literal(u"/word").get());
            member = image;
            xfrm = findDrawingChildNamed(findDrawingChildNamed(child, u"pic:spPr"), u"a:xfrm");
        } else if (name == u"wpg:grpSp" && depth < OpenXMLReaderWriter::kMaxShapeTreeGroupNesting) {
            auto nested = make<TessaryObjectGroup>(group, false);
            // The inner transform has the outer one as its parent, so a box in a nested group is
            // mapped through both levels. That is why the nested group is filled with the inner
            // transform and gets no box of its own here.
            auto inner = make<OpenXMLGrpXfrm>(transform);
            const XMLTag* innerXfrm = findDrawingChildNamed(findDrawingChildNamed(child, u"wpg:grpSpPr"), u"a:xfrm");
            OpenXMLHelper::GetGroupTransformValues(innerXfrm, inner.get());
            // The depth grows by one at each level and is checked before entering the next, so
            // deeply nested input can't recurse without end. A group past the limit is dropped
            // along with its members.
            addDrawingGroupMembers(nested.get(), child, inner.get(), reading, depth + 1);
            member = nested;
        }
        if (!member) continue;
        // The member's box is mapped with the transform of the group that holds it. A member
        // without an "a:xfrm" is still added and keeps the box it was created with.
        if (xfrm) OpenXMLReaderWriter::DoSetupShapeTransform(member.get(), xfrm, transform);
        group->GetSubObjects().push_back(member);
    }
}

}  // namespace

void SetupFloatingDrawingShapeFromDOCXRun(ObjectAnchor* anchor, DOCXRun* run, DocFromDOCXHelper* context) {
    DOCXDrawing* drawing = run ? run->m_pDrawing.get() : nullptr;
    XMLTag* shape =
        drawing ? OpenXMLHelper::findDrawingChildNamed(drawing->GetXMLGraphicDataTag(), u"wps:wsp") : nullptr;
    // The shape is looked for before the item is made, so a run without a "wps:wsp" leaves the
    // anchor untouched.
    if (!anchor || !shape) return;
    Ref<FloatingItem> item = newFloatingItemOfDrawing(anchor, drawing, context);
    Ref<TessaryObjectBase> object = drawingShapeObject(shape, item.get(), context);
    if (!object) return;
    item->SetGraphic(object.get());
    // This replaces the box the object was created with by the frame's, in inches. Rotation and
    // flips follow below as separate settings and don't change these numbers.
    object->SetExtent_(item->m_leftTwips / 1440.0, item->m_topTwips / 1440.0, item->m_rightTwips / 1440.0,
                       item->m_bottomTwips / 1440.0);
    // The frame gives the box; the shape's own transform only turns and mirrors it there.
    using OpenXMLHelper::findDrawingChildNamed;
    const XMLTag* xfrm = findDrawingChildNamed(findDrawingChildNamed(shape, u"wps:spPr"), u"a:xfrm");
    // Gives null both for a missing transform and for a missing attribute, so each setting below
    // is applied only when the file states it.
    const auto attribute = [xfrm](const char16_t* name) {
        return xfrm ? xfrm->GetUnquotedAttributeValue(String::literal(name).get()) : nullptr;
    };
    // The angle is in degrees at this point and is turned into radians: 90 / 180 * pi gives about
    // 1.5708.
    if (const Ref<String> rotation = attribute(u"rot"))
        object->SetRotation_(OpenXMLHelper::angleFromText(rotation->view()) / 180.0 * 3.14159265358979);
    if (const Ref<String> flip = attribute(u"flipH")) object->SetFlipX_(OpenXMLHelper::boolFromText(flip->view()));
    if (const Ref<String> flip = attribute(u"flipV")) object->SetFlipY_(OpenXMLHelper::boolFromText(flip->view()));
}

void SetupFloatingDrawingGroupFromDOCXRun(ObjectAnchor* anchor, DOCXRun* run, DocFromDOCXHelper* context) {
    DOCXDrawing* drawing = run ? run->m_pDrawing.get() : nullptr;
    XMLTag* groupTag = drawing ? drawing->GetXMLGroupTag() : nullptr;
    if (!anchor || !groupTag) return;
    Ref<FloatingItem> item = newFloatingItemOfDrawing(anchor, drawing, context);
    Ref<TessaryObjectGroup> group = make<TessaryObjectGroup>(item.get(), false);
    item->SetGraphic(group.get());
    // Only the position is set. The group's members get their boxes one by one from the transform
    // further down.
    group->SetPosition_(item->m_leftTwips / 1440.0, item->m_topTwips / 1440.0);
    DrawingGroupReading reading{context};
    ObjectRef relationshipsHolder, zipHolder;
    // The result is deliberately left unused: when it fails both pointers stay null, and the group
    // is still built with its shapes and text. The holders stay in scope to the end of the
    // function, past the reading of the members.
    pictureSources(context ? context->GetDOCXDocument() : nullptr, context, &reading.relationships, &reading.zipFile,
                   &relationshipsHolder, &zipHolder);
    // The group's child space is shown in the frame's box, whatever offset and extent the group
    // element itself gives.
    auto page = make<OpenXMLGrpXfrm>();
    // The outer transform stays as constructed and serves as the parent of the group's own, ending
    // the chain that nested groups extend.
    auto transform = make<OpenXMLGrpXfrm>(page.get());
    using OpenXMLHelper::findDrawingChildNamed;
    // This has to run before SetExtent below. It reads the child space along with the group's own
    // offset and extent, and the call below then replaces the latter two with the frame. The other
    // way round the frame would be overwritten.
    OpenXMLHelper::GetGroupTransformValues(
        findDrawingChildNamed(findDrawingChildNamed(groupTag, u"wpg:grpSpPr"), u"a:xfrm"), transform.get());
    transform->SetExtent(item->m_leftTwips / 1440.0, item->m_topTwips / 1440.0,
                         int16_t(uint16_t(item->m_rightTwips - item->m_leftTwips)) / 1440.0,
                         int16_t(uint16_t(item->m_bottomTwips - item->m_topTwips)) / 1440.0);
    addDrawingGroupMembers(group.get(), groupTag, transform.get(), reading, 0);
}

// The caller must have created the graphic already; this only sizes and fills it. The extent is
// set before the shape details because a complex shape's path is built from the size the object
// has at that moment.
void SetupInlinePictureFromDOCXRun(InlineItem* item, DOCXRun* run, DocFromDOCXHelper* context) {
    TessaryObjectBase* graphic = item ? item->GetGraphic() : nullptr;
    DOCXDrawing* drawing = run ? run->m_pDrawing.get() : nullptr;
    if (!graphic || !drawing) return;
    int32_t x = 0, y = 0, width = 0, height = 0;
    drawing->GetPosition(&x, &y);
    drawing->GetOriginalExtent(&width, &height);
    // The corner is cut to 16-bit twips, but the sums for the far edges are done in full integers
    // and go straight to inches, so they don't wrap like a floating item's edges.
    const int16_t left = DOCXHelper::EMUToTwips(x), top = DOCXHelper::EMUToTwips(y);
    graphic->SetExtent_(left / 1440.0, top / 1440.0, (left + DOCXHelper::EMUToTwips(width)) / 1440.0,
                        (top + DOCXHelper::EMUToTwips(height)) / 1440.0);
    DoSetupPictureFromDOCXRun(graphic, run, context);
}

namespace {

// The preset of a VML shape. A word processor defines each shape type once, in the first
// picture that uses it, and the later shapes of that type only name it: such a shape took no
// preset and was drawn as nothing.
Ref<String> drawingShapePreset(DOCXDrawing* drawing, DOCXRun* run) {
    // A preset the drawing can tell by itself wins. Only when there is none is the shared shape
    // type looked up by name in the main document.
    if (Ref<String> preset = drawing->GetShapeType()) return preset;
    const XMLTag* shape = drawing->GetXMLShapeTag();
    // Other VML elements are not looked up through a shape type, so they end here without a
    // preset.
    if (!shape || shape->NameView() != u"v:shape") return nullptr;
    const Ref<String> type = shape->GetUnquotedAttributeValue(String::literal(u"type").get());
    DOCXMainDocument* main = type ? mainDocumentOfDrawingRun(run) : nullptr;
    // The lookup depends on the main document knowing the shape type's tag, reached through the
    // run's parent. A run without such a parent gets no preset.
    const XMLTag* shapeType = main ? main->GetShapeTypeXMLTag(type.get()) : nullptr;
    if (!shapeType) return nullptr;
    const Ref<String> spt = shapeType->GetUnquotedAttributeValue(String::literal(u"o:spt").get());
    return DOCXHelper::PrstFromShapeType(OpenXMLHelper::NumberFromString(spt.get()));
}

}  // namespace

void SetupFloatingPictureFromDOCXRun(ObjectAnchor* anchor, DOCXRun* run, DocFromDOCXHelper* context) {
    DOCXDrawing* drawing = run ? run->m_pDrawing.get() : nullptr;
    if (!anchor || !drawing) return;
    Ref<FloatingItem> item = newFloatingItemOfDrawing(anchor, drawing, context);
    Ref<TessaryObjectBase> object;
    // A group has no preset to look up, so it is made directly. It also gets only a position
    // below, where a single shape gets its whole box.
    if (drawing->IsGroup()) {
        object = make<TessaryObjectGroup>(item.get(), false);
    } else {
        const Ref<String> preset = drawingShapePreset(drawing, run);
        const int32_t type = preset ? OpenXMLReaderWriter::ShapeTypeFromPrst(preset.get()) : 15;
        object = TessaryObjectBase::CreateObjectFromType_(type, preset.get(), item.get());
    }
    if (!object) return;
    item->SetGraphic(object.get());
    if (cast<TessaryObjectGroup>(object.get()))
        object->SetPosition_(item->m_leftTwips / 1440.0, item->m_topTwips / 1440.0);
    else
        object->SetExtent_(item->m_leftTwips / 1440.0, item->m_topTwips / 1440.0, item->m_rightTwips / 1440.0,
                           item->m_bottomTwips / 1440.0);
    // Comes after the box has been set, since the path of a complex shape is scaled to the
    // object's current size.
    DoSetupPictureFromDOCXRun(object.get(), run, context);
}

namespace {

// A "v:textbox" "inset" ("left,top,right,bottom", each a length with its unit, a bare number
// English metric units) over the format's defaults of 0.1 inch aside and 0.05 inch above and
// below, which a part left empty or out keeps: LibreOffice lays a page number out in a box 11.2
// points wide whose insets are all "0in" (the peer folder's image_vml.docx), where the defaults
// leave it no room.
void setVMLTextBoxInsets(TessaryDocumentObject* embedded, DOCXDrawing* drawing) {
    // Called after the embedded text has been created, and writes only the insets the attribute
    // names. The others keep the values the text object already has.
    const XMLTag* box = OpenXMLHelper::findDrawingChildNamed(drawing->GetXMLShapeTag(), u"v:textbox");
    const Ref<String> inset = box ? box->GetUnquotedAttributeValue(String::literal(u"inset").get()) : nullptr;
    if (!inset) return;
    std::u16string_view text = inset->view();
    // The order follows the attribute's: left, top, right, bottom. For "0in,,0in" the left and
    // right become 0, while the top was left empty and the bottom left out, so both keep their
    // defaults.
    void (TessaryDocumentObject::*const setters[])(double) = {
        &TessaryDocumentObject::SetLeftInset_, &TessaryDocumentObject::SetTopInset_,
        &TessaryDocumentObject::SetRightInset_, &TessaryDocumentObject::SetBottomInset_};
    for (auto setter : setters) {
        const size_t comma = text.find(u',');
        // Without a further comma the length is npos, and the part is all that remains of the
        // text.
        std::u16string_view part = text.substr(0, comma);
        while (!part.empty() && part.front() == u' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == u' ') part.remove_suffix(1);
        if (!part.empty()) {
            // A part made only of digits, dots and signs has no unit. "91440" is then 91440 /
            // 914400 = 0.1 inch, while "7.2pt" goes through the style reader as 7.2 points and
            // gives 7.2 / 72 = 0.1 inch. Negative results are raised to 0.
            const bool bare = part.find_first_not_of(u"0123456789.-+") == std::u16string_view::npos;
            const Ref<String> length = String::create(part);
            const double inches = bare ? OpenXMLHelper::NumberFromString(length.get()) / 914400.0
                                       : DOCXDrawing::GetStyleLengthPoints(length.get()) / 72.0;
            (embedded->*setter)(std::max(0.0, inches));
        }
        // Ends at the last part, so missing parts keep their defaults. Parts after the fourth are
        // not read, as the setters have run out.
        if (comma == std::u16string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
}

}  // namespace

// Shared by the inline and the floating VML paths. The object's kind, not the drawing, decides
// which details are read: settings common to shapes come first, then those of lines, rectangles
// and triangles, and the text last. The object must already have its size.
void DoSetupPictureFromDOCXRun(TessaryObjectBase* object, DOCXRun* run, DocFromDOCXHelper* context) {
    DOCXDrawing* drawing = run ? run->m_pDrawing.get() : nullptr;
    if (!object || !drawing) return;
    auto* shape = cast<TessaryGraphicObjectBase>(object);
    // Of the objects that aren't graphic objects only a group has something to read here, and its
    // members are set up by another function.
    if (!shape) {
        if (auto* group = cast<TessaryObjectGroup>(object))
            SetupGroupFromXMLGroupTag(group, drawing->m_pXMLDrawingTag_, drawing->GetXMLShapeTag());
        return;
    }
    if (auto* complex = cast<TessaryComplexShape>(shape)) {
        const auto emuOfInches = [](double inches) {
            // One inch becomes 1440 twips and then 914400 English metric units. The detour rounds
            // to whole twips and holds the size to the 16-bit range, so a side can't exceed 32767
            // twips, about 22.75 inches.
            return DOCXHelper::TwipsToEMU(SaturatingCast<int16_t>(std::round(inches * 1440.0)));
        };
        double width = 0, height = 0;
        complex->GetSize(&width, &height);
        SetupComplexShapePath(complex, drawing, emuOfInches(width), emuOfInches(height));
    }
    SetupShapeBackground(mainDocumentOfDrawingRun(run), shape, drawing, context);
    double opacity = 1.0;
    // Applied after the background, so an opacity stated by the drawing has the last word over
    // what the background set.
    if (drawing->GetFillOpacity(&opacity)) shape->SetFillOpacity_(opacity);
    setupDrawingOutline(shape, drawing);
    // A VML line runs from its "from" to its "to", whichever way: its box is theirs, flipped
    // along each axis where the line runs back.
    if (double x0, y0, x1, y1; drawing->LineEnds(&x0, &y0, &x1, &y1)) {
        // A line from (100, 50) to (20, 80) runs back across and forward down, so it is flipped
        // along x only. Both flips are written, which also clears one that was set before.
        shape->SetFlipX_(x1 < x0);
        shape->SetFlipY_(y1 < y0);
    }
    if (auto* line = cast<TessaryLine>(shape)) {
        int32_t connector = 0;
        double point = 0;
        // The details are copied only when the drawing names a connector type; otherwise the line
        // keeps the type and connection point it was created with.
        if (GetDrawingConnectorDetails(drawing, &connector, &point)) {
            line->SetConnectorType_(connector);
            line->SetConnectionPoint_(point);
        }
        int32_t style = 0;
        double length = 0, width = 0;
        if (drawing->GetStartArrowDetails(&style, &length, &width)) {
            line->SetStartArrowheadStyle_(style);
            line->SetStartArrowLength_(length);
            line->SetStartArrowWidth_(width);
        }
        if (drawing->GetEndArrowDetails(&style, &length, &width)) {
            line->SetEndArrowheadStyle_(style);
            line->SetEndArrowLength_(length);
            line->SetEndArrowWidth_(width);
        }
    }
    if (auto* rectangle = cast<QuilletRectangle>(shape)) {
        // Starting from the shape's current ratio means that a drawing which reports rounding
        // without a ratio of its own keeps the present one. The apex below is handled the same
        // way.
        double ratio = rectangle->GetCornerRadiusRatio();
        if (drawing->GetRoundedRect(&ratio)) rectangle->SetCornerRadiusRatio_(true, ratio);
    }
    if (auto* triangle = cast<QuilletTriangle>(shape)) {
        double apex = triangle->GetApexRatio();
        if (drawing->GetShapeAdjust(&apex)) triangle->SetApexRatio_(apex);
    }
    if (Ref<Document1> text = GetDrawingTextBoxText(drawing, context)) {
        // The text object is requested only when the text box has content. Document, insets and
        // alignment are then set on that same object.
        Ref<TessaryDocumentObject> embedded = shape->GetEmbeddedText(true);
        embedded->SetDocument_(text.get());
        setVMLTextBoxInsets(embedded.get(), drawing);
        int32_t alignment = 0;
        drawing->GetEmbeddedTextAlignmentType(&alignment);
        embedded->m_etat = alignment;
    }
}

// Either output may be null. Both are reset first, so each early return below means no wrapping
// and in front of the text.
void GetDrawingWrapDetails(DOCXDrawing* drawing, int32_t* wrapType, bool* belowText) {
    if (wrapType) *wrapType = 0;
    if (belowText) *belowText = false;
    XMLTag* element = drawing ? drawing->m_pXMLDrawingTag_ : nullptr;
    if (!element) return;
    using OpenXMLHelper::findDrawingChildNamed;
    // The two formats state the same facts differently: a "w:drawing" by attributes and children
    // of its anchor, a VML picture by its style text and a "w10:wrap" child.
    if (element->NameView() == u"w:drawing") {
        XMLTag* anchor = drawing->GetXMLAnchorTag();
        // An inline drawing has no anchor, so neither wrapping nor layering applies and the reset
        // values stand.
        if (!anchor) return;
        const Ref<String> behind = anchor->GetUnquotedAttributeValue(String::literal(u"behindDoc").get());
        if (belowText) *belowText = behind && OpenXMLHelper::NumberFromString(behind.get()) != 0;
        if (!wrapType) return;
        // Top and bottom gives 2. Square, tight and through share 1, so a tight outline is treated
        // as its box. An anchor with none of these children stays at 0.
        if (findDrawingChildNamed(anchor, u"wp:wrapTopAndBottom")) *wrapType = 2;
        else if (findDrawingChildNamed(anchor, u"wp:wrapSquare") || findDrawingChildNamed(anchor, u"wp:wrapTight") ||
                 findDrawingChildNamed(anchor, u"wp:wrapThrough"))
            *wrapType = 1;
    } else if (drawing->IsPicture()) {
        const XMLTag* shape = DOCXHelper::GetXMLShapeFromXMLPict(element);
        if (!shape) return;
        const Ref<String> style = shape->GetUnquotedAttributeValue(String::literal(u"style").get());
        const Ref<String> zIndex = DOCXDrawing::GetStyleValue(String::literal(u"z-index").get(), style.get());
        // In VML a negative "z-index" puts the shape behind the text: "-5" gives true, "5" false.
        // "auto" and a missing value leave the default of in front.
        if (belowText && zIndex && zIndex->view() != u"auto")
            *belowText = OpenXMLHelper::NumberFromString(zIndex.get()) < 0;
        const XMLTag* wrap = findDrawingChildNamed(shape, u"w10:wrap");
        const Ref<String> type = wrap ? wrap->GetUnquotedAttributeValue(String::literal(u"type").get()) : nullptr;
        if (wrapType && type) *wrapType = type->view() == u"square" ? 1 : type->view() == u"topAndBottom" ? 2 : 0;
    }
}

// False means the distances were not written, so the caller keeps its own. True means that all
// four were written, including those that come from a fallback.
bool GetDrawingWrapDistances(DOCXDrawing* drawing, WrapDistances* distances) {
    XMLTag* element = drawing && distances ? drawing->m_pXMLDrawingTag_ : nullptr;
    if (!element) return false;
    // A distance is a length, never less than none.
    const auto held = [](int32_t emu) { return std::max(emu, int32_t(0)); };
    if (element->NameView() == u"w:drawing") {
        const XMLTag* anchor = drawing->GetXMLAnchorTag();
        if (!anchor) return false;
        // A missing attribute counts as 0 here, unlike the VML sides below, which have a default
        // of their own.
        const auto side = [&](const char16_t* name) {
            const Ref<String> value = anchor->GetUnquotedAttributeValue(String::literal(name).get());
            return value ? held(OpenXMLHelper::NumberFromString(value.get())) : 0;
        };
        *distances = {side(u"distL"), side(u"distT"), side(u"distR"), side(u"distB")};
        return true;
    }
    if (element->NameView() != u"w:pict") return false;
    const XMLTag* shape = DOCXHelper::GetXMLShapeFromXMLPict(element);
    if (!shape) return false;
    const Ref<String> style = shape->GetUnquotedAttributeValue(String::literal(u"style").get());
    // A style value such as "4.5pt" becomes 4.5 points and then 57150 English metric units, at
    // 12700 to the point. The fallback is already in those units and is used when the style
    // doesn't name the distance.
    const auto side = [&](const char16_t* name, int32_t fallback) {
        const Ref<String> value = DOCXDrawing::GetStyleValue(String::literal(name).get(), style.get());
        return value ? held(DOCXDrawing::PointsToEMU(DOCXDrawing::GetStyleLengthPoints(value.get()))) : fallback;
    };
    // 9 points at 12700 units each. It applies to the left and right only; the top and bottom
    // default to 0.
    constexpr int32_t kSideDefault = 114300;  // 9 points
    *distances = {side(u"mso-wrap-distance-left", kSideDefault), side(u"mso-wrap-distance-top", 0),
                  side(u"mso-wrap-distance-right", kSideDefault), side(u"mso-wrap-distance-bottom", 0)};
    return true;
}

// The outputs may be null and are reset before the checks, so they hold 0 whenever false is
// returned. The result is true as soon as the shape names a connector type, even if no connection
// point could be read.
bool GetDrawingConnectorDetails(DOCXDrawing* drawing, int32_t* connectorType, double* connectionPoint) {
    if (connectorType) *connectorType = 0;
    if (connectionPoint) *connectionPoint = 0.0;
    if (!drawing || !drawing->IsPicture()) return false;
    const XMLTag* shape = drawing->GetXMLShapeTag();
    if (!shape) return false;
    const Ref<String> type = shape->GetUnquotedAttributeValue(String::literal(u"o:connectortype").get());
    if (!type) return false;
    // "elbow" gives 2 and "curved" gives 1; other names, "straight" among them, give 0.
    if (connectorType) *connectorType = type->view() == u"elbow" ? 2 : type->view() == u"curved" ? 1 : 0;
    const Ref<String> adj = shape->GetUnquotedAttributeValue(String::literal(u"adj").get());
    if (adj && connectionPoint) {
        const std::u16string_view text = adj->view();
        const size_t comma = text.find(u',');
        if (comma != std::u16string_view::npos && comma > 0) {
            // The leading digits, unsigned as the position of a point along the line is.
            uint32_t value = 0;
            // Reading stops at the first character that isn't a digit, so only the first value of
            // the list counts. VML coordinates run to 21600: "10800,0" gives 10800 / 21600 = 0.5,
            // the middle of the line.
            for (size_t i = 0; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
                value = value * 10u + uint32_t(text[i] - u'0');
            *connectionPoint = value / 21600.0;
        }
    }
    return true;
}

// Serves VML pictures only; the text of a "wps:wsp" is read by drawingShapeObject. Both hand their
// "w:txbxContent" to the function below.
Ref<Document1> GetDrawingTextBoxText(DOCXDrawing* drawing, DocFromDOCXHelper* context) {
    if (!drawing || !drawing->IsPicture() || !context) return nullptr;
    using OpenXMLHelper::findDrawingChildNamed;
    return TextBoxContentText(
        findDrawingChildNamed(findDrawingChildNamed(drawing->GetXMLShapeTag(), u"v:textbox"), u"w:txbxContent"),
        context);
}

// Reads the text box as a small document of its own: a temporary main document is laid over the
// content tag, and the ordinary section reader fills the new document from it. Paragraphs, tables
// and runs in a text box thus follow the same path as the body.
Ref<Document1> TextBoxContentText(XMLTag* content, DocFromDOCXHelper* context) {
    if (!content || !context) return nullptr;
    DOCXDocument* package = context->GetDOCXDocument();
    Ref<Document1> document = make<Document1>();
    document->SetInternalCallsAllowed(true);
    Ref<DOCXMainDocument> story = make<DOCXMainDocument>();
    // The package and the container tag have to be in place before SetupDocumentObjects, which
    // builds the story's objects from them.
    story->m_pDOCXDocument = package;
    story->m_pXMLContainerTag = content;
    story->SetupDocumentObjects();
    // The story gets a context of its own, so reading it doesn't disturb the state of the text
    // around it. The header or footer is carried over because pictures inside the text box are
    // looked up through the relationships of the part that contains them.
    Ref<DocFromDOCXHelper> storyContext = make<DocFromDOCXHelper>(package);
    storyContext->m_pDOCXHeaderFooter = context->m_pDOCXHeaderFooter;
    // If the new document has no section to fill, it is returned empty, not as null, so the caller
    // still attaches a text object to the shape.
    if (Section1* section = document->GetSection(0))
        SetupSection1FromDOCXMainDocument(section, story.get(), storyContext.get());
    return document;
}

}  // namespace tsr::DOCXReaderWriter

// The DrawingML markup of a picture in a run, inline or anchored, and the content types its media
// part needs.
#include <string>

#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/formats/docx/DOCXRunProperties.h"
#include "engine/ooxml/ContentTypes.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/richtext/model/WrapDistances.h"

namespace tsr::DOCXHelper {

using OpenXMLHelper::AppendTemplateTag;

namespace {

// The one image type DoAddPictureXMLTags tells apart. Every other value, GIF and EMF included,
// gets the plainer markup with the fixed name "Picture.jpg", so this number has to agree with the
// image types callers pass.
constexpr int32_t kPictureMarkupPNG = 2;

void setPictureMarkupNumber(XMLTag* tag, const char16_t* name, int64_t value) {
    tag->SetAttribute(String::literal(name).get(), decimalText(value).get());
}

// Reuses the first child of that name and creates one only when there is none, so setting a
// position twice on one anchor rewrites it instead of adding a second element.
XMLTag* firstOrAppendedPictureChild(XMLTag* parent, const char16_t* name, bool expandEmpty) {
    const Ref<String> tagName = String::literal(name);
    if (XMLTag* found = parent->FindSubTag(tagName.get(), 0)) return found;
    return parent->CreateSubTag(tagName.get(), expandEmpty);
}

// The frame goes into an attribute of the position element, while the distance is the text of its
// wp:posOffset child. Negative offsets are written with their sign.
void setPictureOffset(XMLTag* anchor, const char16_t* positionName, const char16_t* frame, int32_t offset) {
    XMLTag* position = firstOrAppendedPictureChild(anchor, positionName, false);
    position->SetAttribute(String::literal(u"relativeFrom").get(), String::literal(frame).get());
    XMLTag* value = firstOrAppendedPictureChild(position, u"wp:posOffset", true);
    value->SetCText(decimalText(offset));
}

// The content type of the extension a media name of that kind carries.
const char16_t* pictureMediaContentType(std::u16string_view extension) {
    // clang-format off
    static constexpr const char16_t* kPictureContentTypes[][2] = {
        {u"jpeg", u"image/jpeg"}, {u"png", u"image/png"},   {u"emf", u"image/x-emf"}, {u"wmf", u"image/x-wmf"},
        {u"pict", u"image/pict"}, {u"dib", u"image/bmp"},   {u"tiff", u"image/tiff"}, {u"gif", u"image/gif"},
    };
    // clang-format on
    for (const auto& [known, contentType] : kPictureContentTypes)
        if (extension == known) return contentType;
    // The match is exact, so "jpg" or "PNG" finds nothing. Callers passing an extension outside
    // the table have to expect null.
    return nullptr;
}

}  // namespace

// Only the first "%d" is replaced: "image%d.png" with drawing 3 gives "image3.png". A pattern
// without it comes back as an unchanged copy, so two drawings would then share one name. A null
// pattern gives null.
Ref<String> PictureMediaName(const String* pattern, uint32_t drawingNumber) {
    if (!pattern) return nullptr;
    std::u16string media(pattern->view());
    const size_t number = media.find(u"%d");
    if (number != std::u16string::npos) media.replace(number, 2, decimalText(drawingNumber)->view());
    return String::create(std::move(media));
}

// Registers content types by extension, so one entry serves all parts with that ending. Without a
// document or its content types nothing happens, and the markup is still written by the callers.
void AddImageContentTypeDefaults(DOCXDocument* document, int32_t imageType) {
    ContentTypes* contentTypes = document ? document->m_pContentTypes.get() : nullptr;
    if (!contentTypes) return;
    // These three are registered whatever the image type is. Each must be in the table above,
    // because the looked-up type is used here without a null check.
    for (const char16_t* extension : {u"jpeg", u"png", u"gif"})
        contentTypes->SetExtensionContentType(String::literal(extension).get(),
                                              String::literal(pictureMediaContentType(extension)).get());
    // The part is named by its kind: an EMF or TIFF part needs its own entry, or the package
    // would hold a part without a content type.
    const Ref<String> media = OpenXMLHelper::GetImageTypeMediaFormat(imageType);
    if (!media) return;
    const std::u16string_view name = media->view();
    // Without a dot, rfind gives npos, and npos + 1 wraps to 0, so the whole name is taken as the
    // extension. It is then registered only if the table knows it.
    const std::u16string_view extension = name.substr(name.rfind(u'.') + 1);
    if (const char16_t* contentType = pictureMediaContentType(extension))
        contentTypes->SetExtensionContentType(String::create(extension).get(), String::literal(contentType).get());
}

// The full route for an inline picture: content types, then the run's no-proofing flag, then the
// markup through DoAddDrawing. Returns the new w:drawing, or null with nothing changed when the
// run has no element.
XMLTag* AddDrawing(DOCXDocument* document, DOCXRun* run, uint32_t drawingNumber, const String* relationshipId,
                   int32_t imageType, int32_t extentWidth, int32_t extentHeight, int32_t pictureWidth,
                   int32_t pictureHeight) {
    if (!run || !run->m_pXMLContainerTag) return nullptr;
    AddImageContentTypeDefaults(document, imageType);
    // Done before the drawing is appended, since a run's properties element has to precede its
    // content in WordprocessingML.
    run->GetRunProperties()->SetNoProof(true);
    return DoAddDrawing(run->m_pXMLContainerTag.get(), drawingNumber, relationshipId, imageType, extentWidth,
                        extentHeight, pictureWidth, pictureHeight);
}

// Writes markup only. A caller that comes here directly has to register the content types and set
// the no-proofing flag itself, as AddDrawing does.
XMLTag* DoAddDrawing(XMLTag* runTag, uint32_t drawingNumber, const String* relationshipId, int32_t imageType,
                     int32_t extentWidth, int32_t extentHeight, int32_t pictureWidth, int32_t pictureHeight) {
    if (!runTag) return nullptr;
    XMLTag* drawing = AppendTemplateTag(runTag, u"w:drawing");
    XMLTag* inlineTag = AppendTemplateTag(drawing, u"wp:inline",
                                          {{u"distT", u"0"}, {u"distB", u"0"}, {u"distL", u"0"}, {u"distR", u"0"}});
    DoAddPictureXMLTags(inlineTag, drawingNumber, relationshipId, imageType, extentWidth, extentHeight, pictureWidth,
                        pictureHeight, false);
    return drawing;
}

// The anchored counterpart of AddDrawing, with the same preparation and the same null result. It
// also takes a position and the distances to keep from the surrounding text.
XMLTag* AddFloatingImage(DOCXDocument* document, DOCXRun* run, uint32_t drawingNumber, const String* relationshipId,
                         int32_t imageType, int32_t x, int32_t y, int32_t extentWidth, int32_t extentHeight,
                         int32_t pictureWidth, int32_t pictureHeight, const WrapDistances& distances) {
    if (!run || !run->m_pXMLContainerTag) return nullptr;
    AddImageContentTypeDefaults(document, imageType);
    run->GetRunProperties()->SetNoProof(true);
    return DoAddImageTags(run->m_pXMLContainerTag.get(), drawingNumber, relationshipId, imageType, x, y, extentWidth,
                          extentHeight, pictureWidth, pictureHeight, distances);
}

// Builds the anchor in the order the schema fixes for its children: simplePos, positionH,
// positionV, then what DoAddPictureXMLTags adds from the extent on. Moving one of these calls
// would make the anchor invalid.
XMLTag* DoAddImageTags(XMLTag* runTag, uint32_t drawingNumber, const String* relationshipId, int32_t imageType,
                       int32_t x, int32_t y, int32_t extentWidth, int32_t extentHeight, int32_t pictureWidth,
                       int32_t pictureHeight, const WrapDistances& distances) {
    if (!runTag) return nullptr;
    XMLTag* drawing = AppendTemplateTag(runTag, u"w:drawing");
    XMLTag* anchor = AppendTemplateTag(drawing, u"wp:anchor");
    // The distances the page keeps, so that the file's reader keeps them too.
    setPictureMarkupNumber(anchor, u"distT", distances.top);
    setPictureMarkupNumber(anchor, u"distB", distances.bottom);
    setPictureMarkupNumber(anchor, u"distL", distances.left);
    setPictureMarkupNumber(anchor, u"distR", distances.right);
    // With simplePos at 0 a reader ignores the wp:simplePos point and places the picture by
    // positionH and positionV. The element is written below all the same, because the schema
    // requires it.
    for (const auto& [name, value] : {std::pair{u"simplePos", u"0"},
                                      {u"relativeHeight", u"251658240"},
                                      {u"behindDoc", u"0"},
                                      {u"locked", u"0"},
                                      {u"layoutInCell", u"1"},
                                      {u"allowOverlap", u"1"}})
        anchor->SetAttribute(String::literal(name).get(), String::literal(value).get());
    AppendTemplateTag(anchor, u"wp:simplePos", {{u"x", u"0"}, {u"y", u"0"}});
    AddPositionTags(anchor, x, y);
    DoAddPictureXMLTags(anchor, drawingNumber, relationshipId, imageType, extentWidth, extentHeight, pictureWidth,
                        pictureHeight, true);
    return drawing;
}

// Both offsets are in EMU, 914400 to the inch. An x of 914400 and y of 0 put the picture one inch
// right of its column's edge, level with the top of its paragraph.
void AddPositionTags(XMLTag* anchor, int32_t x, int32_t y) {
    if (!anchor) return;
    setPictureOffset(anchor, u"wp:positionH", u"column", x);
    setPictureOffset(anchor, u"wp:positionV", u"paragraph", y);
}

// Shared tail of the inline and anchored forms. The extent size is the room the drawing takes in
// the layout, and the picture size goes into the shape's own transform, so the two may differ. The
// wp and r prefixes are not declared here and must be in scope around the run, whereas a and pic
// are declared on the elements that introduce them.
void DoAddPictureXMLTags(XMLTag* parent, uint32_t drawingNumber, const String* relationshipId, int32_t imageType,
                         int32_t extentWidth, int32_t extentHeight, int32_t pictureWidth, int32_t pictureHeight,
                         bool anchored) {
    if (!parent) return;
    const bool png = imageType == kPictureMarkupPNG;
    // The name counts one behind the number: drawing 1 is "Picture 0". Widening to 64 bits first
    // makes drawing 0 give "Picture -1" rather than wrapping to 4294967295.
    const Ref<String> name = String::fromUTF8("Picture " + std::to_string(int64_t(drawingNumber) - 1));
    const Ref<String> description = String::literal(png ? u"Picture.png" : u"Picture.jpg");
    XMLTag* extent = AppendTemplateTag(parent, u"wp:extent");
    setPictureMarkupNumber(extent, u"cx", extentWidth);
    setPictureMarkupNumber(extent, u"cy", extentHeight);
    AppendTemplateTag(parent, u"wp:effectExtent", {{u"l", u"19050"}, {u"t", u"0"}, {u"r", u"0"}, {u"b", u"0"}});
    // Text wrapping belongs to anchors only, and its place is between the effect extent and docPr.
    if (anchored) AppendTemplateTag(parent, u"wp:wrapSquare", {{u"wrapText", u"bothSides"}});
    XMLTag* properties = AppendTemplateTag(parent, u"wp:docPr");
    setPictureMarkupNumber(properties, u"id", drawingNumber);
    properties->AddAttribute(String::literal(u"name").get(), name.get());
    properties->AddAttribute(String::literal(u"descr").get(), description.get());
    // The a prefix is declared here and again on a:graphic, because the two are in sibling
    // branches and neither declaration reaches the other.
    AppendTemplateTag(
        AppendTemplateTag(parent, u"wp:cNvGraphicFramePr"), u"a:graphicFrameLocks",
        {{u"xmlns:a", u"http://schemas.openxmlformats.org/drawingml/2006/main"}, {u"noChangeAspect", u"1"}});
    XMLTag* graphic = AppendTemplateTag(parent, u"a:graphic",
                                        {{u"xmlns:a", u"http://schemas.openxmlformats.org/drawingml/2006/main"}});
    XMLTag* data = AppendTemplateTag(graphic, u"a:graphicData",
                                     {{u"uri", u"http://schemas.openxmlformats.org/drawingml/2006/picture"}});
    XMLTag* picture = AppendTemplateTag(data, u"pic:pic",
                                        {{u"xmlns:pic", u"http://schemas.openxmlformats.org/drawingml/2006/picture"}});
    XMLTag* nonVisual = AppendTemplateTag(picture, u"pic:nvPicPr");
    XMLTag* pictureProperties = AppendTemplateTag(nonVisual, u"pic:cNvPr", {{u"id", u"0"}});
    // A PNG carries the numbered name plus a description, while other types carry the file-like
    // text as their name and no description.
    if (png) {
        pictureProperties->AddAttribute(String::literal(u"name").get(), name.get());
        pictureProperties->AddAttribute(String::literal(u"descr").get(), description.get());
    } else {
        pictureProperties->AddAttribute(String::literal(u"name").get(), description.get());
    }
    XMLTag* locks = AppendTemplateTag(nonVisual, u"pic:cNvPicPr");
    if (png) AppendTemplateTag(locks, u"a:picLocks", {{u"noChangeAspect", u"1"}, {u"noChangeArrowheads", u"1"}});
    XMLTag* fill = AppendTemplateTag(picture, u"pic:blipFill");
    XMLTag* blip = AppendTemplateTag(fill, u"a:blip");
    // The id has to name a relationship of the part that holds the run, leading to the media part.
    // Otherwise the picture has no image to show.
    setEscapedAttribute(blip, String::literal(u"r:embed").get(), relationshipId);
    blip->AddAttribute(String::literal(u"cstate").get(), String::literal(u"print").get());
    // An empty source rectangle crops nothing. It has to stand between the blip and the stretch.
    if (png) AppendTemplateTag(fill, u"a:srcRect");
    AppendTemplateTag(AppendTemplateTag(fill, u"a:stretch"), u"a:fillRect");
    XMLTag* shape =
        png ? AppendTemplateTag(picture, u"pic:spPr", {{u"bwMode", u"auto"}}) : AppendTemplateTag(picture, u"pic:spPr");
    XMLTag* transform = AppendTemplateTag(shape, u"a:xfrm");
    AppendTemplateTag(transform, u"a:off", {{u"x", u"0"}, {u"y", u"0"}});
    XMLTag* size = AppendTemplateTag(transform, u"a:ext");
    setPictureMarkupNumber(size, u"cx", pictureWidth);
    setPictureMarkupNumber(size, u"cy", pictureHeight);
    AppendTemplateTag(AppendTemplateTag(shape, u"a:prstGeom", {{u"prst", u"rect"}}), u"a:avLst");
    if (png) AppendTemplateTag(shape, u"a:noFill");
}

}  // namespace tsr::DOCXHelper

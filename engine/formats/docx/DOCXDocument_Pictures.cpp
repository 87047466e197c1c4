// Pictures placed in an open package, their size and position changes, and the look-ups from a
// paragraph offset to a picture's drawing elements.
#include <string>
#include <vector>

#include "engine/containers/ZipFile.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/formats/docx/DOCXContentTypes.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDrawing.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXHelper_Conversions.h"
#include "engine/formats/docx/DOCXHelper_Shapes.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/richtext/model/RichTextTwips.h"

namespace tsr {

namespace {

// Readers tell a picture relationship by this exact text, so it has to stay character for
// character.
constexpr const char16_t* kPictureRelationshipType =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";

// A null parent gives null, so look-ups can be nested without a test at each level: a missing
// element anywhere on the path makes the whole chain null.
XMLTag* firstPictureChild(const XMLTag* parent, const char16_t* name) {
    return parent ? parent->FindSubTag(String::literal(name).get(), 0) : nullptr;
}

// The run's VML picture element: its "w:pict", else the "w:object" whose preview it shows.
XMLTag* vmlPictureOfRun(const XMLTag* run) {
    // "w:pict" wins when a run has both elements; the object's preview is only the fallback.
    XMLTag* pict = firstPictureChild(run, u"w:pict");
    return pict ? pict : firstPictureChild(run, u"w:object");
}

// One "name:value" property of a VML style text.
struct PictureStyleProperty {
    std::u16string name;
    // Empty both for a part without a colon and for one with nothing after its colon.
    std::u16string value;
};

// Cuts at each semicolon outside double quotes, then at the first colon of each part, so later
// colons stay in the value. For example, font-family:"A;B";width:10pt gives two properties, not
// three. Names and values are copied as they stand, without trimming or change of case.
std::vector<PictureStyleProperty> splitPictureStyle(std::u16string_view style) {
    std::vector<PictureStyleProperty> properties;
    auto addProperty = [&properties](std::u16string_view part) {
        // Skips what a trailing or doubled semicolon leaves, so that rebuilding the style does not
        // produce nameless properties.
        if (part.empty()) return;
        const size_t colon = part.find(u':');
        if (colon == std::u16string_view::npos) {
            properties.push_back({std::u16string(part), {}});
        } else {
            properties.push_back({std::u16string(part.substr(0, colon)), std::u16string(part.substr(colon + 1))});
        }
    };
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < style.size(); ++i) {
        // A quote only flips the state. If one is never closed, the rest of the text counts as
        // quoted and stays a single property.
        if (style[i] == u'"') quoted = !quoted;
        if (style[i] != u';' || quoted) continue;
        addProperty(style.substr(start, i - start));
        start = i + 1;
    }
    // The last property usually has no semicolon after it, so the loop leaves it to be added here.
    addProperty(style.substr(start));
    return properties;
}

}  // namespace

// --- inserting --------------------------------------------------------------------------------

namespace {

// The run a new picture goes into, placed at the offset, and its relationship; none when the
// picture's kind has no media name, which would leave a relationship without a target.
struct NewPictureRun {
    // Null tells the callers to insert nothing, whatever the other fields hold by then.
    DOCXRun* run = nullptr;
    // The same number goes into the media name and into the drawing markup.
    uint32_t drawingNumber = 0;
    Ref<String> media;
    Ref<String> relationshipId;
};

// Works in a fixed order: number, media name, relationship and bytes, and last the run. The tests
// that can reject the input come before the package or the paragraph is changed; only the drawing
// number has been drawn by the time an image kind without a media name is turned away.
NewPictureRun newPictureRun(DOCXDocument* document, DOCXParagraph* paragraph, uint32_t offset,
                            const ImageAttributes1* image) {
    NewPictureRun result;
    if (!paragraph || !image) return result;
    result.drawingNumber = document->GetNextDrawingNumber_();
    result.media =
        DOCXHelper::PictureMediaName(OpenXMLHelper::GetImageTypeMediaFormat(image->m_type).get(), result.drawingNumber);
    if (!result.media) return result;
    // The paragraph's story decides which part's relationships receive the picture, so a header
    // paragraph gets an id that is valid in its header.
    result.relationshipId = document->AddPictureMedia(result.media.get(), image, paragraph->GetStoryContainer());
    result.run = DOCXHelper::NewDrawingRun(paragraph, offset);
    return result;
}

}  // namespace

// Registers the picture in two places: a relationship in the part that shows it, and the bytes as
// a package entry under "word/". The returned id is what the drawing markup must quote to find the
// picture.
Ref<String> DOCXDocument::AddPictureMedia(const String* media, const ImageAttributes1* image,
                                          DOCXDocumentObjectContainer* story) {
    if (!media || !image) return nullptr;
    // A drawing's id is looked up in the relationships of the part it lies in: the main
    // document's would name nothing, or another part, for a header's picture. The part and the
    // main document both lie in "word/", so the target is the same for either.
    Ref<DOCXRelationships>* relationships = &m_pMainDocumentRelationships;
    // A null story, or one that is neither header nor footer, fails this cast and leaves the main
    // document's relationships chosen.
    auto* headerFooter = dynamic_cast<DOCXHeaderFooter*>(story);
    if (headerFooter) relationships = &headerFooter->m_pHeaderFooterRelationships;
    if (!*relationships) *relationships = make<DOCXRelationships>();
    (*relationships)->GetOrCreateXMLDocument();
    Ref<String> id = (*relationships)->AddRelationship(String::literal(kPictureRelationshipType).get(), media);
    if (headerFooter) headerFooter->m_bRelationshipsAdded = true;
    if (!m_pZipFile) m_pZipFile = make<ZipFile>();
    // The relationship target is relative to "word/" while package entries carry the full path. A
    // media name of media/image3.png is therefore stored as word/media/image3.png.
    std::u16string path(u"word/");
    path += media->view();
    // An image without data still gets its entry, with a null pointer and length 0, so the
    // relationship has an entry to point to.
    const Data* bytes = image->m_pData_.get();
    DoAddZippedFile(String::create(std::move(path)).get(), bytes ? bytes->bytes() : nullptr,
                    bytes ? uint32_t(bytes->length()) : 0, m_pZipFile->m_pZippedFiles.get(), false);
    return id;
}

// Puts the picture in the line of text. The image's sizes are already in twips and only need
// converting to EMU, at 635 to the twip. The original and the current size are both passed on.
void DOCXDocument::InsertImage(DOCXParagraph* paragraph, uint32_t offset, ImageAttributes1* image) {
    NewPictureRun picture = newPictureRun(this, paragraph, offset, image);
    if (!picture.run) return;
    auto drawing = make<DOCXDrawing>(picture.run, true);
    drawing->m_pXMLDrawingTag_ = DOCXHelper::AddDrawing(
        this, picture.run, picture.drawingNumber, picture.relationshipId.get(), image->m_type,
        DOCXHelper::TwipsToEMU(image->m_uiOriginalWidth), DOCXHelper::TwipsToEMU(image->m_uiOriginalHeight),
        DOCXHelper::TwipsToEMU(image->GetWidth()), DOCXHelper::TwipsToEMU(image->GetHeight()));
    picture.run->m_pDrawing = std::move(drawing);
}

// The position arrives in inches but the image's sizes in twips, so only x and y take the extra
// step. An x of 1.5 inches becomes 2160 twips, then 1371600 EMU.
void DOCXDocument::AddFloatingImage(DOCXParagraph* paragraph, uint32_t offset, double x, double y,
                                    ImageAttributes1* image, const WrapDistances& distances) {
    NewPictureRun picture = newPictureRun(this, paragraph, offset, image);
    if (!picture.run) return;
    // False marks the drawing as not being an inline image, the one difference from the object
    // that InsertImage builds.
    auto drawing = make<DOCXDrawing>(picture.run, false);
    drawing->m_pXMLDrawingTag_ = DOCXHelper::AddFloatingImage(
        this, picture.run, picture.drawingNumber, picture.relationshipId.get(), image->m_type,
        DOCXHelper::TwipsToEMU(twipsFromInches16(x)), DOCXHelper::TwipsToEMU(twipsFromInches16(y)),
        DOCXHelper::TwipsToEMU(image->m_uiOriginalWidth), DOCXHelper::TwipsToEMU(image->m_uiOriginalHeight),
        DOCXHelper::TwipsToEMU(image->GetWidth()), DOCXHelper::TwipsToEMU(image->GetHeight()), distances);
    picture.run->m_pDrawing = std::move(drawing);
}

// --- size and position --------------------------------------------------------------------------

namespace {

// Changes one dimension, named twice by the caller: as a DrawingML attribute ("cx" or "cy") and as
// a VML style property ("width" or "height"). The run's markup decides which name is used.
void setPictureExtent(DOCXDocument* document, DOCXDocumentObject* paragraph, uint32_t offset, double inches,
                      const char16_t* extentAttribute, const char16_t* styleProperty) {
    DOCXRun* run = DOCXHelper::DrawingRunAtOffset(paragraph, offset);
    if (!run) return;
    const int16_t twips = twipsFromInches16(inches);
    if (firstPictureChild(run->m_pXMLContainerTag.get(), u"w:drawing")) {
        const Ref<String> name = String::literal(extentAttribute);
        const Ref<String> emu = DOCXHelper::decimalText(DOCXHelper::TwipsToEMU(twips));
        // DrawingML holds the size twice, in the "wp:extent" of the layout box and in the "a:ext"
        // of the picture's own transform. Both get the same number, since changing one alone would
        // make them disagree. An element that is not there is passed over.
        if (XMLTag* extent = document->GetXMLExtent(paragraph, offset)) extent->SetAttribute(name.get(), emu.get());
        if (XMLTag* transform = document->GetXMLXFrm(paragraph, offset)) {
            const Ref<String> extName = String::literal(u"a:ext");
            transform->GetOrCreateSubTag(extName.get(), false)->SetAttribute(name.get(), emu.get());
        }
        // A run with "w:drawing" ends here even if neither element was found; its VML, if it has
        // any, is left alone.
        return;
    }
    document->SetPictDrawingStyleValue(run, String::literal(styleProperty).get(),
                                       DOCXHelper::ShapePointsText(twips).get());
}

}  // namespace

void DOCXDocument::SetImageWidth(DOCXDocumentObject* paragraph, uint32_t offset, double width) {
    setPictureExtent(this, paragraph, offset, width, u"cx", u"width");
}

void DOCXDocument::SetImageHeight(DOCXDocumentObject* paragraph, uint32_t offset, double height) {
    setPictureExtent(this, paragraph, offset, height, u"cy", u"height");
}

// DrawingML keeps the position in elements of the anchor, in EMU; VML keeps it as two margins in
// the shape's style, in points. One inch is 914400 EMU or 72 points.
void DOCXDocument::SetImagePosition(DOCXDocumentObject* paragraph, uint32_t offset, double x, double y) {
    DOCXRun* run = DOCXHelper::DrawingRunAtOffset(paragraph, offset);
    if (!run) return;
    const int16_t left = twipsFromInches16(x), top = twipsFromInches16(y);
    if (firstPictureChild(run->m_pXMLContainerTag.get(), u"w:drawing")) {
        if (XMLTag* element = GetXMLInlineOrAnchorTag(paragraph, offset))
            DOCXHelper::AddPositionTags(element, DOCXHelper::TwipsToEMU(left), DOCXHelper::TwipsToEMU(top));
        return;
    }
    SetPictDrawingStyleValue(run, String::literal(u"margin-left").get(), DOCXHelper::ShapePointsText(left).get());
    SetPictDrawingStyleValue(run, String::literal(u"margin-top").get(), DOCXHelper::ShapePointsText(top).get());
}

// Rewrites one property inside the shape's "style" attribute and leaves the others to SetStyle.
// The layering and text alignment setters for VML shapes go through here too. It accepts a null
// run and does nothing when the run has no VML shape.
void DOCXDocument::SetPictDrawingStyleValue(DOCXRun* run, const String* name, const String* value) {
    XMLTag* shape =
        run ? DOCXHelper::GetXMLShapeFromXMLPict(vmlPictureOfRun(run->m_pXMLContainerTag.get())) : nullptr;
    if (!shape) return;
    const Ref<String> styleName = String::literal(u"style");
    Ref<String> style = SetStyle(shape->GetUnquotedAttributeValue(styleName.get()).get(), name, value);
    // The style was read decoded: a quote or "&" in it goes back as markup would be lost.
    DOCXHelper::setEscapedAttribute(shape, styleName.get(), style.get());
}

// Returns a new style text with the property set, the others keeping their order and values.
// Setting height to 54pt in width:72pt;height:36pt gives width:72pt;height:54pt, while setting
// margin-left to 9pt there adds ;margin-left:9pt at the end. A null or empty style gives just the
// one property.
Ref<String> DOCXDocument::SetStyle(const String* style, const String* name, const String* value) {
    std::vector<PictureStyleProperty> properties = splitPictureStyle(style ? style->view() : std::u16string_view());
    const std::u16string_view wanted = name ? name->view() : std::u16string_view();
    const std::u16string_view newValue = value ? value->view() : std::u16string_view();
    bool found = false;
    std::u16string text;
    for (const PictureStyleProperty& property : properties) {
        const bool match = property.name == wanted;
        // The loop goes on after a match, so a property listed twice gets the new value in both
        // places and the two cannot contradict each other.
        found = found || match;
        if (!text.empty()) text += u';';
        text += property.name;
        text += u':';
        text += match ? newValue : std::u16string_view(property.value);
    }
    if (!found) {
        if (!text.empty()) text += u';';
        text += wanted;
        text += u':';
        text += newValue;
    }
    return String::create(std::move(text));
}

// --- look-ups -----------------------------------------------------------------------------------

XMLTag* DOCXDocument::GetXMLInlineOrAnchorTag(DOCXDocumentObject* paragraph, uint32_t offset) {
    DOCXRun* run = DOCXHelper::DrawingRunAtOffset(paragraph, offset);
    XMLTag* drawing = firstPictureChild(run ? run->m_pXMLContainerTag.get() : nullptr, u"w:drawing");
    if (XMLTag* anchor = firstPictureChild(drawing, u"wp:anchor")) return anchor;
    return firstPictureChild(drawing, u"wp:inline");
}

XMLTag* DOCXDocument::GetXMLExtent(DOCXDocumentObject* paragraph, uint32_t offset) {
    return firstPictureChild(GetXMLInlineOrAnchorTag(paragraph, offset), u"wp:extent");
}

XMLTag* DOCXDocument::GetpXMLGraphicData(DOCXDocumentObject* paragraph, uint32_t offset) {
    return firstPictureChild(firstPictureChild(GetXMLInlineOrAnchorTag(paragraph, offset), u"a:graphic"),
                             u"a:graphicData");
}

// Also serves the rotation and flip setters, which therefore act on DrawingML pictures only,
// whether inline or anchored.
XMLTag* DOCXDocument::GetXMLXFrm(DOCXDocumentObject* paragraph, uint32_t offset) {
    XMLTag* picture = firstPictureChild(GetpXMLGraphicData(paragraph, offset), u"pic:pic");
    return picture ? OpenXMLHelper::GetXMLXFrmTagFromXMLPicTag(picture) : nullptr;
}

// Accepts "w:object" as well as "w:pict", so an embedded object's preview can be found and resized
// like a picture.
XMLTag* DOCXDocument::GetXMLPict(DOCXDocumentObject* paragraph, uint32_t offset) {
    DOCXRun* run = DOCXHelper::DrawingRunAtOffset(paragraph, offset);
    return vmlPictureOfRun(run ? run->m_pXMLContainerTag.get() : nullptr);
}

XMLTag* DOCXDocument::GetXMLShape(DOCXDocumentObject* paragraph, uint32_t offset) {
    XMLTag* pict = GetXMLPict(paragraph, offset);
    return pict ? DOCXHelper::GetXMLShapeFromXMLPict(pict) : nullptr;
}

}  // namespace tsr

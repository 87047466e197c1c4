#include "engine/ooxml/OpenXMLReaderWriter_Fills.h"

#include <cmath>

#include "engine/containers/XMLTag.h"
#include "engine/containers/ZipHelper_Read.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/ooxml/OpenXMLDocument.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLPackagePaths.h"
#include "engine/ooxml/OpenXMLReaderWriter_ThemeColors.h"
#include "engine/ooxml/OpenXMLSetupShapeHelper.h"
#include "engine/ooxml/Relationships.h"

namespace tsr::OpenXMLReaderWriter {

namespace {

struct DrawingFillNames {
    Ref<String> grpFill = String::literal(u"a:grpFill");
    Ref<String> gradFill = String::literal(u"a:gradFill");
    Ref<String> pattFill = String::literal(u"a:pattFill");
    Ref<String> solidFill = String::literal(u"a:solidFill");
    Ref<String> blipFillA = String::literal(u"a:blipFill");
    Ref<String> blipFillP = String::literal(u"p:blipFill");
    Ref<String> blipFill = String::literal(u"blipFill");
    Ref<String> blip = String::literal(u"a:blip");
    Ref<String> embed = String::literal(u"r:embed");
    Ref<String> alphaModFix = String::literal(u"a:alphaModFix");
    Ref<String> amt = String::literal(u"amt");
    Ref<String> srcRect = String::literal(u"a:srcRect");
    Ref<String> l = String::literal(u"l");
    Ref<String> r = String::literal(u"r");
    Ref<String> t = String::literal(u"t");
    Ref<String> b = String::literal(u"b");
    Ref<String> lin = String::literal(u"lin");
    Ref<String> ang = String::literal(u"ang");
    Ref<String> path = String::literal(u"path");
    Ref<String> circle = String::literal(u"circle");
    Ref<String> rect = String::literal(u"rect");
    Ref<String> gsLst = String::literal(u"gsLst");
    Ref<String> pos = String::literal(u"pos");
    Ref<String> bgClr = String::literal(u"bgClr");
    Ref<String> fgClr = String::literal(u"fgClr");
    Ref<String> prst = String::literal(u"prst");
    Ref<String> noFill = String::literal(u"a:noFill");
    Ref<String> w = String::literal(u"w");
    Ref<String> len = String::literal(u"len");
    Ref<String> type = String::literal(u"type");
    Ref<String> val = String::literal(u"val");
    Ref<String> prstDash = String::literal(u"a:prstDash");
    Ref<String> headEnd = String::literal(u"a:headEnd");
    Ref<String> tailEnd = String::literal(u"a:tailEnd");
};

const DrawingFillNames& drawingFillNames() {
    static const DrawingFillNames names;
    return names;
}

// Inches to twips for the 16-bit original size of a picture: halves away from zero, held inside
// the field rather than wrapped.
int16_t pictureOriginalTwips(double inches) {
    const double twips = std::round(inches * 1440.0);
    if (!(twips > 0)) return 0;
    if (twips >= kMaxPictureOriginalTwips) return int16_t(kMaxPictureOriginalTwips);
    return int16_t(twips);
}

// The package entry a relationship of the part being read names, or null: an external target, a
// target that climbs out of the package or carries a scheme, and a missing entry give none.
ZippedFile* pictureEntryForRelationship(OpenXMLDocument* document, Relationships* relationships, const String* id,
                                        const String* startPath) {
    if (!document || !relationships || !id) return nullptr;
    const Relationship* relationship = relationships->FindRelationshipForID(id);
    if (!relationship || relationship->IsExternal() || !relationship->m_psTarget) return nullptr;
    return document->FindZippedFileForTarget(startPath, relationship->m_psTarget.get());
}

double cropFraction(const XMLTag* srcRect, const String* name) {
    const Ref<String> text = srcRect->GetUnquotedAttributeValue(name);
    return text ? OpenXMLHelper::PercentageFromString(text.get()) : 0.0;
}

// One end of a line: a missing attribute goes to the conversions as null, which give their
// defaults.
struct DrawingArrowheadSetters {
    void (TessaryLine::*style)(int32_t);
    void (TessaryLine::*width)(double);
    void (TessaryLine::*length)(double);
};

void readDrawingArrowhead(TessaryLine* line, const XMLTag* end, const DrawingArrowheadSetters& setters) {
    if (!end) return;
    const DrawingFillNames& names = drawingFillNames();
    const Ref<String> type = end->GetUnquotedAttributeValue(names.type.get());
    const Ref<String> w = end->GetUnquotedAttributeValue(names.w.get());
    const Ref<String> len = end->GetUnquotedAttributeValue(names.len.get());
    (line->*setters.style)(OpenXMLHelper::ArrowheadStyleFromString(type.get()));
    (line->*setters.width)(OpenXMLHelper::ArrowheadDimensionFromString(w.get()));
    (line->*setters.length)(OpenXMLHelper::ArrowheadDimensionFromString(len.get()));
}

}  // namespace

void SetupShapeFill(XMLTag* shapeTag, XMLTag* spPrTag, TessaryObjectBase* object, OpenXMLSetupShapeHelper* hook) {
    auto* shape = cast<TessaryGraphicObjectBase>(object);
    if (!shape) return;
    const DrawingFillNames& names = drawingFillNames();
    if (spPrTag && spPrTag->FindSubTag(names.grpFill.get(), 0)) return;
    XMLTag* blipFill = shapeTag ? OpenXMLHelper::FindSubTagOrFallback(shapeTag, names.blipFillP.get()) : nullptr;
    if (!blipFill && spPrTag) blipFill = OpenXMLHelper::FindSubTagOrFallback(spPrTag, names.blipFillA.get());
    if (blipFill) {
        double opacity = 1.0;
        Ref<ImageAttributes1> image = ImageFromBlipFill(blipFill, hook, &opacity);
        if (!image) return;
        double width = 0;
        double height = 0;
        shape->GetSize(&width, &height);
        image->m_uiOriginalWidth = pictureOriginalTwips(width);
        image->m_uiOriginalHeight = pictureOriginalTwips(height);
        if (auto* picture = cast<TessaryImage>(shape)) {
            picture->SetImage(image.get());
            picture->SetFillOpacity_(opacity);
            SetupImageCropInfo(picture, blipFill);
        } else {
            shape->GetFillStyle()->SetImage_(image.get());
        }
        return;
    }
    if (!spPrTag) return;
    XMLTag* clrMap = hook ? hook->FindXMLClrMapTag() : nullptr;
    if (XMLTag* gradFill = spPrTag->FindSubTag(names.gradFill.get(), 0)) {
        SetupShapeGradFill(gradFill, nullptr, clrMap, shape, hook);
    } else if (XMLTag* pattFill = spPrTag->FindSubTag(names.pattFill.get(), 0)) {
        SetupShapePattFill(pattFill, nullptr, clrMap, shape, hook);
    } else {
        uint32_t color = kNoThemeColor;
        OpenXMLDocument* document = hook ? hook->GetOpenXMLDocument() : nullptr;
        if (GetSolidFillColor(document, spPrTag, nullptr, clrMap, &color, hook)) shape->SetFillColorWithOpacity_(color);
        else if (OpenXMLHelper::GetNoFill(spPrTag)) shape->SetFillType_(kTessaryFillNone);
    }
}

void SetupShapeFillFromXML(OpenXMLDocument* document, TessaryObjectBase* object, XMLTag* fillStyleTag,
                           XMLTag* placeholderColorTag, OpenXMLSetupShapeHelper* hook) {
    auto* shape = cast<TessaryGraphicObjectBase>(object);
    if (!shape || !fillStyleTag) return;
    const DrawingFillNames& names = drawingFillNames();
    // Style fills resolve without the colour map.
    if (fillStyleTag->MatchName(names.solidFill.get())) {
        uint32_t color = kNoThemeColor;
        DoGetSolidFillColor(document, fillStyleTag, placeholderColorTag, nullptr, &color, hook);
        shape->SetFillColorWithOpacity_(color);
    } else if (fillStyleTag->MatchName(names.gradFill.get())) {
        SetupShapeGradFill(fillStyleTag, placeholderColorTag, nullptr, shape, hook);
    }
}

void SetupShapeGradFill(XMLTag* gradFillTag, XMLTag* placeholderColorTag, XMLTag* clrMapTag, TessaryObjectBase* object,
                        OpenXMLSetupShapeHelper* hook) {
    if (auto* shape = cast<TessaryGraphicObjectBase>(object))
        SetupFillStyleGradFill(gradFillTag, placeholderColorTag, clrMapTag, shape->GetFillStyle(), hook);
}

void SetupFillStyleGradFill(XMLTag* gradFillTag, XMLTag* placeholderColorTag, XMLTag* clrMapTag,
                            TessaryFillStyle* fillStyle, OpenXMLSetupShapeHelper* hook) {
    if (!gradFillTag || !fillStyle) return;
    const DrawingFillNames& names = drawingFillNames();
    const Ref<String> prefix = gradFillTag->GetNamespace();
    TessaryGradient* gradient = fillStyle->GetOrCreateGradient();
    if (XMLTag* lin = gradFillTag->FindSubTagEx(prefix.get(), names.lin.get(), 0)) {
        gradient->SetGradientStyle_(0);
        if (const Ref<String> ang = lin->GetUnquotedAttributeValue(names.ang.get()))
            gradient->SetAngle_(OpenXMLHelper::AngleFromString(ang.get()));
    } else if (XMLTag* path = gradFillTag->FindSubTagEx(prefix.get(), names.path.get(), 0)) {
        const Ref<String> kind = path->GetUnquotedAttributeValue(names.path.get());
        int32_t style = 3;
        if (kind && kind->isEqualToString(names.circle.get())) style = 1;
        else if (kind && kind->isEqualToString(names.rect.get())) style = 2;
        gradient->SetGradientStyle_(style);
    }
    XMLTag* stops = gradFillTag->FindSubTagEx(prefix.get(), names.gsLst.get(), 0);
    if (!stops) return;
    OpenXMLDocument* document = hook ? hook->GetOpenXMLDocument() : nullptr;
    const uint32_t count = stops->GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* stop = stops->GetSubTag(i);
        const Ref<String> pos = stop->GetUnquotedAttributeValue(names.pos.get());
        uint32_t color = kNoThemeColor;
        DoGetSolidFillColor(document, stop, placeholderColorTag, clrMapTag, &color, hook);
        gradient->SetGradientColor_(OpenXMLHelper::PercentageFromString(pos.get()), color);
    }
}

void SetupShapePattFill(XMLTag* pattFillTag, XMLTag* placeholderColorTag, XMLTag* clrMapTag, TessaryObjectBase* object,
                        OpenXMLSetupShapeHelper* hook) {
    if (auto* shape = cast<TessaryGraphicObjectBase>(object))
        SetupFillStylePattFill(pattFillTag, placeholderColorTag, clrMapTag, shape->GetFillStyle(), hook);
}

void SetupFillStylePattFill(XMLTag* pattFillTag, XMLTag* placeholderColorTag, XMLTag* clrMapTag,
                            TessaryFillStyle* fillStyle, OpenXMLSetupShapeHelper* hook) {
    if (!pattFillTag || !fillStyle) return;
    const DrawingFillNames& names = drawingFillNames();
    const Ref<String> prefix = pattFillTag->GetNamespace();
    OpenXMLDocument* document = hook ? hook->GetOpenXMLDocument() : nullptr;
    TessaryPattern* pattern = fillStyle->GetOrCreatePattern();
    uint32_t background = kNoThemeColor;
    uint32_t foreground = kNoThemeColor;
    if (XMLTag* bgClr = pattFillTag->FindSubTagEx(prefix.get(), names.bgClr.get(), 0))
        DoGetSolidFillColor(document, bgClr, placeholderColorTag, clrMapTag, &background, hook);
    if (XMLTag* fgClr = pattFillTag->FindSubTagEx(prefix.get(), names.fgClr.get(), 0))
        DoGetSolidFillColor(document, fgClr, placeholderColorTag, clrMapTag, &foreground, hook);
    pattern->SetBackgroundColor_(background);
    pattern->SetForegroundColor_(foreground);
    const Ref<String> prst = pattFillTag->GetUnquotedAttributeValue(names.prst.get());
    pattern->SetPatternType_(OpenXMLHelper::PatternTypeFromPatternValue(prst.get()));
}

Ref<ImageAttributes1> ImageFromBlipFill(XMLTag* blipFillTag, OpenXMLSetupShapeHelper* hook, double* opacity) {
    if (!blipFillTag || !hook) return nullptr;
    const DrawingFillNames& names = drawingFillNames();
    XMLTag* blip = blipFillTag->FindSubTag(names.blip.get(), 0);
    if (!blip) return nullptr;
    const Ref<String> id = blip->GetUnquotedAttributeValue(names.embed.get());
    const Ref<Relationships> relationships = hook->GetRelationships();
    const Ref<String> startPath = hook->GetContainerStartPath();
    OpenXMLDocument* document = hook->GetOpenXMLDocument();
    ZippedFile* entry = pictureEntryForRelationship(document, relationships.get(), id.get(), startPath.get());
    Ref<Data> bytes = entry ? ZipHelper::Decompress(entry) : nullptr;
    if (!bytes) return nullptr;
    auto image = make<ImageAttributes1>();
    image->m_type = OpenXMLHelper::ImageTypeFromFilename(relationships->GetTargetForID(id.get()));
    image->m_pData_ = std::move(bytes);
    if (XMLTag* alpha = opacity ? blip->FindSubTag(names.alphaModFix.get(), 0) : nullptr) {
        if (const Ref<String> amount = alpha->GetUnquotedAttributeValue(names.amt.get()))
            *opacity = OpenXMLHelper::PercentageFromString(amount.get());
    }
    return image;
}

void SetupImageCropInfo(TessaryImage* picture, XMLTag* blipFillTag) {
    if (!picture || !blipFillTag) return;
    const DrawingFillNames& names = drawingFillNames();
    const XMLTag* srcRect = blipFillTag->FindSubTag(names.srcRect.get(), 0);
    if (!srcRect) return;
    picture->m_cropLeftPercentage = cropFraction(srcRect, names.l.get());
    picture->m_cropRightPercentage = cropFraction(srcRect, names.r.get());
    picture->m_cropTopPercentage = cropFraction(srcRect, names.t.get());
    picture->m_cropBottomPercentage = cropFraction(srcRect, names.b.get());
}

void SetupImageFromXMLPicTag(TessaryImage* picture, XMLTag* picTag, Relationships* relationships, ZipFile* zipFile,
                             const String* startPath) {
    if (!picture || !picTag) return;
    const DrawingFillNames& names = drawingFillNames();
    const Ref<String> prefix = picTag->GetNamespace();
    XMLTag* blipFill = picTag->FindSubTagEx(prefix.get(), names.blipFill.get(), 0);
    XMLTag* blip = blipFill ? blipFill->FindSubTag(names.blip.get(), 0) : nullptr;
    if (!blip) return;
    const Ref<String> id = blip->GetUnquotedAttributeValue(names.embed.get());
    const Relationship* relationship = relationships ? relationships->FindRelationshipForID(id.get()) : nullptr;
    if (relationship && !relationship->IsExternal() && relationship->m_psTarget) {
        const String* target = relationship->m_psTarget.get();
        if (!picture->GetImage()) picture->SetImage(make<ImageAttributes1>().get());
        ImageAttributes1* image = picture->GetImage();
        image->m_type = OpenXMLHelper::ImageTypeFromFilename(target);
        const Ref<String> name = OpenXMLPackagePaths::ResolvePartName(startPath, target);
        ZippedFile* entry = (image->m_type != 0 && zipFile && name) ? zipFile->FindZippedFile(name.get()) : nullptr;
        if (entry) {
            if (Ref<Data> bytes = ZipHelper::Decompress(entry)) image->m_pData_ = std::move(bytes);
        }
    }
    SetupImageCropInfo(picture, blipFill);
    if (XMLTag* alpha = blip->FindSubTag(names.alphaModFix.get(), 0)) {
        if (const Ref<String> amount = alpha->GetUnquotedAttributeValue(names.amt.get()))
            picture->SetFillOpacity_(OpenXMLHelper::NumberFromString(amount.get()) / 100000.0);
    }
}

void SetupShapeLineFromXML(OpenXMLDocument* document, TessaryObjectBase* object, XMLTag* lnTag,
                           XMLTag* placeholderColorTag, OpenXMLSetupShapeHelper* hook) {
    auto* shape = cast<TessaryGraphicObjectBase>(object);
    if (!shape || !lnTag) return;
    const DrawingFillNames& names = drawingFillNames();
    const bool hasLine = !lnTag->FindSubTag(names.noFill.get(), 0);
    shape->SetHasLine_(hasLine);
    if (!hasLine) return;
    int32_t width = 0;
    if (OpenXMLHelper::readIntegerAttribute(lnTag, names.w.get(), &width) && width >= 1)
        shape->SetLineThickness_(width / 12700.0);
    uint32_t color = 0x000000FF;
    XMLTag* clrMap = hook ? hook->FindXMLClrMapTag() : nullptr;
    if (GetSolidFillColor(document, lnTag, placeholderColorTag, clrMap, &color, hook))
        shape->SetLineColorWithOpacity_(color);
    if (XMLTag* dash = lnTag->FindSubTag(names.prstDash.get(), 0)) {
        const Ref<String> val = dash->GetUnquotedAttributeValue(names.val.get());
        shape->SetLineStyle_(OpenXMLHelper::LineStyleFromPrstDash(val.get()));
    }
    auto* line = cast<TessaryLine>(shape);
    if (!line) return;
    static const DrawingArrowheadSetters start = {
        &TessaryLine::SetStartArrowheadStyle_, &TessaryLine::SetStartArrowWidth_, &TessaryLine::SetStartArrowLength_};
    static const DrawingArrowheadSetters end = {&TessaryLine::SetEndArrowheadStyle_, &TessaryLine::SetEndArrowWidth_,
                                                &TessaryLine::SetEndArrowLength_};
    readDrawingArrowhead(line, lnTag->FindSubTag(names.headEnd.get(), 0), start);
    readDrawingArrowhead(line, lnTag->FindSubTag(names.tailEnd.get(), 0), end);
}

}  // namespace tsr::OpenXMLReaderWriter

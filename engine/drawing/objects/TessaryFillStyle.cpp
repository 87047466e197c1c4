/*
 * Stores how a shape or a slide background is filled and passes edits on to the owner's document.
 * A writing setter finds the owner by casting m_pParent, first to a graphic object and then to a
 * slide, tells the records that owner has, and keeps the value through the matching underscore
 * setter. Copying follows the same split: setContent uses the target's writing setters,
 * setContent_ its storing ones. Read and Write take the members in one fixed order with no tags
 * between them, so a change to either, or to GetLength, has to be made in all three.
 */
#include "engine/drawing/objects/TessaryFillStyle.h"

#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/officeart/OfficeProtocolInfo.h"
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/pptx/PPTXHelper.h"
#include "engine/foundation/AngleHelper.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/ColorTransformHelper.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"

namespace tsr {

// True comes back whatever was read, because the reader hands over a value and no status. Write is
// the side that reports a failure.
bool TessaryColor::Read(BaseBinaryInputStream* stream, Object*) {
    m_color = RirizoReruzu::ReadColorX(stream);
    return true;
}

bool TessaryColor::Write(BaseBinaryOutputStream* stream, Object*) const {
    return RirizoReruzu::WriteColor(stream, m_color);
}

uint32_t TessaryGraduationColor::GetColor() const { return ColorTransformHelper::RGBAToClientColor(m_color); }

bool TessaryGraduationColor::Read(BaseBinaryInputStream* stream, Object*) {
    m_color = RirizoReruzu::ReadColorX(stream);
    m_percentage = RirizoReruzu::ReadDoubleX(stream);
    return true;
}

// A stop takes 4 bytes of colour and 8 of position, the 12 that its GetLength states and that the
// gradient multiplies by its number of stops.
bool TessaryGraduationColor::Write(BaseBinaryOutputStream* stream, Object*) const {
    return RirizoReruzu::WriteColor(stream, m_color) && RirizoReruzu::WriteDouble(stream, m_percentage);
}

namespace {
// Room to start with, not a limit: the list still grows past it.
constexpr size_t kGradientStopsReserved = 4;
}  // namespace

// SetAngle and both copying methods come through here, so the angle they leave is normalised. Read
// stores the streamed angle directly.
void TessaryGradient::SetAngle_(double degrees) { m_angle_ = AngleHelper::NormalizeDegrees(degrees, false); }

void TessaryGradient::SetGradientColor_(double position, uint32_t rgba) {
    auto& stops = m_pGraduationColors;
    // Gradients have a few stops, set one by one as a fill is read: room for them is made at the
    // first rather than again at each of the next.
    if (stops.empty()) stops.reserve(kGradientStopsReserved);
    // Walks down from the highest position and stops at the first stop that is not above the new
    // one. With stops at 1.0 and 0.4, a new 0.7 passes 1.0, finds 0.4 below it and goes in at
    // index 1, giving 1.0, 0.7, 0.4.
    for (size_t i = 0; i < stops.size(); ++i) {
        const int32_t order = RirizoReruzu::CompareDoubles(stops[i]->GetPercentage(), position);
        if (order == 0) {
            // The position is stored along with the colour, so the stop ends with exactly the
            // values of the latest call.
            stops[i]->SetPercentage_(position);
            stops[i]->SetColor_(rgba);
            return;
        }
        if (order < 0) {
            stops.insert(stops.begin() + static_cast<std::ptrdiff_t>(i), make<TessaryGraduationColor>(position, rgba));
            return;
        }
    }
    // Reached when there are no stops yet or when those held all lie above the new position, so
    // the new one belongs at the end.
    stops.push_back(make<TessaryGraduationColor>(position, rgba));
}

// The new gradient starts without stops and names the same parent, and setContent then makes new
// stop objects in it. Changing a stop of the copy therefore leaves this gradient as it was.
Ref<TessaryGradient> TessaryGradient::copy() const {
    auto result = make<TessaryGradient>(m_pParent);
    setContent(result.get());
    return result;
}

void TessaryGradient::setContent(TessaryGradient* target) const {
    target->SetGradientStyle(m_gradientStyle);
    target->SetAngle(m_angle_);
    target->m_direction = m_direction;
    // Stops are merged into the target one at a time and its own are not removed first. An exact
    // copy needs a target that has no stops, which is what copy() passes in.
    for (const auto& stop : m_pGraduationColors) target->SetGradientColor_(stop->GetPercentage(), stop->GetColor_());
    target->m_bRotateWithShape = m_bRotateWithShape;
}

// Has the same effect as setContent for now, since SetGradientStyle and SetAngle only forward to
// their underscore forms. The pair matches the fill's two ways of copying.
void TessaryGradient::setContent_(TessaryGradient* target) const {
    target->SetGradientStyle_(m_gradientStyle);
    target->SetAngle_(m_angle_);
    target->m_direction = m_direction;
    for (const auto& stop : m_pGraduationColors) target->SetGradientColor_(stop->GetPercentage(), stop->GetColor_());
    target->m_bRotateWithShape = m_bRotateWithShape;
}

uint32_t TessaryGradient::GetLength() const {
    // The 15 bytes are style 2, angle 8, direction 2, stop count 2 and the rotate flag 1. A
    // gradient with two stops takes 15 + 2 * 12 = 39.
    return 15 + TessaryGraduationColor::GetLength() * static_cast<uint32_t>(m_pGraduationColors.size());
}

bool TessaryGradient::Read(BaseBinaryInputStream* stream, Object* context) {
    m_gradientStyle = RirizoReruzu::ReadShortX(stream);
    m_angle_ = RirizoReruzu::ReadDoubleX(stream);
    m_direction = RirizoReruzu::ReadShortX(stream);
    const uint16_t count = RirizoReruzu::ReadUShortX(stream);
    bool ok = true;
    for (uint16_t i = 0; i < count; ++i) {
        auto stop = make<TessaryGraduationColor>();
        ok = stop->Read(stream, context);
        // Appended as they come, without the sorting of SetGradientColor_. The decreasing order
        // holds because Write sends the stops in the order of the list.
        m_pGraduationColors.push_back(stop);
    }
    m_bRotateWithShape = RirizoReruzu::ReadBoolX(stream);
    return ok;
}

bool TessaryGradient::Write(BaseBinaryOutputStream* stream, Object* context) const {
    if (!RirizoReruzu::WriteShort(stream, static_cast<int16_t>(m_gradientStyle)) ||
        !RirizoReruzu::WriteDouble(stream, m_angle_) ||
        !RirizoReruzu::WriteShort(stream, static_cast<int16_t>(m_direction)) ||
        !RirizoReruzu::WriteUShort(stream, static_cast<uint16_t>(m_pGraduationColors.size())))
        return false;
    for (const auto& stop : m_pGraduationColors)
        if (!stop->Write(stream, context)) return false;
    return RirizoReruzu::WriteBool(stream, m_bRotateWithShape);
}

uint32_t TessaryPattern::GetForegroundColor() const { return ColorTransformHelper::RGBAToClientColor(m_colForeground); }

uint32_t TessaryPattern::GetBackgroundColor() const { return ColorTransformHelper::RGBAToClientColor(m_colBackground); }

void TessaryPattern::SetForegroundColor(uint32_t clientColor) {
    SetForegroundColor_(ColorTransformHelper::ClientColorToRGBA(clientColor));
}

void TessaryPattern::SetBackgroundColor(uint32_t clientColor) {
    SetBackgroundColor_(ColorTransformHelper::ClientColorToRGBA(clientColor));
}

void TessaryPattern::SetImage_(ImageAttributes1* picture) {
    if (m_pImage.get() != picture) m_pImage = picture;
}

Ref<TessaryPattern> TessaryPattern::copy() const {
    auto result = make<TessaryPattern>(m_pParent);
    setContent(result.get());
    return result;
}

// The colours go out in the client's form and are turned back by the target's setters, while
// setContent_ moves the stored 0xRRGGBBAA values across unchanged.
void TessaryPattern::setContent(TessaryPattern* target) const {
    target->SetPatternType(m_patternType);
    target->SetForegroundColor(GetForegroundColor());
    target->SetBackgroundColor(GetBackgroundColor());
    // The target refers to the same picture object; no second picture is made.
    target->SetImage_(m_pImage.get());
}

void TessaryPattern::setContent_(TessaryPattern* target) const {
    target->SetPatternType_(m_patternType);
    target->SetForegroundColor_(m_colForeground);
    target->SetBackgroundColor_(m_colBackground);
    target->SetImage_(m_pImage.get());
}

// The record is type 2, foreground 4 and background 4, the 10 bytes of GetLength. The picture is
// not part of it, so m_pImage stays as it was before the read.
bool TessaryPattern::Read(BaseBinaryInputStream* stream, Object*) {
    m_patternType = RirizoReruzu::ReadShortX(stream);
    m_colForeground = RirizoReruzu::ReadColorX(stream);
    m_colBackground = RirizoReruzu::ReadColorX(stream);
    return true;
}

bool TessaryPattern::Write(BaseBinaryOutputStream* stream, Object*) const {
    return RirizoReruzu::WriteShort(stream, static_cast<int16_t>(m_patternType)) &&
           RirizoReruzu::WriteColor(stream, m_colForeground) && RirizoReruzu::WriteColor(stream, m_colBackground);
}

namespace {
// Gives null for an owner of another kind, and the setters rely on that to go on and try the owner
// as a slide.
TessaryGraphicObjectBase* fillOwnerShape(Object* owner) { return cast<TessaryGraphicObjectBase>(owner); }

// The slide show's write-back object, which the slide-background operations of the binary format
// take; none for a slide outside a presentation or one read from an XML package.
OfficeProtocolInfo* fillOwnerSlideInfo(SlideBase* slide) {
    PresentationDocument* presentation = slide->m_pDocument.get();
    return presentation ? presentation->m_pPPTInfo.get() : nullptr;
}
}  // namespace

void TessaryFillStyle::SetFillType(int32_t type) {
    if (auto* shape = fillOwnerShape(m_pParent)) {
        if (auto* info = shape->GetProtocolInfo()) info->SetShapeFillType(shape, type);
    } else if (auto* slide = cast<SlideBase>(m_pParent)) {
        if (slide->m_pContainer) {
            PPTHelper::SetSlideFillType(slide->m_pContainer, type, fillOwnerSlideInfo(slide));
        } else if (slide->m_pPPTXSlideBase) {
            // The colour sent is the one the fill holds at this moment, because DoSetColor writes
            // none for such a slide. A caller that changes both sets the colour first and the type
            // second.
            if (type == kTessaryFillSolid) PPTXHelper::SetSlideBackgroundColor(slide->m_pPPTXSlideBase, GetColor_());
            else if (type == kTessaryFillNone) PPTXHelper::SetSlideNoBackground(slide->m_pPPTXSlideBase);
            else if (m_pImage) PPTXHelper::SetSlideBackgroundImage(slide->m_pPPTXSlideBase, m_pImage.get());
        }
    }
    SetFillType_(type);
}

uint32_t TessaryFillStyle::GetColor() const { return ColorTransformHelper::RGBAToClientColor(GetColor_()); }

void TessaryFillStyle::SetColor(uint32_t clientColor) {
    DoSetColor(ColorTransformHelper::ClientColorToRGBA(clientColor));
}

// Takes the stored form directly, so callers that already have 0xRRGGBBAA skip the client
// conversion. The records are given the value with its own alpha byte, while SetColor_ keeps it
// with alpha 0xFF: 0x33669980 is stored as 0x336699FF.
void TessaryFillStyle::DoSetColor(uint32_t rgba) {
    if (auto* shape = fillOwnerShape(m_pParent)) {
        if (auto* info = shape->GetProtocolInfo()) info->SetShapeFillColor(shape, rgba);
        shape->SetParentDirty();
    } else if (auto* slide = cast<SlideBase>(m_pParent)) {
        // A slide read from an XML package takes its colour with the fill type.
        if (slide->m_pContainer) PPTHelper::SetSlideFillColor(slide->m_pContainer, rgba, fillOwnerSlideInfo(slide));
        slide->SetDirty();
    }
    SetColor_(rgba);
}

// Slides are not written through for opacity.
void TessaryFillStyle::SetOpacity(double opacity) {
    if (auto* shape = fillOwnerShape(m_pParent)) {
        if (auto* info = shape->GetProtocolInfo()) info->SetShapeFillOpacity(shape, opacity);
        shape->SetParentDirty();
    }
    SetOpacity_(opacity);
}

void TessaryFillStyle::SetImage(ImageAttributes1* picture) {
    // Storing comes first and also settles the fill type, picture or none, so no separate
    // SetFillType is needed after this call.
    SetImage_(picture);
    if (auto* shape = fillOwnerShape(m_pParent)) {
        shape->SetParentDirty();
    } else if (auto* slide = cast<SlideBase>(m_pParent)) {
        OfficeProtocolInfo* info = fillOwnerSlideInfo(slide);
        // Only the first kind of record found is written: the slide's binary container, then the
        // notes container, then the XML package. A slide with none of them just keeps the picture
        // and is marked dirty.
        if (slide->m_pContainer)
            PPTHelper::SetSlideFillImage(slide->m_pContainer, &slide->m_pOfficeArtFBSE_, picture, info);
        else if (slide->m_pNotesContainer)
            PPTHelper::SetNotesSlideFillImage(slide->m_pNotesContainer, &slide->m_pOfficeArtFBSE_, picture, info);
        else if (slide->m_pPPTXSlideBase) PPTXHelper::SetSlideBackgroundImage(slide->m_pPPTXSlideBase, picture);
        slide->SetDirty();
    }
}

void TessaryFillStyle::SetImage_(ImageAttributes1* picture) {
    // This also covers null on a fill that has no picture: a solid fill given null stays solid,
    // since nothing changed. Only dropping a picture that was really held turns the type to none.
    if (m_pImage.get() == picture) return;
    m_pImage = picture;
    m_fillType = picture ? kTessaryFillPicture : kTessaryFillNone;
}

// Not a plain look: the call turns the fill into a gradient fill, even when the gradient was
// already there. The type is only stored, with nothing sent to the owner's records, and the fill
// keeps ownership of the object returned.
TessaryGradient* TessaryFillStyle::GetOrCreateGradient() {
    if (!m_pGradient) m_pGradient = make<TessaryGradient>(this);
    m_fillType = kTessaryFillGradient;
    return m_pGradient.get();
}

TessaryPattern* TessaryFillStyle::GetOrCreatePattern() {
    if (!m_pPattern) m_pPattern = make<TessaryPattern>(this);
    m_fillType = kTessaryFillPattern;
    return m_pPattern.get();
}

Ref<TessaryFillStyle> TessaryFillStyle::copy() const {
    auto result = make<TessaryFillStyle>(m_pParent);
    setContent(result.get());
    return result;
}

void TessaryFillStyle::copyGradientOrPatternInto(TessaryFillStyle* target) const {
    // A copy made by the gradient or pattern belongs to this fill, which may go before the target
    // does: the target takes it over as its own.
    if (m_fillType == kTessaryFillGradient && m_pGradient) {
        // Takes the place of any gradient the target had, so the stops of the two are not mixed.
        // The copy is a separate object, and later edits to one fill's gradient do not show in the
        // other.
        target->m_pGradient = m_pGradient->copy();
        target->m_pGradient->m_pParent = target;
    } else if (m_fillType == kTessaryFillPattern && m_pPattern) {
        target->m_pPattern = m_pPattern->copy();
        target->m_pPattern->m_pParent = target;
    }
}

void TessaryFillStyle::setContent(TessaryFillStyle* target) const {
    target->SetFillType(m_fillType);
    if (m_fillType == kTessaryFillSolid) target->SetColor(GetColor());
    else if (m_fillType == kTessaryFillPicture) target->SetImage(m_pImage.get());
    else copyGradientOrPatternInto(target);
    target->SetOpacity(m_dOpacity);
    target->m_pictureTiling = m_pictureTiling;
}

// What goes across depends on the type: the colour is copied only for a solid fill and the picture
// only for a picture fill. A target given a gradient keeps whatever colour it held before.
void TessaryFillStyle::setContent_(TessaryFillStyle* target) const {
    target->SetFillType_(m_fillType);
    if (m_fillType == kTessaryFillSolid) target->SetColor_(m_color);
    else if (m_fillType == kTessaryFillPicture) target->SetImage_(m_pImage.get());
    else copyGradientOrPatternInto(target);
    target->SetOpacity_(m_dOpacity);
    target->m_pictureTiling = m_pictureTiling;
}

uint32_t TessaryFillStyle::GetLength() const {
    // The 14 bytes are type 2, colour 4 and opacity 8. A picture fill adds a 4-byte length,
    // present even when there is no picture, and then the picture itself.
    if (m_fillType != kTessaryFillPicture) return 14;
    return 18 + (m_pImage ? m_pImage->GetLength(nullptr) : 0);
}

bool TessaryFillStyle::Read(BaseBinaryInputStream* stream, Object* context) {
    m_fillType = RirizoReruzu::ReadShortX(stream);
    m_color = RirizoReruzu::ReadColorX(stream);
    m_dOpacity = RirizoReruzu::ReadDoubleX(stream);
    // The other types end here. A gradient or pattern fill comes back with its type but without
    // its gradient or pattern object, because the record has no place for one.
    if (m_fillType != kTessaryFillPicture) return true;
    const uint32_t length = RirizoReruzu::ReadUIntX(stream);
    // The stream is outside input: a length beyond what is left must not size a buffer.
    if (length > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    // A picture fill written without a picture carries no bytes.
    if (length == 0) return true;
    // The picture reads from a byte buffer with an offset, not from the stream, so exactly the
    // stated number of bytes is taken out first. The stream then stands after the picture however
    // much of the buffer the picture uses.
    auto bytes = MutableData::create();
    bytes->setLength(length);
    RirizoReruzu::ReadData(stream, bytes->mutableBytes(), 0, length, true);
    auto picture = make<ImageAttributes1>();
    uint32_t offset = 0;
    const bool ok = picture->Read(bytes.get(), offset, context);
    // Stored directly because the type has already been read. The picture is kept even when its
    // own read reports failure, and the caller learns of that from the result.
    m_pImage = picture;
    return ok;
}

bool TessaryFillStyle::Write(BaseBinaryOutputStream* stream, Object* context) const {
    if (!RirizoReruzu::WriteShort(stream, static_cast<int16_t>(m_fillType)) ||
        !RirizoReruzu::WriteColor(stream, m_color) || !RirizoReruzu::WriteDouble(stream, m_dOpacity))
        return false;
    if (m_fillType != kTessaryFillPicture) return true;
    if (!m_pImage) return RirizoReruzu::WriteUInt(stream, 0);
    // The length stands before the bytes and is known only once the picture has been written, so
    // it goes to a buffer first. The offset starts at 0 and ends as the number of bytes: a picture
    // of 500 bytes gives a prefix of 500 and a fill record of 18 + 500.
    auto bytes = MutableData::create();
    uint32_t offset = 0;
    m_pImage->Write(bytes.get(), offset, context);
    return RirizoReruzu::WriteUInt(stream, offset) && RirizoReruzu::WriteData(stream, bytes->bytes(), 0, offset);
}

}  // namespace tsr

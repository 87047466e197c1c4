/*
 * Keeps the effect, text box, crop and description settings of a shape as independent values
 * behind plain getters and setters. The setters store what they are given without a range check,
 * and setting one value does not adjust another, so keeping related values consistent is up to the
 * caller. Colours and texts are shared references, and the two colour getters here fill their
 * field when it is empty. The holders have one base, which gives them the pointer to their shape
 * and a stream record of no bytes.
 */
#pragma once
// The further holders of a drawn shape: shadow, glow and soft edges, artistic filter, text box,
// picture crop and alternative text. They are plain values kept for the editors while the shape is
// in memory: nothing is written back to the document, nothing is marked changed, and their records
// in the object stream are empty, so a shape read back gets them with their defaults.
#include <cstdint>

#include "engine/drawing/objects/TessaryFillStyle.h"
#include "platform/foundation/String.h"

namespace tsr {

// The streams and the shape are only pointed to here, so their full definitions are not needed.
class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class TessaryGraphicObjectBase;

// The empty stream record the holders share.
class TessaryEmptyStyleRecord : public Object {
public:
    // The shape is stored and not otherwise touched, so a holder can be made while the shape
    // itself is still being constructed.
    explicit TessaryEmptyStyleRecord(TessaryGraphicObjectBase* parent) : m_pParent(parent) {}

    // Length, Read and Write belong together: a field that is written but not counted or not read
    // back would shift whatever follows it in the stream.
    uint32_t GetLength() const { return 0; }
    // Takes nothing from the stream and resets nothing, so a holder that already has values keeps
    // them through a read.
    bool Read(BaseBinaryInputStream*, Object*) { return true; }
    bool Write(BaseBinaryOutputStream*, Object*) const { return true; }

    // Good only as long as the shape lives; a holder kept beyond its shape must not follow it.
    TessaryGraphicObjectBase* m_pParent;  // not held
};

// The flag and the look are separate: turning the shadow off keeps its colour, angle and distance,
// so turning it on again brings the former settings back, and setting a colour or a size does not
// turn it on.
class TessaryShadowStyle : public TessaryEmptyStyleRecord {
public:
    using TessaryEmptyStyleRecord::TessaryEmptyStyleRecord;

    bool GetHasShadow() const { return m_bHasShadow; }
    void SetHasShadow_(bool flag) { m_bHasShadow = flag; }
    int32_t GetShadowStyle() const { return m_eStyle; }
    void SetShadowStyle_(int32_t style) { m_eStyle = style; }
    double GetAngle() const { return m_angle; }
    void SetAngle_(double angle) { m_angle = angle; }
    // Created opaque black on first request.
    TessaryColor* GetColor();
    // The holder shares the object, so changing the colour elsewhere later changes the shadow's
    // too. Null makes the next GetColor start again from a new colour.
    void SetColor_(TessaryColor* color);
    double GetSize() const { return m_size; }
    void SetSize_(double size) { m_size = size; }
    double GetBlur() const { return m_blur; }
    void SetBlur_(double blur) { m_blur = blur; }
    double GetDistance() const { return m_distance; }
    void SetDistance_(double distance) { m_distance = distance; }
    double GetTransparency() const { return m_transparency; }
    void SetTransparency_(double transparency) { m_transparency = transparency; }

    bool m_bHasShadow = false;
    // Starts at 1 although the shadow is off, so the style alone does not tell whether there is
    // one; ask GetHasShadow.
    int32_t m_eStyle = 1;
    double m_angle = 0;
    // Null until a colour is set or first asked for.
    Ref<TessaryColor> m_pColor;
    double m_size = 0;
    double m_blur = 0;
    double m_distance = 0;
    // Separate from the colour object: setting this leaves the colour as it is.
    double m_transparency = 0;
};

// There is no on/off flag here, unlike the shadow. The glow and the soft edges share the holder
// but have sizes of their own, so either can be set without the other.
class TessaryEdgeStyle : public TessaryEmptyStyleRecord {
public:
    using TessaryEmptyStyleRecord::TessaryEmptyStyleRecord;

    // Created opaque black on first request.
    TessaryColor* GetGlowColor();
    // Shared with the caller like the shadow's colour, and null again leads to a new one on the
    // next request.
    void SetGlowColor_(TessaryColor* color);
    double GetGlowSize() const { return m_glowSize; }
    void SetGlowSize_(double size) { m_glowSize = size; }
    double GetGlowTransparency() const { return m_glowTransparency; }
    void SetGlowTransparency_(double transparency) { m_glowTransparency = transparency; }
    double GetSoftEdgesSize() const { return m_softEdgesSize; }
    void SetSoftEdgesSize_(double size) { m_softEdgesSize = size; }

    // Glow size and transparency can be set while this is still null, so a reader of the field has
    // to allow for that.
    Ref<TessaryColor> m_pGlowColor;
    double m_glowSize = 0;
    double m_glowTransparency = 0;
    double m_softEdgesSize = 0;
};

// One set of parameters serves whichever filter is chosen. Choosing another filter does not reset
// them: after SetRadius_(10), SetArtisticFilter_(3) leaves the radius at 10, so a caller that
// wants a fresh start clears them itself.
class TessaryArtisticFiltersStyle : public TessaryEmptyStyleRecord {
public:
    using TessaryEmptyStyleRecord::TessaryEmptyStyleRecord;

    int32_t GetArtisticFilter() const { return m_eArtisticFilter; }
    void SetArtisticFilter_(int32_t filter) { m_eArtisticFilter = filter; }
    double GetTransparency() const { return m_transparency; }
    void SetTransparency_(double transparency) { m_transparency = transparency; }
    // A whole number like the parameters after it, whereas the transparency above is a double.
    uint32_t GetSize() const { return m_uiSize; }
    void SetSize_(uint32_t value) { m_uiSize = value; }
    uint32_t GetPressure() const { return m_uiPressure; }
    void SetPressure_(uint32_t value) { m_uiPressure = value; }
    uint32_t GetIntensity() const { return m_uiIntensity; }
    void SetIntensity_(uint32_t value) { m_uiIntensity = value; }
    uint32_t GetRadius() const { return m_uiRadius; }
    void SetRadius_(uint32_t value) { m_uiRadius = value; }
    uint32_t GetGridSize() const { return m_uiGridSize; }
    void SetGridSize_(uint32_t value) { m_uiGridSize = value; }
    uint32_t GetGrainSize() const { return m_uiGrainSize; }
    void SetGrainSize_(uint32_t value) { m_uiGrainSize = value; }
    uint32_t GetScaling() const { return m_uiScaling; }
    void SetScaling_(uint32_t value) { m_uiScaling = value; }
    uint32_t GetCrackSpacing() const { return m_uiCrackSpacing; }
    void SetCrackSpacing_(uint32_t value) { m_uiCrackSpacing = value; }
    uint32_t GetSmoothness() const { return m_uiSmoothness; }
    void SetSmoothness_(uint32_t value) { m_uiSmoothness = value; }
    uint32_t GetNumberOfShades() const { return m_uiNumberOfShades; }
    void SetNumberOfShades_(uint32_t value) { m_uiNumberOfShades = value; }
    uint32_t GetDetail() const { return m_uiDetail; }
    void SetDetail_(uint32_t value) { m_uiDetail = value; }

    // A plain integer, so a value outside the known filters is kept as given and readers have to
    // cope with it.
    int32_t m_eArtisticFilter = 0;
    double m_transparency = 0;
    uint32_t m_uiSize = 0;
    uint32_t m_uiPressure = 0;
    uint32_t m_uiIntensity = 0;
    uint32_t m_uiRadius = 0;
    uint32_t m_uiGridSize = 0;
    uint32_t m_uiGrainSize = 0;
    uint32_t m_uiScaling = 0;
    uint32_t m_uiCrackSpacing = 0;
    uint32_t m_uiSmoothness = 0;
    uint32_t m_uiNumberOfShades = 0;
    uint32_t m_uiDetail = 0;
};

// Separate from the text object's own insets, wrapping and alignment: setting a value here changes
// nothing in TessaryDocumentObject, and a caller that wants both to agree has to set both.
class TessaryTextBoxInfo : public TessaryEmptyStyleRecord {
public:
    using TessaryEmptyStyleRecord::TessaryEmptyStyleRecord;

    int32_t GetVerticalAlignment() const { return m_eVerticalAlignment; }
    void SetVerticalAlignment_(int32_t alignment) { m_eVerticalAlignment = alignment; }
    int32_t GetDirection() const { return m_eDirection; }
    void SetDirection_(int32_t direction) { m_eDirection = direction; }
    bool GetDoNotRotateText() const { return m_bDoNotRotateText; }
    void SetDoNotRotateText_(bool flag) { m_bDoNotRotateText = flag; }
    bool GetResizeShapeToFitText() const { return m_bResizeShapeToFitText; }
    void SetResizeShapeToFitText_(bool flag) { m_bResizeShapeToFitText = flag; }
    double GetInternalMarginLeft() const { return m_luInternalMarginLeft; }
    void SetInternalMarginLeft_(double margin) { m_luInternalMarginLeft = margin; }
    double GetInternalMarginRight() const { return m_luInternalMarginRight; }
    void SetInternalMarginRight_(double margin) { m_luInternalMarginRight = margin; }
    double GetInternalMarginTop() const { return m_luInternalMarginTop; }
    void SetInternalMarginTop_(double margin) { m_luInternalMarginTop = margin; }
    double GetInternalMarginBottom() const { return m_luInternalMarginBottom; }
    void SetInternalMarginBottom_(double margin) { m_luInternalMarginBottom = margin; }
    bool GetWrapTextInShape() const { return m_bWrapTextInShape; }
    void SetWrapTextInShape_(bool flag) { m_bWrapTextInShape = flag; }

    int32_t m_eVerticalAlignment = 0;
    int32_t m_eDirection = 0;
    bool m_bDoNotRotateText = false;
    bool m_bResizeShapeToFitText = false;
    // The margins start at 0, while the text object's insets start at 0.05 and 0.1, so the two
    // differ until someone sets them.
    double m_luInternalMarginLeft = 0;
    double m_luInternalMarginRight = 0;
    double m_luInternalMarginTop = 0;
    double m_luInternalMarginBottom = 0;
    // Starts false, where the text object's wrap flag starts true.
    bool m_bWrapTextInShape = false;
};

// Describes two rectangles, the picture by size and offset and the crop by size and left/top
// corner. Neither is worked out from the other, so moving or resizing one leaves the other where
// it was.
class TessaryCropInfo : public TessaryEmptyStyleRecord {
public:
    using TessaryEmptyStyleRecord::TessaryEmptyStyleRecord;

    double GetPicturePositionWidth() const { return m_luPicturePositionWidth; }
    void SetPicturePositionWidth_(double value) { m_luPicturePositionWidth = value; }
    double GetPicturePositionHeight() const { return m_luPicturePositionHeight; }
    void SetPicturePositionHeight_(double value) { m_luPicturePositionHeight = value; }
    double GetPicturePositionOffsetX() const { return m_luPicturePositionOffsetX; }
    void SetPicturePositionOffsetX_(double value) { m_luPicturePositionOffsetX = value; }
    double GetPicturePositionOffsetY() const { return m_luPicturePositionOffsetY; }
    void SetPicturePositionOffsetY_(double value) { m_luPicturePositionOffsetY = value; }
    double GetCropPositionWidth() const { return m_luCropPositionWidth; }
    void SetCropPositionWidth_(double value) { m_luCropPositionWidth = value; }
    double GetCropPositionHeight() const { return m_luCropPositionHeight; }
    void SetCropPositionHeight_(double value) { m_luCropPositionHeight = value; }
    double GetCropPositionLeft() const { return m_luCropPositionLeft; }
    void SetCropPositionLeft_(double value) { m_luCropPositionLeft = value; }
    double GetCropPositionTop() const { return m_luCropPositionTop; }
    void SetCropPositionTop_(double value) { m_luCropPositionTop = value; }

    // All eight values start at 0, so a width of 0 cannot be told apart from one that was not set.
    double m_luPicturePositionWidth = 0;
    double m_luPicturePositionHeight = 0;
    double m_luPicturePositionOffsetX = 0;
    double m_luPicturePositionOffsetY = 0;
    double m_luCropPositionWidth = 0;
    double m_luCropPositionHeight = 0;
    double m_luCropPositionLeft = 0;
    double m_luCropPositionTop = 0;
};

// Unlike the colour getters, these create nothing: title and description are null until set, and
// callers have to check for that.
class TessaryAltTextInfo : public TessaryEmptyStyleRecord {
public:
    using TessaryEmptyStyleRecord::TessaryEmptyStyleRecord;

    // The pointer is lent: replacing the title may free the string, so a caller that needs it
    // longer takes a reference of its own.
    String* GetTitle() const { return m_psTitle.get(); }
    void SetTitle_(String* title);
    String* GetDescription() const { return m_psDescription.get(); }
    void SetDescription_(String* description);

    // A null string and an empty one are both possible and are kept apart here.
    Ref<String> m_psTitle;
    Ref<String> m_psDescription;
};

}  // namespace tsr

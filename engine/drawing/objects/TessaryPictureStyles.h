/*
 * Keeps plain settings for four kinds of picture and 3-D effect: the getters return a member as it
 * stands and the inline setters overwrite it, with no range check, no conversion and no link from
 * one value to another. The trailing underscore on the setters means the same as in the line and
 * fill styles: the value is stored, but the shape is not marked dirty and its protocol info is not
 * told. The two colours differ from the rest in being held through references, with setters
 * defined out of line.
 */
#pragma once
// The reflection, 3-D format, 3-D rotation and picture-correction records of a drawn shape. They
// hold what the readers or editors store in them, and nothing reads them back into a file: their
// stream record is empty, so a shape read back has each record it held with its initial values.
#include "engine/drawing/objects/TessaryEffectStyles.h"

namespace tsr {

// The flag and the three numbers are independent. Storing a size or a distance does not raise the
// flag, and lowering the flag leaves the numbers in place, so a reflection switched off and on
// again has its former values.
class TessaryReflectionStyle : public TessaryEmptyStyleRecord {
public:
    using TessaryEmptyStyleRecord::TessaryEmptyStyleRecord;

    // Ask this before using the numbers: their initial zeros look the same as zeros that were
    // stored.
    bool GetHasReflection() const { return m_bHasReflection; }
    void SetHasReflection_(bool flag) { m_bHasReflection = flag; }
    double GetTransparency() const { return m_transparency; }
    void SetTransparency_(double value) { m_transparency = value; }
    double GetSize() const { return m_size; }
    void SetSize_(double value) { m_size = value; }
    double GetDistance() const { return m_distance; }
    void SetDistance_(double value) { m_distance = value; }

    bool m_bHasReflection = false;
    double m_transparency = 0;
    double m_size = 0;
    double m_distance = 0;
};

// The top and bottom bevels are kept apart, and setting one does not change the other. The m_e
// members are raw numbers that are not checked against any list, so code that reads them must be
// ready for a value it does not know.
class Tessary3DFormatStyle : public TessaryEmptyStyleRecord {
public:
    using TessaryEmptyStyleRecord::TessaryEmptyStyleRecord;

    int32_t GetBevelTopStyle() const { return m_eBevelTopStyle; }
    void SetBevelTopStyle_(int32_t style) { m_eBevelTopStyle = style; }
    double GetBevelTopWidth() const { return m_ptBevelTopWidth; }
    void SetBevelTopWidth_(double points) { m_ptBevelTopWidth = points; }
    double GetBevelTopHeight() const { return m_ptBevelTopHeight; }
    void SetBevelTopHeight_(double points) { m_ptBevelTopHeight = points; }
    int32_t GetBevelBottomStyle() const { return m_eBevelBottomStyle; }
    void SetBevelBottomStyle_(int32_t style) { m_eBevelBottomStyle = style; }
    double GetBevelBottomWidth() const { return m_ptBevelBottomWidth; }
    void SetBevelBottomWidth_(double points) { m_ptBevelBottomWidth = points; }
    double GetBevelBottomHeight() const { return m_ptBevelBottomHeight; }
    void SetBevelBottomHeight_(double points) { m_ptBevelBottomHeight = points; }
    // The colours are shared with the caller, not copied; none clears.
    TessaryColor* GetDepthColor() const { return m_pDepthColor.get(); }
    // Because the object is shared, a later change made through the caller's pointer shows in this
    // record too. Two records that must differ need a colour object each.
    void SetDepthColor_(TessaryColor* color);
    // The pointer is borrowed. It is null until a colour is set, and replacing the colour here can
    // end the life of the old one, so do not keep it across a call to the setter.
    TessaryColor* GetContourColor() const { return m_pContourColor.get(); }
    void SetContourColor_(TessaryColor* color);
    double GetDepth() const { return m_ptDepth; }
    void SetDepth_(double points) { m_ptDepth = points; }
    double GetSize() const { return m_ptSize; }
    void SetSize_(double points) { m_ptSize = points; }
    int32_t GetSurfaceMaterial() const { return m_eSurfaceMaterial; }
    void SetSurfaceMaterial_(int32_t material) { m_eSurfaceMaterial = material; }
    int32_t GetSurfaceLighting() const { return m_eSurfaceLighting; }
    void SetSurfaceLighting_(int32_t lighting) { m_eSurfaceLighting = lighting; }
    double GetAngleSurface() const { return m_angleSurface; }
    void SetAngleSurface_(double angle) { m_angleSurface = angle; }

    int32_t m_eBevelTopStyle = 0;
    double m_ptBevelTopWidth = 0;
    double m_ptBevelTopHeight = 0;
    int32_t m_eBevelBottomStyle = 0;
    double m_ptBevelBottomWidth = 0;
    double m_ptBevelBottomHeight = 0;
    Ref<TessaryColor> m_pDepthColor;
    Ref<TessaryColor> m_pContourColor;
    double m_ptDepth = 0;
    double m_ptSize = 0;
    // Starts at 1, unlike the other numbers of this record, so a test for an unchanged record must
    // not expect 0 here.
    int32_t m_eSurfaceMaterial = 1;
    int32_t m_eSurfaceLighting = 0;
    double m_angleSurface = 0;
};

// Angles are stored as given, neither wrapped nor limited: 450 stays 450 and does not become 90,
// and -30 does not become 330. Code that compares two rotations has to bring them into one range
// first.
class Tessary3DRotationStyle : public TessaryEmptyStyleRecord {
public:
    using TessaryEmptyStyleRecord::TessaryEmptyStyleRecord;

    int32_t GetRotationType() const { return m_eRotationType; }
    void SetRotationType_(int32_t type) { m_eRotationType = type; }
    double GetRotationX() const { return m_degRotationX; }
    void SetRotationX_(double degrees) { m_degRotationX = degrees; }
    double GetRotationY() const { return m_degRotationY; }
    void SetRotationY_(double degrees) { m_degRotationY = degrees; }
    double GetRotationZ() const { return m_degRotationZ; }
    void SetRotationZ_(double degrees) { m_degRotationZ = degrees; }
    double GetRotationPerspective() const { return m_degRotationPerspective; }
    void SetRotationPerspective_(double degrees) { m_degRotationPerspective = degrees; }
    double GetDistanceFromCenter() const { return m_ptDistanceFromCenter; }
    void SetDistanceFromCenter_(double points) { m_ptDistanceFromCenter = points; }
    bool GetKeepTextFlat() const { return m_bKeepTextFlat; }
    void SetKeepTextFlat_(bool flag) { m_bKeepTextFlat = flag; }

    int32_t m_eRotationType = 0;
    double m_degRotationX = 0;
    double m_degRotationY = 0;
    double m_degRotationZ = 0;
    double m_degRotationPerspective = 0;
    double m_ptDistanceFromCenter = 0;
    bool m_bKeepTextFlat = false;
};

// There is no flag as in the reflection record, so 0 stands both for a correction that was never
// set and for one that was set to 0.
class TessaryAdjustPictureStyle : public TessaryEmptyStyleRecord {
public:
    using TessaryEmptyStyleRecord::TessaryEmptyStyleRecord;

    double GetTransparency() const { return m_transparency; }
    void SetTransparency_(double value) { m_transparency = value; }
    double GetBrightness() const { return m_brightness; }
    void SetBrightness_(double value) { m_brightness = value; }
    double GetContrast() const { return m_contrast; }
    void SetContrast_(double value) { m_contrast = value; }
    double GetSharpen() const { return m_sharpen; }
    void SetSharpen_(double value) { m_sharpen = value; }
    int32_t GetRecolorType() const { return m_eRecolorType; }
    void SetRecolorType_(int32_t type) { m_eRecolorType = type; }
    double GetSaturation() const { return m_saturation; }
    void SetSaturation_(double value) { m_saturation = value; }
    uint32_t GetTemperature() const { return m_uiTemperature; }
    // The parameter is unsigned, so a negative argument wraps: -1 would be stored as 4294967295.
    void SetTemperature_(uint32_t value) { m_uiTemperature = value; }

    double m_transparency = 0;
    double m_brightness = 0;
    double m_contrast = 0;
    double m_sharpen = 0;
    int32_t m_eRecolorType = 0;
    double m_saturation = 0;
    uint32_t m_uiTemperature = 0;
};

}  // namespace tsr

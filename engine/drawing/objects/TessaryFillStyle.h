#pragma once
// The fill of a drawn shape or of a slide's background, with the gradient, pattern and colour
// holders it uses. The fill's plain setters write the change through to the file-level records of
// its owner's document before storing it; the forms ending in an underscore only store, for
// readers. Gradients and patterns are filled by the XML readers and read by the renderers, and
// write nothing back.
#include <cstdint>
#include <vector>

#include "engine/drawing/objects/ImageAttributes1.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/SmallObjectPool.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class TessaryFillStyle;

// A colour as an object, 0xRRGGBBAA.
class TessaryColor : public Object {
public:
    TessaryColor() = default;
    explicit TessaryColor(uint32_t rgba) : m_color(rgba) {}

    uint32_t GetColor() const { return m_color; }
    void SetColor_(uint32_t rgba) { m_color = rgba; }
    Ref<TessaryColor> copy() const { return make<TessaryColor>(m_color); }
    void Copy(TessaryColor* target) const { target->m_color = m_color; }

    static uint32_t GetLength() { return 4; }
    bool Read(BaseBinaryInputStream* stream, Object* context);
    bool Write(BaseBinaryOutputStream* stream, Object* context) const;

    uint32_t m_color = 0x000000FF;
};

// One stop of a gradient: a colour at a position from 0 to 1.
class TessaryGraduationColor : public Object {
public:
    TSR_SMALL_OBJECT_POOLED
    TessaryGraduationColor() = default;
    TessaryGraduationColor(double percentage, uint32_t rgba) : m_color(rgba), m_percentage(percentage) {}

    uint32_t GetColor() const;
    uint32_t GetColor_() const { return m_color; }
    void SetColor_(uint32_t rgba) { m_color = rgba; }
    double GetPercentage() const { return m_percentage; }
    void SetPercentage_(double percentage) { m_percentage = percentage; }

    static uint32_t GetLength() { return 12; }
    bool Read(BaseBinaryInputStream* stream, Object* context);
    bool Write(BaseBinaryOutputStream* stream, Object* context) const;

    uint32_t m_color = 0;
    double m_percentage = 0;
};

class TessaryGradient : public Object {
public:
    TSR_SMALL_OBJECT_POOLED
    explicit TessaryGradient(TessaryFillStyle* parent) : m_pParent(parent) {}

    int32_t GetGradientStyle() const { return m_gradientStyle; }
    void SetGradientStyle(int32_t style) { SetGradientStyle_(style); }
    void SetGradientStyle_(int32_t style) { m_gradientStyle = style; }
    double GetAngle() const { return m_angle_; }
    void SetAngle(double degrees) { SetAngle_(degrees); }
    // The focus of a radial or rectangular gradient: 0 bottom right, 1 bottom left, 2 the centre,
    // 3 top right, 4 top left.
    int32_t GetDirection() const { return m_direction; }
    void SetDirection_(int32_t direction) { m_direction = direction; }
    // Kept in [-180, 180).
    void SetAngle_(double degrees);
    const std::vector<Ref<TessaryGraduationColor>>& GetGraduationColors() const { return m_pGraduationColors; }
    // Keeps the stops in order of decreasing position; a stop at a position already held takes the
    // new colour in place of the old.
    void SetGradientColor_(double position, uint32_t rgba);

    // A copy for the same fill; one made for another fill is handed to it by the fill's copy.
    Ref<TessaryGradient> copy() const;
    void setContent(TessaryGradient* target) const;
    void setContent_(TessaryGradient* target) const;

    uint32_t GetLength() const;
    bool Read(BaseBinaryInputStream* stream, Object* context);
    bool Write(BaseBinaryOutputStream* stream, Object* context) const;

    TessaryFillStyle* m_pParent;  // not held
    int32_t m_gradientStyle = 0;
    double m_angle_ = 0;
    int32_t m_direction = 0;
    std::vector<Ref<TessaryGraduationColor>> m_pGraduationColors;
    bool m_bRotateWithShape = true;
};

class TessaryPattern : public Object {
public:
    TSR_SMALL_OBJECT_POOLED
    explicit TessaryPattern(TessaryFillStyle* parent) : m_pParent(parent) {}

    int32_t GetPatternType() const { return m_patternType; }
    void SetPatternType(int32_t type) { SetPatternType_(type); }
    void SetPatternType_(int32_t type) { m_patternType = type; }
    uint32_t GetForegroundColor() const;
    uint32_t GetBackgroundColor() const;
    uint32_t GetForegroundColor_() const { return m_colForeground; }
    uint32_t GetBackgroundColor_() const { return m_colBackground; }
    void SetForegroundColor(uint32_t clientColor);
    void SetBackgroundColor(uint32_t clientColor);
    void SetForegroundColor_(uint32_t rgba) { m_colForeground = rgba; }
    void SetBackgroundColor_(uint32_t rgba) { m_colBackground = rgba; }
    ImageAttributes1* GetImage() const { return m_pImage.get(); }
    // Shares the picture; the pattern type stays as it is.
    void SetImage_(ImageAttributes1* picture);

    // A copy for the same fill; one made for another fill is handed to it by the fill's copy.
    Ref<TessaryPattern> copy() const;
    void setContent(TessaryPattern* target) const;
    void setContent_(TessaryPattern* target) const;

    static uint32_t GetLength() { return 10; }
    bool Read(BaseBinaryInputStream* stream, Object* context);
    bool Write(BaseBinaryOutputStream* stream, Object* context) const;

    TessaryFillStyle* m_pParent;  // not held
    int32_t m_patternType = -1;
    uint32_t m_colForeground = 0x000000FF;
    uint32_t m_colBackground = 0xFFFFFF00;
    Ref<ImageAttributes1> m_pImage;
};

// Fill types.
enum : int32_t {
    kTessaryFillNone = 0,
    kTessaryFillSolid = 1,
    kTessaryFillPicture = 2,
    kTessaryFillGradient = 3,
    kTessaryFillPattern = 4,
};

// How a picture fill covers its shape: stretched over it, or tiled (a drawing's a:tile), the
// picture repeated at its own size times the scales, its first copy at the offset (points) from
// the shape's top left.
struct TessaryPictureTiling {
    bool tiled = false;
    double scaleX = 1, scaleY = 1;
    double offsetX = 0, offsetY = 0;
};

class TessaryFillStyle final : public Object {
public:
    TSR_SMALL_OBJECT_POOLED
    // The owner is a graphic object or a slide; anything else writes nothing through.
    explicit TessaryFillStyle(Object* parent) : m_pParent(parent) {}

    int32_t GetFillType() const { return m_fillType; }
    void SetFillType(int32_t type);
    void SetFillType_(int32_t type) { m_fillType = type; }
    // The colour in the client's form; the forms ending in an underscore take and give 0xRRGGBBAA,
    // with the alpha byte always 0xFF: transparency is the opacity's.
    uint32_t GetColor() const;
    uint32_t GetColor_() const { return m_color | 0xFF; }
    void SetColor(uint32_t clientColor);
    void DoSetColor(uint32_t rgba);
    void SetColor_(uint32_t rgba) { m_color = rgba | 0xFF; }
    double GetOpacity() const { return m_dOpacity; }
    void SetOpacity(double opacity);
    void SetOpacity_(double opacity) { m_dOpacity = opacity; }
    ImageAttributes1* GetImage() const { return m_pImage.get(); }
    // The picture itself is not written back to a shape's records; a slide's background is.
    void SetImage(ImageAttributes1* picture);
    // A picture makes this a picture fill and none makes it empty; the same picture again changes
    // nothing.
    void SetImage_(ImageAttributes1* picture);
    // Each makes this a gradient (pattern) fill; the other's object stays for a later change back.
    TessaryGradient* GetOrCreateGradient();
    TessaryPattern* GetOrCreatePattern();

    Ref<TessaryFillStyle> copy() const;
    // Into the target through its writing setters, so the change reaches the target's document.
    void setContent(TessaryFillStyle* target) const;
    // Into the target through its storing setters.
    void setContent_(TessaryFillStyle* target) const;

    // A picture fill carries its picture; a gradient or pattern fill carries only its type.
    uint32_t GetLength() const;
    bool Read(BaseBinaryInputStream* stream, Object* context);
    bool Write(BaseBinaryOutputStream* stream, Object* context) const;

    Object* m_pParent;  // not held
    int32_t m_fillType = kTessaryFillNone;
    uint32_t m_color = 0xFFFFFF00;
    double m_dOpacity = 1.0;
    Ref<ImageAttributes1> m_pImage;
    Ref<TessaryGradient> m_pGradient;
    Ref<TessaryPattern> m_pPattern;
    // Read from the file and copied with the fill; the drawing-object stream does not carry it.
    TessaryPictureTiling m_pictureTiling;

private:
    void copyGradientOrPatternInto(TessaryFillStyle* target) const;
};

}  // namespace tsr

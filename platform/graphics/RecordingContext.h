#pragma once
// A drawing context that keeps what is drawn as a list of operations in base space, for tests
// that check exact coordinates, colours and order rather than pixels.
#include <string>
#include <vector>

#include "platform/graphics/DrawingContext.h"

namespace tsr::graphics {

struct RecordedOperation {
    enum class Kind : uint8_t {
        Fill,
        Stroke,
        Clip,
        Image,
        Gradient,
        Glyphs,
        Save,
        Restore,
        RadialGradient,
        ClipMask,
        BeginLayer,
        EndLayer,
        TiledImage,
        ImageMask,
        TiledImageMask
    };
    Kind kind = Kind::Fill;
    Path path;  // Fill, Stroke, Clip: in base space
    FillRule rule = FillRule::Winding;
    Color color;  // Fill, Stroke, Glyphs, ImageMask, TiledImageMask
    LineStyle line;  // Stroke
    // Stroke, Gradient, Glyphs; Image, TiledImage, ClipMask, ImageMask, TiledImageMask: from image
    // pixels to base space
    Transform ctm;
    Ref<Image> image;
    Gradient gradient;
    Point start, end;  // Gradient; RadialGradient: the circles' centres
    double startRadius = 0, endRadius = 0;  // RadialGradient
    bool extendStart = false, extendEnd = false;  // Gradient, RadialGradient
    double alpha = 1;  // the state's alpha for what is drawn; BeginLayer: the layer's
    Shadow shadow;  // what is drawn (a layer at its beginning): the shadow it casts, none when clear
    GlyphRun glyphs;  // positions in user space
    std::string faceFamily;  // Glyphs: the face's family name
    BlendMode blend = BlendMode::Normal;  // Fill, Stroke, Image, Gradient, Glyphs; BeginLayer
};

class RecordingBackend : public DrawingBackend {
public:
    void save() override;
    void restore() override;
    void fill(const Path& path, FillRule rule, const Color& color, bool antialias) override;
    void stroke(const Path& path, const Transform& ctm, const LineStyle& line, const Color& color,
                bool antialias) override;
    void clip(const Path& path, FillRule rule, bool antialias) override;
    void drawImage(const Image& image, const Transform& imageToBase, bool smooth, bool antialias) override;
    void drawLinearGradient(const Gradient& gradient, Point start, Point end, const Transform& ctm, bool extendStart,
                            bool extendEnd, bool antialias) override;
    void drawGlyphs(const GlyphRun& run, const Transform& ctm, const Color& color, bool antialias) override;
    void drawRadialGradient(const Gradient& gradient, Point startCenter, double startRadius, Point endCenter,
                            double endRadius, const Transform& ctm, bool extendStart, bool extendEnd) override;
    void drawTiledImage(const Image& image, const Transform& imageToBase, bool smooth, bool antialias) override;
    void clipToMask(const Image& mask, const Transform& imageToBase, bool smooth, bool antialias) override;
    void drawImageMask(const Image& mask, const Transform& imageToBase, bool smooth, const Color& color, bool tiled,
                       bool antialias) override;
    void beginTransparencyLayer(double alpha, BlendMode mode) override;
    void endTransparencyLayer() override;
    void setBlendMode(BlendMode mode) override { m_blend = mode; }
    void setAlpha(double alpha) override { m_alpha = alpha; }
    void beginShadow(const Shadow& shadow) override { m_shadows.push_back(shadow); }
    void endShadow() override {
        if (!m_shadows.empty()) m_shadows.pop_back();
    }

    std::vector<RecordedOperation> operations;

private:
    RecordedOperation operationOf(RecordedOperation::Kind kind) const;
    void recordImage(RecordedOperation::Kind kind, const Image& image, const Transform& imageToBase);
    BlendMode m_blend = BlendMode::Normal;
    double m_alpha = 1;
    std::vector<Shadow> m_shadows;
    struct SavedPaint {
        BlendMode blend;
        double alpha;
    };
    std::vector<SavedPaint> m_saved;
};

// A recording context with the transform of a flipped context of that height, as the Cairo
// contexts start.
Ref<Context> CreateRecordingContext(double height);
// The recording behind a context CreateRecordingContext made; none for another.
RecordingBackend* RecordingOf(Context* context);

}  // namespace tsr::graphics

#pragma once
// A 2-D drawing context with the platform's semantics: a current transform (CTM) applied to path
// points as they are added, a current path, a stack of saved states, fill and stroke colours kept
// apart. What it draws goes to a backend (Cairo surfaces, or a recording for exact tests) as paths
// already in the context's base space, so that the context alone decides what a state change
// means and a backend never sees a state it could fail on: a transform that is not finite is not
// taken, a restore without a save is ignored, a dash of zero lengths strokes solid, and nothing
// that needs the inverse of a singular transform (a stroke, an image, text) is passed on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/graphics/DrawingImage.h"
#include "platform/graphics/DrawingTypes.h"
#include "platform/graphics/GlyphFace.h"

namespace tsr::graphics {

struct LineStyle {
    double width = 1;
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Miter;
    double miterLimit = 10;
    std::vector<double> dashes;  // empty: solid
    double dashPhase = 0;
};

// How what is drawn combines with what is there: painted over it, or each colour component
// multiplied by it, the lighter of the two, or their difference. On black and white these are the
// raster operations and, or and exclusive or. Copy puts what is drawn in place of what is there,
// alpha and all; Clear erases where it draws.
enum class BlendMode : uint8_t { Normal, Multiply, Lighten, Difference, Screen, Overlay, Darken, Copy, Clear };

// How images drawn larger or smaller than their pixels are sampled.
enum class InterpolationQuality : uint8_t { Default, None };

// A shadow cast beneath what is drawn: offset in base space (y up, so a negative height falls
// below on a flipped context), blurred by the radius, in its colour. None while the colour is clear.
struct Shadow {
    Size offset;
    double blur = 0;
    Color color = Color::clearColor();
    bool casts() const { return color.alpha > 0; }
    bool operator==(const Shadow& other) const {
        return offset.width == other.offset.width && offset.height == other.offset.height && blur == other.blur &&
               color == other.color;
    }
};

// A blur larger than this is taken as this: the platform draws nothing different past it, and a
// blur's cost grows with its radius.
inline constexpr double kMaximumShadowBlur = 128;

// How far, in base-space pixels, a shadow of this blur carries the alpha that casts it (its offset
// not counted): every pixel the shadow reaches comes from alpha at most this far away.
double ShadowBlurReach(double blur);

struct GraphicsState {
    Transform ctm;
    Color fillColor = Color::blackColor();
    Color strokeColor = Color::blackColor();
    LineStyle line;
    bool antialias = true;
    InterpolationQuality interpolation = InterpolationQuality::Default;
    BlendMode blend = BlendMode::Normal;
    Shadow shadow;
    // From text space to user space for glyphs: applied to a run's glyphs and positions before the
    // CTM. Not part of the saved state, as on the platform.
    Transform textMatrix;
    // Multiplies the alpha of everything drawn (colours, gradients, images, layers).
    double alpha = 1;
    // The clip's bounding box in base space; unbounded (and not a rectangle one can draw) until
    // the first clip on a surface without an extent.
    Rect clipBox;
    bool clipBounded = false;
};

// One run of glyphs, positions in user space (the pen's baseline points).
struct GlyphRun {
    const GlyphFace* face = nullptr;
    double pointSize = 0;
    std::vector<uint32_t> glyphs;
    std::vector<Point> positions;
    // The text the run shows, for recordings.
    std::u16string text;
    // Optional, one per glyph: where in text the glyph's characters begin, never decreasing; they
    // run to where the next glyph's begin, blanks at their end aside (a gap between words shown
    // by the glyphs' places). A PDF then maps each glyph to its own characters; without them the
    // whole text goes with the whole run, which a PDF can only carry as a replacement text.
    std::vector<uint32_t> clusters;
};

class Context;

// A transparency layer and the shadow it casts, drawn once on pixels of their own and composited
// again while neither changes: a window composing the same shadowed view turn after turn (a
// thumbnail beside one being dragged, a page while the window scrolls) would otherwise draw it,
// blur its alpha and composite the shadow each time. Made and composited by a bitmap context
// (Context::makeShadowedDrawing); what it holds is the backend's.
class ShadowedDrawing : public Object {
public:
    ~ShadowedDrawing() override;
    // The pixels held, for a budget.
    size_t byteCount() const;

    struct Pixels;
    std::unique_ptr<Pixels> pixels;
    // What it was made under: the transform, shadow and blend mode in force, the box of the
    // surface's pixels it covers and the part of the clip given that lies in that box. Not the
    // alpha: the layer is held opaque and takes the alpha in force as it is composited.
    Transform ctm;
    Shadow shadow;
    BlendMode blend = BlendMode::Normal;
    int x = 0, y = 0, width = 0, height = 0;
    Rect clipInBox;
};

// What a context draws onto. Paths are in base space (the CTM already applied); ctm is the
// transform in force, always invertible when given, for what is drawn in user space.
class DrawingBackend {
public:
    virtual ~DrawingBackend() = default;
    virtual void save() = 0;
    virtual void restore() = 0;
    virtual void fill(const Path& path, FillRule rule, const Color& color, bool antialias) = 0;
    virtual void stroke(const Path& path, const Transform& ctm, const LineStyle& line, const Color& color,
                        bool antialias) = 0;
    // Every clip a backend makes, the path's here and those that bound an image, a mask or a
    // gradient's end, takes the antialiasing given: without it the clip's edges go to whole device
    // units, as a fill's would.
    virtual void clip(const Path& path, FillRule rule, bool antialias) = 0;
    virtual void drawImage(const Image& image, const Transform& imageToBase, bool smooth, bool antialias) = 0;
    virtual void drawLinearGradient(const Gradient& gradient, Point start, Point end, const Transform& ctm,
                                    bool extendStart, bool extendEnd, bool antialias) = 0;
    // The image repeated across the clip, one copy where imageToBase places it.
    virtual void drawTiledImage(const Image& image, const Transform& imageToBase, bool smooth, bool antialias) = 0;
    virtual void drawGlyphs(const GlyphRun& run, const Transform& ctm, const Color& color, bool antialias) = 0;
    // Painted over the clip between two circles in user space; beyond them only where extended.
    virtual void drawRadialGradient(const Gradient& gradient, Point startCenter, double startRadius, Point endCenter,
                                    double endRadius, const Transform& ctm, bool extendStart, bool extendEnd) = 0;
    // What follows shows only as much as the mask's pixels let through (Image::maskCoverageAt),
    // until the restore that ends the state the mask was set in.
    virtual void clipToMask(const Image& mask, const Transform& imageToBase, bool smooth, bool antialias) = 0;
    // An image mask (Image::isMask) painted in the colour through itself, placed as drawImage
    // places an image; repeated across the clip when tiled, as drawTiledImage repeats one.
    virtual void drawImageMask(const Image& mask, const Transform& imageToBase, bool smooth, const Color& color,
                               bool tiled, bool antialias) = 0;
    // What is drawn between these goes into a layer of its own, composited at the end with the
    // alpha and blend mode given at the beginning.
    virtual void beginTransparencyLayer(double alpha, BlendMode mode) = 0;
    virtual void endTransparencyLayer() = 0;
    // Multiplies the alpha of what follows, until a restore brings back the alpha saved.
    virtual void setAlpha(double alpha) = 0;
    // What is drawn between these casts the shadow beneath itself: drawn into a group, whose
    // alpha is blurred, coloured, offset and composited first, and the group over it.
    virtual void beginShadow(const Shadow& shadow) = 0;
    virtual void endShadow() = 0;
    // What follows combines with what is there so, until a restore brings back the mode saved.
    virtual void setBlendMode(BlendMode mode) { (void)mode; }
    // The path filled with a linear gradient: what a clip to the path and the gradient painted
    // through it show. A backend that can fill with a gradient at once does so; a clip made for one
    // fill costs a raster backend a mask and a pass of its own.
    virtual void fillWithLinearGradient(const Path& path, FillRule rule, const Gradient& gradient, Point start,
                                        Point end, const Transform& ctm, bool extendStart, bool extendEnd,
                                        bool antialias);
    // The pixels drawn so far, for bitmap backends; none otherwise.
    virtual Ref<Image> makeImage() { return nullptr; }
    // What the surface shows, in base space: a page or a bitmap has an extent, a recording none.
    // Drawing that lies wholly outside it shows nowhere.
    virtual bool pictureBounds(Rect& bounds) const {
        (void)bounds;
        return false;
    }
    // A surface of pixels, one unit of base space a pixel: what lies within a small part of one
    // pixel cannot be seen there, as it could on a page that is zoomed.
    virtual bool isPixelSurface() const { return false; }
    // Ends a vector surface's page and writes what remains; false when the surface failed.
    virtual bool finish() { return true; }
    // A document's pages: a new page of that size in points (the page before it ended first),
    // and its end. False where the surface has no pages, or when it failed.
    virtual bool beginPage(double width, double height) {
        (void)width, (void)height;
        return false;
    }
    virtual bool endPage() { return false; }
    // Whether the page being drawn may put two lines of text on one baseline (columns, cells side
    // by side, text beside a float): until told otherwise at each page, it may.
    virtual void setTextSideBySide(bool sideBySide) { (void)sideBySide; }
    // Hands a library that draws with Cairo itself (a PDF page renderer) the surface's Cairo
    // context, its user space set to the transform; false on a surface that is not Cairo's.
    virtual bool drawWithCairo(const Transform& ctm, const std::function<void(void* cairo)>& draw) {
        (void)ctm, (void)draw;
        return false;
    }
    // Kept shadowed drawings (Context::makeShadowedDrawing): none on a surface without pixels.
    // opaqueRect: the drawing is that rectangle (a path in base space) filled opaque with all else
    // inside it, its shadow made as drawOpaqueRectShadow makes it.
    virtual Ref<ShadowedDrawing> makeShadowedDrawing(const GraphicsState& state, const Rect& baseExtent,
                                                     const Rect& baseClip, const std::function<void(Context*)>& draw,
                                                     const Path* opaqueRect) {
        (void)state, (void)baseExtent, (void)baseClip, (void)draw, (void)opaqueRect;
        return nullptr;
    }
    // The shadow an opaque rectangle (a path in base space) casts, composited under the clip but
    // where the rectangle covers its pixels whole; false, nothing drawn, where the backend cannot.
    virtual bool drawOpaqueRectShadow(const Shadow& shadow, const Path& baseRect) {
        (void)shadow, (void)baseRect;
        return false;
    }
    // Clips to the whole pixels around a rectangle in base space and one more each side (the
    // pixels a kept drawing without a shadow holds); nothing on a surface without pixels.
    virtual void clipToPixelsAround(const Rect& baseExtent) { (void)baseExtent; }
    virtual bool drawShadowedDrawing(const ShadowedDrawing& kept, const GraphicsState& state, const Rect& baseExtent,
                                     const Rect& baseClip) {
        (void)kept, (void)state, (void)baseExtent, (void)baseClip;
        return false;
    }
    // Moves the pixels of a rectangle of the surface (in its pixels, x right and y down) by whole
    // pixels, within the surface; what lay there before is overwritten. False where the surface
    // has no pixels.
    virtual bool moveBitmapPixels(int x, int y, int width, int height, int dx, int dy) {
        (void)x, (void)y, (void)width, (void)height, (void)dx, (void)dy;
        return false;
    }
};

class Context : public Object {
public:
    // initialCTM: the transform the context starts with (a flipped one for bitmaps and pages).
    Context(std::unique_ptr<DrawingBackend> backend, const Transform& initialCTM);
    ~Context() override;

    // State.
    void saveGState();
    void restoreGState();
    uint32_t savedStateCount() const { return uint32_t(m_saved.size()); }
    const GraphicsState& state() const { return m_state; }

    // Transform.
    const Transform& getCTM() const { return m_state.ctm; }
    // A transform that is not finite is ignored.
    void setCTM(const Transform& transform);
    void concatCTM(const Transform& transform);
    void translateCTM(double x, double y);
    void scaleCTM(double x, double y);
    void rotateCTM(double radians);

    // Colours and line.
    void setFillColor(const Color& color) { m_state.fillColor = color; }
    void setStrokeColor(const Color& color) { m_state.strokeColor = color; }
    void setLineWidth(double width);
    void setLineCap(LineCap cap) { m_state.line.cap = cap; }
    void setLineJoin(LineJoin join) { m_state.line.join = join; }
    void setMiterLimit(double limit);
    // Lengths that are negative, not finite or all 0 make the line solid.
    void setLineDash(double phase, const std::vector<double>& lengths);
    void setShouldAntialias(bool antialias) { m_state.antialias = antialias; }
    void setInterpolationQuality(InterpolationQuality quality) { m_state.interpolation = quality; }
    // Part of the saved state.
    void setBlendMode(BlendMode mode);
    // Clamped to [0, 1]; not a number is ignored.
    void setAlpha(double alpha);
    // A shadow for what is drawn while it is set, in the platform's colour (black at a third);
    // part of the saved state. A blur that is negative or not a number is 0, one past
    // kMaximumShadowBlur that; an offset that is not finite leaves no shadow.
    void setShadow(Size offset, double blur);
    void setShadowWithColor(Size offset, double blur, const Color& color);

    // The current path, in user space as given; kept in base space.
    void beginPath();
    void moveToPoint(double x, double y);
    void addLineToPoint(double x, double y);
    void addQuadCurveToPoint(double cx, double cy, double x, double y);
    void addCurveToPoint(double c1x, double c1y, double c2x, double c2y, double x, double y);
    void addArc(double cx, double cy, double radius, double startAngle, double endAngle, bool clockwise);
    void addRect(const Rect& rect);
    void addEllipseInRect(const Rect& rect);
    void closePath();
    void addPath(const Path& path);
    bool isPathEmpty() const { return m_path.isEmpty(); }
    // In user space; (0, 0) without a current point or when the CTM cannot be inverted.
    Point getPathCurrentPoint() const;
    const Path& basePath() const { return m_path; }

    // Painting; each consumes the current path.
    void drawPath(DrawingMode mode);
    void fillPath() { drawPath(DrawingMode::Fill); }
    void eoFillPath() { drawPath(DrawingMode::EOFill); }
    void strokePath() { drawPath(DrawingMode::Stroke); }
    void fillRect(const Rect& rect);
    void strokeRect(const Rect& rect);
    // The path becomes the outline a stroke would paint with the current line: Cairo has no such
    // outline, so the context remembers it and a fill of it is painted as that stroke.
    void replacePathWithStrokedPath();
    void clip();
    void eoClip();
    void clipToRect(const Rect& rect);
    // The image's pixels, placed as drawImage would place them and sampled at the interpolation
    // quality in force, become a mask for what follows: an image mask lets through what it would
    // paint, an image its alpha, or its grey when it has none. What is drawn under it shows as it
    // is drawn; the mask ends with the state it was set in.
    void clipToMask(const Rect& rect, const Image& mask);
    // The smallest rectangle in user space that holds what the clip lets through; the surface's
    // extent before any clip; for a surface without one, an infinite rectangle until clipped.
    Rect getClipBoundingBox() const;

    // Transparency layers: drawing between begin and end is composited as one picture, with the
    // alpha, blend mode and shadow in force at the beginning (inside, alpha is 1, the mode Normal
    // and no shadow). An
    // end without a begin is ignored; a restore inside a layer cannot reach past its begin; an end
    // restores any state saved inside the layer first.
    void beginTransparencyLayer();
    // As beginTransparencyLayer, for a layer that paints nothing outside extent (in user space).
    // With no shadow and the mode Normal, the layer's picture on a surface with pixels is made
    // only over the pixels around the extent that a kept drawing of it would hold, not over all
    // the clip lets through: a picture cleared and composited only where it can hold something.
    // The clip to those pixels stays until the state saved before this is restored.
    void beginTransparencyLayerWithin(const Rect& extent);
    void endTransparencyLayer();
    uint32_t transparencyLayerCount() const { return uint32_t(m_layers.size()); }

    // The image's first row lands at the rectangle's larger y, as on the platform: in a flipped
    // (y-down) context a top-down image stands on its head and a bottom-up one stands upright. An
    // image mask paints the fill colour through itself.
    void drawImage(const Rect& rect, const Image& image);
    // Lets a library that draws with Cairo itself draw in the current user space, under the clip;
    // false (nothing drawn) on a surface that is not Cairo's, such as a recording.
    bool drawWithCairo(const std::function<void(void* cairo)>& draw);
    // The image repeated over the clip, each tile the rectangle's size, one of them at the
    // rectangle, each placed as drawImage places it.
    void drawTiledImage(const Rect& rect, const Image& image);
    // Painted over the clip; beyond the ends only where extended.
    void drawLinearGradient(const Gradient& gradient, Point start, Point end, bool extendStart = false,
                            bool extendEnd = false);
    // The current path filled with the gradient, as a clip to it and the gradient drawn within
    // would show, with the clip gone afterwards; consumes the path.
    void fillPathWithLinearGradient(const Gradient& gradient, Point start, Point end, bool extendStart = false,
                                    bool extendEnd = false);
    // Painted over the clip between the circles, from the start circle's colour to the end's;
    // within the start circle and beyond the end circle only where extended.
    void drawRadialGradient(const Gradient& gradient, Point startCenter, double startRadius, Point endCenter,
                            double endRadius, bool extendStart = false, bool extendEnd = false);
    // The run's positions are in text space: the text matrix, then the CTM.
    void showGlyphRun(const GlyphRun& run);
    // The run as concatCTM(placement) and showGlyphRun between a save and a restore would draw it,
    // with no state saved or changed: text lines draw each run so, flipped about its baseline, and
    // a page holds tens of thousands of them. A placement that is not finite draws nothing.
    void showGlyphRun(const GlyphRun& run, const Transform& placement);
    // A matrix that is not finite is ignored.
    void setTextMatrix(const Transform& matrix);
    const Transform& getTextMatrix() const { return m_state.textMatrix; }
    // The text matrix's translation.
    void setTextPosition(double x, double y);

    // A new page of a PDF document, its media box in points: the state starts again (a flipped
    // transform with the box's origin at the top-left corner, no clip, no saved states). False
    // for a box that is empty or not finite, or a context without pages.
    bool beginPage(const Rect& mediaBox);
    bool endPage() { return m_backend->endPage(); }
    // Said by a page's drawer after beginPage: false where no two lines of its text can share a
    // baseline, which lets a PDF write each line as a move from the one before.
    void setTextSideBySide(bool sideBySide) { m_backend->setTextSideBySide(sideBySide); }

    // What beginTransparencyLayer, draw and endTransparencyLayer would composite now, the shadow
    // in force beneath it, made on pixels of its own over all it covers: draw is given a context
    // whose user space is this one's and paints what the layer would hold. extent: all that draw
    // paints, in user space; baseClip: a rectangle in base space outside which nothing of it
    // shows (the clips around it, not the region being redrawn). None on a surface without
    // pixels, under a mask, in a blend mode but Normal, or when it would take too many pixels.
    // opaqueRect: the layer is that rectangle in user space filled opaque, all else drawn within
    // it; its shadow is then made as drawShadowOfOpaqueRect makes it.
    Ref<ShadowedDrawing> makeShadowedDrawing(const Rect& extent, const Rect& baseClip,
                                             const std::function<void(Context*)>& draw,
                                             const Rect* opaqueRect = nullptr);
    // Composited under the clip as the layer it was made from would be composited now, pixel for
    // pixel, at the alpha in force: true only when the transform (but for a move by whole
    // pixels), shadow, blend mode and where the extent and the clip lie are those it was made
    // under; otherwise nothing is drawn.
    bool drawShadowedDrawing(const ShadowedDrawing& kept, const Rect& extent, const Rect& baseClip);

    // The shadow in force as an opaque rectangle in user space casts it, composited under the clip
    // where the rectangle, to be drawn next, leaves it showing: what a transparency layer whose
    // alpha is that rectangle filled would composite beneath itself (BlurAlphaPlane of its
    // coverage), made from its edges without blurring its area. What the layer holds must lie
    // within the rectangle and leave it opaque. False, and nothing drawn, without a shadow, under
    // an alpha below 1 or another blend mode than Normal, a transform that turns or shears, on a
    // surface without pixels or under a mask: the caller draws the layer as a shadowed group.
    bool drawShadowOfOpaqueRect(const Rect& rect);

    Ref<Image> makeImage() { return m_backend->makeImage(); }
    bool finish() { return m_backend->finish(); }
    DrawingBackend* backend() const { return m_backend.get(); }

private:
    void addBasePoint(PathElement::Kind kind, std::initializer_list<Point> points);
    void paint(DrawingMode mode);
    void paintRect(const Rect& rect, DrawingMode mode);

    std::unique_ptr<DrawingBackend> m_backend;
    GraphicsState m_state;
    std::vector<GraphicsState> m_saved;
    Path m_path;
    struct OpenLayer {
        GraphicsState state;
        size_t savedDepth;
    };
    std::vector<OpenLayer> m_layers;
    void narrowClip(const Rect& baseBox);
    // Whether drawShadowOfOpaqueRect can make the state's shadow of the rectangle from its edges.
    bool opaqueRectCastsPlainly(const Rect& rect) const;
    // Runs draw inside the state's shadow, when it casts one.
    template <class Draw>
    void shadowed(Draw draw);
    // The run drawn with ctm in place of the state's.
    void showGlyphRunUnder(const GlyphRun& run, const Transform& ctm);
    // From the image's pixels to base space, placed in the rectangle; false when nothing shows.
    bool imageToBase(const Rect& rect, const Image& image, Transform& toBase) const;
    // Set by replacePathWithStrokedPath: the line the current path is to be painted with.
    bool m_pathIsStrokedOutline = false;
    LineStyle m_outlineLine;
    Transform m_outlineCTM;
};

// Contexts over Cairo surfaces. Each starts flipped (y down, one unit per pixel or point, origin at
// the top-left corner), as the platform's image contexts do; its identity is the surface's raw
// space with y growing upwards. None when the size is not positive, or (for bitmaps) larger than
// kMaximumImageSide a side or kMaximumImagePixels in all, or when Cairo makes no surface.
Ref<Context> CreateBitmapContext(uint32_t width, uint32_t height);
// Vector surfaces of a size in points, their bytes handed to the writer as they are made;
// finish() writes what remains and answers false when the surface or a write failed.
using VectorWriter = std::function<bool(const uint8_t* bytes, size_t length)>;
Ref<Context> CreatePDFContext(VectorWriter writer, double width, double height);
Ref<Context> CreateSVGContext(VectorWriter writer, double width, double height);

// What a PDF says of itself.
struct PDFDocumentInfo {
    std::string title;
    std::string author;
    std::string creator;
};
// A PDF of many pages, each begun with beginPage at its own media box; text is drawn as text (its
// face embedded, its characters searchable). Drawing before the first page goes onto a page of
// 612 x 792 points.
Ref<Context> CreatePDFDocumentContext(VectorWriter writer, const PDFDocumentInfo& info);

// A plane of 8-bit alpha, rows stride bytes apart, blurred in place as a Gaussian of that standard
// deviation would blur it (three box blurs each way); nothing for a deviation of 0.
void BlurAlphaPlane(uint8_t* pixels, int width, int height, int stride, double deviation);

// The transform a flipped context of that height starts with.
inline Transform FlippedTransform(double height) { return {1, 0, 0, -1, 0, height}; }

// The platform's current-context stack: the context drawing helpers without a context argument
// draw into. Per thread.
void PushContext(Context* context);
void PopContext();
Context* GetCurrentContext();
// A bitmap context of that size (fractions truncated) made current; false when none can be made
// (the current context is then unchanged).
bool BeginImageContext(Size size);
// The image of the current context when it is one BeginImageContext made; none otherwise.
Ref<Image> GetImageFromCurrentImageContext();
// Ends the context BeginImageContext made current; nothing when the current one is another.
void EndImageContext();
// A bitmap context of the size in points at a scale of pixels to a point (0 is the host's, 1; a
// scale that is not finite or not positive, or a bitmap past the caps, makes none), made current.
// An opaque one gives images without alpha.
bool BeginImageContextWithOptions(Size size, bool opaque, double scale);
// The scale of the current image context; 1 for another context or none.
double GetCurrentImageContextScale();

}  // namespace tsr::graphics

#pragma once
// What turns an outline built in the current path of a context into pixels: a fill by a fill
// style (solid, picture, gradient or preset pattern) or a stroke by a line style (width, colour,
// dashes). The shape views use one per drawing pass, path by path (sub-action mode, honouring
// each path's fill and border flags and shade) or once for everything the path holds.
#include <cstdint>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/graphics/DrawingImage.h"
#include "platform/graphics/DrawingTypes.h"

namespace tsr {

namespace graphics {
class Context;
}
class Data;
class Picture;
class TessaryFillStyle;
class TessaryLineStyle;
class TessaryPath;
class TessaryPattern;
struct TessaryPictureTiling;

class PathAction : public Object {
public:
    bool m_bSubActionMode = false;
    bool m_bFilling = false;
    TessaryLineStyle* m_pLineStyle = nullptr;  // not held
    TessaryFillStyle* m_pFillStyle = nullptr;  // not held
    float scaleFactor = 0;
    Rect m_rect;

    bool getM_bSubActionMode() const { return m_bSubActionMode; }
    void setM_bSubActionMode(bool mode) { m_bSubActionMode = mode; }
    bool getM_bFilling() const { return m_bFilling; }
    void setM_bFilling(bool filling) { m_bFilling = filling; }
    void setM_pLineStyle(TessaryLineStyle* style) { m_pLineStyle = style; }
    void setM_pFillStyle(TessaryFillStyle* style) { m_pFillStyle = style; }
    void setM_rect(const Rect& rect) { m_rect = rect; }
    void setScaleFactor(float scale) { scaleFactor = scale; }

    // Fills or strokes the context's current path; path is the one just added in sub-action
    // mode, none otherwise.
    void performActionWithPath(const TessaryPath* path, graphics::Context* context);
    void FillWithFillStyle(graphics::Context* context, TessaryFillStyle* fill, const Rect& rect, float shade);
    void DrawGradient(graphics::Context* context, TessaryFillStyle* fill, const Rect& rect, float shade);
    bool drawTiledPicture(graphics::Context* context, const graphics::Image& image, const Data* data,
                          const TessaryPictureTiling& tiling) const;
    void SetLineDashFromLineStyle(graphics::Context* context, TessaryLineStyle* line) const;
};

// One cell of a pattern, its origin at (0, 0): the pattern's picture (or else its preset's
// tile) as a mask through which the foreground colour paints.
void DrawPatternCell(const TessaryPattern* pattern, graphics::Context* context);

// A decoded picture as an image of the drawing layer: straight colours premultiplied into
// native ARGB words; none for no picture or an empty one.
Ref<graphics::Image> PremultipliedImageOfPicture(const Picture* picture);
// An encoded picture (not a metafile) decoded into such an image, which keeps the bytes (see
// graphics::Image::keepEncodedOrigin: a PDF then holds the picture once, a JPEG as it is). type is
// an ImageAttributes1 type: JPEG and PNG are read by their own codec, any other by what the bytes
// say (kAnyPictureType). None when nothing decodes; the codecs refuse pictures past the pixel cap
// before reading their pixels.
inline constexpr int32_t kAnyPictureType = 0;
Ref<graphics::Image> PremultipliedImageOfEncodedPicture(const Data* data, int32_t type);

// The tile of a preset pattern type: "1.png" to "48.png"; "1.png" for a type outside 0 to 53.
std::string PatternTileNameForType(int32_t type);
// The tile picture as a mask (its grey lets the foreground through), found by name among the
// program's resources (resources/patterns beside the program or above its build folder); none
// when it is not there. Loaded once.
graphics::Image* PatternTileNamed(const std::string& name);
// Where the pattern tiles are looked for; a test may point it at its own folder ("" restores
// the search).
void SetPatternTileFolderForTesting(const std::string& folder);

}  // namespace tsr

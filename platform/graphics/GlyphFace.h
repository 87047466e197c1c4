#pragma once
// What drawing needs of a typeface to show its glyphs: the FreeType face Cairo renders from, the
// lock that guards it, and the family a recording names. The typefaces themselves belong to the
// text layer above (text::FontFace derives from this), so drawing never includes text's headers.
#include <mutex>
#include <string>

struct FT_FaceRec_;

namespace tsr::graphics {

class GlyphFace {
public:
    // FreeType faces are not to be used from two threads at once: hold faceLock() while using it.
    virtual FT_FaceRec_* freetypeFace() const = 0;
    virtual std::mutex& faceLock() const = 0;
    virtual const std::string& familyName() const = 0;

protected:
    // Faces are owned and released as the text layer's objects, never through this.
    ~GlyphFace() = default;
};

}  // namespace tsr::graphics

#pragma once
// What an animation changes: opacity, rotation, colour or size (the motion along a path is in
// AnimatedMotion.h), and for text, which characters or paragraphs take part. The base alone stands
// for an animation that carries only a text range. The readers fill them with the storing setters.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class Animation;

class AnimatedPropertyBase : public Object {
public:
    // m_b3ByParagraph.
    enum : int32_t { kNoTextAnimation = -1, kTextAnimationByCharacter = 0, kTextAnimationByParagraph = 1 };

    // The animation that holds the property, which is not held back.
    explicit AnimatedPropertyBase(Animation* parent);

    uint32_t GetDuration() const { return m_ulDuration; }
    void SetDuration_(uint32_t duration) { m_ulDuration = duration; }
    bool GetIsTextAnimation() const { return m_b3ByParagraph != kNoTextAnimation; }
    bool GetIsTextAnimationByParagraph() const { return m_b3ByParagraph == kTextAnimationByParagraph; }
    uint32_t GetTextAnimationRangeStart() const { return m_ulTextRangeStart; }
    uint32_t GetTextAnimationRangeEnd() const { return m_ulTextRangeEnd; }
    // Each writes the state and the range together, so that no text state is left with the range
    // of another.
    void SetTextAnimationByParagraph_(uint32_t start, uint32_t end);
    void SetTextAnimationByCharacter_(uint32_t start, uint32_t end);
    void SetNoTextAnimation_();

    WeakRef<Animation> m_pParent;
    uint32_t m_ulDuration = 0;  // no reader sets it
    int32_t m_b3ByParagraph = kNoTextAnimation;
    uint32_t m_ulTextRangeStart = 0;
    uint32_t m_ulTextRangeEnd = 0;  // as the file gives it
};

// A change of transparency.
class AnimatedEffect : public AnimatedPropertyBase {
public:
    using AnimatedPropertyBase::AnimatedPropertyBase;

    double GetOpacity() const { return m_fOpacity; }
    void SetOpacity_(double opacity) { m_fOpacity = opacity; }

    double m_fOpacity = 0.0;  // the number after "opacity:" in the effect's property list
};

// Angles in radians.
class AnimatedRotation : public AnimatedPropertyBase {
public:
    using AnimatedPropertyBase::AnimatedPropertyBase;

    double GetBy() const { return m_by; }
    void SetBy_(double by) { m_by = by; }
    double GetFrom() const { return m_from; }
    void SetFrom_(double from) { m_from = from; }
    double GetTo() const { return m_to; }
    void SetTo_(double to) { m_to = to; }
    bool GetClockwise() const { return m_bClockwise; }
    void SetClockwise_(bool clockwise) { m_bClockwise = clockwise; }

    double m_by = 0.0;
    double m_from = 0.0;
    double m_to = 0.0;
    bool m_bClockwise = true;
};

// Colours 0xRRGGBBAA, always opaque: the alpha byte is set when a colour is stored and again when
// it is read, so even the initial no-colour value reads as opaque white.
class AnimatedColor : public AnimatedPropertyBase {
public:
    using AnimatedPropertyBase::AnimatedPropertyBase;

    uint32_t GetFromColor_() const;
    uint32_t GetToColor_() const;
    // In the byte order of the application's drawing code.
    uint32_t GetFromColor() const;
    uint32_t GetToColor() const;
    void SetFromColor_(uint32_t rgba);
    void SetToColor_(uint32_t rgba);

    uint32_t m_fromColor = 0xFFFFFF00;
    uint32_t m_toColor = 0xFFFFFF00;
};

// A change by red, green and blue, in the numbers of the file it came from.
class AnimatedRGBColorBy : public AnimatedColor {
public:
    using AnimatedColor::AnimatedColor;

    int32_t GetByColorR() const { return m_iR; }
    int32_t GetByColorG() const { return m_iG; }
    int32_t GetByColorB() const { return m_iB; }
    void SetByColorR_(int32_t r) { m_iR = r; }
    void SetByColorG_(int32_t g) { m_iG = g; }
    void SetByColorB_(int32_t b) { m_iB = b; }

    int32_t m_iR = 0;
    int32_t m_iG = 0;
    int32_t m_iB = 0;
};

// A change by hue, lightness and saturation, in the numbers of the file it came from.
class AnimatedHLSColorBy : public AnimatedColor {
public:
    using AnimatedColor::AnimatedColor;

    int32_t GetByColorH() const { return m_iH; }
    int32_t GetByColorL() const { return m_iL; }
    int32_t GetByColorS() const { return m_iS; }
    void SetByColorH_(int32_t h) { m_iH = h; }
    void SetByColorL_(int32_t l) { m_iL = l; }
    void SetByColorS_(int32_t s) { m_iS = s; }

    int32_t m_iH = 0;
    int32_t m_iL = 0;
    int32_t m_iS = 0;
};

// Sizes as fractions, 1.0 for 100 %.
class AnimatedScale : public AnimatedPropertyBase {
public:
    using AnimatedPropertyBase::AnimatedPropertyBase;

    double GetByXPercentage() const { return m_dByXPercentage; }
    double GetByYPercentage() const { return m_dByYPercentage; }
    double GetFromXPercentage() const { return m_dFromXPercentage; }
    double GetFromYPercentage() const { return m_dFromYPercentage; }
    double GetToXPercentage() const { return m_dToXPercentage; }
    double GetToYPercentage() const { return m_dToYPercentage; }
    void SetByXPercentage_(double value) { m_dByXPercentage = value; }
    void SetByYPercentage_(double value) { m_dByYPercentage = value; }
    void SetFromXPercentage_(double value) { m_dFromXPercentage = value; }
    void SetFromYPercentage_(double value) { m_dFromYPercentage = value; }
    void SetToXPercentage_(double value) { m_dToXPercentage = value; }
    void SetToYPercentage_(double value) { m_dToYPercentage = value; }
    bool GetZoom() const { return m_bZoom; }
    void SetZoom_(bool zoom) { m_bZoom = zoom; }

    double m_dByXPercentage = 0.0;
    double m_dByYPercentage = 0.0;
    double m_dFromXPercentage = 0.0;
    double m_dFromYPercentage = 0.0;
    double m_dToXPercentage = 0.0;
    double m_dToYPercentage = 0.0;
    bool m_bZoom = false;  // the shape's contents grow and shrink with it
};

}  // namespace tsr

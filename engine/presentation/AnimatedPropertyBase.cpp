/*
 * Stores text ranges together with their kind, and keeps colours opaque on both the way in and the
 * way out.
 */
#include "engine/presentation/AnimatedPropertyBase.h"

#include "engine/foundation/ColorTransformHelper.h"
#include "engine/presentation/Animation.h"

namespace tsr {

namespace {

// Alpha is the lowest byte of 0xRRGGBBAA, so OR-ing this in leaves red, green and blue alone.
constexpr uint32_t kAnimatedColorOpaque = 0xFF;

}  // namespace

AnimatedPropertyBase::AnimatedPropertyBase(Animation* parent) : m_pParent(parent) {}

void AnimatedPropertyBase::SetTextAnimationByParagraph_(uint32_t start, uint32_t end) {
    m_b3ByParagraph = kTextAnimationByParagraph;
    m_ulTextRangeStart = start;
    m_ulTextRangeEnd = end;
}

void AnimatedPropertyBase::SetTextAnimationByCharacter_(uint32_t start, uint32_t end) {
    m_b3ByParagraph = kTextAnimationByCharacter;
    m_ulTextRangeStart = start;
    m_ulTextRangeEnd = end;
}

void AnimatedPropertyBase::SetNoTextAnimation_() {
    m_b3ByParagraph = kNoTextAnimation;
    m_ulTextRangeStart = 0;
    m_ulTextRangeEnd = 0;
}

// Set again on reading because the field is public and its initial value has alpha 0.
uint32_t AnimatedColor::GetFromColor_() const { return m_fromColor | kAnimatedColorOpaque; }

uint32_t AnimatedColor::GetToColor_() const { return m_toColor | kAnimatedColorOpaque; }

// Alpha is forced before the bytes are reordered, while it is still the lowest byte.
uint32_t AnimatedColor::GetFromColor() const { return ColorTransformHelper::RGBAToClientColor(GetFromColor_()); }

uint32_t AnimatedColor::GetToColor() const { return ColorTransformHelper::RGBAToClientColor(GetToColor_()); }

// The given alpha is lost: 0x33669980 is stored as 0x336699FF.
void AnimatedColor::SetFromColor_(uint32_t rgba) { m_fromColor = rgba | kAnimatedColorOpaque; }

void AnimatedColor::SetToColor_(uint32_t rgba) { m_toColor = rgba | kAnimatedColorOpaque; }

}  // namespace tsr

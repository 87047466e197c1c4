/*
 * Checks the colour arithmetic of ColorTransformHelper against fixed expected values, mostly on
 * 32-bit RGBA colours whose alpha is the low byte. Single-operation tests run tables of inputs
 * through a transform and compare the results as hex text, while the conversion tests go to HLS,
 * HSV or linear RGB and back and accept a difference of one unit per byte, because converting to
 * bytes truncates. HLS hues run from 0 to 6 but HSV hues from 0 to 1, so the two must not be
 * mixed. One test changes the engine-wide client colour type and cleans up the engine defaults
 * when it is done.
 */
#include "engine/foundation/ColorTransformHelper.h"
#include "engine/foundation/EngineDefaults.h"

#include "tests/engine/foundation/SelfTestExpectations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

namespace tsr {
namespace {

using CTH_Transform = std::function<uint32_t(uint32_t)>;

// Wrapping the call in a one-argument function lets transforms with and without a parameter share
// one table: the lambda fixes the parameter and the row supplies only the colour.
struct TransformCase {
    const char* name;
    uint32_t input;
    CTH_Transform transform;
    uint32_t expected;
};

// Comparing strings makes a failed expectation print colours as hex rather than decimal. The text
// is always 10 characters plus the terminator, so 16 bytes are enough.
std::string Hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", v);
    return buf;
}

namespace C = ColorTransformHelper;

TEST(ColorTransformHelper, TransformsGiveTheKnownColours) {
    // Channel rows work on the 0..255 scale and truncate: "redMod" is 75 * 0.3 = 22.5, giving
    // 0x16, and "redOff" is 75 + 0.3 * 255 = 151.5, giving 0x97. HLS rows change one component:
    // "tint" moves luminance from about 0.525 to 0.2 * 0.525 + 0.8 = 0.905. "hueOff" adds 0.6 of a
    // full turn, so hue 3.21 becomes 3.21 + 3.6 = 6.81 and wraps to 0.81. "satOff" exceeds full
    // saturation and is capped at 1, which takes red from 0x01 to 0x00.
    const TransformCase cases[] = {
        {"tint", 0x4F81BDFF, [](uint32_t c) { return C::ApplyTint(c, 0.2); }, 0xDBE5F1FF},
        {"alpha", 0x4BACC6FF, [](uint32_t c) { return C::ApplyAlpha(c, 0.6); }, 0x4BACC699},
        {"alphaMod", 0x4BACC699, [](uint32_t c) { return C::ApplyAlphaModulation(c, 0.6); }, 0x4BACC65B},
        {"alphaOff", 0x4BACC699, [](uint32_t c) { return C::ApplyAlphaOffset(c, 0.3); }, 0x4BACC6E5},
        {"red", 0x4BACC6FF, [](uint32_t c) { return C::ApplyRed(c, 0.6); }, 0x99ACC6FF},
        {"redMod", 0x4BACC6FF, [](uint32_t c) { return C::ApplyRedModulation(c, 0.3); }, 0x16ACC6FF},
        {"redOff", 0x4BACC6FF, [](uint32_t c) { return C::ApplyRedOffset(c, 0.3); }, 0x97ACC6FF},
        {"green", 0x4BACC6FF, [](uint32_t c) { return C::ApplyGreen(c, 0.6); }, 0x4B99C6FF},
        {"greenMod", 0x4BACC6FF, [](uint32_t c) { return C::ApplyGreenModulation(c, 0.6); }, 0x4B67C6FF},
        {"greenOff", 0x4BACC6FF, [](uint32_t c) { return C::ApplyGreenOffset(c, 0.3); }, 0x4BF8C6FF},
        {"blue", 0x4BACC6FF, [](uint32_t c) { return C::ApplyBlue(c, 0.6); }, 0x4BAC99FF},
        {"blueMod", 0x4BACC6FF, [](uint32_t c) { return C::ApplyBlueModulation(c, 0.6); }, 0x4BAC76FF},
        {"blueOff", 0x4BACC6FF, [](uint32_t c) { return C::ApplyBlueOffset(c, 0.1); }, 0x4BACDFFF},
        {"comp", 0x4BACC6FF, [](uint32_t c) { return C::ApplyComplement(c); }, 0xC5644BFF},
        {"hueMod", 0x4BACC6FF, [](uint32_t c) { return C::ApplyHueModulation(c, 0.6); }, 0x54C54BFF},
        {"hueOff", 0x4BACC6FF, [](uint32_t c) { return C::ApplyHueOffset(c, 0.6); }, 0xC5AE4BFF},
        {"lum", 0x4BACC6FF, [](uint32_t c) { return C::ApplyLuminance(c, 0.6); }, 0x64B7CDFF},
        {"lumMod", 0x4BACC6FF, [](uint32_t c) { return C::ApplyLuminanceModulation(c, 0.6); }, 0x276A7CFF},
        {"lumOff", 0x865517FF, [](uint32_t c) { return C::ApplyLuminanceOffset(c, 0.6); }, 0xF8E9D6FF},
        {"sat", 0xF4017BFF, [](uint32_t c) { return C::ApplySaturation(c, 0.6); }, 0xC4307AFF},
        {"satOff", 0x017DF3FF, [](uint32_t c) { return C::ApplySaturationOffset(c, 0.6); }, 0x007DF3FF},
        // Below full saturation the hue is kept.
        {"satMod below 1", 0x4F81BDFF, [](uint32_t c) { return C::ApplySaturationModulation(c, 2.0); }, 0x187CF3FF},
        // Reaching full saturation lowers the hue (unshifted it would be 0x0D7BFEFF).
        {"satMod reaching 1", 0x4F81BDFF, [](uint32_t c) { return C::ApplySaturationModulation(c, 3.0); }, 0x0DA4FEFF},
        // Grey has no saturation and keeps none through luminance changes.
        {"grey lumMod", 0xFFFFFFFF, [](uint32_t c) { return C::ApplyLuminanceModulation(c, 0.85); }, 0xD8D8D8FF},
        // Each weighted channel truncates separately: 22 + 100 + 22 = 144.
        {"gray", 0x4BACC6FF, [](uint32_t c) { return C::ApplyGray(c); }, 0x909090FF},
        {"gray keeps alpha", 0x4BACC640, [](uint32_t c) { return C::ApplyGray(c); }, 0x90909040},
        // A neutral shade still loses a unit of blue: channels truncate, never round.
        {"shade 1", 0x4BACC6FF, [](uint32_t c) { return C::ApplyShade(c, 1.0); }, 0x4BACC5FF},
        {"shade to black", 0x4BACC6FF, [](uint32_t c) { return C::ApplyShade(c, 0.0); }, 0x000000FF},
        {"inv unchanged", 0x4BACC6FF, [](uint32_t c) { return C::ApplyInverse(c); }, 0x4BACC6FF},
        {"gamma unchanged", 0x4BACC6FF, [](uint32_t c) { return C::ApplyGamma(c); }, 0x4BACC6FF},
        {"invGamma unchanged", 0x4BACC6FF, [](uint32_t c) { return C::ApplyInverseGamma(c); }, 0x4BACC6FF},
        {"rgba to argb", 0x11223344, [](uint32_t c) { return C::RGBAToARGB(c); }, 0x44112233},
        {"argb to rgba", 0x44112233, [](uint32_t c) { return C::ARGBToRGBA(c); }, 0x11223344},
    };
    // The name is streamed because the macro would otherwise report the same source line for each
    // failing row.
    for (const auto& c : cases) EXPECT_EQ(Hex(c.transform(c.input)), Hex(c.expected)) << c.name;
}

// Every HLS transform converts back with alpha 0xFF and must put the input's
// alpha back into the low byte.
TEST(ColorTransformHelper, HlsTransformsKeepTheInputAlpha) {
    // Alpha 0x37 is neither 0x00 nor 0xFF, so a transform that cleared it or left the converter's
    // opaque value would be noticed.
    const uint32_t input = 0x4BACC637;
    const CTH_Transform transforms[] = {
        [](uint32_t c) { return C::ApplyTint(c, 0.2); },
        [](uint32_t c) { return C::ApplyShade(c, 0.5); },
        [](uint32_t c) { return C::ApplyComplement(c); },
        [](uint32_t c) { return C::ApplyHue(c, 0.3); },
        [](uint32_t c) { return C::ApplyHueModulation(c, 0.6); },
        [](uint32_t c) { return C::ApplyHueOffset(c, 0.6); },
        [](uint32_t c) { return C::ApplyLuminance(c, 0.6); },
        [](uint32_t c) { return C::ApplyLuminanceModulation(c, 0.6); },
        [](uint32_t c) { return C::ApplyLuminanceOffset(c, 0.1); },
        [](uint32_t c) { return C::ApplySaturation(c, 0.6); },
        [](uint32_t c) { return C::ApplySaturationModulation(c, 3.0); },
        [](uint32_t c) { return C::ApplySaturationOffset(c, 0.1); },
    };
    // Only the low byte is compared here; the index identifies the failing lambda, since these
    // entries have no names.
    for (size_t i = 0; i < std::size(transforms); ++i)
        EXPECT_EQ(transforms[i](input) & 0xFF, 0x37u) << "transform " << i;
    // This pins the premise of the test: the conversion itself yields an opaque colour, so
    // restoring alpha is the job of each transform.
    EXPECT_EQ(C::HLS2RGB(3.0, 0.5, 0.5) & 0xFF, 0xFFu);
}

TEST(ColorTransformHelper, HlsRoundTripOfKnownColour) {
    // The starting value -1 lies outside the range of each component, so an output that was never
    // written fails the checks below.
    double h = -1, l = -1, s = -1;
    C::RGB2HLS(0xFF0000FF, &h, &l, &s);
    EXPECT_DOUBLE_EQ(h, 0.0);
    EXPECT_DOUBLE_EQ(l, 0.5);
    EXPECT_DOUBLE_EQ(s, 1.0);
    C::RGB2HLS(0x0000FFFF, &h, nullptr, nullptr);  // any out pointer may be absent
    // Hue counts sixths of the circle from red, so blue at 240 degrees is 4.0.
    EXPECT_DOUBLE_EQ(h, 4.0);
    EXPECT_EQ(Hex(C::HLS2RGB(4.0, 0.5, 1.0)), Hex(0x0000FFFF));
    // With zero saturation each channel equals the luminance: 0.25 * 255 = 63.75, which truncates
    // to 63, or 0x3F.
    EXPECT_EQ(Hex(C::HLS2RGB(0.0, 0.25, 0.0)), Hex(0x3F3F3FFF));  // truncated, not rounded
    // Colours survive the round trip within the one-unit truncation loss.
    for (uint32_t c : {0x4BACC6FFu, 0x865517FFu, 0xF4017BFFu, 0x017DF3FFu, 0x808080FFu}) {
        // The last colour is a grey, so the path without saturation makes the round trip as well.
        C::RGB2HLS(c, &h, &l, &s);
        EXPECT_TRUE(C::ColorsComparisionHelper(C::HLS2RGB(h, l, s), c)) << Hex(c);
    }
}

TEST(ColorTransformHelper, HsvConversions) {
    double h = -1, s = -1, v = -1;
    C::RGB2HSV(0x00FF00FF, &h, &s, &v);
    // Here a full turn is 1, so green at 120 degrees is one third; the HLS functions would call
    // the same hue 2.0.
    EXPECT_NEAR(h, 1.0 / 3.0, 1e-15);
    EXPECT_DOUBLE_EQ(s, 1.0);
    EXPECT_DOUBLE_EQ(v, 1.0);
    C::RGB2HSV(0x808080FF, &h, &s, &v);
    // Grey has no hue of its own and must report exactly 0. Since h and s still hold green's
    // values from the previous call, this also shows that both are overwritten.
    EXPECT_EQ(h, 0.0);
    EXPECT_EQ(s, 0.0);
    EXPECT_DOUBLE_EQ(v, 128 / 255.0);

    // The rows step through the six corners of the colour wheel, where the conversion switches
    // from one sector to the next. With saturation 0 the hue has no effect, and 0.5 * 255 = 127.5
    // truncates to 0x7F.
    struct {
        double h, s, v;
        uint32_t expected;
    } const cases[] = {
        {0.0, 1.0, 1.0, 0xFF0000FF},
        {1.0 / 6, 1.0, 1.0, 0xFFFF00FF},
        {2.0 / 6, 1.0, 1.0, 0x00FF00FF},
        {0.5, 1.0, 1.0, 0x00FFFFFF},
        {4.0 / 6, 1.0, 1.0, 0x0000FFFF},
        {5.0 / 6, 1.0, 1.0, 0xFF00FFFF},
        {0.25, 0.0, 0.5, 0x7F7F7FFF},
        // Hues outside 0..1 are the colour of their fractional part.
        {1.0, 1.0, 1.0, 0xFF0000FF},
        {-0.5, 1.0, 1.0, 0x00FFFFFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hex(C::HSV2RGB(c.h, c.s, c.v)), Hex(c.expected)) << c.h << " " << c.s << " " << c.v;
    // Unlike the exact table above, these colours pass through fractional components, so
    // truncation may cost one unit per byte.
    for (uint32_t c : {0x4BACC6FFu, 0xF4017BFFu, 0x017DF3FFu}) {
        C::RGB2HSV(c, &h, &s, &v);
        EXPECT_TRUE(C::ColorsComparisionHelper(C::HSV2RGB(h, s, v), c)) << Hex(c);
    }
}

TEST(ColorTransformHelper, HueAndColourBoundaries) {
    struct {
        // The valid range includes 0 but excludes 6: 6.0 wraps to 0.0, 13.0 loses two turns to
        // become 1.0, and -0.5 gains one to become 5.5.
        double in, out;
    } const hues[] = {{6.0, 0.0}, {-0.5, 5.5}, {3.0, 3.0}, {13.0, 1.0}, {-12.0, 0.0}};
    for (const auto& c : hues) EXPECT_DOUBLE_EQ(C::CheckAndSetHueBoundaries(c.in), c.out) << c.in;
    // Huge hues are wrapped in bounded time; non-finite ones give NaN.
    double huge = C::CheckAndSetHueBoundaries(6e300);
    // Only the range is checked, because at this magnitude the remainder depends on how the
    // literal was rounded to a double.
    EXPECT_TRUE(huge >= 0.0 && huge < 6.0);
    // NaN never compares equal, even to itself, so it needs isnan rather than an equality check.
    EXPECT_TRUE(std::isnan(C::CheckAndSetHueBoundaries(std::numeric_limits<double>::infinity())));

    // The second argument is the upper limit and the lower one is 0; a value in between comes back
    // unchanged, fraction included.
    EXPECT_EQ(C::CheckAndSetColorBoundaries(300.0, 255.0), 255.0);
    EXPECT_EQ(C::CheckAndSetColorBoundaries(-1.0, 255.0), 0.0);
    EXPECT_EQ(C::CheckAndSetColorBoundaries(12.5, 255.0), 12.5);
}

// Setting transforms do not clamp their value; the result must still stay in
// its own byte rather than spill into the others or overflow the conversion.
TEST(ColorTransformHelper, OutOfRangeValuesStayInTheirByte) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 2.0 * 255 = 510 needs more than eight bits, so it has to be limited to 0xFF before it is
    // packed beside the other channels.
    EXPECT_EQ(Hex(C::ApplyRed(0x4BACC6FF, 2.0)), Hex(0xFFACC6FF));
    EXPECT_EQ(Hex(C::ApplyGreen(0x4BACC6FF, -1.0)), Hex(0x4B00C6FF));
    EXPECT_EQ(Hex(C::ApplyAlpha(0x4BACC6FF, 1e300)), Hex(0x4BACC6FF));
    // NaN compares false against both limits, so a clamp relying on < and > alone could let it
    // through; the expected channel value is 0.
    EXPECT_EQ(Hex(C::ApplyBlue(0x4BACC6FF, nan)), Hex(0x4BAC00FF));
    EXPECT_EQ(Hex(C::ApplyRedModulation(0x4BACC6FF, inf)), Hex(0xFFACC6FF));
    // Grey has zero saturation, so luminance alone decides the result, and values beyond either
    // end give pure white or black.
    EXPECT_EQ(Hex(C::ApplyLuminance(0x808080FF, 5.0)), Hex(0xFFFFFFFF));
    EXPECT_EQ(Hex(C::ApplyLuminance(0x808080FF, -5.0)), Hex(0x000000FF));
    // Huge and infinite values must finish without an overflowing conversion.
    EXPECT_EQ(C::ApplySaturation(0x4BACC6A0, 1e300) & 0xFF, 0xA0u);
    // The resulting colour is left open for such input; only the preserved alpha is required.
    EXPECT_EQ(C::ApplyHue(0x4BACC6FF, inf) & 0xFF, 0xFFu);
    EXPECT_EQ(C::ApplyHueOffset(0x4BACC680, 1e300) & 0xFF, 0x80u);
}

TEST(ColorTransformHelper, LinearRgb) {
    struct {
        // 0.04045 is where the sRGB curve changes from its linear part, x / 12.92, to the power
        // part, so the row pins the boundary. Inputs outside 0..1 are clamped to the nearest end.
        double x, lin;
    } const cases[] = {{-0.5, 0.0}, {0.0, 0.0}, {0.04045, 0.04045 / 12.92}, {0.5, 0.21404114048223255},
                       {1.0, 1.0},  {2.0, 1.0}};
    for (const auto& c : cases) EXPECT_NEAR(C::SRGB2linRGB(c.x), c.lin, 1e-15) << c.x;
    struct {
        // The inverse curve switches at 0.0031308, the linear-light counterpart of the boundary
        // above, and clamps in the same way.
        double lin, x;
    } const back[] = {{-1.0, 0.0}, {0.0031308, 0.0031308 * 12.92}, {0.21404114048223255, 0.5}, {1.0, 1.0}, {3.0, 1.0}};
    for (const auto& c : back) EXPECT_NEAR(C::LinRGB2SRGB(c.lin), c.x, 1e-12) << c.lin;

    double r = -1, g = -1, b = -1;
    // The null pointer shows that a channel can be skipped; b is not passed and so keeps its -1.
    C::RGB2linRGB(0xFF0080FF, &r, &g, nullptr);
    EXPECT_EQ(r, 1.0);
    EXPECT_EQ(g, 0.0);
    EXPECT_EQ(b, -1.0);
    C::RGB2linRGB(0x4BACC6FF, &r, &g, &b);
    EXPECT_TRUE(C::ColorsComparisionHelper(C::LinRGB2RGB(r, g, b), 0x4BACC6FF));
    EXPECT_EQ(Hex(C::LinRGB2RGB(1.0, 0.0, 1.0)), Hex(0xFF00FFFF));
}

TEST(ColorTransformHelper, ScalarTintAndShade) {
    EXPECT_EQ(C::Shade(0.5, -0.1), 0.0);
    EXPECT_EQ(C::Shade(0.5, 0.5), 0.25);
    EXPECT_EQ(C::Shade(0.8, 2.0), 1.0);  // capped
    // Both tint results fit value * (1 + tint): 0.8 * 3 = 2.4 here and 0.5 * 0.5 = 0.25 below. A
    // caller that needs a result within 0..1 has to limit it.
    EXPECT_DOUBLE_EQ(C::Tint(0.8, 2.0), 2.4);  // not capped
    EXPECT_EQ(C::Tint(0.5, -0.5), 0.25);  // negative tint is a shade
}

TEST(ColorTransformHelper, ClientColoursFollowTheEngineWideType) {
    struct {
        int32_t type;
        uint32_t client;
    } const cases[] = {{EngineDefaults::kClientColorTypeRGBA, 0x11223344},
                       {EngineDefaults::kClientColorTypeARGB, 0x44112233}};
    for (const auto& c : cases) {
        // The conversions take no type argument and follow this shared setting, so it must be set
        // before either call. For ARGB, alpha 0x44 moves from the low byte to the high one, and
        // the reverse call must undo that under the same setting.
        EngineDefaults::GetEngineDefaults()->SetDefaultClientColorType(c.type);
        EXPECT_EQ(Hex(C::RGBAToClientColor(0x11223344)), Hex(c.client)) << c.type;
        EXPECT_EQ(Hex(C::ClientColorToRGBA(c.client)), Hex(0x11223344)) << c.type;
    }
    // EXPECT failures do not leave the test, so this cleanup is still reached after a mismatch in
    // the loop.
    EngineDefaults::CleanupEngineDefaults();
}

TEST(ColorTransformHelper, ComparisonAllowsOneUnitPerByte) {
    // Each byte may differ by one at the same time, and swapping the arguments must not change the
    // answer.
    EXPECT_TRUE(C::ColorsComparisionHelper(0x10203040, 0x11213141));
    EXPECT_TRUE(C::ColorsComparisionHelper(0x11213141, 0x10203040));
    EXPECT_FALSE(C::ColorsComparisionHelper(0x10203040, 0x10203042));
    // The distance between 0x00 and 0xFF is 255; subtraction that wrapped within a byte would make
    // it 1 and wrongly accept the pair.
    EXPECT_FALSE(C::ColorsComparisionHelper(0x00203040, 0xFF203040));
}

TEST(ColorTransformHelper, BuiltInSelfTestPasses) {
    ExpectSelfTestPasses(C::Test, "TestColorTransformHelper", 3);
    // No expectation is attached to this call; it only has to return normally.
    C::testTest();
}

}  // namespace
}  // namespace tsr

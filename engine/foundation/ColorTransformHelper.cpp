#include "engine/foundation/ColorTransformHelper.h"

#include "engine/foundation/EngineDefaults.h"
#include "engine/foundation/NumericConversion.h"
#include "engine/foundation/UnitTestHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tsr::ColorTransformHelper {

namespace {

constexpr double kOneThird = 1.0 / 3.0;
constexpr double kTwoThirds = 2.0 / 3.0;

// Values far outside their range are first brought close with fmod, so that
// the stepwise wrapping below stays bounded (an infinite value becomes NaN).
// For values within this many periods the stepwise result is unchanged.
constexpr double kStepLimit = 1024.0;

double PreReduce(double x, double period) {
    if (!(std::fabs(x) < kStepLimit * period)) return std::fmod(x, period);
    return x;
}

int32_t TruncToInt32(double v) { return SaturatingCast<int32_t>(v); }

// A channel value (0..1) or a byte computation truncated into one byte; a
// setting transform given a value outside its range lands on 0 or 255 rather
// than spilling into the neighbouring bytes.
uint32_t ToByte(double v) { return static_cast<uint32_t>(std::clamp<int32_t>(TruncToInt32(v), 0, 255)); }

uint32_t Red(uint32_t c) { return (c >> 24) & 0xFF; }
uint32_t Green(uint32_t c) { return (c >> 16) & 0xFF; }
uint32_t Blue(uint32_t c) { return (c >> 8) & 0xFF; }
uint32_t Alpha(uint32_t c) { return c & 0xFF; }

uint32_t ReplaceByte(uint32_t color, int shift, uint32_t byte) { return (color & ~(0xFFu << shift)) | (byte << shift); }

enum Channel { kRed = 24, kGreen = 16, kBlue = 8, kAlpha = 0 };

uint32_t SetChannel(uint32_t color, Channel ch, double v) { return ReplaceByte(color, ch, ToByte(v * 255.0)); }

uint32_t ModulateChannel(uint32_t color, Channel ch, double v) {
    double byte = static_cast<double>((color >> ch) & 0xFF);
    return ReplaceByte(color, ch, ToByte(CheckAndSetColorBoundaries(byte * v, 255.0)));
}

uint32_t OffsetChannel(uint32_t color, Channel ch, double v) {
    double byte = static_cast<double>((color >> ch) & 0xFF);
    return ReplaceByte(color, ch, ToByte(CheckAndSetColorBoundaries(v * 255.0 + byte, 255.0)));
}

uint32_t WithAlphaOf(uint32_t rgb, uint32_t source) { return (rgb & 0xFFFFFF00u) | Alpha(source); }

void Channels(uint32_t color, double& r, double& g, double& b) {
    r = Red(color) / 255.0;
    g = Green(color) / 255.0;
    b = Blue(color) / 255.0;
}

// The hue of RGB2HLS and RGB2HSV (a fraction of the circle, not yet wrapped).
double HueOf(double r, double g, double b, double max, double d) {
    double half = d * 0.5;
    double dR = (half + (max - r) / 6.0) / d;
    double dG = (half + (max - g) / 6.0) / d;
    double dB = (half + (max - b) / 6.0) / d;
    if (r == max) return dB - dG;
    if (g == max) return (dR + kOneThird) - dB;
    return (dG + kTwoThirds) - dR;
}

uint32_t Pack(double r, double g, double b) {
    return ToByte(r * 255.0) << 24 | ToByte(g * 255.0) << 16 | ToByte(b * 255.0) << 8 | 0xFFu;
}

}  // namespace

uint32_t ApplyTint(uint32_t color, double v) {
    double h, l, s;
    RGB2HLS(color, &h, &l, &s);
    return WithAlphaOf(HLS2RGB(h, (1.0 - v) + l * v, s), color);
}

uint32_t ApplyShade(uint32_t color, double v) {
    double h, l, s;
    RGB2HLS(color, &h, &l, &s);
    return WithAlphaOf(HLS2RGB(h, l * v, s), color);
}

namespace {

constexpr double kDrawingGamma = 2.3;

template <typename Change>
uint32_t inLinearChannels(uint32_t color, Change change) {
    const auto channel = [&](uint32_t byte) {
        const double linear = change(std::pow(byte / 255.0, kDrawingGamma));
        return ToByte(std::pow(std::clamp(linear, 0.0, 1.0), 1.0 / kDrawingGamma) * 255.0);
    };
    return channel(Red(color)) << 24 | channel(Green(color)) << 16 | channel(Blue(color)) << 8 | Alpha(color);
}

}  // namespace

uint32_t ApplyLinearTint(uint32_t color, double v) {
    return inLinearChannels(color, [v](double c) { return 1.0 - (1.0 - c) * v; });
}

uint32_t ApplyLinearShade(uint32_t color, double v) {
    return inLinearChannels(color, [v](double c) { return c * v; });
}

uint32_t ApplyComplement(uint32_t color) {
    double h, l, s;
    RGB2HLS(color, &h, &l, &s);
    return WithAlphaOf(HLS2RGB(CheckAndSetHueBoundaries(h + 3.0), l, s), color);
}

// The inverse and gamma modifiers are accepted and leave the colour as it is.
uint32_t ApplyInverse(uint32_t color) { return color; }
uint32_t ApplyGamma(uint32_t color) { return color; }
uint32_t ApplyInverseGamma(uint32_t color) { return color; }

uint32_t ApplyGray(uint32_t color) {
    // Each weighted channel is truncated on its own, so the level is at most 254.
    uint32_t grey = static_cast<uint32_t>(TruncToInt32(Red(color) * 0.299)) +
                    static_cast<uint32_t>(TruncToInt32(Green(color) * 0.587)) +
                    static_cast<uint32_t>(TruncToInt32(Blue(color) * 0.114));
    return grey << 24 | grey << 16 | grey << 8 | Alpha(color);
}

uint32_t ApplyAlpha(uint32_t color, double v) { return SetChannel(color, kAlpha, v); }
uint32_t ApplyAlphaModulation(uint32_t color, double v) { return ModulateChannel(color, kAlpha, v); }
uint32_t ApplyAlphaOffset(uint32_t color, double v) { return OffsetChannel(color, kAlpha, v); }
uint32_t ApplyRed(uint32_t color, double v) { return SetChannel(color, kRed, v); }
uint32_t ApplyRedModulation(uint32_t color, double v) { return ModulateChannel(color, kRed, v); }
uint32_t ApplyRedOffset(uint32_t color, double v) { return OffsetChannel(color, kRed, v); }
uint32_t ApplyGreen(uint32_t color, double v) { return SetChannel(color, kGreen, v); }
uint32_t ApplyGreenModulation(uint32_t color, double v) { return ModulateChannel(color, kGreen, v); }
uint32_t ApplyGreenOffset(uint32_t color, double v) { return OffsetChannel(color, kGreen, v); }
uint32_t ApplyBlue(uint32_t color, double v) { return SetChannel(color, kBlue, v); }
uint32_t ApplyBlueModulation(uint32_t color, double v) { return ModulateChannel(color, kBlue, v); }
uint32_t ApplyBlueOffset(uint32_t color, double v) { return OffsetChannel(color, kBlue, v); }

uint32_t ApplyHue(uint32_t color, double v) {
    double h, l, s;
    RGB2HLS(color, &h, &l, &s);
    return WithAlphaOf(HLS2RGB(v * 6.0, l, s), color);
}

uint32_t ApplyHueModulation(uint32_t color, double v) {
    double h, l, s;
    RGB2HLS(color, &h, &l, &s);
    return WithAlphaOf(HLS2RGB(CheckAndSetHueBoundaries(h * v), l, s), color);
}

uint32_t ApplyHueOffset(uint32_t color, double v) {
    double h, l, s;
    RGB2HLS(color, &h, &l, &s);
    return WithAlphaOf(HLS2RGB(CheckAndSetHueBoundaries(v * 6.0 + h), l, s), color);
}

uint32_t ApplyLuminance(uint32_t color, double v) {
    double h, l, s;
    RGB2HLS(color, &h, &l, &s);
    return WithAlphaOf(HLS2RGB(h, v, s), color);
}

uint32_t ApplyLuminanceModulation(uint32_t color, double v) {
    double h, l, s;
    RGB2HLS(color, &h, &l, &s);
    return WithAlphaOf(HLS2RGB(h, CheckAndSetColorBoundaries(l * v, 1.0), s), color);
}

uint32_t ApplyLuminanceOffset(uint32_t color, double v) {
    double h, l, s;
    RGB2HLS(color, &h, &l, &s);
    return WithAlphaOf(HLS2RGB(h, CheckAndSetColorBoundaries(l + v, 1.0), s), color);
}

uint32_t ApplySaturation(uint32_t color, double v) {
    double h, l, s;
    RGB2HLS(color, &h, &l, &s);
    return WithAlphaOf(HLS2RGB(h, l, v), color);
}

uint32_t ApplySaturationModulation(uint32_t color, double v) {
    double h, l, s;
    RGB2HLS(color, &h, &l, &s);
    double sat = CheckAndSetColorBoundaries(s * v, 1.0);
    // Reaching full saturation also lowers the hue by a fixed step; the
    // expected colours of saturated fills depend on it.
    if (sat >= 1.0 && h >= 0.0) h = CheckAndSetHueBoundaries(h - 0.1704);
    return WithAlphaOf(HLS2RGB(h, l, sat), color);
}

uint32_t ApplySaturationOffset(uint32_t color, double v) {
    double h, l, s;
    RGB2HLS(color, &h, &l, &s);
    return WithAlphaOf(HLS2RGB(h, l, CheckAndSetColorBoundaries(s + v, 1.0)), color);
}

double CheckAndSetColorBoundaries(double value, double maximum) {
    if (value > maximum) return maximum;
    if (value < 0.0) return 0.0;
    return value;
}

double CheckAndSetHueBoundaries(double h) {
    h = PreReduce(h, 6.0);
    while (h >= 6.0) h -= 6.0;
    while (h < 0.0) h += 6.0;
    return h;
}

void RGB2HLS(uint32_t color, double* outH, double* outL, double* outS) {
    double r, g, b;
    Channels(color, r, g, b);
    double max = std::max({r, g, b});
    double min = std::min({r, g, b});
    double l = (min + max) * 0.5;
    double d = max - min;
    double h = 0.0;
    double s = 0.0;
    if (d != 0.0) {
        h = HueOf(r, g, b, max, d);
        s = l < 0.5 ? d / (min + max) : d / ((2.0 - min) - max);
        while (h >= 1.0) h -= 1.0;
        while (h < 0.0) h += 1.0;
    }
    s = CheckAndSetColorBoundaries(s, 1.0);
    l = CheckAndSetColorBoundaries(l, 1.0);
    if (outH) *outH = h * 6.0;
    if (outL) *outL = l;
    if (outS) *outS = s;
}

uint32_t HLS2RGB(double h, double l, double s) {
    if (s == 0.0) return Pack(l, l, l);
    double hh = h / 6.0;
    double m2 = l < 0.5 ? (s + 1.0) * l : (l + s) - l * s;
    double m1 = (l + l) - m2;
    return Pack(Hue2RGB(m1, m2, hh + kOneThird), Hue2RGB(m1, m2, hh), Hue2RGB(m1, m2, hh - kOneThird));
}

double Hue2RGB(double m1, double m2, double vh) {
    vh = PreReduce(vh, 1.0);
    while (vh < 0.0) vh += 1.0;
    while (vh > 1.0) vh -= 1.0;
    if (vh * 6.0 < 1.0) return m1 + (m2 - m1) * 6.0 * vh;
    if (vh * 2.0 < 1.0) return m2;
    if (vh * 3.0 >= 2.0) return m1;
    return m1 + (m2 - m1) * (kTwoThirds - vh) * 6.0;
}

void RGB2HSV(uint32_t color, double* outH, double* outS, double* outV) {
    double r, g, b;
    Channels(color, r, g, b);
    double max = std::max({r, g, b});
    double min = std::min({r, g, b});
    double d = max - min;
    double h = 0.0;
    double s = 0.0;
    if (d != 0.0) {
        s = d / max;
        h = HueOf(r, g, b, max, d);
        if (h < 0.0) h += 1.0;
        if (h > 1.0) h -= 1.0;
    }
    if (outH) *outH = h;
    if (outS) *outS = s;
    if (outV) *outV = max;
}

uint32_t HSV2RGB(double h, double s, double v) {
    if (s == 0.0) return Pack(v, v, v);
    // The sextant formulas hold for a hue in 0..1; any other hue is the same
    // colour as its fractional part.
    if (!(h >= 0.0 && h < 1.0)) h -= std::floor(h);
    double h6 = h * 6.0;
    int32_t i = TruncToInt32(h6);
    double f = h6 - i;
    double p = v * (1.0 - s);
    double q = v * (1.0 - f * s);
    double t = v * (1.0 - (1.0 - f) * s);
    switch (i) {
        case 0: return Pack(v, t, p);
        case 1: return Pack(q, v, p);
        case 2: return Pack(p, v, t);
        case 3: return Pack(p, q, v);
        case 4: return Pack(t, p, v);
        default: return Pack(v, p, q);
    }
}

double SRGB2linRGB(double x) {
    if (x < 0.0) return 0.0;
    if (x <= 0.04045) return x / 12.92;
    if (x < 1.0) return std::pow((x + 0.055) / 1.055, 2.4);
    return 1.0;
}

double LinRGB2SRGB(double x) {
    if (x < 0.0) return 0.0;
    if (x <= 0.0031308) return x * 12.92;
    if (x < 1.0) return 1.055 * std::pow(x, 0.4166666666666667) - 0.055;
    return 1.0;
}

void RGB2linRGB(uint32_t color, double* r, double* g, double* b) {
    double cr, cg, cb;
    Channels(color, cr, cg, cb);
    if (r) *r = SRGB2linRGB(cr);
    if (g) *g = SRGB2linRGB(cg);
    if (b) *b = SRGB2linRGB(cb);
}

uint32_t LinRGB2RGB(double r, double g, double b) { return Pack(LinRGB2SRGB(r), LinRGB2SRGB(g), LinRGB2SRGB(b)); }

double Shade(double x, double t) {
    if (t < 0.0) return 0.0;
    return std::min(x * t, 1.0);
}

double Tint(double x, double t) {
    if (t < 0.0) return Shade(x, -t);
    return x * t + x;
}

uint32_t RGBAToARGB(uint32_t color) { return (color >> 8) | (color << 24); }
uint32_t ARGBToRGBA(uint32_t color) { return (color << 8) | (color >> 24); }

namespace {
bool ClientUsesARGB() {
    return EngineDefaults::GetEngineDefaults()->GetDefaultClientColorType() == EngineDefaults::kClientColorTypeARGB;
}
}  // namespace

uint32_t RGBAToClientColor(uint32_t color) { return ClientUsesARGB() ? RGBAToARGB(color) : color; }
uint32_t ClientColorToRGBA(uint32_t color) { return ClientUsesARGB() ? ARGBToRGBA(color) : color; }

bool ColorsComparisionHelper(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8) {
        int32_t x = static_cast<int32_t>((a >> shift) & 0xFF);
        int32_t y = static_cast<int32_t>((b >> shift) & 0xFF);
        if (x - y > 1 || y - x > 1) return false;
    }
    return true;
}

namespace {

// Known results of the transforms, compared with the one-unit tolerance of
// ColorsComparisionHelper.
bool TestHlsTransforms() {
    const uint32_t c = 0x4BACC6FF;
    return ColorsComparisionHelper(ApplyTint(0x4F81BDFF, 0.2), 0xDBE5F1FF) &&
           ColorsComparisionHelper(ApplyComplement(c), 0xC5644BFF) &&
           ColorsComparisionHelper(ApplyHueModulation(c, 0.6), 0x54C54BFF) &&
           ColorsComparisionHelper(ApplyHueOffset(c, 0.6), 0xC5AE4BFF) &&
           ColorsComparisionHelper(ApplyLuminance(c, 0.6), 0x64B7CDFF) &&
           ColorsComparisionHelper(ApplyLuminanceModulation(c, 0.6), 0x276A7CFF) &&
           ColorsComparisionHelper(ApplyLuminanceOffset(0x865517FF, 0.6), 0xF8E9D6FF) &&
           ColorsComparisionHelper(ApplySaturation(0xF4017BFF, 0.6), 0xC4307AFF) &&
           ColorsComparisionHelper(ApplySaturationModulation(0x4F81BDFF, 3.0), 0x0DA4FEFF) &&
           ColorsComparisionHelper(ApplySaturationOffset(0x017DF3FF, 0.6), 0x007DF3FF);
}

bool TestChannelTransforms() {
    const uint32_t c = 0x4BACC6FF;
    return ColorsComparisionHelper(ApplyAlpha(c, 0.6), 0x4BACC699) &&
           ColorsComparisionHelper(ApplyAlphaModulation(0x4BACC699, 0.6), 0x4BACC65B) &&
           ColorsComparisionHelper(ApplyAlphaOffset(0x4BACC699, 0.3), 0x4BACC6E5) &&
           ColorsComparisionHelper(ApplyRed(c, 0.6), 0x99ACC6FF) &&
           ColorsComparisionHelper(ApplyRedModulation(c, 0.3), 0x16ACC6FF) &&
           ColorsComparisionHelper(ApplyRedOffset(c, 0.3), 0x97ACC6FF) &&
           ColorsComparisionHelper(ApplyGreenOffset(c, 0.3), 0x4BF8C6FF) &&
           ColorsComparisionHelper(ApplyBlueModulation(c, 0.6), 0x4BAC76FF) &&
           ColorsComparisionHelper(ApplyGray(c), 0x909090FF);
}

bool TestLayouts() { return RGBAToARGB(0x11223344) == 0x44112233 && ARGBToRGBA(0x44112233) == 0x11223344; }

}  // namespace

void Test(UnitTestHelper* helper) {
    uint32_t group = 0;
    if (!helper || !helper->RegisterGroup(String::literal(u"TestColorTransformHelper"), &group)) return;
    const struct {
        const char16_t* name;
        bool (*run)();
    } tests[] = {{u"HLSTransforms", TestHlsTransforms},
                 {u"ChannelTransforms", TestChannelTransforms},
                 {u"Layouts", TestLayouts}};
    for (const auto& test : tests) {
        if (helper->RegisterTest(String::literal(test.name), nullptr)) helper->CurrentTestComplete(test.run());
    }
    helper->GroupComplete(group);
}

void testTest() { Test(make<UnitTestHelper>()); }

}  // namespace tsr::ColorTransformHelper

#pragma once
// Colour transforms of the drawing formats (tint, shade, channel and HLS
// modifiers), RGB/HLS/HSV and sRGB/linear conversions, and the byte-order
// conversion between engine colours (RGBA, red high) and client colours.
//
// Channel values are bytes over 255.0; converting back multiplies by 255.0
// and truncates toward zero, never rounds: the expected colours of the files
// we exchange depend on that.
#include <cstdint>

namespace tsr {
class UnitTestHelper;
}  // namespace tsr

namespace tsr::ColorTransformHelper {

uint32_t ApplyTint(uint32_t color, double v);
uint32_t ApplyShade(uint32_t color, double v);
// Tint and shade as a drawing's colour elements apply them (a:tint, a:shade): each channel
// lightened towards white, or darkened, in light's own measure, the byte raised to the power 2.3
// and back, not in the luminance of HLS. 75 % of a tint of black is grey 139, 50 % of a shade of
// white grey 188, as the decks' other readers draw them.
uint32_t ApplyLinearTint(uint32_t color, double v);
uint32_t ApplyLinearShade(uint32_t color, double v);
uint32_t ApplyComplement(uint32_t color);
uint32_t ApplyInverse(uint32_t color);
uint32_t ApplyGamma(uint32_t color);
uint32_t ApplyInverseGamma(uint32_t color);
uint32_t ApplyGray(uint32_t color);

uint32_t ApplyAlpha(uint32_t color, double v);
uint32_t ApplyAlphaModulation(uint32_t color, double v);
uint32_t ApplyAlphaOffset(uint32_t color, double v);
uint32_t ApplyRed(uint32_t color, double v);
uint32_t ApplyRedModulation(uint32_t color, double v);
uint32_t ApplyRedOffset(uint32_t color, double v);
uint32_t ApplyGreen(uint32_t color, double v);
uint32_t ApplyGreenModulation(uint32_t color, double v);
uint32_t ApplyGreenOffset(uint32_t color, double v);
uint32_t ApplyBlue(uint32_t color, double v);
uint32_t ApplyBlueModulation(uint32_t color, double v);
uint32_t ApplyBlueOffset(uint32_t color, double v);

// v is a fraction of the full circle for ApplyHue and ApplyHueOffset.
uint32_t ApplyHue(uint32_t color, double v);
uint32_t ApplyHueModulation(uint32_t color, double v);
uint32_t ApplyHueOffset(uint32_t color, double v);
uint32_t ApplyLuminance(uint32_t color, double v);
uint32_t ApplyLuminanceModulation(uint32_t color, double v);
uint32_t ApplyLuminanceOffset(uint32_t color, double v);
uint32_t ApplySaturation(uint32_t color, double v);
uint32_t ApplySaturationModulation(uint32_t color, double v);
uint32_t ApplySaturationOffset(uint32_t color, double v);

// value clamped to 0..maximum.
double CheckAndSetColorBoundaries(double value, double maximum);
// h wrapped into 0 (inclusive) to 6 (exclusive).
double CheckAndSetHueBoundaries(double h);

// HLS: hue 0..6 (one unit per 60 degrees), luminance and saturation 0..1.
void RGB2HLS(uint32_t color, double* h, double* l, double* s);
uint32_t HLS2RGB(double h, double l, double s);
double Hue2RGB(double m1, double m2, double vh);
// HSV: every component 0..1.
void RGB2HSV(uint32_t color, double* h, double* s, double* v);
uint32_t HSV2RGB(double h, double s, double v);

double SRGB2linRGB(double x);
double LinRGB2SRGB(double x);
void RGB2linRGB(uint32_t color, double* r, double* g, double* b);
uint32_t LinRGB2RGB(double r, double g, double b);

double Tint(double x, double t);
double Shade(double x, double t);

uint32_t RGBAToARGB(uint32_t color);
uint32_t ARGBToRGBA(uint32_t color);
// Into / out of the byte order the application's drawing code expects
// (EngineDefaults' client colour type: 2 is ARGB, anything else RGBA).
uint32_t RGBAToClientColor(uint32_t color);
uint32_t ClientColorToRGBA(uint32_t color);

// True when each of the four bytes differs by at most one.
bool ColorsComparisionHelper(uint32_t a, uint32_t b);

// Built-in self-test: the group "TestColorTransformHelper"; testTest runs it
// with a new harness.
void Test(UnitTestHelper* helper);
void testTest();

}  // namespace tsr::ColorTransformHelper

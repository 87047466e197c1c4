#pragma once
// Pictures compared as a person would see them: the luma of each pixel over white, and the mean
// structural similarity (SSIM) of two such planes. The drawing and view tests compare what the
// layers draw with an independent renderer's PNG by it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/DrawingImage.h"

namespace tsr::testing {

// The measures run over pages of a million pixels in every comparison: unoptimised and sanitized
// they were most of a drawing test's time, so their source is compiled optimised in every build
// type and by either compiler (the sanitizers still check it; see CMakeLists.txt).

// Luma of each pixel, composited over white.
std::vector<double> GreyOfImage(const graphics::Image& image);
// The same of a PNG file; empty when it cannot be read.
std::vector<double> GreyOfPNGFile(const std::string& path);

// The mean SSIM over every 7 × 7 window that lies inside the pictures, with the usual constants
// for 8-bit values and sample (n - 1) variances; 0 when the planes are smaller than a window or
// than width × height.
double StructuralSimilarity(const std::vector<double>& a, const std::vector<double>& b, uint32_t width,
                            uint32_t height);

// The plane blurred by a Gaussian of that standard deviation (a kernel of 3 sigma each side, the
// edges repeated), across and then down.
std::vector<double> GaussianBlurred(const std::vector<double>& grey, int w, int h, double sigma);

}  // namespace tsr::testing

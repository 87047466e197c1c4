/*
 * Turns pictures into planes of luma and measures those planes. Both readers give one double per
 * pixel from 0 to 255, row by row from the top, with no record of the width, so a caller keeps the
 * picture's size and passes it to the measures. The comparison and the blur both check that a
 * plane covers the size they are given before they index it. No state is shared, and each result
 * is a new vector.
 */
#include "tests/support/ImageSimilarity.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/PictureCodec.h"
#include "tests/support/Files.h"

namespace tsr::testing {

// Luma of each pixel, composited over white.
std::vector<double> GreyOfImage(const graphics::Image& image) {
    std::vector<double> grey;
    grey.reserve(size_t(image.width()) * image.height());
    for (uint32_t y = 0; y < image.height(); ++y)
        for (uint32_t x = 0; x < image.width(); ++x) {
            uint8_t p[4];
            image.pixelAt(x, y, p);
            const double a = p[3] / 255.0;
            // Weights the colour by alpha, so it suits colour that is not premultiplied. Black at
            // alpha 51 gives 0 * 0.2 + 255 * 0.8 = 204.
            const auto over = [&](int c) { return p[c] * a + 255 * (1 - a); };
            grey.push_back(0.299 * over(0) + 0.587 * over(1) + 0.114 * over(2));
        }
    return grey;
}

std::vector<double> GreyOfPNGFile(const std::string& path) {
    const std::vector<uint8_t> png = ReadFileBytes(path);
    Ref<Picture> picture = picture::DecodePicture(png.data(), png.size());
    std::vector<double> grey;
    // The empty plane then scores 0 in StructuralSimilarity against a picture of at least 7 × 7,
    // so a failed decode reads as no likeness.
    if (!picture) return grey;
    const uint32_t n = picture->channels();
    grey.reserve(size_t(picture->pixelWidth()) * picture->pixelHeight());
    for (uint32_t y = 0; y < picture->pixelHeight(); ++y)
        for (uint32_t x = 0; x < picture->pixelWidth(); ++x) {
            const uint8_t* p = picture->row(y) + size_t(x) * n;
            const double a = n == 4 ? p[3] / 255.0 : n == 2 ? p[1] / 255.0 : 1;
            // With one or two channels the grey stands in for all three colours; the luma weights
            // add up to 1, so it comes through unchanged.
            const auto over = [&](int c) { return (n >= 3 ? p[c] : p[0]) * a + 255 * (1 - a); };
            grey.push_back(0.299 * over(0) + 0.587 * over(1) + 0.114 * over(2));
        }
    return grey;
}

// The mean SSIM over every 7 × 7 window that lies inside the pictures, with the usual constants
// for 8-bit values and sample (n - 1) variances. The windows' sums are slid along rather than
// added up afresh: a page is a million windows.
double StructuralSimilarity(const std::vector<double>& a, const std::vector<double>& b, uint32_t width,
                            uint32_t height) {
    constexpr uint32_t kWindow = 7;
    const double c1 = std::pow(0.01 * 255, 2), c2 = std::pow(0.03 * 255, 2);
    const double n = kWindow * kWindow;
    // Past this check at least one window fits, so the division by the window count at the end is
    // never by zero.
    if (width < kWindow || height < kWindow || a.size() < size_t(width) * height || b.size() < a.size()) return 0;
    // Per column, the sums of a, b, a², b² and ab over the window's rows.
    std::vector<double> columns(size_t(width) * 5);
    double *sa = columns.data(), *sb = sa + width, *saa = sb + width, *sbb = saa + width, *sab = sbb + width;
    const auto addRow = [&](uint32_t y, double sign) {
        const double* pa = a.data() + size_t(y) * width;
        const double* pb = b.data() + size_t(y) * width;
        for (uint32_t x = 0; x < width; ++x) {
            sa[x] += sign * pa[x], sb[x] += sign * pb[x];
            saa[x] += sign * pa[x] * pa[x], sbb[x] += sign * pb[x] * pb[x], sab[x] += sign * pa[x] * pb[x];
        }
    };
    for (uint32_t y = 0; y < kWindow; ++y) addRow(y, 1);
    double sum = 0;
    size_t windows = 0;
    // On entry the column sums cover rows y to y + 6. With height 8, y = 0 swaps row 0 for row 7,
    // and y = 1 is measured and ends the loop before a row past the end is read.
    for (uint32_t y = 0;; ++y) {
        double wa = 0, wb = 0, waa = 0, wbb = 0, wab = 0;
        for (uint32_t x = 0; x < kWindow; ++x) wa += sa[x], wb += sb[x], waa += saa[x], wbb += sbb[x], wab += sab[x];
        for (uint32_t x = 0;; ++x) {
            const double ma = wa / n, mb = wb / n;
            const double va = (waa - n * ma * ma) / (n - 1), vb = (wbb - n * mb * mb) / (n - 1);
            const double cov = (wab - n * ma * mb) / (n - 1);
            // The constants keep the divisor above zero for flat or black windows. Flat 0 against
            // flat 255 gives about 6.5 / 65031.5, or 0.0001; equal windows give 1.
            sum += ((2 * ma * mb + c1) * (2 * cov + c2)) / ((ma * ma + mb * mb + c1) * (va + vb + c2));
            ++windows;
            if (x + kWindow >= width) break;
            wa += sa[x + kWindow] - sa[x], wb += sb[x + kWindow] - sb[x];
            waa += saa[x + kWindow] - saa[x], wbb += sbb[x + kWindow] - sbb[x], wab += sab[x + kWindow] - sab[x];
        }
        if (y + kWindow >= height) break;
        addRow(y + kWindow, 1);
        addRow(y, -1);
    }
    return sum / double(windows);
}

// The plane blurred by a Gaussian of that standard deviation (a kernel of 3 sigma each side, the
// edges repeated), across and then down. The taps clamp only near the edges.
std::vector<double> GaussianBlurred(const std::vector<double>& grey, int w, int h, double sigma) {
    const int radius = int(std::ceil(3 * sigma));
    std::vector<double> kernel(size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) sum += kernel[size_t(i + radius)] = std::exp(-i * i / (2 * sigma * sigma));
    // Makes the cut-off kernel add up to 1, so a flat area keeps its level.
    for (double& k : kernel) k /= sum;
    std::vector<double> across(grey.size()), out(grey.size());
    // A size that doesn't fit gives zeros as long as the input, not an empty vector.
    if (w <= 0 || h <= 0 || grey.size() < size_t(w) * size_t(h)) return out;
    const double* k = kernel.data() + radius;  // k[-radius .. radius]
    for (int y = 0; y < h; ++y) {
        const double* in = grey.data() + size_t(y) * size_t(w);
        double* to = across.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            double v = 0;
            // With w = 100 and radius 5, x from 5 to 94 takes this path.
            if (x >= radius && x + radius < w) {
                const double* at = in + x;
                for (int i = -radius; i <= radius; ++i) v += k[i] * at[i];
            } else {
                for (int i = -radius; i <= radius; ++i) v += k[i] * in[std::clamp(x + i, 0, w - 1)];
            }
            to[x] = v;
        }
    }
    for (int y = 0; y < h; ++y) {
        double* to = out.data() + size_t(y) * size_t(w);
        const bool inside = y >= radius && y + radius < h;
        // Adds whole weighted rows, tap by tap, into out, which must therefore start at zero.
        for (int i = -radius; i <= radius; ++i) {
            const double* from = across.data() + size_t(inside ? y + i : std::clamp(y + i, 0, h - 1)) * size_t(w);
            const double ki = k[i];
            for (int x = 0; x < w; ++x) to[x] += ki * from[x];
        }
    }
    return out;
}

}  // namespace tsr::testing

/*
 * Draws a metafile through a caller's play callback into a PNG, SVG or PDF file, and can judge
 * whether anything visible came out. The callback draws in the units of space, and the context is
 * scaled so that space fills the output's pixel size. One DrawMetafilePicture overload only writes
 * the file; the other also collects a playback report and looks for visible pixels afterwards. For
 * SVG and PDF that check runs the callback a second time, so it must be able to draw the same
 * picture twice.
 */
#include "cli/PictureOutput.h"

#include <algorithm>
#include <cstdio>

#include "app/drawing/UIWMFHelper.h"
#include "engine/foundation/FileOutputStream.h"
#include "platform/foundation/String.h"
#include "platform/graphics/PictureCodec.h"

namespace tsr {

namespace {

bool failPictureOutput(const std::string& file, const std::string& cause) {
    std::fprintf(stderr, "tessary: %s: %s\n", file.c_str(), cause.c_str());
    return false;
}

}  // namespace

// With one side requested, the other follows the current proportions: 200 by 100 with a requested
// width of 50 gives 50 * 100 / 200 = 25 for the height. The other side is computed first, while
// the old width or height is still there to divide by; that divisor must not be zero. With neither
// requested, both stay as they are.
void ApplyRequestedPictureSize(const WMFPictureSize& requested, double& width, double& height) {
    if (requested.width && requested.height) {
        width = *requested.width;
        height = *requested.height;
    } else if (requested.width) {
        height = *requested.width * height / width;
        width = *requested.width;
    } else if (requested.height) {
        width = *requested.height * width / height;
        height = *requested.height;
    }
}

namespace {

// Any pixel with non-zero alpha counts, so an opaque white one is visible too. The scan stops at
// the first hit and covers the whole image only when it is blank.
bool hasVisiblePixel(const graphics::Image& image) {
    uint8_t rgba[4];
    for (uint32_t y = 0; y < image.height(); ++y)
        for (uint32_t x = 0; x < image.width(); ++x) {
            image.pixelAt(x, y, rgba);
            if (rgba[3] != 0) return true;
        }
    return false;
}

// Whether the records leave anything visible on a bitmap: the picture itself for PNG, a
// bitmap of at most 1024 pixels a side played again for the vector formats.
bool drewVisibleContent(const graphics::Image* drawn, uint32_t pixelWidth, uint32_t pixelHeight, Size space,
                        const std::function<void(graphics::Context*, MetafilePlaybackReport*)>& play) {
    if (drawn) return hasVisiblePixel(*drawn);
    // Shrinks but never enlarges: 4096 by 2048 gives a fit of 0.25 and a bitmap of 1024 by 512. A
    // very thin picture, such as 10000 by 3, would round down to no height, hence the minimum of
    // 1.
    const double fit = std::min(1.0, 1024.0 / std::max(pixelWidth, pixelHeight));
    const uint32_t width = std::max(1u, uint32_t(pixelWidth * fit)), height = std::max(1u, uint32_t(pixelHeight * fit));
    Ref<graphics::Context> context = graphics::CreateBitmapContext(width, height);
    // Without a bitmap nothing can be judged, and the picture gets the benefit of the doubt; a
    // missing image below is treated alike.
    if (!context) return true;
    context->scaleCTM(width / double(space.width), height / double(space.height));
    // A separate report keeps this replay from adding to the counts of the real drawing.
    MetafilePlaybackReport ignored;
    play(context.get(), &ignored);
    Ref<graphics::Image> image = context->makeImage();
    return !image || hasVisiblePixel(*image);
}

// The picture written; image holds the PNG's pixels. False after one line on standard error.
bool writeMetafilePicture(const std::string& out, WMFPictureFormat format, double width, double height, Size space,
                          const std::function<void(graphics::Context*)>& play, Ref<graphics::Image>& image,
                          uint32_t& pixelWidth, uint32_t& pixelHeight) {
    const Size pixels = UIWMFHelper::PixelSizeWithinBounds(width, height);
    pixelWidth = uint32_t(pixels.width);
    pixelHeight = uint32_t(pixels.height);

    // Declared before context, so it outlives the writer that refers to it. Each failure below
    // returns without reaching Commit.
    FileReplacement file(String::createFromUTF8(out).get());
    if (!file.IsOpen()) return failPictureOutput(out, "cannot be written");
    auto writer = [&file](const uint8_t* bytes, size_t length) { return file.Write(bytes, uint32_t(length)); };
    Ref<graphics::Context> context;
    switch (format) {
        // PNG is drawn in memory and written after encoding, while the vector contexts send their
        // output through writer.
        case WMFPictureFormat::PNG: context = graphics::CreateBitmapContext(pixelWidth, pixelHeight); break;
        case WMFPictureFormat::SVG: context = graphics::CreateSVGContext(writer, pixelWidth, pixelHeight); break;
        case WMFPictureFormat::PDF: context = graphics::CreatePDFContext(writer, pixelWidth, pixelHeight); break;
    }
    if (!context) return failPictureOutput(out, "cannot be written (no drawing surface of that size)");
    // The scale comes from the bounded pixel size, not from width and height, so the drawing still
    // fills the output when the two differ.
    context->scaleCTM(pixelWidth / double(space.width), pixelHeight / double(space.height));
    play(context.get());
    bool written = false;
    if (format == WMFPictureFormat::PNG) {
        image = context->makeImage();
        Ref<Picture> picture = image ? image->toPicture() : nullptr;
        // Pages and slides are written by the hundred: the faster compression.
        Ref<Data> png = picture ? picture::EncodePictureAsPNG(picture.get(), picture::PNGCompression::Fast) : nullptr;
        written = png && file.Write(png->bytes(), png->length());
    } else {
        written = context->finish();
    }
    // Drops this function's hold on the context, and so on writer, before the file is committed. A
    // failed write skips Commit.
    context = nullptr;
    if (!written || !file.Commit()) return failPictureOutput(out, "cannot be written");
    return true;
}

}  // namespace

bool DrawMetafilePicture(const std::string& out, WMFPictureFormat format, double width, double height, Size space,
                         const std::function<void(graphics::Context*)>& play) {
    Ref<graphics::Image> image;
    uint32_t pixelWidth = 0, pixelHeight = 0;
    return writeMetafilePicture(out, format, width, height, space, play, image, pixelWidth, pixelHeight);
}

// The file is already committed when visibility is checked, so a false result for a blank picture
// leaves that picture at out.
bool DrawMetafilePicture(const std::string& in, const std::string& out, WMFPictureFormat format, double width,
                         double height, Size space,
                         const std::function<void(graphics::Context*, MetafilePlaybackReport*)>& play) {
    MetafilePlaybackReport report;
    Ref<graphics::Image> image;
    uint32_t pixelWidth = 0, pixelHeight = 0;
    if (!writeMetafilePicture(
            out, format, width, height, space, [&](graphics::Context* context) { play(context, &report); }, image,
            pixelWidth, pixelHeight))
        return false;
    if (drewVisibleContent(image.get(), pixelWidth, pixelHeight, space, play)) return true;
    // A blank picture is a failure unless the file asks for nothing more than it shows.
    uint32_t notDrawn = 0;
    std::string kinds;
    // Two records of kind A and three of kind B give a total of 5 and the text "A (2), B (3)".
    for (const auto& [name, count] : report.notDrawn) {
        notDrawn += count;
        kinds += (kinds.empty() ? "" : ", ") + name + " (" + std::to_string(count) + ")";
    }
    // Nothing was skipped, so the blank picture is what the records ask for: a note is printed,
    // but the call succeeds.
    if (notDrawn == 0) {
        std::fprintf(stderr, "tessary: %s: drew no visible content: its %u drawing records draw nothing visible\n",
                     in.c_str(), unsigned(report.drawingRecords));
        return true;
    }
    std::fprintf(stderr, "tessary: %s: drew no visible content: %u records of kinds not drawn: %s\n", in.c_str(),
                 unsigned(notDrawn), kinds.c_str());
    return false;
}

}  // namespace tsr

#include "cli/WMFFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/drawing/UIWMFHelper.h"
#include "engine/drawing/wmf/WMFHelper.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/FileOutputStream.h"
#include "platform/foundation/String.h"
#include "platform/graphics/PictureCodec.h"

namespace tsr {

bool PrintWMFInfo(const std::string& path) {
    ErrorOb error;
    Ref<WMFObject> metafile = WMFHelper::ReadFromWMFFile(String::createFromUTF8(path).get(), &error);
    if (!metafile || !metafile->m_pHeaderRecord) {
        std::fprintf(stderr, "tessary: %s: damaged (the metafile header does not read)\n", path.c_str());
        return false;
    }
    std::printf("file: %s\nformat: Windows metafile (WMF)\n", path.c_str());
    if (auto* placeable = dynamic_cast<META_PLACEABLERecord*>(metafile->m_pHeaderRecord.get())) {
        const WMFRect& box = *placeable->BoundingBox;
        std::printf("header: placeable\nbounding box: left %d, top %d, right %d, bottom %d (%u units per inch)\n",
                    box.Left, box.Top, box.Right, box.Bottom, unsigned(placeable->Inch));
    } else {
        std::printf("header: metafile header only (no bounding box)\n");
    }
    const bool ended = !metafile->m_pRecords.empty() && metafile->m_pRecords.back()->RecordFunction == 0 &&
                       !dynamic_cast<META_HEADERRecord*>(metafile->m_pRecords.back().get());
    std::printf("records: %zu%s\n", metafile->m_pRecords.size(), ended ? "" : " (the file ends before META_EOF)");
    for (size_t i = 0; i < metafile->m_pRecords.size(); ++i) {
        const WMFRecordBase* record = metafile->m_pRecords[i].get();
        if (dynamic_cast<const META_HEADERRecord*>(record)) {
            std::printf("  %zu. META_HEADER\n", i + 1);
            continue;
        }
        const char* name = WMFRecordFunctionName(record->RecordFunction);
        std::printf("  %zu. 0x%04X %s\n", i + 1, unsigned(record->RecordFunction), name ? name : "?");
    }
    return std::fflush(stdout) == 0;
}

}  // namespace tsr

namespace tsr {
namespace {

bool failWMFPicture(const std::string& file, const std::string& cause) {
    std::fprintf(stderr, "tessary: %s: %s\n", file.c_str(), cause.c_str());
    return false;
}

// The extent the first META_SETWINDOWEXT gives, as the size of a metafile without bounding box.
std::optional<Size> firstWindowExtent(const WMFObject* metafile) {
    for (const auto& record : metafile->m_pRecords) {
        auto* extent = dynamic_cast<const META_SETWINDOWEXTRecord*>(record.get());
        if (extent && extent->X != 0 && extent->Y != 0)
            return Size{float(std::abs(int32_t(extent->X))), float(std::abs(int32_t(extent->Y)))};
    }
    return std::nullopt;
}

}  // namespace

bool ConvertWMFToPicture(const std::string& in, const std::string& out, WMFPictureFormat format,
                         const WMFPictureSize& requested) {
    ErrorOb error;
    Ref<WMFObject> metafile = WMFHelper::ReadFromWMFFile(String::createFromUTF8(in).get(), &error);
    if (!metafile || !metafile->m_pHeaderRecord)
        return failWMFPicture(in, "damaged (the metafile header does not read)");
    auto* placeable = dynamic_cast<const META_PLACEABLERecord*>(metafile->m_pHeaderRecord.get());
    Size space;
    double width = 0, height = 0;
    if (placeable) {
        space = UIWMFHelper::PlaybackSizeOfWMFObject(metafile.get(), {});
        if (!(space.width > 0) || !(space.height > 0)) return failWMFPicture(in, "damaged (the bounding box is empty)");
        // Units per inch; a header without them is taken as the usual 1440 twips.
        const double inch = placeable->Inch ? placeable->Inch : 1440;
        const double dpi = requested.dpi.value_or(96);
        width = space.width / inch * dpi;
        height = space.height / inch * dpi;
    } else {
        const std::optional<Size> extent = firstWindowExtent(metafile.get());
        if (!extent && !(requested.width && requested.height))
            return failWMFPicture(in, "no bounding box nor window extent: give --width and --height");
        space = extent ? *extent : Size{float(*requested.width), float(*requested.height)};
        width = space.width;
        height = space.height;
    }
    ApplyRequestedPictureSize(requested, width, height);
    return DrawMetafilePicture(in, out, format, width, height, space,
                               [&](graphics::Context* context, MetafilePlaybackReport* report) {
                                   UIWMFHelper::PlayWMFObjectInContext(context, metafile.get(), space, report);
                               });
}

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
    const double fit = std::min(1.0, 1024.0 / std::max(pixelWidth, pixelHeight));
    const uint32_t width = std::max(1u, uint32_t(pixelWidth * fit)), height = std::max(1u, uint32_t(pixelHeight * fit));
    Ref<graphics::Context> context = graphics::CreateBitmapContext(width, height);
    if (!context) return true;
    context->scaleCTM(width / double(space.width), height / double(space.height));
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

    FileReplacement file(String::createFromUTF8(out).get());
    if (!file.IsOpen()) return failWMFPicture(out, "cannot be written");
    auto writer = [&file](const uint8_t* bytes, size_t length) { return file.Write(bytes, uint32_t(length)); };
    Ref<graphics::Context> context;
    switch (format) {
        case WMFPictureFormat::PNG: context = graphics::CreateBitmapContext(pixelWidth, pixelHeight); break;
        case WMFPictureFormat::SVG: context = graphics::CreateSVGContext(writer, pixelWidth, pixelHeight); break;
        case WMFPictureFormat::PDF: context = graphics::CreatePDFContext(writer, pixelWidth, pixelHeight); break;
    }
    if (!context) return failWMFPicture(out, "cannot be written (no drawing surface of that size)");
    context->scaleCTM(pixelWidth / double(space.width), pixelHeight / double(space.height));
    play(context.get());
    bool written = false;
    if (format == WMFPictureFormat::PNG) {
        image = context->makeImage();
        Ref<Picture> picture = image ? image->toPicture() : nullptr;
        Ref<Data> png = picture ? picture::EncodePictureAsPNG(picture.get()) : nullptr;
        written = png && file.Write(png->bytes(), png->length());
    } else {
        written = context->finish();
    }
    context = nullptr;
    if (!written || !file.Commit()) return failWMFPicture(out, "cannot be written");
    return true;
}

}  // namespace

bool DrawMetafilePicture(const std::string& out, WMFPictureFormat format, double width, double height, Size space,
                         const std::function<void(graphics::Context*)>& play) {
    Ref<graphics::Image> image;
    uint32_t pixelWidth = 0, pixelHeight = 0;
    return writeMetafilePicture(out, format, width, height, space, play, image, pixelWidth, pixelHeight);
}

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
    for (const auto& [name, count] : report.notDrawn) {
        notDrawn += count;
        kinds += (kinds.empty() ? "" : ", ") + name + " (" + std::to_string(count) + ")";
    }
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

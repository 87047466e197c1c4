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

}  // namespace tsr

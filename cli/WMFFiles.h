#pragma once
// What `tessary info` shows of a Windows metafile, and the conversion of metafiles to pictures.
#include <functional>
#include <optional>
#include <string>

#include "app/drawing/MetafileReport.h"
#include "platform/graphics/DrawingContext.h"

namespace tsr {

// Prints the header kind, the bounding box (placeable files) and each record's function on
// standard output; false, after saying why on standard error, when the file gives no metafile.
bool PrintWMFInfo(const std::string& path);

enum class WMFPictureFormat { PNG, SVG, PDF };

struct WMFPictureSize {
    std::optional<double> width;  // pixels (points for SVG and PDF)
    std::optional<double> height;
    std::optional<double> dpi;
};

// Plays the metafile into a picture file: a placeable metafile at its physical size at the dpi
// (96 by default), any other at its window extent, either at a width and height given instead
// (one of them alone keeps the aspect ratio). At most 16,384 pixels a side and 64 M pixels in all:
// a larger size is scaled down to fit. The file is put in place only when complete. False, after
// one line on standard error, when the metafile does not read or the file cannot be written.
bool ConvertWMFToPicture(const std::string& in, const std::string& out, WMFPictureFormat format,
                         const WMFPictureSize& size);

// The width and height given instead of the metafile's own, one alone keeping the aspect ratio.
void ApplyRequestedPictureSize(const WMFPictureSize& requested, double& width, double& height);

// A metafile's picture of width x height pixels (points for SVG and PDF), bounded as above, the
// records playing in a space of the given size scaled onto it and filling the report. Written in
// place only when complete; false after one line on standard error. A picture with nothing
// visible on it (every pixel transparent) is still written and says so on standard error with
// the records of kinds not drawn; it is a success only when there are none, that is when the
// file itself draws nothing visible.
bool DrawMetafilePicture(const std::string& in, const std::string& out, WMFPictureFormat format, double width,
                         double height, Size space,
                         const std::function<void(graphics::Context*, MetafilePlaybackReport*)>& play);
// The same picture of a drawing that is not a metafile's (a chart), without the check for a blank
// picture.
bool DrawMetafilePicture(const std::string& out, WMFPictureFormat format, double width, double height, Size space,
                         const std::function<void(graphics::Context*)>& play);

}  // namespace tsr

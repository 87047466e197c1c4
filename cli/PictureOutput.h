#pragma once
// A drawing written as a PNG, SVG or PDF picture file: the sizes the command line may ask for, and
// the one place where a metafile's playback or a chart's drawing becomes a file, bounded in size
// and put in place only when complete.
#include <functional>
#include <optional>
#include <string>

#include "app/drawing/MetafileReport.h"
#include "platform/graphics/DrawingContext.h"

namespace tsr {

enum class WMFPictureFormat { PNG, SVG, PDF };

struct WMFPictureSize {
    std::optional<double> width;  // pixels (points for SVG and PDF)
    std::optional<double> height;
    std::optional<double> dpi;
};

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

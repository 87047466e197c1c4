#pragma once
// What `tessary info` shows of an enhanced metafile, and its conversion to a picture.
#include <string>

#include "cli/WMFFiles.h"

namespace tsr {

// Prints the header kind, its bounds and frame, a warning for each header field out of its usual
// range, and each record's type and size as the file frames it on standard output; false, after
// saying why on standard error, when the file gives no metafile header.
bool PrintEMFInfo(const std::string& path);

// Plays the metafile into a picture file: by default one pixel per unit of its playback size
// (the bounds' width, the height from the frame's proportions), at --dpi from the frame's
// physical size, or at a width and height given (one alone keeps the aspect ratio); bounded and
// written as DrawMetafilePicture says. False, after one line on standard error, when the
// metafile does not read, gives no size, or the file cannot be written.
bool ConvertEMFToPicture(const std::string& in, const std::string& out, WMFPictureFormat format,
                         const WMFPictureSize& size);

}  // namespace tsr

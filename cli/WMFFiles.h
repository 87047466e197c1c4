#pragma once
// What `tessary info` shows of a Windows metafile, and the conversion of metafiles to pictures.
#include <string>

#include "cli/PictureOutput.h"

namespace tsr {

// Prints the header kind, the bounding box (placeable files) and each record's function on
// standard output; false, after saying why on standard error, when the file gives no metafile.
bool PrintWMFInfo(const std::string& path);

// Plays the metafile into a picture file: a placeable metafile at its physical size at the dpi
// (96 by default), any other at its window extent, either at a width and height given instead
// (one of them alone keeps the aspect ratio). At most 16,384 pixels a side and 64 M pixels in all:
// a larger size is scaled down to fit. The file is put in place only when complete. False, after
// one line on standard error, when the metafile does not read or the file cannot be written.
bool ConvertWMFToPicture(const std::string& in, const std::string& out, WMFPictureFormat format,
                         const WMFPictureSize& size);

}  // namespace tsr

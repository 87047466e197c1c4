#pragma once
// convert of a presentation to .pdf or .png: each slide drawn whole by a slide view, its
// backgrounds and objects as the editor shows them (notes are not drawn). A PDF holds one page
// per slide that is not hidden, each of the slide's size, vectors and text as text; a PNG is one
// slide (--slide N, counting hidden ones; the first by default) at 96 dpi, --dpi D or --width PX,
// at most 16,384 pixels a side.
#include <string>

namespace tsr {

struct CommandLine;
struct InputProbe;

namespace SlideRendering {

// Whether the input is a presentation (a package or a binary slide show) for this road.
bool IsRenderedPresentation(const InputProbe& probe, const std::string& in, const CommandLine& commandLine);
// Reports its failures on one line each and answers the exit status.
int Convert(const CommandLine& commandLine, const std::string& in, const std::string& out);

}  // namespace SlideRendering
}  // namespace tsr

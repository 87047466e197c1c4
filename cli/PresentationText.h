#pragma once
// What the program prints of a presentation: its text, and the counts info gives.
//
// The text is, for each slide in order, a line "Slide N", the paragraphs of the slide's own objects
// one a line in drawing order (groups and tables in their order, empty paragraphs left out; objects
// copied from the layout and master are not the slide's), then a line "Notes" and the notes page's
// paragraphs when it has any, with a blank line between slides.
#include <cstdio>
#include <functional>
#include <string>

namespace tsr {

class PresentationDocument;

namespace PresentationText {

// Takes each piece of the text in order; false stops the writing.
using TextSink = std::function<bool(const std::string&)>;
bool Write(PresentationDocument* presentation, const TextSink& sink);
bool Write(PresentationDocument* presentation, std::FILE* out);
// Slides (hidden ones apart), the package's masters and layouts (or, when given, the lines that
// count a slide show's masters), notes pages, pictures and shapes of the slides' own objects,
// transitions and animations.
void PrintInfo(PresentationDocument* presentation, std::FILE* out, const std::string& masterLines = std::string());

}  // namespace PresentationText
}  // namespace tsr

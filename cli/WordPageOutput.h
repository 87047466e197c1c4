#pragma once
// convert of a word-processing document (.docx, .doc) to a picture of one laid-out page: the
// pages laid out up to the one asked for (--page N, counting from 1; the first by default) and
// that page drawn as it prints, at 96 dpi or --dpi D, on white. --pages all writes every page,
// OUT-1.png, OUT-2.png and so on beside OUT. To .pdf every page at its paper size, text as text.
#include <string>

#include "cli/CommandLine.h"
#include "engine/formats/InputProbe.h"

namespace tsr::WordPageOutput {

// A .docx or .doc drawn into a .png or a .pdf.
bool IsWordPagePicture(const InputProbe& probe, const std::string& in, const std::string& out);
int Convert(const CommandLine& commandLine, const std::string& in, const std::string& out, const InputProbe& probe);

}  // namespace tsr::WordPageOutput

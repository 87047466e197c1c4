#pragma once
// A workbook printed as the grid prints it: every worksheet on a Letter page of its own, scaled
// down to fit (never up, never split across pages), into a PDF; or one sheet's page into a PNG.
#include <string>

#include "cli/CommandContext.h"

namespace tsr {

struct CommandLine;
struct InputProbe;

namespace WorkbookPrint {

// A workbook the grid prints: a package with a workbook part, a binary workbook or comma-separated
// text (a password-protected package is not printed yet).
bool IsPrintableWorkbook(const InputProbe& probe, const std::string& in);
// OUT as .pdf (every sheet) or .png (--sheet N, --dpi D: 96 unless told).
int Convert(const CommandLine& commandLine, const std::string& in, const std::string& out,
            TessaryCommands::OutputFormat format);

}  // namespace WorkbookPrint
}  // namespace tsr

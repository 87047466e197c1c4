#pragma once
// A plain-text document printed as the light text view prints it: laid out at print scale with
// the view's print margins and drawn page by page into a PDF of A4 (or Letter) pages, its text
// kept as text.
#include <string>

namespace tsr {

struct CommandLine;
class Document;

namespace TextPrint {

enum class Paper { A4, Letter };

// --paper: A4 when not given; "a4" or "letter" in any case. False, with the message on standard
// error, for any other.
bool PaperOption(const CommandLine& commandLine, Paper& paper);
// The document printed into the PDF at out (replaced only when complete).
bool WritePDF(Document* document, const std::string& out, Paper paper);
// convert IN.txt OUT.pdf [--paper a4|letter]: the program's exit status.
int Convert(const CommandLine& commandLine, const std::string& in, const std::string& out);

}  // namespace TextPrint
}  // namespace tsr

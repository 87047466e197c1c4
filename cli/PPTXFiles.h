#pragma once
// The program's road to the slide-show package reader: which files are presentations, reading one
// with its password, and what cat, info and convert to .txt or .pptx make of it.
#include <string>

#include "platform/foundation/Object.h"

namespace tsr {

class PresentationDocument;
class String;
struct CommandLine;
struct InputProbe;

namespace PPTXFiles {

// A zip package whose content types name a presentation part, or a protected package that holds
// one once decrypted. A protected package is opened with a password given without asking; without
// one (or with one that does not open it) its extension decides.
bool IsPresentation(const InputProbe& probe, const std::string& path, const CommandLine& commandLine);

// The commands on a file IsPresentation took; each reports its failures and answers the exit status.
int Cat(const CommandLine& commandLine, const std::string& path, const InputProbe& probe);
int Info(const CommandLine& commandLine, const std::string& path, const InputProbe& probe);
int ConvertToText(const CommandLine& commandLine, const std::string& in, const std::string& out,
                  const InputProbe& probe);
// A presentation saved as a package at out: a package's own parts saved again (sealed again under
// its password and scheme when it came protected), a binary slide show's slides written into a
// new package, plain, readable by its owner only when it came protected; what such a package
// cannot hold is named on standard error.
// The presentation's text, as cat prints it, written to out, which it replaces only when whole;
// readable by its owner alone when the input was protected.
int WriteTextFile(PresentationDocument* presentation, const std::string& out, const InputProbe& probe);
int ConvertToPackage(const CommandLine& commandLine, const std::string& in, const std::string& out);
// Refuses a presentation (a package or a slide show) for an output it does not convert to, with
// one verdict for the file: it is read first, and what cat and info would say of it (damaged,
// password needed) comes before what it is; then what it converts to, or why it cannot be
// saved as .ppt. Answers kExitFailure after the line.
int RefuseConversion(const CommandLine& commandLine, const std::string& in, const InputProbe& probe,
                     const std::string& extension);
// A presentation package read with the password given or asked for. Null after reporting why.
Ref<PresentationDocument> ReadPresentation(const CommandLine& commandLine, const std::string& path);
// A binary slide show read through the file road, which alone decrypts, with the password given or
// asked for; the password that opened it goes to keptPassword. Null after reporting why.
Ref<PresentationDocument> ReadSlideShow(const CommandLine& commandLine, const std::string& path,
                                        Ref<String>* keptPassword);

}  // namespace PPTXFiles
}  // namespace tsr

#pragma once
// The program's road to the slide-show reader: a compound file's protection and its key size, the
// slide show read with its password (through the file road, the only one that decrypts), and what
// cat, info and convert to .txt make of it.
#include <cstdio>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"

namespace tsr {

class CompoundFile;
class ErrorOb;
class PresentationDocument;
struct InputProbe;

namespace PPTFiles {

// The codes Read gives a protected file it could not open: the reader answers both with one code,
// and whether a password was given tells them apart.
inline constexpr int32_t kPasswordNeeded = -0x8002;
inline constexpr int32_t kWrongPassword = 0x8002;


// The slide show at path, or none with the reader's code in error (a document whose header token
// is unknown is none, with that code). A document that did not read whole is returned marked
// incomplete.
Ref<PresentationDocument> Read(const std::string& path, const std::optional<std::string>& password, ErrorOb* error);
// The one-line cause of a failed Read that was no password problem.
std::string UnreadableCause(const ErrorOb* error);
// Part of the file did not read: what was read is printed, then the command fails.
bool IsIncomplete(PresentationDocument* presentation);
extern const char* const kIncompleteCause;

// What info prints before the file is read: its name, format and protection.
void PrintHeader(const std::string& path, const InputProbe& probe, std::FILE* out);
// Each prints or writes what was read, and answers the exit status (1 for an incomplete slide show
// after printing it).
int Cat(const std::string& path, PresentationDocument* presentation);
int Info(const std::string& path, PresentationDocument* presentation);
int ConvertToText(const std::string& in, const std::string& out, PresentationDocument* presentation,
                  const InputProbe& probe);

}  // namespace PPTFiles
}  // namespace tsr

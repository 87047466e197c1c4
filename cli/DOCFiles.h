#pragma once
// The program's road to the DOC reader: reading a word-processing file with an optional password,
// and what cat and info print of it.
#include <cstdio>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"

namespace tsr {

class CompoundFile;
class DOCDocument;
class ErrorOb;

namespace DOCFiles {

// probed, when given, is the file at path as already read: it is read from instead of the file.
Ref<DOCDocument> Read(const std::string& path, const std::optional<std::string>& password, ErrorOb* error,
                      CompoundFile* probed = nullptr);
// The main story as UTF-8 text ending in a newline.
bool WriteMainStory(DOCDocument* document, std::FILE* out);
// Story lengths in characters, then the counts of styles and sections.
void PrintInfo(DOCDocument* document, std::FILE* out);

}  // namespace DOCFiles
}  // namespace tsr

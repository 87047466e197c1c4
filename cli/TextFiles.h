#pragma once
// The program's road to plain-text documents: a file named .txt is opened as one (one paragraph
// a line, its encoding guessed from its bytes), printed, described, and saved as text again or
// as a word-processing document through the engine's rich-text model or as a word-processing
// package.
#include <cstdio>
#include <memory>
#include <string>

#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/PlainTextFiles.h"

namespace tsr {

struct InputProbe;

namespace TextFiles {

// A .txt whose content is text, or no kind of office document: such a file is a plain-text
// document (any other text file is comma-separated text).
bool IsPlainTextInput(const std::string& path, const InputProbe& probe);
// None when the file cannot be read.
Ref<Document> Read(const std::string& path);
// The same file as its characters only, for the conversions that need each paragraph once.
std::unique_ptr<PlainTextFileLines> ReadLines(const std::string& path);
// Each paragraph as a UTF-8 line.
bool Print(Document* document, std::FILE* out);
// Paragraphs, characters, and the form a save as text takes.
void PrintInfo(Document* document, std::FILE* out);
// In the export's form, not the file's. The file at path is replaced only when the write is
// complete.
bool WriteText(const PlainTextFileLines& lines, const std::string& path);
// Converted to the engine's model a paragraph at a time, the lines let go once the model holds
// them, and saved as a DOC file; engineText gets the writer's reason for a failure when it gives
// one.
bool WriteDOC(std::unique_ptr<PlainTextFileLines> lines, const std::string& path, std::string& engineText);
// Saved as a word-processing package, its body's markup made a paragraph at a time.
bool WriteDOCX(const PlainTextFileLines& lines, const std::string& path);

}  // namespace TextFiles
}  // namespace tsr

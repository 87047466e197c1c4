/*
 * Prints the contents of one input file to standard output, picking a reader by what the file
 * turns out to be. Run tests the kinds in a fixed order and returns at the first match, so the
 * workbook code at the end receives whatever no earlier test claimed. One probe of the file feeds
 * those tests and the openers after them. A worksheet leaves as comma-separated text through a
 * small stream class over stdout, while word documents write their main story to stdout directly.
 */
#include "cli/CatCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/CommandContext.h"
#include "cli/DOCFiles.h"
#include "cli/DOCXFiles.h"
#include "cli/PPTFiles.h"
#include "cli/PPTXFiles.h"
#include "cli/TessaryCommands.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/foundation/WSBaseOutputStream.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/foundation/Utf.h"

namespace tsr::CatCommand {

using namespace TessaryCommands;

namespace {

// Standard output as the comma-separated writer's sink.
class StandardOutputStream : public WSBaseOutputStream {
public:
    // A short write counts as failure: the result is either the full count or -1, never a partial
    // number.
    int32_t WriteData(const void* buffer, uint32_t offset, uint32_t count) override {
        if (!buffer) return -1;
        if (std::fwrite(static_cast<const char*>(buffer) + offset, 1, count, stdout) != count) return -1;
        return int32_t(count);
    }
    // The result is the string's own length, not the bytes written: "é" as one character goes out
    // as two UTF-8 bytes but returns 1. A failed write returns 0 here, as null and empty text do,
    // unlike the -1 of WriteData.
    int32_t WriteANSIString(const String* text) override {
        if (!text) return 0;
        const std::string bytes = utf::encodeUTF8(text->view());
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) return 0;
        return int32_t(text->length());
    }
    int32_t WriteANSIStringLiteral(const String* text) override { return WriteANSIString(text); }
};

// A sheet by its name first (ignoring case), then by its 1-based position.
Worksheet* FindSheet(Workbook* workbook, const std::string& wanted) {
    if (Worksheet* byName = workbook->FindWorksheetByName(String::createFromUTF8(wanted))) return byName;
    // Digits only, and at most nine of them, keep std::stoul from throwing and the value within 32
    // bits for the cast below.
    if (wanted.empty() || wanted.size() > 9 || wanted.find_first_not_of("0123456789") != std::string::npos) {
        return nullptr;
    }
    const unsigned long position = std::stoul(wanted);
    // With three sheets, "3" becomes index 2, while "0" and "4" find nothing. A sheet actually
    // named "3" has already won by name.
    if (position == 0 || position > workbook->GetWorksheetCount()) return nullptr;
    return workbook->FindWorksheetByIndex(uint32_t(position - 1));
}

}  // namespace

int Run(const CommandLine& commandLine) {
    const std::string& path = commandLine.operands[0];
    // Plain text needs only the path, so it is handled before a session or probe exists.
    if (IsPlainTextFile(path)) return ShowPlainText(path, false);
    CommandContext session(commandLine);
    InputProbe probe = InputProbe::Probe(path);
    if (IsOlderDocument(probe)) return FailOlderDocument(path, probe);
    if (IsSlideShow(probe)) return PPTFiles::Cat(path, session.OpenSlideShow(path, probe));
    if (PPTXFiles::IsPresentation(probe, path, commandLine)) return PPTXFiles::Cat(commandLine, path, probe);
    if (!session.ResolveEncryptedPackage(path, probe, false)) return kExitFailure;
    if (probe.kind == InputProbe::Kind::DOCX) {
        Ref<Document1> document = session.OpenWordPackage(path, probe);
        if (!document) return kExitFailure;
        // Buffered output may fail only when flushed, on a full disk for instance, so success
        // needs both steps.
        const bool written = DOCXFiles::WriteMainStory(document, stdout) && std::fflush(stdout) == 0;
        if (!written) {
            std::fprintf(stderr, "tessary: standard output: cannot be written (%s)\n", std::strerror(errno));
            return kExitFailure;
        }
        return kExitSuccess;
    }
    if (probe.kind == InputProbe::Kind::DOC) {
        // The text is all cat prints: the character runs, most of a large document's memory, stay unread.
        Ref<DOCDocument> document = session.OpenDocument(path, probe, DOCFiles::ReadFor::Print);
        if (!document) return kExitFailure;
        if (!DOCFiles::WriteMainStory(document, stdout) || std::fflush(stdout) != 0) {
            std::fprintf(stderr, "tessary: standard output: cannot be written (%s)\n", std::strerror(errno));
            return kExitFailure;
        }
        return kExitSuccess;
    }
    Ref<Workbook> workbook = session.Open(path, probe);
    if (!workbook) return kExitFailure;
    // Without a requested sheet, the first one is printed.
    Worksheet* sheet = workbook->FindWorksheetByIndex(0);
    if (commandLine.sheet) {
        sheet = FindSheet(workbook, *commandLine.sheet);
        if (!sheet) {
            return Fail(path, "has no sheet '" + *commandLine.sheet + "' (it has " +
                                  std::to_string(workbook->GetWorksheetCount()) + ")");
        }
    }
    Ref<StandardOutputStream> output = make<StandardOutputStream>();
    Ref<MutableString> errorText = MutableString::create();
    const bool written = Workbook::WriteWorksheetToCSVStream(sheet, output, errorText);
    if (!written || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "tessary: standard output: cannot be written (%s)\n", std::strerror(errno));
        return kExitFailure;
    }
    return kExitSuccess;
}

}  // namespace tsr::CatCommand

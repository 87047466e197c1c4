#include "cli/TessaryCommands.h"

#include <cstdio>
#include <string>

#include "cli/AppCommand.h"
#include "cli/CatCommand.h"
#include "cli/CommandContext.h"
#include "cli/ConvertCommand.h"
#include "cli/DOCXFiles.h"
#include "cli/InfoCommand.h"
#include "cli/RenderCommand.h"
#include "cli/ServeCommand.h"
#include "cli/StoreCommand.h"
#include "cli/TextFiles.h"
#include "cli/WebDAVCommand.h"
#include "engine/formats/InputProbe.h"
#include "engine/foundation/EngineDefaults.h"
#include "engine/ooxml/OpenXMLReaderWriter_PackageKind.h"
#include "platform/foundation/MemoryChecking.h"

namespace tsr::TessaryCommands {

int Fail(const std::string& file, const std::string& cause) {
    std::fprintf(stderr, "tessary: %s: %s\n", file.c_str(), cause.c_str());
    return kExitFailure;
}

namespace {

// What the file is and what convert makes of it, for a refusal; empty for a file convert reads
// as nothing (missing, unreadable, no office document).
std::string ConversionsOfInput(const std::string& path, const InputProbe& probe) {
    switch (probe.kind) {
        case InputProbe::Kind::XLS: return "a binary workbook (XLS) converts to .xlsx, .xls, .csv, .pdf or .png";
        case InputProbe::Kind::CSV:
            if (InputProbe::Extension(path) == ".txt" && TextFiles::IsPlainTextInput(path, probe))
                return "a plain-text document (.txt) converts to .txt, .doc or .docx";
            return "comma-separated text (CSV) converts to .xlsx, .xls, .csv, .pdf or .png";
        case InputProbe::Kind::DOC:
        case InputProbe::Kind::DOCX:
            return "a word-processing document (DOC or DOCX) converts to .doc, .docx, .txt, .pdf or .png";
        case InputProbe::Kind::PPT: return kSlideShowConversions;
        case InputProbe::Kind::WMF:
        case InputProbe::Kind::EMF: return "a metafile (WMF or EMF) converts to .png, .svg or .pdf";
        case InputProbe::Kind::EncryptedPackage:
            return "a password-protected package converts as the document it holds does";
        case InputProbe::Kind::Zip:
            switch (OpenXMLReaderWriter::KindOfPackageFile(String::createFromUTF8(path))) {
                case OpenXMLPackageKind::Presentation: return kPresentationConversions;
                case OpenXMLPackageKind::Workbook:
                    return "a workbook (XLSX) converts to .xlsx, .xls, .csv, .pdf or .png";
                default: return "";
            }
        default: return "";
    }
}

// The kinds of input that convert to an output extension.
std::string InputsConvertingTo(const std::string& extension) {
    if (extension == ".xlsx" || extension == ".xls" || extension == ".csv") return "a workbook or comma-separated text";
    if (extension == ".doc" || extension == ".docx") return "a word-processing document or plain text";
    if (extension == ".txt") return "a word-processing document, a presentation or plain text";
    if (extension == ".pptx") return "a presentation (PPTX or PPT)";
    if (extension == ".ppt") return "a slide show (PPT)";
    if (extension == ".pdf")
        return "a workbook, comma-separated text, a word-processing document, a presentation, plain text or a "
               "metafile (WMF or EMF)";
    if (extension == ".png")
        return "a workbook, comma-separated text, a word-processing document, a presentation or a metafile (WMF or "
               "EMF)";
    return "a metafile (WMF or EMF)";
}

}  // namespace

int Run(const CommandLine& commandLine) {
    switch (commandLine.command) {
        case CommandLine::Command::Help: std::fputs(kTessaryUsage, stdout); return kExitSuccess;
        case CommandLine::Command::Version:
            std::printf("tessary %s (engine %s)\n", TSR_VERSION, EngineDefaults::GetEngineVersion()->toUTF8().c_str());
            return kExitSuccess;
        case CommandLine::Command::Convert: return ConvertCommand::Run(commandLine);
        case CommandLine::Command::Info: return InfoCommand::Run(commandLine);
        case CommandLine::Command::Cat: return CatCommand::Run(commandLine);
        case CommandLine::Command::Render: return RenderCommand::Run(commandLine);
        case CommandLine::Command::Serve: return ServeCommand::Run(commandLine);
        case CommandLine::Command::Open: return AppCommand::Open(commandLine);
        case CommandLine::Command::WebDAV: return WebDAVAccountCommand::Run(commandLine);
        case CommandLine::Command::Store: return StoreCommand::Run(commandLine);
        case CommandLine::Command::App: return AppCommand::Run(commandLine);
        case CommandLine::Command::None: break;
    }
    std::fputs(kTessaryUsage, stderr);
    return kExitUsage;
}

std::string OutputFailure(const std::string& out) { return WriteFailureCause(out, std::string()); }

std::string ConversionRefusal(const std::string& in, const std::string& extension) {
    // An input no command reads gets the verdict info and cat give it, whatever the output.
    const InputProbe probe = InputProbe::Probe(in);
    if (std::string cause = probe.UnreadCause(); !cause.empty()) return cause;
    // A protected package is refused for damaged encryption information before it is refused as
    // the wrong kind of input, as info and cat refuse it.
    if (probe.EncryptionInformationIsDamaged(in)) return "damaged encryption information";
    // A package named a workbook by its content types whose workbook part does not read is
    // refused for that, as info and cat refuse it, not for a kind it only seems to be.
    if (probe.kind == InputProbe::Kind::Zip &&
        OpenXMLReaderWriter::KindOfPackageFile(String::createFromUTF8(in)) == OpenXMLPackageKind::Workbook)
        if (std::string cause = CommandContext::UnreadablePackageCause(in, probe, std::nullopt); !cause.empty())
            return cause;
    const std::string conversions = ConversionsOfInput(in, probe);
    if (!conversions.empty()) return ConversionRefusalOf(conversions, extension);
    return "not an input that converts to " + extension + ": only " + InputsConvertingTo(extension) + " converts to " +
           extension;
}

std::string ConversionRefusalOf(const std::string& conversions, const std::string& extension) {
    return conversions + "; only " + InputsConvertingTo(extension) + " converts to " + extension;
}

}  // namespace tsr::TessaryCommands

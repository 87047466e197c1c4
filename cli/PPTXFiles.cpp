#include "cli/PPTXFiles.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <unordered_set>

#include "cli/CommandContext.h"
#include "cli/CommandLine.h"
#include "cli/ExitRelease.h"
#include "cli/PPTFiles.h"
#include "cli/PasswordSource.h"
#include "cli/PresentationText.h"
#include "cli/TessaryCommands.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/objects/TessaryTable.h"
#include "engine/formats/InputProbe.h"
#include "engine/formats/ppt/PPTHelper_Read.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/pptx/PPTXDocument.h"
#include "engine/formats/pptx/PPTXPresentation.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/formats/pptx/PPTXSlideBase.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/FileOutputStream.h"
#include "engine/foundation/ReadProblem.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/ooxml/OpenXMLReaderWriter_PackageKind.h"
#include "engine/presentation/AnimationTimeline.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationUIInfo.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/SlideNotes.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "platform/foundation/TextServices.h"
#include "platform/foundation/Utf.h"

namespace tsr::PPTXFiles {

namespace {

using TessaryCommands::Fail;
using TessaryCommands::kExitFailure;
using TessaryCommands::kExitSuccess;

// Tries at the prompt before a wrong password is final, as for the other formats.

// A plain package that IsPresentation read to decide, kept for the command that follows: the
// command takes it instead of reading and unpacking the file a second time.
struct ProbedPresentationPackage {
    std::string path;
    Ref<PPTXDocument> package;
};

ProbedPresentationPackage& probedPresentationPackage() {
    static ProbedPresentationPackage probed;
    return probed;
}

// The content types decide: a package naming a presentation part whose part does not read is a
// damaged presentation, not some other document.
Ref<PPTXDocument> presentationPackageOf(const Data* data) {
    if (!data) return nullptr;
    auto package = make<PPTXDocument>();
    if (!package->ReadFromData(data) || !package->DeterminePresentationPartName()) return nullptr;
    return package;
}

// The kinds of presentation package by their main part's content type (case ignored); a package
// of none of them reads as a presentation all the same.
const char* packageKindName(const OpenXMLDocument* package) {
    // clang-format off
    static constexpr struct { std::u16string_view contentType; const char* name; } kKinds[] = {
        {u"application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml",
         "PresentationML package (PPTX)"},
        {u"application/vnd.ms-powerpoint.presentation.macroEnabled.main+xml",
         "macro-enabled PresentationML package (PPTM)"},
        {u"application/vnd.openxmlformats-officedocument.presentationml.slideshow.main+xml",
         "PresentationML slide show (PPSX)"},
        {u"application/vnd.ms-powerpoint.slideshow.macroEnabled.main+xml",
         "macro-enabled PresentationML slide show (PPSM)"},
        {u"application/vnd.openxmlformats-officedocument.presentationml.template.main+xml",
         "PresentationML template (POTX)"},
        {u"application/vnd.ms-powerpoint.template.macroEnabled.main+xml",
         "macro-enabled PresentationML template (POTM)"},
    };
    // clang-format on
    const OpenXMLPackagePart main = package ? OpenXMLReaderWriter::MainPartOfPackage(package) : OpenXMLPackagePart{};
    if (main.contentType)
        for (const auto& kind : kKinds)
            if (text::EqualIgnoringCase(main.contentType->view(), kind.contentType)) return kind.name;
    return kKinds[0].name;
}

bool hasPresentationExtension(const std::string& path) {
    const std::string extension = InputProbe::Extension(path);
    return extension == ".pptx" || extension == ".pptm" || extension == ".ppsx" || extension == ".ppsm" ||
           extension == ".potx" || extension == ".potm";
}

// What opens one kind of presentation file, and its two password codes.
struct PresentationReader {
    std::function<Ref<PresentationDocument>(const String*, ErrorOb*, PresentationUIInfo*)> read;
    int32_t passwordNeeded;
    int32_t wrongPassword;
    const char* damaged;
    // The codes of a refusal whose error text names the part and the cause; -1 for none.
    int32_t damagedWithCause = -1;
    int32_t unsupportedWithCause = -1;
};

// Why a read failed: the reader's own cause when it gave one, else its general verdict.
std::string presentationReadFailure(const PresentationReader& reader, const ErrorOb* error) {
    const std::string cause = error && error->ErrorString() ? error->ErrorString()->toUTF8() : std::string();
    const int32_t code = error ? error->GetErrorCode() : 0;
    if (!cause.empty() && code == reader.damagedWithCause) return "damaged: " + cause;
    if (!cause.empty() && code == reader.unsupportedWithCause) return "unsupported: " + cause;
    return reader.damaged;
}

PresentationReader packageReader() {
    return {PPTXReaderWriter::PresentationFromPPTXFile, PPTXReaderWriter::kPPTXErrorPasswordNeeded,
            PPTXReaderWriter::kPPTXErrorWrongPassword,  "damaged (the presentation in the package does not read)",
            PPTXReaderWriter::kPPTXErrorDamaged,        PPTXReaderWriter::kPPTXErrorUnsupported};
}

PresentationReader slideShowReader() {
    // One code says both "protected" and "wrong password": without a password it asks for one.
    return {PPTReaderWriter::PresentationFromPPTFile, PPTHelper::kPPTErrorPassword, PPTHelper::kPPTErrorPassword,
            "damaged (the slide show does not read)"};
}

// The presentation at path, or null after reporting why. The password comes from the given sources
// or, failing those, the prompt; every copy of it is wiped, but for the one handed to keptPassword
// when that is given (for sealing the saved copy again), and only when the file needed it.
Ref<PresentationDocument> readPresentation(const CommandLine& commandLine, const std::string& path,
                                           const PresentationReader& reader = packageReader(),
                                           Ref<String>* keptPassword = nullptr) {
    PasswordSource passwords(commandLine);
    std::optional<std::string> password;
    std::string problem;
    if (!passwords.Given(password, problem)) {
        std::fprintf(stderr, "tessary: %s\n", problem.c_str());
        return nullptr;
    }
    ProbedPresentationPackage& probed = probedPresentationPackage();
    if (probed.package && probed.path == path) {
        // A plain package needs no password: what reading the file again would make, made from the
        // read already done.
        const Ref<PPTXDocument> package = std::move(probed.package);
        probed.path.clear();
        if (password) PasswordSource::Wipe(*password);
        Ref<ErrorOb> error = make<ErrorOb>();
        Ref<PresentationDocument> presentation = PPTXReaderWriter::PresentationFromReadPPTXPackage(
            package.get(), make<PresentationUIInfo>().get(), error.get());
        if (!presentation) Fail(path, presentationReadFailure(packageReader(), error.get()));
        return ExitRelease::Kept(std::move(presentation));
    }
    const bool given = password.has_value();
    int prompts = 0;
    for (;;) {
        auto info = make<PresentationUIInfo>();
        if (password) info->m_psPassword = String::createFromUTF8(*password);
        Ref<ErrorOb> error = make<ErrorOb>();
        Ref<PresentationDocument> presentation =
            reader.read(String::createFromUTF8(path).get(), error.get(), info.get());
        if (keptPassword && presentation && password) *keptPassword = info->m_psPassword;
        // What a password kept from others is not left readable to them in any output made of it
        // (a saved copy, its text, its slides' PDF or pictures), as after every protected read.
        if (presentation && password) FileReplacement::SetOwnerOnly(true);
        info->m_psPassword = nullptr;
        if (password) PasswordSource::Wipe(*password);
        if (presentation) return ExitRelease::Kept(std::move(presentation));
        const int32_t code = error->GetErrorCode();
        const bool needed = !password && (code == reader.passwordNeeded || code == reader.wrongPassword);
        const bool wrong = password && code == reader.wrongPassword;
        switch (PasswordSource::NextAttempt(path, needed, wrong, given, prompts, password)) {
            case PasswordSource::AfterFailure::Again: continue;
            case PasswordSource::AfterFailure::Stop: return nullptr;
            case PasswordSource::AfterFailure::NotPassword:
                Fail(path, presentationReadFailure(reader, error.get()));
                return nullptr;
        }
        return nullptr;
    }
}

int finishStandardOutput() {
    if (std::fflush(stdout) == 0) return kExitSuccess;
    std::fprintf(stderr, "tessary: standard output: cannot be written (%s)\n", std::strerror(errno));
    return kExitFailure;
}

}  // namespace

bool IsPresentation(const InputProbe& probe, const std::string& path, const CommandLine& commandLine) {
    if (probe.kind == InputProbe::Kind::Zip) {
        Ref<Data> data = RirizoReruzu::ReadDataFromFile(String::createFromUTF8(path));
        Ref<PPTXDocument> package = presentationPackageOf(data.get());
        if (!package) return false;
        probedPresentationPackage() = {path, package};
        return true;
    }
    if (probe.kind != InputProbe::Kind::EncryptedPackage) return false;
    PasswordSource passwords(commandLine);
    std::optional<std::string> password;
    std::string problem;
    if (passwords.Given(password, problem) && password) {
        Ref<String> key = String::createFromUTF8(*password);
        PasswordSource::Wipe(*password);
        Ref<Data> package = OpenXMLReaderWriter::DecryptPackageFile(String::createFromUTF8(path), key.get(), nullptr);
        if (package) return presentationPackageOf(package.get()) != nullptr;
    }
    return hasPresentationExtension(path);
}

int RefuseConversion(const CommandLine& commandLine, const std::string& in, const InputProbe& probe,
                     const std::string& extension) {
    const bool slideShow = TessaryCommands::IsSlideShow(probe);
    Ref<PresentationDocument> deck =
        slideShow ? ReadSlideShow(commandLine, in, nullptr) : ReadPresentation(commandLine, in);
    if (!deck) return kExitFailure;
    if (slideShow && PPTFiles::IsIncomplete(deck.get())) return Fail(in, PPTFiles::kIncompleteCause);
    if (extension == ".ppt")
        return Fail(in,
                    "a presentation package (PPTX) cannot be saved as .ppt: only a slide show read from a .ppt keeps "
                    "the records a .ppt is written from");
    return Fail(in, TessaryCommands::ConversionRefusalOf(
                        slideShow ? TessaryCommands::kSlideShowConversions : TessaryCommands::kPresentationConversions,
                        extension));
}

int Cat(const CommandLine& commandLine, const std::string& path, const InputProbe&) {
    Ref<PresentationDocument> presentation = readPresentation(commandLine, path);
    if (!presentation) return kExitFailure;
    if (!PresentationText::Write(presentation, stdout)) {
        std::fprintf(stderr, "tessary: standard output: cannot be written (%s)\n", std::strerror(errno));
        return kExitFailure;
    }
    return finishStandardOutput();
}

int Info(const CommandLine& commandLine, const std::string& path, const InputProbe& probe) {
    const bool encrypted = probe.kind == InputProbe::Kind::EncryptedPackage;
    const std::string protection =
        encrypted && !probe.detail.empty() ? probe.detail : InputProbe::ProtectionName(probe.protection);
    std::printf("file: %s\n", path.c_str());
    std::fflush(stdout);
    // The kind is the main part's content type, which a protected package shows once decrypted.
    Ref<PresentationDocument> presentation = readPresentation(commandLine, path);
    if (!presentation) return kExitFailure;
    std::printf("format: %s%s\npassword protection: %s\n", encrypted ? "password-protected " : "",
                packageKindName(presentation->m_pPPTXDocument.get()), protection.c_str());
    PresentationText::PrintInfo(presentation, stdout);
    return finishStandardOutput();
}

int ConvertToText(const CommandLine& commandLine, const std::string& in, const std::string& out,
                  const InputProbe& probe) {
    Ref<PresentationDocument> presentation = readPresentation(commandLine, in);
    if (!presentation) return kExitFailure;
    return WriteTextFile(presentation, out, probe);
}

int WriteTextFile(PresentationDocument* presentation, const std::string& out, const InputProbe& probe) {
    // What a password kept from others is not left readable to them once converted.
    if (probe.protection != InputProbe::Protection::None) FileReplacement::SetOwnerOnly(true);
    FileReplacement file(String::createFromUTF8(out).get());
    const bool written =
        file.IsOpen() &&
        PresentationText::Write(
            presentation, [&](const std::string& text) { return file.Write(text.data(), uint32_t(text.size())); }) &&
        file.Commit();
    if (written) return kExitSuccess;
    return Fail(out, TessaryCommands::OutputFailure(out));
}

namespace {

// A compound file of no other kind the probe knows: a binary slide show, whose reader decides.
bool mayBeSlideShow(const InputProbe& probe) {
    switch (probe.kind) {
        case InputProbe::Kind::XLS:
        case InputProbe::Kind::OlderXLS:
        case InputProbe::Kind::DOC:
        case InputProbe::Kind::OlderDOC:
        case InputProbe::Kind::OlderWordFile:
        case InputProbe::Kind::EncryptedPackage:
        case InputProbe::Kind::Zip:
        case InputProbe::Kind::DOCX:
        case InputProbe::Kind::CSV:
        case InputProbe::Kind::WMF:
        case InputProbe::Kind::EMF:
        case InputProbe::Kind::Damaged:
        case InputProbe::Kind::NotOffice: return false;
        default: return true;
    }
}

}  // namespace

Ref<PresentationDocument> ReadPresentation(const CommandLine& commandLine, const std::string& path) {
    return readPresentation(commandLine, path);
}

Ref<PresentationDocument> ReadSlideShow(const CommandLine& commandLine, const std::string& path,
                                        Ref<String>* keptPassword) {
    return readPresentation(commandLine, path, slideShowReader(), keptPassword);
}

int ConvertToPackage(const CommandLine& commandLine, const std::string& in, const std::string& out) {
    const InputProbe probe = InputProbe::Probe(in);
    switch (probe.kind) {
        case InputProbe::Kind::Missing: return Fail(in, "not found");
        case InputProbe::Kind::Unreadable: return Fail(in, "cannot be read (" + probe.detail + ")");
        default: break;
    }
    Ref<String> password;
    Ref<PresentationDocument> presentation;
    bool protectedInput = probe.protection != InputProbe::Protection::None;
    if (IsPresentation(probe, in, commandLine)) {
        presentation = readPresentation(commandLine, in, packageReader(), &password);
    } else if (!mayBeSlideShow(probe)) {
        return Fail(in, probe.kind == InputProbe::Kind::Damaged ? probe.DamagedVerdict()
                                                                : TessaryCommands::ConversionRefusal(in, ".pptx"));
    } else {
        presentation = ReadSlideShow(commandLine, in, &password);
        // A slide show that took a password is saved as a plain package, which others must not read.
        protectedInput = protectedInput || password;
        // What did not read would be missing from the package as if the slide show had never held
        // it: the same verdict as cat and info give.
        if (presentation && PPTFiles::IsIncomplete(presentation.get())) return Fail(in, PPTFiles::kIncompleteCause);
    }
    if (!presentation) return kExitFailure;
    if (protectedInput) FileReplacement::SetOwnerOnly(true);
    auto info = make<PresentationUIInfo>();
    info->m_psPassword = password;
    Ref<ErrorOb> error = make<ErrorOb>();
    const bool saved =
        PPTXReaderWriter::PresentationToPPTXFile(presentation, String::createFromUTF8(out).get(), error, info);
    info->m_psPassword = nullptr;
    password = nullptr;
    PPTXDocument* package = presentation->m_pPPTXDocument.get();
    if (!saved) {
        // A part of the input that does not read cannot be written again: the input is at fault,
        // however far the read got without that part.
        if (const ReadProblem& problem = package ? package->GetReadProblem() : ReadProblem())
            return Fail(in,
                        std::string(problem.kind == ReadProblem::Kind::Unsupported ? "unsupported: " : "damaged: ") +
                            problem.text);
        return Fail(out, TessaryCommands::OutputFailure(out));
    }
    if (const std::string lost = package ? package->GetNotCarriedOver() : std::string(); !lost.empty())
        std::fprintf(stderr, "tessary: %s: not carried over: %s\n", out.c_str(), lost.c_str());
    return kExitSuccess;
}

}  // namespace tsr::PPTXFiles

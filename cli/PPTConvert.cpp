#include "cli/PPTConvert.h"

#include <cstdio>
#include <optional>

#include "cli/CommandLine.h"
#include "cli/InputProbe.h"
#include "cli/PPTXFiles.h"
#include "cli/PasswordSource.h"
#include "cli/TessaryCommands.h"
#include "engine/containers/CompoundFile.h"
#include "engine/containers/CompoundFileHelper.h"
#include "engine/formats/ppt/PPTHelper_Read.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/FileOutputStream.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationUIInfo.h"

namespace tsr::PPTConvert {

namespace {

using TessaryCommands::kExitFailure;
using TessaryCommands::kExitSuccess;

constexpr int kPasswordTries = 3;

int failSlideShow(const std::string& file, const std::string& cause) {
    std::fprintf(stderr, "tessary: %s: %s\n", file.c_str(), cause.c_str());
    return kExitFailure;
}

// A compound file with the slide-show document stream.
bool isBinarySlideShow(const InputProbe& probe, const std::string& path) {
    if (probe.kind != InputProbe::Kind::OtherCompound) return false;
    Ref<CompoundFile> file = probe.compoundFile;
    if (!file) file = CompoundFileHelper::ReadCompoundFile(String::createFromUTF8(path).get(), nullptr);
    return file && file->FindCompoundFileObject(String::literal(u"\\PowerPoint Document").get());
}

Ref<PresentationDocument> readSlideShow(const std::string& path, const std::optional<std::string>& password,
                                        int32_t* code) {
    Ref<PresentationUIInfo> uiInfo = make<PresentationUIInfo>();
    if (password) uiInfo->m_psPassword = String::createFromUTF8(*password);
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<PresentationDocument> document =
        PPTReaderWriter::PresentationFromPPTFile(String::createFromUTF8(path).get(), error.get(), uiInfo.get());
    *code = error->GetErrorCode();
    return document;
}

// The slide show read with no password, then with the one given, then with those asked for; the
// password that opened it goes to kept.
Ref<PresentationDocument> openSlideShow(const CommandLine& commandLine, const std::string& path,
                                        std::optional<std::string>& kept) {
    int32_t code = 0;
    Ref<PresentationDocument> document = readSlideShow(path, std::nullopt, &code);
    if (document || code != PPTHelper::kPPTErrorPassword) {
        if (!document) failSlideShow(path, "damaged (not a readable slide show)");
        return document;
    }
    PasswordSource passwords(commandLine);
    std::optional<std::string> password;
    std::string problem;
    if (!passwords.Given(password, problem)) {
        failSlideShow(path, problem);
        return nullptr;
    }
    for (int attempt = 0; attempt <= kPasswordTries; ++attempt) {
        if (!password) {
            if (attempt == kPasswordTries || !PasswordSource::CanPrompt()) break;
            password = PasswordSource::Prompt(path, attempt > 0);
            if (!password) break;
        }
        document = readSlideShow(path, password, &code);
        if (document) {
            kept = std::move(password);
            return document;
        }
        PasswordSource::Wipe(*password);
        password.reset();
        if (code != PPTHelper::kPPTErrorPassword) break;
    }
    failSlideShow(path, code == PPTHelper::kPPTErrorPassword
                            ? "password-protected: the password is missing or wrong (give it with --password-file)"
                            : "damaged (not a readable slide show)");
    return nullptr;
}

}  // namespace

bool IsSlideShowOutput(const std::string& out) { return InputProbe::Extension(out) == ".ppt"; }

int Convert(const CommandLine& commandLine, const std::string& in, const std::string& out) {
    InputProbe probe = InputProbe::Probe(in);
    switch (probe.kind) {
        case InputProbe::Kind::Missing: return failSlideShow(in, "not found");
        case InputProbe::Kind::Unreadable: return failSlideShow(in, "cannot be read (" + probe.detail + ")");
        case InputProbe::Kind::Damaged: return failSlideShow(in, "damaged (" + probe.detail + ")");
        default: break;
    }
    if (!isBinarySlideShow(probe, in)) {
        if (PPTXFiles::IsPresentation(probe, in, commandLine))
            return failSlideShow(in,
                                 "a presentation package (PPTX) cannot be saved as .ppt: only a slide show read "
                                 "from a .ppt keeps the records a .ppt is written from");
        return failSlideShow(in, "not a slide show (.ppt): only a slide show converts to .ppt");
    }
    probe.compoundFile = nullptr;
    std::optional<std::string> password;
    Ref<PresentationDocument> document = openSlideShow(commandLine, in, password);
    if (!document) return kExitFailure;
    // What a password kept from others is not left readable to them once converted.
    if (password) FileReplacement::SetOwnerOnly(true);
    Ref<PresentationUIInfo> uiInfo = make<PresentationUIInfo>();
    if (password) uiInfo->m_psPassword = String::createFromUTF8(*password);
    Ref<ErrorOb> error = make<ErrorOb>();
    const bool saved = PPTReaderWriter::PresentationToPPTFile(document.get(), String::createFromUTF8(out).get(),
                                                              error.get(), uiInfo.get());
    if (password) PasswordSource::Wipe(*password);
    if (saved) return kExitSuccess;
    const std::string reason = error->ErrorString() ? error->ErrorString()->toUTF8() : std::string();
    return failSlideShow(out, "cannot be written" + (reason.empty() ? std::string() : " (" + reason + ")"));
}

}  // namespace tsr::PPTConvert

/*
 * Saves a binary slide show as a new .ppt. The probe turns away input that cannot be read or is of
 * another kind, PPTXFiles::ReadSlideShow opens the rest, and PPTReaderWriter writes it. The
 * password that opened the input travels from the read to the write and is let go right after.
 */
#include "cli/PPTConvert.h"

#include <cstdio>

#include "cli/CommandLine.h"
#include "cli/PPTFiles.h"
#include "cli/PPTXFiles.h"
#include "cli/TessaryCommands.h"
#include "engine/formats/InputProbe.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/FileOutputStream.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationUIInfo.h"

namespace tsr::PPTConvert {

namespace {

using TessaryCommands::Fail;
using TessaryCommands::kExitFailure;
using TessaryCommands::kExitSuccess;

}  // namespace

bool IsSlideShowOutput(const std::string& out) { return InputProbe::Extension(out) == ".ppt"; }

int Convert(const CommandLine& commandLine, const std::string& in, const std::string& out) {
    InputProbe probe = InputProbe::Probe(in);
    switch (probe.kind) {
        case InputProbe::Kind::Missing: return Fail(in, "not found");
        case InputProbe::Kind::Unreadable: return Fail(in, "cannot be read (" + probe.detail + ")");
        case InputProbe::Kind::Damaged: return Fail(in, probe.DamagedVerdict());
        default: break;
    }
    // A presentation package is still opened by RefuseConversion, so a damaged file or a wrong
    // password is reported ahead of the refusal itself.
    if (probe.kind != InputProbe::Kind::PPT && probe.kind != InputProbe::Kind::OlderPPT) {
        if (PPTXFiles::IsPresentation(probe, in, commandLine))
            return PPTXFiles::RefuseConversion(commandLine, in, probe, ".ppt");
        return Fail(in, TessaryCommands::ConversionRefusal(in, ".ppt"));
    }
    // ReadSlideShow starts again from the path, so nothing below needs the compound file the probe
    // holds.
    probe.ReleaseCompoundFile();
    Ref<String> password;
    // The password is filled in only when the slide show was opened with one; otherwise it stays
    // null and the writer gets none.
    Ref<PresentationDocument> document = PPTXFiles::ReadSlideShow(commandLine, in, &password);
    if (!document) return kExitFailure;
    // The writer refuses a slide show that did not read whole; the fault is the input's, and its
    // verdict the one cat and info give.
    if (PPTFiles::IsIncomplete(document.get())) return Fail(in, PPTFiles::kIncompleteCause);
    Ref<PresentationUIInfo> uiInfo = make<PresentationUIInfo>();
    uiInfo->m_psPassword = password;
    Ref<ErrorOb> error = make<ErrorOb>();
    const bool saved = PPTReaderWriter::PresentationToPPTFile(document.get(), String::createFromUTF8(out).get(),
                                                              error.get(), uiInfo.get());
    uiInfo->m_psPassword = nullptr;
    password = nullptr;
    if (saved) return kExitSuccess;
    const std::string reason = error->ErrorString() ? error->ErrorString()->toUTF8() : std::string();
    // A failure recorded while replacing the output file takes precedence; without one the
    // writer's own reason is given, or none when its text is empty.
    if (FileReplacement::LastFailure() != 0) return Fail(out, TessaryCommands::OutputFailure(out));
    return Fail(out, "cannot be written" + (reason.empty() ? std::string() : " (" + reason + ")"));
}

}  // namespace tsr::PPTConvert

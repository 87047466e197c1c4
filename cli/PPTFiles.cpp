/*
 * Reads binary slide shows and prints or writes what they hold. Read translates the reader's codes
 * so that a missing password can be told from a wrong one. Cat, Info and ConvertToText take a
 * presentation that is already read and answer the failure status, without a message, for a null
 * one. For an incomplete slide show the first two print what there is and then fail, while
 * ConvertToText refuses before writing.
 */
#include "cli/PPTFiles.h"

#include <cerrno>
#include <cstring>

#include "cli/PPTXFiles.h"
#include "cli/PresentationText.h"
#include "cli/TessaryCommands.h"
#include "engine/formats/InputProbe.h"
#include "engine/formats/ppt/PPTHelper_Read.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/ppt/PersistObjectDirectory.h"
#include "engine/formats/ppt/records/PPTPersistRecords.h"
#include "engine/formats/ppt/records/PPTSlideChoiceRecords.h"
#include "engine/formats/ppt/records/PPTSlideContainers.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/FileOutputStream.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationUIInfo.h"
#include "platform/foundation/Exception.h"

namespace tsr::PPTFiles {

namespace {

using TessaryCommands::Fail;
using TessaryCommands::kExitFailure;
using TessaryCommands::kExitSuccess;

// The flush comes first, so the part that was read is out before the verdict on it, and a failed
// write is reported in place of an incomplete read.
int finishSlideShowOutput(const std::string& path, PresentationDocument* presentation) {
    if (std::fflush(stdout) != 0) {
        std::fprintf(stderr, "tessary: standard output: cannot be written (%s)\n", std::strerror(errno));
        return kExitFailure;
    }
    // A slide show that did not read whole is never passed off as the whole of it.
    if (IsIncomplete(presentation)) return Fail(path, kIncompleteCause);
    return kExitSuccess;
}

// Null when the presentation, its info or a helper of the expected type is missing; the caller
// then has no live records to go through.
PPTReadWriteHelper* slideShowState(PresentationDocument* presentation) {
    PPTInfo* info = presentation ? presentation->m_pPPTInfo.get() : nullptr;
    return info ? cast<PPTReadWriteHelper>(info->m_pReadWriteHelper_.get()) : nullptr;
}

// The master containers of the live records: main masters and title masters.
std::string slideShowMasterLines(PresentationDocument* presentation) {
    // Without reader state both counts stay 0 and both lines are still printed.
    uint32_t mainMasters = 0, titleMasters = 0;
    if (PPTReadWriteHelper* state = slideShowState(presentation)) {
        for (const Ref<LiveRecordHolder>& holder : state->m_pLiveRecords) {
            // A record of another type gives a null choice, which leaves contained null and fails
            // both tests below, so it is passed over without being counted.
            auto* choice = cast<MasterOrSlideContainer>(holder->m_pPPTRecord.get());
            MSOfficeRecordBase* contained = choice ? choice->m_pContainedItem_.get() : nullptr;
            if (cast<MainMasterContainer>(contained)) ++mainMasters;
            else if (cast<SlideContainer>(contained)) ++titleMasters;
        }
    }
    return "main masters: " + std::to_string(mainMasters) + "\ntitle masters: " + std::to_string(titleMasters) + "\n";
}

}  // namespace

// To tell the causes of a failure apart the caller must pass an error object: with a null one the
// code counts as 0, and no case below applies.
Ref<PresentationDocument> Read(const std::string& path, const std::optional<std::string>& password, ErrorOb* error) {
    Ref<PresentationUIInfo> info = make<PresentationUIInfo>();
    if (password) info->m_psPassword = String::createFromUTF8(*password);
    Ref<PresentationDocument> presentation =
        PPTReaderWriter::PresentationFromPPTFile(String::createFromUTF8(path).get(), error, info.get());
    info->m_psPassword = nullptr;
    // Taken before SetErrorCode replaces it, so that the unknown-token test below still sees the
    // reader's own code.
    const int32_t code = error ? error->GetErrorCode() : 0;
    // The reader's one password code becomes kPasswordNeeded when none was given and
    // kWrongPassword when one was, so a caller knows whether to ask for the first time or again.
    if (!presentation && code == PPTHelper::kPPTErrorPassword && error)
        error->SetErrorCode(password ? kWrongPassword : kPasswordNeeded);
    // A document built from no records is not the file's.
    if (code == PPTHelper::kPPTErrorUnknownToken) return nullptr;
    return presentation;
}

// Relies on Read leaving the unknown-token code in error unchanged; every other code, and a null
// error, gets the general verdict.
std::string UnreadableCause(const ErrorOb* error) {
    if (error && error->GetErrorCode() == PPTHelper::kPPTErrorUnknownToken)
        return "damaged (its \"Current User\" stream names neither a plain nor an encrypted slide show)";
    return "damaged (the slide show's records do not read)";
}

bool IsIncomplete(PresentationDocument* presentation) { return PPTHelper::IsIncompletelyRead(presentation); }
const char* const kIncompleteCause = PPTHelper::kIncompleteCause;

// The probe's detail replaces the general protection name only for RC4 CryptoAPI, and only when it
// is not empty. The flush puts these lines ahead of any password prompt.
void PrintHeader(const std::string& path, const InputProbe& probe, std::FILE* out) {
    const std::string protection = probe.protection == InputProbe::Protection::RC4CryptoAPI && !probe.detail.empty()
                                       ? probe.detail
                                       : InputProbe::ProtectionName(probe.protection);
    std::fprintf(out, "file: %s\nformat: binary slide show (PPT)\npassword protection: %s\n", path.c_str(),
                 protection.c_str());
    std::fflush(out);
}

int Cat(const std::string& path, PresentationDocument* presentation) {
    if (!presentation) return kExitFailure;
    if (!PresentationText::Write(presentation, stdout)) {
        std::fprintf(stderr, "tessary: standard output: cannot be written (%s)\n", std::strerror(errno));
        return kExitFailure;
    }
    return finishSlideShowOutput(path, presentation);
}

int Info(const std::string& path, PresentationDocument* presentation) {
    if (!presentation) return kExitFailure;
    // The master counts come from the slide-show records, which the shared printer does not look
    // up itself, so they are passed in as finished lines.
    PresentationText::PrintInfo(presentation, stdout, slideShowMasterLines(presentation));
    return finishSlideShowOutput(path, presentation);
}

int ConvertToText(const std::string& in, const std::string& out, PresentationDocument* presentation,
                  const InputProbe& probe) {
    if (!presentation) return kExitFailure;
    // A damaged slide show's part is not written as if it were the whole.
    if (IsIncomplete(presentation)) return Fail(in, kIncompleteCause);
    // The probe goes along because its protection decides whether the text file is made readable
    // by its owner only.
    return PPTXFiles::WriteTextFile(presentation, out, probe);
}

}  // namespace tsr::PPTFiles

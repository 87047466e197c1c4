/*
 * Turns PPTX files, bytes or streams into a PresentationDocument that holds on to its package, and
 * builds a new one-slide presentation. File contents become bytes, bytes become a stream, and the
 * stream is routed by whether it is password protected; the encrypted route decrypts to bytes and
 * rejoins the unencrypted one. That route and a package already read both end in
 * presentationKeepingPackage, which decides whether the result is usable. The readers answer
 * failure with null, set an error code only for some causes, and stop any std::exception from
 * reaching the caller.
 */
#include <exception>

#include "engine/containers/CompoundFile.h"
#include "engine/containers/CompoundFileHelper.h"
#include "engine/containers/MSOffCryptoHelper.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/pptx/PPTXDocument.h"
#include "engine/formats/pptx/PPTXHelper_EmptyPackage.h"
#include "engine/formats/pptx/PPTXPresentation.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/formats/pptx/PPTXSlideBase.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/ReadProblem.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLReaderWriter_Password.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationUIInfo.h"
#include "engine/presentation/SlideBase.h"

namespace tsr::PPTXReaderWriter {

namespace {

void setPresentationErrorCode(ErrorOb* error, int32_t code) {
    if (error) error->SetErrorCode(code);
}

// The bytes as a stream for the reader given.
template <typename ReadStream>
Ref<PresentationDocument> presentationFromPPTXBytes(const Data* data, ReadStream read) {
    try {
        // The stream takes a 32-bit length, so a longer buffer is refused before the cast:
        // 4,294,967,296 bytes would otherwise become a length of 0.
        if (!data || data->length() == 0 || data->length() > UINT32_MAX) return nullptr;
        MemoryInputStream stream(data->bytes(), uint32_t(data->length()));
        return read(&stream);
    } catch (const std::exception&) {
    }
    return nullptr;
}

// What a package that read becomes: the presentation that keeps it. A part the reading needed that
// did not decompress or parse makes the package damaged, as it does for the other formats: read
// past, it left a slide empty or a layout's shapes out, and a save could not write it again.
Ref<PresentationDocument> presentationKeepingPackage(PPTXDocument* package, PresentationUIInfo* uiInfo,
                                                     ErrorOb* error) {
    if (!PPTXDocumentHasPresentationPart(package)) return nullptr;
    // The read problem is asked for after this build, so one recorded while building refuses the
    // presentation too.
    Ref<PresentationDocument> presentation = PresentationFromPPTXDocument(package);
    if (!presentation) return nullptr;
    if (const ReadProblem& problem = package->GetReadProblem()) {
        if (error) {
            error->SetError(String::fromUTF8(problem.text));
            error->SetErrorCode(problem.kind == ReadProblem::Kind::Unsupported ? kPPTXErrorUnsupported
                                                                               : kPPTXErrorDamaged);
        }
        return nullptr;
    }
    auto info = make<PPTInfo>();
    info->m_pPresentationUIInfo = uiInfo;
    presentation->m_pPPTInfo = info;
    presentation->m_pPPTXDocument = package;
    // Marked clean as the last step, so that filling in the fields above does not leave a just
    // opened document looking edited.
    presentation->SetClean(true);
    return presentation;
}

}  // namespace

Ref<PresentationDocument> NewPresentationForPPTX() {
    auto presentation = make<PresentationDocument>();
    // The former setting is put back before returning, so a return added in between would leave
    // internal calls allowed.
    const bool previous = presentation->SetInternalCallsAllowed(true);
    Slide* slide = presentation->NewSlide();
    presentation->m_pPPTInfo = make<PPTInfo>();
    presentation->m_pPPTXDocument = make<PPTXDocument>();
    // The empty package has to be set up before its presentation part is asked for below; the
    // model slide is then tied to a slide made in that part.
    PPTXHelper::SetupEmptyPPTXDocument(presentation->m_pPPTXDocument.get(), false);
    if (PPTXPresentation* parts = presentation->m_pPPTXDocument->GetPPTXPresentation())
        slide->m_pPPTXSlideBase = parts->NewSlide(0);
    presentation->SetInternalCallsAllowed(previous);
    return presentation;
}

Ref<PresentationDocument> PresentationFromPPTXFile(const String* path, ErrorOb* error, PresentationUIInfo* uiInfo) {
    try {
        if (!path) return nullptr;
        Ref<Data> data = RirizoReruzu::ReadDataFromFile(path);
        // The file read is not given the error object, so an unreadable file gives null and leaves
        // the error as it was.
        if (!data) return nullptr;
        return PresentationFromPPTXData(data.get(), error, uiInfo);
    } catch (const std::exception&) {
    }
    return nullptr;
}

Ref<PresentationDocument> PresentationFromPPTXData(const Data* data, ErrorOb* error, PresentationUIInfo* uiInfo) {
    return presentationFromPPTXBytes(
        data, [&](BaseBinaryInputStream* stream) { return PresentationFromPPTXStream(stream, error, uiInfo); });
}

Ref<PresentationDocument> PresentationFromUnencryptedPPTXData(const Data* data, ErrorOb* error,
                                                              PresentationUIInfo* uiInfo) {
    // Skips the password check, which is why decrypted bytes come in here: they go straight to the
    // package reader.
    return presentationFromPPTXBytes(data, [&](BaseBinaryInputStream* stream) {
        return PresentationFromUnencryptedPPTXStream(stream, error, uiInfo);
    });
}

Ref<PresentationDocument> PresentationFromPPTXStream(BaseBinaryInputStream* stream, ErrorOb* error,
                                                     PresentationUIInfo* uiInfo) {
    try {
        if (!stream) return nullptr;
        // The same stream goes on to either reader, so both depend on the state this check leaves
        // it in.
        if (OpenXMLHelper::IsStreamPasswordProtected(stream, error))
            return PresentationFromEncryptedPPTXStream(stream, error, uiInfo);
        return PresentationFromUnencryptedPPTXStream(stream, error, uiInfo);
    } catch (const std::exception&) {
    }
    return nullptr;
}

bool PPTXDocumentHasPresentationPart(PPTXDocument* document) {
    PPTXPresentation* parts = document ? document->GetPPTXPresentation() : nullptr;
    // XML without a root tag counts as no presentation part, just as a null document does.
    return parts && parts->m_pPresentationXML_ && parts->m_pPresentationXML_->GetRootTag();
}

Ref<PresentationDocument> PresentationFromUnencryptedPPTXStream(BaseBinaryInputStream* stream, ErrorOb* error,
                                                                PresentationUIInfo* uiInfo) {
    try {
        if (!stream) return nullptr;
        auto package = make<PPTXDocument>();
        if (!package->ReadFromStream(stream)) return nullptr;
        // The local reference keeps the package alive during the build; on success the
        // presentation holds it, otherwise it is let go here.
        return presentationKeepingPackage(package.get(), uiInfo, error);
    } catch (const std::exception&) {
    }
    return nullptr;
}

Ref<PresentationDocument> PresentationFromReadPPTXPackage(PPTXDocument* package, PresentationUIInfo* uiInfo,
                                                          ErrorOb* error) {
    try {
        if (!package) return nullptr;
        // The package was read by the caller, yet it passes the same tests for a presentation part
        // and a read problem as one read here.
        return presentationKeepingPackage(package, uiInfo, error);
    } catch (const std::exception&) {
    }
    return nullptr;
}

Ref<PresentationDocument> PresentationFromEncryptedPPTXStream(BaseBinaryInputStream* stream, ErrorOb* error,
                                                              PresentationUIInfo* uiInfo) {
    try {
        if (!stream) return nullptr;
        const String* password = uiInfo ? uiInfo->m_psPassword.get() : nullptr;
        // No UI info, no password and an empty password all count as not yet asked, with a code
        // distinct from a wrong password.
        if (RirizoReruzu::IsEmptySafe(password)) {
            setPresentationErrorCode(error, kPPTXErrorPasswordNeeded);
            return nullptr;
        }
        Ref<CompoundFile> file = CompoundFileHelper::ReadCompoundFileFromStream(stream, error);
        if (!file) return nullptr;
        // Checked before decrypting, so that a wrong password gets its own code instead of failing
        // later as an unreadable package.
        if (!OpenXMLReaderWriter::CheckOpenXMLPasswordWithAESEncryption(file.get(), password, nullptr)) {
            setPresentationErrorCode(error, kPPTXErrorWrongPassword);
            return nullptr;
        }
        Ref<MutableData> package = MSOffCryptoHelper::GetDecryptedData(file.get(), password, nullptr);
        if (!package) return nullptr;
        Ref<PresentationDocument> presentation = PresentationFromUnencryptedPPTXData(package.get(), error, uiInfo);
        // The package keeps the encrypted container it came from, which would otherwise lose this
        // function's reference on return.
        if (presentation && presentation->m_pPPTXDocument) presentation->m_pPPTXDocument->m_pCompoundFile = file;
        return presentation;
    } catch (const std::exception&) {
    }
    return nullptr;
}

}  // namespace tsr::PPTXReaderWriter

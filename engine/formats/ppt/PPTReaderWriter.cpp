#include "engine/formats/ppt/PPTReaderWriter.h"

#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"

namespace tsr::PPTReaderWriter {
namespace {

void setBinarySlideShowUnavailable(ErrorOb* error) {
    if (!error) return;
    error->SetError(String::literal(u"binary slide-show files cannot be opened or saved yet"));
    error->SetErrorCode(kPPTErrorNotAvailable);
}

}  // namespace

void ReadAnimationIfNeeded(ExtTimeNodeContainer*, OfficeBinaryTraverserBase*) {}

Ref<PresentationDocument> PresentationFromPPTFile(const String*, ErrorOb* error, PresentationUIInfo*) {
    setBinarySlideShowUnavailable(error);
    return nullptr;
}

Ref<PresentationDocument> PresentationFromPPTData(const Data*, ErrorOb* error, PresentationUIInfo*) {
    setBinarySlideShowUnavailable(error);
    return nullptr;
}

bool PresentationToPPTFile(PresentationDocument*, const String*, ErrorOb* error, PresentationUIInfo*) {
    setBinarySlideShowUnavailable(error);
    return false;
}

Ref<Data> PresentationToPPTData(PresentationDocument*, ErrorOb* error, PresentationUIInfo*) {
    setBinarySlideShowUnavailable(error);
    return nullptr;
}

}  // namespace tsr::PPTReaderWriter

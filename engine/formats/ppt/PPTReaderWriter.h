#pragma once
// The way in and out of the presentation model for binary slide-show files. Not there yet: every
// operation fails, with kPPTErrorNotAvailable and a message in the error object, so a caller tells
// the user rather than see an empty presentation.
#include <cstdint>

#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"

namespace tsr {

class ErrorOb;
class ExtTimeNodeContainer;
class OfficeBinaryTraverserBase;
class PresentationDocument;
class PresentationUIInfo;
class String;

namespace PPTReaderWriter {

// Apart from the password codes 0x8000 to 0x8003 that make the document item ask for a password.
inline constexpr int32_t kPPTErrorNotAvailable = 0x8011;

Ref<PresentationDocument> PresentationFromPPTFile(const String* path, ErrorOb* error, PresentationUIInfo* uiInfo);
Ref<PresentationDocument> PresentationFromPPTData(const Data* data, ErrorOb* error, PresentationUIInfo* uiInfo);
bool PresentationToPPTFile(PresentationDocument* presentation, const String* path, ErrorOb* error,
                           PresentationUIInfo* uiInfo);
Ref<Data> PresentationToPPTData(PresentationDocument* presentation, ErrorOb* error, PresentationUIInfo* uiInfo);

// A node of a slide's animation timing tree, handed over as the slide's records are walked, before
// the node's own children. Not there yet: slides' animations are not built, so it does nothing.
void ReadAnimationIfNeeded(ExtTimeNodeContainer* node, OfficeBinaryTraverserBase* traverser);

// ---- the application's names for these operations (defined in Classes/TsrAdaptors.cpp)
Ref<PresentationDocument> documentFromData(const Data* data, ErrorOb* error, PresentationUIInfo* uiInfo);
Ref<Data> dataFromDocument(PresentationDocument* presentation, ErrorOb* error, PresentationUIInfo* uiInfo);

}  // namespace PPTReaderWriter
}  // namespace tsr

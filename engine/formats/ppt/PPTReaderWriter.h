#pragma once
// The way in and out of the presentation model for binary slide-show files. Opening reads the
// file's records and builds the model (PPTHelper_Read.h); saving writes the kept records back
// (PPTHelper_Write.h).
#include <cstdint>

#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryOutputStream;
class ErrorOb;
class ExtTimeNodeContainer;
class MapDoubleToObject;
class OfficeBinaryTraverserBase;
class PPTReadWriteHelper;
class PPTTraverser;
class PresentationDocument;
class PresentationUIInfo;
class Slide;
class SlideShowSlideInfoAtom;
class String;

namespace PPTReaderWriter {

// Apart from the password codes 0x8000 to 0x8003 that make the document item ask for a password.
inline constexpr int32_t kPPTErrorNotAvailable = 0x8011;

Ref<PresentationDocument> PresentationFromPPTFile(const String* path, ErrorOb* error, PresentationUIInfo* uiInfo);
Ref<PresentationDocument> PresentationFromPPTData(const Data* data, ErrorOb* error, PresentationUIInfo* uiInfo);
// ---- saving and new presentations: the writers refuse, with a reason in the error object, a
// document that holds no slide-show records (one read from a package) or was not read completely.
// The stream and data roads always write plain; the file road writes encrypted a document read
// encrypted and saved with a password.
Ref<PresentationDocument> NewPresentationForPPT();
bool PresentationToPPTFile(PresentationDocument* presentation, const String* path, ErrorOb* error,
                           PresentationUIInfo* uiInfo);
bool PresentationToPPTStream(PresentationDocument* presentation, BaseBinaryOutputStream* stream, ErrorOb* error,
                             PresentationUIInfo* uiInfo);
Ref<Data> PresentationToPPTData(PresentationDocument* presentation, ErrorOb* error, PresentationUIInfo* uiInfo);

// The notes master and the notes pages from the live notes containers: the first container whose
// slide id names a main master (or, failing that, the first master's id 0x80000000) becomes the
// notes master; each container whose slide id names a slide becomes that slide's notes page. A
// container of an unknown slide stays out of the model; its record is kept.
void SetupPPTNotesSlideForSlides(PresentationDocument* document, PPTReadWriteHelper* state, PPTTraverser* traverser,
                                 MapDoubleToObject* ids);
// The slide's transition from its slide-show atom. Not there yet: it does nothing.
void ReadTransition_(SlideShowSlideInfoAtom* atom, Slide* slide);

// A node of a slide's animation timing tree, handed over as the slide's records are walked, before
// the node's own children. Not there yet: slides' animations are not built, so it does nothing.
void ReadAnimationIfNeeded(ExtTimeNodeContainer* node, OfficeBinaryTraverserBase* traverser);

// ---- the application's names for these operations (defined in Classes/TsrAdaptors.cpp)
Ref<PresentationDocument> documentFromData(const Data* data, ErrorOb* error, PresentationUIInfo* uiInfo);
Ref<Data> dataFromDocument(PresentationDocument* presentation, ErrorOb* error, PresentationUIInfo* uiInfo);

}  // namespace PPTReaderWriter
}  // namespace tsr

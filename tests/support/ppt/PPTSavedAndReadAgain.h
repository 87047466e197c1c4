#pragma once
// A slide show saved as .ppt and read again, for the tests of what an edit leaves in the file.
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "platform/foundation/Data.h"

namespace tsr::testing {

// Null when the save or the reading fails.
inline Ref<PresentationDocument> PPTSavedAndReadAgain(PresentationDocument* document) {
    ErrorOb error;
    Ref<Data> saved = PPTReaderWriter::PresentationToPPTData(document, &error, nullptr);
    if (!saved) return nullptr;
    return PPTReaderWriter::PresentationFromPPTData(saved.get(), &error, nullptr);
}

}  // namespace tsr::testing

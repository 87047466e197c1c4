#pragma once
// Saving slide shows: the "PowerPoint Document" stream written again from the live records (every
// persist object, then a persist directory and a user edit for each user edit the file had), the
// "Current User" atom, the pictures and a new summary property set, in a compound file with the
// slide-show root class. Persist ids are kept; offsets, lengths and the user-edit chain are
// computed afresh on every save.
//
// The file road writes encrypted when the document was read encrypted and a password is given
// for the save; the stream road always writes plain. Both refuse a document without a document
// container among its live records and one that was not read completely.
#include <cstdint>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryOutputStream;
class CompoundFileStream;
class ErrorOb;
class FILE_TIME_;
class PPTInfo;
class PersistDirectoryAtom;
class PresentationDocument;
class PresentationUIInfo;
class String;
class SummaryInformation;

namespace PPTHelper {

// Apart from the reading codes: a document the writer cannot write (no document container, not
// read completely, a stream past 4 GiB); the error object's text says which.
inline constexpr int32_t kPPTErrorCannotSave = 0x8012;

bool WritePresentationToPPTFile(PresentationDocument* document, const String* path, ErrorOb* error,
                                PresentationUIInfo* uiInfo);
// The stream road: the same streams, never encrypted, written as a compound file into stream.
bool WritePresentationToPPTStream(PresentationDocument* document, BaseBinaryOutputStream* stream, ErrorOb* error,
                                  PresentationUIInfo* uiInfo);

// Each builds one stream in memory and answers a compound-file stream owning its bytes, or none
// when building failed (for the pictures: also when there are none).
Ref<CompoundFileStream> CreatePictureDataCompoundFileStream(PresentationDocument* document);
Ref<CompoundFileStream> CreatePowerPointDocumentCompoundFileStream(PresentationDocument* document, bool encrypt);
Ref<CompoundFileStream> CreateCurrentUserCompoundFileStream(PresentationDocument* document);
Ref<CompoundFileStream> CreateSummaryInfoCompoundFileStream(PresentationDocument* document);

// The live records, then a directory and a user edit per kept user edit; sets the Current User
// atom's offset to the last user edit. False when a record failed to write or an offset would
// not fit the format's 32 bits.
bool WriteDocument(BaseBinaryOutputStream* stream, PPTInfo* info, bool encrypt);
bool WriteCurrentUser(BaseBinaryOutputStream* stream, PPTInfo* info);
// The directory of the records written at offsets under persistIds, in that order: consecutive
// ids share an entry, of at most the 4,095 offsets its count can hold.
void SetupPersistDirectoryAtom(PersistDirectoryAtom* directory, const std::vector<uint32_t>& offsets,
                               const std::vector<uint32_t>& persistIds, uint32_t count);
Ref<SummaryInformation> CreateSummaryInformation();
Ref<FILE_TIME_> CreateCurrentTimeFileTime();

// The built-in blank presentation, read through the stream road: one empty slide on a master
// with a title and a body, a notes master, no notes.
Ref<PresentationDocument> CreateBlankPPT_();
// The built-in file's bytes.
const uint8_t* BlankPPTBytes(uint32_t* length);

}  // namespace PPTHelper
}  // namespace tsr

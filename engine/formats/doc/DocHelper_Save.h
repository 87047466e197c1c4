#pragma once
// DocHelper's saving of an in-memory DOC file: the WordDocument, table and Data streams filled in
// a fixed order, encrypted when a password is given, and stored in a compound file.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryOutputStream;
class DOCDocument;
class DocumentUIInfo;
class ErrorOb;
class MutableData;
class String;

namespace DocHelper {

// Writes the file at path. With a document kept from reading by path, its other streams are saved
// again unchanged (a missing one of the three is added); a kept file that cannot take the streams
// fails the save with a reason rather than lose the others, and stays kept. A password in info
// (may be none) encrypts the streams with a fresh salt. The target is replaced only by a complete
// file: any failure leaves what was at the path.
bool WriteDOCDocumentToDOCFile(DOCDocument* document, const String* path, ErrorOb* error, DocumentUIInfo* info);
// The bytes of a new compound file holding the three streams (no Data stream when it is empty);
// none on failure.
Ref<MutableData> WriteDOCDocumentToDOCData(DOCDocument* document, ErrorOb* error, DocumentUIInfo* info);
// Fills the three streams; encryptionHeader (may be none) leads the table stream.
bool WriteDocument(DOCDocument* document, BaseBinaryOutputStream* wordDocument, BaseBinaryOutputStream* tableStream,
                   BaseBinaryOutputStream* dataStream, Object* encryptionHeader);
// An RC4 header of either kind writes itself; anything else writes nothing and succeeds.
bool WriteEncryptionHeaderIfNecessary(Object* encryptionHeader, BaseBinaryOutputStream* tableStream);
// The Data stream bytes the document holds, padded to a multiple of 4096; nothing without any.
bool WriteDataStream(DOCDocument* document, BaseBinaryOutputStream* dataStream);

}  // namespace DocHelper
}  // namespace tsr

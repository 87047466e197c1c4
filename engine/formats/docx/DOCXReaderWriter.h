#pragma once
// The way in and out of the rich-text model for WordprocessingML packages: a new document with a
// package behind it, a document read from a file, bytes or a stream, and a document written to a
// file or bytes.
//
// Reading goes through a DOCXDocument, which the new document keeps: later edits of the model are
// written into its part trees, and saving writes that package again (a document without one gets
// one built from its model at its first save, and keeps it). A package arrives as a zip archive
// or, password-protected, as a compound file holding the encrypted package; every compound file
// takes the password road, a binary word-processing file included. A protected package keeps its
// compound file, and every save seals the new package into it again under the information
// object's password, with fresh keys and salts; without a password such a save fails rather than
// write the document in the clear.
//
// The read and write operations catch whatever is raised below them and answer null (false). The
// error object receives a code only on the password road: kDOCXErrorPasswordNeeded when the
// information object carries no password for a compound file, kDOCXErrorWrongPassword when the
// password does not open it. Writers leave the document's internal-calls setting as they found
// it, however they end; files are replaced through a temporary file, so a failed save leaves the
// old one as it was.
#include <cstdint>

#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryInputStream;
class Document1;
class DocumentUIInfo;
class DOCXDocument;
class ErrorOb;
class PaperInfo;
class String;

namespace DOCXReaderWriter {

inline constexpr int32_t kDOCXErrorPasswordNeeded = 0x8000;
inline constexpr int32_t kDOCXErrorWrongPassword = 0x8002;

// A new empty document with its drawing write-back object, the paper when given (else the
// model's default), and a package built for it; not marked dirty.
Ref<Document1> NewDocumentForDOCX(PaperInfo* paper);

// --- reading --------------------------------------------------------------------------------
// The information object's m_psPassword opens a protected package; it may be null for a plain one.
// A document read is clean and has no time of last change.
Ref<Document1> DocumentFromDOCXFile(const String* path, ErrorOb* error, DocumentUIInfo* info);
Ref<Document1> DocumentFromDOCXData(const Data* data, ErrorOb* error, DocumentUIInfo* info);
Ref<Document1> DocumentFromDOCXStream(BaseBinaryInputStream* stream, ErrorOb* error, DocumentUIInfo* info);
Ref<Document1> DocumentFromUnencryptedDOCXStream(BaseBinaryInputStream* stream, ErrorOb* error, DocumentUIInfo* info);
Ref<Document1> DocumentFromEncryptedDOCXStream(BaseBinaryInputStream* stream, ErrorOb* error, DocumentUIInfo* info);
// The data must be a zip package.
Ref<Document1> DocumentFromUnencryptedDOCXData(const Data* data, ErrorOb* error, DocumentUIInfo* info);
// The document of a package read; the document keeps the package.
Ref<Document1> DocumentFromDOCXDocument(DOCXDocument* document);

// --- writing --------------------------------------------------------------------------------
// A successful save marks the document clean, keeping its time of last change, unless the
// information object asks otherwise.
bool DocumentToDOCXFile(Document1* model, const String* path, ErrorOb* error, DocumentUIInfo* info);
Ref<Data> DocumentToDOCXData(Document1* model, ErrorOb* error, DocumentUIInfo* info);
// The kept package sealed into the compound file it keeps, under the information's password.
bool DocumentToEncryptedDOCXFile(Document1* model, const String* path, ErrorOb* error, DocumentUIInfo* info);
Ref<Data> DocumentToEncryptedDOCXData(Document1* model, ErrorOb* error, DocumentUIInfo* info);

// A new package holding the model (owned by the caller); none when it cannot be built.
Ref<DOCXDocument> DOCXDocumentFromDocument(Document1* model);
// The same with the prefix the word-processing elements are written with.
Ref<DOCXDocument> DOCXDocumentFromDocumentEx(Document1* model, const String* prefix);
// A package of the model for one save, then dropped: its body is held as markup, so that only
// the last block stays a tree, and no model node is linked to it.
Ref<DOCXDocument> DOCXDocumentForOneSave(Document1* model);

// ---- the application's names for these operations (defined in Classes/TsrAdaptors.cpp)
Ref<Document1> documentFromFile(const String* path, ErrorOb* error, DocumentUIInfo* info);
Ref<Document1> documentFromData(const Data* data, ErrorOb* error, DocumentUIInfo* info);
Ref<Data> dataFromDocument(Document1* model, ErrorOb* error, DocumentUIInfo* info);

}  // namespace DOCXReaderWriter
}  // namespace tsr

#pragma once
// DocHelper's reading of a whole DOC file: the streams of its compound file, the FIB (which
// decrypts the streams of a protected file), then every table and the text, in a fixed order.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryInputStream;
class CompoundFile;
class DOCDocument;
class Data;
class DocumentUIInfo;
class ErrorOb;
class String;

namespace DocHelper {

// The file at path read as one compound file; a document read so keeps it (m_pCompoundFile_),
// decrypted when the file was protected. drawingInfo may be none, and so may info (which carries
// the password) and error.
Ref<DOCDocument> ReadDOCDocumentFromDOCFileNew(const String* path, ErrorOb* error, Object* drawingInfo,
                                               DocumentUIInfo* info);
// As the path entry, from a compound file already read (the program's probe reads it to tell the
// format): the document keeps it, and its streams are decrypted in place when it is protected,
// so a file that failed to open (a wrong password) is not to be handed on again.
Ref<DOCDocument> ReadDOCDocumentFromCompoundFile(CompoundFile* file, ErrorOb* error, Object* drawingInfo,
                                                 DocumentUIInfo* info);
// ---- reading for the text alone
// As ReadDOCDocumentFromCompoundFile, with every check and password answer of that read except
// those of the character runs, which are not read: what the main story's plain text needs (the
// text, the pieces, the paragraph runs that tell a row end from a cell end, the story layout) at a
// fraction of the memory. The document says so (m_bReadForTextOnly_) and is not saved.
Ref<DOCDocument> ReadDOCDocumentTextFromCompoundFile(CompoundFile* file, ErrorOb* error, DocumentUIInfo* info);
// The same from the file at path, as ReadDOCDocumentFromDOCFileNew reads it.
Ref<DOCDocument> ReadDOCDocumentTextFromDOCFile(const String* path, ErrorOb* error, DocumentUIInfo* info);
// ---- end of reading for the text alone
// ---- reading for printing
// As ReadDOCDocumentTextFromCompoundFile, for a document that is printed and dropped: where every
// piece has one width the text is not copied out of the file but left where it lies
// (m_TextInFile_), and the streams' pages of a mapped file are kept for the printing. When that
// layout is the file's own and the paragraph runs already lie in it, they are not remapped.
Ref<DOCDocument> ReadDOCDocumentForPrintFromCompoundFile(CompoundFile* file, ErrorOb* error, DocumentUIInfo* info);
// ---- end of reading for printing
// The bytes of a compound file in memory; each stream is extracted on its own and the document
// keeps no compound file.
Ref<DOCDocument> ReadDOCDocumentFromDOCData(const Data* data, ErrorOb* error, Object* drawingInfo,
                                            DocumentUIInfo* info);
// As the data entry, each stream extracted from the file at path.
Ref<DOCDocument> ReadDOCDocumentFromDOCFile(const String* path, ErrorOb* error, Object* drawingInfo,
                                            DocumentUIInfo* info);
// The common worker. The streams' bytes are decrypted in place when the file is protected, so
// they must be the caller's own. Either table stream may be none, and so may the Data stream.
Ref<DOCDocument> DoReadDOCDocumentFromDOC(BaseBinaryInputStream* wordDocument, BaseBinaryInputStream* table0,
                                          BaseBinaryInputStream* table1, Data* dataStream, ErrorOb* error,
                                          Object* drawingInfo, DocumentUIInfo* info);
// Hands the pictures of the blip store, whose records lie in the WordDocument stream, to the
// drawing-property object (an OfficeProtocolInfo), one list entry per store entry. Nothing without
// drawings or such an object; a picture that raises while read ends the list, false.
bool SetupImagesFromPicturesData(const uint8_t* bytes, uint32_t length, Object* drawingInfo, DOCDocument* document);

// ---- pages of a mapped file let go while a document is read
// The resident pages of a stream the reader is done with, where the stream lies in a mapped
// file and the pages still hold the file's content: reading them again brings them back, so the
// reader may call this whenever what it has read is held elsewhere. Nothing for other streams.
void ReleaseReadStreamPages(BaseBinaryInputStream* stream);
// The same for the bytes [offset, offset + length) of the stream only (whole pages inside them).
void ReleaseReadStreamRange(BaseBinaryInputStream* stream, uint64_t offset, uint64_t length);
// ---- end of pages of a mapped file

}  // namespace DocHelper
}  // namespace tsr

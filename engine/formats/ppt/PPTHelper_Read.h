#pragma once
// Opening slide-show files: the Current User atom, the user-edit chain and its persist
// directories, the persist objects read as live records, the RC4 CryptoAPI decryption of a
// password-protected document, and the presentation model built from the records.
//
// The file road (a path) decrypts; the stream road (data, a stream) never looks at the header
// token and reads every document as plain records. A document whose chain or persist objects did
// not all read gets kPPTErrorIncomplete and is marked incompletely read, which the writers refuse
// to save: what did not read would be lost.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryInputStream;
class CompoundFile;
class CryptSession10Container;
class DocumentContainer;
class ErrorOb;
class ObjectRef;
class PPTInfo;
class PPTReadWriteHelper;
class PersistDirectoryAtom;
class PersistObjectDirectory;
class PresentationDocument;
class PresentationUIInfo;
class String;
class UserEditAtom;

namespace PPTHelper {

inline constexpr int32_t kPPTErrorIncomplete = 0x8001;
inline constexpr int32_t kPPTErrorPassword = 0x8002;
inline constexpr int32_t kPPTErrorUnknownToken = 0x8003;
inline constexpr uint32_t kPlainHeaderToken = 0xE391C05F;
inline constexpr uint32_t kEncryptedHeaderToken = 0xF3D1C4DF;

// The header token of a slide show's "Current User" stream, when the stream is long enough to hold
// one (PPTHelper_Probe.cpp).
std::optional<uint32_t> CurrentUserHeaderToken(CompoundFile* file);
// The key size in bits of the encryption session the newest user edit names; 0 when the chain or
// the session cannot be read.
uint32_t EncryptionSessionKeyBits(CompoundFile* file);

// The path of one of the slide show's streams ("Current User", "PowerPoint Document", "Pictures")
// in the file: at the root, or, in a file saved in the 95 format with a copy in the 1997 format,
// in the "PP97_DUALSTORAGE" storage that holds the copy (the root's streams are then the older
// format's, which this reader does not read).
Ref<String> SlideShowStreamPath(const CompoundFile* file, std::u16string_view stream);
// A compound file of the 4.0 format ("PP40" at its root) and none of the 1997 format.
bool IsOlderSlideShowOnly(const CompoundFile* file);

Ref<PresentationDocument> ReadPresentationFromPPTFile(const String* path, ErrorOb* error, PresentationUIInfo* uiInfo);
Ref<PresentationDocument> ReadPresentationFromPPTStream(BaseBinaryInputStream* stream, ErrorOb* error,
                                                        PresentationUIInfo* uiInfo);
Ref<PresentationDocument> ReadPresentationFromPPTData(const Data* data, ErrorOb* error, PresentationUIInfo* uiInfo);
// A document the readers above marked incompletely read: what did not read is missing from it, so
// it is refused wherever it is opened, with kIncompleteCause, and never passed off as the whole.
bool IsIncompletelyRead(PresentationDocument* presentation);
inline constexpr const char* kIncompleteCause = "damaged: part of the file could not be read";

// Walks the chain from the Current User atom's offset, filling the state's user edits oldest
// first; hands out the merged directory and the oldest user edit. False when an atom of the chain
// did not read, or the chain leaves the stream; a chain that comes back to an offset already
// visited ends there, whole.
bool CreateAndReadUserEditAtomAndPersistObjectDirector(BaseBinaryInputStream* documentStream,
                                                       ObjectRef* directoryHolder, ObjectRef* userEditHolder,
                                                       PPTReadWriteHelper* state);
// From the directories of the chain, newest first.
Ref<PersistObjectDirectory> CreatePersistObjectDirectory(const std::vector<Ref<PersistDirectoryAtom>>& directories);

// Reads the persist objects the document names, each at its own offset, and registers those that
// read as live records in the fixed order the writer relies on. Answers whether all of them read.
bool ReadDocument(BaseBinaryInputStream* documentStream, UserEditAtom* userEdit, PersistObjectDirectory* directory,
                  PPTReadWriteHelper* state);
// Its steps: the document container, then what it names (the notes master, the handout master,
// the masters, the slides, the notes pages, the controls, the embedded and the linked objects and
// the macro project). Each answers whether all of its objects read.
bool ReadDocumentPart2(BaseBinaryInputStream* stream, UserEditAtom* userEdit, PersistObjectDirectory* directory,
                       PPTReadWriteHelper* state);
bool ReadDocumentPart3(BaseBinaryInputStream* stream, DocumentContainer* document, PersistObjectDirectory* directory,
                       PPTReadWriteHelper* state);
bool ReadDocumentPart4(BaseBinaryInputStream* stream, DocumentContainer* document, PersistObjectDirectory* directory,
                       PPTReadWriteHelper* state);
bool ReadDocumentPart5(BaseBinaryInputStream* stream, DocumentContainer* document, PersistObjectDirectory* directory,
                       PPTReadWriteHelper* state);
bool ReadDocumentPart6(BaseBinaryInputStream* stream, DocumentContainer* document, PersistObjectDirectory* directory,
                       PPTReadWriteHelper* state);
bool ReadDocumentPart7(BaseBinaryInputStream* stream, DocumentContainer* document, PersistObjectDirectory* directory,
                       PPTReadWriteHelper* state);
bool ReadDocumentPart8(BaseBinaryInputStream* stream, DocumentContainer* document, PersistObjectDirectory* directory,
                       PPTReadWriteHelper* state);
bool ReadDocumentPart9(BaseBinaryInputStream* stream, DocumentContainer* document, PersistObjectDirectory* directory,
                       PPTReadWriteHelper* state);
bool ReadDocumentPart10(BaseBinaryInputStream* stream, DocumentContainer* document, PersistObjectDirectory* directory,
                        PPTReadWriteHelper* state);
bool ReadDocumentPart11(BaseBinaryInputStream* stream, DocumentContainer* document, PersistObjectDirectory* directory,
                        PPTReadWriteHelper* state);

// The encrypted road: verifies the password against the session record the user edit names,
// decrypts the persist objects in documentBytes and the pictures in picturesBytes (both in
// place), and reads the document. False when the password does not verify (nothing decrypted
// then). *complete tells whether every persist object read.
bool ReadDocumentEncrypted(uint8_t* documentBytes, uint32_t documentLength, UserEditAtom* userEdit,
                           PersistObjectDirectory* directory, PPTInfo* info, uint8_t* picturesBytes,
                           uint32_t picturesLength, bool* complete);
// The session's header is one this reader can use: a salt of 16 bytes, a key of 40 to 128 bits
// (0 meaning 40) and a verifier hash of 1 to 20 bytes.
bool IsUsableRC4CryptoAPISession(const CryptSession10Container* session);
// Whether the password opens the session's verifier.
bool CheckPasswordRC4CryptoAPI(const CryptSession10Container* session, const String* password);
// Decrypts (or, the cipher being its own inverse, encrypts) the records of a "Pictures" stream in
// place, piece by piece as the format lays them out: the header, then (for a record whose type
// and first word give it a fixed part of n bytes) n - 1 bytes, 1 byte and the rest, else the body
// as one piece, each piece with a fresh key stream. encrypting says which bytes hold the clear
// header. The pass stops at a record shorter than its fixed part or running past the stream;
// false then.
bool CryptPicturesRC4CryptoAPI(const CryptSession10Container* session, const String* password, uint8_t* bytes,
                               uint32_t length, bool encrypting);
// A new session for saving with another password than the one the document was opened with: the
// old session's version, flags, algorithms and key size, a fresh salt and verifier made for the
// password. None without a password or a usable old session. A file written with the old session
// and new keys would have a verifier that disagrees with its keys.
Ref<CryptSession10Container> CreateCryptSession10ContainerForPassword(const CryptSession10Container* session,
                                                                      const String* password);
// Encrypts a "Pictures" stream built for saving in place; false without a stream or a password.
bool EncryptPicturesStreamRC4CryptoAPI(Object* picturesStream, PPTInfo* info);
// Encrypts length bytes in place with the key of the block; false, and nothing changed, without
// a password.
bool EncryptByteArrayRC4CryptoAPI(const CryptSession10Container* session, PPTInfo* info, uint32_t blockNumber,
                                  uint32_t length, uint8_t* bytes);

}  // namespace PPTHelper
}  // namespace tsr

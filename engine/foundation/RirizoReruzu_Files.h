#pragma once
// The engine's file layer: file-name validity, existence and size, deleting
// and moving, whole-file reads and writes, paths, stub and extension, and the
// extension / MIME-type table. None of these raises: failures answer false or
// null.
#include <cstdint>

#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"

namespace tsr {

class MemoryInputStream;
class ObjectRef;

namespace RirizoReruzu {

// False for " * / : < > ? \ | and for the C0 control characters (U+0000 to
// U+001F), which file systems or the names built from them do not survive.
bool ValidFilenameCharacter(char16_t character);
// False for a null or empty name, for "." and "..", and for a name holding an
// invalid character.
bool ValidFilename(const String* name);
// Every invalid character, and each full stop of "." or "..", becomes "_";
// an empty name becomes "_". Null for a null name.
Ref<String> GetValidFilename(const String* name);

bool FileExists(const String* path);
bool FolderExists(const String* path);
// *isFolder is set only when something exists.
bool FileOrFolderExists(const String* path, bool* isFolder);
// The size in bytes; 0 when it cannot be had or does not fit 32 bits (such a
// file is refused, never read as the remainder of its size).
uint32_t GetFileLength(const String* path);

// True when nothing is at the path (any more); false, deleting nothing, when
// the path names the other kind of item.
bool DeleteFile(const String* path);
bool DeleteFolder(const String* path);
// False when something already exists at the destination. flag is not used.
bool MoveFile(const String* sourcePath, const String* destinationPath, bool flag);
bool MoveFolder(const String* sourcePath, const String* destinationPath);

Ref<Data> ReadDataFromFile(const String* path);
// Replaces the file through a temporary file in the same folder: a failure
// leaves the previous file as it was.
bool WriteDataToFile(const Data* data, const String* path);
// The bytes decoded as ASCII; null when unreadable or not ASCII.
Ref<String> ReadStringFromASCIIFile(const String* path);
// The whole file in one owned buffer; null for an empty, missing, unreadable
// or over-large file.
Ref<MemoryInputStream> StreamFromFile(const String* path);

// A mutable copy ending in "/"; "/" for a null or empty path.
Ref<MutableString> AddFileDelim(const String* path);
// A copy without one trailing "/".
Ref<String> RemoveFileDelim(const String* path);
// The index of the last "/" or "\" before from; -1 when there is none.
int32_t ReverseFindFileDelimFrom(const String* path, int32_t from);
int32_t ReverseFindFileDelim(const String* path);
// The text after the last delimiter, or a copy of the whole path.
Ref<String> FileNameFromFilePath(const String* path);

// Splits at the last full stop of the whole string; false when there is none
// (the stub is then the whole name and the extension empty).
bool DoSplitFile(const String* name, MutableString* stub, MutableString* extension);
bool SplitFile_(const String* name, ObjectRef* stub, ObjectRef* extension);
// Null when the name has no full stop.
Ref<String> GetFileExtension(const String* name);
Ref<String> GetFileStub(const String* name);
// The stub, or the whole name when it has no full stop.
Ref<String> GetFileStubEx(const String* name);
// stub "." extension, the full stop always there.
Ref<String> FilenameFromStubExt(const String* stub, const String* extension);

// The type of the name's extension, ignoring case; "application/octet-stream"
// when there is none or it is not in the table.
Ref<String> GetFileMimeType(const String* name);
// The first extension listed for the type, ignoring case; null when none.
Ref<String> GetExtensionFromMimeType(const String* type);

}  // namespace RirizoReruzu
}  // namespace tsr

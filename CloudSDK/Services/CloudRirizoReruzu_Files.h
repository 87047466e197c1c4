#pragma once
// CloudRirizoReruzu: the storage library's files, file names and MIME types.
//
// Where a row is the engine's word for word it forwards. The differences: only the nine
// characters " * / : < > ? \ | are invalid in a name (control characters and the names "." and
// ".." pass), GetValidFilename answers null for an empty name, the length of a file keeps the low
// 32 bits of its size, WriteDataToFile writes nothing and answers false, and CreateFolder makes
// no intermediate folders.
#include <cstdint>

#include "CloudSDK/Services/CloudObjectRef.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/String.h"

namespace tsr::CloudRirizoReruzu {

bool ValidFilenameCharacter(char16_t character);
bool ValidFilename(const String* name);
Ref<String> GetValidFilename(const String* name);
Ref<MutableString> AddFileDelim(const String* path);
Ref<String> RemoveFileDelim(const String* path);
int32_t ReverseFindFileDelimFrom(const String* path, int32_t position);
int32_t ReverseFindFileDelim(const String* path);
Ref<String> FileNameFromFilePath(const String* path);
// Splits at the last "." of the whole text; an absent stub or extension receives nothing.
bool DoSplitFile(const String* name, MutableString* stub, MutableString* extension);
bool SplitFile_(const String* name, CloudObjectRef* stub, CloudObjectRef* extension);
Ref<String> GetFileExtension(const String* name);
Ref<String> GetFileStub(const String* name);
Ref<String> GetFileStubEx(const String* name);
// The "." always goes in, even between nothing.
Ref<MutableString> FilenameFromStubExt(const String* stub, const String* extension);

Ref<String> GetFileMimeType(const String* name);
Ref<String> GetExtensionFromMimeType(const String* type);
// The second argument has no effect; a key without an entry answers itself.
Ref<String> LocalizeString(const String* key, const String* unused);

bool FileExists(const String* path);
bool FolderExists(const String* path);
bool FileOrFolderExists(const String* path, bool* isFolder);
uint32_t GetFileLength(const String* path);
bool GetFileTimes(const String* path, CloudObjectRef* created, CloudObjectRef* modified);
Ref<Date> GetFileCreatedTime(const String* path);
Ref<Date> GetFileModifiedTime(const String* path);
Ref<Data> ReadDataFromFile(const String* path);
bool WriteDataToFile(const Data* data, const String* path);
// A symbolic link is removed, never followed.
bool DeleteFile(const String* path);
bool DeleteFolder(const String* path);
// Never replaces an existing item; the flag has no effect.
bool MoveFile(const String* from, const String* to, bool flag);
bool MoveFolder(const String* from, const String* to);
bool CreateFolder(const String* path);

}  // namespace tsr::CloudRirizoReruzu

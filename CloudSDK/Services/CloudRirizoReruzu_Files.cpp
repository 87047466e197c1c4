#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"

#include <optional>
#include <string>

#include "CloudSDK/Services/CloudOfficeFileManager.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "engine/foundation/NativePath.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/store/PlatformFileManager.h"

// Where an operation's contract is the engine's, it forwards; the rest is written here.
namespace tsr::CloudRirizoReruzu {

bool ValidFilenameCharacter(char16_t character) {
    // The engine also refuses control characters; here only its nine reserved characters count.
    return character < 0x20 || RirizoReruzu::ValidFilenameCharacter(character);
}

bool ValidFilename(const String* name) {
    if (IsEmptySafe(name)) return false;
    for (const char16_t c : name->view())
        if (!ValidFilenameCharacter(c)) return false;
    return true;
}

Ref<String> GetValidFilename(const String* name) {
    if (IsEmptySafe(name)) return nullptr;
    std::u16string out(name->view());
    for (char16_t& c : out)
        if (!ValidFilenameCharacter(c)) c = u'_';
    return String::create(std::move(out));
}

Ref<MutableString> AddFileDelim(const String* path) {
    return RirizoReruzu::AddFileDelim(IsNull(path) ? nullptr : path);
}

Ref<String> RemoveFileDelim(const String* path) { return RirizoReruzu::RemoveFileDelim(IsNull(path) ? nullptr : path); }

int32_t ReverseFindFileDelimFrom(const String* path, int32_t position) {
    return RirizoReruzu::ReverseFindFileDelimFrom(IsNull(path) ? nullptr : path, position);
}

int32_t ReverseFindFileDelim(const String* path) {
    return RirizoReruzu::ReverseFindFileDelim(IsNull(path) ? nullptr : path);
}

Ref<String> FileNameFromFilePath(const String* path) {
    return RirizoReruzu::FileNameFromFilePath(IsNull(path) ? nullptr : path);
}

bool DoSplitFile(const String* name, MutableString* stub, MutableString* extension) {
    // An absent output takes its part into a throw-away string.
    Ref<MutableString> spareStub, spareExtension;
    if (!stub) stub = (spareStub = CreateEmptyMutableString()).get();
    if (!extension) extension = (spareExtension = CreateEmptyMutableString()).get();
    return RirizoReruzu::DoSplitFile(IsNull(name) ? nullptr : name, stub, extension);
}

bool SplitFile_(const String* name, CloudObjectRef* stub, CloudObjectRef* extension) {
    return RirizoReruzu::SplitFile_(IsNull(name) ? nullptr : name, stub, extension);
}

Ref<String> GetFileExtension(const String* name) {
    return RirizoReruzu::GetFileExtension(IsNull(name) ? nullptr : name);
}

Ref<String> GetFileStub(const String* name) { return RirizoReruzu::GetFileStub(IsNull(name) ? nullptr : name); }

Ref<String> GetFileStubEx(const String* name) { return RirizoReruzu::GetFileStubEx(IsNull(name) ? nullptr : name); }

Ref<MutableString> FilenameFromStubExt(const String* stub, const String* extension) {
    Ref<MutableString> out = CreateEmptyMutableString();
    if (!IsNull(stub)) DoAppendString(out.get(), stub);
    DoAppendChar(out.get(), u'.');
    if (!IsNull(extension)) DoAppendString(out.get(), extension);
    return out;
}

Ref<String> GetFileMimeType(const String* name) { return RirizoReruzu::GetFileMimeType(IsNull(name) ? nullptr : name); }

Ref<String> GetExtensionFromMimeType(const String* type) {
    return RirizoReruzu::GetExtensionFromMimeType(IsNull(type) ? nullptr : type);
}

Ref<String> LocalizeString(const String* key, const String*) {
    return RirizoReruzu::LocalizeString(IsNull(key) ? nullptr : key, 0);
}

bool FileExists(const String* path) { return RirizoReruzu::FileExists(IsNull(path) ? nullptr : path); }

bool FolderExists(const String* path) { return RirizoReruzu::FolderExists(IsNull(path) ? nullptr : path); }

bool FileOrFolderExists(const String* path, bool* isFolder) {
    return RirizoReruzu::FileOrFolderExists(IsNull(path) ? nullptr : path, isFolder);
}

uint32_t GetFileLength(const String* path) { return static_cast<uint32_t>(CloudFileSizeOfPath(path)); }

bool GetFileTimes(const String* path, CloudObjectRef* created, CloudObjectRef* modified) {
    if (created) created->SetRef(CloudFileCreationDate(path));
    if (modified) modified->SetRef(CloudFileModificationDate(path));
    return true;
}

Ref<Date> GetFileCreatedTime(const String* path) {
    CloudObjectRef created, modified;
    GetFileTimes(path, &created, &modified);
    return cast<Date>(Ref<Object>(created.Object()));
}

Ref<Date> GetFileModifiedTime(const String* path) {
    CloudObjectRef created, modified;
    GetFileTimes(path, &created, &modified);
    return cast<Date>(Ref<Object>(modified.Object()));
}

Ref<Data> ReadDataFromFile(const String* path) { return RirizoReruzu::ReadDataFromFile(IsNull(path) ? nullptr : path); }

bool WriteDataToFile(const Data*, const String*) { return false; }

bool DeleteFile(const String* path) { return RirizoReruzu::DeleteFile(IsNull(path) ? nullptr : path); }

bool DeleteFolder(const String* path) { return RirizoReruzu::DeleteFolder(IsNull(path) ? nullptr : path); }

bool MoveFile(const String* from, const String* to, bool flag) {
    return RirizoReruzu::MoveFile(IsNull(from) ? nullptr : from, IsNull(to) ? nullptr : to, flag);
}

bool MoveFolder(const String* from, const String* to) { return MoveFile(from, to, false); }

bool CreateFolder(const String* path) {
    bool isFolder = false;
    if (FileOrFolderExists(path, &isFolder)) return isFolder;
    const auto native = IsNull(path) ? std::nullopt : NativePath(path);
    return native && platformstore::createDirectory(*native, false);
}

}  // namespace tsr::CloudRirizoReruzu

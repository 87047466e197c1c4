#pragma once
// The folder the local-network server shows: request URIs to local paths under it and back, the
// optional file-name mapping that shows workbooks as ".XML" files, folder listings, hidden names
// and the percent-decoding that the server and the WebDAV client share.
//
// Nothing outside the served folder is ever named: URIs with dot segments are refused before
// they are mapped (CheckDecodedURI), and a target or listed entry that reaches outside through a
// symbolic link is refused or left out (IsLocalPathInsideServerRoot).
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {

void SetWebDAVServerRoot(const String* path);
Ref<String> GetWebDAVServerRoot();

Ref<String> MapURIToLocalPath(const String* decodedURI, bool decode, bool* isFolder);
Ref<String> LocalPathToURI(const String* localPath);
Ref<String> StripServerRoot(const String* localPath);
bool IsFolderPath(const String* path);
// Whether what exists of the path, with its symbolic links followed, stays in the served
// folder. A dangling link counts as leaving it: writing through it would create its target.
bool IsLocalPathInsideServerRoot(const String* localPath);

Ref<MutableArray> ListFolderEntries(const String* decodedURI);
// What the look at an entry while listing told of it; nothing of a link, which is followed later.
struct WebDAVEntryFacts {
    bool known = false;
    uint64_t size = 0;
    int64_t modifiedSeconds = 0;
};
// The same entries, with each one's facts at the same index, so that a listing of many files
// asks the file system once an entry.
Ref<MutableArray> ListFolderEntries(const String* decodedURI, std::vector<WebDAVEntryFacts>* facts);
Ref<MutableArray> ListLocalFolder(const String* relativeFolder, bool fullPaths);
Ref<MutableArray> CopyLocalFolderList(const String* relativeFolder);
bool IsHiddenFileName(const String* name);
Ref<String> GetLastPathComponent(const String* path);

// Percent-escapes decoded as UTF-8; a "%" without two hexadecimal digits stays as it is. The
// copy is empty for nothing or bytes that are not UTF-8; in place such a text is left alone.
Ref<String> DecodeURICopy(const String* text);
Ref<String> DecodeURICopy(std::u16string_view text);
void DecodeURIInPlace(MutableString* text);

}  // namespace tsr

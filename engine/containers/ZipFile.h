#pragma once
// A zip archive in memory: an ordered list of entries, looked up by path.
#include <string>
#include <unordered_map>

#include "engine/containers/ZipRecords.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {

// One entry: its local header, its bytes as stored, an optional data descriptor and its path.
class ZippedFile : public Object {
public:
    // Takes over the three records; the descriptor may be null.
    ZippedFile(Ref<ZipLocalFileHeader> header, Ref<ZipFileData> data, Ref<ZipDataDescriptor> descriptor);

    // The entry's path, made from the header's name bytes the first time it is asked for: UTF-8
    // when the name is flagged as UTF-8 or is valid UTF-8, otherwise code page 437.
    String* GetFilePath();
    // The local header, the data and the descriptor (if any, without signature).
    bool Write(BaseBinaryOutputStream* stream) const;

    Ref<ZipLocalFileHeader> m_pZipLocalFileHeader;
    Ref<ZipFileData> m_pZipFileData;
    Ref<ZipDataDescriptor> m_pZipDataDescriptor;
    Ref<String> m_psFilePath;
};

class ZipFile : public Object {
public:
    ZipFile();

    // The first entry whose path matches, ignoring one leading '/' on either side and letter
    // case; null when none does. The archive keeps owning the entry.
    ZippedFile* FindZippedFile(const String* path) const;
    static ZippedFile* FindZippedFileInList(const String* path, const Array* list);
    // Resolves the relative path against the start folder first (when there is one).
    ZippedFile* FindZippedFileEx(const String* startFolder, const String* relativePath) const;
    // Removes and releases the first matching entry, if any.
    void DeleteZippedFile(const String* path);

    // The start folder joined with the relative path, leading "../" segments resolved. Null when
    // the path climbs above the start folder's root.
    static Ref<String> GetAbsolutePathFromStartAndRelativePath(const String* startFolder, const String* relativePath);
    // Computes nothing: always null.
    static Ref<String> GetRelativePathFromAbsolutePath(const String* first, const String* second);

    Ref<MutableArray> m_pZippedFiles;

private:
    // Entries by their path folded to one case, the first of each kept, for the entries up to
    // the last indexed one; entries appended since join it, and any other change of the list
    // (seen by that entry's place) starts it afresh. A package of thousands of sheets looks one
    // part up a sheet: walked entry by entry, its read grew with the square of the sheets.
    mutable std::unordered_map<std::u16string, ZippedFile*> m_entriesByFoldedPath;
    mutable uint32_t m_uiIndexedEntries = 0;
    mutable const Object* m_pLastIndexedEntry = nullptr;
};

namespace ZipHelper {
// The path without its one leading '/' (a new string); null for null.
Ref<String> StandardizeZipPath(const String* path);
// Decodes an entry name: UTF-8 when flagged or valid UTF-8, otherwise code page 437.
Ref<String> DecodeEntryName(const char* bytes, uint32_t length, bool flaggedUTF8);
}  // namespace ZipHelper

}  // namespace tsr

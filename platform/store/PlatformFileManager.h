#pragma once
// Headless stand-ins for the platform's file manager and folder search, on POSIX. Paths are
// UTF-8. The rules the application relies on: copying and moving never replace an existing item
// (every copied item is created exclusively, so a link placed at the target is not written through),
// removing never follows a symbolic link (a link is removed, its target stays), and a name that
// is not valid UTF-8 is left out of listings.
#include <optional>
#include <string>

#include "platform/foundation/Array.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/String.h"

namespace tsr::platformstore {

// The attribute keys of attributesOfItem.
inline constexpr char16_t kFileSizeKey[] = u"NSFileSize";
inline constexpr char16_t kFileModificationDateKey[] = u"NSFileModificationDate";
inline constexpr char16_t kFileCreationDateKey[] = u"NSFileCreationDate";

// Follows symbolic links, as the platform's existence test does.
bool fileExists(const std::string& path, bool* isDirectory);
// The error out-parameters receive a message for the failure when given.
bool moveItem(const std::string& from, const std::string& to, Ref<String>* error);
bool removeItem(const std::string& path, Ref<String>* error);
bool copyItem(const std::string& from, const std::string& to, Ref<String>* error);
// Names only, without "." and ".."; null when the folder cannot be read.
Ref<Array> contentsOfDirectory(const std::string& path, Ref<String>* error);
bool createDirectory(const std::string& path, bool withIntermediateDirectories);
// The item itself (a link is not followed): size, modification date and, where the file system
// keeps one, creation date. Null when nothing is there.
Ref<Dictionary> attributesOfItem(const std::string& path);
bool isWritableFile(const std::string& path);

// The application's home: $TESSARY_HOME, else $XDG_DATA_HOME/tessary, else
// $HOME/.local/share/tessary; nothing when none of these is set.
std::optional<std::string> applicationHomeFolder();
// The per-user documents folder ("Documents" in the home), whether or not it exists yet.
std::optional<std::string> documentsFolder();
// A folder of the host's choosing in place of the home's Documents folder (nothing: back to it).
void setDocumentsFolder(std::optional<std::string> folder);
// $TMPDIR (or /tmp), with a trailing "/".
std::string temporaryFolder();
// The folder holding the documents folder (the platform temporary folder when there is no
// documents folder): its path without the last component, "/" for a folder right under the root,
// empty for a path of one component.
std::string documentsFolderParent();

}  // namespace tsr::platformstore

#pragma once
// Headless stand-ins for the platform's file manager and folder search, on POSIX. Paths are
// UTF-8. The rules the application relies on: copying and moving never replace an existing item
// (every copied item is created exclusively, so a link placed at the target is not written through),
// removing never follows a symbolic link (a link is removed, its target stays), and a name that
// is not valid UTF-8 is left out of listings.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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
// Names only, without "." and ".."; null when the folder cannot be read. A name that is not
// UTF-8 is left out: decoded with replacement characters it could name a different file.
Ref<Array> contentsOfDirectory(const std::string& path, Ref<String>* error);
// The same entries' names as the bytes the folder holds, each handed to visit in turn (not
// checked as UTF-8), for a caller that makes texts of its own from them; false, having visited
// nothing, when the folder cannot be read.
bool visitDirectoryNames(const std::string& path, Ref<String>* error,
                         const std::function<void(std::string_view name)>& visit);
// The same from a folder already open for reading (its descriptor, read from where it stands
// and left open), in the order visitDirectoryNames gives: a caller that opened the folder to
// confine it lists it without opening it again.
bool visitDirectoryNamesAt(int folderDescriptor, const std::function<void(std::string_view name)>& visit);
bool createDirectory(const std::string& path, bool withIntermediateDirectories);
// The item itself (a link is not followed): size, modification date and, where the file system
// keeps one, creation date. Null when nothing is there.
Ref<Dictionary> attributesOfItem(const std::string& path);
bool isWritableFile(const std::string& path);

// Durable replacement for saving documents. Neither ever leaves a half-written file under the
// target's name: the new content is flushed, renamed into place and the folder flushed, so after a
// crash the target holds either all of its old bytes or all of the new ones.
//
// Puts the regular file `from` in place of `to` (which may be missing but must not be a folder).
// A replaced file keeps its permission bits. Within one file system `from` is renamed; across two
// it is copied to a name beside `to` first and removed afterwards. After a failure of either,
// errno holds its cause (ENOSPC for a full disk).
bool replaceFileDurably(const std::string& from, const std::string& to, Ref<String>* error);
// Copies the regular file `from` to `to` through a name beside `to`. With replace an existing
// file at `to` is replaced (keeping its permission bits); without, anything at `to` fails the copy.
bool copyFileDurably(const std::string& from, const std::string& to, bool replace, Ref<String>* error);
// The name beside a target under which its new content is prepared ("." + "~" + name + ".partial"
// in the target's folder). One per target, so a copy cut short is overwritten by the next one.
std::string partialFileName(const std::string& target);
// Creates path as an empty regular file readable and writable by its owner only, replacing a
// file or link already there (never a folder).
bool createPrivateFile(const std::string& path);

// Files made from a name someone else gave (a file dropped into a tab, a handed-over file). The
// folder is trusted; nothing below it is: no link there is ever followed, so whatever the names
// and whatever lies in the folder, nothing is written outside it.
//
// The name tried the n-th time for a new entry: name itself for 1, "stem n.ext" after that.
std::string numberedEntryName(const std::string& name, int n);
// Writes bytes as a new regular file in folder/subfolder (subfolder one name, made when missing;
// empty for the folder itself), named name or the first numbered name that nothing holds, a
// dangling link included. The subfolder is opened without following a link and the file is
// created exclusively, so a link at either place refuses the write or is passed by, never written
// through. The path written, flushed; or nothing with error, and nothing left behind.
std::optional<std::string> writeNewFileInFolder(const std::string& folder, const std::string& subfolder,
                                                const std::string& name, std::string_view bytes, Ref<String>* error);
// Moves the regular file from into folder as name or the first numbered name that nothing holds,
// never replacing what is there (a link included); the new path, or nothing with error.
std::optional<std::string> moveFileToFreeName(const std::string& from, const std::string& folder,
                                              const std::string& name, Ref<String>* error);

// Holds an exclusive advisory lock on lockFile (created owner-only when missing) and a process-wide
// mutex for as long as it lives, so that holders in other threads and other processes wait. Nested
// holders in one thread share the one lock; locked() is false when the lock file could not be
// opened (the mutex is held all the same).
class ScopedFileLock {
public:
    explicit ScopedFileLock(const std::string& lockFile);
    ~ScopedFileLock();
    ScopedFileLock(const ScopedFileLock&) = delete;
    ScopedFileLock& operator=(const ScopedFileLock&) = delete;
    bool locked() const { return m_locked; }

private:
    bool m_locked = false;
};

// For crash tests only: called with the operation's name before each file-system call that the
// functions above make; a hook may end the process there. Null removes it.
using FileSystemCallHook = void (*)(const char* operation);
void setFileSystemCallHookForTesting(FileSystemCallHook hook);

// For tests only: makes writes of files fail as the system would fail them (ENOSPC for a full
// disk). The hook is given the path of the file a write is for (the
// target of the store's durable copies and of the engine's file replacements) and answers an
// errno to fail the write with, or 0 to let it go on. Null removes it.
using WriteFailureHook = int (*)(const std::string& path);
void setWriteFailureHookForTesting(WriteFailureHook hook);
// The errno the hook answers for a write to path; 0 without a hook.
int injectedWriteFailure(const std::string& path);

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

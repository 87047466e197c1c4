#pragma once
// The folder the local-network server shows: request URIs to local paths under it and back, the
// optional file-name mapping that shows workbooks as ".XML" files, folder listings, hidden names
// and the percent-decoding that the server and the WebDAV client share.
//
// Nothing outside the served folder is ever named: URIs with dot segments are refused before
// they are mapped (CheckDecodedURI), and a target or listed entry that reaches outside through a
// symbolic link is refused or left out (IsLocalPathInsideServerRoot).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {

// Equal texts, compared as memory: the traits' unit-by-unit comparison cost more than the rest of
// a request's checks on its short texts, and a listing compares every entry's folder so.
inline bool SameWebDAVText(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}

void SetWebDAVServerRoot(const String* path);
Ref<String> GetWebDAVServerRoot();

Ref<String> MapURIToLocalPath(const String* decodedURI, bool decode, bool* isFolder);
// The same under a root the caller already holds (GetWebDAVServerRoot's), asked for once.
Ref<String> MapURIToLocalPathUnder(const String* root, const String* decodedURI, bool decode, bool* isFolder);
Ref<String> LocalPathToURI(const String* localPath);
// The same into *uri under a root and naming the caller already holds (for a listing's many
// entries); false where LocalPathToURI gives nothing.
bool LocalPathToURIText(std::u16string* uri, std::u16string_view localPath, const String* root, bool keepNames);
// LocalPathToURIText for the entries of one folder listed in turn: the folder's place under the
// root is worked out when the folder changes, and an entry's address is then the folder's and its
// own name, with no walk along the root for each entry. Gives what LocalPathToURIText gives.
class WebDAVListedURIs {
public:
    WebDAVListedURIs(const String* root, bool keepNames) : m_pRoot(root), m_bKeepNames(keepNames) {}
    bool uriText(std::u16string* uri, std::u16string_view localPath);

private:
    const String* m_pRoot;
    bool m_bKeepNames;
    bool m_bFolderKnown = false;
    bool m_bFolderInside = false;
    std::u16string m_folder, m_folderURI;
};
Ref<String> StripServerRoot(const String* localPath);
bool IsFolderPath(const String* path);
// Whether what exists of the path, with its symbolic links followed, stays in the served
// folder. A dangling link counts as leaving it: writing through it would create its target.
bool IsLocalPathInsideServerRoot(const String* localPath);

// A request's target held open for reading, with what fstat told of it; closed with the last
// holder.
struct WebDAVOpenFile {
    WebDAVOpenFile(int fd, const struct stat& stat) : descriptor(fd), info(stat) {}
    WebDAVOpenFile(const WebDAVOpenFile&) = delete;
    WebDAVOpenFile& operator=(const WebDAVOpenFile&) = delete;
    ~WebDAVOpenFile() {
        if (descriptor >= 0) ::close(descriptor);
    }
    bool isFolder() const { return S_ISDIR(info.st_mode); }
    // Text that follows from the file as it was opened, made by the first caller's make() and
    // kept with the file: a kept file's answers repeat it (a GET's head lines).
    template <class Make>
    const std::string& cachedText(Make make) const {
        std::call_once(m_textOnce, [&] { m_text = make(); });
        return m_text;
    }

    const int descriptor;
    const struct stat info;

private:
    mutable std::once_flag m_textOnce;
    mutable std::string m_text;
};

// The target opened for reading by the same walk that confines it (one system call where the
// check and the open were three): a file or folder that resolves inside the served folder, else
// nothing, and the caller falls back on IsLocalPathInsideServerRoot.
//
// Files are kept open between requests while nothing changes in the folders on their path: such
// a file is answered again with no system call by name. The served folders are watched
// (inotify) from the first file kept, and any change in one of them, or a full event queue,
// forgets every kept file before the next answer. Only what a change is sure to be seen for is
// kept: a plain file (one link) reached through no symbolic link.
std::shared_ptr<const WebDAVOpenFile> OpenLocalTargetForReading(const String* localPath);
std::shared_ptr<const WebDAVOpenFile> OpenLocalTargetForReadingUnder(const String* root, const String* localPath);
// Lets go of the kept files when something has changed since they were kept; the server calls it
// between requests as well, every second.
void ReleaseChangedWebDAVTargets();
// The server's loop hands its requests on in turns (net::AsyncSocketLoop::setReadTurns): the
// kept files are checked for changes once at a turn's start, after every request of the turn
// had arrived, so that a file changed before a request was sent is never answered as it was;
// until the turn ends, answers from kept files ask nothing more. Elsewhere (no turn) each open
// checks for itself. For the thread running the loop.
void BeginWebDAVRequestTurn();
void EndWebDAVRequestTurn();
// A listing's target opened for reading by the walk that confines it, never kept: a folder's
// descriptor then serves its listing (names and looks at entries) and its stat the folder's own
// facts; nothing where OpenLocalTargetForReading gives nothing, and for a file or folder the
// walk refuses.
std::shared_ptr<const WebDAVOpenFile> OpenLocalTargetForListingUnder(const String* root, const String* localPath);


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
// The same, listing through the folder given (opened by OpenLocalTargetForListingUnder from
// folderPath) when it is the folder the URI lists, from where its descriptor stands: one
// listing for each opening.
Ref<MutableArray> ListFolderEntries(const String* decodedURI, std::vector<WebDAVEntryFacts>* facts,
                                    const WebDAVOpenFile* folder, const String* folderPath);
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

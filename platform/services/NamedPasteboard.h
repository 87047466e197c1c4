#pragma once
// Named pasteboards that processes of one user share: each is one file in the pasteboards folder
// of the user's runtime folder, readable and writable by the user alone. A change writes the whole
// file afresh (a temporary file renamed over it), so a reader sees the old contents or the new,
// never half of either; a read goes to the file, so it sees what another process wrote.
//
// The file: "TSRPBRD1", a little-endian 32-bit count of representations, then for each a 32-bit
// length and the UTF-8 type name, a 64-bit length and the bytes.
//
// The store also holds the user's general pasteboard, a list of items each with several typed
// representations, in the file ".general" beside the named ones (the leading dot keeps it out of
// reach of a lookup by name): "TSRPBRDL", a 32-bit count of items, then each item as a 32-bit
// count of representations followed by the representations as above.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Pasteboard.h"

namespace tsr {

class NamedPasteboard : public Pasteboard {
public:
    NamedPasteboard(std::string name, std::string path) : m_name(std::move(name)), m_path(std::move(path)) {}

    const std::string& name() const { return m_name; }
    const std::string& path() const { return m_path; }

    void setData(const Data* data, std::u16string_view type) override;
    void addItem(const Data* data, std::u16string_view type) override;
    Ref<Data> dataForPasteboardType(std::u16string_view type) const override;
    std::vector<PasteboardItem> items() const override;
    void clear() override;

    // One item with several typed representations, written in one step; false when the file
    // cannot be written (the pasteboard then keeps what it held).
    bool setRepresentations(const std::vector<PasteboardItem>& representations);
    // Whether any representation has the type, without reading the bytes.
    bool containsType(std::u16string_view type) const;
    // Whether the last change reached the file.
    bool lastWriteSucceeded() const { return m_lastWriteSucceeded; }

private:
    std::string m_name;
    std::string m_path;
    bool m_lastWriteSucceeded = true;
};

class PasteboardStore {
public:
    // A pasteboard file larger than this is refused, as is a payload that would make one.
    static constexpr uint64_t kMaximumPasteboardBytes = uint64_t(256) << 20;

    // The store in a folder of the caller's choosing (made 0700 when missing).
    explicit PasteboardStore(std::string folder) : m_folder(std::move(folder)) {}
    // The store of the user's runtime folder; null when that folder is refused or cannot be made
    // (the reason in error).
    static PasteboardStore* shared(std::string* error = nullptr);
    // Forgets the shared store so that the next call finds the runtime folder again (tests that
    // change $XDG_RUNTIME_DIR).
    static void resetShared();

    const std::string& folder() const { return m_folder; }
    // A new, empty pasteboard under a name no other has; null when the folder cannot be used.
    Ref<NamedPasteboard> pasteboardWithUniqueName();
    // The pasteboard of that name, never made; null when there is none, when the name could leave
    // the folder, or when its file is not a plain file of this user's closed to others or is larger
    // than the cap.
    Ref<NamedPasteboard> pasteboardWithName(std::string_view name) const;
    bool removePasteboardWithName(std::string_view name);

    // The items of the general pasteboard (none when it was never written); nothing when its file
    // is refused (another owner, open to others, over the cap) or damaged.
    std::optional<std::vector<std::vector<PasteboardItem>>> generalPasteboardItems() const;
    // Replaces the general pasteboard's items in one step; false when they cannot be written (over
    // the cap, the folder unusable), the pasteboard then keeping what it held.
    bool setGeneralPasteboardItems(const std::vector<std::vector<PasteboardItem>>& items);
    std::string generalPasteboardPath() const { return m_folder + "/.general"; }
    // Removes the pasteboards this store made that are still there, as the platform discards an
    // application's pasteboards when it ends; the shell calls it then.
    void removePasteboardsCreatedHere();

    // Names are 1 to 128 letters, digits, ".", "_" and "-", not beginning with ".".
    static bool isValidPasteboardName(std::string_view name);

private:
    std::string m_folder;
    std::vector<std::string> m_created;
};

}  // namespace tsr

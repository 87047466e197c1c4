#pragma once
// Secrets (account passwords, sign-in tokens, the passcode's salted hash) by service and account,
// kept apart from the settings: in Library/Keychain of the application's home, a folder only the
// user may enter, holding a key file and the secrets sealed with it (AES-256-CBC, then an
// HMAC-SHA-256 over the whole), both readable and writable by the user alone. The secrets are
// replaced through a temporary file and a rename, so a crash leaves the old ones or the new ones.
// A file another user could read or write, or one that another user owns, is refused rather than
// used. Nothing here logs a secret, an account or a service.
#include <optional>
#include <string>
#include <string_view>

namespace tsr::platformstore {

class KeyStore {
public:
    enum class Status {
        Success,
        NotFound,  // find, update or remove of an item that is not there
        Duplicate,  // add of an item that is there
        Refused,  // a file or the folder is open to other users, or is not the user's
        Damaged,  // the sealed file does not open with the key (altered, cut short)
        Unavailable,  // no home, or the files cannot be made or written
    };

    // The store in a folder of the caller's choosing (tests); made on first write.
    explicit KeyStore(std::string folder);
    // The application's store, in its home; nothing when there is no home.
    static std::optional<KeyStore> standard();

    const std::string& folder() const { return m_folder; }
    Status add(std::string_view service, std::string_view account, std::string_view secret);
    Status find(std::string_view service, std::string_view account, std::string* secret);
    Status update(std::string_view service, std::string_view account, std::string_view secret);
    Status remove(std::string_view service, std::string_view account);
    // Why the last call failed, naming the file (never what it holds).
    const std::string& lastError() const { return m_lastError; }

private:
    struct Items;
    Status load(Items& items, bool create);
    Status save(const Items& items);
    Status refuse(const std::string& message, Status status);

    std::string m_folder;
    std::string m_lastError;
};

}  // namespace tsr::platformstore

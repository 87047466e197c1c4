/*
 * Keeps secrets by service and account in a private folder: a random master key in one file, and
 * all items together in a second file, encrypted and authenticated with keys derived from it. Each
 * public operation takes the lock, loads everything into a local Items and, when it changes
 * something, has save write the whole file anew. No items stay in memory between calls. A failure
 * passes through refuse, which keeps its message and returns the status.
 */
#include "platform/store/PlatformKeyStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <vector>

#include "platform/crypto/Crypto.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/store/PlatformFileStream.h"

namespace tsr::platformstore {

namespace {

// The sealed file is these 8 bytes, a 16-byte IV, the ciphertext in 16-byte blocks, and a 32-byte
// MAC over all that precedes it. load and save must agree on this layout.
constexpr char kKeyStoreMagic[8] = {'T', 'S', 'R', 'K', 'E', 'Y', 'S', '1'};
constexpr size_t kKeyStoreKeyLength = 32;
constexpr size_t kKeyStoreIVLength = 16;
constexpr size_t kKeyStoreMACLength = 32;
// A sealed file larger than this is not ours; reading stops there rather than filling memory.
constexpr size_t kKeyStoreMaximumFile = size_t(16) << 20;

// Wipes a buffer that held a key or secrets, in a way the compiler keeps.
void wipeKeyStoreBytes(void* bytes, size_t length) {
    volatile unsigned char* p = static_cast<volatile unsigned char*>(bytes);
    while (length--) *p++ = 0;
}

// Wipes its bytes on whichever path leaves the scope, so the many early returns in load and save
// need no cleanup of their own.
struct WipedBytes {
    std::vector<uint8_t> bytes;
    ~WipedBytes() { wipeKeyStoreBytes(bytes.data(), bytes.size()); }
};

// Whether a file or folder is the user's and closed to everyone else.
bool isPrivateToUser(const struct stat& st) { return st.st_uid == ::geteuid() && (st.st_mode & 077) == 0; }

// Appends to out until the end of the file. The limit is tested before each insertion, so out
// never grows past it; after a false result it may hold part of the file.
bool readWholeKeyStoreFile(int fd, std::vector<uint8_t>& out) {
    std::array<uint8_t, 65536> buffer{};
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (out.size() + size_t(got) > kKeyStoreMaximumFile) return false;
        out.insert(out.end(), buffer.data(), buffer.data() + got);
    }
}

// Writes a 4-byte length, lowest byte first, then the bytes: "abc" becomes 03 00 00 00 61 62 63.
// With the length in front, a field may be empty or contain zero bytes.
void appendKeyStoreField(std::vector<uint8_t>& out, std::string_view field) {
    const uint32_t length = uint32_t(field.size());
    for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(length >> shift));
    out.insert(out.end(), field.begin(), field.end());
}

// Needs at to be no greater than in.size(), and keeps it so. Comparing the length with what
// remains, instead of adding it to at, means a huge length cannot wrap round and pass. On false,
// at may already stand past the length, so the caller must stop reading.
bool readKeyStoreField(const std::vector<uint8_t>& in, size_t& at, std::string& field) {
    if (in.size() - at < 4) return false;
    uint32_t length = 0;
    for (int k = 0; k < 4; ++k) length |= uint32_t(in[at + size_t(k)]) << (8 * k);
    at += 4;
    if (in.size() - at < length) return false;
    field.assign(reinterpret_cast<const char*>(in.data() + at), length);
    at += length;
    return true;
}

// Two keys from the one in the key file: one to encrypt with, one to authenticate with.
std::vector<uint8_t> deriveKeyStoreKey(const std::vector<uint8_t>& master, const char* purpose) {
    // The purpose text is the HMAC message, so different texts give unrelated 32-byte keys. save
    // and load must pass identical texts, and changing one makes existing files unreadable.
    return crypto::HMAC(crypto::HashAlgorithm::SHA256, master.data(), master.size(), purpose, std::strlen(purpose));
}

// Looks at every byte even after a difference, so the time taken does not tell how many leading
// bytes matched.
bool sameKeyStoreMAC(const uint8_t* a, const uint8_t* b, size_t length) {
    uint8_t difference = 0;
    for (size_t i = 0; i < length; ++i) difference |= uint8_t(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace

// The decrypted contents for one operation. The key is a pair, so ("a", "bc") and ("ab", "c") stay
// distinct. master remains empty when load finds no folder or key and may not create them; entries
// is then empty too, so update and remove end in NotFound before save could use an empty key.
struct KeyStore::Items {
    std::map<std::pair<std::string, std::string>, std::string> entries;
    WipedBytes master;
    ~Items() {
        for (auto& [key, secret] : entries) wipeKeyStoreBytes(secret.data(), secret.size());
    }
};

KeyStore::KeyStore(std::string folder) : m_folder(std::move(folder)) {}

std::optional<KeyStore> KeyStore::standard() {
    const std::optional<std::string> home = applicationHomeFolder();
    if (!home) return std::nullopt;
    return KeyStore(*home + "/Library/Keychain");
}

// Successful operations do not clear m_lastError, so the message has meaning only after a status
// other than Success.
KeyStore::Status KeyStore::refuse(const std::string& message, Status status) {
    m_lastError = message;
    return status;
}

// Checks the folder, then the key, then the sealed file, and stops at the first problem. With
// create false, a missing folder or key counts as an empty store and nothing is made on disk; with
// create true, both are made.
KeyStore::Status KeyStore::load(Items& items, bool create) {
    struct stat st {};
    // lstat does not follow a link, so a link standing in for the folder fails the S_ISDIR test
    // below.
    if (::lstat(m_folder.c_str(), &st) != 0) {
        if (!create) return Status::Success;  // nothing stored yet
        // The chmod gives the mode that isPrivateToUser demands, whatever mode the folder was made
        // with. The second lstat fills st, which the failed first one left without data.
        if (!createDirectory(m_folder, true) || ::chmod(m_folder.c_str(), 0700) != 0 ||
            ::lstat(m_folder.c_str(), &st) != 0)
            return refuse("cannot make the key store folder " + m_folder, Status::Unavailable);
    }
    if (!S_ISDIR(st.st_mode)) return refuse(m_folder + " is not a folder", Status::Unavailable);
    if (!isPrivateToUser(st))
        return refuse("the key store folder " + m_folder + " is open to other users", Status::Refused);

    const std::string keyPath = m_folder + "/key";
    int fd = ::open(keyPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        if (!create) return Status::Success;
        items.master.bytes.resize(kKeyStoreKeyLength);
        if (!crypto::RandomBytes(items.master.bytes.data(), kKeyStoreKeyLength))
            return refuse("no random bytes for the key store's key", Status::Unavailable);
        std::string partial = m_folder + "/key.XXXXXX";
        const int out = ::mkostemp(partial.data(), O_CLOEXEC);  // made 0600
        if (out < 0) return refuse("cannot create " + keyPath, Status::Unavailable);
        const bool wrote =
            WriteWholeToDescriptor(out, items.master.bytes.data(), kKeyStoreKeyLength) && ::fsync(out) == 0;
        // close comes first in the condition so that the descriptor is closed even when the write
        // failed. link, unlike rename, fails if the key name already exists, so a key that
        // appeared meanwhile is not overwritten; items sealed with it would be lost.
        if (::close(out) != 0 || !wrote || ::link(partial.c_str(), keyPath.c_str()) != 0) {
            ::unlink(partial.c_str());
            return refuse("cannot write " + keyPath, Status::Unavailable);
        }
        ::unlink(partial.c_str());
        return Status::Success;
    }
    if (fd < 0) return refuse("cannot open " + keyPath, Status::Unavailable);
    // fstat examines the file actually opened, so exchanging the path afterwards cannot change
    // what was checked.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !isPrivateToUser(st)) {
        ::close(fd);
        return refuse(keyPath + " is open to other users or is not the user's; it is not used", Status::Refused);
    }
    const bool read = readWholeKeyStoreFile(fd, items.master.bytes);
    ::close(fd);
    if (!read || items.master.bytes.size() != kKeyStoreKeyLength)
        return refuse(keyPath + " is damaged", Status::Damaged);

    const std::string sealedPath = m_folder + "/secrets";
    fd = ::open(sealedPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // A key without a sealed file is an empty store, as when an add stopped after making the key
    // but before save finished.
    if (fd < 0 && errno == ENOENT) return Status::Success;
    if (fd < 0) return refuse("cannot open " + sealedPath, Status::Unavailable);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !isPrivateToUser(st)) {
        ::close(fd);
        return refuse(sealedPath + " is open to other users or is not the user's; it is not used", Status::Refused);
    }
    std::vector<uint8_t> sealed;
    const bool readSealed = readWholeKeyStoreFile(fd, sealed);
    ::close(fd);
    const size_t header = sizeof(kKeyStoreMagic) + kKeyStoreIVLength;
    // The smallest valid file is 24 + 16 + 32 = 72 bytes, as padding makes at least one block. The
    // size test must come first: it keeps memcmp within the data and the subtraction from
    // wrapping. A file of 80 bytes leaves 24 for ciphertext, which is not whole blocks, and is
    // refused.
    if (!readSealed || sealed.size() < header + 16 + kKeyStoreMACLength ||
        std::memcmp(sealed.data(), kKeyStoreMagic, sizeof(kKeyStoreMagic)) != 0 ||
        (sealed.size() - header - kKeyStoreMACLength) % 16 != 0)
        return refuse(sealedPath + " is damaged", Status::Damaged);
    WipedBytes macKey{deriveKeyStoreKey(items.master.bytes, "tessary key store: authenticate")};
    const size_t macAt = sealed.size() - kKeyStoreMACLength;
    const std::vector<uint8_t> mac =
        crypto::HMAC(crypto::HashAlgorithm::SHA256, macKey.bytes.data(), macKey.bytes.size(), sealed.data(), macAt);
    // The MAC is verified before anything is decrypted, so a changed mark, IV or ciphertext, or a
    // different master key, stops here.
    if (mac.size() != kKeyStoreMACLength || !sameKeyStoreMAC(mac.data(), sealed.data() + macAt, kKeyStoreMACLength))
        return refuse(sealedPath + " does not open with the key store's key", Status::Damaged);

    WipedBytes encryptKey{deriveKeyStoreKey(items.master.bytes, "tessary key store: encrypt")};
    WipedBytes plain;
    plain.bytes.resize(macAt - header);
    if (!crypto::AESCrypt(crypto::Operation::Decrypt, true, encryptKey.bytes.data(), encryptKey.bytes.size(),
                          sealed.data() + sizeof(kKeyStoreMagic), sealed.data() + header, plain.bytes.size(),
                          plain.bytes.data()))
        return refuse(sealedPath + " does not decrypt", Status::Damaged);
    // The last byte gives the number of padding bytes, 1 to 16. back() is valid because the size
    // test guaranteed at least one block.
    const uint8_t pad = plain.bytes.back();
    if (pad == 0 || pad > 16 || pad > plain.bytes.size()) return refuse(sealedPath + " is damaged", Status::Damaged);
    plain.bytes.resize(plain.bytes.size() - pad);
    size_t at = 0;
    // Reads service, account and secret in the order save writes them. An empty store is a single
    // block of padding, so nothing remains and the loop does not run.
    while (at < plain.bytes.size()) {
        std::string service, account, secret;
        if (!readKeyStoreField(plain.bytes, at, service) || !readKeyStoreField(plain.bytes, at, account) ||
            !readKeyStoreField(plain.bytes, at, secret)) {
            wipeKeyStoreBytes(secret.data(), secret.size());
            return refuse(sealedPath + " is damaged", Status::Damaged);
        }
        items.entries[{std::move(service), std::move(account)}] = std::move(secret);
    }
    return Status::Success;
}

// Needs items whose master was filled by load, and seals the complete map, not just the changed
// entry.
KeyStore::Status KeyStore::save(const Items& items) {
    WipedBytes plain;
    for (const auto& [key, secret] : items.entries) {
        appendKeyStoreField(plain.bytes, key.first);
        appendKeyStoreField(plain.bytes, key.second);
        appendKeyStoreField(plain.bytes, secret);
    }
    // Always adds 1 to 16 bytes, each holding the count: 45 bytes get 3 bytes of value 3, and 32
    // bytes get a full block of 16. load relies on there always being padding to remove.
    const uint8_t pad = uint8_t(16 - plain.bytes.size() % 16);
    plain.bytes.insert(plain.bytes.end(), pad, pad);

    std::vector<uint8_t> sealed(kKeyStoreMagic, kKeyStoreMagic + sizeof(kKeyStoreMagic));
    // A new IV for each save makes equal contents encrypt differently.
    uint8_t iv[kKeyStoreIVLength];
    if (!crypto::RandomBytes(iv, sizeof(iv))) return refuse("no random bytes for the key store", Status::Unavailable);
    sealed.insert(sealed.end(), iv, iv + sizeof(iv));
    const size_t header = sealed.size();
    sealed.resize(header + plain.bytes.size());
    WipedBytes encryptKey{deriveKeyStoreKey(items.master.bytes, "tessary key store: encrypt")};
    WipedBytes macKey{deriveKeyStoreKey(items.master.bytes, "tessary key store: authenticate")};
    if (!crypto::AESCrypt(crypto::Operation::Encrypt, true, encryptKey.bytes.data(), encryptKey.bytes.size(), iv,
                          plain.bytes.data(), plain.bytes.size(), sealed.data() + header))
        return refuse("the key store's secrets do not encrypt", Status::Unavailable);
    // Computed before the MAC is appended, so it covers exactly the bytes that load checks, up to
    // macAt.
    const std::vector<uint8_t> mac = crypto::HMAC(crypto::HashAlgorithm::SHA256, macKey.bytes.data(),
                                                  macKey.bytes.size(), sealed.data(), sealed.size());
    sealed.insert(sealed.end(), mac.begin(), mac.end());

    const std::string sealedPath = m_folder + "/secrets";
    // The temporary file lies in the same folder so that rename can replace the old file in one
    // step. Flushing it before the rename means a crash leaves either the old contents or the new
    // ones under the final name.
    std::string partial = m_folder + "/secrets.XXXXXX";
    const int fd = ::mkostemp(partial.data(), O_CLOEXEC);  // made 0600
    if (fd < 0) return refuse("cannot create a file in " + m_folder, Status::Unavailable);
    const bool wrote = WriteWholeToDescriptor(fd, sealed.data(), sealed.size()) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !wrote || ::rename(partial.c_str(), sealedPath.c_str()) != 0) {
        ::unlink(partial.c_str());
        return refuse("cannot write " + sealedPath, Status::Unavailable);
    }
    // Flushing the folder makes the rename itself last through a crash. Its result does not alter
    // the status, since the new file is already in place.
    const int folderFd = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return Status::Success;
}

// Holding the lock from load through save matters: two callers that loaded the same items would
// otherwise each write their own version, and the later would drop the earlier one's item. An
// existing pair gives Duplicate and keeps its secret; update is the way to change it.
KeyStore::Status KeyStore::add(std::string_view service, std::string_view account, std::string_view secret) {
    ScopedFileLock lock(m_folder + ".lock");
    Items items;
    if (Status status = load(items, true); status != Status::Success) return status;
    auto key = std::make_pair(std::string(service), std::string(account));
    if (items.entries.count(key)) return refuse("the item is already in the key store", Status::Duplicate);
    items.entries.emplace(std::move(key), std::string(secret));
    return save(items);
}

// Loads without create, so on a store that does not exist yet it gives NotFound and leaves the
// disk as it was.
KeyStore::Status KeyStore::update(std::string_view service, std::string_view account, std::string_view secret) {
    ScopedFileLock lock(m_folder + ".lock");
    Items items;
    if (Status status = load(items, false); status != Status::Success) return status;
    auto found = items.entries.find({std::string(service), std::string(account)});
    if (found == items.entries.end()) return refuse("no such item in the key store", Status::NotFound);
    // Wiped before the assignment, which may release the old buffer or overwrite just part of it.
    wipeKeyStoreBytes(found->second.data(), found->second.size());
    found->second = std::string(secret);
    return save(items);
}

// Removing the last item still saves, leaving a sealed file with no entries and the key in place.
KeyStore::Status KeyStore::remove(std::string_view service, std::string_view account) {
    ScopedFileLock lock(m_folder + ".lock");
    Items items;
    if (Status status = load(items, false); status != Status::Success) return status;
    auto found = items.entries.find({std::string(service), std::string(account)});
    if (found == items.entries.end()) return refuse("no such item in the key store", Status::NotFound);
    wipeKeyStoreBytes(found->second.data(), found->second.size());
    items.entries.erase(found);
    return save(items);
}

// Writes to secret only on Success; with null it just tells whether the item exists. The copy
// handed out belongs to the caller and is not wiped here.
KeyStore::Status KeyStore::find(std::string_view service, std::string_view account, std::string* secret) {
    ScopedFileLock lock(m_folder + ".lock");
    Items items;
    if (Status status = load(items, false); status != Status::Success) return status;
    auto found = items.entries.find({std::string(service), std::string(account)});
    if (found == items.entries.end()) return refuse("no such item in the key store", Status::NotFound);
    if (secret) *secret = found->second;
    return Status::Success;
}

}  // namespace tsr::platformstore

/*
 * Keeps the application's own exchange identity: a .p12 file, its .der certificate and a
 * passphrase in the key store. ensureIdentity is the centre of it, checking which of the three
 * exist and creating the set when neither file is there. ourCertName runs that check before it
 * names the files, while ourCertPassphrase merely reads the key store, so on a fresh install the
 * name has to be asked for before the passphrase.
 */
#include "exchange/URLDocumentTessary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/crypto.h>

#include "exchange/PayloadCrypto.h"
#include "platform/crypto/SelfSignedIdentity.h"
#include "platform/services/RuntimeFolder.h"
#include "platform/store/PlatformKeyStore.h"

namespace tsr {

namespace {

// Has to stay equal to the file base name that ensureIdentity spells out again, since the files
// are found by this name.
constexpr const char16_t* kIdentityBaseName = u"URLDocument Tessary";

// Writes to "<path>.new" and renames it into place, so a reader sees the whole file or none. False
// means that path itself was left as it was.
bool writePrivateIdentityFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string temporary = path + ".new";
    // Mode 0600 applies from creation, so the key is at no moment readable by other users;
    // O_NOFOLLOW refuses a symbolic link at the temporary name, and O_TRUNC empties a leftover
    // from an interrupted run.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote <= 0) break;
        done += size_t(wrote);
    }
    // A write that broke off early shows here as done below the size. The flush comes before the
    // rename, so the final name does not point at data that is not yet stored.
    const bool ok = ::fsync(fd) == 0 && ::close(fd) == 0 && done == bytes.size();
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

// 16 printable ASCII characters (letters, digits, punctuation) from the system's random source.
bool makeIdentityPassphrase(std::string* passphrase) {
    static constexpr char kCharacters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#$%&()*+,-./:;<=>?@[]^_{|}~";
    constexpr size_t kCount = sizeof(kCharacters) - 1;
    passphrase->clear();
    while (passphrase->size() < 16) {
        uint8_t byte = 0;
        if (!crypto::SystemRandomBytes(&byte, 1)) return false;
        // With 90 characters, 256 % 90 is 76, so bytes from 180 up are drawn again; 0 to 179 cover
        // each character exactly twice.
        if (byte >= 256 - 256 % kCount) continue;  // no bias toward the first characters
        passphrase->push_back(kCharacters[byte % kCount]);
    }
    return true;
}

void setIdentitySetupError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

}  // namespace

bool URLDocumentTessary::ensureIdentity(std::string* error) {
    const std::string folder = NSData::exchangeResourceFolder();
    if (folder.empty()) {
        setIdentitySetupError(error, "no application home");
        return false;
    }
    const std::string base = folder + "/URLDocument Tessary";
    std::optional<platformstore::KeyStore> keys = platformstore::KeyStore::standard();
    if (!keys) {
        setIdentitySetupError(error, "no key store");
        return false;
    }
    std::string passphrase;
    const auto found = keys->find(kPassphraseService, kPassphraseAccount, &passphrase);
    // The lookup only has to tell whether an entry exists, so the value is wiped at once.
    OPENSSL_cleanse(passphrase.data(), passphrase.size());
    const bool haveIdentity = ::access((base + ".p12").c_str(), F_OK) == 0;
    const bool haveCertificate = ::access((base + ".der").c_str(), F_OK) == 0;
    if (found == platformstore::KeyStore::Status::Success && haveIdentity && haveCertificate) return true;
    // Only a clear NotFound may lead on to a new identity; a store that cannot be read does not
    // tell whether a passphrase exists.
    if (found != platformstore::KeyStore::Status::Success && found != platformstore::KeyStore::Status::NotFound) {
        setIdentitySetupError(error, "the key store is refused or damaged: " + keys->lastError());
        return false;
    }
    // An identity someone provisioned is never replaced, even when it cannot be used as it stands.
    if (haveIdentity || haveCertificate) {
        setIdentitySetupError(error, found == platformstore::KeyStore::Status::Success
                                         ? "the identity in " + folder + " lacks its .p12 or its .der"
                                         : "the identity in " + folder + " has no passphrase in the key store");
        return false;
    }
    // Cuts off the last component to get the parent, which is created first because mkdir makes
    // one level at a time. Its result is not needed: the parent often exists already.
    const std::string library = folder.substr(0, folder.rfind('/'));
    ::mkdir(library.c_str(), 0700);
    if (!EnsurePrivateFolder(folder, error)) return false;
    if (!makeIdentityPassphrase(&passphrase)) {
        setIdentitySetupError(error, "the random source failed");
        return false;
    }
    crypto::SelfSignedIdentityFiles files;
    // The chain stops at the first failure, and the passphrase is stored only after both files are
    // written.
    bool ok = crypto::makeSelfSignedIdentity("URLDocument Tessary", 2048, 3650, passphrase, &files, error) &&
              writePrivateIdentityFile(base + ".p12", files.pkcs12) &&
              writePrivateIdentityFile(base + ".der", files.certificateDER);
    if (ok) {
        const auto stored = keys->add(kPassphraseService, kPassphraseAccount, passphrase);
        ok = stored == platformstore::KeyStore::Status::Success;
        if (!ok) setIdentitySetupError(error, "the passphrase cannot be stored: " + keys->lastError());
    } else if (error && error->empty()) {
        setIdentitySetupError(error, "the identity files cannot be written in " + folder);
    }
    // Reached on success and on failure alike, so no path from the generation onward may return
    // before it.
    OPENSSL_cleanse(passphrase.data(), passphrase.size());
    OPENSSL_cleanse(files.pkcs12.data(), files.pkcs12.size());
    return ok;
}

Ref<String> URLDocumentTessary::ourCertName() const {
    ensureIdentity();
    return String::literal(kIdentityBaseName);
}

Ref<String> URLDocumentTessary::ourCertPassphrase() const {
    std::optional<platformstore::KeyStore> keys = platformstore::KeyStore::standard();
    std::string passphrase;
    if (!keys ||
        keys->find(kPassphraseService, kPassphraseAccount, &passphrase) != platformstore::KeyStore::Status::Success)
        return nullptr;
    Ref<String> text = String::fromUTF8(passphrase);
    OPENSSL_cleanse(passphrase.data(), passphrase.size());
    return text;
}

}  // namespace tsr

#include "platform/services/NamedPasteboard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/crypto/PublicKey.h"
#include "platform/foundation/Utf.h"
#include "platform/services/RuntimeFolder.h"

namespace tsr {

namespace {

constexpr char kPasteboardMagic[8] = {'T', 'S', 'R', 'P', 'B', 'R', 'D', '1'};
constexpr char kPasteboardListMagic[8] = {'T', 'S', 'R', 'P', 'B', 'R', 'D', 'L'};
constexpr uint32_t kMaximumPasteboardTypeBytes = 1024;

class PasteboardFile {
public:
    // Opens the file for reading when it is a plain file of this user's, closed to others and
    // within the cap.
    explicit PasteboardFile(const std::string& path) {
        m_fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (m_fd < 0) return;
        struct stat info {};
        if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid() ||
            (info.st_mode & (S_IRWXG | S_IRWXO)) || uint64_t(info.st_size) > PasteboardStore::kMaximumPasteboardBytes) {
            ::close(m_fd);
            m_fd = -1;
            return;
        }
        m_size = uint64_t(info.st_size);
    }
    ~PasteboardFile() {
        if (m_fd >= 0) ::close(m_fd);
    }
    PasteboardFile(const PasteboardFile&) = delete;
    PasteboardFile& operator=(const PasteboardFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }

    bool read(void* out, uint64_t length) {
        if (length > m_size - m_at) return false;
        auto* bytes = static_cast<uint8_t*>(out);
        uint64_t done = 0;
        while (done < length) {
            const ssize_t got = ::pread(m_fd, bytes + done, size_t(length - done), off_t(m_at + done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            done += uint64_t(got);
        }
        m_at += length;
        return true;
    }
    bool skip(uint64_t length) {
        if (length > m_size - m_at) return false;
        m_at += length;
        return true;
    }
    template <class T>
    bool readLittleEndian(T* value) {
        uint8_t bytes[sizeof(T)];
        if (!read(bytes, sizeof(T))) return false;
        T result = 0;
        for (size_t i = sizeof(T); i-- > 0;) result = T(result << 8) | bytes[i];
        *value = result;
        return true;
    }

private:
    int m_fd = -1;
    uint64_t m_size = 0;
    uint64_t m_at = 0;
};

enum class PasteboardRead { AllBytes, OneType, TypesOnly };

// Reads count representations at the file's position (for OneType, the first of that type alone,
// after which the rest are not read); false when the file is damaged.
bool readPasteboardRepresentations(PasteboardFile& file, uint32_t count, PasteboardRead mode,
                                   std::u16string_view wanted, std::vector<PasteboardItem>& items) {
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t typeLength = 0;
        if (!file.readLittleEndian(&typeLength) || typeLength > kMaximumPasteboardTypeBytes) return false;
        std::string type(typeLength, '\0');
        uint64_t dataLength = 0;
        if (!file.read(type.data(), typeLength) || !file.readLittleEndian(&dataLength)) return false;
        std::optional<std::u16string> decodedType = utf::decodeUTF8(type);
        if (!decodedType) return false;
        std::u16string type16 = std::move(*decodedType);
        const bool keep = mode == PasteboardRead::AllBytes || (mode == PasteboardRead::OneType && type16 == wanted);
        if (keep) {
            if (dataLength > PasteboardStore::kMaximumPasteboardBytes) return false;
            std::vector<uint8_t> bytes;
            bytes.resize(size_t(dataLength));
            if (!file.read(bytes.data(), dataLength)) return false;
            items.push_back(PasteboardItem{std::move(type16), Data::create(std::move(bytes))});
            if (mode == PasteboardRead::OneType) return true;
        } else {
            if (!file.skip(dataLength)) return false;
            if (mode == PasteboardRead::TypesOnly) items.push_back(PasteboardItem{std::move(type16), nullptr});
        }
    }
    return true;
}

bool readPasteboardHeader(PasteboardFile& file, const char (&expected)[8], uint32_t* count) {
    char magic[8];
    return file.read(magic, sizeof(magic)) && std::memcmp(magic, expected, sizeof(magic)) == 0 &&
           file.readLittleEndian(count);
}

// The representations of the file (for OneType, the first of that type alone); nothing when the
// file is refused or damaged.
std::optional<std::vector<PasteboardItem>> readPasteboardFile(const std::string& path, PasteboardRead mode,
                                                              std::u16string_view wanted = {}) {
    PasteboardFile file(path);
    uint32_t count = 0;
    if (!file.isOpen() || !readPasteboardHeader(file, kPasteboardMagic, &count)) return std::nullopt;
    std::vector<PasteboardItem> items;
    if (!readPasteboardRepresentations(file, count, mode, wanted, items)) return std::nullopt;
    return items;
}

void appendPasteboardLittleEndian(std::string& out, uint64_t value, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

bool writeAllToPasteboardFile(int fd, const void* bytes, size_t length) {
    const auto* at = static_cast<const uint8_t*>(bytes);
    while (length > 0) {
        const ssize_t wrote = ::write(fd, at, length);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        at += wrote;
        length -= size_t(wrote);
    }
    return true;
}

uint64_t pasteboardRepresentationsSize(const std::vector<PasteboardItem>& items) {
    uint64_t total = 4;
    for (const PasteboardItem& item : items) total += 12 + item.type.size() * 3 + (item.data ? item.data->length() : 0);
    return total;
}

bool writePasteboardRepresentations(int fd, const std::vector<PasteboardItem>& items) {
    std::string count;
    appendPasteboardLittleEndian(count, items.size(), 4);
    if (!writeAllToPasteboardFile(fd, count.data(), count.size())) return false;
    for (const PasteboardItem& item : items) {
        const std::string type = utf::encodeUTF8(item.type);
        std::string head;
        appendPasteboardLittleEndian(head, type.size(), 4);
        head += type;
        const size_t length = item.data ? item.data->length() : 0;
        appendPasteboardLittleEndian(head, length, 8);
        if (!writeAllToPasteboardFile(fd, head.data(), head.size()) ||
            (length != 0 && !writeAllToPasteboardFile(fd, item.data->bytes(), length)))
            return false;
    }
    return true;
}

// Writes a temporary file beside the pasteboard's (the body after the magic written by the
// function) and renames it over.
template <class WriteBody>
bool replacePasteboardFile(const std::string& path, const char (&magic)[8], WriteBody writeBody) {
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0600) == 0 && writeAllToPasteboardFile(fd, magic, sizeof(magic)) && writeBody(fd);
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

bool writePasteboardFile(const std::string& path, const std::vector<PasteboardItem>& items) {
    if (sizeof(kPasteboardMagic) + pasteboardRepresentationsSize(items) > PasteboardStore::kMaximumPasteboardBytes)
        return false;
    return replacePasteboardFile(path, kPasteboardMagic,
                                 [&](int fd) { return writePasteboardRepresentations(fd, items); });
}

std::unique_ptr<PasteboardStore>& sharedPasteboardStoreSlot() {
    static std::unique_ptr<PasteboardStore> store;
    return store;
}

std::mutex& sharedPasteboardStoreLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

void NamedPasteboard::setData(const Data* data, std::u16string_view type) {
    setRepresentations({PasteboardItem{std::u16string(type), data ? Data::create(data->vector()) : Data::create()}});
}

void NamedPasteboard::addItem(const Data* data, std::u16string_view type) {
    std::vector<PasteboardItem> all = items();
    all.push_back(PasteboardItem{std::u16string(type), data ? Data::create(data->vector()) : Data::create()});
    setRepresentations(all);
}

Ref<Data> NamedPasteboard::dataForPasteboardType(std::u16string_view type) const {
    std::optional<std::vector<PasteboardItem>> found = readPasteboardFile(m_path, PasteboardRead::OneType, type);
    if (!found || found->empty()) return nullptr;
    return found->front().data;
}

std::vector<PasteboardItem> NamedPasteboard::items() const {
    std::optional<std::vector<PasteboardItem>> all = readPasteboardFile(m_path, PasteboardRead::AllBytes);
    return all ? std::move(*all) : std::vector<PasteboardItem>{};
}

bool NamedPasteboard::containsType(std::u16string_view type) const {
    std::optional<std::vector<PasteboardItem>> all = readPasteboardFile(m_path, PasteboardRead::TypesOnly);
    if (!all) return false;
    for (const PasteboardItem& item : *all)
        if (item.type == type) return true;
    return false;
}

void NamedPasteboard::clear() { setRepresentations({}); }

bool NamedPasteboard::setRepresentations(const std::vector<PasteboardItem>& representations) {
    m_lastWriteSucceeded = writePasteboardFile(m_path, representations);
    return m_lastWriteSucceeded;
}

PasteboardStore* PasteboardStore::shared(std::string* error) {
    std::lock_guard<std::mutex> hold(sharedPasteboardStoreLock());
    std::unique_ptr<PasteboardStore>& slot = sharedPasteboardStoreSlot();
    if (!slot) {
        std::optional<std::string> runtime = UserRuntimeFolder(error);
        if (!runtime) return nullptr;
        const std::string folder = *runtime + "/pasteboards";
        if (!EnsurePrivateFolder(folder, error)) return nullptr;
        slot = std::make_unique<PasteboardStore>(folder);
    }
    return slot.get();
}

void PasteboardStore::resetShared() {
    std::lock_guard<std::mutex> hold(sharedPasteboardStoreLock());
    sharedPasteboardStoreSlot().reset();
}

bool PasteboardStore::isValidPasteboardName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

Ref<NamedPasteboard> PasteboardStore::pasteboardWithUniqueName() {
    if (!EnsurePrivateFolder(m_folder)) return nullptr;
    for (int attempt = 0; attempt < 16; ++attempt) {
        uint8_t random[12];
        if (!crypto::SystemRandomBytes(random, sizeof(random))) return nullptr;
        std::string name = "tessary-";
        static const char kHexDigits[] = "0123456789abcdef";
        for (uint8_t b : random) {
            name.push_back(kHexDigits[b >> 4]);
            name.push_back(kHexDigits[b & 15]);
        }
        const std::string path = m_folder + "/" + name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return nullptr;
        }
        std::string header(kPasteboardMagic, sizeof(kPasteboardMagic));
        appendPasteboardLittleEndian(header, 0, 4);
        const bool wrote = writeAllToPasteboardFile(fd, header.data(), header.size());
        ::close(fd);
        if (!wrote) {
            ::unlink(path.c_str());
            return nullptr;
        }
        m_created.push_back(name);
        return make<NamedPasteboard>(std::move(name), path);
    }
    return nullptr;
}

void PasteboardStore::removePasteboardsCreatedHere() {
    for (const std::string& name : m_created) removePasteboardWithName(name);
    m_created.clear();
}

Ref<NamedPasteboard> PasteboardStore::pasteboardWithName(std::string_view name) const {
    if (!isValidPasteboardName(name)) return nullptr;
    std::string path = m_folder + "/" + std::string(name);
    if (!PasteboardFile(path).isOpen()) return nullptr;
    return make<NamedPasteboard>(std::string(name), std::move(path));
}

std::optional<std::vector<std::vector<PasteboardItem>>> PasteboardStore::generalPasteboardItems() const {
    const std::string path = generalPasteboardPath();
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) return std::vector<std::vector<PasteboardItem>>{};
    PasteboardFile file(path);
    uint32_t count = 0;
    if (!file.isOpen() || !readPasteboardHeader(file, kPasteboardListMagic, &count)) return std::nullopt;
    std::vector<std::vector<PasteboardItem>> items;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t representations = 0;
        std::vector<PasteboardItem> item;
        if (!file.readLittleEndian(&representations) ||
            !readPasteboardRepresentations(file, representations, PasteboardRead::AllBytes, {}, item))
            return std::nullopt;
        items.push_back(std::move(item));
    }
    return items;
}

bool PasteboardStore::setGeneralPasteboardItems(const std::vector<std::vector<PasteboardItem>>& items) {
    uint64_t total = sizeof(kPasteboardListMagic) + 4;
    for (const std::vector<PasteboardItem>& item : items) total += pasteboardRepresentationsSize(item);
    if (total > kMaximumPasteboardBytes || !EnsurePrivateFolder(m_folder)) return false;
    return replacePasteboardFile(generalPasteboardPath(), kPasteboardListMagic, [&](int fd) {
        std::string count;
        appendPasteboardLittleEndian(count, items.size(), 4);
        if (!writeAllToPasteboardFile(fd, count.data(), count.size())) return false;
        for (const std::vector<PasteboardItem>& item : items)
            if (!writePasteboardRepresentations(fd, item)) return false;
        return true;
    });
}

bool PasteboardStore::removePasteboardWithName(std::string_view name) {
    if (!isValidPasteboardName(name)) return false;
    return ::unlink((m_folder + "/" + std::string(name)).c_str()) == 0;
}

}  // namespace tsr

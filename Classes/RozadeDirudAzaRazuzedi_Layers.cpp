/*
 * Hands out the launch's shared reporting objects and moves bytes between the application and its
 * files. Each shared() builds its object on first use and returns that same object afterwards, so
 * what the launch sets can be read back later. Resource reads go through one helper that tries the
 * folders in turn, while a write fills a temporary neighbour and renames it, so a reader finds
 * either the old content or the complete new one.
 */
#include "Classes/RozadeDirudAzaRazuzedi_Layers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/foundation/ApplicationResources.h"

namespace tsr {

UsageAnalyticsReporter& UsageAnalyticsReporter::shared() {
    static UsageAnalyticsReporter reporter;
    return reporter;
}

// Makes a new tracker on each call; a null id becomes an empty string.
Ref<UsageAnalyticsTracker> UsageAnalyticsReporter::trackerWithTrackingId(const String* trackingId) {
    return make<UsageAnalyticsTracker>(trackingId ? Ref<String>(const_cast<String*>(trackingId))
                                                  : String::literal(u""));
}

// The cast also covers an unset analytics object and one of another class: the view is then
// dropped.
void SendAnalyticsView(const String* screen) {
    if (auto* tracker = dynamic_cast<UsageAnalyticsTracker*>(GetAnalyticsObject())) tracker->sendView(screen);
}

CrashReporter& CrashReporter::shared() {
    static CrashReporter reporter;
    return reporter;
}

CrossPromotion& CrossPromotion::shared() {
    static CrossPromotion library;
    return library;
}

// The key is not kept, only the badge setting and the fact of the start.
void CrossPromotion::startWithKey(const String*, bool localBadgeCounting) {
    m_started = true;
    m_localBadgeCounting = localBadgeCounting;
}

std::vector<std::string> ApplicationResourceFolders() { return resources::ExistingFolders(); }

namespace {

Ref<Data> resourceDataIn(const char* subFolder, const String* name, const String* type) {
    if (!name) return nullptr;
    std::string file = name->toUTF8();
    if (type && type->length() > 0) file += "." + type->toUTF8();
    // The name must stay one component, or it could lead out of the resource folder.
    if (file.find('/') != std::string::npos || file == "." || file == "..") return nullptr;
    for (const std::string& folder : ApplicationResourceFolders()) {
        std::ifstream in(folder + subFolder + file, std::ios::binary);
        // A folder without the file is passed over, so the nearest copy wins.
        if (!in) continue;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string content = bytes.str();
        return Data::create(reinterpret_cast<const uint8_t*>(content.data()), content.size());
    }
    return nullptr;
}

}  // namespace

Ref<Data> ApplicationResourceData(const String* name, const String* type) { return resourceDataIn("/", name, type); }

Ref<Data> ApplicationResourceImageData(const String* name, const String* type) {
    return resourceDataIn("/images/", name, type);
}

bool WriteDataAtomically(const Data* data, const String* path) {
    if (!data || !path) return false;
    const std::string target = path->toUTF8();
    // The temporary file sits in the target's folder because rename cannot cross file systems.
    std::string temporary = target + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    const uint8_t* bytes = data->bytes();
    size_t left = data->length();
    bool ok = true;
    while (left > 0) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t written = ::write(fd, bytes, left);
        if (written <= 0) {
            ok = false;
            break;
        }
        bytes += written;
        left -= static_cast<size_t>(written);
    }
    // The call stands before "&& ok" so that it runs even after a failed write; the close below
    // does likewise and frees the descriptor.
    ok = ::fsync(fd) == 0 && ok;
    ::fchmod(fd, 0644);
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), target.c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
}

}  // namespace tsr

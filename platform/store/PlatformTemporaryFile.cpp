/*
 * Creates and opens a uniquely named file in one step, returning its descriptor and path together,
 * or an invalid result with an empty path on failure.
 */
#include "platform/store/PlatformTemporaryFile.h"

#include <fcntl.h>
#include <stdlib.h>

#include "platform/store/PlatformFileManager.h"

namespace tsr::platformstore {

TemporaryFile createUniqueTemporaryFile(const std::string& prefix, const std::string& suffix,
                                        const std::string& folder) {
    TemporaryFile file;
    if (prefix.find('/') != std::string::npos || suffix.find('/') != std::string::npos) return file;
    std::string base = folder.empty() ? temporaryFolder() : folder;
    if (!base.empty() && base.back() != '/') base += '/';
    // Folder "/tmp", prefix "report-" and suffix ".pdf" give "/tmp/report-XXXXXX.pdf"; mkostemps
    // fills in the X's in place, finding them by the suffix length.
    std::string name = base + prefix + "XXXXXX" + suffix;
    // mkostemps opens with O_CREAT | O_EXCL and mode 0600.
    const int descriptor = ::mkostemps(name.data(), int(suffix.size()), O_CLOEXEC);
    if (descriptor < 0) return file;
    file.descriptor = descriptor;
    file.path = std::move(name);
    return file;
}

}  // namespace tsr::platformstore

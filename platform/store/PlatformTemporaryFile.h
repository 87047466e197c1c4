#pragma once
// A temporary file made exclusively under a unique name (mkstemps) in the application's
// temporary folder, readable and writable by its owner only, so that no other process can have
// made or opened it first.
#include <string>

namespace tsr::platformstore {

struct TemporaryFile {
    int descriptor = -1;  // open for reading and writing; the caller closes it
    std::string path;
    bool valid() const { return descriptor >= 0; }
};

// prefix and suffix are kept around the unique part ("report-", ".pdf"); a "/" in either is
// refused rather than let the file land outside the folder. The folder is temporaryFolder()
// unless one is given.
TemporaryFile createUniqueTemporaryFile(const std::string& prefix, const std::string& suffix,
                                        const std::string& folder = {});

}  // namespace tsr::platformstore

#pragma once
// The zip read limits of the fuzz targets that open archives: low enough that one input cannot
// ask for hundreds of megabytes, set once per process.
#include "engine/containers/ZipHelper_Read.h"

namespace tsr::fuzzing {

inline void LimitZipReads() {
    static const bool limited = [] {
        ZipHelper::ZipReadLimits limits;
        limits.maxEntrySize = 64u << 20;
        limits.maxPackageSize = 256u << 20;
        ZipHelper::SetZipReadLimits(limits);
        return true;
    }();
    (void)limited;
}

}  // namespace tsr::fuzzing

#pragma once
// Entries made while one of these lives carry 1980-01-01 00:00:00 instead of the clock's local
// time, so that two saves of one package can be compared byte for byte.
#include "engine/containers/ZipHelper_Write.h"

namespace tsr::testing {

class FixedZipEntryDates {
public:
    FixedZipEntryDates() { ZipHelper::SetEntryDatesFromClock(false); }
    ~FixedZipEntryDates() { ZipHelper::SetEntryDatesFromClock(true); }
    FixedZipEntryDates(const FixedZipEntryDates&) = delete;
    FixedZipEntryDates& operator=(const FixedZipEntryDates&) = delete;
};

}  // namespace tsr::testing

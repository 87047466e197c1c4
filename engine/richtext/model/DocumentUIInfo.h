#pragma once
// The options of one word-processing document load or save that the file readers and writers
// see: the password to save with, and a progress count. Only what the binary readers use so far.
#include <cstdint>

#include "engine/foundation/OfficeDocument.h"
#include "platform/foundation/String.h"

namespace tsr {

class DocumentUIInfo : public OfficeUIInfo {
public:
    DocumentUIInfo();
    ~DocumentUIInfo() override;

    // A subclass overrides it to show progress; the base only records the count.
    virtual void Progress(int32_t progress);
    void StepProgress();

    int32_t m_iProgress = 0;
    // Absent or empty: saved without a password.
    Ref<String> m_psPassword;
};

}  // namespace tsr

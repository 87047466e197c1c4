#pragma once
// The options of one word-processing document load or save that the file readers and writers
// see: the password to open or save an encrypted file with, and the progress made of the steps
// expected.
#include <cstdint>

#include "engine/foundation/OfficeDocument.h"
#include "platform/foundation/String.h"

namespace tsr {

class DocumentUIInfo : public OfficeUIInfo {
public:
    DocumentUIInfo();
    ~DocumentUIInfo() override;

    void SetExtent(int32_t extent) { m_iProgressExtent = extent; }
    // A subclass overrides it to show progress; the base only records the count.
    virtual void Progress(int32_t progress);
    // One more step done, reported through Progress.
    void StepProgress();

    // ---- factories of the application (Classes/TsrAdaptors.cpp): the option object refers to the
    // password given, not to a copy.
    static Ref<DocumentUIInfo> info();
    static Ref<DocumentUIInfo> infoWithPassword(String* password);
    static Ref<DocumentUIInfo> infoWithPassword(String* password, bool cleanOnSave);


    int32_t m_iProgressExtent = 0;
    int32_t m_iProgress = 0;
    // Absent or empty: saved without a password.
    Ref<String> m_psPassword;
};

}  // namespace tsr

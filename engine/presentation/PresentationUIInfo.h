#pragma once
// The small companions of a presentation: the options of one read or save, an error object that
// holds no error, and a document modifier that changes nothing (presentation edits are written
// through by the slides themselves).
#include <cstdint>

#include "engine/foundation/OfficeDocument.h"
#include "platform/foundation/String.h"

namespace tsr {

class PresentationUIInfo : public OfficeUIInfo {
public:
    void SetExtent(int32_t count) { m_iProgressExtent = count; }
    // A derived class sees every step here, StepProgress included.
    virtual void Progress(int32_t value) { m_iProgress = value; }
    void StepProgress() { Progress(m_iProgress + 1); }

    // ---- factories of the application (Classes/TsrAdaptors.cpp): the option object refers to the
    // password given, not to a copy.
    static Ref<PresentationUIInfo> infoWithPassword(String* password);
    static Ref<PresentationUIInfo> infoWithPassword(String* password, bool cleanOnSave);


    int32_t m_iProgressExtent = 0;
    int32_t m_iProgress = 0;
    Ref<String> m_psPassword;
    bool m_bForGoogle = false;
    bool m_bSupportPasswordProtection = false;
};

// The slide-show readers and writers report their failures through the engine's error object.
class PresentationError : public Object {
public:
    // A new string, empty for none.
    static Ref<String> GetErrorString(const String* text);
    bool HasError() const { return false; }
    Object* GetErrorValue() const { return nullptr; }
    void ResetError() {}
};

class PresentationModifier : public OfficeDocumentModifier {
public:
    using OfficeDocumentModifier::OfficeDocumentModifier;
    void NewSlide() {}
};

}  // namespace tsr

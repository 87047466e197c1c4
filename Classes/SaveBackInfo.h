#pragma once
// How a document handed over by another application goes back to it: who sent it, by which
// exchange, the exchange's own document object and whether the local copy is deleted afterwards.
#include <cstdint>

#include "platform/foundation/String.h"

namespace tsr {

class SaveBackInfo : public Object {
public:
    // The kinds of save-back; no other value is ever set.
    static constexpr int32_t kSaveBackNone = 0;
    static constexpr int32_t kSaveBackPartner = 4;
    static constexpr int32_t kSaveBackEditAndReturn = 5;

    explicit SaveBackInfo(const String* uti);  // initWithUTI
    ~SaveBackInfo() override;
    static Ref<SaveBackInfo> infoWithUTI(const String* uti);

    // Whether the sender takes part in the secure exchange: its identifier begins with the partner
    // prefix, or is the sample client's; false for none.
    static bool IsSaveBackPartner(const String* identifier);
    bool IsPartnerSaveBack() const { return m_type == kSaveBackPartner; }
    bool IsVTSecureSaveBack() const { return m_type == kSaveBackEditAndReturn; }

    bool removeFileOnSaveBack() const { return m_removeFileOnSaveBack; }
    void setRemoveFileOnSaveBack(bool remove) { m_removeFileOnSaveBack = remove; }
    String* uti() const { return m_uti.get(); }
    // Keeps a copy, so a later change to a mutable original does not show through.
    void setUti(const String* uti);
    Object* metadata() const { return m_metadata.get(); }
    void setMetadata(Ref<Object> metadata) { m_metadata = std::move(metadata); }
    int32_t type() const { return m_type; }
    void setType(int32_t type) { m_type = type; }

private:
    bool m_removeFileOnSaveBack = false;
    Ref<String> m_uti;
    Ref<Object> m_metadata;
    int32_t m_type = kSaveBackNone;
};

}  // namespace tsr

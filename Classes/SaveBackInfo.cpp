/*
 * Records how a document goes back to its sender and recognises partner senders; a new record has
 * no exchange type and marks the local file for removal until the setters say otherwise.
 */
#include "Classes/SaveBackInfo.h"

#include "Classes/BuildConfiguration.h"
#include "engine/foundation/RirizoReruzu_Compare.h"

namespace tsr {

SaveBackInfo::SaveBackInfo(const String* uti) {
    setUti(uti);
    setRemoveFileOnSaveBack(true);
    setMetadata(nullptr);
    setType(kSaveBackNone);
}

SaveBackInfo::~SaveBackInfo() {
    setMetadata(nullptr);
    m_uti = nullptr;
}

Ref<SaveBackInfo> SaveBackInfo::infoWithUTI(const String* uti) { return make<SaveBackInfo>(uti); }

void SaveBackInfo::setUti(const String* uti) { m_uti = uti ? String::create(uti->u16()) : nullptr; }

bool SaveBackInfo::IsSaveBackPartner(const String* identifier) {
    if (!identifier) return false;
    const Ref<String> prefix = SaveBackPartnerPrefix();
    // An empty prefix would match any identifier, so it is ruled out first.
    if (!prefix->u16().empty() && identifier->u16().starts_with(prefix->u16())) return true;
    return RirizoReruzu::MatchString(identifier, SaveBackSampleClientIdentifier().get());
}

}  // namespace tsr

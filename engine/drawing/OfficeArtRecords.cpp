#include "engine/drawing/OfficeArtRecords.h"

namespace tsr {

void OfficeArtBase::SetInstance(uint16_t instance) {
    m_usInstance = instance;
    if (m_pContainer) m_pContainer->SetInstance(instance);
}

OfficeArtFOPTE* OfficeArtPropertyBase::FindProperty(uint16_t id) const {
    for (const auto& p : m_properties)
        if (p->opid == id) return p.get();
    return nullptr;
}

OfficeArtFOPTE* OfficeArtPropertyBase::GetOrCreateProperty(uint16_t id, uint32_t value) {
    if (OfficeArtFOPTE* found = FindProperty(id)) return found;
    m_properties.push_back(make<OfficeArtFOPTE>(id, value));
    m_usInstance = uint16_t(m_properties.size());
    return m_properties.back().get();
}

void OfficeArtPropertyBase::DeleteProperty(uint16_t id) {
    for (auto it = m_properties.begin(); it != m_properties.end(); ++it) {
        if ((*it)->opid != id) continue;
        m_properties.erase(it);
        if (m_usInstance > 0) --m_usInstance;
        return;
    }
}

OfficeArtFOPT* OfficeArtSpContainer::GetOrCreateShapePrimaryOptions(bool* created) {
    const bool make_ = !m_pShapePrimaryOptions;
    if (make_) {
        m_pShapePrimaryOptions = make<OfficeArtFOPT>();
    }
    if (created) *created = make_;
    return m_pShapePrimaryOptions.get();
}

void OfficeBinaryHelper::SetShapePropertyValue(OfficeArtSpContainer* container, uint16_t id, uint32_t value) {
    if (!container) return;
    container->GetOrCreateShapePrimaryOptions()->GetOrCreateProperty(id, value)->op = value;
}

OfficeArtFSP* OfficeBinaryHelper::GetOrCreateShapeProp(OfficeArtSpContainer* container, OfficeArtDrawing* drawing,
                                                       bool* created) {
    if (!container) return nullptr;
    const bool make_ = !container->m_pShapeProp;
    if (make_) {
        auto sp = make<OfficeArtFSP>();
        sp->spid = drawing ? drawing->NextShapeId() : 0;
        sp->fHaveAnchor = true;
        sp->fHaveSpt = true;
        sp->m_pContainer = container;
        container->m_pShapeProp = sp;
    }
    if (created) *created = make_;
    return container->m_pShapeProp.get();
}

}  // namespace tsr

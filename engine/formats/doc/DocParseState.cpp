#include "engine/formats/doc/DocParseState.h"

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/PX.h"

namespace tsr {

DocParseField* DocParseField::InnermostOpenField() {
    DocParseField* field = this;
    while (field->m_pCurrentSubField) field = field->m_pCurrentSubField;
    return field;
}

const DocParseField* DocParseField::InnermostOpenField() const {
    return const_cast<DocParseField*>(this)->InnermostOpenField();
}

uint32_t DocParseField::OpenDepth() const {
    uint32_t depth = 1;
    for (const DocParseField* field = m_pCurrentSubField; field; field = field->m_pCurrentSubField) ++depth;
    return depth;
}

void DocParseField::StartField(uint32_t cp) {
    DocParseField* parent = InnermostOpenField();
    Ref<DocParseField> child = make<DocParseField>(cp);
    parent->m_pCurrentSubField = child.get();
    parent->m_pSubFields->addObject(std::move(child));
}

void DocParseField::FieldSeparator(uint32_t cp) { InnermostOpenField()->m_ulSeparator = cp; }

bool DocParseField::EndField(uint32_t cp) {
    DocParseField* parent = nullptr;
    DocParseField* field = this;
    while (field->m_pCurrentSubField) {
        parent = field;
        field = field->m_pCurrentSubField;
    }
    field->m_ulEnd = cp;
    if (!parent) return true;
    // The closed child stays among the parent's fields.
    parent->m_pCurrentSubField = nullptr;
    return false;
}

void DocParseField::AppendFieldCharacter(uint16_t character) {
    DocParseField* field = InnermostOpenField();
    if (!field->m_psFieldData) field->m_psFieldData = MutableString::create();
    field->m_psFieldData->appendCharacter(char16_t(character));
}

bool DocParseField::ParsingFieldData() const { return InnermostOpenField()->m_ulSeparator == kNoCP; }

uint32_t CurrentListInfo::GetParagraphNumberForLevel(uint32_t level, uint32_t start) {
    bool known = false;
    for (const Ref<Object>& entry : m_pLevelInfo->objects()) {
        auto* info = static_cast<ListLevelInfo*>(entry.get());
        if (info->m_uiLevel == level) {
            ++info->m_uiNumber;
            known = true;
        } else if (info->m_uiLevel > level) {
            info->m_uiNumber = 0;
        }
    }
    if (known) return 0;
    Ref<ListLevelInfo> added = make<ListLevelInfo>(level);
    added->m_uiNumber = start;
    m_pLevelInfo->addObject(std::move(added));
    return start;
}

DocParseState::~DocParseState() = default;

void DocParseState::Setup(uint32_t cpStart, uint32_t cpCurrent, PlcfSpa* plex) {
    m_cpDocumentStartOffset = cpStart;
    m_cpCurrent = cpCurrent;
    const uint32_t fc = m_pDOCDocument ? m_pDOCDocument->GetTextPosition(cpCurrent) : 0;
    m_uiPAPXIndex = FindPXIndex(fc, GetPAPXs(m_pDOCDocument));
    m_uiCHPXIndex = FindPXIndex(fc, GetCHPXs(m_pDOCDocument));
    m_pPlcSpa = plex;
}

uint32_t DocParseState::FindPXIndex(uint32_t fc, const Array* runs) {
    if (!runs) return 0;
    for (uint32_t i = 0; i < runs->count(); ++i) {
        const auto* run = static_cast<const PX*>(runs->objectAtIndex(i));
        if (run->m_fcMin <= fc && fc < run->m_fcMax) return i;
    }
    return 0;
}

MutableArray* DocParseState::GetPAPXs(DOCDocument* document) {
    if (!m_pPAPXs) m_pPAPXs = document ? document->GetOrderedPAPXs() : MutableArray::create();
    return m_pPAPXs.get();
}

MutableArray* DocParseState::GetCHPXs(DOCDocument* document) {
    if (!m_pCHPXs) m_pCHPXs = document ? document->GetOrderedCHPXs() : MutableArray::create();
    return m_pCHPXs.get();
}

void DocParseState::StartField(uint32_t cp) {
    if (!m_pCurrentField) {
        m_pCurrentField = make<DocParseField>(cp);
        return;
    }
    // A file decides how deep its fields nest; past the cap they are counted, not kept.
    if (m_uiUntrackedFields_ != 0 || m_pCurrentField->OpenDepth() >= kMostNestedFields) {
        ++m_uiUntrackedFields_;
        return;
    }
    m_pCurrentField->StartField(cp);
}

void DocParseState::FieldSeparator(uint32_t cp) {
    if (!m_pCurrentField || m_uiUntrackedFields_ != 0) return;
    m_pCurrentField->FieldSeparator(cp);
}

Ref<DocParseField> DocParseState::EndField(uint32_t cp) {
    if (!m_pCurrentField) return nullptr;
    if (m_uiUntrackedFields_ != 0) {
        --m_uiUntrackedFields_;
        return nullptr;
    }
    if (!m_pCurrentField->EndField(cp)) return nullptr;
    return std::move(m_pCurrentField);
}

void DocParseState::AppendFieldCharacter(uint16_t character) {
    if (m_pCurrentField) m_pCurrentField->AppendFieldCharacter(character);
}

bool DocParseState::ParsingField() const { return m_pCurrentField != nullptr; }

bool DocParseState::ParsingTopLevelFieldData() const {
    return m_pCurrentField && m_pCurrentField->m_ulSeparator == DocParseField::kNoCP;
}

CurrentListInfo* DocParseState::GetOrCreateListInfo(int32_t listId) {
    for (const Ref<Object>& entry : m_pListInfos->objects()) {
        auto* info = static_cast<CurrentListInfo*>(entry.get());
        if (info->m_lListId == listId) return info;
    }
    Ref<CurrentListInfo> added = make<CurrentListInfo>(listId, 0);
    CurrentListInfo* result = added.get();
    m_pListInfos->addObject(std::move(added));
    return result;
}

void DocParseState::RegisterListNumber(uint32_t level, uint32_t number) { m_listHistory.Add(level, number); }

uint32_t DocParseState::GetNextNumberForListLevel(uint32_t level, uint8_t restartLimit) const {
    return m_listHistory.ContinuedStart(level, restartLimit);
}

CurrentListInfo* DocParseState::GetCurrentListInfo() const {
    return m_pListInfos->count() == 0 ? nullptr : static_cast<CurrentListInfo*>(m_pListInfos->lastObject());
}

void DocParseState::SetCurrentListInfo(CurrentListInfo* info) {
    if (info) m_pListInfos->addObject(Ref<Object>(info));
}

void DocParseState::ReplaceCurrentListInfo(CurrentListInfo* info) {
    // The new entry is held before the last one is released, in case they are the same.
    Ref<Object> kept(info);
    if (m_pListInfos->count() != 0) m_pListInfos->removeLastObject();
    if (kept) m_pListInfos->addObject(std::move(kept));
}

void DocParseState::EmptyListInfoStack() { m_pListInfos->removeAllObjects(); }

Spa* DocParseState::FindSpa(uint32_t cp) {
    if (!m_pDOCDocument || cp < m_cpDocumentStartOffset) return nullptr;
    return m_pDOCDocument->DoFindSpa(m_pPlcSpa, cp - m_cpDocumentStartOffset);
}

}  // namespace tsr

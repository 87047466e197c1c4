#include "engine/foundation/UndoAction.h"

#include "engine/foundation/OfficeUndoManager.h"
#include "engine/foundation/RirizoReruzu_Strings.h"

namespace tsr {

UndoAction::UndoAction(const String* description)
    : m_psDescription(RirizoReruzu::newStringWithString(description, false, -1)) {}

UndoAction::~UndoAction() = default;

Ref<String> UndoAction::GetDescription() const {
    if (m_psDescription) return m_psDescription;
    if (m_pDescriptionKey) return RirizoReruzu::LocalizeString(String::literal(m_pDescriptionKey).get(), 0);
    return DoGetDescription();
}

Ref<String> UndoAction::DoGetDescription() const { return nullptr; }

void UndoAction::SetDescription(const String* text) {
    m_psDescription = RirizoReruzu::newStringWithString(text, false, -1);
    m_pDescriptionKey = nullptr;
}

void UndoAction::SetDescriptionKey(const char16_t* key) {
    m_pDescriptionKey = key;
    m_psDescription = nullptr;
}

void UndoAction::Setup() {}

bool UndoAction::ApplyUndo(Object*) { return false; }

bool UndoAction::ApplyRedo(Object*) { return false; }

void UndoAction::UpdateObjectNumber(uint32_t, uint32_t, Object*) {}

}  // namespace tsr

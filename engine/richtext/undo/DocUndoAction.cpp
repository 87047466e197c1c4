#include "engine/richtext/undo/DocUndoAction.h"

#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/richtext/edit/Document1.h"

namespace tsr {

DocUndoAction::DocUndoAction(Document1* document, const char16_t* titleKey)
    : UndoAction(titleKey ? RirizoReruzu::LocalizeString(String::literal(titleKey).get(), 0).get() : nullptr),
      m_pDocument(document) {}

DocUndoAction::~DocUndoAction() = default;

}  // namespace tsr

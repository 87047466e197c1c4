/*
 * Climbs the parent links to find the document a container belongs to.
 */
#include "app/wordprocessor/DocumentObjectContainer.h"

#include "app/wordprocessor/Document.h"

namespace tsr {

Document* DocumentObjectContainer::document() const {
    // Starts at this, so a document finds itself.
    for (const BaseChildObject* node = this; node; node = node->parent())
        if (auto* document = cast<Document>(const_cast<BaseChildObject*>(node))) return document;
    return nullptr;
}

}  // namespace tsr

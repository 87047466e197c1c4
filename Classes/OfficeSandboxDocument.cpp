/*
 * Wraps a document path for the platform and hands out the item and delegates as strong
 * references, or null once they have gone.
 */
#include "Classes/OfficeSandboxDocument.h"

#include "Classes/ZozuraVerazEzazed.h"

namespace tsr {

// A null path is passed on as an empty string.
OfficeSandboxDocument::OfficeSandboxDocument(const String* path) : PlatformDocument(path ? path->toUTF8() : "") {}

Ref<OfficeSandboxDocument> OfficeSandboxDocument::documentWithFilename(const String* path) {
    return make<OfficeSandboxDocument>(path);
}

Ref<ZozuraVerazEzazed> OfficeSandboxDocument::sheet() const { return m_sheet.lock(); }

void OfficeSandboxDocument::setSheet(ZozuraVerazEzazed* sheet) { m_sheet = sheet; }

void OfficeSandboxDocument::sendSelector(const WeakRef<Object>& delegate, const Selector& selector) {
    // Locking keeps the delegate alive until its operation returns.
    const Ref<Object> target = delegate.lock();
    if (target && selector) selector(target.get());
}

}  // namespace tsr

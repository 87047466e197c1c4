/*
 * The kind is const, so it is passed at construction before Copy runs.
 */
#include "app/wordprocessor/light/DocumentHeaderFooter.h"

namespace tsr {

Ref<BaseChildObject> DocumentHeaderFooter::copyObject() const {
    Ref<DocumentHeaderFooter> copy = make<DocumentHeaderFooter>(m_bHeader);
    Copy(copy.get());
    return copy;
}

}  // namespace tsr

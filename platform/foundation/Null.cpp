#include "platform/foundation/Null.h"

#include "platform/foundation/String.h"

namespace tsr {

Null* Null::null() {
    // Created once and never released: its identity is what callers compare.
    static Null* const instance = [] {
        auto* n = new Null;
        n->retain();
        return n;
    }();
    return instance;
}

Ref<String> Null::description() const { return String::fromUTF8("<null>"); }

}  // namespace tsr

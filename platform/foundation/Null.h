#pragma once
#include "platform/foundation/Object.h"

namespace tsr {

// The one shared marker that stands for a missing object inside collections.
class Null final : public Object {
public:
    static Null* null();
    Ref<String> description() const override;

private:
    Null() = default;
};

}  // namespace tsr

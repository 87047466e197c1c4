#pragma once
// One upload through the sharing server the file browser follows: the file, its size, the bytes
// come so far and the fraction its row last showed.
#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class ProgressObject : public Object {
public:
    static Ref<ProgressObject> initWithFilename(const String* filename) {
        Ref<ProgressObject> made = make<ProgressObject>();
        made->filename = filename ? filename->copy() : String::literal(u"");
        return made;
    }

    Ref<String> filename;
    uint32_t transferSize = 0;
    uint32_t transferProgress = 0;
    float lastProgressValue = 0;
};

}  // namespace tsr

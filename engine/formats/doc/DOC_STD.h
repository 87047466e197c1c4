#pragma once
// One style definition of a DOC file's style sheet, as far as the rich-text model reads it: the
// built-in identifier a paragraph is given when a named style is applied, and the base style.
// The style sheet's reader and writer complete it with the flags and property exceptions.
#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class StdfBase : public Object {
public:
    // 12 bits used; 0x0FFE is a style of the user's own.
    uint16_t sti = 0;
    // 0x0FFF: based on no style.
    uint16_t istdBase = 0x0FFF;
};

class Stdf : public Object {
public:
    Ref<StdfBase> stdfBase = make<StdfBase>();
};

class DOC_STD : public Object {
public:
    Ref<Stdf> stdf = make<Stdf>();
    Ref<String> m_psName;
};

}  // namespace tsr

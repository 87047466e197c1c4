#pragma once
// A style definition of the style sheet, as far as paragraph folding and the rich-text model's
// named styles use it: the built-in identifier a paragraph is given when a named style is
// applied, the base style's index, the name and the style's three property exceptions. The
// style-sheet reader and writer fill and write it.
#include <cstdint>

#include "engine/formats/doc/PX.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

// The style index that stands for no style.
constexpr uint16_t kNoStyleIstd = 0x0FFF;

class StdfBase : public Object {
public:
    // 12 bits used; 0x0FFE is a style of the user's own.
    uint16_t sti = 0;
    // 0 until the style sheet is read; kNoStyleIstd when the style has no base.
    uint16_t istdBase = 0;
};

class Stdf : public Object {
public:
    Ref<StdfBase> stdfBase = make<StdfBase>();
};

class DOC_STD : public Object {
public:
    // Two absent exceptions match, one absent one does not, two present ones by UPX::Match.
    static bool MatchUPX(const UPX* first, const UPX* second);
    bool Match(const DOC_STD* other) const;

    Ref<Stdf> stdf = make<Stdf>();
    Ref<String> m_psName;
    // Each none when the style has no such part.
    Ref<UPX> m_pTableUPX;
    Ref<UPX> m_pParagraphUPX;
    Ref<UPX> m_pCharacterUPX;
};

}  // namespace tsr

#pragma once
// The application's font list: families identified by their index in a list sorted by name, and
// for each family the face to use in each of the four styles. This is a fixed list of the
// families documents commonly name, "Helvetica" the default; the faces are found by name by the
// text layer (platform/text), which substitutes metric-compatible ones where they exist.
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {

class FontManager {
public:
    FontManager() = delete;

    // The index of "Helvetica"; 0 when the list had no such family.
    static int32_t GetDefaultFontIndex();
    // The family at the index; none for an index outside the list.
    static Ref<String> FontFamilyNameFromIndex(int32_t index);
    // The name's index (exact, case-sensitive); the default index for none, the null marker or a
    // name not in the list.
    static int32_t IndexOfFontFamilyName(const String* name);
    // The family's face in the style (bold and italic, bold, italic, neither); where the family
    // lacks it, the first of its standard, bold, italic and bold-italic faces it has. None for an
    // index outside the list.
    static Ref<String> FontNameFromIndexAndStyle(int32_t index, bool bold, bool italic);
    // The sorted family list.
    static Ref<Array> GetAllFontFamilyNames();
};

Ref<String> GetFontFamilyName(int32_t index);
int32_t GetFontFamilyIndex(const String* name);
Ref<String> GetFontNameAtIndex(int32_t index);
Ref<String> GetStyledFontName(int32_t index, bool bold, bool italic);

}  // namespace tsr

#pragma once
// The application's font list: families identified by their index in a list sorted by name, and
// for each family the face to use in each of the four styles. The families are those of the text
// layer's font registry (platform/text, under the project's private font configuration, so the
// list is the same on every machine), and the families documents commonly name that the text layer
// stands metric-compatible faces in for; "Helvetica" is the default.
#include <cstdint>
#include <map>
#include <string>

#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {

// The four style faces of one family, each possibly none, sorted out from the faces' names alone.
class FontStyleVariation : public Object {
public:
    FontStyleVariation() = default;
    // initWithFontVariationStrings: the names in the order given, each put in the style its name
    // says (a later name of the same style replaces an earlier one); names of light or black cuts
    // that say no other style are left out.
    explicit FontStyleVariation(const Array* fontNames);

    String* standardFont() const { return m_standardFont.get(); }
    String* boldFont() const { return m_boldFont.get(); }
    String* italicFont() const { return m_italicFont.get(); }
    String* boldItalicFont() const { return m_boldItalicFont.get(); }
    void setStandardFont(const String* name) { m_standardFont = copyOf(name); }
    void setBoldFont(const String* name) { m_boldFont = copyOf(name); }
    void setItalicFont(const String* name) { m_italicFont = copyOf(name); }
    void setBoldItalicFont(const String* name) { m_boldItalicFont = copyOf(name); }

private:
    static Ref<String> copyOf(const String* name) { return name ? String::create(name->view()) : nullptr; }

    Ref<String> m_standardFont;
    Ref<String> m_boldFont;
    Ref<String> m_italicFont;
    Ref<String> m_boldItalicFont;
};

// Family name to its faces.
using FontStyleTable = std::map<std::u16string, Ref<FontStyleVariation>>;

class FontManager {
public:
    FontManager() = delete;

    // The index of "Helvetica"; 0 when the list had no such family.
    static int32_t GetDefaultFontIndex();
    // The family at the index; the default family for an index outside the list (a stored index
    // from another machine's list must not read past this one).
    static Ref<String> FontFamilyNameFromIndex(int32_t index);
    // The name's index (exact, case-sensitive); the default index for none, the null marker or a
    // name not in the list.
    static int32_t IndexOfFontFamilyName(const String* name);
    // The family's face in the style (bold and italic, bold, italic, neither); where the family
    // lacks it, the first of its standard, bold, italic and bold-italic faces it has; none when it
    // has none. An index outside the list is taken as the default family's.
    static Ref<String> FontNameFromIndexAndStyle(int32_t index, bool bold, bool italic);
    // The sorted family list (the same list on every call).
    static Ref<Array> GetAllFontFamilyNames();
    // The fixed family aliases: "Times" shown in Times New Roman's faces, over any family of that
    // name, and the families documents name most that the text layer stands faces in for.
    static void SetupFontExceptions(FontStyleTable& table);
};

Ref<String> GetFontFamilyName(int32_t index);
int32_t GetFontFamilyIndex(const String* name);
// The family text named name is set in: its own where the list holds it, else the installed
// family of the same widths (Calibri's Carlito, Cambria's Caladea), so that lines break where
// their author's did; else the list's default family.
int32_t GetFontFamilyIndexOrStandIn(const String* name);
Ref<String> GetFontNameAtIndex(int32_t index);
Ref<String> GetStyledFontName(int32_t index, bool bold, bool italic);
Ref<Array> GetFontFamilyNames();

}  // namespace tsr

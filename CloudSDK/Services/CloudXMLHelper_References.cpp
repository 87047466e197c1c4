// Decoding of character and named references in the storage library's values and texts. A
// reference that means nothing leaves nothing behind, unlike the engine's decoder, which keeps it.
#include <cstdint>
#include <utility>

#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/CloudXML.h"
#include "engine/containers/XMLHelper.h"

namespace tsr::CloudXMLHelper {
namespace {

bool isCloudRefSpace(char16_t c) { return c == u' ' || (c >= 0x9 && c <= 0xD); }

// The unit an atom ("&name" or "&#digits", without ";") stands for; 0 for none.
char16_t cloudAtomUnit(std::u16string_view atom) {
    if (atom.size() < 2 || atom[0] != u'&') return 0;
    if (atom[1] == u'#') {
        // Read as a signed decimal whose low 16 bits are the unit; there is no hexadecimal form.
        size_t i = 2;
        while (i < atom.size() && isCloudRefSpace(atom[i])) ++i;
        bool negative = false;
        if (i < atom.size() && (atom[i] == u'-' || atom[i] == u'+')) negative = atom[i++] == u'-';
        uint32_t value = 0;
        for (; i < atom.size() && atom[i] >= u'0' && atom[i] <= u'9'; ++i) value = value * 10 + (atom[i] - u'0');
        if (negative) value = 0u - value;
        return static_cast<char16_t>(value & 0xFFFF);
    }
    const std::u16string_view name = atom.substr(1);
    // The engine's table is this one but for the XML name apos, which is not a reference here.
    if (name == u"apos") return 0;
    return XMLHelper::NamedReferenceUnit(name);
}

}  // namespace

void initialize() {}

bool IsXMLEncoded(const String* text) {
    return !CloudRirizoReruzu::IsNull(text) && text->view().find(u'&') != std::u16string_view::npos;
}

Ref<MutableString> XMLDecode_(const String* text) {
    if (CloudRirizoReruzu::IsNull(text) || text->empty()) return MutableString::create();
    const std::u16string_view s = text->view();
    size_t amp = s.find(u'&');
    if (amp == std::u16string_view::npos) return MutableString::create(s);
    std::u16string out;
    out.reserve(s.size());
    out.append(s.substr(0, amp));
    // Once no ';' lies ahead of some position, none lies ahead of any later one: remembering that
    // keeps a text of many bare ampersands to one pass.
    size_t semicolon = 0;
    bool searched = false;
    bool noSemicolonAhead = false;
    for (size_t i = amp; i < s.size();) {
        if (s[i] != u'&') {
            const size_t next = s.find(u'&', i);
            const size_t stop = next == std::u16string_view::npos ? s.size() : next;
            out.append(s.substr(i, stop - i));
            i = stop;
            continue;
        }
        if (!noSemicolonAhead && (!searched || semicolon < i)) {
            searched = true;
            semicolon = s.find(u';', i);
            noSemicolonAhead = semicolon == std::u16string_view::npos;
        }
        // With no ';' ahead no reference can end, so the rest stands as it is, ampersands included.
        if (noSemicolonAhead) {
            out.append(s.substr(i));
            break;
        }
        if (const char16_t unit = cloudAtomUnit(s.substr(i, semicolon - i))) out.push_back(unit);
        i = semicolon + 1;
    }
    // Handing the text over spares a second block of the text's size and its first touches.
    return make<MutableString>(std::move(out));
}

Ref<MutableString> XMLDecode(const String* text) { return XMLDecode_(text); }
Ref<MutableString> XMLDecodeMutable(const String* text) { return XMLDecode_(text); }

Ref<String> XMLDecodeTakingOwnership(Ref<String> text) {
    if (!IsXMLEncoded(text.get())) return text;
    return XMLDecode_(text.get());
}

Ref<String> XMLDecodeMutableTakingOwnership(Ref<String> text) {
    if (!IsXMLEncoded(text.get())) return text;
    return XMLDecodeMutable(text.get());
}

Ref<String> XMLDecodeAtom(const String* atom) {
    if (CloudRirizoReruzu::IsNull(atom)) return nullptr;
    const char16_t unit = cloudAtomUnit(atom->view());
    if (!unit) return nullptr;
    return String::create(std::u16string_view(&unit, 1));
}

}  // namespace tsr::CloudXMLHelper

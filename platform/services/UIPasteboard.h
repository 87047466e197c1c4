#pragma once
// The platform's pasteboard interface over the pasteboards here: the general pasteboard (the
// process's Pasteboard) and the named pasteboards the user's processes share (PasteboardStore).
// Items are typed representations: strings under public.utf8-plain-text, pictures as PNG bytes
// under public.png, any other data under its uniform type identifier. The pasteboards below keep
// a flat list of representations: an item written with several is kept as those representations
// in order (a type finds the first that has it) and read back as one item for each. The change
// count rises with every change made through this interface in this process.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/String.h"
#include "platform/services/NamedPasteboard.h"
#include "platform/services/Pasteboard.h"

namespace tsr {

inline constexpr std::u16string_view kUTTypePNG = u"public.png";

class UIPasteboard : public Object {
public:
    static UIPasteboard* generalPasteboard();
    // A new named pasteboard with a name no other has; none when the store cannot be used.
    static Ref<UIPasteboard> pasteboardWithUniqueName();
    // The named pasteboard, found (none when it does not exist) or, when asked, made under that
    // name (a valid name: letters, digits, ".", "_", "-", not beginning with ".").
    static Ref<UIPasteboard> pasteboardWithName(std::string_view name, bool create);
    static bool removePasteboardWithName(std::string_view name);

    explicit UIPasteboard(Ref<Pasteboard> pasteboard, std::string name);
    const std::string& name() const { return m_name; }
    Pasteboard* pasteboard() const { return m_pasteboard.get(); }

    // Items, each a list of typed representations.
    std::vector<std::vector<PasteboardItem>> items() const;
    void setItems(const std::vector<std::vector<PasteboardItem>>& items);
    void addItems(const std::vector<std::vector<PasteboardItem>>& items);
    size_t numberOfItems() const;
    // The types on the pasteboard, in order, each once.
    std::vector<std::u16string> pasteboardTypes() const;
    bool containsPasteboardTypes(const std::vector<std::u16string>& types) const;
    Ref<Data> dataForPasteboardType(std::u16string_view type) const;
    void setDataForPasteboardType(const Data* data, std::u16string_view type);

    // The first string; none when there is none (or its bytes are not UTF-8).
    Ref<String> string() const;
    void setString(const String* string);
    std::vector<Ref<String>> strings() const;
    void setStrings(const std::vector<Ref<String>>& strings);
    Ref<Data> imagePNGData() const { return dataForPasteboardType(kUTTypePNG); }
    void setImagePNGData(const Data* png) { setDataForPasteboardType(png, kUTTypePNG); }

    int64_t changeCount() const;

private:
    void changed();

    Ref<Pasteboard> m_pasteboard;
    std::string m_name;
};

}  // namespace tsr

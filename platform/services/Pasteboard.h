#pragma once
// The general pasteboard: a shared list of items, each holding bytes under a type name. The
// program and the tests use the in-process pasteboard; a desktop layer can put one that speaks to
// the system clipboard in its place with setGeneralPasteboard.
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"

namespace tsr {

// The type of an item of UTF-8 plain text.
inline constexpr std::u16string_view kUTTypeUTF8PlainText = u"public.utf8-plain-text";

struct PasteboardItem {
    std::u16string type;
    Ref<Data> data;
};

class Pasteboard : public Object {
public:
    // The process's shared pasteboard (an in-process one until another is set).
    static Pasteboard* generalPasteboard();
    // None puts a fresh in-process pasteboard back.
    static void setGeneralPasteboard(Ref<Pasteboard> pasteboard);

    // The pasteboard then holds exactly this one item.
    virtual void setData(const Data* data, std::u16string_view type) = 0;
    // One more item after those it holds.
    virtual void addItem(const Data* data, std::u16string_view type) = 0;
    // The data of the first item of the type; none when no item has it.
    virtual Ref<Data> dataForPasteboardType(std::u16string_view type) const = 0;
    virtual std::vector<PasteboardItem> items() const = 0;
    virtual void clear() = 0;
};

class InProcessPasteboard : public Pasteboard {
public:
    void setData(const Data* data, std::u16string_view type) override;
    void addItem(const Data* data, std::u16string_view type) override;
    Ref<Data> dataForPasteboardType(std::u16string_view type) const override;
    std::vector<PasteboardItem> items() const override { return m_items; }
    void clear() override { m_items.clear(); }

private:
    std::vector<PasteboardItem> m_items;
};

}  // namespace tsr

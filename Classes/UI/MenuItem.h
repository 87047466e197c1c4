#pragma once
// A toolbar button of the editors' menu: it performs its action directly or, once it has
// sub-items, opens a popup menu of them above the strip. Its caption is shown beside its image in
// a vertical popup and sizes that popup; on the toolbar the button shows its picture (the
// caption where a named picture is missing).
#include <vector>

#include "platform/ui/UIKit.h"

namespace tsr {

class MenuItem : public UIBarButtonItem {
public:
    using Action = std::function<void()>;
    MenuItem(Ref<String> label, Style style, Action action);
    // A system item (the spaces).
    explicit MenuItem(SystemItem item) : UIBarButtonItem(item, nullptr) {}

    static Ref<MenuItem> itemWithImageNamed(const String* name, const String* label, Style style, Action action);
    static Ref<MenuItem> itemWithImage(Ref<UIImage> image, const String* label, Style style, Action action);
    static Ref<MenuItem> itemWithFlexibleSpacer();

    void addSubItem(Ref<MenuItem> item);
    void addSubItems(const std::vector<Ref<MenuItem>>& items);

    String* label() const { return m_label.get(); }
    // Copied, as a caption is.
    void setLabel(const String* label);
    bool isParent() const { return m_isParent; }
    void setIsParent(bool parent) { m_isParent = parent; }
    const std::vector<Ref<MenuItem>>& subItems() const { return m_subItems; }
    void setSubItems(std::vector<Ref<MenuItem>> items) { m_subItems = std::move(items); }
    // The item's picture, or none.
    UIImage* menuImage() const { return cast<UIImage>(image()); }

private:
    Ref<String> m_label;
    std::vector<Ref<MenuItem>> m_subItems;
    bool m_isParent = false;
};

}  // namespace tsr

#include "Classes/UI/MenuItem.h"

#include "Classes/UI/ViewFactories.h"

namespace tsr {

namespace {
Ref<String> copiedMenuLabel(const String* label) { return label ? String::create(label->view()) : nullptr; }
}  // namespace

MenuItem::MenuItem(Ref<String> label, Style style, Action action)
    : UIBarButtonItem(label, style, std::move(action)), m_label(std::move(label)) {}

Ref<MenuItem> MenuItem::itemWithImageNamed(const String* name, const String* label, Style style, Action action) {
    return itemWithImage(name ? ApplicationBundleImageNamed(name) : nullptr, label, style, std::move(action));
}

Ref<MenuItem> MenuItem::itemWithImage(Ref<UIImage> image, const String* label, Style style, Action action) {
    Ref<MenuItem> item = make<MenuItem>(copiedMenuLabel(label), style, std::move(action));
    if (image) {
        item->setImage(image);
        item->setLandscapeImagePhone(image);
    }
    return item;
}

Ref<MenuItem> MenuItem::itemWithFlexibleSpacer() { return make<MenuItem>(SystemItemFlexibleSpace); }

void MenuItem::addSubItem(Ref<MenuItem> item) {
    m_isParent = true;
    if (item) m_subItems.push_back(std::move(item));
}

void MenuItem::addSubItems(const std::vector<Ref<MenuItem>>& items) {
    m_isParent = true;
    for (const Ref<MenuItem>& item : items)
        if (item) m_subItems.push_back(item);
}

void MenuItem::setLabel(const String* label) {
    m_label = copiedMenuLabel(label);
    setTitle(m_label);
}

}  // namespace tsr

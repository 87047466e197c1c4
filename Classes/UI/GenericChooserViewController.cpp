#include "Classes/UI/GenericChooserViewController.h"

#include <string>

#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/UI/foundation/DrawingFunctions.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/ui/UINavigationController.h"

namespace tsr {

namespace {

Ref<String> chooserOwnedCopy(const String* text) { return text ? String::create(text->view()) : String::literal(u""); }

ChooserLinkOpener& chooserLinkOpener() {
    static ChooserLinkOpener opener;
    return opener;
}

Ref<UIColor> chooserRowColor(uint32_t rgba) {
    return UIColor::colorWithRedGreenBlueAlpha(double((rgba >> 24) & 0xFF) / 255, double((rgba >> 16) & 0xFF) / 255,
                                               double((rgba >> 8) & 0xFF) / 255, double(rgba & 0xFF) / 255);
}

}  // namespace

void SetChooserLinkOpener(ChooserLinkOpener opener) { chooserLinkOpener() = std::move(opener); }

SelectionObject::SelectionObject(const String* name, int32_t value)
    : m_description(chooserOwnedCopy(name)), m_value(value) {}

SelectionObject::SelectionObject(const String* name, int32_t value, const String* url)
    : m_description(chooserOwnedCopy(name)), m_url(url ? String::create(url->view()) : nullptr), m_value(value) {}

Ref<SelectionObject> SelectionObject::selectionObjectWithSectionName(const String* name) {
    Ref<SelectionObject> made = make<SelectionObject>(name, 0);
    made->m_heading = true;
    return made;
}

Ref<SelectionObject> SelectionObject::selectionObjectWithNameValueUrl(const String* name, int32_t value,
                                                                      const String* url) {
    return make<SelectionObject>(name, value, url);
}

void SelectionObject::setDescription(const String* name) { m_description = chooserOwnedCopy(name); }

void SelectionObject::setUrl(const String* url) { m_url = url ? String::create(url->view()) : nullptr; }

GenericChooserViewController::GenericChooserViewController() { setContentSizeForViewInPopover({320, 480}); }

GenericChooserViewController::GenericChooserViewController(int32_t type) : GenericChooserViewController() {
    m_type = type;
    m_headersOnlyOnFirstPage = false;
}

Ref<GenericChooserViewController> GenericChooserViewController::controllerWithType(int32_t type) {
    return make<GenericChooserViewController>(type);
}

GenericChooserViewController::~GenericChooserViewController() {
    if (m_myTableView) {
        m_myTableView->setDataSource(nullptr);
        m_myTableView->setDelegate(nullptr);
    }
    if (m_myPickerView) {
        m_myPickerView->setDataSource(nullptr);
        m_myPickerView->setDelegate(nullptr);
    }
}

Size GenericChooserViewController::contentSizeForViewInPopoverView() const {
    return IsIOS7OrLater() ? Size{320, 430} : Size{320, 480};
}

void GenericChooserViewController::loadView() {
    Ref<UIView> root = make<UIView>(UIScreen::mainScreen()->applicationFrame());
    root->setAutoresizesSubviews(true);
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(root);
    const Rect bounds = root->bounds();
    if (m_type == 0) {
        m_myTableView = make<UITableView>(bounds, UITableView::StyleGrouped);
        m_myTableView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        m_myTableView->setScrollEnabled(true);
        m_myTableView->setDataSource(this);
        m_myTableView->setDelegate(this);
        root->addSubview(m_myTableView);
        return;
    }
    const double w = bounds.size.width, h = bounds.size.height;
    m_myPickerView = make<UIPickerView>(bounds);
    m_myPickerView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    m_myPickerView->setDataSource(this);
    m_myPickerView->setDelegate(this);
    root->addSubview(m_myPickerView);
    m_selectButton = UIButton::buttonWithType(UIButton::ButtonTypeRoundedRect);
    m_selectButton->setFrame(RectMake(w / 8, 3 * h / 4, 3 * w / 4, 40));
    m_selectButton->setTitle(String::literal(u"Select"));
    m_selectButton->addTarget([this](UIControl*, UIEvent*) { doExitPageAction(); }, UIControlEventTouchUpInside);
    root->addSubview(m_selectButton);
    m_pickerSelectionLabel = make<UILabel>(RectMake(w / 8, h / 2, 3 * w / 4, 40));
    m_pickerSelectionLabel->setBackgroundColor(UIColor::clearColor());
    root->addSubview(m_pickerSelectionLabel);
}

std::vector<size_t> GenericChooserViewController::headingIndexes() const {
    std::vector<size_t> found;
    for (size_t i = 0; i < m_selections.size(); ++i)
        if (m_selections[i]->heading()) found.push_back(i);
    return found;
}

int32_t GenericChooserViewController::getNumberOfHeaders() const { return int32_t(headingIndexes().size()); }

int32_t GenericChooserViewController::numberOfSectionsInTableView(UITableView*) {
    if (m_headersOnlyOnFirstPage) return 1;
    const int32_t headers = getNumberOfHeaders();
    return headers == 0 ? 1 : headers;
}

int32_t GenericChooserViewController::tableViewNumberOfRowsInSection(UITableView*, int32_t section) {
    const std::vector<size_t> headings = headingIndexes();
    if (m_headersOnlyOnFirstPage) return section == 0 ? int32_t(headings.size()) : 0;
    if (section < 0) return 0;
    if (size_t(section) >= headings.size()) return int32_t(m_selections.size());
    const size_t from = headings[size_t(section)] + 1;
    const size_t to = size_t(section) + 1 < headings.size() ? headings[size_t(section) + 1] : m_selections.size();
    return int32_t(to - from);
}

SelectionObject* GenericChooserViewController::objectAtIndexPath(UIIndexPath path) const {
    if (path.row < 0 || path.section < 0) return nullptr;
    const std::vector<size_t> headings = headingIndexes();
    size_t index = 0;
    if (m_headersOnlyOnFirstPage) {
        index = size_t(path.row) < headings.size() ? headings[size_t(path.row)] : 0;
    } else if (size_t(path.section) < headings.size()) {
        index = headings[size_t(path.section)] + 1 + size_t(path.row);
        // A row past its section's end is not one of its items.
        const size_t end =
            size_t(path.section) + 1 < headings.size() ? headings[size_t(path.section) + 1] : m_selections.size();
        if (index >= end) return nullptr;
    } else {
        index = size_t(path.row);
    }
    return index < m_selections.size() ? m_selections[index].get() : nullptr;
}

Ref<String> GenericChooserViewController::tableViewTitleForHeaderInSection(UITableView*, int32_t section) {
    if (m_headersOnlyOnFirstPage) return String::literal(u"");
    const std::vector<size_t> headings = headingIndexes();
    if (section < 0 || size_t(section) >= headings.size()) return String::literal(u"");
    return m_selections[headings[size_t(section)]]->description();
}

Ref<UITableViewCell> GenericChooserViewController::tableViewCellForRowAtIndexPath(UITableView* table,
                                                                                  UIIndexPath path) {
    const Ref<String> identifier = String::literal(u"MyIdentifier");
    Ref<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier(identifier.get());
    if (!cell) cell = ext::UITableViewCell::cellWithStyle(UITableViewCell::CellStyleValue1, identifier.get());
    const SelectionObject* item = objectAtIndexPath(path);
    if (!item) return cell;
    cell->setText(String::create(item->description()->view()));
    cell->textLabel()->setTextColor(chooserRowColor(item->color()));
    UITableViewCell::AccessoryType accessory = UITableViewCell::AccessoryNone;
    if (item->value() == m_value) {
        accessory = UITableViewCell::AccessoryCheckmark;
    } else if (item->url() ||
               (m_delegate && m_delegate->shouldShowAccessoryButtonInGenericChooserViewController(this))) {
        // The platform's detail button and the older detail-disclosure button are one kind here.
        accessory = UITableViewCell::AccessoryDetailDisclosureButton;
    }
    cell->setAccessoryType(accessory);
    return cell;
}

void GenericChooserViewController::tableViewAccessoryButtonTappedForRowWithIndexPath(UITableView*, UIIndexPath path) {
    SelectionObject* item = objectAtIndexPath(path);
    if (!item) return;
    Ref<SelectionObject> keepItem(item);
    Ref<GenericChooserViewController> keep(this);
    if (item->url() && chooserLinkOpener()) chooserLinkOpener()(navigationController(), item->url(), m_viewInPopover);
    if (m_delegate) m_delegate->accessoryButtonWasTappedInGenericChooserViewController(item, this);
}

void GenericChooserViewController::tableViewDidSelectRowAtIndexPath(UITableView* table, UIIndexPath path) {
    const SelectionObject* item = objectAtIndexPath(path);
    if (!item) return;
    m_value = item->value();
    // The row stays selected while the target acts, so that `description` names the pick; the
    // tick moves to it when the list is shown again.
    table->reloadData();
    table->selectRowAtIndexPath(path, false, UITableView::ScrollPositionNone);
    doExitPageAction();
}

int32_t GenericChooserViewController::numberOfComponentsInPickerView(UIPickerView*) { return 1; }

int32_t GenericChooserViewController::pickerViewNumberOfRowsInComponent(UIPickerView*, int32_t) {
    return int32_t(m_selections.size());
}

Ref<String> GenericChooserViewController::pickerViewTitleForRow(UIPickerView*, int32_t row, int32_t) {
    if (row < 0 || size_t(row) >= m_selections.size()) return nullptr;
    return m_selections[size_t(row)]->description();
}

void GenericChooserViewController::pickerViewDidSelectRow(UIPickerView*, int32_t row, int32_t) {
    if (row < 0 || size_t(row) >= m_selections.size()) return;
    const SelectionObject* item = m_selections[size_t(row)].get();
    m_value = item->value();
    if (!m_pickerSelectionLabel) return;
    const Ref<String> format = RirizoReruzu::LocalizeString(String::literal(u"Selected function: %@").get(), 0);
    std::u16string text(format ? format->view() : std::u16string_view{});
    const std::u16string name(item->description()->view());
    const size_t at = text.find(u"%@");
    if (at != std::u16string::npos) text.replace(at, 2, name);
    m_pickerSelectionLabel->setText(String::create(text));
}

void GenericChooserViewController::doExitPageAction() {
    // The target may take the chooser off the screen, and so release it, while it acts.
    Ref<GenericChooserViewController> keep(this);
    if (m_exitPageAction) m_exitPageAction(this);
}

Ref<String> GenericChooserViewController::description() const {
    if (m_selections.empty()) return nullptr;
    UIIndexPath path{0, 0};
    if (m_type == 0 && m_myTableView) {
        if (std::optional<UIIndexPath> selected = m_myTableView->indexPathForSelectedRow()) path = *selected;
    }
    const SelectionObject* item = objectAtIndexPath(path);
    return item ? item->description() : nullptr;
}

}  // namespace tsr

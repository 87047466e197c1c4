#include "Classes/UI/Accounts/NewServiceViewController.h"

#include <cstdio>

#include "Classes/UI/Accounts/CloudServiceCredentialsViewController.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudServiceAccountDefinition.h"
#include "CloudSDK/Services/CloudServiceAccountManager.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"

namespace tsr {

NewServiceViewController::NewServiceViewController(UITableView::Style)
    : ToolbarTableViewController(UITableView::StyleGrouped) {
    setTitle(CloudRirizoReruzu::LocalizeString(String::literal(u"ADD_SERVICE").get(), nullptr));
}

NewServiceViewController::~NewServiceViewController() {
    if (m_bObserving) CloudServiceSDK::sharedManager()->releaseKVOForServiceTypesChange(this);
}

void NewServiceViewController::viewWillAppear(bool animated) {
    ToolbarTableViewController::viewWillAppear(animated);
    if (!m_bObserving) CloudServiceSDK::sharedManager()->registerKVOForServiceTypesChange(this);
    m_bObserving = true;
}

void NewServiceViewController::viewDidDisappear(bool animated) {
    if (m_bObserving) CloudServiceSDK::sharedManager()->releaseKVOForServiceTypesChange(this);
    m_bObserving = false;
    ToolbarTableViewController::viewDidDisappear(animated);
}

void NewServiceViewController::observeValueForKeyPath() {
    if (CloudServiceSDK::sharedManager()->serviceTypesCount() > 0) {
        tableView()->reloadData();
        return;
    }
    if (UINavigationController* stack = navigationController())
        if (stack->topViewController() == this) stack->popViewControllerAnimated(true);
}

int32_t NewServiceViewController::tableViewNumberOfRowsInSection(UITableView*, int32_t) {
    return CloudServiceSDK::sharedManager()->serviceTypesCount();
}

Ref<UITableViewCell> NewServiceViewController::tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                              UIIndexPath indexPath) {
    char name[40];
    std::snprintf(name, sizeof name, "CELL_%d_%d", indexPath.section, indexPath.row);
    const Ref<String> identifier = String::fromUTF8(name);
    Ref<UITableViewCell> cell = tableView->dequeueReusableCellWithIdentifier(identifier.get());
    if (cell) {
        // The logo it showed before.
        if (!cell->contentView()->subviews().empty()) {
            Ref<UIView> old = cell->contentView()->subviews().front();
            if (cast<UIImageView>(old.get())) old->removeFromSuperview();
        }
    } else {
        cell = make<UITableViewCell>(UITableViewCell::CellStyleDefault, identifier);
        cell->setFrame({0, 0, tableView->bounds().size.width, kRowHeight});
    }
    CloudServiceAccountDefinition* kind =
        CloudServiceSDK::sharedManager()->serviceTypeDefinitionManagerAtIndex(indexPath.row);
    UIImage* logo = kind && kind->serviceImage() ? FileBrowserImageNamed(kind->serviceImage()) : nullptr;
    if (!logo) return cell;
    const Size size = logo->size();
    Ref<UIImageView> picture = make<UIImageView>(Ref<UIImage>(logo));
    const double width = cell->contentView()->bounds().size.width;
    picture->setFrame({(width - size.width) / 2, (kRowHeight - size.height) / 2, size.width, size.height});
    picture->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin);
    cell->contentView()->insertSubviewAtIndex(picture, 0);
    return cell;
}

void NewServiceViewController::tableViewDidSelectRowAtIndexPath(UITableView*, UIIndexPath indexPath) {
    StorageService* account = CloudServiceAccountManager::sharedManager()->createAccountWithServiceIndex(indexPath.row);
    if (!account) return;
    Ref<CloudServiceCredentialsViewController> form = make<CloudServiceCredentialsViewController>();
    form->setServiceAccount(account, true);
    if (UINavigationController* stack = navigationController()) stack->loadAndPushViewController(form, true);
}

void PushAddAccountList(UINavigationController* stack) {
    if (!stack || CloudServiceSDK::sharedManager()->serviceTypesCount() == 0) return;
    stack->pushViewControllerAnimated(make<NewServiceViewController>(), true);
}

void PushAccountForm(UINavigationController* stack, StorageService* account) {
    if (!stack || !account) return;
    Ref<CloudServiceCredentialsViewController> form = make<CloudServiceCredentialsViewController>();
    form->setServiceAccount(account, false);
    stack->pushViewControllerAnimated(form, true);
}

}  // namespace tsr

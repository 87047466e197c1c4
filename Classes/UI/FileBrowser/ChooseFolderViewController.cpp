// The folder chooser's first level and its own navigation stack.
#include "Classes/UI/FileBrowser/ChooseFolderViewController.h"

#include "Classes/UI/Tinting.h"
#include "platform/ui/UINavigationController.h"

namespace tsr {

void ChooseFolderViewController::loadView() {
    UIViewController::loadView();
    Ref<RootViewController> first = make<RootViewController>();
    // The first level is the services list, which opens the document folder at once when only
    // local folders are offered.
    first->awakeFromNib();
    first->setFolderPickerMode(true);
    first->setFolderPickerTarget(m_folderPickerTarget);
    first->setFolderPickerAction(m_folderPickerAction);
    first->setFolderPickerCancelAction(m_folderPickerCancelAction);
    first->setSubEditMode(m_subEditMode);
    first->setLocalFoldersOnly(m_localFoldersOnly);
    first->setTitle(String::literal(u"Select folder"));
    first->setInstruction(String::literal(u"Choose a destination folder"));
    m_navigationController = make<TintedNavigationController>(first);
    UIView* whole = m_navigationController->view();
    whole->setFrame(view()->bounds());
    whole->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    view()->addSubview(whole);
}

void ChooseFolderViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (m_navigationController) m_navigationController->viewWillAppear(animated);
}

void ChooseFolderViewController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    if (m_navigationController) m_navigationController->viewWillDisappear(animated);
}

bool ChooseFolderViewController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) { return true; }

}  // namespace tsr

// The folder chooser's first level and its own navigation stack.
#include "Classes/UI/FileBrowser/ChooseFolderViewController.h"

#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/SaveAs/SaveAsViewController.h"
#include "Classes/UI/Tinting.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "platform/ui/UINavigationController.h"

namespace tsr {

// The picker settings are copied into the first level once, while the view loads. They must
// therefore be set on this controller beforehand; a setter called later changes only the field
// here.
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
    // The stack's view fills this controller's view and follows its size through the flexible
    // mask.
    whole->setFrame(view()->bounds());
    whole->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    view()->addSubview(whole);
}

void ChooseFolderViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // The stack is only a field whose view was added by hand, so appearing and disappearing are
    // passed on explicitly. It is null until loadView has run.
    if (m_navigationController) m_navigationController->viewWillAppear(animated);
}

void ChooseFolderViewController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    if (m_navigationController) m_navigationController->viewWillDisappear(animated);
}

bool ChooseFolderViewController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) { return true; }

void InstallSaveAsFolderPicker() {
    SaveAsFolderBrowser browser;
    // The callbacks capture nothing: the form travels as the picker's target and comes back as the
    // first argument. The static_cast is valid because the target set here is that same form, so
    // target and actions must be changed together.
    browser.makeFolderPicker = [](SaveAsViewController* form) -> Ref<UIViewController> {
        Ref<ChooseFolderViewController> picker = make<ChooseFolderViewController>();
        picker->setFolderPickerTarget(form);
        picker->setFolderPickerAction([](Object* target, RootViewController* chosen) {
            static_cast<SaveAsViewController*>(target)->folderChosen(chosen);
        });
        picker->setFolderPickerCancelAction(
            [](Object* target) { static_cast<SaveAsViewController*>(target)->cancelFolderPicker(); });
        picker->setLocalFoldersOnly(true);
        if (IsIPad()) picker->setModalPresentationStyle(UIViewController::ModalPresentationStyle::FormSheet);
        return picker;
    };
    browser.savePosition = [] {
        // Without a running application the position is neither saved nor restored, and the form
        // carries on.
        if (RozadeDirudAzaRazuzedi* application = RozadeDirudAzaRazuzedi::shared()) application->savePosition();
    };
    browser.restorePosition = [] {
        if (RozadeDirudAzaRazuzedi* application = RozadeDirudAzaRazuzedi::shared()) application->restorePosition();
    };
    // All three callbacks are in place before the browser is handed over, since the move leaves
    // the local one without them.
    SaveAsViewController::SetFolderBrowser(std::move(browser));
}

}  // namespace tsr

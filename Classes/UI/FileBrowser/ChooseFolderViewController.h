#pragma once
// The folder chooser: the file browser in folder-picking mode in a navigation stack of its own,
// reporting the level on which the user chose, or the cancellation, to its target. The chooser
// never dismisses itself: its target does, in both cases.
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "platform/ui/UIViewController.h"

namespace tsr {

class UINavigationController;

class ChooseFolderViewController : public UIViewController {
public:
    ChooseFolderViewController() = default;

    RootViewController::PickerAction folderPickerAction() const { return m_folderPickerAction; }
    void setFolderPickerAction(RootViewController::PickerAction action) { m_folderPickerAction = action; }
    RootViewController::PickerCancelAction folderPickerCancelAction() const { return m_folderPickerCancelAction; }
    void setFolderPickerCancelAction(RootViewController::PickerCancelAction action) {
        m_folderPickerCancelAction = action;
    }
    Object* folderPickerTarget() const { return m_folderPickerTarget; }
    void setFolderPickerTarget(Object* target) { m_folderPickerTarget = target; }
    // 1 when copying, 0 when moving or saving.
    int32_t subEditMode() const { return m_subEditMode; }
    void setSubEditMode(int32_t mode) { m_subEditMode = mode; }
    bool localFoldersOnly() const { return m_localFoldersOnly; }
    void setLocalFoldersOnly(bool only) { m_localFoldersOnly = only; }
    UINavigationController* chooserNavigationController() const { return m_navigationController.get(); }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) override;
    Size contentSizeForViewInPopoverView() const { return {320, 480}; }

private:
    RootViewController::PickerAction m_folderPickerAction = nullptr;
    RootViewController::PickerCancelAction m_folderPickerCancelAction = nullptr;
    Object* m_folderPickerTarget = nullptr;
    int32_t m_subEditMode = 0;
    Ref<UINavigationController> m_navigationController;
    bool m_localFoldersOnly = false;
};

// Gives the Save As form its folder picker (this chooser over the local folders, presented as a
// form sheet on a tablet) and the application's browsing position, which the picker moves. The
// application calls it when it starts.
void InstallSaveAsFolderPicker();

}  // namespace tsr

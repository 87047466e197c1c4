#pragma once
// The slide background chooser: a picture page (the photo library) and a colour page (the fill
// chooser), switched by the segmented control in its title. A picked picture or a chosen colour
// goes to the delegate, which applies it to the slide and closes the chooser.
#include <cstdint>

#include "Classes/UI/Choosers/FillChooserView.h"
#include "Classes/UI/Choosers/SwitchableViewController.h"
#include "platform/ui/UIImagePickerController.h"

namespace tsr {

class TessaryFillStyle;

class BackgroundImageOrColorViewControllerDelegate {
public:
    virtual ~BackgroundImageOrColorViewControllerDelegate() = default;
    virtual void imageAddedFromBackgroundChooser(UIImage* image) = 0;
    // 0xFFFFFF00 (white, no alpha) is no background.
    virtual void colorChosenFromBackgroundChooser(uint32_t color) = 0;
};

class BackgroundImageOrColorViewController : public SwitchableViewController,
                                             public UINavigationControllerDelegate,
                                             public UIImagePickerControllerDelegate,
                                             public PageableFillChooserViewDelegate {
public:
    static constexpr uint32_t kNoBackgroundColor = 0xFFFFFF00;

    BackgroundImageOrColorViewController();  // init
    ~BackgroundImageOrColorViewController() override;  // dealloc

    void loadView() override;
    Size contentSizeForViewInPopover() const { return {320, 460}; }
    // The picker finished with the picture as stored; only library and saved-album pictures go on.
    void imagePickerController(UIImagePickerController* picker, UIImage* originalImage);
    void imagePickerControllerDidFinishPickingImage(UIImagePickerController* picker, UIImage* image,
                                                    const std::string& path) override;
    void propertiesChangedInPageableFillChooserView(PageableFillChooserView* chooser) override;
    // Takes the picker's own Cancel button away: the picker lives inside the chooser.
    void navigationControllerWillShowViewController(tsr::UINavigationController* navigation,
                                                    UIViewController* controller, bool animated) override;

    BackgroundImageOrColorViewControllerDelegate* delegate() const { return _delegate; }
    void setDelegate(BackgroundImageOrColorViewControllerDelegate* delegate) { _delegate = delegate; }
    TessaryFillStyle* backgroundFillStyle() const { return _backgroundFillStyle.get(); }
    void setBackgroundFillStyle(Ref<TessaryFillStyle> style);
    UIImagePickerController* imagePickerController() const { return _imagePickerController.get(); }
    void setImagePickerController(Ref<UIImagePickerController> picker) { _imagePickerController = std::move(picker); }
    PageableFillChooserView* fillChooserView() const { return m_fillChooser.get(); }

private:
    BackgroundImageOrColorViewControllerDelegate* _delegate = nullptr;
    Ref<TessaryFillStyle> _backgroundFillStyle;
    Ref<UIImagePickerController> _imagePickerController;
    Ref<PageableFillChooserView> m_fillChooser;
};

}  // namespace tsr

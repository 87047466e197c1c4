/*
 * Offers a background as a picture or a colour, on two pages switched by a segmented control. The
 * picture page is the view of an embedded image picker, the colour page a fill chooser that edits
 * the fill style held here. Picks from either page arrive through delegate callbacks, are checked
 * or converted, and go on to this controller's own delegate. The order in which the pages are
 * appended must match the order of the segments.
 */
#include "Classes/UI/Choosers/BackgroundImageOrColorViewController.h"

#include <cmath>

#include "Classes/UI/ViewFactories.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/foundation/ColorTransformHelper.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/ui/UIControls.h"

namespace tsr {

namespace {

Ref<String> localizedBackgroundChooserText(const char16_t* key) {
    return RirizoReruzu::LocalizeString(String::literal(key).get(), 0);
}

}  // namespace

BackgroundImageOrColorViewController::BackgroundImageOrColorViewController() {
    setContentSizeForViewInPopover(contentSizeForViewInPopover());
    _backgroundFillStyle = make<TessaryFillStyle>(nullptr);
    _imagePickerController = make<UIImagePickerController>();
    _imagePickerController->setSourceType(UIImagePickerController::SourceType::PhotoLibrary);
    _imagePickerController->setDelegate(static_cast<UIImagePickerControllerDelegate*>(this));
    // The picker has two delegate links, one of its own and one from the navigation controller it
    // derives from. The qualified call reaches the second, through which page changes are
    // reported.
    _imagePickerController->UINavigationController::setDelegate(static_cast<UINavigationControllerDelegate*>(this));
    // The picker is never presented: its view lives in the chooser as the picture page.
    Ref<UIView> pictures(_imagePickerController->view());
    appendView(pictures);
    // The first page was already on top when the delegate was set, so its bar is adjusted by a
    // direct call.
    if (UIViewController* top = _imagePickerController->topViewController())
        navigationControllerWillShowViewController(_imagePickerController.get(), top, false);
    // With no presentation to trigger them, the appearance calls are made by hand.
    _imagePickerController->viewWillAppear(true);
    _imagePickerController->viewDidAppear(true);
    m_fillChooser = make<PageableFillChooserView>();
    m_fillChooser->setAutoresizesSubviews(true);
    m_fillChooser->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    m_fillChooser->setViewDelegate(this);
    // The chooser works on this same style object, which is why a change report can read the pick
    // from _backgroundFillStyle.
    m_fillChooser->SetFillStyle(_backgroundFillStyle.get());
    appendView(m_fillChooser);
}

BackgroundImageOrColorViewController::~BackgroundImageOrColorViewController() {
    // The links back to this object are cut before the picker and the style are let go, so neither
    // page can call into a controller that is being destroyed.
    _delegate = nullptr;
    if (_imagePickerController) {
        _imagePickerController->setDelegate(nullptr);
        _imagePickerController->UINavigationController::setDelegate(nullptr);
    }
    if (m_fillChooser) {
        m_fillChooser->setViewDelegate(nullptr);
        m_fillChooser->SetFillStyle(nullptr);
    }
    _imagePickerController = nullptr;
    _backgroundFillStyle = nullptr;
}

void BackgroundImageOrColorViewController::setBackgroundFillStyle(Ref<TessaryFillStyle> style) {
    _backgroundFillStyle = std::move(style);
    // The chooser is handed the new style as well; otherwise it would go on editing the old one
    // and later picks would be read from the wrong object.
    if (m_fillChooser) m_fillChooser->SetFillStyle(_backgroundFillStyle.get());
}

void BackgroundImageOrColorViewController::loadView() {
    SwitchableViewController::loadView();
    if (tsr::UISegmentedControl* control = GetSegmentedControl()) {
        // Index 0 is the picker's view and index 1 the fill chooser, as appended in the
        // constructor.
        control->insertSegmentWithTitle(localizedBackgroundChooserText(u"Image"), 0);
        control->insertSegmentWithTitle(localizedBackgroundChooserText(u"Color"), 1);
    }
    switchToViewAtIndex(0);
}

void BackgroundImageOrColorViewController::imagePickerController(UIImagePickerController* picker,
                                                                 UIImage* originalImage) {
    if (!picker || !originalImage) return;
    const UIImagePickerController::SourceType source = picker->sourceType();
    // Only pictures from the library or the saved album are passed on; a pick from any other
    // source is dropped.
    if (source != UIImagePickerController::SourceType::PhotoLibrary &&
        source != UIImagePickerController::SourceType::SavedPhotosAlbum)
        return;
    if (_delegate) _delegate->imageAddedFromBackgroundChooser(originalImage);
}

void BackgroundImageOrColorViewController::imagePickerControllerDidFinishPickingImage(UIImagePickerController* picker,
                                                                                      UIImage* image,
                                                                                      const std::string&) {
    imagePickerController(picker, image);
}

void BackgroundImageOrColorViewController::propertiesChangedInPageableFillChooserView(PageableFillChooserView*) {
    if (!_delegate || !_backgroundFillStyle) return;
    // The fill keeps its colour opaque and the pick's alpha as its opacity: a transparent pick
    // ("No Fill") must reach the editor as the no-background colour, not as opaque white.
    const uint32_t alpha =
        uint32_t(std::lround(std::fmin(std::fmax(_backgroundFillStyle->GetOpacity(), 0.0), 1.0) * 255));
    // The low byte holds the alpha, so 0x336699FF at half opacity becomes 0x33669980.
    const uint32_t rgba = (_backgroundFillStyle->GetColor_() & 0xFFFFFF00u) | alpha;
    _delegate->colorChosenFromBackgroundChooser(alpha == 0 ? kNoBackgroundColor
                                                           : ColorTransformHelper::RGBAToClientColor(rgba));
}

void BackgroundImageOrColorViewController::navigationControllerWillShowViewController(tsr::UINavigationController*,
                                                                                      UIViewController* controller,
                                                                                      bool) {
    // An empty view takes the place of the right bar button on each page the picker shows, so no
    // button appears there.
    if (controller)
        ext::UIViewController::setNavigationItemRightBarButtonItem(
            controller, ext::UIBarButtonItem::itemWithCustomView(ext::UIView::view()));
}

}  // namespace tsr

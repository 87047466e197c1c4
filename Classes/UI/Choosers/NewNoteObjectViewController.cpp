#include "Classes/UI/Choosers/NewNoteObjectViewController.h"

#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/ui/UIAlertView.h"

namespace tsr {

namespace {

Ref<String> localizedChooserText(const char16_t* key) {
    return RirizoReruzu::LocalizeString(String::literal(key).get(), 0);
}

}  // namespace

NewNoteObjectViewController::NewNoteObjectViewController() { setContentSizeForViewInPopover({320, 460}); }

NewNoteObjectViewController::~NewNoteObjectViewController() {
    m_delegate = nullptr;
    if (m_imagePicker) {
        m_imagePicker->setDelegate(nullptr);
        m_imagePicker->UINavigationController::setDelegate(nullptr);
    }
}

void NewNoteObjectViewController::loadView() {
    m_imagePicker = m_imagePickerClass ? m_imagePickerClass() : nullptr;
    if (!m_imagePicker) m_imagePicker = make<UIImagePickerController>();
    m_imagePicker->setSourceType(UIImagePickerController::SourceType::PhotoLibrary);
    m_imagePicker->setDelegate(static_cast<UIImagePickerControllerDelegate*>(this));
    m_imagePicker->UINavigationController::setDelegate(static_cast<UINavigationControllerDelegate*>(this));
    // The picker is never presented: its view lives in the chooser as the Media page.
    Ref<UIView> media(m_imagePicker->view());
    media->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    appendView(media);
    if (UIViewController* top = m_imagePicker->topViewController())
        navigationControllerWillShowViewController(m_imagePicker.get(), top, false);
    m_imagePicker->viewWillAppear(true);
    m_imagePicker->viewDidAppear(true);

    if (m_showTableTab) {
        Ref<PageableTableChooserView> tables = make<PageableTableChooserView>();
        tables->setAutoresizesSubviews(true);
        tables->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        tables->setDelegate(this);
        appendView(tables);
    }
    Ref<PageableShapeChooserView> shapes = make<PageableShapeChooserView>();
    shapes->setAutoresizesSubviews(true);
    shapes->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    shapes->setDelegate(this);
    appendView(shapes);

    SwitchableViewController::loadView();
    tsr::UISegmentedControl* control = GetSegmentedControl();
    control->insertSegmentWithTitle(localizedChooserText(u"Media"), 0);
    if (m_showTableTab) control->insertSegmentWithTitle(localizedChooserText(u"Tables"), 1);
    control->insertSegmentWithTitle(localizedChooserText(u"Shapes"), m_showTableTab ? 2 : 1);
}

void NewNoteObjectViewController::tableWasSelected(TableProperties* properties) {
    if (m_delegate) m_delegate->tableChosen(properties);
}

void NewNoteObjectViewController::shapeWasSelected(TessaryObjectBase* shape) {
    if (m_delegate) m_delegate->shapeChosen(shape);
}

void NewNoteObjectViewController::imagePickerController(UIImagePickerController* picker, UIImage* originalImage,
                                                        int32_t orientation) {
    if (!picker) return;
    const UIImagePickerController::SourceType source = picker->sourceType();
    if (source != UIImagePickerController::SourceType::PhotoLibrary &&
        source != UIImagePickerController::SourceType::SavedPhotosAlbum)
        return;
    graphics::Image* stored = originalImage ? originalImage->CGImage() : nullptr;
    const bool withinBounds = stored && stored->width() > 0 && stored->height() > 0 &&
                              stored->width() <= picture::kMaximumSide && stored->height() <= picture::kMaximumSide &&
                              uint64_t(stored->width()) * stored->height() <= picture::kMaximumPixels;
    Ref<graphics::Image> upright = withinBounds ? RotateImageToOrientation(stored, orientation) : nullptr;
    if (!upright) {
        Ref<UIAlertView> alert = UIAlertView::alertWithTitle(
            localizedChooserText(u"Cannot insert the picture"),
            localizedChooserText(u"The picture could not be read, or it is larger than 16384 pixels a side."), nullptr,
            localizedChooserText(u"OK"), nullptr);
        alert->show();
        return;
    }
    Ref<UIImage> image = UIImage::imageWithCGImage(upright, originalImage->scale());
    if (m_delegate) m_delegate->imageAdded(image.get());
}

void NewNoteObjectViewController::imagePickerControllerDidFinishPickingImage(UIImagePickerController* picker,
                                                                             UIImage* image, const std::string&) {
    // The library's pictures are decoded upright already (a TIFF by its own orientation).
    imagePickerController(picker, image, 0);
}

void NewNoteObjectViewController::navigationControllerWillShowViewController(tsr::UINavigationController*,
                                                                             UIViewController* controller, bool) {
    if (controller)
        ext::UIViewController::setNavigationItemRightBarButtonItem(
            controller, ext::UIBarButtonItem::itemWithCustomView(ext::UIView::view()));
}

CreateTableViewController::CreateTableViewController() = default;

void CreateTableViewController::loadView() {
    setTitle(localizedChooserText(u"Create Table"));
    const Rect bar = navigationController() ? navigationController()->navigationBar()->frame() : Rect{};
    UIScreen* screen = UIScreen::mainScreen();
    const Rect application = screen ? screen->applicationFrame() : Rect{};
    const Rect frame{{0, 0}, {application.size.width, application.size.height - bar.size.height}};
    Ref<UIView> root = ext::UIView::viewWithFrame(frame);
    root->setBackgroundColor(UIColor::clearColor());
    root->setAutoresizesSubviews(true);
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(root);
    Ref<PageableTableChooserView> tables = make<PageableTableChooserView>();
    tables->setFrame(frame);
    tables->setAutoresizesSubviews(true);
    tables->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    tables->setDelegate(this);
    root->addSubview(tables);
}

void CreateTableViewController::tableWasSelected(TableProperties* properties) {
    setTableProperties(Ref<TableProperties>(properties));
    createTable();
}

void CreateTableViewController::createTable() {
    Ref<CreateTableViewController> keep(this);
    if (tsr::UINavigationController* navigation = navigationController()) navigation->popViewControllerAnimated(true);
    if (m_exitPageTarget && m_exitPageAction) m_exitPageAction(this);
}

void CreateTableViewController::cancel() {
    Ref<CreateTableViewController> keep(this);
    if (tsr::UINavigationController* navigation = navigationController()) navigation->popViewControllerAnimated(true);
    if (m_cancelTarget && m_cancelAction) m_cancelAction();
}

}  // namespace tsr

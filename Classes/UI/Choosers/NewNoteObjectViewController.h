#pragma once
// The insert chooser of the spreadsheet, word-processor and presentation editors: a segmented
// chooser with a "Media" page (the photo library), an optional "Tables" page and a "Shapes" page;
// whatever is picked goes to the editor, which inserts it and closes the chooser. And the light
// editor's create-table chooser, which closes itself once a style is picked.
#include <cstdint>
#include <functional>

#include "Classes/UI/Choosers/ShapeChooserView.h"
#include "Classes/UI/Choosers/SwitchableViewController.h"
#include "Classes/UI/Choosers/TableChooserView.h"
#include "platform/ui/UIImagePickerController.h"

namespace tsr {

class NewNoteObjectViewControllerDelegate {
public:
    virtual ~NewNoteObjectViewControllerDelegate() = default;
    // The picked picture, already upright.
    virtual void imageAdded(UIImage* image) = 0;
    virtual void tableChosen(TableProperties* properties) = 0;
    // The preview's own model object, which the listener takes over.
    virtual void shapeChosen(TessaryObjectBase* shape) = 0;
};

class NewNoteObjectViewController : public SwitchableViewController,
                                    public PageableTableChooserViewDelegate,
                                    public PageableShapeChooserViewDelegate,
                                    public UIImagePickerControllerDelegate,
                                    public UINavigationControllerDelegate {
public:
    using ImagePickerFactory = std::function<Ref<UIImagePickerController>()>;

    NewNoteObjectViewController();
    ~NewNoteObjectViewController() override;

    bool showTableTab() const { return m_showTableTab; }
    void setShowTableTab(bool show) { m_showTableTab = show; }
    void setImagePickerClass(ImagePickerFactory factory) { m_imagePickerClass = std::move(factory); }
    NewNoteObjectViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(NewNoteObjectViewControllerDelegate* delegate) { m_delegate = delegate; }
    UIImagePickerController* imagePicker() const { return m_imagePicker.get(); }

    void loadView() override;
    void tableWasSelected(TableProperties* properties) override;
    void shapeWasSelected(TessaryObjectBase* shape) override;
    // The picker's finished picking with its media information: the picture as stored and its
    // orientation (0-7). Only the library and the saved-photos album give a picture; a picture
    // past the codec's bounds (16,384 pixels a side, 64 M pixels) gives none and a message.
    void imagePickerController(UIImagePickerController* picker, UIImage* originalImage, int32_t orientation);
    void imagePickerControllerDidFinishPickingImage(UIImagePickerController* picker, UIImage* image,
                                                    const std::string& path) override;
    // Takes the picker's own Cancel button away: the picker lives inside the chooser.
    void navigationControllerWillShowViewController(tsr::UINavigationController* navigation,
                                                    UIViewController* controller, bool animated) override;

private:
    bool m_showTableTab = false;
    ImagePickerFactory m_imagePickerClass;
    NewNoteObjectViewControllerDelegate* m_delegate = nullptr;
    Ref<UIImagePickerController> m_imagePicker;
};

class CreateTableViewController : public UIViewController, public PageableTableChooserViewDelegate {
public:
    using Callback = std::function<void(CreateTableViewController* chooser)>;

    CreateTableViewController();
    void setExitPageTarget(Object* target) { m_exitPageTarget = target; }
    void setExitPageAction(Callback action) { m_exitPageAction = std::move(action); }
    void setCancelTarget(Object* target) { m_cancelTarget = target; }
    void setCancelAction(std::function<void()> action) { m_cancelAction = std::move(action); }
    TableProperties* tableProperties() const { return m_tableProperties.get(); }
    void setTableProperties(Ref<TableProperties> properties) { m_tableProperties = std::move(properties); }

    void loadView() override;
    void tableWasSelected(TableProperties* properties) override;
    void createTable();
    void cancel();
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return false; }

private:
    Ref<TableProperties> m_tableProperties;
    Object* m_exitPageTarget = nullptr;  // not held
    Callback m_exitPageAction;
    Object* m_cancelTarget = nullptr;  // not held
    std::function<void()> m_cancelAction;
};

}  // namespace tsr

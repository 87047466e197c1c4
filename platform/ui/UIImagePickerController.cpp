/*
 * Lists the pictures of one folder shared by the whole process and hands the chosen one to a
 * delegate. The list reads the names once, when the picker is constructed, so the folder has to be
 * set before that. A tap or the Cancel button calls back into the picker, which on a tap reads the
 * folder again, loads the file and tells the delegate. Neither pick() nor cancel() takes the
 * picker off the screen itself.
 */
#include "platform/ui/UIImagePickerController.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/ui/UIAlertView.h"
#include "platform/ui/UITableView.h"

namespace tsr {

namespace {

// Made on first use, so it does not depend on the order in which static objects are initialised.
std::string& libraryFolder() {
    static std::string folder;
    return folder;
}

// Judges by the last dot, ignoring case: "Photo.JPG" passes, "a.png.txt" does not. A name that is
// only an extension, like ".png", is refused.
bool isPictureName(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return false;
    std::string ext = name.substr(dot + 1);
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == "png" || ext == "jpg" || ext == "jpeg" || ext == "gif" || ext == "bmp" || ext == "tif" ||
           ext == "tiff";
}

// The list of the library's pictures, each row its name.
class UIImagePickerListController : public UITableViewController {
public:
    explicit UIImagePickerListController(UIImagePickerController* picker)
        : UITableViewController(UITableView::StylePlain), m_picker(picker) {
        setTitle(String::literal(u"Photos"));
        // Row numbers index this copy, so they stay valid when the folder changes while the list
        // is open.
        m_names = UIImagePickerController::libraryFileNames();
        navigationItem()->setRightBarButtonItem(
            make<UIBarButtonItem>(UIBarButtonItem::SystemItemCancel, [this] { m_picker->cancel(); }));
    }
    int32_t tableViewNumberOfRowsInSection(UITableView*, int32_t) override { return int32_t(m_names.size()); }
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) override {
        const Ref<String> identifier = String::literal(u"photo");
        Ref<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier(identifier.get());
        if (!cell) cell = make<UITableViewCell>(UITableViewCell::CellStyleDefault, identifier);
        // Set for reused cells too, since they still carry the text of an earlier row.
        cell->setText(String::fromUTF8(m_names[size_t(path.row)]));
        return cell;
    }
    void tableViewDidSelectRowAtIndexPath(UITableView* table, UIIndexPath path) override {
        table->deselectRowAtIndexPath(path, true);
        m_picker->pick(m_names[size_t(path.row)]);
    }

private:
    // Not a counted reference: the picker holds this list, and the two would keep each other
    // alive.
    UIImagePickerController* m_picker;  // the owner
    std::vector<std::string> m_names;
};

}  // namespace

void UIImagePickerController::setPhotoLibraryFolder(std::string folder) { libraryFolder() = std::move(folder); }

const std::string& UIImagePickerController::photoLibraryFolder() { return libraryFolder(); }

// Every type but the camera gets the same answer. The error code form makes a missing folder false
// rather than an exception.
bool UIImagePickerController::isSourceTypeAvailable(SourceType type) {
    if (type == SourceType::Camera) return false;
    std::error_code error;
    return !libraryFolder().empty() && std::filesystem::is_directory(libraryFolder(), error);
}

std::vector<std::string> UIImagePickerController::libraryFileNames() {
    std::vector<std::string> names;
    if (libraryFolder().empty()) return names;
    std::error_code error;
    // Nothing throws here: a folder that cannot be opened, or an error on the way, ends the loop
    // with the names found so far.
    for (std::filesystem::directory_iterator it(libraryFolder(), error), end; !error && it != end;
         it.increment(error)) {
        std::error_code typeError;
        // is_regular_file follows links, so a link to a picture would pass it; the second test
        // leaves links out.
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
        const std::string name = it->path().filename().string();
        if (isPictureName(name)) names.push_back(name);
    }
    // Directory order is unspecified. The sort compares bytes, so "B.png" comes before "a.png".
    std::sort(names.begin(), names.end());
    return names;
}

// The list only keeps the picker's address: nothing retains the picker while it is being made.
UIImagePickerController::UIImagePickerController() : UINavigationController(make<UIImagePickerListController>(this)) {}

void UIImagePickerController::pick(const std::string& fileName) {
    // Only a name the list itself read from the folder.
    const std::vector<std::string> names = libraryFileNames();
    if (std::find(names.begin(), names.end(), fileName) == names.end()) return;
    const std::string path = (std::filesystem::path(libraryFolder()) / fileName).string();
    Ref<UIImage> image = UIImage::imageWithContentsOfFile(path);
    if (!image) {
        Ref<UIAlertView> alert =
            UIAlertView::alertWithTitle(String::literal(u"Cannot open the picture"),
                                        String::fromUTF8(fileName + " is not a picture this program reads."), nullptr,
                                        String::literal(u"OK"), nullptr);
        alert->show();
        return;
    }
    // The delegate may drop the last reference to the picker during the call; this one holds it
    // until the call returns. The image is held only by the local reference, so a delegate that
    // wants it longer must retain it.
    Ref<UIImagePickerController> keep(this);
    if (m_pickerDelegate) m_pickerDelegate->imagePickerControllerDidFinishPickingImage(this, image.get(), path);
}

void UIImagePickerController::cancel() {
    Ref<UIImagePickerController> keep(this);
    if (m_pickerDelegate) m_pickerDelegate->imagePickerControllerDidCancel(this);
}

}  // namespace tsr

#pragma once
// The photo picker as the host offers it: the picture files of the library folder the host names
// (the document folder), listed by name with a small picture of each, as a navigation stack with
// a Cancel button. Choosing one reads it and hands the picture and its path to the delegate; a
// file that does not read as a picture is refused with an alert and the list stays. There is no
// camera here.
#include <string>
#include <vector>

#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"

namespace tsr {

class UIImagePickerController;

class UIImagePickerControllerDelegate {
public:
    virtual ~UIImagePickerControllerDelegate() = default;
    virtual void imagePickerControllerDidFinishPickingImage(UIImagePickerController*, UIImage*,
                                                            const std::string& /*path*/) {}
    virtual void imagePickerControllerDidCancel(UIImagePickerController*) {}
};

class UIImagePickerController : public UINavigationController {
public:
    enum class SourceType : uint8_t { PhotoLibrary, Camera, SavedPhotosAlbum };
    // The folder whose pictures the library shows; empty (the default) leaves no library.
    static void setPhotoLibraryFolder(std::string folder);
    static const std::string& photoLibraryFolder();
    static bool isSourceTypeAvailable(SourceType type);
    // The picture files of the library folder (by extension: png, jpg, jpeg, gif, bmp, tif,
    // tiff), regular files only, sorted by name.
    static std::vector<std::string> libraryFileNames();

    UIImagePickerController();
    SourceType sourceType() const { return m_sourceType; }
    void setSourceType(SourceType type) { m_sourceType = type; }
    UIImagePickerControllerDelegate* delegate() const { return m_pickerDelegate; }
    void setDelegate(UIImagePickerControllerDelegate* delegate) { m_pickerDelegate = delegate; }
    // For the list.
    void pick(const std::string& fileName);
    void cancel();

private:
    SourceType m_sourceType = SourceType::PhotoLibrary;
    UIImagePickerControllerDelegate* m_pickerDelegate = nullptr;
};

}  // namespace tsr

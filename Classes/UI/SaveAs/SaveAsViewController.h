#pragma once
// The Save As form in its least form: the target folder, the file name, the extension and the
// export format chosen among the formats offered. The application shell's form (with its folder
// list and format table on screen) takes its place; until then a person (or a test) fills the
// fields and chooses a format through chooseExportFormat.
#include <cstdint>

#include "platform/foundation/Dictionary.h"
#include "platform/ui/UIKit.h"

namespace tsr {

class SaveAsViewController : public UIViewController {
public:
    String* folder() const { return m_folder.get(); }
    void setFolder(Ref<String> folder) { m_folder = std::move(folder); }
    String* filename() const { return m_filename.get(); }
    void setFilename(Ref<String> filename) { m_filename = std::move(filename); }
    String* extension() const { return m_extension.get(); }
    void setExtension(Ref<String> extension) { m_extension = std::move(extension); }
    int32_t exportFormat() const { return m_exportFormat; }
    // The format the form starts with (the first one set) and later the one chosen.
    void setExportFormat(int32_t format);
    // Format id (Number) to label (String).
    Dictionary* exportFormats() const { return m_exportFormats.get(); }
    void setExportFormats(Ref<Dictionary> formats) { m_exportFormats = std::move(formats); }
    // A person's choice: the format and the extension that goes with it. False for a format not
    // offered.
    bool chooseExportFormat(int32_t format);
    // folder/filename.extension; none without a folder or a name.
    Ref<String> getFullPath() const;
    // Whether the format chosen differs from the one the form started with.
    bool documentTypeChanged() const { return m_exportFormat != m_initialFormat; }
    void hideKeyboard() {}

private:
    Ref<String> m_folder;
    Ref<String> m_filename;
    Ref<String> m_extension;
    Ref<Dictionary> m_exportFormats;
    int32_t m_exportFormat = -1;
    int32_t m_initialFormat = -1;
    bool m_formatSet = false;
};

}  // namespace tsr

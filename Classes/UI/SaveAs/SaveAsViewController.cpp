#include "Classes/UI/SaveAs/SaveAsViewController.h"

#include "Classes/ZozuraVerazEzazed.h"
#include "platform/foundation/Number.h"

namespace tsr {

void SaveAsViewController::setExportFormat(int32_t format) {
    m_exportFormat = format;
    if (!m_formatSet) m_initialFormat = format;
    m_formatSet = true;
}

bool SaveAsViewController::chooseExportFormat(int32_t format) {
    const Ref<Number> key = Number::withInt(format);
    if (!m_exportFormats || !m_exportFormats->objectForKey(key.get())) return false;
    setExportFormat(format);
    // The item's table writes no extension for the text and PDF exports: the form names them.
    if (Ref<String> extension = ZozuraVerazEzazed::fileExtensionFromFileType(format)) m_extension = extension;
    else if (format == FileTypeCSV) m_extension = u"csv"_s;
    else if (format == FileTypePDF) m_extension = u"pdf"_s;
    return true;
}

Ref<String> SaveAsViewController::getFullPath() const {
    if (!m_folder || !m_filename || m_filename->view().empty()) return nullptr;
    std::u16string path(m_folder->view());
    if (path.empty() || path.back() != u'/') path += u'/';
    path += m_filename->view();
    if (m_extension && !m_extension->view().empty()) path += u"." + std::u16string(m_extension->view());
    return String::create(std::move(path));
}

}  // namespace tsr

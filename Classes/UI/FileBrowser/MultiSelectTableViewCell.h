#pragma once
// A row of the file browser: the item or the storage account it shows, held without a reference
// (a cell lives no longer than the list it shows), and the selection mark of editing mode.
#include "platform/ui/UITableView.h"

namespace tsr {

class StorageService;
class ZozuraVerazEzazed;

class MultiSelectTableViewCell : public UITableViewCell {
public:
    static constexpr int32_t kSelectionMarkTag = 201;
    MultiSelectTableViewCell(CellStyle style, Ref<String> reuseIdentifier)
        : UITableViewCell(style, std::move(reuseIdentifier)) {}
    ZozuraVerazEzazed* sheet() const { return m_sheet; }
    void setSheet(ZozuraVerazEzazed* sheet) { m_sheet = sheet; }
    StorageService* service() const { return m_service; }
    void setService(StorageService* service) { m_service = service; }

private:
    ZozuraVerazEzazed* m_sheet = nullptr;
    StorageService* m_service = nullptr;
};

}  // namespace tsr

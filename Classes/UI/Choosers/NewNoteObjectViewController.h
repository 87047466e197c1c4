#pragma once
// The insert chooser the editors open from their toolbar, in its least form until the insert
// choosers are built: an empty segmented chooser that keeps the settings its opener gives it
// (whether the Tables page exists, the page to select, its listener) and offers nothing to pick.
#include <cstdint>

#include "Classes/UI/Tinting.h"

namespace tsr {

class NewNoteObjectViewControllerDelegate {
public:
    virtual ~NewNoteObjectViewControllerDelegate() = default;
};

class NewNoteObjectViewController : public DarkTintedViewController {
public:
    NewNoteObjectViewController();
    bool showTableTab() const { return m_showTableTab; }
    void setShowTableTab(bool show) { m_showTableTab = show; }
    NewNoteObjectViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(NewNoteObjectViewControllerDelegate* delegate) { m_delegate = delegate; }
    int32_t selectedPageIndex() const { return m_selectedPageIndex; }
    void setSelectedPageIndex(int32_t page) { m_selectedPageIndex = page; }
    void loadView() override;

private:
    NewNoteObjectViewControllerDelegate* m_delegate = nullptr;
    int32_t m_selectedPageIndex = 0;
    bool m_showTableTab = false;
};

}  // namespace tsr

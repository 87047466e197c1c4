#pragma once
// The table overlay in its least form: a view over the document view, found by its tag, that
// names the laid-out table it shows. It draws nothing and takes no touches yet.
#include <cstdint>

#include "platform/ui/UIView.h"

namespace tsr {

class TableFrame;

class TableSelectionOverlayView : public UIView {
public:
    static constexpr int32_t kTag = 10000;
    explicit TableSelectionOverlayView(const Rect& frame) : UIView(frame) { setTag(kTag); }
    // Not held: the page layout owns its table frames.
    TableFrame* table() const { return m_pTable; }
    void setTable(TableFrame* table) { m_pTable = table; }

private:
    TableFrame* m_pTable = nullptr;
};

}  // namespace tsr

#pragma once
// What the Format Cells pages share: texts from the string table, the grouped table every page
// shows over a black view, and the two-segment controls of their yes/no rows.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/ui/UIKit.h"

namespace tsr::formatcells {

inline Ref<String> Text(const char16_t* key) { return RirizoReruzu::LocalizeString(String::literal(key).get(), 0); }

// The page's black view over the application frame, and the grouped table that fills it.
Ref<UIView> MakePageView();
Ref<UITableView> BuildPageTable(UIView* view, UITableViewDataSource* source, UITableViewDelegate* delegate);

// A segmented control of the titles (keys) at the frame, showing the index, that runs the action
// on each value change.
Ref<UISegmentedControl> MakeSegments(const std::vector<const char16_t*>& keys, const Rect& frame, int32_t selected,
                                     std::function<void()> changed);

// A new value-1 cell ("MyIdentifier"), given the row's height so that controls can be laid out
// from the cell's frame.
Ref<UITableViewCell> NewRowCell(UITableView* table, UIIndexPath path);

}  // namespace tsr::formatcells

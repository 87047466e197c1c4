#include "app/wordprocessor/light/Table.h"

#include <algorithm>

#include "app/wordprocessor/light/Block.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/InsertionPoint.h"

namespace tsr {

// --- Table ---------------------------------------------------------------------------------

Table::Table() = default;
Table::~Table() = default;

Ref<TableRow> Table::NewRow() {
    Ref<TableRow> row = make<TableRow>();
    AddObject(row);
    return row;
}

void Table::AddObject(Ref<BaseChildObject> row) {
    if (!row) return;
    row->setWidth(width());
    BaseChildObject::AddObject(std::move(row));
}

void Table::updateColumnWidths() {
    if (!objects()) return;
    for (const Ref<Object>& object : objects()->objects())
        if (auto* row = cast<TableRow>(object.get())) row->updateCellWidths();
}

int32_t Table::GetTableLevel() const { return BaseChildObject::GetTableLevel() + 1; }

bool Table::isTopLevel() const {
    const BaseChildObject* container = parent();
    return container && !container->parent();
}

float Table::height() const {
    float total = isTopLevel() ? float(kTopLevelTableInset) : 0.0f;
    if (objects())
        for (const Ref<Object>& object : objects()->objects())
            if (const auto* row = cast<TableRow>(object.get())) total += row->height();
    return total;
}

float Table::XOffsetFromTopLevel() const {
    return DocumentObject::XOffsetFromTopLevel() + (isTopLevel() ? float(kTopLevelTableInset) : 0.0f);
}

TableRow* Table::rowFromY(int32_t y) const {
    if (!objects()) return nullptr;
    const int32_t inset = isTopLevel() ? kTopLevelTableInset : 0;
    float bottom = float(TruncateToInt32(double(YOffsetFromTopLevel()) + inset));
    for (const Ref<Object>& object : objects()->objects()) {
        auto* row = cast<TableRow>(object.get());
        if (!row) continue;
        bottom += row->height();
        if (bottom > float(y)) return row;
    }
    return nullptr;
}

DocumentObjectContainer* Table::documentObjectContainerFromPoint(Point point) const {
    const TableRow* row = rowFromY(TruncateToInt32(point.y));
    TableCell* cell = row ? row->cellFromX(TruncateToInt32(point.x)) : nullptr;
    return cell ? cell->documentObjectContainerFromPoint(point) : nullptr;
}

void Table::layoutDocumentObjectContainers() {
    if (!objects()) return;
    const float inset = isTopLevel() ? float(kTopLevelTableInset) : 0.0f;
    float y = layoutY() + inset;
    for (const Ref<Object>& object : objects()->objects()) {
        auto* row = cast<TableRow>(object.get());
        if (!row) continue;
        const float x = float(TruncateToInt32(double(layoutX()) + inset));
        row->setLayoutX(x);
        row->setLayoutY(y);
        float cellX = x;
        for (int32_t k = 0, n = row->cellCount(); k < n; ++k) {
            TableCell* cell = row->cellAtIndex(k);
            cell->setLayoutX(cellX);
            cell->setLayoutY(y);
            const int32_t cellWidth = cell->width();
            cell->layoutDocumentObjects();
            cellX += float(cellWidth);
        }
        y += row->height();
    }
}

void Table::recalculateLines() {
    updateColumnWidths();
    if (!objects()) return;
    for (const Ref<Object>& object : objects()->objects()) {
        const auto* row = cast<TableRow>(object.get());
        for (int32_t k = 0, n = row ? row->cellCount() : 0; k < n; ++k) row->cellAtIndex(k)->recalculateLines();
    }
}

void Table::recalculateLines(Rect, bool*, uint32_t) { recalculateLines(); }
void Table::resizeLines() { recalculateLines(); }

TableCell* Table::topLeftCell() const {
    const auto* row = cast<TableRow>(GetObjectAtIndex(0));
    return row ? row->cellAtIndex(0) : nullptr;
}

TableCell* Table::bottomRightCell() const {
    const auto* row = objects() ? cast<TableRow>(objects()->lastObject()) : nullptr;
    return row ? row->cellAtIndex(row->cellCount() - 1) : nullptr;
}

bool Table::insertionPoint1(InsertionPoint* first, InsertionPoint* second) const {
    const DocumentObject* a = first ? first->paragraph() : nullptr;
    const DocumentObject* b = second ? second->paragraph() : nullptr;
    if (!a || !b || a == b || !a->parent() || a->parent() != b->parent()) return false;
    return a->parent()->indexOfObject(a) < a->parent()->indexOfObject(b);
}

Ref<BaseChildObject> Table::copyObject() const { return CopyObjectOfClass(this); }
Ref<DocumentObject> Table::newObjectOfSameClass() const { return make<Table>(); }

// --- TableRow ------------------------------------------------------------------------------

TableRow::TableRow() = default;
TableRow::~TableRow() = default;

Ref<TableCell> TableRow::NewCell() {
    Ref<TableCell> cell = make<TableCell>();
    BaseChildObject::AddObject(cell);
    return cell;
}

void TableRow::addCell(Ref<TableCell> cell) {
    if (!cell) return;
    BaseChildObject::AddObject(std::move(cell));
    updateCellWidths();
}

void TableRow::updateCellWidths() {
    const int32_t n = cellCount();
    if (n == 0) return;
    const int32_t share = width() / n;
    for (int32_t k = 0; k < n; ++k) {
        TableCell* cell = cellAtIndex(k);
        cell->setWidth(share);
        cell->fitContentToWidth();
    }
}

float TableRow::height() const {
    float tallest = 0;
    for (int32_t k = 0, n = cellCount(); k < n; ++k) tallest = std::max(tallest, cellAtIndex(k)->height());
    return tallest;
}

float TableRow::XOffsetFromTopLevel() const {
    const BaseChildObject* up = parent();
    return float(TruncateToInt32(double(leftMargin()) + (up ? up->XOffsetFromTopLevel() : 0.0f)));
}

float TableRow::YOffsetFromTopLevel() const {
    DocumentObjectContainer::placeNode(this);
    return layoutY();
}

TableCell* TableRow::cellFromX(int32_t x) const {
    float right = float(TruncateToInt32(XOffsetFromTopLevel()));
    for (int32_t k = 0, n = cellCount(); k < n; ++k) {
        TableCell* cell = cellAtIndex(k);
        right += float(cell->width());
        if (right > float(x)) return cell;
    }
    return nullptr;
}

float TableRow::XFromCell(const TableCell* cell) const {
    float x = XOffsetFromTopLevel();
    for (int32_t k = 0, n = cellCount(); k < n; ++k) {
        const TableCell* other = cellAtIndex(k);
        if (other == cell) break;
        x += float(other->width());
    }
    return x;
}

int32_t TableRow::cellCount() const { return objects() ? int32_t(objects()->count()) : 0; }
TableCell* TableRow::cellAtIndex(int32_t index) const { return cast<TableCell>(GetObjectAtIndex(index)); }

Ref<BaseChildObject> TableRow::copyObject() const { return CopyObjectOfClass(this); }

// --- TableCell -----------------------------------------------------------------------------

TableCell::TableCell() = default;
TableCell::~TableCell() = default;

Table* TableCell::parentTable() const {
    const BaseChildObject* row = parent();
    return row ? cast<Table>(row->parent()) : nullptr;
}

float TableCell::XOffsetFromTopLevel() const {
    const auto* row = cast<TableRow>(parent());
    return float(leftMargin()) + (row ? row->XFromCell(this) : 0.0f);
}

Ref<BaseChildObject> TableCell::copyObject() const { return CopyObjectOfClass(this); }

void TableCell::Copy(BaseChildObject* target) const {
    DocumentObjectContainer::Copy(target);
    if (auto* cell = cast<TableCell>(target); cell && cell != this) cell->setBackgroundColour(m_colBackground());
}

}  // namespace tsr

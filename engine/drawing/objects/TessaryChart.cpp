/*
 * Stores the data, layout areas and stream records of charts, and keeps a diagram's shape group in
 * step with its frame. Chart lists may contain empty slots and the areas may be absent, so each
 * slot and area is preceded in the stream by a presence byte. The records carry no field names, so
 * Read, Write and GetLength of a type must agree on the order and size of the parts. While
 * reading, one success flag is handed from part to part, and once it is false no further item or
 * area is read.
 */
#include "engine/drawing/objects/TessaryChart.h"

#include "engine/containers/XMLDocument.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

namespace {

// The slot at the index, made when empty; the list is padded with empty slots up to it.
template <class Item>
Item* getOrCreateChartSlot(std::vector<Ref<Item>>& list, uint32_t index) {
    // Null tells the caller that the index is beyond the limit, and the list is then unchanged.
    if (index >= kTessaryChartMaxSlots) return nullptr;
    // Asking for index 5 in a list of two gives six slots, with 2 to 4 left empty. Growing moves
    // the references but not the items, so pointers handed out earlier stay valid while the list
    // holds them.
    if (list.size() <= index) list.resize(size_t(index) + 1);
    if (!list[index]) list[index] = make<Item>();
    return list[index].get();
}

// A slot list in the stream: a 16-bit count, then per slot a presence byte and, when present, the
// item's record. Blank cells leave empty slots, and a chart read with one must still copy.
template <class Item>
uint32_t chartSlotsLength(const std::vector<Ref<Item>>& list) {
    // Two bytes for the count and one per slot: three slots with the middle one empty take 5 bytes
    // plus the lengths of the two items.
    uint32_t length = 2;
    for (const auto& item : list) length += 1 + (item ? item->GetLength() : 0);
    return length;
}

// Stops at the first failed write, so a false result can leave part of the list in the stream.
template <class Item>
bool writeChartSlots(BaseBinaryOutputStream* stream, const std::vector<Ref<Item>>& list) {
    // The lists never grow past the count's range; a list filled directly is refused, not cut.
    if (list.size() > kTessaryChartMaxSlots) return false;
    if (!RirizoReruzu::WriteUShort(stream, static_cast<uint16_t>(list.size()))) return false;
    for (const auto& item : list) {
        if (!RirizoReruzu::WriteBool(stream, item != nullptr)) return false;
        if (item && !item->Write(stream)) return false;
    }
    return true;
}

template <class Item>
void readChartSlots(BaseBinaryInputStream* stream, std::vector<Ref<Item>>& list, bool& ok) {
    const uint16_t count = RirizoReruzu::ReadUShortX(stream);
    // Each slot takes at least its presence byte.
    if (count > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    // Slots are appended to what the list already holds; nothing is cleared first, so an object
    // that already has slots keeps them in front.
    list.reserve(list.size() + count);
    for (uint16_t i = 0; i < count; ++i) {
        if (!RirizoReruzu::ReadBoolX(stream)) {
            list.push_back(nullptr);
            continue;
        }
        auto item = make<Item>();
        // After a failure the remaining items are still created, with their default values, and
        // the loop goes on taking presence bytes, so the list gets the announced number of slots.
        if (ok) ok = item->Read(stream);
        list.push_back(std::move(item));
    }
}

// Copies the values into a layout owned by the target, so the two charts do not come to share one.
// An existing target layout is reused, and an absent source area clears the target's.
void copyChartArea(const Ref<TessaryChartLayout>& source, Ref<TessaryChartLayout>& target) {
    if (!source) {
        target = nullptr;
        return;
    }
    if (!target) target = make<TessaryChartLayout>();
    source->Copy_(target.get());
}

uint32_t chartAreaLength(const Ref<TessaryChartLayout>& area) { return area ? area->GetLength() : 0; }

bool writeChartArea(BaseBinaryOutputStream* stream, const Ref<TessaryChartLayout>& area, Object* context) {
    return RirizoReruzu::WriteBool(stream, area != nullptr) && (!area || area->Write(stream, context));
}

void readChartArea(BaseBinaryInputStream* stream, Ref<TessaryChartLayout>& area, Object* context, bool& ok) {
    // An absent area leaves the current one as it was; it is not reset to null.
    if (!RirizoReruzu::ReadBoolX(stream)) return;
    area = make<TessaryChartLayout>();
    if (ok) ok = area->Read(stream, context);
}

}  // namespace

// ---- TessaryChartLayout

void TessaryChartLayout::SetLayout_(double x, double y, double w, double h) {
    // The rectangle is created on first use; until then a null area means that no layout has been
    // set.
    if (!m_pArea) m_pArea = make<TessaryRect>();
    m_pArea->SetOrigin_(x, y);
    m_pArea->SetExtent_(w, h);
}

// Without an area the answer is the unit square: origin 0, 0 and size 1 by 1. Each output pointer
// may be null.
void TessaryChartLayout::GetLayout(double* x, double* y, double* w, double* h) const {
    if (x) *x = m_pArea ? m_pArea->GetX() : 0;
    if (y) *y = m_pArea ? m_pArea->GetY() : 0;
    if (w) *w = m_pArea ? m_pArea->GetWidth() : 1;
    if (h) *h = m_pArea ? m_pArea->GetHeight() : 1;
}

void TessaryChartLayout::Copy_(TessaryChartLayout* target) const {
    target->m_bInner = m_bInner;
    target->m_bXModeEdge = m_bXModeEdge;
    target->m_bYModeEdge = m_bYModeEdge;
    target->m_bWModeEdge = m_bWModeEdge;
    target->m_bHModeEdge = m_bHModeEdge;
    // The target must lose its own rectangle here, or it would keep a layout that the source does
    // not have.
    if (!m_pArea) {
        target->m_pArea = nullptr;
        return;
    }
    if (!target->m_pArea) target->m_pArea = make<TessaryRect>();
    m_pArea->Copy(target->m_pArea.get());
}

bool TessaryChartLayout::Read(BaseBinaryInputStream* stream, Object* context) {
    m_bInner = RirizoReruzu::ReadBoolX(stream);
    if (!RirizoReruzu::ReadBoolX(stream)) return true;
    m_pArea = make<TessaryRect>();
    return m_pArea->Read(stream, context);
}

// The record is the inner flag, a presence byte and, if present, the rectangle. The edge mode
// flags are not written; they travel through Copy_.
bool TessaryChartLayout::Write(BaseBinaryOutputStream* stream, Object* context) const {
    if (!RirizoReruzu::WriteBool(stream, m_bInner) || !RirizoReruzu::WriteBool(stream, m_pArea != nullptr))
        return false;
    return !m_pArea || m_pArea->Write(stream, context);
}

// ---- data

void TessaryDataSetBase::SetLabel(String* label) {
    // Compares the string objects, not their text: an equal label in another string still replaces
    // the current one.
    if (label != m_psLabel_.get()) m_psLabel_ = label;
}

// The 4 is for the colour that is written ahead of the label.
uint32_t TessaryDataSetBase::GetLength() const { return 4 + RirizoReruzu::GetStringLength(m_psLabel_.get()); }

bool TessaryDataSetBase::Read(BaseBinaryInputStream* stream) {
    m_color_ = RirizoReruzu::ReadColorX(stream);
    ObjectRef holder;
    const bool ok = RirizoReruzu::ReadString_(stream, &holder, true);
    // The label is taken over even when the read failed, so the old label is replaced in either
    // case.
    m_psLabel_ = holder.TakeStr();
    return ok;
}

bool TessaryDataSetBase::Write(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteColor(stream, m_color_) && RirizoReruzu::WriteString_(stream, m_psLabel_.get());
}

// The result is true in every case, so a caller learns nothing from it. X comes before Y, as in
// Write.
bool TessaryDataValue::Read(BaseBinaryInputStream* stream) {
    m_dXValue = RirizoReruzu::ReadDoubleX(stream);
    m_dYValue = RirizoReruzu::ReadDoubleX(stream);
    return true;
}

bool TessaryDataValue::Write(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteDouble(stream, m_dXValue) && RirizoReruzu::WriteDouble(stream, m_dYValue);
}

TessaryDataValue* TessaryDataSeries::GetOrCreateDataValue(uint32_t index) {
    return getOrCreateChartSlot(m_pData, index);
}

uint32_t TessaryDataSeries::GetLength() const { return TessaryDataSetBase::GetLength() + chartSlotsLength(m_pData); }

bool TessaryDataSeries::Read(BaseBinaryInputStream* stream) {
    bool ok = TessaryDataSetBase::Read(stream);
    // Runs even if the base part failed; the flag then keeps the values from being read, while the
    // count and presence bytes are still taken.
    readChartSlots(stream, m_pData, ok);
    return ok;
}

bool TessaryDataSeries::Write(BaseBinaryOutputStream* stream) const {
    return TessaryDataSetBase::Write(stream) && writeChartSlots(stream, m_pData);
}

// ---- TessaryChartBase

TessaryChartBase::~TessaryChartBase() = default;

// Null when the index is beyond the slot limit, so the result needs a check before use.
TessaryDataCategory* TessaryChartBase::GetOrCreateDataCategory(uint32_t index) {
    return getOrCreateChartSlot(m_pCategories, index);
}

TessaryDataSeries* TessaryChartBase::GetOrCreateDataSeries(uint32_t index) {
    return getOrCreateChartSlot(m_pSeries, index);
}

void TessaryChartBase::Copy(TessaryChartBase* target) const { TessaryGraphicObjectBase::setContent(target); }

// The target must not be null. The kind-specific members come last, when the shared ones are
// already in place on the target.
void TessaryChartBase::Copy_(TessaryChartBase* target) const {
    TessaryGraphicObjectBase::setContent_(target);
    // A separate string, so the two titles never share a later edit.
    target->m_psTitle = m_psTitle ? String::create(m_psTitle->u16()) : nullptr;
    target->m_b3D = m_b3D;
    target->m_bStacked = m_bStacked;
    target->m_b100Percent = m_b100Percent;
    target->m_bShowLegend = m_bShowLegend;
    copyChartArea(m_pTitleArea, target->m_pTitleArea);
    copyChartArea(m_pPlotArea, target->m_pPlotArea);
    copyChartArea(m_pLegendArea, target->m_pLegendArea);
    target->m_partLook = m_partLook;
    CopyKindMembers_(target);
}

// A target of another chart kind still goes through the shared copy; the pie members are added
// only when the target is a pie chart too.
void TessaryPieChart::Copy(TessaryChartBase* target) const {
    TessaryChartBase::Copy(target);
    if (auto* pie = dynamic_cast<TessaryPieChart*>(target)) CopyOwnMembers(pie);
}

// The 3 counts the presence bytes of the title, plot and legend areas, which chartAreaLength
// leaves out; the slot lists include their own.
uint32_t TessaryChartBase::GetLength() const {
    return TessaryGraphicObjectBase::GetLength() + chartSlotsLength(m_pCategories) + chartSlotsLength(m_pSeries) + 3 +
           chartAreaLength(m_pTitleArea) + chartAreaLength(m_pPlotArea) + chartAreaLength(m_pLegendArea);
}

bool TessaryChartBase::Read(BaseBinaryInputStream* stream, Object* context) {
    bool ok = TessaryGraphicObjectBase::Read(stream, context);
    readChartSlots(stream, m_pCategories, ok);
    readChartSlots(stream, m_pSeries, ok);
    readChartArea(stream, m_pTitleArea, context, ok);
    readChartArea(stream, m_pPlotArea, context, ok);
    readChartArea(stream, m_pLegendArea, context, ok);
    return ok;
}

// The order must match Read: base, categories, series, then title, plot and legend areas. The
// chain ends at the first failure.
bool TessaryChartBase::Write(BaseBinaryOutputStream* stream, Object* context) const {
    return TessaryGraphicObjectBase::Write(stream, context) && writeChartSlots(stream, m_pCategories) &&
           writeChartSlots(stream, m_pSeries) && writeChartArea(stream, m_pTitleArea, context) &&
           writeChartArea(stream, m_pPlotArea, context) && writeChartArea(stream, m_pLegendArea, context);
}

// ---- TessaryDiagram

TessaryDiagram::TessaryDiagram(Object* parent)
    : TessaryGraphicObjectBase(parent), m_pShapes(make<TessaryObjectGroup>(this, true)) {}

TessaryDiagram::~TessaryDiagram() = default;

// The group is placed at the same point as the diagram itself, not moved by a difference as in
// SetEnd_.
void TessaryDiagram::SetPosition_(double x, double y) {
    TessaryGraphicObjectBase::SetPosition_(x, y);
    if (m_pShapes) m_pShapes->SetPosition_(x, y);
}

void TessaryDiagram::SetEnd_(double x, double y) {
    // Both extents are read before the base call changes the diagram's end, since the group's end
    // moves by the same amount, not to the same point. With the diagram's right edge at 10 and the
    // group's at 8, a new end of 12 puts the group's at 10.
    double left = 0, top = 0, right = 0, bottom = 0;
    GetExtent(&left, &top, &right, &bottom);
    double groupLeft = 0, groupTop = 0, groupRight = 0, groupBottom = 0;
    if (m_pShapes) m_pShapes->GetExtent(&groupLeft, &groupTop, &groupRight, &groupBottom);
    TessaryGraphicObjectBase::SetEnd_(x, y);
    if (m_pShapes) m_pShapes->SetEnd_(groupRight + (x - right), groupBottom + (y - bottom));
}

void TessaryDiagram::Copy(TessaryDiagram* target) const { TessaryGraphicObjectBase::setContent(target); }

void TessaryDiagram::Copy_(TessaryDiagram* target) const {
    TessaryGraphicObjectBase::setContent_(target);
    // The group is duplicated, so later edits to one diagram's shapes do not reach the other. A
    // diagram without a group passes that on and the target's group is dropped.
    Ref<TessaryObjectGroup> shapes = m_pShapes ? cast<TessaryObjectGroup>(m_pShapes->copyInternal()) : nullptr;
    target->m_pShapes = shapes;
}

}  // namespace tsr

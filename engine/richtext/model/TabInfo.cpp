/*
 * Keeps a list of tab stops ordered by position, with ignore stops that hide others near them, and
 * falls back to the parent info while it has no list of its own. Changes come in three layers: the
 * methods ending in an underscore touch only the list, the DoAdd and DoDelete calls also pass the
 * result to the document content, and AddTabStop, DeleteTabStop and ModifyTabStop add undo on top.
 * Two kinds of index are in use: GetTabStopCount and GetTabStop count visible stops, while
 * searching, deleting and modifying use places in the full list.
 */
#include "engine/richtext/model/TabInfo.h"

#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/undo/DocTabStopUndoActions.h"

namespace tsr {

TabInfo::TabInfo(Object* owner) : InfoBase(owner) {}

TabInfo::~TabInfo() = default;

MutableArray* TabInfo::GetOrCreateTabStops() {
    if (!m_pTabStops) {
        m_pTabStops = MutableArray::create();
        // From here on the info answers for itself: even an empty list means no tab stops, instead
        // of those of the parent.
        m_wMask_ |= kTabStopsBit;
    }
    return m_pTabStops.get();
}

TabStop1* TabInfo::tabStopAtListIndex(uint32_t index) const {
    if (!m_pTabStops || index >= m_pTabStops->count()) return nullptr;
    return cast<TabStop1>(m_pTabStops->objectAtIndex(index));
}

void TabInfo::SetupIgnoredStops() {
    if (!m_pTabStops) return;
    // All flags are cleared in a pass of their own, since clearing during the marking would undo
    // what an earlier ignore stop had hidden.
    for (const Ref<Object>& object : *m_pTabStops) static_cast<TabStop1*>(object.get())->SetIgnored_(false);
    for (const Ref<Object>& object : *m_pTabStops) {
        const auto* ignoreStop = static_cast<TabStop1*>(object.get());
        if (!ignoreStop->IsIgnoreStop()) continue;
        const double low = ignoreStop->GetPosition() - kIgnoreWindow;
        const double high = ignoreStop->GetPosition() + kIgnoreWindow;
        for (const Ref<Object>& other : *m_pTabStops) {
            auto* stop = static_cast<TabStop1*>(other.get());
            // Both ends of the window count, and the ignore stop lies within its own window, so it
            // hides itself as well and never shows up as a visible stop.
            if (stop->GetPosition() >= low && stop->GetPosition() <= high) stop->SetIgnored_(true);
        }
    }
}

uint32_t TabInfo::GetTabStopCount() {
    if (!(m_wMask_ & kTabStopsBit)) {
        auto* parent = cast<TabInfo>(m_pParentInfo.get());
        return parent ? parent->GetTabStopCount() : 0;
    }
    // The flags are worked out anew on each call, so a stop added, removed or moved since the last
    // one is taken into account.
    SetupIgnoredStops();
    uint32_t count = 0;
    if (m_pTabStops) {
        for (const Ref<Object>& object : *m_pTabStops)
            count += static_cast<TabStop1*>(object.get())->IsIgnored_() ? 0 : 1;
    }
    return count;
}

TabStop1* TabInfo::GetTabStop(uint32_t index) {
    if (!(m_wMask_ & kTabStopsBit)) {
        auto* parent = cast<TabInfo>(m_pParentInfo.get());
        return parent ? parent->GetTabStop(index) : nullptr;
    }
    SetupIgnoredStops();
    if (!m_pTabStops) return nullptr;
    uint32_t visible = 0;
    for (const Ref<Object>& object : *m_pTabStops) {
        auto* stop = static_cast<TabStop1*>(object.get());
        if (stop->IsIgnored_()) continue;
        // Only visible stops advance the count. With stops at 1, 2 and 3 and the one at 2 hidden,
        // index 1 gives the stop at 3.
        if (visible++ == index) return stop;
    }
    return nullptr;
}

uint32_t TabInfo::GetTabStopIndex(double position) {
    MutableArray* stops = GetOrCreateTabStops();
    const uint32_t count = stops->count();
    for (uint32_t i = 0; i < count; ++i) {
        // The comparison is exact, so a position that went through a conversion or rounding may
        // not be found. The result is a place in the full list, hidden stops included, as
        // DeleteTabStop expects.
        if (static_cast<TabStop1*>(stops->objectAtIndex(i))->GetPosition() == position) return i;
    }
    return kNoTabStop;
}

TabStop1* TabInfo::AddTabStop_(double position, int32_t type, int32_t leader) {
    auto stop = make<TabStop1>(false);
    stop->SetPosition_(position);
    stop->SetType_(type);
    stop->SetLeaderType_(leader);
    DoAddTabStop(stop.get());
    // The list's reference keeps the stop alive after the local one is gone.
    return stop.get();
}

TabStop1* TabInfo::AddIgnoreTabStop_(double position) {
    auto stop = make<TabStop1>(true);
    stop->SetPosition_(position);
    DoAddTabStop(stop.get());
    return stop.get();
}

void TabInfo::DoAddTabStop(TabStop1* stop) {
    if (!stop) return;
    MutableArray* stops = GetOrCreateTabStops();
    uint32_t index = 0;
    const uint32_t count = stops->count();
    // Stops at an equal position stay in front of the new one, and duplicates are kept: adding 2
    // to 1, 2, 2, 3 puts it at index 3.
    while (index < count && static_cast<TabStop1*>(stops->objectAtIndex(index))->GetPosition() <= stop->GetPosition()) {
        ++index;
    }
    stops->insertObject(stop, index);
}

void TabInfo::AddTabStops_(const TabInfo* other) {
    if (!other || other == this || !other->m_pTabStops) return;
    // A copy of the other's list: the stops are inserted one by one into this list.
    const std::vector<Ref<Object>> stops = other->m_pTabStops->objects();
    for (const Ref<Object>& object : stops) DoAddTabStop(static_cast<TabStop1*>(object.get()));
}

void TabInfo::ReplaceTabStops_(const TabInfo* other) {
    // Clearing comes before adding, so replacing a list with itself would empty it. A null source
    // just clears.
    if (other == this) return;
    if (m_pTabStops) m_pTabStops->removeAllObjects();
    if (other) AddTabStops_(other);
}

void TabInfo::DeleteTabStop_(uint32_t index) {
    MutableArray* stops = GetOrCreateTabStops();
    if (index < stops->count()) stops->removeObjectAtIndex(index);
}

void TabInfo::ModifyTabStop_(uint32_t index, double position, int32_t type, int32_t leader) {
    // Removing and inserting again, rather than changing the stop in place, keeps the list in
    // order when the position changes. An index past the end removes nothing, and the new stop is
    // still added.
    DeleteTabStop_(index);
    AddTabStop_(position, type, leader);
}

TabStop1* TabInfo::DoAddTabStop(double position, int32_t type, int32_t leader) {
    TabStop1* stop = AddTabStop_(position, type, leader);
    SetLowLevelTabStops();
    if (Document1* document = GetDocument()) document->SetDirty();
    return stop;
}

void TabInfo::DoDeleteTabStop(uint32_t index) {
    DeleteTabStop_(index);
    SetLowLevelTabStops();
}

void TabInfo::SetLowLevelTabStops() {
    Paragraph1* paragraph = owningParagraphOfTabInfo();
    if (!paragraph) return;
    if (DocumentContent* content = paragraph->GetDocument()->GetDocumentContent()) {
        content->LowLevelSetTabStops(paragraph, this);
    }
}

Paragraph1* TabInfo::owningParagraphOfTabInfo() const {
    auto* paragraph = cast<Paragraph1>(GetOwningObject());
    // Callers rely on a returned paragraph having a document and use it unchecked. An info owned
    // by anything else, or by a paragraph outside a document, gives null, and the public edits
    // then do nothing.
    return paragraph && paragraph->GetDocument() ? paragraph : nullptr;
}

void TabInfo::AddTabStop(double position, int32_t type, int32_t leader) {
    Paragraph1* paragraph = owningParagraphOfTabInfo();
    if (!paragraph) return;
    Document1* document = paragraph->GetDocument();
    const bool previous = SetInternalCallsAllowed(true);
    TabStop1* stop = DoAddTabStop(position, type, leader);
    if (document->GetUndoEnabled()) {
        // The action needs the stop that was just made, so it is registered after the change,
        // while deleting does it the other way round.
        auto action = make<DocAddTabStopUndoAction>(document, paragraph, stop);
        document->RegisterUndoAction_(action.get());
    }
    SetInternalCallsAllowed(previous);
}

void TabInfo::DeleteTabStop(uint32_t index) {
    Paragraph1* paragraph = owningParagraphOfTabInfo();
    TabStop1* stop = tabStopAtListIndex(index);
    // Nothing to remove: no undo step either.
    if (!paragraph || !stop) return;
    Document1* document = paragraph->GetDocument();
    if (document->GetUndoEnabled()) {
        // The action is made while the list still holds the stop; after the removal the plain
        // pointer might no longer be valid.
        auto action = make<DocDeleteTabStopUndoAction>(document, paragraph, stop);
        document->RegisterUndoAction_(action.get());
    }
    DoDeleteTabStop(index);
    document->SetDirty();
}

void TabInfo::ModifyTabStop(uint32_t index, double position, int32_t type, int32_t leader) {
    Paragraph1* paragraph = owningParagraphOfTabInfo();
    if (!paragraph) return;
    Document1* document = paragraph->GetDocument();
    // Tethering joins the removal and the addition into one undo step under a single label.
    // Deleting goes first because the index refers to the list as it was before the new stop could
    // shift it.
    document->StartUndoTethering();
    DeleteTabStop(index);
    AddTabStop(position, type, leader);
    document->StopUndoTethering(RirizoReruzu::LocalizeString(String::literal(u"Modify Tab Stop").get(), 0).get());
}

Ref<InfoBase> TabInfo::copy() const {
    auto info = make<TabInfo>(m_pOwner_.get());
    setContent(info);
    return info;
}

void TabInfo::setContent(InfoBase* target) const {
    InfoBase::setContent(target);
    TabInfo* info = cast<TabInfo>(target);
    // Without a list of its own the source leaves the target's stops alone.
    if (!info || info == this || !(m_wMask_ & kTabStopsBit)) return;
    MutableArray* stops = info->GetOrCreateTabStops();
    stops->removeAllObjects();
    if (!m_pTabStops) return;
    // Each stop is copied, so later changes to one info do not show in the other. Appending is
    // enough here, as the source is already in order.
    for (const Ref<Object>& object : *m_pTabStops) stops->addObject(static_cast<TabStop1*>(object.get())->copy());
}

}  // namespace tsr

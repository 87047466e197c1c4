#pragma once
// The tab stops of a paragraph style, kept in ascending position order; stops at equal
// positions keep the order they were added in. A list made here (bit 0x0800) is this tab info's
// own; without it the tab info answers from its parent.
//
// Three layers of change: the operations ending in an underscore only change the list (readers,
// partial styles); the Do operations also write the whole list into the kept file structures and
// mark the document changed (undo); the plain ones are the undoable edits of the ruler, for a tab
// info of a paragraph's style.
#include "engine/richtext/model/InfoBase.h"
#include "engine/richtext/model/TabStop1.h"
#include "platform/foundation/Array.h"

namespace tsr {

class Paragraph1;

class TabInfo : public InfoBase {
public:
    static constexpr uint16_t kTabStopsBit = 0x0800;
    static constexpr uint32_t kNoTabStop = 0xFFFFFFFFu;
    // An ignore stop hides the stops within 25 twips of it, bounds included.
    static constexpr double kIgnoreWindow = 25.0 / 1440.0;

    // No list, nothing set.
    explicit TabInfo(Object* owner = nullptr);
    ~TabInfo() override;

    // The own list, made empty (and marked as set) when there is none.
    MutableArray* GetOrCreateTabStops();
    // The own list as it is, none before one is made.
    MutableArray* GetTabStops_() const { return m_pTabStops.get(); }

    // The stops that are not hidden: counted, and by index among themselves; none past the end.
    uint32_t GetTabStopCount();
    TabStop1* GetTabStop(uint32_t index);
    // The index in the whole list (hidden and ignore stops included) of the first stop exactly at
    // the position; kNoTabStop when none. Makes the own list.
    uint32_t GetTabStopIndex(double position);
    // Recomputes which stops are hidden.
    void SetupIgnoredStops();

    TabStop1* AddTabStop_(double position, int32_t type, int32_t leader);
    TabStop1* AddIgnoreTabStop_(double position);
    // Inserts the stop itself, in order.
    void DoAddTabStop(TabStop1* stop);
    // Inserts the other's stop objects themselves, shared, in order.
    void AddTabStops_(const TabInfo* other);
    // Empties the list, then takes the other's stops; none only empties.
    void ReplaceTabStops_(const TabInfo* other);
    // By index into the whole list; an index past the end does nothing.
    void DeleteTabStop_(uint32_t index);
    void ModifyTabStop_(uint32_t index, double position, int32_t type, int32_t leader);

    TabStop1* DoAddTabStop(double position, int32_t type, int32_t leader);
    void DoDeleteTabStop(uint32_t index);
    // The whole list into the kept file structures of the owning paragraph.
    void SetLowLevelTabStops();

    // Undoable edits of the owning paragraph's tab stops; on a tab info that no paragraph owns
    // they do nothing.
    void AddTabStop(double position, int32_t type, int32_t leader);
    // index: into the whole list, as DeleteTabStop_.
    void DeleteTabStop(uint32_t index);
    // One undo step.
    void ModifyTabStop(uint32_t index, double position, int32_t type, int32_t leader);

    Ref<InfoBase> copy() const override;
    // The InfoBase part; then, when the list is set here, the target's list is emptied and
    // receives a copy of each stop.
    void setContent(InfoBase* target) const override;
    uint32_t GetLength(DocSerializeHelper* context) override;
    void Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;
    void Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;

private:
    // The paragraph whose style holds this tab info, with its document; none otherwise.
    Paragraph1* owningParagraphOfTabInfo() const;
    TabStop1* tabStopAtListIndex(uint32_t index) const;

    Ref<MutableArray> m_pTabStops;
};

}  // namespace tsr

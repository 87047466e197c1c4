#pragma once
// The document view's positions and ranges as the text input sees them: each wraps private copies
// of model positions, so a wrapper stays where it was made while the model's live insertion point
// and selection move on. Sameness is by glyph offset alone; table levels take no part.
#include "engine/richtext/model/DocumentPosition.h"
#include "platform/foundation/Object.h"
#include "platform/ui/UITextPosition.h"

namespace tsr {

class CoreTextPosition : public UITextPosition {
public:
    // Holds a copy of the position.
    explicit CoreTextPosition(const DocumentPosition* position);
    static Ref<CoreTextPosition> initWithDocumentPosition(const DocumentPosition* position) {
        return position ? make<CoreTextPosition>(position) : nullptr;
    }

    // Takes the other's place in the wrapper's own position object.
    void fromDocumentPosition(const DocumentPosition* position);
    void fromCoreTextPosition(const CoreTextPosition* other);
    // A fresh copy each call, the caller's to move. A place beyond the end of the text (the text
    // shrank after the wrapper was made) comes back as the end.
    Ref<DocumentPosition> GetDocumentPosition() const;
    // The wrapped position itself, for reading only.
    const DocumentPosition* position() const { return m_position.get(); }
    uint32_t glyphOffset() const;
    bool isSameAs(const CoreTextPosition* other) const;

private:
    Ref<DocumentPosition> m_position;
};

class CoreTextRange : public UITextRange {
public:
    // Both ends copied as they stand: a reversed range keeps its order here.
    explicit CoreTextRange(const DocumentRange* range);
    CoreTextRange(const DocumentPosition* start, const DocumentPosition* end);
    static Ref<CoreTextRange> initWithDocumentRange(const DocumentRange* range) {
        return range ? make<CoreTextRange>(range) : nullptr;
    }

    CoreTextPosition* start() const override { return m_start.get(); }
    CoreTextPosition* end() const override { return m_end.get(); }
    bool isEmpty() const override;
    // The model range on the start's top-level container, from the nearer end to the farther:
    // a reversed pair is put in order rather than walked backwards. None without both ends.
    Ref<DocumentRange> GetDocumentRange() const;

private:
    Ref<CoreTextPosition> m_start;
    Ref<CoreTextPosition> m_end;
};

}  // namespace tsr

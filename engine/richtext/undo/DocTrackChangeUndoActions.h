#pragma once
// Undo of switching change tracking and of accepting or rejecting one tracked change. The
// accept and reject records keep the change and where it began; undo puts its leaves back as
// tracked text (re-created nodes take the old ones' places in the change), redo decides again.
#include "engine/richtext/undo/DocUndoAction.h"

namespace tsr {

class TrackChangeObject;

class DocEnableTrackChangesUndoAction : public DocUndoAction {
public:
    DocEnableTrackChangesUndoAction(Document1* document, bool enable);

    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

    bool m_bEnable;
};

class DocAcceptRejectTrackChangeUndoActionBase : public DocUndoAction {
public:
    DocAcceptRejectTrackChangeUndoActionBase(Document1* document, TrackChangeObject* change);
    ~DocAcceptRejectTrackChangeUndoActionBase() override;

    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) override;

    Ref<TrackChangeObject> m_pTrackChangeObject;
    uint32_t m_ulOffset;
};

class DocAcceptTrackChangeUndoAction : public DocAcceptRejectTrackChangeUndoActionBase {
public:
    using DocAcceptRejectTrackChangeUndoActionBase::DocAcceptRejectTrackChangeUndoActionBase;

    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
};

class DocRejectTrackChangeUndoAction : public DocAcceptRejectTrackChangeUndoActionBase {
public:
    using DocAcceptRejectTrackChangeUndoActionBase::DocAcceptRejectTrackChangeUndoActionBase;

    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
};

}  // namespace tsr

#pragma once
// The visitor of a slide's drawing. For now it keeps the record stack its parent had and the
// records it enters, and builds no drawing objects: a drawing's shapes and text are not read
// into the model yet.
#include "engine/drawing/officeart/OfficeBinaryRecordHeaderBase.h"

namespace tsr {

class PPTOfficeArtTraverserImpl : public OfficeArtTraverser_ {
public:
    explicit PPTOfficeArtTraverserImpl(OfficeBinaryTraverserBase* parent) {
        m_pParentTraverser = parent;
        if (parent) m_pStack = parent->m_pStack;
    }
};

}  // namespace tsr

#pragma once
// The word-count badge over the pages. A touch that ends on it tells its delegate (the editor,
// which opens the statistics) and goes no further.
#include "Classes/UI/ZoomLabel.h"

namespace tsr {

class WordCountLabelDelegate {
public:
    virtual ~WordCountLabelDelegate() = default;
    virtual void wordCountLabelWasTouched() = 0;
};

class WordCountLabel : public ZoomLabel {
public:
    explicit WordCountLabel(const Rect& frame) : ZoomLabel(frame) {}
    WordCountLabelDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(WordCountLabelDelegate* delegate) { m_viewDelegate = delegate; }
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

private:
    WordCountLabelDelegate* m_viewDelegate = nullptr;  // not held
};

}  // namespace tsr

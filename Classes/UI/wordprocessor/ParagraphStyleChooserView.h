#pragma once
// The named-style page the word-processor editor puts first in its paragraph popover. So far it
// is an empty page: the named styles and their listener's operations come with that editor.
#include "platform/ui/UIKit.h"

namespace tsr {

class ParagraphStyleChooserViewDelegate {
public:
    virtual ~ParagraphStyleChooserViewDelegate() = default;
};

class ParagraphStyleChooserView : public UIView {
public:
    ParagraphStyleChooserView() = default;
    ParagraphStyleChooserViewDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(ParagraphStyleChooserViewDelegate* delegate) { m_viewDelegate = delegate; }

private:
    ParagraphStyleChooserViewDelegate* m_viewDelegate = nullptr;  // not held
};

}  // namespace tsr

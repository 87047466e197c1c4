#pragma once
// The small editor in which the text of a new footnote, endnote or comment is typed before it goes
// into the document at the selection the editor opened it for.
#include <cstdint>

#include "platform/ui/UIViewController.h"

namespace tsr {

class DocumentRange;
class InsertTextViewController;
class UITextView;

class InsertTextViewControllerDelegate {
public:
    virtual ~InsertTextViewControllerDelegate() = default;
    virtual void didInsertTextItem(InsertTextViewController* dialog) = 0;
};

class InsertTextViewController : public UIViewController {
public:
    static constexpr int32_t kTextViewTag = 10001;
    // What the text is for.
    enum : int32_t { kFootnote = 0, kEndnote = 1, kComment = 2 };

    InsertTextViewController();
    ~InsertTextViewController() override;

    InsertTextViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(InsertTextViewControllerDelegate* delegate) { m_delegate = delegate; }
    int32_t type() const { return m_type; }
    void setType(int32_t type) { m_type = type; }

    void loadView() override;
    // Tells the delegate, then dismisses itself.
    void didInsertTextItem();
    UITextView* textView();
    // The typed text, empty when nothing was typed.
    Ref<String> GetText();
    // A copy is kept: later edits to the document's selection leave it as it was.
    void SetSelectionRange(const DocumentRange* range);
    DocumentRange* GetSelectionRange() const { return m_pRange.get(); }

private:
    InsertTextViewControllerDelegate* m_delegate = nullptr;  // not held
    Ref<DocumentRange> m_pRange;
    int32_t m_type = kFootnote;
};

}  // namespace tsr

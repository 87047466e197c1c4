#include "Classes/UI/wordprocessor/InsertTextViewController.h"

#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "platform/text/TextFont.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

InsertTextViewController::InsertTextViewController() = default;
InsertTextViewController::~InsertTextViewController() = default;

void InsertTextViewController::loadView() {
    const Size size = IsIPad() ? contentSizeForViewInPopover() : UIScreen::mainScreen()->bounds().size;
    const double w = size.width, h = size.height;
    Ref<UIView> root = make<UIView>(RectMake(0, 0, w, h));
    root->setAutoresizesSubviews(true);
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(root);
    WeakRef<InsertTextViewController> weak(this);
    ext::UIViewController::setNavigationItemRightBarButtonItem(
        this, make<UIBarButtonItem>(UIBarButtonItem::SystemItemDone, [weak] {
            if (Ref<InsertTextViewController> dialog = weak.lock()) dialog->didInsertTextItem();
        }));
    Ref<UITextView> text = make<UITextView>(RectMake(0, 2, w, h - 2));
    text->setTag(kTextViewTag);
    text->setFont(text::TextFont::fontWithName(u"ArialMT", 14));
    root->addSubview(text);
    text->becomeFirstResponder();
}

void InsertTextViewController::didInsertTextItem() {
    Ref<InsertTextViewController> keep(this);
    if (m_delegate) m_delegate->didInsertTextItem(this);
    // The dialog is shown inside a navigation controller: that is what was presented.
    UIViewController* presented = navigationController();
    if (!presented) presented = this;
    presented->dismissModalViewControllerAnimated(true);
}

UITextView* InsertTextViewController::textView() {
    return isViewLoaded() ? cast<UITextView>(view()->viewWithTag(kTextViewTag)) : nullptr;
}

Ref<String> InsertTextViewController::GetText() {
    UITextView* text = textView();
    String* typed = text ? text->text() : nullptr;
    return typed ? Ref<String>(typed) : String::literal(u"");
}

void InsertTextViewController::SetSelectionRange(const DocumentRange* range) {
    m_pRange = range ? range->copy() : nullptr;
}

}  // namespace tsr

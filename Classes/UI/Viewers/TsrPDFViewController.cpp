#include "Classes/UI/Viewers/TsrPDFViewController.h"

#include "Classes/UI/UIFoundationFunctions.h"
#include "platform/foundation/RunLoop.h"

namespace tsr {

TsrPDFViewController::~TsrPDFViewController() {
    if (m_correction) RunLoop::mainRunLoop().invalidateTimer(m_correction);
    if (m_webView) m_webView->setWebDelegate(nullptr);
}

void TsrPDFViewController::loadView() {
    m_webView = make<GenericFileView>(Rect{});
    m_webView->setWebDelegate(this);
    m_webView->loadData(std::move(m_data), "application/pdf", std::string());
    m_data = std::string();
    setView(m_webView);
}

void TsrPDFViewController::webViewDidFinishLoad(UIWebView*) {
    if (!IsIOS7OrLater()) return;
    if (m_correction) RunLoop::mainRunLoop().invalidateTimer(m_correction);
    // Shortly after the load, the page's top comes to the top of the inset under the bars.
    m_correction = RunLoop::mainRunLoop().scheduleTimer(kScrollCorrectionDelay, false, [this] {
        m_correction = 0;
        if (m_webView) m_webView->setContentOffset({0, -m_webView->contentInset().top}, false);
    });
}

UIDismissableNavigationController::UIDismissableNavigationController(Ref<UIViewController> root)
    : UINavigationController(root) {
    if (root)
        root->navigationItem()->setRightBarButtonItem(
            make<UIBarButtonItem>(UIBarButtonItem::SystemItemDone, [this] { done(); }));
}

void UIDismissableNavigationController::done() { dismissViewControllerAnimated(true); }

}  // namespace tsr

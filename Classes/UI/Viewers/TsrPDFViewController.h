#pragma once
// A PDF held in memory shown in a screen of its own (the documents shipped with the application),
// and the navigation controller such a screen is presented in, closed with its Done button.
#include <string>

#include "Classes/UI/Viewers/GenericFileView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIViewController.h"

namespace tsr {

class TsrPDFViewController : public UIViewController, public UIWebViewDelegate {
public:
    static constexpr double kScrollCorrectionDelay = 0.01;
    explicit TsrPDFViewController(std::string data) : m_data(std::move(data)) {}
    static Ref<TsrPDFViewController> initWithData(std::string data) {
        return make<TsrPDFViewController>(std::move(data));
    }
    // The bytes until the view has taken them.
    const std::string& data() const { return m_data; }
    GenericFileView* webView() const { return m_webView.get(); }
    void loadView() override;
    void webViewDidFinishLoad(UIWebView* view) override;
    ~TsrPDFViewController() override;

private:
    std::string m_data;
    Ref<GenericFileView> m_webView;
    uint64_t m_correction = 0;
};

class UIDismissableNavigationController : public UINavigationController {
public:
    // The root's right button becomes Done, which closes this navigation controller.
    explicit UIDismissableNavigationController(Ref<UIViewController> root);
    static Ref<UIDismissableNavigationController> initWithRootViewController(Ref<UIViewController> root) {
        return make<UIDismissableNavigationController>(std::move(root));
    }
    void done();
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }
};

}  // namespace tsr

#include "platform/ui/UIApplication.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

const char16_t* const UIApplicationDidFinishLaunchingNotification = u"UIApplicationDidFinishLaunchingNotification";
const char16_t* const UIApplicationDidBecomeActiveNotification = u"UIApplicationDidBecomeActiveNotification";
const char16_t* const UIApplicationWillResignActiveNotification = u"UIApplicationWillResignActiveNotification";
const char16_t* const UIApplicationDidEnterBackgroundNotification = u"UIApplicationDidEnterBackgroundNotification";
const char16_t* const UIApplicationWillEnterForegroundNotification = u"UIApplicationWillEnterForegroundNotification";
const char16_t* const UIApplicationWillTerminateNotification = u"UIApplicationWillTerminateNotification";
const char16_t* const UIApplicationDidReceiveMemoryWarningNotification =
    u"UIApplicationDidReceiveMemoryWarningNotification";
const char16_t* const UIDeviceOrientationDidChangeNotification = u"UIDeviceOrientationDidChangeNotification";

UIApplication* UIApplication::sharedApplication() {
    // Never released: windows and controllers made at exit still find it.
    static UIApplication* const application = [] {
        auto* made = new UIApplication();
        made->retain();
        return made;
    }();
    return application;
}

void UIApplication::post(const char16_t* name) {
    Ref<String> text = String::literal(name);
    NotificationCenter::defaultCenter().postNotification(text.get(), nullptr);
}

bool UIApplication::launch(const Dictionary* options) {
    if (m_launched) return true;
    m_launched = true;
    const bool answer = m_delegate ? m_delegate->applicationDidFinishLaunchingWithOptions(this, options) : true;
    post(UIApplicationDidFinishLaunchingNotification);
    becomeActive();
    return answer;
}

void UIApplication::becomeActive() {
    if (m_state == UIApplicationState::Active) return;
    if (m_state == UIApplicationState::Background) enterForeground();
    m_state = UIApplicationState::Active;
    if (m_delegate) m_delegate->applicationDidBecomeActive(this);
    post(UIApplicationDidBecomeActiveNotification);
}

void UIApplication::resignActive() {
    if (m_state != UIApplicationState::Active) return;
    m_state = UIApplicationState::Inactive;
    if (m_delegate) m_delegate->applicationWillResignActive(this);
    post(UIApplicationWillResignActiveNotification);
}

void UIApplication::enterBackground() {
    if (m_state == UIApplicationState::Background) return;
    resignActive();
    m_state = UIApplicationState::Background;
    if (m_delegate) m_delegate->applicationDidEnterBackground(this);
    post(UIApplicationDidEnterBackgroundNotification);
}

void UIApplication::enterForeground() {
    if (m_state != UIApplicationState::Background) return;
    m_state = UIApplicationState::Inactive;
    if (m_delegate) m_delegate->applicationWillEnterForeground(this);
    post(UIApplicationWillEnterForegroundNotification);
}

void UIApplication::terminate() {
    if (m_delegate) m_delegate->applicationWillTerminate(this);
    post(UIApplicationWillTerminateNotification);
}

void UIApplication::receiveMemoryWarning() {
    if (m_delegate) m_delegate->applicationDidReceiveMemoryWarning(this);
    post(UIApplicationDidReceiveMemoryWarningNotification);
    UIViewController::sendMemoryWarningToAll();
}

bool UIApplication::canOpenURL(const String* url) const { return url && m_urlHandler && m_urlHandler(url, false); }

bool UIApplication::openURL(const String* url) { return url && m_urlHandler && m_urlHandler(url, true); }

bool UIApplication::handleOpenURL(const String* url, const String* sourceApplication) {
    return url && m_delegate && m_delegate->applicationOpenURL(this, url, sourceApplication);
}

void UIApplication::setStatusBarStyle(UIStatusBarStyle style, bool) { m_statusBarStyle = style; }

void UIApplication::setStatusBarHidden(bool hidden, bool) { m_statusBarHidden = hidden; }

UIWindow* UIApplication::keyWindow() const { return UIWindow::keyWindow(); }

void UIApplication::removeWindow(UIWindow* window) { std::erase(m_windows, window); }

uint32_t UIDevice::systemVersionValueOfText(const String* version) {
    if (!version) return 0;
    // The leading number: digits, one dot and the digits after it ("4.3.3" reads as 4.3).
    std::string number;
    bool dot = false;
    for (char16_t c : version->view()) {
        if (c >= u'0' && c <= u'9') number.push_back(char(c));
        else if (c == u'.' && !dot && !number.empty()) {
            dot = true;
            number.push_back('.');
        } else break;
    }
    if (number.empty()) return 0;
    const float value = std::strtof(number.c_str(), nullptr) * 1000.0f;
    if (!std::isfinite(value) || value < 0 || value > 4.0e9f) return 0;
    return uint32_t(std::lround(value));
}

String* UIDevice::name() const {
    if (!m_name) {
        char host[256] = {};
        if (gethostname(host, sizeof host - 1) != 0) host[0] = 0;
        m_name = String::fromUTF8(host);
    }
    return m_name.get();
}

int UIApplicationMain(int, char**, const UIApplicationDelegateClass& delegateClass, UIApplicationHost& host) {
    UIApplication* application = UIApplication::sharedApplication();
    application->m_delegate = nullptr;
    application->m_delegateObject = nullptr;
    application->m_launched = false;
    application->m_state = UIApplicationState::Inactive;
    Ref<Object> delegate = delegateClass.create ? delegateClass.create() : nullptr;
    if (delegate) {
        application->m_delegateObject = delegate;
        application->m_delegate = delegateClass.delegateOf ? delegateClass.delegateOf(delegate.get()) : nullptr;
        if (delegateClass.loadMainInterface) delegateClass.loadMainInterface(delegate.get(), host.applicationWindow());
    }
    application->launch(nullptr);
    return host.runApplication(application);
}

UIDevice* UIDevice::currentDevice() {
    static UIDevice* const device = [] {
        auto* made = new UIDevice();
        made->retain();
        return made;
    }();
    return device;
}

void UIDevice::setUserInterfaceIdiom(UIUserInterfaceIdiom idiom) { m_idiom = idiom; }

void UIDevice::setOrientation(UIDeviceOrientation orientation) {
    if (orientation == m_orientation) return;
    m_orientation = orientation;
    if (m_orientationObservers) {
        Ref<String> name = String::literal(UIDeviceOrientationDidChangeNotification);
        NotificationCenter::defaultCenter().postNotification(name.get(), nullptr);
    }
    UIInterfaceOrientation turned;
    switch (orientation) {
        case UIDeviceOrientation::Portrait: turned = UIInterfaceOrientation::Portrait; break;
        case UIDeviceOrientation::PortraitUpsideDown: turned = UIInterfaceOrientation::PortraitUpsideDown; break;
        // The device turned left puts the home button on the right.
        case UIDeviceOrientation::LandscapeLeft: turned = UIInterfaceOrientation::LandscapeRight; break;
        case UIDeviceOrientation::LandscapeRight: turned = UIInterfaceOrientation::LandscapeLeft; break;
        default: return;
    }
    if (UIWindow* window = UIWindow::keyWindow()) window->rotateToInterfaceOrientation(turned, 0.4);
}

}  // namespace tsr

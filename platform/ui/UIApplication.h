#pragma once
// The application object and its delegate, and the device. The host drives the application's
// life (launch, activation, going to the background, termination, memory warnings); the
// application tells its delegate and posts the platform's notifications. URLs open through a
// handler the host installs (none: nothing opens). The device answers its idiom, its system
// version and its orientation, and posts a notification when the orientation changes.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/foundation/Dictionary.h"
#include "platform/foundation/String.h"
#include "platform/ui/UIResponder.h"

namespace tsr {

class UIApplication;
class UIApplicationHost;
class UIWindow;
struct UIApplicationDelegateClass;

class UIApplicationDelegate {
public:
    virtual ~UIApplicationDelegate() = default;
    virtual bool applicationDidFinishLaunchingWithOptions(UIApplication*, const Dictionary*) { return true; }
    virtual void applicationDidBecomeActive(UIApplication*) {}
    virtual void applicationWillResignActive(UIApplication*) {}
    virtual void applicationDidEnterBackground(UIApplication*) {}
    virtual void applicationWillEnterForeground(UIApplication*) {}
    virtual void applicationWillTerminate(UIApplication*) {}
    virtual void applicationDidReceiveMemoryWarning(UIApplication*) {}
    // A URL handed to the application to open (a document from another application).
    virtual bool applicationOpenURL(UIApplication*, const String*, const String*) { return false; }
};

extern const char16_t* const UIApplicationDidFinishLaunchingNotification;
extern const char16_t* const UIApplicationDidBecomeActiveNotification;
extern const char16_t* const UIApplicationWillResignActiveNotification;
extern const char16_t* const UIApplicationDidEnterBackgroundNotification;
extern const char16_t* const UIApplicationWillEnterForegroundNotification;
extern const char16_t* const UIApplicationWillTerminateNotification;
extern const char16_t* const UIApplicationDidReceiveMemoryWarningNotification;

enum class UIApplicationState : uint8_t { Active, Inactive, Background };
enum class UIStatusBarStyle : uint8_t { Default, BlackTranslucent, BlackOpaque, LightContent };

class UIApplication : public UIResponder {
public:
    static UIApplication* sharedApplication();

    // Not retained.
    UIApplicationDelegate* delegate() const { return m_delegate; }
    void setDelegate(UIApplicationDelegate* delegate) { m_delegate = delegate; }
    UIApplicationState applicationState() const { return m_state; }

    // The life, as the host reports it. Launch answers the delegate's answer and leaves the
    // application active; each call is told once per change of state.
    bool launch(const Dictionary* options);
    void resignActive();
    void becomeActive();
    void enterBackground();
    void enterForeground();
    void terminate();
    // The delegate, the notification, then every view controller.
    void receiveMemoryWarning();

    // Opening URLs in other applications: the handler answers whether the URL can be opened
    // (open false) or opens it (open true).
    using URLHandler = std::function<bool(const String* url, bool open)>;
    void setURLHandler(URLHandler handler) { m_urlHandler = std::move(handler); }
    bool canOpenURL(const String* url) const;
    bool openURL(const String* url);
    // A URL another application hands to this one: the delegate is asked.
    bool handleOpenURL(const String* url, const String* sourceApplication);

    bool isIdleTimerDisabled() const { return m_idleTimerDisabled; }
    void setIdleTimerDisabled(bool disabled) { m_idleTimerDisabled = disabled; }
    UIStatusBarStyle statusBarStyle() const { return m_statusBarStyle; }
    void setStatusBarStyle(UIStatusBarStyle style, bool animated = false);
    bool isStatusBarHidden() const { return m_statusBarHidden; }
    void setStatusBarHidden(bool hidden, bool animated = false);
    bool isNetworkActivityIndicatorVisible() const { return m_networkActivity; }
    void setNetworkActivityIndicatorVisible(bool visible) { m_networkActivity = visible; }
    int32_t applicationIconBadgeNumber() const { return m_badge; }
    void setApplicationIconBadgeNumber(int32_t badge) { m_badge = badge; }

    UIWindow* keyWindow() const;
    // Windows alive, in the order made; not retained.
    const std::vector<UIWindow*>& windows() const { return m_windows; }
    void addWindow(UIWindow* window) { m_windows.push_back(window); }
    void removeWindow(UIWindow* window);

    // The delegate object UIApplicationMain made, kept alive for the application's life (the
    // delegate pointer above does not hold it); replaced by the next UIApplicationMain.
    Object* delegateObject() const { return m_delegateObject.get(); }

private:
    friend int UIApplicationMain(int, char**, const UIApplicationDelegateClass&, UIApplicationHost&);
    void post(const char16_t* name);
    Ref<Object> m_delegateObject;
    UIApplicationDelegate* m_delegate = nullptr;
    UIApplicationState m_state = UIApplicationState::Inactive;
    URLHandler m_urlHandler;
    std::vector<UIWindow*> m_windows;
    UIStatusBarStyle m_statusBarStyle = UIStatusBarStyle::Default;
    int32_t m_badge = 0;
    bool m_launched = false;
    bool m_idleTimerDisabled = false;
    bool m_statusBarHidden = false;
    bool m_networkActivity = false;
};

// What a host gives the application: the window its screens are shown in (made by the host at the
// screen's size) and the life it runs, from the launch to the host's end.
class UIApplicationHost {
public:
    virtual ~UIApplicationHost() = default;
    virtual UIWindow* applicationWindow() = 0;
    // Runs the application after its launch until the host ends; answers the process's exit
    // status. A host that ends the application's life tells it terminate() first.
    virtual int runApplication(UIApplication* application) = 0;
};

// The application delegate's class, as the entry names it: how to make the object (null when its
// creation fails: the application then has no delegate), how to reach its delegate side, and the
// main interface: the window and the controllers it holds handed to the delegate before launch.
struct UIApplicationDelegateClass {
    std::function<Ref<Object>()> create;
    std::function<UIApplicationDelegate*(Object*)> delegateOf;
    std::function<void(Object* delegate, UIWindow* window)> loadMainInterface;

    template <class T>
    static UIApplicationDelegateClass of() {
        UIApplicationDelegateClass made;
        made.create = [] { return Ref<Object>(T::create()); };
        made.delegateOf = [](Object* object) -> UIApplicationDelegate* { return static_cast<T*>(object); };
        made.loadMainInterface = [](Object* object, UIWindow* window) {
            static_cast<T*>(object)->loadMainInterface(window);
        };
        return made;
    }
};

// The application's entry: makes the delegate, hands it the main interface in the host's window,
// launches (options none), then lets the host run the application and answers its status. Each
// call starts the shared application's life afresh (a host or test may run several in turn).
int UIApplicationMain(int argc, char** argv, const UIApplicationDelegateClass& delegateClass, UIApplicationHost& host);

enum class UIUserInterfaceIdiom : uint8_t { Phone, Pad };
enum class UIDeviceOrientation : uint8_t {
    Unknown,
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    FaceUp,
    FaceDown
};

extern const char16_t* const UIDeviceOrientationDidChangeNotification;

class UIDevice : public Object {
public:
    static UIDevice* currentDevice();
    UIUserInterfaceIdiom userInterfaceIdiom() const { return m_idiom; }
    // "7.0" unless a host says otherwise.
    String* systemVersion() const { return m_systemVersion.get(); }
    // A version text's leading number times 1000, rounded: "7.1" 7100, "4.3.3" 4300; 0 when the
    // text starts with no digit.
    static uint32_t systemVersionValueOfText(const String* version);
    // The machine's host name unless a host says otherwise.
    String* name() const;
    void setName(Ref<String> name) { m_name = std::move(name); }
    UIDeviceOrientation orientation() const { return m_orientation; }
    void beginGeneratingDeviceOrientationNotifications() { ++m_orientationObservers; }
    void endGeneratingDeviceOrientationNotifications() {
        if (m_orientationObservers) --m_orientationObservers;
    }
    bool isGeneratingDeviceOrientationNotifications() const { return m_orientationObservers > 0; }

    // For hosts: the device they stand for, and its turns (posting the notification while
    // someone generates them, then rotating the key window when the device is upright or on
    // its side).
    void setUserInterfaceIdiom(UIUserInterfaceIdiom idiom);
    void setSystemVersion(Ref<String> version) { m_systemVersion = std::move(version); }
    void setOrientation(UIDeviceOrientation orientation);

private:
    UIUserInterfaceIdiom m_idiom = UIUserInterfaceIdiom::Pad;
    Ref<String> m_systemVersion = String::literal(u"7.0");
    mutable Ref<String> m_name;
    UIDeviceOrientation m_orientation = UIDeviceOrientation::Portrait;
    uint32_t m_orientationObservers = 0;
};

}  // namespace tsr

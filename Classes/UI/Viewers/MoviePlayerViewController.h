#pragma once
// A movie shown full screen. There is no movie player inside the application: the host shows the
// movie (the browser host in its tab), and this screen stands for it while it plays, telling its
// parent when it has gone.
#include <cstdint>

#include "platform/ui/UIViewController.h"

namespace tsr {

class MoviePlayerViewControllerDelegate {
public:
    virtual ~MoviePlayerViewControllerDelegate() = default;
    // Optional: nothing to do when the movie has gone.
    virtual void moviePlayerWasDismissed() {}
};

class MoviePlayerViewController : public UIViewController {
public:
    enum class ScalingMode : uint8_t { None, AspectFit, AspectFill, Fill };
    enum class ControlStyle : uint8_t { None, Embedded, Fullscreen };

    // The movie's file and the screen told of its dismissal (not held).
    MoviePlayerViewController(Ref<String> path, MoviePlayerViewControllerDelegate* parent);
    static Ref<MoviePlayerViewController> initWithContentURL(Ref<String> path,
                                                             MoviePlayerViewControllerDelegate* parent) {
        return make<MoviePlayerViewController>(std::move(path), parent);
    }
    String* path() const { return m_path.get(); }
    MoviePlayerViewControllerDelegate* parentController() const { return m_parent; }
    // The player object the pane keeps as its open document.
    UIViewController* moviePlayer() { return this; }
    ScalingMode scalingMode() const { return m_scalingMode; }
    ControlStyle controlStyle() const { return m_controlStyle; }
    bool isFullscreen() const { return m_fullscreen; }
    // Closes the movie; the parent hears of it once the screen has disappeared.
    void dismiss() { dismissViewControllerAnimated(false); }
    void viewDidDisappear(bool animated) override;

private:
    Ref<String> m_path;
    MoviePlayerViewControllerDelegate* m_parent;
    ScalingMode m_scalingMode = ScalingMode::AspectFit;
    ControlStyle m_controlStyle = ControlStyle::Fullscreen;
    bool m_fullscreen = true;
};

}  // namespace tsr

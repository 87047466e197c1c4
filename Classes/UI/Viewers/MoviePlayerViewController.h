#pragma once
// The movie player in its least form until the small viewers are built: it holds the file it
// was given and tells its parent when it is dismissed; it plays nothing.
#include "platform/ui/UIViewController.h"

namespace tsr {

class MoviePlayerViewControllerDelegate {
public:
    virtual ~MoviePlayerViewControllerDelegate() = default;
    virtual void moviePlayerWasDismissed() {}
};

class MoviePlayerViewController : public UIViewController {
public:
    MoviePlayerViewController(Ref<String> path, MoviePlayerViewControllerDelegate* parent)
        : m_path(std::move(path)), m_parent(parent) {}
    String* path() const { return m_path.get(); }
    // The player object the pane keeps as its open document.
    UIViewController* moviePlayer() { return this; }
    void dismiss() {
        dismissViewControllerAnimated(false);
        if (m_parent) m_parent->moviePlayerWasDismissed();
    }

private:
    Ref<String> m_path;
    MoviePlayerViewControllerDelegate* m_parent;
};

}  // namespace tsr

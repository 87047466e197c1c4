// The show from a keyboard: while the deck plays the editor holds the keys, the arrows and the
// page keys step through the play list as the presenter's swipes do, and Escape ends the show as
// a double tap does. Keys while editing go to the slide's text and are not seen here.
#include <string>

#include "Classes/UI/presentation/PresentationViewController.h"
#include "platform/ui/UIEvent.h"

namespace tsr {

bool PresentationViewController::keyPressed(UIEvent* event) {
    if (!_playing || !event) return AbstractOfficeDocumentViewController::keyPressed(event);
    const std::string& key = event->key();
    if (key == "Right" || key == "Down" || key == "PageDown" || key == "Enter") {
        showNextSlideInPlayList();
    } else if (key == "Left" || key == "Up" || key == "PageUp") {
        showPreviousSlideInPlayList();
    } else if (key == "Escape") {
        exitPlayMode();
    } else {
        return AbstractOfficeDocumentViewController::keyPressed(event);
    }
    return true;
}

}  // namespace tsr

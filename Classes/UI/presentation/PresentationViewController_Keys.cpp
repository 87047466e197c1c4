// The show from a keyboard: while the deck plays the editor holds the keys, the arrows and the
// page keys step through the play list as the presenter's swipes do, and Escape ends the show as
// a double tap does. Keys while editing go to the slide's text and are not seen here.
#include <string>

#include "Classes/UI/presentation/PresentationViewController.h"
#include "platform/ui/UIEvent.h"

namespace tsr {

bool PresentationViewController::keyPressed(UIEvent* event) {
    if (!_playing || !event) return AbstractOfficeDocumentViewController::keyPressed(event);
    using Code = UIKey::Code;
    const UIKey& key = event->key();
    if (key.is(Code::Right) || key.is(Code::Down) || key.is(Code::PageDown) || key.is(Code::Enter)) {
        showNextSlideInPlayList();
    } else if (key.is(Code::Left) || key.is(Code::Up) || key.is(Code::PageUp)) {
        showPreviousSlideInPlayList();
    } else if (key.is(Code::Escape)) {
        exitPlayMode();
    } else {
        return AbstractOfficeDocumentViewController::keyPressed(event);
    }
    return true;
}

}  // namespace tsr

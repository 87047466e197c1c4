#pragma once
// What the page in a browser tab sends the browser host, read as hostile input, and the queue the
// host takes it from. A message is a JSON object whose "t" names its kind; anything larger than
// its kind allows, nested deeper than a message needs, of an unknown kind or with a field of the
// wrong type or out of range is refused whole. The queue merges what can be merged (a finger's
// moves, the wheel's steps, the tab's sizes) and holds at most kMostQueuedEvents, so that a page
// sending faster than the host draws is slowed, never given an unbounded queue.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIKey.h"

namespace tsr {

// A text message is at most this long. A file or a pasted picture comes as a binary message: a
// 32-bit little-endian length, that many bytes of a JSON object naming it, then its bytes, in all
// at most kMostBrowserFileMessageBytes.
constexpr size_t kMostBrowserMessageBytes = 16 * 1024;
constexpr size_t kMostBrowserFileMessageBytes = 24 * 1024 * 1024;
// Fingers in one touch message (the platform's most).
constexpr size_t kMostBrowserTouches = 11;
// Text committed or composed in one message, in UTF-16 units.
constexpr size_t kMostBrowserTextUnits = 4096;
// Positions and sizes from the page lie within the largest window a host composes.
constexpr double kMostBrowserCoordinate = 32768;
// A file's name and type as the page reports them, in bytes of UTF-8.
constexpr size_t kMostBrowserNameBytes = 255;
// The words a find message looks for, in UTF-16 units.
constexpr size_t kMostBrowserLabelUnits = 256;

enum class BrowserModifier : uint32_t { Shift = 1, Control = 2, Alt = 4, Meta = 8 };

struct BrowserTouchPoint {
    uint32_t id = 0;
    UITouchPhase phase = UITouchPhase::Began;
    Point location;
};

struct BrowserEvent {
    enum class Kind : uint8_t {
        Touch,  // touches: each changed finger with its phase
        Wheel,  // location, delta: the wheel or a two-finger scroll, in points
        Pinch,  // location, scale: Ctrl+wheel or a trackpad's pinch, the factor since the last
        Key,  // key (the page's key name), modifiers
        Text,  // text committed by the keyboard or the input method
        MarkedText,  // text being composed, selection within it
        Unmark,  // the composition committed as it stands
        Paste,  // text, or bytes with their type (a picture)
        File,  // name, type and bytes of a file dropped or chosen
        Resize,  // size in points, pixelRatio
        Visibility,  // visible
        Hover,  // location: a mouse moved with no button down (for the pointer's shape only)
        // queryId, find, text: where the views named by the words are (their accessibility
        // label), where the words are drawn, or all the texts drawn and the controls given a
        // picture that drew none, for the page's own script (a test finding a button or a place
        // as a person would, or looking at a screen as a person would); answered to the page
        // that asked.
        Find,
    };
    Kind kind = Kind::Key;
    // Milliseconds on the page's clock.
    double timestamp = 0;
    std::vector<BrowserTouchPoint> touches;
    Point location;
    Point delta;
    double scale = 1;
    std::string key;
    uint32_t modifiers = 0;
    std::u16string text;
    uint32_t selectedLocation = 0;
    uint32_t selectedLength = 0;
    std::string name;
    std::string type;
    std::vector<uint8_t> bytes;
    Size size;
    double pixelRatio = 1;
    bool visible = true;
    uint32_t queryId = 0;
    enum class FindKind : uint8_t { Label, Words, Drawn };
    FindKind find = FindKind::Label;
};

enum class BrowserMessageError : uint8_t {
    None,
    TooLarge,
    NotJSON,
    NotAnObject,
    UnknownKind,
    BadField,
};
const char* BrowserMessageErrorText(BrowserMessageError error);

BrowserMessageError ParseBrowserMessage(std::string_view text, BrowserEvent& event);
BrowserMessageError ParseBrowserBinaryMessage(const uint8_t* bytes, size_t length, BrowserEvent& event);

// The window's key for one the page sent ("ArrowLeft" is Left, with Shift held a shifted Left; a
// single character is that character typed), or an empty key when the window takes no such key:
// the window has no shortcuts, a key held with Control or Meta must not arrive as its letter
// typed, and a key the page names that the window does not know ("F12") types nothing.
UIKey BrowserWindowKey(const std::string& pageKey, uint32_t modifiers);

class BrowserEventQueue {
public:
    static constexpr size_t kMostQueuedEvents = 256;

    // False when the queue is full and the event merges with nothing: the caller holds it and
    // offers it again once the host has taken some (the page's socket is read no further).
    bool push(BrowserEvent event);
    bool full() const { return m_events.size() >= kMostQueuedEvents; }
    bool empty() const { return m_events.empty(); }
    size_t size() const { return m_events.size(); }
    std::vector<BrowserEvent> takeAll();
    // Events taken and not handled go back in front, in their order (never merged).
    void putBack(std::vector<BrowserEvent> events);

private:
    bool merge(BrowserEvent& event);
    std::deque<BrowserEvent> m_events;
};

}  // namespace tsr

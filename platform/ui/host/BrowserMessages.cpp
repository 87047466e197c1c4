/*
 * Turns the bytes of a page's message into one BrowserEvent or an error code, queues events for
 * the host, and maps the page's key names to window keys. Both parsers reset the event, check
 * sizes before any JSON is parsed, take the kind from "t" and read that kind's fields through
 * BrowserFields. Fields are written as they are read, so an event means something only when the
 * result is None; after an error it may be partly filled. The queue folds a new event into its
 * last one where merge allows it, and otherwise appends until it is full.
 */
#include "platform/ui/host/BrowserMessages.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/foundation/Array.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Utf.h"
#include "platform/net/JSONSerialization.h"

namespace tsr {

namespace {

// A key's name ("a", "Enter", "ArrowLeft", "F12") is short.
constexpr size_t kMostBrowserKeyBytes = 32;

// Typed readers over one parsed object, which is borrowed and must outlive the reader. With
// optional set, an absent field counts as read and out keeps the caller's default, but a field
// that is present with the wrong type still fails. Except in utf8, a failed read leaves out as it
// was.
class BrowserFields {
public:
    explicit BrowserFields(const Dictionary* dictionary) : m_dictionary(dictionary) {}

    Object* find(const char16_t* name) const {
        return m_dictionary->objectForKey(String::create(std::u16string_view(name)).get());
    }

    // A finite number within the bounds; absent: the fallback when optional.
    bool number(const char16_t* name, double low, double high, double& out, bool optional = false) const {
        // The second lookup tells absent from mistyped: with optional set, a missing "ts" passes,
        // while "ts":"5" is found, is not a Number, and fails.
        const Number* value = cast<Number>(find(name));
        if (!value) return optional && !find(name);
        // JSON's true and false are Numbers too, so without this line they would be accepted
        // wherever a number is wanted.
        if (value->kind() == Number::Kind::Boolean) return false;
        const double d = value->doubleValue();
        // NaN compares false with both bounds, so the range test alone would let it through.
        if (!std::isfinite(d) || d < low || d > high) return false;
        out = d;
        return true;
    }
    bool coordinate(const char16_t* name, float& out) const {
        double d = 0;
        if (!number(name, -kMostBrowserCoordinate, kMostBrowserCoordinate, d)) return false;
        out = float(d);
        return true;
    }
    bool whole(const char16_t* name, uint32_t high, uint32_t& out, bool optional = false) const {
        // Starts from the caller's value, so that an absent optional field passes through the
        // check and the cast below unchanged.
        double d = out;
        if (!number(name, 0, high, d, optional)) return false;
        // The value is already known to lie between 0 and high, so the cast is well defined; 2.5
        // is refused rather than cut to 2.
        if (d != std::floor(d)) return false;
        out = uint32_t(d);
        return true;
    }
    bool flag(const char16_t* name, bool& out) const {
        const Number* value = cast<Number>(find(name));
        if (!value || value->kind() != Number::Kind::Boolean) return false;
        out = value->boolValue();
        return true;
    }
    bool text(const char16_t* name, size_t mostUnits, std::u16string& out, bool optional = false) const {
        const String* value = cast<String>(find(name));
        if (!value) return optional && !find(name);
        if (value->view().size() > mostUnits) return false;
        out = std::u16string(value->view());
        return true;
    }
    bool utf8(const char16_t* name, size_t mostBytes, std::string& out, bool optional = false) const {
        std::u16string units;
        // mostBytes first bounds the UTF-16 units, before anything is converted: no text takes
        // fewer bytes in UTF-8 than it has units. The exact check comes last: 200 units of "é"
        // pass a bound of 255 here, but make 400 bytes and fail.
        if (!text(name, mostBytes, units, optional)) return false;
        if (units.empty() && optional) return true;
        out = String::create(std::u16string_view(units))->toUTF8();
        return out.size() <= mostBytes;
    }

private:
    const Dictionary* m_dictionary;
};

bool readBrowserTouchPhase(std::u16string_view name, UITouchPhase& phase) {
    if (name == u"down") phase = UITouchPhase::Began;
    else if (name == u"move") phase = UITouchPhase::Moved;
    else if (name == u"up") phase = UITouchPhase::Ended;
    else if (name == u"cancel") phase = UITouchPhase::Cancelled;
    else return false;
    return true;
}

// Needs at least one entry and appends each point as it passes, so a bad third entry leaves two
// points in the event of a message that is refused.
bool readBrowserTouches(const BrowserFields& fields, BrowserEvent& event) {
    const Array* list = cast<Array>(fields.find(u"touches"));
    if (!list || list->empty() || list->count() > kMostBrowserTouches) return false;
    for (uint32_t i = 0; i < list->count(); ++i) {
        const Dictionary* entry = cast<Dictionary>(list->objectAtIndex(i));
        if (!entry) return false;
        const BrowserFields touch(entry);
        BrowserTouchPoint point;
        std::u16string phase;
        if (!touch.whole(u"id", 0xFFFF, point.id) || !touch.text(u"phase", 8, phase) ||
            !readBrowserTouchPhase(phase, point.phase) || !touch.coordinate(u"x", point.location.x) ||
            !touch.coordinate(u"y", point.location.y))
            return false;
        // One finger changes once in an event.
        for (const BrowserTouchPoint& earlier : event.touches)
            if (earlier.id == point.id) return false;
        event.touches.push_back(point);
    }
    return true;
}

// The fields of a message of the kind named, into the event.
BrowserMessageError readBrowserFields(const Dictionary* message, BrowserEvent& event) {
    const BrowserFields fields(message);
    const String* kind = cast<String>(fields.find(u"t"));
    if (!kind) return BrowserMessageError::UnknownKind;
    const std::u16string_view name = kind->view();
    // Read before the kind is looked at, so a bad timestamp on an unknown kind is reported as
    // BadField. Without "ts" the timestamp stays 0.
    if (!fields.number(u"ts", 0, 1e15, event.timestamp, true)) return BrowserMessageError::BadField;
    bool ok = false;
    using Kind = BrowserEvent::Kind;
    if (name == u"touch") {
        event.kind = Kind::Touch;
        ok = readBrowserTouches(fields, event);
    } else if (name == u"hover") {
        event.kind = Kind::Hover;
        ok = fields.coordinate(u"x", event.location.x) && fields.coordinate(u"y", event.location.y);
    } else if (name == u"wheel" || name == u"pinch") {
        event.kind = name == u"wheel" ? Kind::Wheel : Kind::Pinch;
        ok = fields.coordinate(u"x", event.location.x) && fields.coordinate(u"y", event.location.y);
        if (ok && event.kind == Kind::Wheel)
            ok = fields.coordinate(u"dx", event.delta.x) && fields.coordinate(u"dy", event.delta.y);
        // Zero and negative factors are refused, which matters because the queue multiplies
        // successive scales together.
        if (ok && event.kind == Kind::Pinch) ok = fields.number(u"scale", 0.01, 100, event.scale);
    } else if (name == u"key") {
        event.kind = Kind::Key;
        // 15 is the four BrowserModifier bits together, 1 + 2 + 4 + 8. Without "mods" no modifier
        // is held.
        ok = fields.utf8(u"key", kMostBrowserKeyBytes, event.key) && !event.key.empty() &&
             fields.whole(u"mods", 15, event.modifiers, true);
    } else if (name == u"text") {
        event.kind = Kind::Text;
        // The field must be present but may be empty, as for "marked" and "paste".
        ok = fields.text(u"text", kMostBrowserTextUnits, event.text);
    } else if (name == u"marked") {
        event.kind = Kind::MarkedText;
        // The order of these reads matters: each bound comes from the value read before it. With
        // five units of text and selStart 3, selLength may be at most 2, so the selection cannot
        // run past the text and the subtraction cannot wrap.
        ok = fields.text(u"text", kMostBrowserTextUnits, event.text) &&
             fields.whole(u"selStart", uint32_t(event.text.size()), event.selectedLocation, true) &&
             fields.whole(u"selLength", uint32_t(event.text.size() - event.selectedLocation), event.selectedLength,
                          true);
    } else if (name == u"unmark") {
        event.kind = Kind::Unmark;
        ok = true;
    } else if (name == u"paste") {
        event.kind = Kind::Paste;
        ok = fields.text(u"text", kMostBrowserTextUnits, event.text);
    } else if (name == u"size") {
        event.kind = Kind::Resize;
        double width = 0, height = 0;
        // Sides begin at 1, so a window without area is refused. Without "dpr" pixelRatio keeps
        // its default of 1.
        ok = fields.number(u"w", 1, kMostBrowserCoordinate, width) &&
             fields.number(u"h", 1, kMostBrowserCoordinate, height) &&
             fields.number(u"dpr", 0.25, 8, event.pixelRatio, true);
        event.size = {float(width), float(height)};
    } else if (name == u"find") {
        event.kind = Kind::Find;
        std::u16string what;
        ok = fields.whole(u"id", 0x7FFFFFFF, event.queryId) && fields.text(u"what", 16, what, true);
        using FindKind = BrowserEvent::FindKind;
        // An absent "what" means Label. These branches can only turn ok to false, so a bad id is
        // still refused after them.
        if (what.empty() || what == u"label") event.find = FindKind::Label;
        else if (what == u"words") event.find = FindKind::Words;
        else if (what == u"drawn") event.find = FindKind::Drawn;
        else ok = false;
        // Label and Words need something to look for. Drawn lists everything, so a "label" sent
        // with it is not read.
        if (ok && event.find != FindKind::Drawn)
            ok = fields.text(u"label", kMostBrowserLabelUnits, event.text) && !event.text.empty();
    } else if (name == u"visibility") {
        event.kind = Kind::Visibility;
        ok = fields.flag(u"visible", event.visible);
    } else {
        return BrowserMessageError::UnknownKind;
    }
    return ok ? BrowserMessageError::None : BrowserMessageError::BadField;
}

// Gives the caller the reference to the parsed tree. The Dictionary and the values BrowserFields
// returns are raw pointers, so the tree has to be held for as long as they are read.
BrowserMessageError readBrowserObject(const void* bytes, size_t length, BrowserEvent& event, Ref<Object>& parsed) {
    parsed = JSONSerialization::JSONObjectWithBytes(bytes, length);
    if (!parsed) return BrowserMessageError::NotJSON;
    const Dictionary* message = cast<Dictionary>(parsed.get());
    if (!message) return BrowserMessageError::NotAnObject;
    return readBrowserFields(message, event);
}

}  // namespace

const char* BrowserMessageErrorText(BrowserMessageError error) {
    switch (error) {
        case BrowserMessageError::None: return "no error";
        case BrowserMessageError::TooLarge: return "message too large";
        case BrowserMessageError::NotJSON: return "not JSON";
        case BrowserMessageError::NotAnObject: return "not a JSON object";
        case BrowserMessageError::UnknownKind: return "unknown kind of message";
        case BrowserMessageError::BadField: return "a field missing, of the wrong type or out of range";
    }
    // Reached only by a value outside the enumeration. With no default in the switch, a compiler
    // can warn when an enumerator is added without its text.
    return "unknown error";
}

BrowserMessageError ParseBrowserMessage(std::string_view text, BrowserEvent& event) {
    // Nothing of an earlier message may show through where an optional field is absent.
    event = BrowserEvent();
    if (text.size() > kMostBrowserMessageBytes) return BrowserMessageError::TooLarge;
    Ref<Object> parsed;
    const BrowserMessageError error = readBrowserObject(text.data(), text.size(), event, parsed);
    // Files and pictures come only in binary messages, with their bytes.
    if (error == BrowserMessageError::None && event.kind == BrowserEvent::Kind::File)
        return BrowserMessageError::UnknownKind;
    return error;
}

// For a message of 120 bytes whose length field says 20, bytes 0 to 3 are that length, 4 to 23 the
// JSON, and 24 to 119 the 96 bytes of content.
BrowserMessageError ParseBrowserBinaryMessage(const uint8_t* bytes, size_t length, BrowserEvent& event) {
    event = BrowserEvent();
    if (length > kMostBrowserFileMessageBytes) return BrowserMessageError::TooLarge;
    if (length < 4) return BrowserMessageError::NotJSON;
    // Put together low byte first, whatever the machine's own byte order: 2C 01 00 00 is 44 + 256
    // = 300. Each byte is widened before its shift, since a plain int could overflow at << 24.
    const size_t head = size_t(bytes[0]) | size_t(bytes[1]) << 8 | size_t(bytes[2]) << 16 | size_t(bytes[3]) << 24;
    if (head > kMostBrowserMessageBytes) return BrowserMessageError::TooLarge;
    // length is at least 4 here, so the subtraction cannot wrap. This check keeps both the JSON
    // parser and the copy of the content inside the buffer.
    if (head > length - 4) return BrowserMessageError::NotJSON;
    Ref<Object> parsed = JSONSerialization::JSONObjectWithBytes(bytes + 4, head);
    if (!parsed) return BrowserMessageError::NotJSON;
    const Dictionary* message = cast<Dictionary>(parsed.get());
    if (!message) return BrowserMessageError::NotAnObject;
    const BrowserFields fields(message);
    const String* kind = cast<String>(fields.find(u"t"));
    if (!kind) return BrowserMessageError::UnknownKind;
    if (kind->view() == u"file") {
        event.kind = BrowserEvent::Kind::File;
        if (!fields.utf8(u"name", kMostBrowserNameBytes, event.name) || event.name.empty())
            return BrowserMessageError::BadField;
    } else if (kind->view() == u"paste") {
        // A paste in this form carries bytes and leaves text empty; pasted text comes through
        // readBrowserFields instead.
        event.kind = BrowserEvent::Kind::Paste;
    } else {
        return BrowserMessageError::UnknownKind;
    }
    if (!fields.utf8(u"type", kMostBrowserNameBytes, event.type, true)) return BrowserMessageError::BadField;
    if (!fields.number(u"ts", 0, 1e15, event.timestamp, true)) return BrowserMessageError::BadField;
    // When head equals length - 4 the range is empty, and a file of no bytes is accepted.
    event.bytes.assign(bytes + 4 + head, bytes + length);
    return BrowserMessageError::None;
}

// Only the last queued event is a candidate, so nothing moves ahead of an event of another kind
// that came between. True means the event was absorbed; on false it is untouched, and push relies
// on that to append it.
bool BrowserEventQueue::merge(BrowserEvent& event) {
    if (m_events.empty()) return false;
    BrowserEvent& last = m_events.back();
    if (last.kind != event.kind) return false;
    using Kind = BrowserEvent::Kind;
    switch (event.kind) {
        case Kind::Touch: {
            // Moves of the same fingers: only where they got to matters.
            auto allMoves = [](const BrowserEvent& e) {
                for (const BrowserTouchPoint& p : e.touches)
                    if (p.phase != UITouchPhase::Moved) return false;
                return true;
            };
            // A finger going down, lifting or being cancelled has to reach the host as its own
            // event. The ids are then compared place by place, so the same fingers listed in
            // another order do not merge.
            if (!allMoves(last) || !allMoves(event) || last.touches.size() != event.touches.size()) return false;
            for (size_t i = 0; i < event.touches.size(); ++i)
                if (last.touches[i].id != event.touches[i].id) return false;
            last.touches = std::move(event.touches);
            last.timestamp = event.timestamp;
            return true;
        }
        case Kind::Wheel:
            if (last.modifiers != event.modifiers) return false;
            // Each delta is a step from the one before, so they add up: 10 and then 15 becomes 25.
            // Location and time are the newest.
            last.delta = {last.delta.x + event.delta.x, last.delta.y + event.delta.y};
            last.location = event.location;
            last.timestamp = event.timestamp;
            return true;
        case Kind::Pinch:
            // Factors multiply: 1.1 and then 1.2 becomes 1.32. The clamp holds the product to the
            // range the parser accepts from a single message.
            last.scale = std::clamp(last.scale * event.scale, 0.01, 100.0);
            last.location = event.location;
            last.timestamp = event.timestamp;
            return true;
        case Kind::Resize:
        case Kind::Visibility:
        // These three describe a present state, so the newest event replaces the older one whole.
        case Kind::Hover: last = std::move(event); return true;
        // Keys, text, pastes, files and queries stay separate, since joining two would lose one of
        // them.
        default: return false;
    }
}

bool BrowserEventQueue::push(BrowserEvent event) {
    // Merging is tried before the full check, so a full queue still takes a move that continues
    // its last event.
    if (merge(event)) return true;
    if (full()) return false;
    m_events.push_back(std::move(event));
    return true;
}

void BrowserEventQueue::putBack(std::vector<BrowserEvent> events) {
    // No limit applies here: 200 events put back before 100 queued ones make 300. push then
    // refuses whatever does not merge until the queue has been drained below its limit.
    m_events.insert(m_events.begin(), std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
}

std::vector<BrowserEvent> BrowserEventQueue::takeAll() {
    std::vector<BrowserEvent> taken(std::make_move_iterator(m_events.begin()), std::make_move_iterator(m_events.end()));
    // The deque still holds the moved-from events until they are cleared.
    m_events.clear();
    return taken;
}

UIKey BrowserWindowKey(const std::string& pageKey, uint32_t modifiers) {
    // Alt does not stop a key, and it is not passed on in the UIKey either.
    if (modifiers & (uint32_t(BrowserModifier::Control) | uint32_t(BrowserModifier::Meta))) return {};
    using Code = UIKey::Code;
    static constexpr struct {
        std::string_view page;
        Code code;
    } kNamed[] = {{"ArrowLeft", Code::Left},   {"ArrowRight", Code::Right}, {"ArrowUp", Code::Up},
                  {"ArrowDown", Code::Down},   {"Enter", Code::Enter},      {"Backspace", Code::Backspace},
                  {"Delete", Code::Delete},    {"Tab", Code::Tab},          {"Escape", Code::Escape},
                  {"Home", Code::Home},        {"End", Code::End},          {"PageUp", Code::PageUp},
                  {"PageDown", Code::PageDown}};
    for (const auto& [page, code] : kNamed)
        if (pageKey == page) {
            UIKey key{code, 0, {}};
            // Shift is held over an arrow only: it extends a selection there, and nowhere else
            // changes what a named key does.
            if (key.isArrow() && (modifiers & uint32_t(BrowserModifier::Shift))) key.modifiers = UIKey::kShift;
            return key;
        }
    // Text that does not decode gives an empty key. Two units count as one character only when the
    // first is a high surrogate, as in D83D DE00; "ab" and "F12" both give an empty key.
    const std::optional<std::u16string> typed = utf::decodeUTF8(pageKey);
    const bool oneCharacter =
        typed && !typed->empty() &&
        (typed->size() == 1 || (typed->size() == 2 && (*typed)[0] >= 0xD800 && (*typed)[0] < 0xDC00));
    return oneCharacter ? UIKey::typed(pageKey) : UIKey{};
}

}  // namespace tsr

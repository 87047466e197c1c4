/*
 * Holds the data behind one balloon in the review margin and turns it into display text and
 * colours. Text, author and date are copied in, and the header, body and colour pair are built
 * anew from them on request. The review object is shared rather than copied: sorting, the view
 * that words a deletion, and accepting or rejecting go through it.
 */
#include "app/wordprocessor/layout/ReviewRecords.h"

#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/ReviewObjectBase.h"

namespace tsr {

namespace {

// The review margin's texts, from the application's string table (a key without an entry shows
// as itself).
Ref<String> reviewMarginText(const char16_t* key) {
    return RirizoReruzu::LocalizeString(String::literal(key).get(), 0);
}

// Red, green and blue from 0 to 1; GetColors adds the full opacity.
struct AuthorColourPair {
    float strong[3];
    float light[3];
};

// clang-format off
constexpr AuthorColourPair kAuthorColours[6] = {
    {{0.173f, 0.3f, 0.656f}, {0.43f, 0.59f, 1.0f}},
    {{0.5f, 0.1f, 0.1f},     {0.97f, 0.65f, 0.65f}},
    {{0.0f, 0.5f, 0.0f},     {0.757f, 1.0f, 0.62f}},
    {{1.0f, 0.5f, 0.0f},     {1.0f, 0.8f, 0.4f}},
    {{0.5f, 0.0f, 1.0f},     {0.875f, 0.62f, 1.0f}},
    {{0.0f, 0.5f, 1.0f},     {0.4f, 0.8f, 1.0f}},
};
// clang-format on

uint32_t reviewObjectStart(const ReviewObjectBase* object) {
    // A missing object counts as offset 0, so its record sorts with those at the start.
    return object ? const_cast<ReviewObjectBase*>(object)->GetGlyphOffset() : 0;
}

}  // namespace

BaseCommentInfo::~BaseCommentInfo() = default;

void BaseCommentInfo::setText(const String* text) { _text = text ? text->copy() : nullptr; }
void BaseCommentInfo::setAuthor(const String* author) { _author = author ? author->copy() : nullptr; }
void BaseCommentInfo::setDate(const Date* date) {
    _date = date ? make<Date>(date->timeIntervalSinceReferenceDate()) : nullptr;
}

// The header only forward-declares ReviewObjectBase, so these are defined here, where its full
// type is known to the Ref member.
TrackChangeInfo::TrackChangeInfo() = default;
TrackChangeInfo::~TrackChangeInfo() = default;

void TrackChangeInfo::setReviewObject(ReviewObjectBase* object) { _reviewObject = object; }

int TrackChangeInfo::compare(const TrackChangeInfo* other) const {
    // The offsets are unsigned, so they are compared and not subtracted: 5 - 9 would wrap to a
    // large positive number.
    const uint32_t mine = reviewObjectStart(_reviewObject.get());
    const uint32_t theirs = other ? reviewObjectStart(other->_reviewObject.get()) : 0;
    return mine < theirs ? -1 : (mine > theirs ? 1 : 0);
}

void TrackChangeInfo::GetColors(graphics::Color& strong, graphics::Color& light) const {
    // The remainder keeps the index inside the table, so author 7 shares pair 1 with author 1. The
    // divisor must follow the table's size.
    const AuthorColourPair& pair = kAuthorColours[authorid() % 6];
    strong = graphics::Color::rgb(pair.strong[0], pair.strong[1], pair.strong[2], 1.0);
    light = graphics::Color::rgb(pair.light[0], pair.light[1], pair.light[2], 1.0);
}

Ref<String> TrackChangeInfo::GetHeaderText(const RirizoReruzu::DateFormatter* formatter) const {
    Ref<MutableString> header = MutableString::create();
    if (author() && author()->length() > 0) header->appendString(author());
    else header->appendString(reviewMarginText(u"Unknown editor").get());
    header->append(u" ");
    // Without a formatter or a date the header ends after the space.
    if (formatter && date()) header->appendString(formatter->stringFromDate(date()).get());
    return header;
}

Ref<String> TrackChangeInfo::GetBodyText() const {
    Document1* document = _reviewObject ? _reviewObject->GetDocument() : nullptr;
    // A record with no review object, or whose object has no document, counts as shown in the
    // final view.
    const bool finalView = !document || document->IsFinalDocument();
    const char16_t* key = nullptr;
    switch (_type) {
        case kInsertion: key = u"Inserted"; break;
        case kDeletion: key = finalView ? u"Deleted" : u"Inserted"; break;
        case kComment: key = u"Comment"; break;
        default: return nullptr;
    }
    Ref<MutableString> body = MutableString::create();
    body->appendString(reviewMarginText(key).get());
    body->append(u": ");
    body->appendString(text());
    return body;
}

void TrackChangeInfo::accept() const {
    // The cast gives null for a missing object or one of another class, and nothing happens then.
    if (auto* change = cast<TrackChangeObject>(_reviewObject.get())) change->AcceptChange();
}

void TrackChangeInfo::reject() const {
    if (auto* change = cast<TrackChangeObject>(_reviewObject.get())) change->RejectChange();
}

}  // namespace tsr

#pragma once
// One entry per tracked change and per comment whose text lies on a page: what the review margin
// shows in the change's balloon (author, date, kind, text, the author's colours) and where the
// margin placed the balloon; it also accepts or rejects the change in the model.
#include <cstdint>

#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"
#include "platform/graphics/DrawingTypes.h"

namespace tsr {

class ReviewObjectBase;
namespace RirizoReruzu {
class DateFormatter;
}

class BaseCommentInfo : public Object {
public:
    ~BaseCommentInfo() override;
    String* text() const { return _text.get(); }
    // The string and date setters keep copies.
    void setText(const String* text);
    String* author() const { return _author.get(); }
    void setAuthor(const String* author);
    Date* date() const { return _date.get(); }
    void setDate(const Date* date);
    // The author's index among the document's authors of tracked changes; picks the colours.
    uint32_t authorid() const { return _authorid; }
    void setAuthorid(uint32_t index) { _authorid = index; }

private:
    Ref<String> _text;
    Ref<String> _author;
    Ref<Date> _date;
    uint32_t _authorid = 0;
};

class TrackChangeInfo : public BaseCommentInfo {
public:
    // Type codes.
    static constexpr int kInsertion = 0;
    static constexpr int kDeletion = 1;
    static constexpr int kComment = 2;

    TrackChangeInfo();
    ~TrackChangeInfo() override;

    int type() const { return _type; }
    void setType(int type) { _type = type; }
    float startYPos() const { return _startYPos; }
    void setStartYPos(float y) { _startYPos = y; }
    float yPosition() const { return _yPosition; }
    void setYPosition(float y) { _yPosition = y; }
    float height() const { return _height; }
    void setHeight(float height) { _height = height; }
    bool needsLayout() const { return _needsLayout; }
    void setNeedsLayout(bool needs) { _needsLayout = needs; }
    ReviewObjectBase* reviewObject() const { return _reviewObject.get(); }
    void setReviewObject(ReviewObjectBase* object);

    // By where the review objects start: -1 when this one starts first.
    int compare(const TrackChangeInfo* other) const;
    // The author's strong colour (tracked insertions, the balloon's header band) and light colour
    // (the balloon's body), six pairs in turn.
    void GetColors(graphics::Color& strong, graphics::Color& light) const;
    // "<author> <date>"; an empty author reads as the unknown editor.
    Ref<String> GetHeaderText(const RirizoReruzu::DateFormatter* formatter) const;
    // "<kind>: <text>"; none for an unknown type.
    Ref<String> GetBodyText() const;
    // Only a tracked change is accepted or rejected; a comment stays as it is.
    void accept() const;
    void reject() const;

private:
    Ref<ReviewObjectBase> _reviewObject;
    int _type = kInsertion;
    float _startYPos = 0;
    float _yPosition = 0;
    float _height = 0;
    bool _needsLayout = true;
};

}  // namespace tsr

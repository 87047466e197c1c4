#pragma once
// What the application adds to the platform's own types. The platform's classes cannot take new
// operations here, so each addition is a free function in a namespace named after the type it
// extends, inside tsr::ext, taking the receiver first: ext::NSArray::safeObjectAtIndex(array, 2).
// Collections hand back "none" (a null pointer) where they store the shared null marker.
//
// Failed checks go to ReportAssertFailure, which prints and returns; the operation then goes on.
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/String.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/ui/UIKit.h"

namespace tsr {
class UIPickerView;
}

namespace tsr::ext {

// The typed-access check: reports "CheckType" when the object is of another kind than asked.
// Answers whether it was of that kind (none passes).
bool CheckTypeString(const Object* object, const char* operation);
bool CheckTypeDictionary(const Object* object, const char* operation);
bool CheckTypeArray(const Object* object, const char* operation);

namespace NSArray {
// Reports "index >= 0" for a negative index and "index < self.count" when the index, read as
// unsigned, is not below the count (a negative index gives both). The index is checked before the
// storage is touched; none outside the array and for the null marker.
Object* objAtIndex(const Array* array, int64_t index);
// The same without reports.
Object* safeObjectAtIndex(const Array* array, int64_t index);
// objAtIndex with the type check; a result of another kind is reported and returned all the same.
Object* stringAtIndex(const Array* array, int64_t index);
Object* dictionaryAtIndex(const Array* array, int64_t index);
Object* arrayAtIndex(const Array* array, int64_t index);
// A copy with the object (the null marker for none) at the index; an index past the end appends.
Ref<MutableArray> arrayByInseringObject(const Array* array, Ref<Object> object, uint32_t index);
// A copy without the element at the index; an index outside the array is reported and the copy
// keeps every element.
Ref<MutableArray> arrayByRemovingObjectAtIndex(const Array* array, uint32_t index);
// A copy without every element equal to the object.
Ref<MutableArray> arrayByRemovingObject(const Array* array, const Object* object);
}  // namespace NSArray

namespace NSMutableArray {
void addObj(MutableArray* array, Ref<Object> object);
void safeAddObject(MutableArray* array, Ref<Object> object);
// An index outside the array is reported and the array is left as it was.
void setObj(MutableArray* array, Ref<Object> object, int64_t index);
void safeReplaceObjectAtIndex(MutableArray* array, int64_t index, Ref<Object> object);
}  // namespace NSMutableArray

namespace NSDictionary {
Object* objForKey(const Dictionary* dictionary, const Object* key);
Object* safeObjectForKey(const Dictionary* dictionary, const Object* key);
Object* stringForKey(const Dictionary* dictionary, const Object* key);
Object* dictionaryForKey(const Dictionary* dictionary, const Object* key);
Object* arrayForKey(const Dictionary* dictionary, const Object* key);
}  // namespace NSDictionary

namespace NSMutableDictionary {
void setObj(MutableDictionary* dictionary, Ref<Object> object, Ref<Object> key);
void safeSetObject(MutableDictionary* dictionary, Ref<Object> object, Ref<Object> key);
}  // namespace NSMutableDictionary

namespace NSString {
// None when the bytes are not valid in the encoding.
Ref<String> stringWithData(const Data* data, StringEncoding encoding);
// The text's signed 64-bit value (leading blanks, a sign, digits; 0 without digits; clamped at
// the ends of the range) read as unsigned.
uint64_t unsignedLongLong(const String* text);
}  // namespace NSString

namespace NSObject {
// Runs the block on a later turn of the main run loop (a delay of 0), never inside the handler
// that asked. The receiver is kept alive until the block has run, so a screen released meanwhile
// is never called after its release; none as receiver keeps nothing.
void performSelectorLater(Ref<Object> receiver, std::function<void()> block);
// A new instance made with the class's plain constructor.
template <class T>
Ref<T> autoObject() {
    return make<T>();
}
// The class factory's form with the same meaning.
template <class T>
Ref<T> object() {
    return make<T>();
}
}  // namespace NSObject

namespace UIDevice {
// The version text's leading number times 1000, rounded: "7.1" 7100, "4.3.3" 4300; cached for
// the process after the first answer (a test may put its own value in place).
uint32_t systemVersionValue();
// The same computation on a given text, uncached.
uint32_t systemVersionValueOfText(const String* version);
// For tests: systemVersionValue answers the value until the override goes out of scope.
class ScopedSystemVersionOverride {
public:
    explicit ScopedSystemVersionOverride(uint32_t value);
    ~ScopedSystemVersionOverride();
    ScopedSystemVersionOverride(const ScopedSystemVersionOverride&) = delete;
    ScopedSystemVersionOverride& operator=(const ScopedSystemVersionOverride&) = delete;

private:
    uint32_t m_previous;
};
}  // namespace UIDevice

namespace UIViewController {
bool isPortraitOrientation(const tsr::UIViewController* controller);
bool isLandscapeOrientation(const tsr::UIViewController* controller);
}  // namespace UIViewController

namespace UINavigationItem {
// The first button with the tag; none when no button has it.
tsr::UIBarButtonItem* leftBarButtonItemWithTag(const tsr::UINavigationItem* item, int32_t tag);
tsr::UIBarButtonItem* rightBarButtonItemWithTag(const tsr::UINavigationItem* item, int32_t tag);
// An index past the end appends.
void insertLeftBarButtonItem(tsr::UINavigationItem* item, Ref<tsr::UIBarButtonItem> button, size_t index,
                             bool animated);
void insertRightBarButtonItem(tsr::UINavigationItem* item, Ref<tsr::UIBarButtonItem> button, size_t index,
                              bool animated);
// Every entry that is the button goes.
void removeLeftBarButtonItem(tsr::UINavigationItem* item, const tsr::UIBarButtonItem* button, bool animated);
void removeRightBarButtonItem(tsr::UINavigationItem* item, const tsr::UIBarButtonItem* button, bool animated);
void removeLeftBarButtonItemWithTag(tsr::UINavigationItem* item, int32_t tag, bool animated);
void removeRightBarButtonItemWithTag(tsr::UINavigationItem* item, int32_t tag, bool animated);
// The button takes the tag; with no button of that tag it is inserted at the index, when it is
// there already nothing happens, and when another button has the tag that one is removed (the
// new one goes in on the next call).
void resetLeftBarButtonItem(tsr::UINavigationItem* item, Ref<tsr::UIBarButtonItem> button, int32_t tag, size_t index,
                            bool animated);
void resetRightBarButtonItem(tsr::UINavigationItem* item, Ref<tsr::UIBarButtonItem> button, int32_t tag, size_t index,
                             bool animated);
}  // namespace UINavigationItem

namespace UIView {
// One visit's state, handed to the visiting action.
struct IterationRecord {
    Object* userInfo = nullptr;
    Ref<Object> result;
    bool stop = false;
};
using IterationAction = std::function<void(tsr::UIView* view, IterationRecord* record)>;
// Visits the view and then its subviews, depth first, until the action sets stop; answers the
// result the action left.
Ref<Object> iterateWithTarget(tsr::UIView* view, const IterationAction& action, Object* userInfo);
void performIterateWithTarget(tsr::UIView* view, const IterationAction& action, IterationRecord* record);
// The view and its subviews drawn into a new image of its bounds' size at the scale (0: the
// screen's, 1 here); a view with an empty size gives none.
Ref<tsr::UIImage> screenshot(tsr::UIView* view);
Ref<tsr::UIImage> screenshotWithScale(tsr::UIView* view, double scale, bool opaque, int32_t quality);
Ref<tsr::UIImage> screenshotInternalWithScale(tsr::UIView* view, double scale, bool opaque, int32_t quality);
}  // namespace UIView

namespace UIImage {
// The part of the image inside the rectangle (in points), at the image's scale; none when the
// rectangle misses the image.
Ref<tsr::UIImage> imageInRect(const tsr::UIImage* image, const Rect& rect);
// Writes the PNG bytes to the path; failures are ignored.
void writeAsPNGToFile(const tsr::UIImage* image, const String* path);
}  // namespace UIImage

namespace UIPickerView {
// The first row of component 0 whose title equals the text; 2147483647 when none does.
uint32_t indexOfString(tsr::UIPickerView* picker, const String* text);
}  // namespace UIPickerView

}  // namespace tsr::ext

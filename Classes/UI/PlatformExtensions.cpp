/*
 * Wraps the platform's containers, strings, views, images and bar items in helpers that tend to
 * answer missing or unusable input with null, zero or a report. Objects pass through a pair of
 * converters: null is stored in a container as the Null marker, and the marker is read back as
 * null. The typed getters fetch through the plain getter and then check the kind, which reports a
 * mismatch but does not withhold the object. The bar button functions read an item's list, change
 * a copy and set the whole list back. The state kept between calls is the cached system version
 * and its override.
 */
#include "Classes/UI/PlatformExtensions.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

#include "Classes/UI/UIFoundationFunctions.h"
#include "platform/foundation/Null.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/store/PlatformFileStream.h"

namespace tsr::ext {

namespace {

// After this a caller cannot tell a stored marker from a missing entry: both read as null.
Object* nullMarkerAsNone(Object* object) { return object == Null::null() ? nullptr : object; }
Ref<Object> noneAsNullMarker(Ref<Object> object) { return object ? std::move(object) : Ref<Object>(Null::null()); }

// Null passes as any kind, so an absent value is not reported. The file and line in a report are
// those of this helper, whoever called, and a missing operation is named "CheckType".
bool reportWrongKind(const Object* object, bool isKind, const char* kind, const char* operation) {
    if (!object || isKind) return true;
    ReportAssertFailure(kind, __FILE__, __LINE__, operation ? operation : "CheckType");
    return false;
}

// Checks a signed index against an array's count the way the application's callers expect: both
// failures are reported (a negative index read as unsigned is past any count).
bool indexInsideArray(const Array* array, int64_t index, bool report, const char* operation) {
    // A null array counts as empty, so every index fails and callers may dereference the array
    // once this returns true.
    const uint64_t count = array ? array->count() : 0;
    bool inside = true;
    if (index < 0) {
        if (report) ReportAssertFailure("index >= 0", __FILE__, __LINE__, operation);
        inside = false;
    }
    // Index -1 becomes 18446744073709551615 in the cast, so it fails here as well as above.
    if (static_cast<uint64_t>(index) >= count) {
        if (report) ReportAssertFailure("index < self.count", __FILE__, __LINE__, operation);
        inside = false;
    }
    return inside;
}

// Zero means "not set" in both of these, so zero can be neither a cached version nor an override.
uint32_t g_systemVersionValue = 0;
uint32_t g_systemVersionOverride = 0;

}  // namespace

bool CheckTypeString(const Object* object, const char* operation) {
    // The cast gives null for another kind but also for a null object; the helper lets the null
    // object through before it looks at this flag.
    return reportWrongKind(object, cast<const String>(object) != nullptr, "[obj isKindOfClass:[NSString class]]",
                           operation);
}
bool CheckTypeDictionary(const Object* object, const char* operation) {
    return reportWrongKind(object, cast<const Dictionary>(object) != nullptr,
                           "[obj isKindOfClass:[NSDictionary class]]", operation);
}
bool CheckTypeArray(const Object* object, const char* operation) {
    return reportWrongKind(object, cast<const Array>(object) != nullptr, "[obj isKindOfClass:[NSArray class]]",
                           operation);
}

// --- arrays --------------------------------------------------------------------------------------

Object* NSArray::objAtIndex(const Array* array, int64_t index) {
    // The bounds check must come first: it also covers the null array that the next line would
    // dereference.
    if (!indexInsideArray(array, index, true, "objAtIndex")) return nullptr;
    return nullMarkerAsNone(array->objects()[size_t(index)].get());
}

Object* NSArray::safeObjectAtIndex(const Array* array, int64_t index) {
    // Same result as objAtIndex, but a bad index is not reported, for callers that expect to run
    // past the end.
    if (!indexInsideArray(array, index, false, nullptr)) return nullptr;
    return nullMarkerAsNone(array->objects()[size_t(index)].get());
}

Object* NSArray::stringAtIndex(const Array* array, int64_t index) {
    Object* object = objAtIndex(array, index);
    // The return value of the check is ignored: an object of the wrong kind is reported and still
    // returned, which is why the return type stays Object and callers have to cast.
    CheckTypeString(object, "CheckType");
    return object;
}
Object* NSArray::dictionaryAtIndex(const Array* array, int64_t index) {
    Object* object = objAtIndex(array, index);
    CheckTypeDictionary(object, "CheckType");
    return object;
}
Object* NSArray::arrayAtIndex(const Array* array, int64_t index) {
    Object* object = objAtIndex(array, index);
    CheckTypeArray(object, "CheckType");
    return object;
}

Ref<MutableArray> NSArray::arrayByInseringObject(const Array* array, Ref<Object> object, uint32_t index) {
    Ref<MutableArray> copy = array ? array->mutableCopy() : MutableArray::create();
    // An index past the end appends: with three elements, index 9 is cut to 3. The source array is
    // not changed, and a null source gives a new array with just this object.
    copy->insertObject(noneAsNullMarker(std::move(object)), std::min(index, copy->count()));
    return copy;
}

Ref<MutableArray> NSArray::arrayByRemovingObjectAtIndex(const Array* array, uint32_t index) {
    Ref<MutableArray> copy = array ? array->mutableCopy() : MutableArray::create();
    // A bad index is reported and the copy comes back with all its elements, so the result is
    // never null.
    if (index < copy->count()) copy->removeObjectAtIndex(index);
    else ReportAssertFailure("index < self.count", __FILE__, __LINE__, "arrayByRemovingObjectAtIndex");
    return copy;
}

Ref<MutableArray> NSArray::arrayByRemovingObject(const Array* array, const Object* object) {
    Ref<MutableArray> copy = array ? array->mutableCopy() : MutableArray::create();
    // Null is looked up as the marker, because that is how the adding functions store it.
    copy->removeObject(object ? object : Null::null());
    return copy;
}

void NSMutableArray::addObj(MutableArray* array, Ref<Object> object) {
    // With a null array nothing is stored and the reference passed in is simply released.
    if (array) array->addObject(noneAsNullMarker(std::move(object)));
}
void NSMutableArray::safeAddObject(MutableArray* array, Ref<Object> object) { addObj(array, std::move(object)); }

void NSMutableArray::setObj(MutableArray* array, Ref<Object> object, int64_t index) {
    // A null array has count zero, so it is reported as a bad index rather than dereferenced.
    // Setting at the count does not append; the slot must already exist.
    if (!indexInsideArray(array, index, true, "setObj")) return;
    array->replaceObjectAtIndex(uint32_t(index), noneAsNullMarker(std::move(object)));
}
void NSMutableArray::safeReplaceObjectAtIndex(MutableArray* array, int64_t index, Ref<Object> object) {
    setObj(array, std::move(object), index);
}

// --- dictionaries --------------------------------------------------------------------------------

Object* NSDictionary::objForKey(const Dictionary* dictionary, const Object* key) {
    if (!dictionary || !key) return nullptr;
    // A key that holds the marker reads the same as a key that is absent.
    return nullMarkerAsNone(dictionary->objectForKey(key));
}
Object* NSDictionary::safeObjectForKey(const Dictionary* dictionary, const Object* key) {
    return objForKey(dictionary, key);
}
Object* NSDictionary::stringForKey(const Dictionary* dictionary, const Object* key) {
    Object* object = objForKey(dictionary, key);
    CheckTypeString(object, "CheckType");
    return object;
}
Object* NSDictionary::dictionaryForKey(const Dictionary* dictionary, const Object* key) {
    Object* object = objForKey(dictionary, key);
    CheckTypeDictionary(object, "CheckType");
    return object;
}
Object* NSDictionary::arrayForKey(const Dictionary* dictionary, const Object* key) {
    Object* object = objForKey(dictionary, key);
    CheckTypeArray(object, "CheckType");
    return object;
}

void NSMutableDictionary::setObj(MutableDictionary* dictionary, Ref<Object> object, Ref<Object> key) {
    // A null object does not remove the key: the marker is stored under it, and objForKey then
    // reads null. A null dictionary or key makes the call do nothing.
    if (dictionary && key) dictionary->setObjectForKey(noneAsNullMarker(std::move(object)), std::move(key));
}
void NSMutableDictionary::safeSetObject(MutableDictionary* dictionary, Ref<Object> object, Ref<Object> key) {
    setObj(dictionary, std::move(object), std::move(key));
}

// --- strings -------------------------------------------------------------------------------------

Ref<String> NSString::stringWithData(const Data* data, StringEncoding encoding) {
    if (!data) return nullptr;
    std::optional<std::u16string> text = DecodeBytes(data->bytes(), data->length(), encoding);
    // Bytes that do not decode in the given encoding give null, the same answer as for null data.
    if (!text) return nullptr;
    return String::create(std::move(*text));
}

// Reads like a signed 64-bit parse whose result is returned as unsigned: leading blanks, one
// optional sign, then digits up to the first other character. "12ab" gives 12, while null or text
// without leading digits gives 0.
uint64_t NSString::unsignedLongLong(const String* text) {
    if (!text) return 0;
    const std::u16string_view v = text->view();
    size_t i = 0;
    while (i < v.size() && (v[i] == u' ' || v[i] == u'\t' || v[i] == u'\n')) ++i;
    bool negative = false;
    // The index moves past the sign in either case; only a minus sets the flag.
    if (i < v.size() && (v[i] == u'+' || v[i] == u'-')) negative = v[i++] == u'-';
    // Accumulated as the magnitude, clamped where the signed range ends.
    const uint64_t limit =
        negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1 : uint64_t(std::numeric_limits<int64_t>::max());
    uint64_t magnitude = 0;
    for (; i < v.size() && v[i] >= u'0' && v[i] <= u'9'; ++i) {
        const uint64_t digit = v[i] - u'0';
        // Tests before multiplying, so the magnitude cannot overflow. For a positive number the
        // limit is 9223372036854775807: with magnitude 922337203685477580 a next digit 7 still
        // fits, since (limit - 7) / 10 equals the magnitude, while 8 lowers the quotient by one
        // and clamps.
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    // Negation wraps modulo 2 to the 64th, so "-1" returns 18446744073709551615, which cast to
    // int64_t is -1 again.
    return negative ? uint64_t(0) - magnitude : magnitude;
}

// --- objects -------------------------------------------------------------------------------------

void NSObject::performSelectorLater(Ref<Object> receiver, std::function<void()> block) {
    if (!block) return;
    // Taken before the reference is moved into the closure, since the moved-from reference can no
    // longer supply it.
    const void* target = receiver.get();
    // The closure holds the receiver although the block does not use that capture: it keeps the
    // receiver alive for as long as the run loop holds the closure.
    RunLoop::mainRunLoop().performBlockAfterDelay(
        0, [kept = std::move(receiver), block = std::move(block)] { block(); }, target);
}

// --- the device ----------------------------------------------------------------------------------

uint32_t UIDevice::systemVersionValueOfText(const String* version) {
    // The tsr:: prefix is required: inside this member, plain UIDevice means the extension class,
    // and the call would recurse without end.
    return tsr::UIDevice::systemVersionValueOfText(version);
}

uint32_t UIDevice::systemVersionValue() {
    // The override is looked at before the cache and is never written into it, so the real version
    // is back as soon as the override ends.
    if (g_systemVersionOverride) return g_systemVersionOverride;
    if (g_systemVersionValue) return g_systemVersionValue;
    // Asked of the device once and then kept, unless the text yields 0, in which case each call
    // parses it again.
    g_systemVersionValue = systemVersionValueOfText(tsr::UIDevice::currentDevice()->systemVersion());
    return g_systemVersionValue;
}

// Remembers the override it replaces, so scopes can nest as long as they end in reverse order. A
// value of 0 suspends an outer override for the scope and lets the real version show.
UIDevice::ScopedSystemVersionOverride::ScopedSystemVersionOverride(uint32_t value)
    : m_previous(g_systemVersionOverride) {
    g_systemVersionOverride = value;
}
UIDevice::ScopedSystemVersionOverride::~ScopedSystemVersionOverride() { g_systemVersionOverride = m_previous; }

// --- controllers ---------------------------------------------------------------------------------

bool UIViewController::isPortraitOrientation(const tsr::UIViewController* controller) {
    // The controller must not be null. Any orientation but the two upright ones gives false.
    const UIInterfaceOrientation o = controller->interfaceOrientation();
    return o == UIInterfaceOrientation::Portrait || o == UIInterfaceOrientation::PortraitUpsideDown;
}
bool UIViewController::isLandscapeOrientation(const tsr::UIViewController* controller) {
    return UIInterfaceOrientationIsLandscape(controller->interfaceOrientation());
}

// --- navigation items ----------------------------------------------------------------------------

namespace {

using BarItems = std::vector<Ref<tsr::UIBarButtonItem>>;

// The first match wins when several items share a tag, and empty slots are skipped. The pointer
// returned is borrowed, so a caller who removes the item and still needs it must hold a reference.
tsr::UIBarButtonItem* barItemWithTag(const BarItems& items, int32_t tag) {
    for (const Ref<tsr::UIBarButtonItem>& item : items)
        if (item && item->tag() == tag) return item.get();
    return nullptr;
}

// Works on its own copy of the list. An index past the end appends: 5 in a list of two becomes 2.
BarItems withInserted(BarItems items, Ref<tsr::UIBarButtonItem> button, size_t index) {
    items.insert(items.begin() + std::ptrdiff_t(std::min(index, items.size())), std::move(button));
    return items;
}

// Matches by identity, not by tag or title, and drops every slot that holds the button. A button
// that is not in the list leaves it as it was.
BarItems withoutButton(BarItems items, const tsr::UIBarButtonItem* button) {
    std::erase_if(items, [&](const Ref<tsr::UIBarButtonItem>& item) { return item.get() == button; });
    return items;
}

}  // namespace

tsr::UIBarButtonItem* UINavigationItem::leftBarButtonItemWithTag(const tsr::UINavigationItem* item, int32_t tag) {
    return barItemWithTag(item->leftBarButtonItems(), tag);
}
tsr::UIBarButtonItem* UINavigationItem::rightBarButtonItemWithTag(const tsr::UINavigationItem* item, int32_t tag) {
    return barItemWithTag(item->rightBarButtonItems(), tag);
}

// The unnamed last parameter is the animation flag callers pass; it has no effect here or in the
// removing functions.
void UINavigationItem::insertLeftBarButtonItem(tsr::UINavigationItem* item, Ref<tsr::UIBarButtonItem> button,
                                               size_t index, bool) {
    item->setLeftBarButtonItems(withInserted(item->leftBarButtonItems(), std::move(button), index));
}
void UINavigationItem::insertRightBarButtonItem(tsr::UINavigationItem* item, Ref<tsr::UIBarButtonItem> button,
                                                size_t index, bool) {
    item->setRightBarButtonItems(withInserted(item->rightBarButtonItems(), std::move(button), index));
}

void UINavigationItem::removeLeftBarButtonItem(tsr::UINavigationItem* item, const tsr::UIBarButtonItem* button, bool) {
    item->setLeftBarButtonItems(withoutButton(item->leftBarButtonItems(), button));
}
void UINavigationItem::removeRightBarButtonItem(tsr::UINavigationItem* item, const tsr::UIBarButtonItem* button, bool) {
    item->setRightBarButtonItems(withoutButton(item->rightBarButtonItems(), button));
}

void UINavigationItem::removeLeftBarButtonItemWithTag(tsr::UINavigationItem* item, int32_t tag, bool animated) {
    // Removes only the button found first; a further one with the same tag stays.
    if (tsr::UIBarButtonItem* found = leftBarButtonItemWithTag(item, tag))
        removeLeftBarButtonItem(item, found, animated);
}
void UINavigationItem::removeRightBarButtonItemWithTag(tsr::UINavigationItem* item, int32_t tag, bool animated) {
    if (tsr::UIBarButtonItem* found = rightBarButtonItemWithTag(item, tag))
        removeRightBarButtonItem(item, found, animated);
}

void UINavigationItem::resetLeftBarButtonItem(tsr::UINavigationItem* item, Ref<tsr::UIBarButtonItem> button,
                                              int32_t tag, size_t index, bool animated) {
    // The tag is set before the search, so a button already in the bar can be found by it and is
    // not inserted twice. The button must not be null.
    button->setTag(tag);
    tsr::UIBarButtonItem* found = leftBarButtonItemWithTag(item, tag);
    if (!found) insertLeftBarButtonItem(item, std::move(button), index, animated);
    else if (found != button.get()) removeLeftBarButtonItemWithTag(item, tag, animated);
}
void UINavigationItem::resetRightBarButtonItem(tsr::UINavigationItem* item, Ref<tsr::UIBarButtonItem> button,
                                               int32_t tag, size_t index, bool animated) {
    button->setTag(tag);
    tsr::UIBarButtonItem* found = rightBarButtonItemWithTag(item, tag);
    if (!found) insertRightBarButtonItem(item, std::move(button), index, animated);
    else if (found != button.get()) removeRightBarButtonItemWithTag(item, tag, animated);
}

// --- views ---------------------------------------------------------------------------------------

Ref<Object> UIView::iterateWithTarget(tsr::UIView* view, const IterationAction& action, Object* userInfo) {
    // The record lives on this stack frame, so the action must not keep its address after the
    // walk. The action hands back its answer in the record's result and ends the walk with its
    // stop flag.
    IterationRecord record;
    record.userInfo = userInfo;
    performIterateWithTarget(view, action, &record);
    return record.result;
}

// Depth first, parent before children: for A with children B and C, where B contains D, the order
// is A, B, D, C.
void UIView::performIterateWithTarget(tsr::UIView* view, const IterationAction& action, IterationRecord* record) {
    if (!view) return;
    action(view, record);
    if (record->stop) return;
    // A snapshot: the action may change the tree it walks.
    const std::vector<Ref<tsr::UIView>> subviews = view->subviews();
    // The snapshot's references keep a subview alive and still visited if the action takes it out
    // of the tree. The snapshot is made after the action ran on the parent, so subviews added by
    // that call are visited too.
    for (const Ref<tsr::UIView>& subview : subviews) {
        performIterateWithTarget(subview.get(), action, record);
        // Checked after each child so that a stop deep in the tree unwinds through every level and
        // skips the remaining siblings.
        if (record->stop) return;
    }
}

// Scale 0 falls back to 1 below, and quality 4 selects the default interpolation.
Ref<tsr::UIImage> UIView::screenshot(tsr::UIView* view) { return screenshotWithScale(view, 0, false, 4); }

Ref<tsr::UIImage> UIView::screenshotWithScale(tsr::UIView* view, double scale, bool opaque, int32_t quality) {
    return screenshotInternalWithScale(view, scale, opaque, quality);
}

Ref<tsr::UIImage> UIView::screenshotInternalWithScale(tsr::UIView* view, double scale, bool, int32_t quality) {
    if (!view) return nullptr;
    if (scale <= 0 || !std::isfinite(scale)) scale = 1;  // the headless screen's scale
    const Size size = view->bounds().size;
    // Rounded up so that a fractional edge keeps its pixel: 10.2 by 10 points at scale 1 gives 11
    // by 10 pixels.
    const double width = std::ceil(size.width * scale), height = std::ceil(size.height * scale);
    // Written as a negated "all in range" so that NaN, which fails every comparison, is refused
    // too. It must precede the casts to uint32_t, which are undefined for values out of range.
    if (!(width >= 1 && height >= 1 && width <= 16384 && height <= 16384)) return nullptr;
    Ref<graphics::Context> context = graphics::CreateBitmapContext(uint32_t(width), uint32_t(height));
    if (!context) return nullptr;
    context->scaleCTM(scale, scale);
    context->setInterpolationQuality(quality == 1 ? graphics::InterpolationQuality::None
                                                  : graphics::InterpolationQuality::Default);
    context->setBlendMode(graphics::BlendMode::Copy);
    // Follows the scaling, so the offset is in the view's points, not pixels. With bounds starting
    // at (0, 50), as in a scrolled view, the content at y 50 lands on the image's edge.
    context->translateCTM(-view->bounds().origin.x, -view->bounds().origin.y);
    view->drawHierarchyInContext(context.get(), view->bounds());
    Ref<graphics::Image> image = context->makeImage();
    // The image carries the scale used for drawing, so its size in points matches the view's apart
    // from the rounding up.
    return image ? make<tsr::UIImage>(std::move(image), scale) : nullptr;
}

// --- images --------------------------------------------------------------------------------------

Ref<tsr::UIImage> UIImage::imageInRect(const tsr::UIImage* image, const Rect& rect) {
    if (!image || !image->CGImage()) return nullptr;
    // The bitmap as stored, whatever the orientation, cut at the rectangle times the scale.
    const double s = image->scale();
    // The rectangle is in points: (10, 5, 20, 20) on an image of scale 2 cuts the pixels (20, 10,
    // 40, 40). The result keeps the scale, so it is again 20 by 20 points.
    Ref<graphics::Image> cut = image->CGImage()->createWithImageInRect(
        RectMake(rect.origin.x * s, rect.origin.y * s, rect.size.width * s, rect.size.height * s));
    return cut ? make<tsr::UIImage>(std::move(cut), s) : nullptr;
}

void UIImage::writeAsPNGToFile(const tsr::UIImage* image, const String* path) {
    if (!image || !path) return;
    // Encoded before the stream is created, so an image that yields no PNG data never touches the
    // path.
    Ref<Data> png = image->pngData();
    if (!png) return;
    // Through the store's stream, which refuses a link planted at the path.
    platformstore::PlatformFileOutputStream out(path->toUTF8(), false);
    out.open();
    out.write(png->bytes(), png->length());
}

// --- pickers -------------------------------------------------------------------------------------

uint32_t UIPickerView::indexOfString(tsr::UIPickerView* picker, const String* text) {
    // Returned for a missing picker, delegate or text as well as for no match, so callers must
    // compare with it before using the result as a row.
    constexpr uint32_t kNotFound = 2147483647;
    if (!picker || !picker->delegate() || !text) return kNotFound;
    const int32_t rows = picker->numberOfRowsInComponent(0);
    for (int32_t row = 0; row < rows; ++row) {
        Ref<String> title = picker->delegate()->pickerViewTitleForRow(picker, row, 0);
        // Compares the text exactly, case included, in the first component only. With duplicate
        // titles the lowest row wins, and rows without a title are passed over.
        if (title && title->view() == text->view()) return uint32_t(row);
    }
    return kNotFound;
}

}  // namespace tsr::ext

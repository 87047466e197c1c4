// What the application adds to the platform's types: the null-marker-aware collection accessors
// and their index and type reports, navigation-item buttons by tag, the system version value,
// deferred calls, view iteration, and the base classes' teardown.
#include <gtest/gtest.h>

#include <string>

#include "Classes/UI/BaseClasses.h"
#include "Classes/UI/PlatformExtensions.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Null.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIKit.h"

using namespace tsr;

namespace {

// The assertion reports an operation printed, read from the process's error stream.
struct ReportCapture {
    ReportCapture() { ::testing::internal::CaptureStderr(); }
    std::string take() { return ::testing::internal::GetCapturedStderr(); }
};

size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

Ref<Array> fiveWithNullAtTwo() {
    return Array::create({u"a"_s, Number::withInt(1), Ref<Object>(Null::null()), u"d"_s, Array::create()});
}

}  // namespace

TEST(PlatformExtensions, ArrayAccessorsCheckTheIndexBeforeTheStorage) {
    const Ref<Array> array = fiveWithNullAtTwo();
    struct Case {
        int64_t index;
        bool none;
        size_t lowReports, highReports;
    };
    // clang-format off
    const Case cases[] = {
        {0, false, 0, 0},
        {2, true, 0, 0},                      // the null marker comes back as none
        {4, false, 0, 0},
        {5, true, 0, 1},
        {-1, true, 1, 1},                     // negative: both reports
        {INT64_MIN, true, 1, 1},
        {int64_t(1) << 40, true, 0, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        ReportCapture capture;
        Object* reported = ext::NSArray::objAtIndex(array.get(), c.index);
        const std::string log = capture.take();
        EXPECT_EQ(reported == nullptr, c.none) << c.index;
        EXPECT_EQ(occurrences(log, "'index >= 0'"), c.lowReports) << c.index;
        EXPECT_EQ(occurrences(log, "'index < self.count'"), c.highReports) << c.index;
        ReportCapture quiet;
        EXPECT_EQ(ext::NSArray::safeObjectAtIndex(array.get(), c.index), reported) << c.index;
        EXPECT_EQ(quiet.take(), "") << c.index;
    }
    EXPECT_EQ(ext::NSArray::safeObjectAtIndex(array.get(), 0), array->objects()[0].get());
    EXPECT_EQ(ext::NSArray::safeObjectAtIndex(nullptr, 0), nullptr);
}

TEST(PlatformExtensions, TypedAccessorsReportAndStillAnswer) {
    const Ref<Array> array = fiveWithNullAtTwo();
    struct Case {
        Object* (*access)(const Array*, int64_t);
        int64_t index;
        bool reports;
    };
    const Case cases[] = {
        {ext::NSArray::stringAtIndex, 0, false}, {ext::NSArray::stringAtIndex, 1, true},
        {ext::NSArray::stringAtIndex, 2, false}, {ext::NSArray::arrayAtIndex, 4, false},
        {ext::NSArray::arrayAtIndex, 0, true},   {ext::NSArray::dictionaryAtIndex, 3, true},
    };
    for (const Case& c : cases) {
        ReportCapture capture;
        Object* object = c.access(array.get(), c.index);
        EXPECT_EQ(capture.take().find("CheckType") != std::string::npos, c.reports) << c.index;
        EXPECT_EQ(object, ext::NSArray::safeObjectAtIndex(array.get(), c.index)) << c.index;
    }

    const Ref<MutableDictionary> dictionary = MutableDictionary::create();
    ext::NSMutableDictionary::setObj(dictionary.get(), Number::withInt(7), u"n"_s);
    ext::NSMutableDictionary::setObj(dictionary.get(), nullptr, u"none"_s);
    EXPECT_EQ(dictionary->objectForKey(u"none"_s.get()), Null::null());
    EXPECT_EQ(ext::NSDictionary::objForKey(dictionary.get(), u"none"_s.get()), nullptr);
    EXPECT_EQ(ext::NSDictionary::objForKey(dictionary.get(), u"absent"_s.get()), nullptr);
    ReportCapture capture;
    Object* number = ext::NSDictionary::stringForKey(dictionary.get(), u"n"_s.get());
    EXPECT_NE(capture.take().find("CheckType"), std::string::npos);
    ASSERT_NE(cast<Number>(number), nullptr);
    EXPECT_EQ(cast<Number>(number)->intValue(), 7);
}

TEST(PlatformExtensions, MutationsOutsideTheArrayChangeNothing) {
    const Ref<MutableArray> array = MutableArray::create();
    ext::NSMutableArray::addObj(array.get(), nullptr);
    ext::NSMutableArray::safeAddObject(array.get(), u"b"_s);
    EXPECT_EQ(array->objects()[0].get(), Null::null());
    EXPECT_EQ(ext::NSArray::safeObjectAtIndex(array.get(), 0), nullptr);

    for (int64_t index : {int64_t(-1), int64_t(2), int64_t(1) << 33}) {
        ReportCapture capture;
        ext::NSMutableArray::setObj(array.get(), u"x"_s, index);
        ext::NSMutableArray::safeReplaceObjectAtIndex(array.get(), index, u"y"_s);
        EXPECT_NE(capture.take(), "") << index;
        ASSERT_EQ(array->count(), 2u) << index;
        EXPECT_EQ(cast<String>(array->objects()[1].get())->toUTF8(), "b") << index;
    }
    ext::NSMutableArray::setObj(array.get(), nullptr, 1);
    EXPECT_EQ(array->objects()[1].get(), Null::null());

    ReportCapture capture;
    Ref<MutableArray> copy = ext::NSArray::arrayByRemovingObjectAtIndex(array.get(), 9);
    EXPECT_NE(capture.take(), "");
    EXPECT_EQ(copy->count(), 2u);
}

TEST(PlatformExtensions, CopiesLeaveTheReceiverAlone) {
    const Ref<Array> three = Array::create({u"a"_s, u"b"_s, u"a"_s});
    struct Case {
        Ref<MutableArray> result;
        const char* expected;
    };
    const Case cases[] = {
        {ext::NSArray::arrayByInseringObject(three.get(), u"z"_s, 10), "abaz"},  // past the end appends
        {ext::NSArray::arrayByInseringObject(three.get(), u"z"_s, 1), "azba"},
        {ext::NSArray::arrayByRemovingObjectAtIndex(three.get(), 0), "ba"},
        {ext::NSArray::arrayByRemovingObject(three.get(), u"a"_s.get()), "b"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const Ref<Object>& o : c.result->objects()) joined += cast<String>(o.get())->toUTF8();
        EXPECT_EQ(joined, c.expected);
    }
    EXPECT_EQ(three->count(), 3u);
}

TEST(PlatformExtensions, StringsFromDataAndNumbers) {
    const Ref<Data> utf8 = Data::create(std::vector<uint8_t>{0x63, 0xC3, 0xA9});
    const Ref<Data> broken = Data::create(std::vector<uint8_t>{0xC3});
    EXPECT_EQ(ext::NSString::stringWithData(utf8.get(), Encoding::UTF8)->view(), u"c\u00e9");
    EXPECT_EQ(ext::NSString::stringWithData(broken.get(), Encoding::UTF8), nullptr);
    const std::pair<const char16_t*, uint64_t> numbers[] = {
        {u"42", 42}, {u"  -1", UINT64_MAX}, {u"abc", 0}, {u"99999999999999999999", uint64_t(INT64_MAX)}, {u"+7x", 7},
    };
    for (const auto& [text, value] : numbers)
        EXPECT_EQ(ext::NSString::unsignedLongLong(String::literal(text).get()), value);
}

TEST(PlatformExtensions, SystemVersionValue) {
    const std::pair<const char16_t*, uint32_t> cases[] = {
        {u"7.1", 7100}, {u"4.3.3", 4300}, {u"6.0", 6000}, {u"4.2", 4200}, {u"7.0", 7000}, {u"8", 8000}, {u"", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ext::UIDevice::systemVersionValueOfText(String::literal(text).get()), value);
    // The layer's device reports 7.0.
    EXPECT_EQ(ext::UIDevice::systemVersionValue(), 7000u);
    {
        ext::UIDevice::ScopedSystemVersionOverride legacy(6100);
        EXPECT_EQ(ext::UIDevice::systemVersionValue(), 6100u);
    }
    EXPECT_EQ(ext::UIDevice::systemVersionValue(), 7000u);
}

TEST(PlatformExtensions, NavigationButtonsByTag) {
    const Ref<UINavigationItem> item = make<UINavigationItem>();
    auto button = [](const char16_t* title) {
        return make<UIBarButtonItem>(String::literal(title), UIBarButtonItem::StylePlain, nullptr);
    };
    auto titles = [](const std::vector<Ref<UIBarButtonItem>>& items) {
        std::string s;
        for (const Ref<UIBarButtonItem>& b : items) s += b->title()->toUTF8();
        return s;
    };
    // Inserting into an item without right buttons gives a one-button list; a far index appends.
    ext::UINavigationItem::insertRightBarButtonItem(item.get(), button(u"A"), 5, false);
    EXPECT_EQ(titles(item->rightBarButtonItems()), "A");

    const Ref<UIBarButtonItem> old = button(u"O");
    ext::UINavigationItem::resetLeftBarButtonItem(item.get(), old, 7, 0, false);
    ext::UINavigationItem::resetLeftBarButtonItem(item.get(), old, 7, 0, false);  // the same: nothing
    EXPECT_EQ(titles(item->leftBarButtonItems()), "O");
    const Ref<UIBarButtonItem> replacement = button(u"N");
    ext::UINavigationItem::resetLeftBarButtonItem(item.get(), replacement, 7, 0, false);
    EXPECT_EQ(titles(item->leftBarButtonItems()), "");  // the old one goes, the new one waits
    ext::UINavigationItem::resetLeftBarButtonItem(item.get(), replacement, 7, 0, false);
    EXPECT_EQ(titles(item->leftBarButtonItems()), "N");
    EXPECT_EQ(ext::UINavigationItem::leftBarButtonItemWithTag(item.get(), 7), replacement.get());
    EXPECT_EQ(ext::UINavigationItem::leftBarButtonItemWithTag(item.get(), 8), nullptr);

    ext::UINavigationItem::resetRightBarButtonItem(item.get(), button(u"B"), 3, 0, false);
    EXPECT_EQ(titles(item->rightBarButtonItems()), "BA");
    ext::UINavigationItem::resetRightBarButtonItem(item.get(), button(u"C"), 3, 0, false);
    EXPECT_EQ(ext::UINavigationItem::rightBarButtonItemWithTag(item.get(), 3), nullptr);
    ext::UINavigationItem::removeRightBarButtonItemWithTag(item.get(), 99, false);
    EXPECT_EQ(titles(item->rightBarButtonItems()), "A");
}

TEST(PlatformExtensions, PerformLaterRunsAfterTheHandlerAndKeepsTheReceiver) {
    struct Probe : Object {
        explicit Probe(bool* gone) : gone(gone) {}
        ~Probe() override { *gone = true; }
        bool* gone;
    };
    bool gone = false, ran = false, ranInsideHandler = false;
    RunLoop::mainRunLoop().runUntilIdle();
    {
        bool inHandler = true;
        Ref<Probe> probe = make<Probe>(&gone);
        Probe* raw = probe.get();
        ext::NSObject::performSelectorLater(std::move(probe), [&, raw] {
            ran = true;
            ranInsideHandler = inHandler;
            EXPECT_FALSE(gone);
            EXPECT_EQ(raw->gone, &gone);
        });
        inHandler = false;
        EXPECT_FALSE(ran);
        EXPECT_FALSE(gone);  // the only reference left is the pending call's
        RunLoop::mainRunLoop().runUntilIdle();
    }
    EXPECT_TRUE(ran);
    EXPECT_FALSE(ranInsideHandler);
    EXPECT_TRUE(gone);
}

TEST(PlatformExtensions, IterationVisitsDepthFirstAndStops) {
    const Ref<UIView> root = make<UIView>();
    for (int32_t i = 1; i <= 2; ++i) {
        Ref<UIView> child = make<UIView>();
        child->setTag(i * 10);
        for (int32_t j = 1; j <= 2; ++j) {
            Ref<UIView> grandchild = make<UIView>();
            grandchild->setTag(i * 10 + j);
            child->addSubview(grandchild);
        }
        root->addSubview(child);
    }
    std::vector<int32_t> order;
    const Ref<Object> result = ext::UIView::iterateWithTarget(
        root.get(),
        [&](UIView* view, ext::UIView::IterationRecord* record) {
            order.push_back(view->tag());
            if (view->tag() == 20) {
                record->result = record->userInfo;
                record->stop = true;
            }
        },
        u"found"_s.get());
    EXPECT_EQ(order, (std::vector<int32_t>{0, 10, 11, 12, 20}));
    ASSERT_NE(cast<String>(result.get()), nullptr);
    EXPECT_EQ(cast<String>(result.get())->toUTF8(), "found");
}

TEST(PlatformExtensions, ScreenshotAndImageParts) {
    const Ref<UIView> view = make<UIView>(RectMake(0, 0, 40, 20));
    view->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1));
    Ref<UIView> square = make<UIView>(RectMake(30, 10, 10, 10));
    square->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0, 0, 1, 1));
    view->addSubview(square);
    const Ref<UIImage> shot = ext::UIView::screenshot(view.get());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->size(), (Size{40, 20}));
    uint8_t rgba[4];
    shot->CGImage()->pixelAt(5, 5, rgba);
    EXPECT_EQ(rgba[0], 255);
    EXPECT_EQ(rgba[2], 0);
    shot->CGImage()->pixelAt(35, 15, rgba);  // the subview is in the picture
    EXPECT_EQ(rgba[0], 0);
    EXPECT_EQ(rgba[2], 255);
    EXPECT_EQ(ext::UIView::screenshot(make<UIView>().get()), nullptr);  // nothing to draw

    // A part at scale 2: the bitmap cut at twice the points, the scale kept.
    const Ref<UIImage> doubled = make<UIImage>(Ref<graphics::Image>(shot->CGImage()), 2);
    const Ref<UIImage> part = ext::UIImage::imageInRect(doubled.get(), RectMake(15, 5, 5, 5));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->CGImage()->width(), 10u);
    EXPECT_EQ(part->scale(), 2);
    part->CGImage()->pixelAt(0, 0, rgba);
    EXPECT_EQ(rgba[2], 255);
    EXPECT_EQ(ext::UIImage::imageInRect(doubled.get(), RectMake(100, 100, 5, 5)), nullptr);
}

TEST(PlatformExtensions, PickerIndexOfString) {
    struct Rows : UIPickerViewDataSource, UIPickerViewDelegate {
        int32_t numberOfComponentsInPickerView(UIPickerView*) override { return 1; }
        int32_t pickerViewNumberOfRowsInComponent(UIPickerView*, int32_t) override { return 3; }
        Ref<String> pickerViewTitleForRow(UIPickerView*, int32_t row, int32_t) override {
            return String::fromUTF8(std::string("row") + char('0' + row));
        }
    } rows;
    const Ref<UIPickerView> picker = make<UIPickerView>();
    picker->setDataSource(&rows);
    picker->setDelegate(&rows);
    EXPECT_EQ(ext::UIPickerView::indexOfString(picker.get(), u"row2"_s.get()), 2u);
    EXPECT_EQ(ext::UIPickerView::indexOfString(picker.get(), u"row"_s.get()), 2147483647u);
}

// --- the base classes ------------------------------------------------------------------------------

namespace {

struct Lifetime : Object {
    explicit Lifetime(int* deaths) : deaths(deaths) {}
    ~Lifetime() override { ++*deaths; }
    int* deaths;
};

// A family of two levels, the lower one with a field its table names wrongly.
class OwningView : public BaseView {
public:
    explicit OwningView(int* deaths)
        : m_retained(make<Lifetime>(deaths)), m_copied(make<Lifetime>(deaths)), m_assigned(make<Lifetime>(deaths)) {}
    ~OwningView() override { baseCleanup(); }
    static const ClassDescription& classDescription() {
        // clang-format off
        static const ClassDescription description{"OwningView", &BaseView::classDescription(), true, {
            {"retained", PropertyStorage::Retain, "m_retained", releaseField<&OwningView::m_retained>},
            {"copied", PropertyStorage::Copy, "m_copied", releaseField<&OwningView::m_copied>, "copiedValue"},
            {"assigned", PropertyStorage::Assign, "m_assigned", nullptr},
            {"computed", PropertyStorage::Retain, nullptr, nullptr, nullptr, "applyComputed:"},
        }};
        // clang-format on
        return description;
    }
    const ClassDescription& describedClass() const override { return classDescription(); }
    Lifetime* retained() const { return m_retained.get(); }
    Lifetime* assigned() const { return m_assigned.get(); }

private:
    Ref<Lifetime> m_retained, m_copied, m_assigned;
};

class DerivedOwningView : public OwningView {
public:
    explicit DerivedOwningView(int* deaths) : OwningView(deaths), m_own(make<Lifetime>(deaths)) {}
    ~DerivedOwningView() override { baseCleanup(); }
    static const ClassDescription& classDescription() {
        // clang-format off
        static const ClassDescription description{"DerivedOwningView", &OwningView::classDescription(), true, {
            {"own", PropertyStorage::Retain, "m_own", releaseField<&DerivedOwningView::m_own>},
            {"missing", PropertyStorage::Copy, "m_missing", nullptr},
        }};
        // clang-format on
        return description;
    }
    const ClassDescription& describedClass() const override { return classDescription(); }

private:
    Ref<Lifetime> m_own;
};

}  // namespace

TEST(BaseClasses, ReleasePropertiesWalksTheFamilyAndReportsMissingFields) {
    int deaths = 0;
    {
        const Ref<DerivedOwningView> view = make<DerivedOwningView>(&deaths);
        ReportCapture capture;
        ext::NSObject::releaseProperties(view.get());
        EXPECT_EQ(occurrences(capture.take(), "instanceVar"), 1u);
        // The retained and copied fields of both levels go; the assigned one stays.
        EXPECT_EQ(deaths, 3);
        EXPECT_EQ(view->retained(), nullptr);
        EXPECT_NE(view->assigned(), nullptr);
        // Released once: a teardown after it finds nothing more to let go of.
        view->baseCleanup();
        EXPECT_EQ(deaths, 3);
    }
    EXPECT_EQ(deaths, 4);
    // Only the class named, not its subclass.
    deaths = 0;
    const Ref<DerivedOwningView> view = make<DerivedOwningView>(&deaths);
    ext::NSObject::releaseProperties(view.get(), &OwningView::classDescription());
    EXPECT_EQ(deaths, 2);
}

TEST(BaseClasses, TeardownStopsNotifications) {
    const Ref<String> name = u"BaseClassesTestNotification"_s;
    int heard = 0, deaths = 0;
    {
        const Ref<OwningView> view = make<OwningView>(&deaths);
        view->observeNotification(name.get(), [&](const Dictionary*) { ++heard; });
        NotificationCenter::defaultCenter().postNotification(name.get(), nullptr);
        EXPECT_EQ(heard, 1);
    }
    EXPECT_EQ(deaths, 3);
    NotificationCenter::defaultCenter().postNotification(name.get(), nullptr);
    EXPECT_EQ(heard, 1);

    // A family class with no destructor of its own: the base's teardown still stops them.
    struct Plain : BaseObject {};
    {
        const Ref<Plain> plain = make<Plain>();
        plain->observeNotification(name.get(), [&](const Dictionary*) { ++heard; });
    }
    NotificationCenter::defaultCenter().postNotification(name.get(), nullptr);
    EXPECT_EQ(heard, 1);
}

TEST(BaseClasses, PropertyNamesAndSelectors) {
    const ClassDescription& cls = OwningView::classDescription();
    const Array* names = ext::NSObject::classProperties(cls);
    EXPECT_EQ(names, ext::NSObject::classProperties(cls));  // computed once, kept
    ASSERT_EQ(names->count(), 4u);
    EXPECT_EQ(cast<String>(names->objects()[1].get())->toUTF8(), "copied");
    const std::tuple<const char16_t*, const char*, const char*> cases[] = {
        {u"retained", "retained", "setRetained:"},
        {u"copied", "copiedValue", "setCopied:"},
        {u"computed", "computed", "applyComputed:"},
        {u"width", "width", "setWidth:"},  // no such property: the rule still applies
    };
    for (const auto& [property, getter, setter] : cases) {
        const Ref<String> p = String::literal(property);
        EXPECT_EQ(ext::NSObject::getterSelectorForProperty(cls, p.get())->toUTF8(), getter);
        EXPECT_EQ(ext::NSObject::setterSelectorForProperty(cls, p.get())->toUTF8(), setter);
    }
}

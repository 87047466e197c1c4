// The animation model as the readers fill it: animations and their one property, colours, text
// ranges, and a page's timelines with what they hold and let go.
#include <gtest/gtest.h>

#include <string>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/foundation/EngineDefaults.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/presentation/AnimatedMotion.h"
#include "engine/presentation/AnimatedPropertyBase.h"
#include "engine/presentation/Animation.h"
#include "engine/presentation/AnimationTimeline.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "platform/foundation/Null.h"

namespace tsr {
namespace {

// The property array exists from the start but is empty, and reading the property then gives a
// plain nullptr instead of an out-of-range access.
TEST(AnimationTest, ANewAnimationHasNoShapeAndNoProperty) {
    auto animation = make<Animation>();
    EXPECT_EQ(nullptr, animation->GetAnimatedShape());
    EXPECT_EQ(0, animation->GetStartType());
    EXPECT_EQ(0, animation->GetEffectGroupType());
    EXPECT_EQ(0, animation->GetEffectType());
    EXPECT_EQ(0, animation->GetDirectionType());
    EXPECT_EQ(0u, animation->GetDuration());
    EXPECT_EQ(0u, animation->m_pAnimatedProperties->count());
    EXPECT_EQ(nullptr, animation->GetAnimatedProperty());
}

// The class 7 is neither constant. It shows that the test is equality with the entrance class and
// not merely "anything but exit", and that an unknown class is still stored as given.
TEST(AnimationTest, OnlyTheEntranceClassIsAnEntrance) {
    const struct {
        int32_t presetClass;
        bool entrance;
    } cases[] = {{Animation::kAnimationEntrance, true}, {Animation::kAnimationExit, false}, {7, false}};
    for (const auto& c : cases) {
        auto animation = make<EntranceExitAnimation>();
        animation->SetEffectGroupType_(c.presetClass);
        EXPECT_EQ(c.entrance, animation->IsEntranceAnimation()) << "class " << c.presetClass;
        EXPECT_EQ(c.presetClass, animation->m_ePresetClassType);
    }
}

// Setting nullptr is not the same as never setting: the array gets one entry, the shared Null
// object, and the getter returns something IsNull accepts. Code that reads the property therefore
// has to check with IsNull as well as for nullptr.
TEST(AnimationTest, NoPropertyIsKeptAsOneNullEntry) {
    auto animation = make<Animation>();
    animation->SetAnimatedProperty_(nullptr);
    ASSERT_EQ(1u, animation->m_pAnimatedProperties->count());
    EXPECT_EQ(Null::null(), animation->m_pAnimatedProperties->objects()[0].get());
    EXPECT_TRUE(RirizoReruzu::IsNull(animation->GetAnimatedProperty()));

    auto property = make<AnimatedEffect>(animation.get());
    // Taken before the move, which hands the reference over to the animation. The real property
    // then takes the place of the null entry, so the count stays at 1.
    AnimatedEffect* raw = property.get();
    animation->SetAnimatedProperty_(std::move(property));
    EXPECT_EQ(raw, animation->GetAnimatedProperty());
    EXPECT_EQ(1u, animation->m_pAnimatedProperties->count());
}

TEST(AnimationTest, ASecondPropertyReplacesTheFirstAndTheFirstIsLetGo) {
    auto animation = make<Animation>();
    auto first = make<AnimatedRotation>(animation.get());
    // The weak reference reads as null once the last strong one is gone. The move below matters: a
    // copy left in this test would keep the first property alive and hide whether the animation
    // let it go.
    WeakRef<AnimatedRotation> firstWatch(first);
    animation->SetAnimatedProperty_(std::move(first));
    EXPECT_NE(nullptr, firstWatch.get());

    auto second = make<AnimatedScale>(animation.get());
    AnimatedScale* secondRaw = second.get();
    animation->SetAnimatedProperty_(std::move(second));
    EXPECT_EQ(nullptr, firstWatch.get());
    EXPECT_EQ(1u, animation->m_pAnimatedProperties->count());
    EXPECT_EQ(secondRaw, animation->GetAnimatedProperty());
    // Replacing the property leaves the new one's link to its parent animation intact.
    EXPECT_EQ(animation.get(), secondRaw->m_pParent.get());
}

// The client colour type is a setting of the shared engine defaults, so a test that changes it
// would affect later tests. The fixture puts it back in TearDown, which runs even when an
// assertion fails.
class AnimatedColorTest : public ::testing::Test {
protected:
    void TearDown() override { EngineDefaults::GetEngineDefaults()->SetDefaultClientColorType(m_savedColorType); }
    // Read while the fixture is constructed, before the test body can change the setting.
    int32_t m_savedColorType = EngineDefaults::GetEngineDefaults()->GetDefaultClientColorType();
};

TEST_F(AnimatedColorTest, ColoursAreStoredAndReadOpaque) {
    auto colour = make<AnimatedColor>(nullptr);
    EXPECT_EQ(0xFFFFFFFFu, colour->GetFromColor_());
    EXPECT_EQ(0xFFFFFFFFu, colour->GetToColor_());

    // Both rows describe the same opaque colour. With RGBA the client sees 0x112233FF as stored;
    // with ARGB the alpha byte moves to the front and gives 0xFF112233.
    const struct {
        int32_t clientColorType;
        uint32_t client;
    } cases[] = {{EngineDefaults::kClientColorTypeRGBA, 0x112233FF},
                 {EngineDefaults::kClientColorTypeARGB, 0xFF112233}};
    for (const auto& c : cases) {
        EngineDefaults::GetEngineDefaults()->SetDefaultClientColorType(c.clientColorType);
        auto change = make<AnimatedHLSColorBy>(nullptr);
        // The low byte is alpha in the stored form. Here it is 00 and in the next call 80, and
        // both must become FF, so transparency given by the caller is dropped.
        change->SetFromColor_(0x11223300);
        change->SetToColor_(0x11223380);
        EXPECT_EQ(0x112233FFu, change->GetFromColor_());
        EXPECT_EQ(0x112233FFu, change->GetToColor_());
        EXPECT_EQ(0x112233FFu, change->m_fromColor) << "the alpha byte is set when the colour is stored";
        EXPECT_EQ(c.client, change->GetFromColor()) << "client colour type " << c.clientColorType;
        EXPECT_EQ(c.client, change->GetToColor()) << "client colour type " << c.clientColorType;
    }
}

// State and range change in one call, so a range from an earlier state can't linger: clearing sets
// 2 and 5 back to 0. By-character animation has no getter of its own here; it shows as a text
// animation that is not by paragraph.
TEST(AnimatedPropertyTest, TheTextSettersWriteStateAndRangeTogether) {
    auto property = make<AnimatedPropertyBase>(nullptr);
    EXPECT_FALSE(property->GetIsTextAnimation());

    property->SetTextAnimationByParagraph_(2, 5);
    EXPECT_TRUE(property->GetIsTextAnimation());
    EXPECT_TRUE(property->GetIsTextAnimationByParagraph());
    EXPECT_EQ(2u, property->GetTextAnimationRangeStart());
    EXPECT_EQ(5u, property->GetTextAnimationRangeEnd());

    property->SetNoTextAnimation_();
    EXPECT_FALSE(property->GetIsTextAnimation());
    EXPECT_FALSE(property->GetIsTextAnimationByParagraph());
    EXPECT_EQ(0u, property->GetTextAnimationRangeStart());
    EXPECT_EQ(0u, property->GetTextAnimationRangeEnd());

    property->SetTextAnimationByCharacter_(7, 9);
    EXPECT_TRUE(property->GetIsTextAnimation());
    EXPECT_FALSE(property->GetIsTextAnimationByParagraph());
    EXPECT_EQ(7u, property->GetTextAnimationRangeStart());
    EXPECT_EQ(9u, property->GetTextAnimationRangeEnd());
}

TEST(PageTimelineTest, TheMainTimelineIsMadeOnceOnRequest) {
    auto document = make<PresentationDocument>();
    auto master = make<MasterSlide>(document.get());
    // Has to come before the creating call, as it shows that the plain getter makes nothing. The
    // last check shows that a main timeline doesn't bring a list of triggered ones with it.
    EXPECT_EQ(nullptr, master->GetMainAnimationTimeline());
    AnimationTimeline* main = master->GetOrCreateMainAnimationTimeline();
    ASSERT_NE(nullptr, main);
    EXPECT_EQ(main, master->GetOrCreateMainAnimationTimeline());
    EXPECT_EQ(main, master->GetMainAnimationTimeline());
    EXPECT_EQ(nullptr, main->GetTriggerObject());
    EXPECT_EQ(0u, main->GetAnimations()->count());
    EXPECT_EQ(nullptr, master->GetTriggeredAnimationTimelines());
}

TEST(PageTimelineTest, ATriggeredTimelineIsFoundByItsVeryTrigger) {
    auto document = make<PresentationDocument>();
    auto slide = make<Slide>(document.get());
    // Two shapes with equal bounds, so that only the identity of the trigger can tell their
    // timelines apart.
    QuilletRectangle* button = slide->NewRectangle(0, 0, 1, 1);
    QuilletEllipse* other = slide->NewEllipse(0, 0, 1, 1);

    EXPECT_EQ(nullptr, slide->GetTriggeredAnimationTimeline(button));
    EXPECT_EQ(nullptr, slide->GetTriggeredAnimationTimelines()) << "looking makes nothing";

    AnimationTimeline* first = slide->GetOrCreateTriggeredAnimationTimeline(button);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(button, first->GetTriggerObject());
    EXPECT_EQ(first, slide->GetOrCreateTriggeredAnimationTimeline(button));
    EXPECT_EQ(1u, slide->GetTriggeredAnimationTimelines()->count());

    AnimationTimeline* second = slide->GetOrCreateTriggeredAnimationTimeline(other);
    EXPECT_NE(first, second);
    EXPECT_EQ(second, slide->GetTriggeredAnimationTimeline(other));
    EXPECT_EQ(first, slide->GetTriggeredAnimationTimeline(button));
    // Asked to create, the page makes another one even for a trigger it has.
    AnimationTimeline* third = slide->CreateTriggeredAnimationTimeline(button);
    EXPECT_NE(first, third);
    EXPECT_EQ(3u, slide->GetTriggeredAnimationTimelines()->count());
    EXPECT_EQ(first, slide->GetTriggeredAnimationTimeline(button));
    EXPECT_EQ(nullptr, slide->GetMainAnimationTimeline());
}

// A slide with two shapes and a main timeline of two animations: a motion along a path on the
// first shape and a colour change on the second.
struct AnimatedSlide {
    // Each raw or weak pointer is taken before its object is moved away. When the constructor
    // ends, the animations, their properties and the path are held only through the slide's
    // timeline, which lets the tests see them go with it.
    AnimatedSlide() {
        slide = make<Slide>(document.get());
        moving = slide->NewRectangle(0, 0, 1, 1);
        blinking = slide->NewEllipse(1, 1, 2, 2);

        auto motionAnimation = make<Animation>();
        motionAnimation->SetAnimatedShape_(moving);
        auto motion = make<AnimatedMotion>(motionAnimation.get());
        auto path = make<TessaryPath>();
        path->MoveToPoint(0, 0);
        path->LineToPoint(0.25, 0);
        pathWatch = path.get();
        motion->SetPath_(std::move(path));
        motionWatch = motion.get();
        motionAnimation->SetAnimatedProperty_(std::move(motion));
        motionAnimationWatch = motionAnimation.get();

        auto colourAnimation = make<EntranceExitAnimation>();
        colourAnimation->SetAnimatedShape_(blinking);
        auto colour = make<AnimatedColor>(colourAnimation.get());
        colourWatch = colour.get();
        colourAnimation->SetAnimatedProperty_(std::move(colour));
        colourAnimationWatch = colourAnimation.get();

        timeline = slide->GetOrCreateMainAnimationTimeline();
        timeline->AddAnimation_(std::move(motionAnimation));
        timeline->AddAnimation_(std::move(colourAnimation));
        triggered = slide->GetOrCreateTriggeredAnimationTimeline(blinking);
    }

    // Initialised before the constructor body, which needs it for the slide, and declared first so
    // that it is destroyed after the other members.
    Ref<PresentationDocument> document = make<PresentationDocument>();
    Ref<Slide> slide;
    // These four are plain pointers that own nothing; they are usable only while the slide keeps
    // the objects.
    QuilletRectangle* moving = nullptr;
    QuilletEllipse* blinking = nullptr;
    AnimationTimeline* timeline = nullptr;
    AnimationTimeline* triggered = nullptr;
    WeakRef<TessaryPath> pathWatch;
    WeakRef<AnimatedMotion> motionWatch;
    WeakRef<Animation> motionAnimationWatch;
    WeakRef<AnimatedColor> colourWatch;
    WeakRef<EntranceExitAnimation> colourAnimationWatch;
};

TEST(PageTimelineTest, ATimelineLetsGoOfWhatItHoldsButNotTheShapes) {
    AnimatedSlide page;
    ASSERT_EQ(2u, page.timeline->GetAnimations()->count());
    EXPECT_EQ(page.motionAnimationWatch.get(), page.timeline->GetAnimations()->objects()[0].get());
    EXPECT_EQ(page.moving, page.motionAnimationWatch.get()->GetAnimatedShape());
    EXPECT_EQ(page.pathWatch.get(), page.motionWatch.get()->GetPath());

    // The watches have to be made while the objects live, since page.timeline can't be used once
    // the timeline is released.
    WeakRef<AnimationTimeline> timelineWatch(page.timeline);
    WeakRef<AnimationTimeline> triggeredWatch(page.triggered);
    WeakRef<QuilletRectangle> movingWatch(page.moving);
    WeakRef<QuilletEllipse> blinkingWatch(page.blinking);
    // Dropping this one reference must free the whole chain: timeline, both animations, their
    // properties and the path. A reference kept anywhere along it would leave one of the watches
    // below non-null. The shapes belong to the slide and stay, both counted by it.
    page.slide->m_pMainAnimationTimeline = nullptr;
    EXPECT_EQ(nullptr, timelineWatch.get());
    EXPECT_EQ(nullptr, page.motionAnimationWatch.get());
    EXPECT_EQ(nullptr, page.motionWatch.get());
    EXPECT_EQ(nullptr, page.pathWatch.get());
    EXPECT_EQ(nullptr, page.colourAnimationWatch.get());
    EXPECT_EQ(nullptr, page.colourWatch.get());
    EXPECT_EQ(page.moving, movingWatch.get());
    EXPECT_EQ(page.blinking, blinkingWatch.get());
    EXPECT_EQ(2u, page.slide->GetObjectCount());
    EXPECT_EQ(page.blinking, page.triggered->GetTriggerObject());

    // Comes last because the trigger check above needs the slide, which holds the triggered
    // timeline.
    page.slide = nullptr;
    EXPECT_EQ(nullptr, triggeredWatch.get()) << "the page lets its triggered timelines go with it";
}

TEST(PageTimelineTest, AShapeDeletedFromTheSlideReadsAsNone) {
    AnimatedSlide page;
    // The deleted ellipse is both the shape of the colour animation and the trigger of the other
    // timeline. Both links must read as null instead of dangling, while the animation and the
    // timeline themselves live on.
    page.slide->DeleteObject(page.blinking);
    EXPECT_EQ(nullptr, page.colourAnimationWatch.get()->GetAnimatedShape());
    EXPECT_EQ(nullptr, page.triggered->GetTriggerObject());
    EXPECT_EQ(page.moving, page.motionAnimationWatch.get()->GetAnimatedShape());
}

}  // namespace
}  // namespace tsr

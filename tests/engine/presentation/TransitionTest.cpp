// A slide's transition: what a new one answers, and how a slide keeps the one the readers give it.
#include <gtest/gtest.h>

#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/Transition.h"

namespace tsr {
namespace {

// The first block fixes the defaults, and the speed is the one that is not zero or false: it
// starts at 1. The second block sets and reads back unusual values.
TEST(TransitionTest, ANewTransitionIsSlowWithoutEffectAndTheSettersKeepWhatAFileGave) {
    auto transition = make<Transition>();
    EXPECT_EQ(0, transition->GetEffect());
    EXPECT_EQ(0, transition->GetOptions());
    EXPECT_EQ(1, transition->GetSpeed());
    EXPECT_FALSE(transition->GetOnClick());
    EXPECT_EQ(0u, transition->GetDelay());
    EXPECT_EQ(0u, transition->GetDuration());
    EXPECT_EQ(0u, transition->GetSpokes());
    EXPECT_FALSE(transition->GetThruBlack());
    EXPECT_FALSE(transition->GetBounced());
    EXPECT_FALSE(transition->GetHorizontal());

    // Nothing is checked on the way in: codes no effect has, speeds past fast and the largest
    // times come back as given.
    transition->SetEffect_(99);
    transition->SetOptions_(-1);
    transition->SetSpeed_(7);
    transition->SetDelay_(0xFFFFFFFF);
    // One less than the delay, so that a mix-up between the two fields would be noticed.
    transition->SetDuration_(0xFFFFFFFE);
    transition->SetSpokes_(1000);
    EXPECT_EQ(99, transition->GetEffect());
    EXPECT_EQ(-1, transition->GetOptions());
    EXPECT_EQ(7, transition->GetSpeed());
    EXPECT_EQ(0xFFFFFFFFu, transition->GetDelay());
    EXPECT_EQ(0xFFFFFFFEu, transition->GetDuration());
    EXPECT_EQ(1000u, transition->GetSpokes());
}

TEST(TransitionTest, ASlideKeepsOneTransitionWithoutMarkingTheDocumentChanged) {
    auto document = make<PresentationDocument>();
    auto slide = make<Slide>(document.get());
    EXPECT_EQ(nullptr, slide->GetTransition());
    // Making the slide may have marked the document, so the flag is cleared before the transitions
    // are set. The check further down then speaks for those calls alone.
    document->SetClean(true);

    auto first = make<Transition>();
    first->SetEffect_(Transition::kTransitionFade);
    // The watch is taken before the move, since the local reference gives up the object there. It
    // does not keep the transition alive, so it turns null as soon as the slide lets go.
    WeakRef<Transition> firstWatch(first);
    slide->SetTransition_(std::move(first));
    ASSERT_NE(nullptr, slide->GetTransition());
    EXPECT_EQ(Transition::kTransitionFade, slide->GetTransition()->GetEffect());

    auto second = make<Transition>();
    // The raw pointer is also taken before the move and serves to show that the slide keeps this
    // very object and not a copy.
    Transition* secondRaw = second.get();
    WeakRef<Transition> secondWatch(second);
    slide->SetTransition_(std::move(second));
    EXPECT_EQ(secondRaw, slide->GetTransition());
    EXPECT_EQ(nullptr, firstWatch.get()) << "the replaced transition is let go";

    // Null takes the transition away, and the slide held the last reference to it.
    slide->SetTransition_(nullptr);
    EXPECT_EQ(nullptr, slide->GetTransition());
    EXPECT_EQ(nullptr, secondWatch.get());
    EXPECT_FALSE(document->IsDirty());

    auto kept = make<Transition>();
    WeakRef<Transition> keptWatch(kept);
    slide->SetTransition_(std::move(kept));
    // Dropping the test's reference destroys the slide and with it the transition that it held.
    slide = nullptr;
    EXPECT_EQ(nullptr, keptWatch.get()) << "the slide lets its transition go with it";
}

}  // namespace
}  // namespace tsr

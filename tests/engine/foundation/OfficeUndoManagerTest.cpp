/*
 * Exercises the undo manager, its records and the document that owns a manager, mostly through
 * records that write each setup, undo, redo or renumber call into a string log. The fixture tests
 * register such records, drive Undo, Redo, tethering and the maximum, and then compare the log,
 * the names on the two lists and the kept step counts. A step is a single record or a whole
 * tethered chain, so step counts and list lengths are checked separately. One long test mixes the
 * operations and recounts the steps from the records' flags after each one. The last tests cover
 * descriptions, back pointers that clear when their owner is gone, and the document's dirty state
 * and change time.
 */
#include "engine/foundation/OfficeDocument.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/foundation/UndoAction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace tsr {
namespace {

// A record that writes what happens to it into a shared log.
class LoggingAction : public UndoAction {
public:
    // The log is a borrowed pointer, so the vector has to outlive the calls made on the record.
    // The base gets no description, which lets tests tell a text set later from none. One result
    // serves as the answer of both ApplyUndo and ApplyRedo.
    LoggingAction(std::vector<std::string>* log, std::string name, bool result = true)
        : UndoAction(nullptr), m_log(log), m_name(std::move(name)), m_result(result) {}
    void Setup() override { m_log->push_back("setup " + m_name); }
    bool ApplyUndo(Object*) override {
        m_log->push_back("undo " + m_name);
        // The log entry is written before the throw, so a failed undo still shows up as attempted.
        if (m_throw) throw std::runtime_error("undo failed");
        return m_result;
    }
    bool ApplyRedo(Object*) override {
        m_log->push_back("redo " + m_name);
        return m_result;
    }
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object*) override {
        m_log->push_back("renumber " + m_name + " " + std::to_string(oldNumber) + "->" + std::to_string(newNumber));
    }
    const std::string& name() const { return m_name; }
    // Public so that a test can arm a record after it has been registered. Only ApplyUndo looks at
    // it; a redo of the same record still returns its normal result.
    bool m_throw = false;

private:
    std::vector<std::string>* m_log;
    std::string m_name;
    bool m_result;
};

class UndoManagerTest : public ::testing::Test {
protected:
    // Returns the record even when the manager refused it, so a test can check that a refused
    // record has no back pointer.
    Ref<LoggingAction> Register(const std::string& name, bool result = true) {
        auto action = make<LoggingAction>(&log, name, result);
        manager->RegisterUndoAction_(action);
        return action;
    }
    // Names run from 1, as in s1, s2, s3. The records are separate steps as long as no tether is
    // open.
    void RegisterSingles(int count, const std::string& prefix = "s") {
        for (int i = 1; i <= count; ++i) Register(prefix + std::to_string(i));
    }
    // The unchecked cast holds because the fixture puts nothing but LoggingAction records on the
    // manager's lists. Names come out in list order, oldest first for the undo list and most
    // recently undone last for the redo list.
    static std::vector<std::string> Names(const Array* list) {
        std::vector<std::string> names;
        for (const auto& object : *list) names.push_back(static_cast<LoggingAction*>(object.get())->name());
        return names;
    }
    // Hands over the entries and leaves the log empty, so the next comparison sees only the calls
    // made after this one.
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    // Declared before the manager so that it is destroyed after it: the records held by the
    // manager point into this vector.
    std::vector<std::string> log;
    Ref<OfficeUndoManager> manager = make<OfficeUndoManager>();
};

TEST_F(UndoManagerTest, StartsEnabledEmptyWithAMaximumOf100) {
    EXPECT_TRUE(manager->GetEnabled());
    EXPECT_EQ(manager->GetMaxUndoCount(), 100u);
    EXPECT_FALSE(manager->CanUndo());
    EXPECT_FALSE(manager->CanRedo());
    EXPECT_FALSE(manager->Undo(nullptr));
    EXPECT_FALSE(manager->Redo(nullptr));
    EXPECT_TRUE(log.empty());
}

TEST_F(UndoManagerTest, RefusedRegistrationKeepsNothingAndRunsNoSetup) {
    struct {
        const char* name;
        bool enabled;
        uint32_t max;
    } const cases[] = {{"disabled", false, 100}, {"maximum 0", true, 0}};
    for (const auto& c : cases) {
        // A fresh manager for each case, since the enabled switch and the maximum set by one case
        // would otherwise carry into the next.
        manager = make<OfficeUndoManager>();
        Register("a");
        manager->Undo(nullptr);
        TakeLog();
        manager->SetEnabled(c.enabled);
        manager->SetMaxUndoCount(c.max);
        // Read after both setters, because lowering the maximum can itself drop redo records. The
        // check below is then about the refused registration alone, which must not empty the redo
        // list as an accepted one does.
        uint32_t redoBefore = manager->GetRedoList()->count();
        auto refused = Register("b");
        EXPECT_TRUE(log.empty()) << c.name;
        EXPECT_EQ(manager->GetUndoList()->count(), 0u) << c.name;
        EXPECT_EQ(manager->GetRedoList()->count(), redoBefore) << c.name;
        EXPECT_EQ(refused->GetUndoManager(), nullptr) << c.name;
    }
}

TEST_F(UndoManagerTest, SetEnabledReturnsThePreviousValue) {
    EXPECT_TRUE(manager->SetEnabled(false));
    EXPECT_FALSE(manager->SetEnabled(false));
    EXPECT_FALSE(manager->SetEnabled(true));
}

TEST_F(UndoManagerTest, RegistrationRunsSetupAndEmptiesTheRedoList) {
    auto a = Register("a");
    EXPECT_EQ(a->GetUndoManager(), manager.get());
    Register("b");
    EXPECT_TRUE(manager->Undo(nullptr));
    EXPECT_TRUE(manager->Undo(nullptr));
    EXPECT_EQ(manager->GetRedoActionCount(), 2u);
    Register("c");
    EXPECT_EQ(manager->GetRedoActionCount(), 0u);
    // The list is checked as well as the count, because a count of 0 does not prove an empty list:
    // undoing an open chain leaves records on the redo list that count as no step.
    EXPECT_EQ(manager->GetRedoList()->count(), 0u);
    EXPECT_FALSE(manager->CanRedo());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"setup a", "setup b", "undo b", "undo a", "setup c"}));
}

TEST_F(UndoManagerTest, SingleStepsUndoAndRedoInOrder) {
    Register("a", true);
    Register("b", false);
    TakeLog();
    // A false answer does not mean that nothing happened: b was undone and moved to the redo list.
    // CanUndo is what tells an empty history from a record that answered false.
    EXPECT_FALSE(manager->Undo(nullptr));  // b's own answer
    EXPECT_TRUE(manager->Undo(nullptr));
    EXPECT_FALSE(manager->Undo(nullptr));  // nothing left
    // Undone records are appended, so the next one to redo is at the end. Here that is a, although
    // b was undone first.
    EXPECT_EQ(Names(manager->GetRedoList()), (std::vector<std::string>{"b", "a"}));
    EXPECT_TRUE(manager->Redo(nullptr));
    EXPECT_FALSE(manager->Redo(nullptr));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"undo b", "undo a", "redo a", "redo b"}));
    EXPECT_EQ(Names(manager->GetUndoList()), (std::vector<std::string>{"a", "b"}));
}

TEST_F(UndoManagerTest, TheHundredStepTrimDropsTheOldestRecord) {
    RegisterSingles(100);
    EXPECT_EQ(manager->GetUndoActionCount(), 100u);
    // This makes 101 steps against a maximum of 100, so one step goes from the front of the list
    // and s1 is lost.
    Register("new");
    EXPECT_EQ(manager->GetUndoActionCount(), 100u);
    auto names = Names(manager->GetUndoList());
    EXPECT_EQ(names.front(), "s2");
    EXPECT_EQ(names.back(), "new");
}

TEST_F(UndoManagerTest, ATetheredChainIsOneStep) {
    Register("before");
    manager->StartTethering();
    // This record alone answers false, which shows whose result a whole step returns.
    Register("c1", false);
    Register("c2");
    Register("c3");
    manager->StopTethering(String::literal(u"Insert Text"));
    TakeLog();
    EXPECT_EQ(manager->GetUndoActionCount(), 2u);
    EXPECT_EQ(manager->GetUndoList()->count(), 4u);

    // Undone from the third record to the first; the result is the first's.
    EXPECT_FALSE(manager->Undo(nullptr));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"undo c3", "undo c2", "undo c1"}));
    EXPECT_EQ(manager->GetUndoActionCount(), 1u);
    EXPECT_EQ(manager->GetRedoActionCount(), 1u);

    // Redone from the first to the third.
    EXPECT_TRUE(manager->Redo(nullptr));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"redo c1", "redo c2", "redo c3"}));
    EXPECT_EQ(manager->GetUndoActionCount(), 2u);
    EXPECT_EQ(manager->GetRedoActionCount(), 0u);

    // The step's description sits on its last record.
    auto* last = static_cast<UndoAction*>(manager->GetUndoList()->lastObject());
    EXPECT_EQ(last->GetDescription()->toUTF8(), "Insert Text");
    EXPECT_FALSE(last->GetTetheredToNext());
    EXPECT_TRUE(last->GetTetheredToPrev());
}

TEST_F(UndoManagerTest, AChainCountsOnceHoweverLongAndIsNotTrimmedWhileOlderStepsRemain) {
    RegisterSingles(100);
    manager->StartTethering();
    // The first record, c0, opens step 101 and pushes out s1. The other 499 join that step and add
    // nothing to the count, so the list ends with 99 singles and 500 chain records, which make 99
    // + 1 = 100 steps.
    for (int i = 0; i < 500; ++i) Register("c" + std::to_string(i));
    // Only the first chain record pushed the count over the maximum.
    EXPECT_EQ(manager->GetUndoList()->count(), 599u);
    EXPECT_EQ(Names(manager->GetUndoList()).front(), "s2");
    manager->StopTethering(nullptr);
    EXPECT_EQ(manager->GetUndoActionCount(), 100u);
    EXPECT_EQ(manager->GetUndoList()->count(), 599u);
}

TEST_F(UndoManagerTest, NestedTetheringClosesAtTheOutermostStop) {
    manager->StartTethering();
    manager->StartTethering();
    Register("a");
    manager->StopTethering(nullptr);
    // The inner stop only lowers the depth from 2 to 1. The chain stays open, so b, registered
    // next, still links back to a and both form one step.
    EXPECT_EQ(manager->GetTetherCount(), 1u);
    auto b = Register("b");
    EXPECT_TRUE(b->GetTetheredToPrev());
    manager->StopTethering(nullptr);
    EXPECT_EQ(manager->GetTetherCount(), 0u);
    EXPECT_FALSE(b->GetTetheredToNext());
    EXPECT_EQ(manager->GetUndoActionCount(), 1u);
}

TEST_F(UndoManagerTest, StopTetheringEdgeCases) {
    auto a = Register("a");
    // Without a matching start nothing changes.
    manager->StopTethering(String::literal(u"ignored"));
    EXPECT_EQ(manager->GetTetherCount(), 0u);
    EXPECT_EQ(a->GetDescription(), nullptr);
    // With nothing registered since the start the record before gets the text.
    manager->StartTethering();
    // The text goes to whatever record is last on the undo list, even one registered before the
    // tether was started.
    manager->StopTethering(String::literal(u"Paste"));
    EXPECT_EQ(a->GetDescription()->toUTF8(), "Paste");
    EXPECT_FALSE(a->GetTetheredToNext());
    // A stop on an empty list only closes the tether.
    manager = make<OfficeUndoManager>();
    manager->StartTethering();
    manager->StopTethering(String::literal(u"Paste"));
    EXPECT_EQ(manager->GetTetherCount(), 0u);
}

TEST_F(UndoManagerTest, UndoingAnOpenChainLeavesNothingToRedo) {
    manager->StartTethering();
    Register("a");
    Register("b");
    TakeLog();
    EXPECT_TRUE(manager->Undo(nullptr));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"undo b", "undo a"}));
    EXPECT_EQ(manager->GetRedoList()->count(), 2u);
    // No stop has closed the chain, so b is still marked as tethered to a following record. On the
    // redo list b comes first and reads as the continuation of something that is not there, so
    // neither b nor a counts as a step and Redo refuses to run.
    EXPECT_EQ(manager->GetRedoActionCount(), 0u);
    EXPECT_FALSE(manager->CanRedo());
    EXPECT_FALSE(manager->Redo(nullptr));
    EXPECT_TRUE(log.empty());
}

TEST_F(UndoManagerTest, TrimmingTheHeadOfAChainLeavesAnUncountedRemnant) {
    manager->StartTethering();
    Register("c1");
    Register("c2");
    Register("c3");
    manager->StopTethering(nullptr);
    Register("d");
    Register("e");
    // Three steps against a maximum of 2. Dropping c1 takes away the record that the chain is
    // counted by, and c2 still says it is tethered to a previous one. So c2 and c3 stay on the
    // list but count as nothing, and d and e are the 2 steps left. Undo stops in front of the
    // remnant rather than applying half a chain.
    manager->SetMaxUndoCount(2);
    EXPECT_EQ(Names(manager->GetUndoList()), (std::vector<std::string>{"c2", "c3", "d", "e"}));
    EXPECT_EQ(manager->GetUndoActionCount(), 2u);
    TakeLog();
    EXPECT_TRUE(manager->Undo(nullptr));
    EXPECT_TRUE(manager->Undo(nullptr));
    EXPECT_FALSE(manager->CanUndo());
    EXPECT_FALSE(manager->Undo(nullptr));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"undo e", "undo d"}));
    EXPECT_EQ(Names(manager->GetUndoList()), (std::vector<std::string>{"c2", "c3"}));
}

TEST_F(UndoManagerTest, RedoStepsShareTheMaximumAndLoseTheFarthestFirst) {
    RegisterSingles(3);
    manager->Undo(nullptr);  // s3
    manager->Undo(nullptr);  // s2
    // At this point the redo list holds s3 and then s2, with s2 next to be redone. The trim takes
    // from its front, so the remaining redo step still follows directly on s1.
    manager->SetMaxUndoCount(2);
    // One undo step plus two redo steps is too many: s3, farthest from the
    // current state, goes.
    EXPECT_EQ(Names(manager->GetUndoList()), (std::vector<std::string>{"s1"}));
    EXPECT_EQ(Names(manager->GetRedoList()), (std::vector<std::string>{"s2"}));
    TakeLog();
    EXPECT_TRUE(manager->Redo(nullptr));
    EXPECT_FALSE(manager->CanRedo());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"redo s2"}));
}

TEST_F(UndoManagerTest, ARecordThatThrowsIsOnNeitherList) {
    auto a = Register("a");
    a->m_throw = true;
    // The exception passes through Undo to the caller and the record is not put back, so a failed
    // undo cannot be tried again or redone.
    EXPECT_THROW(manager->Undo(nullptr), std::runtime_error);
    EXPECT_EQ(manager->GetUndoList()->count(), 0u);
    EXPECT_EQ(manager->GetRedoList()->count(), 0u);
}

// The step counts walked from the records' flags, as a reader of the lists
// would count them.
uint32_t WalkedSteps(const Array* list, bool redo) {
    uint32_t steps = 0;
    // Whether the record visited before links to the current one. It starts false, as nothing
    // comes before the first record.
    bool carry = false;
    for (const auto& object : *list) {
        auto* record = static_cast<const UndoAction*>(object.get());
        // The redo list runs backwards in time, so the neighbour visited before is the later
        // record and the two flags swap roles. For a closed chain c1, c2, c3 the undo list counts
        // c1, and the redo list, holding c3, c2, c1, counts c3. Both walks give 1.
        const bool continues = redo ? record->GetTetheredToNext() : record->GetTetheredToPrev();
        // A link from either side is enough to join two records. A list that begins with a record
        // marked as continuing a lost one adds no step for it.
        if (!carry && !continues) ++steps;
        carry = redo ? record->GetTetheredToPrev() : record->GetTetheredToNext();
    }
    return steps;
}

TEST_F(UndoManagerTest, TheKeptStepCountsMatchTheListsThroughAnyMixOfOperations) {
    // A fixed pseudo-random mix of registrations, chains (nested and left
    // open), undos and redos (some throwing), trims by a small maximum and
    // clearing; after each the counts must be what the lists' flags say.
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t range) {
        // The seed is unsigned, so the multiplication wraps in a defined way and a failure at a
        // given i can be reproduced. The draw uses the upper 16 bits because the low bits of such
        // a generator repeat after short periods.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    // A low maximum makes trimming frequent enough to hit open chains, remnants and redo steps.
    manager->SetMaxUndoCount(6);
    std::vector<std::string> steps;
    for (int i = 0; i < 4000; ++i) {
        const uint32_t op = next(100);
        std::string what;
        // The bounds are cumulative percentages: 35 register, 10 start, 10 stop, 17 undo, 18 redo,
        // 8 change the maximum and 2 clear. Stops without a matching start are expected and change
        // nothing.
        if (op < 35) {
            Register("r" + std::to_string(i));
            what = "register";
        } else if (op < 45) {
            manager->StartTethering();
            what = "start";
        } else if (op < 55) {
            manager->StopTethering(nullptr);
            what = "stop";
        } else if (op < 72) {
            auto list = manager->GetUndoList();
            // Arms the newest record, the first one an undo would apply, in about one of eight
            // tries. In a chain the throw then leaves the older records behind with their flags,
            // and the counts have to agree with that too. An empty list draws no number, so the
            // sequence depends on the state reached.
            if (list->count() && next(8) == 0) static_cast<LoggingAction*>(list->lastObject())->m_throw = true;
            try {
                manager->Undo(nullptr);
            } catch (const std::runtime_error&) {
            }
            what = "undo";
        } else if (op < 90) {
            manager->Redo(nullptr);
            what = "redo";
        } else if (op < 98) {
            // Gives 1 to 8. A maximum of 0 is left out because it would refuse registrations until
            // the next change.
            manager->SetMaxUndoCount(1 + next(8));
            what = "max";
        } else {
            manager->RemoveAllActions();
            what = "clear";
        }
        const uint32_t undo = WalkedSteps(manager->GetUndoList(), false);
        const uint32_t redo = WalkedSteps(manager->GetRedoList(), true);
        ASSERT_EQ(manager->GetUndoActionCount(), undo) << "after " << what << " at " << i;
        ASSERT_EQ(manager->GetRedoActionCount(), redo) << "after " << what << " at " << i;
        // CanUndo has to follow the step count and not the list length, since an uncounted remnant
        // may still be on the list.
        ASSERT_EQ(manager->CanUndo(), undo > 0) << i;
        ASSERT_EQ(manager->CanRedo(), redo > 0) << i;
        ASSERT_LE(undo + redo, manager->GetMaxUndoCount()) << "after " << what << " at " << i;
        steps.push_back(what);
    }
    // The mix reached every operation and trimmed as well as kept chains.
    for (const char* what : {"register", "start", "stop", "undo", "redo", "max", "clear"})
        EXPECT_NE(std::find(steps.begin(), steps.end(), what), steps.end()) << what;
}

TEST_F(UndoManagerTest, UpdateObjectNumberVisitsUndoThenRedoRecords) {
    RegisterSingles(3);
    manager->Undo(nullptr);
    TakeLog();
    // s3 sits on the redo list by now, yet it is renumbered too, because a later Redo can still
    // apply it.
    manager->UpdateObjectNumber(7, 9, nullptr);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"renumber s1 7->9", "renumber s2 7->9", "renumber s3 7->9"}));
}

class DescribedAction : public UndoAction {
public:
    using UndoAction::UndoAction;
    // A text distinct from any stored one, so a test can see whether the answer came from the
    // record's stored description or from this fallback.
    Ref<String> DoGetDescription() const override { return String::literal(u"built on demand"); }
};

TEST(UndoAction, DescriptionIsAnOwnedCopyWithAnOnDemandFallback) {
    auto text = MutableString::create(u"Delete Content");
    auto action = make<UndoAction>(text.get());
    text->setString(u"changed");
    EXPECT_EQ(action->GetDescription()->toUTF8(), "Delete Content");
    // The setter copies just as the constructor does: the stored text stays "changed" when the
    // source is altered on the next line.
    action->SetDescription(text);
    text->setString(u"changed again");
    EXPECT_EQ(action->GetDescription()->toUTF8(), "changed");
    action->SetDescription(nullptr);
    EXPECT_EQ(action->GetDescription(), nullptr);

    auto described = make<DescribedAction>(nullptr);
    EXPECT_EQ(described->GetDescription()->toUTF8(), "built on demand");
    described->SetDescription(String::literal(u"stored"));
    EXPECT_EQ(described->GetDescription()->toUTF8(), "stored");

    EXPECT_FALSE(action->ApplyUndo(nullptr));
    EXPECT_FALSE(action->ApplyRedo(nullptr));
}

// A key is looked up in the text table when asked for (APP_NAME has a text of its own); text
// and key replace each other, whichever came last.
TEST(UndoAction, ADescriptionKeyAnswersItsTextAndGivesWayToTheLastSetting) {
    auto action = make<DescribedAction>(nullptr);
    action->SetDescriptionKey(u"APP_NAME");
    EXPECT_EQ(action->GetDescription()->toUTF8(), "Tessary");
    action->SetDescription(String::literal(u"stored"));
    EXPECT_EQ(action->GetDescription()->toUTF8(), "stored");
    // A key that the text table does not know is answered as its own text, so the caller still
    // gets something to show.
    action->SetDescriptionKey(u"A key without text");
    EXPECT_EQ(action->GetDescription()->toUTF8(), "A key without text");
    // A null key clears the description altogether. The earlier "stored" does not come back, and
    // the record falls through to its on-demand text.
    action->SetDescriptionKey(nullptr);
    EXPECT_EQ(action->GetDescription()->toUTF8(), "built on demand");

    // The group's key goes to its last record at the outermost stop only, and no key keeps
    // what the record had.
    std::vector<std::string> log;
    auto manager = make<OfficeUndoManager>();
    auto first = make<LoggingAction>(&log, "first");
    manager->StartTethering();
    manager->StartTethering();
    manager->RegisterUndoAction_(first);
    // This stop is the inner one, so its key is dropped and the record still has no description
    // afterwards.
    manager->StopTetheringWithDescriptionKey(u"APP_NAME");
    EXPECT_EQ(first->GetDescription(), nullptr);
    manager->StopTetheringWithDescriptionKey(u"APP_NAME");
    EXPECT_EQ(first->GetDescription()->toUTF8(), "Tessary");
    EXPECT_FALSE(first->GetTetheredToNext());
    manager->StartTethering();
    // Unlike a null key set on the record itself, a null key here leaves the description alone.
    manager->StopTetheringWithDescriptionKey(nullptr);
    EXPECT_EQ(first->GetDescription()->toUTF8(), "Tessary");
}

TEST(UndoAction, BackPointerClearsWhenTheManagerIsGone) {
    std::vector<std::string> log;
    auto action = make<LoggingAction>(&log, "a");
    {
        // Registering does not make the record keep its manager alive. The manager ends with this
        // block while the outer reference holds the record, whose pointer must then read null
        // instead of dangling.
        auto manager = make<OfficeUndoManager>();
        manager->RegisterUndoAction_(action);
        EXPECT_EQ(action->GetUndoManager(), manager.get());
    }
    EXPECT_EQ(action->GetUndoManager(), nullptr);
}

TEST(OfficeDocument, StartsCleanWithAnEmptyManager) {
    auto document = make<OfficeDocument>();
    EXPECT_FALSE(document->IsDirty());
    EXPECT_EQ(document->GetLastChange(), nullptr);
    EXPECT_FALSE(document->InternalCallsAllowed());
    ASSERT_NE(document->GetUndoManager(), nullptr);
    EXPECT_TRUE(document->GetUndoEnabled());
    EXPECT_EQ(document->GetUndoManager()->GetMaxUndoCount(), 100u);
    EXPECT_FALSE(document->GetUndoManager()->CanUndo());
}

TEST(OfficeDocument, DirtyFlagAndTimeOfLastChange) {
    auto document = make<OfficeDocument>();
    // The two readings bracket the stamp. The comparisons allow equality, as the clock may not
    // advance between calls.
    double before = Date::now()->timeIntervalSinceReferenceDate();
    document->SetDirty();
    double after = Date::now()->timeIntervalSinceReferenceDate();
    EXPECT_TRUE(document->IsDirty());
    // Holding a reference keeps the first date alive, so a later stamp cannot reuse its address
    // and make the pointer comparison below misleading.
    Ref<Date> stamped = document->GetLastChange();
    ASSERT_NE(stamped, nullptr);
    EXPECT_GE(stamped->timeIntervalSinceReferenceDate(), before);
    EXPECT_LE(stamped->timeIntervalSinceReferenceDate(), after);

    // A save keeps the time of the change it saved.
    document->SetClean(false);
    EXPECT_FALSE(document->IsDirty());
    EXPECT_EQ(document->GetLastChange(), stamped.get());

    // A second change stamps a new time.
    document->SetDirty();
    // Compares the objects and not the times, because two stamps taken close together may hold the
    // same value.
    EXPECT_NE(document->GetLastChange(), stamped.get());
    EXPECT_GE(document->GetLastChange()->timeIntervalSinceReferenceDate(), stamped->timeIntervalSinceReferenceDate());

    // Loading forgets it.
    document->SetClean(true);
    EXPECT_FALSE(document->IsDirty());
    EXPECT_EQ(document->GetLastChange(), nullptr);
}

TEST(OfficeDocument, InternalCallsSwitchRestoresNestedState) {
    auto document = make<OfficeDocument>();
    // The setter returns the previous value, and each caller puts back what it got. The inner
    // section restores true, so the outer one keeps its permission; resetting to a fixed false
    // there would end it early.
    bool outer = document->SetInternalCallsAllowed(true);
    bool inner = document->SetInternalCallsAllowed(true);
    EXPECT_FALSE(outer);
    EXPECT_TRUE(inner);
    document->SetInternalCallsAllowed(inner);
    EXPECT_TRUE(document->InternalCallsAllowed());
    document->SetInternalCallsAllowed(outer);
    EXPECT_FALSE(document->InternalCallsAllowed());
}

TEST(OfficeDocument, UndoCallsReachItsManager) {
    std::vector<std::string> log;
    auto document = make<OfficeDocument>();
    document->StartUndoTethering();
    document->RegisterUndoAction_(make<LoggingAction>(&log, "a"));
    document->RegisterUndoAction_(make<LoggingAction>(&log, "b"));
    document->StopUndoTethering(String::literal(u"Replace Text"));
    OfficeUndoManager* manager = document->GetUndoManager();
    EXPECT_EQ(manager->GetUndoActionCount(), 1u);
    EXPECT_EQ(static_cast<UndoAction*>(manager->GetUndoList()->lastObject())->GetDescription()->toUTF8(),
              "Replace Text");
    // The manager never touches the dirty state.
    EXPECT_FALSE(document->IsDirty());
    // Neither registering nor undoing marks the document, so code that changes content through a
    // record has to see to SetDirty separately.
    manager->Undo(nullptr);
    EXPECT_FALSE(document->IsDirty());
    EXPECT_EQ(document->GetLastChange(), nullptr);
}

// Fills the inherited modifier member from a derived class, which gives the test a modifier tied
// to a document that it can let go.
class DocumentWithModifier : public OfficeDocument {
public:
    DocumentWithModifier() { m_pOfficeDocumentModifier = make<OfficeDocumentModifier>(this); }
    OfficeDocumentModifier* modifier() const { return m_pOfficeDocumentModifier.get(); }
};

TEST(OfficeDocument, ModifierPointsBackWithoutKeepingTheDocumentAlive) {
    // Declared outside the block so that the modifier outlives the document and its back pointer
    // can be read afterwards.
    Ref<OfficeDocumentModifier> kept;
    {
        auto document = make<DocumentWithModifier>();
        kept = document->modifier();
        EXPECT_EQ(kept->GetOfficeDocument(), document.get());
    }
    EXPECT_EQ(kept->GetOfficeDocument(), nullptr);
    EXPECT_TRUE(make<OfficeUIInfo>()->m_bSetCleanOnSave);
}

}  // namespace
}  // namespace tsr

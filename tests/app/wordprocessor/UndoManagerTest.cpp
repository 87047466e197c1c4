// The light editor's undo manager: groups, the limit of the undo stack, the order records run in,
// what the delegate hears, and the chains of child positions records find their containers by.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/wordprocessor/view/UndoManager.h"
#include "app/wordprocessor/light/Table.h"
#include "tests/app/wordprocessor/ContainerTestSupport.h"

namespace tsr {
namespace {

// Writes "undo NAME" / "redo NAME" into a shared log.
class LoggingUndoRecord : public UndoBase {
public:
    LoggingUndoRecord(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
    void PerformUndo() override { log->push_back("undo " + name); }
    void PerformRedo() override { log->push_back("redo " + name); }

    // The log is borrowed, so it has to outlive every record that writes to it.
    std::vector<std::string>* log;
    std::string name;
};

class LoggingUndoDelegate : public UndoManagerDelegate {
public:
    void didCompleteUndo(UndoBase* action) override { heard.push_back({"undo", action}); }
    void didCompleteRedo(UndoBase* action) override { heard.push_back({"redo", action}); }
    // The entries are kept as bare pointers. They may be looked at only while one of the manager's
    // stacks still holds the entry, as in the test where a redo has just put the group back.
    std::vector<std::pair<std::string, UndoBase*>> heard;
};

// The order of the members matters. They are destroyed from last to first, so the manager and the
// records in its stacks go before the log and the delegate they point at.
struct UndoManagerFixture {
    std::vector<std::string> log;
    LoggingUndoDelegate delegate;
    Ref<UndoManager> manager = UndoManager::initWithDelegate(&delegate);

    Ref<LoggingUndoRecord> record(const std::string& name) { return make<LoggingUndoRecord>(&log, name); }
    // One group holding one record per name, closed.
    void step(const std::vector<std::string>& names) {
        // The begin and end pair makes the whole list one entry of the undo stack, so a single
        // performUndo takes back every name in it.
        manager->beginUndoGrouping();
        for (const std::string& name : names) manager->registerUndo(record(name));
        manager->endUndoGrouping();
    }
};

TEST(LightUndoManager, TheHundredAndFirstGroupDropsTheOldestAndTheNewestHundredUndo) {
    UndoManagerFixture f;
    // One group more than the stack keeps. Groups 1 to 100 fill it, and closing or filling group
    // 101 must push out group 1 alone.
    for (int k = 1; k <= 101; ++k) f.step({std::to_string(k)});
    EXPECT_EQ(f.manager->undoStack()->count(), 100u);
    while (f.manager->canUndo()) f.manager->performUndo();
    ASSERT_EQ(f.log.size(), 100u);
    EXPECT_EQ(f.log.front(), "undo 101");
    // Group 1 was dropped, so undoing from 101 downwards ends at 2, which gives 101 - 2 + 1 = 100
    // lines in the log.
    EXPECT_EQ(f.log.back(), "undo 2");
    // Redo is never trimmed.
    EXPECT_EQ(f.manager->redoStack()->count(), 100u);
}

TEST(LightUndoManager, TheLimitCountsStackEntriesNotRecords) {
    {
        SCOPED_TRACE("records at level 0 are entries of their own");
        UndoManagerFixture f;
        // There is no beginUndoGrouping here, so each registration becomes a stack entry, and the
        // 101st drops one just as a group would.
        for (int k = 1; k <= 101; ++k) f.manager->registerUndo(f.record(std::to_string(k)));
        EXPECT_EQ(f.manager->undoStack()->count(), 100u);
    }
    {
        SCOPED_TRACE("an open group takes any number and trims nothing, yet empties redo");
        UndoManagerFixture f;
        f.step({"first"});
        // The undo gives the redo stack an entry, so there is something for the registrations
        // below to clear.
        f.manager->performUndo();
        ASSERT_TRUE(f.manager->canRedo());
        f.manager->beginUndoGrouping();
        for (int k = 0; k < 150; ++k) {
            f.manager->registerUndo(f.record(std::to_string(k)));
            // Checked inside the loop because redo has to be gone from the first registration on,
            // not only once the group is closed.
            EXPECT_FALSE(f.manager->canRedo());
        }
        f.manager->endUndoGrouping();
        // The group "first" left this stack when it was undone, so the single entry is the group
        // of 150 records.
        ASSERT_EQ(f.manager->undoStack()->count(), 1u);
        EXPECT_EQ(cast<UndoGroup>(f.manager->undoStack()->lastObject())->undoObjects()->count(), 150u);
    }
}

TEST(LightUndoManager, AGroupUndoesLastFirstAndRedoesInOrder) {
    UndoManagerFixture f;
    f.step({"A", "B", "C"});
    f.manager->performUndo();
    f.manager->performRedo();
    EXPECT_EQ(f.log, (std::vector<std::string>{"undo C", "undo B", "undo A", "redo A", "redo B", "redo C"}));
    // The delegate hears of the group each time, as the entry that moved.
    ASSERT_EQ(f.delegate.heard.size(), 2u);
    EXPECT_EQ(f.delegate.heard[0].first, "undo");
    EXPECT_EQ(f.delegate.heard[1].first, "redo");
    // The same pointer both times: a group moves between the stacks and is not rebuilt on the way.
    EXPECT_EQ(f.delegate.heard[0].second, f.delegate.heard[1].second);
    EXPECT_NE(cast<UndoGroup>(f.delegate.heard[0].second), nullptr);
}

TEST(LightUndoManager, StacksAndLevelsAtTheirEdges) {
    UndoManagerFixture f;
    {
        SCOPED_TRACE("empty stacks do nothing and tell nobody");
        f.manager->performUndo();
        f.manager->performRedo();
        EXPECT_TRUE(f.delegate.heard.empty());
        EXPECT_FALSE(f.manager->canUndo());
        EXPECT_FALSE(f.manager->canRedo());
    }
    {
        SCOPED_TRACE("closing at level 0 stays at 0");
        // An end without a begin must not take the level to -1, or the next begin would reach only
        // 0 and its records would not be grouped.
        f.manager->endUndoGrouping();
        EXPECT_EQ(f.manager->groupingLevel(), 0);
    }
    {
        SCOPED_TRACE("a registration after an undo ends redo");
        f.step({"A"});
        f.manager->performUndo();
        EXPECT_TRUE(f.manager->canRedo());
        f.step({"B"});
        EXPECT_FALSE(f.manager->canRedo());
        EXPECT_TRUE(f.manager->canUndo());
    }
    {
        SCOPED_TRACE("neither undo nor redo closes an open group");
        f.manager->beginUndoGrouping();
        // The group of "B" is still on the undo stack, so this undo has an entry to work on while
        // the new group is open and empty.
        f.manager->performUndo();
        EXPECT_EQ(f.manager->groupingLevel(), 1);
        f.manager->endUndoGrouping();
    }
}

TEST(LightUndoManager, EmptyingTheStacksWithAGroupOpenGivesTheNextRecordAFreshGroup) {
    UndoManagerFixture f;
    f.step({"old"});
    f.manager->beginUndoGrouping();
    f.manager->registerUndo(f.record("in open group"));
    f.manager->removeUndoObjects();
    // Emptying the stacks leaves the level alone. The group that was open is gone from the stack,
    // but the begin still waits for its end.
    EXPECT_EQ(f.manager->groupingLevel(), 1);
    EXPECT_FALSE(f.manager->canUndo());
    f.manager->registerUndo(f.record("after"));
    ASSERT_EQ(f.manager->undoStack()->count(), 1u);
    // The record has to arrive inside a group, since the level is still 1. The count of 1 below
    // shows that "in open group" did not come back with it.
    auto* group = cast<UndoGroup>(f.manager->undoStack()->lastObject());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->undoObjects()->count(), 1u);
    // The same holds when the last entry is a loose record.
    UndoManagerFixture g;
    g.manager->registerUndo(g.record("loose"));
    g.manager->beginUndoGrouping();
    g.manager->registerUndo(g.record("grouped"));
    g.manager->removeUndoObjects();
    g.manager->endUndoGrouping();
    // The level is 0 again, so this record is an entry of its own, and it is the last entry when
    // the next group opens.
    g.manager->registerUndo(g.record("loose again"));
    g.manager->beginUndoGrouping();
    g.manager->registerUndo(g.record("into the group"));
    g.manager->endUndoGrouping();
    g.manager->performUndo();
    // One undo logs one line. Had the grouped record been joined to the loose entry, or been left
    // loose beside it, the stack would not separate them this way.
    EXPECT_EQ(g.log, (std::vector<std::string>{"undo into the group"}));
}

TEST(LightUndoChain, AChainFindsWhateverSitsAtItsPositions) {
    lighttest::SelectionTestBody body(300, {u"zero"});
    // Row 1 has cells of unequal content: its second cell holds two paragraphs, so "e" sits at
    // position 1 on each level below the document.
    Table* table = body.addTable({{{u"a"}, {u"b"}}, {{u"c"}, {u"d", u"e"}}});
    body.add(u"after");
    {
        SCOPED_TRACE("the root");
        Ref<BaseChildObjectRef> chain = BaseChildObjectRef::fromContainer(body.document.get());
        EXPECT_EQ(chain->length(), 1);
        // The root is nobody's child, so its link carries -1 in place of a position.
        EXPECT_EQ(chain->index(), -1);
        EXPECT_EQ(chain->GetObject(body.document.get()), body.document.get());
    }
    {
        SCOPED_TRACE("a paragraph in a cell");
        Paragraph* e = lighttest::SelectionTestBody::cellParagraph(table, 1, 1, 1);
        Ref<BaseChildObjectRef> chain = BaseChildObjectRef::fromContainer(e);
        ASSERT_EQ(chain->length(), 5);
        std::vector<int32_t> indexes;
        // The walk starts at the link of the root and container() steps inwards: document, table,
        // row, cell, paragraph.
        for (const BaseChildObjectRef* link = chain.get(); link; link = link->container())
            indexes.push_back(link->index());
        EXPECT_EQ(indexes, (std::vector<int32_t>{-1, 1, 1, 1, 1}));
        EXPECT_EQ(chain->GetObject(body.document.get()), e);
        // Another paragraph in that place is found in its stead; a document of another shape finds
        // nothing, however deep the chain goes on.
        TableCell* cell = cast<TableRow>(table->GetObjectAtIndex(1))->cellAtIndex(1);
        cell->objects()->removeObjectAtIndex(1);
        Paragraph* replacement = lighttest::addParagraph(cell, u"new").get();
        EXPECT_EQ(chain->GetObject(body.document.get()), replacement);
        // With the table gone, "after" moves up to child 1. The chain finds a paragraph where it
        // expects a table and still has links left to follow.
        body.document->objects()->removeObjectAtIndex(1);
        EXPECT_EQ(chain->GetObject(body.document.get()), nullptr);
        EXPECT_EQ(chain->GetContainer(body.document.get()), nullptr);
    }
    {
        SCOPED_TRACE("an object its parent no longer lists");
        // The Ref keeps the paragraph alive after the document stops listing it, so the chain is
        // built from a live object that has no position.
        Ref<Paragraph> loose = lighttest::addParagraph(body.document.get(), u"loose");
        body.document->objects()->removeLastObject();
        Ref<BaseChildObjectRef> chain = BaseChildObjectRef::fromContainer(loose.get());
        EXPECT_EQ(chain->GetObject(body.document.get()), nullptr);
    }
}

}  // namespace
}  // namespace tsr

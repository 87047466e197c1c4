/*
 * Drives a workbook's undo and redo stacks with records that log each call and return a preset
 * answer. Push hands a record to the book, Undo and Redo call back into it, and the tests compare
 * the shared log with the two stack counts. The log tells in which order records ran, the counts
 * tell where they ended up. The last test edits sheets directly instead and expects the stack to
 * stay empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

using namespace tsr;
using tsr::testing::Text;

namespace {

// A record that writes what is applied to it into a shared log and answers as told.
class LoggingAction : public UndoAction {
public:
    // The base class is initialised before the members, so name is still intact when it is
    // converted for the description; moving it into m_name comes afterwards.
    LoggingAction(std::string name, std::vector<std::string>* log, bool answer = true)
        : UndoAction(String::createFromUTF8(name).get()), m_name(std::move(name)), m_log(log), m_answer(answer) {}
    bool ApplyUndo(Object*) override {
        m_log->push_back("undo " + m_name);
        return m_answer;
    }
    bool ApplyRedo(Object*) override {
        m_log->push_back("redo " + m_name);
        return m_answer;
    }

private:
    std::string m_name;
    // Borrowed from the fixture and used only while a record is applied. The fixture destroys its
    // log before the book, so a record must not write to it from a destructor.
    std::vector<std::string>* m_log;
    bool m_answer;
};

class WorkbookUndoTest : public tsr::testing::SpreadsheetTest {
protected:
    Ref<Workbook> book = make<Workbook>();
    std::vector<std::string> log;

    Ref<LoggingAction> Push(const char* name, bool answer = true) {
        auto record = make<LoggingAction>(name, &log, answer);
        book->AddUndo(record);
        return record;
    }
};

TEST_F(WorkbookUndoTest, EmptyStacksChangeNothing) {
    EXPECT_FALSE(book->Undo());
    EXPECT_FALSE(book->Redo());
    EXPECT_FALSE(book->IsDirty());
    EXPECT_EQ(book->GetUndoDescription(), nullptr);
    EXPECT_EQ(book->GetRedoDescription(), nullptr);
    EXPECT_EQ(book->GetUndoActionLimit(), 100u);
}

TEST_F(WorkbookUndoTest, UndoAndRedoMoveRecordsBetweenTheStacks) {
    Push("a");
    Push("b");
    EXPECT_TRUE(book->Undo());
    EXPECT_TRUE(book->IsDirty());
    EXPECT_EQ(book->GetUndoCount(), 1u);
    EXPECT_EQ(book->GetRedoCount(), 1u);
    EXPECT_TRUE(book->Redo());
    EXPECT_EQ(log, (std::vector<std::string>{"undo b", "redo b"}));
    EXPECT_EQ(book->GetUndoCount(), 2u);

    // A push after an undo forgets what could have been redone.
    EXPECT_TRUE(book->Undo());
    Push("c");
    EXPECT_EQ(book->GetRedoCount(), 0u);
    EXPECT_FALSE(book->Redo());
}

TEST_F(WorkbookUndoTest, TheStackKeepsTheLastHundred) {
    Ref<LoggingAction> first = Push("first");
    WeakRef<LoggingAction> watch(first.get());
    // The test's own reference has to go first, or it would keep the record alive whatever the
    // stack does.
    first = nullptr;
    // With "first" this makes 101 pushes, one more than the limit of 100, so the oldest record
    // drops out.
    for (int i = 0; i < 100; ++i) Push("r");
    EXPECT_EQ(book->GetUndoCount(), 100u);
    EXPECT_EQ(watch.get(), nullptr);  // released, not just forgotten
}

TEST_F(WorkbookUndoTest, AFailedRecordStillMovesAndStopsTheChain) {
    Push("a");
    Push("b", false);
    // Ties b to a, so one Undo would normally run both. Here b answers false, which leaves a on
    // the undo stack while b has already moved over.
    book->TetherLastUndo();
    EXPECT_FALSE(book->Undo());
    EXPECT_EQ(log, (std::vector<std::string>{"undo b"}));  // a is not followed
    EXPECT_EQ(book->GetRedoCount(), 1u);
    EXPECT_EQ(book->GetUndoCount(), 1u);
    EXPECT_FALSE(book->Redo());
    EXPECT_EQ(book->GetUndoCount(), 2u);
}

TEST_F(WorkbookUndoTest, TetheredRecordsUndoAndRedoAsOneStep) {
    Push("a");
    Push("b");
    book->TetherLastUndo();
    EXPECT_TRUE(book->Undo());
    EXPECT_EQ(book->GetUndoCount(), 0u);
    EXPECT_EQ(book->GetRedoCount(), 2u);
    EXPECT_TRUE(book->Redo());
    EXPECT_EQ(book->GetUndoCount(), 2u);
    // Redo runs the pair in the opposite order to undo, so a is back in place before b is applied
    // on top.
    EXPECT_EQ(log, (std::vector<std::string>{"undo b", "undo a", "redo a", "redo b"}));
    // Still one step.
    EXPECT_TRUE(book->Undo());
    EXPECT_EQ(book->GetUndoCount(), 0u);
}

TEST_F(WorkbookUndoTest, DescriptionsOnlyOnceEnabled) {
    Push("Typing");
    EXPECT_EQ(book->GetUndoDescription(), nullptr);
    // The record was pushed before this call and is described afterwards, so enabling affects what
    // is reported, not what is stored.
    book->EnableUndo();
    EXPECT_EQ(Text(book->GetUndoDescription()), u"Typing");
    book->Undo();
    EXPECT_EQ(book->GetUndoDescription(), nullptr);
    EXPECT_EQ(Text(book->GetRedoDescription()), u"Typing");
}

TEST_F(WorkbookUndoTest, SheetEditsLeaveNoRecord) {
    Ref<Worksheet> sheet = book->CreateEmptyWorksheet(u"One"_s);
    sheet->SetName(u"Two"_s);
    sheet->InsertRows(0, 2);
    book->CreateEmptyWorksheet(u"Three"_s);
    book->MoveWorksheet(0, 2);
    book->DeleteWorksheet(0);
    EXPECT_EQ(book->GetUndoCount(), 0u);
    EXPECT_FALSE(book->Undo());
}

}  // namespace

#pragma once
// The harness behind the helper classes' built-in self-tests (their testTest / Test entries):
// it decides which tests run (by group, speed, crash, leak and known-failure marks), numbers
// them, records their completion and success, and counts the results. It prints nothing.
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class ObjectRef;

class UnitTest : public Object {
public:
    UnitTest(Ref<String> name, uint32_t id) : m_psName(std::move(name)), m_uiID(id) {}

    void SetError_(Ref<String> text) { m_psError = std::move(text); }
    String* GetName() const { return m_psName.get(); }
    uint32_t GetID() const { return m_uiID; }
    String* GetError() const { return m_psError.get(); }

    Ref<String> m_psName;
    uint32_t m_uiID;
    bool m_bCrash = false;
    bool m_bComplete = false;
    bool m_bSuccess = false;
    Ref<String> m_psError;
};

class UnitTestWarning : public Object {
public:
    explicit UnitTestWarning(Ref<String> text) : m_psText(std::move(text)) {}
    String* GetText() const { return m_psText.get(); }

private:
    Ref<String> m_psText;
};

class UnitTestHelper : public Object {
public:
    UnitTestHelper() { Reset(); }

    // Registers a group. False when groups to run are listed and name is not among them;
    // otherwise the group (numbered by its position among all registered groups, from 1) is open.
    bool RegisterGroup(const String* name, uint32_t* outNumber);
    void GroupComplete(uint32_t number);
    // True when the caller is to run the test now. An admitted test is recorded (and stored in
    // holder when given) unless both leak switches are on.
    bool RegisterTestEx(const String* name, bool slow, bool leaking, bool crashing, bool failing, ObjectRef* holder);
    bool RegisterTest(const String* name, ObjectRef* holder);
    bool RegisterSlowTest(const String* name, ObjectRef* holder);
    bool RegisterCrashTest(const String* name, ObjectRef* holder);
    bool RegisterFailTest(const String* name, ObjectRef* holder);
    UnitTest* GetCurrentTest() const;  // the last recorded test; borrowed
    void SetCurrentTestError(const String* text);
    void CurrentTestComplete(bool success);
    // Counts the completion; the test succeeded when success is true and flag is false.
    void TestComplete(UnitTest* test, bool success, bool flag, class UnitTestWarning* warning);
    void TestComplete(UnitTest* test, bool success, bool flag) { TestComplete(test, success, flag, nullptr); }
    bool AllTestsComplete() const;
    bool AnyTestsFailed() const;
    void GetStats(uint32_t* outRecorded, uint32_t* outCrashTests, uint32_t* outCompleted, uint32_t* outSucceeded) const;
    // Drops the engine's shared objects so that they do not count as leaks.
    void CleanupSystemObjects();
    // Gathers the statistics and the debug counters; nothing is printed.
    void OutputTestResults();
    void Reset();

    const Array* GetGroups() const { return m_psaGroups.get(); }
    const Array* GetTests() const { return m_paTests.get(); }
    uint32_t GetCurrentGroupID() const { return m_uiCurrentGroupID; }
    uint32_t GetTestCount() const { return m_uiTests; }
    uint32_t GetCompletedCount() const { return m_uiCompletedTests; }
    uint32_t GetSucceededCount() const { return m_uiSucceededTests; }

    // Switches, set by whoever runs the self-tests.
    Ref<MutableArray> m_pGroupsToTest;  // names of the groups to run; empty: every group
    bool m_bRegisterTestsOnly = false;
    bool m_bFull = false;
    bool m_bVerbose = false;
    bool m_bQuiet = false;
    bool m_bCheckForLeaks = false;
    bool m_bCheckForLeaksAfterGroup = false;
    bool m_bTimeTest = false;
    bool m_bCrashTestsOnly = false;
    int32_t m_b3RunFailingTests = -1;  // -1: marked failing or not; 1: only marked; 0: only unmarked

private:
    uint32_t m_uiCurrentGroupID = 0;
    Ref<MutableArray> m_psaGroups;
    Ref<MutableArray> m_paTests;
    uint32_t m_uiCrashTests = 0;
    uint32_t m_uiTests = 0;
    uint32_t m_uiCompletedTests = 0;
    uint32_t m_uiSucceededTests = 0;
    void* m_pMemorySnapshot = nullptr;
    uint32_t m_dwStartTime = 0;
    uint32_t m_dwEndTime = 0;
    uint32_t m_dwTestStartTime = 0;
};

}  // namespace tsr

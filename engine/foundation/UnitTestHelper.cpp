#include "engine/foundation/UnitTestHelper.h"

#include "engine/foundation/DebugHelper.h"
#include "engine/foundation/EngineDefaults.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Arrays.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/foundation/RirizoReruzu_Strings.h"

namespace tsr {

bool UnitTestHelper::RegisterGroup(const String* name, uint32_t* outNumber) {
    RirizoReruzu::AddObjectToArray(m_psaGroups, const_cast<String*>(name), true);
    if (!RirizoReruzu::IsEmptyArraySafe(m_pGroupsToTest) && RirizoReruzu::FindStringInArray(m_pGroupsToTest, name) < 0)
        return false;
    m_uiCurrentGroupID = m_psaGroups->count();
    if (outNumber) *outNumber = m_uiCurrentGroupID;
    return true;
}

void UnitTestHelper::GroupComplete(uint32_t) { m_uiCurrentGroupID = 0; }

bool UnitTestHelper::RegisterTestEx(const String* name, bool slow, bool leaking, bool crashing, bool failing,
                                    ObjectRef* holder) {
    ++m_uiTests;
    if (crashing && !m_bCrashTestsOnly) {
        ++m_uiCrashTests;
        return false;
    }
    const bool admitted = crashing == m_bCrashTestsOnly && (!slow || m_bRegisterTestsOnly || m_bFull) &&
                          (!m_bCheckForLeaks || !leaking || m_bFull) &&
                          (m_b3RunFailingTests == -1 || failing == (m_b3RunFailingTests == 1));
    if (!admitted) return false;
    if (!(m_bCheckForLeaks && m_bCheckForLeaksAfterGroup)) {
        auto test = make<UnitTest>(RirizoReruzu::newStringWithString(name, true, -1), m_paTests->count() + 1);
        RirizoReruzu::AddObjectToArray(m_paTests, test, true);
        if (holder) holder->SetRef(test);
    }
    return !m_bRegisterTestsOnly;
}

bool UnitTestHelper::RegisterTest(const String* name, ObjectRef* holder) {
    return RegisterTestEx(name, false, false, false, false, holder);
}

bool UnitTestHelper::RegisterSlowTest(const String* name, ObjectRef* holder) {
    return RegisterTestEx(name, true, false, false, false, holder);
}

bool UnitTestHelper::RegisterCrashTest(const String* name, ObjectRef* holder) {
    return RegisterTestEx(name, false, false, true, false, holder);
}

bool UnitTestHelper::RegisterFailTest(const String* name, ObjectRef* holder) {
    return RegisterTestEx(name, false, false, false, true, holder);
}

UnitTest* UnitTestHelper::GetCurrentTest() const { return cast<UnitTest>(RirizoReruzu::GetTail(m_paTests)); }

void UnitTestHelper::SetCurrentTestError(const String* text) {
    if (UnitTest* test = GetCurrentTest()) test->SetError_(const_cast<String*>(text));
}

void UnitTestHelper::CurrentTestComplete(bool success) { TestComplete(GetCurrentTest(), success, false); }

void UnitTestHelper::TestComplete(UnitTest* test, bool success, bool flag, UnitTestWarning*) {
    ++m_uiCompletedTests;
    const bool succeeded = success && !flag;
    if (succeeded) ++m_uiSucceededTests;
    CleanupSystemObjects();
    if (test && !(m_bCheckForLeaks && m_bCheckForLeaksAfterGroup)) {
        test->m_bComplete = true;
        test->m_bSuccess = succeeded;
    }
}

bool UnitTestHelper::AllTestsComplete() const {
    for (const Ref<Object>& element : m_paTests->objects())
        if (!cast<UnitTest>(element.get())->m_bComplete) return false;
    return true;
}

bool UnitTestHelper::AnyTestsFailed() const {
    for (const Ref<Object>& element : m_paTests->objects()) {
        auto* test = cast<UnitTest>(element.get());
        if (test->m_bComplete && !test->m_bSuccess) return true;
    }
    return false;
}

void UnitTestHelper::GetStats(uint32_t* outRecorded, uint32_t* outCrashTests, uint32_t* outCompleted,
                              uint32_t* outSucceeded) const {
    uint32_t completed = 0;
    uint32_t succeeded = 0;
    for (const Ref<Object>& element : m_paTests->objects()) {
        auto* test = cast<UnitTest>(element.get());
        if (!test->m_bComplete) continue;
        ++completed;
        if (test->m_bSuccess) ++succeeded;
    }
    if (outRecorded) *outRecorded = m_paTests->count();
    if (outCrashTests) *outCrashTests = m_uiCrashTests;
    if (outCompleted) *outCompleted = completed;
    if (outSucceeded) *outSucceeded = succeeded;
}

void UnitTestHelper::CleanupSystemObjects() {
    EngineDefaults::CleanupEngineDefaults();
    RirizoReruzu::ReleaseEmptyString();
    RirizoReruzu::ResetDateFormatters();
}

void UnitTestHelper::OutputTestResults() {
    uint32_t recorded = 0, crashTests = 0, completed = 0, succeeded = 0;
    GetStats(&recorded, &crashTests, &completed, &succeeded);
    const uint32_t counters[] = {DebugHelper::get_uiAssertions(), DebugHelper::get_uiUncodeds(),
                                 DebugHelper::get_uiUntesteds(), DebugHelper::get_uiUnreachables()};
    // Gathered for a debugger; the harness has no output of its own.
    (void)counters;
}

void UnitTestHelper::Reset() {
    m_pGroupsToTest = RirizoReruzu::CreateArray();
    m_uiCurrentGroupID = 0;
    m_bRegisterTestsOnly = m_bFull = m_bVerbose = m_bQuiet = false;
    m_bCheckForLeaks = m_bCheckForLeaksAfterGroup = m_bTimeTest = m_bCrashTestsOnly = false;
    m_b3RunFailingTests = -1;
    m_psaGroups = RirizoReruzu::CreateArray();
    m_paTests = RirizoReruzu::CreateArray();
    m_uiCrashTests = m_uiTests = m_uiCompletedTests = m_uiSucceededTests = 0;
    m_pMemorySnapshot = nullptr;
    m_dwStartTime = m_dwEndTime = m_dwTestStartTime = 0;
}

}  // namespace tsr

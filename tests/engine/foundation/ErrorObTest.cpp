#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "engine/foundation/DebugHelper.h"
#include "engine/foundation/EngineDefaults.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/Foundation.h"

using namespace tsr;

TEST(SafeMalloc, GivesUsableBlocks) {
    void* block = SafeMalloc(16);
    ASSERT_NE(block, nullptr);
    std::memset(block, 0xAB, 16);
    std::free(block);
    std::free(SafeMalloc(0));
}

// Run in a child process (below): the sanitizers abort on an impossible allocation unless told
// to let malloc answer null, which must not change for the other tests.
TEST(SafeMallocChild, DISABLED_RaisesOutOfMemory) {
    try {
        SafeMalloc(std::numeric_limits<size_t>::max() - 64);
    } catch (const Exception& e) {
        if (e.name() == "Error" && e.reason() == "Out of memory") std::exit(42);
    }
    std::exit(1);
}

TEST(SafeMalloc, RaisesOutOfMemoryWhenTheAllocatorFails) {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = 0;
    // The child runs the one test whatever shard of the suite this process is.
    const std::string command = std::string(
                                    "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX "
                                    "ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=0 '") +
                                self +
                                "' --gtest_also_run_disabled_tests --gtest_filter=SafeMallocChild.* >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 42);
}

TEST(SafeMalloc, FileSizeAtPathReadsSizeOrZero) {
    const std::string path = std::string(TSR_BINARY_DIR) + "/filesize-probe.bin";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite("12345", 1, 5, f);
    std::fclose(f);
    EXPECT_EQ(FileSizeAtPath(String::fromUTF8(path)), 5u);
    std::remove(path.c_str());
    EXPECT_EQ(FileSizeAtPath(String::fromUTF8(path)), 0u);
    EXPECT_EQ(FileSizeAtPath(nullptr), 0u);
}

TEST(ErrorOb, SetErrorSetsCodeFromMessage) {
    ErrorOb error;
    EXPECT_FALSE(error.HasError());
    error.SetError(u"broken"_s);
    EXPECT_EQ(error.GetErrorCode(), -1);
    EXPECT_TRUE(error.HasError());
    error.SetErrorCode(0x8002);
    EXPECT_EQ(error.GetErrorCode(), 0x8002);
    EXPECT_EQ(error.ErrorString()->u16(), u"broken");

    // An empty or absent message clears even a code set before.
    error.SetError(u""_s);
    EXPECT_EQ(error.GetErrorCode(), 0);
    error.SetErrorCode(7);
    error.SetError(nullptr);
    EXPECT_EQ(error.GetErrorCode(), 0);
    EXPECT_FALSE(error.HasError());
    EXPECT_TRUE(ErrorOb(5).HasError());
}

TEST(ErrorOb, SetErrorExCopiesUnlessTakingOwnership) {
    auto message = MutableString::create(u"first");
    ErrorOb copied;
    copied.SetErrorEx(message, false);
    ErrorOb kept;
    kept.SetErrorEx(message, true);
    message->append(u" edited");
    EXPECT_EQ(copied.ErrorString()->u16(), u"first");
    EXPECT_EQ(kept.ErrorString(), message.get());
}

TEST(ErrorOb, AppendErrorJoinsOrCopies) {
    ErrorOb error;
    auto text = MutableString::create(u"a");
    error.AppendError(text);
    EXPECT_EQ(error.GetErrorCode(), -1);
    EXPECT_NE(error.ErrorString(), text.get());
    error.AppendError(u"b"_s);
    EXPECT_EQ(error.ErrorString()->u16(), u"ab");
    EXPECT_EQ(error.GetErrorCode(), -1);
    // The earlier text object was copied, so it is unchanged.
    EXPECT_EQ(text->u16(), u"a");

    ErrorOb empty;
    empty.AppendError(u""_s);
    EXPECT_EQ(empty.GetErrorCode(), 0);
}

TEST(ErrorOb, RetrieveErrorHandsOverAndClears) {
    ErrorOb coded(0x8000);
    int32_t code = 1;
    EXPECT_EQ(coded.RetrieveError(&code), nullptr);
    EXPECT_EQ(code, 0x8000);
    EXPECT_EQ(coded.GetErrorCode(), 0);
    coded.RetrieveError(&code);
    EXPECT_EQ(code, 0);

    ErrorOb messaged;
    auto message = u"gone"_s;
    messaged.SetError(message);
    Ref<String> taken = messaged.RetrieveError(nullptr);
    EXPECT_EQ(taken.get(), message.get());
    EXPECT_EQ(messaged.ErrorString(), nullptr);
    EXPECT_FALSE(messaged.HasError());
}

TEST(ObjectRef, HolderOperations) {
    ObjectRef holder;
    EXPECT_TRUE(holder.RefIsNull());
    holder.SetRef(Null::null());
    EXPECT_TRUE(holder.RefIsNull());

    auto s = u"x"_s;
    holder.SetRef(s);
    EXPECT_TRUE(holder.RefNotNull());
    EXPECT_EQ(holder.Str(), s.get());
    // The typed reads never hand out an object of another kind.
    EXPECT_EQ(holder.MutableStr(), nullptr);
    EXPECT_EQ(holder.Array(), nullptr);

    holder.ReplaceRef(s);
    EXPECT_EQ(holder.Object(), s.get());
    auto other = MutableArray::create();
    holder.ReplaceRef(other);
    EXPECT_EQ(holder.Array(), other.get());
    EXPECT_EQ(holder.MutableArray(), other.get());

    Ref<Object> taken = holder.TakeObject();
    EXPECT_EQ(taken.get(), other.get());
    EXPECT_TRUE(holder.RefIsNull());

    ObjectRef dated(Date::withTimeIntervalSinceReferenceDate(5));
    Ref<Date> date = dated.TakeDate();
    ASSERT_TRUE(date);
    EXPECT_EQ(date->timeIntervalSinceReferenceDate(), 5);

    ObjectRef stringHolder(MutableString::create(u"m"));
    EXPECT_EQ(stringHolder.TakeMutableStr()->u16(), u"m");
    ObjectRef final(u"d"_s);
    EXPECT_EQ(cast<String>(final.Dereference())->u16(), u"d");
    ObjectRef released(u"r"_s);
    released.ReleaseRef();
    EXPECT_TRUE(released.RefIsNull());
}

TEST(EngineDefaults, SharedInstanceLifecycle) {
    EngineDefaults::CleanupEngineDefaults();
    EXPECT_EQ(EngineDefaults::get_pEngineDefaults(), nullptr);
    EngineDefaults* first = EngineDefaults::GetEngineDefaults();
    EXPECT_EQ(EngineDefaults::GetEngineDefaults(), first);
    EXPECT_EQ(first->GetDefaultClientColorType(), 1);
    first->SetClientColorTypeARGB();
    EXPECT_EQ(EngineDefaults::GetEngineDefaults()->GetDefaultClientColorType(), 2);

    EngineDefaults::CleanupEngineDefaults();
    EXPECT_EQ(EngineDefaults::GetEngineDefaults()->GetDefaultClientColorType(), 1);
    EngineDefaults::GetEngineDefaults()->SetDefaultClientColorType(2);
    EngineDefaults::GetEngineDefaults()->SetClientColorTypeRGBA();
    EXPECT_EQ(EngineDefaults::GetEngineDefaults()->GetDefaultClientColorType(), 1);

    auto replacement = make<EngineDefaults>();
    EngineDefaults::set_pEngineDefaults(replacement);
    EXPECT_EQ(EngineDefaults::GetEngineDefaults(), replacement.get());
    EngineDefaults::CleanupEngineDefaults();

    EXPECT_EQ(EngineDefaults::GetEngineVersion()->u16(), u"v38 branch v5");
    EXPECT_FALSE(EngineDefaults::IsEngineDebug());
}

TEST(DebugHelper, CountersAndSwitches) {
    EXPECT_TRUE(DebugHelper::get_bBreakMajor_());
    DebugHelper::set_uiAssertions(0);
    EXPECT_TRUE(DebugHelper::Assert(true));
    EXPECT_EQ(DebugHelper::get_uiAssertions(), 0u);
    EXPECT_FALSE(DebugHelper::Assert(false));
    DebugHelper::AssertValid(nullptr);
    DebugHelper::AssertValid(Null::null());
    DebugHelper::AssertFalse();
    EXPECT_EQ(DebugHelper::get_uiAssertions(), 3u);

    const uint32_t uncoded = DebugHelper::get_uiUncodeds();
    const uint32_t untested = DebugHelper::get_uiUntesteds();
    const uint32_t unreachable = DebugHelper::get_uiUnreachables();
    DebugHelper::Uncoded(__FILE__, __LINE__);
    DebugHelper::UncodedFreq(__FILE__, __LINE__);
    DebugHelper::Untested(__FILE__, __LINE__);
    DebugHelper::UntestedFreq(__FILE__, __LINE__);
    DebugHelper::Unreachable(__FILE__, __LINE__);
    DebugHelper::Tested(__FILE__, __LINE__);
    DebugHelper::PartiallyUntested(__FILE__, __LINE__);
    EXPECT_EQ(DebugHelper::get_uiUncodeds(), uncoded + 2);
    EXPECT_EQ(DebugHelper::get_uiUntesteds(), untested + 2);
    EXPECT_EQ(DebugHelper::get_uiUnreachables(), unreachable + 1);
    DebugHelper::set_uiAssertions(0);
}

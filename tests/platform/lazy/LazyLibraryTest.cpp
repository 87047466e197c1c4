// The binding behind the entry points of the libraries opened when first called: a slot is set to
// the library's own function, and a library or function that is not there ends the program as the
// dynamic loader would have at its start.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "platform/lazy/LazyLibrary.h"

namespace tsr {
namespace {

// A descriptor over the C library's maths, laid out as the generated ones are.
struct LazyLibraryTestMaths {
    const uint32_t offsets[2] = {0, 4};
    void* slots[2] = {nullptr, nullptr};
    LazyLibrary library;
    LazyLibraryTestMaths(const char* soname, const char* names) : library{soname, names, offsets, slots, 2, nullptr} {}
};

TEST(LazyLibraryBinding, SetsTheSlotToTheLibrarysFunction) {
    LazyLibraryTestMaths maths("libm.so.6", "cos\0sqrt\0");
    void* sqrtFunction = tsrLazyLibraryBind(&maths.library, 1);
    ASSERT_NE(sqrtFunction, nullptr);
    EXPECT_EQ(maths.slots[1], sqrtFunction);
    EXPECT_EQ(maths.slots[0], nullptr) << "only the slot called is bound";
    EXPECT_EQ(reinterpret_cast<double (*)(double)>(sqrtFunction)(2.25), 1.5);
    void* handle = ::dlopen("libm.so.6", RTLD_LAZY | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(sqrtFunction, ::dlsym(handle, "sqrt"));
    ::dlclose(handle);
}

TEST(LazyLibraryBinding, AMissingLibraryOrFunctionEndsTheProgramAsTheLoaderWould) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* soname;
        const char* names;
        uint64_t index;
        const char* message;
    };
    const Case cases[] = {
        {"libtessary-no-such-library.so.1", "cos\0sqrt\0", 0,
         "error while loading shared libraries: libtessary-no-such-library.so.1: cannot open shared object file"},
        {"libm.so.6", "cos\0nosuchfunction\0", 1,
         "error while loading shared libraries: libm.so.6: undefined symbol: nosuchfunction"},
        {"libm.so.6", "cos\0sqrt\0", 2, "libm.so.6: no such slot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const uint32_t offsets[2] = {0, 4};
        void* slots[2] = {nullptr, nullptr};
        LazyLibrary library{c.soname, c.names, offsets, slots, 2, nullptr};
        EXPECT_EXIT(tsrLazyLibraryBind(&library, c.index), ::testing::ExitedWithCode(127), c.message);
    }
}

}  // namespace
}  // namespace tsr

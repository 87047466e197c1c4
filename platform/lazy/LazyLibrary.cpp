#include "platform/lazy/LazyLibrary.h"

#include <dlfcn.h>
#include <errno.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/foundation/MemoryChecking.h"

#if defined(TSR_LEAKS_CHECKED)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

[[noreturn]] void failLazyLibraryBinding(const char* first, const char* second = "", const char* third = "") {
    // The words the dynamic loader uses when a library is missing at start, so that the failure
    // reads the same however late it comes; written with write(2), as no stream may be safe to use
    // from wherever the first call came.
    const char* parts[] = {
        program_invocation_short_name, ": error while loading shared libraries: ", first, second, third, "\n"};
    for (const char* part : parts) {
        size_t length = std::strlen(part);
        while (length > 0) {
            ssize_t written = ::write(STDERR_FILENO, part, length);
            if (written <= 0) break;
            part += written;
            length -= size_t(written);
        }
    }
    std::_Exit(127);
}

}  // namespace

extern "C" void* tsrLazyLibraryBind(tsr::LazyLibrary* library, uint64_t index) {
    // One lock for every library: a first call is rare, and two threads' first calls into one
    // library must open it once.
    static std::mutex bindingLock;
    std::lock_guard<std::mutex> lock(bindingLock);
    if (!library->m_pHandle) {
        // Bound lazily and kept local, as the libraries were when the program named them: their own
        // dependencies load with them, and nothing of theirs is seen by the libraries loaded later.
#if defined(TSR_LEAKS_CHECKED)
        // What the libraries' own initialisers keep for the process (p11-kit's locale, which the
        // HTTP library brings) the checked builds would report as ours.
        __lsan_disable();
#endif
        void* handle = ::dlopen(library->m_pszSoname, RTLD_LAZY | RTLD_LOCAL);
#if defined(TSR_LEAKS_CHECKED)
        __lsan_enable();
#endif
        if (!handle) {
            const char* reason = ::dlerror();
            failLazyLibraryBinding(reason ? reason : library->m_pszSoname);
        }
        library->m_pHandle = handle;
    }
    if (index >= library->m_uCount) failLazyLibraryBinding(library->m_pszSoname, ": no such slot");
    const char* name = library->m_pszNames + library->m_pNameOffsets[index];
    void* function = ::dlsym(library->m_pHandle, name);
    if (!function) failLazyLibraryBinding(library->m_pszSoname, ": undefined symbol: ", name);
    // Later calls jump straight to the function. The slot is one aligned word, so a thread that reads
    // it without the lock sees either this or the way back here, which answers the same.
    __atomic_store_n(&library->m_ppSlots[index], function, __ATOMIC_RELEASE);
    return function;
}

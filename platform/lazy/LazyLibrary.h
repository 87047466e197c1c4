#pragma once

#include <cstdint>

// A system library the program calls but loads only when one of its functions is first called.
// The build writes, for each such library, an entry point under each name the library exports
// that jumps through a slot of its own; a slot first leads here, and is then set to the library's
// own function. A command that never draws, shapes text, decodes a picture or sends a request so
// starts without the dynamic loader mapping and relocating those libraries and the dozens they
// bring with them.
namespace tsr {

struct LazyLibrary {
    // The name the library is loaded by (its soname).
    const char* m_pszSoname;
    // Its functions' names, each ended by a NUL, at m_pNameOffsets[i] for slot i.
    const char* m_pszNames;
    const uint32_t* m_pNameOffsets;
    void** m_ppSlots;
    uint32_t m_uCount;
    // Set under the binding's lock once the library is open.
    void* m_pHandle;
};

}  // namespace tsr

// The library's function for slot `index`, its slot set to it. Called by the generated entry points
// with every argument register saved; a library or function that cannot be found ends the program
// as the dynamic loader would have at its start.
extern "C" void* tsrLazyLibraryBind(tsr::LazyLibrary* library, uint64_t index);

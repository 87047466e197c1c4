#pragma once
// Defines TSR_MEMORY_CHECKED in builds run under a memory checker (the address or memory
// sanitizer). Code that hands out memory past the C++ allocator, or leaves it for the process
// exit to take back, takes the plain road there, so the checker still sees every block.
// TSR_LEAKS_CHECKED is defined where the address sanitizer's leak checker runs at exit (GCC
// names the sanitizer with a macro, clang only through __has_feature).
#if defined(__SANITIZE_ADDRESS__)
#define TSR_MEMORY_CHECKED 1
#define TSR_LEAKS_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define TSR_MEMORY_CHECKED 1
#endif
#if __has_feature(address_sanitizer)
#define TSR_LEAKS_CHECKED 1
#endif
#endif

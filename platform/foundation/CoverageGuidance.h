#pragma once
// TSR_PIXEL_LOOP marks a loop over pixels that a coverage-guided fuzzer need not follow: its
// branches depend on each pixel's value, so their coverage tells the fuzzer nothing about its
// input, while tracing them cost most of a turn of the browser window's tiles. Empty in every
// build without coverage instrumentation (clang names it only through __has_feature).
#if defined(__has_feature)
#if __has_feature(coverage_sanitizer)
#define TSR_PIXEL_LOOP __attribute__((no_sanitize("coverage")))
#endif
#endif
#ifndef TSR_PIXEL_LOOP
#define TSR_PIXEL_LOOP
#endif

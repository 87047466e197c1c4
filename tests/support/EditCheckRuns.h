#pragma once
// Seeded random scripts through an editor's edit check (fuzz/FuzzEditCheck.h), in both of its file
// forms, until the edits reach a count: every script must end without a fault, which names the
// script. CI runs the default count under a fixed seed; TSR_EDIT_CHECK_EDITS asks for more (the long
// runs of fuzz/README.md) and TSR_EDIT_CHECK_SEED for another seed. Prints what each form ran.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "fuzz/FuzzEditCheck.h"
#include "tests/support/Hex.h"

namespace tsr::testing {

inline uint64_t EditCheckSetting(const char* name, uint64_t fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtoull(value, nullptr, 10) : fallback;
}

template <class Run>
void RunSeededEditChecks(const char* firstForm, const char* secondForm, uint64_t defaultEdits, Run run) {
    const uint64_t wanted = EditCheckSetting("TSR_EDIT_CHECK_EDITS", defaultEdits);
    const uint64_t seed = EditCheckSetting("TSR_EDIT_CHECK_SEED", 20270102);
    for (uint8_t form : {0, 1}) {
        const char* name = form ? secondForm : firstForm;
        SCOPED_TRACE(name);
        std::mt19937_64 random(seed + form);
        uint64_t edits = 0, saves = 0, scripts = 0;
        while (edits < wanted) {
            std::vector<uint8_t> script(1 + random() % 160);
            for (uint8_t& b : script) b = uint8_t(random());
            script[0] = form;
            const fuzzing::EditCheckOutcome outcome = run(script.data(), script.size());
            ASSERT_EQ(outcome.fault, "") << "script " << HexText(script.data(), script.size());
            edits += outcome.edits;
            saves += outcome.saves;
            ++scripts;
        }
        std::printf("%s: %llu scripts, %llu edits, %llu saves read back (seed %llu)\n", name,
                    (unsigned long long)scripts, (unsigned long long)edits, (unsigned long long)saves,
                    (unsigned long long)seed);
        std::fflush(stdout);
    }
}

}  // namespace tsr::testing

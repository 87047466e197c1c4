#pragma once
// Seeded random scripts through an editor's edit check (fuzz/FuzzEditCheck.h), in both of its file
// forms, until the edits reach a count: every script must end without a fault, which names the
// script. CI runs the default count under a fixed seed; TSR_EDIT_CHECK_EDITS asks for more (the long
// runs of fuzz/README.md), TSR_EDIT_CHECK_SEED for another seed and TSR_EDIT_CHECK_FORM for that
// form alone. Every Nth save of a form (readEvery, TSR_EDIT_CHECK_READ_EVERY; 0 none) is also kept
// with the listing its script expects, and read by readers of other makers
// (tests/fixtures/editcheck/read_saves.py), which must read that listing; without those readers
// the kept saves are not read, and the run says so. Prints what each form ran.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fuzz/FuzzEditCheck.h"
#include "platform/foundation/Data.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/Hex.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr::testing {

inline uint64_t EditCheckSetting(const char* name, uint64_t fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtoull(value, nullptr, 10) : fallback;
}

// Keeps every Nth save in a folder of its own and has read_saves.py read them, a batch at a time
// (so that a long run keeps few files): counts what was read, and fails the test for a save read
// otherwise than its script expected.
class IndependentSaveReading : public fuzzing::SaveWitness {
public:
    explicit IndependentSaveReading(uint64_t every) : m_every(every) {}

    void Take(const Data* saved, const char* extension, const std::string& expected) override {
        if (m_every == 0 || !m_unavailable.empty() || m_seen++ % m_every != 0) return;
        if (!m_folder) m_folder = std::make_unique<TemporaryFolder>();
        const std::string name = std::to_string(1000000 + m_kept++);
        saved->writeToFile(m_folder->native(name + extension).c_str(), false);
        m_folder->write(name + ".expected", expected);
        if (++m_batch >= kBatch) Read();
    }

    // Reads what is kept and not read yet.
    void Read() {
        if (!m_folder || m_batch == 0) return;
        const ToolRun run =
            RunPythonChecker("'" + FixturePath("editcheck/read_saves.py") + "' '" + m_folder->path().string() + "'");
        if (run.status == kToolMissing) {
            m_unavailable = "the readers of other makers are not installed: " + run.output;
            while (!m_unavailable.empty() && m_unavailable.back() == '\n') m_unavailable.pop_back();
        } else {
            EXPECT_EQ(run.status, 0) << run.output;
            if (run.status == 0) m_read += m_batch;
        }
        m_folder.reset();
        m_batch = 0;
    }

    uint64_t read() const { return m_read; }
    const std::string& unavailable() const { return m_unavailable; }

private:
    static constexpr uint64_t kBatch = 200;
    uint64_t m_every;
    uint64_t m_seen = 0, m_kept = 0, m_batch = 0, m_read = 0;
    std::string m_unavailable;
    std::unique_ptr<TemporaryFolder> m_folder;
};

// The line a check through an editor prints when a form's run ends: what it ran and read, and why
// no other maker's reader read its saves where none did.
inline void PrintEditorCheckRun(const char* form, uint64_t editors, uint64_t edits, uint64_t saves,
                                IndependentSaveReading& reading, uint64_t seed) {
    reading.Read();
    std::printf(
        "%s: %llu editors, %llu edits, %llu saves read back, %llu read by other makers' readers (seed "
        "%llu)%s%s\n",
        form, (unsigned long long)editors, (unsigned long long)edits, (unsigned long long)saves,
        (unsigned long long)reading.read(), (unsigned long long)seed, reading.unavailable().empty() ? "" : ": ",
        reading.unavailable().c_str());
    std::fflush(stdout);
}

template <class Run>
void RunSeededEditChecks(const char* firstForm, const char* secondForm, uint64_t defaultEdits, uint64_t readEvery,
                         Run run) {
    const uint64_t wanted = EditCheckSetting("TSR_EDIT_CHECK_EDITS", defaultEdits);
    const uint64_t seed = EditCheckSetting("TSR_EDIT_CHECK_SEED", 20270102);
    const uint64_t every = EditCheckSetting("TSR_EDIT_CHECK_READ_EVERY", readEvery);
    const char* onlyForm = std::getenv("TSR_EDIT_CHECK_FORM");
    for (uint8_t form : {0, 1}) {
        const char* name = form ? secondForm : firstForm;
        if (onlyForm && *onlyForm && std::string(onlyForm) != name) continue;
        SCOPED_TRACE(name);
        std::mt19937_64 random(seed + form);
        IndependentSaveReading reading(every);
        uint64_t edits = 0, saves = 0, scripts = 0;
        while (edits < wanted) {
            std::vector<uint8_t> script(1 + random() % 160);
            for (uint8_t& b : script) b = uint8_t(random());
            script[0] = form;
            const fuzzing::EditCheckOutcome outcome = run(script.data(), script.size(), &reading);
            ASSERT_EQ(outcome.fault, "") << "script " << HexText(script.data(), script.size());
            edits += outcome.edits;
            saves += outcome.saves;
            ++scripts;
        }
        reading.Read();
        std::printf(
            "%s: %llu scripts, %llu edits, %llu saves read back (seed %llu), %llu read by other makers' "
            "readers%s%s\n",
            name, (unsigned long long)scripts, (unsigned long long)edits, (unsigned long long)saves,
            (unsigned long long)seed, (unsigned long long)reading.read(), reading.unavailable().empty() ? "" : ": ",
            reading.unavailable().c_str());
        std::fflush(stdout);
    }
}

}  // namespace tsr::testing

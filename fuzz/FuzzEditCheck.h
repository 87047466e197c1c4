#pragma once
// What the edit checks of the editors' file forms share (FuzzWordEdit.h, FuzzSheetEdit.h,
// FuzzSlideEdit.h): the outcome of a script, and the run of one. An input's first byte's low bit
// chooses the check's second file form; the rest is the script, at most 64 edits of it, each
// followed by the check of the model against the script's record, and a save read back at the end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzEditScript.h"
#include "platform/foundation/Data.h"

namespace tsr::fuzzing {

// Where a check hands each save, with the listing its script expects a reader of another maker to
// read from it (tests/fixtures/editcheck/read_saves.py says the form of each listing): the seeded
// runs of tests/support/EditCheckRuns.h keep some for such a reader; the fuzz targets give none.
struct SaveWitness {
    virtual ~SaveWitness() = default;
    virtual void Take(const Data* saved, const char* extension, const std::string& expected) = 0;
};

struct EditCheckOutcome {
    uint32_t edits = 0;  // edits applied (each one checked against the model)
    uint32_t saves = 0;  // saves read back and checked
    std::string fault;  // empty when every check held
};

// Check provides Start(bool secondForm) (false when it cannot begin), Edit(EditScript&),
// Compare(const std::string& when) and SaveAndReadBack(const std::string& when), and reports
// through the outcome it is given.
template <class Check>
EditCheckOutcome RunEditCheck(const uint8_t* data, size_t size, SaveWitness* witness = nullptr) {
    Check check;
    check.m_witness = witness;
    EditCheckOutcome& outcome = check.m_outcome;
    if (size == 0 || size > 4096) return outcome;
    EditScript script(data + 1, size - 1);
    if (!check.Start((data[0] & 1) != 0)) return outcome;
    check.Compare("before the first edit");
    // At most 64 edits: a script's length, not its edits, is the fuzzer's to grow.
    for (uint32_t step = 0; step < 64 && !script.AtEnd() && outcome.fault.empty(); ++step) {
        check.Edit(script);
        ++outcome.edits;
        if (outcome.fault.empty()) check.Compare("after edit " + std::to_string(step));
    }
    if (outcome.fault.empty()) check.SaveAndReadBack("at the end");
    return outcome;
}

// The part of a check that reports: the first fault stands.
struct EditCheckReport {
    void fail(const std::string& what) {
        if (m_outcome.fault.empty()) m_outcome.fault = what;
    }

    // A save's bytes read again (read takes them and gives the document or none), compared, and
    // then the document the check goes on with; the witness, when there is one, gets the bytes
    // and the listing expected of them.
    template <class Document, class Read, class CompareRead>
    void TakeSave(const std::string& when, const Data* saved, Read read, CompareRead compare, Ref<Document>* current,
                  const char* extension, const std::string& expected) {
        if (!saved) return fail(when + ": the save failed");
        if (m_witness) m_witness->Take(saved, extension, expected);
        Ref<Document> back = read(saved);
        if (!back) return fail(when + ": the save did not read back");
        ++m_outcome.saves;
        compare(back.get(), when + ", read back");
        *current = back;
    }

    EditCheckOutcome m_outcome;
    SaveWitness* m_witness = nullptr;
};

}  // namespace tsr::fuzzing

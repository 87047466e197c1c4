#pragma once
// Why a reader refused a file or left part of it out, in words a user can act on: the kind of
// failure and one sentence that names the part of the file and the cause ("xl/worksheets/sheet1.xml
// does not decompress (CRC mismatch)"). A reader keeps the first problem it meets: later ones
// usually follow from it.
#include <cstdint>
#include <string>

#include "platform/foundation/Exception.h"

namespace tsr {

struct ReadProblem {
    enum class Kind : uint8_t {
        None,
        Damaged,  // the file breaks its format
        Unsupported,  // the file is sound but uses something this reader does not read (or a cap)
        OutOfMemory,  // an allocation failed while reading
    };

    Kind kind = Kind::None;
    std::string text;

    explicit operator bool() const { return kind != Kind::None; }
    // Keeps the problem unless one is already kept.
    void Note(Kind newKind, std::string newText) {
        if (kind != Kind::None) return;
        kind = newKind;
        text = std::move(newText);
    }
    void Note(const ReadProblem& other) {
        if (other) Note(other.kind, other.text);
    }
};

// A problem raised through code that cannot return one, caught where the read is decided.
class ReadProblemException : public Exception {
public:
    ReadProblemException(ReadProblem::Kind kind, std::string text)
        : Exception("Read Error", text), m_problem{kind, std::move(text)} {}
    const ReadProblem& problem() const noexcept { return m_problem; }

private:
    ReadProblem m_problem;
};

// Whether a caught exception is an allocation that failed: the engine's "Out of memory" or the
// C++ allocator's.
bool IsOutOfMemoryException(const std::exception& e);

}  // namespace tsr

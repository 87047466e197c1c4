/*
 * Converts shape-type numbers to and from the MSOSPT numbering and turns motion path text into a
 * TessaryPath. The number conversions keep no state: one pair works from tables, the other from
 * ranges with fixed offsets, and numbers without a counterpart get a fallback value. Several
 * source numbers can share one result, so a round trip need not give back the number it began
 * with. The path reader goes through the text once: a letter selects a command, the numbers after
 * it are collected, and a full set adds one segment.
 */
#include "engine/drawing/officeart/OfficeBinaryReaderWriter.h"

#include <charconv>
#include <string>

#include "engine/drawing/objects/TessaryPathPoint.h"
#include "platform/foundation/String.h"

namespace tsr {

// clang-format off
namespace {

// MSOSPT of the shape-type codes 3 ... 27.
constexpr int32_t kMSOSPTOfShapeType[] = {
    20, 34, 38, 3, 5, 202, 7, 0, 4, 56, 9, 10, 0,       // 3 line ... 15 other preset
    13, 68, 69, 103, 102, 55, 77, 94, 79, 63, 73, 183,  // 16 right arrow ... 27 sun
};

struct MSOSPTShapeTypePair {
    int32_t msospt;
    int32_t shapeType;
};

// A separate list, not the table above reversed, since several numbers share a code: 20 and 32
// both come back as 3, while 3 is written as 20.
constexpr MSOSPTShapeTypePair kShapeTypeOfMSOSPT[] = {
    {1, 8}, {2, 8}, {3, 6}, {4, 11}, {5, 7}, {6, 7}, {7, 9}, {9, 13}, {10, 14}, {13, 16}, {20, 3}, {32, 3},
    {33, 4}, {34, 4}, {38, 5}, {55, 21}, {56, 12}, {63, 25}, {68, 17}, {69, 18}, {73, 26}, {75, 8}, {77, 22},
    {79, 24}, {94, 23}, {102, 20}, {103, 19}, {183, 27},
};

}  // namespace
// clang-format on

int32_t OfficeBinaryReaderWriter::MSOSPTFromShapeType(int32_t shapeType) {
    // The table has 25 entries for the codes 3 to 27, so this test also keeps the index inside it.
    if (shapeType < 3 || shapeType > 27) return 0;
    return kMSOSPTOfShapeType[shapeType - 3];
}

int32_t OfficeBinaryReaderWriter::ShapeTypeFromMSOSPT(int32_t msospt) {
    for (const auto& pair : kShapeTypeOfMSOSPT)
        if (pair.msospt == msospt) return pair.shapeType;
    // Every number without a pair ends as the code for other presets.
    return 15;
}

// The order of the tests matters, since each range relies on the earlier ones having returned. 5
// gives 49, 60 gives 96 and 176 gives 172; the gaps between the ranges give 44.
int32_t OfficeBinaryReaderWriter::TsrShapeTypeFromMSOSPT(int32_t m) {
    if (m < 0 || m > 202) return 0;
    if (m == 0) return 1;
    if (m == 1) return 44;
    if (m <= 23) return m + 44;
    if (m <= 31) return 44;
    // Has to stand before the range below, which would make it 94.
    if (m == 58) return 39;
    if (m <= 135) return m + 36;
    if (m <= 139) return 44;
    if (m == 140) return 91;
    if (m <= 175) return 44;
    // Tested first for the same reason: the next range would answer 183.
    if (m == 187) return 36;
    if (m <= 200) return m - 4;
    return m == 201 ? 44 : 45;
}

int32_t OfficeBinaryReaderWriter::MSOSPTFromTsrShapeType(int32_t t) {
    if (t < 1 || t > 196) return 0;
    if (t == 2) return 11;
    if (t == 3) return 12;
    if (t <= 43) return 0;  // 1 as well
    if (t == 44) return 1;
    if (t == 45) return 202;
    // These ranges undo the offsets of TsrShapeTypeFromMSOSPT: 49 gives 5, 68 gives 32 and 172
    // gives 176.
    if (t <= 67) return t - 44;
    if (t <= 171) return t - 36;
    return t + 4;
}

namespace {

enum class MotionPathCommand { none, move, line, cubic, closed };

size_t motionPathNumbersFor(MotionPathCommand command) {
    switch (command) {
        case MotionPathCommand::move:
        case MotionPathCommand::line: return 2;
        case MotionPathCommand::cubic: return 6;
        default: return 0;
    }
}

// What the C library's conversion would make of the text, in the C locale whatever the user's: the
// longest number at its start, 0 when there is none.
double motionPathNumber(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars does not accept a leading plus sign, so it is stepped over.
    if (first != last && *first == '+') ++first;
    double value = 0;
    if (std::from_chars(first, last, value).ec != std::errc()) return 0;
    return value;
}

bool isMotionPathNumberCharacter(char16_t c, bool inNumber) {
    // An e counts only inside a number, as in 1e3; elsewhere it must stay free to be the end
    // command.
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || (inNumber && (c == u'e' || c == u'E'));
}

}  // namespace

Ref<TessaryPath> OfficeBinaryReaderWriter::ReadAndCreatePath(const String* text) {
    auto path = make<TessaryPath>();
    // Text that does not begin with a move answers an empty path, not null.
    if (!text || text->empty() || (text->view()[0] != u'm' && text->view()[0] != u'M')) return path;
    // Every command takes six numbers at the most: more than that is surplus with no command to
    // take it, and is dropped.
    double pending[6] = {};
    size_t pendingCount = 0;
    MotionPathCommand command = MotionPathCommand::none;
    bool inNumber = false;
    std::string number;

    auto endNumber = [&] {
        // Called for every separator, so a run of spaces ends a number only once.
        if (!inNumber) return;
        inNumber = false;
        const double value = motionPathNumber(number);
        number.clear();
        if (pendingCount < std::size(pending)) pending[pendingCount++] = value;
        // With no command the needed count is 0 while at least one number is pending, so stray
        // numbers never add a segment.
        if (pendingCount != motionPathNumbersFor(command)) return;
        const double* p = pending;
        if (command == MotionPathCommand::move) path->MoveToPoint(p[0], p[1]);
        else if (command == MotionPathCommand::line) path->LineToPoint(p[0], p[1]);
        else path->CubicBezToPoint(p[0], p[1], p[2], p[3], p[4], p[5]);
        pendingCount = 0;
        // A letter serves one set of numbers: in "L 1 1 2 2 " the second pair adds nothing.
        command = MotionPathCommand::none;
    };

    for (char16_t c : text->view()) {
        if (command == MotionPathCommand::closed) {
            path->Close();
            continue;
        }
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (command == MotionPathCommand::none && !inNumber && letter) {
            // Setting bit 0x20 folds upper case into lower, so "M" and "m" are the same command
            // and coordinates are passed on as they stand.
            switch (c | 0x20) {
                case u'm': command = MotionPathCommand::move; break;
                case u'l': command = MotionPathCommand::line; break;
                case u'c': command = MotionPathCommand::cubic; break;
                case u'z':
                case u'e':
                    path->Close();
                    command = MotionPathCommand::closed;
                    break;
                default: continue;
            }
            // Numbers read before the command belong to none: they are dropped.
            pendingCount = 0;
            continue;
        }
        if (isMotionPathNumberCharacter(c, inNumber)) {
            inNumber = true;
            number.push_back(char(c));
            continue;
        }
        // In "M 0 0 L 1 1 E" the space after the second 0 completes the move and frees the state
        // for the L.
        endNumber();
    }
    return path;
}

}  // namespace tsr

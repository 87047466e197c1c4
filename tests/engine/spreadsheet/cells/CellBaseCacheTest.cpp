#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/CellBase.h"
#include "platform/foundation/Date.h"

using namespace tsr;

namespace {

// A value whose hooks answer what the test sets, report a given error, and count their calls.
class ScriptedValue : public CellBase {
public:
    explicit ScriptedValue(Worksheet* worksheet) : CellBase(worksheet) {}

    int32_t errorCode = 0;
    int32_t baseType = CellTypeNumber;
    double number = 0.0;
    bool logical = false;
    bool strictNegates = true;  // else both number requests answer the same
    Ref<Date> date;
    int calls = 0;

    int32_t DoGetBaseType(MutableArray*, WorksheetError*) override {
        ++calls;
        return baseType;
    }
    Ref<String> newDoGetValue(CellFormat*, bool, MutableArray*, uint32_t, uint32_t, WorksheetError* error) override {
        ++calls;
        error->SetErrorType(errorCode);
        return String::literal(u"text");
    }
    double DoGetNumberValue(MutableArray*, uint32_t, uint32_t, bool textIsInvalid, WorksheetError* error) override {
        ++calls;
        error->SetErrorType(errorCode);
        return textIsInvalid && strictNegates ? -number : number;
    }
    Ref<Date> DoGetDateValue(MutableArray*, uint32_t, uint32_t, WorksheetError* error) override {
        ++calls;
        error->SetErrorType(errorCode);
        return date;
    }
    bool DoGetLogicalValue(MutableArray*, uint32_t, uint32_t, WorksheetError* error) override {
        ++calls;
        error->SetErrorType(errorCode);
        return logical;
    }
};

// Asks every kind once and returns the errors each request reported, in a fixed order.
struct Answers {
    int32_t type;
    Ref<String> text;
    double lenient;
    double strict;
    Ref<Date> date;
    bool logical;
    int32_t errors[5];
};

Answers AskAll(CellBase* value) {
    Answers answers{};
    answers.type = value->GetBaseType(nullptr, nullptr);
    WorksheetError errors[5];
    answers.text = value->newValue(nullptr, false, nullptr, 0, 0, &errors[0]);
    answers.lenient = value->GetNumberValue(nullptr, 0, 0, false, &errors[1]);
    answers.strict = value->GetNumberValue(nullptr, 0, 0, true, &errors[2]);
    answers.date = value->GetDateValue(nullptr, 0, 0, &errors[3]);
    answers.logical = value->GetLogicalValue(nullptr, 0, 0, &errors[4]);
    for (int i = 0; i < 5; ++i) answers.errors[i] = errors[i].GetErrorType();
    return answers;
}

}  // namespace

// Error codes and base types are kept in narrow fields with a wider store for what does not fit:
// every width, its edges and both signs must come back exactly, from the cache, until cleared.
TEST(CellBaseCacheTest, CachedAnswersReplayEveryCodeAndTypeExactly) {
    struct Case {
        int32_t errorCode;
        int32_t baseType;
    };
    const Case cases[] = {
        {WorksheetError::ErrorNone, CellBase::CellTypeNumber},
        {WorksheetError::ErrorNA, CellBase::CellTypeError},
        {14, 127},
        {15, 128},
        {WorksheetError::ErrorCircular, CellBase::CellTypeFormula},
        {-1, -127},
        {INT32_MIN, -128},
        {1000000, INT32_MAX},
    };
    Ref<Worksheet> sheet = make<Worksheet>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errorCode);
        auto value = make<ScriptedValue>(sheet.get());
        value->errorCode = c.errorCode;
        value->baseType = c.baseType;
        value->number = 4.5;
        value->logical = true;
        value->date = make<Date>(1000.0);

        const Answers first = AskAll(value);
        EXPECT_EQ(value->calls, 6);
        const Answers again = AskAll(value);
        EXPECT_EQ(value->calls, 6);  // all from the cache
        for (const Answers* answers : {&first, &again}) {
            EXPECT_EQ(answers->type, c.baseType);
            EXPECT_EQ(answers->lenient, 4.5);
            EXPECT_EQ(answers->strict, -4.5);
            EXPECT_EQ(answers->date.get(), value->date.get());
            EXPECT_TRUE(answers->logical);
            for (int32_t error : answers->errors) EXPECT_EQ(error, c.errorCode);
        }

        // Cleared, each kind is asked afresh and sees the value's new state.
        value->ClearCache();
        value->errorCode = WorksheetError::ErrorValue;
        value->baseType = CellBase::CellTypeText;
        value->logical = false;
        value->date = nullptr;
        const Answers fresh = AskAll(value);
        EXPECT_EQ(value->calls, 12);
        EXPECT_EQ(fresh.type, CellBase::CellTypeText);
        EXPECT_FALSE(fresh.logical);
        EXPECT_EQ(fresh.date, nullptr);
        for (int32_t error : fresh.errors) EXPECT_EQ(error, WorksheetError::ErrorValue);
    }
}

// An unset base type is not an answer: it is asked again every time.
TEST(CellBaseCacheTest, UnsetBaseTypeIsNotCached) {
    auto value = make<ScriptedValue>(nullptr);
    value->baseType = CellBase::BaseTypeUnset;
    EXPECT_EQ(value->GetBaseType(nullptr, nullptr), CellBase::BaseTypeUnset);
    EXPECT_EQ(value->GetBaseType(nullptr, nullptr), CellBase::BaseTypeUnset);
    EXPECT_EQ(value->calls, 2);
}

// The two number requests share one slot when they agree: each must still come back bit for
// bit (a zero keeps its sign, a NaN its payload), whichever was asked first.
TEST(CellBaseCacheTest, BothNumberRequestsComeBackExactlyInEitherOrder) {
    struct Case {
        double number;
        bool strictNegates;
        bool strictFirst;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {4.5, true, false}, {4.5, true, true}, {4.5, false, false}, {4.5, false, true},
        {0.0, true, false}, {0.0, true, true}, {nan, true, false},  {nan, false, true},
    };
    auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.number << " negates " << c.strictNegates << " first " << c.strictFirst);
        auto value = make<ScriptedValue>(nullptr);
        value->number = c.number;
        value->strictNegates = c.strictNegates;
        const double lenientWanted = c.number;
        const double strictWanted = c.strictNegates ? -c.number : c.number;
        for (int round = 0; round < 2; ++round) {
            double lenient = 0.0;
            double strict = 0.0;
            if (c.strictFirst) {
                strict = value->GetNumberValue(nullptr, 0, 0, true, nullptr);
                lenient = value->GetNumberValue(nullptr, 0, 0, false, nullptr);
            } else {
                lenient = value->GetNumberValue(nullptr, 0, 0, false, nullptr);
                strict = value->GetNumberValue(nullptr, 0, 0, true, nullptr);
            }
            EXPECT_TRUE(same(lenient, lenientWanted));
            EXPECT_TRUE(same(strict, strictWanted));
            EXPECT_EQ(value->calls, 2);  // the second round from the cache
        }
    }
}

// The uncached text is the cached one's text and error, read from the cache when there is one,
// and never left behind.
TEST(CellBaseCacheTest, UncachedTextLeavesNothingBehind) {
    auto value = make<ScriptedValue>(nullptr);
    value->errorCode = WorksheetError::ErrorNA;
    WorksheetError first;
    EXPECT_EQ(value->newValueUncached(nullptr, nullptr, 0, 0, &first)->u16(), u"text");
    EXPECT_EQ(first.GetErrorType(), WorksheetError::ErrorNA);
    EXPECT_EQ(value->calls, 1);
    value->newValueUncached(nullptr, nullptr, 0, 0, nullptr);
    EXPECT_EQ(value->calls, 2);
    value->newValue(nullptr, false, nullptr, 0, 0, nullptr);
    EXPECT_EQ(value->calls, 3);  // nothing was cached before
    WorksheetError replay;
    EXPECT_EQ(value->newValueUncached(nullptr, nullptr, 0, 0, &replay)->u16(), u"text");
    EXPECT_EQ(replay.GetErrorType(), WorksheetError::ErrorNA);
    EXPECT_EQ(value->calls, 3);  // the cached text
}

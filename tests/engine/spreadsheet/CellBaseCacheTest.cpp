#include <gtest/gtest.h>

#include <cstdint>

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
        return textIsInvalid ? -number : number;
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
        {0, CellBase::CellTypeNumber},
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
        value->errorCode = 3;
        value->baseType = CellBase::CellTypeText;
        value->logical = false;
        value->date = nullptr;
        const Answers fresh = AskAll(value);
        EXPECT_EQ(value->calls, 12);
        EXPECT_EQ(fresh.type, CellBase::CellTypeText);
        EXPECT_FALSE(fresh.logical);
        EXPECT_EQ(fresh.date, nullptr);
        for (int32_t error : fresh.errors) EXPECT_EQ(error, 3);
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

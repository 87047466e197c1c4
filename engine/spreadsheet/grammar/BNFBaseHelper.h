#pragma once
// The number, date and time grammars, their creators and the cookies through which the date and
// time creators report the format type a text was written in.
#include <cstdint>

#include "engine/spreadsheet/grammar/BNFNode.h"
#include "platform/foundation/Date.h"

namespace tsr {

class DateCreatorCookie : public BNFCreateObjectCookie {
public:
    explicit DateCreatorCookie(int32_t* slot) : m_peDateFormatType(slot) {}
    int32_t* m_peDateFormatType;
};

class TimeCreatorCookie : public BNFCreateObjectCookie {
public:
    explicit TimeCreatorCookie(int32_t* slot) : m_peTimeFormatType(slot) {}
    int32_t* m_peTimeFormatType;
};

// A date from a match of the date grammar, read in the date order and the caller's format type.
class DateCreator : public ObjectCreator {
public:
    Ref<Object> CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override;
};

// A time of day on 31 December 1899 from a match of the time grammar.
class TimeCreator : public ObjectCreator {
public:
    Ref<Object> CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override;
};

// A number object of the matched text.
class NumberCreator : public ObjectCreator {
public:
    Ref<Object> CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override;
};

namespace BNFBaseHelper {

// Number: an optional sign, then digits with the locale's decimal separator and a digit on at
// least one side of it, or digits alone; whitespace may precede it but never stand inside it.
// Matches at the start of a text and leaves the rest unread. No creator attached.
Ref<BNFNode> CreateBNFNumber();
// Dates in the locale's separators; withSingle also accepts a lone four-digit year or a day.
Ref<BNFNode> CreateBNFDate(bool withSingle);
// Times with hours, minutes, seconds and AM/PM; withSingle also accepts a lone hour.
Ref<BNFNode> CreateBNFTime(bool withSingle);

// Adds to a grammar's date alternatives the forms with the month's English name, full or in three
// letters and in any case, between the day and an optional year: "31-Jan-2020", "31/jan/20",
// "31 January 2020", "31-Jan". The parts are separated by either date separator or by blanks.
void AddMonthNameDateForms(BNFNode* dates, const Ref<BNFNode>& day, const Ref<BNFNode>& year);

Ref<Date> DateFromText(const String* text, BNFBase* grammar, int32_t* dateFormatType);
Ref<Date> TimeFromText(const String* text, BNFBase* grammar, int32_t* timeFormatType);
Ref<Object> NumberFromText(const String* text, BNFBase* grammar);

// The value of the digits of a text (leading whitespace skipped, saturating at the 32-bit limit).
int32_t IntegerOfText(const String* text);

}  // namespace BNFBaseHelper

}  // namespace tsr

/*
 * Pins down the shared list of function handlers and the catalogue it is filled from: order, size,
 * look-ups by number and by name, and the group lists a picker shows. The registry is static
 * state. CleanUp drops it, AddFunctions or the next look-up builds it again, and set_pFunctions
 * swaps in another list, so the tests that install their own list drop it with CleanUp before they
 * finish. Name look-ups are checked against a plain scan under several locales. The last tests
 * compare single rows of the function table with the handlers they lead to.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/CellType.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"
#include "engine/spreadsheet/functions/FunctionCatalogue.h"
#include "engine/spreadsheet/functions/FunctionGroup.h"
#include "engine/spreadsheet/functions/FunctionHandler.h"
#include "platform/foundation/Null.h"
#include "platform/foundation/TextServices.h"
#include "tests/support/EngineText.h"

using namespace tsr;

namespace {

using tsr::testing::Text;

// Reads the names in list order, so callers can check sorting as well as content. It takes lists
// of functions and lists of groups alike.
std::vector<std::u16string> Names(MutableArray* list) {
    std::vector<std::u16string> names;
    for (const Ref<Object>& entry : list->objects()) {
        // An entry of neither type is skipped without a failure, so the result can be shorter than
        // the list.
        if (auto* details = cast<FunctionDetails>(entry.get())) names.push_back(Text(details->GetName()));
        else if (auto* group = cast<FunctionGroup>(entry.get())) names.push_back(Text(group->GetName()));
    }
    return names;
}

TEST(FunctionRegistry, HoldsEveryKnownNameInRegistrationOrder) {
    // Entries left by an earlier test would shift the positions checked below, and AddFunctions
    // does not refill a registry that exists.
    FunctionHandler::CleanUp();
    EXPECT_EQ(FunctionHandler::get_pFunctions(), nullptr);
    FunctionHandler::AddFunctions();
    MutableArray* functions = FunctionHandler::get_pFunctions();
    // An assertion that stops the test, because the following lines read through this pointer.
    ASSERT_NE(functions, nullptr);
    ASSERT_EQ(functions->count(), 344u);
    // Captures the variable functions by reference, not the list it points to now. After functions
    // is set to the rebuilt list further down, the same lambda reads that one.
    auto at = [&](uint32_t i) { return cast<FunctionHandler>(functions->objectAtIndex(i)); };
    EXPECT_EQ(Text(at(0)->GetName()), u"COUNT");
    EXPECT_EQ(at(0)->GetFunction(), 50);
    EXPECT_EQ(Text(at(155)->GetName()), u"OCT2BIN");
    EXPECT_EQ(Text(at(156)->GetName()), u"AVERAGEIF");
    EXPECT_EQ(Text(at(338)->GetName()), u"DSTDEVP");
    EXPECT_EQ(at(338)->GetFunction(), 2009);
    // Functions of later versions come after the database functions.
    EXPECT_EQ(Text(at(339)->GetName()), u"BASE");
    // The last position: 344 entries run from index 0 to 343.
    EXPECT_EQ(Text(at(343)->GetName()), u"XMATCH");
    // Working handlers placed among the unimplemented names.
    EXPECT_EQ(Text(at(159)->GetName()), u"SUMIFS");
    EXPECT_EQ(Text(at(160)->GetName()), u"ERROR.TYPE");
    EXPECT_EQ(Text(at(161)->GetName()), u"NA");
    EXPECT_EQ(Text(at(163)->GetName()), u"FIXED");
    EXPECT_EQ(Text(at(164)->GetName()), u"TRANSPOSE");
    EXPECT_EQ(Text(at(165)->GetName()), u"TYPE");

    // After CleanUp the next lookup rebuilds the same order.
    std::vector<std::u16string> before;
    // Keeps the names as separate strings, since the list they come from is dropped on the next
    // line.
    for (uint32_t i = 0; i < functions->count(); ++i) before.push_back(Text(at(i)->GetName()));
    FunctionHandler::CleanUp();
    EXPECT_EQ(FunctionHandler::get_pFunctions(), nullptr);
    // No AddFunctions call here: the look-up by number itself has to build the registry that was
    // just dropped.
    ASSERT_NE(FunctionHandler::FindFunctionHandler(250), nullptr);
    functions = FunctionHandler::get_pFunctions();
    ASSERT_EQ(functions->count(), 344u);
    for (uint32_t i = 0; i < functions->count(); ++i) EXPECT_EQ(Text(at(i)->GetName()), before[i]) << i;
}

// Counts the entries by group, so a name that slips from working to merely known, or the other
// way, changes both totals even when the list keeps its length.
TEST(FunctionRegistry, EveryWorkingEntryHasItsFamilysHandler) {
    FunctionHandler::CleanUp();
    FunctionHandler::AddFunctions();
    MutableArray* functions = FunctionHandler::get_pFunctions();
    uint32_t working = 0;
    for (const Ref<Object>& entry : functions->objects()) {
        auto* handler = cast<FunctionHandler>(entry.get());
        ASSERT_NE(handler, nullptr);
        if (handler->GetFunctionGroup() != FunctionHandler::GroupUnimplemented) ++working;
    }
    // 330 working handlers and 14 names that are only known.
    EXPECT_EQ(working, 330u);
    EXPECT_EQ(functions->count() - working, 14u);
    // These three numbers have a working entry and a later one in the unimplemented group, whose
    // code is 9. The look-up has to answer the working one.
    for (int32_t id : {42, 81, 424}) EXPECT_NE(FunctionHandler::FindFunctionHandler(id)->GetFunctionGroup(), 9) << id;
    EXPECT_EQ(FunctionHandler::FindFunctionHandler(42)->GetFunctionGroup(), FunctionHandler::GroupString);
    EXPECT_EQ(FunctionHandler::FindFunctionHandler(81)->GetFunctionGroup(), FunctionHandler::GroupGeneral);
    EXPECT_EQ(FunctionHandler::FindFunctionHandler(424)->GetFunctionGroup(), FunctionHandler::GroupStatistical);
}

// Finds the first entry with the number by walking the list, then expects the look-ups by number
// and by name to return that very object, not just an equal one.
TEST(FunctionRegistry, LookupsAnswerTheFirstRegistration) {
    struct Case {
        const char16_t* name;
        int32_t id;
    };
    // Each is registered twice: the first entry is the one that counts.
    for (Case c : {Case{u"FIXED", 42}, Case{u"ADDRESS", 81}, Case{u"CORREL", 424}}) {
        FunctionHandler* byId = FunctionHandler::FindFunctionHandler(c.id);
        ASSERT_NE(byId, nullptr) << String::literal(c.name)->toUTF8();
        // Fetched after the look-up above, which builds the registry if there is none yet.
        MutableArray* functions = FunctionHandler::get_pFunctions();
        int32_t first = -1;
        // The condition first < 0 ends the walk at the first match, so a later duplicate cannot
        // overwrite the position.
        for (uint32_t i = 0; i < functions->count() && first < 0; ++i)
            if (cast<FunctionHandler>(functions->objectAtIndex(i))->GetFunction() == c.id)
                first = static_cast<int32_t>(i);
        EXPECT_EQ(byId, functions->objectAtIndex(static_cast<uint32_t>(first)));
        // The working entries of these names lie before index 156. The second FIXED sits at 163,
        // so a look-up that answered it would fail here.
        EXPECT_LT(first, 156);
        EXPECT_EQ(FunctionHandler::FindFunctionHandlerByName(String::literal(c.name).get()), byId);
    }
    // Names match in any mix of letter case.
    EXPECT_EQ(FunctionHandler::FindFunctionHandlerByName(String::literal(u"fIxEd").get()),
              FunctionHandler::FindFunctionHandler(42));
    EXPECT_EQ(FunctionHandler::FindFunctionHandlerByName(String::literal(u"error.type").get()),
              FunctionHandler::FindFunctionHandler(59));
}

// Functions such as VLOOKUP, number 55, are computed by the formula node, so they have no entry
// here although their names are valid in formulas.
TEST(FunctionRegistry, UnknownIdsAndNamesAndTheBuiltInsHaveNoHandler) {
    for (int32_t id : {27, 31, 54, 55, 56, 103, 104, -1, 3000, 257})
        EXPECT_EQ(FunctionHandler::FindFunctionHandler(id), nullptr) << id;
    // The name with a space at its end shows that look-ups do not trim. The empty name finds
    // nothing because no standard entry has an empty name.
    for (const char16_t* name : {u"PI", u"VLOOKUP", u"NOSUCH", u"", u"SUM "})
        EXPECT_EQ(FunctionHandler::FindFunctionHandlerByName(String::literal(name).get()), nullptr)
            << String::literal(name)->toUTF8();
    EXPECT_EQ(FunctionHandler::FindFunctionHandlerByName(nullptr), nullptr);
}

// A name that is only known still has a handler, so that a formula using it can be kept. Any
// evaluation through that handler reports the name error.
TEST(FunctionRegistry, UnimplementedNamesAreKnownButShowNameError) {
    for (const char16_t* name : {u"ERROR", u"GETPIVOTDATA", u"CUBEVALUE", u"CUBESET", u"CUBEMEMBER"}) {
        FunctionHandler* handler = FunctionHandler::FindFunctionHandlerByName(String::literal(name).get());
        ASSERT_NE(handler, nullptr) << String::literal(name)->toUTF8();
        EXPECT_EQ(handler->GetFunctionGroup(), FunctionHandler::GroupUnimplemented);
        EXPECT_EQ(Text(handler->GetDescription()), u"NOT IMPLEMENTED");
        // Starts at a value other than 0, so the check below proves that GetType wrote to it.
        int32_t display = 5;
        EXPECT_EQ(handler->GetType(nullptr, nullptr, nullptr, &display, nullptr), BaseTypeUnset);
        EXPECT_EQ(display, 0);
        EXPECT_TRUE(handler->AcceptsArgumentCount(0));
        // Any number of arguments is accepted, so the formula shows the name error and not an
        // argument count error.
        EXPECT_TRUE(handler->AcceptsArgumentCount(1000));

        // The iterator is made without arguments, and the calls below pass null for all but the
        // result and the error holder. The error therefore has to come from the handler alone.
        Ref<ArgumentIterator> iterator = handler->newArgumentIterator(nullptr, 0);
        WorksheetError error;
        double number = 0;
        iterator->IterateNumeric(nullptr, &number, 0, 0, nullptr, 0, 0, false, &error);
        EXPECT_EQ(error.GetErrorType(), WorksheetError::ErrorName);
        // Without the reset, the error left by the numeric call would satisfy the check on the
        // logical call.
        error.ResetError();
        bool logical = true;
        iterator->IterateLogical(nullptr, &logical, 0, 0, nullptr, 0, 0, &error);
        EXPECT_EQ(error.GetErrorType(), WorksheetError::ErrorName);
    }
}

// Adding never replaces: an entry with a number or a name already in use goes to the end, and
// look-ups keep answering the earlier one.
TEST(FunctionRegistry, AddFunctionAppendsAndKeepsEarlierRegistrations) {
    FunctionHandler::CleanUp();
    // Puts in an empty list, which counts as an existing registry. AddFunctions tests for the
    // list, not for its content, so the count stays 0.
    FunctionHandler::set_pFunctions(MutableArray::create());
    // A registry that exists is not rebuilt.
    FunctionHandler::AddFunctions();
    EXPECT_EQ(FunctionHandler::get_pFunctions()->count(), 0u);
    FunctionHandler::AddFunction(make<UnimplmenetedFunctionHandler>(7000, String::literal(u"ONE").get()));
    FunctionHandler* first = FunctionHandler::FindFunctionHandler(7000);
    ASSERT_NE(first, nullptr);
    FunctionHandler::AddFunction(make<UnimplmenetedFunctionHandler>(7000, String::literal(u"TWO").get()));
    // A new number with a name that differs from the first only in letter case. It can be found by
    // its number 7001, while the name still leads to 7000.
    FunctionHandler::AddFunction(make<UnimplmenetedFunctionHandler>(7001, String::literal(u"one").get()));
    EXPECT_EQ(FunctionHandler::FindFunctionHandler(7000), first);
    ASSERT_NE(FunctionHandler::FindFunctionHandler(7001), nullptr);
    EXPECT_EQ(FunctionHandler::FindFunctionHandlerByName(String::literal(u"One").get()), first);
    // Drops the test's own list. The next look-up brings back the standard entries, so 250 is
    // found again and 7000 is gone.
    FunctionHandler::CleanUp();
    EXPECT_NE(FunctionHandler::FindFunctionHandler(250), nullptr);
    EXPECT_EQ(FunctionHandler::FindFunctionHandler(7000), nullptr);
}

// What a look-up by name answered when it compared every registered name in turn: the
// indexed look-up must answer the same.
FunctionHandler* FindHandlerByComparingEveryName(const String* name) {
    FunctionHandler::AddFunctions();
    for (const Ref<Object>& entry : FunctionHandler::get_pFunctions()->objects()) {
        auto* handler = cast<FunctionHandler>(entry.get());
        if (handler && RirizoReruzu::MatchStringNoCase(handler->GetName(), name)) return handler;
    }
    return nullptr;
}

// Runs every asked name through the index and through the plain scan in each locale. The expected
// answers are computed in that locale and not written down, so the test needs no table of casing
// rules.
TEST(FunctionRegistry, NameLookupsAnswerAsComparingEveryNameDoesInEachLocale) {
    FunctionHandler::CleanUp();
    FunctionHandler::AddFunctions();
    std::vector<std::u16string> names;
    for (const Ref<Object>& entry : FunctionHandler::get_pFunctions()->objects())
        names.push_back(Text(cast<FunctionHandler>(entry.get())->GetName()));
    // Each name as written, lowered, with its first letter full-width, behind a prefix, with a
    // space after; and names no registration has.
    std::vector<std::u16string> asked;
    for (const std::u16string& name : names) {
        // Lowers the letters A to Z by adding 32, whatever the locale: "SIN" becomes "sin" in
        // Turkish too, which is the case where the answers differ.
        std::u16string lower = name;
        for (char16_t& c : lower)
            if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
        std::u16string wide = name;
        // Moves the letter into the full-width block that starts at 0xFF21 for A. S is 18 places
        // after A, so it becomes 0xFF33.
        if (wide[0] >= u'A' && wide[0] <= u'Z') wide[0] = static_cast<char16_t>(wide[0] - u'A' + 0xFF21);
        // Five forms of each name. Some may match and others not: the scan decides, and the index
        // has to agree on both.
        for (const std::u16string& variant : {name, lower, wide, u"_xlfn." + name, name + u" "})
            asked.push_back(variant);
    }
    // Names outside plain ASCII: accented and Greek letters, the dotless i, a surrogate pair and a
    // lone surrogate, which is not valid UTF-16.
    for (const char16_t* other :
         {u"", u"NOSUCH", u"\u00E9t\u00E9", u"S\u00DCM", u"\u03A3\u03A5\u039C", u"s\u0131n", u"\U0001F600", u"\xD800"})
        asked.push_back(other);
    // The length 4 is given because the text holds a null character. Without it the string would
    // end after "S".
    asked.push_back(std::u16string(u"S\u0000UM", 4));

    // en_US comes again at the end, so an index left over from Turkish or Danish would be caught
    // on the way back.
    for (const char* locale : {"en_US", "tr_TR", "da_DK", "en_US"}) {
        text::SetCurrentLocale(locale);
        uint32_t found = 0;
        for (const std::u16string& name : asked) {
            Ref<String> text = String::create(name);
            FunctionHandler* expected = FindHandlerByComparingEveryName(text.get());
            // Expected may be null, and then the index has to answer null too: a false hit fails
            // as much as a miss.
            ASSERT_EQ(FunctionHandler::FindFunctionHandlerByName(text.get()), expected)
                << locale << " " << text->toUTF8();
            if (expected) ++found;
        }
        // The names the formula node computes itself answer as comparing each of them does.
        for (const FunctionRegistration& row : FunctionCatalogue::FormulaNodeFunctions()) {
            // These names have no handler, so they are checked through IsFunctionName, as written
            // and in lower case, against a direct comparison with the row's name.
            for (bool lowered : {false, true}) {
                std::u16string name = row.name;
                if (lowered)
                    for (char16_t& c : name)
                        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
                Ref<String> text = String::create(name);
                const bool expected = RirizoReruzu::MatchStringLiteralNoCase(text.get(), String::literal(row.name));
                int32_t function = -1;
                EXPECT_EQ(WorkbookHelper::IsFunctionName(text.get(), &function), expected)
                    << locale << " " << text->toUTF8();
                // The number is checked only for a match. For a name that is not recognised
                // nothing is expected of it.
                if (expected) {
                    EXPECT_EQ(function, row.function);
                }
            }
        }
        // Most variants name a function (fewer in Turkish, where "i" is not the lower case of
        // "I"): the comparison above is not vacuous.
        EXPECT_GT(found, 2 * names.size()) << locale;
    }
    // The locale changes the answers, and the index follows it both ways.
    text::SetCurrentLocale("en_US");
    FunctionHandler* sine = FunctionHandler::FindFunctionHandlerByName(String::literal(u"sin").get());
    ASSERT_NE(sine, nullptr);
    text::SetCurrentLocale("tr_TR");
    // Turkish pairs "i" with a dotted capital, so "sin" no longer equals "SIN", while the name in
    // capitals still finds the same object.
    EXPECT_EQ(FunctionHandler::FindFunctionHandlerByName(String::literal(u"sin").get()), nullptr);
    EXPECT_EQ(FunctionHandler::FindFunctionHandlerByName(String::literal(u"SIN").get()), sine);
    text::SetCurrentLocale("en_US");
    EXPECT_EQ(FunctionHandler::FindFunctionHandlerByName(String::literal(u"sin").get()), sine);
    text::SetCurrentLocale(nullptr);
}

// The index must notice both kinds of change: entries added to the list it was built from, and
// another list put in its place.
TEST(FunctionRegistry, NameLookupsFollowTheRegistryAsItChanges) {
    FunctionHandler::CleanUp();
    FunctionHandler::set_pFunctions(MutableArray::create());
    // A look-up on the empty list comes first, so an index may already exist when the first entry
    // is added.
    EXPECT_EQ(FunctionHandler::FindFunctionHandlerByName(String::literal(u"one").get()), nullptr);
    FunctionHandler::AddFunction(make<UnimplmenetedFunctionHandler>(7000, String::literal(u"ONE").get()));
    FunctionHandler* one = FunctionHandler::FindFunctionHandlerByName(String::literal(u"one").get());
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->GetFunction(), 7000);
    // A name registered after a look-up is found; an empty name only by an empty one.
    FunctionHandler::AddFunction(make<UnimplmenetedFunctionHandler>(7001, nullptr));
    FunctionHandler::AddFunction(make<UnimplmenetedFunctionHandler>(7002, String::literal(u"Two").get()));
    EXPECT_EQ(FunctionHandler::FindFunctionHandlerByName(String::literal(u"TWO").get()),
              FunctionHandler::FindFunctionHandler(7002));
    EXPECT_EQ(FunctionHandler::FindFunctionHandlerByName(String::literal(u"").get()),
              FunctionHandler::FindFunctionHandler(7001));
    // Null and the empty string both find the entry registered without a name. With the standard
    // list, which has no such entry, null finds nothing.
    EXPECT_EQ(FunctionHandler::FindFunctionHandlerByName(nullptr), FunctionHandler::FindFunctionHandler(7001));
    EXPECT_EQ(FunctionHandler::FindFunctionHandlerByName(String::literal(u"one").get()), one);

    // A new list of as many entries, perhaps where the old one was, is indexed afresh.
    for (int32_t id : {7100, 7200}) {
        // Three entries, as many as the list being replaced holds, so the count alone cannot show
        // that the index is out of date.
        Ref<MutableArray> replacement = MutableArray::create();
        for (const char16_t* name : {u"one", u"x", u"two"})
            replacement->addObject(make<UnimplmenetedFunctionHandler>(id, String::literal(name).get()));
        FunctionHandler::set_pFunctions(std::move(replacement));
        FunctionHandler* found = FunctionHandler::FindFunctionHandlerByName(String::literal(u"ONE").get());
        ASSERT_NE(found, nullptr);
        // The number differs in each round, so an index kept from the round before would answer
        // 7100 where 7200 is expected.
        EXPECT_EQ(found->GetFunction(), id);
        // The entry without a name went with the first list, so an answer here could only come
        // from an old index.
        EXPECT_EQ(FunctionHandler::FindFunctionHandlerByName(String::literal(u"").get()), nullptr);
    }
    FunctionHandler::CleanUp();
    // This look-up rebuilds the standard registry, which has no function called ONE.
    EXPECT_EQ(FunctionHandler::FindFunctionHandlerByName(String::literal(u"ONE").get()), nullptr);
    EXPECT_NE(FunctionHandler::FindFunctionHandlerByName(String::literal(u"sum").get()), nullptr);
}

// The handler must not depend on strings its caller can still change, since it answers look-ups
// long after it was made.
TEST(FunctionRegistry, HandlerCopiesItsNameAndDescription) {
    Ref<MutableString> name = MutableString::create(u"ABC");
    Ref<MutableString> description = MutableString::create(u"about");
    FunctionHandler handler(FunctionHandler::GroupMathematical, 9000, name.get(), CellTypeNumber, 1, 1, 2,
                            description.get());
    // Changes the caller's strings after construction. A handler that only kept the pointers would
    // now answer "XYZ" and "changed".
    name->setString(u"XYZ");
    description->setString(u"changed");
    EXPECT_EQ(Text(handler.GetName()), u"ABC");
    EXPECT_EQ(Text(handler.GetDescription()), u"about");
    EXPECT_EQ(handler.GetDateFormatType(), 0);
    EXPECT_EQ(handler.GetTimeFormatType(), 0);
    EXPECT_FALSE(handler.GetPassRangesAsIs());
    // The constructor was given 1 and 2 as the least and greatest argument counts, both allowed,
    // so 0 and 3 are refused.
    EXPECT_FALSE(handler.AcceptsArgumentCount(0));
    EXPECT_TRUE(handler.AcceptsArgumentCount(2));
    EXPECT_FALSE(handler.AcceptsArgumentCount(3));
    int32_t display = -1;
    EXPECT_EQ(handler.GetType(nullptr, nullptr, nullptr, &display, nullptr), CellTypeNumber);
    EXPECT_EQ(display, 1);
    // The display type may be left out: with a null pointer GetType still returns the base type.
    EXPECT_EQ(handler.GetType(nullptr, nullptr, nullptr, nullptr, nullptr), CellTypeNumber);
}

// --- the picker ---------------------------------------------------------------------------

TEST(FunctionCatalogue, GroupsInPickerOrderWithoutTheUnimplementedGroup) {
    Ref<MutableArray> groups = MutableArray::create();
    Workbook::GetFunctionGroups(groups.get());
    ASSERT_EQ(groups->count(), 10u);
    std::vector<int32_t> codes;
    for (const Ref<Object>& entry : groups->objects())
        codes.push_back(cast<FunctionGroup>(entry.get())->GetFunctionGroup());
    // The order is part of the check. Code 9, the unimplemented group, is missing between 8 and
    // 10.
    EXPECT_EQ(codes, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 10}));
    EXPECT_EQ(Names(groups.get()),
              (std::vector<std::u16string>{u"General Functions", u"Mathematical Functions", u"Statistical Functions",
                                           u"Trigonometric Functions", u"String Functions", u"Logical Functions",
                                           u"Date/Time Functions", u"Financial Functions", u"Base Conversion Functions",
                                           u"Engineering Functions"}));
    // A code that is not offered, 9 included, gets the name of the general group and not an empty
    // text.
    for (int32_t code : {9, -1, 11, 1000}) EXPECT_EQ(Text(Workbook::GetFunctionGroupName(code)), u"General Functions");
}

TEST(FunctionCatalogue, BuiltInFunctionsJoinTheirGroupsSortedByName) {
    Ref<MutableArray> general = MutableArray::create();
    Workbook::GetGroupFunctions(0, general.get());
    std::vector<std::u16string> names = Names(general.get());
    for (const char16_t* name : {u"T", u"VLOOKUP", u"HLOOKUP", u"ROW", u"COLUMN"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << String::literal(name)->toUTF8();
    // Compares neighbours with the engine's own string comparison, so the order is the engine's
    // and not that of the character codes. Equal names are allowed.
    for (size_t i = 1; i < names.size(); ++i)
        EXPECT_LE(RirizoReruzu::CompareStrings(String::create(names[i - 1]).get(), String::create(names[i]).get()), 0);
    // If VLOOKUP were missing, this loop would check nothing, but the search by name above would
    // already have failed.
    for (const Ref<Object>& entry : general->objects()) {
        auto* details = cast<FunctionDetails>(entry.get());
        if (Text(details->GetName()) == u"VLOOKUP") {
            EXPECT_EQ(details->GetFunction(), 55);
            EXPECT_EQ(Text(details->GetDescription()),
                      u"The VLOOKUP() function looks for a value in the leftmost column of a table and returns a value "
                      u"in the same row from a column you specify. By default, the table must be sorted in ascending "
                      u"order.");
        }
    }

    Ref<MutableArray> strings = MutableArray::create();
    Workbook::GetGroupFunctions(4, strings.get());
    names = Names(strings.get());
    EXPECT_NE(std::find(names.begin(), names.end(), u"FIND"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), u"SEARCH"), names.end());

    // The unimplemented group is not offered but can be listed, the doubled names twice.
    Ref<MutableArray> unimplemented = MutableArray::create();
    Workbook::GetGroupFunctions(9, unimplemented.get());
    names = Names(unimplemented.get());
    EXPECT_GE(names.size(), 12u);
    EXPECT_EQ(std::count(names.begin(), names.end(), u"GETPIVOTDATA"), 1);
    // FIXED appears once here, for its name-only entry. Its working entry belongs to the string
    // group.
    EXPECT_EQ(std::count(names.begin(), names.end(), u"FIXED"), 1);

    Ref<MutableArray> none = MutableArray::create();
    // An unknown group adds nothing to the list. This differs from the group's name, which falls
    // back to the general one.
    Workbook::GetGroupFunctions(77, none.get());
    EXPECT_EQ(none->count(), 0u);
}

TEST(FunctionCatalogue, SortingKeepsEveryEntryAndOrdersByName) {
    // Among them a caller's entries, duplicates and an already sorted run.
    const std::vector<std::u16string> input = {u"MID", u"ABS", u"ZETA", u"ABS", u"B", u"C", u"D", u"E", u"A", u"M"};
    Ref<MutableArray> list = MutableArray::create();
    // The position in the input serves as the function number. Only the names are compared
    // afterwards.
    for (size_t i = 0; i < input.size(); ++i)
        list->addObject(make<FunctionDetails>(static_cast<int32_t>(i), String::create(input[i]), nullptr));
    Workbook::SortFunctions(list.get());
    // Plain std::sort gives the same order for names in capital letters only. ABS has to come out
    // twice, so a sort that dropped duplicates would fail.
    std::vector<std::u16string> expected = input;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(list.get()), expected);

    // A long list in order and in reverse order.
    for (bool reverse : {false, true}) {
        Ref<MutableArray> many = MutableArray::create();
        for (int i = 0; i < 300; ++i) {
            // Writes k as three letters in base 20, so name order equals number order. For
            // example, 299 gives 0, 14 and 19, which is "AOT".
            int k = reverse ? 299 - i : i;
            char16_t text[8] = {char16_t(u'A' + k / 400), char16_t(u'A' + (k / 20) % 20), char16_t(u'A' + k % 20), 0};
            many->addObject(make<FunctionDetails>(k, String::literal(text), nullptr));
        }
        Workbook::SortFunctions(many.get());
        ASSERT_EQ(many->count(), 300u);
        // After sorting, position i must hold number i whichever way the list was filled.
        for (uint32_t i = 0; i < 300; ++i)
            EXPECT_EQ(cast<FunctionDetails>(many->objectAtIndex(i))->GetFunction(), int32_t(i));
    }
    // Null and an empty list are both accepted and leave nothing to sort.
    Workbook::SortFunctions(nullptr);
    Ref<MutableArray> empty = MutableArray::create();
    Workbook::SortFunctions(empty.get());
    EXPECT_EQ(empty->count(), 0u);
}

}  // namespace

namespace {

TEST(FunctionRegistry, LogicalAndInformationRegistrationRows) {
    // What is expected of one registration. The field asIs tells whether ranges reach the function
    // as written.
    struct Row {
        const char16_t* name;
        int32_t id, group, baseType;
        uint32_t minArgs, maxArgs;
        bool asIs;
    };
    constexpr uint32_t kAny = FunctionHandler::UnlimitedArgs;
    const Row rows[] = {
        {u"AND", 251, 5, CellTypeLogical, 1, kAny, false},
        {u"OR", 252, 5, CellTypeLogical, 1, kAny, false},
        {u"NOT", 253, 5, CellTypeLogical, 1, 1, false},
        {u"TRUE", 254, 5, CellTypeLogical, 0, 0, false},
        {u"FALSE", 255, 5, CellTypeLogical, 0, 0, false},
        {u"IF", 250, 5, FunctionHandler::BaseTypePerCall, 2, 3, false},
        {u"IFERROR", 256, 5, FunctionHandler::BaseTypePerCall, 2, 2, false},
        {u"ISBLANK", 600, 0, CellTypeLogical, 1, 1, false},
        {u"ISERR", 601, 0, CellTypeLogical, 1, 1, false},
        {u"ISERROR", 602, 0, CellTypeLogical, 1, 1, false},
        {u"ISNA", 604, 0, CellTypeLogical, 1, 1, false},
        {u"ISLOGICAL", 603, 0, CellTypeLogical, 1, 1, false},
        {u"ISNUMBER", 606, 0, CellTypeLogical, 1, 1, false},
        {u"ISTEXT", 608, 0, CellTypeLogical, 1, 1, false},
        {u"ISNONTEXT", 605, 0, CellTypeLogical, 1, 1, false},
        // ISREF reads its range as written: a range of any size is one reference, not its cell.
        {u"ISREF", 607, 0, CellTypeLogical, 1, 1, true},
        {u"ISEVEN", 609, 0, CellTypeLogical, 1, 1, false},
        {u"ISODD", 610, 0, CellTypeLogical, 1, 1, false},
        {u"ERROR.TYPE", 59, 0, CellTypeNumber, 1, 1, false},
        {u"NA", 60, 0, CellTypeError, 0, 0, false},
        {u"N", 53, 0, CellTypeNumber, 1, 1, false},
        {u"TYPE", 61, 0, CellTypeNumber, 1, 1, true},
        {u"ROW", 51, 0, CellTypeNumber, 0, 1, true},
        {u"COLUMN", 52, 0, CellTypeNumber, 0, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(String::literal(row.name)->toUTF8());
        FunctionHandler* handler = FunctionHandler::FindFunctionHandlerByName(String::literal(row.name).get());
        ASSERT_NE(handler, nullptr);
        // The look-ups by name and by number must meet in the same object, so the properties
        // checked below hold for both ways in.
        EXPECT_EQ(handler, FunctionHandler::FindFunctionHandler(row.id));
        EXPECT_EQ(handler->GetFunction(), row.id);
        EXPECT_EQ(handler->GetFunctionGroup(), row.group);
        EXPECT_EQ(handler->GetBaseType(), row.baseType);
        EXPECT_EQ(handler->GetDisplayType(), 0);
        EXPECT_EQ(handler->GetMinArgs(), row.minArgs);
        EXPECT_EQ(handler->GetMaxArgs(), row.maxArgs);
        EXPECT_EQ(handler->GetPassRangesAsIs(), row.asIs);
        ASSERT_NE(handler->GetDescription(), nullptr);
        // The description has to open with the function's own name, such as "The AND()", which
        // catches a text attached to the wrong row.
        EXPECT_TRUE(handler->GetDescription()->hasPrefix(u"The " + std::u16string(row.name) + u"()"));
    }
    // The Logical group lists exactly these, in name order.
    Ref<MutableArray> logical = MutableArray::create();
    Workbook::GetGroupFunctions(FunctionHandler::GroupLogical, logical.get());
    // Eight names: the seven logical rows of the table above and XOR, which that table does not
    // check.
    EXPECT_EQ(Names(logical.get()),
              (std::vector<std::u16string>{u"AND", u"FALSE", u"IF", u"IFERROR", u"NOT", u"OR", u"TRUE", u"XOR"}));
}

// Each row of the function table reaches the place its kind says: a working function gets its
// family's handler (a family that does not answer leaves the name showing "#NAME?"), and the
// functions the formula node computes are known by name without any handler.
TEST(FunctionCatalogue, EveryRowReachesWhereItsKindSays) {
    FunctionHandler::CleanUp();
    // The row must stay a reference into the table, because its address is compared below. With a
    // copy every row would be skipped and the test would check nothing.
    for (const FunctionRegistration& row : FunctionCatalogue::All()) {
        SCOPED_TRACE(String::literal(row.name)->toUTF8());
        ASSERT_NE(FunctionCatalogue::Find(row.function), nullptr);
        // Find answers the first row with a number. A later row with the same number has no
        // look-up of its own, as the handler found belongs to the first.
        if (FunctionCatalogue::Find(row.function) != &row) continue;  // a later registration
        FunctionHandler* handler = FunctionHandler::FindFunctionHandler(row.function);
        switch (row.kind) {
            case FunctionKind::Working:
                ASSERT_NE(handler, nullptr);
                EXPECT_EQ(handler->GetFunctionGroup(), row.group);
                EXPECT_EQ(Text(handler->GetName()), row.name);
                break;
            case FunctionKind::Unimplemented:
                ASSERT_NE(handler, nullptr);
                // Checked against the fixed group and not against row.group, unlike the working
                // rows.
                EXPECT_EQ(handler->GetFunctionGroup(), FunctionHandler::GroupUnimplemented);
                break;
            // Without a handler the name must still work both ways: from text to number through
            // IsFunctionName, and from number to text through GetFunctionString.
            case FunctionKind::FormulaNode: {
                EXPECT_EQ(handler, nullptr);
                int32_t function = -1;
                EXPECT_TRUE(WorkbookHelper::IsFunctionName(String::literal(row.name).get(), &function));
                EXPECT_EQ(function, row.function);
                EXPECT_EQ(Text(CalculatedCell::GetFunctionString(row.function).get()), row.name);
                break;
            }
        }
    }
}

}  // namespace

#include "platform/foundation/StringTable.h"

#include <algorithm>
#include <iterator>

namespace tsr::stringtable {

namespace {

struct StringTableEntry {
    std::u16string_view key;
    std::u16string_view text;
};

// Sorted by key. Only keys whose text differs from the key need an entry: the month and day
// names are asked for by upper-case keys ("MAY_" keeps the long and short May apart). The stock
// chart legend's keys ("Open", "High", ...) are asked with an empty default, so they have entries.
constexpr StringTableEntry kEnglishTexts[] = {
    {u"%@\r\n\r\n %@.", u"%@\r\n\r\n %@."},
    {u"APP_CONTROLLED_BY_MOBILEIRON", u"This application is now managed by your organisation."},
    {u"APP_NAME", u"Tessary"},
    {u"APP_RETIRED_BY_MOBILEIRON",
     u"Your organisation no longer manages this application; its documents have been removed."},
    {u"APP_UNAUTHORIZED_BY_MOBILEIRON",
     u"Your organisation has not authorised this application. Documents cannot be opened."},
    {u"APR", u"Apr"},
    {u"APRIL", u"April"},
    {u"AUDIO_FILE", u"Audio file"},
    {u"AUG", u"Aug"},
    {u"AUGUST", u"August"},
    {u"AUTH_FAILED_WRONG_PASSWORD", u"the server did not accept the user name and password"},
    {u"About to revert", u"About to revert"},
    {u"CALCORA_FILES", u"{0} Files"},
    {u"CHOOSE_FILE_TO_UPLOAD", u"Choose a file to upload first."},
    {u"COPYING_DDD", u"Copying..."},
    {u"COPY_X", u"Copy (%d)"},
    {u"CPP_SRC_FILE", u"C++ source file"},
    {u"CREATE_NEW_COLON", u"Create new:"},
    {u"C_SRC_FILE", u"C source file"},
    {u"Cancel", u"Cancel"},
    {u"Clear", u"Clear"},
    {u"Clear cells", u"Clear cells"},
    {u"Clear column(s)", u"Clear column(s)"},
    {u"Clear row(s)", u"Clear row(s)"},
    {u"Close", u"Close"},
    {u"DEC", u"Dec"},
    {u"DECEMBER", u"December"},
    {u"DELETE_OR_RENAME_TAB", u"Delete or rename this sheet?"},
    {u"DELETE_X", u"Delete (%d)"},
    {u"DELETE_X_ITEMS", u"Delete %d items?"},
    {u"Delete", u"Delete"},
    {u"Delete column(s)", u"Delete column(s)"},
    {u"Delete row(s)", u"Delete row(s)"},
    {u"FAILED_CONNECT_SERVER_X", u"cannot connect to {0}"},
    {u"FAILED_TO_DELETE_TAB", u"A workbook must keep at least one sheet."},
    {u"FEB", u"Feb"},
    {u"FEBRUARY", u"February"},
    {u"FOLDER_EXISTS_WITH_NAME", u"A folder with this name already exists."},
    {u"FOUND_MATCHES", u"{0} found for \u201c{1}\u201d"},
    {u"FOUND_NO_MATCHES", u"Nothing found for \u201c{0}\u201d"},
    {u"FRI", u"Fri"},
    {u"FRIDAY", u"Friday"},
    {u"Fill", u"Fill"},
    {u"GB", u"GB"},
    {u"H_SRC_FILE", u"C header file"},
    {u"High", u"High"},
    {u"INVALID_FILENAME", u"A name may not hold \\ / : < > | \" * ? and may not be . or .."},
    {u"INVALID_WORKSHEET_NAME", u"A sheet name has 1 to 31 characters and may not hold : \\ / ? * [ or ]."},
    {u"Insert", u"Insert"},
    {u"Insert column(s)", u"Insert column(s)"},
    {u"Insert row(s)", u"Insert row(s)"},
    {u"JAN", u"Jan"},
    {u"JANUARY", u"January"},
    {u"JUL", u"Jul"},
    {u"JULY", u"July"},
    {u"JUN", u"Jun"},
    {u"JUNE", u"June"},
    {u"KB", u"KB"},
    {u"Low", u"Low"},
    {u"MAR", u"Mar"},
    {u"MARCH", u"March"},
    {u"MAY", u"May"},
    {u"MAY_", u"May"},
    {u"MB", u"MB"},
    {u"MON", u"Mon"},
    {u"MONDAY", u"Monday"},
    {u"MOVE_X", u"Move (%d)"},
    {u"NEW_TXT_BTN", u"Text File"},
    {u"NOV", u"Nov"},
    {u"NOVEMBER", u"November"},
    {u"NO_FILES", u"No Files"},
    {u"NO_FILES_IN_FOLDER", u"There are no files in this folder."},
    {u"OBJ_C_SRC_FILE", u"Objective-C source file"},
    {u"OCT", u"Oct"},
    {u"OCTOBER", u"October"},
    {u"OK", u"OK"},
    {u"Open", u"Open"},
    {u"PDF_DOCUMENT", u"PDF document"},
    {u"PROBLEM_COPYING_FILES", u"Some files could not be copied."},
    {u"PROBLEM_MOVING_FILES", u"Some files could not be moved."},
    {u"Preview", u"Preview"},
    {u"Previous versions", u"Previous versions"},
    {u"RTF_FILE", u"RTF document"},
    {u"Recovered", u"Recovered"},
    {u"Recovered file", u"Recovered file"},
    {u"Revert", u"Revert"},
    {u"SAT", u"Sat"},
    {u"SATURDAY", u"Saturday"},
    {u"SEP", u"Sep"},
    {u"SEPTEMBER", u"September"},
    {u"SHEET_X", u"Sheet{0}"},
    {u"SUN", u"Sun"},
    {u"SUNDAY", u"Sunday"},
    {u"THU", u"Thu"},
    {u"THURSDAY", u"Thursday"},
    {u"TUE", u"Tue"},
    {u"TUESDAY", u"Tuesday"},
    {u"TXT_FILE", u"Text file"},
    {u"UNKNOWN_ERROR", u"An unknown error occurred."},
    {u"UNSAVED_FILE_FAILED_TO_CLOSE",
     u"The document was not closed properly last time. Its unsaved changes were kept as a copy"},
    {u"VIDEO_FILE", u"Video"},
    {u"Volume", u"Volume"},
    {u"WED", u"Wed"},
    {u"WEDNESDAY", u"Wednesday"},
    {u"WORKBOOK_EXISTS_CHOOSE_ANOTHER", u"A file with this name already exists. Please choose another name."},
    {u"WORKSHEET_ALREADY_EXISTS", u"A worksheet already exists with this name."},
    {u"XML_FILE", u"XML spreadsheet"},
    {u"X_DOCUMENT", u"{0} document"},
    {u"X_FAILED_ATTEMPTS", u"{0} Failed Passcode Attempts"},
    {u"X_FILE", u"{0} file"},
    {u"You are about to revert to an earlier version. Are you sure you wish to revert to this version?",
     u"You are about to revert to an earlier version. Are you sure you wish to revert to this version?"},
    {u"bytes", u"bytes"},
};
static_assert(std::is_sorted(std::begin(kEnglishTexts), std::end(kEnglishTexts),
                             [](const StringTableEntry& a, const StringTableEntry& b) { return a.key < b.key; }),
              "the look-up needs the keys sorted");

}  // namespace

std::optional<std::u16string_view> Lookup(std::u16string_view key) {
    const auto* end = std::end(kEnglishTexts);
    const auto* found = std::lower_bound(std::begin(kEnglishTexts), end, key,
                                         [](const StringTableEntry& e, std::u16string_view k) { return e.key < k; });
    if (found == end || found->key != key) return std::nullopt;
    return found->text;
}

}  // namespace tsr::stringtable

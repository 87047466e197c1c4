#pragma once
// A sheet's page header or footer as its file codes it ("&LLeft&CPage &P of &N&R&A"): the three
// sections' texts with their fields filled in, and the face each section asks for.
#include <cstdint>
#include <string>
#include <string_view>

namespace tsr::PageHeaderFooter {

// What the fields of a code stand for on the page printed.
struct Fields {
    int64_t page = 1;  // &P
    int64_t pages = 1;  // &N
    std::u16string sheet;  // &A
    std::u16string file;  // &F
    std::u16string date;  // &D
    std::u16string time;  // &T
};

struct Section {
    std::u16string text;  // lines apart by line feeds
    // The largest size the section's &nn codes name, 0 where none does.
    float points = 0;
    // Set where a &B or &I, or a &"face,style" naming bold or italic, turns it on anywhere in the
    // section: the section is drawn in one face.
    bool bold = false;
    bool italic = false;
};

struct Sections {
    Section left, centre, right;
    bool Empty() const { return left.text.empty() && centre.text.empty() && right.text.empty(); }
};

// Text before any section code belongs to the centre, as in the programs that write the codes; an
// unknown code, a picture (&G), a colour (&K) and the text effects other than bold and italic
// leave nothing on the page; "&&" is an ampersand.
Sections Read(std::u16string_view code, const Fields& fields);

// The code with its text before any section code put in the centre's section by name ("&P" is
// "&C&P"): the same page, in the form the readers of other programs all take.
std::u16string WithNamedSections(std::u16string_view code);

// The date and the time as the page shows them: "01/03/2027" and "07:31:40".
std::u16string DateText(int32_t year, int32_t month, int32_t day);
std::u16string TimeText(int32_t hour, int32_t minute, int32_t second);

}  // namespace tsr::PageHeaderFooter

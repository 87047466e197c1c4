// The document's header and footer settings for slides and for notes, built byte by byte.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/formats/ppt/records/PPTHeadersFootersRecords.h"
#include "engine/formats/ppt/records/PPTStringAtoms.h"
#include "tests/support/ppt/PPTRecordTesting.h"

using namespace tsr;
using tsr::testing::ConcatBytes;
using tsr::testing::PPTRecordBytes;
using tsr::testing::PPTWrittenBytes;
using tsr::testing::ReadPPTRecordFrom;

namespace {

// The 4-byte body is two 16-bit values, low byte first: a formatId of 0xFFFE becomes FE FF.
std::vector<uint8_t> hfAtomBytes(uint16_t formatId, uint16_t flags) {
    return PPTRecordBytes(0, 0, 0x0FDA,
                          {uint8_t(formatId), uint8_t(formatId >> 8), uint8_t(flags), uint8_t(flags >> 8)});
}

// Date, header and footer share the type 0x0FBA and differ by instance alone: 0, 1 and 2. The text
// is passed as raw UTF-16 bytes, low byte first.
std::vector<uint8_t> hfTextBytes(uint16_t instance, const std::vector<uint8_t>& text) {
    return PPTRecordBytes(0, instance, 0x0FBA, text);
}

// Which texts a container took: user date, header, footer.
struct HeadersFootersTaken {
    bool userDate;
    bool header;
    bool footer;
    // Child records the container did not take but holds on to, so that they can be written back.
    size_t kept;

    // The defaulted comparison covers all four members, so one EXPECT_EQ checks the texts taken
    // and the records kept together.
    bool operator==(const HeadersFootersTaken&) const = default;
};

// The list is null when no record was kept, and that counts as 0.
size_t hfKeptRecords(const PPTRecordBase* record) {
    return record->m_pUnknownPPTRecords ? record->m_pUnknownPPTRecords->size() : 0;
}

}  // namespace

TEST(PPTHeadersFootersRecords, ContainersTakeTheirTextsInOrderAndKeepTheRestInside) {
    const std::vector<uint8_t> atom = hfAtomBytes(0, 0x0002);
    const std::vector<uint8_t> date = hfTextBytes(0, {'1', 0, '2', 0});
    const std::vector<uint8_t> header = hfTextBytes(1, {'H', 0});
    const std::vector<uint8_t> footer = hfTextBytes(2, {'F', 0, 'o', 0});
    // An empty text is still a record of 8 header bytes, so the footer must be present and not
    // null.
    const std::vector<uint8_t> emptyFooter = hfTextBytes(2, {});
    struct Case {
        const char* what;
        uint16_t instance;  // 3 slides, 4 notes
        std::vector<uint8_t> body;
        bool reads;
        HeadersFootersTaken taken;
    };
    // Children are matched in one pass, in the order date, header, footer, and what no longer fits
    // is kept. On slides the header fits neither place, so it and the footer behind it are both
    // kept, which makes 2. On notes, once the header is taken the place for the date has passed,
    // so the date is kept. The atom in front is required, so an empty body fails.
    const Case cases[] = {
        {"slides, the atom alone", 3, atom, true, {false, false, false, 0}},
        {"slides, a date and a footer", 3, ConcatBytes({atom, date, footer}), true, {true, false, true, 0}},
        {"slides, an empty footer", 3, ConcatBytes({atom, emptyFooter}), true, {false, false, true, 0}},
        {"slides have no header text: it stays inside",
         3,
         ConcatBytes({atom, header, footer}),
         true,
         {false, false, false, 2}},
        {"notes, all three texts", 4, ConcatBytes({atom, date, header, footer}), true, {true, true, true, 0}},
        {"notes, the header before the date: the date stays inside",
         4,
         ConcatBytes({atom, header, date}),
         true,
         {false, true, false, 1}},
        {"notes, the footer twice: the second stays inside",
         4,
         ConcatBytes({atom, footer, footer}),
         true,
         {false, false, true, 1}},
        {"no atom", 4, {}, false, {false, false, false, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = PPTRecordBytes(0xF, c.instance, 0x0FD9, c.body);
        Ref<PPTRecordBase> container;
        // The two containers are separate classes with their own members, so each branch supplies
        // a function that reads them. It is called only after the record has been read.
        std::function<HeadersFootersTaken()> taken;
        if (c.instance == 3) {
            auto slides = make<SlideHeadersFootersContainer>();
            taken = [slides] {
                // The slide container has no header member to ask, so the value is fixed at false;
                // a header in the body shows up in the kept count instead.
                return HeadersFootersTaken{slides->userDateAtom != nullptr, false, slides->footerAtom != nullptr,
                                           hfKeptRecords(slides.get())};
            };
            // Both references name the same object, so what is read through the base is what the
            // function above reports.
            container = slides;
        } else {
            auto notes = make<NotesHeadersFootersContainer>();
            taken = [notes] {
                return HeadersFootersTaken{notes->userDateAtom != nullptr, notes->headerAtom != nullptr,
                                           notes->footerAtom != nullptr, hfKeptRecords(notes.get())};
            };
            container = notes;
        }
        ASSERT_EQ(ReadPPTRecordFrom(container.get(), bytes), c.reads);
        if (!c.reads) continue;
        EXPECT_EQ(taken(), c.taken);
        // Equal bytes here mean that the kept records are written too, after the ones taken and in
        // their old order.
        EXPECT_EQ(PPTWrittenBytes(container.get()), bytes);
        EXPECT_EQ(container->GetLength(), bytes.size());
    }
}

TEST(PPTHeadersFootersRecords, TheAtomKeepsItsSixFlagsAndWritesNoOtherBit) {
    struct Case {
        uint16_t formatId;
        uint16_t flags;
        bool date, today, user, number, header, footer;
        uint16_t written;
    };
    // Six flags fill the low six bits, so 0xFFFF is written as 0x003F and 0xFFC0 as 0. The value
    // 0x0025 has bits 0, 2 and 5 set, for date, user date and footer, and comes back unchanged.
    const Case cases[] = {
        {0, 0xFFFF, true, true, true, true, true, true, 0x003F},
        {0xFFFE, 0x0025, true, false, true, false, false, true, 0x0025},
        {12, 0xFFC0, false, false, false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        auto atom = make<HeadersFootersAtom>();
        ASSERT_TRUE(ReadPPTRecordFrom(atom.get(), hfAtomBytes(c.formatId, c.flags)));
        // The format id is signed: 0xFFFE reads as -2. It is not masked like the flags, so even a
        // value out of the ordinary is written back as it was.
        EXPECT_EQ(atom->formatId, int16_t(c.formatId));
        EXPECT_EQ(atom->fHasDate, c.date);
        EXPECT_EQ(atom->fHasTodayDate, c.today);
        EXPECT_EQ(atom->fHasUserDate, c.user);
        EXPECT_EQ(atom->fHasSlideNumber, c.number);
        EXPECT_EQ(atom->fHasHeader, c.header);
        EXPECT_EQ(atom->fHasFooter, c.footer);
        EXPECT_EQ(PPTWrittenBytes(atom.get()), hfAtomBytes(c.formatId, c.written));
    }
}

// Actions on a mouse click and on the pointer moving over, built byte by byte.
#include <gtest/gtest.h>

#include <vector>

#include "engine/formats/ppt/records/PPTInteractiveRecords.h"
#include "engine/formats/ppt/records/PPTStringAtoms.h"
#include "tests/support/ppt/PPTRecordTesting.h"

using namespace tsr;
using tsr::testing::ConcatBytes;
using tsr::testing::LE32Bytes;
using tsr::testing::PPTRecordBytes;
using tsr::testing::PPTStringAtomBytes;
using tsr::testing::PPTWrittenBytes;
using tsr::testing::ReadPPTRecordFrom;

namespace {

// A hyperlink action: the link's id 3, action 4, jump 0, the flags byte and link type 8, then the
// three unused bytes.
std::vector<uint8_t> interactiveAtomBytes(uint8_t flags, std::vector<uint8_t> unused = {0, 0, 0}) {
    // The body has 16 bytes: two 32-bit ids, sound 7 and hyperlink 3, then one byte each for
    // action 4, verb 1, jump 0, the flags and link type 8, and three unused ones.
    return PPTRecordBytes(0, 0, 0x0FF3, ConcatBytes({LE32Bytes({7, 3}), {4, 1, 0, flags, 8}, unused}));
}

}  // namespace

TEST(PPTInteractiveRecords, TheAtomKeepsItsFieldsAndWritesNamedBitsOnly) {
    auto atom = make<InteractiveInfoAtom>();
    // Each flag bit and each unused byte is set on purpose, so that anything carried through
    // unnamed would show in the written bytes.
    ASSERT_TRUE(ReadPPTRecordFrom(atom.get(), interactiveAtomBytes(0xFF, {0xAA, 0xBB, 0xCC})));
    EXPECT_EQ(atom->soundIdRef, 7u);
    EXPECT_EQ(atom->exHyperlinkIdRef, 3u);
    EXPECT_EQ(atom->action, 4);
    EXPECT_EQ(atom->oleVerb, 1);
    EXPECT_EQ(atom->jump, 0);
    EXPECT_TRUE(atom->fAnimated && atom->fStopSound && atom->fCustomShowReturn && atom->fVisited);
    EXPECT_EQ(atom->hyperlinkType, 8);
    // The four flags are the low four bits, so 0xFF comes back as 0x0F, and the default argument
    // stands for the unused bytes written as 0.
    EXPECT_EQ(PPTWrittenBytes(atom.get()), interactiveAtomBytes(0x0F));
    EXPECT_EQ(atom->GetLength(), 24u);

    // An action number held above a byte is written as its low byte.
    atom->action = 0x1234;
    // The action follows the 8-byte header and the two 4-byte ids, hence index 16.
    EXPECT_EQ(PPTWrittenBytes(atom.get())[16], 0x34);
}

TEST(PPTInteractiveRecords, ContainersTakeTheAtomAndOneMacroNameInsideTheirBody) {
    // 0x05 sets two of the four flags; fCustomShowReturn is one of them and is checked below in
    // both kinds of container.
    const std::vector<uint8_t> atom = interactiveAtomBytes(0x05);
    const std::vector<uint8_t> macro = PPTStringAtomBytes(2, u"Macro");
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
        bool hasMacro;
        size_t kept;
        uint32_t length;
    };
    // Lengths are whole records. The container's header and the atom make 8 + 24 = 32, a
    // five-character name adds 8 + 10 for 50, and a kept one-character string atom adds 8 + 2 for
    // 60. The last case is 32 + 10 = 42. Kept records count towards the length because they are
    // written back.
    const Case cases[] = {
        {"the atom alone", atom, false, 0, 32},
        {"a macro name of five characters", ConcatBytes({atom, macro}), true, 0, 50},
        {"any string atom after the atom is the macro name", ConcatBytes({atom, PPTStringAtomBytes(0, u"Macro")}), true,
         0, 50},
        {"a second string atom stays inside", ConcatBytes({atom, macro, PPTStringAtomBytes(2, u"x")}), true, 1, 60},
        {"another record after the atom stays inside", ConcatBytes({atom, PPTRecordBytes(0, 0, 0x0FDF, {1, 2})}), false,
         1, 42},
    };
    for (const Case& c : cases) {
        // The same bodies go through both instances, as the instance decides only which class is
        // made and not how its children are read.
        for (uint16_t instance : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + (instance ? ", over" : ", click"));
            const std::vector<uint8_t> container = PPTRecordBytes(0xF, instance, 0x0FF2, c.body);
            // What follows the container belongs to its parent: the reading stops at the container's end.
            const std::vector<uint8_t> bytes = ConcatBytes({container, PPTStringAtomBytes(2, u"next")});
            // The choice looks at the header and creates the container for it, which it then holds
            // in m_pContainedItem_.
            auto choice = make<InteractiveInfoInstance>();
            uint32_t end = 0;
            ASSERT_TRUE(ReadPPTRecordFrom(choice.get(), bytes, &end));
            // The string atom behind the container would pass as a macro name, so a reading that
            // ran past the end would show here and in the atom-alone case.
            EXPECT_EQ(end, container.size());
            // Plain pointers into what choice holds: they let both branches share the checks below
            // and are good only while choice lives.
            PPTRecordBase* read = nullptr;
            MacroNameAtom* macroName = nullptr;
            if (auto* click = dynamic_cast<MouseClickInteractiveInfoContainer*>(choice->m_pContainedItem_.get())) {
                EXPECT_EQ(instance, 0);
                EXPECT_EQ(click->interactiveInfoAtom->fCustomShowReturn, true);
                read = click;
                macroName = click->macroNameAtom.get();
            } else {
                auto* over = dynamic_cast<MouseOverInteractiveInfoContainer*>(choice->m_pContainedItem_.get());
                // Stops the test when the held record is neither of the two classes, before the
                // pointer is used.
                ASSERT_NE(over, nullptr);
                EXPECT_EQ(instance, 1);
                EXPECT_EQ(over->interactiveInfoAtom->fCustomShowReturn, true);
                read = over;
                macroName = over->macroNameAtom.get();
            }
            EXPECT_EQ(macroName != nullptr, c.hasMacro);
            EXPECT_EQ(read->m_pUnknownPPTRecords ? read->m_pUnknownPPTRecords->size() : 0, c.kept);
            EXPECT_EQ(read->GetLength(), c.length);
            EXPECT_EQ(PPTWrittenBytes(read), container);
            // The choice adds no bytes of its own, so writing it gives the same record as writing
            // the container it holds, and the lengths agree as well.
            EXPECT_EQ(PPTWrittenBytes(choice.get()), container);
            EXPECT_EQ(choice->GetLength(), c.length);
        }
    }
    // Only instances 0 and 1 are actions.
    EXPECT_FALSE(ReadPPTRecordFrom(make<InteractiveInfoInstance>().get(), PPTRecordBytes(0xF, 2, 0x0FF2, atom)));
}

TEST(PPTInteractiveRecords, NewContainersAreWrittenWithTheirInstanceAndReadBackAsTheSameKind) {
    // Nothing is set on this container, yet its atom is expected in the output: a new container
    // already has one, while the macro name stays out until it is assigned.
    auto click = make<MouseClickInteractiveInfoContainer>();
    auto over = make<MouseOverInteractiveInfoContainer>();
    over->macroNameAtom = make<MacroNameAtom>();
    over->macroNameAtom->m_str.SetString(String::literal(u"Run").get());
    const std::vector<uint8_t> clickBytes = PPTWrittenBytes(click.get());
    const std::vector<uint8_t> overBytes = PPTWrittenBytes(over.get());
    // A new atom is written as 16 zero bytes, with neither a sound, a link nor a flag set.
    const std::vector<uint8_t> newAtom = PPTRecordBytes(0, 0, 0x0FF3, std::vector<uint8_t>(16));
    EXPECT_EQ(clickBytes, PPTRecordBytes(0xF, 0, 0x0FF2, newAtom));
    // The instances 1 of the container and 2 of the name were never set by the test; they come
    // with the new records.
    EXPECT_EQ(overBytes, PPTRecordBytes(0xF, 1, 0x0FF2, ConcatBytes({newAtom, PPTStringAtomBytes(2, u"Run")})));

    // Reading through the choice shows that the written instance alone is enough to get the same
    // class back.
    auto clickAgain = make<InteractiveInfoInstance>();
    ASSERT_TRUE(ReadPPTRecordFrom(clickAgain.get(), clickBytes));
    EXPECT_NE(dynamic_cast<MouseClickInteractiveInfoContainer*>(clickAgain->m_pContainedItem_.get()), nullptr);
    auto overAgain = make<InteractiveInfoInstance>();
    ASSERT_TRUE(ReadPPTRecordFrom(overAgain.get(), overBytes));
    auto* overRead = dynamic_cast<MouseOverInteractiveInfoContainer*>(overAgain->m_pContainedItem_.get());
    ASSERT_NE(overRead, nullptr);
    ASSERT_NE(overRead->macroNameAtom, nullptr);
    EXPECT_EQ(overRead->macroNameAtom->m_str.m_ulChars, 3u);
}

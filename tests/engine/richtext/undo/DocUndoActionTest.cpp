#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/undo/DocUndoAction.h"

namespace tsr {
namespace {

// What a probe record saw while it ran.
struct UndoProbeLog {
    std::vector<std::string> calls;
    bool internalCallsDuringReplay = false;
    bool recordingDuringReplay = true;
};

// A record that notes its replays, hands back a selection of its own (counted from a paragraph,
// as records that keep deeper positions do), can try to record during its replay, can throw, and
// follows its node when undo re-creates it.
class UndoProbeRecord : public DocUndoAction {
public:
    UndoProbeRecord(Document1* document, std::string name, UndoProbeLog* log, Paragraph1* paragraph,
                    uint32_t selectionStart)
        : DocUndoAction(document, u"Probe"),
          m_name(std::move(name)),
          m_log(log),
          m_pParagraph(paragraph),
          m_selectionStart(selectionStart) {}

    bool DoApplyUndo(DocUndoCookie* cookie) override { return replay("undo " + m_name, cookie); }
    bool DoApplyRedo(DocUndoCookie* cookie) override { return replay("redo " + m_name, cookie); }
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t, Object* object) override {
        if (m_pParagraph && m_pParagraph->m_ulObjectNumber == oldNumber) m_pParagraph = cast<Paragraph1>(object);
    }

    Paragraph1* paragraph() const { return m_pParagraph.get(); }
    bool m_bThrow = false;
    bool m_bRegisterDuringReplay = false;

private:
    bool replay(std::string call, DocUndoCookie* cookie) {
        m_log->calls.push_back(std::move(call));
        m_log->internalCallsDuringReplay = GetDocument()->InternalCallsAllowed();
        m_log->recordingDuringReplay = GetDocument()->GetUndoEnabled();
        if (m_bRegisterDuringReplay) {
            auto nested = make<UndoProbeRecord>(GetDocument(), "nested", m_log, nullptr, 0);
            GetDocument()->RegisterUndoAction_(nested.get());
        }
        if (m_bThrow) throw std::runtime_error("replay failed");
        if (cookie && m_pParagraph) {
            Ref<DocumentPosition> start = m_pParagraph->newOffsetPosition(m_selectionStart);
            Ref<DocumentPosition> end = m_pParagraph->newOffsetPosition(m_selectionStart + 1);
            cookie->SetSelection(make<DocumentRange>(start.get(), end.get()));
        }
        return true;
    }

    std::string m_name;
    UndoProbeLog* m_log;
    Ref<Paragraph1> m_pParagraph;
    uint32_t m_selectionStart;
};

// A document of two paragraphs, "abc" and "de", and a probe log.
struct UndoProbeFixture {
    Ref<Document1> document = make<Document1>();
    Paragraph1* first = nullptr;
    Paragraph1* second = nullptr;
    UndoProbeLog log;

    UndoProbeFixture() {
        Section1* section = document->GetDocumentContent()->NewSection(0);
        first = section->NewParagraph(0);
        first->NewTextRun(0)->SetText(String::literal(u"abc").get());
        second = section->NewParagraph(0xFFFFFFFFu);
        second->NewTextRun(0)->SetText(String::literal(u"de").get());
        document->GetDocumentContent()->ClearCache();
    }
    OfficeUndoManager* undo() const { return document->GetUndoManager(); }
    Ref<UndoProbeRecord> registerProbe(const std::string& name, Paragraph1* paragraph, uint32_t selectionStart) {
        auto record = make<UndoProbeRecord>(document.get(), name, &log, paragraph, selectionStart);
        document->RegisterUndoAction_(record.get());
        return record;
    }
};

// The group's records are replayed newest first on undo and oldest first on redo with one
// cookie, so the oldest record's selection is left after undo and the newest's after redo; the
// range counts from the top-level parent although the records built it on a paragraph.
TEST(DocUndoAction, AGroupOfThreeHandsBackTheOldestRangeOnUndoAndTheNewestOnRedo) {
    UndoProbeFixture f;
    f.document->StartUndoTethering();
    f.registerProbe("1", f.first, 0);
    f.registerProbe("2", f.first, 1);
    f.registerProbe("3", f.second, 1);
    f.document->StopUndoTethering(nullptr);
    ASSERT_EQ(f.undo()->GetUndoActionCount(), 1u);

    struct Case {
        bool undo;
        std::vector<std::string> calls;
        uint32_t selectionStart;
    };
    // The second paragraph starts at glyph 4 of the main text.
    const Case cases[] = {
        {true, {"undo 3", "undo 2", "undo 1"}, 0},
        {false, {"redo 1", "redo 2", "redo 3"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.undo ? "undo" : "redo");
        f.log.calls.clear();
        auto cookie = make<DocUndoCookie>();
        ASSERT_TRUE(c.undo ? f.undo()->Undo(cookie.get()) : f.undo()->Redo(cookie.get()));
        EXPECT_EQ(f.log.calls, c.calls);
        ASSERT_NE(cookie->GetSelection(), nullptr);
        DocumentPosition* start = cookie->GetSelection()->GetStart();
        DocumentPosition* end = cookie->GetSelection()->GetEnd();
        EXPECT_EQ(start->m_start.get(), f.document->GetDocumentContent());
        EXPECT_EQ(end->m_start.get(), f.document->GetDocumentContent());
        EXPECT_EQ(start->m_lOffset, static_cast<int32_t>(c.selectionStart));
        EXPECT_EQ(end->m_lOffset, static_cast<int32_t>(c.selectionStart + 1));
    }
}

// A replay records nothing, runs with internal calls allowed, and leaves recording and the flag
// as they were before it, whether recording was on or off and whether the replay threw.
TEST(DocUndoAction, AReplayRecordsNothingAndLeavesRecordingAndTheFlagAsTheyWere) {
    struct Case {
        const char* name;
        bool recordingBefore;
        bool internalCallsBefore;
        bool throws;
    };
    const Case cases[] = {
        {"recording on", true, false, false},
        {"recording off", false, false, false},
        {"inside an edit", true, true, false},
        {"the replay throws", true, false, true},
        {"the replay throws with recording off", false, true, true},
    };
    for (const Case& c : cases) {
        for (bool undo : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (undo ? ", undo" : ", redo"));
            UndoProbeFixture f;
            Ref<UndoProbeRecord> record = f.registerProbe("1", f.first, 0);
            if (!undo) f.undo()->Undo(nullptr);
            const uint32_t listed = f.undo()->GetUndoList()->count() + f.undo()->GetRedoList()->count();
            record->m_bRegisterDuringReplay = true;
            record->m_bThrow = c.throws;
            f.undo()->SetEnabled(c.recordingBefore);
            f.document->SetInternalCallsAllowed(c.internalCallsBefore);
            if (c.throws) {
                EXPECT_THROW(undo ? record->ApplyUndo(nullptr) : record->ApplyRedo(nullptr), std::runtime_error);
            } else {
                EXPECT_TRUE(undo ? record->ApplyUndo(nullptr) : record->ApplyRedo(nullptr));
            }
            EXPECT_TRUE(f.log.internalCallsDuringReplay);
            EXPECT_FALSE(f.log.recordingDuringReplay);
            EXPECT_EQ(f.undo()->GetUndoList()->count() + f.undo()->GetRedoList()->count(), listed);
            EXPECT_EQ(f.undo()->GetEnabled(), c.recordingBefore);
            EXPECT_EQ(f.document->InternalCallsAllowed(), c.internalCallsBefore);
        }
    }
}

// When undo puts a node back as a new object, every record in either list that kept the old one
// names the new one from then on; records of other nodes keep theirs.
TEST(DocUndoAction, RecordsInBothListsArePointedToARecreatedNode) {
    UndoProbeFixture f;
    Ref<UndoProbeRecord> undone = f.registerProbe("undone", f.first, 0);
    Ref<UndoProbeRecord> other = f.registerProbe("other", f.second, 0);
    f.undo()->Undo(nullptr);  // "other" goes to the redo list
    Ref<UndoProbeRecord> kept = f.registerProbe("kept", f.first, 0);
    ASSERT_EQ(f.undo()->GetRedoList()->count(), 0u);  // registering emptied it
    f.undo()->Undo(nullptr);  // "kept" goes to the redo list

    Ref<BaseChildObject1> recreated = f.first->copy(nullptr);
    f.undo()->UpdateObjectNumber(f.first->m_ulObjectNumber, recreated->m_ulObjectNumber, recreated.get());

    const struct {
        UndoProbeRecord* record;
        BaseChildObject1* expected;
    } cases[] = {{undone.get(), recreated.get()}, {kept.get(), recreated.get()}, {other.get(), f.second}};
    for (const auto& c : cases) EXPECT_EQ(c.record->paragraph(), c.expected);
}

TEST(DocUndoCookie, KeepsTheRangeItAlreadyHoldsAndReplacesAnother) {
    UndoProbeFixture f;
    auto cookie = make<DocUndoCookie>();
    Ref<DocumentRange> range = f.document->newRange(0, 2);
    cookie->SetSelection(range);
    cookie->SetSelection(range);
    EXPECT_EQ(cookie->GetSelection(), range.get());
    Ref<DocumentRange> other = f.document->newRange(1, 3);
    cookie->SetSelection(other);
    EXPECT_EQ(cookie->GetSelection(), other.get());
    cookie->SetSelection(nullptr);
    EXPECT_EQ(cookie->GetSelection(), nullptr);
}

// A record without a title takes the one its group closes with; a title key is looked up.
TEST(DocUndoAction, ARecordWithoutTitleTakesItsGroupTitle) {
    UndoProbeFixture f;
    auto untitled = make<DocUndoAction>(f.document.get(), nullptr);
    EXPECT_EQ(untitled->GetDescription(), nullptr);
    {
        UndoGroupScope group(f.document.get(), u"Replace Text");
        f.document->RegisterUndoAction_(untitled.get());
    }
    ASSERT_NE(untitled->GetDescription(), nullptr);
    EXPECT_EQ(untitled->GetDescription()->u16(), u"Replace Text");
    // The base replays nothing and says so.
    EXPECT_FALSE(untitled->ApplyUndo(nullptr));
}

}  // namespace
}  // namespace tsr

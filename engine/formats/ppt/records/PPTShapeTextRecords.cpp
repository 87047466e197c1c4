// The members of the shape text records a table row cannot say: the master levels read to the end
// of their body, the choice of a text box child with the text atoms it makes current, and the
// picture bullet whose picture is a whole OfficeArt record.
#include "engine/formats/ppt/records/PPTShapeTextRecords.h"

#include "engine/drawing/officeart/OfficeArtBase.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/records/PPTInteractiveRecords.h"
#include "engine/formats/ppt/records/PPTTextRecordChoice.h"
#include "engine/formats/ppt/records/PPTTextRecords.h"
#include "engine/formats/ppt/records/PPTTextRuns.h"
#include "engine/formats/ppt/records/PPTTextStyleRecords.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

Ref<MSOfficeRecordBase> PPTMakeSharedTextRecord(uint16_t recType, Object* context) {
    auto* helper = dynamic_cast<PPTReadWriteHelper*>(context);
    switch (recType) {
        case 0x0F9F: {
            auto header = make<TextHeaderAtom>();
            if (helper) {
                helper->m_pCurrentTextHeaderAtom = header.get();
                helper->m_pCurrentTextCharsAtom = nullptr;
                helper->m_pCurrentTextBytesAtom = nullptr;
            }
            return header;
        }
        case 0x0FA0: {
            auto chars = make<TextCharsAtom>();
            if (helper) {
                helper->m_pCurrentTextCharsAtom = chars.get();
                helper->m_pCurrentTextBytesAtom = nullptr;
            }
            return chars;
        }
        case 0x0FA8: {
            auto bytes = make<TextBytesAtom>();
            if (helper) {
                helper->m_pCurrentTextBytesAtom = bytes.get();
                helper->m_pCurrentTextCharsAtom = nullptr;
            }
            return bytes;
        }
        case 0x0FA1: return make<StyleTextPropAtom>();
        case 0x0FA7: return make<TextBookmarkAtom>();
        case 0x0FAA: return make<TextSpecialInfoAtom>();
        case 0x0FD8: return make<SlideNumberMCAtom>();
        case 0x0FDF: return make<TextInteractiveInfoInstance>();
        case 0x0FF2: return make<InteractiveInfoInstance>();
        case 0x0FF7: return make<DateTimeMCAtom>();
        case 0x0FF8: return make<GenericDateMCAtom>();
        case 0x0FF9: return make<HeaderMCAtom>();
        case 0x0FFA: return make<FooterMCAtom>();
        case 0x1015: return make<RTFDateTimeMCAtom>();
        default: return nullptr;
    }
}

bool MasterTextPropAtom::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    return PPTReadValuesToBodyEnd(this, rgMasterTextPropRun, stream, context);
}

bool MasterTextPropAtom::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const MasterTextPropAtom*>(other);
    return that && PPTRecordBase::Match(other) && PPTMatchValues(rgMasterTextPropRun, that->rgMasterTextPropRun);
}

// A type the text box does not hold fails the choice, and with it the box.
bool TextClientDataSubContainerOrAtom::SetupContainedItem(BaseBinaryInputStream*, Object* context) {
    switch (rh_.recType) {
        case 0x0F9E: return Contain(make<OutlineTextRefAtom>());
        case 0x0FA2: return Contain(make<MasterTextPropAtom>());
        case 0x0FA6: return Contain(make<TextRulerAtom>());
        default: {
            Ref<MSOfficeRecordBase> record = PPTMakeSharedTextRecord(rh_.recType, context);
            return record && Contain(std::move(record));
        }
    }
}

bool BlipEntityAtom::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    winBlipType = body.ReadByte();
    body.Skip(1);
    blip = make<OfficeArtBStoreContainerFileBlock>();
    bool ok = false;
    {
        // The picture record reads inside the atom's body, whatever lengths it claims.
        PPTBodyWindow window(body);
        ok = blip->Read(window.GetStream());
    }
    if (!ok) body.Fail();
    return body.Finish();
}

bool BlipEntityAtom::WriteBody(BaseBinaryOutputStream* stream, Object*) {
    return RirizoReruzu::WriteByte(stream, winBlipType) && RirizoReruzu::WriteByte(stream, 0) && blip->Write(stream);
}

uint32_t BlipEntityAtom::GetLength() { return PPTRecordBase::GetLength() + 2 + blip->GetFullLength(); }

}  // namespace tsr

#pragma once
// What a document format gives the OfficeArt shape builders, for tests: a write-back object that
// hands out shape ids from a chosen first one, group file blocks of the generic classes and client
// records (an 8-byte anchor, empty data and text-box records), noting which client records were
// asked for; and a kept drawing holding only its top group.
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/drawing/officeart/OfficeArtGeneric.h"
#include "engine/drawing/officeart/OfficeProtocolInfo.h"
#include "engine/foundation/SafeMalloc.h"

namespace tsr::testing {

class BuildingProtocolInfo : public OfficeProtocolInfo {
public:
    explicit BuildingProtocolInfo(uint32_t firstShapeId) {
        m_pReadWriteHelper_ = make<OfficeBinaryReadWriteHelper>();
        m_pReadWriteHelper_->m_nextContainerID = firstShapeId;
    }
    Ref<OfficeArtSpgrContainerFileBlock> CreateOfficeArtSpgrContainerFileBlock() override {
        return make<GenericOfficeArtSpgrContainerFileBlock>();
    }
    void SetupClientAnchor(OfficeArtSpContainer* container) override {
        auto anchor = make<GenericOfficeArtClientAnchor>();
        anchor->m_dwDataLength = 8;
        anchor->m_pData = static_cast<uint8_t*>(SafeMalloc(8));
        std::memset(anchor->m_pData, 0, 8);
        container->clientAnchor = anchor;
        note("anchor");
    }
    void SetupClientData(OfficeArtSpContainer* container) override {
        container->clientData = container->CreateClientData();
        container->clientData->SetupRecordHeader(0xF, 0, 0xF011);
        note("data");
    }
    void SetupClientTextBox(OfficeArtSpContainer* container) override {
        container->clientTextbox = container->CreateClientTextbox();
        container->clientTextbox->SetupRecordHeader(0xF, 0, 0xF00D);
        note("textbox");
    }

    // The client records asked for since the last ClearCalls, space-separated.
    const std::string& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }

private:
    void note(const char* call) { m_calls += (m_calls.empty() ? "" : " ") + std::string(call); }
    std::string m_calls;
};

// A drawing whose top group holds only the group's own shape (id patriarchId), counted by its
// drawing record.
inline Ref<OfficeArtDgContainer> EmptyKeptDrawing(uint32_t patriarchId) {
    auto drawing = make<GenericOfficeArtDgContainer>();
    drawing->drawingData->csp = 1;
    drawing->drawingData->spidCur = patriarchId;
    OfficeArtSpgrContainer* group = drawing->CreateGroupShape();
    auto block = make<GenericOfficeArtSpgrContainerFileBlock>();
    Ref<OfficeArtSpContainer> patriarch = block->CreateOfficeArtSpContainer();
    patriarch->shapeGroup = make<OfficeArtFSPGR>();
    OfficeArtFSP* shape = patriarch->GetOrCreateShapeProp(0);
    shape->spid = patriarchId;
    shape->fGroup = shape->fPatriarch = true;
    block->SetContainedObject(patriarch);
    group->rgfb.push_back(block);
    return drawing;
}

}  // namespace tsr::testing

#pragma once
// A small format traverser of our own, as the word-processing and slide-show traversers will be:
// one drawing object per shape container, chosen by the shape record's type (a picture frame is a
// picture), with the record's
// flips and, for a slide-show client anchor (top, left, right, bottom in master units, 576 an
// inch), its frame; groups pushed and popped around their members; plain RGB colours converted;
// every property the parent does not take applied through DoHandleProperty. It notes the running
// offset each property table ends at and the texts the metro blobs gave.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/officeart/OfficeArtGeneric.h"
#include "engine/drawing/officeart/OfficeBinaryReaderWriter.h"
#include "engine/drawing/officeart/OfficeTraverser.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/OfficeDocumentHelper_Shapes.h"

namespace tsr::testing {

// The running offset after each property table, in the order the tables ended. A list rather than
// a tree: the benchmark traverses tens of thousands of tables, and a tree node per table cost more
// than some of the properties handled.
class OfficeArtTableEnds {
public:
    using Entry = std::pair<const OfficeArtPropertyBase*, uint32_t>;
    // The offset last noted for the table; one noted as 0 when there was none, as with a map.
    uint32_t& operator[](const OfficeArtPropertyBase* table) {
        for (auto it = m_ends.rbegin(); it != m_ends.rend(); ++it)
            if (it->first == table) return it->second;
        return m_ends.emplace_back(table, 0).second;
    }
    // A table ends once per traversal: only a repeat of the last one noted replaces it.
    void Note(const OfficeArtPropertyBase* table, uint32_t end) {
        if (!m_ends.empty() && m_ends.back().first == table) m_ends.back().second = end;
        else m_ends.emplace_back(table, end);
    }
    std::vector<Entry>::const_iterator begin() const { return m_ends.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_ends.end(); }
    size_t size() const { return m_ends.size(); }

private:
    std::vector<Entry> m_ends;
};

class ShapeMakingTraverser : public OfficeTraverser {
public:
    explicit ShapeMakingTraverser(OfficeProtocolInfo* info = nullptr, const OfficeArtPictureList* pictures = nullptr)
        : OfficeTraverser(info), m_pPictures(pictures) {}

    void RecordStart(Object* record) override {
        OfficeTraverser::RecordStart(record);
        m_tableOffsetNoted = false;
        OfficeArtBase* visited = AsOfficeArtRecord(record);
        if (OfficeArtRecordCast<OfficeArtSpgrContainer>(visited)) m_groupPushed.push_back(false);
        auto* container = OfficeArtRecordCast<OfficeArtSpContainer>(visited);
        if (!container || !container->shapeProp) return;
        const OfficeArtFSP* fsp = container->shapeProp.get();
        if (fsp->fPatriarch || fsp->fBackground || fsp->fDeleted) return;
        if (fsp->fGroup) {
            auto group = make<TessaryObjectGroup>(ownerForNew(), false);
            group->m_pShapeContainer = container;
            addObject(group);
            PushGroupOntoStack(group.get());
            if (!m_groupPushed.empty()) m_groupPushed.back() = true;
            return;
        }
        const int32_t msospt = fsp->GetInstance();
        // A picture frame (75) is a picture object, as the word-processing traverser makes it.
        const int32_t code = msospt == 75 ? 10 : OfficeBinaryReaderWriter::ShapeTypeFromMSOSPT(msospt);
        // Only triangles, rectangles and preset shapes look at the preset's name; the others are
        // made without one, which spares a string per shape.
        const bool named = code == 7 || code == 8 || code >= 15;
        Ref<String> preset = named ? OfficeDocumentHelper::PrstFromMSOSPT(msospt) : nullptr;
        Ref<TessaryObjectBase> object = TessaryObjectBase::CreateObjectFromType_(code, preset.get(), ownerForNew());
        auto* shape = cast<TessaryGraphicObjectBase>(object.get());
        if (!shape) return;
        shape->m_pShapeContainer = container;
        shape->m_pCookie = container;
        shape->SetFlipX_(fsp->fFlipH);
        shape->SetFlipY_(fsp->fFlipV);
        if (auto* anchor = cast<GenericOfficeArtClientAnchor>(container->clientAnchor.get());
            anchor && anchor->m_dwDataLength == 8) {
            auto at = [anchor](int i) { return int16_t(LittleEndian::LoadWord(anchor->m_pData + 2 * i)) / 576.0; };
            shape->SetPosition_(at(1), at(0));
            shape->SetEnd_(at(2), at(3));
        }
        addObject(object);
        m_pCurrentShape = shape;
        SetupShapeFillColor(container->shapePrimaryOptions.get());
    }

    void RecordEnd(Object* record) override {
        OfficeArtBase* visited = AsOfficeArtRecord(record);
        OfficeTraverser::RecordEnd(record);
        if (m_tableOffsetNoted)
            if (auto* table = OfficeArtRecordCast<OfficeArtPropertyBase>(visited))
                m_tableEnds.Note(table, m_tableOffset);
        m_tableOffsetNoted = false;
        if (OfficeArtRecordCast<OfficeArtSpContainer>(visited)) m_pCurrentShape = nullptr;
        if (OfficeArtRecordCast<OfficeArtSpgrContainer>(visited) && !m_groupPushed.empty()) {
            if (m_groupPushed.back()) PopGroupFromStack();
            m_groupPushed.pop_back();
        }
    }

    bool HandleProperty(OfficeArtFOPTE* entry, const uint8_t* complexData, uint32_t* offset) override {
        if (OfficeTraverser::HandleProperty(entry, complexData, offset)) return true;
        DoHandleProperty(entry, complexData, offset, m_pPictures);
        // Kept for the table's end rather than looked up per entry.
        m_tableOffset = *offset;
        m_tableOffsetNoted = true;
        return true;
    }

    // Plain RGB only: palette, scheme and system colours are the formats' business.
    uint32_t GetColorFromOfficeArtCOLORREF(const OfficeArtCOLORREF* color) override {
        if (!color || color->Ignore() || color->fPaletteIndex || color->fSchemeIndex || color->fSysIndex)
            return OfficeTraverser::GetColorFromOfficeArtCOLORREF(color);
        return uint32_t(color->red) << 24 | uint32_t(color->green) << 16 | uint32_t(color->blue) << 8 | 0xFF;
    }

    void AddText(TessaryDocumentObject*, const String* text) override {
        m_texts.emplace_back(text->view().begin(), text->view().end());
    }

    // The graphic objects made, in traversal order, at every depth.
    std::vector<TessaryGraphicObjectBase*> Shapes() const {
        std::vector<TessaryGraphicObjectBase*> shapes;
        for (const auto& object : m_made)
            if (auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(object.get())) shapes.push_back(shape);
        return shapes;
    }

    std::vector<Ref<TessaryObjectBase>> m_topLevel;  // objects outside every group
    std::vector<Ref<TessaryObjectBase>> m_made;  // every object, in traversal order
    OfficeArtTableEnds m_tableEnds;  // running offset after each table
    std::vector<std::u16string> m_texts;

private:
    Object* ownerForNew() const { return GetCurrentGroup(); }
    void addObject(const Ref<TessaryObjectBase>& object) {
        m_made.push_back(object);
        if (TessaryObjectGroup* group = GetCurrentGroup()) group->GetSubObjects().push_back(object);
        else m_topLevel.push_back(object);
    }

    const OfficeArtPictureList* m_pPictures;
    std::vector<bool> m_groupPushed;  // per open group container: whether it pushed a group
    uint32_t m_tableOffset = 0;  // after the last entry handled in the open table
    bool m_tableOffsetNoted = false;
};

}  // namespace tsr::testing

/*
 * Stateless conversions between the model's tab and wrap codes and the file's, plus the builder of
 * the tab operand, which passes each stop through the two write-side tab mappings.
 */
#include "engine/formats/doc/DocHelper1.h"

#include <vector>

#include "engine/formats/doc/TabOperands.h"
#include "engine/richtext/model/RichTextTwips.h"
#include "engine/richtext/model/TabStop1.h"

namespace tsr::DocHelper1 {

uint8_t TypeToTabJC(int32_t type) { return type >= 1 && type <= 4 ? static_cast<uint8_t>(type) : 0; }

uint8_t LeaderTypeToTabLC(int32_t leader) { return leader >= 1 && leader <= 3 ? static_cast<uint8_t>(leader) : 0; }

int32_t TabJCToType(uint8_t jc) { return jc >= 1 && jc <= 4 ? jc : 0; }

// Not a strict inverse of LeaderTypeToTabLC: a file code 4 reads as 3 and would be written back as
// 3.
int32_t TabLCToLeaderType(uint8_t tlc) {
    if (tlc >= 1 && tlc <= 3) return tlc;
    if (tlc == 4) return 3;
    if (tlc == 5) return 1;
    return 0;
}

Ref<Data> CreateTabsPapxOperand(const Array* tabStops) {
    constexpr uint32_t kMostAddedTabs = 64;
    PChgTabsPapxOperand operand;
    PChgTabsAdd& added = *operand.PChgTabsAdd_;
    if (tabStops) {
        for (const Ref<Object>& object : *tabStops) {
            // Tested against stops already added, so skipped objects of other types use up none of
            // the 64.
            if (added.cTabs == kMostAddedTabs) break;
            const auto* stop = cast<TabStop1>(object.get());
            if (!stop) continue;
            added.rgdxaAdd.push_back(static_cast<int16_t>(docTwipsFromInches(stop->GetPosition())));
            Ref<TBD> descriptor = make<TBD>();
            descriptor->jc = TypeToTabJC(stop->GetType());
            descriptor->tlc = LeaderTypeToTabLC(stop->GetLeaderType());
            added.rgtbdAdd->addObject(std::move(descriptor));
            // Rises with both arrays, keeping position, descriptor and count in step.
            ++added.cTabs;
        }
    }
    // The operand's own byte count, then the operand.
    std::vector<uint8_t> bytes(1 + operand.GetLength());
    // Excludes itself; 64 stops give 2 + 64 * 3 = 194, which fits the byte.
    bytes[0] = static_cast<uint8_t>(operand.GetLength());
    operand.Write(bytes.data() + 1);
    return Data::create(std::move(bytes));
}

uint8_t WrapTypeToWR(int32_t wrapType) {
    if (wrapType == 0) return 3;
    if (wrapType == 2) return 1;
    return 4;
}

// Code 2 reads as 1, which WrapTypeToWR turns into 4.
int32_t WRToWrapType(uint8_t wr) {
    if (wr == 3) return 0;
    if (wr == 1) return 2;
    return 1;
}

}  // namespace tsr::DocHelper1

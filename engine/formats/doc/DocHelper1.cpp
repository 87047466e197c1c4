#include "engine/formats/doc/DocHelper1.h"

#include <algorithm>
#include <vector>

#include "engine/richtext/model/RichTextTwips.h"
#include "engine/richtext/model/TabStop1.h"

namespace tsr::DocHelper1 {

uint8_t TypeToTabJC(int32_t type) { return type >= 1 && type <= 4 ? static_cast<uint8_t>(type) : 0; }

uint8_t LeaderTypeToTabLC(int32_t leader) { return leader >= 1 && leader <= 3 ? static_cast<uint8_t>(leader) : 0; }

Ref<Data> CreateTabsPapxOperand(const Array* tabStops) {
    constexpr uint32_t kMostAddedTabs = 64;
    std::vector<const TabStop1*> stops;
    if (tabStops) {
        for (const Ref<Object>& object : *tabStops) {
            if (stops.size() == kMostAddedTabs) break;
            if (const auto* stop = cast<TabStop1>(object.get())) stops.push_back(stop);
        }
    }
    std::vector<uint8_t> bytes;
    bytes.push_back(static_cast<uint8_t>(2 + 3 * stops.size()));
    bytes.push_back(0);
    bytes.push_back(static_cast<uint8_t>(stops.size()));
    for (const TabStop1* stop : stops) {
        const uint16_t twips = docTwipsFromInches(stop->GetPosition());
        bytes.push_back(static_cast<uint8_t>(twips & 0xFF));
        bytes.push_back(static_cast<uint8_t>(twips >> 8));
    }
    for (const TabStop1* stop : stops) {
        bytes.push_back(
            static_cast<uint8_t>(TypeToTabJC(stop->GetType()) | (LeaderTypeToTabLC(stop->GetLeaderType()) << 3)));
    }
    return Data::create(std::move(bytes));
}

}  // namespace tsr::DocHelper1

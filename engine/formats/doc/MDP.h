#pragma once
// The extra data of one revision message: when it was written and by which author.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class MDP : public Object {
public:
    MDP() = default;

    // The date-time, a word that is not kept, the author index; a stream that ends early raises
    // "Read Error".
    bool Read(BaseBinaryInputStream* stream);
    // The word not kept is written as 0.
    bool Write(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 8; }

    uint32_t m_dttm = 0;  // packed date-time
    int16_t m_nIbstAuthor = 0;
};

}  // namespace tsr

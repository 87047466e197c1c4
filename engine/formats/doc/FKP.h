#pragma once
// A formatted disk page: 512 bytes of the WordDocument stream that divide a stretch of FCs into
// runs, each with its property exception. The page does the layout, the sharing of equal bodies,
// the space count and the per-run extra bytes for both kinds; the character and paragraph kinds
// only create, read, measure and write their exceptions through the four hooks.
//
// On file: crun + 1 FCs; per run a word-offset byte and m_ulSkipBetweenPageNumbers extra bytes;
// bodies placed from the end of the page towards its start at even offsets; crun at offset 511.
#include <cstdint>

#include "engine/formats/doc/PLC.h"
#include "engine/formats/doc/PX.h"
#include "platform/foundation/Array.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class Data;

class FKP : public PLCElement {
public:
    static constexpr uint32_t kPageSize = 512;

    FKP(uint32_t fcMin, uint32_t fcMax);  // init
    ~FKP() override;
    FKP(const FKP&) = delete;
    FKP& operator=(const FKP&) = delete;

    // Hooks of the page kinds. The base makes, reads and writes nothing, so a bare page can hold
    // only runs handed to it.
    virtual Ref<PX> CreatePX(uint32_t fcMin, uint32_t fcMax);
    // dataStream: the Data stream's bytes, where very large paragraph runs live; none when absent.
    virtual Ref<PX> ReadPX(BaseBinaryInputStream* stream, const Data* dataStream, uint32_t fcMin, uint32_t fcMax);
    virtual uint32_t GetPXLength(PX* px);
    virtual bool WritePX(BaseBinaryOutputStream* stream, PX* px);

    using PLCElement::Read;
    // The stream stands at the page start and must hold the whole page. Fails, with no run taken,
    // for a run count that cannot fit a page of this kind or FCs that go down; fails at the run
    // whose body runs past byte 510 or whose hook gives none, keeping the runs before it. A page
    // that ends early raises "Read Error".
    bool Read(BaseBinaryInputStream* stream, const Data* dataStream);
    // Writes the 512 bytes at the stream's position and leaves it at the page end. A page whose
    // runs do not fit (GetRequiredSpace above 512) is refused before anything is written.
    bool Write(BaseBinaryOutputStream* stream) override;
    uint32_t GetRequiredSpace();

    // The first of the list's first count exceptions with the same properties; stays the list's.
    static PX* FindMatchingPX(const PX* px, const Array* pxs, uint32_t count);

    // The page takes a reference of its own; an index at or past the run count appends. The new
    // run's extra slot is zero bytes.
    void AddPX(PX* px, uint32_t index);
    void DeletePXAtIndex(uint32_t index);
    // The block, created zero-filled for every run when the kind keeps extra bytes and the page has
    // none yet; none for a kind without extra bytes.
    uint8_t* GetExtraData();
    // The block comes from SafeMalloc and passes to the page.
    void SetExtraData(uint8_t* block, uint32_t length);
    // Runs and bounds only: the extra bytes, the empty-run flag and the page-number position are
    // not compared.
    bool Match(const FKP* other) const;
    // The new run, owned by the page; none when no run is divided (see DocHelper::SplitPXs).
    PX* Split(uint32_t fc, bool allowEmpty);

    // How many runs of this kind fit a page when none has a body.
    uint32_t GetMaximumRunCount() const;

    bool m_bWriteEmptyPXs = false;
    uint32_t m_fcMin = 0;
    uint32_t m_fcMax = 0;
    Ref<MutableArray> m_pPXs;
    uint32_t m_ulSkipBetweenPageNumbers = 0;
    // The table-stream position of this page's number in the written bin table; the writer's.
    uint32_t m_ulPageNumberPosition = 0;
    uint8_t* m_pExtraData__ = nullptr;  // SafeMalloc, m_ulSkipBetweenPageNumbers bytes per run, owned
    uint32_t m_ulExtraDataLength = 0;
};

}  // namespace tsr

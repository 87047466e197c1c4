#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/containers/ZipHelper_CRC.h"
#include "engine/containers/ZipHelper_Inflate.h"
#include "tests/support/Files.h"
#include "tests/support/LittleEndian.h"

using namespace tsr;
using ZipHelper::InflateStatus;

namespace {

using Bytes = std::vector<uint8_t>;

// Packs deflate bits: numbers least significant bit first, Huffman codes most significant first.
class BitWriter {
public:
    void bits(uint32_t value, unsigned count) {
        for (unsigned i = 0; i < count; ++i) bit((value >> i) & 1);
    }
    void code(uint32_t code, unsigned length) {
        for (unsigned i = length; i-- > 0;) bit((code >> i) & 1);
    }
    void bytes(std::initializer_list<uint8_t> list) {
        for (uint8_t b : list) bits(b, 8);
    }
    Bytes finish(size_t zeroPadding = 0) {
        Bytes out = m_out;
        if (m_count) out.push_back(m_cur);
        out.insert(out.end(), zeroPadding, 0);
        return out;
    }

private:
    void bit(unsigned b) {
        m_cur |= uint8_t(b << m_count);
        if (++m_count == 8) {
            m_out.push_back(m_cur);
            m_cur = 0;
            m_count = 0;
        }
    }
    Bytes m_out;
    uint8_t m_cur = 0;
    unsigned m_count = 0;
};

// The fixed literal/length code of RFC 1951, 3.2.6.
void fixedLiteral(BitWriter& w, unsigned symbol) {
    if (symbol < 144) w.code(0x30 + symbol, 8);
    else if (symbol < 256) w.code(0x190 + symbol - 144, 9);
    else if (symbol < 280) w.code(symbol - 256, 7);
    else w.code(0xC0 + symbol - 280, 8);
}

struct Decoded {
    InflateStatus status;
    Bytes out;
    uint32_t used = 0;
};

Decoded decode(const Bytes& in, uint32_t declared, bool carefully = false) {
    Decoded d;
    d.out.assign(declared, 0xCD);
    d.status = carefully
                   ? ZipHelper::InflateIntoCarefully(in.data(), uint32_t(in.size()), d.out.data(), declared, &d.used)
                   : ZipHelper::InflateInto(in.data(), uint32_t(in.size()), d.out.data(), declared, &d.used);
    return d;
}

std::string str(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Dynamic tables with their literals paired whatever the input behind them, for one scope: the
// test streams are too short to get them otherwise.
class LiteralPairsAlways {
public:
    explicit LiteralPairsAlways(bool on) { ZipHelper::SetLiteralPairsAlwaysForTesting(on); }
    ~LiteralPairsAlways() { ZipHelper::SetLiteralPairsAlwaysForTesting(false); }
    LiteralPairsAlways(const LiteralPairsAlways&) = delete;
    LiteralPairsAlways& operator=(const LiteralPairsAlways&) = delete;
};

// The code-length code lengths for the alphabet positions, in transmission order.
constexpr uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Writes a dynamic block header with the given code-length code, then the code-length symbols
// (symbol, extra value) with that code. Codes are the canonical ones for the lengths.
void dynamicHeader(BitWriter& w, bool final, unsigned hlit, unsigned hdist, const uint16_t (&clLengths)[19],
                   const std::vector<std::pair<unsigned, unsigned>>& sequence) {
    w.bits(final ? 1 : 0, 1);
    w.bits(2, 2);
    w.bits(hlit, 5);
    w.bits(hdist, 5);
    unsigned hclen = 19;
    while (hclen > 4 && clLengths[kOrder[hclen - 1]] == 0) --hclen;
    w.bits(hclen - 4, 4);
    for (unsigned i = 0; i < hclen; ++i) w.bits(clLengths[kOrder[i]], 3);
    uint32_t* codes = ZipHelper::GenerateCodesFromBitLengths(clLengths, 19);
    for (auto [symbol, extra] : sequence) {
        w.code(codes[symbol], clLengths[symbol]);
        if (symbol == 16) w.bits(extra, 2);
        if (symbol == 17) w.bits(extra, 3);
        if (symbol == 18) w.bits(extra, 7);
    }
    std::free(codes);
}

// Two dynamic blocks giving "aaaaaaa": the first with a complete distance code of two one-bit
// codes, the second with the lone one-bit distance code that leaves the other code unused, its
// match sent with `distanceCode`. Literal/length code: 'a' 1 bit, end of block and length 3 2 bits.
Bytes loneDistanceCodeStream(unsigned distanceCode) {
    BitWriter w;
    uint16_t cl[19] = {};
    cl[0] = cl[1] = cl[2] = cl[18] = 2;
    const std::vector<std::pair<unsigned, unsigned>> literalLengths = {{18, 97 - 11}, {1, 0}, {18, 138 - 11},
                                                                       {18, 20 - 11}, {2, 0}, {2, 0}};
    auto withDistances = [&](std::vector<std::pair<unsigned, unsigned>> distances) {
        auto sequence = literalLengths;
        sequence.insert(sequence.end(), distances.begin(), distances.end());
        return sequence;
    };
    dynamicHeader(w, false, 1, 1, cl, withDistances({{1, 0}, {1, 0}}));
    w.code(0, 1);  // 'a'
    w.code(3, 2);  // length 3
    w.code(0, 1);  // distance 1
    w.code(2, 2);  // end of block
    dynamicHeader(w, true, 1, 0, cl, withDistances({{1, 0}}));
    w.code(3, 2);
    w.code(distanceCode, 1);
    w.code(2, 2);
    return w.finish();
}

}  // namespace

TEST(Inflate, CanonicalCodesFollowTheRfcExample) {
    // RFC 1951 3.2.2: lengths (3, 3, 3, 3, 3, 2, 4, 4) give 010 011 100 101 110 00 1110 1111.
    const uint16_t lengths[8] = {3, 3, 3, 3, 3, 2, 4, 4};
    uint32_t* codes = ZipHelper::GenerateCodesFromBitLengths(lengths, 8);
    const uint32_t expected[8] = {2, 3, 4, 5, 6, 0, 14, 15};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(codes[i], expected[i]) << i;
    std::free(codes);
}

TEST(Inflate, DecodesEachBlockType) {
    struct Case {
        const char* name;
        Bytes stream;
        std::string expected;
    };
    std::vector<Case> cases;
    cases.push_back({"empty fixed block", {0x03, 0x00}, ""});
    cases.push_back({"empty stored block", {0x01, 0x00, 0x00, 0xFF, 0xFF}, ""});
    cases.push_back({"stored abc", {0x01, 0x03, 0x00, 0xFC, 0xFF, 'a', 'b', 'c'}, "abc"});
    {
        BitWriter w;  // fixed block: "ab" then a match of length 4 at distance 2
        w.bits(1, 1);
        w.bits(1, 2);
        fixedLiteral(w, 'a');
        fixedLiteral(w, 'b');
        fixedLiteral(w, 258);  // length 4
        w.code(1, 5);  // distance 2
        fixedLiteral(w, 256);
        cases.push_back({"fixed with overlapping match", w.finish(), "ababab"});
    }
    {
        BitWriter w;  // distance 1, length 258: 258 copies of the last byte
        w.bits(1, 1);
        w.bits(1, 2);
        fixedLiteral(w, 'z');
        fixedLiteral(w, 285);
        w.code(0, 5);
        fixedLiteral(w, 256);
        cases.push_back({"distance 1 length 258", w.finish(), std::string(259, 'z')});
    }
    {
        BitWriter w;  // length symbol 284 with extra bits 31 is 258 as well
        w.bits(1, 1);
        w.bits(1, 2);
        fixedLiteral(w, 'q');
        fixedLiteral(w, 284);
        w.bits(31, 5);
        w.code(0, 5);
        fixedLiteral(w, 256);
        cases.push_back({"length 284 plus 31", w.finish(), std::string(259, 'q')});
    }
    {
        // A dynamic block with literals only and no distance code at all. Literal/length code:
        // 'x' and 'y' 2 bits, end-of-block 1 bit. Code-length code: 0, 1, 2 and 18.
        BitWriter w;
        uint16_t cl[19] = {};
        cl[0] = 2;
        cl[1] = 2;
        cl[2] = 2;
        cl[18] = 2;
        dynamicHeader(w, true, 0, 0, cl, {{18, 120 - 11}, {2, 0}, {2, 0}, {18, 134 - 11}, {1, 0}, {0, 0}});
        // Canonical codes: end-of-block 0, 'x' 10, 'y' 11.
        w.code(2, 2);
        w.code(3, 2);
        w.code(2, 2);
        w.code(0, 1);
        cases.push_back({"dynamic literals only", w.finish(), "xyx"});
    }
    {
        // Stored block after a fixed block that ends mid-byte: the rest of the byte is skipped.
        BitWriter w;
        w.bits(0, 1);
        w.bits(1, 2);
        fixedLiteral(w, 'k');
        fixedLiteral(w, 256);
        w.bits(1, 1);
        w.bits(0, 2);
        Bytes s = w.finish();
        for (uint8_t b : Bytes{0x02, 0x00, 0xFD, 0xFF, 'o', 'k'}) s.push_back(b);
        cases.push_back({"fixed then unaligned stored", s, "kok"});
    }
    {
        // An empty stored block copies nothing; the next header follows its four length bytes.
        BitWriter w;
        w.bits(0, 1);
        w.bits(1, 2);
        w.code(0, 7);  // end of block at once: 3 + 7 = 10 bits
        w.bits(0, 1);
        w.bits(0, 2);  // non-final stored, ends at bit 13; skip to 16
        Bytes s = w.finish();
        for (uint8_t b : Bytes{0x00, 0x00, 0xFF, 0xFF, 0x01, 0x01, 0x00, 0xFE, 0xFF, 'E'}) s.push_back(b);
        cases.push_back({"empty stored block then another", s, "E"});
    }
    cases.push_back({"lone one-bit distance code", loneDistanceCodeStream(0), "aaaaaaa"});
    for (const auto& c : cases) {
        Decoded d = decode(c.stream, uint32_t(c.expected.size()));
        EXPECT_EQ(d.status, InflateStatus::Ok) << c.name << ": " << ZipHelper::InflateStatusText(d.status);
        EXPECT_EQ(str(d.out), c.expected) << c.name;
        EXPECT_EQ(d.used, c.stream.size()) << c.name;
    }
}

TEST(Inflate, RejectsDamagedStreams) {
    struct Case {
        const char* name;
        Bytes stream;
        uint32_t declared;
        InflateStatus expected;
    };
    std::vector<Case> cases;
    auto dynamicPrefix = [](unsigned hlit, unsigned hdist) {
        BitWriter w;
        w.bits(1, 1);
        w.bits(2, 2);
        w.bits(hlit, 5);
        w.bits(hdist, 5);
        return w;
    };
    {
        BitWriter w = dynamicPrefix(30, 0);
        cases.push_back({"HLIT + 257 = 287", w.finish(16), 1, InflateStatus::TooManyLengthCodes});
    }
    {
        BitWriter w = dynamicPrefix(0, 30);
        cases.push_back({"HDIST + 1 = 31", w.finish(16), 1, InflateStatus::TooManyDistanceCodes});
    }
    {
        BitWriter w = dynamicPrefix(0, 0);
        w.bits(0, 4);  // four code-length lengths: 16, 17, 18, 0, all 1 bit
        for (int i = 0; i < 4; ++i) w.bits(1, 3);
        cases.push_back({"over-subscribed code-length code", w.finish(16), 1, InflateStatus::OverSubscribedCode});
    }
    {
        BitWriter w = dynamicPrefix(0, 0);
        w.bits(0, 4);
        w.bits(1, 3);  // only symbol 16, one bit: half the code space unused
        for (int i = 0; i < 3; ++i) w.bits(0, 3);
        cases.push_back({"incomplete code-length code", w.finish(16), 1, InflateStatus::IncompleteCode});
    }
    {
        BitWriter w;
        uint16_t cl[19] = {};
        cl[16] = 1;
        cl[17] = 1;
        dynamicHeader(w, true, 0, 0, cl, {{16, 0}});
        cases.push_back({"repeat with no previous length", w.finish(16), 1, InflateStatus::NoPreviousLength});
    }
    {
        BitWriter w;
        uint16_t cl[19] = {};
        cl[17] = 1;
        cl[18] = 1;
        dynamicHeader(w, true, 0, 0, cl, {{18, 127}, {18, 127}});  // 276 zeros for 258 lengths
        cases.push_back({"repeat past the lengths", w.finish(16), 1, InflateStatus::CodeLengthOverrun});
    }
    {
        BitWriter w;
        uint16_t cl[19] = {};
        cl[0] = 2;
        cl[2] = 1;
        cl[18] = 2;
        dynamicHeader(w, true, 0, 0, cl, {{2, 0}, {18, 127}, {18, 117 - 11}, {2, 0}, {0, 0}});
        cases.push_back({"incomplete literal code", w.finish(16), 1, InflateStatus::IncompleteCode});
    }
    {
        BitWriter w;
        uint16_t cl[19] = {};
        cl[0] = 2;
        cl[1] = 1;
        cl[18] = 2;
        // three one-bit literal codes
        dynamicHeader(w, true, 0, 0, cl, {{1, 0}, {1, 0}, {1, 0}, {18, 127}, {18, 115 - 11}, {1, 0}, {0, 0}});
        cases.push_back({"over-subscribed literal code", w.finish(16), 1, InflateStatus::OverSubscribedCode});
    }
    {
        BitWriter w;
        uint16_t cl[19] = {};
        cl[0] = 1;
        cl[1] = 2;
        cl[18] = 2;
        // literal 0 has one bit, nothing for end-of-block
        dynamicHeader(w, true, 0, 0, cl, {{1, 0}, {18, 127}, {18, 118 - 11}, {0, 0}});
        cases.push_back({"no end-of-block code", w.finish(16), 1, InflateStatus::MissingEndOfBlock});
    }
    {
        BitWriter w;
        w.bits(1, 1);
        w.bits(1, 2);
        fixedLiteral(w, 286);
        cases.push_back({"fixed literal/length symbol 286", w.finish(8), 1, InflateStatus::InvalidSymbol});
    }
    {
        BitWriter w;
        w.bits(1, 1);
        w.bits(1, 2);
        fixedLiteral(w, 'a');
        fixedLiteral(w, 257);
        w.code(30, 5);
        cases.push_back({"fixed distance symbol 30", w.finish(8), 4, InflateStatus::InvalidSymbol});
    }
    {
        BitWriter w;
        w.bits(1, 1);
        w.bits(1, 2);
        fixedLiteral(w, 'a');
        fixedLiteral(w, 257);
        w.code(1, 5);  // distance 2 with one byte written
        fixedLiteral(w, 256);
        cases.push_back({"distance beyond the bytes written", w.finish(), 4, InflateStatus::DistanceTooFar});
    }
    // The unused code is invalid, whatever the block before left in the table.
    cases.push_back(
        {"unused half of a lone distance code", loneDistanceCodeStream(1), 7, InflateStatus::InvalidSymbol});
    cases.push_back({"block type 3", {0x07, 0, 0, 0}, 0, InflateStatus::BadBlockType});
    cases.push_back(
        {"type 3 after a good block", {0x00, 0x01, 0x00, 0xFE, 0xFF, 'x', 0x07}, 1, InflateStatus::BadBlockType});
    cases.push_back({"stored NLEN not the complement",
                     {0x01, 0x03, 0x00, 0xFC, 0xFE, 'a', 'b', 'c'},
                     3,
                     InflateStatus::StoredLengthMismatch});
    cases.push_back({"stored data cut short", {0x01, 0x03, 0x00, 0xFC, 0xFF, 'a'}, 3, InflateStatus::InputEnded});
    cases.push_back({"no final block", {0x00, 0x00, 0x00, 0xFF, 0xFF}, 0, InflateStatus::InputEnded});
    cases.push_back({"empty input", {}, 0, InflateStatus::InputEnded});
    cases.push_back({"end-of-block cut off", {0x03}, 0, InflateStatus::InputEnded});
    cases.push_back(
        {"longer than declared", {0x01, 0x03, 0x00, 0xFC, 0xFF, 'a', 'b', 'c'}, 2, InflateStatus::OutputOverrun});
    cases.push_back(
        {"shorter than declared", {0x01, 0x03, 0x00, 0xFC, 0xFF, 'a', 'b', 'c'}, 4, InflateStatus::OutputShort});
    cases.push_back({"declared size out of reach", {0x03, 0x00}, 10000, InflateStatus::ImpossibleSize});
    for (const auto& c : cases) {
        Decoded d = decode(c.stream, c.declared);
        EXPECT_EQ(d.status, c.expected) << c.name << ": got " << ZipHelper::InflateStatusText(d.status);
    }
}

TEST(Inflate, AllocatingFormReturnsNothingOnFailure) {
    const uint8_t good[] = {0xAA, 0x01, 0x03, 0x00, 0xFC, 0xFF, 'a', 'b', 'c'};
    uint8_t* out = ZipHelper::Inflate(3, good, 1, sizeof good - 1);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::memcmp(out, "abc", 3), 0);
    std::free(out);
    EXPECT_EQ(ZipHelper::Inflate(4, good, 1, sizeof good - 1), nullptr);
    EXPECT_EQ(ZipHelper::Explode(nullptr, nullptr), nullptr);
}

namespace {

struct Fixture {
    uint32_t size, crc;
    uint8_t strategy, level;
    Bytes stream;
};

using tsr::testing::LE32At;

std::vector<Fixture> loadStreams() {
    const Bytes all = tsr::testing::ReadFileBytes(tsr::testing::FixturePath("containers/deflate_streams.bin"));
    std::vector<Fixture> out;
    size_t p = 0;
    while (p + 16 <= all.size()) {
        Fixture fx;
        fx.size = LE32At(all, p);
        fx.crc = LE32At(all, p + 4);
        const uint32_t len = LE32At(all, p + 8);
        fx.strategy = all[p + 12];
        fx.level = all[p + 13];
        p += 16;
        if (p + len > all.size()) break;
        fx.stream.assign(all.begin() + p, all.begin() + p + len);
        p += len;
        out.push_back(std::move(fx));
    }
    return out;
}

}  // namespace

// Streams made by an independent encoder decode to the bytes it was given, through the fast
// loop that decodes the bulk of a block and through the careful one alone.
TEST(Inflate, MatchesAnIndependentEncoder) {
    const auto streams = loadStreams();
    ASSERT_GT(streams.size(), 100u) << "fixture missing or damaged";
    for (bool pairs : {false, true}) {
        LiteralPairsAlways always(pairs);
        for (bool carefully : {false, true}) {
            for (size_t i = 0; i < streams.size(); ++i) {
                const auto& fx = streams[i];
                Decoded d = decode(fx.stream, fx.size, carefully);
                const std::string road = (carefully ? " carefully" : "") + std::string(pairs ? " paired" : "");
                ASSERT_EQ(d.status, InflateStatus::Ok)
                    << "stream " << i << road << ": " << ZipHelper::InflateStatusText(d.status);
                EXPECT_EQ(ZipHelper::CalculteCRC(d.out.data(), fx.size), fx.crc) << "stream " << i << road;
                EXPECT_EQ(d.used, fx.stream.size()) << "stream " << i << road;
            }
        }
    }
}

namespace {

// A dynamic block whose literal/length and distance codes run from 1 to 15 bits, so that the long
// ones go through subtables: each code's symbol, with the bytes a decoder must give kept beside.
class LongCodeBlock {
public:
    LongCodeBlock() {
        // Literal/length code: 'a' 1 bit, end of block 2, length 3 (symbol 257) 3, then 'b' to 'n'
        // from 4 to 15 bits, the last two both 15: complete.
        m_lit['a'] = 1;
        m_lit[256] = 2;
        m_lit[257] = 3;
        for (unsigned i = 0; i < 12; ++i) m_lit['b' + i] = uint16_t(4 + i);
        m_lit['n'] = 15;
        // Distance code: symbols 0 to 14 from 1 to 15 bits and symbol 15 15 bits: complete.
        for (unsigned i = 0; i < 15; ++i) m_dist[i] = uint16_t(i + 1);
        m_dist[15] = 15;
        m_litCodes = ZipHelper::GenerateCodesFromBitLengths(m_lit, 258);
        m_distCodes = ZipHelper::GenerateCodesFromBitLengths(m_dist, 16);
        uint16_t cl[19] = {};
        for (unsigned i = 0; i < 16; ++i) cl[i] = 4;  // every length sent as itself
        std::vector<std::pair<unsigned, unsigned>> sequence;
        for (uint16_t length : m_lit) sequence.push_back({length, 0});
        for (uint16_t length : m_dist) sequence.push_back({length, 0});
        dynamicHeader(m_writer, true, 258 - 257, 16 - 1, cl, sequence);
    }
    ~LongCodeBlock() {
        std::free(m_litCodes);
        std::free(m_distCodes);
    }
    LongCodeBlock(const LongCodeBlock&) = delete;
    LongCodeBlock& operator=(const LongCodeBlock&) = delete;

    void literal(char c) {
        m_writer.code(m_litCodes[uint8_t(c)], m_lit[uint8_t(c)]);
        m_expected.push_back(uint8_t(c));
    }
    // A match of length 3 with the distance symbol's base (no extra bits set).
    void match(unsigned distanceSymbol) {
        static constexpr uint16_t kBase[16] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193};
        static constexpr unsigned kExtra[16] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};
        m_writer.code(m_litCodes[257], m_lit[257]);
        m_writer.code(m_distCodes[distanceSymbol], m_dist[distanceSymbol]);
        m_writer.bits(0, kExtra[distanceSymbol]);
        for (int k = 0; k < 3; ++k)
            m_expected.push_back(
                m_expected.size() >= kBase[distanceSymbol] ? m_expected[m_expected.size() - kBase[distanceSymbol]] : 0);
    }
    Bytes finish() {
        m_writer.code(m_litCodes[256], m_lit[256]);
        return m_writer.finish(64);  // room behind the block, as a zip entry's neighbours give
    }
    const Bytes& expected() const { return m_expected; }

private:
    uint16_t m_lit[258] = {};
    uint16_t m_dist[16] = {};
    uint32_t* m_litCodes = nullptr;
    uint32_t* m_distCodes = nullptr;
    BitWriter m_writer;
    Bytes m_expected;
};

}  // namespace

// Long codes and their subtables, where the fast loop meets them and where the careful one does.
TEST(Inflate, LongCodesThroughSubtables) {
    LongCodeBlock block;
    for (unsigned i = 0; i < 3000; ++i) {
        if (i % 5 == 4 && block.expected().size() > 200) block.match(i / 5 % 16);
        else block.literal(char('a' + i % 14));
    }
    const Bytes stream = block.finish();
    for (bool pairs : {false, true}) {
        LiteralPairsAlways always(pairs);
        for (bool carefully : {false, true}) {
            Decoded d = decode(stream, uint32_t(block.expected().size()), carefully);
            EXPECT_EQ(d.status, InflateStatus::Ok)
                << carefully << pairs << ": " << ZipHelper::InflateStatusText(d.status);
            EXPECT_EQ(d.out, block.expected()) << carefully << pairs;
            EXPECT_EQ(d.used, stream.size() - 64) << carefully << pairs;
        }
    }

    // A distance through a subtable before the first byte: found with the output far from its end.
    LongCodeBlock early;
    for (unsigned i = 0; i < 150; ++i) early.literal(char('a' + i % 14));
    early.match(15);  // 193 back
    for (bool carefully : {false, true})
        EXPECT_EQ(decode(early.finish(), 4096, carefully).status, InflateStatus::DistanceTooFar) << carefully;
}

// Damage after a long run of good codes, with the buffers far from their ends: the fast loop finds
// it, and reports what the careful loop reports.
TEST(Inflate, DamageFoundAmidALongBlock) {
    struct Case {
        const char* name;
        std::vector<std::pair<unsigned, int>> damage;  // fixed literal/length symbols, then distance codes (-1: none)
        InflateStatus expected;
    };
    const Case cases[] = {
        {"literal/length symbol 286", {{286, -1}}, InflateStatus::InvalidSymbol},
        {"literal/length symbol 287", {{287, -1}}, InflateStatus::InvalidSymbol},
        {"distance symbol 30", {{257, 30}}, InflateStatus::InvalidSymbol},
        {"distance symbol 31", {{257, 31}}, InflateStatus::InvalidSymbol},
        {"distance 24577 after 600 bytes", {{257, 29}}, InflateStatus::DistanceTooFar},
        {"end of block, then block type 3", {{256, -1}}, InflateStatus::BadBlockType},
    };
    for (const auto& c : cases) {
        BitWriter w;
        w.bits(0, 1);  // not final: a block may follow the damage
        w.bits(1, 2);
        for (unsigned i = 0; i < 600; ++i) fixedLiteral(w, 'a' + i % 26);
        for (auto [symbol, distance] : c.damage) {
            fixedLiteral(w, symbol);
            if (distance >= 0) {
                w.code(unsigned(distance), 5);
                w.bits(0, 13);
            }
        }
        w.bits(1, 1);
        w.bits(3, 2);
        const Bytes stream = w.finish(64);
        for (bool carefully : {false, true})
            EXPECT_EQ(decode(stream, 4096, carefully).status, c.expected) << c.name << (carefully ? " carefully" : "");
    }
}

namespace {

// A match in the fixed code: its length and distance symbols, each followed by its extra bits.
void fixedMatch(BitWriter& w, unsigned length, unsigned distance) {
    static constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static constexpr uint16_t kDistBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                               33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                               1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                               6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    unsigned l = 28;
    while (kLengthBase[l] > length) --l;
    fixedLiteral(w, 257 + l);
    w.bits(length - kLengthBase[l], kLengthExtra[l]);
    unsigned d = 29;
    while (kDistBase[d] > distance) --d;
    w.code(d, 5);
    w.bits(distance - kDistBase[d], kDistExtra[d]);
}

}  // namespace

// Matches of every copying case, short and long, overlapping their own output or not, with the
// buffers far from their ends: the fast loop copies whole words past a match's end and repeats a
// pattern shorter than a word, and must give what a byte-by-byte copy gives, as the careful loop
// does.
TEST(Inflate, MatchesCopiedAsByteByByte) {
    // Every distance under 16 has a copy of its own where the processor shuffles bytes.
    const unsigned distances[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 31, 32, 33, 100, 600};
    const unsigned lengths[] = {3, 4, 7, 8, 9, 15, 16, 17, 31, 32, 33, 40, 41, 80, 257, 258};
    BitWriter w;
    w.bits(1, 1);
    w.bits(1, 2);
    Bytes expected;
    auto literals = [&](unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            const uint8_t b = uint8_t('a' + (expected.size() * 7 + i) % 26);
            fixedLiteral(w, b);
            expected.push_back(b);
        }
    };
    literals(600);
    for (unsigned distance : distances) {
        for (unsigned length : lengths) {
            fixedMatch(w, length, distance);
            for (unsigned k = 0; k < length; ++k) expected.push_back(expected[expected.size() - distance]);
            literals(3);  // so that each match copies bytes of more than one earlier step
        }
    }
    // 258 written as length symbol 284 with all five extra bits set, which encoders do not emit.
    fixedLiteral(w, 284);
    w.bits(31, 5);
    w.code(0, 5);
    expected.insert(expected.end(), 258, expected.back());
    literals(3);
    fixedLiteral(w, 256);
    const Bytes stream = w.finish(64);
    for (bool carefully : {false, true}) {
        Decoded d = decode(stream, uint32_t(expected.size()), carefully);
        ASSERT_EQ(d.status, InflateStatus::Ok) << carefully << ": " << ZipHelper::InflateStatusText(d.status);
        EXPECT_EQ(d.out, expected) << carefully;
        EXPECT_EQ(d.used, stream.size() - 64) << carefully;
    }
}

// A distance reaches at most 32,768 bytes back, so the fast loop checks distances only while the
// output is nearer its start than that: at that edge, and past it within one block, a match is
// still refused one byte too far and taken at the full reach, as the careful loop does.
TEST(Inflate, DistancesAtTheFullReach) {
    struct Case {
        unsigned before;  // literals written before the match
        unsigned distance;
        InflateStatus expected;
    };
    const Case cases[] = {
        {32767, 32768, InflateStatus::DistanceTooFar},
        {32768, 32768, InflateStatus::Ok},
        {32700, 32701, InflateStatus::DistanceTooFar},
        {32700, 32700, InflateStatus::Ok},
        {40000, 32768, InflateStatus::Ok},
    };
    for (const auto& c : cases) {
        BitWriter w;
        w.bits(1, 1);
        w.bits(1, 2);
        Bytes expected;
        for (unsigned i = 0; i < c.before; ++i) {
            const uint8_t b = uint8_t('a' + i * 7 % 26);
            fixedLiteral(w, b);
            expected.push_back(b);
        }
        fixedMatch(w, 258, c.distance);
        const bool reaches = c.distance <= expected.size();
        for (unsigned k = 0; k < 258; ++k) expected.push_back(reaches ? expected[expected.size() - c.distance] : 0);
        for (unsigned i = 0; i < 1000; ++i) {  // the output stays far from its end after the match
            fixedMatch(w, 3, 1000);
            for (unsigned k = 0; k < 3; ++k) expected.push_back(expected[expected.size() - 1000]);
        }
        fixedLiteral(w, 256);
        const Bytes stream = w.finish(64);
        for (bool carefully : {false, true}) {
            Decoded d = decode(stream, uint32_t(expected.size()), carefully);
            EXPECT_EQ(d.status, c.expected) << c.before << " then " << c.distance << (carefully ? " carefully" : "");
            if (c.expected == InflateStatus::Ok) {
                EXPECT_TRUE(d.out == expected) << c.before << " then " << c.distance;
            }
        }
    }
}

// Any prefix of a good stream is cut before its final block ends, and every declared size but
// the right one fails.
TEST(Inflate, TruncationsAndWrongSizesFail) {
    const auto streams = loadStreams();
    ASSERT_FALSE(streams.empty());
    int checked = 0;
    for (const auto& fx : streams) {
        if (fx.stream.size() > 300 || fx.size == 0) continue;
        ++checked;
        for (size_t cut = 0; cut < fx.stream.size(); ++cut) {
            Bytes part(fx.stream.begin(), fx.stream.begin() + cut);
            Decoded d = decode(part, fx.size);
            EXPECT_NE(d.status, InflateStatus::Ok) << "cut at " << cut;
        }
        EXPECT_EQ(decode(fx.stream, fx.size - 1).status, InflateStatus::OutputOverrun);
        EXPECT_EQ(decode(fx.stream, fx.size + 1).status, InflateStatus::OutputShort);
    }
    EXPECT_GT(checked, 5);
}

TEST(Crc32, KnownValues) {
    const char* check = "123456789";
    EXPECT_EQ(ZipHelper::CalculteCRC(reinterpret_cast<const uint8_t*>(check), 9), 0xCBF43926u);
    EXPECT_EQ(ZipHelper::CalculteCRC(reinterpret_cast<const uint8_t*>("abc"), 3), 0x352441C2u);
    EXPECT_EQ(ZipHelper::CalculteCRC(nullptr, 0), 0u);
    EXPECT_TRUE(ZipHelper::CheckCRC(0, nullptr, 0));
    EXPECT_FALSE(ZipHelper::CheckCRC(0x352441C3u, reinterpret_cast<const uint8_t*>("abc"), 3));
    // The word-at-a-time loop and the byte loop agree across every split.
    Bytes data(1000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 131 + 7);
    const uint32_t whole = ZipHelper::CalculteCRC(data.data(), uint32_t(data.size()));
    for (size_t split : {1, 7, 8, 9, 500, 999}) {
        uint32_t c = ZipHelper::UpdateCRC(0, data.data(), split);
        c = ZipHelper::UpdateCRC(c, data.data() + split, data.size() - split);
        EXPECT_EQ(c, whole) << split;
    }
}

namespace {

// The CRC one bit at a time, as the polynomial defines it.
uint32_t crcBitByBit(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    }
    return ~c;
}

}  // namespace

TEST(Crc32, EveryLengthAndAlignmentAgreesWithTheBitwiseCRCOnBothRoads) {
    // Lengths about the folded blocks (16 and 64 bytes), the table's eight, and starts off any
    // alignment; each also continued from a split, and the table road held to the same values.
    Bytes data(4200);
    uint32_t seed = 12345;
    for (uint8_t& b : data) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
    const size_t lengths[] = {0, 1, 7, 8, 15, 16, 17, 63, 64, 65, 79, 80, 127, 128, 129, 191, 255, 256, 1000, 4096};
    for (bool tableOnly : {false, true}) {
        ZipHelper::SetTableCRCForTesting(tableOnly);
        for (size_t offset : {0, 1, 3, 8, 13})
            for (size_t length : lengths) {
                const uint8_t* p = data.data() + offset;
                const uint32_t expected = crcBitByBit(p, length);
                EXPECT_EQ(ZipHelper::UpdateCRC(0, p, length), expected)
                    << "length " << length << " at " << offset << (tableOnly ? " (table)" : "");
                const size_t split = length / 3;
                EXPECT_EQ(ZipHelper::UpdateCRC(ZipHelper::UpdateCRC(0, p, split), p + split, length - split), expected)
                    << "length " << length << " split at " << split << (tableOnly ? " (table)" : "");
            }
    }
    ZipHelper::SetTableCRCForTesting(false);
}

TEST(Crc32, TableAndReflection) {
    EXPECT_EQ(ZipHelper::CRCReflect(1, 8), 0x80u);
    EXPECT_EQ(ZipHelper::CRCReflect(0x04C11DB7u, 32), 0xEDB88320u);
    EXPECT_EQ(ZipHelper::CRCReflect(0xFFFFFFFFu, 0), 0u);
    uint32_t* table = ZipHelper::InitCRC32();
    EXPECT_EQ(table[0], 0u);
    EXPECT_EQ(table[1], 0x77073096u);
    EXPECT_EQ(table[255], 0x2D02EF8Du);
    std::free(table);
}

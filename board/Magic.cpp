/*
 * Fills the lookup tables for rook and bishop attacks, so that a query needs no ray walk. For each
 * square, fillBlocks runs through every subset of the square's mask, finds the attacks with the
 * slow walk and stores them at the index that the square's multiplier and shift produce. The
 * blocks lie back to back in one array per piece type, and the pointer arrays record where each
 * begins. Until initMagicAttacks has run, those pointers are null.
 */
#include "board/Magic.h"

namespace {

// De Bruijn bit scan: the lowest bit times this constant, shifted right by 58,
// is a unique index of the bit.
constexpr Bitboard deBruijn = 0x07EDD5E59A4E28C2ULL;

// Built with the same product and shift that bitScan uses, so the two must change together. The
// shift by 58 leaves six bits, 0 to 63: bit 0 lands in entry 1 and bit 1 in entry 3.
constexpr std::array<int, 64> bitScanTable = [] {
    std::array<int, 64> t{};
    for (int i = 0; i < 64; ++i) t[((Bitboard(1) << i) * deBruijn) >> 58] = i;
    return t;
}();

// The argument must have exactly one bit set; zero would still return some square number.
int bitScan(Bitboard lowestBit) { return bitScanTable[(lowestBit * deBruijn) >> 58]; }

Bitboard walk(Square s, Bitboard occ, const int (&dirs)[4][2]) {
    Bitboard attacks = 0;
    for (const auto& d : dirs) {
        // Rank and file are bounded separately, because a plain square number would wrap: one step
        // right of h1 (7) is 8, which is a2.
        int r = s / 8 + d[0], f = s % 8 + d[1];
        while (r >= 0 && r < 8 && f >= 0 && f < 8) {
            Bitboard b = Bitboard(1) << (r * 8 + f);
            // Added before the blocker test, so the first occupied square counts as attacked
            // whatever its colour.
            attacks |= b;
            if (occ & b) break;
            r += d[0];
            f += d[1];
        }
    }
    return attacks;
}

template <typename SlowWalk>
void fillBlocks(const std::array<Bitboard, 64>& masks, const std::array<Bitboard, 64>& magics,
                const std::array<int, 64>& shifts, Bitboard* table, const Bitboard** blockStart,
                SlowWalk slow) {
    Bitboard* next = table;
    for (int s = 0; s < 64; ++s) {
        blockStart[s] = next;
        // Twelve is the most a rook mask without board edges holds, six squares along each line
        // from a corner. A larger mask would overrun the array.
        int squares[12];
        int n = 0;
        // m & (0 - m) isolates the lowest bit and m &= m - 1 removes it: binary 1100 yields 100
        // and leaves 1000.
        for (Bitboard m = masks[s]; m; m &= m - 1) squares[n++] = bitScan(m & (0 - m));
        // Bit l of k decides whether squares[l] is occupied, so k = 5 occupies squares[0] and
        // squares[2]. An empty mask still gets one pass, for the empty occupancy.
        for (int k = 0; k < (1 << n); ++k) {
            Bitboard occ = 0;
            for (int l = 0; l < n; ++l)
                if (k & (1 << l)) occ |= Bitboard(1) << squares[l];
            // Several occupancies may share a slot only if their attacks are equal, as a later
            // store replaces the earlier one. Half-size blocks depend on such sharing.
            next[(occ * magics[s]) >> shifts[s]] = slow(s, occ);
        }
        // The block size follows the shift, not the mask: a shift of 52 takes 4096 entries, 53
        // takes 2048.
        next += Bitboard(1) << (64 - shifts[s]);
    }
}

}  // namespace

// Multipliers by square, a1 to h8, found once by a search over random sparse
// candidates and checked against every occupancy of their masks.
const std::array<Bitboard, 64> bishopMagics = {
    0x0002020202020200, 0x28A0020400408428, 0x1048420400221500, 0x0114050210002000, 0x5202021000000802,
    0x8001040242800010, 0x080E1101A0101C08, 0x8048844050100800, 0x2022102022044042, 0x0010641408020420,
    0x0081514400820040, 0x5012444400830580, 0x2000420210453812, 0x8080832808400404, 0x0304861210028800,
    0x0B00004104100204, 0xA040001004412400, 0x0404A88801040400, 0x0001001004008690, 0x2268100082024088,
    0x0814010280A08440, 0x3012001488044604, 0x0084040911088200, 0x0200840200441220, 0x0820A92610101500,
    0x0424221020428404, 0x4004300808008021, 0x0002002008008020, 0x0020840212802000, 0x0210002021008801,
    0x0202040802010181, 0x0031204011041088, 0x3210231100081001, 0x0E00886000088204, 0x0909004040080080,
    0x1140042008040100, 0x800F0A0400820102, 0x0088880A03004100, 0x0101020C01808401, 0x000C2081A0420104,
    0x0022100209406010, 0x00904A1010100400, 0x8084084C02001000, 0x0A04002018082100, 0x980014209400C200,
    0x2402202048800500, 0x01208A1401044160, 0x88010400B2020082, 0x0121140220040140, 0x0008808421200088,
    0x0000020082210000, 0x2010040042020070, 0x0800001042020480, 0x0000C20468008000, 0x44604C0448414005,
    0x0082C80303220020, 0x0002004400841099, 0x0000004404C80841, 0x4000190C24020821, 0x09018C0040420200,
    0x0082820410820200, 0x008A00C010024228, 0x0080049002020400, 0x30442444081C2100};

// The a8, b8, c8 and h8 entries are the multipliers that fit the half-size
// blocks of those squares.
const std::array<Bitboard, 64> rookMagics = {
    0x0080001020400080, 0x2440004820001004, 0x02000A0040108020, 0x4880100004820800, 0x4280228004000800,
    0x1100010048040082, 0x2480008002000100, 0x0200004080240201, 0x0020800238400080, 0x8080402010004000,
    0x1208802000881000, 0x1001000A24100100, 0x0FA4800400804800, 0x0408808002004400, 0x0404004410018802,
    0x0202000420450092, 0x01018180006E4005, 0x200040C010012000, 0x0100808020001000, 0x8010004008040040,
    0x0008004040040200, 0x0080808002000400, 0x4932040010010208, 0x0600020011049444, 0x0080208080004000,
    0x0020004440100021, 0x4010200C80100080, 0x0300100080080080, 0x08C8040080080080, 0x11010029000A1400,
    0x0040010400B20810, 0xC00222820002410C, 0x0040400034800480, 0x0010102000404000, 0x0810421105002000,
    0x0040100023000900, 0x6000040080800802, 0x2D4C00052D001900, 0x1800271054000608, 0x0012050282001064,
    0x0000208040008006, 0x5050002006444000, 0x1000200010008080, 0x0028090010010020, 0x1000040008008080,
    0x1001000400030028, 0x10281008092C0012, 0x0004011080420014, 0x2184403100800300, 0x8440208840090100,
    0x0101022004104100, 0x2040801000080080, 0x0008800800040080, 0x0004004002010040, 0x1003000402000100,
    0x0410011444048200, 0x00FFFCDDFCED714A, 0x007FFCDDFCED714A, 0x003FFFCDFFD88096, 0x000C50002100C805,
    0x4012009108200402, 0x102200111C08701E, 0x0810010200902804, 0x0001FFFAABFAD1A2};

// Room for a full-size block per square. For the rook that is 4 * 4096 + 24 * 2048 + 36 * 1024 =
// 102400.
Bitboard bishopAttackTable[5248];
Bitboard rookAttackTable[102400];
const Bitboard* bishopAttackPtr[64];
const Bitboard* rookAttackPtr[64];

Bitboard rookAttacksSlow(Square s, Bitboard occ) { return walk(s, occ, magic_detail::rookDirs); }

Bitboard bishopAttacksSlow(Square s, Bitboard occ) { return walk(s, occ, magic_detail::bishopDirs); }

void initMagicAttacks() {
    fillBlocks(bishopMasks, bishopMagics, bishopShifts, bishopAttackTable, bishopAttackPtr,
               bishopAttacksSlow);
    fillBlocks(rookMasks, rookMagics, rookShifts, rookAttackTable, rookAttackPtr, rookAttacksSlow);
}

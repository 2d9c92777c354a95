#include "board/Zobrist.h"

#include "board/Pst.h"
#include "board/Random.h"

std::uint64_t zobristPieceSquare[13][65];
std::uint64_t zobristSide[3];
std::uint64_t zobristEnPassant[8];
std::uint64_t zobristCastling[16];
std::uint64_t zobristExclusion;

// The draw order fixes every key, and with it every hash key the engine
// computes; the unused NO_PIECE and NO_SQUARE keys are drawn too so that the
// keys after them keep their values.
void initZobristAndPst() {
    for (auto& piece : zobristPieceSquare)
        for (auto& key : piece) key = rand64();
    zobristSide[0] = rand64();
    zobristSide[1] = rand64();
    zobristSide[2] = 0;
    for (auto& key : zobristEnPassant) key = rand64();
    for (auto& key : zobristCastling) key = rand64();
    zobristExclusion = rand64();
    initPst();
}

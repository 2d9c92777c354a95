// Feeds arbitrary text to the position readers: the first line is a FEN, the
// rest a move list played on it (from the start position instead when the
// first byte is odd). Every position the readers accept must keep the board's
// invariants, and every legal move of it must make and unmake cleanly and
// read back from its own text; a refused FEN must leave the board untouched.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/Board.h"
#include "board/Move.h"
#include "board/Perft.h"
#include "board/StartupTables.h"
#include "common/Types.h"

namespace {

// A crash with the reason on standard error, which libFuzzer keeps with the input.
void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

bool samePosition(const Board& a, const Board& b) {
    if (a.hashKey != b.hashKey || a.pawnHashKey != b.pawnHashKey) return false;
    if (a.sideToMove != b.sideToMove || a.epSquare != b.epSquare || a.fiftyCounter != b.fiftyCounter)
        return false;
    if (a.historyIndex != b.historyIndex || a.phase != b.phase) return false;
    if (std::memcmp(a.squares, b.squares, sizeof a.squares) != 0) return false;
    if (std::memcmp(a.pieceBB, b.pieceBB, sizeof(Bitboard) * 12) != 0) return false;
    for (int c = 0; c < 2; ++c)
        if (a.castleRights[c] != b.castleRights[c] || a.castled[c] != b.castled[c] ||
            a.material[c] != b.material[c] || a.pstSum[c] != b.pstSum[c] || a.colourBB[c] != b.colourBB[c] ||
            a.kingSquare[c] != b.kingSquare[c])
            return false;
    return true;
}

void checkInvariants(const Board& b) {
    require(b.hashKey == b.computeKey(), "key differs from its recount");
    require(b.pawnHashKey == b.computePawnKey(), "pawn key differs from its recount");
    require(b.phase >= 0 && b.phase <= 32, "phase outside 0..32");
    require(b.historyIndex >= 0 && b.historyIndex <= Board::maxGameHistoryIndex,
            "history index out of range");
    require(b.keyHistory[b.historyIndex] == b.hashKey, "key history misses the current key");
    require(b.sideToMove == WHITE || b.sideToMove == BLACK, "no side to move");
    require(b.squares[NO_SQUARE] == NO_PIECE, "piece on NO_SQUARE");
    Bitboard colours[2] = {0, 0};
    int material[2] = {0, 0};
    for (int s = 0; s < 64; ++s) {
        const int p = b.squares[s];
        require(p >= 0 && p <= NO_PIECE, "piece code out of range");
        for (int q = 0; q < 12; ++q)
            require(((b.pieceBB[q] >> s) & 1) == (p == q ? 1u : 0u), "bitboards disagree");
        if (p == NO_PIECE) continue;
        colours[colourOf[p]] |= squareBB[s];
        material[colourOf[p]] += pieceValue[p];
        if (typeOf[p] == KING) require(b.kingSquare[colourOf[p]] == s, "king square is stale");
    }
    for (int c = 0; c < 2; ++c) {
        require(colours[c] == b.colourBB[c], "colour bitboard is stale");
        require(material[c] == b.material[c], "material is stale");
        require(b.kingSquare[c] != NO_SQUARE, "a side has no king");
    }
    require(b.inCheck == b.isAttacked(b.sideToMove, b.kingSquare[b.sideToMove]), "inCheck is stale");
}

void checkMoves(Board& b) {
    MoveList legal;
    generateLegalMoves(b, legal);
    const Move* moves = legal.moves;
    const int n = static_cast<int>(legal.count);
    const Board before = b;
    for (int i = 0; i < n; ++i) {
        const Move& m = moves[i];
        require(b.isValidMove(m), "a generated legal move is not valid");
        UndoRecord undo;
        b.makeMove(m, undo);
        require(!b.isAttacked(before.sideToMove, b.kingSquare[before.sideToMove]),
                "legal move leaves king attacked");
        require(b.hashKey == b.computeKey() && b.pawnHashKey == b.computePawnKey(),
                "keys wrong after a move");
        const std::uint64_t keyAfter = b.hashKey;
        b.unmakeMove(undo);
        require(samePosition(b, before), "unmake does not restore the position");

        // The move's own text must read back as the same move.
        Board copy = before;
        require(copy.playMoves(m.toString()).empty(), "a legal move's text is refused");
        require(copy.hashKey == keyAfter, "a legal move's text plays another move");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    initStartupTables();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string fen = input.substr(0, newline);
    const std::string moves = newline == std::string::npos ? std::string() : input.substr(newline + 1);

    static Board board;
    board.setStartPosition();
    const Board start = board;
    const std::string fault = board.setFen(fen);
    if (!fault.empty()) {
        require(samePosition(board, start), "a refused FEN changed the board");
    } else {
        checkInvariants(board);
        checkMoves(board);
    }

    if (size > 0 && (data[0] & 1)) {
        board.playMovesFromStart(moves);
    } else {
        board.playMoves(moves);
    }
    checkInvariants(board);
    checkMoves(board);
    return 0;
}

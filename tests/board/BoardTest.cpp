// The FEN reader, the move-text reader, making and unmaking moves, and the
// bounds of the key history.
#include "board/Board.h"
#include "board/StartupTables.h"

#include <gtest/gtest.h>

#include <string>

#include "BoardCheck.h"
#include "common/Constants.h"

namespace {

// Supplies each test with the start-up tables and a way to build a board from a FEN that is
// expected to be accepted.
class BoardTest : public ::testing::Test {
  protected:
    void SetUp() override { initStartupTables(); }

    static Board fromFen(const std::string& fen) {
        Board b;
        // A refusal is recorded as a failure without stopping the test, because the fatal
        // assertions of GoogleTest cannot be used in a function that returns a value. The caller
        // then goes on with the board as constructed.
        EXPECT_EQ(b.setFen(fen), "") << fen;
        return b;
    }
};

}  // namespace

// Pins down the default-constructed board, which other tests rely on as the start position.
TEST_F(BoardTest, StartPosition) {
    Board b;
    EXPECT_EQ(recountFault(b), "");
    EXPECT_EQ(b.colourCount[WHITE], 16);
    EXPECT_EQ(b.colourCount[BLACK], 16);
    EXPECT_EQ(b.castleRights[WHITE], CASTLE_BOTH);
    EXPECT_EQ(b.castleRights[BLACK], CASTLE_BOTH);
    EXPECT_FALSE(b.castled[WHITE] || b.castled[BLACK] || b.inCheck);
    EXPECT_EQ(b.epSquare, NO_SQUARE);
    EXPECT_EQ(b.sideToMove, WHITE);
    EXPECT_EQ(b.fiftyCounter, 0);
    EXPECT_EQ(b.historyIndex, 1);
    // The game line begins at index 1, so that slot alone holds a key and the others, slot 0
    // included, must be zero.
    for (int i = 0; i < Board::historySize; ++i) EXPECT_EQ(b.keyHistory[i], i == 1 ? b.key() : 0u) << i;
    EXPECT_EQ(b.phase, 0);
    EXPECT_EQ(b.material[WHITE], 20030);
    EXPECT_EQ(b.material[BLACK], 20030);
    EXPECT_EQ(b.kingSquare[WHITE], E1);
    EXPECT_EQ(b.kingSquare[BLACK], E8);
    EXPECT_EQ(b.kingSquare[NO_COLOUR], NO_SQUARE);
    // The exclusion key has to differ from the plain key, or results stored under the two would
    // share an entry.
    EXPECT_NE(b.key(), b.exclusionKey());
}

TEST_F(BoardTest, FenFieldsAndTheirRepairs) {
    // The ep column names the square of the pawn that can be taken, not the target square of the
    // FEN: e3 becomes E4. Rights are bits, 1 for king side and 2 for queen side, so 3 means both.
    // The history index follows the move number, limited to 0 at the bottom and
    // maxGameHistoryIndex at the top, and is 0 when the field is missing.
    struct Case {
        const char* fen;
        int side, whiteRights, blackRights, ep, fifty, historyIndex;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", BLACK, 3, 3, E4, 0, 1},
        {"rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", WHITE, 3, 3, D5, 0, 2},
        // No pawn that could be taken, the wrong rank, a square off the board.
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq e3 0 1", BLACK, 3, 3, NO_SQUARE, 0, 1},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e6 0 1", BLACK, 3, 3, NO_SQUARE, 0, 1},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e9 0 1", BLACK, 3, 3, NO_SQUARE, 0, 1},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq a 0 1", BLACK, 3, 3, NO_SQUARE, 0, 1},
        // The target square or the square behind it occupied.
        {"rnbqkbnr/pppppppp/8/8/4P3/4N3/PPPP1PPP/R1BQKBNR b KQkq e3 0 1", BLACK, 3, 3, NO_SQUARE, 0, 1},
        // Castling letters count in any order; rights need king and rook at home.
        {"r3k2r/8/8/8/8/8/8/R3K2R w Qk - 0 1", WHITE, 2, 1, NO_SQUARE, 0, 1},
        {"r3k2r/8/8/8/8/8/8/R3K2R w QK - 0 1", WHITE, 3, 0, NO_SQUARE, 0, 1},
        {"r3k2r/8/8/8/8/8/8/R3K2R w qkQK - 0 1", WHITE, 3, 3, NO_SQUARE, 0, 1},
        {"r3k2r/8/8/8/8/8/8/R3K2R w kQ - 0 1", WHITE, 2, 1, NO_SQUARE, 0, 1},
        {"r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", WHITE, 0, 0, NO_SQUARE, 0, 1},
        {"4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1", WHITE, 0, 0, NO_SQUARE, 0, 1},
        {"r3k3/8/8/8/8/8/8/4K2R w KQkq - 0 1", WHITE, 1, 2, NO_SQUARE, 0, 1},
        {"r3k2r/8/8/8/8/8/8/R4K1R w KQkq - 0 1", WHITE, 0, 3, NO_SQUARE, 0, 1},
        // Missing fields and odd counters.
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", WHITE, 3, 3, NO_SQUARE, 0, 0},
        {"r3k2r/8/8/8/8/8/8/R3K2R b", BLACK, 0, 0, NO_SQUARE, 0, 0},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 3 12 moves e2e4", WHITE, 3, 3, NO_SQUARE, 3,
         12},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 5000", WHITE, 0, 0, NO_SQUARE, 0, Board::maxGameHistoryIndex},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 -7", WHITE, 0, 0, NO_SQUARE, 0, 0},
        {"4k3/8/8/8/8/8/8/4K3 w - - 2147483647 1", WHITE, 0, 0, NO_SQUARE, Board::historySize, 1},
    };
    for (const Case& c : cases) {
        Board b = fromFen(c.fen);
        EXPECT_EQ(b.sideToMove, c.side) << c.fen;
        EXPECT_EQ(b.castleRights[WHITE], c.whiteRights) << c.fen;
        EXPECT_EQ(b.castleRights[BLACK], c.blackRights) << c.fen;
        EXPECT_EQ(b.epSquare, c.ep) << c.fen;
        EXPECT_EQ(b.fiftyCounter, c.fifty) << c.fen;
        EXPECT_EQ(b.historyIndex, c.historyIndex) << c.fen;
        // The recount also compares the keys, so a right or en passant square that was dropped
        // must not remain hashed.
        EXPECT_EQ(recountFault(b), "") << c.fen;
    }
}

TEST_F(BoardTest, PhaseOfAFen) {
    // The phase runs from 0 with all pieces on the board to 32 with bare kings.
    EXPECT_EQ(fromFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1").phase, 32);
    Board queens = fromFen("qqqqkbnr/pppppppp/8/8/8/8/PPPPPPPP/QQQQKBNR w - - 0 1");
    // Extra queens push the raw count below zero. The stored phase has to be cut off at 0, which
    // keeps it within the range the recount accepts.
    EXPECT_LT(queens.phaseCount(), 0);
    EXPECT_EQ(queens.phase, 0);
}

// A refused FEN must change nothing, so one board serves all the cases and is compared with a copy
// after each of them.
TEST_F(BoardTest, RefusedFenNamesItsFaultAndLeavesBoardUnchanged) {
    struct Case {
        const char* fen;
        const char* fault;  // a part of the description
    } refused[] = {
        // The board field: eight ranks of eight squares, in piece letters and digits.
        {"", "rank 8 of the board field describes 0 squares"},
        {"rnbqkbnr", "1 rank instead of 8"},
        {"rnbqkbnr/pppppppp/8/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "more than 8 ranks"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w KQkq - 0 1", "more than 8 ranks"},
        {"4k3/8/8/8/8/8/4K3 w - - 0 1", "7 ranks instead of 8"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRR w KQkq - 0 1",
         "rank 1 of the board field describes more"},
        {"4k3/8/8/8/8/8/8/4K2 w - - 0 1", "rank 1 of the board field describes 7 squares instead of 8"},
        {"4k2/8/8/8/8/8/8/4K3 w - - 0 1", "rank 8 of the board field describes 7 squares instead of 8"},
        {"rnbqkbnr/pppppppp/99999999/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "'9'"},
        {"rnbqkbnr/ppppxppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "'x'"},
        {"4k3/8/8/8/8/8/8/R\xe9\xff"
         "3K3 w - - 0 1",
         "'\xe9'"},
        {"\xff\xfe\x80", "'\xff'"},
        // The side to move.
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "no side to move"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR W KQkq - 0 1", "'W', not w or b"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1", "'x', not w or b"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR white KQkq - 0 1", "'white', not w or b"},
        // Castling: each of KQkq at most once, or "-".
        {"r3k2r/8/8/8/8/8/8/R3K2R w KKq - 0 1", "'K' twice"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkqk - 0 1", "'k' twice"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQx - 0 1", "'x', which is not K, Q, k or q"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w K- - 0 1", "'-', which is not K, Q, k or q"},
        // Positions that cannot arise.
        {"8/8/8/8/8/8/8/8 w - - 0 1", "White has 0 kings"},
        {"4k3/8/8/8/8/8/8/8 w - - 0 1", "White has 0 kings"},
        {"4k3/8/8/8/8/8/8/3KK3 w - - 0 1", "White has 2 kings"},
        {"4k3/8/8/8/8/P7/PPPPPPPP/4K3 w - - 0 1", "White has 9 pawns"},
        {"4k3/8/8/8/NNNNNNNN/NNNNNNNN/8/4K3 w - - 0 1", "White has 17 pieces"},
        {"P3k3/8/8/8/8/8/8/4K3 w - - 0 1", "a pawn stands on a8"},
        {"4k3/8/8/8/8/8/8/p3K3 b - - 0 1", "a pawn stands on a1"},
        {"4k3/8/8/8/8/8/8/4R1K1 w - - 0 1", "the side not to move is in check"},
    };
    Board b;
    // The board is moved away from the start position first. Otherwise a reader that reset the
    // board before failing would go unnoticed.
    ASSERT_EQ(b.playMoves("e2e4 e7e5 g1f3"), "");
    const Board before(b);
    for (const Case& c : refused) {
        const std::string fault = b.setFen(c.fen);
        // Only a part of the message is looked for, so its wording may change around that part.
        EXPECT_NE(fault.find(c.fault), std::string::npos) << c.fen << " -> " << fault;
        EXPECT_EQ(boardDifference(b, before), "") << c.fen;
    }
}

// The board's own check flag is right for whoever asks next: the legality
// test trusts it.
TEST_F(BoardTest, SetUpPositionsKnowWhetherTheyAreInCheck) {
    // The check flag is tested both straight after reading a FEN and after playing moves. Where
    // the king is in check, a move that does not answer the check is tried as well.
    struct Case {
        const char* fen;
        const char* moves;
        bool inCheck;
        const char* illegal;  // a move off the king's lines that leaves the check standing
    } cases[] = {
        {"4k3/8/8/1N6/4r3/8/8/4K3 w - - 0 1", "", true, "b5c7"},
        {"4k3/8/8/1N6/5r2/8/8/4K3 w - - 0 1", "", false, nullptr},
        {startFen.data(), "e2e4 f7f6 d1h5", true, "a7a6"},
        {startFen.data(), "e2e4 f7f6 d1h5 g7g6", false, nullptr},
    };
    for (const Case& c : cases) {
        Board b = fromFen(c.fen);
        ASSERT_EQ(b.playMoves(c.moves), "") << c.fen;
        EXPECT_EQ(b.inCheck, c.inCheck) << c.fen << " / " << c.moves;
        if (c.illegal) {
            // Squares count from a1 = 0 along the ranks, so b5 is 1 + 8 * 4 = 33 and c7 is 2 + 8 *
            // 6 = 50.
            const Move m = {(c.illegal[0] - 'a') + 8 * (c.illegal[1] - '1'),
                            (c.illegal[2] - 'a') + 8 * (c.illegal[3] - '1'), NO_PIECE, 0, QUIET};
            // With a stale flag of false, a piece that is not on a line with its king could pass
            // as free to move, and the check would be overlooked.
            EXPECT_FALSE(b.isLegal(m)) << c.fen << " / " << c.moves << " / " << c.illegal;
        }
    }
}

TEST_F(BoardTest, MoveTextsStopAtTheFirstBadToken) {
    // playedPart lists the moves that must stand on the board afterwards: those before the bad
    // token remain played and those after it are not tried.
    struct Case {
        const char* moves;
        const char* badToken;  // nullptr: every move is played
        const char* playedPart;
    } cases[] = {
        {"", nullptr, ""},
        {"   ", nullptr, ""},
        {"  e2e4   e7e5 ", nullptr, "e2e4 e7e5"},
        {"e2", "e2", ""},
        {"e9e4", "e9e4", ""},
        {"E2E4", "E2E4", ""},
        {"e2e4x", "e2e4x", ""},
        {"e2e4qq", "e2e4qq", ""},
        {"e1g1", "e1g1", ""},  // castling through the own pieces
        {"e7e5", "e7e5", ""},  // the opponent's piece
        {"e2e5", "e2e5", ""},
        {"e2e4q", "e2e4q", ""},
        {"g1g3", "g1g3", ""},
        {"e2e4 e7e5 xx g1f3", "xx", "e2e4 e7e5"},
        {"e2e4 e7e5 e1e2 e8e7 e2e1 e7e8 e1g1", "e1g1", "e2e4 e7e5 e1e2 e8e7 e2e1 e7e8"},
    };
    for (const Case& c : cases) {
        Board b;
        std::string result = b.playMovesFromStart(c.moves);
        if (c.badToken) {
            EXPECT_NE(result.find(c.badToken), std::string::npos) << c.moves << " -> " << result;
        } else {
            EXPECT_EQ(result, "") << c.moves;
        }
        Board expected;
        // One record is enough, since these moves are never taken back.
        UndoRecord undo;
        std::string part = c.playedPart;
        for (size_t start = 0; start < part.size();) {
            // For the last token find returns npos, which is cut to the text's length. With \"e2e4
            // e7e5\" the ends are 4 and 9, and the next start of 10 ends the loop.
            size_t end = std::min(part.find(' ', start), part.size());
            std::string t = part.substr(start, end - start);
            Move m = {(t[0] - 'a') + 8 * (t[1] - '1'), (t[2] - 'a') + 8 * (t[3] - '1'), NO_PIECE, 0,
                      UNSCORED};
            // The expected board is built with makeMove directly, so the text reader is not
            // checked against itself.
            expected.makeMove(m, undo);
            start = end + 1;
        }
        EXPECT_EQ(boardDifference(b, expected), "") << c.moves;
    }
}

// The promotion letter is lower case for both sides, and the piece's colour comes from the side to
// move: n gives White a knight and r gives Black a rook.
TEST_F(BoardTest, PromotionTextTakesTheColourOfTheSideToMove) {
    Board b = fromFen("4k3/P7/8/8/8/8/7p/4K3 w - - 0 1");
    EXPECT_NE(b.playMoves("a7a8"), "");  // a promotion needs its letter
    EXPECT_NE(b.playMoves("a7a8Q"), "");
    // This works only if the two refused texts above left the pawn on a7 and White to move.
    EXPECT_EQ(b.playMoves("a7a8n h2h1r"), "");
    EXPECT_EQ(b.squares[A8], WHITE_KNIGHT);
    EXPECT_EQ(b.squares[H1], BLACK_ROOK);
    EXPECT_EQ(recountFault(b), "");
}

// Each part makes moves, checks the fields they touch, and where it takes them back compares the
// whole board with a copy made beforehand.
TEST_F(BoardTest, MakeAndUnmakeUpdateEveryField) {
    Board b;
    const Board start(b);
    UndoRecord u1, u2;
    b.makeMove({E2, E4, NO_PIECE, 0, UNSCORED}, u1);
    // After a double step the field holds the square of the pawn itself, in the same form as the
    // FEN reader stores it.
    EXPECT_EQ(b.epSquare, E4);
    EXPECT_EQ(b.fiftyCounter, 0);
    EXPECT_EQ(b.historyIndex, 2);
    EXPECT_EQ(b.sideToMove, BLACK);
    EXPECT_EQ(b.pawnKey(), b.computePawnKey());
    b.makeMove({G8, F6, NO_PIECE, 0, UNSCORED}, u2);
    EXPECT_EQ(b.epSquare, NO_SQUARE);
    EXPECT_EQ(b.fiftyCounter, 1);
    // A knight move leaves the pawn key alone, so it must still equal the one saved in the undo
    // record.
    EXPECT_EQ(b.pawnKey(), u2.pawnKey);
    EXPECT_EQ(recountFault(b), "");
    // Moves are taken back last first, each with its own record, because a record describes only
    // the position just before its move.
    b.unmakeMove(u2);
    b.unmakeMove(u1);
    EXPECT_EQ(boardDifference(b, start), "");

    // Castling moves the rook, sets castled, clears the rights and the counter.
    b = fromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 5 1");
    const Board castle(b);
    // The move gives only the king's path; makeMove has to bring the rook from h1 to f1 itself.
    b.makeMove({E1, G1, NO_PIECE, 0, CASTLING}, u1);
    EXPECT_EQ(b.squares[F1], WHITE_ROOK);
    EXPECT_EQ(b.squares[H1], NO_PIECE);
    EXPECT_TRUE(b.castled[WHITE]);
    EXPECT_EQ(b.castleRights[WHITE], 0);
    EXPECT_EQ(b.fiftyCounter, 0);
    // A rook captured on its corner takes its right away.
    b.makeMove({A8, A1, NO_PIECE, 0, UNSCORED}, u2);
    // The rook has left a8, so Black keeps only the right on the other side.
    EXPECT_EQ(b.castleRights[BLACK], CASTLE_KING_SIDE);
    EXPECT_EQ(recountFault(b), "");
    b.unmakeMove(u2);
    b.unmakeMove(u1);
    EXPECT_EQ(boardDifference(b, castle), "");
    // A king step without castling drops both rights; a rook leaving h1 only one.
    b.makeMove({E1, F1, NO_PIECE, 0, UNSCORED}, u1);
    EXPECT_EQ(b.castleRights[WHITE], 0);
    EXPECT_FALSE(b.castled[WHITE]);
    // A quiet king step counts on from the FEN's 5, whereas the castling move above set the
    // counter to 0.
    EXPECT_EQ(b.fiftyCounter, 6);
    b.unmakeMove(u1);
    b.makeMove({H1, H5, NO_PIECE, 0, UNSCORED}, u1);
    EXPECT_EQ(b.castleRights[WHITE], CASTLE_QUEEN_SIDE);
    b.unmakeMove(u1);

    // En passant records the taken pawn's square, not the target.
    b = fromFen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2");
    // The move is not labelled as a capture, so makeMove has to recognise en passant from the
    // board.
    b.makeMove({E5, D6, NO_PIECE, 0, UNSCORED}, u1);
    EXPECT_EQ(u1.captureSquare, D5);
    EXPECT_EQ(b.squares[D5], NO_PIECE);
    EXPECT_EQ(recountFault(b), "");

    // A capture that promotes: the phase gains the rook and loses the queen.
    b = fromFen("4k2r/6P1/8/8/8/8/8/4K3 w k - 0 1");
    // The phase before the move is read from the board, so the test does not depend on how the
    // pawn is weighed.
    const int phase = b.phase;
    b.makeMove({G7, H8, WHITE_QUEEN, 0, CAPTURE_PROMOTION}, u1);
    EXPECT_EQ(b.squares[H8], WHITE_QUEEN);
    EXPECT_EQ(b.castleRights[BLACK], 0);
    // The cap at 32 applies between the two steps. From 28 the result is 32 - 8 = 24, and from 30
    // it is also 24, because 34 is cut to 32 before the queen is taken off.
    EXPECT_EQ(b.phase, std::max(0, std::min(32, phase + 4) - 8));
    EXPECT_EQ(recountFault(b), "");
}

TEST_F(BoardTest, KeyHistoryStaysInBoundsOverLongGames) {
    // Start at the top of the game line and shuffle knights for 400 plies.
    Board b = fromFen("4k1n1/8/8/8/8/8/8/4K1N1 w - - 0 5000");
    std::string moves;
    // Each round is four half-moves that bring both knights home, so 100 rounds make 400 plies and
    // end in the starting position.
    for (int i = 0; i < 100; ++i) moves += "g1f3 g8f6 f3g1 f6g8 ";
    ASSERT_EQ(b.playMoves(moves), "");
    // The move number 5000 has already put the index at its limit, so playing on must make room in
    // the history instead of running past it.
    EXPECT_LE(b.historyIndex, Board::maxGameHistoryIndex);
    EXPECT_EQ(recountFault(b), "");
    ASSERT_EQ(b.playMoves("e1e2 e8e7 e2e1 e7e8"), "");
    EXPECT_TRUE(b.isDraw());  // the repetition survives the move to the front

    // A search may add its reserve of plies on top of the longest game line.
    Board deep = fromFen("4k1n1/8/8/8/8/8/8/4K1N1 w - - 0 5000");
    // Each null move needs a record of its own, as all of them are outstanding at once.
    UndoRecord undo[Board::searchPlyReserve];
    // Null moves fill the history without the need to find legal moves for so many plies.
    for (int i = 0; i < Board::searchPlyReserve; ++i) deep.makeNullMove(undo[i]);
    EXPECT_LT(deep.historyIndex, Board::historySize);
    // The condition tests i before lowering it, so the body runs from the last record down to 0,
    // the reverse of the order in which they were made.
    for (int i = Board::searchPlyReserve; i-- > 0;) deep.unmakeNullMove(undo[i]);
    EXPECT_EQ(deep.historyIndex, Board::maxGameHistoryIndex);
}

TEST_F(BoardTest, DrawRules) {
    // Each case sets up a position, plays the moves and asks once for a draw. A single return to
    // an earlier position is enough. At a counter of 100 the rook's mate on h8 is no draw, while a
    // check there that does not mate, a quiet move and a stalemate are.
    struct Case {
        const char* fen;
        const char* moves;
        bool drawn;
    } cases[] = {
        {startFen.data(), "g1f3 g8f6 f3g1 f6g8", true},
        {startFen.data(), "g1f3 g8f6 f3g1", false},
        {startFen.data(), "g1f3 g8f6 f3g1 f6g8 e2e4", false},
        // The look-back stops at the first stored key.
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 60 1", "", false},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 60 1", "e1d1 e8d8 d1e1 d8e8", true},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 60 30", "e1d1 e8d8", false},
        // Material.
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "", true},
        {"4k3/8/8/8/8/8/8/4KN2 w - - 0 1", "", true},
        {"4k3/8/8/8/8/8/8/4KB2 b - - 0 1", "", true},
        {"4k3/8/8/8/8/8/8/3NKN2 w - - 0 1", "", false},
        {"4kb2/8/8/8/8/8/8/4KN2 w - - 0 1", "", false},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "", false},
        // Fifty moves, unless the hundredth half-move mates.
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 99 80", "", false},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 100 80", "", true},
        {"4k3/8/4K3/8/8/8/8/7R w - - 99 80", "h1h8", false},
        {"4k3/8/4K3/8/8/8/8/7R w - - 99 80", "h1h7", true},
        {"4k3/8/8/8/8/8/8/4K2R w - - 99 80", "h1h8", true},
        {"7k/8/6QK/8/8/8/8/R7 b - - 100 80", "", true},
    };
    for (const Case& c : cases) {
        Board b = fromFen(c.fen);
        // A refused move ends the test here, since the draw question would otherwise be put to the
        // wrong position.
        ASSERT_EQ(b.playMoves(c.moves), "") << c.fen;
        EXPECT_EQ(b.isDraw(), c.drawn) << c.fen << " / " << c.moves;
    }
}

// Generator order and coverage, the castling and attack tests, and the
// legality and validity tests against the rules of chess.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "BoardCheck.h"
#include "board/Board.h"
#include "board/Move.h"
#include "board/StartupTables.h"

namespace {

class MoveGenTest : public ::testing::Test {
  protected:
    void SetUp() override { initStartupTables(); }

    static Board fromFen(const std::string& fen) {
        Board b;
        EXPECT_EQ(b.setFen(fen), "") << fen;
        b.inCheck = b.isAttacked(b.sideToMove, b.kingSquare[b.sideToMove]);
        return b;
    }
};

// "e2e4 Q" style: the text, and the kind letter for anything not UNSCORED.
std::string describe(const MoveList& list) {
    std::string text;
    for (std::uint64_t i = 0; i < list.count; ++i) {
        const Move& m = list.moves[i];
        if (!text.empty()) text += ' ';
        text += m.toString();
        if (m.kind == CAPTURE_PROMOTION) text += "/cp";
        if (m.kind == PUSH_PROMOTION) text += "/pp";
        if (m.kind == CASTLING) text += "/c";
    }
    return text;
}

// The generated move with this text, or the empty move.
Move findMove(Board& b, const std::string& text) {
    MoveList list;
    generateAll(b, list);
    for (std::uint64_t i = 0; i < list.count; ++i)
        if (list.moves[i].toString() == text) return list.moves[i];
    return emptyMove;
}

}  // namespace

TEST_F(MoveGenTest, WholePositionGeneratorsInSquareOrder) {
    struct Case {
        const char* fen;
        const char* captures;
        const char* quiets;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "",
         "a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g2g3 g2g4 h2h3 h2h4 "
         "b1a3 b1c3 g1f3 g1h3"},
        // Promotions come queen, knight, rook, bishop; capture and push kinds differ.
        {"r3k3/1P6/8/8/8/8/8/7K w - - 0 1", "b7a8q/cp b7a8n/cp b7a8r/cp b7a8b/cp",
         "b7b8q/pp b7b8n/pp b7b8r/pp b7b8b/pp h1g1 h1g2 h1h2"},
        // En passant is a plain capture onto the empty target square.
        {"4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 2", "d5e6", "d5d6 e1d1 e1f1 e1d2 e1e2 e1f2"},
        // Piece kinds in order pawn, knight, bishop, rook, queen, king, castling.
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "a8a1 h8h1",
         "a8a2 a8a3 a8a4 a8a5 a8a6 a8a7 a8b8 a8c8 a8d8 h8h2 h8h3 h8h4 h8h5 h8h6 h8h7 h8f8 h8g8 "
         "e8d7 e8e7 e8f7 e8d8 e8f8 e8g8/c e8c8/c"},
    };
    for (const Case& c : cases) {
        Board b = fromFen(c.fen);
        MoveList captures, quiets;
        b.genCaptures(captures, b.sideToMove);
        b.genQuiets(quiets, b.sideToMove);
        EXPECT_EQ(describe(captures), c.captures) << c.fen;
        EXPECT_EQ(describe(quiets), c.quiets) << c.fen;
    }
}

TEST_F(MoveGenTest, PerPieceGeneratorsUseTheirTargetsAsGiven) {
    Board b = fromFen("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    MoveList list;
    b.genPawnPushes(list, WHITE, squareBB[E4], b.pieceBB[WHITE_PAWN]);  // double push, e3 not a target
    EXPECT_EQ(describe(list), "e2e4");
    list.count = 0;
    b.genKingMoves(list, WHITE, squareBB[E2] | squareBB[F1]);  // own pieces are not removed
    EXPECT_EQ(describe(list), "e1f1 e1e2");
    EXPECT_EQ(b.pawnPushTargets(E2), squareBB[E3] | squareBB[E4]);
    EXPECT_EQ(b.pawnPushTargets(E4), 0u);  // an empty square

    Board blocked = fromFen("4k3/8/8/8/8/4n3/4P3/4K3 w - - 0 1");
    EXPECT_EQ(blocked.pawnPushTargets(E2), 0u);

    // Without a king there are no king moves and nothing to evade.
    Board kingless(b);
    kingless.removePiece(WHITE_KING, E1);
    list.count = 0;
    kingless.genKingMoves(list, WHITE, ~0ULL);
    kingless.genEvasions(list, WHITE);
    EXPECT_EQ(list.count, 0u);
    EXPECT_FALSE(b.isAttacked(WHITE, NO_SQUARE));
}

TEST_F(MoveGenTest, CastlingConditions) {
    struct Case {
        const char* fen;
        const char* castling;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1/c e1c1/c"},
        {"4k3/8/8/8/8/8/8/R3K2R w K - 0 1", "e1g1/c"},
        {"4k3/8/8/8/2b5/8/8/4K2R w K - 0 1", ""},        // f1 attacked
        {"4k3/8/8/8/8/7b/8/4K2R w K - 0 1", ""},         // g2 is fine, f1 attacked
        {"4k3/8/8/8/8/8/8/4KN1R w K - 0 1", ""},         // f1 occupied
        {"1r2k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "e1c1/c"},  // b1 attacked only
        {"4k3/8/8/8/8/8/8/RN2K3 w Q - 0 1", ""},         // b1 occupied
        {"3rk3/8/8/8/8/8/8/R3K3 w Q - 0 1", ""},         // d1 attacked
        {"4k3/8/8/8/8/8/8/R3K2r w Q - 0 1", ""},         // in check
        {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "e8g8/c e8c8/c"},
        {"r3k2r/8/8/8/8/B7/8/4K3 b kq - 0 1", "e8c8/c"},  // f8 attacked
    };
    for (const Case& c : cases) {
        Board b = fromFen(c.fen);
        MoveList list;
        b.genCastling(list, b.sideToMove);
        EXPECT_EQ(describe(list), c.castling) << c.fen;
    }
    // The castled flag and the stored inCheck flag are believed as they are.
    Board b = fromFen("4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1");
    b.castled[WHITE] = true;
    EXPECT_FALSE(b.canCastle(WHITE, CASTLE_KING_SIDE) || b.canCastle(WHITE, CASTLE_QUEEN_SIDE));
    b.castled[WHITE] = false;
    EXPECT_TRUE(b.canCastle(WHITE, CASTLE_BOTH));
    b.inCheck = true;
    EXPECT_FALSE(b.canCastle(WHITE, CASTLE_KING_SIDE));
}

TEST_F(MoveGenTest, EvasionCandidates) {
    struct Case {
        const char* fen;
        const char* evasions;
    } cases[] = {
        // Blocks and captures on the checking file, every king step.
        {"4r2k/2N5/8/8/8/8/R7/4K3 w - - 0 1", "c7e6 c7e8 a2e2 e1d1 e1f1 e1d2 e1e2 e1f2"},
        // A knight check with en passant available: the capture is a candidate too.
        {"4k3/8/8/3pP3/8/8/5n2/7K w - d6 0 2", "e5d6 h1g1 h1g2 h1h2"},
    };
    for (const Case& c : cases) {
        Board b = fromFen(c.fen);
        ASSERT_TRUE(b.inCheck) << c.fen;
        MoveList list;
        b.genEvasions(list, b.sideToMove);
        EXPECT_EQ(describe(list), c.evasions) << c.fen;
    }
}

TEST_F(MoveGenTest, LegalityOfTrickyMoves) {
    struct Case {
        const char* fen;
        const char* move;
        bool legal;
    } cases[] = {
        // En passant that would open the rank to the king.
        {"8/8/8/KPp4r/8/8/8/4k3 w - c6 0 2", "b5c6", false},
        {"8/8/8/KPp4r/8/8/8/4k3 w - c6 0 2", "b5b6", true},
        {"8/8/8/1Pp4r/8/K7/8/4k3 w - c6 0 2", "b5c6", true},
        // A pinned rook along and off its line.
        {"4k3/4r3/8/8/8/8/4R3/4K3 w - - 0 1", "e2e5", true},
        {"4k3/4r3/8/8/8/8/4R3/4K3 w - - 0 1", "e2e7", true},
        {"4k3/4r3/8/8/8/8/4R3/4K3 w - - 0 1", "e2d2", false},
        // A king stepping away along the checking line is still in check.
        {"7k/8/8/8/r3K3/8/8/8 w - - 0 1", "e4f4", false},
        {"7k/8/8/8/r3K3/8/8/8 w - - 0 1", "e4e3", true},
        // A king may take an unprotected piece but not a protected one.
        {"4k3/8/8/8/8/8/3r4/4K3 w - - 0 1", "e1d2", true},
        {"4k3/8/8/8/8/4p3/3r4/4K3 w - - 0 1", "e1d2", false},
        {"4k3/8/8/8/8/4p3/3r4/4K3 w - - 0 1", "e1f1", true},
        // Kings may not touch.
        {"8/8/8/8/8/3k4/8/4K3 w - - 0 1", "e1e2", false},
        // Double check leaves only king moves.
        {"4k3/8/8/8/8/3n4/3N4/r3K3 w - - 0 1", "d2b1", false},
    };
    for (const Case& c : cases) {
        Board b = fromFen(c.fen);
        Move m = findMove(b, c.move);
        ASSERT_FALSE(isNoMove(m)) << c.fen << " " << c.move << " not generated";
        EXPECT_EQ(b.isLegal(m), c.legal) << c.fen << " " << c.move;
        EXPECT_EQ(b.isValidMove(m), c.legal) << c.fen << " " << c.move;
    }
}

TEST_F(MoveGenTest, ValidityOfMovesFromElsewhere) {
    struct Case {
        const char* fen;
        Move move;
        bool valid;
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {E1, G1, NO_PIECE, 0, UNSCORED}, true},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", {E1, G1, NO_PIECE, 0, CASTLING}, false},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", {E1, G1, NO_PIECE, 0, CASTLING}, false},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", {A7, A8, NO_PIECE, 0, UNSCORED}, false},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", {A7, A8, WHITE_KNIGHT, 0, UNSCORED}, true},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", {E1, E2, WHITE_QUEEN, 0, UNSCORED}, false},
        {"4k3/8/8/8/8/8/P7/4K3 w - - 0 1", {A2, A3, WHITE_QUEEN, 0, UNSCORED}, false},
        {"4k3/8/8/8/8/8/P7/4K3 w - - 0 1", {A2, B3, NO_PIECE, 0, UNSCORED}, false},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", {A1, A8, NO_PIECE, 0, UNSCORED}, true},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", {A1, B2, NO_PIECE, 0, UNSCORED}, false},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", {A1, A1, NO_PIECE, 0, UNSCORED}, false},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", {-1, 200, NO_PIECE, 0, UNSCORED}, false},
    };
    for (const Case& c : cases) {
        Board b = fromFen(c.fen);
        EXPECT_EQ(b.isValidMove(c.move), c.valid) << c.fen << " " << c.move.from << "-" << c.move.to;
    }
    Board b = fromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    b.castled[WHITE] = true;
    EXPECT_FALSE(b.isValidMove({E1, G1, NO_PIECE, 0, CASTLING}));
}

// Over every from, to and promotion at many nodes, the validity test accepts
// exactly the moves the generators and the legality test produce.
TEST_F(MoveGenTest, ValidityMatchesTheLegalMoveSet) {
    const char* fens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "8/8/8/KPp4r/8/8/8/4k3 w - c6 0 2",
    };
    int nodes = 0;
    for (const char* fen : fens) {
        Board root = fromFen(fen);
        MoveList rootList;
        generateAll(root, rootList);
        std::vector<Move> line = {emptyMove};
        for (std::uint64_t i = 0; i < rootList.count; ++i)
            if (root.isLegal(rootList.moves[i])) line.push_back(rootList.moves[i]);

        for (const Move& first : line) {
            Board b(root);
            UndoRecord undo;
            if (!isNoMove(first)) b.makeMove(first, undo);
            MoveList list;
            generateAll(b, list);
            std::set<std::tuple<int, int, bool>> legal;
            for (std::uint64_t i = 0; i < list.count; ++i)
                if (b.isLegal(list.moves[i]))
                    legal.emplace(list.moves[i].from, list.moves[i].to, list.moves[i].promotion != NO_PIECE);
            const int promotions[] = {NO_PIECE, pieceOf[b.sideToMove][QUEEN], pieceOf[b.sideToMove][KNIGHT]};
            for (int from = 0; from <= NO_SQUARE; ++from)
                for (int to = 0; to <= NO_SQUARE; ++to)
                    for (int promotion : promotions) {
                        Move m = {from, to, promotion, 0, UNSCORED};
                        bool expected = legal.count({from, to, promotion != NO_PIECE}) > 0;
                        ASSERT_EQ(b.isValidMove(m), expected) << fen << " after " << first.toString() << ": "
                                                              << m.toString() << " promotion " << promotion;
                    }
            ++nodes;
        }
    }
    EXPECT_GT(nodes, 100);
}

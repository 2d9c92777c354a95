// The staged pickers: every legal move exactly once whatever the hash move
// and killers hold, the order of the stages, the quiescence batch and the
// quiet checks.
#include <random>

#include "search/MovePickerSupport.h"

using namespace pickertest;

namespace {

// Runs the staged move pickers over small legal trees and fixed positions, and compares what they
// hand out with the list from legalMoves. In the tree tests, walk visits the nodes and MoveSource
// supplies hash moves and killers, which may be legal, borrowed from other nodes or nonsense. The
// drain helpers then empty a picker into a vector that can be checked as a set or in order. The
// killers live in globalSearch, so a test must write them at the same ply it passes to the picker,
// and the tests that set them clear the tables at the end.
const char* const treeFens[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
};

// Walks the legal tree to the depth and calls visit on every node.
template <typename Visit>
void walk(Board& board, int depth, Visit& visit) {
    // The check flag is worked out afresh at every node before the visitor runs, because the
    // visitors read it and makeMove leads to a different position each time.
    board.inCheck = board.isAttacked(board.sideToMove, board.kingSquare[board.sideToMove]);
    visit(board);
    if (depth == 0) return;
    // The range is evaluated once, before the first makeMove, so the loop keeps this node's moves
    // while the board changes below it. The single board is shared by the whole walk, so a visitor
    // must leave it as it found it.
    for (const Move& m : legalMoves(board)) {
        UndoRecord undo;
        board.makeMove(m, undo);
        walk(board, depth - 1, visit);
        board.unmakeMove(undo);
    }
}

// What a hash move or killer may hold: a legal move here, a move of some other
// node, garbage, or the records the tables start with.
class MoveSource {
  public:
    // A given seed always yields the same sequence, so a failing run can be repeated exactly.
    // Adding or removing a draw anywhere shifts all the later ones.
    explicit MoveSource(unsigned seed) : rng_(seed) {}

    // Draws one of six cases: two give a legal move, one a remembered move, one random squares,
    // one a cleared slot and one the empty move. When the vector a case needs is empty, the result
    // stays emptyMove, which also avoids a modulo by zero.
    Move pick(const std::vector<Move>& legal) {
        Move m = emptyMove;
        switch (rng_() % 6) {
            case 0:
            case 1:
                if (!legal.empty()) m = legal[rng_() % legal.size()];
                break;
            case 2:
                if (!elsewhere_.empty()) m = elsewhere_[rng_() % elsewhere_.size()];
                break;
            case 3: {
                // Any squares; a promotion piece only as real moves carry it.
                m.from = static_cast<int>(rng_() % 65);
                // The remainder runs from 0 to 64, so 64, one past the last real square, turns up
                // too. The rankOf lookup below is indexed with the same range for the from square.
                m.to = static_cast<int>(rng_() % 65);
                // The colour of the promotion piece follows from the from square alone: rank index
                // 6 gives a white piece, any other a black one. Half of the draws carry no
                // promotion at all.
                const int side = rankOf[m.from] == 6 ? WHITE : BLACK;
                m.promotion = rng_() % 2 ? NO_PIECE : pieceOf[side][KNIGHT + rng_() % 4];
                break;
            }
            case 4:
                m = Move{};  // a cleared killer slot (a1a1)
                break;
            default:
                break;  // the empty move
        }
        // Score and kind are overwritten even for a legal move, with 0 to 999 and 0 to 10, so the
        // picker is given ordering fields that say nothing about the move.
        m.score = static_cast<int>(rng_() % 1000);
        m.kind = static_cast<int>(rng_() % 11);
        return m;
    }
    // Keeps one random move per node until 4000 are stored. The tests call it after a node's
    // trials, so the remembered moves they draw come from nodes visited earlier.
    void remember(const std::vector<Move>& legal) {
        if (!legal.empty() && elsewhere_.size() < 4000) elsewhere_.push_back(legal[rng_() % legal.size()]);
    }
    unsigned next() { return rng_(); }

  private:
    std::mt19937 rng_;
    std::vector<Move> elsewhere_;
};

}  // namespace

TEST(MovePicker, EveryLegalMoveExactlyOnceWhateverTheHashMoveAndKillers) {
    MoveSource source(20240611);
    // noMove is the shared object whose address signals the end of the moves. Its fields are
    // copied here and compared after the walk, to show that no picker wrote into it.
    const Move noMoveBefore = globalSearch.noMove;
    long nodes = 0;
    for (const char* fen : treeFens) {
        SCOPED_TRACE(fen);
        Board board = boardFrom(fen);
        auto visit = [&](Board& node) {
            ++nodes;
            const std::vector<Move> legal = legalMoves(node);
            const std::vector<std::string> want = sorted(texts(legal));
            for (int trial = 0; trial < 3; ++trial) {
                // Plies run from 1 to 99. The killers are written at the same ply that drainMain
                // receives, otherwise the picker would look at other slots.
                const int ply = 1 + static_cast<int>(source.next() % 99);
                const Move hash = source.pick(legal);
                globalSearch.killers[ply][0] = source.pick(legal);
                // The third trial puts the same move in both killer slots, so a legal duplicate
                // must still come out only once.
                globalSearch.killers[ply][1] = trial == 2 ? globalSearch.killers[ply][0] : source.pick(legal);
                const Board before = node;
                const std::vector<Move> got = drainMain(node, hash, ply);
                // Sorting keeps duplicates, so a move missing and a move handed out twice both
                // fail here. A failed ASSERT only leaves this lambda, so the walk still goes on to
                // the next node.
                ASSERT_EQ(sorted(texts(got)), want)
                    << "hash " << hash.toString() << " killers " << globalSearch.killers[ply][0].toString()
                    << " " << globalSearch.killers[ply][1].toString();
                ASSERT_EQ(node.hashKey, before.hashKey);
            }
            source.remember(legal);
        };
        walk(board, 2, visit);
    }
    // Guards against a walk that quietly covers too little. Depth 2 counts the root, its children
    // and their children: the starting position alone gives 1 + 20 + 400 = 421 nodes.
    EXPECT_GT(nodes, 4000);
    EXPECT_EQ(globalSearch.noMove.from, noMoveBefore.from);
    EXPECT_EQ(globalSearch.noMove.to, noMoveBefore.to);
    EXPECT_EQ(globalSearch.noMove.promotion, noMoveBefore.promotion);
    EXPECT_EQ(globalSearch.noMove.score, noMoveBefore.score);
    EXPECT_EQ(globalSearch.noMove.kind, noMoveBefore.kind);
    // globalSearch outlives the test, so killers left here would change the move order seen by
    // later tests.
    clearOrderingTables();
}

// A new list is not cleared: the pickers must read only the entries the
// generators wrote. Lists full of different garbage must give the same moves,
// with the same scores and kinds, in the same order.
TEST(MovePicker, EntriesPastTheCountAreNeverRead) {
    MoveSource source(4242);
    // Compares position by position, without sorting, so a change of order alone counts as a
    // difference.
    const auto same = [](const std::vector<Move>& a, const std::vector<Move>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!sameMove(a[i], b[i]) || a[i].promotion != b[i].promotion || a[i].score != b[i].score ||
                a[i].kind != b[i].kind)
                return false;
        return true;
    };
    for (const char* fen : treeFens) {
        SCOPED_TRACE(fen);
        Board board = boardFrom(fen);
        auto visit = [&](Board& node) {
            const std::vector<Move> legal = legalMoves(node);
            const int ply = 1 + static_cast<int>(source.next() % 99);
            const Move hash = source.pick(legal);
            globalSearch.killers[ply][0] = source.pick(legal);
            globalSearch.killers[ply][1] = source.pick(legal);
            // 0x00: a1a1 moves of score 0; 0xFF: squares of -1; 0x41: far outside the board.
            const std::vector<Move> main = drainMain(node, hash, ply, nullptr, 0x00);
            // Hash move, killers and board are the same for all three runs and only the fill byte
            // differs, so any difference must come from reading an entry that was not written.
            ASSERT_TRUE(same(main, drainMain(node, hash, ply, nullptr, 0xFF)));
            ASSERT_TRUE(same(main, drainMain(node, hash, ply, nullptr, 0x41)));
            // The three values take different paths: 0 adds quiet checks, -1 leaves them out, and
            // -2 also cuts the replies to a check down to captures.
            for (int qdepth : {0, -1, -2}) {
                const std::vector<Move> quiet = drainQuiescence(node, hash, ply, qdepth, 0x00);
                ASSERT_TRUE(same(quiet, drainQuiescence(node, hash, ply, qdepth, 0xFF)));
                ASSERT_TRUE(same(quiet, drainQuiescence(node, hash, ply, qdepth, 0x41)));
            }
            source.remember(legal);
        };
        walk(board, 2, visit);
    }
    clearOrderingTables();
}

TEST(MovePicker, QuiescenceHandsOutOnlyLegalMovesAndEveryCaptureAndPromotion) {
    MoveSource source(77);
    for (const char* fen : treeFens) {
        SCOPED_TRACE(fen);
        Board board = boardFrom(fen);
        auto visit = [&](Board& node) {
            const std::vector<Move> legal = legalMoves(node);
            std::vector<std::string> tactical;  // captures, en passant and promotions
            for (const Move& m : legal)
                if (!Search::isQuiet(node, m)) tactical.push_back(m.toString());
            const std::vector<std::string> all = texts(legal);
            for (int qdepth : {0, -1, -2}) {
                const Move hash = source.pick(legal);
                const std::vector<std::string> got = texts(drainQuiescence(node, hash, 5, qdepth));
                for (const std::string& m : got)
                    ASSERT_NE(std::find(all.begin(), all.end(), m), all.end()) << m << " is not legal";
                // In check at the first two levels the batch must be the full set of evasions,
                // each exactly once. From -2 on, a node in check falls through to the weaker test
                // below.
                if (node.inCheck && qdepth >= -1) {
                    ASSERT_EQ(sorted(got), sorted(all)) << "evasions at qdepth " << qdepth;
                    continue;
                }
                // Only presence is tested, not the number of copies, because at qdepth 0 a
                // promotion that also uncovers a check is handed out twice.
                for (const std::string& m : tactical)
                    ASSERT_NE(std::find(got.begin(), got.end(), m), got.end()) << m << " missing";
            }
            source.remember(legal);
        };
        walk(board, 2, visit);
    }
}

// The Decision cases: a move is held back only when the same move (squares and
// promotion) already went out at this node.
TEST(MovePicker, OnlyMovesAlreadyHandedOutAreSkipped) {
    struct Case {
        const char* what;
        const char* fen;
        Move hash, killer0, killer1;
        const char* first;  // the first move handed out, when the case fixes it
    };
    const Move none = emptyMove;
    // Equal squares are not enough to hold a move back. After the hash move b7b8q, the promotions
    // to knight, rook and bishop must still come, and a1a5 with a queen attached must not suppress
    // the plain a1a5. The killer d1d5 has become a capture but is still legal, so it too must
    // appear once.
    const Case cases[] = {
        {"valid hash move first",
         "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1",
         {A1, A5, NO_PIECE, 0, HASH_MOVE},
         none,
         none,
         "a1a5"},
        {"promoting hash move: the other promotions still come",
         "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1",
         {B7, B8, WHITE_QUEEN, 0, HASH_MOVE},
         none,
         none,
         "b7b8q"},
        {"promoting hash move out of check: the other blocks still come",
         "r6K/1P6/8/8/8/8/8/k7 w - - 0 1",
         {B7, B8, WHITE_QUEEN, 0, HASH_MOVE},
         none,
         none,
         "b7b8q"},
        {"invalid hash move with the squares of a legal move",
         "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1",
         {A1, A5, WHITE_QUEEN, 0, HASH_MOVE},
         none,
         none,
         nullptr},
        {"killer without promotion behind a promoting pawn",
         "4k3/4P3/8/8/8/8/8/K7 w - - 0 1",
         none,
         {E7, E8, NO_PIECE, 0, KILLER_1},
         none,
         nullptr},
        {"killer square now holds a defended pawn",
         "4k3/8/2p5/3p4/8/8/8/3RK3 w - - 0 1",
         none,
         {D1, D5, NO_PIECE, 0, KILLER_1},
         none,
         nullptr},
        {"valid killer, the same move as the hash move",
         "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1",
         {H1, H5, NO_PIECE, 0, HASH_MOVE},
         {H1, H5, NO_PIECE, 0, KILLER_1},
         none,
         "h1h5"},
        {"both killers valid",
         "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1",
         none,
         {A1, A2, NO_PIECE, 0, KILLER_1},
         {E1, C1, NO_PIECE, 0, KILLER_2},
         "a1a2"},
    };
    const int ply = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Board board = boardFrom(c.fen);
        globalSearch.killers[ply][0] = c.killer0;
        globalSearch.killers[ply][1] = c.killer1;
        const std::vector<Move> got = drainMain(board, c.hash, ply);
        ASSERT_FALSE(got.empty());
        // A null first means the case does not settle which move leads, and only the complete set
        // is compared.
        if (c.first) {
            EXPECT_EQ(got[0].toString(), c.first);
        }
        EXPECT_EQ(sorted(texts(got)), sorted(texts(legalMoves(board))));
    }
    clearOrderingTables();
}

TEST(MovePicker, StageOrderWithKillersAndALosingCapture) {
    // Ra1xa4 wins a pawn, Rd1xd5 loses the rook to c6xd5.
    const Board board = boardFrom("7k/8/2p5/3p4/p7/8/8/R2R3K w - - 0 1");
    const int ply = 4;
    clearOrderingTables();
    // The later call takes slot 0 and pushes the earlier move to slot 1, so swapping these two
    // lines would swap the killers expected below.
    globalSearch.updateKillers(board, moveOf(board, "d1e1"), ply);
    globalSearch.updateKillers(board, moveOf(board, "h1g1"), ply);  // slot 0 h1g1, slot 1 d1e1

    std::vector<const Move*> where;
    const std::vector<Move> got = drainMain(board, emptyMove, ply, &where);
    // The indexes below rely on this count. There are 17 legal moves: one good capture, two
    // killers, 13 quiet moves and one losing capture.
    ASSERT_EQ(got.size(), legalMoves(board).size());
    EXPECT_EQ(got[0].toString(), "a1a4");
    EXPECT_EQ(got[0].kind, GOOD_CAPTURE);
    EXPECT_EQ(got[0].score, 60100);
    // The recorded pointer is the table slot itself, not an entry of the move list, so a killer
    // handed out refers to globalSearch's own storage.
    EXPECT_EQ(where[1], &globalSearch.killers[ply][0]);
    EXPECT_EQ(got[1].toString(), "h1g1");
    EXPECT_EQ(got[1].kind, KILLER_1);
    EXPECT_EQ(where[2], &globalSearch.killers[ply][1]);
    EXPECT_EQ(got[2].kind, KILLER_2);
    // The bound leaves out the last entry, the losing capture. With 17 moves i runs from 3 to 15,
    // and the final comparison also requires the last quiet move to score no less than that
    // capture.
    for (size_t i = 3; i + 1 < got.size(); ++i) {
        EXPECT_EQ(got[i].kind, QUIET) << got[i].toString();
        EXPECT_GE(got[i].score, got[i + 1].score);
    }
    EXPECT_EQ(got.back().toString(), "d1d5");
    EXPECT_EQ(got.back().kind, LOSING_CAPTURE);

    // The quiescence batch: the same two captures, the losing one last.
    EXPECT_EQ(texts(drainQuiescence(board, emptyMove, ply, -1)), (std::vector<std::string>{"a1a4", "d1d5"}));
    clearOrderingTables();
}

TEST(MovePicker, NoMoveAtOnceWhenMatedOrStalemated) {
    const char* fens[] = {
        "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3",  // mated
        "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",                                 // stalemate
    };
    for (const char* fen : fens) {
        SCOPED_TRACE(fen);
        const Board board = boardFrom(fen);
        MoveList list;
        EXPECT_EQ(globalSearch.nextMove(board, list, emptyMove, 1), &globalSearch.noMove);
        EXPECT_EQ(list.stage, STAGE_DONE);
        // Asking again with a finished list must give the same answer, so a caller may call once
        // too often without restarting the stages.
        EXPECT_EQ(globalSearch.nextMove(board, list, emptyMove, 1), &globalSearch.noMove);
        MoveList unknownStage;
        // A stage number that nextMove does not handle also ends in noMove, but the stage stays as
        // it was instead of moving to STAGE_DONE.
        unknownStage.stage = 3;
        EXPECT_EQ(globalSearch.nextMove(board, unknownStage, emptyMove, 1), &globalSearch.noMove);
        EXPECT_EQ(unknownStage.stage, 3);
    }
}

TEST(MovePicker, QuiescenceInCheckBelowItsSecondLevelTriesCapturesOnly) {
    // Rxe8 answers the check; Rxa2 is a capture that leaves the king in check.
    const Board board = boardFrom("R3r2k/8/8/8/8/8/n7/4K3 w - - 0 1");
    // Without the check flag the picker would take its ordinary path and the two expectations
    // below would test something else. At -1 the king steps to d1, d2, f1 and f2 join the capture
    // on e8.
    ASSERT_TRUE(board.inCheck);
    EXPECT_EQ(texts(drainQuiescence(board, emptyMove, 6, -2)), (std::vector<std::string>{"a8e8"}));
    EXPECT_EQ(sorted(texts(drainQuiescence(board, emptyMove, 6, -1))), sorted(texts(legalMoves(board))));
}

TEST(MovePicker, QuietChecks) {
    struct Case {
        const char* what;
        const char* fen;
        std::vector<std::string> moves;  // in the order they are appended
    };
    // The order is part of the expectation, with castling after the rook's own moves. The move
    // a4b6 both opens the a-file and attacks a8, yet it is listed only once.
    const Case cases[] = {
        {"knight uncovers the rook, then checks itself",
         "k7/8/8/8/N7/8/8/R6K w - - 0 1",
         {"a4b2", "a4c3", "a4c5", "a4b6"}},
        {"pawn uncovers a bishop", "8/8/8/3k4/8/5P2/8/4K2B w - - 0 1", {"f3f4"}},
        {"pawn push gives check", "8/8/8/3k4/8/4P3/8/4K3 w - - 0 1", {"e3e4"}},
        {"rook checks and castling brings the rook to f1",
         "5k2/8/8/8/8/8/8/4K2R w K - 0 1",
         {"h1f1", "h1h8", "e1g1"}},
        {"queen-side castling for Black", "r3k3/8/8/8/8/8/8/3K4 b q - 0 1", {"a8a1", "a8d8", "e8c8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Board board = boardFrom(c.fen);
        MoveList list;
        globalSearch.genQuietChecks(board, list);
        // Only the first count entries are copied, since the rest of a new list holds no generated
        // moves.
        EXPECT_EQ(texts(std::vector<Move>(list.moves, list.moves + list.count)), c.moves);
    }
}

TEST(MovePicker, QuiescenceHandsOutBothCopiesOfDiscoveringPromotions) {
    // The g7 pawn blocks the bishop's diagonal to e5: its promotions come once
    // as promotions and once as discoveries.
    const Board board = boardFrom("7B/6P1/8/4k3/8/8/8/K7 w - - 0 1");
    const std::vector<std::string> once = {"g7g8q", "g7g8n", "g7g8r", "g7g8b"};
    // The expected order is the four promotions and then the same four again as discovered checks.
    // A caller at qdepth 0 therefore cannot assume that each move arrives once, while at -1 the
    // second group is absent.
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(texts(drainQuiescence(board, emptyMove, 2, 0)), twice);
    EXPECT_EQ(texts(drainQuiescence(board, emptyMove, 2, -1)), once);
}

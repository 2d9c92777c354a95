// Shared set-up of the evaluation tests: the start-up tables, one evaluator
// (16 MiB, so on the heap), boards from FEN texts and colour-flipped mirrors.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/Magic.h"
#include "board/Move.h"
#include "board/Random.h"
#include "board/StartupTables.h"
#include "board/Zobrist.h"
#include "common/Constants.h"
#include "common/Types.h"
#include "eval/Evaluation.h"
#include "support/LegalMoves.h"

namespace evaltest {

// Created on first use and shared by all callers, so pawn table entries survive from one test to
// the next. A test that needs a cold table must clear it itself.
inline Evaluation& evaluator() {
    static std::unique_ptr<Evaluation> eval(new Evaluation());
    return *eval;
}

// The check on the FEN is not fatal: a bad text marks the test as failed, but the board is still
// returned.
inline Board boardFrom(const std::string& fen) {
    initStartupTables();
    Board board;
    const std::string fault = board.setFen(fen);
    EXPECT_EQ(fault, "") << fen;
    return board;
}

// Runs of spaces count as one separator. Missing fields are filled up to six, so a text with only
// placement and side gets "-", "-", "0" and "1", and callers may index all six.
inline std::vector<std::string> splitFields(const std::string& fen) {
    std::vector<std::string> fields;
    std::string field;
    for (char c : fen) {
        if (c == ' ') {
            if (!field.empty()) fields.push_back(field);
            field.clear();
        } else {
            field.push_back(c);
        }
    }
    if (!field.empty()) fields.push_back(field);
    while (fields.size() < 6) fields.push_back(fields.size() == 4 ? "0" : fields.size() == 5 ? "1" : "-");
    return fields;
}

// Ranks mirrored, colours swapped, side to move, castling rights and the
// en-passant square with them.
inline std::string mirrorFen(const std::string& fen) {
    const std::vector<std::string> f = splitFields(fen);
    std::vector<std::string> ranks(1);
    for (char c : f[0]) {
        if (c == '/')
            ranks.emplace_back();
        else
            ranks.back().push_back(std::isupper(static_cast<unsigned char>(c))
                                       ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                                       : static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    std::string placement;
    // The index is already lowered inside the body, so i runs from the last rank to 0 and the
    // slash is left out after the final one. Digits pass through the case swap unchanged.
    for (size_t i = ranks.size(); i-- > 0;) placement += ranks[i] + (i > 0 ? "/" : "");

    std::string castling;
    // Going through the letters in fixed order keeps the result in FEN order: "Kq" becomes "Qk",
    // not "kQ".
    for (char c : std::string("KQkq")) {
        const char from = std::isupper(static_cast<unsigned char>(c))
                              ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                              : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (f[2].find(from) != std::string::npos) castling.push_back(c);
    }
    if (castling.empty()) castling = "-";

    std::string ep = f[3];
    // Only the rank changes: '3' becomes '6' and '6' becomes '3'.
    if (ep != "-" && ep.size() == 2) ep[1] = static_cast<char>('1' + ('8' - ep[1]));

    return placement + " " + (f[1] == "w" ? "b" : "w") + " " + castling + " " + ep + " " + f[4] + " " + f[5];
}

// The FEN of a board (castled flags and the incremental phase are not part of it).
inline std::string fenOf(const Board& board) {
    std::string placement;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const int piece = board.squares[rank * 8 + file];
            if (piece == NO_PIECE) {
                ++empty;
                continue;
            }
            if (empty) placement += std::to_string(empty);
            empty = 0;
            placement.push_back(pieceLetters[piece]);
        }
        // Empty squares at the end of a rank are still pending here, since the loop writes the
        // count only when it meets a piece.
        if (empty) placement += std::to_string(empty);
        if (rank > 0) placement.push_back('/');
    }
    std::string castling;
    if (board.castleRights[WHITE] & CASTLE_KING_SIDE) castling += "K";
    if (board.castleRights[WHITE] & CASTLE_QUEEN_SIDE) castling += "Q";
    if (board.castleRights[BLACK] & CASTLE_KING_SIDE) castling += "k";
    if (board.castleRights[BLACK] & CASTLE_QUEEN_SIDE) castling += "q";
    if (castling.empty()) castling = "-";
    std::string ep = "-";
    // The board stores the square of the pawn that can be captured, while a FEN names the square
    // behind it. With White to move, a stored e5 is written as e6.
    if (board.epSquare != NO_SQUARE)
        ep = std::string(squareNames[board.sideToMove == WHITE ? board.epSquare + 8 : board.epSquare - 8]);
    // The move counters are written as fixed values, so they do not survive a round trip.
    return placement + (board.sideToMove == WHITE ? " w " : " b ") + castling + " " + ep + " 0 1";
}

// The mirror of a board, with the state a FEN cannot carry copied across.
inline Board mirrorOf(const Board& board) {
    Board mirror = boardFrom(mirrorFen(fenOf(board)));
    // The castled flags change sides with the colours. The phase is a single value for the whole
    // board and is copied as it stands, so that both boards blend their scores with the same
    // weights.
    mirror.castled[WHITE] = board.castled[BLACK];
    mirror.castled[BLACK] = board.castled[WHITE];
    mirror.phase = board.phase;
    return mirror;
}

}  // namespace evaltest

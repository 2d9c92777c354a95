/*
 * Fills the king-step distance table and prints bitboards for diagnosis.
 */
#include "common/Types.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/Output.h"

int distanceTable[65][65];

void initSquareDistance() {
    // Runs to 64 so that NO_SQUARE has distances too: 8 to a1, but 1 to h8.
    for (int a = 0; a < 65; ++a)
        for (int b = 0; b < 65; ++b)
            distanceTable[a][b] = std::max(std::abs(rankOf[a] - rankOf[b]), std::abs(fileOf[a] - fileOf[b]));
}

void printBitboard(Bitboard b) {
    std::string text;
    for (int s = 0; s < 64; ++s) {
        text.push_back((b >> s) & 1 ? '1' : '0');
        if (s % 8 == 7) text.push_back('\n');
    }
    text.push_back('\n');
    sendText(text);
}

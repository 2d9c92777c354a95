/*
 * Writes moves as coordinate text and orders move lists with the highest key first. The sorts
 * share one stable bubble sort that receives its comparison and swap as callbacks, so an array of
 * values can travel with the moves it belongs to.
 */
#include "board/Move.h"

#include <cctype>
#include <utility>

#include "common/Constants.h"

std::string Move::toString() const {
    if (isNoMove(*this)) return std::string();
    std::string text;
    text.reserve(5);
    text.append(squareNames[from]);
    text.append(squareNames[to]);
    // tolower needs a value in the unsigned char range, hence the inner cast.
    if (promotion != NO_PIECE)
        text.push_back(
            static_cast<char>(std::tolower(static_cast<unsigned char>(pieceLetters[typeOf[promotion]]))));
    return text;
}

namespace {

// Bubble sort with early exit: only strictly smaller keys move, which keeps
// equal keys in their order. `count` is signed so an empty list does nothing.
template <typename Less, typename Swap>
void bubbleSort(int start, int count, Less less, Swap swapAt) {
    for (int pass = 0; pass < count; ++pass) {
        bool swapped = false;
        for (int j = start; j < count - 1; ++j)
            if (less(j, j + 1)) {
                swapAt(j);
                swapped = true;
            }
        if (!swapped) break;
    }
}

}  // namespace

void MoveList::sortFrom(int start) {
    bubbleSort(
        start, static_cast<int>(count), [this](int a, int b) { return moves[a].score < moves[b].score; },
        [this](int j) { std::swap(moves[j], moves[j + 1]); });
}

void MoveList::sortByScore() { sortFrom(0); }

void MoveList::sortByScoreWith(std::int64_t* values) {
    bubbleSort(
        0, static_cast<int>(count), [this](int a, int b) { return moves[a].score < moves[b].score; },
        [this, values](int j) {
            std::swap(moves[j], moves[j + 1]);
            std::swap(values[j], values[j + 1]);
        });
}

void MoveList::sortRootMoves(std::int64_t* values) {
    bubbleSort(
        0, static_cast<int>(count), [values](int a, int b) { return values[a] < values[b]; },
        [this, values](int j) {
            std::swap(moves[j], moves[j + 1]);
            std::swap(values[j], values[j + 1]);
        });
    // The second sort is the main key and, being stable, leaves equal scores in the value order
    // made above. Scores 5, 5, 9 with values 1, 7, 3 end as 9/3, 5/7, 5/1.
    sortByScoreWith(values);
}

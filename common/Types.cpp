#include "common/Types.h"

#include <algorithm>
#include <cstdlib>

int distanceTable[65][65];

void initSquareDistance() {
    for (int a = 0; a < 65; ++a)
        for (int b = 0; b < 65; ++b)
            distanceTable[a][b] = std::max(std::abs(rankOf[a] - rankOf[b]), std::abs(fileOf[a] - fileOf[b]));
}

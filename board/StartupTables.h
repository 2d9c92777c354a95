// Builds every table the board reads, in the order the later ones need:
// slider attacks, the key generator's seed, square distances, then the keys
// and piece-square tables. Safe to call more than once; the first call builds.
#pragma once

void initStartupTables();

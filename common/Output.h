// Every line the engine prints goes through sendLine: one write of the whole
// line under a lock both threads share, so lines never interleave.
#pragma once

#include <string_view>

void sendLine(std::string_view line);

// Several lines in one write (each already ended by '\n').
void sendText(std::string_view text);

// A fatal message on standard error.
void sendError(std::string_view line);

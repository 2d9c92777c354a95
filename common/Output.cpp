/*
 * Writes text straight to the standard output and error descriptors, with no stdio buffer to
 * flush. Both streams share one mutex.
 */
#include "common/Output.h"

#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>

namespace {

std::mutex outputMutex;

void writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // A write may take only part of the data, so the loop goes on from the first unsent byte;
        // an interrupted call is simply repeated.
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;  // the interface has gone away; nothing useful to do
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

}  // namespace

void sendText(std::string_view text) {
    std::lock_guard<std::mutex> lock(outputMutex);
    writeAll(STDOUT_FILENO, text.data(), text.size());
}

void sendLine(std::string_view line) {
    // Joining the newline first lets the whole line go out under a single lock.
    std::string buffer;
    buffer.reserve(line.size() + 1);
    buffer.append(line);
    buffer.push_back('\n');
    sendText(buffer);
}

void sendError(std::string_view line) {
    std::string buffer(line);
    buffer.push_back('\n');
    std::lock_guard<std::mutex> lock(outputMutex);
    writeAll(STDERR_FILENO, buffer.data(), buffer.size());
}

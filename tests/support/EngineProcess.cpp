/*
 * Starts a program with its three standard streams on pipes and exchanges lines with it under
 * deadlines. Output flows from fillBuffer, which polls and appends to buffer_, to readLine, which
 * cuts lines off the front; waitForLine and readAll are loops over readLine. The exit status is
 * kept in status_ once collected, because a child can be reaped only once, and the destructor
 * relies on it too.
 */
#include "support/EngineProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll takes a negative timeout as "wait forever". Less than a full
// millisecond also counts as 0.
int remainingMs(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

EngineProcess::EngineProcess(const std::vector<std::string>& args, const std::string& binary) {
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
    // A test that writes to an engine that has exited must see an error, not die.
    signal(SIGPIPE, SIG_IGN);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        // The child must drop its copy of in[1] as well: while it held a write end of its own
        // input, it would never see that input end.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(binary.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        // Reached only if execv fails. _exit skips the exit handlers and stream buffers copied
        // from the test process, and waitExit then reports 127.
        _exit(127);
    }
    // With out[1] still open here, reading the child's output would never reach its end.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
    errFromChild_ = err[0];
    fcntl(errFromChild_, F_SETFL, fcntl(errFromChild_, F_GETFL) | O_NONBLOCK);
}

// Closing the input asks the child to finish. After 3 seconds it is killed and reaped, so that no
// zombie stays behind.
EngineProcess::~EngineProcess() {
    closeInput();
    if (!status_ && !waitExit(Ms(3000))) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (fromChild_ >= 0) close(fromChild_);
    if (errFromChild_ >= 0) close(errFromChild_);
}

// One write may take only part of the bytes, so the loop goes on from `done`. It has no timeout
// and blocks while the pipe is full.
bool EngineProcess::sendRaw(const std::string& bytes) {
    if (toChild_ < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(toChild_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool EngineProcess::send(const std::string& line) { return sendRaw(line + "\n"); }

void EngineProcess::closeInput() {
    if (toChild_ >= 0) {
        close(toChild_);
        toChild_ = -1;
    }
}

// True only when bytes were added. On false, outputEnded_ tells the end of output or a read error
// from a mere timeout.
bool EngineProcess::fillBuffer(Ms timeout) {
    if (outputEnded_) return false;
    pollfd p{fromChild_, POLLIN, 0};
    int r;
    do {
        r = poll(&p, 1, static_cast<int>(timeout.count()));
    } while (r < 0 && errno == EINTR);
    if (r <= 0) return false;
    char chunk[65536];
    ssize_t n = read(fromChild_, chunk, sizeof chunk);
    if (n <= 0) {
        outputEnded_ = true;
        return false;
    }
    buffer_.append(chunk, static_cast<size_t>(n));
    return true;
}

// Output "a\nb" followed by the end gives "a", then "b", then nothing. On a timeout an unfinished
// line stays in buffer_ for the next call.
std::optional<std::string> EngineProcess::readLine(Ms timeout) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
        size_t nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return line;
        }
        if (!fillBuffer(Ms(remainingMs(deadline)))) {
            if (outputEnded_ && !buffer_.empty()) {
                std::string rest;
                rest.swap(buffer_);
                return rest;
            }
            if (outputEnded_ || remainingMs(deadline) == 0) return std::nullopt;
        }
    }
}

std::optional<std::string> EngineProcess::waitForLine(const std::string& prefix, Ms timeout,
                                                      std::vector<std::string>* seen) {
    // One deadline covers the whole wait, so each line gets only the time that is left.
    auto deadline = Clock::now() + timeout;
    while (auto line = readLine(Ms(remainingMs(deadline)))) {
        if (seen) seen->push_back(*line);
        if (line->compare(0, prefix.size(), prefix) == 0) return line;
    }
    return std::nullopt;
}

std::vector<std::string> EngineProcess::readAll(Ms timeout) {
    auto deadline = Clock::now() + timeout;
    std::vector<std::string> lines;
    while (auto line = readLine(Ms(remainingMs(deadline)))) lines.push_back(*line);
    return lines;
}

// Checks every 5 ms without blocking, and at least once even with a zero timeout. Death by SIGKILL
// (9) gives 128 + 9 = 137.
std::optional<int> EngineProcess::waitExit(Ms timeout) {
    if (status_) return status_;
    auto deadline = Clock::now() + timeout;
    for (;;) {
        int status = 0;
        pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return status_;
        }
        if (remainingMs(deadline) == 0) return std::nullopt;
        std::this_thread::sleep_for(Ms(5));
    }
}

// The descriptor is non-blocking, so the loop stops once the pipe is empty. Text already returned
// is not returned again.
std::string EngineProcess::errorOutput() {
    std::string text;
    char chunk[4096];
    ssize_t n;
    while ((n = read(errFromChild_, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<size_t>(n));
    return text;
}

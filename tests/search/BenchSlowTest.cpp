// The benchmark, from the command line and over the protocol at once: the same
// twelve positions, the same node count both times, and its report to the byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "SearchTestSupport.h"
#include "common/Constants.h"

using namespace searchtest;

namespace {

const Ms benchTimeout(800000);

// Checks the report and returns its node count (-1 when malformed).
std::int64_t checkReport(const std::vector<std::string>& lines) {
    std::vector<std::string> expected = {"Executing benchmark..."};
    for (size_t i = 0; i < benchmarkFens.size(); ++i)
        expected.push_back("Position[" + std::to_string(i + 1) + "]: " + std::string(benchmarkFens[i]));
    expected.push_back("");
    expected.push_back("Finished benchmark:  ");
    if (lines.size() != expected.size() + 3) {
        ADD_FAILURE() << "report of " << lines.size() << " lines";
        for (const std::string& l : lines) ADD_FAILURE() << l;
        return -1;
    }
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]);

    const std::string labels[3] = {"Total time(seconds): ", "Total nodes:         ", "Nodes/Seconds:       "};
    std::int64_t values[3];
    for (int i = 0; i < 3; ++i) {
        const std::string& line = lines[expected.size() + i];
        if (line.rfind(labels[i], 0) != 0) {
            ADD_FAILURE() << line;
            return -1;
        }
        const std::string number = line.substr(labels[i].size());
        EXPECT_EQ(number, std::to_string(std::stoll(number))) << "a bare decimal number: " << line;
        values[i] = std::stoll(number);
    }
    EXPECT_GE(values[0], 0);
    EXPECT_GT(values[1], 0);
    // Nodes a second come from the milliseconds, which lie within the whole
    // seconds printed and the next second.
    const std::int64_t fewestMs = std::max<std::int64_t>(values[0] * 1000, 1);
    EXPECT_LE(values[2], values[1] * 1000 / fewestMs);
    EXPECT_GE(values[2], values[1] * 1000 / (values[0] * 1000 + 999));
    return values[1];
}

}  // namespace

TEST(Bench, SameNodesFromCommandLineAndProtocolAndReportToTheByte) {
    EngineProcess fromCommandLine({"bench"});
    EngineProcess overProtocol;
    ASSERT_EQ(fromCommandLine.readLine(replyTimeout), std::string(engineBanner));
    ASSERT_EQ(overProtocol.readLine(replyTimeout), std::string(engineBanner));
    overProtocol.send("position startpos moves e2e4");  // the benchmark sets its own positions
    overProtocol.send("test bench");

    std::vector<std::string> commandLineReport;
    ASSERT_TRUE(fromCommandLine.waitForLine("Nodes/Seconds:", benchTimeout, &commandLineReport));
    std::vector<std::string> protocolReport;
    ASSERT_TRUE(overProtocol.waitForLine("Nodes/Seconds:", benchTimeout, &protocolReport));

    const std::int64_t nodes = checkReport(commandLineReport);
    EXPECT_EQ(checkReport(protocolReport), nodes);

    // The command line ends the program after the report; nothing else is written.
    EXPECT_TRUE(fromCommandLine.readAll(replyTimeout).empty());
    EXPECT_EQ(fromCommandLine.waitExit(replyTimeout), 0);

    // The engine goes on answering afterwards, with its output switched on again.
    overProtocol.send("position startpos");
    overProtocol.send("go depth 3");
    const SearchResult r = readSearch(overProtocol);
    ASSERT_TRUE(r.answered);
    EXPECT_TRUE(r.finalScoreLine());
    quitEngine(overProtocol);
}

// The services as a real run starts them: the social SDK's activation and the launch count of
// two runs over one data directory, and a run whose remote-services check is forced to fail.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace {

// `exitCode` stays -1 when the program could not be launched or was ended by a signal, so a check
// for 0 fails in both cases.
struct Run {
    int exitCode = -1;
    std::string output;
};

// The environment text goes in front of the command, so it may be a `NAME=value` assignment or an
// `env -u NAME` prefix. Standard error is merged into the pipe, which lets the tests look for log
// lines in one string.
Run Jetline(const std::string& environment, const std::filesystem::path& dataDir) {
    const std::string command = environment + " " + JETLINE_BINARY_DIR + "/app/jetline --headless --frames 120 --data-dir " +
                                dataDir.string() + " 2>&1";
    Run run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    // The pipe is read to its end first, so `pclose` waits for a program that has no output left
    // to write.
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A missing file gives an empty list, while a line that is not valid JSON throws and fails the
// test.
std::vector<nlohmann::json> Records(const std::filesystem::path& file) {
    std::vector<nlohmann::json> records;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) records.push_back(nlohmann::json::parse(line));
    return records;
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class ServicesRun : public ::testing::Test {
protected:
    // The process id keeps parallel test programs apart. Clearing the directory first drops what
    // an earlier process with the same id may have left, which would raise the counts.
    ServicesRun() : dir(std::filesystem::temp_directory_path() / ("jetline-services-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~ServicesRun() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(ServicesRun, EachRunActivatesTheSocialSdkAndCountsOneLaunch) {
    for (int launch = 1; launch <= 2; ++launch) {
        // Unsets the variable in case the calling shell exports it, since it would force a status
        // on this run.
        const auto run = Jetline("env -u JETLINE_REMOTE_SERVICES_STATUS", dir);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
        std::ifstream prefs(dir / "prefs.json");
        EXPECT_EQ(nlohmann::json::parse(prefs, nullptr, false).value("APP_LAUNCHES", 0), launch);
        int activations = 0;
        // The records of both runs add up in one file: one activation after the first launch, two
        // after the second.
        for (const auto& record : Records(dir / "social.jsonl")) activations += record["call"] == "ActivateApp";
        EXPECT_EQ(activations, launch);
    }
}

TEST_F(ServicesRun, AForcedFailureLogsItsStatusOnceAndSendsNoEvent) {
    const auto run = Jetline("JETLINE_REMOTE_SERVICES_STATUS=UnavailableMissing", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Count(run.output, "[error] Could not resolve all Firebase dependencies: UnavailableMissing\n"), 1)
        << run.output;
    // Together with the count above, this shows that the forced status is the only error logged.
    EXPECT_EQ(Count(run.output, "[error]"), 1) << run.output;
    EXPECT_TRUE(Records(dir / "analytics.jsonl").empty());
}

}  // namespace

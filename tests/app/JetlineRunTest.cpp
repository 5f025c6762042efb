// The jetline executable run as a player's machine runs it: exit codes and its one-line errors.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

// The process's own environment as POSIX keeps it: NAME=value strings ended by a null pointer.
// StartJetline builds the child's environment from it.
extern char** environ;

#include "common/ShippedLevels.h"
#include "engine/storage/AudioClip.h"

namespace {

// What a finished run left behind. An exitCode of -1 means that no exit code could be had; output
// holds standard output and standard error together.
struct RunResult {
    int exitCode;
    std::string output;
};

// The command goes through a shell, so both parameters are pasted in as shell text: NAME=value
// words in front of the program set variables for this run alone, and a path with a space in it
// would split into two arguments. It waits for the end with no time limit; JetlineWith has one.
RunResult Jetline(const std::string& args, const std::string& environment = {}) {
    const std::string command = environment + " " + std::string(JETLINE_BINARY_DIR) + "/app/jetline " + args + " 2>&1";
    RunResult result{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) result.output += buffer.data();
    // pclose returns a raw wait status, which holds an exit code only if the process exited by
    // itself.
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A file that cannot be opened reads as empty, so a caller may poll for text that is yet to come.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A jetline run in the background, its standard output and error going to `output`. `env`
// changes this process's environment for it: "NAME=value" sets, a bare "NAME" removes.
// pid -1 when it did not start.
pid_t StartJetline(const std::vector<std::string>& args, const std::filesystem::path& output,
                   const std::vector<std::string>& env,
                   const std::filesystem::path& program = std::filesystem::path(JETLINE_BINARY_DIR) / "app/jetline") {
    // argv will point into these strings, so the vector is filled completely first; growing it
    // later could move them and leave the pointers dangling.
    std::vector<std::string> argvText{program.string()};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText;
    for (const std::string& e : env) {
        // Bare names are not added here; they only take part in the comparison below, which drops
        // the inherited entry.
        if (e.find('=') != std::string::npos) envText.push_back(e);
    }
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        bool changed = false;
        // Names are compared up to the '='. Both "SDL_VIDEODRIVER=offscreen" and a bare
        // "SDL_VIDEODRIVER" therefore drop the inherited entry, and in the first case the new
        // value is already in the list.
        for (const std::string& c : env) changed = changed || c.substr(0, c.find('=')) == name;
        if (!changed) envText.push_back(entry);
    }
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The order counts: descriptor 1 is opened on the file, then 2 is made a duplicate of it.
    // Sharing one file offset, the two streams do not overwrite each other. O_TRUNC drops what an
    // earlier run wrote to the same file.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    // posix_spawn returns an error number instead of setting errno, and it does not search PATH,
    // so argv[0] has to be a path to the program.
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for the child to end, at most about `seconds`; kills it if it does not. The raw
// wait status, or -1 when it had to be killed.
int WaitFor(pid_t pid, int seconds) {
    int status = 0;
    // Twenty polls of 50 ms make a second, so a limit of 60 allows 1200 polls.
    for (int i = 0; i < seconds * 20; ++i) {
        // With WNOHANG, waitpid returns 0 while the child is still running and its pid once it has
        // ended.
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    // The child has been killed and reaped by now, so no zombie remains. Its real status is
    // dropped in favour of -1, which tells callers that the time ran out.
    return -1;
}

// Runs jetline to its end (killing it after a minute) with the environment changed as for
// StartJetline.
RunResult JetlineWith(const std::vector<std::string>& args, const std::vector<std::string>& env,
                      const std::filesystem::path& outputFile,
                      const std::filesystem::path& program = std::filesystem::path(JETLINE_BINARY_DIR) / "app/jetline") {
    const pid_t pid = StartJetline(args, outputFile, env, program);
    if (pid <= 0) return {-1, "did not start"};
    const int status = WaitFor(pid, 60);
    // -1 is no wait status, so it is ruled out before the macros decode it. The file is read only
    // after the child has ended, so it holds all of the output.
    return {status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(outputFile)};
}

// Gives each test an empty folder in the system's temporary directory and removes it afterwards.
// The process id in the name keeps test programs that run side by side apart. Tests in one process
// share the name, so the constructor first clears whatever is there.
class JetlineRun : public ::testing::Test {
protected:
    JetlineRun() : dir(std::filesystem::temp_directory_path() / ("jetline-run-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~JetlineRun() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(JetlineRun, HeadlessRunOfTheGameSceneExitsCleanly) {
    auto run = Jetline("--headless --frames 120 --data-dir " + dir.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The exit code alone would miss an error that was logged without ending the run.
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
}

TEST_F(JetlineRun, BadArgumentsAndInputFilesExitWithCodeTwoAndOneLine) {
    // Well-formed JSON whose event type must be refused, so this case tests the check of the
    // events and not the JSON parser.
    std::ofstream(dir / "bad.json") << "[{\"frame\": 1, \"type\": \"wave\"}]";
    const std::string cases[] = {
        "--frames x",
        "--nonsense",
        "--headless --frames 5 --input " + (dir / "bad.json").string(),
        "--headless --frames 5 --input " + (dir / "missing.json").string(),
        "--headless --frames 5 --scene NoSuchScene",
        "--headless --seed -3",
        "--headless --seed 4294967296",
        "--headless --frames 5 --record /nonexistent/dir/rec.json",
        "--headless --frames 5 --screenshot " + (dir / "shot.png").string(),
    };
    for (const auto& args : cases) {
        auto run = Jetline(args);
        EXPECT_EQ(run.exitCode, 2) << args << "\n" << run.output;
        // Exactly one newline also means that nothing else was printed before or after the error.
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << args << "\n" << run.output;
        // rfind with position 0 can match only at the very start, which makes it a test for a
        // prefix.
        EXPECT_EQ(run.output.rfind("[error] ", 0), 0u) << run.output;
    }
}

// The folder is checked at the start, but a full disk shows only when the run ends and the
// recording is written: the run did not give what it was asked for.
TEST_F(JetlineRun, ARecordingThatCouldNotBeWrittenAtTheEndFailsTheRunWithCodeOne) {
    // On Linux this device opens normally but fails every write for lack of space, so a check made
    // at the start passes and the failure shows only when the recording is written.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    auto run = Jetline("--headless --frames 5 --record /dev/full --data-dir " + dir.string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("[error] Cannot write the recording /dev/full"), std::string::npos) << run.output;
    int errors = 0;
    // Each search starts one character past the last hit, so every "[error]" is counted once and
    // the loop ends at npos.
    for (std::size_t at = run.output.find("[error]"); at != std::string::npos; at = run.output.find("[error]", at + 1)) {
        ++errors;
    }
    EXPECT_EQ(errors, 1) << run.output;
}

TEST_F(JetlineRun, LogFileGetsTheSameLinesAsStandardError) {
    const auto file = dir / "run.log";
    auto run = Jetline("--headless --dev --frames 5 --fixed-dt 0.02 --data-dir " + dir.string() + " --log-file " +
                       file.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The number comes from the shipped levels, so adding one does not break the test. The newline
    // keeps a count of 1 from matching a line that says 12.
    const std::string count = "[info] Total Levels: " + std::to_string(testing_support::ShippedLevelCount()) + "\n";
    EXPECT_NE(text.find(count), std::string::npos) << text;
    // A log file that cannot be opened is refused like a bad argument, with code 2.
    auto unwritable = Jetline("--headless --frames 1 --log-file /nonexistent/dir/run.log");
    EXPECT_EQ(unwritable.exitCode, 2);
    EXPECT_NE(unwritable.output.find("[error] Cannot open log file"), std::string::npos);
}

TEST_F(JetlineRun, HelpNamesTheSceneOption) {
    auto run = Jetline("--help");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("--scene NAME"), std::string::npos);
}

TEST_F(JetlineRun, QuitEventInAnInputFileEndsTheRun) {
    std::ofstream(dir / "quit.json") << "[{\"frame\": 3, \"type\": \"quit\"}]";
    // No --frames is given, so it is the quit event that has to end this run.
    auto run = Jetline("--headless --input " + (dir / "quit.json").string() + " --data-dir " + dir.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

// The "End state: ..." line of a run's output.
std::string EndStateOf(const std::string& output) {
    // The last such line is taken, and an output without one gives an empty string. Callers that
    // compare two end states therefore check first that theirs is not empty.
    const auto at = output.rfind("[info] End state: ");
    if (at == std::string::npos) return {};
    return output.substr(at, output.find('\n', at) - at);
}

TEST_F(JetlineRun, RecordedRunReplaysToTheSameEndState) {
    // A played level: hold, steer a little, let go and hold again, with a quit at the end.
    std::ofstream(dir / "plan.json") << R"({"seed": 11, "events": [
        {"frame": 5, "type": "down", "x": 270, "y": 700}, {"frame": 6, "type": "up", "x": 270, "y": 700},
        {"frame": 8, "type": "down", "x": 270, "y": 700}, {"frame": 300, "type": "move", "x": 330, "y": 700},
        {"frame": 500, "type": "up", "x": 330, "y": 700}, {"frame": 520, "type": "down", "x": 330, "y": 700},
        {"frame": 1500, "type": "quit"}]})";
    const auto record = dir / "rec.json";
    auto played = Jetline("--headless --input " + (dir / "plan.json").string() + " --record " + record.string() +
                          " --data-dir " + (dir / "a").string());
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const std::string end = EndStateOf(played.output);
    // Without this check, two runs that both lack the line would compare as equal.
    ASSERT_FALSE(end.empty()) << played.output;
    // A run that gathered nothing would match its replay too easily to prove much.
    EXPECT_EQ(end.find("coins 0,"), std::string::npos) << "the plan gathers coins: " << end;
    // Each replay gets a data folder of its own, so no progress saved by the played run or by the
    // other replay can leak into its result.
    for (const char* data : {"b", "c"}) {
        auto replay = Jetline("--headless --input " + record.string() + " --data-dir " + (dir / data).string());
        EXPECT_EQ(replay.exitCode, 0) << replay.output;
        EXPECT_EQ(EndStateOf(replay.output), end);
    }
}

TEST_F(JetlineRun, RunRecordedInAWindowReplaysHeadlessWithItsOwnFrameSteps) {
    // Real frame times vary from run to run; the recording keeps them, so the replay matches.
    std::ofstream(dir / "hold.json") << R"([{"frame": 5, "type": "down", "x": 270, "y": 700},
        {"frame": 60, "type": "move", "x": 300, "y": 700}])";
    const auto record = dir / "window.json";
    // The shell expands the environment text, so detect_leaks=0 is appended to the sanitizer
    // options already set instead of replacing them. Without --headless, and with SDL's offscreen
    // driver, the run goes through the window backend with no display needed.
    auto played = Jetline("--input " + (dir / "hold.json").string() + " --frames 120 --record " + record.string() +
                          " --data-dir " + (dir / "a").string(),
                          // The GL driver library leaks a few bytes of its own at exit; that is not ours to find.
                          "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" SDL_VIDEODRIVER=offscreen");
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const std::string end = EndStateOf(played.output);
    ASSERT_FALSE(end.empty()) << played.output;
    std::ifstream recorded(record);
    const std::string text((std::istreambuf_iterator<char>(recorded)), std::istreambuf_iterator<char>());
    // A recording without frame steps is taken as the sign that no window could be opened. There
    // is then nothing particular to a window run left to compare, so the test is skipped.
    if (text.find("\"frame_dt\"") == std::string::npos) GTEST_SKIP() << "no offscreen window here: " << played.output;
    auto replay = Jetline("--headless --input " + record.string() + " --data-dir " + (dir / "b").string());
    EXPECT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_EQ(EndStateOf(replay.output), end);
}

TEST_F(JetlineRun, EveryHeadlessRunSaysWhereItEnded) {
    auto plain = Jetline("--headless --frames 30 --data-dir " + dir.string());
    // The expected text stops just before the digest's value, so the test asks for a digest
    // without fixing which one.
    EXPECT_NE(EndStateOf(plain.output).find("End state: level 0, coins 0, state MENU, digest "), std::string::npos)
        << plain.output;
    auto kit = Jetline("--headless --frames 3 --scene KitExamples --data-dir " + dir.string());
    // Compared as a whole line: this scene has no level, coins or state to report, and each field
    // has to say so.
    EXPECT_EQ(EndStateOf(kit.output), "[info] End state: level none, coins none, state none, digest none")
        << kit.output;
}

TEST_F(JetlineRun, TwoRunsWithOneDataDirectoryKeepTheProgress) {
    // Going to the background saves; the next run starts from what was saved.
    std::ofstream(dir / "pause.json") << R"([{"frame": 20, "type": "pause"}, {"frame": 21, "type": "resume"}])";
    // Both runs use these same arguments, so the second finds the save that the first one's data
    // folder holds.
    const std::string args = "--headless --frames 40 --input " + (dir / "pause.json").string() + " --data-dir " +
                             dir.string();
    auto first = Jetline(args);
    EXPECT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("[info] Pause Save"), std::string::npos) << first.output;
    const auto save = dir / "Game" / "game.json";
    std::ifstream firstFile(save);
    std::string firstText((std::istreambuf_iterator<char>(firstFile)), std::istreambuf_iterator<char>());
    // The text is compared byte for byte, so the order of the keys and the lack of spaces are part
    // of what is checked.
    EXPECT_EQ(firstText, R"({"Level":0,"Coins":0})");

    // Progress made elsewhere (a later level, coins) is restored and saved back, not reset.
    std::ofstream(save, std::ios::trunc) << R"({"Level":2,"Coins":40})";
    // The pause in this run saves again, so level 2 and 40 coins can still be in the file
    // afterwards only if they were loaded before that.
    auto second = Jetline(args);
    EXPECT_EQ(second.exitCode, 0) << second.output;
    std::ifstream secondFile(save);
    std::string secondText((std::istreambuf_iterator<char>(secondFile)), std::istreambuf_iterator<char>());
    EXPECT_EQ(secondText, R"({"Level":2,"Coins":40})");
    EXPECT_EQ(second.output.find("[error]"), std::string::npos) << second.output;
}

// One way of stopping a run: the signal to send, and its name as the log line has to spell it.
struct SignalCase {
    int signal;
    const char* name;
    bool window;  // the window backend under the offscreen driver, else headless
};

TEST_F(JetlineRun, InterruptOrTerminateEndsAnEndlessRunCleanlyWithoutASave) {
    const SignalCase cases[] = {
        {SIGINT, "SIGINT", false},
        {SIGTERM, "SIGTERM", false},
        {SIGTERM, "SIGTERM", true},
    };
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.window ? " window" : " headless"));
        // Clears any save left in the shared folder, so that the check at the end of the loop
        // speaks for this case alone.
        std::filesystem::remove_all(dir / "Game");
        const auto output = dir / "run.out";
        // There is no --frames here, so the run goes on until the signal arrives.
        std::vector<std::string> args{"--data-dir", dir.string()};
        if (!c.window) args.insert(args.begin(), "--headless");
        const pid_t pid = StartJetline(args, output, {"SDL_VIDEODRIVER=offscreen"});
        ASSERT_GT(pid, 0);
        // Signal only once the game runs its frames (the first scene has logged its levels).
        bool started = false;
        // Polls for at most about a minute: 1200 times 50 ms.
        for (int i = 0; i < 1200 && !started; ++i) {
            started = ReadFile(output).find("Total Levels") != std::string::npos;
            if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // An EXPECT, so that a run that was slow to start is still signalled and waited for below
        // instead of being left behind.
        EXPECT_TRUE(started) << ReadFile(output);
        ::kill(pid, c.signal);
        const int status = WaitFor(pid, 60);
        const std::string text = ReadFile(output);
        // A process ended by the signal's default action has no exit code, so WIFEXITED is what
        // tells a handled signal from an unhandled one.
        ASSERT_TRUE(status != -1 && WIFEXITED(status)) << "ended by the signal instead of stopping\n" << text;
        EXPECT_EQ(WEXITSTATUS(status), 0) << text;
        EXPECT_NE(text.find(std::string("[info] ") + c.name + " received"), std::string::npos) << text;
        EXPECT_EQ(text.find("[error]"), std::string::npos) << text;
        EXPECT_FALSE(std::filesystem::exists(dir / "Game" / "game.json")) << "a stop writes no save";
    }
}

// A copy of the game whose assets can be spoilt: the program linked (or copied) beside its own
// assets folder, which it finds by walking up from where it lives.
std::filesystem::path CopyOfTheGame(const std::filesystem::path& where) {
    namespace fs = std::filesystem;
    fs::create_directories(where / "app");
    const fs::path program = where / "app" / "jetline";
    std::error_code ec;
    // A hard link saves copying the program but cannot cross file systems; in that case ec is set
    // and the next line makes a real copy.
    fs::create_hard_link(fs::path(JETLINE_BINARY_DIR) / "app/jetline", program, ec);
    if (ec) fs::copy_file(fs::path(JETLINE_BINARY_DIR) / "app/jetline", program);
    // Copied and never linked, because the tests damage these files and the source folder must
    // stay as it is.
    fs::copy(fs::path(JETLINE_SOURCE_DIR) / "assets", where / "assets", fs::copy_options::recursive);
    return program;
}

// A way to damage the start scene. spoil gets the path of the scene file inside the copied game;
// it is a plain function pointer, so the lambdas in the table cannot capture anything.
struct SpoiltScene {
    const char* name;
    void (*spoil)(const std::filesystem::path& sceneFile);
};

TEST_F(JetlineRun, AStartSceneThatCannotBeReadFailsTheRunWithCodeOne) {
    // The three cases fail at different points: there is no file, the path is there but is a
    // directory, and the file opens but its JSON breaks off.
    const SpoiltScene cases[] = {
        {"missing", [](const std::filesystem::path& f) { std::filesystem::remove(f); }},
        {"a folder in its place",
         [](const std::filesystem::path& f) {
             std::filesystem::remove(f);
             std::filesystem::create_directory(f);
         }},
        {"cut short", [](const std::filesystem::path& f) { std::ofstream(f, std::ios::trunc) << R"({"objects": [)"; }},
    };
    for (const SpoiltScene& c : cases) {
        SCOPED_TRACE(c.name);
        const auto game = dir / "game";
        // Each case needs a new copy, since the one before left its scene spoilt.
        std::filesystem::remove_all(game);
        const auto program = CopyOfTheGame(game);
        c.spoil(game / "assets" / "scenes" / "GameScene.scene");
        // The data folder lies beside the copied game, not inside it, so it outlives the removal
        // of the copy between cases.
        auto run = JetlineWith({"--headless", "--frames", "5", "--data-dir", (dir / "data").string()}, {},
                               dir / "run.out", program);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        int errors = 0;
        for (std::size_t at = run.output.find("[error]"); at != std::string::npos; at = run.output.find("[error]", at + 1)) {
            ++errors;
        }
        // Exactly one: the failure has to be reported, but not a second time by a caller further
        // up.
        EXPECT_EQ(errors, 1) << run.output;
        EXPECT_FALSE(std::filesystem::exists(dir / "data" / "Game" / "game.json")) << "nothing was played";
    }
}

// One run and its expected result. env takes the form that StartJetline reads, where a bare name
// removes a variable. written stands for two things: that the picture exists, and that no error
// was logged.
struct ScreenshotCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> env;
    int exitCode;
    bool written;
};

TEST_F(JetlineRun, AScreenshotThatCouldNotBeWrittenFailsTheRunWithCodeOne) {
    const std::string shot = (dir / "shot.png").string();
    const std::vector<std::string> offscreen{"SDL_VIDEODRIVER=offscreen"};
    std::ofstream(dir / "quit.json") << R"([{"frame": 2, "type": "quit"}])";
    // The successful cases share one path for the picture. The last case removes the video driver
    // and both display variables, so the run has to manage without a window and the screenshot
    // cannot be taken.
    const ScreenshotCase cases[] = {
        {"written", {"--frames", "3", "--screenshot", shot}, offscreen, 0, true},
        {"a run quit before its last frame shows its last one",
         {"--frames", "30", "--input", (dir / "quit.json").string(), "--screenshot", shot}, offscreen, 0, true},
        {"a folder that does not exist", {"--frames", "3", "--screenshot", "/nonexistent/dir/shot.png"}, offscreen, 1,
         false},
        {"no display, so a headless session",
         {"--frames", "3", "--screenshot", shot},
         {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"},
         1,
         false},
    };
    for (const ScreenshotCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A picture left by an earlier case would pass for one written by this run.
        std::filesystem::remove(shot);
        std::vector<std::string> args = c.args;
        // Added to a copy, because the table is const and all its cases want the same data folder.
        args.insert(args.end(), {"--data-dir", dir.string()});
        auto run = JetlineWith(args, c.env, dir / "run.out");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_EQ(std::filesystem::exists(shot), c.written) << run.output;
        // The two comparisons must agree: an error line is wanted exactly when no picture was
        // written.
        EXPECT_EQ(run.output.find("[error]") == std::string::npos, c.written) << run.output;
    }
}

TEST_F(JetlineRun, AudioCaptureRecordsExactlyTheRunsGameTimeInAHeadlessRun) {
    const auto wav = dir / "run.wav";
    auto run = Jetline("--headless --frames 121 --data-dir " + dir.string(), "JETLINE_AUDIO_CAPTURE=" + wav.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    auto clip = engine::AudioClip::Load(wav.string(), "run.wav");
    // An ASSERT, because the checks below say nothing useful about a clip that did not load.
    ASSERT_TRUE(clip->IsUsable()) << clip->Problem();
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 48000);
    // 121 frames of 1/60 s: 120 steps of game time after the first frame, 800 samples each.
    EXPECT_EQ(clip->Frames(), 120u * 800u);
    // Fails only if every sample is zero; a capture of pure silence would have the right length
    // and pass all the checks above.
    EXPECT_NE(std::count(clip->Samples().begin(), clip->Samples().end(), 0), static_cast<long>(clip->Samples().size()))
        << "the menu's music plays";
}

TEST_F(JetlineRun, AWindowRunPrintsOnlyTheGamesOwnLinesWhateverTheSoundDevice) {
    // No device: one info line; a device: none. Never the sound drivers' own complaints.
    // Leak reports are not this test's matter (the sanitizer build's leak check of window runs
    // is): they would be lines on standard error too.
    auto run = Jetline("--frames 20 --data-dir " + dir.string(), "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::istringstream lines(run.output);
    int soundLines = 0;
    for (std::string line; std::getline(lines, line);) {
        // Position 0 makes each rfind a prefix test, so a line from a library, which lacks the
        // game's own tag, fails here and is printed.
        EXPECT_TRUE(line.rfind("[info] ", 0) == 0 || line.rfind("[error] ", 0) == 0) << line;
        // The comparison adds 1 for a line that mentions audio and 0 for any other.
        soundLines += line.find("audio") != std::string::npos;
    }
    EXPECT_LE(soundLines, 1) << run.output;
}

}  // namespace

namespace {

// --stats ends every way a run can end with its one line: after the frame limit, on a quit
// event, on an interrupt; a run of 60 frames or fewer says it was too short to measure.
TEST_F(JetlineRun, StatsWritesOneFrameCostLineHoweverTheRunEnds) {
    std::ofstream(dir / "quit.json") << "[{\"frame\": 90, \"type\": \"quit\"}]";
    const std::string data = " --data-dir " + dir.string();
    // The arguments of one run, and the text its stats line has to start with; the measured
    // figures that follow differ from run to run and are left out.
    struct Case {
        std::string args;
        std::string begins;
    };
    // The second case has no --frames, so its count of 90 comes from the quit event in frame 90.
    // The third sits on the limit itself: 60 frames are still too few.
    const Case cases[] = {
        {"--headless --stats --frames 120" + data, "[info] Frame stats: frames 120, cpu mean "},
        {"--headless --stats --input " + (dir / "quit.json").string() + data, "[info] Frame stats: frames 90, cpu mean "},
        {"--headless --stats --frames 60" + data, "[info] Frame stats: frames 60, too short\n"},
    };
    for (const Case& c : cases) {
        auto run = Jetline(c.args);
        EXPECT_EQ(run.exitCode, 0) << c.args << "\n" << run.output;
        const auto at = run.output.find("[info] Frame stats:");
        ASSERT_NE(at, std::string::npos) << c.args << "\n" << run.output;
        // Compares only as many characters as the expected beginning has, starting at the stats
        // line.
        EXPECT_EQ(run.output.compare(at, c.begins.size(), c.begins), 0) << run.output.substr(at);
        // The search goes on past the first hit, so a second stats line would be found.
        EXPECT_EQ(run.output.find("[info] Frame stats:", at + 1), std::string::npos);
    }
    // Interrupted by a signal halfway through a long run.
    const std::string command = "timeout -s INT 2 " + std::string(JETLINE_BINARY_DIR) +
                                "/app/jetline --headless --stats --fixed-dt 0.0001 --frames 100000000" + data +
                                " 2>&1";
    std::string output;
    // timeout sends SIGINT after 2 seconds. A hundred million frames cannot finish in that time,
    // so it is the signal that ends this run and not the frame limit.
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    ::pclose(pipe);
    // Only the output is checked, since timeout reports an exit code of its own when the time runs
    // out. The number of frames depends on the machine, so the text stops before it.
    EXPECT_NE(output.find("[info] Frame stats: frames "), std::string::npos) << output;
    // This part of the line appears only if the run was long enough to be measured.
    EXPECT_NE(output.find(", steady allocations per frame mean "), std::string::npos) << output;
}

}  // namespace

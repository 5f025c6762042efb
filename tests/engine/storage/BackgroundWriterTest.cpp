// Saves written beside the frame: the newest bytes land last, nothing handed over is lost, a
// read never sees a file older than what was saved, and a failure is still one line.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "common/SceneFixture.h"
#include "engine/core/EngineContext.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/BackgroundWriter.h"

namespace {

using engine::AtomicFile;
using engine::BackgroundWriter;

// A write that records what it was given, writes it for real, and can be held at its start
// until the test lets it go, so the test knows what is waiting and what is being written.
class HeldWrite {
public:
    BackgroundWriter::WriteFunction Function() {
        return [this](AtomicFile::Destination& destination, std::string_view bytes, std::string& line) {
            {
                std::unique_lock lock(_mutex);
                _written.emplace_back(bytes);
                _entered.notify_all();
                _released.wait(lock, [this] { return !_holding; });
            }
            return AtomicFile::Write(destination, bytes, line);
        };
    }
    void Hold() {
        const std::lock_guard lock(_mutex);
        _holding = true;
    }
    void Release() {
        {
            const std::lock_guard lock(_mutex);
            _holding = false;
        }
        _released.notify_all();
    }
    void WaitForWrites(std::size_t count) {
        std::unique_lock lock(_mutex);
        _entered.wait(lock, [&] { return _written.size() >= count; });
    }
    std::vector<std::string> Written() {
        const std::lock_guard lock(_mutex);
        return _written;
    }

private:
    std::mutex _mutex;
    std::condition_variable _entered;
    std::condition_variable _released;
    bool _holding = false;
    std::vector<std::string> _written;
};

class BackgroundWriterTest : public ::testing::Test {
protected:
    BackgroundWriterTest()
        : dir(std::filesystem::temp_directory_path() / ("jetline-writer-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~BackgroundWriterTest() override { std::filesystem::remove_all(dir); }
    std::string Path(const char* name = "game.json") const { return (dir / name).string(); }
    std::string Read(const std::string& path) const { return AtomicFile::Read(path).value_or("<none>"); }

    std::filesystem::path dir;
    testing_support::LogCapture log;
};

TEST_F(BackgroundWriterTest, ANewerSaveReplacesTheWaitingOneAndNoOlderOneLandsAfterIt) {
    HeldWrite held;
    BackgroundWriter writer(BackgroundWriter::Mode::WORKER);
    ASSERT_EQ(writer.GetMode(), BackgroundWriter::Mode::WORKER);
    BackgroundWriter::File& file = writer.Open(Path(), held.Function());
    held.Hold();
    writer.Submit(file, "1");
    held.WaitForWrites(1);  // "1" is being written; what comes now waits
    writer.Submit(file, "2");
    writer.Submit(file, "3");
    writer.Submit(file, "4");
    held.Release();
    writer.Flush();
    EXPECT_EQ(held.Written(), (std::vector<std::string>{"1", "4"}));
    EXPECT_EQ(Read(Path()), "4");

    // Unheld, many saves in a row: whatever is skipped, the ones written rise and end on the last.
    for (int i = 5; i <= 300; ++i) writer.Submit(file, std::to_string(i));
    writer.Flush();
    const std::vector<std::string> written = held.Written();
    for (std::size_t i = 1; i < written.size(); ++i) EXPECT_LT(std::stoi(written[i - 1]), std::stoi(written[i]));
    EXPECT_EQ(written.back(), "300");
    EXPECT_EQ(Read(Path()), "300");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(BackgroundWriterTest, FilesOpenedAtTheSamePathShareOneSlotAndOthersKeepTheirOwn) {
    HeldWrite held;
    BackgroundWriter writer(BackgroundWriter::Mode::WORKER);
    BackgroundWriter::File& first = writer.Open(Path(), held.Function());
    BackgroundWriter::File& again = writer.Open(Path(), held.Function());
    BackgroundWriter::File& other = writer.Open(Path("prefs.json"), held.Function());
    EXPECT_EQ(&first, &again);
    EXPECT_NE(&first, &other);
    held.Hold();
    writer.Submit(other, "p1");
    held.WaitForWrites(1);
    writer.Submit(first, "a");
    writer.Submit(other, "p2");
    writer.Submit(again, "b");  // the same file as "a": it takes its place
    held.Release();
    writer.Flush();
    const std::vector<std::string> written = held.Written();
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0], "p1");
    EXPECT_EQ(std::count(written.begin(), written.end(), "b"), 1);
    EXPECT_EQ(std::count(written.begin(), written.end(), "p2"), 1);
    EXPECT_EQ(Read(Path()), "b");
    EXPECT_EQ(Read(Path("prefs.json")), "p2");
}

TEST_F(BackgroundWriterTest, TheEndOfTheWriterWaitsForWhatWasHandedOver) {
    HeldWrite held;
    std::thread release;
    {
        BackgroundWriter writer(BackgroundWriter::Mode::WORKER);
        BackgroundWriter::File& file = writer.Open(Path(), held.Function());
        held.Hold();
        writer.Submit(file, "first");
        held.WaitForWrites(1);
        writer.Submit(file, "last");
        // The held write goes on only once the writer is on its way out.
        release = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            held.Release();
        });
    }
    release.join();
    EXPECT_EQ(held.Written(), (std::vector<std::string>{"first", "last"}));
    EXPECT_EQ(Read(Path()), "last");
}

// The context's writer, as the game uses it: a read of any file waits for the saves on their
// way (a save's path may be spelt otherwise than the read's), and the context's end (a
// Runtime's) flushes what is left.
TEST_F(BackgroundWriterTest, AnyReadWaitsForTheContextsSavesAndItsEndFlushesThem) {
    HeldWrite held;
    std::thread release;
    {
        engine::EngineContext context;
        engine::EngineContext::Activation active(context);
        BackgroundWriter& writer = BackgroundWriter::Get();
        ASSERT_EQ(writer.GetMode(), BackgroundWriter::Mode::WORKER) << "a context of its own writes beside the frame";
        BackgroundWriter::File& file = writer.Open(Path(), held.Function());
        writer.Submit(file, "old");
        writer.Flush();
        held.Hold();
        writer.Submit(file, "new");
        held.WaitForWrites(2);
        release = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            held.Release();
        });
        EXPECT_EQ(Read(Path("other.json")), "<none>");
        release.join();
        std::ifstream direct(Path());
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(direct), {}), "new") << "on disk before the read";

        held.Hold();
        writer.Submit(file, "at the end");
        held.WaitForWrites(3);
        release = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            held.Release();
        });
    }
    release.join();
    EXPECT_EQ(Read(Path()), "at the end");
}

TEST_F(BackgroundWriterTest, TheProcessContextWritesAtOnce) {
    ASSERT_EQ(&engine::EngineContext::Current(), &engine::EngineContext::Process());
    BackgroundWriter writer;
    EXPECT_EQ(writer.GetMode(), BackgroundWriter::Mode::AT_ONCE);
    int calls = 0;
    BackgroundWriter::File& file =
        writer.Open(Path(), [&](AtomicFile::Destination& destination, std::string_view bytes, std::string& line) {
            ++calls;
            return AtomicFile::Write(destination, bytes, line);
        });
    writer.Submit(file, "now");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Read(Path()), "now");
}

// One line per failed write, heard on the main thread: at the end of the frame that saw it
// when a Runtime runs, else at the next flush, save or read.
TEST_F(BackgroundWriterTest, AFailedWriteIsOneLineOnTheMainThread) {
    const auto failing = [](AtomicFile::Destination& destination, std::string_view, std::string& line) {
        line = "cannot save " + destination.path;
        return false;
    };
    {
        BackgroundWriter writer(BackgroundWriter::Mode::WORKER);
        writer.Submit(writer.Open(Path(), failing), "x");
        writer.Flush();
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(log.Errors()[0], "[error] cannot save " + Path());
    }
    log.Clear();
    {
        engine::Runtime runtime;
        BackgroundWriter& writer = BackgroundWriter::Get();
        writer.Submit(writer.Open(Path(), failing), "x");
        while (!writer.IsIdle()) std::this_thread::yield();
        EXPECT_TRUE(log.Errors().empty()) << "the worker never logs";
        runtime.Step(1.0f / 60.0f);
        ASSERT_EQ(log.Errors().size(), 1u) << "reported by the frame";
        runtime.Step(1.0f / 60.0f);
        EXPECT_EQ(log.Errors().size(), 1u) << "and only once";
    }
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace

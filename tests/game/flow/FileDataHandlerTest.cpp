// The save file: its exact bytes, what counts as damaged, and a save that a crash can't tear.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <tuple>
#include <sys/wait.h>
#include <unistd.h>

#include "common/FileSizeLimit.h"
#include "common/SceneFixture.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Random.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/BackgroundWriter.h"
#include "game/flow/FileDataHandler.h"
#include "game/flow/GameData.h"
#include "game/flow/SerializableDictionary.h"

namespace {

using jetline::FileDataHandler;
using jetline::GameData;

// Each test gets a save folder named after the process id, so test processes running side by side
// don't share one. The folder is cleared before and after the test, and the log capture lives as
// long as the fixture, which lets a test require that nothing at all was logged.
class FileDataHandlerTest : public ::testing::Test {
protected:
    // The parent goes, not just dir, because some tests plant files and folders beside dir. The
    // folder itself is left uncreated, so a first Save has to make it.
    FileDataHandlerTest()
        : dir(std::filesystem::temp_directory_path() / ("jetline-save-" + std::to_string(::getpid())) / "Game") {
        std::filesystem::remove_all(dir.parent_path());
    }
    ~FileDataHandlerTest() override { std::filesystem::remove_all(dir.parent_path()); }
    std::string Path() const { return (dir / "game.json").string(); }
    // Binary mode puts the bytes of the text into the file unchanged. The stream is a temporary
    // that closes at the end of its statement, so the file is complete when this returns.
    void Write(const std::string& text) {
        std::filesystem::create_directories(dir);
        std::ofstream(Path(), std::ios::binary | std::ios::trunc) << text;
    }
    std::string Read(const std::string& path) const { return engine::AtomicFile::Read(path).value_or("<none>"); }

    std::filesystem::path dir;
    testing_support::LogCapture log;
};

TEST_F(FileDataHandlerTest, SavesExactlyTheCompactRecordCreatingItsDirectory) {
    FileDataHandler handler(dir.string(), "game.json");
    handler.Save(GameData(123456, 99999));
    handler.Save(GameData(4, 250));  // no trace of the longer first record
    EXPECT_EQ(Read(Path()), R"({"Level":4,"Coins":250})");
    // The first record takes 30 bytes and the second 23, so this size rules out a leftover tail of
    // 7 bytes as well as a newline at the end.
    EXPECT_EQ(std::filesystem::file_size(Path()), 23u);
    auto loaded = handler.Load<GameData>();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Level, 4);
    EXPECT_EQ(loaded->Coins, 250);
    EXPECT_TRUE(log.Lines().empty());
}

// A record with more than whole numbers goes through a JSON document, with its escaping;
// and a folder several levels down is made by the first save.
TEST_F(FileDataHandlerTest, RecordsBeyondWholeNumbersAreSavedAsTheirDocumentPrints) {
    struct Named {
        std::string Name = "a\"b\n";
        std::int32_t Level = 3;
        // The order of these calls is the order of the keys in the saved text, which is why Name
        // comes before Level in the expected record.
        void VisitFields(engine::FieldVisitor& v) {
            v.Field("Name", Name);
            v.Field("Level", Level);
        }
    };
    const auto deep = dir / "deeper" / "still";
    FileDataHandler handler(deep.string(), "named.json");
    handler.Save(Named{});
    EXPECT_EQ(Read((deep / "named.json").string()), R"({"Name":"a\"b\n","Level":3})");
    handler.Save(GameData(2, 5));  // the same handler back on the flat path
    EXPECT_EQ(Read((deep / "named.json").string()), R"({"Level":2,"Coins":5})");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FileDataHandlerTest, MissingAndEmptyFilesGiveNoRecordSilently) {
    FileDataHandler handler(dir.string(), "game.json");
    EXPECT_FALSE(handler.Load<GameData>());
    // The first load met neither a folder nor a file. This makes both, with zero bytes in the
    // file, so the second load takes a different case.
    Write("");
    EXPECT_FALSE(handler.Load<GameData>());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FileDataHandlerTest, AcceptsAByteOrderMark) {
    // The mark is the three UTF-8 bytes EF BB BF. A hex escape takes in each hex digit that
    // follows it, and the brace ends the last one here; a text starting with a digit would need a
    // split literal.
    Write("\xEF\xBB\xBF{\"Level\":2,\"Coins\":40}");
    auto loaded = FileDataHandler(dir.string(), "game.json").Load<GameData>();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Coins, 40);
}

TEST_F(FileDataHandlerTest, RecordsTheWriterCouldNotHaveMadeAreDamagedAndKeptAside) {
    // Each pair holds the file's text and a part of the reason the log must give. 4294967296 is
    // 2^32, which would become a plausible 0 if it were merely cut to 32 bits. The level of -1
    // does fit 32 bits, so it is refused with a different reason from the type errors.
    const std::pair<const char*, const char*> cases[] = {
        {"{\"Level", "not valid JSON"},
        {"{\"Level\":1}", "field 'Coins': missing"},
        {"{\"Level\":1.5,\"Coins\":3}", "field 'Level': expected a whole number"},
        {"{\"Level\":1,\"Coins\":\"3\"}", "field 'Coins': expected a whole number"},
        {"{\"Level\":1,\"Coins\":4294967296}", "field 'Coins': expected a whole number (32-bit)"},
        // Near 2^64 a reader through a signed 64-bit value would wrap round to -1 and -2^31.
        {"{\"Level\":1,\"Coins\":18446744073709551615}", "field 'Coins': expected a whole number (32-bit)"},
        {"{\"Level\":18446744071562067968,\"Coins\":3}", "field 'Level': expected a whole number (32-bit)"},
        {"{\"Level\":-1,\"Coins\":3}", "a value the game never writes"},
        {"{\"Level\":1,\"Coins\":3,\"Gems\":9}", "field 'Gems': no such field"},
        {"[1, 2]", "expected an object"},
    };
    for (const auto& [text, why] : cases) {
        log.Clear();
        // The previous case left its copy under the .damaged name. If it stayed, this case's copy
        // would have to take a numbered name, and the check below would read the older text.
        std::filesystem::remove_all(dir);
        Write(text);
        FileDataHandler handler(dir.string(), "game.json");
        EXPECT_FALSE(handler.Load<GameData>()) << text;
        ASSERT_EQ(log.Errors().size(), 1u) << text;
        const std::string line = log.Errors()[0];
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for a prefix, with the path and the line break included.
        EXPECT_EQ(line.rfind("[error] Error occurred when tryng to loada data from file: " + Path() + "\n", 0), 0u)
            << line;
        EXPECT_NE(line.find(why), std::string::npos) << line;
        // The copy is checked after a save on the same handler that failed to load. That handler
        // knows the file is damaged, and its save puts the file aside before the new record takes
        // the name.
        handler.Save(GameData(0, 0));
        EXPECT_EQ(Read(Path() + ".damaged"), text) << "the damaged record is kept beside the new one";
        EXPECT_EQ(Read(Path()), R"({"Level":0,"Coins":0})");
    }
}

TEST_F(FileDataHandlerTest, FailedWriteKeepsThePreviousFileAndLogsTheSaveMessage) {
    FileDataHandler handler(dir.string(), "game.json");
    handler.Save(GameData(3, 30));
    {
        // This record is 22 bytes long, so a limit of 4 stops the write partway. The inner block
        // lifts the limit again before the checks.
        testing_support::FileSizeLimit diskFull(4);
        handler.Save(GameData(4, 40));
    }
    EXPECT_EQ(Read(Path()), R"({"Level":3,"Coins":30})");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0].rfind("[error] Error occurred when tryng to save data to file: " + Path() + "\n", 0), 0u);
    // The empty braces become the end iterator, so this counts the folder's entries. One entry is
    // game.json itself; a temporary file left behind would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "the failed temporary file went";
}

TEST_F(FileDataHandlerTest, SavesNeverWriteThroughALinkPlantedInTheFolder) {
    // Links where the save, an earlier build's temporary file and the damaged copy go, all
    // pointing at a file of the player's elsewhere; reading through a link stays allowed.
    const std::filesystem::path outside = dir.parent_path() / "elsewhere.txt";
    std::filesystem::create_directories(dir);
    std::ofstream(outside) << R"({"Level":2,"Coins":40})";
    // The second name carries this process's own id, so a writer that built its temporary name
    // that way would open exactly this link and write into the player's file.
    for (const std::string& name : {std::string("game.json"), "game.json.tmp" + std::to_string(::getpid()),
                                    std::string("game.json.damaged")}) {
        std::filesystem::create_symlink(outside, dir / name);
    }
    FileDataHandler handler(dir.string(), "game.json");
    auto loaded = handler.Load<GameData>();
    ASSERT_TRUE(loaded) << "a link to a regular file is read";
    EXPECT_EQ(loaded->Coins, 40);
    handler.Save(GameData(5, 50));
    EXPECT_EQ(Read(outside.string()), R"({"Level":2,"Coins":40})") << "the link's target is untouched";
    // symlink_status looks at the entry itself and doesn't follow it. A plain status check would
    // follow a link still in place to its regular target and pass without proving anything.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(Path()))) << "the link was replaced";
    EXPECT_EQ(Read(Path()), R"({"Level":5,"Coins":50})");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FileDataHandlerTest, AGameFolderThatIsALinkIsRefusedWithOneLine) {
    const std::filesystem::path outside = dir.parent_path() / "elsewhere";
    // This call also makes the parent folder, in which the link is created next. The target has to
    // exist too: with a working folder behind the link, only a refusal by the handler can keep it
    // empty.
    std::filesystem::create_directories(outside);
    std::filesystem::create_symlink(outside, dir);
    FileDataHandler handler(dir.string(), "game.json");
    handler.Save(GameData(5, 50));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0].rfind("[error] Error occurred when tryng to save data to file: " + Path() + "\n", 0), 0u);
    EXPECT_NE(log.Errors()[0].find("symbolic link"), std::string::npos) << log.Errors()[0];
    EXPECT_TRUE(std::filesystem::is_empty(outside)) << "nothing was written through it";
}

TEST_F(FileDataHandlerTest, OnlyARegularFileOfAtMost64KBIsReadAndAnythingElseIsMovedAsideUnread) {
    using Plant = void (*)(const std::string& path);
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; the path to
        // plant at comes in as the argument.
        Plant plant;
        const char* why;
    };
    const Case cases[] = {
        // Opening a FIFO for reading blocks until a writer comes; none ever does.
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }, "not a regular file"},
        // A device that never ends.
        {"a link to /dev/zero", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "not a regular file"},
        {"a directory", [](const std::string& path) { std::filesystem::create_directory(path); },
         "could not be read"},
        {"a record padded past 64 KB",
         [](const std::string& path) {
             // The 22-byte record plus 65536 spaces makes 65558 bytes. Spaces after a JSON value
             // are allowed, so the size alone is the reason to refuse this file.
             std::ofstream(path) << R"({"Level":2,"Coins":40})" << std::string(64 * 1024, ' ');
         },
         "larger than 65536 bytes"},
    };
    for (const Case& c : cases) {
        log.Clear();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        c.plant(Path());
        // The type is taken without following links. For /dev/zero it is therefore a symlink, and
        // the later comparison shows that the link was moved and not replaced by a copy of what it
        // points at.
        const auto before = std::filesystem::symlink_status(Path()).type();
        FileDataHandler handler(dir.string(), "game.json");
        EXPECT_FALSE(handler.Load<GameData>()) << c.what;
        ASSERT_EQ(log.Errors().size(), 1u) << c.what;
        EXPECT_NE(log.Errors()[0].find(c.why), std::string::npos) << c.what << ": " << log.Errors()[0];
        handler.Save(GameData(1, 10));
        EXPECT_EQ(std::filesystem::symlink_status(Path() + ".damaged").type(), before) << c.what << " is moved as it is";
        EXPECT_EQ(Read(Path()), R"({"Level":1,"Coins":10})") << c.what;
        // Still one line, the one from the load: moving the file aside and saving the new record
        // add nothing to the log.
        EXPECT_EQ(log.Errors().size(), 1u) << c.what;
    }
    // Exactly at the limit still reads.
    std::filesystem::remove_all(dir);
    const std::string record = R"({"Level":2,"Coins":40})";
    // 22 bytes of record and 65514 spaces come to exactly 65536, the largest size that is still
    // accepted.
    Write(record + std::string(64 * 1024 - record.size(), ' '));
    auto loaded = FileDataHandler(dir.string(), "game.json").Load<GameData>();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Coins, 40);
}

TEST_F(FileDataHandlerTest, EachDamagedFileIsMovedAsideOnceAndNoCopyIsEverOverwritten) {
    std::filesystem::create_directories(Path() + ".damaged");  // blocks the first name
    const char* incidents[] = {"{\"Level", "[1, 2]"};
    for (const char* text : incidents) {
        Write(text);
        // Each pass has a handler of its own, as a new run would. The first finds .damaged taken
        // by the directory and uses .damaged.1; the second finds both taken and uses .damaged.2.
        FileDataHandler handler(dir.string(), "game.json");
        EXPECT_FALSE(handler.Load<GameData>());
        handler.Save(GameData(1, 10));
        handler.Save(GameData(2, 20));  // a good record: nothing more is moved aside
    }
    EXPECT_TRUE(std::filesystem::is_directory(Path() + ".damaged"));
    EXPECT_EQ(Read(Path() + ".damaged.1"), "{\"Level");
    EXPECT_EQ(Read(Path() + ".damaged.2"), "[1, 2]") << "the second incident keeps the first one's copy";
    // A third numbered copy would mean that the second save of a pass had moved a good record
    // aside.
    EXPECT_FALSE(std::filesystem::exists(Path() + ".damaged.3"));
    EXPECT_EQ(Read(Path()), R"({"Level":2,"Coins":20})");
    EXPECT_EQ(log.Errors().size(), 2u) << "one load message per incident";
}

TEST_F(FileDataHandlerTest, WhenTheDamagedFileCannotBeMovedAsideTheSaveStillGoesAhead) {
    Write("{\"Level");
    // A thousand earlier incidents use up every name a copy may take.
    std::ofstream(Path() + ".damaged") << "earlier";
    // The plain name and the suffixes 1 to 999 make up the thousand names.
    for (int copy = 1; copy < 1000; ++copy) std::ofstream(Path() + ".damaged." + std::to_string(copy)) << "earlier";
    FileDataHandler handler(dir.string(), "game.json");
    EXPECT_FALSE(handler.Load<GameData>());
    // The load has already logged its own error. Clearing it here shows that the complaint about
    // the move comes from Save.
    log.Clear();
    handler.Save(GameData(1, 10));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0].rfind("[error] Could not keep the damaged file " + Path() + " aside", 0), 0u)
        << log.Errors()[0];
    // The damaged text is gone at this point: with no free name for a copy, the new record takes
    // its place, and the earlier copies stay as they were.
    EXPECT_EQ(Read(Path()), R"({"Level":1,"Coins":10})");
    EXPECT_EQ(Read(Path() + ".damaged"), "earlier");
}

TEST_F(FileDataHandlerTest, SurvivesAProcessKilledAtRandomMomentsWhileSaving) {
    // A child saves records 1, 2, 3, ... in a loop and is killed at seeded random moments.
    // Each load after a kill must give a whole record: the last one written or the one before.
    constexpr int KILLS = 40;
    // The fixed seed repeats the same delays in each run, though where a kill lands inside a save
    // still depends on the system's timing.
    engine::RandomGenerator random(20261222);
    int lastLevel = 0;
    int torn = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        // The pipe carries the level numbers from the child to the parent. A write this small is
        // atomic on a pipe, so a kill can't leave half a number in it.
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            engine::Log::SetStderrEnabled(false);
            // The path was built before the fork, so the child saves into the parent's folder. It
            // stays in this block until it is killed or calls _exit; either way the fixture's
            // destructor, which would delete that folder, doesn't run in the child.
            FileDataHandler handler(dir.string(), "game.json");
            auto previous = handler.Load<GameData>();
            // Each child goes on from the record on disk: if level 12 was loaded, the first save
            // is level 13. With no record yet, the first save is level 1.
            int level = previous ? previous->Level : 0;
            for (;;) {
                ++level;
                handler.Save(GameData(level, level * 7));
                // Tell the parent each record that is on disk.
                if (::write(pipeFds[1], &level, sizeof level) != sizeof level) ::_exit(1);
            }
        }
        ::close(pipeFds[1]);
        ::usleep(static_cast<useconds_t>(random.Range(1000, 15000)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // Both write ends are closed by now, one by the parent and one by the child's death, so
        // the read loop drains the pipe and then ends instead of blocking. A child killed before
        // its first report sends nothing, and the level from the round before stands.
        int reported = lastLevel, value = 0;
        while (::read(pipeFds[0], &value, sizeof value) == sizeof value) reported = value;
        ::close(pipeFds[0]);

        if (!std::filesystem::exists(Path())) continue;  // killed before its first record reached the disk
        FileDataHandler reader(dir.string(), "game.json");
        auto loaded = reader.Load<GameData>();
        // A file that exists but gives no record counts as torn. The loop goes on, so the final
        // check reports how many of the kills did harm.
        if (!loaded) {
            ++torn;
            continue;
        }
        // The child may have renamed one more record before it could report it.
        EXPECT_GE(loaded->Level, reported) << "kill " << kill;
        // With 12 as the last level reported, 12 and 13 are both accepted, and 14 is not, because
        // the child reports each record before it starts the next.
        EXPECT_LE(loaded->Level, reported + 1) << "kill " << kill;
        // The coins follow from the level, so a record put together from two different saves would
        // fail here even if it were valid JSON.
        EXPECT_EQ(loaded->Coins, loaded->Level * 7) << "kill " << kill;
        // This takes the level on disk, not the one reported. If 12 was reported and 13 loaded,
        // the next child starts from 13, and the next check accepts 13 or 14 even when that child
        // reports nothing.
        lastLevel = loaded->Level;
    }
    EXPECT_EQ(torn, 0) << "a kill left a file that does not load";
    EXPECT_GT(lastLevel, 0) << "the children did save";
    std::printf("[ crash test ] %d kills, last record level %d\n", KILLS, lastLevel);
}

// Saves as the running game makes them: in a context of its own, so written beside the frame.
class FileDataHandlerBesideTheFrameTest : public FileDataHandlerTest {
protected:
    engine::EngineContext context;
    // Declared after the context it refers to, so it is built after it and ends before it. Both
    // are gone when the base fixture's destructor removes the folder.
    engine::EngineContext::Activation active{context};
};

TEST_F(FileDataHandlerBesideTheFrameTest, ALoadAfterSavesReadsTheLastOneAndTheNextHandlerToo) {
    // With saves made on the calling thread, the rest of the test would pass without showing that
    // a load takes pending writes into account, so the mode is checked first.
    ASSERT_EQ(engine::BackgroundWriter::Get().GetMode(), engine::BackgroundWriter::Mode::WORKER);
    {
        FileDataHandler handler(dir.string(), "game.json");
        // The saves follow each other without a pause, so some may still be waiting when the load
        // runs. Only the last one counts here: the load must give 50.
        for (int coins = 1; coins <= 50; ++coins) handler.Save(GameData(2, coins));
        auto loaded = handler.Load<GameData>();
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->Coins, 50);
        handler.Save(GameData(3, 60));
    }
    // The next scene's handler, as a reload makes it, while the last save may still be on its way.
    auto loaded = FileDataHandler(dir.string(), "game.json").Load<GameData>();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Level, 3);
    EXPECT_EQ(loaded->Coins, 60);
    // This reads the file directly and without a Flush: once the load above has returned, the
    // record has to be in the file itself.
    EXPECT_EQ(Read(Path()), R"({"Level":3,"Coins":60})");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FileDataHandlerBesideTheFrameTest, AFolderThatCannotTakeTheSaveGivesOneLinePerSave) {
    using Plant = void (*)(const std::filesystem::path& dir);
    // In the last case the folder is usable, and only putting the file in place of a directory
    // fails. No load comes first, so the handler doesn't take that directory for a damaged save
    // and move it aside.
    const std::tuple<const char*, Plant, const char*> cases[] = {
        {"a file where the folder goes",
         [](const std::filesystem::path& at) { std::ofstream(at) << "not a folder"; }, "cannot create the directory"},
        {"a link where the folder goes",
         [](const std::filesystem::path& at) {
             std::filesystem::create_directories(at.parent_path() / "elsewhere");
             std::filesystem::create_symlink(at.parent_path() / "elsewhere", at);
         },
         "symbolic link"},
        {"a folder where the save goes",
         [](const std::filesystem::path& at) { std::filesystem::create_directories(at / "game.json"); },
         "cannot replace"},
    };
    for (const auto& [what, plant, why] : cases) {
        log.Clear();
        // The link case makes its target beside dir, so the parent is cleared too. It is then made
        // again because a plant may need it to exist.
        std::filesystem::remove_all(dir.parent_path());
        std::filesystem::create_directories(dir.parent_path());
        plant(dir);
        FileDataHandler handler(dir.string(), "game.json");
        handler.Save(GameData(1, 10));
        // The write runs on the worker, and its error line may come later than Save returns.
        // Without this wait the count below would depend on timing.
        handler.Flush();
        ASSERT_EQ(log.Errors().size(), 1u) << what;
        EXPECT_EQ(log.Errors()[0].rfind("[error] " + std::string(FileDataHandler::SAVE_ERROR) + Path() + "\n", 0), 0u)
            << what << ": " << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find(why), std::string::npos) << what << ": " << log.Errors()[0];
        handler.Save(GameData(1, 11));
        handler.Flush();
        EXPECT_EQ(log.Errors().size(), 2u) << what << ": one line for each save";
    }
}

TEST(SerializableDictionary, StoresKeysAndValuesInTheOrderTheyWereAddedAndRebuildsThem) {
    const glm::vec4 red(1, 0, 0, 1), blue(0, 0, 1, 1);
    jetline::SerializableDictionary<int, glm::vec4> colors;
    // The keys go in as 3 and then 1, so a container that sorted them would give a different list.
    colors[3] = red;
    colors[1] = blue;
    colors.OnBeforeSerialize();
    EXPECT_EQ(colors.Keys(), (std::vector<int>{3, 1}));
    EXPECT_EQ(colors.Values(), (std::vector<glm::vec4>{red, blue}));
    // This empties the table but leaves the two lists that OnBeforeSerialize filled, and
    // OnAfterDeserialize rebuilds the table from those.
    colors.clear();
    colors.OnAfterDeserialize();
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_EQ(colors.begin()->first, 3) << "rebuilt in the stored order";
    EXPECT_EQ(colors.at(3), red);
    EXPECT_EQ(colors.at(1), blue);

    // Through the field serialiser and back, in a fresh dictionary.
    nlohmann::ordered_json stored = nlohmann::ordered_json::object();
    engine::JsonFieldWriter writer(stored, nullptr, nullptr);
    colors.VisitFields(writer);
    EXPECT_EQ(stored["_keys"], nlohmann::ordered_json::parse("[3, 1]"));
    jetline::SerializableDictionary<int, glm::vec4> read;
    engine::JsonFieldReader reader(stored, nullptr, nullptr);
    // The same VisitFields serves writing and reading. With a reader it also rebuilds the table,
    // since the lookup below works without a call to OnAfterDeserialize.
    read.VisitFields(reader);
    ASSERT_TRUE(reader.Ok()) << reader.Error();
    EXPECT_EQ(read.Keys(), (std::vector<int>{3, 1}));
    EXPECT_EQ(read.at(1), blue);
}

TEST(SerializableDictionary, ListsOfDifferentLengthsAreReportedAndPairedByPosition) {
    testing_support::LogCapture log;
    jetline::SerializableDictionary<int, int> table;
    // The outer braces form an object because each inner pair starts with a string; the lists of
    // numbers become arrays.
    nlohmann::ordered_json stored = {{"_keys", {1, 2, 3}}, {"_values", {10, 20}}};
    engine::JsonFieldReader reader(stored, nullptr, nullptr);
    table.VisitFields(reader);
    // The pairs are 1 with 10 and 2 with 20. Key 3 has no value at its position and is left out,
    // while the mismatch is logged and the rest stays usable.
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at(2), 20);
    EXPECT_TRUE(log.Contains("[error] Tried to deserialize a SerializableDictionary with 3 keys and 2 values"));
}

}  // namespace

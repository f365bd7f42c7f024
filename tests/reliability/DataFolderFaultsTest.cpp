// The data folder is the game's alone, fed every fault we know to the real binary, one a row:
// links planted where the game writes, a folder another game holds, no home folder, a folder
// that cannot be made, screenshots that cannot be written, a disk that fills mid-line. Each
// row checks the exit status, the message (path and reason), the save's bytes and what the
// data folder holds afterwards. Then two games at once on one folder while the save is read
// throughout, and the order of the system calls that make a save last a power loss.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "app/ChildProcess.h"
#include "game/shell/Data.h"
#include "game/shell/SaveFile.h"
#include "tests/support/SceneFixture.h"

namespace {
namespace fs = std::filesystem;
using GameProcess::ReadAll;

void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A valid save whose level the caller picks, made by the game's own encoder so that it follows the
// format. Prepare() stores level 2; the negative-level row stores -5.
std::string SaveBytes(int32_t level) {
    Data d;
    d.privacyPolicyAccepted = true;
    d.currentLevel = level;
    d.money = 77;
    SaveFile::Bytes b = SaveFile::Encode(d);
    return {b.begin(), b.end()};
}

// The names in a folder, leaving out the glyph caches a windowed run makes.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty set instead of an
    // exception, and the comparison in RunCases then reports the difference.
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().filename().string().rfind("glyphs-", 0) != 0) names.insert(e.path().filename().string());
    return names;
}

const uid_t kNobody = 65534;
// Assumed to have no account. The row that uses it asks getpwuid first and is skipped if the
// system does know the number.
const uid_t kUnknownUser = 54321;
// Starting the game under another user id needs root, so rows that set a user are skipped without
// it.
bool CanChangeUser() { return ::geteuid() == 0; }

// Untouched compares the save byte for byte with what it was just before the run. Written asks
// just that the save decodes afterwards; it does not prove that the bytes changed.
enum class Save { Untouched, Written };

// One row of the table, filled in by position. The last two members have defaults and may be left
// out, but a row with a skip and no after must pass nullptr in between, as the row without write
// permission does.
struct Case {
    const char* what;
    // Breaks the folder and returns the arguments after the binary; may change the setting.
    std::function<std::vector<std::string>(const fs::path& work, const fs::path& data, GameProcess::Setting& s)> setup;
    // In the table, 0 means the game played on around the fault, 1 that the screenshot could not
    // be written, and 2 that it refused to start, because of its data folder or of arguments that
    // contradict each other.
    int status;
    std::vector<std::string> mentions;  // each must appear on standard error
    Save save;
    // Compared as an exact set: a leftover temporary file fails the row just as a missing one
    // does.
    std::set<std::string> files;  // what the data folder holds afterwards
    // Extra checks for one row, run after the common ones and before the working folder is
    // removed.
    std::function<void(const fs::path& work, const fs::path& data)> after = nullptr;
    // Why the row cannot run here, when it cannot.
    std::function<std::string()> skip = nullptr;
};

class DataFolderFaults : public SceneFixture {
protected:
    // data is the folder handed to the game and lies inside work. What sits in work beside it,
    // such as outside.txt, must not change, which is how a write that leaves the data folder is
    // noticed.
    fs::path work, data;
    // Descriptor of the lock that a row's setup takes to pose as another game, or -1 for none.
    // RunCases closes it once the run is over.
    int heldLock = -1;

    // Gives each row the same start: a valid save at level 2 in the data folder, and outside.txt
    // next to it as the target for planted links.
    void Prepare() {
        work = fs::path(dataDir) / "faults";
        fs::remove_all(work);
        data = work / "data";
        fs::create_directories(data);
        // The child may run as another user: it must reach its working folder.
        fs::permissions(dataDir, fs::perms(0755));
        fs::permissions(work, fs::perms(0755));
        Write(data / "data.dat", SaveBytes(2));
        Write(work / "outside.txt", "not the game's\n");
    }
    // A short run of 30 frames with a fixed seed, for rows that need the game to start and stop
    // but not to finish a level.
    std::vector<std::string> Headless(const std::vector<std::string>& more = {}) {
        std::vector<std::string> a = {"--headless", "--frames", "30", "--seed", "1", "--data-dir", data.string()};
        a.insert(a.end(), more.begin(), more.end());
        return a;
    }
    // The frame number is element 3 of this list, and the row with --at-frame past the end
    // overwrites it there. Keep that position if arguments are added.
    std::vector<std::string> Shot(const std::string& file) {
        return {"--screenshot", file, "--at-frame", "3", "--seed", "1", "--data-dir", data.string()};
    }
    // Takes every row through the same path: fresh folder, the row's own damage, one run of the
    // real binary, the common checks, the row's extra checks. The checks are EXPECTs, so one
    // failing row does not hide the rows after it.
    void RunCases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            if (c.skip) {
                if (std::string why = c.skip(); !why.empty()) {
                    // Printed and passed over instead of using GTEST_SKIP, which would return from
                    // the function and drop the remaining rows.
                    std::printf("skipped \"%s\": %s\n", c.what, why.c_str());
                    continue;
                }
            }
            Prepare();
            GameProcess::Setting s;
            std::vector<std::string> args = c.setup(work, data, s);
            // Read after setup, because some rows replace the save themselves. For the row that
            // writes "damaged", untouched means those 7 bytes and not the level 2 save from
            // Prepare().
            std::string saveBefore = ReadAll(data / "data.dat");
            GameProcess::Exit r = GameProcess::Run(work, args, s);
            // Closing the descriptor releases the flock. It has to wait until the game has ended,
            // or the game could take the lock and save. The reset to -1 keeps the next row from
            // closing a descriptor that is no longer its own.
            if (heldLock >= 0) ::close(heldLock), heldLock = -1;
            EXPECT_TRUE(r.exited) << "ended by signal " << r.signal << "\n" << r.err.substr(0, 2000);
            EXPECT_EQ(r.status, c.status) << r.err.substr(0, 2000);
            for (const std::string& m : c.mentions)
                EXPECT_NE(r.err.find(m), std::string::npos) << m << "\n" << r.err.substr(0, 2000);
            // Checked for all rows, not just those with links: this file is where a planted link
            // leads, so a write that followed the link would change it.
            EXPECT_EQ(ReadAll(work / "outside.txt"), "not the game's\n") << "a write went outside the folder";
            std::string save = ReadAll(data / "data.dat");
            if (c.save == Save::Untouched) {
                EXPECT_EQ(save, saveBefore) << "the save was touched";
            } else {
                Data d;
                std::string error;
                EXPECT_TRUE(SaveFile::Decode(reinterpret_cast<const uint8_t*>(save.data()), save.size(), d, error))
                    << error;
            }
            EXPECT_EQ(Names(data), c.files);
            if (c.after) c.after(work, data);
            fs::remove_all(work);
        }
    }
};
}  // namespace

TEST_F(DataFolderFaults, EachFaultIsRefusedOrReportedWithThePathAndTheReason) {
    // Makes the setup function for one file name: it plants a link of that name in the data
    // folder, pointing at outside.txt, and has the game autoplay. The inner lambda keeps the
    // pointer, so the name must outlive the table, as a string literal does.
    auto link = [](const char* name) {
        return [name](const fs::path& w, const fs::path& d, GameProcess::Setting&) {
            fs::create_symlink(w / "outside.txt", d / name);
            return std::vector<std::string>{"--headless", "--autoplay=1", "--seed", "1", "--data-dir", d.string()};
        };
    };
    // Serves both as a skip function and as a building block for longer ones. An empty string
    // means the row can run, which is why the callers test its first character.
    auto asRoot = [] { return CanChangeUser() ? "" : "the test cannot run the game as another user"; };
    auto eventsAreWholeLines = [](const fs::path&, const fs::path& d) {
        std::istringstream in(ReadAll(d / "events.jsonl"));
        int n = 0;
        for (std::string line; std::getline(in, line); ++n)
            EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << "line " << n << ": " << line;
        // getline returns a last line whether or not a newline ends it, so the final byte is
        // checked separately: an event that parses but lacks its newline would run into the next
        // one appended.
        EXPECT_EQ(ReadAll(d / "events.jsonl").back(), '\n');
        EXPECT_GT(n, 0);
    };
    // Looked up here because the path is part of the message expected below and differs between
    // systems. It is empty when the account is unknown, and the row's skip then applies.
    const std::string nobodyHome = [] {
        const passwd* pw = ::getpwuid(kNobody);
        return std::string(pw ? pw->pw_dir : "");
    }();
    std::vector<Case> cases = {
        {"data.dat.tmp planted as a link",
         link("data.dat.tmp"),
         0,
         {},
         Save::Written,
         {"data.dat", "data.dat.tmp", "data.lock", "events.jsonl", "records.json"},
         [](const fs::path& w, const fs::path& d) {
             // The link must still be there and still point outside: the game may neither write
             // through it nor replace it with a file of its own.
             EXPECT_EQ(fs::read_symlink(d / "data.dat.tmp"), w / "outside.txt");
         }},
        {"events.jsonl planted as a link",
         link("events.jsonl"),
         0,
         {"events.jsonl cannot be opened (it is a symbolic link, not followed)"},
         Save::Written,
         {"data.dat", "data.lock", "events.jsonl", "records.json"}},
        {"data.lock planted as a link: no lock, so no save",
         link("data.lock"),
         0,
         {"data.lock cannot be opened (it is a symbolic link, not followed); playing on without saving"},
         Save::Untouched,
         {"data.dat", "data.lock"}},
        {"another game holds the folder",
         [this](const fs::path&, const fs::path& d, GameProcess::Setting&) {
             // flock belongs to the open file, so the game, which opens data.lock for itself,
             // conflicts with this lock even though the test is its parent. LOCK_NB makes a lock
             // that is already taken fail at once instead of hanging the test, and O_CLOEXEC keeps
             // the descriptor from being inherited by the game.
             heldLock = ::open((d / "data.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
             EXPECT_EQ(::flock(heldLock, LOCK_EX | LOCK_NB), 0);
             return std::vector<std::string>{"--headless", "--autoplay=1", "--seed", "1", "--data-dir", d.string()};
         },
         0,
         {"the data folder " + (fs::path(dataDir) / "faults" / "data").string() + " is in use by another game",
          "playing on without saving"},
         Save::Untouched,
         {"data.dat", "data.lock"}},  // nor the records of the level it wins
        {"another game holds the folder and the save is unreadable: left where it is",
         [this](const fs::path&, const fs::path& d, GameProcess::Setting&) {
             // "damaged" is 7 bytes long, the size the message has to report. Without the lock the
             // game may not move even an unreadable save, so these bytes must still be in place
             // afterwards.
             Write(d / "data.dat", "damaged");
             heldLock = ::open((d / "data.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
             EXPECT_EQ(::flock(heldLock, LOCK_EX | LOCK_NB), 0);
             return Headless();
         },
         0,
         {"is unreadable (size is 7 bytes, expected 945); left as it is: the data folder"},
         Save::Untouched,
         {"data.dat", "data.lock"}},
        {"another game holds the folder and the records are damaged: left where they are",
         [this](const fs::path&, const fs::path& d, GameProcess::Setting&) {
             // The save stays valid here and just the records are damaged. The text must survive
             // unchanged, since a game without the lock may not set the file aside.
             Write(d / "records.json", "damaged");
             heldLock = ::open((d / "data.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
             EXPECT_EQ(::flock(heldLock, LOCK_EX | LOCK_NB), 0);
             return std::vector<std::string>{"--headless", "--autoplay=1", "--seed", "1", "--data-dir", d.string()};
         },
         0,
         {"records.json is not a JSON object; it could not be set aside"},
         Save::Untouched,
         {"data.dat", "data.lock", "records.json"},
         [](const fs::path&, const fs::path& d) { EXPECT_EQ(ReadAll(d / "records.json"), "damaged"); }},
        {"a negative level in the save is kept as stored",
         [this](const fs::path&, const fs::path& d, GameProcess::Setting&) {
             // No other game holds the folder here, so the game is free to write. Starting from
             // the first level must still not replace the stored -5 with a corrected value.
             Write(d / "data.dat", SaveBytes(-5));
             return Headless();
         },
         0,
         {"currentLevel -5 is negative; playing from the first level"},
         Save::Untouched,
         {"data.dat", "data.lock", "events.jsonl"},
         [](const fs::path&, const fs::path& d) { EXPECT_EQ(ReadAll(d / "data.dat"), SaveBytes(-5)); }},
        {"HOME unset: the account's home from the system, not the working directory",
         [](const fs::path& w, const fs::path&, GameProcess::Setting& s) {
             // A bare name takes the variable out of the game's environment, while NAME=value sets
             // it. XDG_DATA_HOME has to go too, because it would otherwise supply the data folder
             // before the account's home is considered.
             s.env = {"HOME", "XDG_DATA_HOME"};
             s.user = kNobody;
             // Makes a fallback to the working directory visible: it would create valtoris in w,
             // which the row's last check looks for. The prepared data folder is not passed to the
             // game, so it must keep just its save.
             s.cwd = w;
             return std::vector<std::string>{"--headless", "--frames", "30", "--seed", "1"};
         },
         2,
         {"the data folder " + nobodyHome + "/.local/share/valtoris cannot be created ("},
         Save::Untouched,
         {"data.dat"},
         [](const fs::path& w, const fs::path&) { EXPECT_FALSE(fs::exists(w / "valtoris")); },
         [&nobodyHome, asRoot]() -> std::string {
             if (*asRoot()) return asRoot();
             // The row needs a home that does not exist, as its message says the folder cannot be
             // created. If the home is there, the game might succeed or fail for another reason.
             if (nobodyHome.empty() || ::access(nobodyHome.c_str(), F_OK) == 0)
                 return "the system's nobody has a home folder that exists";
             return "";
         }},
        {"HOME unset and an account the system does not know",
         [](const fs::path& w, const fs::path&, GameProcess::Setting& s) {
             s.env = {"HOME", "XDG_DATA_HOME"};
             // With no variables and no account entry, nothing is left to derive a folder from, so
             // the game must ask for --data-dir rather than pick a place itself.
             s.user = kUnknownUser;
             s.cwd = w;
             return std::vector<std::string>{"--headless", "--frames", "30", "--seed", "1"};
         },
         2,
         {"HOME is not set and the system knows no home folder for user 54321; give one with --data-dir"},
         Save::Untouched,
         {"data.dat"},
         [](const fs::path& w, const fs::path&) { EXPECT_FALSE(fs::exists(w / "valtoris")); },
         [asRoot]() -> std::string {
             if (*asRoot()) return asRoot();
             return ::getpwuid(kUnknownUser) ? "the system knows user 54321" : "";
         }},
        {"XDG_DATA_HOME a file",
         [](const fs::path& w, const fs::path&, GameProcess::Setting& s) {
             // A plain file stands where a parent folder is needed, so creating a-file/valtoris
             // fails with "Not a directory".
             Write(w / "a-file", "x");
             s.env = {"XDG_DATA_HOME=" + (w / "a-file").string()};
             return std::vector<std::string>{"--headless", "--frames", "30", "--seed", "1"};
         },
         2,
         {"the data folder " + (fs::path(dataDir) / "faults" / "a-file" / "valtoris").string() +
          " cannot be created (Not a directory)"},
         Save::Untouched,
         {"data.dat"}},
        {"XDG_DATA_HOME without write permission",
         [](const fs::path& w, const fs::path&, GameProcess::Setting& s) {
             fs::create_directories(w / "read-only");
             fs::permissions(w / "read-only", fs::perms(0555));
             s.env = {"XDG_DATA_HOME=" + (w / "read-only").string()};
             // Root ignores permission bits, so mode 0555 stops the game only when it runs as an
             // ordinary user. That is also why the row carries the asRoot skip.
             s.user = kNobody;
             return std::vector<std::string>{"--headless", "--frames", "30", "--seed", "1"};
         },
         2,
         {"the data folder " + (fs::path(dataDir) / "faults" / "read-only" / "valtoris").string() +
          " cannot be created (Permission denied)"},
         Save::Untouched,
         {"data.dat"},
         nullptr,
         asRoot},
        {"--data-dir a file",
         [](const fs::path&, const fs::path& d, GameProcess::Setting&) {
             // Here the path itself exists and is a file, unlike the XDG_DATA_HOME row where a
             // file stands in the middle of the path, so the reason given is a different one.
             // Pointing at the save also shows that it is not overwritten.
             return std::vector<std::string>{"--headless", "--frames", "30", "--data-dir", (d / "data.dat").string()};
         },
         2,
         {"the data folder " + (fs::path(dataDir) / "faults" / "data" / "data.dat").string() +
          " cannot be created (it exists and is not a folder)"},
         Save::Untouched,
         {"data.dat"}},
        {"a full disk in the middle of an event line",
         [this](const fs::path&, const fs::path& d, GameProcess::Setting& s) {
             // Each line is 42 bytes with its newline, so the loop stops after 46 lines, at 1932
             // bytes. That leaves 116 bytes under the limit of 2048, so the file fills up during
             // the run, while the 945-byte save still fits. Whatever part of an event got through
             // must be gone afterwards, as eventsAreWholeLines checks.
             std::string lines;
             while (lines.size() < 1900)
                 lines += R"({"t":0,"service":"earlier","name":"line"})"
                          "\n";
             Write(d / "events.jsonl", lines);
             s.maxFileBytes = 2048;
             return Headless();
         },
         0,
         {"events.jsonl cannot be written (File too large); events are kept in memory only"},
         Save::Written,
         {"data.dat", "data.lock", "events.jsonl"},
         eventsAreWholeLines},
        {"--screenshot /dev/full",
         [this](const fs::path&, const fs::path&, GameProcess::Setting&) { return Shot("/dev/full"); },
         1,
         {"cannot write the screenshot /dev/full (No space left on device)"},
         Save::Written,
         {"data.dat", "data.lock", "events.jsonl"}},
        {"--screenshot into a missing folder",
         [this](const fs::path& w, const fs::path&, GameProcess::Setting&) {
             // The missing folder is not to be created for the picture. The save and the event log
             // are in the data folder and must be unaffected by the failure.
             return Shot((w / "missing" / "shot.png").string());
         },
         1,
         {"cannot write the screenshot " + (fs::path(dataDir) / "faults" / "missing" / "shot.png").string() +
          " (No such file or directory)"},
         Save::Written,
         {"data.dat", "data.lock", "events.jsonl"}},
        {"--screenshot on a full disk leaves no cut-off picture",
         [this](const fs::path& w, const fs::path&, GameProcess::Setting& s) {
             // Large enough for the 945-byte save, so that one still has to succeed, but too small
             // for the picture. The file is created before the limit is hit, so the game has to
             // remove what it began.
             s.maxFileBytes = 4096;
             return Shot((w / "shot.png").string());
         },
         1,
         {"cannot write the screenshot " + (fs::path(dataDir) / "faults" / "shot.png").string() + " (File too large)"},
         Save::Written,
         {"data.dat", "data.lock", "events.jsonl"},
         [](const fs::path& w, const fs::path&) { EXPECT_FALSE(fs::exists(w / "shot.png")); }},
        {"--at-frame after the last of --frames",
         [this](const fs::path& w, const fs::path&, GameProcess::Setting&) {
             // Turns the frame into 100 with a run of 5 frames, so the picture could never be
             // taken. The game must refuse before it touches the data folder: neither a lock nor
             // an event log may appear there.
             std::vector<std::string> a = Shot((w / "shot.png").string());
             a[3] = "100";
             a.insert(a.end(), {"--frames", "5"});
             return a;
         },
         2,
         {"--at-frame 100", "--frames 5"},
         Save::Untouched,
         {"data.dat"},
         [](const fs::path& w, const fs::path&) { EXPECT_FALSE(fs::exists(w / "shot.png")); }},
    };
    RunCases(cases);
}

// Two games on one folder at once, the second started once the first has saved, while the test
// reads the save as fast as it can: every read finds the whole 945-byte save (or, before the
// first save, none), the level in it never goes back, and at the end it holds every level the
// game that owned the folder won - as the event log does.
TEST_F(DataFolderFaults, TwoGamesAtOnceNeverTearTheSaveNorLoseProgress) {
    fs::path folder = fs::path(dataDir) / "shared";
    fs::create_directories(folder);
    const fs::path save = folder / "data.dat";
    // Starts a game that plays three levels on the shared folder. Each game writes its report
    // outside that folder under its own name, so the two results can be told apart and do not
    // count as files of the data folder.
    auto start = [&](const char* name, const char* seed) {
        std::string error;
        ChildProcess p =
            ChildProcess::Start({GameProcess::Binary().string(), "--headless", "--autoplay=3", "--seed", seed,
                                 "--data-dir", folder.string(), "--report", (fs::path(dataDir) / name).string()},
                                error);
        EXPECT_TRUE(p.running()) << error;
        return p;
    };
    // INT32_MIN lets the first level read pass whatever it is; from then on each read is measured
    // against the highest level seen so far.
    int reads = 0, absent = 0, previousLevel = INT32_MIN;
    bool seen = false;
    // One read of the save and its checks; true once the file exists.
    auto look = [&] {
        // Opened anew for each read. A save replaces the file by a rename, so a descriptor kept
        // open would go on showing the old file and miss every later save.
        int fd = ::open(save.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            // A missing file is fine until the first save has been seen. After that there may be
            // no moment without one, because a rename puts the new file in place of the old in one
            // step.
            EXPECT_FALSE(seen) << "the save vanished after it was written (" << std::strerror(errno) << ")";
            ++absent;
            return false;
        }
        SaveFile::Bytes b{};
        ssize_t n = ::read(fd, b.data(), b.size() + 0);
        char more = 0;
        // The first read asks for 945 bytes and would not notice a longer file. One more byte is
        // requested, and it must report the end of the file.
        ssize_t extra = ::read(fd, &more, 1);
        ::close(fd);
        ++reads;
        seen = true;
        EXPECT_EQ(n, static_cast<ssize_t>(SaveFile::Size)) << "read " << reads << " found a torn or empty save";
        EXPECT_EQ(extra, 0) << "read " << reads << " found a save longer than 945 bytes";
        Data d;
        std::string error;
        // A short read has already failed above; decoding it would just add a second error for the
        // same cause.
        if (n == static_cast<ssize_t>(SaveFile::Size)) {
            EXPECT_TRUE(SaveFile::Decode(b.data(), b.size(), d, error)) << "read " << reads << ": " << error;
            EXPECT_GE(d.currentLevel, previousLevel) << "read " << reads << ": the saved level went back";
            previousLevel = std::max(previousLevel, d.currentLevel);
        }
        return true;
    };
    ChildProcess first = start("first.json", "1");
    ChildProcess::Exit firstExit, secondExit;
    bool firstDone = false, secondDone = false;
    // The second starts once the first's start-up save is there, so the two overlap.
    while (!look() && !(firstDone = first.Poll(firstExit))) {
    }
    ChildProcess second = start("second.json", "2");
    // Reads the save on every pass until both games have ended. A game is no longer polled once it
    // is done, so its exit result is kept for the checks below.
    while (!firstDone || !secondDone) {
        look();
        if (!firstDone) firstDone = first.Poll(firstExit);
        if (!secondDone) secondDone = second.Poll(secondExit);
    }
    EXPECT_TRUE(firstExit.Succeeded());
    EXPECT_TRUE(secondExit.Succeeded());
    // The last save can land between the final read in the loop and the end of the game that made
    // it, so the finished file is read once more.
    look();

    auto report = [&](const char* name) { return nlohmann::json::parse(ReadAll(fs::path(dataDir) / name)); };
    auto wins = [](const nlohmann::json& r) {
        return static_cast<int>(std::count_if(r["levels"].begin(), r["levels"].end(),
                                              [](const nlohmann::json& l) { return l["outcome"] == "win"; }));
    };
    nlohmann::json a = report("first.json"), b = report("second.json");
    EXPECT_EQ(a["save_failures"], 0) << "the first game owns the folder";
    // The second game either played beside the first, saving nothing, or (on a machine where
    // the first was done before the second started) after it, from its progress.
    bool beside = b["save_failures"] != 0;
    // The saved level equals the number of levels won. If both games win all three, the save holds
    // 3 when they overlapped, and 6 when the second began after the first and carried on from its
    // progress.
    int expected = wins(a) + (beside ? 0 : wins(b));
    Data last;
    std::string error;
    ASSERT_EQ(SaveFile::Read(save.string(), last, error), SaveFile::ReadResult::Loaded) << error;
    EXPECT_EQ(last.currentLevel, expected) << "no won level is lost";
    std::istringstream events(ReadAll(folder / "events.jsonl"));
    int completes = 0;
    for (std::string line; std::getline(events, line);) {
        // Parsed without exceptions, so a torn or interleaved line is shown as a failure with its
        // text instead of ending the test with an exception.
        nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(e.is_discarded()) << line;
        // Counts won levels in the log. The default values let events without a kind or a status
        // pass by uncounted.
        if (e.value("kind", "") == "progression" && e.value("status", "") == "complete") ++completes;
    }
    EXPECT_EQ(completes, expected) << "the event log says what the save holds";
    std::printf("two games: %d reads of the save, %d before the first save; the second game %s\n", reads, absent,
                beside ? "played beside the first without saving" : "started after the first had ended");
    // Neither game may leave a temporary file, whatever name it was given, so the search is for
    // ".tmp" anywhere in the name.
    for (const auto& e : fs::directory_iterator(folder))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path() << " left behind";
}

// A save must outlive a power loss: its temporary file, made afresh and never through a link,
// reaches the disk before it is renamed over the save, and the folder after the rename. Only
// the order of the system calls shows it (a killed process keeps the page cache).
TEST_F(DataFolderFaults, ASaveIsSyncedBeforeItsRenameAndTheFolderAfter) {
    // Tracing a trivial program first tells an environment that does not allow strace from a game
    // that fails under it: the former skips the test, the latter fails the exit check below.
    if (::system("strace -qq -o /dev/null true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace cannot trace here (not installed, or tracing is not permitted)";
    fs::path folder = fs::path(dataDir) / "traced", trace = fs::path(dataDir) / "trace.txt";
    fs::create_directories(folder);
    // Records just the calls that open, rename and sync, from all threads because of -f, in the
    // order strace saw them. The checks below work on line positions in this trace.
    std::string cmd = "strace -f -qq -e trace=openat,rename,renameat,renameat2,fsync,fdatasync -o '" + trace.string() +
                      "' '" + GameProcess::Binary().string() + "' --headless --autoplay=1 --seed 1 --data-dir '" +
                      folder.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(::system(cmd.c_str()), 0);
    std::istringstream in(ReadAll(trace));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // Takes the text after the last "= ", so a line ending in ") = 7" gives "7". A failed open
    // gives "-1" and its reason, which matches no fsync line.
    auto fdOf = [](const std::string& line) { return line.substr(line.rfind('=') + 2); };
    const std::string temp = (folder / "data.dat.tmp").string();
    int renames = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // "rename" also matches renameat and renameat2, so it does not matter which of the three
        // the game uses. The path is matched from its opening quote but not to a closing one, so a
        // temporary name with something added after ".tmp" is found too.
        size_t at = lines[i].find("rename");
        if (at == std::string::npos || lines[i].find("\"" + temp) == std::string::npos) continue;
        ++renames;
        SCOPED_TRACE(lines[i]);
        // The temporary file's own name, as the rename gives it.
        size_t q = lines[i].find("\"" + temp) + 1;
        std::string name = lines[i].substr(q, lines[i].find('"', q) - q);
        std::string fd;
        bool synced = false;
        // Walks forward to the rename and keeps the state of the last open of this name. Several
        // saves may use the same name, so each open starts again with nothing synced; otherwise
        // the fsync of an earlier save would count for this one.
        for (size_t k = 0; k < i; ++k) {
            if (lines[k].find("openat(") != std::string::npos &&
                lines[k].find("\"" + name + "\"") != std::string::npos) {
                // O_EXCL makes the open fail if the name already exists, and O_NOFOLLOW refuses a
                // link in its place. Together they ensure that the file being renamed is one the
                // game has just created.
                EXPECT_NE(lines[k].find("O_EXCL"), std::string::npos) << lines[k];
                EXPECT_NE(lines[k].find("O_NOFOLLOW"), std::string::npos) << lines[k];
                fd = fdOf(lines[k]);
                synced = false;
            } else if (!fd.empty() && lines[k].find("fsync(" + fd + ")") != std::string::npos) {
                // Only fsync on this very descriptor counts. An fdatasync is traced as well but
                // does not match the searched text.
                synced = true;
            }
        }
        EXPECT_FALSE(fd.empty()) << "the temporary file's open";
        EXPECT_TRUE(synced) << "the temporary file is synced before its rename";
        // Then the folder itself (O_DIRECTORY) is opened and synced.
        bool folderSynced = false;
        // Looks for the folder within the next 39 lines and for its fsync within 9 lines of that
        // open. The limits tie the sync to this rename, so that one made much later does not count
        // for it.
        for (size_t k = i + 1; k < lines.size() && k < i + 40 && !folderSynced; ++k) {
            // The closing quote after the folder's path keeps files inside the folder from
            // matching, and O_DIRECTORY marks an open of the folder itself.
            if (lines[k].find("openat(AT_FDCWD, \"" + folder.string() + "\"") == std::string::npos ||
                lines[k].find("O_DIRECTORY") == std::string::npos)
                continue;
            std::string dirFd = fdOf(lines[k]);
            for (size_t m = k + 1; m < lines.size() && m < k + 10; ++m)
                if (lines[m].find("fsync(" + dirFd + ")") != std::string::npos) folderSynced = true;
        }
        EXPECT_TRUE(folderSynced) << "the folder is synced after the rename";
    }
    // Without this the test would pass on a trace with no matching rename at all, since every
    // check above sits inside the loop.
    EXPECT_GE(renames, 2) << "the start-up save and the save after the level";
}

// A phone's storage can be full, or the data folder read-only or gone. Each is reported in the
// log, the previous save stays whole, and the game plays on with its progress in memory.
//
// A full disk is the kernel's file-size limit at zero (every write fails with "File too large"). A read-only folder is
// its permission bits; when the tests run as root, the capability to ignore them is set aside for the test.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "engine/core/Log.h"
#include "game/shell/SA.h"
#include "game/shell/SaveFile.h"
#include "game/shell/Values.h"
#include "services/RunRecord.h"
#include "tests/support/GameSession.h"
#include "tests/support/SceneFixture.h"

using engine::Log;

namespace {
namespace fs = std::filesystem;

std::vector<char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Root ignores permission bits; this takes that power out of the effective set (and gives it
// back), so a folder without write permission is read-only for root too.
class PermissionBitsApply {
public:
    PermissionBitsApply() {
        if (::geteuid() != 0) return;
        header_ = {_LINUX_CAPABILITY_VERSION_3, 0};
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~PermissionBitsApply() {
        if (lowered_) ::syscall(SYS_capset, &header_, saved_);
    }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

bool CanCreateIn(const fs::path& folder) {
    fs::path probe = folder / "probe";
    bool ok = static_cast<bool>(std::ofstream(probe));
    fs::remove(probe);
    return ok;
}

// A disk that stays full for the whole scope: no write to any file gets a byte through (the
// kernel's file-size limit at zero; its signal is ignored so that the write fails instead).
class DiskFull {
public:
    DiskFull() {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~DiskFull() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

}  // namespace

class DataFolderFailure : public SceneFixture {
protected:
    std::string path() const { return SA::Hide::SavePath(); }
};

TEST_F(DataFolderFailure, AFailedSaveIsLoggedAndKeepsThePreviousSave) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> breakFolder;
        const char* reason;  // as the system words it
        bool keepsFile;
    };
    const Case cases[] = {
        {"full disk", [](const fs::path&) {}, "File too large", true},
        {"read-only folder", [](const fs::path& d) { fs::permissions(d, fs::perms(0555)); }, "Permission denied", true},
        {"folder gone", [](const fs::path& d) { fs::remove_all(d); }, "No such file or directory", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(dataDir);
        fs::permissions(dataDir, fs::perms(0755));
        for (const auto& e : fs::directory_iterator(dataDir)) fs::remove_all(e.path());
        Log::Clear();
        Values::ResetToDefaults();
        Values::currentLevel = 2;
        SA::Hide::Save();
        const std::vector<char> before = Bytes(path());
        ASSERT_EQ(before.size(), SaveFile::Size);

        PermissionBitsApply bits;
        std::optional<DiskFull> full;
        if (std::string(c.what) == "full disk") full.emplace();
        c.breakFolder(dataDir);
        if (std::string(c.what) == "read-only folder" && CanCreateIn(dataDir))
            GTEST_SKIP() << "this process can write into a folder without write permission";
        Values::currentLevel = 3;
        SA::Hide::Save();
        c.breakFolder(dataDir);  // still broken for the next save
        SA::AddLevel();          // the save after a won level
        EXPECT_EQ(Values::currentLevel, 4) << "progress stays in memory";
        EXPECT_EQ(Log::Count("Progress not saved"), 2u);
        EXPECT_TRUE(Log::Contains(c.reason)) << (Log::Lines().empty() ? "" : Log::Lines().back().text);
        EXPECT_TRUE(Log::Contains(path())) << "the message names the file";
        full.reset();
        if (c.keepsFile) EXPECT_EQ(Bytes(path()), before);
        fs::create_directories(dataDir);
        fs::permissions(dataDir, fs::perms(0755));
    }
}

TEST_F(DataFolderFailure, TheGamePlaysOnWithAFullDiskOrAReadOnlyFolder) {
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only folder" : "full disk");
        fs::path folder = fs::path(dataDir) / (readOnly ? "read-only" : "full");
        fs::create_directories(folder);
        PermissionBitsApply bits;
        std::optional<DiskFull> full;
        if (readOnly) {
            fs::permissions(folder, fs::perms(0555));
            if (CanCreateIn(folder)) GTEST_SKIP() << "this process can write into a folder without write permission";
        } else {
            full.emplace();
        }

        GameSession::Options o;
        o.dataDir = folder.string();
        o.levels = 2;
        o.checkEveryFrames = 30;
        GameSession session(o);
        EXPECT_TRUE(session.Play());
        ASSERT_EQ(RunRecord::levels.size(), 2u);
        int wins = static_cast<int>(std::count_if(RunRecord::levels.begin(), RunRecord::levels.end(),
                                                  [](const LevelResult& r) { return r.outcome == "win"; }));
        EXPECT_EQ(Values::currentLevel, wins) << "won levels still advance the game";
        EXPECT_TRUE(Values::privacyPolicyAccepted);
        // The start-up save, the privacy answer and every won level: each failure is reported.
        EXPECT_GE(Log::Count("Progress not saved"), 2u + static_cast<size_t>(wins));
        EXPECT_EQ(Log::Count("Event log"), 1u) << "the event log warns once";
        for (const std::string& p : session.problems()) ADD_FAILURE() << p;
        EXPECT_FALSE(Log::Contains("unreadable"));
        full.reset();
        fs::permissions(folder, fs::perms(0755));
        EXPECT_TRUE(!fs::exists(folder / "data.dat") || fs::file_size(folder / "data.dat") == 0)
            << "nothing got through";
    }
}

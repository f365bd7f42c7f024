#pragma once
// The scene fixture with the shell's process-wide state put back to a fresh install before and
// after every test: progress values, running flag, haptic cool-down, links and the one
// configuration key tests flip.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/ProcessState.h"
#include "game/shell/Config.h"
#include "game/shell/HapticCooldown.h"
#include "game/shell/SA.h"
#include "game/shell/ShellLinks.h"
#include "game/shell/Values.h"
#include "tests/support/SceneFixture.h"

class ShellFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ResetShell();
    }
    void TearDown() override {
        ResetShell();
        SceneFixture::TearDown();
    }
    static void ResetShell() { ResetGameProcessState(); }

    std::string savePath() const { return SA::Hide::SavePath(); }
    static std::string FixturePath(const std::string& name) {
        return std::string(VALTORIS_SOURCE_DIR) + "/tests/data/saves/" + name;
    }
    static std::vector<uint8_t> ReadBytes(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

#pragma once
// Every design-file test starts from a new window on the headless platform, created, sized and
// painted as at start-up, with a directory of its own for the files it writes and its state
// directory inside it. The design of every record type is the design harness's.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document/designfile.h"
#include "document/document.h"
#include "document/recovery.h"
#include "fuzz/design_harness.h"
#include "platform/headless/headless.h"
#include "shell/files.h"
#include "shell/layout.h"
#include "shell/window.h"
#include "state/elements.h"
#include "state/modes.h"
#include "state/redraw.h"
#include "store/check.h"
#include "store/undo.h"

namespace orvex::testing {

namespace fs = std::filesystem;

inline std::vector<uint8_t> ReadBytes(const fs::path &path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path &path, const std::vector<uint8_t> &bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The files of a directory, by name.
inline std::vector<std::string> FilesIn(const fs::path &dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry &e : fs::directory_iterator(dir, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class DocumentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
        // One folder per test and process: runs of the suite side by side never share one.
        dir = fs::temp_directory_path() / "orvex-document-tests" /
              (std::string(info->test_suite_name()) + "." + info->name() + "." +
               std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        state = dir / "state";
        SetPlatform(&host);
        host.clientRect = {0, 0, 1600, 1050};
        window.OnCreate();
        window.OnSize(1600, 1050);
        window.OnPaint();
    }
    void TearDown() override {
        AbandonRecovery();
        SetPlatform(nullptr);
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }

    std::string PathOf(const std::string &name) const { return (dir / name).string(); }

    // The session begins as the program's does once its window shows, with recovery files
    // kept in `state`.
    void BeginWithState() {
        host.stateDirectory = state.string();
        BeginSession("");
    }

    void Press(int32_t element) {
        const ElementRect r = ar[element];
        const int32_t x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        host.pointer = {x, y};
        window.OnPointerMove(x, y);
        window.OnLeftDown(x, y);
        window.OnLeftUp(x, y);
    }
    // An item of the File list, pressed once the list is open.
    void File(int32_t item) {
        Press(kCmdFileList);
        ASSERT_EQ(odfm, kCmdFileList);
        Press(item);
        ASSERT_EQ(odfm, 0);
    }
    void SaveAs(const std::string &path) {
        host.QueueFile(path);
        File(kFileSaveAs);
    }
    void Open(const std::string &path) {
        host.QueueFile(path);
        File(kFileOpen);
    }

    // Two lines entered as the user enters them, the chain finished: one step of undo.
    void EnterTwoLines(int32_t dy = 0) {
        const ElementRect &area = ar[kDrawingArea];
        const int32_t x = (area.left + area.right) / 2, y = (area.top + area.bottom) / 2 + dy;
        if (af != kCmdLine)
            Press(kCmdLines);
        for (const int32_t dx : {-200, 0, 150}) {
            host.pointer = {x + dx, y};
            window.OnPointerMove(x + dx, y);
            window.OnLeftDown(x + dx, y);
            window.OnLeftUp(x + dx, y);
        }
        Press(kCmdFinishLine);
    }

    // The design of every record type, made as one step of undo and drawn at the end of an
    // event, as a step of the user's is: drawing measures the lines into their records.
    void MakeEveryRecord() {
        trfu();
        fuzzing::MakeEveryRecordDesign();
        rfu();
        dv1 = dv2 = 1;
        window.OnPointerMove(5, 5);
    }

    std::string LastMessage() const {
        const auto messages = host.Messages();
        return messages.empty() ? std::string() : messages.back().text;
    }

    fs::path dir;
    fs::path state;
    HeadlessPlatform host;
    WndProc window;
};

} // namespace orvex::testing

#pragma once
// Whole-program scenarios: a new window on the headless platform driven by a replay script,
// and what it wrote.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/orvex-replay/replay.h"

namespace orvex::e2e {

struct Replayed {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a script in a new window of the given client size, as the file "scenario.txt".
inline Replayed Replay(std::string_view script, int32_t width = replay::kDefaultWidth,
                       int32_t height = replay::kDefaultHeight) {
    std::ostringstream out;
    std::ostringstream err;
    replay::Session session(width, height, out);
    const int status = session.Play(script, "scenario.txt", err);
    return {status, out.str(), err.str()};
}

// Reads and runs one script line in a window.
inline void RunLine(replay::Session &session, const std::string &line) {
    const replay::Script script = replay::ReadScript(line);
    ASSERT_EQ(script.commands.size(), 1u) << line << ": " << script.reason;
    replay::Session::Failure failure;
    ASSERT_TRUE(session.Run(script.commands[0], failure)) << line << ": " << failure.reason;
}

inline std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The value of `name` in the output of the last `state` command, or "(absent)".
inline std::string StateValue(const std::string &out, std::string_view name) {
    std::string value = "(absent)";
    const std::string prefix = std::string(name) + "=";
    for (const std::string &line : Lines(out))
        if (line.starts_with(prefix))
            value = line.substr(prefix.size());
    return value;
}

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path &path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Little-endian fields of a file.
inline uint32_t U32At(const std::vector<uint8_t> &b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
inline uint32_t U16At(const std::vector<uint8_t> &b, size_t at) { return b[at] | (b[at + 1] << 8); }

// The pixels of a 24-bit bottom-up BMP, checking its headers on the way.
inline Bitmap DecodeBmp(const std::vector<uint8_t> &b) {
    EXPECT_GE(b.size(), 54u);
    if (b.size() < 54)
        return {};
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(U32At(b, 2), b.size());
    EXPECT_EQ(U32At(b, 10), 54u); // the pixels follow the two headers
    EXPECT_EQ(U32At(b, 14), 40u); // BITMAPINFOHEADER
    const int32_t width = static_cast<int32_t>(U32At(b, 18));
    const int32_t height = static_cast<int32_t>(U32At(b, 22));
    EXPECT_GT(height, 0); // bottom-up
    EXPECT_EQ(U16At(b, 26), 1u);
    EXPECT_EQ(U16At(b, 28), 24u);
    EXPECT_EQ(U32At(b, 30), 0u); // uncompressed
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    EXPECT_EQ(U32At(b, 34), rowBytes * static_cast<size_t>(height));
    EXPECT_EQ(b.size(), 54 + rowBytes * static_cast<size_t>(height));
    Bitmap picture(width, height);
    for (int32_t y = 0; y < height; ++y) {
        const size_t row = 54 + rowBytes * static_cast<size_t>(height - 1 - y);
        for (int32_t x = 0; x < width; ++x) {
            const size_t p = row + 3 * static_cast<size_t>(x);
            picture.SetPixel(x, y, Rgb(b[p + 2], b[p + 1], b[p]));
        }
        for (size_t pad = row + 3 * static_cast<size_t>(width); pad < row + rowBytes; ++pad)
            EXPECT_EQ(b[pad], 0) << "padding of row " << y;
    }
    return picture;
}

inline bool SamePixels(const Bitmap &a, const Bitmap &b, PixelRect r) {
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
    return true;
}

// A directory of the test's own, removed with everything in it afterwards.
class ScratchDir {
  public:
    ScratchDir() {
        const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("orvex-e2e-") + test->test_suite_name() + "-" +
                           test->name() + "-" + std::to_string(::getpid());
        for (char &ch : name)
            if (ch == '/')
                ch = '_';
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;

    std::filesystem::path operator/(std::string_view file) const { return path_ / file; }
    const std::filesystem::path &path() const { return path_; }

  private:
    std::filesystem::path path_;
};

} // namespace orvex::e2e

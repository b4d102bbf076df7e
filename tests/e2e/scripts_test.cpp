// The scenarios of tests/e2e/scripts, one test each. Under a command, a script says what that
// command must write in lines "#> TEXT", which the harness ignores as comments: those lines
// must come out of it in that order, among the rest of its output; and every message, beep,
// title change and font chooser it writes must be one of them, so that nothing the user would
// see or hear goes unexpected.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_fixture.h"

namespace orvex {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> ScriptNames() {
    std::vector<std::string> names;
    for (const fs::directory_entry &e : fs::directory_iterator(ORVEX_E2E_SCRIPTS))
        if (e.is_regular_file() && e.path().extension() == ".txt")
            names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool UserSees(const std::string &line) {
    return line.starts_with("message ") || line == "beep" || line.starts_with("title ") ||
           line == "font-dialog" || line.starts_with("file-dialog ") || line == "quit";
}

// What one command wrote against what its script expects of it.
void Check(const std::string &written, const std::vector<std::string> &expected) {
    size_t next = 0;
    for (const std::string &line : e2e::Lines(written)) {
        if (next < expected.size() && line == expected[next])
            ++next;
        else
            EXPECT_FALSE(UserSees(line)) << "unexpected: " << line;
    }
    EXPECT_EQ(next, expected.size())
        << "not written: " << (next < expected.size() ? expected[next] : "") << "\nwritten:\n"
        << written;
}

// The working directory while it lives.
class WorkingDirectory {
  public:
    explicit WorkingDirectory(const fs::path &path) : before_(fs::current_path()) {
        fs::current_path(path);
    }
    ~WorkingDirectory() { fs::current_path(before_); }
    WorkingDirectory(const WorkingDirectory &) = delete;
    WorkingDirectory &operator=(const WorkingDirectory &) = delete;

  private:
    fs::path before_;
};

class Scenario : public ::testing::TestWithParam<std::string> {};

TEST_P(Scenario, EveryCommandWritesWhatItExpectsAndNothingElseTheUserWouldSee) {
    const fs::path path = fs::path(ORVEX_E2E_SCRIPTS) / (GetParam() + ".txt");
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    ASSERT_TRUE(file) << path;
    const replay::Script script = replay::ReadScript(text.str());
    ASSERT_EQ(script.badLine, 0) << script.badLine << ": " << script.reason;

    // The expectations under each command, by the command's line; line 0 is the start-up.
    std::map<int32_t, std::vector<std::string>> expected;
    int32_t number = 0;
    int32_t command = 0;
    size_t nextCommand = 0;
    for (std::string line : e2e::Lines(text.str())) {
        ++number;
        if (nextCommand < script.commands.size() && script.commands[nextCommand].line == number)
            command = script.commands[nextCommand++].line;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.starts_with("#> "))
            expected[command].push_back(line.substr(3));
    }
    ASSERT_FALSE(expected.empty()) << "a scenario says what it expects";

    // The files a scenario writes and reads (clip-out, clip-in, shot, dump) lie in a directory
    // of its own, which goes afterwards.
    const e2e::ScratchDir dir;
    const WorkingDirectory inDir(dir.path());
    std::ostringstream out;
    replay::Session session(replay::kDefaultWidth, replay::kDefaultHeight, out);
    Check(out.str(), expected[0]);
    for (const replay::Command &c : script.commands) {
        SCOPED_TRACE(::testing::Message() << path.filename().string() << ":" << c.line);
        const size_t before = out.str().size();
        replay::Session::Failure failure;
        ASSERT_TRUE(session.Run(c, failure)) << failure.reason;
        Check(out.str().substr(before), expected[c.line]);
    }
}

std::string TestName(const ::testing::TestParamInfo<std::string> &info) {
    std::string name = info.param;
    std::replace_if(
        name.begin(), name.end(),
        [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, Scenario, ::testing::ValuesIn(ScriptNames()), TestName);

} // namespace
} // namespace orvex

/*
 * Plays a text script against the shell on the headless platform and writes what the shell does as
 * text lines. ReplayMain reads the arguments and the script file, then Session::Play has
 * ReadScript check the whole text before the first command runs. Session::Run queues dialog
 * answers on the platform, serves the commands that write state or handle files, and sends input
 * on to Deliver, which calls the window. ReplayPlatform logs to the same stream while the window
 * handles an event, so output keeps the order of events. The shell's state is global and finds its
 * platform through SetPlatform, which the Session constructor sets and its destructor clears.
 */
#include "tools/orvex-replay/replay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "document/recovery.h"
#include "exchange/export.h"
#include "platform/cp1254.h"
#include "shell/files.h"
#include "shell/help.h"
#include "shell/layout.h"
#include "shell/overlay.h"
#include "state/checks.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/clipboard.h"
#include "store/selection.h"
#include "view/layers.h"

namespace orvex::replay {

namespace {

// ---- reading a script ------------------------------------------------------------------------

constexpr std::string_view kBlank = " \t";

// The result is a view into s and lives no longer than the text behind it. A string of blanks
// alone gives an empty view; past that check find_last_not_of is sure to find a character.
std::string_view Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(kBlank);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(kBlank) - first + 1);
}

// The last word has no blank after it, so find_first_of gives npos and min clamps the end to
// s.size(); the next search then starts at the end and stops the loop. The words are views into s,
// so a command that keeps one must copy it.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while ((i = s.find_first_not_of(kBlank, i)) != std::string_view::npos) {
        const size_t end = std::min(s.find_first_of(kBlank, i), s.size());
        words.push_back(s.substr(i, end - i));
        i = end;
    }
    return words;
}

// Appended rather than concatenated: GCC 12 at -O3 takes "\"" + string for an overlapping copy
// and stops the build.
std::string Quoted(std::string_view s) {
    std::string quoted(1, '"');
    quoted += s;
    quoted += '"';
    return quoted;
}

// A whole number in [low, high], the word being nothing but it.
bool ReadNumber(std::string_view word, int32_t low, int32_t high, int32_t &value,
                std::string &reason) {
    // Parsing in 64 bits lets a number too large for int32_t still be reported as out of range.
    // For "char 300" the reason is that "300" is outside 0 ... 255, while "12x" stops at the x and
    // is not a whole number. A leading plus sign is refused, as from_chars takes a minus alone.
    // The caller's value is written on success and otherwise left as it was.
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec == std::errc::result_out_of_range ||
        (ec == std::errc() && end == word.data() + word.size() && (v < low || v > high))) {
        reason =
            Quoted(word) + " is outside " + std::to_string(low) + " ... " + std::to_string(high);
        return false;
    }
    if (ec != std::errc() || end != word.data() + word.size()) {
        reason = Quoted(word) + " is not a whole number";
        return false;
    }
    value = static_cast<int32_t>(v);
    return true;
}

// One row of the command table. The usage text is what a reason quotes after "expected", so it has
// to agree with what ReadLine accepts for that op.
struct Syntax {
    std::string_view name;
    Op op;
    std::string_view usage;
};
// Names are matched exactly, case included. FontCancel and FileCancel have no row, because
// ReadLine switches to them when the argument of font or file is the word cancel.
constexpr Syntax kCommands[] = {
    {"move", Op::Move, "move X Y"},
    {"down", Op::Down, "down X Y"},
    {"up", Op::Up, "up X Y"},
    {"click", Op::Click, "click X Y"},
    {"drag", Op::Drag, "drag X1 Y1 X2 Y2 STEPS"},
    {"wheel", Op::Wheel, "wheel X Y STEPS"},
    {"press", Op::Press, "press N"},
    {"topic", Op::Topic, "topic K"},
    {"key", Op::Key, "key K"},
    {"keydown", Op::KeyDown, "keydown K"},
    {"keyup", Op::KeyUp, "keyup K"},
    {"type", Op::Type, "type TEXT"},
    {"char", Op::Char, "char N"},
    {"answer", Op::Answer, "answer yes|no|cancel"},
    {"font", Op::Font, "font FAMILY PIXELS or font cancel"},
    {"file", Op::File, "file PATH or file cancel"},
    {"close", Op::Close, "close"},
    {"resize", Op::Resize, "resize W H"},
    {"paint", Op::Paint, "paint"},
    {"shot", Op::Shot, "shot FILE"},
    {"dump", Op::Dump, "dump FILE"},
    {"state", Op::State, "state"},
    {"rect", Op::Rect, "rect N"},
    {"clip-in", Op::ClipIn, "clip-in FILE"},
    {"clip-out", Op::ClipOut, "clip-out FILE"},
};

struct KeyName {
    std::string_view name;
    int32_t code;
};
constexpr KeyName kKeys[] = {
    {"Left", kKeyLeft},   {"Right", kKeyRight},         {"Up", kKeyUp},     {"Down", kKeyDown},
    {"Enter", kKeyEnter}, {"Backspace", kKeyBackspace}, {"Home", kKeyHome},
};

// The numbers of a command that takes only numbers, each in its range.
struct Range {
    int32_t low, high;
};
constexpr Range kCoordinate = {kLeastCoordinate, kLargestCoordinate};
constexpr Range kElement = {0, kElementRects - 1};
constexpr Range kSide = {1, kLargestSide};

// The caller must have checked that there are at least as many words as ranges; each caller does
// so by putting Takes before this call in an && chain. Reading stops at the first bad number,
// which may leave c partly filled, but ReadScript drops such a command.
bool ReadNumbers(std::span<const std::string_view> words, std::span<const Range> ranges, Command &c,
                 std::string &reason) {
    for (size_t i = 0; i < ranges.size(); ++i)
        if (!ReadNumber(words[i], ranges[i].low, ranges[i].high, c.n[i], reason))
            return false;
    return true;
}

// Reads one line that is neither blank nor a comment.
bool ReadLine(std::string_view line, Command &c, std::string &reason) {
    // ReadScript has skipped blank lines, so a non-blank character is sure to be found; on a blank
    // line substr would get npos and throw.
    const std::string_view body = line.substr(line.find_first_not_of(kBlank));
    const std::string_view name = body.substr(0, std::min(body.find_first_of(kBlank), body.size()));
    // The rest keeps the blank that ended the command name. The type command relies on it to tell
    // that one separator from blanks that are to be typed.
    const std::string_view rest = body.substr(name.size());
    const Syntax *syntax = nullptr;
    for (const Syntax &s : kCommands)
        if (s.name == name)
            syntax = &s;
    if (syntax == nullptr) {
        reason = "unknown command " + Quoted(name);
        return false;
    }
    // Set before the switch because the File and Font cases may replace it with their cancel form.
    c.op = syntax->op;
    const std::vector<std::string_view> words = Words(rest);
    const auto Takes = [&](size_t count) {
        if (words.size() == count)
            return true;
        reason = "expected " + std::string(syntax->usage);
        return false;
    };

    switch (c.op) {
    case Op::Move:
    case Op::Down:
    case Op::Up:
    case Op::Click: {
        constexpr Range ranges[] = {kCoordinate, kCoordinate};
        return Takes(2) && ReadNumbers(words, ranges, c, reason);
    }
    case Op::Drag: {
        constexpr Range ranges[] = {
            kCoordinate, kCoordinate, kCoordinate, kCoordinate, {1, kMostDragSteps}};
        return Takes(5) && ReadNumbers(words, ranges, c, reason);
    }
    case Op::Wheel: {
        constexpr Range ranges[] = {kCoordinate, kCoordinate, {-kMostWheelSteps, kMostWheelSteps}};
        return Takes(3) && ReadNumbers(words, ranges, c, reason);
    }
    case Op::Press:
    case Op::Rect: {
        constexpr Range ranges[] = {kElement};
        return Takes(1) && ReadNumbers(words, ranges, c, reason);
    }
    case Op::Topic: {
        constexpr Range ranges[] = {{1, kHelpTopics}};
        return Takes(1) && ReadNumbers(words, ranges, c, reason);
    }
    case Op::Key:
    case Op::KeyDown:
    case Op::KeyUp:
        if (!Takes(1))
            return false;
        for (const KeyName &k : kKeys) {
            if (k.name == words[0]) {
                c.n[0] = k.code;
                return true;
            }
        }
        reason = "unknown key " + Quoted(words[0]) + " (Left Right Up Down Enter Backspace Home)";
        return false;
    case Op::Type:
        // Everything after the one blank that ends the command word is typed, blanks included.
        if (rest.size() < 2) {
            reason = "expected " + std::string(syntax->usage);
            return false;
        }
        // For "type" followed by two blanks and a, rest is two blanks and a, and dropping one
        // leaves a blank and a to be typed. The text is converted here because Deliver sends it
        // byte by byte as characters of the 1254 code page.
        c.text = Utf8ToCp1254(rest.substr(1));
        return true;
    case Op::Char: {
        constexpr Range ranges[] = {{0, 255}};
        return Takes(1) && ReadNumbers(words, ranges, c, reason);
    }
    case Op::Answer:
        if (!Takes(1))
            return false;
        if (words[0] == "yes")
            c.n[0] = kAnswerYes;
        else if (words[0] == "no")
            c.n[0] = kAnswerNo;
        else if (words[0] == "cancel")
            c.n[0] = kAnswerCancel;
        else {
            reason = "expected " + std::string(syntax->usage);
            return false;
        }
        return true;
    case Op::File:
        // A path is the rest of the line, blanks inside it included.
        c.text = std::string(Trim(rest));
        // The word alone means a dismissed dialog, so a file of that very name has to be written
        // with a directory, as in ./cancel. Unlike typed text and font families, the path is kept
        // in the bytes of the script.
        if (c.text == "cancel") {
            c.op = Op::FileCancel;
            c.text.clear();
            return true;
        }
        if (c.text.empty()) {
            reason = "expected " + std::string(syntax->usage);
            return false;
        }
        return true;
    case Op::Font: {
        if (words.size() == 1 && words[0] == "cancel") {
            c.op = Op::FontCancel;
            return true;
        }
        if (words.size() < 2) {
            reason = "expected " + std::string(syntax->usage);
            return false;
        }
        // A family name may have blanks in it; the pixel height is the last word.
        const std::string_view pixels = words.back();
        if (!ReadNumber(pixels, 1, kMaxFontHeight, c.n[0], reason))
            return false;
        const std::string_view family = Trim(rest);
        // Both views were cut at the same blanks, so family ends with exactly the characters of
        // pixels. From "Some Face 14" the last two characters go, leaving "Some Face " and,
        // trimmed, "Some Face". With two words or more, cancel counts as a family name, so "font
        // cancel 12" is a font and not a dismissal.
        c.text = Utf8ToCp1254(Trim(family.substr(0, family.size() - pixels.size())));
        return true;
    }
    case Op::Resize: {
        constexpr Range ranges[] = {kSide, kSide};
        return Takes(2) && ReadNumbers(words, ranges, c, reason);
    }
    case Op::Paint:
    case Op::State:
    case Op::Close:
    // No table row yields these two ops; they are set inside the Font and File cases after the
    // switch has been entered, and stand here to make the list of ops complete.
    case Op::FontCancel:
    case Op::FileCancel:
        return Takes(0);
    case Op::Shot:
    case Op::Dump:
    case Op::ClipIn:
    case Op::ClipOut:
        c.text = std::string(Trim(rest));
        if (c.text.empty()) {
            reason = "expected " + std::string(syntax->usage);
            return false;
        }
        return true;
    }
    return false;
}

// ---- what is written ---------------------------------------------------------------------

std::string_view UpToZero(std::string_view text) { return text.substr(0, text.find('\0')); }

// A 1254 text on one output line: UTF-8, each line break (CR LF, CR or LF) written as \n.
std::string Shown(std::string_view text) {
    std::string oneLine;
    text = UpToZero(text);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            oneLine += "\\n";
            // The line feed of a CR LF pair is skipped so that the pair counts as one break: "a",
            // CR, LF, "b" gives one \n, whereas LF followed by CR gives two.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            oneLine += text[i];
        }
    }
    return Cp1254ToUtf8(oneLine);
}

// The shortest decimal form that reads back as the same number.
std::string Number(double v) {
    // The longest shortest form of a double takes 24 characters, such as a negative number with 17
    // digits and a three-digit exponent, so 32 cannot run out. to_chars writes no terminating
    // zero, which is why the string is built up to result.ptr.
    char buffer[32];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), v);
    return std::string(buffer, result.ptr);
}

std::string_view CursorName(CursorShape shape) {
    switch (shape) {
    case CursorShape::Cross:
        return "cross";
    case CursorShape::Wait:
        return "wait";
    case CursorShape::Arrow:
        break;
    }
    return "arrow";
}

// The whole of a file; nothing when it cannot be read (a directory cannot).
std::optional<std::string> ReadFile(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    std::error_code ec;
    // Opening a directory can succeed on some systems, hence the separate test, with ec there to
    // keep it from throwing. An empty file sets the fail bit of bytes but not of file, so it comes
    // back as an empty string and not as nothing.
    if (!file || std::filesystem::is_directory(path, ec))
        return std::nullopt;
    return std::move(bytes).str();
}

bool WriteFile(const std::string &path, std::span<const uint8_t> bytes, std::string &error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Closing before the test flushes the buffer, so a write that fails only then, as on a full
    // disk, is still reported. An existing file has been truncated by this point, even when
    // writing fails.
    file.close();
    if (!file) {
        error = "cannot write " + Quoted(path);
        return false;
    }
    return true;
}

// A file that could not be written stops the script with kCannotRun.
bool Written(bool written, Session::Failure &failure) {
    // The call to WriteFile is an argument of this one and so has already run and put its reason
    // into the same failure; the status is all that is left to add.
    if (!written)
        failure.status = kCannotRun;
    return written;
}

// Whether a press of element n reaches it now: while the help pages are shown, one of theirs;
// while a dialog is open, one of its elements; otherwise the element that a press at its
// centre finds, as a person clicking there would reach it.
bool TakesPress(int32_t n) {
    // The tests go from the topmost layer down, and PressState must keep the same order so that
    // its reason fits the refusal. The topic list is refused on page 0, where a click's meaning
    // depends on the row; the topic command serves that page.
    if (hlpscr == 1)
        return n >= kHelpText && n <= kHelpScrollDown && (n != kHelpTopicList || hpg != 0);
    if (odfm != 0)
        return ElementOfOpenDialog(n);
    // This midpoint must be worked out as Deliver does it for Op::Press, or the point tested would
    // not be the point clicked. With edges 10 and 21 both give 15.
    const ElementRect &r = ar[n];
    return ElementAt((r.left + r.right) / 2, (r.top + r.bottom) / 2) == n;
}

// What keeps a press from element n.
std::string PressState(int32_t n) {
    if (hlpscr == 1)
        return "the help pages are shown";
    if (odfm != 0)
        return "dialog " + std::to_string(odfm) + " is open";
    // The range test has to come first: ar has entries past the end of as, and a number accepted
    // by ReadLine may be one of them.
    if (n >= kElementStates || as[n] == kHidden)
        return "hidden";
    if (at[n] == kElemAbsent || at[n] == kElemPanel || at[n] == kElemLabel)
        return "it takes no press";
    const ElementRect &r = ar[n];
    return "element " + std::to_string(ElementAt((r.left + r.right) / 2, (r.top + r.bottom) / 2)) +
           " lies there";
}

} // namespace

// Reading is all or nothing: at the first bad line the commands gathered so far are dropped and
// badLine, badText and reason are filled in. Lines are counted from 1, blank lines and comments
// included, so a badLine of 0 means that the script is good.
Script ReadScript(std::string_view text) {
    Script script;
    int32_t number = 0;
    size_t start = 0;
    while (start < text.size()) {
        // A last line without a line feed ends at text.size(); start then becomes one more than
        // the size, which ends the loop.
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::string_view body = Trim(line);
        if (body.empty() || body.front() == '#')
            continue;
        Command c;
        c.line = number;
        std::string reason;
        // ReadLine gets the line and not the trimmed body, since type also types the blanks at the
        // end of its line. The carriage return removed above would otherwise be typed too.
        if (!ReadLine(line, c, reason)) {
            script.badLine = number;
            script.badText = std::string(line);
            script.reason = reason;
            script.commands.clear();
            return script;
        }
        script.commands.push_back(std::move(c));
    }
    return script;
}

// ---- the platform ------------------------------------------------------------------------

MessageAnswer ReplayPlatform::ShowMessage(std::string_view text, std::string_view caption,
                                          MessageButtons buttons, const AnswerLabels &labels) {
    // A person replaying a script goes on with what the question offers.
    if (buttons != MessageButtons::Ok && answers.empty())
        QueueAnswer(kAnswerYes);
    // The base class is asked first because the log line ends with the answer it returns. That
    // answer may come from the script's queue or be the yes queued just above; a message with
    // nothing but an OK button gets no default and logs no answer.
    const MessageAnswer answer = HeadlessPlatform::ShowMessage(text, caption, buttons, labels);
    out_ << "message " << Shown(caption) << " | " << Shown(text);
    if (buttons != MessageButtons::Ok)
        out_ << (answer == kAnswerYes ? " | yes" : answer == kAnswerNo ? " | no" : " | cancel");
    out_ << '\n';
    return answer;
}

void ReplayPlatform::Beep() {
    HeadlessPlatform::Beep();
    out_ << "beep\n";
}

// The comparison precedes the base call so that it meets the title held until now. Both sides are
// cut at the first zero byte, as Shown does, so a difference behind it logs no line.
void ReplayPlatform::SetTitle(std::string_view text) {
    if (UpToZero(text) != UpToZero(title))
        out_ << "title " << Shown(text) << '\n';
    HeadlessPlatform::SetTitle(text);
}

std::optional<FontId> ReplayPlatform::ChooseFont() {
    out_ << "font-dialog\n";
    if (fontAnswers.empty())
        QueueFont({std::string(kHeadlessFace), kHeadlessFontHeight});
    return HeadlessPlatform::ChooseFont();
}

std::optional<std::string> ReplayPlatform::ChooseFile(FileChooserMode mode,
                                                      std::string_view caption,
                                                      std::span<const FileType> types,
                                                      std::string_view suggestedPath) {
    // Logged before the base call, which takes over with whatever the script has queued. Unlike
    // ChooseFont, no default answer is queued here when the script gave none.
    out_ << "file-dialog " << (mode == FileChooserMode::Open ? "open" : "save") << '\n';
    return HeadlessPlatform::ChooseFile(mode, caption, types, suggestedPath);
}

bool ReplayPlatform::Print(std::string_view jobName, PageSource &pages) {
    out_ << "file-dialog print\n";
    return HeadlessPlatform::Print(jobName, pages);
}

void ReplayPlatform::Quit() {
    // Asked before the base call so that repeated requests to quit give one line.
    if (!quitRequested)
        out_ << "quit\n";
    HeadlessPlatform::Quit();
}

// ---- the session -------------------------------------------------------------------------

Session::Session(int32_t width, int32_t height, std::ostream &out, std::string stateDirectory)
    : out_(out), host_(out) {
    // The order matters: the platform is installed, and its client rectangle and state directory
    // are filled in, before the window is created, sized and painted. BeginSession is left to
    // Begin, so that the script can first queue answers.
    SetPlatform(&host_);
    InitExchange();
    host_.clientRect = {0, 0, width, height};
    host_.stateDirectory = std::move(stateDirectory);
    // The window is made with the start-up title; that is no change of it.
    WriteStartTitle();
    host_.title = std::string(StartTitle());
    window_.OnCreate();
    window_.OnSize(width, height);
    window_.OnPaint();
}

// Recovery is wound up while the platform is still installed. The global pointer must be cleared
// here because host_ is a member and is destroyed right after this body.
Session::~Session() {
    AbandonRecovery();
    SetPlatform(nullptr);
}

// Run calls this before the first command that is not a queued answer, so answers at the top of a
// script are ready for questions asked while the session starts. Later calls return at once.
void Session::Begin() {
    if (begun_)
        return;
    begun_ = true;
    const int32_t sets = host_.pointerSets;
    BeginSession("");
    FollowPointer(sets);
}

void Session::Move(int32_t x, int32_t y) {
    host_.pointer = {x, y};
    window_.OnPointerMove(x, y);
}

// Compares the platform's count of pointer settings with the one taken before an event and, if it
// changed, delivers the move. That move is not itself followed, so a shell that sets the pointer
// on each move cannot cause an endless chain. The right and bottom edges are outside: in a client
// area 800 pixels wide, x = 799 is reported and x = 800 is not.
void Session::FollowPointer(int32_t setsBefore) {
    if (host_.pointerSets == setsBefore)
        return;
    const PixelPoint p = host_.pointer;
    const PixelRect &client = host_.clientRect;
    // Only a pointer over the window's client area is reported to it.
    if (p.x >= client.left && p.x < client.right && p.y >= client.top && p.y < client.bottom)
        Move(p.x, p.y);
}

// After an accepted close, input is dropped without an error, so the rest of the script still runs
// and commands that Run serves itself, such as state and dump, keep working.
void Session::Deliver(const Command &c) {
    if (destroyed_)
        return;
    // Every event of the desktop, followed by the move it reports if the shell set the pointer.
    const auto Event = [this](auto &&deliver) {
        const int32_t sets = host_.pointerSets;
        deliver();
        FollowPointer(sets);
    };
    const auto Down = [&](int32_t x, int32_t y) {
        Event([&] {
            host_.pointer = {x, y};
            window_.OnLeftDown(x, y);
        });
    };
    const auto Up = [&](int32_t x, int32_t y) {
        Event([&] {
            host_.pointer = {x, y};
            window_.OnLeftUp(x, y);
        });
    };
    const auto MoveTo = [&](int32_t x, int32_t y) { Event([&] { Move(x, y); }); };
    // As the window delivers it: Enter and Backspace also type their control characters.
    const auto KeyDown = [&](int32_t key) {
        // The key and its character are separate events, each followed by its own pointer check.
        // Thus "key Enter" gives OnKeyDown, OnChar and OnKeyUp, and "key Left" gives no OnChar.
        Event([&] { window_.OnKeyDown(key); });
        if (key == kKeyEnter || key == kKeyBackspace)
            Event([&] { window_.OnChar(static_cast<uint8_t>(key)); });
    };
    const auto ClickAt = [&](int32_t x, int32_t y) {
        MoveTo(x, y);
        Down(x, y);
        Up(x, y);
    };
    const int32_t *n = c.n.data();

    switch (c.op) {
    case Op::Move:
        MoveTo(n[0], n[1]);
        break;
    case Op::Down:
        Down(n[0], n[1]);
        break;
    case Op::Up:
        Up(n[0], n[1]);
        break;
    case Op::Click:
        ClickAt(n[0], n[1]);
        break;
    case Op::Drag:
        MoveTo(n[0], n[1]);
        Down(n[0], n[1]);
        // For "drag 0 0 10 5 2" the moves go to (5, 3), as 2.5 rounds away from zero, and then to
        // (10, 5). The last step has f = 1 and so lands on the end point, where the button is
        // released. ReadLine admits no step count below 1, which rules out a division by zero.
        for (int32_t i = 1; i <= n[4]; ++i) {
            const double f = static_cast<double>(i) / n[4];
            MoveTo(static_cast<int32_t>(std::lround(n[0] + (n[2] - n[0]) * f)),
                   static_cast<int32_t>(std::lround(n[1] + (n[3] - n[1]) * f)));
        }
        Up(n[2], n[3]);
        break;
    case Op::Wheel:
        MoveTo(n[0], n[1]);
        Event([&] { window_.OnWheel(n[0], n[1], n[2]); });
        break;
    case Op::Press: {
        // The midpoint is worked out once, before the move, so that all three events of the click
        // hit the same point even if the shell changes its layout in between.
        const ElementRect r = ar[n[0]];
        ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        break;
    }
    case Op::Topic: {
        const PixelPoint p = TopicPoint(n[0]);
        ClickAt(p.x, p.y);
        break;
    }
    case Op::Key:
        KeyDown(n[0]);
        Event([&] { window_.OnKeyUp(n[0]); });
        break;
    case Op::KeyDown:
        KeyDown(n[0]);
        break;
    case Op::KeyUp:
        Event([&] { window_.OnKeyUp(n[0]); });
        break;
    case Op::Type:
        // The cast to uint8_t keeps bytes above 127 positive where char is signed; letters beyond
        // ASCII would otherwise arrive as negative codes.
        for (const char ch : c.text)
            Event([&] { window_.OnChar(static_cast<uint8_t>(ch)); });
        break;
    case Op::Char:
        Event([&] { window_.OnChar(static_cast<uint8_t>(n[0])); });
        break;
    case Op::Resize:
        // The client rectangle changes before OnSize so that the shell and FollowPointer both see
        // the new size during the event. The paint follows as an event of its own.
        host_.clientRect = {0, 0, n[0], n[1]};
        Event([&] { window_.OnSize(n[0], n[1]); });
        Event([&] { window_.OnPaint(); });
        break;
    case Op::Paint:
        Event([&] { window_.OnPaint(); });
        break;
    case Op::Close:
        Event([&] {
            // A refused request leaves the window open, and the following commands are delivered
            // as before.
            if (window_.OnCloseRequest()) {
                destroyed_ = true;
                window_.OnDestroy();
            }
        });
        break;
    // The other ops are handled in Run and do not come here.
    default:
        break;
    }
}

bool Session::Run(const Command &c, Failure &failure) {
    // Every event of the line ends with the check of the records; a failure names the line.
    SetSelfCheckContext("script line " + std::to_string(c.line));
    // These commands must not begin the session, since their answers may be meant for its very
    // start.
    const bool queues = c.op == Op::Answer || c.op == Op::Font || c.op == Op::FontCancel ||
                        c.op == Op::File || c.op == Op::FileCancel;
    if (!queues)
        Begin();
    switch (c.op) {
    case Op::Answer:
        host_.QueueAnswer(static_cast<MessageAnswer>(c.n[0]));
        return true;
    case Op::Font:
        host_.QueueFont({c.text, c.n[0]});
        return true;
    case Op::FontCancel:
        host_.QueueFontCancel();
        return true;
    case Op::File:
        host_.QueueFile(c.text);
        return true;
    case Op::FileCancel:
        host_.QueueFileCancel();
        return true;
    case Op::Shot:
        return Written(WriteFile(c.text, EncodeBmp(WindowShot(host_)), failure.reason), failure);
    case Op::Dump:
        // Writes the first pw bytes at ph as they stand, the same count that state prints as
        // "used".
        return Written(WriteFile(c.text, std::span<const uint8_t>(ph, pw), failure.reason),
                       failure);
    case Op::ClipIn: {
        const std::optional<std::string> bytes = ReadFile(c.text);
        if (!bytes) {
            failure = {kCannotRun, "cannot read " + Quoted(c.text)};
            return false;
        }
        host_.PutClipboard(kClipboardFormat,
                           {reinterpret_cast<const uint8_t *>(bytes->data()), bytes->size()});
        return true;
    }
    // An empty clipboard gives an empty file and not a failure.
    case Op::ClipOut:
        return Written(
            WriteFile(c.text, host_.GetClipboard(kClipboardFormat).value_or(std::vector<uint8_t>{}),
                      failure.reason),
            failure);
    case Op::State:
        WriteState();
        return true;
    case Op::Rect:
        WriteRect(c.n[0]);
        return true;
    case Op::Press:
        // Tested when the command's turn comes, as what can be pressed depends on the commands
        // before it. A refusal ends the script with the status of a script that cannot be read.
        if (!TakesPress(c.n[0])) {
            failure = {kCannotRead, "element " + std::to_string(c.n[0]) +
                                        " can take no press now (" + PressState(c.n[0]) + ")"};
            return false;
        }
        Deliver(c);
        return true;
    case Op::Topic:
        if (hlpscr != 1 || hpg != 0) {
            failure = {kCannotRead, "the help's topic list is not shown"};
            return false;
        }
        Deliver(c);
        return true;
    default:
        Deliver(c);
        return true;
    }
}

void Session::WriteState() {
    // Widening to int64_t makes narrow integers print as numbers; an int8_t passed straight to the
    // stream would come out as a character.
    const auto Int = [this](std::string_view name, int64_t v) { out_ << name << '=' << v << '\n'; };
    const auto Real = [this](std::string_view name, double v) {
        out_ << name << '=' << Number(v) << '\n';
    };
    Int("af", af);
    Int("afg", afg);
    Int("adm", adm);
    Int("acm", acm);
    Int("acsm", acsm);
    Int("odfm", odfm);
    Int("lcst", lcst);
    Int("nso", nso);
    Int("undoable", undoable);
    Int("lang", lang);
    Int("changed", changed);
    Int("hlpscr", hlpscr);
    Int("hpg", hpg);
    Int("hsc", hsc);
    Int("drag", drag);
    Int("mx", mx);
    Int("my", my);
    Real("mmpsd", mmpsd);
    Int("prsp", prsp);
    Int("axises", axises);
    Int("grid", grid);
    Int("cv", cv);
    Int("voxd", voxd);
    Int("voyd", voyd);
    Int("voxm", voxm);
    Int("voym", voym);
    Int("mint", mint);
    Int("maxt", maxt);
    Int("minu", minu);
    Int("maxu", maxu);
    const std::pair<std::string_view, double> frame[] = {
        {"xt", xt}, {"yt", yt}, {"zt", zt}, {"xu", xu}, {"yu", yu}, {"zu", zu},
        {"xv", xv}, {"yv", yv}, {"zv", zv}, {"xs", xs}, {"ys", ys}, {"zs", zs},
    };
    for (const auto &[name, v] : frame)
        Real(name, v);
    Int("used", pw);
    out_ << "title=" << Shown(host_.title) << '\n';
    out_ << "cursor=" << CursorName(host_.cursor) << '\n';
}

void Session::WriteRect(int32_t element) {
    const ElementRect r = ar[element];
    // The elements past the state table are never shown.
    const int32_t state = element < kElementStates ? as[element] : int32_t{kHidden};
    // The numbers after the element are its left, top, right and bottom edges, its entry in at and
    // its state. The casts serve to print small types as numbers.
    out_ << "rect " << element << ' ' << r.left << ' ' << r.top << ' ' << r.right << ' ' << r.bottom
         << ' ' << static_cast<int32_t>(at[element]) << ' ' << state << '\n';
}

int Session::Play(std::string_view text, std::string_view name, std::ostream &err) {
    const Script script = ReadScript(text);
    if (script.badLine != 0) {
        err << name << ':' << script.badLine << ": " << script.reason << ": " << script.badText
            << '\n';
        return kCannotRead;
    }
    for (const Command &c : script.commands) {
        Failure failure;
        if (!Run(c, failure)) {
            err << name << ':' << c.line << ": " << failure.reason << '\n';
            return failure.status;
        }
    }
    // Starts the session for a script that held nothing but queued answers, or no command at all;
    // otherwise it has begun already and this does nothing.
    Begin();
    return kRanToEnd;
}

// ---- pictures ----------------------------------------------------------------------------

Bitmap WindowShot(const HeadlessPlatform &host) {
    const PixelRect &client = host.clientRect;
    const int32_t width = client.right - client.left;
    const int32_t height = client.bottom - client.top;
    // Beyond the picture the window shows its background, the active border colour.
    Bitmap shot(width, height, kHeadlessBorderColour);
    const Bitmap &picture = host.lastPicture;
    // Copies the overlap of window and picture. With a window of 800 x 600 and a picture of 640 x
    // 480, the strip from x = 640 and the one from y = 480 keep the border colour; a larger
    // picture is cropped.
    for (int32_t y = 0; y < std::min(height, picture.Height()); ++y)
        for (int32_t x = 0; x < std::min(width, picture.Width()); ++x)
            shot.SetPixel(x, y, picture.GetPixel(x, y));
    // An open dialog is drawn on the window over every copy.
    if (odfm != 0)
        DrawODFM(shot);
    return shot;
}

// ---- the tool ----------------------------------------------------------------------------

int ReplayMain(std::span<const std::string_view> args, std::ostream &out, std::ostream &err) {
    constexpr std::string_view kUsage =
        "usage: orvex-replay [--size WIDTHxHEIGHT] [--state-dir DIR] SCRIPT\n";
    int32_t width = kDefaultWidth;
    int32_t height = kDefaultHeight;
    std::string stateDirectory;
    size_t i = 0;
    // An option is taken only if its value and at least one more argument follow. With "--size
    // 800x600 s.txt", 0 + 2 < 3 holds and i moves to 2, the script; without the script the loop
    // does not run and the count test below prints the usage.
    while (i + 2 < args.size() && args[i].starts_with("--")) {
        if (args[i] == "--size") {
            const std::string_view size = args[i + 1];
            const size_t x = size.find('x');
            std::string reason;
            if (x == std::string_view::npos || x == 0 || x + 1 == size.size() ||
                !ReadNumber(size.substr(0, x), 1, kLargestSide, width, reason) ||
                !ReadNumber(size.substr(x + 1), 1, kLargestSide, height, reason)) {
                // An empty reason means that the shape was wrong, with no x or nothing on one side
                // of it; otherwise ReadNumber has explained which number failed. For 800x600x2 the
                // split is at the first x, so "600x2" is reported as not a whole number.
                err << "orvex-replay: --size " << size << ": "
                    << (reason.empty() ? "expected WIDTHxHEIGHT" : reason) << '\n'
                    << kUsage;
                return kCannotRead;
            }
        } else if (args[i] == "--state-dir" && !args[i + 1].empty()) {
            stateDirectory = std::string(args[i + 1]);
        } else {
            // An unknown option stays at args[i], where the test after the loop turns it into the
            // usage message.
            break;
        }
        i += 2;
    }
    if (args.size() != i + 1 || args[i].starts_with("--")) {
        err << kUsage;
        return kCannotRead;
    }
    const std::string path(args[i]);
    const std::optional<std::string> text = ReadFile(path);
    if (!text) {
        err << "orvex-replay: cannot read " << Quoted(path) << '\n';
        return kCannotRun;
    }
    Session session(width, height, out, stateDirectory);
    return session.Play(*text, path, err);
}

} // namespace orvex::replay

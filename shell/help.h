#pragma once
// The help pages: while they are shown (`hlpscr`, state/modes.h) the drawing area is a text
// viewer of the program's own manual, a topic list and a page per topic in the interface
// language, read from the embedded resources 100 + page (English) and 200 + page (Turkish).
// Every press goes to PCHP; Up and Down scroll.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "shell/draw.h"

namespace orvex {

// Page 0 is the topic list; pages 1 ... 16 are the topics, in the order of the list.
inline constexpr int32_t kHelpTopics = 16;
// The first resource of the English and of the Turkish pages.
inline constexpr int32_t kEnglishHelpBase = 100;
inline constexpr int32_t kTurkishHelpBase = 200;
// The lines a page may be scrolled by, at most.
inline constexpr int32_t kMostHelpScroll = 119;

extern int32_t hpg; // the page shown: 0 the topic list, 1 ... 16 a topic
extern int32_t hsc; // drawn lines scrolled off the top
// The page's text, as its resource holds it and ended with a zero byte. Not the icon loader's
// buffer: the menus are drawn again, icons and all, while a page is shown.
extern uint8_t hpt[kTextBufferSize];

// The page's text in the current language read into `hpt`, shown from its top.
void LoadHP(int32_t page);

// Draws the page into the dynamic layer (the drawing area only) and copies it to the window.
void DrawHP();

// A press at window point (x, y) while help is shown: outside the drawing area or on the exit
// button it leaves help (`hlpscr` = 0); on the topic list a title opens its page; the scroll
// buttons scroll a topic page a line; the topic-list button goes back to the list.
void PCHP(int32_t x, int32_t y);

// The Help command: help shown from the topic list, over the drawing area.
void OpenHelp(int32_t code);
// Leaving help for another function.
void LeaveHelp();

// A line of a page as it is drawn: a line of the text, or a part of one too long for the text
// area, broken between words; `indent` pixels in from the text's left (a list item's following
// parts line up behind its mark).
struct HelpLine {
    std::string text;
    int32_t indent = 0;
};
// The lines of the page in `hpt`, broken to the text area of the present layout.
std::vector<HelpLine> HelpLines();

// Where the lines are written: the left of the text, and the width they must keep within.
int32_t HelpTextLeft();
int32_t HelpTextWidth();
// The top of the first line drawn: lower on the topic list, whose titles stand in the middle.
int32_t HelpFirstLineTop();
// The middle of the title of page `page` (1 ... 16) on the topic list, where a click opens it.
PixelPoint TopicPoint(int32_t page);

} // namespace orvex

#pragma once
// The window procedure: the platform hands every event of the main window to WndProc, one at
// a time. Create sets the whole initial state, the first paint makes the two layers and lays
// the interface out, and every pointer and button event ends the same way: the requested
// redraws, then the copy of the dynamic layer to the window.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "document/document.h"
#include "platform/bitmap.h"
#include "platform/platform.h"
#include "shell/input.h"

namespace orvex {

// The window title written at start-up.
inline constexpr size_t kTitleBufferSize = 256;
extern char ffn[kTitleBufferSize];

extern uint8_t wmsize; // 1 after a resize: the next paint lays the interface out again

// What the window shows: the last copy of the dynamic layer, with whatever was drawn on the
// window over it since.
extern Bitmap windowPicture;

// Copies the dynamic layer to the window.
void CopyToWindow();
// Shows the window picture after something was drawn onto it.
void ShowWindowPicture();

// Writes the start-up title, the product name, into `ffn`; the rest of it stays zero.
void WriteStartTitle();
// `ffn` up to its first zero byte.
std::string_view StartTitle();

class WndProc final : public EventSink {
  public:
    void OnCreate() override;
    void OnPaint() override;
    void OnSize(int32_t width, int32_t height) override;
    void OnDestroy() override;
    void OnKeyDown(int32_t key) override;
    void OnKeyUp(int32_t key) override;
    void OnChar(uint8_t character) override;
    void OnPointerMove(int32_t x, int32_t y) override;
    void OnLeftDown(int32_t x, int32_t y) override;
    void OnLeftUp(int32_t x, int32_t y) override;
    bool OnCloseRequest() override;
    void OnWheel(int32_t x, int32_t y, int32_t steps) override;
};

} // namespace orvex

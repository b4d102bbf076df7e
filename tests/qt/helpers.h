#pragma once
// What the Qt platform's tests share: a sink that writes down every event it is given, and a
// way to answer a modal dialog from inside its own event loop.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace orvex::test {

class RecordingSink : public EventSink {
  public:
    std::vector<std::string> events;
    bool letClose = true; // what a close request answers

    void OnCreate() override { events.push_back("create"); }
    void OnPaint() override { events.push_back("paint"); }
    void OnSize(int32_t w, int32_t h) override { Add("size", w, h); }
    void OnDestroy() override { events.push_back("destroy"); }
    void OnKeyDown(int32_t key) override { Add("key-down", key); }
    void OnKeyUp(int32_t key) override { Add("key-up", key); }
    void OnChar(uint8_t c) override { Add("char", c); }
    void OnPointerMove(int32_t x, int32_t y) override { Add("move", x, y); }
    void OnLeftDown(int32_t x, int32_t y) override { Add("down", x, y); }
    void OnLeftUp(int32_t x, int32_t y) override { Add("up", x, y); }
    bool OnCloseRequest() override {
        events.push_back("close-request");
        return letClose;
    }
    void OnWheel(int32_t x, int32_t y, int32_t steps) override {
        Add("wheel", x, y);
        events.back() += " " + std::to_string(steps);
    }

  private:
    void Add(const char *what, int32_t a) {
        events.push_back(std::string(what) + " " + std::to_string(a));
    }
    void Add(const char *what, int32_t a, int32_t b) {
        events.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b));
    }
};

// Calls `answer` with the next modal dialog as soon as it is open; gives up after two seconds
// so that a dialog that never comes cannot answer a later one.
inline void AnswerNextModal(std::function<void(QWidget *)> answer) {
    auto *timer = new QTimer;
    timer->setInterval(5);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, answer] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal == nullptr && ++*tries < 400)
            return;
        timer->stop();
        timer->deleteLater();
        if (modal != nullptr)
            answer(modal);
    });
    timer->start();
}

} // namespace orvex::test

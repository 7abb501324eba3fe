// Every screen is made the first time it is needed, once for the life of the program, and kept
// with its state between uses; at the end the program destroys every screen made, newest first.
//
//   ui::OnFirstUse<OrderLines> theOrderLines;   // in the screen's own module
//   theOrderLines->showOrder(id);               // made (and its window set up) on this first use
#pragma once

#include <functional>

namespace ui {

// Records a screen just made; `destroy` ends it when the program destroys its screens.
void screenMade(std::function<void()> destroy);
// Destroys every screen made so far, newest first (the program's end, a test's tear-down).
void destroyScreens();

template <typename T>
class OnFirstUse {
public:
    OnFirstUse() = default;
    OnFirstUse(const OnFirstUse&) = delete;
    OnFirstUse& operator=(const OnFirstUse&) = delete;

    T* get()
    {
        if (!screen_) {
            screen_ = new T;
            screenMade([this] {
                delete screen_;
                screen_ = nullptr;
            });
            screen_->FormCreate();
        }
        return screen_;
    }
    T* operator->() { return get(); }
    T& operator*() { return *get(); }
    operator T*() { return get(); }
    // "if (screen)" would make it: ask made() instead.
    explicit operator bool() const = delete;
    // Whether the screen has been made (without making it).
    bool made() const { return screen_ != nullptr; }

private:
    T* screen_ = nullptr;
};

} // namespace ui

#pragma once
// Qt ends a program that finds no display to open with abort() and a page of
// advice about reinstalling. While the application is being made, a guard
// holds Qt's messages back: a fatal one becomes the guard's one line and exit
// status 1; once the application stands, the held messages are passed on.

#include <string>

namespace quintarel::window {

class DisplayGuard {
  public:
    explicit DisplayGuard(std::string noDisplayLine);
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;
};

}  // namespace quintarel::window

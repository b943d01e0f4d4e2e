#pragma once
// A batch's lines on the error stream in the order of its items, each
// written as soon as it and every line before it are known, whichever
// thread gives them.

#include <condition_variable>
#include <cstddef>
#include <iosfwd>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quintarel::cli {

class InOrderLines {
  public:
    InOrderLines(std::size_t items, std::ostream& err);
    // Without finish (an exception on its way), writes no more.
    ~InOrderLines();
    InOrderLines(const InOrderLines&) = delete;
    InOrderLines& operator=(const InOrderLines&) = delete;

    // Item `item`'s line, empty when it has none; once for each item.
    void set(std::size_t item, std::string line);
    // Waits until every item's line is written; true when any was not empty.
    bool finish();

  private:
    void writeInOrder();

    std::ostream& err_;
    std::vector<std::string> lines_;
    std::vector<char> known_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool abandoned_ = false;
    bool anyLine_ = false;
    std::thread writer_;
};

}  // namespace quintarel::cli

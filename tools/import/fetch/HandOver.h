// Items handed from one thread to another in order.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

// pop waits for the next item, or for the close once none is left.
template <typename Item>
class HandOver {
public:
    void push(Item item) {
        std::lock_guard<std::mutex> lock(mutex);
        items.push_back(std::move(item));
        changed.notify_one();
    }
    void close() {
        std::lock_guard<std::mutex> lock(mutex);
        closed = true;
        changed.notify_one();
    }
    // False once it is closed and empty.
    bool pop(Item& item) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return closed || !items.empty(); });
        if (items.empty()) return false;
        item = std::move(items.front());
        items.pop_front();
        return true;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Item> items;
    bool closed = false;
};

#pragma once
// A first-in first-out queue on one growing ring: it allocates only when it holds more than it
// ever held before, so a queue that cycles at a steady size (trail points, idle objects) costs
// nothing per frame, where std::deque takes and frees a block every few hundred elements.

#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

template <typename T>
class RingQueue {
  public:
    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    // Oldest first: [0] is front().
    const T& operator[](size_t i) const { return ring_[(head_ + i) % ring_.size()]; }
    T& operator[](size_t i) { return ring_[(head_ + i) % ring_.size()]; }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[size_ - 1]; }
    void pop_front() {
        head_ = (head_ + 1) % ring_.size();
        --size_;
    }
    void push_back(T value) {
        if (size_ == ring_.size()) reserve(ring_.empty() ? 16 : ring_.size() * 2);
        ring_[(head_ + size_) % ring_.size()] = std::move(value);
        ++size_;
    }
    void clear() {
        head_ = 0;
        size_ = 0;
    }
    void reserve(size_t count) {
        if (count <= ring_.size()) return;
        std::vector<T> grown(count);
        for (size_t i = 0; i < size_; ++i) grown[i] = std::move((*this)[i]);
        ring_ = std::move(grown);
        head_ = 0;
    }

  private:
    std::vector<T> ring_;
    size_t head_ = 0;
    size_t size_ = 0;
};

}  // namespace platform

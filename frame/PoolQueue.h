#pragma once
// The idle objects of one pool, oldest first, in a ring that never allocates in steady play:
// it grows only when the pool makes a new object, so returns and reuses cost no memory.

#include <cstddef>
#include <vector>

class IPool;

class PoolQueue {
  public:
    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    // Idle objects it holds without growing.
    size_t capacity() const { return ring_.size(); }
    IPool* front() const { return ring_[head_]; }
    void pop_front() {
        head_ = (head_ + 1) % ring_.size();
        --size_;
    }
    void push_back(IPool* pool) {
        if (size_ == ring_.size()) reserve(ring_.empty() ? 8 : ring_.size() * 2);
        ring_[(head_ + size_) % ring_.size()] = pool;
        ++size_;
    }
    // Room for `count` idle objects without growing.
    void reserve(size_t count) {
        if (count <= ring_.size()) return;
        std::vector<IPool*> grown(count, nullptr);
        for (size_t i = 0; i < size_; ++i) grown[i] = ring_[(head_ + i) % ring_.size()];
        ring_ = std::move(grown);
        head_ = 0;
    }

  private:
    std::vector<IPool*> ring_;
    size_t head_ = 0;
    size_t size_ = 0;
};

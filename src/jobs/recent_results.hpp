/*
 * Keeps at most capacity results as pointers to const, so a caller can go on using a result after
 * it is evicted. A list orders entries from most to least recently used, and a hash map points
 * from each key to its node. Splice keeps list iterators valid, so moving an entry to the front
 * never touches the map. One mutex guards both.
 */
#pragma once
// The last few results of an expensive computation, by a key that names
// everything the result depends on. The oldest-used entry goes first.
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace jobs {

template <class V>
class RecentResults {
public:
    explicit RecentResults(std::size_t capacity) : capacity_(capacity) {}

    std::shared_ptr<const V> find(const std::string& key) {
        std::lock_guard lock(mutex_);
        const auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        // A hit counts as a use, so even find locks and moves the entry to the front.
        order_.splice(order_.begin(), order_, it->second);
        return it->second->second;
    }

    void put(const std::string& key, std::shared_ptr<const V> value) {
        if (capacity_ == 0) return;
        std::lock_guard lock(mutex_);
        if (const auto it = index_.find(key); it != index_.end()) {
            it->second->second = std::move(value);
            order_.splice(order_.begin(), order_, it->second);
            return;
        }
        order_.emplace_front(key, std::move(value));
        index_.emplace(key, order_.begin());
        if (order_.size() > capacity_) {
            index_.erase(order_.back().first);
            order_.pop_back();
        }
    }

private:
    using Entry = std::pair<std::string, std::shared_ptr<const V>>;
    std::size_t capacity_;
    std::mutex mutex_;
    std::list<Entry> order_;
    std::unordered_map<std::string, typename std::list<Entry>::iterator> index_;
};

}  // namespace jobs

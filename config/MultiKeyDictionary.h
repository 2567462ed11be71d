#pragma once
// A map of maps: indexing by the first key creates its inner map when missing.

#include <map>

template <typename K1, typename K2, typename V>
class MultiKeyDictionary : public std::map<K1, std::map<K2, V>> {
  public:
    bool ContainsKey(const K1& key1, const K2& key2) const {
        auto outer = this->find(key1);
        return outer != this->end() && outer->second.count(key2) != 0;
    }
};

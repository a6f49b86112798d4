// Collections in the classic manner, as thin templates over std::vector: TCollection owns its
// items; TSortedCollection keeps them ordered by a comparison and finds them by key;
// TStringCollection is a sorted collection of strings.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tv {

template <class T>
class TCollection {
 public:
  virtual ~TCollection() = default;
  int Count() const { return static_cast<int>(items_.size()); }
  T* At(int index) const { return items_[static_cast<std::size_t>(index)].get(); }
  virtual int Insert(std::unique_ptr<T> item) {
    items_.push_back(std::move(item));
    return Count() - 1;
  }
  void AtInsert(int index, std::unique_ptr<T> item) {
    items_.insert(items_.begin() + index, std::move(item));
  }
  // Removes and destroys.
  void AtFree(int index) { items_.erase(items_.begin() + index); }
  // Removes and hands the item back.
  std::unique_ptr<T> AtRemove(int index) {
    std::unique_ptr<T> p = std::move(items_[static_cast<std::size_t>(index)]);
    items_.erase(items_.begin() + index);
    return p;
  }
  int IndexOf(const T* item) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i].get() == item) return static_cast<int>(i);
    return -1;
  }
  void FreeAll() { items_.clear(); }
  T* FirstThat(const std::function<bool(const T&)>& test) const {
    for (const auto& p : items_)
      if (test(*p)) return p.get();
    return nullptr;
  }
  void ForEach(const std::function<void(T&)>& f) {
    for (auto& p : items_) f(*p);
  }

 protected:
  std::vector<std::unique_ptr<T>> items_;
};

// Compare returns <0, 0, >0 like strcmp.
template <class T>
class TSortedCollection : public TCollection<T> {
 public:
  using Compare = std::function<int(const T&, const T&)>;
  explicit TSortedCollection(Compare compare, bool duplicates = false)
      : compare_(std::move(compare)), Duplicates(duplicates) {}

  // Index of an item equal to `key` (true), or where it would go (false).
  bool Search(const T& key, int& index) const {
    auto& v = this->items_;
    auto it = std::lower_bound(v.begin(), v.end(), key, [this](const std::unique_ptr<T>& a,
                                                               const T& k) {
      return compare_(*a, k) < 0;
    });
    index = static_cast<int>(it - v.begin());
    return it != v.end() && compare_(**it, key) == 0;
  }
  // Inserts in order; without Duplicates an equal item already present wins (returns -1).
  int Insert(std::unique_ptr<T> item) override {
    int index;
    if (Search(*item, index)) {
      if (!Duplicates) return -1;
      // After the equal ones, so equal items keep their insertion order.
      while (index < this->Count() && compare_(*this->At(index), *item) == 0) ++index;
    }
    this->AtInsert(index, std::move(item));
    return index;
  }

 private:
  Compare compare_;

 public:
  bool Duplicates;
};

class TStringCollection : public TSortedCollection<std::string> {
 public:
  TStringCollection()
      : TSortedCollection([](const std::string& a, const std::string& b) { return a.compare(b); }) {}
};

}  // namespace tv

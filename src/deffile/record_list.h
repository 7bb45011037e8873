// RecordList: the singly linked chain that holds every collection of the tool (defined
// symbols, entries, subentries, fields, DEFINE values, strings). A record type T derives from
// ListRecord<T>, whose only field is the owning link to the next record. Records keep the order
// in which they were appended; the list owns them and frees them iteratively, so even a chain of
// millions of records is released without deep recursion.
//
// Unlike a bare head pointer, the list also keeps its tail, so `append` takes constant time.
// An exhausted heap surfaces as std::bad_alloc, which the entry point reports.
#ifndef MRNX_DEFFILE_RECORD_LIST_H_
#define MRNX_DEFFILE_RECORD_LIST_H_

#include <cstdint>
#include <memory>

namespace mrnx::deffile {

template <class T>
struct ListRecord {
  std::unique_ptr<T> link;  // the next record, or null in the last one
};

template <class T>
class RecordList {
 public:
  RecordList() = default;
  RecordList(const RecordList&) = delete;
  RecordList& operator=(const RecordList&) = delete;
  RecordList(RecordList&& other) noexcept : head_(std::move(other.head_)), tail_(other.tail_) {
    other.tail_ = nullptr;
  }
  RecordList& operator=(RecordList&& other) noexcept {
    if (this != &other) {
      freeAll();
      head_ = std::move(other.head_);
      tail_ = other.tail_;
      other.tail_ = nullptr;
    }
    return *this;
  }
  ~RecordList() { freeAll(); }

  // The first record, or null for an empty list.
  T* head() const { return head_.get(); }
  bool empty() const { return head_ == nullptr; }

  // Makes a value-initialised record, links it behind the last one and returns it.
  T& append() {
    auto record = std::make_unique<T>();
    T* made = record.get();
    if (tail_ == nullptr) {
      head_ = std::move(record);
    } else {
      tail_->link = std::move(record);
    }
    tail_ = made;
    return *made;
  }

  // The record after `record`; null for null, so walking code may step past the end.
  static T* next(const T* record) { return record == nullptr ? nullptr : record->link.get(); }

  // Number of records from `first` to the end of its list; 0 for null.
  static std::uint32_t count(const T* first) {
    std::uint32_t n = 0;
    for (const T* r = first; r != nullptr; r = r->link.get()) ++n;
    return n;
  }
  std::uint32_t count() const { return count(head()); }

  // Record at position n counted from 1, or null when n is 0 or the list is shorter.
  static T* nth(T* first, std::uint32_t n) {
    if (n == 0) return nullptr;
    T* r = first;
    for (std::uint32_t i = 1; i < n && r != nullptr; ++i) r = r->link.get();
    return r;
  }

  // Frees every record, head first, and leaves the list empty.
  void freeAll() {
    std::unique_ptr<T> r = std::move(head_);
    while (r != nullptr) r = std::move(r->link);
    tail_ = nullptr;
  }

  // Unlinks and frees the record at position n; does nothing when there is none.
  void removeNth(std::uint32_t n) {
    if (n == 0 || head_ == nullptr) return;
    if (n == 1) {
      std::unique_ptr<T> first = std::move(head_);
      head_ = std::move(first->link);
      if (head_ == nullptr) tail_ = nullptr;
      return;
    }
    T* before = nth(head(), n - 1);
    if (before == nullptr || before->link == nullptr) return;
    std::unique_ptr<T> gone = std::move(before->link);
    before->link = std::move(gone->link);
    if (before->link == nullptr) tail_ = before;
  }

  // Forward iteration in list order: for (T& r : list).
  class Iterator {
   public:
    explicit Iterator(T* r) : r_(r) {}
    T& operator*() const { return *r_; }
    T* operator->() const { return r_; }
    Iterator& operator++() {
      r_ = r_->link.get();
      return *this;
    }
    bool operator==(const Iterator& o) const { return r_ == o.r_; }

   private:
    T* r_;
  };
  Iterator begin() const { return Iterator(head()); }
  Iterator end() const { return Iterator(nullptr); }

 private:
  std::unique_ptr<T> head_;
  T* tail_ = nullptr;  // the last record, so that append does not walk the list
};

}  // namespace mrnx::deffile

#endif  // MRNX_DEFFILE_RECORD_LIST_H_

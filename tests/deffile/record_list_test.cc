// Tests of RecordList: order, counting, positional access and removal, including the tail
// that append relies on after removals.
#include "deffile/record_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace mrnx::deffile {
namespace {

// Checks a linked list whose records derive from ListRecord. makeList builds a list through
// append, and values copies it out in order so that a whole list can be compared at once. next,
// nth and the count that takes a record are static and start from that record, so they also work
// on the rest of a list. removeNth and freeAll change the list itself and must leave it ready for
// another append.
struct Number : ListRecord<Number> {
  int value;
};

std::vector<int> values(const RecordList<Number>& list) {
  std::vector<int> out;
  for (const Number& n : list) out.push_back(n.value);
  return out;
}

RecordList<Number> makeList(std::initializer_list<int> items) {
  RecordList<Number> list;
  for (int v : items) list.append().value = v;
  return list;
}

TEST(RecordListTest, AppendKeepsOrderAndZeroFills) {
  RecordList<Number> list;
  EXPECT_TRUE(list.empty());
  Number& first = list.append();
  EXPECT_EQ(first.value, 0);
  EXPECT_EQ(list.head(), &first);
  first.value = 1;
  list.append().value = 2;
  list.append().value = 3;
  EXPECT_EQ(values(list), (std::vector<int>{1, 2, 3}));
}

TEST(RecordListTest, CountAndNext) {
  RecordList<Number> empty;
  EXPECT_EQ(empty.count(), 0u);
  EXPECT_EQ(RecordList<Number>::next(nullptr), nullptr);
  auto list = makeList({1, 2, 3});
  EXPECT_EQ(list.count(), 3u);
  // Counting starts at the given record, so from the second of three it gives 2.
  EXPECT_EQ(RecordList<Number>::count(RecordList<Number>::next(list.head())), 2u);
}

TEST(RecordListTest, Nth) {
  auto list = makeList({10, 20, 30});
  // Positions start at 1. Position 0 and one past the end both give null, so a result has to be
  // checked before use.
  EXPECT_EQ(RecordList<Number>::nth(list.head(), 0), nullptr);
  EXPECT_EQ(RecordList<Number>::nth(list.head(), 1)->value, 10);
  EXPECT_EQ(RecordList<Number>::nth(list.head(), 3)->value, 30);
  EXPECT_EQ(RecordList<Number>::nth(list.head(), 4), nullptr);
  EXPECT_EQ(RecordList<Number>::nth(nullptr, 1), nullptr);
}

TEST(RecordListTest, RemoveNthKeepsTailForLaterAppends) {
  struct Case {
    std::uint32_t position;
    std::vector<int> left;
  };
  // Positions 0 and 4 lie outside the list and remove nothing. Position 3 takes the last record,
  // so 2 must become the tail, or the 9 would be linked behind a record no longer in the list.
  const Case cases[] = {
      {0, {1, 2, 3, 9}}, {1, {2, 3, 9}}, {2, {1, 3, 9}}, {3, {1, 2, 9}}, {4, {1, 2, 3, 9}},
  };
  for (const Case& c : cases) {
    auto list = makeList({1, 2, 3});
    list.removeNth(c.position);
    list.append().value = 9;  // lands behind the real last record
    EXPECT_EQ(values(list), c.left) << "position " << c.position;
  }
  auto single = makeList({5});
  single.removeNth(1);
  EXPECT_TRUE(single.empty());
  // With its only record removed the list has no tail to link behind, so this append has to set
  // the head again.
  single.append().value = 6;
  EXPECT_EQ(values(single), (std::vector<int>{6}));
}

TEST(RecordListTest, FreeAllEmptiesAndAllowsReuse) {
  RecordList<Number> empty;
  empty.freeAll();
  EXPECT_EQ(empty.head(), nullptr);
  auto list = makeList({1, 2});
  list.freeAll();
  EXPECT_TRUE(list.empty());
  list.append().value = 7;
  EXPECT_EQ(values(list), (std::vector<int>{7}));
}

TEST(RecordListTest, LongChainIsReleasedWithoutRecursion) {
  RecordList<Number> list;
  // If each record freed the one after it, the calls would nest two million deep and could exhaust
  // the stack.
  for (int i = 0; i < 2'000'000; ++i) list.append().value = i;
  EXPECT_EQ(list.count(), 2'000'000u);
}  // the destructor frees two million records iteratively

}  // namespace
}  // namespace mrnx::deffile

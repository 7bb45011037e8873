// LinearReference: a plain LZW engine kept only to check the fast one. Nodes carry pointer
// links, every lookup walks a list in the order its nodes were made, and codes are found
// through an index of every eighth node and the code-order chain. Used by the tests and the
// benchmark; it must stay independent of src/lzw apart from the constant tables.
#ifndef MRNX_TESTS_LZW_LINEAR_REFERENCE_H_
#define MRNX_TESTS_LZW_LINEAR_REFERENCE_H_

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace mrnx::lzw::testing {

class LinearReference {
 public:
  explicit LinearReference(std::uint16_t mode);

  // Encoder: feed bytes, then finish() writes the last match with the final flush.
  void encodeByte(std::uint8_t b);
  void finish();
  const std::vector<std::uint8_t>& codeBytes() const { return out_; }
  std::uint16_t status() const { return status_; }
  std::uint16_t nextCode() const { return nextCode_; }

  // Decodes `codes` standing for `count` bytes on a fresh reference; nullopt on a code that
  // is not in the dictionary, a string past the count, or a stream that ends early.
  static std::optional<std::vector<std::uint8_t>> decode(std::span<const std::uint8_t> codes,
                                                         std::uint16_t mode, std::uint32_t count);

 private:
  struct Node {
    Node* firstChild = nullptr;
    Node* nextSibling = nullptr;
    Node* parent = nullptr;
    std::uint8_t byteValue = 0;
    std::uint16_t code = 0;
    Node* nextByCode = nullptr;
  };

  Node* makeNode(std::uint8_t b, std::uint16_t code, Node* parent);
  Node* findInList(Node* list, std::uint8_t b) const;
  Node* addSibling(Node* node, std::uint8_t b);
  Node* addChild(Node* node, std::uint8_t b);
  void giveCode(Node* node);
  void learnByte(std::uint8_t b);
  Node* nodeForCode(std::uint16_t code) const;
  void putCode(const Node* node, bool final);

  std::deque<Node> storage_;
  Node* root_ = nullptr;
  Node* current_ = nullptr;
  Node* learnCursor_ = nullptr;
  Node* lastNode_ = nullptr;
  std::vector<Node*> codeIndex_;
  std::uint16_t indexCountdown_ = 0;
  std::uint16_t nextCode_ = 0;
  std::uint16_t codeWidth_ = 0;
  std::uint16_t status_ = 0;
  std::vector<std::uint8_t> pending_;
  std::uint8_t bitBuffer_ = 0;
  std::uint16_t bitCount_ = 0;
  bool fed_ = false;
  std::vector<std::uint8_t> out_;
};

}  // namespace mrnx::lzw::testing

#endif  // MRNX_TESTS_LZW_LINEAR_REFERENCE_H_

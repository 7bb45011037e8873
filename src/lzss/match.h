// The codec's geometry and the result of a match search, shared by the engine, its two
// searches (the indexed MatchFinder and the reference scan) and the payload decoder.
#ifndef MRNX_LZSS_MATCH_H_
#define MRNX_LZSS_MATCH_H_

#include <cstdint>

namespace mrnx::lzss {

inline constexpr int kWindowSize = 4096;   // window positions, addressed 0..4095
inline constexpr int kLookaheadSize = 16;  // longest match, and bytes waiting at most
inline constexpr int kMinMatchLength = 2;  // shorter matches are coded as literals

// A window position and the number of lookahead bytes that match from there. A length below
// kMinMatchLength means no usable match; the position is then meaningless.
struct Match {
  int position = 0;
  int length = 0;
};

// The exhaustive scan that defines the token choice: every filled position whose byte equals
// lookahead[0] is extended, indexes wrapping modulo windowFill; the longest match wins, the
// lowest position among equally long ones, and the scan ends at a match covering all `count`
// waiting bytes.
Match findMatchReference(const std::uint8_t* window, int windowFill, const std::uint8_t* lookahead,
                         int count);

// The same scan made quicker for small windows, where the encoder uses it before its index
// is worth setting up: indexes wrap without a division. Gives exactly the match of findMatchReference.
Match findMatchScan(const std::uint8_t* window, int windowFill, const std::uint8_t* lookahead,
                    int count);

}  // namespace mrnx::lzss

#endif  // MRNX_LZSS_MATCH_H_

#include "uniobject/LzhCodec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace korvant {

namespace {

constexpr std::size_t cLzhWindow = 4096;
constexpr std::size_t cLzhMinMatch = 3;
constexpr std::size_t cLzhMaxMatch = 60;
constexpr int cLiteralSymbols = 256 + static_cast<int>(cLzhMaxMatch - cLzhMinMatch + 1);
constexpr int cDistanceSymbols = 64;
constexpr unsigned cMaxFreq = 0x8000;

// An adaptive Huffman tree over N symbols: leaves are kept sorted by frequency so that a sibling
// swap keeps it a Huffman tree after every symbol; frequencies are halved when the root reaches
// cMaxFreq.
template <int N>
class TAdaptiveHuffman {
 public:
  static constexpr int T = 2 * N - 1;
  static constexpr int R = T - 1;

  TAdaptiveHuffman() {
    for (int i = 0; i < N; ++i) {
      FFreq[i] = 1;
      FSon[i] = i + T;
      FParent[i + T] = i;
    }
    for (int i = 0, j = N; j <= R; i += 2, ++j) {
      FFreq[j] = FFreq[i] + FFreq[i + 1];
      FSon[j] = i;
      FParent[i] = FParent[i + 1] = j;
    }
    FFreq[T] = 0xFFFF;
    FParent[R] = 0;
  }

  // The code of the symbol, root first, as bits in aBits; answers their count.
  int Code(int aSymbol, std::array<std::uint8_t, T>& aBits) const {
    int count = 0;
    for (int k = FParent[aSymbol + T]; k != R; k = FParent[k]) aBits[count++] = static_cast<std::uint8_t>(k & 1);
    // The loop stops at the root's children; the last node seen is a child of the root.
    std::reverse(aBits.begin(), aBits.begin() + count);
    return count;
  }
  // Walks from the root by the bits the source gives; -1 when it runs dry.
  template <class BitSource>
  int Decode(BitSource& aBits) const {
    int c = FSon[R];
    while (c < T) {
      const int bit = aBits();
      if (bit < 0) return -1;
      c = FSon[c + bit];
    }
    return c - T;
  }

  void Update(int aSymbol) {
    if (FFreq[R] == cMaxFreq) Rebuild();
    int c = FParent[aSymbol + T];
    do {
      const unsigned k = ++FFreq[c];
      int l = c + 1;
      if (k > FFreq[l]) {
        while (k > FFreq[++l]) {
        }
        --l;
        FFreq[c] = FFreq[l];
        FFreq[l] = k;
        const int i = FSon[c];
        FParent[i] = l;
        if (i < T) FParent[i + 1] = l;
        const int j = FSon[l];
        FSon[l] = i;
        FParent[j] = c;
        if (j < T) FParent[j + 1] = c;
        FSon[c] = j;
        c = l;
      }
      c = FParent[c];
    } while (c != 0);
  }

 private:
  void Rebuild() {
    int j = 0;
    for (int i = 0; i < T; ++i) {
      if (FSon[i] >= T) {
        FFreq[j] = (FFreq[i] + 1) / 2;
        FSon[j] = FSon[i];
        ++j;
      }
    }
    for (int i = 0, n = N; n < T; i += 2, ++n) {
      const unsigned f = FFreq[i] + FFreq[i + 1];
      FFreq[n] = f;
      int k = n - 1;
      while (f < FFreq[k]) --k;
      ++k;
      const std::size_t moved = static_cast<std::size_t>(n - k);
      std::memmove(&FFreq[k + 1], &FFreq[k], moved * sizeof(FFreq[0]));
      FFreq[k] = f;
      std::memmove(&FSon[k + 1], &FSon[k], moved * sizeof(FSon[0]));
      FSon[k] = i;
    }
    for (int i = 0; i < T; ++i) {
      const int k = FSon[i];
      if (k >= T) {
        FParent[k] = i;
      } else {
        FParent[k] = i;
        FParent[k + 1] = i;
      }
    }
  }

  std::array<unsigned, T + 1> FFreq{};
  std::array<int, T + N> FParent{};
  std::array<int, T> FSon{};
};

class TBitWriter {
 public:
  explicit TBitWriter(std::vector<std::uint8_t>& aOut) : FOut(aOut) {}
  void Put(unsigned aBit) {
    FByte = static_cast<std::uint8_t>((FByte << 1) | (aBit & 1u));
    if (++FCount == 8) {
      FOut.push_back(FByte);
      FByte = 0;
      FCount = 0;
    }
  }
  void PutBits(unsigned aValue, int aCount) {
    for (int i = aCount - 1; i >= 0; --i) Put((aValue >> i) & 1u);
  }
  void Flush() {
    while (FCount != 0) Put(0);
  }

 private:
  std::vector<std::uint8_t>& FOut;
  std::uint8_t FByte = 0;
  int FCount = 0;
};

class TBitReader {
 public:
  explicit TBitReader(std::span<const std::uint8_t> aCode) : FCode(aCode) {}
  int operator()() {
    if (FBit == 0) {
      if (FPos >= FCode.size()) return -1;
      FByte = FCode[FPos++];
      FBit = 8;
    }
    --FBit;
    return (FByte >> FBit) & 1;
  }
  // Whether the code is used up but for the padding of its last byte.
  bool AtEnd() const { return FPos == FCode.size(); }
  int Bits(int aCount) {
    int value = 0;
    for (int i = 0; i < aCount; ++i) {
      const int bit = (*this)();
      if (bit < 0) return -1;
      value = (value << 1) | bit;
    }
    return value;
  }

 private:
  std::span<const std::uint8_t> FCode;
  std::size_t FPos = 0;
  std::uint8_t FByte = 0;
  int FBit = 0;
};

template <int N>
void PutSymbol(TAdaptiveHuffman<N>& aTree, TBitWriter& aWriter, int aSymbol) {
  std::array<std::uint8_t, TAdaptiveHuffman<N>::T> bits{};
  const int count = aTree.Code(aSymbol, bits);
  for (int i = 0; i < count; ++i) aWriter.Put(bits[i]);
  aTree.Update(aSymbol);
}

// Hash chains over the window: the longest match of up to cLzhMaxMatch bytes no more than cLzhWindow
// back, trying a bounded number of candidates.
class TMatchFinder {
 public:
  explicit TMatchFinder(std::span<const std::uint8_t> aSource) : FSource(aSource) { FHead.fill(-1); }

  void Insert(std::size_t aPos) {
    if (FSource.size() - aPos < cLzhMinMatch) return;
    const std::size_t h = Hash(aPos);
    FPrev[aPos % cLzhWindow] = FHead[h];
    FHead[h] = static_cast<std::int64_t>(aPos);
  }
  // Length (0 when below cLzhMinMatch) and distance of the best match at aPos, before aPos is inserted.
  std::size_t Find(std::size_t aPos, std::size_t& aDistance) const {
    if (FSource.size() - aPos < cLzhMinMatch) return 0;
    const std::size_t limit = std::min(cLzhMaxMatch, FSource.size() - aPos);
    std::size_t best = 0;
    std::int64_t candidate = FHead[Hash(aPos)];
    for (int tries = 0; candidate >= 0 && tries < 48; ++tries) {
      const std::size_t from = static_cast<std::size_t>(candidate);
      if (aPos - from > cLzhWindow) break;
      std::size_t length = 0;
      while (length < limit && FSource[from + length] == FSource[aPos + length]) ++length;
      if (length > best) {
        best = length;
        aDistance = aPos - from;
        if (length == limit) break;
      }
      const std::int64_t next = FPrev[from % cLzhWindow];
      if (next >= candidate) break;
      candidate = next;
    }
    return best >= cLzhMinMatch ? best : 0;
  }

 private:
  std::size_t Hash(std::size_t aPos) const {
    return ((std::size_t{FSource[aPos]} << 10) ^ (std::size_t{FSource[aPos + 1]} << 5) ^ FSource[aPos + 2]) & 0x7FFF;
  }
  std::span<const std::uint8_t> FSource;
  std::array<std::int64_t, 0x8000> FHead{};
  std::array<std::int64_t, cLzhWindow> FPrev{};
};

}  // namespace

std::vector<std::uint8_t> LzhEncode(std::span<const std::uint8_t> aSource) {
  std::vector<std::uint8_t> out;
  out.reserve(aSource.size() / 2 + 16);
  TBitWriter writer(out);
  auto literals = std::make_unique<TAdaptiveHuffman<cLiteralSymbols>>();
  auto distances = std::make_unique<TAdaptiveHuffman<cDistanceSymbols>>();
  auto finder = std::make_unique<TMatchFinder>(aSource);
  std::size_t pos = 0;
  while (pos < aSource.size()) {
    std::size_t distance = 0;
    const std::size_t length = finder->Find(pos, distance);
    if (length == 0) {
      PutSymbol(*literals, writer, aSource[pos]);
      finder->Insert(pos);
      ++pos;
      continue;
    }
    PutSymbol(*literals, writer, static_cast<int>(256 + length - cLzhMinMatch));
    const unsigned d = static_cast<unsigned>(distance - 1);
    PutSymbol(*distances, writer, static_cast<int>(d >> 6));
    writer.PutBits(d & 0x3Fu, 6);
    for (std::size_t k = 0; k < length; ++k) finder->Insert(pos + k);
    pos += length;
  }
  writer.Flush();
  return out;
}

bool LzhDecode(std::span<const std::uint8_t> aCode, std::size_t aLength, std::vector<std::uint8_t>& aDestination) {
  aDestination.clear();
  // Every bit yields at most cLzhMaxMatch bytes, so the code bounds what is worth reserving.
  aDestination.reserve(std::min(aLength, aCode.size() * 8 * cLzhMaxMatch));
  TBitReader reader(aCode);
  auto literals = std::make_unique<TAdaptiveHuffman<cLiteralSymbols>>();
  auto distances = std::make_unique<TAdaptiveHuffman<cDistanceSymbols>>();
  while (aDestination.size() < aLength) {
    const int symbol = literals->Decode(reader);
    if (symbol < 0) return false;
    literals->Update(symbol);
    if (symbol < 256) {
      aDestination.push_back(static_cast<std::uint8_t>(symbol));
      continue;
    }
    const std::size_t length = static_cast<std::size_t>(symbol - 256) + cLzhMinMatch;
    const int high = distances->Decode(reader);
    if (high < 0) return false;
    distances->Update(high);
    const int low = reader.Bits(6);
    if (low < 0) return false;
    const std::size_t distance = (static_cast<std::size_t>(high) << 6 | static_cast<std::size_t>(low)) + 1;
    if (distance > aDestination.size() || aDestination.size() + length > aLength) return false;
    const std::size_t from = aDestination.size() - distance;
    for (std::size_t k = 0; k < length; ++k) aDestination.push_back(aDestination[from + k]);
  }
  // Code left over means the stored length is not the one the code was made for.
  return reader.AtEnd();
}

}  // namespace korvant

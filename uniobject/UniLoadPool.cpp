#include "uniobject/UniLoadPool.h"

#include <sanitizer/asan_interface.h>

#include <atomic>
#include <limits>
#include <new>

namespace korvant {

namespace {

// Every node starts 16 bytes after its storage, behind a header that names the block it was carved
// from (nullptr for a heap block of its own). 16 keeps the node at the heap's alignment.
constexpr std::size_t cNodeHeader = 16;
constexpr std::size_t cPoolBlockSize = 32 * 1024;
// Larger nodes are rare and would waste much of a block.
constexpr std::size_t cLargestPooledNode = 1024;
// A block counts its live nodes from this bias down while its pool still carves from it, so that
// carving needs no atomic operation: the pool takes off the bias less what it carved when it moves
// on, and whoever brings the count to zero frees the block.
constexpr std::size_t cCarvingBias = std::size_t{1} << 40;

thread_local TUniLoadPoolScope* tOpenUniLoadPool = nullptr;

constexpr std::size_t RoundUpToHeader(std::size_t aSize) { return (aSize + cNodeHeader - 1) & ~(cNodeHeader - 1); }

}  // namespace

struct TUniPoolBlock {
  alignas(cNodeHeader) std::atomic<std::size_t> Live{cCarvingBias};
};

namespace {

// The header's two words: the block (nullptr for a heap block) and the node's carved size.
struct TUniNodeHeader {
  TUniPoolBlock* Block;
  std::size_t Size;
};
static_assert(sizeof(TUniNodeHeader) <= cNodeHeader);

void FreePoolBlock(void* aBlock) noexcept {
  ASAN_UNPOISON_MEMORY_REGION(aBlock, cPoolBlockSize);
  ::operator delete(aBlock);
}

}  // namespace

TUniLoadPoolScope::TUniLoadPoolScope() {
  if (tOpenUniLoadPool) return;
  tOpenUniLoadPool = this;
  FOpened = true;
}

TUniLoadPoolScope::~TUniLoadPoolScope() {
  if (!FOpened) return;
  RetireBlock();
  tOpenUniLoadPool = nullptr;
}

void TUniLoadPoolScope::RetireBlock() noexcept {
  if (!FBlock) return;
  const std::size_t drop = cCarvingBias - FCarved;
  if (FBlock->Live.fetch_sub(drop, std::memory_order_acq_rel) == drop) FreePoolBlock(FBlock);
  FBlock = nullptr;
  FNext = FEnd = nullptr;
  FCarved = 0;
}

void* TUniLoadPoolScope::Carve(std::size_t aSize) {
  const std::size_t need = cNodeHeader + RoundUpToHeader(aSize);
  if (static_cast<std::size_t>(FEnd - FNext) < need) {
    RetireBlock();
    auto* raw = static_cast<std::byte*>(::operator new(cPoolBlockSize));
    FBlock = new (raw) TUniPoolBlock;
    FNext = raw + sizeof(TUniPoolBlock);
    FEnd = raw + cPoolBlockSize;
    // Room not yet carved, and nodes once freed, stay poisoned: a stray access shows under ASan.
    ASAN_POISON_MEMORY_REGION(FNext, static_cast<std::size_t>(FEnd - FNext));
  }
  std::byte* header = FNext;
  FNext += need;
  ++FCarved;
  ASAN_UNPOISON_MEMORY_REGION(header, need);
  new (header) TUniNodeHeader{FBlock, need};
  return header + cNodeHeader;
}

void* UniNodeAllocate(std::size_t aSize) {
  if (TUniLoadPoolScope* pool = tOpenUniLoadPool; pool && aSize <= cLargestPooledNode) return pool->Carve(aSize);
  if (aSize > std::numeric_limits<std::size_t>::max() - cNodeHeader) throw std::bad_alloc();
  auto* header = static_cast<std::byte*>(::operator new(cNodeHeader + aSize));
  new (header) TUniNodeHeader{nullptr, 0};
  return header + cNodeHeader;
}

void UniNodeFree(void* aNode) noexcept {
  if (!aNode) return;
  std::byte* header = static_cast<std::byte*>(aNode) - cNodeHeader;
  const TUniNodeHeader node = *reinterpret_cast<const TUniNodeHeader*>(header);
  if (!node.Block) {
    ::operator delete(header);
    return;
  }
  TUniPoolBlock* block = node.Block;
  ASAN_POISON_MEMORY_REGION(header, node.Size);
  if (block->Live.fetch_sub(1, std::memory_order_acq_rel) == 1) FreePoolBlock(block);
}

}  // namespace korvant

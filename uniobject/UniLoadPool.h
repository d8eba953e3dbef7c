#pragma once
// Storage of the framework's nodes (universal objects and lists, property lists, properties).
// Loading a file makes tens of thousands of small nodes at once, and a heap block for each costs
// more than reading them. Inside a TUniLoadPoolScope the nodes are carved one after another from
// large blocks of that load instead. Ownership does not change: each node is still freed on its
// own, wherever it went meanwhile (another list, extracted, handed to another thread); a block goes
// back to the heap when the last node carved from it is freed. Outside a scope, and for large
// nodes, each node is a heap block of its own.
//
// A node class opts in with KORVANT_UNI_POOLED_NODE inside its body; derived classes inherit it.

#include <cstddef>

namespace korvant {

struct TUniPoolBlock;

// A node's storage: from the thread's load pool when one is open, else from the heap.
void* UniNodeAllocate(std::size_t aSize);
// Frees a node's storage from either source; nullptr does nothing.
void UniNodeFree(void* aNode) noexcept;

// Opens the thread's load pool for its lifetime. A scope inside an open one changes nothing, so a
// nested load shares the pool of the load around it. The scope ends on the thread that opened it;
// the nodes it made live on as long as their owners keep them.
class TUniLoadPoolScope {
 public:
  TUniLoadPoolScope();
  ~TUniLoadPoolScope();
  TUniLoadPoolScope(const TUniLoadPoolScope&) = delete;
  TUniLoadPoolScope& operator=(const TUniLoadPoolScope&) = delete;

  void* Carve(std::size_t aSize);

 private:
  void RetireBlock() noexcept;

  bool FOpened = false;
  TUniPoolBlock* FBlock = nullptr;
  std::byte* FNext = nullptr;
  std::byte* FEnd = nullptr;
  std::size_t FCarved = 0;
};

}  // namespace korvant

#define KORVANT_UNI_POOLED_NODE                                                                         \
  static void* operator new(std::size_t aSize) { return ::korvant::UniNodeAllocate(aSize); }         \
  static void operator delete(void* aNode) noexcept { ::korvant::UniNodeFree(aNode); }

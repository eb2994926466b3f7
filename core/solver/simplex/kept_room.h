#pragma once
// Room kept from one solve to the next on a thread. A formula is solved again and again at the same
// size, and fetching its few dozen small vectors from the heap and giving them back took about as long
// as a good share of its rounds: the objects of a finished solve give their vectors' room to a kept
// set (empty vectors with their capacity), and the next solve's objects start from it. Only the
// capacity carries over, never a value: a vector taken is empty, and it is sized and filled as a new
// one would be.
#include <cstddef>

namespace simplex {

// Vectors larger than this many entries are not kept.
constexpr std::size_t kKeptRoomEntries = std::size_t{1} << 16;

// An empty vector takes the kept room when that is larger than its own.
template <typename Vector>
void takeRoom(Vector& mine, Vector& kept) {
    if (mine.empty() && kept.capacity() > mine.capacity()) mine.swap(kept);
}

// A vector that is done with is emptied; its room is kept when it is larger than the kept one.
template <typename Vector>
void keepRoom(Vector& mine, Vector& kept) {
    mine.clear();
    if (mine.capacity() > kept.capacity() && mine.capacity() <= kKeptRoomEntries) mine.swap(kept);
}

// The thread's kept object of type T; null once it is destroyed at the thread's end (an object that
// outlives it then keeps nothing).
template <typename T>
T* threadKept() {
    thread_local bool gone = false;
    struct Holder {
        T value;
        ~Holder() { gone = true; }
    };
    if (gone) return nullptr;
    thread_local Holder holder;
    return &holder.value;
}

}  // namespace simplex

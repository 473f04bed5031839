#pragma once
// SmallVector: a list that keeps up to N elements in place and more in a
// std::vector of their own, so that the common short list makes no
// allocation; with N = 0 it is one pointer, null while the list is empty.
// The object tree keeps its entries in it: a model of a million one-face
// groups would otherwise make a million small lists of one surface entry,
// and a million empty ones of child groups. Justified by BM_ManyGroups of
// bench/big_inputs.cpp (load_ns_per_line, peak_bytes_per_group); its
// contents are those of the plain std::vector it stands for (tested).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace tarvelle {

template <typename T, std::size_t N>
class SmallVector {
public:
    SmallVector() = default;
    // Takes the elements; a list longer than N keeps the vector as it is,
    // without growing or copying it.
    explicit SmallVector(std::vector<T>&& items)
    {
        if (items.size() > N) {
            word_ = reinterpret_cast<std::uintptr_t>(std::make_unique<std::vector<T>>(std::move(items)).release());
            return;
        }
        for (T& item : items)
            push_back(std::move(item));
    }
    SmallVector(const SmallVector&) = delete;
    SmallVector& operator=(const SmallVector&) = delete;
    SmallVector(SmallVector&& other) noexcept { Steal(other); }
    SmallVector& operator=(SmallVector&& other) noexcept
    {
        if (this != &other) {
            Free();
            Steal(other);
        }
        return *this;
    }
    ~SmallVector() { Free(); }

    void push_back(T item)
    {
        if (OnHeap()) {
            Heap().push_back(std::move(item));
            return;
        }
        if constexpr (N > 0) {
            if (word_ < N) {
                slots_[word_] = std::move(item);
                ++word_;
                return;
            }
        }
        auto heap = std::make_unique<std::vector<T>>();
        heap->reserve(N + 1);
        if constexpr (N > 0) {
            for (T& slot : slots_)
                heap->push_back(std::move(slot));
        }
        heap->push_back(std::move(item));
        word_ = reinterpret_cast<std::uintptr_t>(heap.release());
    }

    const T* begin() const { return OnHeap() ? Heap().data() : InPlaceData(); }
    const T* end() const { return begin() + size(); }
    std::size_t size() const { return OnHeap() ? Heap().size() : static_cast<std::size_t>(word_); }
    bool empty() const { return size() == 0; }
    const T& operator[](std::size_t i) const { return begin()[i]; }

private:
    struct Nothing {};
    using Slots = std::conditional_t<N == 0, Nothing, std::array<T, N>>;

    // Up to N: that many elements in place; above: the address of the
    // vector that holds them (no address is that small).
    bool OnHeap() const { return word_ > N; }
    std::vector<T>& Heap() const { return *reinterpret_cast<std::vector<T>*>(word_); }
    const T* InPlaceData() const
    {
        if constexpr (N == 0)
            return nullptr;
        else
            return slots_.data();
    }
    void Free()
    {
        if (OnHeap())
            delete &Heap();
        word_ = 0;
    }
    void Steal(SmallVector& other)
    {
        word_ = std::exchange(other.word_, 0);
        if constexpr (N > 0) {
            if (!OnHeap()) {
                for (std::size_t i = 0; i < word_; ++i)
                    slots_[i] = std::move(other.slots_[i]);
            }
        }
    }

    std::uintptr_t word_ = 0;
    [[no_unique_address]] Slots slots_{};
};

}  // namespace tarvelle

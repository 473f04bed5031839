#pragma once
// ChunkedVector: an append-only sequence whose elements never move, with
// constant-time access by index. Mesh data (vertices, triangles) lives in
// these: references handed out while a file is read stay valid, and growing
// to millions of elements never copies what is already stored. Chunks double
// in size from 2^FirstChunkBits elements, so a small surface costs little and
// a large one a few dozen allocations; a chunk's pages are touched only as it
// fills. With FirstChunkShort (the default where the first chunk holds four
// or more) the first chunk holds one element less: 3, 4, 8, 16, ... by
// default, so the three corners of a lone triangle fill it exactly.

#include <algorithm>
#include <cstddef>
#include <bit>
#include <cstdint>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

namespace tarvelle {

template <class T, std::size_t FirstChunkBits = 2, bool FirstChunkShort = (FirstChunkBits >= 2)>
class ChunkedVector {
    // Elements are never destroyed one by one; chunks are released whole.
    static_assert(std::is_trivially_destructible_v<T>);
    // An append that allocates a chunk always stores its element, so the
    // chunks allocated are exactly those that hold elements.
    static_assert(std::is_nothrow_copy_constructible_v<T>);
    static_assert(!FirstChunkShort || FirstChunkBits >= 1);

public:
    ChunkedVector() = default;
    ChunkedVector(const ChunkedVector&) = delete;
    ChunkedVector& operator=(const ChunkedVector&) = delete;
    // A moved-from vector is empty and usable again.
    ChunkedVector(ChunkedVector&& other) noexcept { Steal(other); }
    ChunkedVector& operator=(ChunkedVector&& other) noexcept
    {
        if (this != &other) {
            Clear();
            Steal(other);
        }
        return *this;
    }
    ~ChunkedVector() { Clear(); }

    // Appends a copy of value and returns the stored element.
    T& Append(const T& value)
    {
        const Place place = PlaceOf(size_);
        T* chunk = place.offset == 0 ? AddChunk(place.chunk) : Chunk(place.chunk);
        T* slot = ::new (static_cast<void*>(chunk + place.offset)) T(value);
        ++size_;
        return *slot;
    }

    T& operator[](std::size_t i)
    {
        const Place place = PlaceOf(i);
        return Chunk(place.chunk)[place.offset];
    }
    const T& operator[](std::size_t i) const
    {
        const Place place = PlaceOf(i);
        return Chunk(place.chunk)[place.offset];
    }

    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }

    void Clear()
    {
        const std::size_t chunks = ChunksInUse();
        if (chunks > 1) {
            for (std::size_t k = 0; k < chunks; ++k)
                ::operator delete(table_[k]);
            delete[] table_;
        } else if (chunks == 1) {
            ::operator delete(first_);
        }
        first_ = nullptr;
        size_ = 0;
    }

    // Walks a chunk at a time: a step within a chunk is a pointer increment.
    template <class Owner, class Value>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;
        Iterator() = default;
        Iterator(Owner* owner, std::size_t i) : owner_(owner), i_(i) { Locate(); }
        reference operator*() const { return i_ < chunkEnd_ ? *element_ : (*owner_)[i_]; }
        pointer operator->() const { return &**this; }
        Iterator& operator++()
        {
            ++i_;
            if (i_ < chunkEnd_)
                ++element_;
            else
                Locate();
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const Iterator& other) const { return i_ == other.i_; }

    private:
        // Past the elements stored so far nothing is cached, so an iterator
        // kept while the vector grows still finds what is appended.
        void Locate()
        {
            if (!owner_ || i_ >= owner_->size_) {
                chunkEnd_ = 0;
                return;
            }
            const Place place = PlaceOf(i_);
            element_ = owner_->Chunk(place.chunk) + place.offset;
            chunkEnd_ = i_ - place.offset + ChunkSize(place.chunk);
        }

        Owner* owner_ = nullptr;
        std::size_t i_ = 0;
        Value* element_ = nullptr;
        std::size_t chunkEnd_ = 0;  // the index after element_'s chunk
    };
    using iterator = Iterator<ChunkedVector, T>;
    using const_iterator = Iterator<const ChunkedVector, const T>;
    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, size_); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size_); }

private:
    static constexpr std::size_t FirstChunk = (std::size_t{1} << FirstChunkBits) - (FirstChunkShort ? 1 : 0);

    struct Place {
        std::size_t chunk;
        std::size_t offset;
    };
    // Without the short first chunk, chunk k holds 2^(FirstChunkBits + k)
    // elements from index 2^FirstChunkBits * (2^k - 1); with it, chunk 0
    // holds 2^FirstChunkBits - 1 and chunk k > 0 holds 2^(FirstChunkBits + k
    // - 1) from index 2^(FirstChunkBits + k - 1) - 1.
    static Place PlaceOf(std::size_t i)
    {
        if constexpr (FirstChunkShort) {
            const std::size_t shifted = i + 1;
            const std::size_t high = std::bit_width(shifted) - 1;
            if (high < FirstChunkBits)
                return {0, i};
            return {high - FirstChunkBits + 1, shifted - (std::size_t{1} << high)};
        } else {
            const std::size_t shifted = i + FirstChunk;
            const std::size_t high = std::bit_width(shifted) - 1;
            return {high - FirstChunkBits, shifted - (std::size_t{1} << high)};
        }
    }

    static std::size_t ChunkSize(std::size_t k)
    {
        if constexpr (FirstChunkShort)
            return k == 0 ? FirstChunk : std::size_t{1} << (FirstChunkBits + k - 1);
        else
            return FirstChunk << k;
    }

    std::size_t ChunksInUse() const { return size_ == 0 ? 0 : PlaceOf(size_ - 1).chunk + 1; }

    // While the elements fit the first chunk the vector holds that chunk's
    // address, so a small vector makes one allocation; with the second chunk
    // comes a table of every chunk's address, which doubles as chunks are
    // added. Which of the two is held, and the table's size (the smallest
    // power of two that holds the chunks in use), follow from the element
    // count, so the vector stores neither: every surface of a model holds
    // a few of these.
    bool HasTable() const { return size_ > FirstChunk; }
    T* Chunk(std::size_t k) const { return HasTable() ? table_[k] : first_; }

    // The new chunk k, entered where Chunk finds it once its first element
    // is counted. On failure nothing changes.
    T* AddChunk(std::size_t chunk)
    {
        T* added = static_cast<T*>(::operator new(ChunkSize(chunk) * sizeof(T)));
        if (chunk == 0) {
            first_ = added;
            return added;
        }
        // Chunk 1 needs the first table; a table of a power of two chunks is full.
        if (std::has_single_bit(chunk)) {
            T** table = nullptr;
            try {
                table = new T*[chunk * 2]();
            } catch (...) {
                ::operator delete(added);
                throw;
            }
            if (chunk == 1) {
                table[0] = first_;
            } else {
                std::copy(table_, table_ + chunk, table);
                delete[] table_;
            }
            table_ = table;
        }
        table_[chunk] = added;
        return added;
    }

    void Steal(ChunkedVector& other)
    {
        if (other.HasTable())
            table_ = other.table_;
        else
            first_ = other.first_;
        size_ = std::exchange(other.size_, 0);
        other.first_ = nullptr;
    }

    union {
        T* first_ = nullptr;  // while the elements fit the first chunk
        T** table_;           // once they do not
    };
    std::size_t size_ = 0;
};

}  // namespace tarvelle

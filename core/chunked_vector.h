#pragma once
// ChunkedVector: an append-only sequence whose elements never move, with
// constant-time access by index. Mesh data (vertices, triangles) lives in
// these: references handed out while a file is read stay valid, and growing
// to millions of elements never copies what is already stored. Chunks double
// in size from FirstChunkScale << FirstChunkBits elements (3, 6, 12, ... by
// default: the three corners of a lone triangle fill the first chunk
// exactly), so a small surface costs little and a large one a few dozen
// allocations; a chunk's pages are touched only as it fills.

#include <algorithm>
#include <cstddef>
#include <bit>
#include <cstdint>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

namespace tarvelle {

template <class T, std::size_t FirstChunkBits = 0, std::size_t FirstChunkScale = 3>
class ChunkedVector {
    // Elements are never destroyed one by one; chunks are released whole.
    static_assert(std::is_trivially_destructible_v<T>);
    // An append that allocates a chunk always stores its element, so the
    // chunks allocated are exactly those that hold elements.
    static_assert(std::is_nothrow_copy_constructible_v<T>);
    static_assert(FirstChunkScale >= 1);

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
        if (place.offset == 0)
            AddChunk(place.chunk);
        T* slot = ::new (static_cast<void*>(chunks_[place.chunk] + place.offset)) T(value);
        ++size_;
        return *slot;
    }

    T& operator[](std::size_t i)
    {
        const Place place = PlaceOf(i);
        return chunks_[place.chunk][place.offset];
    }
    const T& operator[](std::size_t i) const
    {
        const Place place = PlaceOf(i);
        return chunks_[place.chunk][place.offset];
    }

    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }

    void Clear()
    {
        const std::size_t chunks = ChunksInUse();
        for (std::size_t k = 0; k < chunks; ++k)
            ::operator delete(chunks_[k]);
        if (chunks_ != &firstChunk_)
            delete[] chunks_;
        chunks_ = &firstChunk_;
        firstChunk_ = nullptr;
        size_ = 0;
    }

    template <class Owner, class Value>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;
        Iterator() = default;
        Iterator(Owner* owner, std::size_t i) : owner_(owner), i_(i) {}
        reference operator*() const { return (*owner_)[i_]; }
        pointer operator->() const { return &(*owner_)[i_]; }
        Iterator& operator++()
        {
            ++i_;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator old = *this;
            ++i_;
            return old;
        }
        bool operator==(const Iterator& other) const { return i_ == other.i_; }

    private:
        Owner* owner_ = nullptr;
        std::size_t i_ = 0;
    };
    using iterator = Iterator<ChunkedVector, T>;
    using const_iterator = Iterator<const ChunkedVector, const T>;
    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, size_); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size_); }

private:
    static constexpr std::size_t FirstChunk = FirstChunkScale << FirstChunkBits;

    struct Place {
        std::size_t chunk;
        std::size_t offset;
    };
    // Chunk k holds FirstChunk << k elements, starting at index FirstChunk * (2^k - 1).
    static Place PlaceOf(std::size_t i)
    {
        if constexpr (FirstChunkScale == 1) {
            const std::size_t shifted = i + FirstChunk;
            const std::size_t high = std::bit_width(shifted) - 1;
            return {high - FirstChunkBits, shifted - (std::size_t{1} << high)};
        } else {
            const std::size_t units = i / FirstChunk + 1;
            const std::size_t chunk = std::bit_width(units) - 1;
            return {chunk, i - FirstChunk * ((std::size_t{1} << chunk) - 1)};
        }
    }

    std::size_t ChunksInUse() const { return size_ == 0 ? 0 : PlaceOf(size_ - 1).chunk + 1; }

    // Chunk 0's address lives in firstChunk_, so a vector that fits its
    // first chunk makes one allocation; the table of chunk addresses is
    // allocated with the second chunk and doubles as chunks are added. Its
    // size follows from the number of chunks in use, so the vector need not
    // keep it: the smallest power of two that holds them. Should a chunk
    // fail to allocate after its table grew, the next attempt grows the
    // table again from its first entries, the ones in use.
    void AddChunk(std::size_t chunk)
    {
        const std::size_t tableSize = chunks_ == &firstChunk_ ? 1 : std::bit_ceil(chunk);
        if (chunk == tableSize) {
            T** table = new T*[tableSize * 2]();
            std::copy(chunks_, chunks_ + chunk, table);
            if (chunks_ != &firstChunk_)
                delete[] chunks_;
            chunks_ = table;
        }
        chunks_[chunk] = static_cast<T*>(::operator new((FirstChunk << chunk) * sizeof(T)));
    }

    void Steal(ChunkedVector& other)
    {
        firstChunk_ = std::exchange(other.firstChunk_, nullptr);
        chunks_ = other.chunks_ == &other.firstChunk_ ? &firstChunk_ : other.chunks_;
        other.chunks_ = &other.firstChunk_;
        size_ = std::exchange(other.size_, 0);
    }

    T* firstChunk_ = nullptr;
    T** chunks_ = &firstChunk_;
    std::size_t size_ = 0;
};

}  // namespace tarvelle

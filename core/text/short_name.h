#pragma once
// ShortName: a name cut to Longest characters, held in 16 bytes: names of up
// to 15 characters sit in place, longer ones in one allocation of their own
// length. Groups and geometry items are named with it: a model of a million
// one-face groups would otherwise spend a full field on every group's and
// every item's name whatever its length. Justified by BM_ManyGroups of
// bench/big_inputs.cpp (peak_bytes_per_group); the names read back are those
// a plain string cut to Longest holds (tested).

#include <cstddef>
#include <cstring>
#include <new>
#include <string_view>

namespace tarvelle {

template <std::size_t Longest>
class ShortName {
public:
    ShortName() = default;
    ShortName(const ShortName&) = delete;
    ShortName& operator=(const ShortName&) = delete;
    ~ShortName() { FreeHeap(); }

    // Copies text, cut to Longest characters; null text leaves an empty
    // name. False, with the name left empty, when a long name cannot be
    // allocated. Text may be this name's own.
    bool Set(const char* text);

    const char* CStr() const { return OnHeap() ? Heap() : bytes_; }
    operator const char*() const { return CStr(); }
    bool Empty() const { return CStr()[0] == '\0'; }

    friend bool operator==(const ShortName& name, std::string_view text) { return text == name.CStr(); }

private:
    // bytes_[HeapFlag] is 0 while the name sits in place (at most 15
    // characters, then zeros up to and including that byte) and 1 when
    // bytes_ begins with the address of the name's own allocation.
    static constexpr std::size_t HeapFlag = 15;

    bool OnHeap() const { return bytes_[HeapFlag] != 0; }
    char* Heap() const
    {
        char* heap;
        std::memcpy(&heap, bytes_, sizeof heap);
        return heap;
    }
    void FreeHeap()
    {
        if (OnHeap()) {
            delete[] Heap();
            std::memset(bytes_, 0, sizeof bytes_);
        }
    }

    char bytes_[16] = {};
};

template <std::size_t Longest>
bool ShortName<Longest>::Set(const char* text)
{
    // The copy in place is made while the length is found, so that it
    // never reads past the text's end.
    char local[sizeof bytes_] = {};
    std::size_t length = 0;
    if (text) {
        for (; length < Longest && text[length] != '\0'; ++length) {
            if (length < HeapFlag)
                local[length] = text[length];
        }
    }
    if (length <= HeapFlag) {
        FreeHeap();
        std::memcpy(bytes_, local, sizeof bytes_);
        return true;
    }
    char* heap = new (std::nothrow) char[length + 1];
    if (heap) {
        std::memcpy(heap, text, length);
        heap[length] = '\0';
    }
    FreeHeap();
    if (!heap)
        return false;
    std::memcpy(bytes_, &heap, sizeof heap);
    bytes_[HeapFlag] = 1;
    return true;
}

}  // namespace tarvelle

#pragma once
// GroupName: a group's name, cut to 63 characters like every stored name, but
// held in 16 bytes: names of up to 15 characters sit in place, longer ones in
// one allocation of their own length. A model of a million groups would
// otherwise spend 64 bytes on each name whatever its length.

#include <cstddef>
#include <cstring>
#include <string_view>

#include "model/name_text.h"

namespace tarvelle {

class GroupName {
public:
    GroupName() = default;
    GroupName(const GroupName&) = delete;
    GroupName& operator=(const GroupName&) = delete;
    ~GroupName() { FreeHeap(); }

    // Copies text, cut to NameCapacity - 1 characters; null text leaves an
    // empty name. False, with the name left empty, when a long name cannot
    // be allocated. Text may be this name's own.
    bool Set(const char* text);

    const char* CStr() const { return OnHeap() ? Heap() : bytes_; }
    operator const char*() const { return CStr(); }
    bool Empty() const { return CStr()[0] == '\0'; }

    friend bool operator==(const GroupName& name, std::string_view text) { return text == name.CStr(); }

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

}  // namespace tarvelle

#include "model/group_name.h"

#include <new>

namespace tarvelle {

bool GroupName::Set(const char* text)
{
    // The copy in place is made while the length is found, so that it
    // never reads past the text's end.
    char local[sizeof bytes_] = {};
    std::size_t length = 0;
    if (text) {
        for (; length < NameCapacity - 1 && text[length] != '\0'; ++length) {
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

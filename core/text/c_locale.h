#pragma once
// Numbers in model files and in every text this program writes use the C
// conventions ("1.5", never "1,5"), whatever locale the user or a GUI
// toolkit has set for the process.

#include <locale.h>

namespace tarvelle {

// The C locale as a handle for the *_l functions; made once, never freed.
locale_t CLocale();

// Makes the C locale current on this thread for the lifetime of the object.
class ScopedCLocale {
public:
    ScopedCLocale();
    ~ScopedCLocale();
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    locale_t previous_;
};

}  // namespace tarvelle

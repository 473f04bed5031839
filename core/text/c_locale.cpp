/*
 * Makes the C locale once and makes it current on a thread while a ScopedCLocale lives.
 */
#include "core/text/c_locale.h"

namespace tarvelle {

locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

ScopedCLocale::ScopedCLocale() : previous_(uselocale(CLocale())) {}

ScopedCLocale::~ScopedCLocale() { uselocale(previous_); }

}  // namespace tarvelle

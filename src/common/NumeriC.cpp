#include "common/NumeriC.h"

NumeriAllaC::NumeriAllaC() {
    // A copy of what is in force now (the process's locale or this thread's own) with the "C" numbers.
    const locale_t base = duplocale(uselocale(static_cast<locale_t>(nullptr)));
    if (!base)
        return;
    m_c = newlocale(LC_NUMERIC_MASK, "C", base);
    if (!m_c) {
        freelocale(base);
        return;
    }
    m_prima = uselocale(m_c);
}

NumeriAllaC::~NumeriAllaC() {
    if (!m_c)
        return;
    uselocale(m_prima);
    freelocale(m_c);
}

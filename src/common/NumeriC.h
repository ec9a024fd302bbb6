#pragma once

#include <locale.h>

// While alive, the C library formats and reads numbers on this thread as the "C" locale does (a point before the
// decimals), whatever LC_NUMERIC the process has; every other category stays as it was. For libraries that write
// numbers into files with printf: a file must not change with the user's locale.
class NumeriAllaC final {
public:
    NumeriAllaC();
    ~NumeriAllaC();
    NumeriAllaC(const NumeriAllaC&) = delete;
    NumeriAllaC& operator=(const NumeriAllaC&) = delete;

private:
    locale_t m_c = nullptr;
    locale_t m_prima = nullptr;
};

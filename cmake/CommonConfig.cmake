# Build settings shared by every target of the project.
add_library(ornelta_config INTERFACE)
target_compile_features(ornelta_config INTERFACE cxx_std_20)
target_compile_options(ornelta_config INTERFACE -Wall -Wextra)
target_compile_definitions(ornelta_config INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_USE_QSTRINGBUILDER
    QT_NO_KEYWORDS)
# Hardening, as Debian builds its packages: checked buffer functions (they need optimisation, so not in a Debug
# build), a stack protector, position-independent executables, and relocations read-only once loaded.
target_compile_options(ornelta_config INTERFACE -fstack-protector-strong
    $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
target_link_options(ornelta_config INTERFACE -Wl,-z,relro -Wl,-z,now)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()

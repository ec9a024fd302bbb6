# Build settings shared by every target of the project.
add_library(ornelta_config INTERFACE)
target_compile_features(ornelta_config INTERFACE cxx_std_20)
target_compile_options(ornelta_config INTERFACE -Wall -Wextra)
target_compile_definitions(ornelta_config INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_USE_QSTRINGBUILDER
    QT_NO_KEYWORDS)
# Hardening, as Debian builds its packages: checked buffer functions (they need optimisation, so not in a Debug
# build, nor in the tests' own code, which is compiled without optimisation), a stack protector, position-independent
# executables, and relocations read-only once loaded.
set(ornelta_ottimizzato "$<AND:$<NOT:$<CONFIG:Debug>>,$<NOT:$<BOOL:$<TARGET_PROPERTY:ORNELTA_PROVA>>>>")
target_compile_options(ornelta_config INTERFACE -fstack-protector-strong
    $<${ornelta_ottimizzato}:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
target_link_options(ornelta_config INTERFACE -Wl,-z,relro -Wl,-z,now)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()

# The tests' and benchmarks' own code: the tests' sources compiled without optimisation (they test the program's
# optimised libraries; their own code only drives them), and every such executable linked with lld where it is
# installed. Together they take about a third off a full build. The program itself is built as always.
find_program(ORNELTA_LLD ld.lld)
function(ornelta_prova target)
    set_target_properties(${target} PROPERTIES ORNELTA_PROVA ON)
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O0>)
    ornelta_collega_presto(${target})
endfunction()
function(ornelta_collega_presto target)
    if(ORNELTA_LLD)
        target_link_options(${target} PRIVATE -fuse-ld=lld)
    endif()
endfunction()

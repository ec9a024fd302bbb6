# Build settings shared by every target of the project.
add_library(ornelta_config INTERFACE)
target_compile_features(ornelta_config INTERFACE cxx_std_20)
target_compile_options(ornelta_config INTERFACE -Wall -Wextra)
target_compile_definitions(ornelta_config INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_USE_QSTRINGBUILDER
    QT_NO_KEYWORDS)

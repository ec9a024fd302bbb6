# The windows' shared pieces that follow the focus (the scrolling panel, the field conventions), compiled on their
# own with the undefined-behaviour sanitizer, and a small test that closes and destroys windows while a field in a
# scrolling panel has the focus. Any undefined behaviour ends the test with a failure. A sanitized build of the
# whole window library would cost a second full build in every run of the suite.
set(ornelta_ubsan -fsanitize=undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_executable(tst_gui_pannello_ubsan
    ${CMAKE_CURRENT_LIST_DIR}/pannello_ubsan.cpp
    ${PROJECT_SOURCE_DIR}/src/widgets/Widgets.h ${PROJECT_SOURCE_DIR}/src/widgets/Widgets.cpp
    ${PROJECT_SOURCE_DIR}/src/widgets/Conventions.h ${PROJECT_SOURCE_DIR}/src/widgets/Conventions.cpp
    ${PROJECT_SOURCE_DIR}/src/widgets/Accessibilita.h ${PROJECT_SOURCE_DIR}/src/widgets/Accessibilita.cpp
    ${PROJECT_SOURCE_DIR}/src/widgets/KeyFilter.h ${PROJECT_SOURCE_DIR}/src/widgets/KeyFilter.cpp
)
target_include_directories(tst_gui_pannello_ubsan PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(tst_gui_pannello_ubsan PRIVATE ornelta_config Qt6::Widgets Qt6::Test)
target_compile_options(tst_gui_pannello_ubsan PRIVATE ${ornelta_ubsan})
target_link_options(tst_gui_pannello_ubsan PRIVATE ${ornelta_ubsan})
ornelta_prova(tst_gui_pannello_ubsan)
add_test(NAME tst_gui_pannello_ubsan COMMAND tst_gui_pannello_ubsan)
set_tests_properties(tst_gui_pannello_ubsan PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    TIMEOUT 300)

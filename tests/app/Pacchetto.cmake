# The tests that start the real program as a process of its own, and those that unpack and run the Debian package.
# The package is built once, by a test that the package tests depend on (scripts/package builds the same file).
foreach(name tst_programmareale tst_pacchetto)
    target_sources(${name} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Processi.h ${CMAKE_CURRENT_LIST_DIR}/Processi.cpp)
    target_compile_definitions(${name} PRIVATE ORNELTA_VERSIONE_ATTESA="${PROJECT_VERSION}")
endforeach()

target_compile_definitions(tst_programmareale PRIVATE ORNELTA_PROGRAMMA="$<TARGET_FILE:ornelta>")
add_dependencies(tst_programmareale ornelta)

add_test(NAME pacchetto_deb
    COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${PROJECT_BINARY_DIR}/CPackConfig.cmake -B ${PROJECT_BINARY_DIR}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
set_tests_properties(pacchetto_deb PROPERTIES FIXTURES_SETUP pacchetto TIMEOUT 300)
set_tests_properties(tst_pacchetto PROPERTIES FIXTURES_REQUIRED pacchetto)
target_compile_definitions(tst_pacchetto PRIVATE ORNELTA_DEB="${ORNELTA_DEB}"
    ORNELTA_PASSWORD="${ORNELTA_PASSWORD_INIZIALE}")
target_sources(tst_pacchetto PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Dipendenze.h ${CMAKE_CURRENT_LIST_DIR}/Dipendenze.cpp)
add_dependencies(tst_pacchetto ornelta ornelta_guida_pdf ornelta_documenti)

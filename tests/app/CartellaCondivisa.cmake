# The test on real shared folders (a GlusterFS server in a network namespace, two sshfs mounts) drives workstations
# in child processes. Its servers and mounts live in one folder of the build; a cleanup test stops them and removes
# that folder even when the test itself was ended early (a time-out, a crash).
set(ORNELTA_CARTELLE_DI_RETE ${PROJECT_BINARY_DIR}/cartelle_di_rete)
target_sources(tst_gui_cartellacondivisa PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Postazione.h
    ${CMAKE_CURRENT_LIST_DIR}/Postazione.cpp ${CMAKE_CURRENT_LIST_DIR}/Processi.h ${CMAKE_CURRENT_LIST_DIR}/Processi.cpp)
target_compile_definitions(tst_gui_cartellacondivisa PRIVATE
    ORNELTA_CARTELLE_DI_RETE="${ORNELTA_CARTELLE_DI_RETE}" ORNELTA_PROGRAMMA="$<TARGET_FILE:ornelta>")
# The start-up on a share that is not mounted runs the real program.
add_dependencies(tst_gui_cartellacondivisa ornelta)
add_test(NAME cartelle_di_rete_ferma
    COMMAND sh -c "'${CMAKE_CURRENT_LIST_DIR}/cartelle_di_rete.sh' ferma '${ORNELTA_CARTELLE_DI_RETE}/glusterfs' && '${CMAKE_CURRENT_LIST_DIR}/cartelle_di_rete.sh' ferma '${ORNELTA_CARTELLE_DI_RETE}/sshfs' && rm -rf '${ORNELTA_CARTELLE_DI_RETE}'")
set_tests_properties(cartelle_di_rete_ferma PROPERTIES FIXTURES_CLEANUP cartelle_di_rete)
set_tests_properties(tst_gui_cartellacondivisa PROPERTIES FIXTURES_REQUIRED cartelle_di_rete)

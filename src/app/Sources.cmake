target_sources(ornelta_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Cartelle.h ${CMAKE_CURRENT_LIST_DIR}/Cartelle.cpp
)
target_sources(ornelta_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Programma.h ${CMAKE_CURRENT_LIST_DIR}/Programma.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Applicazione.h ${CMAKE_CURRENT_LIST_DIR}/Applicazione.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Aspetto.h ${CMAKE_CURRENT_LIST_DIR}/Aspetto.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Avvio.h ${CMAKE_CURRENT_LIST_DIR}/Avvio.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CartellaCondivisa.h ${CMAKE_CURRENT_LIST_DIR}/CartellaCondivisa.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IstanzaUnica.h ${CMAKE_CURRENT_LIST_DIR}/IstanzaUnica.cpp
)
# The local socket through which a second start finds the running program.
target_link_libraries(ornelta_ui PUBLIC Qt6::Network)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/Applicazione.cpp ${CMAKE_CURRENT_LIST_DIR}/Cartelle.cpp
    PROPERTIES COMPILE_DEFINITIONS ORNELTA_VERSION="${PROJECT_VERSION}")

target_sources(ornelta_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/OrarioPasti.h ${CMAKE_CURRENT_LIST_DIR}/OrarioPasti.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Tavoli.h ${CMAKE_CURRENT_LIST_DIR}/Tavoli.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ImpostazioniSala.h ${CMAKE_CURRENT_LIST_DIR}/ImpostazioniSala.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileSala.h ${CMAKE_CURRENT_LIST_DIR}/FileSala.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Giornata.h ${CMAKE_CURRENT_LIST_DIR}/Giornata.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TavoliLiberi.h ${CMAKE_CURRENT_LIST_DIR}/TavoliLiberi.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Capienza.h ${CMAKE_CURRENT_LIST_DIR}/Capienza.cpp
)
target_sources(ornelta_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Sala.h ${CMAKE_CURRENT_LIST_DIR}/Sala.cpp
)

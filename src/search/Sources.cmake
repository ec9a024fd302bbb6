target_sources(ornelta_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/RigaRiepilogo.h ${CMAKE_CURRENT_LIST_DIR}/RigaRiepilogo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Ricerca.h ${CMAKE_CURRENT_LIST_DIR}/Ricerca.cpp
)
target_sources(ornelta_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/LineList.h ${CMAKE_CURRENT_LIST_DIR}/LineList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TrovaPrenotazioni.h ${CMAKE_CURRENT_LIST_DIR}/TrovaPrenotazioni.cpp
)

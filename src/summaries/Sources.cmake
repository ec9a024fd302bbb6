target_sources(ornelta_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Selezione.h ${CMAKE_CURRENT_LIST_DIR}/Selezione.cpp
)
target_sources(ornelta_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CalendarioServizi.h ${CMAKE_CURRENT_LIST_DIR}/CalendarioServizi.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Riepilogo.h ${CMAKE_CURRENT_LIST_DIR}/Riepilogo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RiepAnnuale.h ${CMAKE_CURRENT_LIST_DIR}/RiepAnnuale.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RiepGiornaliero.h ${CMAKE_CURRENT_LIST_DIR}/RiepGiornaliero.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RiepMensile.h ${CMAKE_CURRENT_LIST_DIR}/RiepMensile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RiepIntervallo.h ${CMAKE_CURRENT_LIST_DIR}/RiepIntervallo.cpp
)

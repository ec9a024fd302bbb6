target_sources(ornelta_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Scheda.h ${CMAKE_CURRENT_LIST_DIR}/Scheda.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Stati.h ${CMAKE_CURRENT_LIST_DIR}/Stati.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Archivio.h ${CMAKE_CURRENT_LIST_DIR}/Archivio.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CopiaSicurezza.h ${CMAKE_CURRENT_LIST_DIR}/CopiaSicurezza.cpp
)

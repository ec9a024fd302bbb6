target_sources(ornelta_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/TabellaEsportazione.h ${CMAKE_CURRENT_LIST_DIR}/TabellaEsportazione.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EsportaExcel.h ${CMAKE_CURRENT_LIST_DIR}/EsportaExcel.cpp
)
target_sources(ornelta_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ModelloEsportazione.h ${CMAKE_CURRENT_LIST_DIR}/ModelloEsportazione.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExpPrenotazioni.h ${CMAKE_CURRENT_LIST_DIR}/ExpPrenotazioni.cpp
)

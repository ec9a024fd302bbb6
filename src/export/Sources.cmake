target_sources(ornelta_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ExpPrenotazioni.h ${CMAKE_CURRENT_LIST_DIR}/ExpPrenotazioni.cpp
)

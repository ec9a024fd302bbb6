target_sources(ornelta_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/OrarioPasti.h ${CMAKE_CURRENT_LIST_DIR}/OrarioPasti.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Tavoli.h ${CMAKE_CURRENT_LIST_DIR}/Tavoli.cpp
)

target_sources(ornelta_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Coperti.h ${CMAKE_CURRENT_LIST_DIR}/Coperti.cpp
)

target_sources(ornelta_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ClienteNoto.h ${CMAKE_CURRENT_LIST_DIR}/ClienteNoto.cpp
)

target_sources(ornelta_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/HelpTexts.h ${CMAKE_CURRENT_LIST_DIR}/HelpTexts.cpp
)
target_sources(ornelta_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Guida.h ${CMAKE_CURRENT_LIST_DIR}/Guida.cpp
)

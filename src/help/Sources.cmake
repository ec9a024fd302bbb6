target_sources(ornelta_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/HelpTexts.h ${CMAKE_CURRENT_LIST_DIR}/HelpTexts.cpp
)
target_sources(ornelta_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Collegamento.h ${CMAKE_CURRENT_LIST_DIR}/Collegamento.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Guida.h ${CMAKE_CURRENT_LIST_DIR}/Guida.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Info.h ${CMAKE_CURRENT_LIST_DIR}/Info.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Splash.h ${CMAKE_CURRENT_LIST_DIR}/Splash.cpp
)

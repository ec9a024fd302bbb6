target_sources(ornelta_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CelleCompatte.h ${CMAKE_CURRENT_LIST_DIR}/CelleCompatte.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Clock.h
    ${CMAKE_CURRENT_LIST_DIR}/Cp1252.h ${CMAKE_CURRENT_LIST_DIR}/Cp1252.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Helpers.h ${CMAKE_CURRENT_LIST_DIR}/Helpers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MailTo.h ${CMAKE_CURRENT_LIST_DIR}/MailTo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NumeriC.h ${CMAKE_CURRENT_LIST_DIR}/NumeriC.cpp
)
target_sources(ornelta_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/OpenURL.h ${CMAKE_CURRENT_LIST_DIR}/OpenURL.cpp
)

target_sources(ornelta_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Crypt.h ${CMAKE_CURRENT_LIST_DIR}/Crypt.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PasswordStore.h ${CMAKE_CURRENT_LIST_DIR}/PasswordStore.cpp
)
target_sources(ornelta_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Password.h ${CMAKE_CURRENT_LIST_DIR}/Password.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CambiaPassword.h ${CMAKE_CURRENT_LIST_DIR}/CambiaPassword.cpp
)

# The password of a new installation's store: written beside the program by the build, and into the data folder
# by an installed program at its first start.
set(ORNELTA_PASSWORD_INIZIALE "pergolamirtosa" CACHE STRING "Password of the store of a new installation")

target_sources(ornelta_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Crypt.h ${CMAKE_CURRENT_LIST_DIR}/Crypt.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PasswordStore.h ${CMAKE_CURRENT_LIST_DIR}/PasswordStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PasswordIniziale.h ${CMAKE_CURRENT_LIST_DIR}/PasswordIniziale.cpp
)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/PasswordIniziale.cpp PROPERTIES
    COMPILE_DEFINITIONS "ORNELTA_PASSWORD_INIZIALE=\"${ORNELTA_PASSWORD_INIZIALE}\"")
target_sources(ornelta_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Attesa.h
    ${CMAKE_CURRENT_LIST_DIR}/Password.h ${CMAKE_CURRENT_LIST_DIR}/Password.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CambiaPassword.h ${CMAKE_CURRENT_LIST_DIR}/CambiaPassword.cpp
)

# The initial password store goes beside the program only when none is there: the tool itself checks, so a
# rebuild never replaces a changed password. The installed program has no store of its own: it creates one in its
# data folder at the first start.
add_executable(ornelta_creapassword ${CMAKE_CURRENT_LIST_DIR}/CreaPassword.cpp)
target_link_libraries(ornelta_creapassword PRIVATE ornelta_core)
add_custom_target(ornelta_password_store ALL
    COMMAND ornelta_creapassword ${PROJECT_BINARY_DIR}/bin
    COMMENT "Initial password store (only where none exists)"
    VERBATIM)

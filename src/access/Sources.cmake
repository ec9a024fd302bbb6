target_sources(ornelta_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Crypt.h ${CMAKE_CURRENT_LIST_DIR}/Crypt.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PasswordStore.h ${CMAKE_CURRENT_LIST_DIR}/PasswordStore.cpp
)
target_sources(ornelta_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Attesa.h
    ${CMAKE_CURRENT_LIST_DIR}/Password.h ${CMAKE_CURRENT_LIST_DIR}/Password.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CambiaPassword.h ${CMAKE_CURRENT_LIST_DIR}/CambiaPassword.cpp
)

# The initial password store goes beside the program only when none is there: the tool itself checks, so a
# rebuild or a reinstall never replaces a changed password.
add_executable(ornelta_creapassword ${CMAKE_CURRENT_LIST_DIR}/CreaPassword.cpp)
target_link_libraries(ornelta_creapassword PRIVATE ornelta_core)
add_custom_target(ornelta_password_store ALL
    COMMAND ornelta_creapassword ${PROJECT_BINARY_DIR}/bin
    COMMENT "Initial password store (only where none exists)"
    VERBATIM)
install(CODE "execute_process(COMMAND \"$<TARGET_FILE:ornelta_creapassword>\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\" COMMAND_ERROR_IS_FATAL ANY)")

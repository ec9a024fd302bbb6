target_sources(ornelta_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/HelpTexts.h ${CMAKE_CURRENT_LIST_DIR}/HelpTexts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TastiRapidi.h ${CMAKE_CURRENT_LIST_DIR}/TastiRapidi.cpp
)
target_sources(ornelta_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Collegamento.h ${CMAKE_CURRENT_LIST_DIR}/Collegamento.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Guida.h ${CMAKE_CURRENT_LIST_DIR}/Guida.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Info.h ${CMAKE_CURRENT_LIST_DIR}/Info.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Splash.h ${CMAKE_CURRENT_LIST_DIR}/Splash.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GuidaPdf.h ${CMAKE_CURRENT_LIST_DIR}/GuidaPdf.cpp
)

# The user guide is written at build time beside the program, from the same texts as the help window.
add_executable(ornelta_guida ${CMAKE_CURRENT_LIST_DIR}/GeneraGuida.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GuidaPdf.h ${CMAKE_CURRENT_LIST_DIR}/GuidaPdf.cpp)
target_link_libraries(ornelta_guida PRIVATE ornelta_core Qt6::Gui)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/bin/Guida.pdf
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/bin
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:ornelta_guida> ${PROJECT_BINARY_DIR}/bin/Guida.pdf
    DEPENDS ornelta_guida
    COMMENT "Guida.pdf"
    VERBATIM)
add_custom_target(ornelta_guida_pdf ALL DEPENDS ${PROJECT_BINARY_DIR}/bin/Guida.pdf)
# Installed with the program's other read-only files, which it looks for in ../share/ornelta.
install(FILES ${PROJECT_BINARY_DIR}/bin/Guida.pdf DESTINATION ${CMAKE_INSTALL_DATADIR}/ornelta)

target_sources(ornelta_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Clock.h
    ${CMAKE_CURRENT_LIST_DIR}/CelleCompatte.h ${CMAKE_CURRENT_LIST_DIR}/CelleCompatte.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Cp1252.h ${CMAKE_CURRENT_LIST_DIR}/Cp1252.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileSistema.h ${CMAKE_CURRENT_LIST_DIR}/FileSistema.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Helpers.h ${CMAKE_CURRENT_LIST_DIR}/Helpers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeyFilter.h ${CMAKE_CURRENT_LIST_DIR}/KeyFilter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MailTo.h ${CMAKE_CURRENT_LIST_DIR}/MailTo.cpp
)
target_sources(ornelta_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Dialogs.h ${CMAKE_CURRENT_LIST_DIR}/Dialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OpenURL.h ${CMAKE_CURRENT_LIST_DIR}/OpenURL.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Servizi.h
    ${CMAKE_CURRENT_LIST_DIR}/Finestre.h
    ${CMAKE_CURRENT_LIST_DIR}/Conventions.h ${CMAKE_CURRENT_LIST_DIR}/Conventions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Widgets.h ${CMAKE_CURRENT_LIST_DIR}/Widgets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LineList.h ${CMAKE_CURRENT_LIST_DIR}/LineList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LavoroConAvanzamento.h ${CMAKE_CURRENT_LIST_DIR}/LavoroConAvanzamento.cpp
)

target_sources(ornelta_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CartellaDati.h ${CMAKE_CURRENT_LIST_DIR}/CartellaDati.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Clock.h
    ${CMAKE_CURRENT_LIST_DIR}/CelleCompatte.h ${CMAKE_CURRENT_LIST_DIR}/CelleCompatte.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Cp1252.h ${CMAKE_CURRENT_LIST_DIR}/Cp1252.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileSistema.h ${CMAKE_CURRENT_LIST_DIR}/FileSistema.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Cartella.h ${CMAKE_CURRENT_LIST_DIR}/Cartella.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CartellaPrivata.h ${CMAKE_CURRENT_LIST_DIR}/CartellaPrivata.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileTemporaneo.h ${CMAKE_CURRENT_LIST_DIR}/FileTemporaneo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MotivoErrore.h ${CMAKE_CURRENT_LIST_DIR}/MotivoErrore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PuntiDiProva.h ${CMAKE_CURRENT_LIST_DIR}/PuntiDiProva.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TipoFileSistema.h ${CMAKE_CURRENT_LIST_DIR}/TipoFileSistema.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Helpers.h ${CMAKE_CURRENT_LIST_DIR}/Helpers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeyFilter.h ${CMAKE_CURRENT_LIST_DIR}/KeyFilter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MailTo.h ${CMAKE_CURRENT_LIST_DIR}/MailTo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NumeriC.h ${CMAKE_CURRENT_LIST_DIR}/NumeriC.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresidioCartella.h ${CMAKE_CURRENT_LIST_DIR}/PresidioCartella.cpp
)
target_sources(ornelta_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CursoreAttesa.h ${CMAKE_CURRENT_LIST_DIR}/CursoreAttesa.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Dialogs.h ${CMAKE_CURRENT_LIST_DIR}/Dialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OpenURL.h ${CMAKE_CURRENT_LIST_DIR}/OpenURL.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Servizi.h
    ${CMAKE_CURRENT_LIST_DIR}/Finestre.h
    ${CMAKE_CURRENT_LIST_DIR}/Conventions.h ${CMAKE_CURRENT_LIST_DIR}/Conventions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Widgets.h ${CMAKE_CURRENT_LIST_DIR}/Widgets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LineList.h ${CMAKE_CURRENT_LIST_DIR}/LineList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LavoroConAvanzamento.h ${CMAKE_CURRENT_LIST_DIR}/LavoroConAvanzamento.cpp
)

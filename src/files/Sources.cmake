target_sources(ornelta_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AttesaCartella.h ${CMAKE_CURRENT_LIST_DIR}/AttesaCartella.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Cartella.h ${CMAKE_CURRENT_LIST_DIR}/Cartella.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CartellaDati.h ${CMAKE_CURRENT_LIST_DIR}/CartellaDati.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CartellaPrivata.h ${CMAKE_CURRENT_LIST_DIR}/CartellaPrivata.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileNellaCartella.h ${CMAKE_CURRENT_LIST_DIR}/FileNellaCartella.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileSistema.h ${CMAKE_CURRENT_LIST_DIR}/FileSistema.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileTemporaneo.h ${CMAKE_CURRENT_LIST_DIR}/FileTemporaneo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MontaggiAttesi.h ${CMAKE_CURRENT_LIST_DIR}/MontaggiAttesi.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MotivoErrore.h ${CMAKE_CURRENT_LIST_DIR}/MotivoErrore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresidioCartella.h ${CMAKE_CURRENT_LIST_DIR}/PresidioCartella.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PuntiDiProva.h ${CMAKE_CURRENT_LIST_DIR}/PuntiDiProva.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TipoFileSistema.h ${CMAKE_CURRENT_LIST_DIR}/TipoFileSistema.cpp
)

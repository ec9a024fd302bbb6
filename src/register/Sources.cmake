target_sources(ornelta_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Salvataggio.h ${CMAKE_CURRENT_LIST_DIR}/Salvataggio.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Navigazione.h ${CMAKE_CURRENT_LIST_DIR}/Navigazione.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Sovrascrittura.h ${CMAKE_CURRENT_LIST_DIR}/Sovrascrittura.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConfermaEmail.h ${CMAKE_CURRENT_LIST_DIR}/ConfermaEmail.cpp
)
target_sources(ornelta_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Prenotazioni.h ${CMAKE_CURRENT_LIST_DIR}/Prenotazioni.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PrenotazioniForm.cpp
)

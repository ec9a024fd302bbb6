target_sources(ornelta_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ConfrontoCliente.h ${CMAKE_CURRENT_LIST_DIR}/ConfrontoCliente.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ClienteNoto.h ${CMAKE_CURRENT_LIST_DIR}/ClienteNoto.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PrenotazioniCliente.h ${CMAKE_CURRENT_LIST_DIR}/PrenotazioniCliente.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Riscritture.h ${CMAKE_CURRENT_LIST_DIR}/Riscritture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Anonimizzazione.h ${CMAKE_CURRENT_LIST_DIR}/Anonimizzazione.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Conservazione.h ${CMAKE_CURRENT_LIST_DIR}/Conservazione.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RegistroTrattamenti.h ${CMAKE_CURRENT_LIST_DIR}/RegistroTrattamenti.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EsportaCliente.h ${CMAKE_CURRENT_LIST_DIR}/EsportaCliente.cpp
)
target_sources(ornelta_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ReportCliente.h ${CMAKE_CURRENT_LIST_DIR}/ReportCliente.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DatiCliente.h ${CMAKE_CURRENT_LIST_DIR}/DatiCliente.cpp
)

target_sources(ornelta_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Coperti.h ${CMAKE_CURRENT_LIST_DIR}/Coperti.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ElencoServizio.h ${CMAKE_CURRENT_LIST_DIR}/ElencoServizio.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RiepilogoServizio.h ${CMAKE_CURRENT_LIST_DIR}/RiepilogoServizio.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SegnaStato.h ${CMAKE_CURRENT_LIST_DIR}/SegnaStato.cpp
)
target_sources(ornelta_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/FogliServizio.h ${CMAKE_CURRENT_LIST_DIR}/FogliServizio.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ModelloServizio.h ${CMAKE_CURRENT_LIST_DIR}/ModelloServizio.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Servizio.h ${CMAKE_CURRENT_LIST_DIR}/Servizio.cpp
)

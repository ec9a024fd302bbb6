target_sources(ornelta_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Coperti.h ${CMAKE_CURRENT_LIST_DIR}/Coperti.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ElencoServizio.h ${CMAKE_CURRENT_LIST_DIR}/ElencoServizio.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RiepilogoServizio.h ${CMAKE_CURRENT_LIST_DIR}/RiepilogoServizio.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SegnaStato.h ${CMAKE_CURRENT_LIST_DIR}/SegnaStato.cpp
)

# What a key does in a field is logic without a window, so the core holds it and its tests need no window.
target_sources(ornelta_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/KeyFilter.h ${CMAKE_CURRENT_LIST_DIR}/KeyFilter.cpp
)
target_sources(ornelta_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Accessibilita.h ${CMAKE_CURRENT_LIST_DIR}/Accessibilita.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Conventions.h ${CMAKE_CURRENT_LIST_DIR}/Conventions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Dialogs.h ${CMAKE_CURRENT_LIST_DIR}/Dialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Finestre.h
    ${CMAKE_CURRENT_LIST_DIR}/IndicatoreAttesa.h ${CMAKE_CURRENT_LIST_DIR}/IndicatoreAttesa.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LavoroConAvanzamento.h ${CMAKE_CURRENT_LIST_DIR}/LavoroConAvanzamento.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LetturaInSottofondo.h ${CMAKE_CURRENT_LIST_DIR}/LetturaInSottofondo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Servizi.h
    ${CMAKE_CURRENT_LIST_DIR}/Widgets.h ${CMAKE_CURRENT_LIST_DIR}/Widgets.cpp
)

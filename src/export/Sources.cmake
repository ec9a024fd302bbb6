target_sources(ornelta_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/TabellaEsportazione.h ${CMAKE_CURRENT_LIST_DIR}/TabellaEsportazione.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EsportaExcel.h ${CMAKE_CURRENT_LIST_DIR}/EsportaExcel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ValoreCella.h ${CMAKE_CURRENT_LIST_DIR}/ValoreCella.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EsportaXlsx.h ${CMAKE_CURRENT_LIST_DIR}/EsportaXlsx.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EsportaFogli.h ${CMAKE_CURRENT_LIST_DIR}/EsportaFogli.cpp
)
# The workbook writer, and zlib to read the written sheet back. GLOBAL: the core's users elsewhere link them too.
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET GLOBAL xlsxwriter)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET GLOBAL zlib)
target_link_libraries(ornelta_core PRIVATE PkgConfig::XLSXWRITER PkgConfig::ZLIB)
target_sources(ornelta_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ModelloEsportazione.h ${CMAKE_CURRENT_LIST_DIR}/ModelloEsportazione.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExpPrenotazioni.h ${CMAKE_CURRENT_LIST_DIR}/ExpPrenotazioni.cpp
)

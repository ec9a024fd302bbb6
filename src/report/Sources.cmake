target_sources(ornelta_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/PrintService.h
    ${CMAKE_CURRENT_LIST_DIR}/QtPrintService.h ${CMAKE_CURRENT_LIST_DIR}/QtPrintService.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PreviewWindow.h ${CMAKE_CURRENT_LIST_DIR}/PreviewWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Report.h ${CMAKE_CURRENT_LIST_DIR}/Report.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportFonts.h ${CMAKE_CURRENT_LIST_DIR}/ReportFonts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ListReport.h ${CMAKE_CURRENT_LIST_DIR}/ListReport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SheetReport.h ${CMAKE_CURRENT_LIST_DIR}/SheetReport.cpp
)

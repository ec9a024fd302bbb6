#pragma once

#include <QDialog>
#include <QPrinter>
#include <functional>

class QComboBox;
class QPrintPreviewWidget;
class Report;

// The modal preview of a prepared report: the pages at 100 %, and only printing, the zoom (page width, whole page,
// zoom factor), full screen and closing. The pages cannot be edited.
class PreviewWindow final : public QDialog {
    Q_OBJECT
public:
    // `print` shows the print dialog for the report, over the given window.
    PreviewWindow(const Report& report, std::function<void(QWidget*)> print, QWidget* parent = nullptr);
    ~PreviewWindow() override;
    Q_DISABLE_COPY_MOVE(PreviewWindow)

    QPrintPreviewWidget* pages() const { return m_view; }

private:
    void addTools();
    void applyZoomText();
    void showZoom();
    void toggleFullScreen();

    const Report& m_report;
    std::function<void(QWidget*)> m_print;
    QPrinter m_printer;
    QPrintPreviewWidget* m_view;
    QComboBox* m_zoom = nullptr;
};

#pragma once

#include "platform/reports/ReportContent.h"
#include "platform/reports/ReportHeader.h"

#include <QWidget>

#include <memory>

class QPrinter;
class QPrintPreviewWidget;

namespace platform::reports {

class ReportRenderer;

// The window "Visualizando Relatório" of one report run: a print preview of its pages, with
// printing through the print dialog and saving as PDF through the save dialog. Each run gets a
// window of its own that deletes itself when the user closes it (Esc closes it too).
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    ReportPreview(std::unique_ptr<ReportContent> content, ReportHeader header, QWidget* parent = nullptr);
    ~ReportPreview() override;

    static QString caption() { return QStringLiteral("Visualizando Relatório"); }

    int pageCount() const;
    const ReportContent& content() const { return *m_content; }
    const ReportRenderer& renderer() const { return *m_renderer; }
    QPrintPreviewWidget* viewer() const { return m_viewer; }

    // The viewer's zoom as the callers give it: 1 fits the page width, 2 the whole page, larger
    // numbers are percentages. 0 until a zoom was set.
    void setZoomLevel(int level);
    int zoomLevel() const { return m_zoomLevel; }

    // Prints every page on the printer given. False, after telling the user, when the printer
    // could not start or finish: nothing counts as printed then.
    [[nodiscard]] bool printOn(QPrinter& printer) const;

    // The print button: the print dialog on a high-resolution printer, then the pages.
    void printWithDialog();
    // "Salvar PDF": the save dialog, then the PDF written to the chosen file.
    void savePdf();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintRequested(QPrinter* printer) const;
    QString documentName() const;

    std::unique_ptr<ReportContent> m_content;
    std::unique_ptr<ReportRenderer> m_renderer;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget* m_viewer = nullptr;
    int m_zoomLevel = 0;
};

} // namespace platform::reports

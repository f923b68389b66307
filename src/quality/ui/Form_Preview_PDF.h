#pragma once

#include "platform/widgets/FormBase.h"

class QPdfDocument;
class QPdfView;

namespace desk {
class WindowRegistry;
}

namespace quality {

// Shows a PDF file that another window has just written. One instance, a child of the main
// window with no menu entry; the view always fills the window.
class Form_Preview_PDF : public platform::FormBase {
    Q_OBJECT
public:
    static inline const QString kName = QStringLiteral("Form_Preview_PDF");

    explicit Form_Preview_PDF(QWidget* parent = nullptr);

    // Loads the file and maximises the window, which keeps its place among the windows. A file
    // that is missing or is no PDF gets a message naming it; an empty path shows nothing.
    void Abre_PDF(const QString& caminho);

    // The viewer's single instance among the caller's windows (created and shown on first use,
    // otherwise left where it is) with the file loaded.
    static Form_Preview_PDF* show(QWidget* caller, const QString& caminho,
                                  desk::WindowRegistry* registry = nullptr);

    [[nodiscard]] QPdfDocument* document() const { return m_document; }

    // Opens at a readable size before it is maximised.
    [[nodiscard]] QSize sizeHint() const override { return {800, 600}; }

private:
    QPdfDocument* m_document;
    QPdfView* m_view;
};

} // namespace quality

#pragma once

#include <QStringList>
#include <QWidget>

namespace platform {
class ComboBox;
}

namespace invoicing {

// The "Cabeçalho" page of the invoice window: identification, participant and transport
// boxes, the header save button and the cancelled and returned marks. It builds the controls
// and fills the fixed code lists; the window reads and writes them by name.
class InvoiceHeaderFrame : public QWidget {
    Q_OBJECT
public:
    explicit InvoiceHeaderFrame(QWidget* parent = nullptr);

    // LOAD_COMBO_SEM_DADOS_NO_BANCO: the header lists kept in the program, in their order.
    void LOAD_COMBO_SEM_DADOS_NO_BANCO();

private:
    platform::ComboBox* combo(const QString& objectName) const;

    QWidget* buildIdentification();
    QWidget* buildParticipant();
    QWidget* buildTransport();
};

} // namespace invoicing

#pragma once

#include "finance/BoletoInput.h"

#include <QHash>
#include <QTabWidget>

class QCheckBox;
class QGridLayout;
class QLineEdit;

namespace platform {
class ComboBox;
class RowReader;
} // namespace platform

namespace finance {

// The editing tab "GERAL" of the slip window: the slip's boxes, the payer and guarantor
// picks and the cascading bank, account and agreement combos. Only a pick from a list sets
// an identifier; typed text never does, and emptying a box forgets what depends on it.
class BoletoEditTab : public QTabWidget {
    Q_OBJECT
public:
    explicit BoletoEditTab(QWidget* parent = nullptr);

    // Fills the payer, guarantor and bank lists (the window's load).
    void loadLists();
    void LIMPA_TEXT_BOLETO();
    // Shows a stored slip, its names and the lists of its bank and account.
    void show(const platform::RowReader& row);
    // The boxes and picks as the save takes them.
    [[nodiscard]] BoletoInput input() const;

    [[nodiscard]] QLineEdit* nossoNumero() const { return m_nossoNumero; }
    [[nodiscard]] QLineEdit* dtEmissao() const { return m_dtEmissao; }
    [[nodiscard]] platform::ComboBox* codJuros() const { return m_codJuros; }

private:
    platform::ComboBox* addCombo(const QString& objectName, const QString& label, const QStringList& entries = {});
    QLineEdit* addBox(const QString& objectName, const QString& label, int maxLength = 0);
    void place(const QString& label, QWidget* control);
    void bind(const QString& column, QWidget* control);

    void cbo_Participante_Click(int index);
    void cbo_Avalista_Click(int index);
    void bankPicked(qint64 idBanco);
    void cbo_Banco_Click(int index);
    void cbo_CodBanco_Click(int index);
    void bankTextChanged();
    void accountPicked(qint64 idConta);
    void cbo_CC_Click(int index);
    void cbo_ContaApelido_Click(int index);
    void accountTextChanged();
    void cbo_Convenio_Click(int index);
    void emptyAccounts();

    QGridLayout* m_grid;
    int m_placed = 0;
    QHash<QString, QWidget*> m_columns; // the box of each text, amount and date column
    platform::ComboBox* m_participante;
    platform::ComboBox* m_avalista;
    platform::ComboBox* m_banco;
    platform::ComboBox* m_codBanco;
    platform::ComboBox* m_cc;
    platform::ComboBox* m_contaApelido;
    platform::ComboBox* m_convenio;
    platform::ComboBox* m_codJuros = nullptr;
    QLineEdit* m_nossoNumero = nullptr;
    QLineEdit* m_dtEmissao = nullptr;
    QCheckBox* m_aceite;

    qint64 m_idSacado = 0;
    qint64 m_idAvalista = 0;
    qint64 m_idBanco = 0;
    qint64 m_idConta = 0;
    qint64 m_idConvenio = 0;
};

} // namespace finance

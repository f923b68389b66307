#pragma once

#include "common/ui/RegisterFrame.h"

class QCheckBox;
class QLineEdit;

namespace platform {
class ComboBox;
}

namespace invoicing {

// The invoice models of the logged company (NOTA_FISCAL_SAIDA_MODELOS): named sets of header
// defaults a new invoice is created from, one of them the company's default. Ticking the
// default box clears the company's other default in the same save; other companies' models
// are never read or written here.
class Form_ParametrizaNFe : public common::RegisterFrame {
    Q_OBJECT
public:
    explicit Form_ParametrizaNFe(QWidget* parent = nullptr);

    // The payment terms and the default CFOP the panel holds; 0 for none.
    [[nodiscard]] qint64 idFormaPgtoModelo() const { return m_idFormaPgtoModelo; }
    [[nodiscard]] qint64 idCfopPadraoModelo() const { return m_idCfopPadraoModelo; }

protected:
    std::vector<platform::ListRow> listRows() override;
    bool validate() override;
    void saveRelated(platform::Database& db, qint64 key, bool inserted) override;

private:
    void buildList();
    void buildEditFrame();
    void loadCombos();
    platform::ComboBox* addListCombo(const QString& column, const QString& objectName, const QString& label,
                                     const QStringList& items);
    platform::ComboBox* addReferenceCombo(const QString& column, const QString& objectName, const QString& label, qint64& id,
                                          std::function<QString(qint64)> text);
    QLineEdit* addPlainBox(const QString& column, const QString& objectName, const QString& label);

    QLineEdit* m_nome = nullptr;
    platform::ComboBox* m_natureza = nullptr;
    platform::ComboBox* m_serie = nullptr;
    platform::ComboBox* m_formaPgto = nullptr;
    platform::ComboBox* m_cfop = nullptr;
    QCheckBox* m_padrao = nullptr;
    qint64 m_idFormaPgtoModelo = 0;
    qint64 m_idCfopPadraoModelo = 0;
};

} // namespace invoicing

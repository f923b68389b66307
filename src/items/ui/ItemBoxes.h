#pragma once

#include "items/ItemTypedValues.h"
#include "platform/data/Database.h"
#include "platform/text/Decimal.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace platform {
class ComboBox;
class RowReader;
class WorkedOut;
}

namespace items {

// The item's own controls in the item window and their ITEM columns: the boxes of the item
// area, those of the "Comercial / Tributos" tab and the notes. It keeps the six identifiers
// chosen in the lookup combos, fills the NCM and IPI rate from the NCM table and recomputes
// the sale value.
class ItemBoxes : public QObject {
    Q_OBJECT
public:
    // The controls are created on the three pages, owned by them.
    ItemBoxes(QWidget* itemArea, QWidget* commercialPage, QWidget* notesPage);

    // Fills the lists of the lookup combos, once when the window loads.
    void fillCombos();

    // LIMPA_TEXT_ITEM: empties every box and forgets the six identifiers.
    void LIMPA_TEXT_ITEM();
    // CARREGA_ITEM_EDITANDO: shows a stored item row.
    void CARREGA_ITEM_EDITANDO(const platform::RowReader& row);
    // The new-item proposals: registration date and currency.
    void proposeNew(const QString& dataCadastro);

    // Only for a new item, the commercial description and code are copied into the internal
    // ones as they are typed.
    void setCopyCommercialTexts(bool copy) { m_copyCommercial = copy; }

    [[nodiscard]] QString descricaoInterna() const;

    // The save's first checks (itemSaveProblem); empty when they pass.
    [[nodiscard]] QString saveProblem() const;
    // The columns SALVAR_ITEM writes (without the audit columns), or nothing with the reason
    // in problem when a box holds what its column cannot take (itemColumnValues).
    [[nodiscard]] std::optional<platform::ColumnValues> columnValues(QString& problem) const;

    // cbo_NCM left: the NCM of the typed code, its IPI rate and alias, or the not-found message.
    void cbo_NCM_LostFocus();
    // txt_MarkUp left, or the structure price changed: the sale value.
    void recomputeSaleValue();

    [[nodiscard]] qint64 ID_NCM_SEL() const { return m_idNcm; }

private:
    struct Reference {
        platform::ComboBox* combo = nullptr;
        qint64 id = 0;
    };

    [[nodiscard]] ItemTexts texts() const;
    QLineEdit* lineEdit(QWidget* parent, const char* name);
    platform::ComboBox* combo(QWidget* parent, const char* name);
    QCheckBox* check(QWidget* parent, const char* name, const QString& caption);
    void buildItemArea(QWidget* area);
    void buildCommercialPage(QWidget* page);
    void connectReference(Reference& reference);
    void cbo_ncm_alias_Click();
    void ncmTextChanged(platform::ComboBox* emptied, const QString& text);
    bool lookUpNcm(const std::function<void(platform::Database&)>& lookup);
    void showIpiRate(const platform::Decimal& rate);
    void showOtherNcmBox(platform::ComboBox* box, const QString& text);
    void showReference(Reference& reference, qint64 id, const QString& text);

    QLineEdit* m_txtDescricaoInterna;
    QLineEdit* m_txtDesenhoInterno;
    QLineEdit* m_txtRevisaoDesenho;
    QLineEdit* m_txtDescricaoComercial;
    QLineEdit* m_txtDesenhoComercial;
    platform::ComboBox* m_cboStatus;
    QLineEdit* m_txtAltura;
    QLineEdit* m_txtLargura;
    QLineEdit* m_txtProfundidade;
    QLineEdit* m_txtDiametroInterno;
    QLineEdit* m_txtDiametroExterno;
    platform::ComboBox* m_cboNcm;
    platform::ComboBox* m_cboNcmAlias;
    QLineEdit* m_txtDtCadastro;
    QLineEdit* m_txtQtEmbalagem;
    QLineEdit* m_txtVidaUtil;
    QLineEdit* m_txtLocalizacaoRua;
    QLineEdit* m_txtLocalizacaoNivel;
    QLineEdit* m_txtLocalizacaoColuna;
    QLineEdit* m_txtEstoqueMinimo;
    QLineEdit* m_txtEstoqueMaximo;
    QLineEdit* m_txtEstoqueAtual;
    QLineEdit* m_txtPesoAcabado;
    QLineEdit* m_txtMarcaFabricante;
    QLineEdit* m_txtEanGtin;
    QLineEdit* m_txtEanTribGtin;
    QCheckBox* m_chkControlarEstoque;
    QCheckBox* m_chkCalcMrp;
    QCheckBox* m_chkNecessidadeCte;
    QCheckBox* m_chkCongelarPreco;
    QCheckBox* m_chkEnviarCodInterno;
    QLineEdit* m_txtComissao;
    platform::ComboBox* m_cboRepresentante;

    QLineEdit* m_txtPrecoEstrutura;
    QLineEdit* m_txtMarkUp;
    QLineEdit* m_txtValorVenda;
    platform::ComboBox* m_cboMoeda;
    QLineEdit* m_txtIpi;
    QLineEdit* m_txtIcms;
    QLineEdit* m_txtVst;
    QPlainTextEdit* m_txtObs;

    Reference m_unidade;
    Reference m_aplicacao;
    Reference m_finalidade;
    Reference m_grupoCompras;
    Reference m_origem;
    qint64 m_idNcm = 0;
    // The sale value as the markup leaving works it out; a loaded or cleared item's is worked out.
    platform::WorkedOut* m_saleValue = nullptr;
    bool m_copyCommercial = false;
    // Set while the program itself empties an NCM box, so the other box is left alone.
    bool m_settingNcm = false;
};

} // namespace items

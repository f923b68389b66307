#pragma once

#include "common/ui/RegisterFrame.h"

#include <vector>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QTabWidget;

namespace fiscal {

class CfopReferenceCombo;

// "  C F O P ": the CFOP codes with the tax defaults an invoice item takes from its code,
// shared by every company. Besides the register frame it has a search over the list and a
// tab per tax (CST, default rate and the flag that imposes the rate on invoice items). A rate
// box left empty keeps the stored rate; the hidden "ST" flag is never changed here once the
// row exists.
class Form_CFOP : public common::RegisterFrame {
    Q_OBJECT
public:
    explicit Form_CFOP(QWidget* parent = nullptr);
    ~Form_CFOP() override;

    // "PESQUISAR": opens the search frame with an empty text.
    void cmd_PESQUISAR_Click();
    // "CONFIRMAR" of the search: selects the first row with a column equal to the text.
    void cmd_Confirma_Pesquisa_Click();

protected:
    bool validate() override;
    void prepareNew() override;
    void addColumns(platform::ColumnValues& values, bool inserting) override;
    std::vector<platform::ListRow> listRows() override;
    void showEvent(QShowEvent* event) override;

private:
    // A rate box: written only when it holds a number, or (the reduction) as 0 when empty.
    struct RateBox {
        QLineEdit* box;
        QString column;
        QString name; // how the messages name the box
        bool zeroWhenEmpty;
    };

    void buildList();
    void buildEditFrame();
    void buildSearchFrame();
    QWidget* taxTab(
        const QString& cstLabel, CfopReferenceCombo* cst, QLineEdit* rate, QCheckBox* impor, const QString& extraLabel, QWidget* extra);
    QLineEdit* rateBox(const QString& objectName, const QString& column, const QString& name, bool zeroWhenEmpty);
    QCheckBox* checkBox(const QString& objectName, const QString& caption, const QString& column);
    CfopReferenceCombo* reference(const QString& objectName, const QString& column, QString (*textOf)(platform::Database&, qint64));
    void fillCombos();
    void refillCounterparts();
    void showCounterpartDescription(qint64 id);
    // The message refusing a rate box's text; empty when every box can be written.
    QString rateProblem() const;

    QLineEdit* m_cfop = nullptr;
    QLineEdit* m_descrContrapartida = nullptr;
    QCheckBox* m_st = nullptr;
    QCheckBox* m_loadTodos = nullptr;
    QTabWidget* m_tabs = nullptr;
    QGroupBox* m_search = nullptr;
    QLineEdit* m_searchText = nullptr;
    CfopReferenceCombo* m_origem = nullptr;
    CfopReferenceCombo* m_cstIcms = nullptr;
    CfopReferenceCombo* m_cstIpi = nullptr;
    CfopReferenceCombo* m_cstPis = nullptr;
    CfopReferenceCombo* m_cstCofins = nullptr;
    CfopReferenceCombo* m_celi = nullptr;
    CfopReferenceCombo* m_contrapartida = nullptr;
    std::vector<RateBox> m_rates;
    QString m_searchedText;
    bool m_combosFilled = false;
};

} // namespace fiscal

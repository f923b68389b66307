/*
 * Builds a list-and-edit window for the invoice models of the logged company on top of
 * common::RegisterFrame. The constructor hands the base its table, key and control names, then
 * adds the list columns, the edit fields and the lookup entries, in that order, because the
 * lookups are loaded into combos the edit frame creates. Each edit control is registered as a
 * field that ties one column to the functions reading, showing and clearing it, some with a check
 * of their own. The overrides supply the rows, refuse a save without company or name, and keep a
 * single default model.
 */
#include "invoicing/ui/Form_ParametrizaNFe.h"

#include "common/LookupRoutinesFiscal.h"
#include "common/LookupRoutinesPartners.h"
#include "common/Session.h"
#include "common/ui/ListAndComboRoutines.h"
#include "common/ui/LookupCombosFiscal.h"
#include "common/ui/LookupCombosPartners.h"
#include "common/ui/SessionWindowSupport.h"
#include "invoicing/InvoiceModels.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace invoicing {

using namespace Qt::StringLiterals;

namespace {

// The window's own code lists, texts exact (trailing blanks included: they are stored whole).
const QStringList kTiposOperacao{u"0 - Entrada"_s, u"1 - Saida"_s};
const QStringList kDestinos{u"1 - Operação interna"_s, u"2 - Operação interestadual"_s, u"3 - Operação com exterior"_s};
// The codes skip 8, so an entry's position does not give its code: index 7 holds code 9. The text
// itself is what counts.
const QStringList kTiposEmissao{u"1 - Emissão normal"_s, u"2 - Contigência FS-IA"_s, u"3 - Contigência SCAN"_s,
    u"4 - Contigência DPEC"_s, u"5 - Contigência FS-DA"_s, u"6 - Contigência SVC-AN"_s, u"7 - Contigência SVC-RS"_s,
    u"9 - Contigência off-line da NFC-e  "_s};
const QStringList kFinalidades{u"1 - NFe Normal"_s, u"2 - NFe Complementar"_s, u"3 - NFe Ajuste"_s, u"4 - Devolução de Mecadoria"_s};
const QStringList kConsumidor{u"0 - Normal"_s, u"1 - Consumidor Final"_s};
// Here too the codes have gaps: index 5 is code 10, and 14 is absent.
const QStringList kMeiosPagamento{u"01 - Dinheiro"_s, u"02 - Cheque"_s, u"03 - Cartão de Crédito"_s, u"04 - Cartão de Débito"_s,
    u"05 - Cartão Loja"_s, u"10 - Vale Alimentação"_s, u"11 - Vale Refeição"_s, u"12 - Vale Presente"_s,
    u"13 - Vale Combustível"_s, u"15 - Boleto Bancário"_s, u"90 - Sem Pagamento"_s, u"99 - Outros    "_s};
const QStringList kTiposPagamento{u"0 - Pagamento à vista"_s, u"1 - Pagamento à prazo"_s};
const QStringList kFretes{u"0 - do emitente"_s, u"1 - do destinatário/remtente"_s, u"2 - de terceiros"_s, u"9 - Sem Frete"_s};
// Bounds both the entries offered in the series combo and what serieOf accepts. The refusal
// message in buildEditFrame spells out 999 by hand, so the two must change together.
constexpr int kMaiorSerie = 999;

// A free function because its result goes to the base constructor, which runs before the members
// of Form_ParametrizaNFe exist.
common::RegisterFrameOptions modelOptions()
{
    common::RegisterFrameOptions o;
    o.table = u"NOTA_FISCAL_SAIDA_MODELOS"_s;
    o.keyColumn = u"ID_MODELO_NFe"_s;
    o.companyColumn = u"ID_EMPRESA"_s;
    o.listName = u"LstV_ParametroNFe"_s;
    o.buttonBarName = u"frame_Controles"_s;
    o.editFrameName = u"Frame_Parametro"_s;
    o.addButtonName = u"cmd_NovoRegistro"_s;
    o.deleteButtonName = u"cmd_EXCLUIR"_s;
    o.saveButtonName = u"cmd_Salvar"_s;
    o.backButtonName = u"cmd_FECHAR"_s;
    o.saveTooltip = u"CONFIRMAR"_s;
    o.saveFailureText = u"O Modelo não foi salvo."_s;
    // The reference fields depend on clearBeforeLoad below: their show function ignores a stored
    // 0, so the box must already be empty when a model without that reference is loaded.
    o.clearOnAdd = true;
    o.addResetsCurrentRow = true;
    o.clearBeforeLoad = true;
    o.editColumns = 3;
    return o;
}

using common::window_support::database;

// The series typed or picked: empty is 0; otherwise a whole number the NF-e allows.
std::optional<qint64> serieOf(const QString& text)
{
    // Only text with no characters at all counts as 0. Blanks alone pass this test, trim to
    // nothing, fail the conversion and are refused.
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const qint64 serie = text.trimmed().toLongLong(&ok);
    // " 12 " gives 12 and a typed "0" is accepted, though the combo offers 1 upwards; "1000", "-1"
    // and "1a" give no value.
    if (!ok || serie < 0 || serie > kMaiorSerie)
        return std::nullopt;
    return serie;
}

} // namespace

// buildEditFrame has to run before loadCombos, which dereferences the combo pointers it sets.
Form_ParametrizaNFe::Form_ParametrizaNFe(QWidget* parent)
    : common::RegisterFrame(modelOptions(), parent)
{
    setObjectName(u"Form_ParametrizaNFe"_s);
    setWindowTitle(u"Modelos NF-e"_s);
    // Models are never deleted from here.
    if (auto* excluir = buttonBar()->findChild<QPushButton*>(options().deleteButtonName)) {
        excluir->setEnabled(false);
        excluir->hide();
    }
    buildList();
    buildEditFrame();
    loadCombos();
}

// The columns come in two tables so that the payment-terms description can stand between them,
// right after its hidden identifier. The names must match columns of the rows that listRows
// returns.
void Form_ParametrizaNFe::buildList()
{
    struct Column {
        // Plain char16_t pointers let the tables be constexpr; the QStrings are made only when a
        // column is added.
        const char16_t* caption;
        const char16_t* column;
        int width;
    };
    // Zero width: hidden, but filled.
    static constexpr Column kColumns[] = {
        {u"Nome do Padrão", u"Nome_Modelo", 210}, {u"Série", u"SERIE", 0}, {u"Operação", u"TIPO_OPERACAO", 90},
        {u"Destino", u"DESTINO_OPERACAO", 120}, {u"Tipo Emissão", u"TIPO_EMISSAO", 0},
        {u"Finalidade Emissão", u"FINALIDADE_EMISSAO", 0}, {u"Consumidor Final", u"CONSUMIDOR_FINAL", 120},
        {u"Natureza Operação", u"NATUREZA_OPERACAO", 120}, {u"ID_Forma_Pgto", u"ID_FORMA_PGTO", 0},
    };
    for (const Column& c : kColumns)
        addListColumn(QString::fromUtf16(c.caption), c.width, QString::fromUtf16(c.column));
    addListColumn(u"Forma de Pagamento"_s, 120, u"FORMA_PGTO_DESCRICAO"_s);
    static constexpr Column kMore[] = {
        {u"Meio de Pagamento", u"MEIO_PAGAMENTO", 120}, {u"Tipo de Pagamento", u"TIPO_PAGAMENTO", 0},
        {u"Frete por Conta", u"MODALIDADE_FRETE", 0}, {u"Espécie Carga", u"ESPECIE_VOLUME", 0},
        {u"Marca da Carga", u"MARCA_VOLUME", 0}, {u"CFOP", u"ID_CFOP_PADRAO", 0},
    };
    for (const Column& c : kMore)
        addListColumn(QString::fromUtf16(c.caption), c.width, QString::fromUtf16(c.column));
}

// The fields are added in the order in which they are registered here. Combos of fixed codes store
// their text, the two reference combos store an identifier kept in a member, and the series stores
// a number.
void Form_ParametrizaNFe::buildEditFrame()
{
    m_nome = addTextBox(u"Nome_Modelo"_s, u"txt_NomeParametro"_s, u"Nome do Modelo (Template)"_s);
    m_natureza = addListCombo(u"NATUREZA_OPERACAO"_s, u"cbo_Natureza_Operacao"_s, u"Natureza de Operação"_s, {});

    // Built by hand rather than through addListCombo, because its column takes a number and its
    // text needs a check.
    m_serie = new platform::ComboBox;
    m_serie->setObjectName(u"cbo_serie"_s);
    QStringList series;
    for (int serie = 1; serie <= kMaiorSerie; ++serie)
        series << QString::number(serie);
    m_serie->addItems(series);
    m_serie->setCurrentIndex(-1);
    addEditControl(u"Série"_s, m_serie);
    // The functions are, in order: read, show, clear and check. For "1000" the read function would
    // fall back to 0, which is why the check returns a message for that same text.
    addField({u"SERIE"_s, [this]() -> QVariant { return serieOf(m_serie->currentText()).value_or(0); },
              [this](const QVariant& stored) { m_serie->setEditText(QString::number(stored.toLongLong())); },
              [this] { common::clearCombo(m_serie); },
              [this] {
                  // Tests whether serieOf gave a value, not whether the value is non-zero, so an
                  // empty box or "0" passes. An empty string means no objection.
                  return serieOf(m_serie->currentText()) ? QString()
                                                         : u"Série inválida: informe um número inteiro de 0 a 999."_s;
              },
              nullptr});

    addListCombo(u"TIPO_OPERACAO"_s, u"cbo_Tipo_operacao"_s, u"Tipo Operação"_s, kTiposOperacao);
    addListCombo(u"DESTINO_OPERACAO"_s, u"cbo_destino_operacao"_s, u"Destino"_s, kDestinos);
    addListCombo(u"TIPO_EMISSAO"_s, u"cbo_tipo_emissao"_s, u"Tipo de Emissão"_s, kTiposEmissao);
    addListCombo(u"FINALIDADE_EMISSAO"_s, u"cbo_finalidade_emissao"_s, u"Finalidade Emissão"_s, kFinalidades);
    addListCombo(u"CONSUMIDOR_FINAL"_s, u"cbo_consumidor_final"_s, u"Consumidor Final"_s, kConsumidor);
    addListCombo(u"MEIO_PAGAMENTO"_s, u"cbo_Meio_Pagamento"_s, u"Meio de Pagamento"_s, kMeiosPagamento);
    addListCombo(u"TIPO_PAGAMENTO"_s, u"cbo_tipo_pagamento"_s, u"Tipo de Pagamento"_s, kTiposPagamento);
    // The member is passed by reference: the combo's handlers write the chosen identifier straight
    // into it, and idFormaPgtoModelo reads it from there.
    m_formaPgto = addReferenceCombo(u"ID_FORMA_PGTO"_s, u"cbo_FormaPgto"_s, u"Forma de Pagamento"_s, m_idFormaPgtoModelo,
                                    [](qint64 id) { return common::RETORNA_DESCRICAO_FORMA_PGTO(database(), id); });
    addListCombo(u"MODALIDADE_FRETE"_s, u"cbo_FreteporConta"_s, u"Frete por Conta"_s, kFretes);
    addPlainBox(u"ESPECIE_VOLUME"_s, u"txt_Especie"_s, u"Espécie"_s);
    addPlainBox(u"MARCA_VOLUME"_s, u"txt_Marca"_s, u"Marca"_s);
    m_cfop = addReferenceCombo(u"ID_CFOP_PADRAO"_s, u"cbo_CFOP_Item"_s, u"CFOP"_s, m_idCfopPadraoModelo,
                               [](qint64 id) { return common::RETORNA_CFOP(database(), id); });

    // Emptying the panel leaves the box as it was; loading a model sets it.
    m_padrao = new QCheckBox(u"Definir como Modelo Padrão"_s);
    m_padrao->setObjectName(u"chk_Definir_Padrao"_s);
    addEditControl({}, m_padrao);
    // Starts from the ordinary checkbox field and replaces only clear and show, keeping the rest
    // of what checkField set up.
    common::RegisterFrameField padrao = common::checkField(u"PADRAO"_s, m_padrao);
    padrao.clear = [] {};
    padrao.show = [this](const QVariant& stored) { m_padrao->setChecked(stored.toBool()); };
    addField(std::move(padrao));
}

// One try covers the three lists, so a failure in the first leaves the later ones unloaded as
// well. The error is reported here and not passed on, so the constructor still completes.
void Form_ParametrizaNFe::loadCombos()
{
    try {
        common::CARREGA_COMBO_CFOP(*m_cfop);
        common::CARREGA_COMBO_FORMA_PGTO(*m_formaPgto);
        common::CARREGA_COMBO_NATUREZA_OPERACAO(*m_natureza);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar as listas de CFOP, Formas de Pagamento e Naturezas de Operação."_s,
                              error.userText());
    }
}

// Makes a combo whose text is the value of the column. An empty list is allowed: the operation
// nature starts that way and gets its entries in loadCombos.
platform::ComboBox* Form_ParametrizaNFe::addListCombo(const QString& column, const QString& objectName, const QString& label,
                                                       const QStringList& items)
{
    auto* combo = new platform::ComboBox;
    combo->setObjectName(objectName);
    combo->addItems(items);
    // No entry is selected at the start, so the first one is not taken for a choice.
    combo->setCurrentIndex(-1);
    addEditControl(label, combo);
    addField(common::comboTextField(column, combo));
    return combo;
}

// A combo over a reference column: a pick takes the entry's identifier, emptying the text
// forgets it, typing leaves it; a loaded model shows its row's text.
platform::ComboBox* Form_ParametrizaNFe::addReferenceCombo(const QString& column, const QString& objectName,
                                                           const QString& label, qint64& id,
                                                           std::function<QString(qint64)> text)
{
    // The identifier is captured by reference in the handlers and field functions below, so it
    // must live as long as they do. Pass a member of the form, not a local variable.
    auto* combo = new platform::ComboBox;
    combo->setObjectName(objectName);
    addEditControl(label, combo);
    connect(combo, &platform::ComboBox::clicked, this, [combo, &id](int index) { id = combo->idAt(index); });
    connect(combo, &platform::ComboBox::changed, this, [&id](const QString& typed) {
        if (typed.isEmpty())
            id = 0;
    });
    // Anything not positive is read as 0, the value for no reference.
    addField({column, [&id]() -> QVariant { return id > 0 ? id : 0; },
              [combo, &id, text](const QVariant& stored) {
                  // A stored 0 or null touches neither the text nor the identifier, and relies on
                  // the clear function having run before.
                  if (const qint64 key = stored.toLongLong(); key > 0) {
                      id = key;
                      combo->setEditText(text(key));
                  }
              },
              [combo, &id] {
                  // The identifier is reset explicitly, so clearing does not depend on the combo
                  // announcing its emptied text.
                  common::clearCombo(combo);
                  id = 0;
              },
              {}, nullptr});
    return combo;
}

QLineEdit* Form_ParametrizaNFe::addPlainBox(const QString& column, const QString& objectName, const QString& label)
{
    auto* box = new QLineEdit;
    box->setObjectName(objectName);
    addEditControl(label, box);
    addField(common::textField(column, box));
    return box;
}

// The company is taken from the session at each call, so the list follows the login current at
// that moment.
std::vector<platform::ListRow> Form_ParametrizaNFe::listRows()
{
    platform::Query rows = liveModelRows(database(), common::currentSession().login.ID_EMPRESA_LOGADA);
    return rowsOf(rows);
}

// Stops at the first failure, so one message appears at a time. The company comes first, since
// without one there is nobody for the model to belong to.
bool Form_ParametrizaNFe::validate()
{
    if (common::currentSession().login.ID_EMPRESA_LOGADA == 0) {
        platform::tellError(u"Nenhuma Empresa Logada.\n\nRefaça o Login ou cadastre uma Empresa."_s);
        return false;
    }
    if (m_nome->text().isEmpty()) {
        platform::tellError(u"Adicione um nome para o Modelo."_s);
        return false;
    }
    return true;
}

// Works on the database handed in, so that clearing the other defaults belongs to the same save.
// The key is that of the model to keep. With the box unticked nothing else is touched, so the
// company may be left without a default. Whether the row is new makes no difference, hence the
// unnamed parameter.
void Form_ParametrizaNFe::saveRelated(platform::Database& db, qint64 key, bool)
{
    if (m_padrao->isChecked())
        keepOnlyDefaultModel(db, common::currentSession().login.ID_EMPRESA_LOGADA, key);
}

} // namespace invoicing

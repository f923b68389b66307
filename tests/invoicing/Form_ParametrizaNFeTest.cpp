// The invoice models window driven as a user would, on both engines.
#include "ColumnOverrides.h"
#include "InvoicingWindowSupport.h"

#include "invoicing/ui/Form_ParametrizaNFe.h"
#include "platform/widgets/ListView.h"

#include <QCheckBox>
#include <QGroupBox>

using namespace Qt::StringLiterals;
using namespace testing_support;

namespace {

// Drives the invoice models window through its boxes, combos, list and buttons, then checks both
// what the window shows and what reached NOTA_FISCAL_SAIDA_MODELOS. A test seeds rows and session
// first, calls open(), fills the panel that cmd_NovoRegistro or a double click on the list brings
// up, and saves with cmd_Salvar. The widget helpers search the one window the fixture holds, so
// they need open() to have run. Refusals are checked three ways: the message given, no row stored,
// and the panel still showing.
const QString kTable = u"NOTA_FISCAL_SAIDA_MODELOS"_s;

// Each test gets its own fixture object and so starts with no window. The helpers look widgets up
// by object name on every call instead of keeping pointers, so a renamed widget has to be renamed
// here too.
class Form_ParametrizaNFeTest : public invoicing_testing::InvoicingWindowTest {
protected:
    // Seed the rows and set the session before calling this: tests check the list and pick from
    // the combos straight afterwards, with no reload step. The pending events are processed so
    // that work queued by showing the window is done before the first check.
    void open()
    {
        window = std::make_unique<invoicing::Form_ParametrizaNFe>();
        window->show();
        QCoreApplication::processEvents();
    }
    // Inserts a live model directly, without the window, and returns its id. Columns in more are
    // meant to win over the three given here: passing EXCLUIDO as true makes a deleted model, and
    // PADRAO is left out unless a test passes it.
    qint64 model(qint64 company, const QString& name, const platform::ColumnValues& more = {})
    {
        platform::ColumnValues values{{u"ID_EMPRESA"_s, company}, {u"Nome_Modelo"_s, name}, {u"EXCLUIDO"_s, false}};
        return db().insert(kTable, u"ID_MODELO_NFe"_s, invoicing_testing::overriding(values, more));
    }
    qint64 formaPgto(const QString& descricao)
    {
        return db().insert(u"FORMA_PGTO"_s, u"ID_FORMA_PGTO"_s, {{u"Descricao"_s, descricao}, {u"EXCLUIDO"_s, false}});
    }
    bool isDefault(qint64 id) { return db().scalar(u"SELECT PADRAO FROM NOTA_FISCAL_SAIDA_MODELOS WHERE ID_MODELO_NFe = ?"_s, {id}).toBool(); }
    platform::ListView* models() { return find<platform::ListView>(window.get(), u"LstV_ParametroNFe"_s); }
    platform::ComboBox* combo(const QString& name) { return find<platform::ComboBox>(window.get(), name); }
    QCheckBox* defaultBox() { return find<QCheckBox>(window.get(), u"chk_Definir_Padrao"_s); }
    QGroupBox* panel() { return find<QGroupBox>(window.get(), u"Frame_Parametro"_s); }
    QString boxText(const QString& name) { return find<QLineEdit>(window.get(), name)->text(); }
    // Opens a listed model as a user does: finds its row by the name in column 1, selects it, then
    // double-clicks it. A failed ASSERT here leaves only this helper, not the calling test, which
    // goes on with the panel as it was.
    void edit(const QString& name)
    {
        const int row = rowWith(models(), 1, name);
        ASSERT_GE(row, 0) << name.toStdString();
        clickRow(models(), row);
        doubleClickRow(models(), row);
    }

    // Null until open() runs. The fixture owns the window, and a second open() would build the new
    // one before the old one is destroyed.
    std::unique_ptr<invoicing::Form_ParametrizaNFe> window;
};

TEST_F(Form_ParametrizaNFeTest, AModelWithOnlyANameStoresNullsAndZeros)
{
    open();
    EXPECT_FALSE(panel()->isVisible());
    click(window.get(), u"cmd_NovoRegistro"_s);
    ASSERT_TRUE(panel()->isVisible());
    type(window.get(), u"txt_NomeParametro"_s, u"   "_s); // blanks are a name
    click(window.get(), u"cmd_Salvar"_s);

    EXPECT_TRUE(messages().isEmpty());
    EXPECT_FALSE(panel()->isVisible());
    const auto row = db().selectOne(u"SELECT * FROM NOTA_FISCAL_SAIDA_MODELOS"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(u"Nome_Modelo"_s), u"   "_s);
    // Choices left untouched are stored as NULL, not as empty text, while the series and the two
    // ids below are stored as 0.
    for (const char* column : {"NATUREZA_OPERACAO", "TIPO_OPERACAO", "DESTINO_OPERACAO", "TIPO_EMISSAO", "FINALIDADE_EMISSAO",
                               "CONSUMIDOR_FINAL", "MEIO_PAGAMENTO", "TIPO_PAGAMENTO", "MODALIDADE_FRETE", "ESPECIE_VOLUME",
                               "MARCA_VOLUME"})
        EXPECT_TRUE(row->isNull(QString::fromLatin1(column))) << column;
    for (const char* column : {"SERIE", "ID_FORMA_PGTO", "ID_CFOP_PADRAO"})
        EXPECT_EQ(row->int64(QString::fromLatin1(column)), 0) << column;
    EXPECT_FALSE(row->flag(u"PADRAO"_s));
    EXPECT_EQ(row->int64(u"ID_EMPRESA"_s), empresa);
    EXPECT_EQ(row->text(u"USUARIO_CADASTRO"_s), u"ana"_s);
    EXPECT_EQ(row->date(u"DATA_CADASTRO"_s), QDate(2024, 3, 15));
    ASSERT_EQ(models()->rowCount(), 1);

    // Loading the row back shows the two kinds of zero apart: series 0 appears as "0", but a
    // payment terms or CFOP id of 0 leaves its combo empty.
    edit(u"   "_s);
    EXPECT_EQ(combo(u"cbo_serie"_s)->currentText(), u"0"_s);
    EXPECT_EQ(combo(u"cbo_FormaPgto"_s)->currentText(), QString());
    EXPECT_EQ(combo(u"cbo_CFOP_Item"_s)->currentText(), QString());
}

TEST_F(Form_ParametrizaNFeTest, AnEmptyNameIsRefusedAndThePanelKeepsItsContents)
{
    open();
    click(window.get(), u"cmd_NovoRegistro"_s);
    // Picked only so that there is something to lose: the last check finds it still there after
    // the refusal.
    pick(combo(u"cbo_Tipo_operacao"_s), u"1 - Saida"_s);
    click(window.get(), u"cmd_Salvar"_s);

    ASSERT_EQ(dialogs->messages().size(), 1U);
    EXPECT_EQ(dialogs->messages()[0].text, u"Adicione um nome para o Modelo."_s);
    EXPECT_EQ(dialogs->messages()[0].title, u"ERRO."_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM NOTA_FISCAL_SAIDA_MODELOS"_s), 0);
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(combo(u"cbo_Tipo_operacao"_s)->currentText(), u"1 - Saida"_s);
}

TEST_F(Form_ParametrizaNFeTest, EveryChoiceIsStoredAsShownAndLoadsBack)
{
    const qint64 boleto = formaPgto(u"30/60 DIAS"_s);
    open();
    const qint64 cfop = combo(u"cbo_CFOP_Item"_s)->idAt(combo(u"cbo_CFOP_Item"_s)->findText(u"5101"_s));
    // 0 is what a model without a CFOP stores, so a cfop of 0 would let the later comparisons pass
    // without proving that the pick was saved.
    ASSERT_GT(cfop, 0);
    EXPECT_EQ(combo(u"cbo_Meio_Pagamento"_s)->count(), 12);
    // The trailing blanks belong to the list's texts. They are stored with the choice, so the
    // comparisons here are exact and trimming either side would break them.
    EXPECT_EQ(combo(u"cbo_Meio_Pagamento"_s)->itemText(11), u"99 - Outros    "_s);
    EXPECT_EQ(combo(u"cbo_tipo_emissao"_s)->itemText(7), u"9 - Contigência off-line da NFC-e  "_s);
    EXPECT_EQ(combo(u"cbo_serie"_s)->count(), 999);

    click(window.get(), u"cmd_NovoRegistro"_s);
    type(window.get(), u"txt_NomeParametro"_s, u"VENDA SP"_s);
    pick(combo(u"cbo_serie"_s), u"2"_s);
    pick(combo(u"cbo_tipo_emissao"_s), u"9 - Contigência off-line da NFC-e  "_s);
    pick(combo(u"cbo_FormaPgto"_s), u"30/60 DIAS"_s);
    pick(combo(u"cbo_CFOP_Item"_s), u"5101"_s);
    typeInCombo(window.get(), u"cbo_Meio_Pagamento"_s, u"77 - Permuta"_s); // typed by hand: stored as typed
    // The apostrophe checks that a quote in the text reaches the column unchanged.
    type(window.get(), u"txt_Marca"_s, u"D'Ávila"_s);
    click(window.get(), u"cmd_Salvar"_s);

    const auto row = db().selectOne(u"SELECT * FROM NOTA_FISCAL_SAIDA_MODELOS"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->int64(u"SERIE"_s), 2);
    EXPECT_EQ(row->text(u"TIPO_EMISSAO"_s), u"9 - Contigência off-line da NFC-e  "_s);
    EXPECT_EQ(row->int64(u"ID_FORMA_PGTO"_s), boleto);
    EXPECT_EQ(row->int64(u"ID_CFOP_PADRAO"_s), cfop);
    EXPECT_EQ(row->text(u"MEIO_PAGAMENTO"_s), u"77 - Permuta"_s);
    EXPECT_EQ(row->text(u"MARCA_VOLUME"_s), u"D'Ávila"_s);
    const int listed = rowWith(models(), 1, u"VENDA SP"_s);
    ASSERT_GE(listed, 0);
    // Column 10 lists the description of the payment terms, although the row stores only their id.
    EXPECT_EQ(models()->listModel()->text(listed, 10), u"30/60 DIAS"_s);

    // A CFOP typed by hand keeps the one picked before; emptying the payment terms stores 0.
    edit(u"VENDA SP"_s);
    EXPECT_EQ(combo(u"cbo_FormaPgto"_s)->currentText(), u"30/60 DIAS"_s);
    EXPECT_EQ(combo(u"cbo_CFOP_Item"_s)->currentText(), u"5101"_s);
    EXPECT_EQ(combo(u"cbo_serie"_s)->currentText(), u"2"_s);
    typeInCombo(window.get(), u"cbo_CFOP_Item"_s, u"9999"_s); // no CFOP of the list
    typeInCombo(window.get(), u"cbo_FormaPgto"_s, QString());
    click(window.get(), u"cmd_Salvar"_s);
    const auto changed = db().selectOne(u"SELECT * FROM NOTA_FISCAL_SAIDA_MODELOS"_s);
    EXPECT_EQ(changed->int64(u"ID_CFOP_PADRAO"_s), cfop);
    EXPECT_EQ(changed->int64(u"ID_FORMA_PGTO"_s), 0);
    // Still one row: saving after edit() updated the model instead of adding a second.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM NOTA_FISCAL_SAIDA_MODELOS"_s), 1);
}

TEST_F(Form_ParametrizaNFeTest, ASeriesThatIsNoNumberIsRefusedNamingTheBox)
{
    open();
    click(window.get(), u"cmd_NovoRegistro"_s);
    // A name is given so that the refusal can only concern the series.
    type(window.get(), u"txt_NomeParametro"_s, u"VENDA"_s);
    typeInCombo(window.get(), u"cbo_serie"_s, u"1A"_s);
    click(window.get(), u"cmd_Salvar"_s);

    ASSERT_EQ(messages().size(), 1);
    // The message has to carry the accented caption a user reads, not the object name cbo_serie.
    EXPECT_TRUE(messages()[0].contains(u"Série"_s)) << messages()[0].toStdString();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM NOTA_FISCAL_SAIDA_MODELOS"_s), 0);
    EXPECT_TRUE(panel()->isVisible());
}

TEST_F(Form_ParametrizaNFeTest, TheDefaultOfOneCompanyLeavesTheOtherCompanysDefaultAlone)
{
    const qint64 antigo = model(empresa, u"ANTIGO"_s, {{u"PADRAO"_s, true}});
    const qint64 daOutra = model(outraEmpresa, u"DA OUTRA"_s, {{u"PADRAO"_s, true}});
    // Deleted, so it must stay out of the list although it belongs to the logged company.
    model(empresa, u"APAGADO"_s, {{u"EXCLUIDO"_s, true}});
    open();
    EXPECT_EQ(column(models(), 1), QStringList({u"ANTIGO"_s})) << "the company's live models only";

    click(window.get(), u"cmd_NovoRegistro"_s);
    type(window.get(), u"txt_NomeParametro"_s, u"NOVO"_s);
    defaultBox()->setChecked(true);
    click(window.get(), u"cmd_Salvar"_s);

    // The id is read back by name because the window, not model(), inserted this row.
    const qint64 novo = db().scalar(u"SELECT ID_MODELO_NFe FROM NOTA_FISCAL_SAIDA_MODELOS WHERE Nome_Modelo = ?"_s, {u"NOVO"_s}).toLongLong();
    EXPECT_TRUE(isDefault(novo));
    // Saving NOVO as default takes the mark from ANTIGO, of the same company, while DA OUTRA keeps
    // its own.
    EXPECT_FALSE(isDefault(antigo));
    EXPECT_TRUE(isDefault(daOutra));

    // The box keeps its state through "ADICIONAR"; cleared, the save leaves the default alone.
    click(window.get(), u"cmd_NovoRegistro"_s);
    EXPECT_TRUE(defaultBox()->isChecked());
    defaultBox()->setChecked(false);
    type(window.get(), u"txt_NomeParametro"_s, u"SEM PADRAO"_s);
    click(window.get(), u"cmd_Salvar"_s);
    EXPECT_TRUE(isDefault(novo));
    // ANTIGO, NOVO and SEM PADRAO; the deleted model and the other company's are not counted.
    EXPECT_EQ(models()->rowCount(), 3);
}

TEST_F(Form_ParametrizaNFeTest, BackFromAnEditThenAddInsertsANewModelAndLeavesTheEditedOne)
{
    const qint64 venda = model(empresa, u"VENDA"_s, {{u"TIPO_OPERACAO"_s, u"1 - Saida"_s}});
    open();
    edit(u"VENDA"_s);
    EXPECT_EQ(boxText(u"txt_NomeParametro"_s), u"VENDA"_s);
    // Leaving the edit must also forget which model was open. Otherwise the save below would
    // overwrite VENDA with REMESSA instead of inserting a row.
    click(window.get(), u"cmd_FECHAR"_s);
    EXPECT_FALSE(panel()->isVisible());

    click(window.get(), u"cmd_NovoRegistro"_s);
    // Adding empties the name box, unlike the default box, which keeps its state.
    EXPECT_EQ(boxText(u"txt_NomeParametro"_s), QString());
    type(window.get(), u"txt_NomeParametro"_s, u"REMESSA"_s);
    click(window.get(), u"cmd_Salvar"_s);

    EXPECT_EQ(count(u"SELECT COUNT(*) FROM NOTA_FISCAL_SAIDA_MODELOS"_s), 2);
    EXPECT_EQ(db().scalar(u"SELECT Nome_Modelo FROM NOTA_FISCAL_SAIDA_MODELOS WHERE ID_MODELO_NFe = ?"_s, {venda}).toString(),
              u"VENDA"_s);
    // A column other than the name is checked too, so that a save that touched only part of the
    // old row would show.
    EXPECT_EQ(db().scalar(u"SELECT TIPO_OPERACAO FROM NOTA_FISCAL_SAIDA_MODELOS WHERE ID_MODELO_NFe = ?"_s, {venda}).toString(),
              u"1 - Saida"_s);
}

TEST_F(Form_ParametrizaNFeTest, WithoutALoggedCompanyNothingIsStored)
{
    // Set before open() so that the list is already loaded without a company and comes up empty.
    run.session().login.ID_EMPRESA_LOGADA = 0;
    open();
    EXPECT_EQ(models()->rowCount(), 0);
    click(window.get(), u"cmd_NovoRegistro"_s);
    // With a name typed, the missing company is the only reason left to refuse the save.
    type(window.get(), u"txt_NomeParametro"_s, u"VENDA"_s);
    click(window.get(), u"cmd_Salvar"_s);
    EXPECT_EQ(messages(), QStringList({u"Nenhuma Empresa Logada.\n\nRefaça o Login ou cadastre uma Empresa."_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM NOTA_FISCAL_SAIDA_MODELOS"_s), 0);
}

} // namespace

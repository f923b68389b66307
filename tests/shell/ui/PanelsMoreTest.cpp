// The registers' panels (machines, items, banks, rates, trackers, vouchers, price lists,
// production planning, the quotation line's structure), opened as a user opens them in windows
// opened through the main window at 1366×768, at the size the window opens: a picture of each
// under test-artifacts/screens, and every panel usable there without maximizing.
#include "ScreenCheck.h"
#include "ScreensDocuments.h"
#include "ScreensFixture.h"
#include "WindowDriver.h"

#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScriptedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <functional>

namespace {

using namespace Qt::StringLiterals;
using testing_support::chooseListed;
using testing_support::click;
using testing_support::clickTab;
using testing_support::openListed;
using testing_support::Screens;

// Clicks the button; true when it could be clicked.
bool clicks(QWidget* window, const QString& button)
{
    click(window, button);
    QApplication::processEvents();
    return !::testing::Test::HasFatalFailure();
}

void typeIntoBox(QWidget* window, const QString& box, const QString& text)
{
    auto* edit = testing_support::find<QLineEdit>(window, box);
    ASSERT_TRUE(edit && testing_support::usableOnScreen(edit));
    edit->setFocus();
    testing_support::typeKeys(edit, text);
}

bool itemTab(QWidget* window, qint64 item, const QString& caption)
{
    return openListed(window, u"lstv_Item"_s, item) && clickTab(window, u"SST_CadProduto"_s, caption);
}

bool machineHistory(QWidget* window, qint64 machine)
{
    return openListed(window, u"lstv_MaquinasEquipamentos"_s, machine)
        && clickTab(window, u"SSTab1"_s, u"Histórico de Manutenções"_s);
}

TEST_F(Screens, EveryPanelOfTheRegistersOpensUsableWhereItsWindowOpens)
{
    platform::Database& db = m_run.db();
    const qint64 company = m_run.session().login.ID_EMPRESA_LOGADA;
    const qint64 quotation = testing_support::storedQuotation(db, company);
    const qint64 line = testing_support::storedQuotationLine(db, quotation);
    const qint64 machine = testing_support::storedMachine(db, company);
    const qint64 item = testing_support::storedItem(db);
    const qint64 bank = testing_support::storedBank(db);
    const qint64 account = db.scalar(u"SELECT ID_BANCO_CONTA FROM BANCOS_CONTAS WHERE ID_BANCO = ?"_s, { bank }).toLongLong();
    const qint64 tracker = testing_support::storedTracker(db);
    const qint64 voucher = testing_support::storedVoucher(db, company, m_run.session().DATA_SERVIDOR);
    ASSERT_GT(testing_support::plannedOrderLine(db, company), 0);
    const qint64 maintenance = db.scalar(u"SELECT ID_MAQUINA_EQUIPAMENTO_MANUTENCAO FROM MAQUINAS_EQUIPAMENTOS_MANUTENCAO"_s).toLongLong();
    const qint64 saoPaulo = db.scalar(u"SELECT ID_ESTADO FROM ESTADOS WHERE UF = ?"_s, { u"SP"_s }).toLongLong();

    const std::vector<testing_support::PanelCase> panels {
        { "Form_Orcamento", "estrutura", [quotation](QWidget* w) {
             return testing_support::openQuotation(w, quotation) && clicks(w, u"cmd_AdicionarItem"_s)
                 && clickTab(w, u"SSTab_Itens"_s, u"Estrutura do Item"_s);
         } },
        { "Form_Orcamento", "item-gravado", [quotation, line](QWidget* w) {
             return testing_support::openQuotation(w, quotation) && openListed(w, u"lstv_Orcamento_Itens"_s, line);
         }, { "cmd_SalvarItemCotacao", "cmd_FecharItem" } },
        { "Form_Orcamento", "estrutura-item", [quotation, line](QWidget* w) {
             return testing_support::openQuotation(w, quotation) && openListed(w, u"lstv_Orcamento_Itens"_s, line)
                 && clickTab(w, u"SSTab_Itens"_s, u"Estrutura do Item"_s) && clicks(w, u"cmd_AddEstruturaOrcamento"_s);
         }, { "cmd_Salvar_Item_Estrutura" } },
        { "Form_PCP", "parametrizar-op", [](QWidget* w) {
             auto* all = testing_support::find<QCheckBox>(w, u"chk_marcar_all"_s);
             if (!all || !testing_support::usableOnScreen(all))
                 return false;
             QTest::mouseClick(all, Qt::LeftButton);
             return clicks(w, u"cmd_itens"_s);
         }, { "cmd_CriarOF" } },
        { "Form_MaquinasEquipamentos", "historico", [machine](QWidget* w) {
             return machineHistory(w, machine) && clicks(w, u"cmd_AdicionarHistorico"_s);
         }, { "cmd_Salvar_Manutencao", "cmd_Voltar_Manutencao" } },
        { "Form_MaquinasEquipamentos", "pecas", [machine, maintenance](QWidget* w) {
             return machineHistory(w, machine) && openListed(w, u"LstV_Historico"_s, maintenance)
                 && clicks(w, u"cmd_AdicionarMateriais"_s);
         }, { "cmd_salvar_Itens", "cmd_Fechar_Add_Itens", "cmd_Salvar_Manutencao", "cmd_Voltar_Manutencao" } },
        { "Form_MaquinasEquipamentos", "imagens", [machine](QWidget* w) {
             return openListed(w, u"lstv_MaquinasEquipamentos"_s, machine) && clickTab(w, u"SSTab1"_s, u"Imagens"_s)
                 && clicks(w, u"cmd_AdicionarImagem"_s);
         }, { "cmd_AdicionarCaminho", "cmd_SalvarPadraoVisual", "cmd_fecharPadraoVisual" } },
        { "form_ITEM", "folha-processos", [item](QWidget* w) {
             return itemTab(w, item, u"Folha de Processos"_s) && clicks(w, u"cmd_AdicionarPadroes"_s);
         } },
        { "form_ITEM", "estrutura", [item](QWidget* w) {
             return itemTab(w, item, u"Estrutura do Produto"_s) && clicks(w, u"cmd_AdicionarEstrutura"_s);
         }, { "cmd_SalvarEstrutura" } },
        { "form_ITEM", "caracteristicas", [item](QWidget* w) {
             return itemTab(w, item, u"Estrutura do Produto"_s) && clicks(w, u"cmd_AdicionarEstrutura"_s)
                 && clicks(w, u"cmd_EDITAR_Carac"_s);
         }, { "cmd_CONFIRMAR_carac", "cmd_FECHAR_carac" } },
        { "form_ITEM", "roteiro", [item](QWidget* w) {
             return itemTab(w, item, u"Roteiros e Operações"_s) && clicks(w, u"cmd_AdicionarRoteiro"_s);
         }, { "cmd_SalvarRoteiro" } },
        { "form_ITEM", "operacao", [item](QWidget* w) {
             if (!itemTab(w, item, u"Roteiros e Operações"_s) || !clicks(w, u"cmd_AdicionarRoteiro"_s))
                 return false;
             typeIntoBox(w, u"txt_Roteiro_Nome"_s, u"Usinagem"_s);
             if (!clicks(w, u"cmd_SalvarRoteiro"_s))
                 return false;
             auto* routings = testing_support::find<platform::ListView>(w, u"ListV_RoteiroProducao"_s);
             if (!routings || routings->rowCount() == 0)
                 return false;
             testing_support::clickRow(routings, 0);
             return clicks(w, u"cmd_AdicionarOperacao"_s);
         } },
        { "Form_ListaPrecos", "item", [](QWidget* w) {
             if (!clicks(w, u"Cmd_ADDLISTA"_s))
                 return false;
             typeIntoBox(w, u"txt_NomeLista"_s, u"Tabela Varejo"_s);
             return clicks(w, u"cmd_Salvar_Lista"_s) && clicks(w, u"cmd_AdicionarLista"_s);
         }, { "cmd_SalvarListaProduto", "cmd_FECHAR" } },
        { "Form_Bancos", "contas", [bank](QWidget* w) {
             return chooseListed(w, u"lstv_Bancos"_s, bank) && clicks(w, u"cmd_Add_CCorrente"_s);
         }, { "cmd_Salvar_CCorrente", "cmd_Fechar_CCorrente" } },
        { "Form_Bancos", "convenios", [bank, account](QWidget* w) {
             return chooseListed(w, u"lstv_Bancos"_s, bank) && chooseListed(w, u"lstv_CCorrente"_s, account)
                 && clicks(w, u"cmd_Add_Convenio"_s);
         }, { "cmd_Salvar_Convenio", "cmd_Fechar_Convenio" } },
        { "Form_AliquotasEstado", "estado", [saoPaulo](QWidget* w) { return openListed(w, u"lstv_Aliquotas"_s, saoPaulo); },
            { "cmd_SalvarUnidadeMedida", "cmd_fechar_registro" } },
        { "Form_AliquotasEstado", "interestadual", [saoPaulo](QWidget* w) {
             if (!openListed(w, u"lstv_Aliquotas"_s, saoPaulo))
                 return false;
             auto* pairs = testing_support::find<platform::ListView>(w, u"lstv_Estados_Destino"_s);
             if (!pairs || pairs->rowCount() == 0)
                 return false;
             testing_support::doubleClickRow(pairs, 0);
             QApplication::processEvents();
             return true;
         }, { "cmd_salva_aliq_interestadual", "cmd_fecha_aliq_interestadual" } },
        { "Form_EMPRESAS", "aliquotas", [company](QWidget* w) { return openListed(w, u"lstv_empresa"_s, company); },
            { "cmd_SalvarCotacao", "cmd_Fechar" } },
        { "Form_TrackerID", "movimentos", [tracker](QWidget* w) {
             return chooseListed(w, u"lstv_Rastreio"_s, tracker) && clicks(w, u"cmd_Add_movimentos"_s);
         }, { "cmd_Salvar_Rastreio_Movimentos", "cmd_fechar_Frame_movimentos" } },
        { "Form_VALES", "item", [voucher](QWidget* w) {
             return openListed(w, u"lstV_Vales"_s, voucher) && clicks(w, u"cmd_AdicionarItens"_s);
         }, { "cmd_SalvarItem", "cmd_FecharItem" } },
    };
    expectPanelsOpenUsable(panels);
}

} // namespace

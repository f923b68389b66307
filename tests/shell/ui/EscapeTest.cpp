// Esc over work a user did in a window opened from the menu: typed into a stored document it
// asks first, No keeping the window and the work, Yes closing it with nothing written; once the
// work is saved it closes at once.
#include "ScreensFixture.h"
#include "WindowDriver.h"

#include "common/AuditStamp.h"
#include "platform/data/Database.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "production/PlanningLines.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;
using platform::DialogAnswer;
using testing_support::pressEscape;
using testing_support::someLetters;

// The seeds in the case tables receive the fixture as an Escape&, so the helpers they call are
// public. The cases of one table run in turn on the same fixture, and rows a seed stores can still
// be there for the cases after it.
class Escape : public testing_support::ScreensFixture {
public:
    // What the cases of a table seed through the fixture.
    platform::Database& db() { return m_run.db(); }
    qint64 company() { return m_run.session().login.ID_EMPRESA_LOGADA; }
    qint64 user() { return m_run.session().login.ID_USUARIO_LOGADO; }
    QString scalarText(const QString& sql) { return db().scalar(sql).toString(); }

    // The unit "PC", stored once.
    qint64 unit()
    {
        // MIN over no rows gives NULL, which toLongLong turns into 0, so a missing unit falls
        // through to the insert. Reusing the stored row keeps a single "PC" in the unit combo
        // however many items are seeded.
        if (const qint64 stored = db().scalar(u"SELECT MIN(ID_Unidade) FROM UNIDADES WHERE Unidade = 'PC'"_s).toLongLong(); stored > 0)
            return stored;
        return db().insert(u"UNIDADES"_s, u"ID_Unidade"_s, { { u"Unidade"_s, u"PC"_s } });
    }
    // An item bought and sold, so every item list offers it.
    qint64 item(const QString& name)
    {
        const qint64 unit = this->unit();
        // When no 'AMBOS' row exists this is a null value, and the item is stored without a
        // purpose.
        const QVariant finalidade = db().scalar(u"SELECT MIN(ID_FINALIDADE_PROD) FROM FINALIDADE_PRODUTO WHERE Finalidade_Produto = 'AMBOS'"_s);
        return db().insert(u"ITEM"_s, u"ID_ITEM"_s,
            { { u"DESCRI_EXT_ITEM"_s, name }, { u"ID_Unidade"_s, unit }, { u"ID_FINALIDADE_PROD"_s, finalidade } });
    }
    // A requisition approved for quotation in the logged company.
    void requisitionUnderQuotation()
    {
        // Approved, not refused and with no purchase order generated: the three flags together put
        // the requisition in the state the quotation window is opened for. The row is written
        // directly, so no approval routine has to run first.
        db().insert(u"COMPRAS_REQUISICAO"_s, u"ID_REQUISICAO"_s,
            { { u"ID_EMPRESA"_s, company() }, { u"ID_ITEM"_s, item(u"CHAPA XOLVEN 3MM"_s) }, { u"QUANTIDADE"_s, 4 },
                { u"PRAZO_REQUISICAO"_s, QDate(2025, 3, 20) }, { u"DATA_CADASTRO"_s, QDate(2025, 3, 10) }, { u"SOLICITANTE"_s, u"ana"_s },
                { u"APROVADA"_s, true }, { u"REPROVADA"_s, false }, { u"Pedido_Gerado"_s, false }, { u"EXCLUIDO"_s, false } });
    }
    // A sales-order item of a customer, planned and waiting for its manufacturing order.
    void plannedLine()
    {
        // Parents are stored before children, as each insert needs the key the one before it
        // returned: customer, then order, then order line.
        const qint64 customer = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Vortrel Ltda"_s } });
        const qint64 order = db().insert(u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s, { { u"ID_EMPRESA"_s, company() }, { u"ID_ENTIDADE"_s, customer } });
        const qint64 line = db().insert(u"PEDIDO_VENDA_ITENS"_s, u"ID_PEDIDO_VENDA_ITEM"_s,
            { { u"ID_PEDIDO_VENDA"_s, order }, { u"NUM_ITEM"_s, 1 }, { u"ID_ITEM"_s, item(u"EIXO QUARBEN"_s) },
                { u"Quantidade"_s, QVariant::fromValue(platform::Decimal::fromInt(5)) } });
        // Planning goes through the program's own routine, and a result of 0 or less counts as a
        // failure. The ASSERT leaves only this method; the test goes on until its next
        // HasFatalFailure check, after the window has been worked on.
        ASSERT_GT(production::planSalesOrderItem(db(), common::AuditStamp::fromSession(), line), 0);
    }
};

// Types the letters where the cursor is in the box (a line box or an editable combo's).
void typeInto(QWidget* window, const QString& name, const QString& text)
{
    // The asserts here end the helper and not the test, so a caller has to look at HasFatalFailure
    // before it relies on the typing.
    auto* control = window->findChild<QWidget*>(name);
    ASSERT_NE(control, nullptr) << name.toStdString();
    ASSERT_TRUE(control->isVisible() && control->isEnabled()) << name.toStdString();
    // A combo is not a QLineEdit, so this cast leaves null until the combo's own line edit takes
    // its place below. A control that is neither stays null and is reported as taking no typing.
    QLineEdit* box = qobject_cast<QLineEdit*>(control);
    if (auto* combo = qobject_cast<platform::ComboBox*>(control))
        box = combo->lineEdit();
    ASSERT_NE(box, nullptr) << name.toStdString() << " takes no typing";
    box->setFocus();
    // Puts the cursor at the end with nothing selected, so the letters are added to the text
    // already shown instead of replacing it. That is why the test later looks for the letters
    // within the text and does not compare the whole.
    box->end(false);
    testing_support::typeKeys(box, text);
}

// Gives an empty string for a control that is missing or of another kind, since qobject_cast
// passes null through. A check for typed letters then fails with a message instead of crashing.
QString textOf(QWidget* window, const QString& name)
{
    auto* control = window->findChild<QWidget*>(name);
    if (auto* combo = qobject_cast<platform::ComboBox*>(control))
        return combo->currentText();
    auto* box = qobject_cast<QLineEdit*>(control);
    return box ? box->text() : QString();
}

// Works on row 0, so the case must make sure that the first row is one it can use. With `twice`
// the row is double-clicked, which is how the cases open a record; a single click selects it for a
// button pressed next.
void clickRowOf(QWidget* window, const QString& list, bool twice)
{
    auto* view = testing_support::find<platform::ListView>(window, list);
    ASSERT_NE(view, nullptr);
    ASSERT_GT(view->rowCount(), 0) << list.toStdString() << " lists nothing";
    if (twice)
        testing_support::doubleClickRow(view, 0);
    else
        testing_support::clickRow(view, 0);
    // Lets events queued by the click run before the next step looks for the controls it brings
    // up.
    QApplication::processEvents();
}

// Work typed, or ticked, into a document stored before the window opened. The group window has
// no Esc of its own (Enter and Esc keep their ordinary meaning there), so its typing stays put.
TEST_F(Escape, WorkOnAStoredDocumentIsLeftOnlyWhenTheUserSaysSo)
{
    // One window and one piece of work in it. The order of use is seed, read `stored`, open,
    // reach, then type or tick, so a seed can rely on no window being open yet.
    struct Case {
        const char* window;
        std::function<void(Escape&)> seed;
        // Opens the editing face as a user does.
        std::function<void(QWidget*)> reach;
        // The box typed into; none: the first row of `ticks` is ticked instead.
        QString box;
        QString ticks;
        // What the window stores, the same after Esc whatever the answer.
        QString stored;
        // False for the group window alone: there Esc must neither ask nor close, and the second
        // Esc is not sent.
        bool asks = true;
    };
    // `stored` has to be a query that would change if Esc wrote the work. Where the window edits
    // rows that already exist, a count of rows would stay the same, so the rates are summed; where
    // a save adds a row, the rows are counted.
    const Case cases[] = {
        { "Form_AliquotasEstado", {}, [](QWidget* w) { clickRowOf(w, u"lstv_Aliquotas"_s, true); }, u"txt_ICMS_Interno"_s, {},
            u"SELECT SUM(ICMS_INTERNO) FROM ESTADOS"_s },
        { "Form_AliquotasEstado", {},
            [](QWidget* w) {
                // The destination's box is reached in two steps, the state first and then one of
                // its destinations, and each list must have a row by the time it is
                // double-clicked.
                clickRowOf(w, u"lstv_Aliquotas"_s, true);
                clickRowOf(w, u"lstv_Estados_Destino"_s, true);
            },
            u"txt_aliq_Interstadual"_s, {}, u"SELECT SUM(ICMS_INTER_ESTADUAL) FROM ESTADOS_ALIQ_DESTINO"_s },
        { "Form_Cotacao", [](Escape& t) { t.requisitionUnderQuotation(); }, [](QWidget* w) { clickRowOf(w, u"lstv_Cotacao"_s, true); },
            u"txt_vl_Unitario_Original"_s, {}, u"SELECT COUNT(*) FROM COMPRAS_COTACAO"_s },
        { "Form_PCP", [](Escape& t) { t.plannedLine(); },
            [](QWidget* w) {
                // Row 0 is the line seeded by plannedLine, or one listed ahead of it. A failed
                // ASSERT leaves only this lambda, and the loop stops at the check after reach.
                ASSERT_TRUE(testing_support::tickRow(testing_support::find<platform::ListView>(w, u"LstV_PCP_OP"_s), 0));
                testing_support::click(w, u"cmd_itens"_s);
            },
            u"txt_PrazoEntrega"_s, {}, u"SELECT COUNT(*) FROM ORDEM_PRODUCAO"_s },
        { "Form_Uusarios_Empresas",
            [](Escape& t) {
                // Stored switched off, so ticking the company is a real change, and a tick written
                // by Esc would raise the count of enabled pairs.
                t.db().insert(u"USUARIOS_EMPRESAS"_s, u"ID_USUARIO_EMPRESA"_s,
                    { { u"ID_Usuario"_s, t.user() }, { u"ID_EMPRESA"_s, t.company() },
                        { u"Habilitada"_s, false } });
            },
            [](QWidget* w) { clickRowOf(w, u"lstv_Usuarios_Empresas"_s, true); }, {}, u"LstV_Empresas"_s,
            u"SELECT COUNT(*) FROM USUARIOS_EMPRESAS WHERE Habilitada = TRUE"_s },
        { "Form_Grupo_Empresas",
            [](Escape& t) {
                t.db().insert(u"GRUPOS_EMPRESAS"_s, u"ID_GRUPO"_s, { { u"Descricao_Grupo"_s, u"Grupo Welmar"_s }, { u"EXCLUIDO"_s, false } });
            },
            [](QWidget* w) {
                // A single click is enough here: it selects the group the button then adds a
                // company to.
                clickRowOf(w, u"lstv_GrupoEmpesarial"_s, false);
                testing_support::click(w, u"cmd_AddEmpresaGrupo"_s);
            },
            u"cbo_Empresa"_s, {}, u"SELECT COUNT(*) FROM GRUPOS_EMPRESAS_EMPRESAS"_s, false },
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.window);
        // One of `box` and `ticks` is empty in each case, so the trace reads like "Form_PCP
        // txt_PrazoEntrega" and tells the two Form_AliquotasEstado cases apart.
        SCOPED_TRACE(c.window + (u" "_s + c.box + c.ticks).toStdString());
        if (c.seed)
            c.seed(*this);
        // Read after the seed and before the window opens, so seeded rows are part of the baseline
        // and whatever the window writes shows up as a difference.
        const QString before = scalarText(c.stored);
        // Made anew for each case and before the window opens, so messages shown while it opens
        // are caught as well.
        platform::ScopedDialogs dialogs;
        // A QPointer turns null if the window is deleted when it closes, so the checks after Esc
        // can tell a deleted window from a hidden one without touching freed memory.
        QPointer<QWidget> window = open(name);
        ASSERT_FALSE(window.isNull());
        c.reach(window);
        ASSERT_FALSE(HasFatalFailure());
        const QString typed = someLetters();
        if (c.box.isEmpty()) {
            auto* list = testing_support::find<platform::ListView>(window, c.ticks);
            ASSERT_TRUE(testing_support::tickRow(list, 0));
            // Puts the focus on the control that was worked in, as typeInto does for a box, before
            // Esc is pressed.
            list->setFocus();
        } else {
            typeInto(window, c.box, typed);
        }
        ASSERT_FALSE(HasFatalFailure());

        // The answer has to be ready before the key is pressed, because the question is asked and
        // answered while pressEscape runs. In the group window nothing asks, and the answer stays
        // unused.
        dialogs->answerMessage(DialogAnswer::No);
        pressEscape(window);
        // An ASSERT, as the lines below dereference the window.
        ASSERT_FALSE(window.isNull()) << "closed on Esc over the work";
        EXPECT_TRUE(window->isVisible()) << "closed on Esc over the work";
        if (c.box.isEmpty())
            EXPECT_TRUE(testing_support::find<platform::ListView>(window, c.ticks)->isChecked(0));
        else
            EXPECT_TRUE(textOf(window, c.box).contains(typed)) << textOf(window, c.box).toStdString();
        if (!c.asks) {
            // The text after << is evaluated only when the expectation fails, which is when there
            // is a message, so front() is not called on an empty list.
            EXPECT_TRUE(dialogs->messages().empty()) << dialogs->messages().front().text.toStdString();
        } else {
            // Guards the back() calls below. The last message is the one examined, as reaching the
            // editor may have shown others before it.
            ASSERT_FALSE(dialogs->messages().empty()) << "Esc asked nothing";
            EXPECT_EQ(dialogs->messages().back().text, u"Deseja sair sem salvar?"_s);
            EXPECT_EQ(dialogs->messages().back().buttons, platform::MessageButtons::YesNo);
            // Buttons count from one, so in a Yes/No question 2 is No, and pressing Enter by habit
            // keeps the work.
            EXPECT_EQ(dialogs->messages().back().defaultButton, 2) << "No is the default";
            // Yes leaves the work and closes the window.
            dialogs->answerMessage(DialogAnswer::Yes);
            // The work is still in the box after the No, so this second Esc meets the same unsaved
            // state without typing again.
            pressEscape(window);
            EXPECT_TRUE(window.isNull() || !window->isVisible()) << "stayed open after Yes";
        }
        // Checked after both answers, so a write made on No or on Yes is caught by the same
        // comparison.
        EXPECT_EQ(scalarText(c.stored), before) << "written by Esc";
        close(window);
    }
}

// Replaces the box's text by typing, as a user selecting what is there and typing over it.
void typeOverBox(QWidget* window, const QString& name, const QString& text)
{
    // Differs from typeInto in what is left in the box: here the result is the given text alone,
    // which dates, rates and codes need.
    auto* control = window->findChild<QWidget*>(name);
    ASSERT_NE(control, nullptr) << name.toStdString();
    ASSERT_TRUE(control->isVisible() && control->isEnabled()) << name.toStdString();
    QLineEdit* box = qobject_cast<QLineEdit*>(control);
    if (auto* combo = qobject_cast<platform::ComboBox*>(control))
        box = combo->lineEdit();
    ASSERT_NE(box, nullptr) << name.toStdString() << " takes no typing";
    box->setFocus();
    // Selecting and deleting empties the box first. Over a box showing "0,00", typing "5,10" gives
    // "5,10" and not "0,005,10"; on an empty box both calls do nothing.
    box->selectAll();
    box->del();
    testing_support::typeKeys(box, text);
}

// The entry is chosen by its text, so it must already be in the combo. Events are processed
// afterwards so that whatever the choice sets off has run before the next box is filled.
void pickIn(QWidget* window, const QString& name, const QString& entry)
{
    auto* combo = testing_support::find<platform::ComboBox>(window, name);
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->isVisible() && combo->isEnabled()) << name.toStdString();
    testing_support::pick(combo, entry);
    QApplication::processEvents();
}

// A button or a check box, clicked where a user clicks it (a check box on its box).
void clickOn(QWidget* window, const QString& name)
{
    auto* button = testing_support::find<QAbstractButton>(window, name);
    // The tests are joined by && in this order so that a missing button fails the assert and is
    // not dereferenced.
    ASSERT_TRUE(button && button->isVisible() && button->isEnabled()) << name.toStdString() << " can be clicked";
    const bool check = qobject_cast<QCheckBox*>(button) != nullptr;
    // A check box may be far wider than its box and label, and Qt ignores a click outside them. In
    // one 200 by 20 pixels the centre would be (100, 10), possibly past the label, while (8, 10)
    // lands on the box itself.
    QTest::mouseClick(button, Qt::LeftButton, {}, check ? QPoint(8, button->height() / 2) : button->rect().center());
    QApplication::processEvents();
}

// A window whose work was saved through its own button, as a user saves it, closes on Esc at
// once, and the row is stored with what was typed (`mark`, bound where the query asks).
TEST_F(Escape, WorkSavedInItsWindowClosesWithoutAQuestion)
{
    using Fill = std::function<void(QWidget*, const QString&)>;
    // A case is filled, saved through its own button and then counted by `stored`, which must give
    // exactly 1. A query with no "?" therefore has to be narrowed by its own condition or read a
    // table that was empty before the case.
    struct Case {
        const char* window;
        Fill fill;
        const char* save;
        QString stored;
        // The default lets a row of the table stop after `stored`; a case that needs answers but
        // no seed passes {} here.
        std::function<void(Escape&)> seed = {};
        // The questions on the way answered No (a web lookup of the CNPJ typed, a replication).
        int noAnswers = 0;
    };
    // The register windows: a new row from their add button, one box typed or more.
    const auto adding = [](const char* add, std::vector<std::pair<const char*, QString>> boxes, const char* marked) -> Fill {
        // Captures by copy because the returned function runs long after adding() has ended; a
        // reference to `boxes` would dangle. The add button comes first, as it opens the new row,
        // then the boxes in the order given, and the marked box last.
        return [=](QWidget* w, const QString& mark) {
            clickOn(w, QString::fromLatin1(add));
            for (const auto& [box, text] : boxes)
                typeOverBox(w, QString::fromLatin1(box), text);
            typeOverBox(w, QString::fromLatin1(marked), mark);
        };
    };
    // The cases share one database, so their order matters: a row saved by one is still there for
    // the next. A new case must not add rows to a table that another case counts whole, such as
    // ORDEM_PRODUCAO or COTACAO_CAMBIAL.
    const Case cases[] = {
        { "Form_CentroCusto", adding("cmd_AddCentroCusto", {}, "txt_DescriUnidadeMedida"), "cmd_SalvarCentrodeCusto",
            u"SELECT COUNT(*) FROM CCUSTO WHERE Descricao = ?"_s },
        { "Form_FormaPagamento", adding("cmd_AddFormaPagamento", { { "txt_QtdeParcelas", u"3"_s }, { "txt_PrimeiroVencimento", u"30"_s } },
                                     "txt_DescriFormaPagamento"),
            "cmd_SalvarFormaPagamento", u"SELECT COUNT(*) FROM FORMA_PGTO WHERE Descricao = ?"_s },
        { "Form_Feriados", adding("cmd_AddFormaPagamento", { { "txt_Dia", u"21"_s }, { "txt_Mes", u"04"_s } }, "txt_Descricao"),
            "cmd_SalvarFormaPagamento", u"SELECT COUNT(*) FROM FERIADOS WHERE Nome_Feriado = ?"_s },
        { "Form_GrupoEmpresarial", adding("cmd_AddGrupo", {}, "txt_DescrGrupo"), "cmd_SalvarGrupo",
            u"SELECT COUNT(*) FROM GRUPOS_EMPRESAS WHERE Descricao_Grupo = ?"_s },
        { "Form_Depositos", adding("cmd_AddDeposito", {}, "txt_DescricaoDeposito"), "cmd_SalvarDeposito",
            u"SELECT COUNT(*) FROM ESTOQUE_DEPOSITOS WHERE Nome_Deposito = ?"_s },
        { "Form_Operacoes", adding("cmd_Add_Operacoes", {}, "txt_Operacoes"), "cmd_Salvar",
            u"SELECT COUNT(*) FROM OPERACOES WHERE Operacao_Nome = ?"_s },
        { "Form_MotivoRefugo", adding("cmd_Add_Motivo_Refugo", {}, "txt_MotivoRefugo"), "cmd_Salvar",
            u"SELECT COUNT(*) FROM MOTIVO_REFUGO WHERE Motivo_Refugo = ?"_s },
        { "Form_NaturezaOperacao", adding("cmd_Add_Motivo_Refugo", {}, "txt_NaturezaOperacao"), "cmd_Salvar",
            u"SELECT COUNT(*) FROM NATUREZA_OPERACAO WHERE NATUREZA_OPERACAO = ?"_s },
        { "Form_TermoFiscal", adding("cmd_AddTermoFiscal", {}, "txt_nome_termofiscal"), "cmd_SalvarTermoFiscal",
            u"SELECT COUNT(*) FROM TERMOS_FISCAIS WHERE NOME = ?"_s },
        { "Form_PlanoContas", adding("cmd_AddUnidadeMedida", { { "txt_ContaContabil", u"1.1.01.004"_s } }, "txt_DescricaoConta"),
            "cmd_SalvaCC", u"SELECT COUNT(*) FROM PLANO_DE_CONTAS WHERE DESCRICAO = ?"_s },
        { "Form_Bancos", adding("cmd_Add_Banco", {}, "txt_Razao_Social"), "cmd_Salvar_Banco", u"SELECT COUNT(*) FROM BANCOS WHERE BANCO = ?"_s },
        { "Form_ParametrizaNFe", adding("cmd_NovoRegistro", {}, "txt_NomeParametro"), "cmd_Salvar",
            u"SELECT COUNT(*) FROM NOTA_FISCAL_SAIDA_MODELOS WHERE Nome_Modelo = ?"_s },
        { "Form_NCM", adding("cmd_AddNCM", { { "txt_NCM", u"84219910"_s } }, "txt_DescricaoNCM"), "cmd_Salvar_NCM",
            u"SELECT COUNT(*) FROM NCM WHERE DESCRI_NCM = ?"_s },
        { "Form_CFOP", adding("cmd_AddCFOP", { { "txt_CFOP", u"5949"_s } }, "txt_DescricaoCFOP"), "cmd_SalvarCFOP",
            u"SELECT COUNT(*) FROM CFOP WHERE Descricao = ?"_s },
        { "Form_Excecao_NCM",
            [](QWidget* w, const QString&) {
                // Takes no mark, as nothing free is typed here, so the whole table is counted. No
                // case seeds the NCM 73181500 or the state SP; both must be in the database from
                // the start. The one No is for the question about replicating the exception.
                clickOn(w, u"cmd_add_excecao"_s);
                pickIn(w, u"cbo_NCM"_s, u"73181500"_s);
                pickIn(w, u"cbo_UF_Destino"_s, u"SP"_s);
                typeOverBox(w, u"txt_ICMS_Interno"_s, u"17"_s);
            },
            "cmd_SalvarUnidadeMedida", u"SELECT COUNT(*) FROM NCM_EXCECOES_ESTADO"_s, {}, 1 },
        { "Form_ListaPrecos",
            [](QWidget* w, const QString& mark) {
                clickOn(w, u"Cmd_ADDLISTA"_s);
                typeOverBox(w, u"txt_NomeLista"_s, mark);
            },
            "cmd_Salvar_Lista", u"SELECT COUNT(*) FROM LISTA_PRECO WHERE Nome_Lista = ?"_s },
        { "Form_CotacaoCambial",
            [](QWidget* w, const QString&) {
                // Dates are typed as day/month/year and values with a decimal comma. The currency
                // comes from the combo and leaves no place for the mark, so the query counts all
                // quotations.
                clickOn(w, u"cmd_AddCotacao"_s);
                pickIn(w, u"cbo_Moeda"_s, u"Dolar"_s);
                typeOverBox(w, u"txt_DtCotacao"_s, u"14/03/2025"_s);
                typeOverBox(w, u"txt_ValorVenda"_s, u"5,10"_s);
                typeOverBox(w, u"txt_ValorCompra"_s, u"5,04"_s);
            },
            "cmd_SalvarCotacao", u"SELECT COUNT(*) FROM COTACAO_CAMBIAL"_s },
        { "Form_ENTIDADE",
            [](QWidget* w, const QString& mark) {
                clickOn(w, u"cmd_NovoRegistro"_s);
                typeOverBox(w, u"txt_RazaoSocial"_s, mark);
                // The last two digits are valid check digits. The weighted sum of the first twelve
                // is 102, which leaves 3 on division by 11, and 11 - 3 = 8; with the 8 added the
                // next sum is 120, which leaves 10, and 11 - 10 = 1. Changing a digit means
                // working them out again. The No queued for this case answers the web lookup that
                // the number leads to.
                typeOverBox(w, u"txt_CNPJ"_s, u"11222333000181"_s);
                clickOn(w, u"chk_Cliente"_s);
            },
            "cmd_SalvarEntidade", u"SELECT COUNT(*) FROM ENTIDADE WHERE RazaoSocial = ?"_s, {}, 1 },
        { "form_ITEM",
            [](QWidget* w, const QString& mark) {
                clickOn(w, u"cmd_NovoRegistro"_s);
                typeOverBox(w, u"txt_DescricaoComercial"_s, mark);
                typeOverBox(w, u"txt_DesenhoComercial"_s, u"QX-71"_s);
                pickIn(w, u"cbo_FinalidadeProduto"_s, u"VENDA"_s);
                // The seed stores "PC" before the window opens, so the combo can list it.
                pickIn(w, u"cbo_UnMedida"_s, u"PC"_s);
            },
            "cmd_SalvarProduto", u"SELECT COUNT(*) FROM ITEM WHERE DESCRI_EXT_ITEM = ?"_s,
            [](Escape& t) { (void)t.unit(); } },
        { "Form_MaquinasEquipamentos",
            [](QWidget* w, const QString& mark) {
                clickOn(w, u"cmd_NovoRegistro"_s);
                typeOverBox(w, u"txt_DescricaoEquipaento"_s, mark);
                pickIn(w, u"cbo_AtivoRevenda"_s, u"Ativo"_s);
                pickIn(w, u"cbo_Status"_s, u"Ativo"_s);
            },
            "cmd_SalvarEquipamento", u"SELECT COUNT(*) FROM MAQUINAS_EQUIPAMENTOS WHERE Descricaco_Maq_Equip = ?"_s },
        // The partner found through the search box first, as a user finds it.
        { "Form_Mapa_CContabil",
            [](QWidget* w, const QString&) {
                typeOverBox(w, u"txt_Entidade_Pesquisa"_s, u"Alf"_s);
                // Takes the first row the search leaves; clickRowOf fails the case if the list is
                // empty. The button for a new mapping is clicked after it, when a partner is
                // selected.
                clickRowOf(w, u"lstv_Entidades"_s, false);
                clickOn(w, u"cmd_NOVO"_s);
                pickIn(w, u"cbo_Empresa"_s, u"Alfa Ltda"_s);
            },
            "cmd_CONFIRMAR", u"SELECT COUNT(*) FROM PLANO_DE_CONTAS_MAPA"_s },
        { "form_Requisicao",
            [](QWidget* w, const QString& mark) {
                clickOn(w, u"cmd_AdicionarItens"_s);
                // The item is stored by this case's seed, and the names must match letter for
                // letter. The mark goes into the customer's reference, the free text by which the
                // query finds the requisition.
                pickIn(w, u"cbo_Produto"_s, u"CHAPA XOLVEN 3MM"_s);
                typeOverBox(w, u"txt_Quantidade"_s, u"4"_s);
                typeOverBox(w, u"txt_PrazoEntrega"_s, u"20/03/2025"_s);
                typeOverBox(w, u"txt_ReferenciaCliente"_s, mark);
            },
            "cmd_SalvarItem", u"SELECT COUNT(*) FROM COMPRAS_REQUISICAO WHERE Referencia_Cliente = ?"_s,
            [](Escape& t) { (void)t.item(u"CHAPA XOLVEN 3MM"_s); } },
        { "Form_TrackerID",
            [](QWidget* w, const QString& mark) {
                clickOn(w, u"cmd_Add"_s);
                typeOverBox(w, u"txt_Descricao_Rastreio"_s, mark);
            },
            "cmd_Salvar", u"SELECT COUNT(*) FROM RASTREIO WHERE DESCRICAO_RASTREIO = ?"_s },
        { "Form_RASTREIO_MANUTENCAO",
            [](QWidget* w, const QString&) {
                clickOn(w, u"cmd_NOVO"_s);
                // Picks the item its seed stores. The window gets no mark, so the query relies on
                // this being the only maintenance row.
                pickIn(w, u"cbo_Produtos"_s, u"VALVULA TRENMOR"_s);
                typeOverBox(w, u"txt_Dt_Manutencao"_s, u"12/03/2025"_s);
            },
            "cmd_CONFIRMAR", u"SELECT COUNT(*) FROM R_MANUTENCAO"_s, [](Escape& t) { (void)t.item(u"VALVULA TRENMOR"_s); } },
        { "Form_PCP",
            [](QWidget* w, const QString&) {
                // The line ticked comes from plannedLine, which plans it but must not create its
                // manufacturing order: the count expects just the one made by the save button.
                ASSERT_TRUE(testing_support::tickRow(testing_support::find<platform::ListView>(w, u"LstV_PCP_OP"_s), 0));
                clickOn(w, u"cmd_itens"_s);
                typeOverBox(w, u"txt_DataInicioProducao"_s, u"17/03/2025"_s);
                typeOverBox(w, u"txt_PrazoEntrega"_s, u"28/03/2025"_s);
            },
            "cmd_CriarOF", u"SELECT COUNT(*) FROM ORDEM_PRODUCAO"_s, [](Escape& t) { t.plannedLine(); } },
        { "Form_AliquotasEstado",
            [](QWidget* w, const QString&) {
                auto* states = testing_support::find<platform::ListView>(w, u"lstv_Aliquotas"_s);
                // The state is looked up in column 1 instead of being taken from row 0, because
                // the query checks SP by name. A negative row means it is not listed.
                const int sp = testing_support::rowWith(states, 1, u"SP"_s);
                ASSERT_GE(sp, 0);
                testing_support::doubleClickRow(states, sp);
                // The state's row exists before the case, so the query asks for the value 18 as
                // well; counting rows alone would not show that the save worked.
                typeOverBox(w, u"txt_ICMS_Interno"_s, u"18"_s);
            },
            "cmd_SalvarUnidadeMedida", u"SELECT COUNT(*) FROM ESTADOS WHERE UF = 'SP' AND ICMS_INTERNO = 18"_s },
        { "Form_Uusarios_Empresas",
            [](QWidget* w, const QString&) {
                clickRowOf(w, u"lstv_Usuarios_Empresas"_s, true);
                // The seeded pair starts switched off, and this tick enables it. The query joins
                // the users and counts enabled pairs of 'ana' alone, so the user opened from the
                // first row has to be that one.
                ASSERT_TRUE(testing_support::tickRow(testing_support::find<platform::ListView>(w, u"LstV_Empresas"_s), 0));
            },
            "cmd_ATUALIZAR",
            u"SELECT COUNT(*) FROM USUARIOS_EMPRESAS e JOIN USUARIOS u ON u.ID_USUARIO = e.ID_Usuario WHERE u.Usuario = 'ana' AND e.Habilitada = TRUE"_s,
            [](Escape& t) {
                t.db().insert(u"USUARIOS_EMPRESAS"_s, u"ID_USUARIO_EMPRESA"_s,
                    { { u"ID_Usuario"_s, t.user() }, { u"ID_EMPRESA"_s, t.company() }, { u"Habilitada"_s, false } });
            } },
        { "Form_EMPRESAS",
            [](QWidget* w, const QString&) {
                clickRowOf(w, u"lstv_empresa"_s, true);
                // The five rates get the same text, "1,65", and the query needs ALIQ_PIS above 1,
                // which 1.65 meets. The company's row is there beforehand, so the value is what
                // proves the save, and no other company may have such a rate.
                for (const char* box : { "txt_Aliq_PIS", "txt_Aliq_COFINS", "txt_Aliq_PIS_ST", "txt_Aliq_COFINS_ST", "txt_cred_ICMS" })
                    typeOverBox(w, QString::fromLatin1(box), u"1,65"_s);
            },
            "cmd_SalvarCotacao", u"SELECT COUNT(*) FROM EMPRESAS WHERE ALIQ_PIS > 1"_s },
        // After the user mapping: a new user gets pairs of its own.
        { "form_Usuarios", adding("cmd_Add", { { "txt_Senha", u"Zk7qPw2m"_s }, { "txt_NomeCompleto", u"Edvina Qorst"_s } }, "txt_Usuario"),
            "cmd_Salvar", u"SELECT COUNT(*) FROM USUARIOS WHERE Usuario = ?"_s },
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.window);
        SCOPED_TRACE(c.window);
        if (c.seed)
            c.seed(*this);
        platform::ScopedDialogs dialogs;
        QPointer<QWidget> window = open(name);
        ASSERT_FALSE(window.isNull());
        // The query compares with =, so the mark must reach the row unchanged; in capitals it also
        // survives a box that turns typing into upper case. A new one is drawn for each case.
        const QString mark = someLetters().toUpper();
        // Queued ahead of the filling, since these questions can come up while boxes are being
        // typed into as well as on the save.
        for (int i = 0; i < c.noAnswers; ++i)
            dialogs->answerMessage(DialogAnswer::No);
        c.fill(window, mark);
        // The failed assert inside the fill is already recorded, so the test only has to stop; the
        // remaining cases are not run.
        if (HasFatalFailure())
            return;
        clickOn(window, QString::fromLatin1(c.save));
        // The parameters must match the query's placeholders: one ending in "WHERE NOME = ?" gets
        // the mark, while "SELECT COUNT(*) FROM R_MANUTENCAO" gets an empty list.
        const QVariantList bound = c.stored.contains(u'?') ? QVariantList { mark } : QVariantList {};
        // Exactly 1: a 0 means the save was refused, and the messages printed on failure help to
        // tell why; a 2 means the row was stored twice or was there already.
        EXPECT_EQ(db().scalar(c.stored, bound).toLongLong(), 1)
            << "not stored: " << testing_support::messageTexts(dialogs).join(u" | "_s).toStdString();
        // Filling and saving may show messages of their own, so Esc is judged by the count not
        // growing. With one message from the save, it must still be 1 after the key.
        const std::size_t told = dialogs->messages().size();
        // The save has to leave the window there, or there would be nothing for Esc to close.
        ASSERT_FALSE(window.isNull());
        // Keeps an unexpected question from waiting for an answer. With No the window would stay
        // open, so both expectations below would report it.
        dialogs->answerMessage(DialogAnswer::No); // should it ask
        pressEscape(window);
        EXPECT_EQ(dialogs->messages().size(), told) << "asked after " << c.save;
        EXPECT_TRUE(window.isNull() || !window->isVisible()) << "stayed open after " << c.save;
        // Ends the case even when an expectation above failed, so a window left open does not
        // carry over into the next one.
        close(window);
    }
}

} // namespace

/*
 * Edits the USUARIOS table through the common register frame, which handles the plain texts and
 * the check boxes of the rights as fields. The password and the approval limit take a separate
 * path: addColumns() adds them when a user is saved. The limit lives in m_limitText, filled from
 * the row on loading or from a prompt when the approval box is ticked, and emptied for a new user.
 * After an insert, saveRelated() adds the new user's company pairs.
 */
#include "registers/ui/form_Usuarios.h"

#include "common/ui/RegisterFrame.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/DialogService.h"
#include "registers/UserCompanyPairs.h"
#include "registers/UsuarioColumns.h"
#include "common/Session.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace registers {

using namespace Qt::StringLiterals;

namespace {

common::RegisterFrameOptions usuariosOptions()
{
    common::RegisterFrameOptions o;
    o.table = u"USUARIOS"_s;
    o.keyColumn = u"ID_USUARIO"_s;
    o.listName = u"lstv_Usuarios"_s;
    o.editFrameName = u"Frame_Usuarios"_s;
    o.addButtonName = u"cmd_Add"_s;
    o.deleteButtonName = u"cmd_Excluir"_s;
    o.saveButtonName = u"cmd_Salvar"_s;
    o.backButtonName = u"cmd_Fechar"_s;
    o.saveTooltip = u"CONFIRMAR"_s;
    o.deleteQuestion = u"Deseja realmente Excluir esse Usuário?"_s;
    o.clearOnAdd = true;
    // A user added next must not leave the one chosen before for "EXCLUIR".
    o.addResetsCurrentRow = true;
    o.clearBeforeLoad = true;
    return o;
}

struct RightBox {
    const char* column;
    const char* objectName;
    const char* caption;
};

// In the order the rights are written.
constexpr RightBox kRightBoxes[] = {
    { "Gestao_Cadastros", "chk_Gestao_Cadastros", "Gestão de Cadastros" },
    { "Gestao_Recebimento_Nota", "chk_Gestao_RecebimentoNFe", "Gestão de NFe Recebimento" },
    { "Gestao_Estoque", "chk_Gestao_Estoque", "Gestão de Estoques" },
    { "Gestao_Compras", "chk_Gestao_Compras", "Gestão de Compras" },
    { "Gestao_Vendas", "chk_Gestao_Vendas", "Gestão de Vendas" },
    { "Gestao_Faturamento", "chk_Gestao_Faturamento", "Gestão de Faturamento" },
    { "Gestao_Financeira", "chk_Gestao_Financeira", "Gestão Financeira" },
    { "Gestao_PPCP", "chk_Gestao_PPCP", "Gestão de PPCP" },
    { "Gestao_Qualidade", "chk_Gestao_Qualidade", "Gestão de Indicadores" },
    { "Gestao_BI", "chk_Gestao_BI", "Gestão de B.I." },
    { "Master", "chk_Master", "MASTER" },
};

const QString kMoneyMask = u"###,##0.00"_s;

} // namespace

form_Usuarios::form_Usuarios(QWidget* parent)
    : RegisterFrame(usuariosOptions(), parent)
    , m_txtSenha(new QLineEdit(this))
    , m_chkAprovacao(new QCheckBox(u"Aprovação de Cotações"_s, this))
    , m_lblValorAprovado(new QLabel(this))
{
    setObjectName(u"form_Usuarios"_s);
    setWindowTitle(u"Cadastro de Usuários"_s);

    addListColumn(u"Nome de Acesso"_s, 240, u"Usuario"_s);
    addListColumn(u"Nome Usuário"_s, 300, u"Nome_Completo"_s);
    addListColumn(u"Cargo / Departamento"_s, 200, u"Depto_Cargo"_s);
    addListColumn(u"E-mail"_s, 300, u"Email"_s);

    addTextBox(u"Usuario"_s, u"txt_Usuario"_s, u"Nome de Acesso"_s);
    // Added as a control but not as a field, so no column is tied to the box and a stored password
    // is never loaded into it.
    m_txtSenha->setObjectName(u"txt_Senha"_s);
    m_txtSenha->setEchoMode(QLineEdit::Password);
    m_txtSenha->setPlaceholderText(u"(inalterada se vazia)"_s);
    addEditControl(u"Senha"_s, m_txtSenha);
    addTextBox(u"Nome_Completo"_s, u"txt_NomeCompleto"_s, u"Nome Completo"_s);
    addTextBox(u"Depto_Cargo"_s, u"txt_DeptoCargo"_s, u"Cargo / Departamento"_s);
    addTextBox(u"Email"_s, u"txt_email"_s, u"E-mail"_s);

    // Each table entry yields a check box and the field that ties it to its column:
    // "Gestao_Compras" becomes chk_Gestao_Compras with the caption "Gestão de Compras". Captions
    // are decoded as UTF-8 because of their accents; the column and object names are plain ASCII.
    for (const RightBox& right : kRightBoxes) {
        auto* box = new QCheckBox(QString::fromUtf8(right.caption), this);
        box->setObjectName(QString::fromLatin1(right.objectName));
        addEditControl(QString(), box);
        addField(common::checkField(QString::fromLatin1(right.column), box));
    }
    m_chkAprovacao->setObjectName(u"chk_Aprovacao_Cotacao"_s);
    addEditControl(QString(), m_chkAprovacao);
    addField(common::checkField(u"Aprovar_Cotacao"_s, m_chkAprovacao));
    m_lblValorAprovado->setObjectName(u"lbl_Valor_Aprovado"_s);
    addEditControl(QString(), m_lblValorAprovado);
    showLimit(false);

    // clicked comes from the user's action and not from setChecked(), so filling the box from a
    // row does not open the prompt for the limit. toggled would do so.
    connect(m_chkAprovacao, &QCheckBox::clicked, this, &form_Usuarios::chk_Aprovacao_Cotacao_Click);
    // Whatever was typed in the password box is gone once the edit frame closes.
    editFrame()->installEventFilter(this);
}

void form_Usuarios::cmd_Add_Click()
{
    add();
}

bool form_Usuarios::eventFilter(QObject* watched, QEvent* event)
{
    // Clearing on Show as well as on Hide makes the box start empty each time the frame opens. The
    // event is not consumed; it goes on to the base class below.
    if (watched == editFrame() && (event->type() == QEvent::Hide || event->type() == QEvent::Show))
        m_txtSenha->clear();
    return RegisterFrame::eventFilter(watched, event);
}

// The limit of a user edited before never carries over to a new one.
void form_Usuarios::prepareNew()
{
    // The text is emptied along with the label because addColumns() passes on m_limitText, not
    // what the label shows.
    m_limitText.clear();
    showLimit(false);
}

// Hiding also empties the label, while showing leaves its text alone, so the text has to be set
// before or after showLimit(true) by the caller.
void form_Usuarios::showLimit(bool visible)
{
    if (!visible)
        m_lblValorAprovado->clear();
    m_lblValorAprovado->setVisible(visible);
}

void form_Usuarios::chk_Aprovacao_Cotacao_Click(bool checked)
{
    if (!checked)
        return;
    m_limitText.clear();
    // A cancelled prompt counts as an empty text.
    m_limitText = platform::dialogs()
                      .input({ .prompt = u"Adicione o valor máximo para aprovações por Cotação."_s, .title = u"VALOR DE APROVAÇÃO.."_s })
                      .value_or(QString());
    // The number is parsed just for display: a readable entry is shown with two decimals, another
    // one as it was typed. m_limitText keeps the typed text, and that is what addColumns() hands
    // over.
    const auto limit = platform::parseNumber(m_limitText.trimmed());
    m_lblValorAprovado->setText(u"Vl. Aprovado de: R$ "_s + (limit ? platform::formatNumber(*limit, kMoneyMask) : m_limitText));
    m_lblValorAprovado->setVisible(true);
}

// Rebuilds the limit from the row, so nothing of the user loaded before survives. A stored 1500
// becomes a text with two decimals in both m_limitText and the label; when the user is saved
// without a new prompt, that formatted text is what goes to valorAprovadoColumns().
void form_Usuarios::afterLoad(const platform::RowReader& row)
{
    m_limitText.clear();
    if (row.flag(u"Aprovar_Cotacao"_s)) {
        m_limitText = platform::formatNumber(row.decimal(u"Valor_Aprovado"_s), kMoneyMask);
        m_lblValorAprovado->setText(u"Vl. Aprovado de: R$ "_s + m_limitText);
        showLimit(true);
    } else {
        showLimit(false);
    }
}

void form_Usuarios::addColumns(platform::ColumnValues& values, bool)
{
    // The state of the approval box goes along with the text, so the columns do not depend on the
    // text alone.
    for (auto& column : valorAprovadoColumns(m_chkAprovacao->isChecked(), m_limitText))
        values.push_back(std::move(column));
    // Receives what was typed since the frame opened, which is an empty text when the password was
    // left alone.
    for (auto& column : passwordColumns(m_txtSenha->text()))
        values.push_back(std::move(column));
}

void form_Usuarios::saveRelated(platform::Database& db, qint64 key, bool inserted)
{
    // Pairs are made once, when the user is inserted; later edits leave them as they are. The new
    // key and the company of the current session identify what is added, through the handle this
    // save was given.
    if (!inserted)
        return;
    addPairsForNewUser(db, key, common::currentSession().login.ID_EMPRESA_LOGADA, common::AuditStamp::fromSession());
}

} // namespace registers

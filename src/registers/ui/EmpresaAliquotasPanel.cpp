/*
 * Edits one company's tax percentages and logo path in a panel that starts hidden inside a
 * longer-lived window. open() sets the company key, loads the stored values into the boxes and
 * shows the panel; saving checks the texts, writes them under that key and hides it again. Load
 * and save share the key and the record in m_loaded, so a save belongs after open(). Both ways out
 * clear the boxes and emit finished(), which tells the owner that the panel is gone.
 */
#include "registers/ui/EmpresaAliquotasPanel.h"

#include "platform/widgets/ActionButton.h"
#include "platform/widgets/ActionOfButton.h"
#include "registers/EmpresaAliquotasRegister.h"
#include "platform/widgets/PanelLeaving.h"
#include "registers/ui/GeneralRegisterWidgets.h"

#include "common/ui/WindowRoutines.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/DialogService.h"
#include "common/Session.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace registers {

using namespace Qt::StringLiterals;

namespace {

} // namespace

EmpresaAliquotasPanel::EmpresaAliquotasPanel(QWidget* parent)
    : QFrame(parent)
    , m_nomeEmpresa(new QLabel)
{
    setObjectName(u"frame_Aliq"_s);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    m_nomeEmpresa->setObjectName(u"lbl_nome_empresa"_s);
    layout->addWidget(m_nomeEmpresa);
    auto* boxes = new QFormLayout;
    layout->addLayout(boxes);
    // The box is created without a parent: addRow() places it in a layout already installed on
    // this panel, which then owns it.
    auto add = [this, boxes](const QString& objectName, const QString& label) {
        auto* box = new QLineEdit;
        box->setObjectName(objectName);
        boxes->addRow(label, box);
        return box;
    };
    m_pis = add(u"txt_Aliq_PIS"_s, u"% PIS"_s);
    m_cofins = add(u"txt_Aliq_COFINS"_s, u"% COFINS"_s);
    m_pisSt = add(u"txt_Aliq_PIS_ST"_s, u"% PIS ST"_s);
    m_cofinsSt = add(u"txt_Aliq_COFINS_ST"_s, u"% COFINS ST"_s);
    m_creditoIcms = add(u"txt_cred_ICMS"_s, u"% CRED. ICMS"_s);
    m_caminhoLogo = new QLineEdit;
    m_caminhoLogo->setObjectName(u"txt_Caminho_Logo_Empresa"_s);
    auto* logo = new QWidget;
    auto* logoLayout = new QHBoxLayout(logo);
    logoLayout->setContentsMargins(0, 0, 0, 0);
    logoLayout->addWidget(m_caminhoLogo, 1);
    auto* choose = platform::makeActionButton(nullptr, u"cmd_Retorna_Caminho_Imagem"_s, platform::ButtonAction::Open,
                                              u"Caminho Logo Empresa"_s);
    logoLayout->addWidget(choose);
    boxes->addRow(u"Caminho Logo Empresa"_s, logo);
    // Ties each box to the column it is stored in, so that m_columns.problem() can check the texts
    // before a save. A new box needs a pair here as well as its place in load, clear and save.
    const std::pair<const char16_t*, QLineEdit*> columns[] = {
        {u"ALIQ_PIS", m_pis}, {u"ALIQ_COFINS", m_cofins}, {u"ALIQ_PIS_ST", m_pisSt}, {u"ALIQ_COFINS_ST", m_cofinsSt},
        {u"CAMINHO_LOGO", m_caminhoLogo}, {u"CREDITO_ICMS_SIMPLES", m_creditoIcms},
    };
    for (const auto& [column, box] : columns)
        m_columns.add(QString::fromUtf16(column), box);

    auto* bar = new QWidget(this);
    bar->setLayout(new QHBoxLayout);
    auto* voltar = addPictureButton(bar, u"cmd_Fechar"_s, u"VOLTAR"_s, platform::ButtonAction::Back);
    auto* confirmar = addPictureButton(bar, u"cmd_SalvarCotacao"_s, u"CONFIRMAR"_s, platform::ButtonAction::Confirm);
    platform::tellMadeFor(confirmar, platform::ButtonAction::Save);
    layout->addWidget(bar);

    connect(choose, &QPushButton::clicked, this, &EmpresaAliquotasPanel::cmd_Retorna_Caminho_Imagem_Click);
    connect(confirmar, &QPushButton::clicked, this, &EmpresaAliquotasPanel::cmd_SalvarCotacao_Click);
    connect(voltar, &QPushButton::clicked, this, &EmpresaAliquotasPanel::cmd_Fechar_Click);
    hide();
}

// Key 0 means no company: the panel stays hidden and no finished() follows, so a caller that locks
// something must test the key first.
void EmpresaAliquotasPanel::open(qint64 idEmpresa, const QString& razaoSocial)
{
    if (idEmpresa == 0)
        return;
    m_idEmpresa = idEmpresa;
    // Emptied before the load, because the load leaves the boxes untouched when there is no record
    // or the read fails; the previous company's rates would otherwise stand under the new name.
    LIMPA_TEXT_ALIQUOTAS();
    CARREGA_ALIQ_EMPRESA();
    m_nomeEmpresa->setText(u"EMPRESA:  "_s + razaoSocial);
    show();
    platform::panelLoadedAfresh(this);
}

void EmpresaAliquotasPanel::LIMPA_TEXT_ALIQUOTAS()
{
    for (QLineEdit* box : { m_pis, m_cofins, m_pisSt, m_cofinsSt, m_caminhoLogo, m_creditoIcms })
        box->clear();
}

// Fills the boxes and keeps the loaded record that SALVAR_ALIQ_EMPRESA() hands back to the
// register. A database error is told and ends here, so open() still goes on to show the panel.
void EmpresaAliquotasPanel::CARREGA_ALIQ_EMPRESA()
{
    try {
        const auto aliquotas = EmpresaAliquotasRegister(common::currentSession().database()).load(m_idEmpresa);
        if (!aliquotas)
            return;
        m_loaded = aliquotas->loaded;
        const EmpresaAliquotasTexts texts = aliquotasTexts(*aliquotas);
        m_pis->setText(texts.aliqPis);
        m_cofins->setText(texts.aliqCofins);
        m_pisSt->setText(texts.aliqPisSt);
        m_cofinsSt->setText(texts.aliqCofinsSt);
        m_caminhoLogo->setText(texts.caminhoLogo);
        m_creditoIcms->setText(texts.creditoIcmsSimples);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar as alíquotas da empresa."_s, error.userText(), u"ERRO"_s);
    }
}

// Passes three gates in order: the texts must form valid rates, the columns must accept them, and
// the write must succeed. Each failure has already been told when false comes back, so the caller
// only has to stay open.
bool EmpresaAliquotasPanel::SALVAR_ALIQ_EMPRESA()
{
    // These texts are matched by position, not by name: swapping two of them would still compile
    // and store one rate as another.
    const EmpresaAliquotasCheck check = checkEmpresaAliquotas(
        { m_pis->text(), m_cofins->text(), m_pisSt->text(), m_cofinsSt->text(), m_caminhoLogo->text(), m_creditoIcms->text() });
    if (!check.aliquotas) {
        platform::tellError(check.message, u"ERRO"_s);
        return false;
    }
    if (const QString refused = m_columns.problem(); !refused.isEmpty()) {
        platform::tellError(refused, u"ERRO"_s);
        return false;
    }
    try {
        EmpresaAliquotasRegister(common::currentSession().database()).save(m_idEmpresa, *check.aliquotas, m_loaded);
    } catch (const common::DocumentRefused& refused) {
        // Saved on another workstation since the panel opened: what is stored is shown, so the
        // next save starts from it.
        platform::tell(refused.message(), u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
        platform::panelLoadedAfresh(this);
        // What the user typed is dropped here in favour of the stored values; the false below
        // keeps the panel open on them.
        LIMPA_TEXT_ALIQUOTAS();
        CARREGA_ALIQ_EMPRESA();
        return false;
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"As alíquotas não foram salvas."_s, error.userText(), u"ERRO"_s);
        return false;
    }
    return true;
}

// The path goes only into the box; the database gets it with "CONFIRMAR", like the rates.
void EmpresaAliquotasPanel::cmd_Retorna_Caminho_Imagem_Click()
{
    m_caminhoLogo->setText(common::FILTRO_ARQUIVOS_IMAGEM());
}

// Closes only after a successful write. On failure finished() is not sent, so the owner keeps
// waiting while the user corrects the boxes or goes back.
void EmpresaAliquotasPanel::cmd_SalvarCotacao_Click()
{
    if (!SALVAR_ALIQ_EMPRESA())
        return;
    LIMPA_TEXT_ALIQUOTAS();
    hide();
    emit finished();
}

// Leaves without writing or asking. The signal is the same as after a save, so the owner cannot
// tell the two apart by it.
void EmpresaAliquotasPanel::cmd_Fechar_Click()
{
    LIMPA_TEXT_ALIQUOTAS();
    hide();
    emit finished();
}

} // namespace registers

#include "production/ui/MachinePicturesPanel.h"

#include "common/AuditStamp.h"
#include "common/Session.h"
#include "common/ui/AttemptStep.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "production/MachinePictures.h"
#include "production/ui/ProductionWidgets.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace production {

using namespace Qt::StringLiterals;

MachinePicturesPanel::MachinePicturesPanel(QWidget* parent)
    : QWidget(parent)
    , m_list(new platform::ListView(this))
    , m_picture(new QLabel(this))
    , m_editor(new QGroupBox(u"Padrões Visuais"_s, this))
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_list->setObjectName(u"lstv_PadroesVisuais"_s);
    addListColumns(m_list,
        { { u"ID_Imagem"_s }, { u"ID_Maquina/Equipamento"_s }, { u"Descrição da Imagem"_s, 200, Qt::AlignLeft },
            { u"Caminho da Imagem"_s, 250, Qt::AlignLeft }, { u"Observações"_s, 200, Qt::AlignLeft } });
    top->addWidget(m_list, 1);
    auto* side = new QVBoxLayout;
    m_picture->setObjectName(u"Imagem_Maquina"_s);
    m_picture->setFrameShape(QFrame::Box);
    m_picture->setScaledContents(true);
    m_picture->setFixedSize(260, 200);
    side->addWidget(m_picture);
    auto* add = platform::makeActionButton(this, u"cmd_AdicionarImagem"_s, platform::ButtonAction::Add, u"adicionar padrão visual"_s);
    side->addWidget(add, 0, Qt::AlignLeft);
    side->addStretch();
    top->addLayout(side);
    layout->addLayout(top, 1);

    m_editor->setObjectName(u"frame_PadroesVisuais"_s);
    auto* editorLayout = new QVBoxLayout(m_editor);
    auto* form = new QFormLayout;
    m_txtDescricao = addBox(m_editor, form, u"txt_DescriPadraoVisual"_s, u"Descrição"_s);
    auto* pathRow = new QHBoxLayout;
    m_txtCaminho = new QLineEdit(m_editor);
    m_txtCaminho->setObjectName(u"txt_CaminhoPadroVisual"_s);
    pathRow->addWidget(m_txtCaminho, 1);
    auto* choose = new QPushButton(u"Adicionar Caminho"_s, m_editor);
    choose->setObjectName(u"cmd_AdicionarCaminho"_s);
    pathRow->addWidget(choose);
    form->addRow(u"Caminho"_s, pathRow);
    m_txtObs = new QPlainTextEdit(m_editor);
    m_txtObs->setObjectName(u"txt_ObsPadroVisual"_s);
    m_txtObs->setMaximumHeight(56);
    form->addRow(u"Observações"_s, m_txtObs);
    editorLayout->addLayout(form);
    addFrameButtons(m_editor, editorLayout, u"cmd_SalvarPadraoVisual"_s, platform::ButtonAction::Save, u"salvar padrão"_s,
        u"cmd_fecharPadraoVisual"_s);
    m_boxes.add(u"Descricaco_Imagem"_s, m_txtDescricao);
    m_boxes.add(u"Caminho_Imagem"_s, m_txtCaminho);
    m_boxes.add(u"OBS"_s, m_txtObs);
    layout->addWidget(m_editor);
    m_editor->hide();

    connect(add, &QPushButton::clicked, this, &MachinePicturesPanel::cmd_AdicionarImagem_Click);
    connect(choose, &QPushButton::clicked, this, &MachinePicturesPanel::cmd_AdicionarCaminho_Click);
    connect(m_editor->findChild<QPushButton*>(u"cmd_SalvarPadraoVisual"_s), &QPushButton::clicked, this,
        &MachinePicturesPanel::cmd_SalvarPadraoVisual_Click);
    connect(m_editor->findChild<QPushButton*>(u"cmd_fecharPadraoVisual"_s), &QPushButton::clicked, this, &MachinePicturesPanel::closeEditor);
    connect(m_list, &QAbstractItemView::clicked, this, &MachinePicturesPanel::lstv_PadroesVisuais_Click);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &MachinePicturesPanel::lstv_PadroesVisuais_DblClick);
    onClickOutsideRows(m_list, [this] { lstv_PadroesVisuais_Click(); });
}

void MachinePicturesPanel::setMachine(qint64 idMaquina)
{
    closeEditor();
    clearPicture();
    m_idMaquina = idMaquina;
    CARREGA_LISTVIEW_MAQUINAS_EQUIPAMENTOS_IMAGENS();
}

void MachinePicturesPanel::closeEditor()
{
    LIMPA_TEXT_IMAGENS();
    m_editor->hide();
    m_list->setEnabled(true);
}

void MachinePicturesPanel::clearPicture()
{
    m_picture->clear();
}

void MachinePicturesPanel::CARREGA_LISTVIEW_MAQUINAS_EQUIPAMENTOS_IMAGENS()
{
    m_list->clear();
    if (m_idMaquina == 0)
        return;
    common::attempt(u"Não foi possível carregar as imagens."_s, [this] {
        platform::Query rows = machinePictures(database(), m_idMaquina);
        std::vector<platform::ListRow> list;
        while (rows.next()) {
            const qint64 id = rows.int64(u"ID_MAQUINA_EQUIPAMENTO_IMAGEM"_s);
            list.push_back(platform::ListRow::of(id,
                { QString::number(id), rows.text(u"ID_MAQUINA_EQUIPAMENTO"_s), rows.text(u"Descricaco_Imagem"_s),
                    rows.text(u"Caminho_Imagem"_s), rows.text(u"OBS"_s) }));
        }
        m_list->appendRows(std::move(list));
    });
}

void MachinePicturesPanel::LIMPA_TEXT_IMAGENS()
{
    m_txtDescricao->clear();
    m_txtCaminho->clear();
    m_txtObs->clear();
}

void MachinePicturesPanel::cmd_AdicionarImagem_Click()
{
    if (m_idMaquina == 0) {
        platform::tellError(u"Máquina / Equipamento não Encontrado. Salve primeiramente o Cabeçalho"_s);
        return;
    }
    openEditor(0);
}

void MachinePicturesPanel::openEditor(qint64 id)
{
    m_idEditando = id;
    m_list->setEnabled(false);
    m_editor->show();
}

void MachinePicturesPanel::cmd_AdicionarCaminho_Click()
{
    // A cancelled dialog answers an empty name, which empties the path.
    m_txtCaminho->setText(platform::dialogs().openFile({ .filter = u"JPG |*.jpg|JPEG |*.jpeg|PNG |*.png|Bitmap |*.bmp|"_s }));
}

void MachinePicturesPanel::cmd_SalvarPadraoVisual_Click()
{
    if (const QString problem = m_boxes.problem(); !problem.isEmpty()) {
        platform::tellError(problem);
        return;
    }
    const PictureInput input { m_txtDescricao->text(), m_txtCaminho->text(), m_txtObs->toPlainText() };
    try {
        const RecordSave saved = savePicture(database(), common::AuditStamp::fromSession(),
            common::currentSession().login.ID_EMPRESA_LOGADA, m_idMaquina, m_idEditando, input);
        if (saved.refused()) {
            platform::tellError(saved.refusal, saved.title);
            return;
        }
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A imagem não foi salva."_s, error.userText());
        return;
    }
    closeEditor();
    CARREGA_LISTVIEW_MAQUINAS_EQUIPAMENTOS_IMAGENS();
}

void MachinePicturesPanel::lstv_PadroesVisuais_Click()
{
    clearPicture();
    const qint64 id = m_list->currentKey();
    QPixmap picture;
    if (id != 0)
        common::attempt(u"Não foi possível ler a imagem."_s, [&] { picture.loadFromData(pictureBytes(database(), id)); });
    if (picture.isNull()) {
        platform::tellError(u"Nada Para selecionar."_s);
        return;
    }
    m_picture->setPixmap(picture);
}

void MachinePicturesPanel::lstv_PadroesVisuais_DblClick()
{
    const qint64 id = m_list->currentKey();
    if (id == 0)
        return;
    std::optional<PictureInput> row;
    if (!common::attempt(u"Não foi possível carregar a imagem."_s, [&] { row = loadPicture(database(), m_idMaquina, id); }) || !row)
        return;
    LIMPA_TEXT_IMAGENS();
    m_txtDescricao->setText(row->descricao);
    m_txtCaminho->setText(row->caminho);
    m_txtObs->setPlainText(row->obs);
    clearPicture();
    openEditor(id);
}

} // namespace production

#include "production/ui/MachinePicturesFrame.h"

#include "common/AuditStamp.h"
#include "common/Session.h"
#include "common/ui/AttemptStep.h"
#include "common/ui/ListAndComboRoutines.h"
#include "platform/data/RowReader.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "production/MachinePictures.h"
#include "production/ui/ProductionWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

namespace production {

using namespace Qt::StringLiterals;

namespace {

common::RegisterFrameOptions pictureOptions()
{
    common::RegisterFrameOptions o;
    o.table = u"MAQUINAS_EQUIPAMENTOS_IMAGENS"_s;
    o.keyColumn = u"ID_MAQUINA_EQUIPAMENTO_IMAGEM"_s;
    o.ownerColumn = u"ID_MAQUINA_EQUIPAMENTO"_s;
    o.listName = u"lstv_PadroesVisuais"_s;
    o.buttonBarName = u"frame_ControlesImagens"_s;
    o.editFrameName = u"frame_PadroesVisuais"_s;
    o.editFrameCaption = u"Padrões Visuais"_s;
    o.addButtonName = u"cmd_AdicionarImagem"_s;
    o.deleteButtonName = u"cmd_ExcluirImagem"_s;
    o.saveButtonName = u"cmd_SalvarPadraoVisual"_s;
    o.backButtonName = u"cmd_fecharPadraoVisual"_s;
    o.saveTooltip = u"SALVAR"_s;
    o.offersDelete = false; // the tab offers no removal of a picture
    o.saveFailureText = u"A imagem não foi salva."_s;
    o.emptyListClickMessage = u"Nada Para selecionar."_s;
    o.noRowChosenClickMessage = u"Nada Para selecionar."_s;
    o.editColumns = 1;
    return o;
}

// The frame fits the box to its column (checking its value) and empties it; savePicture
// writes it and afterLoad shows it as pictureOf reads it.
common::RegisterFrameField shownByAfterLoad(common::RegisterFrameField field)
{
    field.show = [](const QVariant&) {};
    return field;
}

} // namespace

MachinePicturesFrame::MachinePicturesFrame(QWidget* parent)
    : common::RegisterFrame(pictureOptions(), parent)
    , m_picture(new QLabel(this))
    , m_descricao(new QLineEdit(this))
    , m_caminho(new QLineEdit(this))
    , m_obs(new QPlainTextEdit(this))
{
    // The frame's own first column holds the key: the picture's id.
    addListColumn(u"ID_Maquina/Equipamento"_s, 0, u"ID_MAQUINA_EQUIPAMENTO"_s);
    addListColumn(u"Descrição da Imagem"_s, 200, u"Descricaco_Imagem"_s, Qt::AlignLeft);
    addListColumn(u"Caminho da Imagem"_s, 250, u"Caminho_Imagem"_s, Qt::AlignLeft);
    addListColumn(u"Observações"_s, 200, u"OBS"_s, Qt::AlignLeft);

    m_picture->setObjectName(u"Imagem_Maquina"_s);
    m_picture->setFrameShape(QFrame::Box);
    m_picture->setScaledContents(true);
    m_picture->setFixedSize(260, 200);

    m_descricao->setObjectName(u"txt_DescriPadraoVisual"_s);
    addEditControl(u"Descrição"_s, m_descricao);
    addField(shownByAfterLoad(common::textField(u"Descricaco_Imagem"_s, m_descricao)));

    auto* path = new QWidget(this);
    auto* pathRow = new QHBoxLayout(path);
    pathRow->setContentsMargins(0, 0, 0, 0);
    m_caminho->setObjectName(u"txt_CaminhoPadroVisual"_s);
    pathRow->addWidget(m_caminho, 1);
    auto* choose = new QPushButton(u"Adicionar Caminho"_s, path);
    choose->setObjectName(u"cmd_AdicionarCaminho"_s);
    pathRow->addWidget(choose);
    addEditControl(u"Caminho"_s, path);
    addField(shownByAfterLoad(common::textField(u"Caminho_Imagem"_s, m_caminho)));

    m_obs->setObjectName(u"txt_ObsPadroVisual"_s);
    m_obs->setMaximumHeight(56);
    addEditControl(u"Observações"_s, m_obs);
    addField(shownByAfterLoad(common::plainTextField(u"OBS"_s, m_obs)));

    // The tab's own words for the frame's buttons.
    const std::pair<QString, QString> tooltips[] = { { u"cmd_AdicionarImagem"_s, u"adicionar padrão visual"_s },
        { u"cmd_SalvarPadraoVisual"_s, u"salvar padrão"_s }, { u"cmd_fecharPadraoVisual"_s, u"cancelar edição"_s } };
    for (const auto& [name, tooltip] : tooltips) {
        if (auto* button = findChild<QPushButton*>(name))
            button->setToolTip(tooltip);
    }

    connect(choose, &QPushButton::clicked, this, &MachinePicturesFrame::chooseFile);
    connect(list(), &QAbstractItemView::clicked, this, &MachinePicturesFrame::showClickedPicture);
    // Below the rows the frame names the missing choice; the chosen row's picture stays shown.
    common::onClickBelowRows(list(), [this] {
        if (list()->currentKey() != 0)
            showClickedPicture();
        else
            clearPicture();
    });
}

void MachinePicturesFrame::clearPicture()
{
    m_picture->clear();
}

std::vector<platform::ListRow> MachinePicturesFrame::listRows()
{
    platform::Query rows = machinePictures(database(), owner());
    return rowsOf(rows);
}

void MachinePicturesFrame::ownerMissing()
{
    platform::tellError(u"Máquina / Equipamento não Encontrado. Salve primeiramente o Cabeçalho"_s);
}

// The boxes' values checked, the picture and its bytes go through savePicture.
std::optional<qint64> MachinePicturesFrame::writeRow(qint64 key, platform::ColumnValues)
{
    const PictureInput input { m_descricao->text(), m_caminho->text(), m_obs->toPlainText(), loaded() };
    const RecordSave saved
        = savePicture(database(), common::AuditStamp::fromSession(), common::currentSession().login.ID_EMPRESA_LOGADA, owner(), key, input);
    // Another workstation saved or deleted the row since it was loaded: the frame says so and
    // shows what is stored.
    if (saved.goneElsewhere)
        throw common::DocumentRefused(saved.refusal);
    if (saved.refused()) {
        platform::tellError(saved.refusal, saved.title);
        return std::nullopt;
    }
    return saved.id;
}

void MachinePicturesFrame::afterLoad(const platform::RowReader& row)
{
    clearPicture();
    const PictureInput stored = pictureOf(row);
    m_descricao->setText(stored.descricao);
    m_caminho->setText(stored.caminho);
    m_obs->setPlainText(stored.obs);
}

void MachinePicturesFrame::afterSave(qint64, bool)
{
    clearPicture();
}

void MachinePicturesFrame::chooseFile()
{
    // A cancelled dialog answers an empty name, which empties the path.
    m_caminho->setText(platform::dialogs().openFile({ .filter = u"JPG |*.jpg|JPEG |*.jpeg|PNG |*.png|Bitmap |*.bmp|"_s }));
}

// The stored bytes, else the file at the path.
void MachinePicturesFrame::showClickedPicture()
{
    clearPicture();
    const qint64 id = list()->currentKey();
    QPixmap picture;
    if (id != 0)
        common::attempt(u"Não foi possível ler a imagem."_s, [&] { picture.loadFromData(pictureBytes(database(), id)); });
    if (picture.isNull()) {
        platform::tellError(u"Nada Para selecionar."_s);
        return;
    }
    m_picture->setPixmap(picture);
}

} // namespace production

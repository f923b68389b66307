/*
 * Shows a maintenance record's stored files in two tabs, PDF and JPG, built by the same code from
 * different names and captions. The window hands over a record id through showRecord, and both
 * lists are read again for it. Adding a file goes from the file dialog to a name prompt, then to
 * the save, and ends by reloading the list of that type. A double click reads the stored bytes,
 * writes a preview copy and opens the viewer matching the type. Database errors become messages
 * here instead of leaving the widget.
 */
#include "quality/ui/MaintenanceFilesTabs.h"

#include "common/AuditStamp.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "quality/MaintenanceDocuments.h"
#include "quality/MaintenanceRecords.h"
#include "quality/RecordRefusal.h"
#include "quality/ui/Form_Preview_Imagem.h"
#include "quality/ui/Form_Preview_PDF.h"
#include "quality/ui/PreviewCopy.h"
#include "quality/ui/QualityWindowSupport.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace quality {

using namespace Qt::StringLiterals;
using namespace window_support;

MaintenanceFilesTabs::MaintenanceFilesTabs(QWidget* parent)
    : QTabWidget(parent)
{
    setObjectName(u"SSTab1"_s);
    // buildTab takes the list pointer by reference, so m_documentos and m_imagens are set only
    // once these two calls have run; the connections below depend on that.
    addTab(buildTab(u"Lstv_Documentos"_s, u"cmd_AdicionarDocumento"_s, u"ADICIONAR DOCUMENTO"_s, u"cmd_excluir_documento"_s, m_documentos),
        u"Documentos (PDF)"_s);
    addTab(buildTab(u"Lstv_Imagens"_s, u"cmd_AdicionarImagem"_s, u"ADICIONAR IMAGEM"_s, u"cmd_excluir_imagem"_s, m_imagens),
        u"Imagens (JPG)"_s);
    setMinimumHeight(170);

    // Each kind ties a stored type to its file filter and prompts. The click handlers capture it
    // by value because they outlive this constructor.
    const Kind pdf {QString::fromUtf8(kTipoPdf), u"PDF |*.pdf|"_s, u"Digite o Nome do Documento PDF."_s, u"Salvando arquivo PDF..."_s};
    const Kind jpg {QString::fromUtf8(kTipoJpg), u"JPG |*.jpg|"_s, u"Digite o Nome do Documento JPG."_s, u"Salvando arquivo JPG..."_s};
    // The buttons are found again by object name, so these names must stay equal to those given to
    // buildTab above.
    connect(findChild<QPushButton*>(u"cmd_AdicionarDocumento"_s), &QPushButton::clicked, this, [this, pdf] { addFile(pdf); });
    connect(findChild<QPushButton*>(u"cmd_AdicionarImagem"_s), &QPushButton::clicked, this, [this, jpg] { addFile(jpg); });
    for (platform::ListView* list : {m_documentos, m_imagens}) {
        // Both lists write the same m_idDocumento, so it holds the row clicked last in either tab.
        connect(list, &QAbstractItemView::clicked, this, [this, list] { m_idDocumento = list->currentKey(); });
        connect(list, &QAbstractItemView::doubleClicked, this, [this, list] {
            m_idDocumento = list->currentKey();
            // Key 0 means no document, so nothing is opened for it.
            if (m_idDocumento != 0)
                PREVIEW_ARQUIVO(m_idDocumento);
        });
    }
}

QWidget* MaintenanceFilesTabs::buildTab(const QString& listName, const QString& addName, const QString& addCaption,
    const QString& deleteName, platform::ListView*& list)
{
    auto* tab = new QWidget(this);
    auto* layout = new QHBoxLayout(tab);
    list = new platform::ListView(tab);
    list->setObjectName(listName);
    // The order of these captions must match the cells built in CARREGA_LISTVIEW_DOCUMENTOS, which
    // fills rows by position.
    for (const QString& caption : {u"ID_Documento"_s, u"ID_Manutencao"_s, u"Nome"_s, u"Tipo"_s})
        list->addColumn(caption, 96);
    // Column 2, counted from 0, is "Nome", which needs more room than the ids.
    list->setColumnWidth(2, 260);
    layout->addWidget(list, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(platform::makeActionButton(tab, addName, platform::ButtonAction::Add, addCaption));
    // Stored files are kept: the delete button has no action yet.
    buttons->addWidget(platform::makeActionButton(tab, deleteName, platform::ButtonAction::Delete, u"EXCLUIR"_s));
    buttons->addStretch();
    layout->addLayout(buttons);
    return tab;
}

void MaintenanceFilesTabs::showRecord(qint64 idManutencao)
{
    // Must be set before the two loads, since they take the record id from this field and not from
    // a parameter.
    m_idManutencao = idManutencao;
    CARREGA_LISTVIEW_DOCUMENTOS(QString::fromUtf8(kTipoPdf));
    CARREGA_LISTVIEW_DOCUMENTOS(QString::fromUtf8(kTipoJpg));
}

platform::ListView* MaintenanceFilesTabs::listOf(const QString& tipo) const
{
    // Any type other than PDF falls to the image list, so a third type would need its own case
    // here.
    return tipo == QString::fromUtf8(kTipoPdf) ? m_documentos : m_imagens;
}

void MaintenanceFilesTabs::CARREGA_LISTVIEW_DOCUMENTOS(const QString& tipo)
{
    platform::ListView* list = listOf(tipo);
    // Cleared before the id is tested, so moving to an unsaved record (id 0) empties the list
    // instead of leaving the previous record's files in it.
    list->clear();
    if (m_idManutencao == 0)
        return;
    try {
        std::vector<platform::ListRow> rows;
        // The namespace is spelled out because the plain name would find this class's own method.
        // ID_DOCUMENTO is given twice: as the row's key, which the click handlers read back, and
        // as the first cell.
        for (const DocumentListRow& row : quality::CARREGA_LISTVIEW_DOCUMENTOS(database(), empresa(), m_idManutencao, tipo))
            rows.push_back(platform::ListRow::of(row.ID_DOCUMENTO,
                {QString::number(row.ID_DOCUMENTO), QString::number(row.ID_MANUTENCAO), row.Nome_Documento, row.Tipo}));
        // Rows are gathered first and appended together, so a query that fails leaves the list
        // empty, not partly filled.
        list->appendRows(std::move(rows));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível listar os arquivos da manutenção."_s, error.userText());
    }
}

void MaintenanceFilesTabs::addFile(const Kind& kind)
{
    // A file is stored under its record's id, so the check comes before any dialog opens.
    if (m_idManutencao == 0) {
        platform::tellError(QString::fromUtf8(kRecordNotFoundMessage));
        return;
    }
    const QString caminho = platform::dialogs().openFile({.filter = kind.filter});
    if (caminho.isEmpty()) {
        platform::tellError(u"Nenhnum arquivo selecionado."_s);
        return;
    }
    const std::optional<QString> nome = platform::dialogs().input({.prompt = kind.prompt, .title = kind.title});
    SALVAR_DOCUMENTO(caminho, nome.value_or(QString()), kind.tipo);
    // Runs after a refused save too; the list is then simply read again from the database.
    CARREGA_LISTVIEW_DOCUMENTOS(kind.tipo);
}

void MaintenanceFilesTabs::SALVAR_DOCUMENTO(const QString& caminho, const QString& nome, const QString& tipo)
{
    try {
        // A RecordRefusal carries its own text for the user, while a DatabaseError is shown under
        // a general sentence.
        quality::SALVAR_DOCUMENTO(database(), common::AuditStamp::fromSession(), empresa(), m_idManutencao, caminho, nome, tipo);
    } catch (const RecordRefusal& refusal) {
        platform::tellError(refusal.message());
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O arquivo não foi salvo."_s, error.userText());
    }
}

void MaintenanceFilesTabs::PREVIEW_ARQUIVO(qint64 idDocumento)
{
    std::optional<StoredDocument> document;
    try {
        document = documentForPreview(database(), empresa(), idDocumento);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível ler o arquivo."_s, error.userText());
        return;
    }
    // No document under this id for the company: the preview ends without a message.
    if (!document)
        return;
    // Without a path the user has already been told why, so nothing is added here. Empty bytes
    // give an empty path, which still goes on to the viewer.
    const std::optional<QString> path = writePreviewCopy(document->bytes, document->Tipo);
    if (!path)
        return;
    if (document->Tipo == QString::fromUtf8(kTipoPdf))
        Form_Preview_PDF::show(this, *path);
    else
        Form_Preview_Imagem::show(this, *path);
}

} // namespace quality

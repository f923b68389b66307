/*
 * Keeps a small store of PDF files: one button fills in a path, another stores that file under the
 * typed name, and the list shows what the database holds. A click on a row is remembered in
 * m_idDocumento, and both export and preview start from it by reading the bytes through
 * clickedDocument. Database failures are caught in the method that meets them and told to the
 * user, so the button handlers need only test for a result.
 */
#include "quality/ui/Form_PDF_PROTOTIPO.h"

#include "platform/data/DatabaseError.h"
#include "platform/text/FileWriting.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "quality/PdfStore.h"
#include "quality/RecordRefusal.h"
#include "quality/ui/Form_Preview_PDF.h"
#include "quality/ui/PreviewCopy.h"
#include "quality/ui/QualityWindowSupport.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace quality {

using namespace Qt::StringLiterals;
using namespace window_support;

namespace {

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

Form_PDF_PROTOTIPO::Form_PDF_PROTOTIPO(QWidget* parent)
    : platform::FormBase(parent)
{
    setObjectName(u"Form_PDF_PROTOTIPO"_s);
    setWindowTitle(u"<<< PROTOTIPO >>>"_s);
    setClosesOnEscape(true);

    auto* layout = new QGridLayout(this);
    m_txtNomeDoc = new QLineEdit(this);
    m_txtNomeDoc->setObjectName(u"txt_nome_Doc"_s);
    m_txtCaminho = new QLineEdit(u"Text1"_s, this);
    m_txtCaminho->setObjectName(u"txt_CaminhoImagem"_s);
    m_txtCaminho->setMinimumWidth(320);
    auto* pick = makeButton(this, u"Command1"_s, u"Command1"_s);
    auto* store = makeButton(this, u"Command2"_s, u"Command2"_s);
    layout->addWidget(pick, 0, 1);
    layout->addWidget(m_txtNomeDoc, 1, 0);
    layout->addWidget(m_txtCaminho, 1, 1);
    layout->addWidget(store, 1, 2);

    m_list = new platform::ListView(this);
    m_list->setObjectName(u"ListView_Docs"_s);
    m_list->addColumn(u"ID_Doc"_s, 93);
    m_list->addColumn(u"Nome Doc"_s, 96);
    m_list->addColumn(u"Documento"_s, 900);
    layout->addWidget(m_list, 2, 0, 1, 3);

    auto* exportar = makeButton(this, u"Command3"_s, u"Command3"_s);
    auto* preview = makeButton(this, u"Command4"_s, u"Visualizar"_s);
    layout->addWidget(exportar, 3, 0);
    layout->addWidget(preview, 3, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(2, 1);
    setMinimumSize(720, 420);

    connect(pick, &QPushButton::clicked, this, &Form_PDF_PROTOTIPO::ADICIONA_CAMINHO_IMAGEM);
    connect(store, &QPushButton::clicked, this, [this] {
        // The boxes are cleared only after a successful store; a refused file keeps its path and
        // name for another try. markSaved follows the clearing so that the emptied boxes do not
        // count as a change.
        if (!SALVAR_PDF())
            return;
        m_txtCaminho->clear();
        m_txtNomeDoc->clear();
        markSaved();
        CARREGA_LISTVIEW_DOCS();
    });
    connect(exportar, &QPushButton::clicked, this, &Form_PDF_PROTOTIPO::Exportar_Documento_Direto);
    connect(preview, &QPushButton::clicked, this, &Form_PDF_PROTOTIPO::Visualizar_PDF_NA_TELA);
    // The identifier is copied at the click and outlives a reload of the list, so export and
    // preview read the document afresh and accept that it may be gone.
    connect(m_list, &QAbstractItemView::clicked, this, [this] { m_idDocumento = m_list->currentKey(); });

    CARREGA_LISTVIEW_DOCS();
}

void Form_PDF_PROTOTIPO::ADICIONA_CAMINHO_IMAGEM()
{
    // The dialog's answer replaces the path as it is, an empty one included.
    m_txtCaminho->setText(platform::dialogs().openFile({.filter = u"PDF |*.pdf|"_s}));
}

bool Form_PDF_PROTOTIPO::SALVAR_PDF()
{
    // Both kinds of failure are told here and fall through to the false below, so the caller adds
    // no message of its own.
    try {
        quality::SALVAR_PDF(database(), m_txtCaminho->text(), m_txtNomeDoc->text());
        return true;
    } catch (const RecordRefusal& refusal) {
        platform::tellError(refusal.message());
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O arquivo não foi salvo."_s, error.userText());
    }
    return false;
}

void Form_PDF_PROTOTIPO::CARREGA_LISTVIEW_DOCS()
{
    m_list->clear();
    try {
        // Rows are collected first and appended together, so an error while reading leaves the
        // list empty and not half filled.
        std::vector<platform::ListRow> rows;
        for (const PdfStoreRow& row : quality::CARREGA_LISTVIEW_DOCS(database()))
            rows.push_back(platform::ListRow::of(row.ID_DOCUMENTO, {QString::number(row.ID_DOCUMENTO), row.nome, row.inicio}));
        m_list->appendRows(std::move(rows));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível listar os documentos."_s, error.userText());
    }
}

std::optional<QByteArray> Form_PDF_PROTOTIPO::clickedDocument()
{
    if (m_idDocumento == 0)
        return std::nullopt;
    try {
        std::optional<QByteArray> bytes = storedPdf(database(), m_idDocumento);
        // An empty document is turned into no document, so callers have one condition to test
        // before they use the bytes.
        if (bytes && bytes->isEmpty())
            return std::nullopt;
        return bytes;
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível ler o documento."_s, error.userText());
    }
    return std::nullopt;
}

void Form_PDF_PROTOTIPO::Exportar_Documento_Direto()
{
    // The bytes are read before a path is asked for, so no dialog opens when there is nothing to
    // export.
    const std::optional<QByteArray> bytes = clickedDocument();
    if (!bytes)
        return;
    const QString path = platform::dialogs().saveFile({.filter = u"PDF| *.pdf"_s, .fileName = u"Documento_X"_s});
    if (path.isEmpty())
        return;
    // The writer returns the reason for a failure as text; an empty text means the file was
    // written.
    if (const QString failure = platform::writeFileAtomically(path, *bytes); !failure.isEmpty())
        platform::tellFailure(u"O documento não foi exportado para \"%1\"."_s.arg(path), failure);
}

void Form_PDF_PROTOTIPO::Visualizar_PDF_NA_TELA()
{
    const std::optional<QByteArray> bytes = clickedDocument();
    if (!bytes)
        return;
    // The preview opens a file, not bytes, so a copy is written first; without a path back, no
    // preview opens.
    if (const std::optional<QString> path = writePreviewCopy(*bytes, u"pdf"_s))
        Form_Preview_PDF::show(this, *path);
}

} // namespace quality

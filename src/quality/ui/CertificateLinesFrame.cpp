/*
 * Edits the test lines of one certificate on top of the shared register frame. The constructor
 * describes the table, the list and the edit boxes, and the overrides supply the rows, the
 * proposed number, the save and the delete. The test and standard combos are each backed by a key
 * member, and that key is what gets stored, not the text. Field setters load the keys, afterLoad
 * shows their names, and addColumns turns the boxes back into column values. Text that matches no
 * entry is refused by the field checks, because addColumns would pass over it silently.
 */
#include "quality/ui/CertificateLinesFrame.h"

#include "common/DocumentGuard.h"
#include "common/LookupRoutinesItems.h"
#include "common/ui/LookupCombosItems.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/RowReader.h"
#include "platform/data/TypedValue.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "quality/CertificateLines.h"
#include "quality/ui/QualityWindowSupport.h"

#include <QLineEdit>
#include <QPushButton>

namespace quality {

using namespace Qt::StringLiterals;
using namespace window_support;

namespace {

common::RegisterFrameOptions lineOptions()
{
    common::RegisterFrameOptions o;
    o.table = u"CERTIFICADO_MATERIAL_ITENS"_s;
    o.keyColumn = u"ID_CERTIFICADO_ITEM"_s;
    o.ownerColumn = u"ID_CERTIFICADO"_s;
    o.listName = u"LtsV_Ensaios"_s;
    o.buttonBarName = u"frame_Controles_Ensaios"_s;
    o.editFrameName = u"frame_Adiciona_Ensaios"_s;
    o.editFrameCaption = u"Adicionando Ensaios Realizados"_s;
    o.addButtonName = u"cmd_NovoRegistro_Ensaio"_s;
    o.deleteButtonName = u"cmd_EXCLUIR_Ensaio"_s;
    o.saveButtonName = u"cmd_Salvar_Ensaio"_s;
    // The constructor looks this button up by the same name to set its tooltip; a rename here
    // alone would leave that tooltip unset without an error.
    o.backButtonName = u"cmd_FecharItem_Ensaio"_s;
    o.saveTooltip = u"CONFIRMAR ENSAIO"_s;
    o.deleteQuestion = u"Deseja realmente Excluir esse Item?"_s;
    o.deleteQuestionTitle = u"EXCLUINDO..."_s;
    o.saveFailureText = u"O ensaio não foi salvo."_s;
    o.clearBeforeLoad = true;
    o.editColumns = 4;
    return o;
}

} // namespace

CertificateLinesFrame::CertificateLinesFrame(QWidget* parent)
    : common::RegisterFrame(lineOptions(), parent)
    , m_item(new QLineEdit(this))
    , m_ensaio(new platform::ComboBox(this))
    , m_encontrado(new QLineEdit(this))
    , m_norma(new platform::ComboBox(this))
{
    // The view's columns in its order; only Item, Ensaio, Encontrado and Norma are shown.
    const struct {
        const char16_t* caption;
        const char16_t* column;
        int width;
        Qt::Alignment alignment;
    } columns[] = {{u"ID_CERTIFICADO_ITEM", u"ID_CERTIFICADO_ITEM", 0, {}}, {u"ID_CERTIFICADO", u"ID_CERTIFICADO", 0, {}},
                   {u"DATA_ULT_ALT", u"DATA_ULT_ALT", 0, {}},               {u"HORA_ULT_ALT", u"HORA_ULT_ALT", 0, {}},
                   {u"USUARIO_ULT_ALT", u"USUARIO_ULT_ALT", 0, {}},         {u"DATA_CADASTRO", u"DATA_CADASTRO", 0, {}},
                   {u"USUARIO_CADASTRO", u"USUARIO_CADASTRO", 0, {}},       {u"OBS", u"OBS", 0, {}},
                   {u"EXCLUIDO", u"EXCLUIDO", 0, {}},                       {u"Item", u"Item", 67, Qt::AlignCenter},
                   {u"ID_ENSAIO", u"ID_ENSAIO", 0, {}},                     {u"Ensaio", u"ENSAIO", 333, Qt::AlignLeft},
                   {u"Encontrado", u"Encontrado", 96, Qt::AlignCenter},     {u"ID_NORMA", u"ID_NORMA", 0, {}},
                   {u"Norma", u"NORMA", 333, Qt::AlignLeft}};
    // The frame's own first column holds the key: the view's first column.
    for (int i = 1; i < int(std::size(columns)); ++i)
        addListColumn(QString::fromUtf16(columns[i].caption), columns[i].width, QString::fromUtf16(columns[i].column), columns[i].alignment);

    m_item->setObjectName(u"txt_Item_Ensaio"_s);
    m_ensaio->setObjectName(u"cbo_Ensaio_Realizado"_s);
    m_encontrado->setObjectName(u"txt_Encontrado_Ensaio"_s);
    m_norma->setObjectName(u"cbo_Norma_Ensaio"_s);
    addEditControl(u"Item"_s, m_item);
    addEditControl(u"Ensaio Realizado"_s, m_ensaio);
    addEditControl(u"Encontrado"_s, m_encontrado);
    addEditControl(u"Norma Utilizada"_s, m_norma);
    if (auto* back = findChild<QPushButton*>(u"cmd_FecharItem_Ensaio"_s))
        back->setToolTip(u"VOLTAR P/ CABEÇALHO"_s);

    // The boxes are written by addColumns, and only when they hold something ("Encontrado"
    // is unbounded text, so it needs no fitting to its column).
    addField({u"Item"_s, {}, [this](const QVariant& v) { m_item->setText(v.toString()); }, [this] { m_item->clear(); },
              [this] { return typedRefusal(certificateLineItemRefusal, m_item->text()); },
              nullptr});
    // The setter takes only the key, and the combo's text follows in afterLoad. A null value
    // converts to 0, the same as nothing picked.
    addField({u"ID_ENSAIO"_s, {}, [this](const QVariant& v) { m_idEnsaio = v.toLongLong(); },
              [this] {
                  // Zeroed by hand, because showName silences the change handler that would
                  // otherwise clear the key.
                  m_idEnsaio = 0;
                  showName(m_ensaio, {});
              },
              [this] { return unlistedText(m_ensaio, m_idEnsaio, u"Ensaio Realizado"_s); }, nullptr});
    addField({u"Encontrado"_s, {}, [this](const QVariant& v) { m_encontrado->setText(v.toString()); }, [this] { m_encontrado->clear(); },
              [this] { return typedRefusal(certificateLineFoundRefusal, m_encontrado->text()); }, nullptr});
    addField({u"ID_NORMA"_s, {}, [this](const QVariant& v) { m_idNorma = v.toLongLong(); },
              [this] {
                  m_idNorma = 0;
                  showName(m_norma, {});
              },
              [this] { return unlistedText(m_norma, m_idNorma, u"Norma Utilizada"_s); }, nullptr});
    // Connected by reference to the key members, so a pick in either combo changes the same value
    // that the field checks and addColumns read.
    followCombo(m_ensaio, m_idEnsaio);
    followCombo(m_norma, m_idNorma);
}

// The shared check of a typed box against its column; a database that cannot say refuses.
QString CertificateLinesFrame::typedRefusal(QString (*check)(platform::Database&, const QString&), const QString& text)
{
    try {
        return check(database(), text);
    } catch (const platform::DatabaseError& error) {
        return error.userText();
    }
}

void CertificateLinesFrame::followCombo(platform::ComboBox* combo, qint64& key)
{
    // The handlers hold a reference to key, so it must live as long as this frame: pass a member,
    // not a local. With the frame as context, the connections end when it is destroyed.
    connect(combo, &platform::ComboBox::clicked, this, [combo, &key](int index) { key = combo->idAt(index); });
    connect(combo, &platform::ComboBox::changed, this, [this, &key](const QString& text) {
        // Without the m_showing test, showing an empty name for a stored key that is no longer
        // offered would erase that key.
        if (text.isEmpty() && !m_showing)
            key = 0;
    });
}

// The entry whose text the combo holds, typed or picked; -1 when none.
int CertificateLinesFrame::entryOf(const platform::ComboBox* combo)
{
    // MatchFixedString ignores case and the text is trimmed, so " dureza " finds an entry
    // "Dureza".
    return combo->findText(combo->currentText().trimmed(), Qt::MatchFixedString);
}

// A text the list does not hold would be dropped without a word, since only a key is stored.
QString CertificateLinesFrame::unlistedText(const platform::ComboBox* combo, qint64 key, const QString& caption) const
{
    const QString text = combo->currentText().trimmed();
    // Three texts pass: an empty one, one that names an entry, and the unchanged name of a stored
    // key. With key 7 last shown as "Dobra" and no longer listed, "Dobra" passes but "Dobra 2" is
    // refused. Typing alone keeps key 7, so without the refusal the line would be saved with a
    // test other than the one on screen.
    if (text.isEmpty() || entryOf(combo) >= 0 || (key > 0 && text == m_shownNames.value(combo)))
        return {};
    return platform::unlistedEntryRefusal(caption, text) + u" O ensaio não foi salvo."_s;
}

// The name of a stored key: a key no longer offered shows an empty text and stays.
void CertificateLinesFrame::showName(platform::ComboBox* combo, const QString& name)
{
    // The flag spans both calls because each can change the text. The index is reset first, since
    // selecting -1 empties an editable combo's text and would wipe the name.
    m_showing = true;
    combo->setCurrentIndex(-1);
    combo->setEditText(name);
    // Remembered so that unlistedText can tell a name left untouched from one the user typed.
    m_shownNames.insert(combo, name);
    m_showing = false;
}

void CertificateLinesFrame::fillCombos()
{
    common::CARREGA_COMBO_ENSAIOS(*m_ensaio);
    common::CARREGA_COMBO_NORMAS(*m_norma);
    // Blanks whatever text the filling left in the boxes and resets the remembered names; showName
    // itself does not touch the keys.
    showName(m_ensaio, {});
    showName(m_norma, {});
}

std::vector<platform::ListRow> CertificateLinesFrame::listRows()
{
    platform::Query rows = CARREGA_LISTVIEW_CERTIFICADO_ITENS(database(), owner());
    return rowsOf(rows);
}

bool CertificateLinesFrame::validate()
{
    // An owner of 0 stands for no certificate, and a line cannot be stored without one.
    return owner() != 0;
}

void CertificateLinesFrame::prepareNew()
{
    try {
        m_item->setText(QString::number(RETORNAR_NOVO_NUMERO_ITEM_ENSAIO(database(), owner())));
    } catch (const platform::DatabaseError& error) {
        // The entry goes on after the message: the number is only a proposal, and the user can
        // type one.
        showError(u"Não foi possível propor o número do ensaio."_s, error.userText());
    }
}

void CertificateLinesFrame::afterLoad(const platform::RowReader&)
{
    // Relies on the field setters having stored this line's keys already; run earlier, it would
    // show the names of the line loaded before. A key of 0 blanks its combo.
    platform::Database& db = database();
    showName(m_ensaio, m_idEnsaio > 0 ? common::RETORNA_ENSAIO(db, m_idEnsaio) : QString());
    showName(m_norma, m_idNorma > 0 ? common::RETORNA_NORMA(db, m_idNorma) : QString());
}

// A refusal (the certificate or the line went away or changed on another workstation) is
// told by the frame, which then shows the line as stored.
std::optional<qint64> CertificateLinesFrame::writeRow(qint64 key, platform::ColumnValues values)
{
    // Taken in its own statement because values is moved into the save call below, and loadedFor
    // has to read it while it is still filled.
    const common::LoadedRecord shown = loadedFor(values);
    return saveCertificateLine(database(), common::AuditStamp::fromSession(), empresa(), owner(), key, std::move(values), shown);
}

bool CertificateLinesFrame::removeRow(qint64 key)
{
    // Unlike writeRow, which lets a refusal travel up to the frame, this tells the user itself and
    // returns false. Other exceptions pass to the caller.
    try {
        deleteCertificateLine(database(), common::AuditStamp::fromSession(), empresa(), owner(), key);
    } catch (const common::DocumentRefused& refused) {
        platform::tell(refused.message(), u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
        return false;
    }
    return true;
}

void CertificateLinesFrame::addColumns(platform::ColumnValues& values, bool)
{
    // Texts go through the shared helper; the two keys are added separately below.
    const CertificateLineTexts texts { m_item->text(), m_encontrado->text() };
    addCertificateLineTexts(texts, values);
    // A text typed whole names its entry as a pick would.
    if (const int entry = entryOf(m_ensaio); entry >= 0)
        m_idEnsaio = m_ensaio->idAt(entry);
    if (const int entry = entryOf(m_norma); entry >= 0)
        m_idNorma = m_norma->idAt(entry);
    // The keys are tested after both lookups, because typing does not set them. "Dureza" typed
    // with the key still 0 takes its entry's key above and is written here, while a key that stays
    // 0 adds no column.
    if (m_idEnsaio > 0)
        values.emplace_back(u"ID_ENSAIO"_s, m_idEnsaio);
    if (m_idNorma > 0)
        values.emplace_back(u"ID_NORMA"_s, m_idNorma);
}

} // namespace quality

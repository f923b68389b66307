#pragma once

#include "common/ui/RegisterFrame.h"

#include <QHash>

class QLineEdit;

namespace platform {
class ComboBox;
struct BoxRule;
}

namespace quality {

// The test lines of one certificate (CERTIFICADO_MATERIAL_ITENS), a child register whose owner
// is the certificate: a line is written under the certificate its entry was opened for, and
// another certificate closes the entry unsaved. An empty box or combo leaves its column as it
// was; the test and standard combos store their keys only, so a test deactivated later keeps
// its key. The line numbers are labels the user may repeat.
class CertificateLinesFrame : public common::RegisterFrame {
    Q_OBJECT
public:
    explicit CertificateLinesFrame(QWidget* parent = nullptr);

    // The tests and standards offered (CARREGA_COMBO_ENSAIOS, CARREGA_COMBO_NORMAS).
    void fillCombos();

protected:
    std::vector<platform::ListRow> listRows() override;
    bool validate() override;
    void prepareNew() override;
    void afterLoad(const platform::RowReader& row) override;
    void addColumns(platform::ColumnValues& values, bool inserting) override;
    // Each write under the certificate locked live.
    std::optional<qint64> writeRow(qint64 key, platform::ColumnValues values) override;
    bool removeRow(qint64 key) override;

private:
    // A combo that stands for a reference row: a pick sets the key, emptying the text clears
    // it, typing alone keeps it.
    void followCombo(platform::ComboBox* combo, qint64& key);
    void showName(platform::ComboBox* combo, const QString& name);
    static int entryOf(const platform::ComboBox* combo);
    [[nodiscard]] static QString typedRefusal(QString (*check)(platform::Database&, const QString&), const QString& text);
    [[nodiscard]] QString unlistedText(const platform::ComboBox* combo, qint64 key, const QString& caption) const;

    QLineEdit* m_item;
    platform::ComboBox* m_ensaio;
    QLineEdit* m_encontrado;
    platform::ComboBox* m_norma;
    qint64 m_idEnsaio = 0;
    qint64 m_idNorma = 0;
    bool m_showing = false;
    // The name each combo was last given for its stored key (a key no longer offered).
    QHash<const platform::ComboBox*, QString> m_shownNames;
};

} // namespace quality

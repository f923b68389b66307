#pragma once

#include "common/RegisterFrameData.h"

#include "platform/widgets/ActionButton.h"
#include "common/ui/RegisterFrameField.h"
#include "platform/widgets/FormBase.h"
#include "platform/widgets/ListRow.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QFrame;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace platform {
class DatabaseError;
class ListView;
class RowReader;
}

namespace common {

// What a register window says about itself: its table, its control names and its answers
// to the points where the register windows differ.
struct RegisterFrameOptions {
    QString table;     // "CCUSTO"
    QString keyColumn; // "ID_CCusto"
    QString orderBy;   // list order; empty: by key, as the rows were added

    QString listName = QStringLiteral("lstv_Registros");
    QString buttonBarName = QStringLiteral("frame_Controles");
    QString editFrameName = QStringLiteral("frame_Edicao");
    QString addButtonName = QStringLiteral("cmd_Add");
    QString deleteButtonName = QStringLiteral("cmd_Excluir");
    QString saveButtonName = QStringLiteral("cmd_Salvar");
    QString backButtonName = QStringLiteral("cmd_Fechar");
    QString editFrameCaption;                          // empty: a frame without caption
    QString saveTooltip = QStringLiteral("CONFIRMAR"); // or "SALVAR"
    QString deleteQuestion;                            // "Deseja realmente Excluir ...?"

    // Shown when the list is clicked while it holds no row; empty: nothing is shown.
    QString emptyListClickMessage;

    bool clearOnAdd = true;             // "ADICIONAR" empties the boxes first
    bool addResetsCurrentRow = false;   // "ADICIONAR" also forgets the chosen row
    bool clearResetsCurrentRow = false; // the clear routine also forgets the chosen row
    bool askDeleteWithoutRow = false;   // "EXCLUIR" with no row chosen asks (Yes refreshes)
    bool clearBeforeLoad = false;       // a double-click empties the boxes before loading
    bool lockListWhileAdding = true;    // locked while adding too (always while editing)
    // The audit columns the table has; the saves and deletes write only those.
    AuditColumns auditColumns = AuditColumns::CreationAndChange;
    // "EXCLUIR" deletes the row outright instead of marking it EXCLUIDO.
    bool hardDelete = false;
};

// The frame of the register windows: the list of the table's live rows, the button bar
// ("ADICIONAR", "EXCLUIR") and the edit frame ("VOLTAR", save) in the strip below it.
// A double-click edits a row; while a row is edited the list is locked, and a save writes
// the row that was opened, whatever happened to the list meanwhile. Saves stamp the
// audit columns from the session and run in one transaction with the window's related
// writes; deletion marks the row EXCLUIDO, or removes it where the table keeps no deleted
// rows. Esc closes the window without saving.
class RegisterFrame : public platform::FormBase {
    Q_OBJECT
public:
    enum class Mode { Browsing, Adding, Editing };

    explicit RegisterFrame(RegisterFrameOptions options, QWidget* parent = nullptr);
    ~RegisterFrame() override;

    // Building the window (in the subclass's constructor).
    // A list column showing a table column's text (dates as "dd/mm/yyyy"); width in pixels.
    void addListColumn(const QString& caption, int width, const QString& column);
    void addListColumn(const QString& caption, int width, std::function<QString(const platform::RowReader&)> text);
    // A labelled text box in the edit frame, bound to the column as typed text.
    QLineEdit* addTextBox(const QString& column, const QString& objectName, const QString& label, int maxLength = 0);
    // A labelled control in the edit frame (not bound; bind it with addField).
    void addEditControl(const QString& label, QWidget* control);
    void addField(RegisterFrameField field);

    [[nodiscard]] platform::ListView* list() const { return m_list; }
    [[nodiscard]] QGroupBox* editFrame() const { return m_editFrame; }
    [[nodiscard]] QFrame* buttonBar() const { return m_buttonBar; }
    [[nodiscard]] Mode mode() const { return m_mode; }
    // The row last chosen in the list; 0 when none.
    [[nodiscard]] qint64 currentRowId() const { return m_currentRowId; }
    // The row the edit frame writes; 0 while adding.
    [[nodiscard]] qint64 editedRowId() const { return m_mode == Mode::Editing ? m_editedRowId : 0; }

    // The routines, public so a window's own buttons and the main window can call them.
    void loadList();
    void clearFields();
    void add();
    // Validates and writes; false when nothing was written (the frame stays open).
    bool save();
    void back();
    void remove();

protected:
    const RegisterFrameOptions& options() const { return m_options; }
    RegisterFrameData& data();

    // The window's own checks before a save; it tells the user why it refuses.
    virtual bool validate() { return true; }
    // After "ADICIONAR" opened the edit frame.
    virtual void prepareNew() { }
    // Columns the window writes besides its fields.
    virtual void addColumns(platform::ColumnValues& values, bool inserting);
    // Writes of other tables that belong to the save, inside its transaction.
    virtual void saveRelated(platform::Database& db, qint64 key, bool inserted);
    // After a save was committed and the list rebuilt.
    virtual void afterSave(qint64 key, bool inserted);
    // After a row was loaded into the edit frame.
    virtual void afterLoad(const platform::RowReader& row);
    // A delete the database refused: the window may tell the user why in its own words and
    // return true; false leaves the frame to show the database's error.
    virtual bool explainFailedDelete(qint64 key, const platform::DatabaseError& error);
    // After a row was deleted and the list rebuilt.
    virtual void afterDelete(qint64 key);
    // The list row of a table row.
    virtual platform::ListRow listRow(const platform::RowReader& row) const;

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ListColumn {
        QString caption;
        int width;
        std::function<QString(const platform::RowReader&)> text;
    };

    void listClicked();
    void listDoubleClicked();
    void openEditFrame(Mode mode);
    void closeEditFrame();
    void loadRow();
    void showError(const QString& what, const QString& detail);
    QPushButton* addButton(QWidget* parent, const QString& name, const QString& tooltip, platform::ButtonAction action);

    RegisterFrameOptions m_options;
    std::unique_ptr<RegisterFrameData> m_data;
    std::vector<ListColumn> m_columns;
    std::vector<RegisterFrameField> m_fields;
    platform::ListView* m_list;
    QFrame* m_buttonBar;
    QGroupBox* m_editFrame;
    QGridLayout* m_fieldsLayout;
    Mode m_mode = Mode::Browsing;
    qint64 m_currentRowId = 0;
    qint64 m_editedRowId = 0;
    int m_controlCount = 0;
    bool m_loaded = false;
};

} // namespace common

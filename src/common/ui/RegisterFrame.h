#pragma once

#include "common/RegisterFrameData.h"

#include "platform/data/UnknownCommit.h"
#include "platform/widgets/ActionButton.h"
#include "common/ui/RegisterFrameField.h"
#include "platform/widgets/FormBase.h"
#include "platform/widgets/ListRow.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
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
    // Not empty: a child register (the lines of a document, the addresses of a partner) that
    // lists and writes only the rows whose ownerColumn holds the owner given by setOwner().
    QString ownerColumn;
    // Not empty: the table's rows belong to companies (ID_EMPRESA); the window lists, adds,
    // changes and deletes only the logged company's, whatever key reaches it.
    QString companyColumn;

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
    QString deleteQuestionTitle = QStringLiteral("EXCLUINDO");
    QString saveFailureText = QStringLiteral("O registro não foi salvo."); // heads a failed save's message
    // How the message of a row another workstation deleted or saved meanwhile names it.
    QString recordName = QStringLiteral("O registro");

    // Shown when the list is clicked while it holds no row; empty: nothing is shown.
    QString emptyListClickMessage;
    // Shown when the list is clicked below its rows while it holds rows and none is chosen;
    // empty: nothing is shown.
    QString noRowChosenClickMessage;

    bool clearOnAdd = true;             // "ADICIONAR" empties the boxes first
    bool addResetsCurrentRow = false;   // "ADICIONAR" also forgets the chosen row
    bool clearResetsCurrentRow = false; // the clear routine also forgets the chosen row
    bool askDeleteWithoutRow = false;   // "EXCLUIR" with no row chosen asks (Yes refreshes)
    bool clearBeforeLoad = false;       // a double-click empties the boxes before loading
    bool lockListWhileAdding = true;    // locked while adding too (always while editing)
    // A click on a row loads it into the edit frame, shown or hidden, for the next save to
    // update, and a double-click only shows the frame; the list stays usable while the frame
    // is open. A click that finds no row empties the boxes and leaves the frame adding, so a
    // save never updates a row the boxes do not show.
    bool clickLoadsRow = false;
    // A double-click opens the row for editing; false: rows are only added and deleted (a
    // posting stands as it was written), and a double-click only chooses the row.
    bool rowsEditable = true;
    // A save leaves the edit frame open on the stored row, reloaded from the database, so
    // what hangs off it can follow and a further save updates it.
    bool keepEditingAfterSave = false;
    // False: the window offers no removal of its rows (a record kept for good); the button bar
    // shows no "EXCLUIR" and remove() does nothing.
    bool offersDelete = true;
    // The audit columns the table has; the saves and deletes write only those.
    AuditColumns auditColumns = AuditColumns::CreationAndChange;
    // "EXCLUIR" deletes the row outright instead of marking it EXCLUIDO.
    bool hardDelete = false;
    // Marking a row EXCLUIDO also stamps its last-change columns; false leaves them as the
    // last save wrote them.
    bool deleteStampsChange = true;
    // Label-and-field pairs per row of the edit frame; 0 chooses by the number of controls.
    int editColumns = 0;
};

// The frame of the register windows: the list of the table's live rows, the button bar
// ("ADICIONAR", "EXCLUIR") and the edit frame ("VOLTAR", save) in the strip below it.
// The current row is the list's current row, however it was reached (mouse or keys), and
// is forgotten whenever the list is refilled. A double-click edits a row; while a row is
// edited the list is locked (where a click loads a row, a click moves the open frame to the
// clicked row instead), and a save writes the row whose values the boxes show, whatever
// happened to the list meanwhile. Saves stamp the audit columns from the session and run in
// one transaction with the window's related writes; deletion marks the row EXCLUIDO, or
// removes it where the table keeps no deleted rows. Every box takes only what its column
// keeps alike on both engines (common::fitToColumn), so a save is refused, naming the box,
// before the database could refuse or change a value. Esc closes the window without saving.
//
// In child mode (RegisterFrameOptions::ownerColumn) the frame is a panel of a larger
// window: it shows the rows of the owner it was given, writes the owner into every row it
// adds and only ever changes or deletes a row of that owner; a new owner closes the edit
// frame unsaved, empties the list and forgets the current row. The enclosing window keeps
// its own keys (Enter, Esc).
class RegisterFrame : public platform::FormBase {
    Q_OBJECT
public:
    enum class Mode { Browsing, Adding, Editing };

    explicit RegisterFrame(RegisterFrameOptions options, QWidget* parent = nullptr);
    ~RegisterFrame() override;

    // Building the window (in the subclass's constructor).
    // A list column showing a table column's text (dates as "dd/mm/yyyy"); width in pixels. A
    // column of width 0 is hidden (a key the rows carry).
    // An empty alignment puts numbers right and other texts left.
    void addListColumn(const QString& caption, int width, const QString& column, Qt::Alignment alignment = {});
    void addListColumn(const QString& caption, int width, std::function<QString(const platform::RowReader&)> text,
                       Qt::Alignment alignment = {});
    // A labelled text box in the edit frame, bound to the column as typed text; it takes at
    // most maxLength characters and never more than the column holds.
    QLineEdit* addTextBox(const QString& column, const QString& objectName, const QString& label, int maxLength = 0);
    // A labelled control in the edit frame (not bound; bind it with addField). The controls
    // fill rows of label-and-field pairs; a control without label takes a whole pair, a
    // multi-line editor, a tab control or a register frame (the lines of the edited row) a
    // whole row. Returns the label (none for an empty text).
    QLabel* addEditControl(const QString& label, QWidget* control);
    // Binds a field; its box (RegisterFrameField::control) is fitted to the table's column.
    void addField(RegisterFrameField field);

    [[nodiscard]] platform::ListView* list() const { return m_list; }
    // The table the frame writes, its key, and the column a control of the edit frame edits
    // (empty for a control bound to none): what a walk over every register window needs.
    [[nodiscard]] const QString& table() const { return m_options.table; }
    [[nodiscard]] const QString& keyColumn() const { return m_options.keyColumn; }
    [[nodiscard]] QString columnOf(const QWidget* control) const;
    [[nodiscard]] QGroupBox* editFrame() const { return m_editFrame; }
    [[nodiscard]] QFrame* buttonBar() const { return m_buttonBar; }
    [[nodiscard]] Mode mode() const { return m_mode; }
    // The row last chosen in the list; 0 when none.
    [[nodiscard]] qint64 currentRowId() const { return m_currentRowId; }
    // The row the edit frame writes; 0 while adding.
    [[nodiscard]] qint64 editedRowId() const { return m_mode == Mode::Editing ? m_editedRowId : 0; }

    // Child mode.
    [[nodiscard]] bool isChild() const { return !m_options.ownerColumn.isEmpty(); }
    [[nodiscard]] qint64 owner() const { return m_owner; }
    // The owner whose rows the frame shows and writes (0: none; the list stays empty and
    // nothing can be added). Another owner than the current one closes the edit frame
    // without saving, empties the boxes and the list and forgets the current row; the list
    // is filled by loadList().
    void setOwner(qint64 owner);
    // Empties the list (and forgets the current row) without reading anything.
    void clearList();
    // "ADICIONAR" and "EXCLUIR" usable or not (the enclosing window's rights and state).
    void setButtonsEnabled(bool enabled);
    // Locks the list and the button bar while another editor of the window works on the
    // current row (a child frame editing a line of it).
    void setLocked(bool locked);

    // The routines, public so a window's own buttons and the main window can call them.
    void loadList();
    void clearFields();
    void add();
    // Opens the edit frame on the row (the double-click); false when the row cannot be read.
    bool edit(qint64 key);
    // Validates and writes; false when nothing was written (the frame stays open).
    bool save();
    void back();
    void remove();

    // The sizes, and the edit frame's placing below, are in RegisterFrameLayout.cpp.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The current row changed (0: none), by the user or because the list was refilled.
    void currentRowChanged(qint64 key);
    // The edit frame opened (true) or closed (false).
    void editingChanged(bool editing);

protected:
    const RegisterFrameOptions& options() const { return m_options; }
    RegisterFrameData& data();

    // The window's own checks before a save; it tells the user why it refuses.
    virtual bool validate() { return true; }
    // After "ADICIONAR" opened the edit frame.
    virtual void prepareNew() { }
    // "ADICIONAR" in child mode while no owner is given; the window may say why nothing opens.
    virtual void ownerMissing() { }
    // Columns the window writes besides its fields.
    virtual void addColumns(platform::ColumnValues& values, bool inserting);
    // Writes of other tables that belong to the save, inside its transaction.
    virtual void saveRelated(platform::Database& db, qint64 key, bool inserted);
    // Writes the row the boxes show (key 0 adds one) and returns its key. By default the
    // table's row with saveRelated, in one transaction, compared first with what the frame
    // loaded of it (loadedFor()); a window whose rows move other
    // tables by rules of their own writes them its own way. Nothing when the window refused
    // and told the user why, with nothing written; throws DatabaseError on a failure.
    virtual std::optional<qint64> writeRow(qint64 key, platform::ColumnValues values);
    // Deletes the row; by default marks it EXCLUIDO (or removes it, hardDelete) with
    // deleteRelated in one transaction. False when the window refused and told the user why;
    // throws DatabaseError on a failure.
    virtual bool removeRow(qint64 key);
    // After a save was committed and the list rebuilt.
    virtual void afterSave(qint64 key, bool inserted);
    // After a row was loaded into the edit frame.
    virtual void afterLoad(const platform::RowReader& row);
    // The question "EXCLUIR" asks about the row.
    virtual QString deleteQuestion(qint64 key) const;
    // Writes of other tables that belong to a soft delete, inside its transaction.
    virtual void deleteRelated(platform::Database& db, qint64 key);
    // A delete the database refused: the window may tell the user why in its own words and
    // return true; false leaves the frame to show the database's error.
    virtual bool explainFailedDelete(qint64 key, const platform::DatabaseError& error);
    // After a row was deleted and the list rebuilt.
    virtual void afterDelete(qint64 key);
    // The rows of the list; by default the table's live rows (of the owner) through listRow.
    virtual std::vector<platform::ListRow> listRows();
    // The list row of a table row.
    virtual platform::ListRow listRow(const platform::RowReader& row) const;
    // The list rows of a query's rows, through listRow.
    [[nodiscard]] std::vector<platform::ListRow> rowsOf(platform::Query& rows) const;
    // Shows a database failure of the frame or of the window's own handlers.
    void showError(const QString& what, const QString& detail);
    // What the frame loaded of the edited row (the stored values of its fields' columns),
    // for the save to compare on the locked row; empty while adding.
    [[nodiscard]] LoadedRecord loaded() const;
    // After a save refused because another workstation saved or deleted the edited row first:
    // shows the row as stored (or keeps what was typed when it is gone), for a window that
    // writes its rows its own way.
    void reloadAfterRefusal();
    // The same for the columns a save writes besides them (addColumns): what the frame loaded
    // of every column of `values` and of its fields; empty while adding.
    [[nodiscard]] LoadedRecord loadedFor(const platform::ColumnValues& values) const;

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ListColumn {
        QString caption;
        int width;
        std::function<QString(const platform::RowReader&)> text;
    };
    struct EditControl {
        QLabel* label;
        QWidget* control;
    };

    void listClicked();
    void listDoubleClicked();
    void clickedBelowRows();
    void loadClickedRow();
    void updateListEnabled();
    void followList();
    void setCurrentRow(qint64 key);
    void forgetCurrentRow();
    void selectRow(qint64 key);
    void openEditFrame(Mode mode);
    void closeEditFrame();
    void editStoredRow(qint64 key);
    // Shows what the entry's save stored once the server said so; what it said.
    platform::CommitOutcome settleUnknownCommit(platform::CommitOutcome outcome);
    void showStoredOfUnknownCommit();
    bool loadRow();
    void placeEditControls();
    void tabAsPlaced();
    QPushButton* addButton(QWidget* parent, const QString& name, const QString& tooltip, platform::ButtonAction action);

    RegisterFrameOptions m_options;
    std::unique_ptr<RegisterFrameData> m_data;
    std::vector<ListColumn> m_columns;
    std::vector<RegisterFrameField> m_fields;
    std::vector<EditControl> m_editControls;
    platform::ListView* m_list;
    QFrame* m_buttonBar;
    QGroupBox* m_editFrame;
    QPushButton* m_backButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    QGridLayout* m_fieldsLayout;
    Mode m_mode = Mode::Browsing;
    qint64 m_owner = 0;
    qint64 m_currentRowId = 0;
    qint64 m_editedRowId = 0;
    // The edited row as the frame loaded it; what it loaded of any column is read from it.
    std::optional<platform::Row> m_loadedRow;
    // The entry's save whose COMMIT answer was lost, while the server has not said what became
    // of it: nothing of the entry is saved again until it does.
    platform::UnknownCommit m_unknownCommit;
    bool m_listLoaded = false;
    bool m_locked = false;
};

} // namespace common

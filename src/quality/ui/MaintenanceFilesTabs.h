#pragma once

#include <QTabWidget>

class QPushButton;

namespace platform {
class ListView;
}

namespace quality {

// The tabs "Documentos (PDF)" and "Imagens (JPG)" of a maintenance record: its stored files of
// each type, adding a file from disk and previewing a listed one in its viewer. The record is
// the one the window holds; nothing can be added before it is saved.
class MaintenanceFilesTabs : public QTabWidget {
    Q_OBJECT
public:
    explicit MaintenanceFilesTabs(QWidget* parent = nullptr);

    // The record whose files the tabs show (0: a record not saved yet); fills both lists.
    void showRecord(qint64 idManutencao);
    [[nodiscard]] qint64 idDocumentoAtual() const { return m_idDocumento; }

    // Fills the list of that type ("PDF" or "JPG") with the record's live files.
    void CARREGA_LISTVIEW_DOCUMENTOS(const QString& tipo);
    // Writes a private copy of the company's stored file and opens the viewer of its type.
    void PREVIEW_ARQUIVO(qint64 idDocumento);

private:
    struct Kind {
        QString tipo;
        QString filter;
        QString prompt;
        QString title;
    };
    QWidget* buildTab(const QString& listName, const QString& addName, const QString& addCaption, const QString& deleteName,
        platform::ListView*& list);
    void addFile(const Kind& kind);
    void SALVAR_DOCUMENTO(const QString& caminho, const QString& nome, const QString& tipo);
    [[nodiscard]] platform::ListView* listOf(const QString& tipo) const;

    platform::ListView* m_documentos = nullptr;
    platform::ListView* m_imagens = nullptr;
    qint64 m_idManutencao = 0;
    qint64 m_idDocumento = 0;
};

} // namespace quality

#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace shell {

// The wait window "Form_Aguarde" shown while report files or a program update download: a
// caption and a fixed picture, nothing else. It centres itself in the main window when shown.
class UpdateWindow : public QWidget {
    Q_OBJECT
public:
    explicit UpdateWindow(QWidget* mainWindow = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* m_mainWindow;
};

// The report-file and program-update routines as the launcher and the menu call them: they work
// on the current session and tell the user of every failure themselves. A waitWindow given is
// closed before a failure is shown. While one of them downloads, the windows repaint but take
// no input, and a second call is refused.
namespace Form_CONTROLES_FTP {

// True when the report file is there (it was, or it has just been fetched).
[[nodiscard]] bool VERIFICIAR_RELATORIO_PASTA(const QString& path);

// True when the reports folder was replaced by the archive's content.
[[nodiscard]] bool ATUALIZACAO_COMPLETA(QWidget* waitWindow);

// Asks for the reports folder to be moved aside under the name with date and time by the
// program update that follows. Nothing moves here: the folder moves only once the update was
// fetched and checked, so an update that fails leaves every report working.
[[nodiscard]] bool ATULIZAR_PASTA_RELATORIO();

// True when the checked update step was started: the caller then ends the program, which the
// update step waits for. Before anything moves or runs, mayEnd asks as the program's end does
// over the work the windows hold; declined, the wait window closes and nothing more is told.
[[nodiscard]] bool BAIXANDO_ULTIMO_EXE(QWidget* waitWindow, const std::function<bool()>& mayEnd = {});

// Remote access: nothing to do.
void ACESSO_REMOTO();

} // namespace Form_CONTROLES_FTP

} // namespace shell

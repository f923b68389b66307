#pragma once

#include "platform/widgets/FormBase.h"
#include "shell/LoginService.h"

#include <QString>

#include <memory>

class QLineEdit;
class QPushButton;

namespace platform {
class ComboBox;
}

namespace shell {

// The program's first window, top level: pick a company, pick one of its enabled users (or
// type the name of the built-in login), type the password and enter. The chosen company
// reaches the session's login state only when a login succeeds. Closing it ends the program.
class Form_LOGIN : public platform::FormBase {
    Q_OBJECT
public:
    // Reads the built-in logins from the current session's configuration file.
    explicit Form_LOGIN(QWidget* parent = nullptr);
    ~Form_LOGIN() override;

    // The user picked from the list; 0 when none.
    [[nodiscard]] qint64 ID_USUARIO_ESCOLHIDO() const { return m_idUsuarioEscolhido; }
    [[nodiscard]] LoginService& service() { return *m_service; }

    // Log-off: the support login is on offer again and no login holds rights any more.
    void logOff();

    void cmd_Entrar_Click();

signals:
    // A login succeeded: the session's login state is filled.
    void loggedIn();
    // Every press of the enter button that passed the company and user checks, after the
    // login's outcome (the version notice follows it).
    void loginAttempted();
    // The user closed the window.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Activate();
    void cbo_Empresa_Click(int index);
    void cbo_Empresa_Change(const QString& text);
    void txt_Usuario_Click(int index);
    void txt_Usuario_Change(const QString& text);
    void loginSucceeded(const LoginResult& result);
    void loginRefused();
    void showError(const QString& text);

    platform::ComboBox* m_cboEmpresa;
    platform::ComboBox* m_txtUsuario;
    QLineEdit* m_txtSenha;
    QPushButton* m_cmdEntrar;
    std::unique_ptr<LoginService> m_service;

    qint64 m_idEmpresa = 0;
    qint64 m_idEntidadeEmpresa = 0;
    QString m_ufEmpresa;
    qint64 m_idUsuarioEscolhido = 0;
    QString m_usuarioEscolhidoText;
};

} // namespace shell

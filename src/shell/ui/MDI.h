#pragma once

#include "shell/MainMenuEntries.h"

#include <QBrush>
#include <QMainWindow>
#include <QPixmap>
#include <QSet>

#include <functional>
#include <memory>

class QMdiArea;

namespace desk {
class SearchWindowRegistry;
class WindowRegistry;
}

namespace platform {
class FormBase;
}

namespace shell {

class MainMenu;
class UpdateWindow;

// The main window: its menu is the one road to the business windows, which open inside its
// MDI area. One instance lives for the whole run; log-off hides it and the next login shows it
// again.
class MDI : public QMainWindow {
    Q_OBJECT
public:
    // On the program's registries.
    explicit MDI(QWidget* parent = nullptr);
    MDI(desk::WindowRegistry& windows, desk::SearchWindowRegistry& searches, QWidget* parent = nullptr);
    ~MDI() override;

    QMdiArea* area() const { return m_area; }
    desk::WindowRegistry& windows() { return m_windows; }
    desk::SearchWindowRegistry& searches() { return m_searches; }
    MainMenu& menu() { return *m_menu; }

    // The caption the login gives the main window.
    [[nodiscard]] static QString captionFor(const QString& companyTradeName, const QString& user);
    [[nodiscard]] static QString outdatedVersionPrefix();

    // Creates and fills the search windows, left hidden (after every login).
    void carrega_listas();
    // Background picture and holiday calendar; runs on the first show and after a new
    // background was chosen.
    void MDI_Load();
    // The first-access offer to create the first user, once per login of "Acesso".
    void MDI_Activate();
    // Caption from the logged company and user.
    void refreshCaption();
    // After a successful login: search windows, caption, shown in front.
    void showLoggedIn();
    // The version notice of the login: caption prefix and message when a newer version is
    // published. True when it was shown.
    bool applyVersionNotice();
    // Log-off: asked first over the work any window holds; then every business window closes,
    // the main window hides, loggedOff() follows.
    void Login_Click();
    // Opens the window of a menu entry (or any registered window) the menu's way.
    QWidget* openWindow(const QString& windowName);

    // Enables the entries whose windows were registered since the menu was built.
    void refreshEntries();
    // Report and export entries stay disabled until their runners are installed.
    void setReportRunner(std::function<void(const MainMenuEntry&)> runner);
    void setExportRunner(std::function<void(const MainMenuEntry&)> runner);

    // The background chosen in this run ("Plano de Fundo"); it wins over the configured one.
    [[nodiscard]] const QString& CAMINHO_PLANO_FUNDO_USUARIO() const { return m_backgroundUserPath; }
    [[nodiscard]] bool hasBackground() const { return !m_background.isNull(); }

signals:
    // The login window shows again.
    void loggedOff();
    // "SAIR", closing the window or the update's restart: the program ends.
    void exitRequested();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void entryChosen(const MainMenuEntry& entry);
    void moduleOpening(const MainMenuEntry& title, QMenu* menu);
    [[nodiscard]] bool moduleGranted(const MainMenuEntry& entry, bool tell);
    [[nodiscard]] bool isAvailable(const MainMenuEntry& entry) const;
    void openWindowEntry(const MainMenuEntry& entry);
    void runAction(const MainMenuEntry& entry);
    void chooseBackground();
    void openSupportPage();
    void updateReportFiles();
    void updateProgram();
    void exitProgram();
    // The program ends once the clerk chose to leave what the windows hold, or nothing was held.
    void endAgreed();
    void closeBusinessWindows();
    [[nodiscard]] bool mayLeaveEveryWindow();
    void reopenShowingStored(platform::FormBase* window);
    void paintBackground();

    desk::WindowRegistry& m_windows;
    desk::SearchWindowRegistry& m_searches;
    QMdiArea* m_area;
    std::unique_ptr<MainMenu> m_menu;
    std::unique_ptr<UpdateWindow> m_waitWindow;
    QBrush m_plainBackground;
    std::function<void(const MainMenuEntry&)> m_reportRunner;
    std::function<void(const MainMenuEntry&)> m_exportRunner;
    QSet<QString> m_deniedModules;
    QString m_backgroundUserPath;
    QPixmap m_background;
    bool m_loaded = false;
    bool m_firstAccessAsked = false;
    // While the agreed end runs: Qt's quit closes every window once more, asking nothing again.
    bool m_endAgreed = false;
};

} // namespace shell

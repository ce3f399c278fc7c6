/*
 * Brings the program up in a fixed order: application names and settings first, then the document
 * with its world, then the frame built on that document, and last the window on screen. A failure
 * to load or to open the named file stops this before anything is shown as the main window.
 */
#include "app/velmora_app.hpp"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <exception>

#include "app_base/modal_runner.hpp"
#include "app_base/resource_ids.hpp"
#include "app_base/resources.hpp"
#include "app_base/settings_migration.hpp"
#include "app_base/string_table.hpp"
#include "ui/velmora_view.hpp"
#include "velmora/version.hpp"

namespace velmora {

bool CVelmoraApp::InitInstance(const QStringList& arguments, const WorldLoader& loadWorld) {
    // QSettings finds its store by the organization and application names, so both are set before
    // the settings are migrated or restored.
    QCoreApplication::setOrganizationName(QString::fromUtf8(kSettingsOrganisation));
    QCoreApplication::setApplicationName(LoadStringResource(AFX_IDS_APP_TITLE));
    MigrateOldSettings();
    QCoreApplication::setApplicationVersion(QString::fromUtf8(kVersion));
    // Names the installed org.velmora.Velmora.desktop, whose icon Wayland shows.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velmora.Velmora"));
    QApplication::setWindowIcon(LoadIconResource(IDR_MAINFRAME));

    m_document = std::make_unique<CVelmoraDoc>();
    try {
        m_document->OnLoad(loadWorld);
        m_mainFrame = std::make_unique<CMainFrame>(*m_document, loadWorld);
    } catch (const std::exception& error) {
        const QString text =
            QStringLiteral("Failed to create empty document.\n") + QString::fromUtf8(error.what());
        // Written to standard error too, so that the reason survives when dialogs are answered
        // without being shown.
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        ShowMessage(nullptr, text);
        return false;
    }
    if (!arguments.isEmpty() && !m_mainFrame->OpenDocumentFile(arguments.first())) {
        return false;
    }
    m_mainFrame->RestoreSettings();
    m_mainFrame->show();
    // Once the window has its size, so that the middle is the middle.
    QTimer::singleShot(0, &m_mainFrame->View(), &CVelmoraView::CentreOnCity);
    return true;
}

} // namespace velmora

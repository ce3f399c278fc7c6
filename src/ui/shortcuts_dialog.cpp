/*
 * Shows shortcut sections as one HTML page in a dialog, a heading and a table for each. The
 * constructor builds the page once, so later changes to the sections do not reach an open dialog.
 */
#include "ui/shortcuts_dialog.hpp"

#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace velmora {

namespace {

QString PageHtml(const std::vector<ShortcutSection>& sections) {
    QString html;
    for (const ShortcutSection& section : sections) {
        html += QStringLiteral("<h3>%1</h3><table cellspacing=\"0\" cellpadding=\"3\">")
                    .arg(section.title.toHtmlEscaped());
        for (const ShortcutSection::Row& row : section.rows) {
            // Escaping keeps a key such as < or & from being read as markup. The three texts go in
            // by one arg call, so a "%1" inside one of them is not filled in by the next.
            html += QStringLiteral("<tr><td width=\"130\"><b>%1</b></td><td width=\"190\">%2</td>"
                                   "<td><font color=\"#555\">%3</font></td></tr>")
                        .arg(row.keys.toHtmlEscaped(), row.command.toHtmlEscaped(),
                             row.prompt.toHtmlEscaped());
        }
        html += QStringLiteral("</table>");
    }
    return html;
}

} // namespace

CShortcutsDialog::CShortcutsDialog(const std::vector<ShortcutSection>& sections, QWidget* parent)
    : QDialog(parent), m_page(new QTextBrowser(this)) {
    setWindowTitle(tr("Keyboard Shortcuts"));
    m_page->setHtml(PageHtml(sections));
    m_page->setFrameShape(QFrame::NoFrame);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_page);
    layout->addWidget(buttons);
    resize(760, 620);
}

} // namespace velmora

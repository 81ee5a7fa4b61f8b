#include "gui/qt/qt_prompts.h"

#include "gui/qt/qt_text.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

QWidget* ActiveWindow()
{
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
}

// Whether a file that does not exist yet is to be made: the confirmation
// the file dialog asks before a new name is taken.
bool ConfirmNewFile(QWidget* parent, const QString& path)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle),
                    path + QStringLiteral("\nThis file does not exist.\nDo you want to create it?"),
                    QMessageBox::Yes | QMessageBox::No, parent);
    return box.exec() == QMessageBox::Yes;
}

} // namespace

QStringList FileDialogFilters(const std::string& filter)
{
    QStringList parts = ToQt(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        // The dialog shows a filter's patterns in parentheses after its
        // description; a description that shows them already keeps its own.
        const QString patterns = QLatin1Char('(') + parts[i + 1] + QLatin1Char(')');
        filters << (parts[i].endsWith(patterns) ? parts[i] : parts[i] + QLatin1Char(' ') + patterns);
    }
    return filters;
}

void CQtPrompts::ShowMessage(const std::string& text)
{
    // A message box during a run gets the usual cursor back for its time.
    if (m_nBusy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle), ToQt(text),
                    QMessageBox::Ok, ActiveWindow());
    box.exec();
    if (m_nBusy)
        QApplication::restoreOverrideCursor();
}

bool CQtPrompts::ChooseFile(const CFileDialogRequest& request, std::string& path)
{
    QFileDialog dialog(ActiveWindow(), ToQt(request.title),
                       ToQt(request.initialFolder));
    // The same dialog on every desktop: its name filters ignore letter case.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.bMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(FileDialogFilters(request.filter));
    if (!request.defaultExtension.empty())
        dialog.setDefaultSuffix(ToQt(request.defaultExtension));
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        const QString chosen = dialog.selectedFiles().constLast();
        if (!request.bMustExist && !QFileInfo::exists(chosen) && !ConfirmNewFile(&dialog, chosen))
            continue;
        path = FromQt(chosen);
        return true;
    }
}

void CQtPrompts::SetBusy(bool bBusy)
{
    if (bBusy) {
        ++m_nBusy;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_nBusy > 0) {
        --m_nBusy;
        QApplication::restoreOverrideCursor();
    }
}

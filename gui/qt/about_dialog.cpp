#include "gui/qt/about_dialog.h"

#include "gui/qt/toolbar_icons.h"

#include <QLabel>
#include <QPushButton>

CAboutDlg::CAboutDlg(QWidget* parent) : CTemplateDialog(parent, QStringLiteral("About Quenfor"), 217, 55)
{
    QLabel* icon = AddText(QString(), 11, 17, 21, 20);
    icon->setPixmap(ApplicationIcon().pixmap(32, 32));
    AddText(QStringLiteral("Quenfor Ver.2.41"), 40, 10, 119, 8);
    AddText(QStringLiteral("Checks and packs mask-ROM order data."), 40, 25, 163, 8);
    QPushButton* ok = AddButton(QStringLiteral("ok"), QStringLiteral("OK"), 178, 7, 32, 14);
    SetEnterButtons({ok});
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

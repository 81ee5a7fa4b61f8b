// Pictures of the window for the README: the main window before and after
// a device INI file is loaded, and every dialog (the Pack dialog after a
// successful pack). Run by scripts/screenshots.sh under Xvfb, so that the
// real platform draws them; writes PNG files into the folder given.

#include "app/startup.h"
#include "gui/qt/main_frame.h"
#include "model/device_description.h"
#include "model/device_info.h"
#include "model/device_ini.h"
#include "state/run_state.h"
#include "support/checker_harness.h"
#include "support/scripted_prompts.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <string>

namespace {

std::string g_outputFolder;

// The widget as drawn, under a plain title bar with its window title (the
// X server of the script runs no window manager that would draw one).
void Save(QWidget* widget, const char* name)
{
    QApplication::processEvents();
    const QPixmap body = widget->grab();
    const int bar = 24;
    QPixmap picture(body.width(), body.height() + bar);
    picture.fill(QColor(60, 70, 90));
    QPainter painter(&picture);
    painter.drawPixmap(0, bar, body);
    painter.setPen(Qt::white);
    painter.drawText(QRect(8, 0, body.width() - 16, bar), Qt::AlignVCenter | Qt::AlignLeft, widget->windowTitle());
    painter.end();
    const QString path = QString::fromStdString(g_outputFolder + "/" + name);
    if (!picture.save(path))
        std::fprintf(stderr, "cannot write %s\n", path.toStdString().c_str());
}

// Opens a dialog through `open` and runs `act` once it is up.
void InDialog(const std::function<void()>& open, const std::function<void(QWidget*)>& act)
{
    std::function<void()> poll;
    poll = [&] {
        if (QWidget* modal = QApplication::activeModalWidget())
            act(modal);
        else
            QTimer::singleShot(20, poll);
    };
    QTimer::singleShot(0, poll);
    open();
}

void Click(QWidget* dialog, const char* name)
{
    if (auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(name)))
        button->click();
}

// A folder of a readable name for the pictures.
class CPictureFolder {
public:
    CPictureFolder() : m_root(QDir::tempPath().toStdString() + "/ravelist-pictures")
    {
        QDir(QString::fromStdString(m_root)).removeRecursively();
        QDir().mkpath(QString::fromStdString(m_root + "/orders/ord001/back"));
    }
    ~CPictureFolder() { QDir(QString::fromStdString(m_root)).removeRecursively(); }
    std::string File(const std::string& name) const { return m_root + "/orders/ord001/" + name; }

private:
    std::string m_root;
};

// The example order in a folder of its own, its INI file naming the files
// there.
std::string MakeOrder(const std::string& example, const CPictureFolder& folder)
{
    using test_support::ReadFileBytes;
    for (const char* name : {"rom.s", "option.fdc", "segment.sdc"})
        test_support::WriteFileBytes(folder.File(name), ReadFileBytes(example + "/" + name));
    test_support::WriteFileBytes(folder.File("device.properties"), ReadFileBytes(example + "/device.properties"));
    CDeviceInfo model;
    int bNonSequential = 0;
    CDescriptionError error;
    ParseDeviceDescription(ReadFileBytes(example + "/device.desc"), model, bNonSequential, error);
    for (auto& file : model.m_aInputFiles)
        file->m_strPath = folder.File(file->m_strPath);
    for (auto& file : model.m_aOutputFiles)
        file->m_strPath = folder.File("back/" + file->m_strPath);
    model.m_strPackedFile = folder.File(model.m_strPackedFile);
    model.m_strUnpackSource = model.m_strPackedFile;
    std::string ini = FormatDeviceIni(model, bNonSequential);
    ScrambleIniBytes(ini, DefaultIniMask());
    test_support::WriteFileBytes(folder.File("device.ini"), ini);
    return folder.File("device.ini");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: gui_screenshots EXAMPLE_ORDER_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    g_outputFolder = argv[2];
    QApplication application(argc, argv);
    const CPictureFolder folder;
    const std::string ini = MakeOrder(argv[1], folder);

    test_support::ScriptedPrompts prompts;
    CMainFrame frame(prompts);
    frame.ShowCentered();
    Save(&frame, "main-window.png");

    InDialog([&] { frame.IniAction()->trigger(); },
             [&](QWidget* dialog) {
                 dialog->findChild<QLineEdit*>(QStringLiteral("ini"))->setText(QString::fromStdString(ini));
                 Save(dialog, "device-ini-dialog.png");
                 Click(dialog, "ok");
             });
    Save(&frame, "main-window-loaded.png");

    InDialog([&] { frame.PackAction()->trigger(); },
             [&](QWidget* dialog) {
                 Click(dialog, "run");
                 Save(dialog, "pack-dialog.png");
                 Click(dialog, "cancel");
             });
    InDialog([&] { frame.UnpackAction()->trigger(); },
             [&](QWidget* dialog) {
                 Save(dialog, "unpack-dialog.png");
                 Click(dialog, "cancel");
             });
    InDialog([&] { frame.PasswordAction()->trigger(); },
             [&](QWidget* dialog) {
                 dialog->findChild<QLineEdit*>(QStringLiteral("password"))->setText(QStringLiteral("Demo2024"));
                 Save(dialog, "password-dialog.png");
                 Click(dialog, "cancel");
             });
    InDialog([&] { frame.AboutAction()->trigger(); },
             [&](QWidget* dialog) {
                 Save(dialog, "about-box.png");
                 Click(dialog, "ok");
             });
    for (const std::string& message : prompts.messages)
        std::fprintf(stderr, "message: %s\n", message.c_str());
    return prompts.messages.empty() ? 0 : 1;
}

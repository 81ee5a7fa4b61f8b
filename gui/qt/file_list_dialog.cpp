#include "gui/qt/file_list_dialog.h"

#include "gui/qt/qt_text.h"
#include "model/device_info.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
constexpr int kPathChars = 2048;
}

CFileListDialog::CFileListDialog(Kind kind, IUserPrompts& prompts, QWidget* parent)
    : CTemplateDialog(parent, kind == Kind::Pack ? QStringLiteral("Pack") : QStringLiteral("Unpack"), 283,
                      kind == Kind::Pack ? 264 : 265),
      m_kind(kind), m_prompts(prompts)
{
    QPushButton* listRef = nullptr;
    QPushButton* editRef = nullptr;
    // The controls in the order of their templates, which is the tab order.
    if (kind == Kind::Pack) {
        AddGroup(QStringLiteral("Pack Input Files"), 7, 7, 261, 108);
        m_pFiles = AddList(QStringLiteral("files"), 14, 17, 216, 92, true);
        listRef = AddButton(QStringLiteral("filesRef"), QStringLiteral("Ref"), 234, 97, 28, 12);
        AddGroup(QStringLiteral("Pack Output File"), 7, 119, 261, 28);
        m_pEdit = AddEdit(QStringLiteral("packed"), 14, 130, 216, 12);
        editRef = AddButton(QStringLiteral("packedRef"), QStringLiteral("Ref"), 234, 130, 28, 12);
    } else {
        AddGroup(QStringLiteral("Packed Input File"), 7, 4, 261, 28);
        m_pEdit = AddEdit(QStringLiteral("packed"), 14, 15, 216, 12);
        editRef = AddButton(QStringLiteral("packedRef"), QStringLiteral("Ref"), 234, 15, 28, 12);
        AddGroup(QStringLiteral("Unpack Output Files"), 7, 37, 261, 108);
        m_pFiles = AddList(QStringLiteral("files"), 14, 47, 216, 92, true);
        listRef = AddButton(QStringLiteral("filesRef"), QStringLiteral("Ref"), 234, 127, 28, 12);
    }
    AddText(kind == Kind::Pack ? QStringLiteral("Pack message") : QStringLiteral("Unpack message"), 14, 153, 57, 10);
    m_pMessages = AddList(QStringLiteral("messages"), 14, 164, 216, 72, false);
    QPushButton* run = AddButton(QStringLiteral("run"), kind == Kind::Pack ? QStringLiteral("Pack")
                                                                            : QStringLiteral("Unpack"),
                                 197, 243, 35, 14);
    QPushButton* cancel = AddButton(QStringLiteral("cancel"), QStringLiteral("Cancel"), 244, 243, 33, 14);
    m_pEdit->setMaxLength(kPathChars);
    SetEnterButtons({editRef, listRef, run, cancel});

    connect(listRef, &QPushButton::clicked, this, &CFileListDialog::ListRef);
    connect(editRef, &QPushButton::clicked, this, &CFileListDialog::EditRef);
    connect(run, &QPushButton::clicked, this, &CFileListDialog::Run);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CFileListDialog::Prepare()
{
    m_pFiles->clear();
    if (m_kind == Kind::Pack) {
        for (const auto& file : g_deviceInfo.m_aInputFiles)
            m_pFiles->addItem(ToQt(file->m_strPath));
        m_pEdit->setText(ToQt(g_deviceInfo.m_strPackedFile));
    } else {
        for (const auto& file : g_deviceInfo.m_aOutputFiles)
            m_pFiles->addItem(ToQt(file->m_strPath));
        m_pEdit->setText(ToQt(g_deviceInfo.m_strUnpackSource));
    }
}

int CFileListDialog::exec()
{
    Prepare();
    return QDialog::exec();
}

void CFileListDialog::ClearMessages() { m_pMessages->clear(); }

void CFileListDialog::AppendMessage(const std::string& text) { m_pMessages->addItem(ToQt(text)); }

QStringList CFileListDialog::Messages() const
{
    QStringList texts;
    for (int i = 0; i < m_pMessages->count(); ++i)
        texts << m_pMessages->item(i)->text();
    return texts;
}

int CFileListDialog::EntryCount() const { return m_pFiles->count(); }

std::string CFileListDialog::Entry(int index) const
{
    const QListWidgetItem* item = m_pFiles->item(index);
    return item ? FromQt(item->text()) : std::string();
}

void CFileListDialog::SetEntry(int index, const std::string& path)
{
    if (QListWidgetItem* item = m_pFiles->item(index))
        item->setText(ToQt(path));
}

int CFileListDialog::SelectedEntry() const
{
    const QList<QListWidgetItem*> selected = m_pFiles->selectedItems();
    return selected.isEmpty() ? -1 : m_pFiles->row(selected.first());
}

std::string CFileListDialog::EditText() const { return FromQt(m_pEdit->text()); }

void CFileListDialog::SetEditText(const std::string& text) { m_pEdit->setText(ToQt(text)); }

void CFileListDialog::FocusEntry(int index)
{
    m_pFiles->setFocus();
    m_pFiles->setCurrentRow(index);
}

void CFileListDialog::FocusEdit() { m_pEdit->setFocus(); }

void CFileListDialog::ListRef()
{
    if (m_kind == Kind::Pack)
        ReplaceEntryByChoice(*this, m_prompts, "Pack Input Files", true);
    else
        ReplaceEntryByChoice(*this, m_prompts, "UnPack Output Files", false);
}

void CFileListDialog::EditRef()
{
    if (m_kind == Kind::Pack)
        ChoosePackedFile(*this, m_prompts, "Pack Output file", false);
    else
        ChoosePackedFile(*this, m_prompts, "Packed Input File", true);
}

void CFileListDialog::Run()
{
    if (m_kind == Kind::Pack)
        PressPack(*this, m_prompts);
    else
        PressUnpack(*this, m_prompts);
    emit Ran();
}
